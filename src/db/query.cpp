/*
 * Runs a statement held as lines on the database found by its alias, caches the whole result and
 * walks it with a row cursor. setSql re-parses parameters with parseSql and carries values over to
 * names that survive. prepare() resolves the Database and attaches this query to it; the database
 * can later call detachDatabase(). open(), stream() and execSQL() rewrite `:name` spans into the
 * connection's placeholders and pass paramValues_ by position. After open(), indexFields() builds
 * the name lookups, and the cursor methods move row_ over result_.cells, which is laid out row by
 * row.
 */
#include "db/query.h"

#include "db/database.h"
#include "db/errors.h"

#include <QElapsedTimer>
#include <cstdio>

namespace norva::db {

namespace {

// NORVA_SQL_TIMING=1 prints each opened statement's time and rows on standard error: the
// statements measured inside a real run, without a profiler.
bool timingOn() {
    // Read once per process: setting the variable after the first statement has run changes
    // nothing.
    static const bool on = qEnvironmentVariableIntValue("NORVA_SQL_TIMING") != 0;
    return on;
}

// Only the first non-blank line, cut to 72 characters, is printed, so a long statement stays on
// one log line.
void logTiming(const QStringList& sql, qint64 ns, qsizetype rows) {
    QString first;
    for (const QString& line : sql) {
        first = line.trimmed();
        if (!first.isEmpty())
            break;
    }
    std::fprintf(stderr, "sql %9.1f ms %8lld rows  %s\n", double(ns) / 1e6,
                 static_cast<long long>(rows), first.left(72).toUtf8().constData());
}

// One shared null lets field() return a reference even when there is no row to point into.
const Value& nullValue() {
    static const Value null;
    return null;
}

}  // namespace

Query::Query(const QString& databaseName) : databaseName_(databaseName) {}

// Unregisters from the database it attached to in prepare(), so that database keeps no pointer to
// a destroyed query.
Query::~Query() {
    if (database_)
        database_->detach(this);
}

// Closing comes first because the cached columns belong to the old statement. Example: old names
// [id, name] and new names [name, date] give values [old name value, null].
void Query::setSql(const QStringList& lines) {
    close();
    prepared_ = false;
    sql_ = lines;
    ParsedSql parsed = parseSql(sqlText());
    std::vector<Value> values(size_t(parsed.names.size()));
    for (qsizetype i = 0; i < parsed.names.size(); ++i) {
        const qsizetype old = parsed_.names.indexOf(parsed.names[i]);
        if (old >= 0)
            values[size_t(i)] = std::move(paramValues_[size_t(old)]);
    }
    parsed_ = std::move(parsed);
    paramValues_ = std::move(values);
}

void Query::setSql(const QString& text) {
    setSql(text.split(QLatin1Char('\n')));
}

// Goes through setSql so the parameters are parsed again and the bound values are kept.
void Query::addLine(const QString& line) {
    QStringList lines = sql_;
    lines.append(line);
    setSql(lines);
}

void Query::clearSql() {
    setSql(QStringList());
}

QString Query::sqlText() const {
    return sql_.join(QLatin1Char('\n'));
}

QStringList Query::paramNames() const {
    return parsed_.names;
}

bool Query::hasParam(const QString& name) const {
    // parseSql stores names lower-cased, so a lookup is lowered the same way.
    return parsed_.names.contains(name.toLower());
}

void Query::setParam(const QString& name, const Value& value) {
    const qsizetype index = parsed_.names.indexOf(name.toLower());
    if (index < 0)
        throw DbError(QStringLiteral("Parameter '%1' not found").arg(name));
    paramValues_[size_t(index)] = value;
}

Value Query::param(const QString& name) const {
    const qsizetype index = parsed_.names.indexOf(name.toLower());
    if (index < 0)
        throw DbError(QStringLiteral("Parameter '%1' not found").arg(name));
    return paramValues_[size_t(index)];
}

void Query::prepare() {
    // Returns early only when a database is also set; otherwise the alias is looked up again.
    if (prepared_ && database_)
        return;
    Database* database = Database::find(databaseName_);
    if (!database)
        throw DbError(QStringLiteral("Banco de dados '%1' não encontrado.").arg(databaseName_));
    // Leaves the old database before joining the new one, so at most one database lists this
    // query.
    if (database != database_) {
        if (database_)
            database_->detach(this);
        database_ = database;
        database_->attach(this);
    }
    prepared_ = true;
}

void Query::unprepare() {
    close();
    if (database_)
        database_->detach(this);
    database_ = nullptr;
    prepared_ = false;
}

void Query::open() {
    // A second open() does not run the statement again, even with new parameter values; close()
    // first to re-run.
    if (active_)
        return;
    prepare();
    Connection& connection = database_->connection();
    QElapsedTimer timer;
    if (timingOn())
        timer.start();
    // Placeholders are numbered from 1 and paramValues_ is parallel to parsed_.names, so
    // placeholder n receives paramValues_[n-1].
    Result result = connection.execute(
        parsed_.rewrite([&](int n) { return connection.placeholder(n); }), paramValues_);
    if (timingOn())
        logTiming(sql_, timer.nsecsElapsed(), result.rowCount);
    // The throw leaves result_ and active_ untouched, so the query stays closed.
    if (result.columns.isEmpty())
        throw DbError(QStringLiteral("O comando não retorna registros."));
    result_ = std::move(result);
    indexFields();
    active_ = true;
    first();
}

void Query::stream(const std::function<void(const Result& batch)>& rows) {
    // No result is cached here. A batch without columns throws out of executeInBatches and ends
    // the stream.
    close();
    prepare();
    Connection& connection = database_->connection();
    connection.executeInBatches(
        parsed_.rewrite([&](int n) { return connection.placeholder(n); }), paramValues_,
        [&](const Result& batch) {
            if (batch.columns.isEmpty())
                throw DbError(QStringLiteral("O comando não retorna registros."));
            rows(batch);
        });
}

// Bypasses prepare() and the database entirely, so it works with no database registered under the
// alias.
void Query::openWith(Result result) {
    close();
    result_ = std::move(result);
    indexFields();
    active_ = true;
    first();
}

void Query::execSQL() {
    close();
    prepare();
    Connection& connection = database_->connection();
    // Only the change count is kept; any returned rows are dropped.
    const Result result = connection.execute(
        parsed_.rewrite([&](int n) { return connection.placeholder(n); }), paramValues_);
    rowsAffected_ = result.changes;
}

void Query::execSessionSQL(const QString& key) {
    // Runs first, so a statement that fails is never kept for replay.
    execSQL();
    const Connection& connection = database_->connection();
    database_->keepSessionStatement(
        key, parsed_.rewrite([&](int n) { return connection.placeholder(n); }), paramValues_);
}

void Query::close() {
    // Both flags are set to true, so a closed query reads as both bof and eof.
    active_ = false;
    result_ = Result();
    fieldIndexes_.clear();
    spelledIndexes_.clear();
    row_ = 0;
    bof_ = true;
    eof_ = true;
}

void Query::requireActive() const {
    if (!active_)
        throw DbError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Query::first() {
    requireActive();
    row_ = 0;
    bof_ = true;
    // An empty result starts with eof already true.
    eof_ = result_.rowCount == 0;
}

void Query::next() {
    requireActive();
    // Example: with 3 rows on row 2, next() leaves row_ at 2 and sets eof. With 0 rows it only
    // sets eof.
    if (row_ + 1 < result_.rowCount) {
        ++row_;
        bof_ = false;
        eof_ = false;
    } else {
        eof_ = true;  // stays on the last row
    }
}

void Query::prior() {
    requireActive();
    if (row_ > 0) {
        --row_;
        bof_ = false;
        eof_ = false;
    } else {
        bof_ = true;  // stays on the first row
    }
}

void Query::last() {
    requireActive();
    // On an empty result row_ is 0 and both eof and bof are true.
    row_ = result_.rowCount > 0 ? int(result_.rowCount - 1) : 0;
    eof_ = true;
    bof_ = result_.rowCount == 0;
}

bool Query::eof() const {
    // A closed query reports eof, so a loop that runs while !eof() does not start.
    return !active_ || eof_;
}

bool Query::bof() const {
    return !active_ || bof_;
}

int Query::recordCount() const {
    return active_ ? int(result_.rowCount) : 0;
}

void Query::setRecNo(int row) {
    requireActive();
    if (row < 0 || row >= result_.rowCount)
        throw DbError(QStringLiteral("Record index %1 out of range").arg(row));
    row_ = row;
    // Any valid jump clears both flags, even a jump to the first or last row.
    bof_ = false;
    eof_ = false;
}

int Query::fieldCount() const {
    // Needs no open result: a closed query has an empty result_ and reports 0.
    return int(result_.columns.size());
}

QString Query::fieldName(int index) const {
    requireActive();
    if (index < 0 || index >= result_.columns.size())
        throw DbError(QStringLiteral("Field index %1 out of range").arg(index));
    return result_.columns[index];
}

Type Query::fieldType(int index) const {
    requireActive();
    if (index < 0 || index >= result_.columns.size())
        throw DbError(QStringLiteral("Field index %1 out of range").arg(index));
    return result_.columnTypes[size_t(index)];
}

void Query::indexFields() {
    fieldIndexes_.clear();
    spelledIndexes_.clear();
    fieldIndexes_.reserve(result_.columns.size());
    spelledIndexes_.reserve(result_.columns.size());
    // Walking backwards leaves the first of two columns whose names differ only in case.
    for (qsizetype i = result_.columns.size() - 1; i >= 0; --i)
        fieldIndexes_.insert(result_.columns[i].toCaseFolded(), int(i));
    // Example: columns [Id, ID, name] give folded id->0 and name->2, and spelled Id->0, ID->0,
    // name->2.
    for (const QString& column : result_.columns)
        spelledIndexes_.insert(column, fieldIndexes_.value(column.toCaseFolded()));
}

int Query::fieldIndex(const QString& name) const {
    // Most reads spell the name as the statement does: no folding then.
    const auto spelled = spelledIndexes_.constFind(name);
    if (spelled != spelledIndexes_.cend())
        return *spelled;
    // Falls back to the folded name, or -1 when neither spelling nor folded name matches.
    return fieldIndexes_.value(name.toCaseFolded(), -1);
}

const Value& Query::field(int index) const {
    requireActive();
    if (index < 0 || index >= result_.columns.size())
        throw DbError(QStringLiteral("Field index %1 out of range").arg(index));
    if (result_.rowCount == 0)
        return nullValue();  // an empty result reads as nulls
    // Cells are laid out row by row. Example: 4 columns, row 2, column 1 gives cell 9.
    return result_.cells[size_t(row_) * size_t(result_.columns.size()) + size_t(index)];
}

const Value& Query::fieldByName(const QString& name) const {
    requireActive();
    const int index = fieldIndex(name);
    if (index < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(name));
    return field(index);
}

// Reads any row without moving the cursor. Unlike field(), an empty result raises DbError here.
const Value& Query::value(int row, int column) const {
    requireActive();
    if (row < 0 || row >= result_.rowCount || column < 0 || column >= result_.columns.size())
        throw DbError(QStringLiteral("Cell (%1, %2) out of range").arg(row).arg(column));
    return result_.cells[size_t(row) * size_t(result_.columns.size()) + size_t(column)];
}

void Query::setFieldValue(int index, const Value& value) {
    requireActive();
    if (index < 0 || index >= result_.columns.size())
        throw DbError(QStringLiteral("Field index %1 out of range").arg(index));
    if (result_.rowCount == 0)
        throw DbError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // Changes only the cached cell; the server is never updated.
    result_.cells[size_t(row_) * size_t(result_.columns.size()) + size_t(index)] = value;
}

void Query::setFieldValue(const QString& name, const Value& value) {
    requireActive();
    const int index = fieldIndex(name);
    if (index < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(name));
    setFieldValue(index, value);
}

// Called by the Database. Unlike unprepare(), it does not call back into the database; the cleared
// pointer makes the next prepare() look the alias up again.
void Query::detachDatabase() {
    close();
    database_ = nullptr;
    prepared_ = false;
}

}  // namespace norva::db
