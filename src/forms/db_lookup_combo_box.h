#pragma once

#include <QComboBox>
#include <QString>

#include "db/query.h"
#include "db/value.h"

namespace norva {

// A combo box over the rows of a query: it shows one column and is keyed by another. The row
// it selects is the query's current row; a key that is not in the list selects nothing.
class TDBLookupComboBox : public QComboBox {
    Q_OBJECT

  public:
    TDBLookupComboBox(db::Query& query, const QString& keyField, const QString& listField,
                      QWidget* parent = nullptr);

    // Re-reads the rows of the query (after it was opened again); keeps the key selected when
    // it is still there.
    void reload();
    void setKeyValue(const db::Value& key);
    db::Value keyValue() const;  // null when nothing is selected
    // Puts the query on the selected row, or on its first row when nothing is selected.
    void syncQuery();

    void showPopup() override;
    // Closing the open list is the close-up.
    void hidePopup() override;

  signals:
    void closeUp();

  private:
    db::Query& query_;
    QString keyField_;
    QString listField_;
    db::Value key_;
    bool dropped_ = false;
};

}  // namespace norva
