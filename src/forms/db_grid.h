#pragma once

#include <QString>
#include <QTableView>

namespace norva {

namespace db {
class Query;
}
class QueryModel;

// A read-only data grid over a query. The grid's current row is the query's cursor both
// ways; its current column is the selected column, kept while the query has no rows and
// across reopenings. A click on a column title reports the column's field name.
class TDBGrid : public QTableView {
    Q_OBJECT

  public:
    explicit TDBGrid(QWidget* parent = nullptr);

    // The query is not owned and must outlive the grid (or be set back to null first).
    void setQuery(db::Query* query);
    db::Query* query() const;
    QueryModel* queryModel() const { return model_; }

    // Call after the query was opened, closed or given a new statement.
    void refresh();

    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int column);
    // The selected column moves to the next visible one, from the last back to the first.
    void selectNextColumn();

    QString fieldName(int column) const;

  signals:
    void titleClick(int column, const QString& fieldName);

  protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

  private:
    void followQuery(int row);

    QueryModel* model_;
    int selectedIndex_ = 0;
};

}  // namespace norva
