#include "report_engine/fonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <mutex>

namespace norva::engine {

void ensureFontSubstitutions() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Qt's font tables outlive this library when a host unloads it: hand them strings
        // allocated at run time, never literals stored in the library's image.
        QFont::insertSubstitution(QString::fromLatin1("Arial"),
                                  QString::fromLatin1("Liberation Sans"));
    });
}

QFont toQFont(const FontSpec& fontSpec) {
    ensureFontSubstitutions();
    // A deep copy: the family may be a literal of this library, and the font cache keeps it.
    QFont font(QString(fontSpec.family.constData(), fontSpec.family.size()));
    font.setPointSizeF(fontSpec.pointSize);
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    // Unhinted outlines keep widths proportional across resolutions, so what was measured
    // for the layout is what the screen, the printer and the PDF draw.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

struct TextMeasurer::Device {
    QImage image;
};

TextMeasurer::TextMeasurer(double dpi) : dpi_(dpi), device_(std::make_shared<Device>()) {
    device_->image = QImage(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    device_->image.setDotsPerMeterX(dotsPerMeter);
    device_->image.setDotsPerMeterY(dotsPerMeter);
}

QPaintDevice* TextMeasurer::device() const {
    return &device_->image;
}

double TextMeasurer::lineHeight(const FontSpec& font) const {
    const QFontMetricsF metrics(toQFont(font), device());
    return metrics.lineSpacing() * 25.4 / dpi_;
}

double TextMeasurer::width(const FontSpec& font, const QString& text) const {
    const QFontMetricsF metrics(toQFont(font), device());
    return metrics.horizontalAdvance(text) * 25.4 / dpi_;
}

QStringList TextMeasurer::wrap(const FontSpec& font, const QString& text, double width) const {
    const QFontMetricsF metrics(toQFont(font), device());
    const double limit = width * dpi_ / 25.4;
    QStringList lines;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString& paragraph : normalised.split(QLatin1Char('\n'))) {
        QString line;
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) {
            lines << QString();
            continue;
        }
        for (QString word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(candidate) <= limit || line.isEmpty()) {
                line = candidate;
            } else {
                lines << line;
                line = word;
            }
            // A single word wider than the line is cut between characters.
            while (metrics.horizontalAdvance(line) > limit && line.size() > 1) {
                qsizetype fit = line.size() - 1;
                while (fit > 1 && metrics.horizontalAdvance(line.left(fit)) > limit) {
                    --fit;
                }
                lines << line.left(fit);
                line = line.mid(fit);
            }
        }
        lines << line;
    }
    return lines;
}

}  // namespace norva::engine
