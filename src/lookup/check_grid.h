#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>
#include <functional>
#include <vector>

#include "db/query.h"

class QSortFilterProxyModel;

namespace norva::lookup {

// A grid of a fixed number of column positions over a query's cached rows. Each position is
// bound to a result field by index (or to none); position 0 may be the check column bound to
// the selection field, whose ticks are client-side edits of the cached rows.
class CheckGridModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    static constexpr int SortRole = Qt::UserRole + 1;

    CheckGridModel(db::Query* query, int positions, QObject* parent = nullptr);

    int positions() const { return int(fields_.size()); }
    void bind(int position, int field);  // -1 unbinds
    void unbindAll();
    int field(int position) const;
    // Position 0 shows its field as a check box.
    void setCheckColumn(bool on) { checkColumn_ = on; }
    void setCaption(int position, const QString& caption);

    // Re-reads the query after it was opened, closed or failed to open.
    void refresh();

    const db::Value& value(int row, int position) const;
    bool ticked(int row) const;
    // Ticks or clears a row in the cached rows; the query's cursor is left where it was.
    void setTicked(int row, bool on);

    // Text colour of a row that is not selected; black when not set.
    std::function<QColor(int row)> rowColor;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    db::Query* query_;
    std::vector<int> fields_;
    std::vector<QString> captions_;
    bool checkColumn_ = true;
    int rows_ = 0;
};

// The table view of the multi-selection lookups: sorts by a click on a column title in the
// view (the order survives a new opening), selected rows in white on dark blue.
class CheckGrid : public QTableView {
    Q_OBJECT

  public:
    CheckGrid(db::Query* query, int positions, QWidget* parent = nullptr);

    CheckGridModel* gridModel() const { return model_; }
    QSortFilterProxyModel* proxy() const { return proxy_; }

    void refresh();
    // Rows in display order, as rows of the query.
    int displayRows() const;
    int sourceRow(int displayRow) const;
    // The row under the cursor as a row of the query; -1 when none.
    int currentSourceRow() const;
    void setCurrentSourceRow(int row);
    void fitColumns();

  private:
    CheckGridModel* model_;
    QSortFilterProxyModel* proxy_;
};

}  // namespace norva::lookup
