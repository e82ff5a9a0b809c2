#pragma once

#include <QFont>

#include "report_engine/definition.h"

class QPaintDevice;

namespace norva::engine {

// Maps "Arial" to Liberation Sans (metric-compatible) once per process; without it the
// fallback font is about 12 % wider and every layout shifts.
void ensureFontSubstitutions();

QFont toQFont(const FontSpec& fontSpec);

// Text measurements in millimetres, taken on a paint device of the given resolution.
class TextMeasurer {
  public:
    explicit TextMeasurer(double dpi = 1200.0);
    double lineHeight(const FontSpec& font) const;
    double width(const FontSpec& font, const QString& text) const;
    // Splits text into lines no wider than width: paragraphs at line breaks, then words;
    // a word wider than the line is cut between characters.
    QStringList wrap(const FontSpec& font, const QString& text, double width) const;

  private:
    QPaintDevice* device() const;
    double dpi_;
    struct Device;
    std::shared_ptr<Device> device_;
};

}  // namespace norva::engine
