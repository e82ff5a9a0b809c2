/*
 * Reads a plant through a db::Connection and fills a PlantSummary. Three statements stored as Qt
 * resources give the companies, the deboning lines, and the span and count of the orders. Then
 * each schema's tables are listed from the catalogue of whichever engine the connection uses, and
 * each table is counted with its own query. Only reads are run. A statement missing from the
 * resources raises core::Error.
 */
#include "plantdb/summary.h"

#include <QFile>
#include <algorithm>

#include "core/error.h"
#include "plantdb/plantdb.h"

namespace norva::plantdb {

namespace {

// A statement of sql/.
QString statement(const char* name) {
    // A name maps to a resource file, e.g. "resumo_linhas" to :/plantdb/sql/resumo_linhas.sql.
    QFile file(QStringLiteral(":/plantdb/sql/%1.sql").arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        throw core::Error(QStringLiteral("Comando %1 ausente.").arg(QLatin1String(name)));
    return QString::fromUtf8(file.readAll());
}

const db::Value& cell(const db::Result& result, qsizetype row, qsizetype column) {
    // Cells are stored row by row: with 3 columns, row 2 column 1 is cells[2*3+1], that is
    // cells[7].
    return result.cells[size_t(row * result.columns.size() + column)];
}

// ISO days whether the engine gives dates as text (plant files) or as dates (server).
QString day(const db::Value& v) {
    return v.type() == db::Type::DateTime ? v.toDateTime().toIsoDate() : v.toString();
}

}  // namespace

QStringList heldTables(db::Connection& from, const QString& schema) {
    // The server reads information_schema with the schema name bound as a parameter. A plant file
    // reads that schema's own sqlite_master, so the schema name is put into the text.
    const bool server = from.kind() == NORVA_DRIVER_POSTGRES;
    // With ! as the escape, 'sqlite!_%' matches a literal underscore, so only names starting with
    // "sqlite_" are left out; a bare _ would match any character.
    const db::Result r =
        server ? from.execute(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                             "WHERE table_schema = %1 AND "
                                             "table_type = 'BASE TABLE'")
                                  .arg(from.placeholder(1)),
                              {db::Value(schema)})
               : from.execute(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = "
                                             "'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'")
                                  .arg(schema),
                              {});
    QStringList names;
    // Each query selects one column, so every cell is one table name.
    for (const db::Value& v : r.cells)
        names << v.toString();
    return names;
}

PlantSummary summarizePlant(db::Connection& connection) {
    PlantSummary summary;
    const db::Result companies = connection.execute(statement("resumo_empresas"), {});
    for (qsizetype r = 0; r < companies.rowCount; ++r)
        summary.companies.append(
            {cell(companies, r, 0).toString(), cell(companies, r, 1).toString()});
    const db::Result lines = connection.execute(statement("resumo_linhas"), {});
    for (qsizetype r = 0; r < lines.rowCount; ++r)
        summary.deboningLines.append({cell(lines, r, 0).toString(), cell(lines, r, 1).toString(),
                                      cell(lines, r, 2).toString()});
    const db::Result orders = connection.execute(statement("resumo_ordens"), {});
    // Only the first row is read; with no row, the three fields stay empty.
    if (orders.rowCount > 0) {
        summary.firstDay = day(cell(orders, 0, 0));
        summary.lastDay = day(cell(orders, 0, 1));
        summary.orders = cell(orders, 0, 2).toString();
    }
    for (const QString& schema : schemaNames()) {
        QStringList tables = heldTables(connection, schema);
        // Sorted so that tableRows run by schema and then by name, whatever order the engine
        // listed them in.
        std::sort(tables.begin(), tables.end());
        for (const QString& table : tables) {
            // The name comes from the plant: it is quoted, never read as SQL.
            QString quoted = table;
            quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
            // A table named ab"c is counted as schema."ab""c".
            const db::Result count = connection.execute(
                QStringLiteral("select count(*) from %1.\"%2\"").arg(schema, quoted), {});
            // The entry keeps the table's unquoted name.
            summary.tableRows.append(
                {schema + QLatin1Char('.') + table, cell(count, 0, 0).toInt()});
        }
    }
    return summary;
}

}  // namespace norva::plantdb
