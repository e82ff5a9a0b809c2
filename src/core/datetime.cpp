/*
 * Converts DateTime values, held as a double count of days since 1899-12-30 with the time of day
 * as the fraction, to and from QDate, QDateTime and ISO text. split breaks a day count into a
 * whole day and milliseconds, rounded to the nearest millisecond, and join builds the double back;
 * readers go through join and writers through split. ISO text is read by one template shared by
 * the byte and UTF-16 views, which yields an IsoMoment of Julian day and milliseconds that fromIso
 * shifts by the epoch. Builders from date parts throw core::Error on invalid input, while day
 * counts that cannot be split give null or empty results.
 */
#include "core/datetime.h"

#include <QTime>
#include <cmath>
#include <type_traits>

#include "core/error.h"

namespace norva::core {

namespace {

constexpr qint64 kMsPerDay = 86'400'000;
// Julian day number of 1899-12-30, day 0 of the scale.
constexpr qint64 kEpochJulianDay = 2'415'019;
// Far beyond any date QDate can show; keeps the double-to-integer conversions defined.
constexpr double kMaxDays = 1e11;

// Whole day and milliseconds of the day, rounded to the nearest millisecond. Before day 0
// the fraction still counts forward from midnight: -1.25 is 1899-12-29 06:00.
struct Parts {
    qint64 day = 0;
    qint64 msec = 0;
};

// Non-finite values and magnitudes above kMaxDays give no parts. Example: 1.5 gives day 1 and
// 43,200,000 ms; -1.25 gives day -1 and 21,600,000 ms.
std::optional<Parts> split(double days) {
    if (!std::isfinite(days) || std::fabs(days) > kMaxDays) {
        return std::nullopt;
    }
    const double whole = std::trunc(days);
    Parts parts;
    parts.day = static_cast<qint64>(whole);
    parts.msec = std::llround(std::fabs(days - whole) * kMsPerDay);
    // A fraction that rounds up to a whole day is carried over: 2.9999999999 becomes day 3 with 0
    // ms, never a time of 24:00.
    if (parts.msec >= kMsPerDay) {
        parts.msec -= kMsPerDay;
        parts.day += 1;
    }
    return parts;
}

DateTime join(qint64 day, qint64 msec) {
    // The mirror of split. For a negative day the fraction is subtracted, so day -1 with
    // 21,600,000 ms becomes -1.25 and splits back the same way.
    const double fraction = static_cast<double>(msec) / kMsPerDay;
    return DateTime(day >= 0 ? static_cast<double>(day) + fraction
                             : static_cast<double>(day) - fraction);
}

QString pad(qint64 value, int width) {
    // Zero-fills to the width: value 7 with width 2 gives "07".
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Reads `count` ASCII digits at `pos`; -1 when any of them is not a digit.
template <typename Char>
int digitsAt(const Char* s, qsizetype pos, qsizetype count) {
    int value = 0;
    for (qsizetype i = pos; i < pos + count; ++i) {
        // Compares as unsigned, so bytes at or above 0x80 and non-ASCII UTF-16 digits fall outside
        // '0' to '9' and are refused. At most four digits are read, so the value cannot overflow.
        const auto c = static_cast<std::make_unsigned_t<Char>>(s[i]);
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + int(c - '0');
    }
    return value;
}

// Shared by the byte and the UTF-16 readers; runs once per date cell of a result.
template <typename Char>
std::optional<IsoMoment> parseIsoText(const Char* s, qsizetype n) {
    // Only these lengths: date, minutes, seconds, one to three fraction digits.
    if (n != 10 && n != 16 && n != 19 && (n < 21 || n > 23)) {
        return std::nullopt;
    }
    // The length check above guarantees that indexes 4 and 7 exist.
    if (s[4] != '-' || s[7] != '-') {
        return std::nullopt;
    }
    const int year = digitsAt(s, 0, 4);
    const int month = digitsAt(s, 5, 2);
    const int day = digitsAt(s, 8, 2);
    // Year 0 is refused here. Month and day ranges are left to the QDate check below.
    if (year < 1 || month < 0 || day < 0) {
        return std::nullopt;
    }
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    if (n > 10) {
        // Either a space or a 'T' may separate the date from the time.
        if ((s[10] != ' ' && s[10] != 'T') || s[13] != ':') {
            return std::nullopt;
        }
        hour = digitsAt(s, 11, 2);
        minute = digitsAt(s, 14, 2);
    }
    if (n > 16) {
        if (s[16] != ':') {
            return std::nullopt;
        }
        second = digitsAt(s, 17, 2);
    }
    if (n > 19) {
        if (s[19] != '.') {
            return std::nullopt;
        }
        // Fraction digits are scaled to milliseconds: ".5" gives 500 and ".25" gives 250. The loop
        // stops on -1, so a bad fraction stays negative and is refused below.
        msec = digitsAt(s, 20, n - 20);
        for (qsizetype i = n - 20; i < 3 && msec >= 0; ++i) {
            msec *= 10;
        }
    }
    if (hour < 0 || minute < 0 || second < 0 || msec < 0) {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    // QTime refuses values such as hour 24, minute 60 or second 60, as QDate refuses 2026-02-30.
    if (!date.isValid() || !QTime::isValid(hour, minute, second, msec)) {
        return std::nullopt;
    }
    // Milliseconds of the day: 08:30:15.250 gives (8*60+30)*60+15 = 30,615 s, so 30,615,250 ms.
    return IsoMoment{date.toJulianDay(), ((hour * 60LL + minute) * 60 + second) * 1000 + msec};
}

}  // namespace

DateTime DateTime::fromDate(int year, int month, int day, int hour, int minute, int second,
                            int msec) {
    const QDate date(year, month, day);
    if (!date.isValid()) {
        throw Error(QStringLiteral("Data inválida: %1-%2-%3").arg(year).arg(month).arg(day));
    }
    if (!QTime::isValid(hour, minute, second, msec)) {
        throw Error(QStringLiteral("Hora inválida: %1:%2:%3.%4")
                        .arg(hour)
                        .arg(minute)
                        .arg(second)
                        .arg(msec));
    }
    const qint64 ms = ((hour * 60LL + minute) * 60 + second) * 1000 + msec;
    // The Julian day is shifted by the epoch, so 1899-12-30 is day 0 and noon on 1899-12-31 is
    // 1.5.
    return join(date.toJulianDay() - kEpochJulianDay, ms);
}

DateTime DateTime::fromQDate(const QDate& date) {
    if (!date.isValid()) {
        throw Error(QStringLiteral("Data inválida."));
    }
    return join(date.toJulianDay() - kEpochJulianDay, 0);
}

DateTime DateTime::fromQDateTime(const QDateTime& dateTime) {
    if (!dateTime.isValid()) {
        throw Error(QStringLiteral("Data inválida."));
    }
    // The value is turned into local time first, so the stored days hold the local wall-clock time
    // with no zone.
    const QDateTime local = dateTime.toLocalTime();
    return join(local.date().toJulianDay() - kEpochJulianDay, local.time().msecsSinceStartOfDay());
}

std::optional<IsoMoment> parseIso(QByteArrayView text) {
    return parseIsoText(text.data(), text.size());
}

std::optional<IsoMoment> parseIso(QStringView text) {
    return parseIsoText(text.utf16(), text.size());
}

std::optional<DateTime> DateTime::fromIso(QStringView text) {
    const auto moment = parseIso(text);
    if (!moment) {
        return std::nullopt;
    }
    return join(moment->julianDay - kEpochJulianDay, moment->msec);
}

std::optional<DateTime> DateTime::fromIso(QByteArrayView text) {
    const auto moment = parseIso(text);
    if (!moment) {
        return std::nullopt;
    }
    return join(moment->julianDay - kEpochJulianDay, moment->msec);
}

DateTime DateTime::now() {
    return fromQDateTime(QDateTime::currentDateTime());
}

DateTime DateTime::datePart() const {
    const auto parts = split(days_);
    // Drops the time of day. A value that cannot be split is returned unchanged.
    return parts ? join(parts->day, 0) : *this;
}

bool DateTime::hasTime() const {
    const auto parts = split(days_);
    return parts && parts->msec != 0;
}

QDate DateTime::toQDate() const {
    const auto parts = split(days_);
    // A non-finite or out-of-range value gives an invalid QDate.
    return parts ? QDate::fromJulianDay(kEpochJulianDay + parts->day) : QDate();
}

QDateTime DateTime::toQDateTime() const {
    const auto parts = split(days_);
    if (!parts) {
        return QDateTime();
    }
    return QDateTime(QDate::fromJulianDay(kEpochJulianDay + parts->day),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(parts->msec)));
}

QString DateTime::toIsoDate() const {
    const QDate date = toQDate();
    // An invalid date prints as an empty string, and toIso then returns that same empty text.
    if (!date.isValid()) {
        return QString();
    }
    return QStringLiteral("%1-%2-%3")
        .arg(pad(date.year(), 4), pad(date.month(), 2), pad(date.day(), 2));
}

QString DateTime::toIso() const {
    const auto parts = split(days_);
    QString text = toIsoDate();
    // Midnight prints as the date alone. Otherwise hours, minutes and seconds always appear, and
    // the three fraction digits appear only when nonzero: 30,615,250 ms gives "08:30:15.250" and
    // 30,600,000 gives "08:30:00".
    if (!parts || parts->msec == 0) {
        return text;
    }
    const qint64 ms = parts->msec;
    text += QStringLiteral(" %1:%2:%3")
                .arg(pad(ms / 3'600'000, 2), pad(ms / 60'000 % 60, 2), pad(ms / 1000 % 60, 2));
    if (ms % 1000 != 0) {
        text += QLatin1Char('.') + pad(ms % 1000, 3);
    }
    return text;
}

}  // namespace norva::core
