#include "report_engine/render.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "report_engine/fonts.h"
#include "report_engine/report.h"

namespace norva::engine {

namespace {

// Failures to write an output are the user's to read.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(norva::engine::Render)
};

Qt::Alignment toQt(Align align) {
    switch (align) {
        case Align::Left:
            return Qt::AlignLeft;
        case Align::Center:
            return Qt::AlignHCenter;
        case Align::Right:
            return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

}  // namespace

QPageLayout pageLayout(const PageSetup& page) {
    const QPageSize size(
        QSizeF(std::min(page.width, page.height), std::max(page.width, page.height)),
        QPageSize::Millimeter, QString(), QPageSize::FuzzyOrientationMatch);
    return QPageLayout(size, page.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void paintPages(const Document& document, QPagedPaintDevice& device, QPainter& painter, int from,
                int to) {
    for (int i = from; i <= to; ++i) {
        if (i > from && !device.newPage()) {
            throw EngineError(
                Textos::tr("Não foi possível iniciar a página %1 da saída.").arg(i + 1));
        }
        renderPage(document, i, painter);
    }
}

void renderPage(const Document& document, int pageIndex, QPainter& painter) {
    if (pageIndex < 0 || pageIndex >= document.pageCount()) {
        throw EngineError(Textos::tr("A página %1 não existe.").arg(pageIndex + 1));
    }
    QPaintDevice* device = painter.device();
    const double sx = device->logicalDpiX() / 25.4;
    const double sy = device->logicalDpiY() / 25.4;
    const auto toDevice = [&](const QRectF& mm) {
        return QRectF(mm.x() * sx, mm.y() * sy, mm.width() * sx, mm.height() * sy);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Element& e : document.pages[pageIndex].elements) {
        const QRectF r = toDevice(e.rect);
        switch (e.kind) {
            case Element::Kind::Text:
                if (e.text.isEmpty()) {
                    break;
                }
                painter.setFont(toQFont(e.font));
                painter.setPen(e.color);
                painter.drawText(
                    r, int(toQt(e.align) | Qt::AlignTop) | Qt::TextDontClip | Qt::TextSingleLine,
                    e.text);
                break;
            case Element::Kind::Line: {
                painter.setPen(QPen(e.color, e.penWidth * sy, Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(r.topLeft(), r.bottomRight());
                break;
            }
            case Element::Kind::Rect:
                painter.fillRect(r, e.color);
                break;
            case Element::Kind::CheckBox: {
                painter.setPen(QPen(e.color, e.penWidth * sy));
                painter.setBrush(Qt::NoBrush);
                const double side = std::min(r.width(), r.height());
                const QRectF box(r.x(), r.y(), side, side);
                painter.drawRect(box);
                if (e.checked) {
                    const double m = side * 0.2;
                    painter.drawLine(QPointF(box.left() + m, box.center().y()),
                                     QPointF(box.center().x() - m / 2, box.bottom() - m));
                    painter.drawLine(QPointF(box.center().x() - m / 2, box.bottom() - m),
                                     QPointF(box.right() - m, box.top() + m));
                }
                break;
            }
        }
    }
    painter.restore();
}

QImage renderPageImage(const Document& document, int pageIndex, double dpi) {
    const double px = dpi / 25.4;
    QImage image(qMax(1, qRound(document.page.width * px)),
                 qMax(1, qRound(document.page.height * px)), QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(document, pageIndex, painter);
    return image;
}

void writePdf(const Document& document, QIODevice& output) {
    QPdfWriter writer(&output);
    writer.setTitle(document.name);
    writer.setCreator(QStringLiteral("Norva"));
    writer.setPageLayout(pageLayout(document.page));
    QPainter painter;
    if (!painter.begin(&writer)) {
        throw EngineError(Textos::tr("Não foi possível iniciar a saída em PDF."));
    }
    try {
        paintPages(document, writer, painter, 0, document.pageCount() - 1);
    } catch (...) {
        painter.end();
        throw;
    }
    painter.end();
}

void writePdf(const Document& document, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw EngineError(
            Textos::tr("Não foi possível gravar '%1': %2").arg(path, file.errorString()));
    }
    writePdf(document, file);
    if (!file.commit()) {
        throw EngineError(
            Textos::tr("Não foi possível gravar '%1': %2").arg(path, file.errorString()));
    }
}

}  // namespace norva::engine
