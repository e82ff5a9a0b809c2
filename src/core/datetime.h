#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace norva::core {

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
    // 'YYYY-MM-DD', 'YYYY-MM-DD HH:MM[:SS[.zzz]]' or with a 'T'; nullopt when malformed.
    static std::optional<DateTime> fromIso(const QString& text);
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
