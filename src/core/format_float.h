#pragma once

#include <QString>

#include "format_settings.h"

namespace norva::core {

// Formats a value with a display mask: '0' a digit always shown, '#' a digit shown when
// significant, the first '.' the decimal point, ',' anywhere turns thousands grouping on,
// ';' separates sections (positive;negative;zero), "…" and '…' quoted literals, 'E+'/'E-'
// scientific notation, every other character literal. Output uses the separators of fs.
// '%' is printed as typed; the value is not multiplied. The value's 15-significant-digit
// decimal form (its exact digits from 1e15 on) is rounded, halves away from zero, so the
// binary noise of a sum never decides a digit. An empty mask gives floatToStr(value).
QString formatFloat(const QString& mask, double value, const FormatSettings& fs = formatSettings());

// The spreadsheet number format that shows `value` as `mask` prints it: grouping, the decimals
// printed, literal text quoted (a '%' stays a character, the value is never multiplied),
// negative and zero sections. Empty (the general format) for an empty or scientific mask.
QString spreadsheetNumberFormat(const QString& mask, double value);

// The value without the binary noise of sums: the double nearest its 15-significant-digit
// form below 1e15 (8157.099999999997 gives 8157.1), the value itself from there on; and the
// value as `mask` prints it when the two differ by no more than a sum's noise (a millionth
// of a millionth), so 442616.39999999898 gives 442616.4 under "#,0.000".
double decimalValue(double value, const QString& mask = QString());

}  // namespace norva::core
