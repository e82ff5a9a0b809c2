// Oracle functions that the plant statements use, registered on every SQLite connection of
// the plant database. Dates are ISO-8601 text: 'YYYY-MM-DD' or 'YYYY-MM-DD HH:MM:SS'.
//
//   decode(expr, search1, result1, ..., [default])
//       null matches null; numbers (and numeric text against a number) compare by value,
//       texts exactly.
//   nvl(a, b)
//   trunc(number[, decimals])     toward zero; negative decimals truncate left of the point
//   trunc(date[, fmt])            'DD' (default), 'MM', 'YYYY', 'Q', 'HH24', 'MI'
//   round(number[, decimals])     half away from zero on the decimal value
//   to_char(x)                    the text form (numbers as the ERP server writes them)
//   to_char(number, fmt)          9 0 . D , G, prefix FM or S, suffix S or MI
//   to_char(date, fmt)            YYYY YY MM DD DDD D J Q HH24 HH12 HH MI SS SSSSS AM PM,
//                                 FM, punctuation and "quoted text"
//   upper(text), lower(text)      fold accented letters too
//   to_number(x)                  a number, or an error for text that is not one
//   days_between(a, b)            a - b in days, a real: Oracle's difference of two dates,
//                                 so "trunc(a - b) > 3" is "trunc(days_between(a, b)) > 3"
//   add_days(d, n)                d + n days to the second: Oracle's "d + n"
//   end_of_day(d)                 'YYYY-MM-DD 23:59:59' of d's day: Oracle's
//                                 "trunc(d)+0.99999" on values kept to the second
//
// Results of date functions are ISO text ('YYYY-MM-DD' at midnight), so they compare as
// text with stored dates: a day bound 'YYYY-MM-DD' sorts before every time of that day.
#include <sqlite3.h>

#include <QByteArray>
#include <QDate>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "core/datetime.h"
#include "core/error.h"
#include "plantdb/internal.h"

namespace norva::plantdb {

namespace {

constexpr qint64 kMsPerDay = 86'400'000;

// ---- errors and values ----

void fail(sqlite3_context* ctx, const QString& message) {
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

QByteArray bytesOf(sqlite3_value* v) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QByteArray(text ? text : "", sqlite3_value_bytes(v));
}

QString textOf(sqlite3_value* v) {
    return QString::fromUtf8(bytesOf(v));
}

void resultText(sqlite3_context* ctx, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// ---- numbers as decimals ----

// Rounding and formatting work on the shortest decimal that reads back as the double, so
// 0.29 truncates to 0.29 and 2.675 rounds to 2.68, as on the ERP server's decimal numbers.
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading zeros; empty for zero
    int scale = 0;       // value = digits x 10^-scale

    bool isZero() const { return digits.empty(); }

    void normalize() {
        const auto first = digits.find_first_not_of('0');
        digits.erase(0, first == std::string::npos ? digits.size() : first);
        if (digits.empty()) {
            scale = 0;
            negative = false;  // no negative zero
        }
    }

    std::string integerPart() const {
        if (scale <= 0)
            return digits.empty() ? std::string() : digits + std::string(-scale, '0');
        return digits.size() > size_t(scale) ? digits.substr(0, digits.size() - scale)
                                             : std::string();
    }

    // Exactly `count` fraction digits (the value must already be rounded to them).
    std::string fractionPart(int count) const {
        std::string fraction;
        if (scale > 0) {
            fraction = digits.size() >= size_t(scale)
                           ? digits.substr(digits.size() - scale)
                           : std::string(scale - digits.size(), '0') + digits;
        }
        fraction.resize(std::max(count, 0), '0');
        return fraction;
    }

    // Keeps `places` decimals (negative: rounds left of the point). Half away from zero.
    void roundTo(int places, bool truncate) {
        if (scale <= places)
            return;
        const size_t drop = size_t(scale - places);
        if (digits.size() <= drop)
            digits.insert(0, drop - digits.size() + 1, '0');
        const bool up = !truncate && digits[digits.size() - drop] >= '5';
        digits.resize(digits.size() - drop);
        scale = places;
        if (up) {
            int i = int(digits.size()) - 1;
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i >= 0)
                ++digits[i];
            else
                digits.insert(0, 1, '1');
        }
        normalize();
    }

    std::string scientific() const {
        return (negative ? "-" : "") + (digits.empty() ? std::string("0") : digits) + "e" +
               std::to_string(-scale);
    }

    double toDouble() const {
        const std::string text = scientific();
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }

    std::optional<std::int64_t> toInt64() const {
        if (scale > 0)
            return std::nullopt;
        const std::string text = (negative ? "-" : "") + integerPart();
        if (text.empty() || text == "-")
            return 0;
        std::int64_t value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        return value;
    }

    static Decimal fromInt(std::int64_t v) {
        Decimal d;
        d.negative = v < 0;
        const std::uint64_t magnitude = d.negative ? ~std::uint64_t(v) + 1 : std::uint64_t(v);
        d.digits = std::to_string(magnitude);
        d.normalize();
        return d;
    }

    static Decimal fromDouble(double v) {
        Decimal d;
        d.negative = std::signbit(v);
        char buffer[400];
        const auto [end, ec] =
            std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::fixed);
        const std::string text(buffer, ec == std::errc() ? end : buffer);
        const auto point = text.find('.');
        if (point == std::string::npos) {
            d.digits = text;
        } else {
            d.digits = text.substr(0, point) + text.substr(point + 1);
            d.scale = int(text.size() - point - 1);
        }
        d.normalize();
        return d;
    }
};

// A number held as SQLite stores it: integers stay integers through trunc and round.
struct Number {
    bool isInteger = false;
    std::int64_t integer = 0;
    double real = 0;

    Decimal decimal() const {
        return isInteger ? Decimal::fromInt(integer) : Decimal::fromDouble(real);
    }
    double toDouble() const { return isInteger ? double(integer) : real; }
};

std::optional<Number> parseNumber(const QByteArray& raw) {
    QByteArray text = raw.trimmed();
    if (text.startsWith('+'))
        text.remove(0, 1);
    if (text.isEmpty())
        return std::nullopt;
    const char* begin = text.constData();
    const char* end = begin + text.size();
    Number n;
    if (auto [p, ec] = std::from_chars(begin, end, n.integer); ec == std::errc() && p == end) {
        n.isInteger = true;
        return n;
    }
    if (auto [p, ec] = std::from_chars(begin, end, n.real);
        ec == std::errc() && p == end && std::isfinite(n.real))
        return n;
    return std::nullopt;
}

// Integers and reals by value; text only when the whole of it is a number.
std::optional<Number> numberOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return Number{true, sqlite3_value_int64(v), 0};
        case SQLITE_FLOAT:
            return Number{false, 0, sqlite3_value_double(v)};
        case SQLITE_TEXT:
            return parseNumber(bytesOf(v));
        default:
            return std::nullopt;
    }
}

bool isNumeric(sqlite3_value* v) {
    const int type = sqlite3_value_type(v);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

bool sameNumber(const Number& a, const Number& b) {
    if (a.isInteger && b.isInteger)
        return a.integer == b.integer;
    if (!a.isInteger && !b.isInteger)
        return a.real == b.real;
    const std::int64_t i = a.isInteger ? a.integer : b.integer;
    const double r = a.isInteger ? b.real : a.real;
    // Beyond 2^63 no double equals an int64; inside, compare exactly.
    return std::trunc(r) == r && std::fabs(r) < 9.2e18 && std::int64_t(r) == i;
}

// The decimals argument of trunc and round: any number, truncated; absent means 0.
std::optional<int> placesOf(int argc, sqlite3_value** argv) {
    if (argc < 2)
        return 0;
    const auto n = numberOf(argv[1]);
    if (!n)
        return std::nullopt;
    const double places = std::trunc(n->toDouble());
    return int(std::clamp(places, -400.0, 400.0));
}

void resultNumber(sqlite3_context* ctx, const Number& input, const Decimal& d) {
    if (input.isInteger) {
        if (const auto i = d.toInt64()) {
            sqlite3_result_int64(ctx, *i);
            return;
        }
    }
    sqlite3_result_double(ctx, d.toDouble());
}

// The text form the ERP server gives a number: no exponent, no trailing zeros, and no
// zero before the point ('.5').
QString numberText(const Decimal& d) {
    if (d.isZero())
        return QStringLiteral("0");
    std::string text = d.negative ? "-" : "";
    text += d.integerPart();
    if (d.scale > 0) {
        std::string fraction = d.fractionPart(d.scale);
        fraction.erase(fraction.find_last_not_of('0') + 1);
        if (!fraction.empty())
            text += "." + fraction;
    }
    return QString::fromStdString(text);
}

// ---- dates ----

struct Moment {
    qint64 julianDay = 0;
    qint64 msec = 0;  // of the day

    qint64 totalMs() const { return julianDay * kMsPerDay + msec; }
    static Moment fromTotalMs(qint64 ms) {
        qint64 day = ms / kMsPerDay;
        qint64 rest = ms % kMsPerDay;
        if (rest < 0) {
            rest += kMsPerDay;
            --day;
        }
        return {day, rest};
    }
    QDate date() const { return QDate::fromJulianDay(julianDay); }
    int hour() const { return int(msec / 3'600'000); }
    int minute() const { return int(msec / 60'000 % 60); }
    int second() const { return int(msec / 1000 % 60); }
};

std::optional<Moment> parseDate(const QByteArray& s) {
    const auto moment = core::parseIso(QByteArrayView(s));
    if (!moment)
        return std::nullopt;
    return Moment{moment->julianDay, moment->msec};
}

std::optional<Moment> dateOf(sqlite3_value* v) {
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return std::nullopt;
    return parseDate(bytesOf(v));
}

QString pad(qint64 value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString isoDate(const Moment& m) {
    const QDate d = m.date();
    return pad(d.year(), 4) + QLatin1Char('-') + pad(d.month(), 2) + QLatin1Char('-') +
           pad(d.day(), 2);
}

// The date alone at midnight, else with the time (milliseconds only when present).
QString isoText(const Moment& m) {
    if (m.msec == 0)
        return isoDate(m);
    QString text = isoDate(m) + QLatin1Char(' ') + pad(m.hour(), 2) + QLatin1Char(':') +
                   pad(m.minute(), 2) + QLatin1Char(':') + pad(m.second(), 2);
    if (m.msec % 1000)
        text += QLatin1Char('.') + pad(m.msec % 1000, 3);
    return text;
}

QString quoted(sqlite3_value* v) {
    return QLatin1Char('\'') + textOf(v) + QLatin1Char('\'');
}

// ---- decode, nvl ----

bool decodeMatches(sqlite3_value* a, sqlite3_value* b) {
    const int ta = sqlite3_value_type(a), tb = sqlite3_value_type(b);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL)
        return ta == tb;
    if (isNumeric(a) || isNumeric(b)) {
        const auto na = numberOf(a), nb = numberOf(b);
        return na && nb && sameNumber(*na, *nb);
    }
    return bytesOf(a) == bytesOf(b);
}

void decodeFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 3) {
        fail(ctx, QStringLiteral("decode: são necessários ao menos 3 argumentos."));
        return;
    }
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        if (decodeMatches(argv[0], argv[i])) {
            sqlite3_result_value(ctx, argv[i + 1]);
            return;
        }
    }
    if (i < argc)
        sqlite3_result_value(ctx, argv[i]);  // the default
    else
        sqlite3_result_null(ctx);
}

void nvlFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

// ---- trunc, round ----

// Start of the unit `format` names, on a date.
std::optional<Moment> truncateDate(Moment m, const QString& format) {
    const QString unit = format.trimmed().toUpper();
    const QDate d = m.date();
    auto at = [](QDate day) { return Moment{day.toJulianDay(), 0}; };
    if (unit == u"DD" || unit == u"DDD" || unit == u"J")
        return Moment{m.julianDay, 0};
    if (unit == u"MM" || unit == u"MON" || unit == u"MONTH")
        return at(QDate(d.year(), d.month(), 1));
    if (unit == u"YYYY" || unit == u"YYY" || unit == u"YY" || unit == u"Y" || unit == u"YEAR")
        return at(QDate(d.year(), 1, 1));
    if (unit == u"Q")
        return at(QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1));
    if (unit == u"HH" || unit == u"HH24" || unit == u"HH12")
        return Moment{m.julianDay, m.msec / 3'600'000 * 3'600'000};
    if (unit == u"MI")
        return Moment{m.julianDay, m.msec / 60'000 * 60'000};
    return std::nullopt;
}

void roundOrTruncate(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool truncate) {
    const char* name = truncate ? "trunc" : "round";
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL ||
        (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (truncate) {
        if (const auto date = dateOf(argv[0])) {
            const QString format = argc > 1 ? textOf(argv[1]) : QStringLiteral("DD");
            if (const auto start = truncateDate(*date, format))
                resultText(ctx, isoText(*start));
            else
                fail(ctx, QStringLiteral("trunc: formato de data inválido: '%1'.").arg(format));
            return;
        }
    }
    const auto number = numberOf(argv[0]);
    if (!number) {
        fail(ctx,
             QStringLiteral("%1: valor inválido: %2.").arg(QLatin1String(name), quoted(argv[0])));
        return;
    }
    const auto places = placesOf(argc, argv);
    if (!places) {
        fail(ctx, QStringLiteral("%1: número de casas inválido: %2.")
                      .arg(QLatin1String(name), quoted(argv[1])));
        return;
    }
    Decimal d = number->decimal();
    d.roundTo(*places, truncate);
    resultNumber(ctx, *number, d);
}

void truncFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    roundOrTruncate(ctx, argc, argv, true);
}

void roundFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    roundOrTruncate(ctx, argc, argv, false);
}

// ---- to_char of numbers ----

struct NumberFormat {
    enum class Sign { Blank, Leading, Trailing, Minus };
    bool fill = false;  // FM
    Sign sign = Sign::Blank;
    QString integer;  // '9', '0' and ','
    bool point = false;
    QString fraction;  // '9' and '0'
    int digitPositions = 0;
};

std::optional<NumberFormat> parseNumberFormat(QString text) {
    NumberFormat f;
    text = text.toUpper();
    if (text.startsWith(u"FM")) {
        f.fill = true;
        text.remove(0, 2);
    }
    if (text.startsWith(QLatin1Char('S'))) {
        f.sign = NumberFormat::Sign::Leading;
        text.remove(0, 1);
    } else if (text.endsWith(u"MI")) {
        f.sign = NumberFormat::Sign::Minus;
        text.chop(2);
    } else if (text.endsWith(QLatin1Char('S'))) {
        f.sign = NumberFormat::Sign::Trailing;
        text.chop(1);
    }
    for (QChar c : text) {
        if (c == u'9' || c == u'0') {
            (f.point ? f.fraction : f.integer) += c;
            ++f.digitPositions;
        } else if ((c == u'.' || c == u'D') && !f.point) {
            f.point = true;
        } else if ((c == u',' || c == u'G') && !f.point) {
            f.integer += QLatin1Char(',');
        } else {
            return std::nullopt;
        }
    }
    if (f.digitPositions == 0)
        return std::nullopt;
    return f;
}

QString formatNumber(Decimal d, const NumberFormat& f) {
    const int fractionDigits = int(f.fraction.size());
    d.roundTo(fractionDigits, false);
    const bool negative = d.negative && !d.isZero();

    std::string digits = d.integerPart();
    const QString integerDigits = QString(f.integer).remove(QLatin1Char(','));
    const int positions = int(integerDigits.size());
    if (digits.empty() && fractionDigits == 0)
        digits = "0";
    const int firstZero = int(integerDigits.indexOf(QLatin1Char('0')));
    const int minimum = firstZero < 0 ? 0 : positions - firstZero;
    const int bodyWidth = int(f.integer.size()) + (f.point ? 1 : 0) + fractionDigits;
    if (int(digits.size()) > positions)
        return QString(bodyWidth + 1, QLatin1Char('#'));
    if (int(digits.size()) < minimum)
        digits.insert(0, minimum - digits.size(), '0');

    // Integer positions filled from the right; a group separator shows only between digits.
    QString body(f.integer.size(), QLatin1Char(' '));
    int placed = 0;
    for (int i = int(f.integer.size()) - 1; i >= 0; --i) {
        if (f.integer[i] == u',') {
            body[i] = placed < int(digits.size()) ? QLatin1Char(',') : QLatin1Char(' ');
        } else {
            if (placed < int(digits.size()))
                body[i] = QLatin1Char(digits[digits.size() - 1 - placed]);
            ++placed;
        }
    }
    if (f.point) {
        QString fraction = QString::fromStdString(d.fractionPart(fractionDigits));
        if (f.fill) {
            int keep = int(fraction.size());
            while (keep > 0 && fraction[keep - 1] == u'0' && f.fraction[keep - 1] == u'9')
                --keep;
            fraction.truncate(keep);
        }
        body += QLatin1Char('.') + fraction;
    }

    QString text;
    switch (f.sign) {
        case NumberFormat::Sign::Blank:
        case NumberFormat::Sign::Leading: {
            text = QLatin1Char(' ') + body;
            const QChar mark = negative                                ? QLatin1Char('-')
                               : f.sign == NumberFormat::Sign::Leading ? QLatin1Char('+')
                                                                       : QLatin1Char(' ');
            qsizetype first = 0;
            while (text[first] == u' ')
                ++first;
            text[first - 1] = mark;
            break;
        }
        case NumberFormat::Sign::Trailing:
            text = body + (negative ? QLatin1Char('-') : QLatin1Char('+'));
            break;
        case NumberFormat::Sign::Minus:
            text = body + (negative ? QLatin1Char('-') : QLatin1Char(' '));
            break;
    }
    return f.fill ? text.trimmed() : text;
}

// ---- to_char of dates ----

// Only ASCII letters change, so positions in the result match those in `text`.
QString asciiUpper(QString text) {
    for (QChar& c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    return text;
}

std::optional<QString> formatDate(const Moment& m, const QString& format) {
    const QDate d = m.date();
    const int hour12 = m.hour() % 12 == 0 ? 12 : m.hour() % 12;
    const QString upper = asciiUpper(format);
    bool fill = false;
    QString out;
    auto number = [&](qint64 value, int width) {
        out += fill ? QString::number(value) : pad(value, width);
    };
    qsizetype i = 0;
    auto take = [&](const char* token) {
        const QLatin1String t(token);
        if (!QStringView(upper).mid(i).startsWith(t))
            return false;
        i += t.size();
        return true;
    };
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == u'"') {
            const qsizetype end = format.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                return std::nullopt;
            out += format.mid(i + 1, end - i - 1);
            i = end + 1;
        } else if (QStringLiteral(" -/,.;:").contains(c)) {
            out += c;
            ++i;
        } else if (take("FM")) {
            fill = !fill;
        } else if (take("HH24")) {
            number(m.hour(), 2);
        } else if (take("HH12") || take("HH")) {
            number(hour12, 2);
        } else if (take("YYYY") || take("RRRR")) {
            number(d.year(), 4);
        } else if (take("YYY")) {
            number(d.year() % 1000, 3);
        } else if (take("YY") || take("RR")) {
            number(d.year() % 100, 2);
        } else if (take("Y")) {
            number(d.year() % 10, 1);
        } else if (take("MM")) {
            number(d.month(), 2);
        } else if (take("MI")) {
            number(m.minute(), 2);
        } else if (take("DDD")) {
            number(d.dayOfYear(), 3);
        } else if (take("DD")) {
            number(d.day(), 2);
        } else if (take("D")) {
            number(d.dayOfWeek() % 7 + 1, 1);  // Sunday is day 1
        } else if (take("SSSSS")) {
            number(m.msec / 1000, 5);
        } else if (take("SS")) {
            number(m.second(), 2);
        } else if (take("AM") || take("PM")) {
            out += m.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        } else if (take("Q")) {
            number((d.month() - 1) / 3 + 1, 1);
        } else if (take("J")) {
            number(m.julianDay, 7);
        } else {
            return std::nullopt;
        }
    }
    return out;
}

void toCharFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    sqlite3_value* value = argv[0];
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 1) {
        if (isNumeric(value))
            resultText(ctx, numberText(numberOf(value)->decimal()));
        else
            resultText(ctx, textOf(value));
        return;
    }
    const QString format = textOf(argv[1]);
    if (!isNumeric(value)) {
        if (const auto date = dateOf(value)) {
            if (const auto text = formatDate(*date, format))
                resultText(ctx, *text);
            else
                fail(ctx, QStringLiteral("to_char: formato de data inválido: '%1'.").arg(format));
            return;
        }
    }
    const auto number = numberOf(value);
    if (!number) {
        fail(ctx, QStringLiteral("to_char: valor inválido: %1.").arg(quoted(value)));
        return;
    }
    const auto parsed = parseNumberFormat(format);
    if (!parsed) {
        fail(ctx, QStringLiteral("to_char: formato numérico inválido: '%1'.").arg(format));
        return;
    }
    resultText(ctx, formatNumber(number->decimal(), *parsed));
}

// ---- date helpers ----

// Reads the date arguments; false (with the result set) when the call is finished.
bool readDates(sqlite3_context* ctx, const char* name, sqlite3_value** argv, int count,
               Moment* out) {
    for (int i = 0; i < count; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return false;
        }
    for (int i = 0; i < count; ++i) {
        const auto date = dateOf(argv[i]);
        if (!date) {
            fail(
                ctx,
                QStringLiteral("%1: data inválida: %2.").arg(QLatin1String(name), quoted(argv[i])));
            return false;
        }
        out[i] = *date;
    }
    return true;
}

void daysBetweenFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Moment m[2];
    if (readDates(ctx, "days_between", argv, 2, m))
        sqlite3_result_double(ctx, double(m[0].totalMs() - m[1].totalMs()) / kMsPerDay);
}

void addDaysFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    Moment m;
    if (!readDates(ctx, "add_days", argv, 1, &m))
        return;
    const auto days = numberOf(argv[1]);
    if (!days || std::fabs(days->toDouble()) > 1e7) {
        fail(ctx, QStringLiteral("add_days: número de dias inválido: %1.").arg(quoted(argv[1])));
        return;
    }
    // Kept to the second, as the ERP server's dates are.
    const double ms = double(m.totalMs()) + days->toDouble() * kMsPerDay;
    const Moment result = Moment::fromTotalMs(std::llround(ms / 1000.0) * 1000);
    if (!result.date().isValid() || result.date().year() < 1 || result.date().year() > 9999) {
        fail(ctx, QStringLiteral("add_days: data fora do intervalo."));
        return;
    }
    resultText(ctx, isoText(result));
}

void endOfDayFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Moment m;
    if (readDates(ctx, "end_of_day", argv, 1, &m))
        resultText(ctx, isoDate(m) + QStringLiteral(" 23:59:59"));
}

// ---- case ----

void upperFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        sqlite3_result_null(ctx);
    else
        resultText(ctx, textOf(argv[0]).toUpper());
}

void lowerFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        sqlite3_result_null(ctx);
    else
        resultText(ctx, textOf(argv[0]).toLower());
}

// ---- conversion ----

// Oracle converts text compared with a number and refuses text that is not one; SQLite would
// compare across types silently, so statements convert explicitly where that matters.
void toNumberFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto n = numberOf(argv[0]);
    if (!n)
        fail(ctx, QStringLiteral("to_number: número inválido: %1.").arg(quoted(argv[0])));
    else if (n->isInteger)
        sqlite3_result_int64(ctx, n->integer);
    else
        sqlite3_result_double(ctx, n->real);
}

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);

struct Registration {
    const char* name;
    int arguments;  // -1: any number
    Function function;
};

const Registration kFunctions[] = {
    {"decode", -1, decodeFn},
    {"nvl", 2, nvlFn},
    {"trunc", 1, truncFn},
    {"trunc", 2, truncFn},
    {"round", 1, roundFn},
    {"round", 2, roundFn},
    {"to_char", 1, toCharFn},
    {"to_char", 2, toCharFn},
    {"days_between", 2, daysBetweenFn},
    {"add_days", 2, addDaysFn},
    {"end_of_day", 1, endOfDayFn},
    {"upper", 1, upperFn},
    {"lower", 1, lowerFn},
    {"to_number", 1, toNumberFn},
};

}  // namespace

void registerCompatFunctions(sqlite3* db) {
    // A function registered under a built-in's name and argument count replaces it on this
    // connection (SQLite's own trunc, round, upper and lower).
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (const Registration& r : kFunctions) {
        if (sqlite3_create_function_v2(db, r.name, r.arguments, flags, nullptr, r.function, nullptr,
                                       nullptr, nullptr) != SQLITE_OK)
            throw core::Error(
                QStringLiteral("Não foi possível registrar a função '%1': %2")
                    .arg(QLatin1String(r.name), QString::fromUtf8(sqlite3_errmsg(db))));
    }
}

}  // namespace norva::plantdb
