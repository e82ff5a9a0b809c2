#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "db/connection.h"
#include "db/sql_params.h"
#include "db/value.h"

namespace norva::db {

class Database;

// A statement held as a list of lines, run on the database registered under an alias.
// Parameters (`:name`, `:1`) are bound by name without regard to case. open() reads the whole
// result into memory; the cursor then walks the cached rows, which may be edited client-side
// (never written back).
class Query {
  public:
    explicit Query(const QString& databaseName = QStringLiteral("Data_Base"));
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Changing the statement closes the query and re-reads its parameters; values bound to
    // names that remain are kept.
    const QStringList& sql() const { return sql_; }
    void setSql(const QStringList& lines);
    void setSql(const QString& text);  // split on line breaks
    void addLine(const QString& line);
    void clearSql();
    QString sqlText() const;  // lines joined with '\n'

    QStringList paramNames() const;  // lower case, in order of first occurrence
    bool hasParam(const QString& name) const;
    // Raises DbError "Parameter 'NAME' not found" for a name the statement lacks.
    void setParam(const QString& name, const Value& value);
    Value param(const QString& name) const;

    void prepare();  // resolves the database and parses the statement (once)
    void unprepare();
    bool prepared() const { return prepared_; }

    // Prepares when needed and runs the statement; does nothing when already open. Raises
    // DbError when the statement returns no rows set. A parameter left unbound is null.
    void open();
    // Runs the statement and hands its rows to `rows` in batches as they are read
    // (Connection::executeInBatches), keeping none: for results too large to hold. The query
    // stays closed; a batch's fields are found by its column names.
    void stream(const std::function<void(const Result& batch)>& rows);
    void execSQL();  // for statements that change data; closes an open result first
    // execSQL for a statement that sets state of the session (its company, its user): the
    // database keeps it under `key`, so a session the server dropped gets it again (see
    // Database::keepSessionStatement).
    void execSessionSQL(const QString& key);
    void close();
    bool active() const { return active_; }
    // The rows of the open result, and an open result put back from an earlier opening of
    // the same statement with the same values (a cache of the caller's); the cursor goes to
    // the first row.
    const Result& result() const { return result_; }
    void openWith(Result result);
    std::int64_t rowsAffected() const { return rowsAffected_; }

    // Cursor over the cached rows. next() on the last row and prior() on the first stay there
    // and set eof / bof. Moving a closed query raises DbError.
    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;
    int recordCount() const;
    int recNo() const { return row_; }  // 0-based current row
    void setRecNo(int row);
    bool isEmpty() const { return recordCount() == 0; }

    // Fields of the current row. Names match without regard to case; an unknown name raises
    // DbError "Field 'NAME' not found". The fields of an empty result read as null.
    int fieldCount() const;
    QString fieldName(int index) const;
    Type fieldType(int index) const;
    int fieldIndex(const QString& name) const;  // -1 when absent
    const Value& field(int index) const;
    const Value& fieldByName(const QString& name) const;
    const Value& value(int row, int column) const;

    // Client-side edit of the current row's cached value.
    void setFieldValue(int index, const Value& value);
    void setFieldValue(const QString& name, const Value& value);

    Database* database() const { return database_; }
    const QString& databaseName() const { return databaseName_; }

  private:
    friend class Database;
    void detachDatabase();
    void requireActive() const;
    void indexFields();

    QString databaseName_;
    Database* database_ = nullptr;
    QStringList sql_;
    ParsedSql parsed_;
    std::vector<Value> paramValues_;  // parallel to parsed_.names
    bool prepared_ = false;
    bool active_ = false;
    Result result_;
    // Case-folded column name -> first column of that name, so a read by name costs one
    // lookup whatever the width of the result.
    QHash<QString, int> fieldIndexes_;
    QHash<QString, int> spelledIndexes_;  // each column's own spelling -> the same index
    int row_ = 0;
    bool bof_ = true;
    bool eof_ = true;
    std::int64_t rowsAffected_ = 0;
};

}  // namespace norva::db
