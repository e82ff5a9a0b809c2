/*
 * Checks a plant database and collects what it finds in a PlantCheck. For a plant kept in files,
 * checkFile opens each schema's SQLite file and runs the engine's integrity check. It then looks
 * the recommended indexes up in the file's catalogue and, table by table, reports missing columns
 * and stored values that do not match their declared type, naming each row by its key. For a
 * server plant, checkServer compares each declared column's type with information_schema, and
 * missingIndexes queries pg_indexes. A failing table or statement is recorded and the check goes
 * on.
 */
#include "plantdb/check.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include "core/datetime.h"
#include "core/error.h"
#include "db/postgres_driver.h"
#include "plantdb/internal.h"
#include "plantdb/plantdb.h"
#include "plantdb/staging.h"

namespace norva::plantdb {

namespace {

// Unlike the lookup's version, this one always quotes and doubles inner double quotes, so every
// table and column name enters the SQL as an identifier.
QString quotedName(const QString& name) {
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// ---- the plant files ----

class Statement {
  public:
    // Owns one prepared statement: copies are deleted so it is finalized exactly once, by the
    // destructor, even when step throws.
    Statement(sqlite3* db, const QString& sql) {
        // On a failed prepare the engine's message is read before finalizing, then thrown as
        // core::Error.
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st_, nullptr) != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(st_);
            throw core::Error(message);
        }
        // db_ is set only after a successful prepare; an object whose constructor threw is never
        // used.
        db_ = db;
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // True while there is a row; raises core::Error on the engine's failure.
    bool step() {
        // SQLITE_ROW gives true and SQLITE_DONE gives false; any other code throws with the
        // connection's last error message.
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            throw core::Error(QString::fromUtf8(sqlite3_errmsg(db_)));
        return false;
    }
    QString text(int column) const {
        // The length comes from sqlite3_column_bytes, so a text holding NUL characters is kept
        // whole.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, column)),
                                 sqlite3_column_bytes(st_, column));
    }
    sqlite3_stmt* get() const { return st_; }

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

// A stored value as the user reads it in a finding.
QString shownCell(sqlite3_stmt* st, int column) {
    // For example, integer 7 shows as 7, a real 2.5 as 2.5, a null as "nulo", a 16-byte blob as
    // its size, and text in single quotes.
    switch (sqlite3_column_type(st, column)) {
        case SQLITE_INTEGER:
            return QString::number(sqlite3_column_int64(st, column));
        case SQLITE_FLOAT:
            return QString::number(sqlite3_column_double(st, column), 'g',
                                   QLocale::FloatingPointShortest);
        case SQLITE_NULL:
            return Textos::tr("nulo");
        case SQLITE_BLOB:
            return Textos::tr("um valor binário de %1 bytes").arg(sqlite3_column_bytes(st, column));
        default: {
            // Control characters as escapes, so a finding stays on one line.
            QString shown = QStringLiteral("'");
            const QString text =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                                  sqlite3_column_bytes(st, column));
            // For example, a tab becomes \x09, so text a<tab>b is shown as 'a\x09b'.
            for (const QChar c : text)
                shown += c.category() == QChar::Other_Control
                             ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                             : QString(c);
            return shown + QLatin1Char('\'');
        }
    }
}

// Why a stored value is not of its column's declared type; empty when it is. A date column
// holds ISO text, as the plant's programs write and read it.
QString typeProblem(const QString& type, sqlite3_stmt* st, int column) {
    const int storage = sqlite3_column_type(st, column);
    // A null passes every declared type; this check does not test whether a column may be null.
    if (storage == SQLITE_NULL)
        return {};
    const QString value = shownCell(st, column);
    if (type == u"INTEGER")
        return storage == SQLITE_INTEGER
                   ? QString()
                   : Textos::tr("o valor %1 não é um número inteiro").arg(value);
    // An integer storage class is accepted in REAL and NUMERIC columns; text is not.
    if (type == u"REAL" || type == u"NUMERIC")
        return storage == SQLITE_INTEGER || storage == SQLITE_FLOAT
                   ? QString()
                   : Textos::tr("o valor %1 não é um número").arg(value);
    if (type == u"DATE" || type == u"TIMESTAMP") {
        // Only text that core::DateTime::fromIso accepts is a date; a date column holding a number
        // fails.
        if (storage == SQLITE_TEXT &&
            core::DateTime::fromIso(
                QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                               sqlite3_column_bytes(st, column))))
            return {};
        return Textos::tr("o valor %1 não é uma data").arg(value);
    }
    if (type == u"TEXT")
        return storage == SQLITE_TEXT ? QString()
                                      : Textos::tr("o valor %1 não é um texto").arg(value);
    // Any other declared type is not checked.
    return {};
}

// The SQL condition that keeps a column's values that may differ from its type (dates are
// then read as text and checked one by one).
QString suspectCondition(const QString& type, const QString& column) {
    // Narrows the SELECT to values whose typeof already differs from the declaration, so a table
    // with no suspect values returns no rows. SQL cannot judge the ISO date form, so every
    // non-null date comes back for typeProblem to decide. The type list here must match
    // typeProblem's.
    const QString c = quotedName(column);
    if (type == u"INTEGER")
        return QStringLiteral("typeof(%1) NOT IN ('integer', 'null')").arg(c);
    if (type == u"REAL" || type == u"NUMERIC")
        return QStringLiteral("typeof(%1) NOT IN ('integer', 'real', 'null')").arg(c);
    if (type == u"TEXT")
        return QStringLiteral("typeof(%1) NOT IN ('text', 'null')").arg(c);
    if (type == u"DATE" || type == u"TIMESTAMP")
        return QStringLiteral("%1 IS NOT NULL").arg(c);
    // An empty condition means the column is not checked, and checkTableTypes skips it.
    return {};
}

QStringList fileColumns(sqlite3* db, const QString& table) {
    QStringList names;
    // Column 1 of a table_info row is the column name; a table missing from the file gives no
    // rows, which checkTableTypes takes as an absent table.
    Statement info(db, QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(table)));
    while (info.step())
        names << info.text(1);
    return names;
}

// The values of one table whose type differs from their column's declaration.
void checkTableTypes(sqlite3* db, const QString& schema, const QString& table, PlantCheck& out) {
    const QStringList present = fileColumns(db, table);
    if (present.isEmpty()) {
        out.problems << Textos::tr("%1.%2: tabela ausente do arquivo.").arg(schema, table);
        return;
    }
    const QList<ColumnDeclaration> declared = tableColumns(schema, table);
    QList<ColumnDeclaration> checked;
    QStringList conditions;
    for (const ColumnDeclaration& d : declared) {
        // Names are compared case-insensitively, as SQLite matches identifiers.
        if (!present.contains(d.name, Qt::CaseInsensitive)) {
            out.problems << Textos::tr("%1.%2, coluna %3: coluna ausente do arquivo.")
                                .arg(schema, table, d.name);
            continue;
        }
        const QString condition = suspectCondition(d.type, d.name);
        if (condition.isEmpty())
            continue;
        checked << d;
        conditions << condition;
    }
    if (checked.isEmpty())
        return;
    // A row is named by its primary key, else by the columns that may not be null, else by
    // its row number in the file.
    QList<ColumnDeclaration> key;
    // The first pass takes the primary-key columns found in the file. The not-null pass runs only
    // when none were found, and rowid is used only when neither pass finds any.
    for (bool primary : {true, false}) {
        for (const ColumnDeclaration& d : declared)
            if ((primary ? d.primaryKey : d.notNull) &&
                present.contains(d.name, Qt::CaseInsensitive))
                key << d;
        if (!key.isEmpty())
            break;
    }
    QStringList selected;
    for (const ColumnDeclaration& d : key)
        selected << quotedName(d.name);
    if (key.isEmpty())
        selected << QStringLiteral("rowid");
    for (const ColumnDeclaration& d : checked)
        selected << quotedName(d.name);
    // Key columns, or rowid, come first and the checked columns follow in order, so checked column
    // c sits at index keyColumns + c. The OR returns a row when any checked column is suspect, and
    // typeProblem then judges each column.
    Statement rows(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                           .arg(selected.join(QStringLiteral(", ")), quotedName(table),
                                conditions.join(QStringLiteral(" OR "))));
    // For example, key (ID, SEQ) and checked (PRECO) select "ID", "SEQ", "PRECO": keyColumns is 2
    // and PRECO is read at index 2.
    const int keyColumns = key.isEmpty() ? 1 : int(key.size());
    qsizetype listed = 0;
    while (rows.step()) {
        for (int c = 0; c < checked.size(); ++c) {
            const QString why = typeProblem(checked.at(c).type, rows.get(), keyColumns + c);
            if (why.isEmpty())
                continue;
            // After kListedPerTable findings in this table, further ones are only counted in
            // out.unlisted, across all remaining rows and columns.
            if (listed == kListedPerTable) {
                ++out.unlisted;
                continue;
            }
            QStringList parts;
            for (int k = 0; k < keyColumns; ++k)
                parts << (key.isEmpty() ? Textos::tr("linha") : key.at(k).name) +
                             QStringLiteral(" = ") + shownCell(rows.get(), k);
            out.problems << Textos::tr("%1.%2, coluna %3, registro de %4: %5.")
                                .arg(schema, table, checked.at(c).name,
                                     parts.join(QStringLiteral(", ")), why);
            ++listed;
        }
    }
}

void checkFile(const QString& folder, const QString& schema, PlantCheck& out) {
    const QString path = schemaFile(folder, schema);
    const QString file = QFileInfo(path).fileName();
    // A missing file is recorded in both lists, and nothing else is checked for that schema.
    if (!QFileInfo(path).isFile()) {
        const QString line = Textos::tr("%1: arquivo não encontrado.").arg(file);
        out.integrity << line;
        out.problems << line;
        return;
    }
    // Nothing is written either way. A file the user may write is opened as the plant's
    // other readers open it, so the last one to close it removes the write-ahead log and
    // shared-memory files; a read-only one, read-only.
    sqlite3* db = nullptr;
    const QFileInfo info(path);
    // Both the file and its folder must be writable; for example, a writable file in a read-only
    // folder is opened read-only.
    const bool writable = info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
    // The path becomes a file URI, which SQLITE_OPEN_URI makes the engine read as one; only the
    // read-only case adds mode=ro.
    const QByteArray uri =
        QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded() + (writable ? "" : "?mode=ro");
    const int rc = sqlite3_open_v2(
        uri.constData(), &db,
        (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_URI, nullptr);
    const auto unreadable = [&](const QString& message) {
        const QString line =
            Textos::tr("%1: o arquivo não pôde ser verificado: %2").arg(file, message);
        out.integrity << line;
        out.problems << line;
    };
    if (rc != SQLITE_OK) {
        // The message is read from the handle the failed open returned, and that handle is closed
        // before giving up.
        unreadable(QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_close(db);
        return;
    }
    // Waits up to kBusyTimeoutMs for locks held by other programs instead of failing at once.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    try {
        QStringList found;
        Statement check(db, QStringLiteral("PRAGMA integrity_check"));
        // A row may hold several findings, one a line, after a heading of the file.
        while (check.step())
            for (const QString& line : check.text(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (!line.startsWith(QLatin1String("*** ")))
                    found << line;
        // The file counts as sound only when the only line left is exactly "ok"; otherwise each
        // line is a finding in both lists.
        if (found == QStringList{QStringLiteral("ok")}) {
            out.integrity << Textos::tr("%1: ok").arg(file);
        } else {
            for (const QString& f : found) {
                const QString line = QStringLiteral("%1: %2").arg(file, f);
                out.integrity << line;
                out.problems << line;
            }
        }
    } catch (const core::Error& e) {
        // Reported as an unreadable file; the index and type checks below still run.
        unreadable(e.message());
    }
    // The rest of a damaged file is still read where it can be.
    try {
        for (const RecommendedIndex& index : recommendedIndexes()) {
            if (index.schema != schema)
                continue;
            // index.name was captured by \w+ in recommendedIndexes, so it holds only word
            // characters.
            Statement found(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = "
                                               "'index' AND name = '%1'")
                                    .arg(index.name));
            // No row in the catalogue means the recommended index is absent from this file.
            if (!found.step())
                out.missingIndexes << index;
        }
    } catch (const core::Error&) {
        // A catalogue that cannot be read is an integrity finding already.
    }
    for (const QString& table : tableNames(schema)) {
        // Each table has its own try, so one unreadable table still lets the others be checked.
        try {
            checkTableTypes(db, schema, table, out);
        } catch (const core::Error& e) {
            out.problems << Textos::tr("%1.%2: a tabela não pôde ser lida: %3")
                                .arg(schema, table, e.message());
        }
    }
    sqlite3_close(db);
}

// ---- a server ----

QString serverType(const QString& declared) {
    // Maps a declared plant type to the name information_schema gives in data_type. REAL, NUMERIC
    // and any other type map to numeric, and DATE or TIMESTAMP to the timestamp type.
    if (declared == u"INTEGER")
        return QStringLiteral("integer");
    if (declared == u"TEXT")
        return QStringLiteral("text");
    if (declared == u"DATE" || declared == u"TIMESTAMP")
        return QStringLiteral("timestamp without time zone");
    return QStringLiteral("numeric");
}

// The server's columns hold only values of their type: what is checked is that each column
// has the type the plant declares.
void checkServer(db::Connection& c, PlantCheck& out) {
    out.integrity << Textos::tr(
        "servidor: as páginas ficam a cargo do servidor; verificados "
        "os tipos das colunas.");
    for (const QString& schema : schemaNames()) {
        // The result is flat, three cells per row: row * 3 holds the table, +1 the column and +2
        // its data type.
        const db::Result r =
            c.execute(QStringLiteral("SELECT table_name, column_name, data_type FROM "
                                     "information_schema.columns WHERE table_schema = %1")
                          .arg(c.placeholder(1)),
                      {db::Value(schema)});
        QHash<QString, QString> types;  // "table.column" -> type
        QSet<QString> tables;
        for (qsizetype row = 0; row < r.rowCount; ++row) {
            const QString table = r.cells[size_t(row * 3)].toString();
            tables << table;
            types.insert(table + QLatin1Char('.') + r.cells[size_t(row * 3 + 1)].toString(),
                         r.cells[size_t(row * 3 + 2)].toString());
        }
        for (const QString& table : tableNames(schema)) {
            if (!tables.contains(table)) {
                out.problems << Textos::tr("%1.%2: tabela ausente do servidor.").arg(schema, table);
                continue;
            }
            for (const ColumnDeclaration& d : tableColumns(schema, table)) {
                // The key is exact "table.column", so a server name in a different case counts as
                // a missing column.
                const auto it = types.constFind(table + QLatin1Char('.') + d.name);
                if (it == types.constEnd())
                    out.problems << Textos::tr("%1.%2, coluna %3: coluna ausente do servidor.")
                                        .arg(schema, table, d.name);
                else if (*it != serverType(d.type))
                    out.problems << Textos::tr(
                                        "%1.%2, coluna %3: o servidor a tem como %4, "
                                        "a planta a declara como %5.")
                                        .arg(schema, table, d.name, *it, serverType(d.type));
            }
        }
    }
}

}  // namespace

QString RecommendedIndex::statement(NorvaDriverKind engine) const {
    // Only the server form qualifies the table with the schema. For example, name IDX_A, schema s,
    // table T and columns "A, B" give CREATE INDEX IDX_A ON s.T (A, B);.
    return engine == NORVA_DRIVER_POSTGRES
               ? QStringLiteral("CREATE INDEX %1 ON %2.%3 (%4);").arg(name, schema, table, columns)
               : QStringLiteral("CREATE INDEX %1 ON %2 (%3);").arg(name, table, columns);
}

QList<RecommendedIndex> recommendedIndexes() {
    // Picks the CREATE INDEX statements out of each schema's script, with optional IF NOT EXISTS,
    // and captures the name, table and column list. DotMatchesEverything lets the column list span
    // lines, and simplified() collapses its whitespace. The anchors require the statement to end
    // at the closing parenthesis.
    static const QRegularExpression index(
        QStringLiteral("^CREATE\\s+INDEX\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)\\s+ON\\s+(\\w+)\\s*"
                       "\\((.*)\\)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QList<RecommendedIndex> out;
    for (const QString& schema : schemaNames())
        for (const QString& statement : scriptStatements(schema))
            if (const auto m = index.match(statement); m.hasMatch())
                out.append({schema, m.captured(1), m.captured(2), m.captured(3).simplified()});
    return out;
}

QList<RecommendedIndex> missingIndexes(db::Connection& connection) {
    const bool server = connection.kind() == NORVA_DRIVER_POSTGRES;
    QList<RecommendedIndex> missing;
    for (const RecommendedIndex& index : recommendedIndexes()) {
        // On files the schema names the attached database, so it goes into the statement text as
        // the prefix of sqlite_master, while the index name is bound.
        const db::Result r =
            server ? connection.execute(
                         QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = %1 AND "
                                        "indexname = %2")
                             .arg(connection.placeholder(1), connection.placeholder(2)),
                         {db::Value(index.schema), db::Value(index.name)})
                   : connection.execute(
                         QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'index' "
                                        "AND name = %2")
                             .arg(index.schema, connection.placeholder(1)),
                         {db::Value(index.name)});
        // Zero rows means the index is missing.
        if (r.rowCount == 0)
            missing << index;
    }
    return missing;
}

PlantCheck checkPlant(const QString& plant) {
    registerWithDatabaseLayer();
    PlantCheck out;
    // A server plant returns here, so the file checks never run for it.
    if (db::isServerText(plant)) {
        std::unique_ptr<db::Connection> c = db::connectTo(plant);
        checkServer(*c, out);
        out.missingIndexes = missingIndexes(*c);
        return out;
    }
    // A folder that is not a plant raises an error; a plant folder lacking one schema's file gives
    // a per-file "arquivo não encontrado" finding instead.
    if (!exists(plant))
        throw core::Error(Textos::tr("A pasta '%1' não contém um banco de dados da planta.")
                              .arg(QDir::toNativeSeparators(plant)));
    // Every schema's file is checked in turn into the same PlantCheck.
    for (const QString& schema : schemaNames())
        checkFile(plant, schema, out);
    return out;
}

}  // namespace norva::plantdb
