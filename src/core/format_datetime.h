#pragma once

#include <QString>

#include "core/datetime.h"
#include "core/format_settings.h"

namespace norva::core {

// Formats a moment with a date-time mask (any letter case): d dd day, m mm month (minutes
// when it follows an hour field), yy yyyy year, h hh hour, n nn minutes, s ss seconds,
// z zzz milliseconds; '/' is the date separator of fs, "…" and '…' are quoted literals and
// every other character is copied. An empty mask gives the short date, with " hh:nn:ss" when
// the moment carries a time.
QString formatDateTime(const QString& mask, const DateTime& value,
                       const FormatSettings& fs = formatSettings());

}  // namespace norva::core
