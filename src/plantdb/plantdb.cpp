#include "plantdb/plantdb.h"
#include "plantdb/replace.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include "core/error.h"
#include "db/errors.h"
#include "db/sqlite_driver.h"
#include "plantdb/internal.h"
#include "plantdb/staging.h"

namespace norva::plantdb {

namespace {

QString engineMessage(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

void attach(sqlite3* db, const QString& path, const QString& schema, Access access) {
    sqlite3_stmt* stmt = nullptr;
    // The schema name comes from our own list; the path travels bound.
    const QByteArray sql = QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(schema).toUtf8();
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        // Read-only is asked of each file (the connection's own TEMP tables stay writable).
        // Without a write-ahead log beside it, no writer has the file open: it is read as it
        // is, so the engine creates no log or index file that would stay behind. With one,
        // the writer's shared memory tells what the log holds.
        QByteArray file = path.toUtf8();
        if (access == Access::ReadOnly) {
            file = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?mode=ro";
            if (!QFileInfo::exists(path + QStringLiteral("-wal")))
                file += "&immutable=1";
        }
        sqlite3_bind_text(stmt, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_OK)
        throw core::Error(Textos::tr("Não foi possível abrir o arquivo '%1' do banco de "
                                     "dados da planta: %2")
                              .arg(path, engineMessage(db)));
}

// What a schema script says of indexes added after the first plants were written: the ones
// it declares with IF NOT EXISTS, as (name, statement qualified by the schema), created on
// plant files that lack them, and the ones it drops with IF EXISTS, retired forms removed
// from plant files that still have them.
struct IndexChanges {
    QList<QPair<QString, QString>> added;
    QStringList retired;
};

IndexChanges indexChanges(const QString& schema) {
    QFile script(QStringLiteral(":/plantdb/schema/%1.sql").arg(schema));
    if (!script.open(QIODevice::ReadOnly))
        return {};
    // Plain text search: the scripts are ours, and this runs on every open. Comments go
    // first, as they may hold semicolons.
    QStringList code;
    for (const QString& line : QString::fromUtf8(script.readAll()).split(QLatin1Char('\n')))
        code << line.left(line.indexOf(QLatin1String("--")));
    const QString create = QStringLiteral("CREATE INDEX IF NOT EXISTS ");
    const QString drop = QStringLiteral("DROP INDEX IF EXISTS ");
    IndexChanges changes;
    for (const QString& raw : code.join(QLatin1Char(' ')).split(QLatin1Char(';'))) {
        const QString statement = raw.simplified();
        if (statement.startsWith(drop, Qt::CaseInsensitive)) {
            changes.retired << statement.mid(drop.size());
            continue;
        }
        if (!statement.startsWith(create, Qt::CaseInsensitive))
            continue;
        const QString rest = statement.mid(create.size());
        const qsizetype space = rest.indexOf(QLatin1Char(' '));
        if (space <= 0)
            continue;
        const QString name = rest.left(space);
        changes.added.append({name, QStringLiteral("CREATE INDEX IF NOT EXISTS %1.%2 %3;")
                                        .arg(schema, name, rest.mid(space + 1))});
    }
    return changes;
}

bool hasIndex(sqlite3* db, const QString& schema, const QString& name) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql =
        QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'index' AND name = ?1")
            .arg(schema)
            .toUtf8();
    bool found = false;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        const QByteArray index = name.toUtf8();
        sqlite3_bind_text(stmt, 1, index.constData(), int(index.size()), SQLITE_TRANSIENT);
        found = sqlite3_step(stmt) == SQLITE_ROW;
    }
    sqlite3_finalize(stmt);
    return found;
}

// Registered when this library is loaded, so a Database opens plant folders from the start.
const bool kRegistered = (registerWithDatabaseLayer(), true);

}  // namespace

void registerWithDatabaseLayer() {
    static const bool once = [] {
        db::ConnectionHooks hooks;
        hooks.openFolder = [](const QString& folder) {
            try {
                return db::wrapSqlite(open(folder), true);
            } catch (const db::DbError&) {
                throw;
            } catch (const core::Error& e) {
                throw db::DbError(e.message());
            }
        };
        hooks.prepare = [](db::Connection& connection) { prepare(connection); };
        db::setConnectionHooks(std::move(hooks));
        return true;
    }();
    (void)once;
    (void)kRegistered;
}

void prepare(db::Connection& connection) {
    if (connection.kind() == NORVA_DRIVER_SQLITE)
        prepareConnection(static_cast<sqlite3*>(connection.handle()->native));
    else
        prepareServerConnection(connection);
}

const QStringList& schemaNames() {
    static const QStringList names = {QStringLiteral("norva"),     QStringLiteral("norva_pcp"),
                                      QStringLiteral("norva_pec"), QStringLiteral("norva_ven"),
                                      QStringLiteral("norva_fis"), QStringLiteral("norva_mat"),
                                      QStringLiteral("norva_fin")};
    return names;
}

void exec(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw core::Error(message);
    }
}

bool exists(const QString& folder) {
    for (const QString& schema : schemaNames())
        if (QFileInfo::exists(schemaFile(folder, schema)))
            return true;
    return false;
}

bool writable(const QString& folder) {
    if (!QFileInfo(folder).isWritable())
        return false;
    for (const QString& schema : schemaNames())
        if (!QFileInfo(schemaFile(folder, schema)).isWritable())
            return false;
    return true;
}

sqlite3* open(const QString& folder, Access access) {
    for (const QString& schema : schemaNames()) {
        const QFileInfo info(schemaFile(folder, schema));
        if (!info.isFile())
            throw core::Error(Textos::tr("Arquivo '%1' do banco de dados da planta não encontrado.")
                                  .arg(info.filePath()));
        if (!info.isReadable())
            throw core::Error(Textos::tr("Sem permissão de leitura no arquivo '%1' do banco "
                                         "de dados da planta.")
                                  .arg(info.filePath()));
    }

    if (access == Access::ReadWrite && !writable(folder))
        access = Access::ReadOnly;
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                      (access == Access::ReadOnly ? SQLITE_OPEN_URI : 0);
    if (sqlite3_open_v2(":memory:", &db, flags, nullptr) != SQLITE_OK) {
        const QString message = engineMessage(db);
        sqlite3_close(db);
        throw core::Error(message);
    }
    // Workstations and processes share the plant files: a connection waits for another's lock
    // (a write to a session table takes norva.db's) instead of failing as busy at once.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    try {
        for (const QString& schema : schemaNames()) {
            const QString path = schemaFile(folder, schema);
            attach(db, path, schema, access);
            exec(db, QStringLiteral("PRAGMA %1.synchronous=NORMAL").arg(schema));
            // Attaching is lazy: reading the catalogue tells a non-database file at once.
            try {
                exec(db, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(schema));
            } catch (const core::Error& e) {
                throw core::Error(
                    Textos::tr("O arquivo '%1' não é um banco de dados da planta válido: %2")
                        .arg(path, e.message()));
            }
        }
        prepareConnection(db);
        // Indexes are never added here: reading a plant does not change it (info lists
        // the recommended ones it lacks).
        if (sqlite3_db_readonly(db, "norva") == 0)
            upgradeSessionTables(db);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

void createAddedIndexes(sqlite3* db) {
    for (const QString& schema : schemaNames()) {
        if (sqlite3_db_readonly(db, schema.toUtf8().constData()) != 0)
            continue;
        // Checked first, so opening a plant that has them all takes no write lock.
        const IndexChanges changes = indexChanges(schema);
        QStringList pending;
        for (const QString& name : changes.retired)
            if (hasIndex(db, schema, name))
                pending << QStringLiteral("DROP INDEX IF EXISTS %1.%2;").arg(schema, name);
        for (const auto& [name, statement] : changes.added)
            if (!hasIndex(db, schema, name))
                pending << statement;
        if (pending.isEmpty())
            continue;
        try {
            exec(db, QStringLiteral("BEGIN; %1 COMMIT;").arg(pending.join(QLatin1Char(' '))));
        } catch (...) {
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
}

void dropAddedIndexes(sqlite3* db) {
    for (const QString& schema : schemaNames())
        for (const auto& index : indexChanges(schema).added)
            exec(db, QStringLiteral("DROP INDEX IF EXISTS %1.%2").arg(schema, index.first));
}

void prepareConnection(sqlite3* db) {
    // A double-quoted name that matches no column is an error, as on the ERP's server,
    // never a string literal.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    registerCompatFunctions(db);
    prepareSession(db);
    registerSessionTables(db);
}

void create(const QString& folder, bool force) {
    // The new files are put in place together: a failure leaves the earlier plant as it was.
    PlantStaging staging(folder, force, QStringLiteral("new"));
    for (const QString& schema : schemaNames()) {
        const QString path = schemaFile(staging.path(), schema);
        QFile script(QStringLiteral(":/plantdb/schema/%1.sql").arg(schema));
        if (!script.open(QIODevice::ReadOnly))
            throw core::Error(Textos::tr("Esquema '%1' ausente.").arg(schema));
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        try {
            if (rc != SQLITE_OK)
                throw core::Error(Textos::tr("Não foi possível criar o arquivo '%1': %2")
                                      .arg(path, engineMessage(db)));
            registerSessionTables(db);  // the script declares session tables
            // A half-written file is never moved in place, so the new files need no
            // journal or syncs while they are built.
            exec(db, QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;") +
                         QString::fromUtf8(script.readAll()) + QStringLiteral("COMMIT;"));
            // Write-ahead logging lets the many small writes of a report run (value
            // lists, session rows) commit without a disk sync each.
            exec(db, QStringLiteral("PRAGMA journal_mode=WAL;"));
        } catch (...) {
            sqlite3_close(db);
            throw;
        }
        sqlite3_close(db);
    }
    staging.commit();
}

}  // namespace norva::plantdb
