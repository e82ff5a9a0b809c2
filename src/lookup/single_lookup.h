#pragma once

#include "db/value.h"
#include "lookup/lookup_form.h"

namespace norva {

class TDBGrid;

// A single-selection lookup over a read-only grid: the caller's statement wrapped as a
// derived table, a search on one column, ordering by a click on a column title, and the
// value of one column of the chosen row as the result.
class SingleLookupForm : public LookupForm {
    Q_OBJECT

  public:
    TDBGrid* DBGrid1;

    // Orders the statement by the clicked column (ascending) and reopens it; the search stays.
    void DBGrid1TitleClick(const QString& fieldName);

  protected:
    SingleLookupForm(const QStringList& operators, QWidget* parent);

    // Opens `lines`, fills the search panel as `Style` says and shows the dialog modally.
    // Returns field ResultField - 1 of the chosen row; null on cancel or an empty result.
    // With `hideRowid` a ROWID column stays out of the column list.
    // The dialog opens on the row whose result column holds `current`, when there is one.
    db::Value openLookup(const QStringList& lines, int ResultField, int DefaultField,
                         int DefaultOperator, pgStyle Style, bool hideRowid,
                         const db::Value& current = db::Value());

    void refreshGrid() override;
    void gridResized() override;
    void focusOnShow() override;

    // Whether B_Localiza on the tool bar is the search button (shown in word-search style).
    bool toolBarSearch_ = true;
};

}  // namespace norva
