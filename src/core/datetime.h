#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

namespace norva::core {

// A moment read from ISO text: the Julian day and the milliseconds into it.
struct IsoMoment {
    qint64 julianDay = 0;
    qint64 msec = 0;
};

// The one reader of ISO date-time text: 'YYYY-MM-DD', then optionally ' HH:MM' (or 'T'
// for the blank), ':SS', '.f' to '.fff'. ASCII digits only, no blanks, signs or zones;
// fields must name a real date and time (years 1 to 9999). nullopt when malformed.
std::optional<IsoMoment> parseIso(QByteArrayView text);
std::optional<IsoMoment> parseIso(QStringView text);

// A moment as a day count since 1899-12-30, the time of day as the fraction.
// This is the scale on which the server and workstation clocks are compared.
class DateTime {
  public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(double days) : days_(days) {}

    static DateTime fromDate(int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0, int msec = 0);
    static DateTime fromQDate(const QDate& date);
    static DateTime fromQDateTime(const QDateTime& dateTime);  // local wall-clock fields
    // parseIso's text as a DateTime; nullopt when malformed.
    static std::optional<DateTime> fromIso(QStringView text);
    static std::optional<DateTime> fromIso(QByteArrayView text);
    static DateTime now();  // workstation clock, local time

    constexpr double days() const { return days_; }
    DateTime datePart() const;  // midnight of the same day
    bool hasTime() const;       // fraction not (almost) zero

    QDate toQDate() const;
    QDateTime toQDateTime() const;
    // 'YYYY-MM-DD' when the time is midnight, else 'YYYY-MM-DD HH:MM:SS' (milliseconds
    // appended only when present).
    QString toIso() const;
    QString toIsoDate() const;  // always 'YYYY-MM-DD'

    friend constexpr bool operator==(DateTime a, DateTime b) { return a.days_ == b.days_; }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.days_ <=> b.days_; }

  private:
    double days_ = 0.0;
};

}  // namespace norva::core
