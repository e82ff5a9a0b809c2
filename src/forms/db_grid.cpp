/*
 * Keeps a table view and the QueryModel it creates in step in both directions. currentChanged
 * pushes the user's row to the model's current row, and the model's currentRowChanged signal comes
 * back through followQuery, which moves the view. selectedIndex_ keeps the column apart from the
 * view's index, so it survives while the query has no rows. Header clicks emit titleClick with the
 * column's field name.
 */
#include "forms/db_grid.h"

#include <QHeaderView>

#include "forms/query_model.h"

namespace norva {

// The model is a child of the grid and starts without a query.
TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), model_(new QueryModel(nullptr, this)) {
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid instead of moving between cells. Enter-driven column moves go through
    // selectNextColumn.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { emit titleClick(column, fieldName(column)); });
    // followQuery sets the index only when the view is not already on the target.
    connect(model_, &QueryModel::currentRowChanged, this, &TDBGrid::followQuery);
}

void TDBGrid::setQuery(db::Query* query) {
    model_->setQuery(query);
}

db::Query* TDBGrid::query() const {
    return model_->query();
}

void TDBGrid::refresh() {
    model_->refresh();
}

void TDBGrid::setSelectedIndex(int column) {
    // An index beyond the columns is accepted and clamped where it is used.
    if (column < 0)
        return;
    selectedIndex_ = column;
    followQuery(model_->currentRow());
}

void TDBGrid::selectNextColumn() {
    const int columns = model_->columnCount();
    if (columns == 0)
        return;
    const QHeaderView* header = horizontalHeader();
    // Steps in visual order, so moved sections are respected, skips hidden ones and wraps around.
    // With three columns, the last visual one goes to visual 0. When every column is hidden,
    // nothing changes.
    const int visual = header->visualIndex(qMin(selectedIndex_, columns - 1));
    for (int step = 1; step <= columns; ++step) {
        const int logical = header->logicalIndex((visual + step) % columns);
        if (!header->isSectionHidden(logical)) {
            setSelectedIndex(logical);
            return;
        }
    }
}

QString TDBGrid::fieldName(int column) const {
    return model_->fieldName(column);
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!current.isValid())
        return;
    // The column is recorded before the row is pushed, so a followQuery triggered by the push
    // targets the same column.
    selectedIndex_ = current.column();
    model_->setCurrentRow(current.row());
}

// Puts the view's current cell on the query's current row, in the selected column.
void TDBGrid::followQuery(int row) {
    const int columns = model_->columnCount();
    // Without a current row, for example on an empty query, the view stays and selectedIndex_ is
    // kept.
    if (row < 0 || columns == 0)
        return;
    const QModelIndex target = model_->index(row, qMin(selectedIndex_, columns - 1));
    if (currentIndex() != target) {
        setCurrentIndex(target);
        scrollTo(target);
    }
}

}  // namespace norva
