/*
 * Presents a db::Query's cached result as a Qt table model. refresh() records the row count and
 * field names in rows_ and names_, and rowCount, columnCount, headerData and fieldName answer from
 * that record. data() and value() read each cell from the query through cell(), which checks both
 * the record and the query's current shape. The query sends nothing to the model: setQuery and
 * refresh reset it, rowsChanged and setFieldValue repaint rows, and setCurrentRow and cursorMoved
 * report the cursor through currentRowChanged.
 */
#include "forms/query_model.h"

#include <QDateTime>

#include "core/error.h"

namespace norva {

namespace {

// A single default Value with static lifetime, so value() can return a reference even for a cell
// outside the result.
const db::Value& nullValue() {
    static const db::Value null;
    return null;
}

bool isNumber(db::Type type) {
    return type == db::Type::Integer || type == db::Type::Double;
}

// Gives the edit role a typed QVariant: integers widen to qlonglong, and a DateTime without a time
// becomes a QDate. Null, and any type the switch does not list, give an invalid QVariant.
QVariant typedValue(const db::Value& value) {
    switch (value.type()) {
        case db::Type::Null:
            return QVariant();
        case db::Type::Integer:
            return QVariant(qlonglong(value.toInt()));
        case db::Type::Double:
            return QVariant(value.toDouble());
        case db::Type::Text:
            return QVariant(value.toString());
        case db::Type::DateTime: {
            const core::DateTime dt = value.toDateTime();
            return dt.hasTime() ? QVariant(dt.toQDateTime()) : QVariant(dt.toQDate());
        }
        case db::Type::Boolean:
            return QVariant(value.toBool());
    }
    return QVariant();
}

}  // namespace

QueryModel::QueryModel(db::Query* query, QObject* parent)
    : QAbstractTableModel(parent), query_(query) {
    // Reading the shape here means the views see the query's rows from the start; a null or closed
    // query gives an empty table.
    refresh();
}

void QueryModel::setQuery(db::Query* query) {
    query_ = query;
    refresh();
}

void QueryModel::refresh() {
    // The reset brackets the clearing so views drop every index before rows_ and names_ change.
    beginResetModel();
    names_.clear();
    rows_ = 0;
    if (query_ && query_->active()) {
        rows_ = query_->recordCount();
        for (int i = 0; i < query_->fieldCount(); ++i)
            names_.append(query_->fieldName(i));
    }
    endResetModel();
    // Sent after the reset so listeners see the new shape; the row is -1 when the query is closed
    // or empty.
    emit currentRowChanged(currentRow());
}

void QueryModel::rowsChanged(int first, int last) {
    // With no rows or columns, index() would give invalid indexes, so nothing is sent.
    if (rows_ == 0 || names_.isEmpty())
        return;
    // With rows_ 10: (12, -1) becomes 9..9, (3) becomes 3..9, and (5, 2) becomes 5..5, because
    // last is bounded below by first.
    first = qBound(0, first, rows_ - 1);
    last = last < 0 ? rows_ - 1 : qBound(first, last, rows_ - 1);
    emit dataChanged(index(first, 0), index(last, int(names_.size()) - 1));
}

void QueryModel::setFieldValue(int column, const db::Value& value) {
    // Raises before touching query_, so a null query never reaches the call below.
    requireQuery();
    query_->setFieldValue(column, value);
    // Only the current row is repainted, and only once the query's setFieldValue has returned.
    rowsChanged(query_->recNo(), query_->recNo());
}

void QueryModel::setFieldValue(const QString& fieldName, const db::Value& value) {
    requireQuery();
    query_->setFieldValue(fieldName, value);
    rowsChanged(query_->recNo(), query_->recNo());
}

void QueryModel::requireQuery() const {
    if (!query_)
        throw core::Error(QStringLiteral("A grade não está ligada a uma consulta."));
}

int QueryModel::currentRow() const {
    if (!query_ || !query_->active() || query_->recordCount() == 0)
        return -1;
    return query_->recNo();
}

void QueryModel::setCurrentRow(int row) {
    // Checks the query's own record count rather than rows_. Asking for the row already current
    // sends no signal.
    if (!query_ || !query_->active() || row < 0 || row >= query_->recordCount() ||
        row == query_->recNo())
        return;
    query_->setRecNo(row);
    emit currentRowChanged(row);
}

void QueryModel::cursorMoved() {
    emit currentRowChanged(currentRow());
}

QString QueryModel::fieldName(int column) const {
    return column >= 0 && column < names_.size() ? names_[column] : QString();
}

int QueryModel::fieldIndex(const QString& name) const {
    // The search ignores case; with duplicate names the first match wins.
    for (qsizetype i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const db::Value* QueryModel::cell(int row, int column) const {
    // The model's shape and the query's may differ between a change and refresh().
    if (!query_ || !query_->active() || row < 0 || column < 0 || row >= rows_ ||
        column >= names_.size() || row >= query_->recordCount() || column >= query_->fieldCount())
        return nullptr;
    return &query_->value(row, column);
}

const db::Value& QueryModel::value(int row, int column) const {
    const db::Value* v = cell(row, column);
    return v ? *v : nullValue();
}

int QueryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int QueryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(names_.size());
}

QVariant QueryModel::data(const QModelIndex& index, int role) const {
    const db::Value* v = cell(index.row(), index.column());
    if (!v)
        return QVariant();
    switch (role) {
        case Qt::DisplayRole:
            return v->toString();
        case Qt::EditRole:
            return typedValue(*v);
        case Qt::TextAlignmentRole: {
            // A null cell has no numeric type of its own, so the field's declared type decides. An
            // empty cell then lines up with the numbers in its column.
            const bool number =
                isNumber(v->type()) || (v->isNull() && isNumber(query_->fieldType(index.column())));
            return int(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
        }
        default:
            return QVariant();
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Column titles come from names_; vertical headers and other roles fall back to the base
    // class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return fieldName(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags QueryModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // ItemIsEditable is never set, so views cannot edit cells; edits go through setFieldValue.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace norva
