/*
 * A deterministic random stream, rounding and clamping helpers, a precomputed calendar of day
 * labels and a wrapper that runs one prepared SQLite insert per call. The builder draws every
 * value from Rng, turns day numbers and second counts into text through Calendar, and writes rows
 * through Statement, binding Nullable fields as SQL null when unset. Rng uses only integer
 * operations and sums, so a given seed gives the same sequence on any platform.
 */
#pragma once

// Helpers of the demo plant's builder: a portable random stream, the calendar of its days and
// prepared insert statements.
#include <sqlite3.h>

#include <QByteArray>
#include <QDate>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/error.h"

namespace norva::plantdb::demo {

class Rng {
  public:
    // Fills the four state words by adding a fixed step to the seed for each word and mixing the
    // result with shifts and multiplies, so nearby seeds still start far apart.
    explicit Rng(quint64 seed) {
        for (quint64& s : s_) {
            seed += 0x9e3779b97f4a7c15ULL;
            quint64 z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            s = z ^ (z >> 31);
        }
    }
    quint64 next() {
        const quint64 result = rotl(s_[1] * 5, 7) * 9;
        const quint64 t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }
    // Keeps the top 53 bits and scales them by 2^-53, giving a value in [0, 1) on an even grid.
    double uniform() { return double(next() >> 11) * 0x1.0p-53; }
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Multiplies the top 32 bits by n and keeps the high 32 bits of the product, so the result
    // lies in [0, n); for example, top bits 0x80000000 with n = 6 give 3. Any n of 1 or less
    // returns 0.
    int below(int n) { return n <= 1 ? 0 : int(((next() >> 32) * quint64(n)) >> 32); }
    bool chance(double p) { return uniform() < p; }
    // Irwin-Hall: sums only, so no libm difference can change a value.
    double normal() {
        double sum = 0.0;
        for (int i = 0; i < 12; ++i)
            sum += uniform();
        // Twelve uniforms have mean 6 and variance 1, so the result has mean 0 and standard
        // deviation 1, bounded to [-6, 6).
        return sum - 6.0;
    }
    double normal(double mean, double sd) { return mean + sd * normal(); }
    // Walks the cumulative weights: with {1, 3} and a draw of 0.5, x = 2 passes index 0 (leaving
    // 1) and stops at index 1. The last index is returned when rounding leaves x past the final
    // weight.
    int pick(const std::vector<double>& weights) {
        double total = 0.0;
        for (double w : weights)
            total += w;
        double x = uniform() * total;
        for (size_t i = 0; i < weights.size(); ++i) {
            if (x < weights[i])
                return int(i);
            x -= weights[i];
        }
        return int(weights.size()) - 1;
    }

  private:
    static quint64 rotl(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }
    quint64 s_[4];
};

inline double round2(double v) {
    return std::round(v * 100.0) / 100.0;
}
inline double round1(double v) {
    return std::round(v * 10.0) / 10.0;
}
inline double clamp(double v, double lo, double hi) {
    return std::min(hi, std::max(lo, v));
}

// Day numbers count from 2026-01-01; moments are seconds from its midnight.
class Calendar {
  public:
    // Precomputes ISO and dd/MM/yyyy text for days 0 to 799; date(), dmy() and stamp() use at(),
    // so a day outside that range throws std::out_of_range.
    Calendar() {
        for (int d = 0; d < 800; ++d) {
            const QDate date = base().addDays(d);
            iso_.push_back(date.toString(Qt::ISODate).toLatin1());
            dmy_.push_back(date.toString(QStringLiteral("dd/MM/yyyy")).toLatin1());
        }
    }
    static QDate base() { return QDate(2026, 1, 1); }
    static int dayOf(const QDate& date) { return int(base().daysTo(date)); }
    const QByteArray& date(int day) const { return iso_.at(size_t(day)); }
    const QByteArray& dmy(int day) const { return dmy_.at(size_t(day)); }
    // Splits seconds into a day and a time of day: 90061 gives day 1 and 3661 s, "2026-01-02
    // 01:01:01". Negative seconds give a negative day and throw.
    QByteArray stamp(qint64 seconds) const {
        const int day = int(seconds / 86400);
        const int s = int(seconds % 86400);
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%s %02d:%02d:%02d", iso_.at(size_t(day)).constData(),
                      s / 3600, s / 60 % 60, s % 60);
        return QByteArray(buffer);
    }

  private:
    std::vector<QByteArray> iso_, dmy_;
};

// A value or SQL null. Both members are always set, which std::optional does not promise
// the optimiser.
template <class T>
struct Nullable {
    T value{};
    bool null = true;
    Nullable() = default;
    Nullable(T v) : value(std::move(v)), null(false) {}
};

class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            fail();
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the arguments to parameters 1, 2, 3 and so on in order, runs the insert and resets the
    // statement for its next row. Each call rebinds every parameter.
    template <class... Args>
    void row(const Args&... args) {
        int index = 0;
        (bind(++index, args), ...);
        if (sqlite3_step(stmt_) != SQLITE_DONE)
            fail();
        sqlite3_reset(stmt_);
    }

  private:
    // Throws with SQLite's latest message for this connection.
    [[noreturn]] void fail() { throw core::Error(QString::fromUtf8(sqlite3_errmsg(db_))); }
    void bind(int i, int v) { sqlite3_bind_int64(stmt_, i, v); }
    void bind(int i, qint64 v) { sqlite3_bind_int64(stmt_, i, v); }
    void bind(int i, double v) { sqlite3_bind_double(stmt_, i, v); }
    void bind(int i, std::nullptr_t) { sqlite3_bind_null(stmt_, i); }
    // SQLITE_TRANSIENT makes SQLite copy the text before the call returns.
    void bind(int i, const char* v) { sqlite3_bind_text(stmt_, i, v, -1, SQLITE_TRANSIENT); }
    void bind(int i, const QByteArray& v) {
        sqlite3_bind_text(stmt_, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    template <class T>
    void bind(int i, const Nullable<T>& v) {
        if (v.null)
            sqlite3_bind_null(stmt_, i);
        else
            bind(i, v.value);
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};
}  // namespace norva::plantdb::demo
