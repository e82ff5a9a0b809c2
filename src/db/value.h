#pragma once

#include <QString>
#include <cstdint>
#include <variant>

#include "core/datetime.h"

namespace norva::db {

enum class Type { Null, Integer, Double, Text, DateTime, Boolean };

// A database value that keeps the type it arrived with.
class Value {
  public:
    Value() = default;
    Value(std::int64_t v) : v_(v) {}
    Value(int v) : v_(std::int64_t(v)) {}
    Value(double v) : v_(v) {}
    Value(const QString& v) : v_(v) {}
    Value(const char* v) : v_(QString::fromUtf8(v)) {}
    Value(core::DateTime v) : v_(v) {}
    Value(bool v) : v_(v) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Conversions follow the database's: null gives 0 / "" / day 0 / false; text that is not
    // a number gives 0 for the numeric ones (use tryToDouble to tell). Numeric text may use
    // '.' or the workstation decimal separator. toInt rounds halves away from zero
    // (saturating); a boolean is 1 or 0.
    std::int64_t toInt() const;
    double toDouble() const;
    bool tryToDouble(double& out) const;
    // Text form: numbers in the shortest general form with the workstation decimal
    // separator, dates in the short date format (with " hh:nn:ss" when they carry a time).
    // Booleans read "True" / "False", null "".
    QString toString() const;
    // Text is read as ISO ('YYYY-MM-DD[ HH:MM[:SS]]') or in the short date format; other
    // text gives day 0. Numbers are taken as day counts.
    core::DateTime toDateTime() const;
    bool toBool() const;

    bool operator==(const Value& other) const = default;

  private:
    std::variant<std::monostate, std::int64_t, double, QString, core::DateTime, bool> v_;
};

}  // namespace norva::db
