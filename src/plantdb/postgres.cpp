// The plant database on a PostgreSQL server: the seven schemas of one database, their tables
// translated from the same scripts the plant files are made of, and the functions the
// statements use in schema norva_sql, which heads the search path of every plant connection.
//
// orafce's own functions are not put on the search path: its decode and nvl take the search
// value and the expression as one exact type (a numeric sum against the literal 0 finds no
// function), and overloads of ours beside them are ambiguous. So norva_sql holds decode and
// nvl with compatible-type searches, and wraps orafce where its semantics are the ones wanted
// (dual, to_char and to_number of one argument, trunc of dates).
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "core/error.h"
#include "db/errors.h"
#include "plantdb/internal.h"
#include "plantdb/plantdb.h"

namespace norva::plantdb {

namespace {

constexpr const char* kCompatSchema = "norva_sql";

db::Result run(db::Connection& c, const QString& sql, const std::vector<db::Value>& args = {}) {
    return c.execute(sql, args);
}

const QRegularExpression& sessionTablePattern() {
    static const QRegularExpression pattern(
        QStringLiteral(
            "^CREATE\\s+VIRTUAL\\s+TABLE\\s+(\\w+)\\s+USING\\s+norva_sessao\\s*\\((.*)\\)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

// Column types of the plant files on the server: weights and yields in decimal, dates to
// the second as the ERP server's DATE keeps them.
QString serverTypes(QString statement) {
    static const QRegularExpression type(
        QStringLiteral("\\b(INTEGER|REAL|NUMERIC|TEXT|DATE|TIMESTAMP)\\b"));
    QString out;
    qsizetype last = 0;
    auto it = type.globalMatch(statement);
    while (it.hasNext()) {
        const auto m = it.next();
        out += statement.mid(last, m.capturedStart() - last);
        const QString t = m.captured(1);
        out += t == u"INTEGER"     ? QStringLiteral("integer")
               : t == u"TEXT"      ? QStringLiteral("text")
               : t == u"DATE"      ? QStringLiteral("timestamp(0)")
               : t == u"TIMESTAMP" ? QStringLiteral("timestamp")
                                   : QStringLiteral("numeric");
        last = m.capturedEnd();
    }
    return out + statement.mid(last);
}

// A session table: the rows of every session in one table keyed by the server process, and a
// view of the current session's rows under the name the statements use. Inserts through the
// view take the session from the column's default. The view's rowid gives the rows in the
// order they were written, as the plant files' rowid and the ERP server's ROWID do.
QStringList sessionTable(const QString& schema, const QString& name, const QString& columns) {
    QStringList names;
    for (const QString& column : columns.split(QLatin1Char(',')))
        names << column.trimmed().split(QLatin1Char(' ')).first();
    const QString rows = QStringLiteral("%1.%2_sessao").arg(schema, name);
    return {
        QStringLiteral("CREATE TABLE %1 (sessao integer NOT NULL DEFAULT pg_backend_pid(), "
                       "linha bigserial, %2)")
            .arg(rows, serverTypes(columns)),
        QStringLiteral("CREATE INDEX %1_sessao_idx ON %2 (sessao, %3)")
            .arg(name, rows, names.first()),
        QStringLiteral("CREATE VIEW %1.%2 AS SELECT %3, linha AS rowid FROM %4 "
                       "WHERE sessao = pg_backend_pid()")
            .arg(schema, name, names.join(QStringLiteral(", ")), rows),
    };
}

// decode(expr, search1, result1, ..., [default]): searches of any types that compare (the
// expression and the searches take their common type), results of one of three types.
// Null matches null. Inlined by the planner: plain SQL of one expression.
QStringList decodeFunctions() {
    QStringList out;
    for (const char* result : {"numeric", "text", "timestamp"}) {
        for (int pairs = 1; pairs <= 5; ++pairs) {
            for (bool withDefault : {false, true}) {
                QStringList params{QStringLiteral("anycompatible")};
                QString body = QStringLiteral("SELECT CASE");
                for (int p = 0; p < pairs; ++p) {
                    params << QStringLiteral("anycompatible") << QString::fromLatin1(result);
                    body += QStringLiteral(" WHEN $1 IS NOT DISTINCT FROM $%1 THEN $%2")
                                .arg(2 + 2 * p)
                                .arg(3 + 2 * p);
                }
                if (withDefault) {
                    params << QString::fromLatin1(result);
                    body += QStringLiteral(" ELSE $%1").arg(params.size());
                }
                body += QStringLiteral(" END");
                out << QStringLiteral(
                           "CREATE FUNCTION norva_sql.decode(%1) RETURNS %2 "
                           "LANGUAGE sql IMMUTABLE AS $f$%3$f$")
                           .arg(params.join(QStringLiteral(", ")), QString::fromLatin1(result),
                                body);
            }
        }
    }
    return out;
}

// The other functions of the statements and the session routines.
QStringList compatFunctions() {
    QStringList out = decodeFunctions();
    out << QStringLiteral(
               "CREATE FUNCTION norva_sql.nvl(anycompatible, anycompatible) RETURNS anycompatible "
               "LANGUAGE sql IMMUTABLE AS $f$SELECT coalesce($1, $2)$f$")
        << QStringLiteral("CREATE VIEW norva_sql.dual AS SELECT dummy FROM oracle.dual")
        // One argument: the ERP server's text of a number, no trailing zeros and no zero
        // before the point ('.5'), where orafce writes '0.5'.
        << QStringLiteral(
               "CREATE FUNCTION norva_sql.to_char(numeric) RETURNS text LANGUAGE sql IMMUTABLE "
               "AS $f$SELECT regexp_replace(CAST(trim_scale($1) AS text), '^(-?)0[.]', "
               "'\\1.')$f$")
        << QStringLiteral(
               "CREATE FUNCTION norva_sql.to_char(text) RETURNS text LANGUAGE sql IMMUTABLE "
               "AS $f$SELECT $1$f$")
        << QStringLiteral(
               "CREATE FUNCTION norva_sql.to_char(timestamp) RETURNS text LANGUAGE sql STABLE "
               "AS $f$SELECT oracle.to_char($1)$f$")
        << QStringLiteral(
               "CREATE FUNCTION norva_sql.to_number(text) RETURNS numeric LANGUAGE sql "
               "IMMUTABLE AS $f$SELECT oracle.to_number($1)$f$")
        << QStringLiteral(
               "CREATE FUNCTION norva_sql.to_number(numeric) RETURNS numeric LANGUAGE sql "
               "IMMUTABLE AS $f$SELECT $1$f$")
        << QStringLiteral(
               "CREATE FUNCTION norva_sql.trunc(timestamp) RETURNS timestamp LANGUAGE sql "
               "IMMUTABLE AS $f$SELECT oracle.trunc($1)$f$")
        << QStringLiteral(
               "CREATE FUNCTION norva_sql.trunc(timestamp, text) RETURNS timestamp LANGUAGE sql "
               "IMMUTABLE AS $f$SELECT oracle.trunc($1, $2)$f$")
        // A lookup folds or matches any column as text, numbers too, as the ERP's server
        // converts them.
        << QStringLiteral(
               "CREATE FUNCTION norva_sql.upper(numeric) RETURNS text LANGUAGE sql "
               "IMMUTABLE AS $f$SELECT CAST($1 AS text)$f$")
        << QStringLiteral(
               "CREATE FUNCTION norva_sql.lower(numeric) RETURNS text LANGUAGE sql "
               "IMMUTABLE AS $f$SELECT CAST($1 AS text)$f$")
        << QStringLiteral(
               "CREATE FUNCTION norva_sql.like_number(numeric, text) RETURNS boolean "
               "LANGUAGE sql IMMUTABLE AS $f$SELECT CAST($1 AS text) LIKE $2$f$")
        << QStringLiteral(
               "CREATE OPERATOR norva_sql.~~ (LEFTARG = numeric, RIGHTARG = text, "
               "FUNCTION = norva_sql.like_number)")
        // Oracle's difference of two dates in days, its "d + n" and "trunc(d) + 0.99999".
        << QStringLiteral(
               "CREATE FUNCTION norva_sql.days_between(timestamp, timestamp) RETURNS numeric "
               "LANGUAGE sql IMMUTABLE AS "
               "$f$SELECT extract(epoch FROM ($1 - $2)) / 86400$f$")
        << QStringLiteral(
               "CREATE FUNCTION norva_sql.add_days(timestamp, numeric) RETURNS timestamp "
               "LANGUAGE sql IMMUTABLE AS "
               "$f$SELECT date_trunc('second', $1 + $2 * interval '1 day' + "
               "interval '500 milliseconds')$f$")
        << QStringLiteral(
               "CREATE FUNCTION norva_sql.end_of_day(timestamp) RETURNS timestamp "
               "LANGUAGE sql IMMUTABLE AS "
               "$f$SELECT date_trunc('day', $1) + interval '23:59:59'$f$")
        // The server clock: this server's wall clock plus the plant's offset, to the second.
        << QStringLiteral(
               "CREATE FUNCTION norva_sql.sysdate() RETURNS timestamp LANGUAGE sql STABLE AS "
               "$f$SELECT date_trunc('second', localtimestamp + coalesce((SELECT "
               "r.deslocamento_dias FROM norva.relogio_servidor r LIMIT 1), 0) * "
               "interval '1 day')$f$")
        // The session's user: set by the host, else the server's login.
        << QStringLiteral(
               "CREATE FUNCTION norva_sql.norva_user() RETURNS text LANGUAGE sql STABLE AS "
               "$f$SELECT coalesce(nullif(current_setting('norva.usuario', true), ''), "
               "session_user::text)$f$")
        << QStringLiteral(
               "CREATE FUNCTION norva_sql.norva_set_user(text) RETURNS text LANGUAGE sql AS "
               "$f$SELECT set_config('norva.usuario', $1, false)$f$")
        << QStringLiteral(
               "CREATE FUNCTION norva_sql.norva_zera_inconsistencia() RETURNS bigint "
               "LANGUAGE plpgsql AS $f$DECLARE a bigint; b bigint; BEGIN "
               "DELETE FROM norva_fis.inconsistencia_pendente; GET DIAGNOSTICS a = ROW_COUNT; "
               "DELETE FROM norva_fis.inconsistencia_contabilizacao; "
               "GET DIAGNOSTICS b = ROW_COUNT; RETURN a + b; END$f$");
    return out;
}

bool hasOrafce(db::Connection& c) {
    return run(c, QStringLiteral("SELECT 1 FROM pg_extension WHERE extname = 'orafce'")).rowCount >
           0;
}

QStringList presentSchemas(db::Connection& c) {
    QStringList wanted = schemaNames();
    wanted << QString::fromLatin1(kCompatSchema);
    QString list;
    for (const QString& s : wanted)
        list += (list.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1Char('\'') + s +
                QLatin1Char('\'');
    const db::Result r =
        run(c, QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname IN (%1)").arg(list));
    QStringList present;
    for (const db::Value& v : r.cells)
        present << v.toString();
    return present;
}

}  // namespace

// Statements of a schema script without comments, split at semicolons (the scripts are ours:
// no semicolon or "--" inside a literal).
QStringList scriptStatements(const QString& schema) {
    QFile script(QStringLiteral(":/plantdb/schema/%1.sql").arg(schema));
    if (!script.open(QIODevice::ReadOnly))
        throw core::Error(QStringLiteral("Esquema '%1' ausente.").arg(schema));
    QStringList code;
    for (const QString& line : QString::fromUtf8(script.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype comment = line.indexOf(QLatin1String("--"));
        code << (comment < 0 ? line : line.left(comment));
    }
    QStringList statements;
    for (const QString& raw : code.join(QLatin1Char('\n')).split(QLatin1Char(';'))) {
        const QString statement = raw.trimmed();
        if (!statement.isEmpty())
            statements << statement;
    }
    return statements;
}

QStringList tableNames(const QString& schema) {
    static const QRegularExpression table(QStringLiteral("^CREATE\\s+TABLE\\s+(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (const QString& statement : scriptStatements(schema))
        if (const auto m = table.match(statement); m.hasMatch())
            names << m.captured(1);
    return names;
}

QStringList sessionTableNames(const QString& schema) {
    QStringList names;
    for (const QString& statement : scriptStatements(schema))
        if (const auto m = sessionTablePattern().match(statement); m.hasMatch())
            names << m.captured(1);
    return names;
}

QList<ColumnDeclaration> tableColumns(const QString& schema, const QString& table) {
    static const QRegularExpression create(
        QStringLiteral("^CREATE\\s+TABLE\\s+(\\w+)\\s*\\((.*)\\)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    for (const QString& statement : scriptStatements(schema)) {
        const auto m = create.match(statement);
        if (!m.hasMatch() || m.captured(1) != table)
            continue;
        // One column a line part: "name TYPE [NOT NULL] [PRIMARY KEY] [DEFAULT x]".
        QList<ColumnDeclaration> columns;
        for (const QString& part : m.captured(2).split(QLatin1Char(','))) {
            const QStringList words = part.simplified().split(QLatin1Char(' '));
            if (words.size() < 2)
                continue;
            const QString rest = words.mid(2).join(QLatin1Char(' ')).toUpper();
            columns.append({words.at(0), words.at(1).toUpper(),
                            rest.contains(QLatin1String("NOT NULL")),
                            rest.contains(QLatin1String("PRIMARY KEY"))});
        }
        return columns;
    }
    throw core::Error(QStringLiteral("Tabela '%1.%2' ausente do esquema.").arg(schema, table));
}

bool serverHasPlant(db::Connection& c) {
    return !presentSchemas(c).isEmpty();
}

void createServerSchemas(db::Connection& c, bool force) {
    if (!hasOrafce(c)) {
        // Creating an extension takes rights a plant's owner may lack: then the server's
        // administrator runs it.
        try {
            run(c, QStringLiteral("CREATE EXTENSION IF NOT EXISTS orafce"));
        } catch (const db::DbError& e) {
            throw core::Error(QStringLiteral("A extensão orafce não está instalada no banco de "
                                             "dados e não pôde ser criada: %1")
                                  .arg(e.message()));
        }
    }
    const QStringList present = presentSchemas(c);
    if (!present.isEmpty() && !force)
        throw core::Error(QStringLiteral("O banco de dados já contém uma planta (esquemas %1).")
                              .arg(present.join(QStringLiteral(", "))));
    for (const QString& schema : present)
        run(c, QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema));

    for (const QString& schema : schemaNames() + QStringList{QString::fromLatin1(kCompatSchema)})
        run(c, QStringLiteral("CREATE SCHEMA %1").arg(schema));
    for (const QString& schema : schemaNames()) {
        run(c, QStringLiteral("SET LOCAL search_path = %1, norva_sql").arg(schema));
        for (const QString& statement : scriptStatements(schema)) {
            if (const auto m = sessionTablePattern().match(statement); m.hasMatch()) {
                for (const QString& s : sessionTable(schema, m.captured(1), m.captured(2)))
                    run(c, s);
                continue;
            }
            run(c, serverTypes(statement));
        }
    }
    // After the tables: a function's body is checked against them.
    for (const QString& statement : compatFunctions())
        run(c, statement);
    run(c, QStringLiteral("SET LOCAL search_path = norva_sql, public"));
}

void prepareServerConnection(db::Connection& c) {
    if (!hasOrafce(c))
        throw core::Error(
            QStringLiteral("A extensão orafce não está instalada no banco de dados "
                           "(CREATE EXTENSION orafce)."));
    const QStringList present = presentSchemas(c);
    QStringList missing;
    for (const QString& schema : schemaNames() + QStringList{QString::fromLatin1(kCompatSchema)})
        if (!present.contains(schema))
            missing << schema;
    if (!missing.isEmpty())
        throw core::Error(QStringLiteral("O banco de dados não contém a planta: faltam os "
                                         "esquemas %1.")
                              .arg(missing.join(QStringLiteral(", "))));
    run(c, QStringLiteral("SET search_path = norva_sql, public"));
    // The first preparation of a server session also drops rows of sessions that are gone
    // and of an earlier process that had this one's number; a session prepared before (a
    // host's, lent to the library) keeps the rows it wrote.
    const db::Result prepared =
        run(c, QStringLiteral("SELECT current_setting('norva.sessao_preparada', true)"));
    const bool first = prepared.cells.empty() || prepared.cells.front().toString() != u"1";
    // A hot standby (or a session set read-only) writes nothing: its sessions leave no rows.
    const db::Result readOnly =
        run(c, QStringLiteral("SELECT current_setting('transaction_read_only')"));
    const bool writable = readOnly.cells.empty() || readOnly.cells.front().toString() != u"on";
    for (const char* table : {"norva.clausula_in_sessao", "norva.norva_session_sessao"})
        if (writable)
            run(c, QStringLiteral("DELETE FROM %1 WHERE %2sessao NOT IN "
                                  "(SELECT pid FROM pg_stat_activity)")
                       .arg(QString::fromLatin1(table),
                            first ? QStringLiteral("sessao = pg_backend_pid() OR ") : QString()));
    run(c, QStringLiteral("SELECT set_config('norva.sessao_preparada', '1', false)"));
}

}  // namespace norva::plantdb
