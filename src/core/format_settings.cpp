/*
 * Builds the separator settings that the number and date formatters read, either from a QLocale or
 * as a fixed Brazilian set. One process-wide instance is created from the system locale on the
 * first call to formatSettings. followLanguageConvention replaces its decimal and thousands
 * separators with a language's only under the C system locale, and only while they still equal the
 * ones last taken, so settings changed elsewhere survive. formatShortDate writes a date through
 * the short-date pattern, and strToFloat reads number text using the decimal separator.
 */
#include "core/format_settings.h"

#include <charconv>
#include <string>

#include "core/datetime.h"

namespace norva::core {

namespace {

// The character between the day, month and year fields of a locale's short date format.
QChar dateSeparatorOf(const QString& format) {
    // An apostrophe toggles quoting, so quoted text is skipped; the first other character that is
    // neither a letter nor a blank is taken, e.g. 'dd.MM.yyyy' gives '.'.
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && !c.isLetter() && !c.isSpace()) {
            return c;
        }
    }
    // A pattern with no such character falls back to '/'.
    return QLatin1Char('/');
}

QString padded(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

}  // namespace

FormatSettings FormatSettings::fromLocale(const QLocale& locale) {
    FormatSettings fs;
    const QString decimal = locale.decimalPoint();
    // Only the first character of the locale's separator is kept; an empty one leaves the default.
    if (!decimal.isEmpty()) {
        fs.decimalSeparator = decimal.at(0);
    }
    const QString group = locale.groupSeparator();
    if (!group.isEmpty()) {
        fs.thousandSeparator = group.at(0);
    }
    fs.dateSeparator = dateSeparatorOf(locale.dateFormat(QLocale::ShortFormat));
    return fs;
}

FormatSettings FormatSettings::brazilian() {
    FormatSettings fs;
    fs.decimalSeparator = QLatin1Char(',');
    fs.thousandSeparator = QLatin1Char('.');
    fs.dateSeparator = QLatin1Char('/');
    return fs;
}

namespace {

// The process-wide settings and the separators last taken from a language: while the two
// agree nobody else has changed the settings.
struct ProcessSettings {
    // decimal and thousand record the separators this struct took, and are compared later to tell
    // whether other code changed them.
    FormatSettings current = FormatSettings::fromLocale(QLocale::system());
    QChar decimal = current.decimalSeparator;
    QChar thousand = current.thousandSeparator;
};

ProcessSettings& processSettings() {
    static ProcessSettings settings;
    return settings;
}

}  // namespace

FormatSettings& formatSettings() {
    return processSettings().current;
}

bool hasOwnConvention(const QLocale& locale) {
    // The C locale counts as having no convention of its own.
    return locale.language() != QLocale::C;
}

void followLanguageConvention(const QLocale& language) {
    // A system locale with a language of its own keeps its separators.
    if (hasOwnConvention(QLocale::system())) {
        return;
    }
    ProcessSettings& s = processSettings();
    // A separator that differs from the recorded one was set by other code and is left alone.
    if (s.current.decimalSeparator != s.decimal || s.current.thousandSeparator != s.thousand) {
        return;
    }
    const FormatSettings taken = FormatSettings::fromLocale(language);
    // The record is updated together with the settings so a later call still finds them agreeing;
    // the date separator is not touched.
    s.current.decimalSeparator = s.decimal = taken.decimalSeparator;
    s.current.thousandSeparator = s.thousand = taken.thousandSeparator;
}

// Understands d, dd, m, mm, yy and yyyy (any letter case); '/' stands for the date separator
// and every other character is copied.
QString formatShortDate(const DateTime& date, const FormatSettings& fs) {
    const QDate d = date.toQDate();
    if (!d.isValid()) {
        return QString();
    }
    const QString& format = fs.shortDateFormat;
    QString text;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i).toLower();
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run).toLower() == c) {
            ++run;
        }
        if (c == QLatin1Char('d')) {
            text += padded(d.day(), run >= 2 ? 2 : 1);
        } else if (c == QLatin1Char('m')) {
            text += padded(d.month(), run >= 2 ? 2 : 1);
        } else if (c == QLatin1Char('y')) {
            // One or two y's give the last two digits of the year, three or more give four.
            text += run <= 2 ? padded(d.year() % 100, 2) : padded(d.year(), 4);
        } else if (c == QLatin1Char('/')) {
            text += QString(run, fs.dateSeparator);
        } else {
            text += format.mid(i, run);
        }
        i += run;
    }
    return text;
}

std::optional<double> strToFloat(const QString& text, const FormatSettings& fs) {
    const QString trimmed = text.trimmed();
    // Rewritten into the one form from_chars reads: [-]digits[.digits][e[-]digits].
    std::string normal;
    normal.reserve(static_cast<size_t>(trimmed.size()));
    bool seenDecimal = false;
    bool seenExponent = false;
    int mantissaDigits = 0;
    int exponentDigits = 0;
    // A sign is accepted only at index 0 or right after the 'e', so "-1,5e-3" with ',' as decimal
    // becomes "-1.5e-3".
    qsizetype signSlot = 0;  // a sign may open the mantissa or the exponent
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        const bool signAllowed = i == signSlot;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            normal += static_cast<char>(c.unicode());
            (seenExponent ? exponentDigits : mantissaDigits) += 1;
        } else if (c == fs.decimalSeparator && !seenDecimal && !seenExponent) {
            normal += '.';
            seenDecimal = true;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && !seenExponent &&
                   mantissaDigits > 0) {
            normal += 'e';
            seenExponent = true;
            signSlot = i + 1;
        } else if (c == QLatin1Char('-') && signAllowed) {
            normal += '-';
        } else if (c == QLatin1Char('+') && signAllowed) {
            // from_chars takes no '+'; the value is the same without it.
        } else {
            // Anything else, including a thousands separator or a second decimal separator,
            // rejects the whole text.
            return std::nullopt;
        }
    }
    // A lone sign or separator, or an exponent with no digits such as "1e", is rejected.
    if (mantissaDigits == 0 || (seenExponent && exponentDigits == 0)) {
        return std::nullopt;
    }
    double value = 0.0;
    const char* end = normal.data() + normal.size();
    const auto [ptr, ec] = std::from_chars(normal.data(), end, value);
    // The whole string must be consumed; an out-of-range value such as "1e999" also gives nullopt.
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace norva::core
