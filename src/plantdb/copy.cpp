#include "plantdb/copy.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <limits>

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

// Why a value would not reach a server column of the script's `type` as it is (refused by
// the server, or changed on the way: rounded, cut); empty when it would.
QString unfitOnServer(const QString& type, const db::Value& v) {
    const bool integer = type == u"INTEGER";
    const bool number = integer || type == u"REAL" || type == u"NUMERIC";
    const bool date = type == u"DATE" || type == u"TIMESTAMP";
    const QString kind = integer  ? QStringLiteral("um número inteiro")
                         : number ? QStringLiteral("um número")
                                  : QStringLiteral("uma data");
    switch (v.type()) {
        case db::Type::Null:
            return {};
        case db::Type::Text:
            // Text travels as a C string: whatever follows a NUL would be lost.
            if (v.toString().contains(QChar(0)))
                return QStringLiteral("o texto contém um caractere nulo");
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

// Copies every table of every schema, in the source's row order (the order of the error
// wordings counts). A value that the server would refuse or change stops the copy, naming
// the table, the column and the row.
QList<QPair<QString, qint64>> copyRows(db::Connection& from, db::Connection& to) {
    const bool toServer = to.kind() == NORVA_DRIVER_POSTGRES;
    QList<QPair<QString, qint64>> counts;
    for (const QString& schema : schemaNames()) {
        for (const QString& table : tableNames(schema)) {
            const QString name = schema + QLatin1Char('.') + table;
            const db::Result rows = from.execute(QStringLiteral("SELECT * FROM %1").arg(name), {});
            const RowNames names(schema, table, rows.columns);
            // The schema's own reference rows give way to the source's.
            to.execute(QStringLiteral("DELETE FROM %1").arg(name), {});
            const qsizetype columns = rows.columns.size();
            for (qsizetype first = 0; first < rows.rowCount; first += kRowsPerInsert) {
                const qsizetype count = std::min(kRowsPerInsert, rows.rowCount - first);
                for (qsizetype r = first; toServer && r < first + count; ++r)
                    for (qsizetype c = 0; c < columns; ++c) {
                        const QString why =
                            unfitOnServer(names.type(c), rows.cells[size_t(r * columns + c)]);
                        if (!why.isEmpty())
                            throw core::Error(QStringLiteral("A cópia parou na tabela %1, coluna "
                                                             "%2, registro de %3: %4.")
                                                  .arg(name, rows.columns.at(c).toLower(),
                                                       names.name(rows, r), why));
                    }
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
                try {
                    to.execute(sql, args);
                } catch (const db::DbError& e) {
                    throw core::Error(
                        QStringLiteral("A cópia parou na tabela %1, entre os registros de %2 e "
                                       "de %3: %4")
                            .arg(name, names.name(rows, first), names.name(rows, first + count - 1),
                                 e.message()));
                }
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
