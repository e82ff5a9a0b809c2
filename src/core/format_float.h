#pragma once

#include <QString>

#include "format_settings.h"

namespace norva::core {

// Formats a value with a display mask: '0' a digit always shown, '#' a digit shown when
// significant, the first '.' the decimal point, ',' anywhere turns thousands grouping on,
// ';' separates sections (positive;negative;zero), "…" and '…' quoted literals, 'E+'/'E-'
// scientific notation, every other character literal. Output uses the separators of fs.
// '%' is printed as typed; the value is not multiplied. Halves round away from zero.
// An empty mask gives floatToStr(value).
QString formatFloat(const QString& mask, double value, const FormatSettings& fs = formatSettings());

}  // namespace norva::core
