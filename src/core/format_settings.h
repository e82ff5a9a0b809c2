#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <optional>

namespace norva::core {

class DateTime;

// Number and date formatting of the workstation. The library's short date format is
// "dd/mm/yyyy" with '/' standing for the date separator.
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char('.');
    QChar thousandSeparator = QLatin1Char(',');
    QChar dateSeparator = QLatin1Char('/');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");

    static FormatSettings fromLocale(const QLocale& locale = QLocale::system());
    static FormatSettings brazilian();  // ',' decimal, '.' thousands, '/' dates
};

// Process-wide settings, initialised from the system locale on first use.
FormatSettings& formatSettings();

// Whether a locale names a number convention of its own: C and POSIX, which an unset
// environment also gives, do not.
bool hasOwnConvention(const QLocale& locale);

// Where the system locale names no convention of its own, the process-wide settings take the
// number separators of `language` (the session language's locale); a real system locale, or
// settings the program set itself, stay as they are.
void followLanguageConvention(const QLocale& language);

// Short date text of a date in the given settings ("15/03/2026").
QString formatShortDate(const DateTime& date, const FormatSettings& fs = formatSettings());
// The platform's shortest general number text: 15, 15.5, 0.1 (decimal separator of fs),
// with up to 15 significant digits.
QString floatToStr(double value, const FormatSettings& fs = formatSettings());
// Reads a decimal number written with fs's decimal separator (no grouping); nullopt when the
// text is not a number.
std::optional<double> strToFloat(const QString& text, const FormatSettings& fs = formatSettings());

}  // namespace norva::core
