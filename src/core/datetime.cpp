#include "core/datetime.h"

#include <QTime>
#include <cmath>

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

std::optional<Parts> split(double days) {
    if (!std::isfinite(days) || std::fabs(days) > kMaxDays) {
        return std::nullopt;
    }
    const double whole = std::trunc(days);
    Parts parts;
    parts.day = static_cast<qint64>(whole);
    parts.msec = std::llround(std::fabs(days - whole) * kMsPerDay);
    if (parts.msec >= kMsPerDay) {
        parts.msec -= kMsPerDay;
        parts.day += 1;
    }
    return parts;
}

DateTime join(qint64 day, qint64 msec) {
    const double fraction = static_cast<double>(msec) / kMsPerDay;
    return DateTime(day >= 0 ? static_cast<double>(day) + fraction
                             : static_cast<double>(day) - fraction);
}

QString pad(qint64 value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Reads `count` ASCII digits at `pos`; false when any of them is not a digit.
bool readDigits(const QString& text, qsizetype pos, qsizetype count, int& out) {
    out = 0;
    for (qsizetype i = pos; i < pos + count; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
        out = out * 10 + (c.unicode() - '0');
    }
    return true;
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
    const QDateTime local = dateTime.toLocalTime();
    return join(local.date().toJulianDay() - kEpochJulianDay, local.time().msecsSinceStartOfDay());
}

std::optional<DateTime> DateTime::fromIso(const QString& text) {
    const qsizetype length = text.size();
    const bool lengthOk =
        length == 10 || length == 16 || length == 19 || (length >= 21 && length <= 23);
    if (!lengthOk || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-')) {
        return std::nullopt;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    if (!readDigits(text, 0, 4, year) || !readDigits(text, 5, 2, month) ||
        !readDigits(text, 8, 2, day)) {
        return std::nullopt;
    }
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    if (length > 10) {
        const QChar sep = text.at(10);
        if ((sep != QLatin1Char(' ') && sep != QLatin1Char('T')) ||
            text.at(13) != QLatin1Char(':') || !readDigits(text, 11, 2, hour) ||
            !readDigits(text, 14, 2, minute)) {
            return std::nullopt;
        }
    }
    if (length > 16) {
        if (text.at(16) != QLatin1Char(':') || !readDigits(text, 17, 2, second)) {
            return std::nullopt;
        }
    }
    if (length > 19) {
        const qsizetype fractionDigits = length - 20;
        if (text.at(19) != QLatin1Char('.') || !readDigits(text, 20, fractionDigits, msec)) {
            return std::nullopt;
        }
        for (qsizetype i = fractionDigits; i < 3; ++i) {
            msec *= 10;
        }
    }
    const QDate date(year, month, day);
    if (!date.isValid() || !QTime::isValid(hour, minute, second, msec)) {
        return std::nullopt;
    }
    const qint64 ms = ((hour * 60LL + minute) * 60 + second) * 1000 + msec;
    return join(date.toJulianDay() - kEpochJulianDay, ms);
}

DateTime DateTime::now() {
    return fromQDateTime(QDateTime::currentDateTime());
}

DateTime DateTime::datePart() const {
    const auto parts = split(days_);
    return parts ? join(parts->day, 0) : *this;
}

bool DateTime::hasTime() const {
    const auto parts = split(days_);
    return parts && parts->msec != 0;
}

QDate DateTime::toQDate() const {
    const auto parts = split(days_);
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
    if (!date.isValid()) {
        return QString();
    }
    return QStringLiteral("%1-%2-%3")
        .arg(pad(date.year(), 4), pad(date.month(), 2), pad(date.day(), 2));
}

QString DateTime::toIso() const {
    const auto parts = split(days_);
    QString text = toIsoDate();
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
