// Session tables: norva.clausula_in and norva.norva_session hold rows per connection, so two
// workstations or processes on one plant never read each other's value lists or host
// parameters. The plant files declare them as virtual tables of the norva_sessao module; the
// statements keep their schema-qualified names.
//
// The rows live in an ordinary TEMP table of the connection named after the session table
// (temp."norva.clausula_in"), which the module reads and writes with nested statements. So
// the rows get the declared column affinities, NOT NULL checks, rowid order and transaction
// rollback of an ordinary table, go when the connection closes, and survive the module's
// table objects being rebuilt when another connection changes a plant file's schema.
#include <sqlite3.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>

#include "core/error.h"
#include "plantdb/internal.h"

namespace norva::plantdb {

namespace {

constexpr const char* kModule = "norva_sessao";

struct SessionTable {
    const char* schema;
    const char* name;
    const char* columns;  // as declared: "name TYPE [NOT NULL], ..."
};

const SessionTable kSessionTables[] = {
    {"norva", "clausula_in", "chave INTEGER NOT NULL, numero NUMERIC, data DATE, caracter TEXT"},
    {"norva", "norva_session", "name TEXT NOT NULL, c_value TEXT, n_value NUMERIC"},
};

const SessionTable* findTable(const char* name) {
    for (const SessionTable& t : kSessionTables)
        if (sqlite3_stricmp(t.name, name) == 0)
            return &t;
    return nullptr;
}

QByteArray quoted(const QByteArray& name) {
    QByteArray q = name;
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

// The connection's TEMP table that holds the rows of `t`, named after it.
QByteArray backingName(const SessionTable& t) {
    return "temp." + quoted(QByteArray(t.schema) + '.' + t.name);
}

QList<QByteArray> columnNames(const SessionTable& t) {
    QList<QByteArray> names;
    for (const QByteArray& column : QByteArray(t.columns).split(','))
        names << column.trimmed().split(' ').first();
    return names;
}

struct Vtab : sqlite3_vtab {
    sqlite3* db = nullptr;
    QByteArray backing;
    QList<QByteArray> columns;
    // Statements of xUpdate, prepared on first use: insert, insert or replace, update,
    // update or replace, delete.
    sqlite3_stmt* writes[5] = {};
};

struct Cursor : sqlite3_vtab_cursor {
    sqlite3_stmt* stmt = nullptr;
    int plan = -1;  // the plan `stmt` was prepared for
    bool eof = true;
};

Vtab* vtabOf(sqlite3_vtab* base) {
    return static_cast<Vtab*>(base);
}

Cursor* cursorOf(sqlite3_vtab_cursor* base) {
    return static_cast<Cursor*>(base);
}

// Copies the connection's last error into the table's message and returns `rc`.
int failWith(Vtab* vt, int rc) {
    sqlite3_free(vt->zErrMsg);
    vt->zErrMsg = sqlite3_mprintf("%s", sqlite3_errmsg(vt->db));
    return rc;
}

int prepare(Vtab* vt, const QByteArray& sql, sqlite3_stmt** stmt) {
    if (*stmt)
        return SQLITE_OK;
    const int rc = sqlite3_prepare_v3(vt->db, sql.constData(), int(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    return rc == SQLITE_OK ? rc : failWith(vt, rc);
}

void disconnect(Vtab* vt) {
    for (sqlite3_stmt* stmt : vt->writes)
        sqlite3_finalize(stmt);
    sqlite3_free(vt->zErrMsg);
    delete vt;
}

int connect(sqlite3* db, void*, int argc, const char* const* argv, sqlite3_vtab** out,
            char** error) {
    const SessionTable* table = argc >= 3 ? findTable(argv[2]) : nullptr;
    if (!table) {
        *error = sqlite3_mprintf("%s: tabela de sessão desconhecida: %s", kModule,
                                 argc >= 3 ? argv[2] : "");
        return SQLITE_ERROR;
    }
    // The columns come from our own list, whatever a plant file declares, so that they
    // always match the TEMP table the rows go to.
    const QByteArray declaration = QByteArray("CREATE TABLE x(") + table->columns + ')';
    int rc = sqlite3_declare_vtab(db, declaration.constData());
    if (rc == SQLITE_OK)
        rc = sqlite3_vtab_config(db, SQLITE_VTAB_CONSTRAINT_SUPPORT, 1);
    if (rc != SQLITE_OK) {
        *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
        return rc;
    }
    auto* vt = new Vtab();
    vt->db = db;
    vt->backing = backingName(*table);
    vt->columns = columnNames(*table);
    *out = vt;
    return SQLITE_OK;
}

int disconnectMethod(sqlite3_vtab* base) {
    disconnect(vtabOf(base));
    return SQLITE_OK;
}

// Plans: 0 every row; 1 the rows whose first column equals argument 1.
int bestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
    info->idxNum = 0;
    info->estimatedCost = 1000;
    info->estimatedRows = 1000;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (c.usable && c.iColumn == 0 && c.op == SQLITE_INDEX_CONSTRAINT_EQ) {
            info->idxNum = 1;
            info->aConstraintUsage[i].argvIndex = 1;
            // The engine still checks the equality itself: cheap, and the result never
            // rests on the nested statement's comparison.
            info->aConstraintUsage[i].omit = 0;
            info->estimatedCost = 10;
            info->estimatedRows = 10;
            break;
        }
    }
    return SQLITE_OK;
}

int open(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
    *out = new Cursor();
    return SQLITE_OK;
}

int close(sqlite3_vtab_cursor* base) {
    Cursor* cur = cursorOf(base);
    sqlite3_finalize(cur->stmt);
    delete cur;
    return SQLITE_OK;
}

int step(Cursor* cur) {
    const int rc = sqlite3_step(cur->stmt);
    cur->eof = rc != SQLITE_ROW;
    if (rc == SQLITE_ROW)
        return SQLITE_OK;
    // Done or failed: the statement lets go of the TEMP table at once.
    sqlite3_reset(cur->stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : failWith(vtabOf(cur->pVtab), rc);
}

int filter(sqlite3_vtab_cursor* base, int plan, const char*, int argc, sqlite3_value** argv) {
    Cursor* cur = cursorOf(base);
    Vtab* vt = vtabOf(cur->pVtab);
    if (cur->stmt && cur->plan != plan) {
        sqlite3_finalize(cur->stmt);
        cur->stmt = nullptr;
    }
    if (!cur->stmt) {
        QByteArray sql = "SELECT rowid";
        for (const QByteArray& column : vt->columns)
            sql += ", " + column;
        sql += " FROM " + vt->backing;
        if (plan == 1)
            sql += " WHERE " + vt->columns.first() + " = ?1";
        const int rc = prepare(vt, sql, &cur->stmt);
        if (rc != SQLITE_OK)
            return rc;
        cur->plan = plan;
    }
    sqlite3_reset(cur->stmt);
    if (plan == 1 && argc >= 1)
        sqlite3_bind_value(cur->stmt, 1, argv[0]);
    return step(cur);
}

int next(sqlite3_vtab_cursor* base) {
    return step(cursorOf(base));
}

int eof(sqlite3_vtab_cursor* base) {
    return cursorOf(base)->eof;
}

int column(sqlite3_vtab_cursor* base, sqlite3_context* ctx, int i) {
    // Copies the value: it stays valid only until the nested statement steps.
    sqlite3_result_value(ctx, sqlite3_column_value(cursorOf(base)->stmt, i + 1));
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor* base, sqlite3_int64* out) {
    *out = sqlite3_column_int64(cursorOf(base)->stmt, 0);
    return SQLITE_OK;
}

enum Write { Insert, InsertOrReplace, Update, UpdateOrReplace, Delete };

// INSERT ... SELECT and UPDATE ... FROM rather than VALUES and a plain rowid lookup: those
// forms write through a statement journal of the TEMP table, so that a statement on a session
// table failing halfway inside a transaction undoes its earlier rows, as on a real table.
QByteArray writeSql(const Vtab* vt, Write kind) {
    const qsizetype n = vt->columns.size();
    switch (kind) {
        case Insert:
        case InsertOrReplace: {
            // ?1 the new rowid (null: the next one), ?2.. the columns: xUpdate's argv[1..].
            QByteArray sql = kind == Insert ? "INSERT" : "INSERT OR REPLACE";
            sql += " INTO " + vt->backing + " (rowid";
            for (const QByteArray& column : vt->columns)
                sql += ", " + column;
            sql += ") SELECT ?1";
            for (qsizetype i = 0; i < n; ++i)
                sql += ", ?" + QByteArray::number(i + 2);
            return sql;
        }
        case Update:
        case UpdateOrReplace: {
            // ?1 the old rowid, ?2 the new one, ?3.. the columns: xUpdate's argv.
            QByteArray sql = kind == Update ? "UPDATE" : "UPDATE OR REPLACE";
            sql += ' ' + vt->backing + " AS t SET rowid = ?2";
            for (qsizetype i = 0; i < n; ++i)
                sql += ", " + vt->columns.at(i) + " = ?" + QByteArray::number(i + 3);
            return sql + " FROM (SELECT ?1 AS old) AS k WHERE t.rowid = k.old";
        }
        case Delete:
            return "DELETE FROM " + vt->backing + " WHERE rowid = ?1";
    }
    return {};
}

int update(sqlite3_vtab* base, int argc, sqlite3_value** argv, sqlite3_int64* newRowid) {
    Vtab* vt = vtabOf(base);
    const bool insert = argc > 1 && sqlite3_value_type(argv[0]) == SQLITE_NULL;
    const bool replace = argc > 1 && sqlite3_vtab_on_conflict(vt->db) == SQLITE_REPLACE;
    // Any other conflict mode runs the plain statement: its constraint error leaves the rows
    // as they were and the engine applies the mode (an ignored row is skipped).
    const Write kind = argc == 1 ? Delete
                       : insert  ? (replace ? InsertOrReplace : Insert)
                                 : (replace ? UpdateOrReplace : Update);
    sqlite3_stmt*& stmt = vt->writes[kind];
    int rc = prepare(vt, writeSql(vt, kind), &stmt);
    if (rc != SQLITE_OK)
        return rc;
    const int first = insert ? 1 : 0;  // an insert has no old rowid
    for (int i = first; i < argc; ++i)
        sqlite3_bind_value(stmt, i - first + 1, argv[i]);
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE && insert)
        *newRowid = sqlite3_last_insert_rowid(vt->db);
    if (rc != SQLITE_DONE)
        failWith(vt, rc);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

const sqlite3_module kSessionModule = {
    /* iVersion */ 1,
    /* xCreate */ connect,
    /* xConnect */ connect,
    /* xBestIndex */ bestIndex,
    /* xDisconnect */ disconnectMethod,
    /* xDestroy */ disconnectMethod,
    /* xOpen */ open,
    /* xClose */ close,
    /* xFilter */ filter,
    /* xNext */ next,
    /* xEof */ eof,
    /* xColumn */ column,
    /* xRowid */ rowid,
    /* xUpdate */ update,
    /* xBegin */ nullptr,
    /* xSync */ nullptr,
    /* xCommit */ nullptr,
    /* xRollback */ nullptr,
    /* xFindFunction */ nullptr,
    /* xRename */ nullptr,
    /* xSavepoint */ nullptr,
    /* xRelease */ nullptr,
    /* xRollbackTo */ nullptr,
    /* xShadowName */ nullptr,
};

bool moduleRegistered(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM pragma_module_list WHERE name = ?1", -1, &stmt,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, kModule, -1, SQLITE_STATIC);
        found = sqlite3_step(stmt) == SQLITE_ROW;
    }
    sqlite3_finalize(stmt);
    return found;
}

}  // namespace

void registerSessionTables(sqlite3* db) {
    for (const SessionTable& t : kSessionTables)
        exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                     .arg(QString::fromUtf8(backingName(t)), QString::fromUtf8(t.columns)));
    // A module registered again would serve the tables connected from then on, while those
    // already connected keep the old code: the library's copy of this code would then be
    // called after the library is unloaded. The first registration stays.
    if (moduleRegistered(db))
        return;
    if (sqlite3_create_module_v2(db, kModule, &kSessionModule, nullptr, nullptr) != SQLITE_OK)
        throw core::Error(QStringLiteral("Não foi possível registrar o módulo '%1': %2")
                              .arg(QLatin1String(kModule), QString::fromUtf8(sqlite3_errmsg(db))));
}

void upgradeSessionTables(sqlite3* db) {
    // The ordinary tables among the session tables, read from the catalogue.
    const auto ordinary = [db] {
        QList<const SessionTable*> found;
        for (const SessionTable& t : kSessionTables) {
            sqlite3_stmt* stmt = nullptr;
            const QByteArray sql = QByteArray("SELECT 1 FROM ") + t.schema +
                                   ".sqlite_master WHERE type = 'table' AND name = ?1 AND "
                                   "sql NOT LIKE 'CREATE VIRTUAL TABLE%'";
            int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
            if (rc == SQLITE_OK) {
                sqlite3_bind_text(stmt, 1, t.name, -1, SQLITE_STATIC);
                rc = sqlite3_step(stmt);
            }
            const QString message = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(stmt);
            if (rc == SQLITE_ROW)
                found << &t;
            else if (rc != SQLITE_DONE)
                throw core::Error(message);
        }
        return found;
    };
    // Checked first outside a transaction: a plant already upgraded takes no write lock.
    if (ordinary().isEmpty())
        return;
    QElapsedTimer waited;
    waited.start();
    for (int attempt = 1;; ++attempt) {
        try {
            exec(db, QStringLiteral("BEGIN"));
            // Again inside: another connection may have upgraded the file meanwhile. If it
            // commits after this read, the first write below fails as busy and the next
            // attempt sees the change.
            for (const SessionTable* t : ordinary()) {
                const QString table =
                    QString::fromUtf8(t->schema) + QLatin1Char('.') + QString::fromUtf8(t->name);
                // The rows are scratch; the table's indexes go with it.
                exec(db, QStringLiteral("DROP TABLE %1; CREATE VIRTUAL TABLE %1 USING %2(%3)")
                             .arg(table, QLatin1String(kModule), QString::fromUtf8(t->columns)));
            }
            exec(db, QStringLiteral("COMMIT"));
            return;
        } catch (const core::Error& e) {
            // A transaction that has read does not wait for a writer: the busy timeout is
            // kept here instead.
            const bool busy = (sqlite3_extended_errcode(db) & 0xff) == SQLITE_BUSY;
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            if (!busy || waited.elapsed() > kBusyTimeoutMs)
                throw core::Error(QStringLiteral("Não foi possível atualizar as tabelas de sessão "
                                                 "da planta: %1")
                                      .arg(e.message()));
            sqlite3_sleep(std::min(10 * attempt, 100));
        }
    }
}

}  // namespace norva::plantdb
