#include "plantdb/copy.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/datetime.h"
#include "core/error.h"
#include "db/errors.h"
#include "db/postgres_driver.h"
#include "db/sqlite_driver.h"
#include "plantdb/internal.h"
#include "plantdb/plantdb.h"
#include "plantdb/staging.h"
#include "plantdb/summary.h"

namespace norva::plantdb {

namespace {

// Rows per insert: few round trips, and far below either engine's limit on parameters.
constexpr qsizetype kRowsPerInsert = 400;

void exec(db::Connection& c, const QString& sql) {
    c.execute(sql, {});
}

QString shown(const db::Value& v) {
    switch (v.type()) {
        case db::Type::Text:
            return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
        case db::Type::Double:
            return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        case db::Type::DateTime:
            return v.toDateTime().toIso();
        case db::Type::Integer:
            return QString::number(v.toInt());
        case db::Type::Boolean:
            return QString::number(v.toBool() ? 1 : 0);
        case db::Type::Null:
            break;
    }
    return QStringLiteral("nulo");
}

// Text that reads exactly as a number of the kind the column holds: digits with an optional
// sign for an integer column, a decimal (exponent allowed) for the others.
bool readsAsInteger(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    return pattern.match(text).hasMatch();
}
bool readsAsNumber(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!pattern.match(text).hasMatch())
        return false;
    bool ok = false;
    const double d = text.toDouble(&ok);
    return ok && std::isfinite(d);
}

// Why a value would not reach a server column of the script's `type` as it is (refused by
// the server, or changed on the way: rounded, cut); empty when it would. Text that reads
// exactly as a value of the column's type becomes that value; a decimal stays text, which
// the server reads into its decimal column without rounding.
QString fitForServer(const QString& type, db::Value& v) {
    const bool integer = type == u"INTEGER";
    const bool number = integer || type == u"REAL" || type == u"NUMERIC";
    const bool date = type == u"DATE" || type == u"TIMESTAMP";
    const QString kind = integer  ? QStringLiteral("um número inteiro")
                         : number ? QStringLiteral("um número")
                                  : QStringLiteral("uma data");
    if (v.type() == db::Type::Text) {
        const QString text = v.toString();
        // Text travels as a C string: whatever follows a NUL would be lost.
        if (text.contains(QChar(0)))
            return QStringLiteral("o texto contém um caractere nulo");
        if (integer && readsAsInteger(text)) {
            bool ok = false;
            const qlonglong n = text.toLongLong(&ok);
            if (!ok)
                return QStringLiteral("o valor %1 excede o limite de um número inteiro")
                    .arg(shown(v));
            v = db::Value(std::int64_t(n));
        } else if (number && !integer && readsAsNumber(text)) {
            return {};
        } else if (date) {
            if (const auto day = core::DateTime::fromIso(QStringView(text)))
                v = db::Value(*day);
        }
    }
    switch (v.type()) {
        case db::Type::Null:
            return {};
        case db::Type::Text:
            if (number || date)
                return QStringLiteral("o valor %1 não é %2").arg(shown(v), kind);
            return {};
        case db::Type::Integer:
        case db::Type::Boolean:
        case db::Type::Double: {
            if (date)
                return QStringLiteral("o valor %1 não é uma data").arg(shown(v));
            if (!integer)
                return {};
            const double d = v.type() == db::Type::Double ? v.toDouble() : double(v.toInt());
            if (std::isfinite(d) && d != std::trunc(d))
                return QStringLiteral("o valor %1 seria arredondado para um número inteiro")
                    .arg(shown(v));
            if (!(d >= std::numeric_limits<std::int32_t>::min() &&
                  d <= std::numeric_limits<std::int32_t>::max()))
                return QStringLiteral("o valor %1 excede o limite de um número inteiro")
                    .arg(shown(v));
            return {};
        }
        case db::Type::DateTime:
            if (number)
                return QStringLiteral("a data %1 não é %2").arg(shown(v), kind);
            // The server keeps a DATE column to the second.
            if (type == u"DATE" && v.toDateTime().toIso().contains(QLatin1Char('.')))
                return QStringLiteral("a data %1 perderia as frações de segundo").arg(shown(v));
            return {};
    }
    return {};
}

// A name read from a database, for a message: quoted, its control characters shown as
// escapes so the message stays on one line.
QString shownName(const QString& name) {
    QString out = QStringLiteral("\"");
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

// An identifier as SQL text: quoted, so no name is ever read as SQL.
QString quoted(const QString& name) {
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// The columns of a source table, by the source's own names (a server's column names in a
// result are upper case).
QStringList sourceColumns(db::Connection& from, const QString& schema, const QString& table) {
    if (from.kind() != NORVA_DRIVER_POSTGRES)
        return from
            .execute(QStringLiteral("SELECT * FROM %1.%2 WHERE 1 = 0").arg(schema, quoted(table)),
                     {})
            .columns;
    const db::Result r = from.execute(
        QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                       "table_schema = %1 AND table_name = %2 ORDER BY ordinal_position")
            .arg(from.placeholder(1), from.placeholder(2)),
        {db::Value(schema), db::Value(table)});
    QStringList names;
    for (const db::Value& v : r.cells)
        names << v.toString();
    return names;
}

// What is copied of one table: the plant's columns that the source holds, by the plant's
// own names.
struct TablePlan {
    QString schema;
    QString table;
    QStringList columns;
};

// Compares the source's tables and columns with the plant's schema before anything is
// written: a table or a column the schema does not know is refused by name (copying it is
// impossible, leaving it out would lose it). The session tables hold no plant data.
QList<TablePlan> planCopy(db::Connection& from) {
    const bool server = from.kind() == NORVA_DRIVER_POSTGRES;
    // A server's names are as exact as its quoted identifiers; the plant files' are not.
    const Qt::CaseSensitivity cs = server ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QList<TablePlan> plan;
    for (const QString& schema : schemaNames()) {
        const QStringList known = tableNames(schema);
        QStringList skipped = sessionTableNames(schema);
        if (server)
            for (const QString& session : sessionTableNames(schema))
                skipped << session + QStringLiteral("_sessao");
        const QStringList present = heldTables(from, schema);
        for (const QString& name : present)
            if (!known.contains(name, cs) && !skipped.contains(name, cs))
                throw core::Error(Textos::tr("A cópia não foi feita: a tabela %1 do esquema %2 "
                                             "da origem não faz parte da planta.")
                                      .arg(shownName(name), schema));
        for (const QString& table : known) {
            if (!present.contains(table, cs))
                continue;
            const QList<ColumnDeclaration> declared = tableColumns(schema, table);
            TablePlan entry{schema, table, {}};
            for (const QString& column : sourceColumns(from, schema, table)) {
                const auto match = std::find_if(
                    declared.begin(), declared.end(),
                    [&](const ColumnDeclaration& d) { return d.name.compare(column, cs) == 0; });
                if (match == declared.end())
                    throw core::Error(Textos::tr("A cópia não foi feita: a coluna %1 da tabela "
                                                 "%2.%3 da origem não faz parte da planta.")
                                          .arg(shownName(column), schema, table));
                entry.columns << match->name;
            }
            plan << entry;
        }
    }
    return plan;
}

// How a row of a table is named to the user: its primary key, else the columns that may not
// be null, else its place in the source.
class RowNames {
  public:
    RowNames(const QString& schema, const QString& table, const QStringList& columns) {
        const QList<ColumnDeclaration> declared = tableColumns(schema, table);
        for (bool primary : {true, false}) {
            for (const ColumnDeclaration& d : declared)
                if (primary ? d.primaryKey : d.notNull)
                    key_ << columns.indexOf(d.name, Qt::CaseInsensitive);
            key_.removeAll(-1);
            if (!key_.isEmpty())
                break;
        }
        for (const QString& column : columns) {
            QString type;
            for (const ColumnDeclaration& d : declared)
                if (d.name.compare(column, Qt::CaseInsensitive) == 0)
                    type = d.type;
            types_ << type;
        }
        columns_ = columns;
    }
    const QString& type(qsizetype column) const { return types_.at(column); }
    QString name(const db::Result& rows, qsizetype row) const {
        if (key_.isEmpty())
            return QStringLiteral("linha %1 da origem").arg(row + 1);
        QStringList parts;
        for (qsizetype c : key_)
            parts << columns_.at(c).toLower() + QStringLiteral(" = ") +
                         shown(rows.cells[size_t(row * columns_.size() + c)]);
        return parts.join(QStringLiteral(", "));
    }

  private:
    QStringList columns_;
    QStringList types_;
    QList<qsizetype> key_;
};

// Copies every table of the plan, in the source's row order (the order of the error
// wordings counts). A value that the server would refuse or change stops the copy, naming
// the table, the column and the row.
QList<QPair<QString, qint64>> copyRows(db::Connection& from, db::Connection& to,
                                       const QList<TablePlan>& plan, const CopyProgress& progress) {
    const bool toServer = to.kind() == NORVA_DRIVER_POSTGRES;
    QList<QPair<QString, qint64>> counts;
    for (const TablePlan& entry : plan) {
        const QString name = entry.schema + QLatin1Char('.') + entry.table;
        const QString target = entry.schema + QLatin1Char('.') + quoted(entry.table);
        QStringList columnList;
        for (const QString& column : entry.columns)
            columnList << quoted(column);
        const QString columnsSql = columnList.join(QStringLiteral(", "));
        // The schema's own reference rows give way to the source's.
        to.execute(QStringLiteral("DELETE FROM %1").arg(target), {});
        db::Result rows =
            from.execute(QStringLiteral("SELECT %1 FROM %2").arg(columnsSql, target), {});
        const RowNames names(entry.schema, entry.table, entry.columns);
        const qsizetype columns = entry.columns.size();
        for (qsizetype first = 0; first < rows.rowCount; first += kRowsPerInsert) {
            const qsizetype count = std::min(kRowsPerInsert, rows.rowCount - first);
            for (qsizetype r = first; toServer && r < first + count; ++r)
                for (qsizetype c = 0; c < columns; ++c) {
                    db::Value& cell = rows.cells[size_t(r * columns + c)];
                    const QString why = fitForServer(names.type(c), cell);
                    if (!why.isEmpty())
                        throw core::Error(
                            QStringLiteral("A cópia parou na tabela %1, coluna "
                                           "%2, registro de %3: %4.")
                                .arg(name, entry.columns.at(c), names.name(rows, r), why));
                }
            QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(target, columnsSql);
            std::vector<db::Value> args;
            args.reserve(size_t(count * columns));
            for (qsizetype r = 0; r < count; ++r) {
                sql += r ? QStringLiteral(", (") : QStringLiteral("(");
                for (qsizetype c = 0; c < columns; ++c) {
                    args.push_back(rows.cells[size_t((first + r) * columns + c)]);
                    sql +=
                        (c ? QStringLiteral(", ") : QString()) + to.placeholder(int(args.size()));
                }
                sql += QLatin1Char(')');
            }
            try {
                to.execute(sql, args);
            } catch (const db::DbError& e) {
                throw core::Error(
                    QStringLiteral("A cópia parou na tabela %1, entre os registros de %2 e "
                                   "de %3: %4")
                        .arg(name, names.name(rows, first), names.name(rows, first + count - 1),
                             e.message()));
            }
            if (progress)
                progress(name, first + count, rows.rowCount);
        }
        counts.append({name, rows.rowCount});
    }
    return counts;
}

QList<QPair<QString, qint64>> copyToServer(db::Connection& from, const QList<TablePlan>& plan,
                                           const QString& target, bool force,
                                           const CopyProgress& progress) {
    std::unique_ptr<db::Connection> to = db::connectPostgres(target);
    // One transaction: the server holds the whole plant or none of it.
    exec(*to, QStringLiteral("BEGIN"));
    QList<QPair<QString, qint64>> counts;
    QStringList tables;
    try {
        createServerSchemas(*to, force);
        counts = copyRows(from, *to, plan, progress);
        // Statistics of the fresh tables, so the first report runs get their plans right.
        for (const auto& table : counts)
            tables << table.first;
        exec(*to, QStringLiteral("ANALYZE ") + tables.join(QStringLiteral(", ")));
        exec(*to, QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            exec(*to, QStringLiteral("ROLLBACK"));
        } catch (const core::Error&) {
            // The connection is gone: the server rolls back on its own.
        }
        throw;
    }
    // The rows written in one transaction leave the tables' visibility map empty, so no read
    // could be served from an index alone until the server's own vacuum came by: vacuumed
    // now, outside the transaction, as VACUUM must be. The plant is complete already; a
    // server that refuses it only reads slower at first.
    try {
        exec(*to, QStringLiteral("VACUUM ") + tables.join(QStringLiteral(", ")));
    } catch (const core::Error&) {
    }
    return counts;
}

QList<QPair<QString, qint64>> copyToFolder(db::Connection& from, const QList<TablePlan>& plan,
                                           const QString& folder, bool force,
                                           const CopyProgress& progress) {
    // Built beside the target and moved in only when complete.
    PlantStaging staging(folder, force, QStringLiteral("copy"));
    create(staging.path(), false);
    QList<QPair<QString, qint64>> counts;
    {
        std::unique_ptr<db::Connection> to = db::wrapSqlite(open(staging.path()), true);
        exec(*to, QStringLiteral("BEGIN"));
        counts = copyRows(from, *to, plan, progress);
        exec(*to, QStringLiteral("COMMIT"));
    }
    staging.commit();
    return counts;
}

}  // namespace

QList<QPair<QString, qint64>> copyPlant(const QString& source, const QString& target, bool force,
                                        const CopyProgress& progress) {
    registerWithDatabaseLayer();
    if (!db::isServerText(source) && !exists(source))
        throw core::Error(QStringLiteral("A pasta '%1' não contém um banco de dados da planta.")
                              .arg(QDir::toNativeSeparators(source)));
    std::unique_ptr<db::Connection> from = db::connectTo(source);
    const QList<TablePlan> plan = planCopy(*from);
    return db::isServerText(target) ? copyToServer(*from, plan, target, force, progress)
                                    : copyToFolder(*from, plan, target, force, progress);
}

}  // namespace norva::plantdb
