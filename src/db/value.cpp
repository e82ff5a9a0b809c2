#include "db/value.h"

#include <QTime>
#include <cmath>
#include <limits>

#include "core/format_settings.h"

namespace norva::db {

namespace {

// Half away from zero, saturating at the int64 range; NaN gives 0.
std::int64_t roundToInt(double d) {
    if (std::isnan(d))
        return 0;
    const double r = std::round(d);
    // As a double this literal is 2^63, one past the int64 maximum, so every value the cast would
    // overflow on lands here; 1e19, for example, gives the maximum.
    if (r >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    // -2^63 is exactly the int64 minimum, so the equal case saturates to the same value the cast
    // would give.
    if (r <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    // std::round goes half away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<std::int64_t>(r);
}

// Numbers arrive as text both from the engine ('.' separator) and from the workstation
// (its own separator); either is accepted.
bool textToDouble(const QString& text, double& out) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok) {
        out = d;
        return true;
    }
    if (const auto parsed = core::strToFloat(t)) {
        out = *parsed;
        return true;
    }
    return false;
}

// Reads the workstation's short date ("dd/mm/yyyy" with its date separator), optionally
// followed by "hh:nn[:ss]".
std::optional<core::DateTime> parseShortDate(const QString& text) {
    const core::FormatSettings& fs = core::formatSettings();
    const QString t = text.trimmed();
    // Only the first space separates date from time; whatever follows it is trimmed and read as
    // the time.
    const int space = int(t.indexOf(QLatin1Char(' ')));
    const QString datePart = space < 0 ? t : t.left(space);
    const QString timePart = space < 0 ? QString() : t.mid(space + 1).trimmed();

    // Exactly three pieces are needed, so "12/2024" or a date with an extra separator is rejected.
    const QStringList pieces = datePart.split(fs.dateSeparator);
    if (pieces.size() != 3)
        return std::nullopt;
    // Order of day, month and year as the format writes them.
    const QString format = fs.shortDateFormat.toLower();
    const qsizetype pd = format.indexOf(QLatin1Char('d'));
    const qsizetype pm = format.indexOf(QLatin1Char('m'));
    const qsizetype py = format.indexOf(QLatin1Char('y'));
    if (pd < 0 || pm < 0 || py < 0)
        return std::nullopt;
    // A field's rank is how many of the three markers come before it in the format, i.e. its piece
    // index; for "dd/mm/yyyy" day, month and year rank 0, 1, 2, and for "yyyy-mm-dd" the year
    // ranks 0 and the day 2.
    auto rank = [&](qsizetype p) { return int(p > pd) + int(p > pm) + int(p > py); };
    int fields[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        fields[i] = pieces[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const int day = fields[rank(pd)];
    const int month = fields[rank(pm)];
    int year = fields[rank(py)];
    // The length of the written piece decides: "05" becomes 2005, "87" becomes 1987, while "0087"
    // stays year 87.
    if (pieces[rank(py)].size() <= 2)
        year += year < 50 ? 2000 : 1900;
    // Rejects impossible dates such as 31/02, so they give nullopt instead of a rolled-over date.
    if (!QDate::isValid(year, month, day))
        return std::nullopt;

    int hms[3] = {0, 0, 0};
    if (!timePart.isEmpty()) {
        const QStringList t2 = timePart.split(QLatin1Char(':'));
        // Accepts "hh:nn" or "hh:nn:ss"; missing seconds stay 0.
        if (t2.size() < 2 || t2.size() > 3)
            return std::nullopt;
        for (qsizetype i = 0; i < t2.size(); ++i) {
            bool ok = false;
            hms[i] = t2[i].toInt(&ok);
            if (!ok)
                return std::nullopt;
        }
        // Rejects times such as 24:00 or 12:60.
        if (!QTime::isValid(hms[0], hms[1], hms[2]))
            return std::nullopt;
    }
    return core::DateTime::fromDate(year, month, day, hms[0], hms[1], hms[2]);
}

}  // namespace

std::int64_t Value::toInt() const {
    switch (type()) {
        case Type::Null:
            return 0;
        case Type::Integer:
            return std::get<std::int64_t>(v_);
        case Type::Double:
            return roundToInt(std::get<double>(v_));
        case Type::Text: {
            const QString t = std::get<QString>(v_).trimmed();
            bool ok = false;
            // Integer text is read directly first so values beyond 2^53 keep every digit; only
            // text that fails this goes through the rounding double path, where "2.5" gives 3.
            const qint64 i = t.toLongLong(&ok);
            if (ok)
                return i;
            double d = 0;
            return textToDouble(t, d) ? roundToInt(d) : 0;
        }
        case Type::DateTime:
            // The day count is a double and is rounded like any other double.
            return roundToInt(std::get<core::DateTime>(v_).days());
        case Type::Boolean:
            return std::get<bool>(v_) ? 1 : 0;
    }
    return 0;
}

bool Value::tryToDouble(double& out) const {
    switch (type()) {
        case Type::Null:
            break;
        case Type::Integer:
            out = double(std::get<std::int64_t>(v_));
            return true;
        case Type::Double:
            out = std::get<double>(v_);
            return true;
        case Type::Text:
            // On failure textToDouble leaves out untouched; the break reaches the reset to 0
            // below.
            if (textToDouble(std::get<QString>(v_), out))
                return true;
            break;
        case Type::DateTime:
            out = std::get<core::DateTime>(v_).days();
            return true;
        case Type::Boolean:
            out = std::get<bool>(v_) ? 1.0 : 0.0;
            return true;
    }
    out = 0;
    return false;
}

double Value::toDouble() const {
    double d = 0;
    tryToDouble(d);
    return d;
}

QString Value::toString() const {
    switch (type()) {
        case Type::Null:
            return QString();
        case Type::Integer:
            return QString::number(std::get<std::int64_t>(v_));
        case Type::Double:
            return core::floatToStr(std::get<double>(v_));
        case Type::Text:
            return std::get<QString>(v_);
        case Type::DateTime: {
            const core::DateTime dt = std::get<core::DateTime>(v_);
            QString text = core::formatShortDate(dt);
            // A time is appended only when the value carries one, so a bare date reads as the
            // short date alone.
            if (dt.hasTime())
                text +=
                    QLatin1Char(' ') + dt.toQDateTime().time().toString(QStringLiteral("HH:mm:ss"));
            return text;
        }
        case Type::Boolean:
            return std::get<bool>(v_) ? QStringLiteral("True") : QStringLiteral("False");
    }
    return QString();
}

core::DateTime Value::toDateTime() const {
    switch (type()) {
        case Type::DateTime:
            return std::get<core::DateTime>(v_);
        case Type::Text: {
            const QString& t = std::get<QString>(v_);
            // ISO is tried first so text written by the engine is never misread in the
            // workstation's field order.
            if (const auto iso = core::DateTime::fromIso(t.trimmed()))
                return *iso;
            if (const auto local = parseShortDate(t))
                return *local;
            return core::DateTime();
        }
        case Type::Boolean:
        case Type::Null:
            return core::DateTime();
        case Type::Integer:
        case Type::Double:
            return core::DateTime(toDouble());
    }
    return core::DateTime();
}

bool Value::toBool() const {
    switch (type()) {
        case Type::Null:
            return false;
        case Type::Boolean:
            return std::get<bool>(v_);
        case Type::Integer:
            return std::get<std::int64_t>(v_) != 0;
        case Type::Double:
            return std::get<double>(v_) != 0.0;
        case Type::DateTime:
            return std::get<core::DateTime>(v_).days() != 0.0;
        case Type::Text: {
            const QString t = std::get<QString>(v_).trimmed();
            // The words are matched case-insensitively before the numeric read, so "TRUE" is true,
            // "0.0" is false, and text that is neither a word nor a number is false.
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return true;
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return false;
            double d = 0;
            return textToDouble(t, d) && d != 0.0;
        }
    }
    return false;
}

}  // namespace norva::db
