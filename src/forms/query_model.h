#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include "db/query.h"
#include "db/value.h"

namespace norva {

// A read-only table over an open db::Query: one row per cached row, one column per field,
// titled with the result's column names. The query is not owned and must outlive the model.
// The query has no signals, so whoever opens, closes or re-states it calls refresh(), and
// whoever moves its cursor behind the model's back calls cursorMoved().
class QueryModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit QueryModel(db::Query* query = nullptr, QObject* parent = nullptr);

    db::Query* query() const { return query_; }
    void setQuery(db::Query* query);

    // Reads the query's shape again after it was opened, closed or given a new statement.
    void refresh();
    // Repaints rows whose cached values were edited (client-side); last -1 means to the end.
    void rowsChanged(int first, int last = -1);
    // Edits a field of the current row in the query's cache and shows it. Raises when there
    // is no query or the query refuses the edit (closed, empty, unknown field).
    void setFieldValue(int column, const db::Value& value);
    void setFieldValue(const QString& fieldName, const db::Value& value);

    // The query's current row; -1 when it is closed or empty.
    int currentRow() const;
    // Moves the query's cursor; a row outside the result is ignored.
    void setCurrentRow(int row);
    // Tells the views that other code moved the query's cursor.
    void cursorMoved();

    QString fieldName(int column) const;  // empty outside the result
    int fieldIndex(const QString& name) const;
    // The cached value of a cell; null outside the result.
    const db::Value& value(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display: the value's text in the workstation's number and date formats, null empty.
    // Edit: the typed value. Numbers are right-aligned.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  signals:
    void currentRowChanged(int row);

  private:
    void requireQuery() const;
    const db::Value* cell(int row, int column) const;

    db::Query* query_ = nullptr;
    int rows_ = 0;
    QStringList names_;
};

}  // namespace norva
