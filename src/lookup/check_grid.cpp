/*
 * Shows a query's cached rows as a table model with a fixed number of column positions, each
 * mapped to a field index or to none, and wraps it in a sorting view. Reads go straight to the
 * query. Ticks are written into the cached row through the query's cursor, which is then put back.
 * The view sorts through a QSortFilterProxyModel on SortRole, so callers turn display rows into
 * query rows with sourceRow and currentSourceRow. The model caches the row count, so refresh must
 * follow each opening or closing of the query.
 */
#include "lookup/check_grid.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>

namespace norva::lookup {

namespace {

// A shared empty value lets value() return a reference for out-of-range cells without creating a
// dangling temporary.
const db::Value& nullValue() {
    static const db::Value null;
    return null;
}

// Gives the proxy typed keys, so numbers and dates sort by magnitude rather than as text: 9 sorts
// before 10, which as text it would not.
QVariant sortKey(const db::Value& v) {
    switch (v.type()) {
        case db::Type::Null:
            return QVariant();
        case db::Type::Integer:
            return QVariant(qlonglong(v.toInt()));
        case db::Type::Double:
        case db::Type::DateTime:
            return QVariant(v.toDouble());
        case db::Type::Boolean:
            return QVariant(int(v.toBool()));
        case db::Type::Text:
            break;
    }
    return QVariant(v.toString());
}

}  // namespace

// Every position starts unbound (-1) with a null caption, so headers fall back to field names
// until setCaption is called.
CheckGridModel::CheckGridModel(db::Query* query, int positions, QObject* parent)
    : QAbstractTableModel(parent),
      query_(query),
      fields_(size_t(positions), -1),
      captions_(size_t(positions)) {}

// at() throws std::out_of_range for a position outside the fixed count instead of growing the
// vector.
void CheckGridModel::bind(int position, int field) {
    fields_.at(size_t(position)) = field;
    emit headerDataChanged(Qt::Horizontal, position, position);
}

// Resets the captions to null strings, so headers show field names again. No signal is emitted, so
// the view sees the change on the next refresh().
void CheckGridModel::unbindAll() {
    std::fill(fields_.begin(), fields_.end(), -1);
    std::fill(captions_.begin(), captions_.end(), QString());
}

int CheckGridModel::field(int position) const {
    return position >= 0 && position < positions() ? fields_[size_t(position)] : -1;
}

void CheckGridModel::setCaption(int position, const QString& caption) {
    captions_.at(size_t(position)) = caption;
    emit headerDataChanged(Qt::Horizontal, position, position);
}

// Row count is cached here: while the query is closed the grid shows no rows, even if positions
// are bound.
void CheckGridModel::refresh() {
    beginResetModel();
    rows_ = query_->active() ? query_->recordCount() : 0;
    endResetModel();
}

// Checks both the cached count and the query's live state, so a cell read after the query closed
// but before refresh yields the shared null instead of touching the query.
const db::Value& CheckGridModel::value(int row, int position) const {
    const int f = field(position);
    if (f < 0 || row < 0 || row >= rows_ || !query_->active() || row >= query_->recordCount() ||
        f >= query_->fieldCount())
        return nullValue();
    return query_->value(row, f);
}

// Reads the field bound to position 0. Only a value of 1 counts as ticked, so null or 0 reads as
// clear.
bool CheckGridModel::ticked(int row) const {
    return value(row, 0).toInt() == 1;
}

// Silently ignores an unbound check position or a row outside the cached count. The cursor moves
// only long enough to write the field and is then restored. The whole row, columns 0 to
// positions-1, is signalled as changed.
void CheckGridModel::setTicked(int row, bool on) {
    const int f = field(0);
    if (f < 0 || row < 0 || row >= rows_)
        return;
    const int saved = query_->recNo();
    query_->setRecNo(row);
    query_->setFieldValue(f, db::Value(on ? 1 : 0));
    query_->setRecNo(saved);
    emit dataChanged(index(row, 0), index(row, positions() - 1));
}

int CheckGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int CheckGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : positions();
}

QVariant CheckGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return QVariant();
    const int row = index.row(), position = index.column();
    // With checkColumn_ off, position 0 shows its value as plain text like any other column.
    const bool check = checkColumn_ && position == 0;
    switch (role) {
        case Qt::DisplayRole:
            return check ? QVariant() : QVariant(value(row, position).toString());
        case Qt::CheckStateRole:
            if (check)
                return ticked(row) ? Qt::Checked : Qt::Unchecked;
            return QVariant();
        case SortRole:
            return sortKey(value(row, position));
        case Qt::ForegroundRole:
            // The colour is chosen per row, so every column of a row shares it.
            return rowColor ? rowColor(row) : QColor(Qt::black);
        // Check cells are centred, integers and doubles are right-aligned, and text, dates,
        // booleans and nulls are left-aligned.
        case Qt::TextAlignmentRole: {
            const db::Type t = value(row, position).type();
            const bool number = t == db::Type::Integer || t == db::Type::Double;
            return int(Qt::AlignVCenter | (check    ? Qt::AlignHCenter
                                           : number ? Qt::AlignRight
                                                    : Qt::AlignLeft));
        }
        default:
            return QVariant();
    }
}

bool CheckGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only the check box at position 0 accepts edits. The view's NoEditTriggers does not block
    // check-state toggling by click, so ticks still arrive here.
    if (!index.isValid() || !checkColumn_ || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

QVariant CheckGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= positions())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        // A caption set with setCaption, even an empty one, takes precedence over the field name;
        // only a null caption falls back.
        if (!captions_[size_t(section)].isNull())
            return captions_[size_t(section)];
        const int f = field(section);
        return f >= 0 && query_->active() && f < query_->fieldCount() ? query_->fieldName(f)
                                                                      : QString();
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QVariant();
}

Qt::ItemFlags CheckGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (checkColumn_ && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// The sort indicator starts at -1, so rows keep query order until a column title is clicked. The
// chosen order then lives in the proxy and outlasts model resets.
CheckGrid::CheckGrid(db::Query* query, int positions, QWidget* parent)
    : QTableView(parent),
      model_(new CheckGridModel(query, positions, this)),
      proxy_(new QSortFilterProxyModel(this)) {
    proxy_->setSourceModel(model_);
    proxy_->setSortRole(CheckGridModel::SortRole);
    setModel(proxy_);
    setSortingEnabled(true);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    // Row height follows the font height plus 4 pixels rather than the style default.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    QPalette p = palette();
    p.setColor(QPalette::Highlight, QColor(10, 36, 106));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(10, 36, 106));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    setPalette(p);
}

// Moves the cursor to the first displayed row, which after sorting need not be query row 0.
void CheckGrid::refresh() {
    model_->refresh();
    if (proxy_->rowCount() > 0)
        setCurrentIndex(proxy_->index(0, 0));
}

int CheckGrid::displayRows() const {
    return proxy_->rowCount();
}

int CheckGrid::sourceRow(int displayRow) const {
    return proxy_->mapToSource(proxy_->index(displayRow, 0)).row();
}

int CheckGrid::currentSourceRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? proxy_->mapToSource(current).row() : -1;
}

// Keeps the current column, or column 0 when there is none. Does nothing when the row does not map
// to a displayed row.
void CheckGrid::setCurrentSourceRow(int row) {
    const QModelIndex at = proxy_->mapFromSource(model_->index(row, 0));
    if (at.isValid())
        setCurrentIndex(at.siblingAtColumn(qMax(currentIndex().column(), 0)));
}

// After sizing to contents, column 0 is kept at least 41 pixels wide even when its contents are
// narrower.
void CheckGrid::fitColumns() {
    resizeColumnsToContents();
    if (model_->positions() > 0)
        setColumnWidth(0, qMax(columnWidth(0), 41));
}

}  // namespace norva::lookup
