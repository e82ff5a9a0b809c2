// Session objects of a plant connection, kept in the connection's temp schema so that they
// live and die with it and survive a repeated prepareSession:
//
//   dual                          one row, dummy = 'X'
//   temp.norva_sessao             one row: the session company (`empresa`, null until set)
//                                 and the session user (`usuario`, the OS login at first)
//   sysdate()                     the server clock: the machine's local wall clock plus
//                                 norva.relogio_servidor.deslocamento_dias, to the second
//   norva_user()                  the session user (the engine's USER)
//   norva_set_user(name)          sets it; returns the name
//   norva_gravavel()              1 when the plant's norva file may be written (its session
//                                 tables then take rows), 0 on a plant opened read-only
//   norva_zera_inconsistencia()   empties the pending and the recorded accounting
//                                 inconsistencies, both or neither; returns the rows removed
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cmath>
#include <vector>

#include "core/error.h"
#include "plantdb/internal.h"

namespace norva::plantdb {

namespace {

QString osLogin() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
}

void fail(sqlite3_context* ctx, sqlite3* db) {
    sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
}

// Runs `sql` on the function's own connection with optional text argument ?1 and hands the
// first column of the first row to `onRow`. False (with the error set) on failure.
template <typename OnRow>
bool querySession(sqlite3_context* ctx, const char* sql, sqlite3_value* argument, OnRow onRow) {
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        fail(ctx, db);
        return false;
    }
    if (argument)
        sqlite3_bind_value(stmt, 1, argument);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        onRow(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        fail(ctx, db);
        sqlite3_finalize(stmt);
        return false;
    }
    sqlite3_finalize(stmt);
    return true;
}

void sysdateFn(sqlite3_context* ctx, int, sqlite3_value**) {
    double offsetDays = 0;
    if (!querySession(ctx, "SELECT deslocamento_dias FROM norva.relogio_servidor LIMIT 1", nullptr,
                      [&](sqlite3_stmt* st) { offsetDays = sqlite3_column_double(st, 0); }))
        return;
    // Wall-clock arithmetic: the offset moves the clock's reading, whatever the time zone
    // does in between.
    const QDateTime local = QDateTime::currentDateTime();
    const QDateTime wall(local.date(), local.time(), Qt::UTC);
    const QByteArray text = wall.addSecs(std::llround(offsetDays * 86400))
                                .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                .toUtf8();
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void userFn(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_null(ctx);
    querySession(ctx, "SELECT usuario FROM temp.norva_sessao", nullptr,
                 [&](sqlite3_stmt* st) { sqlite3_result_value(ctx, sqlite3_column_value(st, 0)); });
}

void setUserFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (querySession(ctx, "UPDATE temp.norva_sessao SET usuario = ?1", argv[0],
                     [](sqlite3_stmt*) {}))
        sqlite3_result_value(ctx, argv[0]);
}

void gravavelFn(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_int(ctx, sqlite3_db_readonly(sqlite3_context_db_handle(ctx), "norva") == 0);
}

void zeraInconsistenciaFn(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3* db = sqlite3_context_db_handle(ctx);
    if (sqlite3_exec(db, "SAVEPOINT norva_zera_inconsistencia", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        fail(ctx, db);
        return;
    }
    sqlite3_int64 removed = 0;
    for (const char* sql : {"DELETE FROM norva_fis.inconsistencia_pendente",
                            "DELETE FROM norva_fis.inconsistencia_contabilizacao"}) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            // The engine's message first: the rollback would replace it.
            const QByteArray message = sqlite3_errmsg(db);
            sqlite3_exec(db,
                         "ROLLBACK TO norva_zera_inconsistencia; "
                         "RELEASE norva_zera_inconsistencia",
                         nullptr, nullptr, nullptr);
            sqlite3_result_error(ctx, message.constData(), int(message.size()));
            return;
        }
        removed += sqlite3_changes64(db);
    }
    if (sqlite3_exec(db, "RELEASE norva_zera_inconsistencia", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        fail(ctx, db);
        return;
    }
    sqlite3_result_int64(ctx, removed);
}

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);

struct Registration {
    const char* name;
    int arguments;
    Function function;
};

// Clock and session state change from call to call: none of these is deterministic. Those
// that write are kept out of views and triggers.
const Registration kFunctions[] = {
    {"sysdate", 0, sysdateFn},
    {"norva_user", 0, userFn},
    {"norva_set_user", 1, setUserFn},
    {"norva_gravavel", 0, gravavelFn},
    {"norva_zera_inconsistencia", 0, zeraInconsistenciaFn},
};

void registerSessionFunctions(sqlite3* db) {
    for (const Registration& r : kFunctions) {
        const bool writes = r.function == setUserFn || r.function == zeraInconsistenciaFn;
        const int flags = SQLITE_UTF8 | (writes ? SQLITE_DIRECTONLY : 0);
        if (sqlite3_create_function_v2(db, r.name, r.arguments, flags, nullptr, r.function, nullptr,
                                       nullptr, nullptr) != SQLITE_OK)
            throw core::Error(
                QStringLiteral("Não foi possível registrar a função '%1': %2")
                    .arg(QLatin1String(r.name), QString::fromUtf8(sqlite3_errmsg(db))));
    }
}

}  // namespace

void prepareSession(sqlite3* db) {
    // Adopted connections get the objects too; a repeat keeps the rows already there.
    exec(db,
         QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS dual (dummy TEXT NOT NULL);"
                        "INSERT INTO temp.dual (dummy) SELECT 'X' WHERE NOT EXISTS "
                        "(SELECT 1 FROM temp.dual);"
                        "CREATE TEMP TABLE IF NOT EXISTS norva_sessao ("
                        " id INTEGER PRIMARY KEY CHECK (id = 1), empresa NUMERIC, usuario TEXT);"));

    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                "INSERT INTO temp.norva_sessao (id, empresa, usuario) "
                                "SELECT 1, NULL, ?1 WHERE NOT EXISTS "
                                "(SELECT 1 FROM temp.norva_sessao)",
                                -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray login = osLogin().toUtf8();
        sqlite3_bind_text(stmt, 1, login.constData(), int(login.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
    }
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw core::Error(message);

    registerSessionFunctions(db);
}

}  // namespace norva::plantdb
