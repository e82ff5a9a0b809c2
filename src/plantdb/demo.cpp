/*
 * Builds the demo plant in a staging folder and moves it into place. makeDemo checks the scale and
 * the folder, opens a PlantStaging beside the target and creates the empty plant files there. fill
 * then attaches every schema file to one in-memory SQLite connection, runs the builder inside a
 * single transaction and counts each table's rows. makeDemo commits the staging only after fill
 * returns, so the commit is never reached when a step throws, and fill's errors reach the caller
 * reworded as a demo failure.
 */
#include "plantdb/demo.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>

#include "core/error.h"
#include "plantdb/demo_builder.h"
#include "plantdb/internal.h"
#include "plantdb/plantdb.h"
#include "plantdb/staging.h"

// The demo plant: the builder (demo_builder.h) fills an empty plant built beside the target,
// which replaces the target only when complete.
namespace norva::plantdb {

namespace {

// Upper bound on DemoOptions::scale in makeDemo; the lower bound is anything above zero.
constexpr double kMaxScale = 100.0;

// ---- Files

struct Connection {
    // Owns the one SQLite handle used by fill; sqlite3_close accepts a null handle, so the
    // destructor is harmless when the open never set it.
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
    // Runs SQL that returns no rows and throws core::Error on failure, preferring the message
    // sqlite3_exec filled in over the connection's last error.
    void exec(const QByteArray& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
            sqlite3_free(error);
            throw core::Error(message);
        }
    }
    // Returns the first column of a single-value query. n starts at -1, which no count(*) can
    // return, so a failed prepare and a query with no row both end in a throw.
    qint64 count(const QByteArray& sql) {
        sqlite3_stmt* stmt = nullptr;
        qint64 n = -1;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            n = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        if (n < 0)
            throw core::Error(QString::fromUtf8(sqlite3_errmsg(db)));
        return n;
    }
};

// Fills the empty plant in `folder` and counts every table's rows.
QList<QPair<QString, qint64>> fill(const QString& folder, const DemoOptions& options,
                                   const DemoProgress& progress) {
    Connection c;
    // The main database lives in memory and each plant schema is attached under its own name, so
    // the builder's schema-qualified SQL writes into the staging files.
    if (sqlite3_open_v2(":memory:", &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        throw core::Error(QString::fromUtf8(sqlite3_errmsg(c.db)));
    for (const QString& schema : schemaNames()) {
        sqlite3_stmt* stmt = nullptr;
        // The file path is bound as a parameter; the schema name is spliced into the text because
        // SQL identifiers cannot be bound.
        const QByteArray sql = "ATTACH DATABASE ?1 AS " + schema.toUtf8();
        const QByteArray path = schemaFile(folder, schema).toUtf8();
        int rc = sqlite3_prepare_v2(c.db, sql.constData(), -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(stmt);
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw core::Error(QString::fromUtf8(sqlite3_errmsg(c.db)));
        // The staging files are thrown away on failure, so no journal is worth its cost.
        c.exec("PRAGMA " + schema.toUtf8() + ".journal_mode = OFF");
        c.exec("PRAGMA " + schema.toUtf8() + ".synchronous = OFF");
        // A negative cache_size is counted in KiB, so each attached file gets a 128 MiB page
        // cache.
        c.exec("PRAGMA " + schema.toUtf8() + ".cache_size = -131072");
    }
    // Counting the rows below reads the session tables too.
    registerSessionTables(c.db);
    // The report's wide indexes are built once after the load: cheaper than row by row.
    dropAddedIndexes(c.db);
    // The whole load is one transaction. The builder lives in the inner block so that it and its
    // statements are destroyed before COMMIT runs.
    c.exec("BEGIN");
    {
        demo::Builder builder(c.db, options, progress);
        builder.run();
    }
    c.exec("COMMIT");
    createAddedIndexes(c.db);
    // Back to write-ahead logging, as every plant file is made (plantdb::create).
    for (const QString& schema : schemaNames())
        c.exec("PRAGMA " + schema.toUtf8() + ".journal_mode = WAL");

    QList<QPair<QString, qint64>> counts;
    for (const QString& schema : schemaNames()) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = "SELECT name FROM " + schema.toUtf8() +
                               ".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                               "ORDER BY name";
        QStringList tables;
        // A failed listing leaves tables empty rather than throwing. Names come back sorted, so
        // counts lists each schema's tables alphabetically, schemas in schemaNames order.
        if (sqlite3_prepare_v2(c.db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                tables << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        for (const QString& table : tables) {
            const QString name = schema + QLatin1Char('.') + table;
            counts.append({name, c.count("SELECT count(*) FROM " + name.toUtf8())});
        }
    }
    return counts;
}

}  // namespace

DemoSummary makeDemo(const QString& folder, const DemoOptions& options,
                     const DemoProgress& progress) {
    // The negated checks also reject NaN, which fails every comparison: 0, -1 and 150 are refused,
    // while 100 passes.
    if (!std::isfinite(options.scale) || options.scale <= 0.0 || options.scale > kMaxScale)
        throw core::Error(Textos::tr("Escala inválida para a planta de demonstração: %1. "
                                     "Informe um número maior que zero e até %2.")
                              .arg(options.scale)
                              .arg(kMaxScale));
    if (folder.trimmed().isEmpty())
        throw core::Error(Textos::tr("Informe a pasta da planta de demonstração."));
    // Relative paths are resolved against the working directory and '..' segments are removed, so
    // the checks, the staging and the messages all use one path.
    const QString target = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QFileInfo info(target);
    if (info.exists() && !info.isDir())
        throw core::Error(
            Textos::tr("'%1' não é uma pasta.").arg(QDir::toNativeSeparators(target)));
    PlantStaging staging(target, options.force, QStringLiteral("demo"));

    DemoSummary summary;
    // The summary's month is fixed and follows neither the seed nor the scale; the builder also
    // writes two working days before it.
    summary.firstDay = QDate(2026, 11, 1);
    summary.lastDay = QDate(2026, 11, 30);
    summary.mainCompany = demo::kMainCompany;
    create(staging.path(), false);
    try {
        summary.rowCounts = fill(staging.path(), options, progress);
    } catch (const core::Error& e) {
        throw core::Error(
            Textos::tr("Falha ao gerar a planta de demonstração: %1").arg(e.message()));
    }
    // Reached only after fill has returned, so a failed build never commits the staging.
    staging.commit();
    return summary;
}

}  // namespace norva::plantdb
