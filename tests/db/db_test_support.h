#pragma once

#include <sqlite3.h>

#include <QString>
#include <stdexcept>

#include "db/errors.h"

// The message a call raises as DbError, or a marker when it raises nothing.
template <class F>
QString dbErrorOf(F&& f) {
    try {
        f();
    } catch (const norva::db::DbError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// As dbErrorOf, but a cancel reads "interrupted: MESSAGE", told apart from a failure.
template <class F>
QString outcomeOf(F&& f) {
    try {
        f();
    } catch (const norva::db::Interrupted& e) {
        return QStringLiteral("interrupted: ") + e.message();
    } catch (const norva::db::DbError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// Counts to n on the engine: about 17 VM instructions a row, so a long statement on demand.
inline constexpr char kCountTo[] =
    "with recursive c(x) as (select 1 union all select x + 1 from c where x < :n) "
    "select count(*) from c";

// Runs SQL straight on a raw connection, bypassing the layer.
inline void rawExec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// First column of the first row as text, read on a raw connection.
inline QString rawScalar(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    QString out;
    if (sqlite3_step(st) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}
