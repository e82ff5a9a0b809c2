#include "core/format_float.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace norva::core {

namespace {

// A non-negative decimal value: digits d0 d1 d2 ... meaning d0.d1d2... x 10^exponent, with no
// leading or trailing zeros. An empty digit string is zero.
struct Decimal {
    std::string digits;
    int exponent = 0;

    bool isZero() const { return digits.empty(); }

    // Digit at the position of 10^power; zeros outside the stored digits.
    char digitAt(int power) const {
        const int index = exponent - power;
        if (index < 0 || index >= static_cast<int>(digits.size())) {
            return '0';
        }
        return digits[static_cast<size_t>(index)];
    }
};

void trimZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
}

// Keeps `keep` significant digits, halves rounding away from zero.
void roundSignificant(Decimal& d, int keep) {
    if (d.isZero() || keep >= static_cast<int>(d.digits.size())) {
        return;
    }
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
            d.digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    trimZeros(d);
}

// Past this a double's own digits are the number (a 16-digit code keeps its last digit);
// below it its 15-significant-digit form is, so that a sum carrying binary noise
// (8157.099999999997) and the same figure read from a decimal column round alike.
constexpr double kExactFrom = 1e15;

// Reads the value as the decimal all later rounding works on: below kExactFrom its
// 17-significant-digit form (enough to tell every double apart) rounded to 15 digits, halves
// away from zero; from there on its exact digits.
Decimal toDecimal(double magnitude) {
    Decimal d;
    if (magnitude == 0.0) {
        return d;
    }
    char buffer[400];  // the exact digits of the largest double and 3 decimals
    if (magnitude < kExactFrom) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                          std::chars_format::scientific, 16);
        const std::string text(buffer, result.ptr);  // d.dddddddddddddddde±xx
        const size_t e = text.find('e');
        d.digits = text.substr(0, 1) + text.substr(2, e - 2);
        d.exponent = std::atoi(text.c_str() + e + 1);
        trimZeros(d);
        roundSignificant(d, 15);
        return d;
    }
    // From 1e15 on a double's step is at least 1/8, so three decimals hold it exactly.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, 3);
    const std::string text(buffer, result.ptr);  // dddddddddddddddd.ddd
    const size_t point = text.find('.');
    d.digits = text.substr(0, point) + text.substr(point + 1);
    d.exponent = static_cast<int>(point) - 1;
    trimZeros(d);
    return d;
}

// Keeps `decimals` digits after the decimal point.
void roundDecimals(Decimal& d, int decimals) {
    roundSignificant(d, d.exponent + 1 + decimals);
}

// Digits before the decimal point, without leading zeros ("" below one).
std::string integerDigits(const Decimal& d) {
    std::string text;
    if (d.isZero()) {
        return text;
    }
    for (int power = d.exponent; power >= 0; --power) {
        text += d.digitAt(power);
    }
    return text;
}

// The first `count` digits after the decimal point.
std::string fractionDigits(const Decimal& d, int count) {
    std::string text;
    for (int power = -1; power >= -count; --power) {
        text += d.digitAt(power);
    }
    return text;
}

QString specialText(double value) {
    if (std::isnan(value)) {
        return QStringLiteral("Nan");
    }
    return value > 0 ? QStringLiteral("+Inf") : QStringLiteral("-Inf");
}

// One section of a display mask, read into tokens.
struct Section {
    enum class Kind { Placeholder, Point, Literal, Exponent };
    struct Token {
        Kind kind;
        QString text;         // literal text
        bool zero = false;    // placeholder '0' (else '#')
        bool integer = true;  // placeholder before the decimal point
    };

    std::vector<Token> tokens;
    bool grouping = false;
    bool scientific = false;
    QChar exponentChar;
    bool exponentPlus = false;
    int exponentDigits = 0;
    int integerPlaces = 0;
    int integerMin = 0;  // placeholders from the first integer '0' to the decimal point
    int fractionPlaces = 0;
    int fractionMin = 0;  // placeholders up to the last fractional '0'

    bool hasPlaceholders() const { return integerPlaces + fractionPlaces > 0; }
};

bool isQuote(QChar c) {
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// Splits at ';' outside quotes.
std::vector<QString> splitSections(const QString& mask) {
    std::vector<QString> sections(1);
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
            }
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

Section parseSection(const QString& text) {
    Section s;
    bool afterPoint = false;
    bool afterExponent = false;  // everything past the exponent digits is literal
    int firstIntegerZero = -1;
    const auto addLiteral = [&s](const QString& literal) {
        if (!s.tokens.empty() && s.tokens.back().kind == Section::Kind::Literal) {
            s.tokens.back().text += literal;
        } else {
            s.tokens.push_back({Section::Kind::Literal, literal});
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isQuote(c)) {
            qsizetype close = text.indexOf(c, i + 1);
            if (close < 0) {
                close = text.size();
            }
            addLiteral(text.mid(i + 1, close - i - 1));
            i = close;
        } else if (afterExponent) {
            addLiteral(QString(c));
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            const bool zero = c == QLatin1Char('0');
            Section::Token token{Section::Kind::Placeholder, QString(), zero, !afterPoint};
            s.tokens.push_back(token);
            if (afterPoint) {
                ++s.fractionPlaces;
                if (zero) {
                    s.fractionMin = s.fractionPlaces;
                }
            } else {
                if (zero && firstIntegerZero < 0) {
                    firstIntegerZero = s.integerPlaces;
                }
                ++s.integerPlaces;
            }
        } else if (c == QLatin1Char('.')) {
            // Only the first point counts; later ones are dropped, not printed.
            if (!afterPoint) {
                s.tokens.push_back({Section::Kind::Point, QString()});
                afterPoint = true;
            }
        } else if (c == QLatin1Char(',')) {
            s.grouping = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 2 < text.size() &&
                   (text.at(i + 1) == QLatin1Char('+') || text.at(i + 1) == QLatin1Char('-')) &&
                   text.at(i + 2) == QLatin1Char('0')) {
            s.scientific = true;
            s.exponentChar = c;
            s.exponentPlus = text.at(i + 1) == QLatin1Char('+');
            i += 2;
            while (i < text.size() && text.at(i) == QLatin1Char('0')) {
                ++s.exponentDigits;
                ++i;
            }
            --i;
            s.tokens.push_back({Section::Kind::Exponent, QString()});
            afterExponent = true;
        } else {
            addLiteral(QString(c));
        }
    }
    if (firstIntegerZero >= 0) {
        s.integerMin = s.integerPlaces - firstIntegerZero;
    }
    return s;
}

// Writes the digits into the section's layout. `integer` and `fraction` are the digits of the
// rounded value; `exponent` is used only by scientific sections.
QString render(const Section& s, std::string integer, const std::string& fraction, int exponent,
               bool minus, const FormatSettings& fs) {
    while (static_cast<int>(integer.size()) < s.integerMin) {
        integer.insert(integer.begin(), '0');
    }
    int shownFraction = s.fractionMin;
    for (int i = static_cast<int>(fraction.size()) - 1; i >= shownFraction; --i) {
        if (fraction[static_cast<size_t>(i)] != '0') {
            shownFraction = i + 1;
            break;
        }
    }

    const int length = static_cast<int>(integer.size());
    QString out;
    if (minus) {
        out += QLatin1Char('-');
    }
    const auto emitIntegerDigits = [&](int from, int to) {
        for (int j = from; j < to; ++j) {
            if (s.grouping && j > 0 && (length - j) % 3 == 0 && !fs.thousandSeparator.isNull()) {
                out += fs.thousandSeparator;
            }
            out += QLatin1Char(integer[static_cast<size_t>(j)]);
        }
    };

    int integerIndex = 0;  // placeholders met so far, left to right
    int fractionIndex = 0;
    for (const Section::Token& token : s.tokens) {
        switch (token.kind) {
            case Section::Kind::Literal:
                out += token.text;
                break;
            case Section::Kind::Point:
                if (s.integerPlaces == 0 && s.hasPlaceholders()) {
                    emitIntegerDigits(0, length);
                }
                if (shownFraction > 0) {
                    out += fs.decimalSeparator;
                }
                break;
            case Section::Kind::Placeholder:
                if (token.integer) {
                    // Placeholders take one digit each from the right; the leftmost one takes
                    // whatever the value has beyond them.
                    const int fromRight = s.integerPlaces - 1 - integerIndex;
                    const int to = length - fromRight;
                    const int from = integerIndex == 0 ? 0 : to - 1;
                    if (to > 0) {
                        emitIntegerDigits(std::max(from, 0), to);
                    }
                    ++integerIndex;
                } else {
                    if (fractionIndex < shownFraction) {
                        out += QLatin1Char(fraction[static_cast<size_t>(fractionIndex)]);
                    }
                    ++fractionIndex;
                }
                break;
            case Section::Kind::Exponent: {
                out += s.exponentChar;
                if (exponent < 0) {
                    out += QLatin1Char('-');
                } else if (s.exponentPlus) {
                    out += QLatin1Char('+');
                }
                out += QStringLiteral("%1").arg(std::abs(exponent), s.exponentDigits, 10,
                                                QLatin1Char('0'));
                break;
            }
        }
    }
    return out;
}

// The whole text of a section, or nullopt when the value rounds to zero at the section's
// precision (then the zero rules apply).
std::optional<QString> formatSection(const Section& s, double value, bool minus,
                                     const FormatSettings& fs) {
    Decimal d = toDecimal(std::fabs(value));
    if (s.scientific) {
        int exponent = 0;
        std::string integer;
        if (!d.isZero()) {
            roundSignificant(d, s.integerPlaces + s.fractionPlaces);
            // Shift the point so the mantissa has one digit per integer placeholder.
            exponent = d.exponent - (s.integerPlaces - 1);
            d.exponent = s.integerPlaces - 1;
            integer = integerDigits(d);
        } else if (s.integerPlaces > 0) {
            integer = "0";
        }
        return render(s, integer, fractionDigits(d, s.fractionPlaces), exponent, minus, fs);
    }
    if (!d.isZero() && d.exponent >= 17) {
        // Past 17 integer digits a fixed layout would only print noise.
        return floatToStr(minus ? -std::fabs(value) : std::fabs(value), fs);
    }
    roundDecimals(d, s.fractionPlaces);
    if (d.isZero() && value != 0.0) {
        return std::nullopt;
    }
    return render(s, integerDigits(d), fractionDigits(d, s.fractionPlaces), 0, minus, fs);
}

// Decimals a section shows for the value: the required ones and the optional ones the rounded
// value needs.
int shownDecimals(const Section& s, double value) {
    Decimal d = toDecimal(std::fabs(value));
    roundDecimals(d, s.fractionPlaces);
    const std::string fraction = fractionDigits(d, s.fractionPlaces);
    for (int i = s.fractionPlaces; i > s.fractionMin; --i) {
        if (fraction[static_cast<size_t>(i - 1)] != '0') {
            return i;
        }
    }
    return s.fractionMin;
}

// Literal text in a spreadsheet number format: quoted, so that no character of it (a '%', a
// '0') acts; a sign stands as it is.
QString quotedLiteral(const QString& literal) {
    if (literal == QLatin1String("-") || literal == QLatin1String("+")) {
        return literal;
    }
    QString out = QStringLiteral("\"");
    for (const QChar c : literal) {
        out += c == QLatin1Char('"') ? QStringLiteral("\"\\\"\"") : QString(c);
    }
    return out + QLatin1Char('"');
}

// A section as a spreadsheet number format with `decimals` decimals: the literals before and
// after the number, grouping, the integer digits always shown. Literals between digits have
// no place there and are left out; nullopt for a scientific section.
std::optional<QString> sheetSection(const Section& s, int decimals) {
    if (s.scientific) {
        return std::nullopt;
    }
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < qsizetype(s.tokens.size()); ++i) {
        if (s.tokens[size_t(i)].kind != Section::Kind::Literal) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    QString prefix;
    QString suffix;
    for (qsizetype i = 0; i < qsizetype(s.tokens.size()); ++i) {
        const Section::Token& token = s.tokens[size_t(i)];
        if (token.kind == Section::Kind::Literal && (first < 0 || i < first)) {
            prefix += token.text;
        } else if (token.kind == Section::Kind::Literal && i > last) {
            suffix += token.text;
        }
    }
    QString number;
    if (s.hasPlaceholders()) {
        number = s.grouping ? QStringLiteral("#,###") : QStringLiteral("#");
        int zeros = s.integerMin;
        for (qsizetype i = number.size() - 1; i >= 0 && zeros > 0; --i) {
            if (number[i] == QLatin1Char('#')) {
                number[i] = QLatin1Char('0');
                --zeros;
            }
        }
        number = QString(zeros, QLatin1Char('0')) + number;
        if (decimals > 0) {
            number += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
        }
    }
    return (prefix.isEmpty() ? QString() : quotedLiteral(prefix)) + number +
           (suffix.isEmpty() ? QString() : quotedLiteral(suffix));
}

}  // namespace

double decimalValue(double value, const QString& mask) {
    if (!std::isfinite(value) || value == 0.0) {
        return value;
    }
    Decimal d = toDecimal(std::fabs(value));
    const auto asDouble = [&value](const Decimal& decimal) {
        if (decimal.isZero()) {
            return 0.0;
        }
        const std::string text = decimal.digits.substr(0, 1) + "." + decimal.digits.substr(1) +
                                 "e" + std::to_string(decimal.exponent);
        const double magnitude = std::strtod(text.c_str(), nullptr);
        return value < 0 ? -magnitude : magnitude;
    };
    const double decimal = asDouble(d);
    const std::vector<QString> texts = splitSections(mask);
    const QString chosen =
        value < 0 && texts.size() > 1 && !texts[1].isEmpty() ? texts[1] : texts[0];
    const Section s = parseSection(chosen);
    if (mask.isEmpty() || s.scientific || !s.hasPlaceholders()) {
        return decimal;
    }
    // A sum of many doubles gathers more noise than the 15th digit hides.
    roundDecimals(d, shownDecimals(s, value));
    const double printed = asDouble(d);
    return std::fabs(printed - value) <= 1e-12 * std::max(std::fabs(value), 1.0) ? printed
                                                                                 : decimal;
}

QString spreadsheetNumberFormat(const QString& mask, double value) {
    if (mask.isEmpty() || !std::isfinite(value)) {
        return QString();
    }
    const std::vector<QString> texts = splitSections(mask);
    const auto text = [&texts](size_t index) {
        return index < texts.size() ? texts[index] : QString();
    };
    if (text(0).isEmpty()) {
        return QString();
    }
    // The section that prints the value shows its decimals; the others their required ones.
    const size_t used = value < 0 && !text(1).isEmpty()    ? 1
                        : value == 0 && !text(2).isEmpty() ? 2
                                                           : 0;
    const auto format = [&](size_t index) -> std::optional<QString> {
        const Section s = parseSection(text(index));
        return sheetSection(s, index == used ? shownDecimals(s, value) : s.fractionMin);
    };
    const std::optional<QString> positive = format(0);
    if (!positive) {
        return QString();
    }
    QString out = *positive;
    if (!text(1).isEmpty() || !text(2).isEmpty()) {
        // An empty negative section prints the first one with a minus sign.
        const std::optional<QString> negative =
            text(1).isEmpty() ? std::optional(QLatin1Char('-') + *format(0)) : format(1);
        if (!negative) {
            return QString();
        }
        out += QLatin1Char(';') + *negative;
    }
    if (!text(2).isEmpty()) {
        const std::optional<QString> zero = format(2);
        if (!zero) {
            return QString();
        }
        out += QLatin1Char(';') + *zero;
    }
    return out;
}

QString floatToStr(double value, const FormatSettings& fs) {
    if (!std::isfinite(value)) {
        return specialText(value);
    }
    Decimal d = toDecimal(std::fabs(value));
    roundSignificant(d, 15);
    if (d.isZero()) {
        return QStringLiteral("0");
    }
    QString out;
    if (value < 0) {
        out += QLatin1Char('-');
    }
    if (d.exponent >= 15 || d.exponent < -5) {
        out += QLatin1Char(d.digits[0]);
        if (d.digits.size() > 1) {
            out += fs.decimalSeparator;
            out += QString::fromLatin1(d.digits.data() + 1,
                                       static_cast<qsizetype>(d.digits.size() - 1));
        }
        out += QLatin1Char('E');
        out += QString::number(d.exponent);
        return out;
    }
    const std::string integer = integerDigits(d);
    out += integer.empty() ? QStringLiteral("0") : QString::fromLatin1(integer);
    const int decimals = static_cast<int>(d.digits.size()) - (d.exponent + 1);
    if (decimals > 0) {
        out += fs.decimalSeparator;
        out += QString::fromLatin1(fractionDigits(d, decimals));
    }
    return out;
}

QString formatFloat(const QString& mask, double value, const FormatSettings& fs) {
    if (mask.isEmpty() || !std::isfinite(value)) {
        return floatToStr(value, fs);
    }
    const std::vector<QString> texts = splitSections(mask);
    const auto sectionText = [&texts](size_t index) {
        return index < texts.size() ? texts[index] : QString();
    };

    bool minus = false;
    QString chosen;
    if (value < 0 && !sectionText(1).isEmpty()) {
        chosen = sectionText(1);  // the negative section writes its own sign, if any
    } else if (value == 0 && !sectionText(2).isEmpty()) {
        chosen = sectionText(2);
    } else {
        // An empty negative or zero section falls back to the first one.
        chosen = texts[0];
        minus = value < 0;
    }
    if (chosen.isEmpty()) {
        return floatToStr(value, fs);
    }

    const Section section = parseSection(chosen);
    if (!section.hasPlaceholders()) {
        // Nothing to put digits in: the section is its text.
        return render(section, std::string(), std::string(), 0, minus, fs);
    }
    const std::optional<QString> text = formatSection(section, value, minus, fs);
    if (!text) {
        // Shown as zero at this precision: the zero section decides, and there is no "-0".
        return formatFloat(mask, 0.0, fs);
    }
    return *text;
}

}  // namespace norva::core
