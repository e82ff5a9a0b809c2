/*
 * Fills a combo box with the listField values of a query, in row order, so an item index equals a
 * row number; keyValue, setKeyValue and syncQuery rely on this. key_ keeps the wanted key even
 * when it is not listed, so reload can select it again after the query reopens. Signal blockers
 * keep programmatic changes from emitting the combo's signals; only a list the user opened emits
 * closeUp.
 */
#include "forms/db_lookup_combo_box.h"

#include <QSignalBlocker>

namespace norva {

TDBLookupComboBox::TDBLookupComboBox(db::Query& query, const QString& keyField,
                                     const QString& listField, QWidget* parent)
    : QComboBox(parent), query_(query), keyField_(keyField), listField_(listField) {}

void TDBLookupComboBox::reload() {
    const QSignalBlocker block(this);
    clear();
    if (query_.active()) {
        // This walks the query's cursor through every row, so the cursor is left where the loop
        // ends. syncQuery puts it back on the selected row.
        for (query_.first(); !query_.eof(); query_.next())
            addItem(query_.fieldByName(listField_).toString());
    }
    setKeyValue(key_);
}

void TDBLookupComboBox::setKeyValue(const db::Value& key) {
    key_ = key;
    int found = -1;
    if (query_.active() && !key.isNull()) {
        // Keys are compared as doubles, so an integer 7 matches a stored 7.0. The first match
        // wins, and no match clears the selection through index -1.
        for (int row = 0; row < query_.recordCount() && found < 0; ++row)
            if (query_.value(row, query_.fieldIndex(keyField_)).toDouble() == key.toDouble())
                found = row;
    }
    const QSignalBlocker block(this);
    setCurrentIndex(found);
}

db::Value TDBLookupComboBox::keyValue() const {
    // Guards against an index beyond the rows when the query changed after the last reload.
    if (currentIndex() < 0 || !query_.active() || currentIndex() >= query_.recordCount())
        return db::Value();
    return query_.value(currentIndex(), query_.fieldIndex(keyField_));
}

void TDBLookupComboBox::syncQuery() {
    if (!query_.active() || query_.isEmpty())
        return;
    query_.setRecNo(currentIndex() >= 0 ? currentIndex() : 0);
}

void TDBLookupComboBox::showPopup() {
    dropped_ = true;
    QComboBox::showPopup();
}

void TDBLookupComboBox::hidePopup() {
    QComboBox::hidePopup();
    // A window hiding closes the list too; only a list the user opened closes up.
    if (!dropped_)
        return;
    dropped_ = false;
    // The user's pick becomes key_, so a later reload keeps it. With nothing picked, the old key
    // stays.
    if (currentIndex() >= 0)
        key_ = keyValue();
    emit closeUp();
}

}  // namespace norva
