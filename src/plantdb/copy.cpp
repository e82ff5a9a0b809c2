#include "plantdb/copy.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include "core/error.h"
#include "db/errors.h"
#include "db/postgres_driver.h"
#include "db/sqlite_driver.h"
#include "plantdb/plantdb.h"
#include "plantdb/staging.h"

namespace norva::plantdb {

namespace {

// Rows per insert: few round trips, and far below either engine's limit on parameters.
constexpr qsizetype kRowsPerInsert = 400;

void exec(db::Connection& c, const QString& sql) {
    c.execute(sql, {});
}

// Copies every table of every schema, in the source's row order (the order of the error
// wordings counts).
QList<QPair<QString, qint64>> copyRows(db::Connection& from, db::Connection& to) {
    QList<QPair<QString, qint64>> counts;
    for (const QString& schema : schemaNames()) {
        for (const QString& table : tableNames(schema)) {
            const QString name = schema + QLatin1Char('.') + table;
            const db::Result rows = from.execute(QStringLiteral("SELECT * FROM %1").arg(name), {});
            // The schema's own reference rows give way to the source's.
            to.execute(QStringLiteral("DELETE FROM %1").arg(name), {});
            const qsizetype columns = rows.columns.size();
            for (qsizetype first = 0; first < rows.rowCount; first += kRowsPerInsert) {
                const qsizetype count = std::min(kRowsPerInsert, rows.rowCount - first);
                QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                                  .arg(name, rows.columns.join(QStringLiteral(", ")).toLower());
                std::vector<db::Value> args;
                args.reserve(size_t(count * columns));
                for (qsizetype r = 0; r < count; ++r) {
                    sql += r ? QStringLiteral(", (") : QStringLiteral("(");
                    for (qsizetype c = 0; c < columns; ++c) {
                        args.push_back(rows.cells[size_t((first + r) * columns + c)]);
                        sql += (c ? QStringLiteral(", ") : QString()) +
                               to.placeholder(int(args.size()));
                    }
                    sql += QLatin1Char(')');
                }
                to.execute(sql, args);
            }
            counts.append({name, rows.rowCount});
        }
    }
    return counts;
}

QList<QPair<QString, qint64>> copyToServer(db::Connection& from, const QString& target,
                                           bool force) {
    std::unique_ptr<db::Connection> to = db::connectPostgres(target);
    // One transaction: the server holds the whole plant or none of it.
    exec(*to, QStringLiteral("BEGIN"));
    try {
        createServerSchemas(*to, force);
        const auto counts = copyRows(from, *to);
        // Statistics of the fresh tables, so the first report runs get their plans right.
        QStringList tables;
        for (const auto& table : counts)
            tables << table.first;
        exec(*to, QStringLiteral("ANALYZE ") + tables.join(QStringLiteral(", ")));
        exec(*to, QStringLiteral("COMMIT"));
        return counts;
    } catch (...) {
        try {
            exec(*to, QStringLiteral("ROLLBACK"));
        } catch (const core::Error&) {
            // The connection is gone: the server rolls back on its own.
        }
        throw;
    }
}

QList<QPair<QString, qint64>> copyToFolder(db::Connection& from, const QString& folder,
                                           bool force) {
    // Built beside the target and moved in only when complete.
    PlantStaging staging(folder, force, QStringLiteral("copy"));
    create(staging.path(), false);
    QList<QPair<QString, qint64>> counts;
    {
        std::unique_ptr<db::Connection> to = db::wrapSqlite(open(staging.path()), true);
        exec(*to, QStringLiteral("BEGIN"));
        counts = copyRows(from, *to);
        exec(*to, QStringLiteral("COMMIT"));
    }
    staging.commit();
    return counts;
}

}  // namespace

QList<QPair<QString, qint64>> copyPlant(const QString& source, const QString& target, bool force) {
    registerWithDatabaseLayer();
    if (!db::isServerText(source) && !exists(source))
        throw core::Error(QStringLiteral("A pasta '%1' não contém um banco de dados da planta.")
                              .arg(QDir::toNativeSeparators(source)));
    std::unique_ptr<db::Connection> from = db::connectTo(source);
    return db::isServerText(target) ? copyToServer(*from, target, force)
                                    : copyToFolder(*from, target, force);
}

}  // namespace norva::plantdb
