#pragma once

#include "lookup/single_lookup.h"

namespace norva {

// The lookup of the report window's code fields: a search that finds exactly one row accepts
// it at once, and a ROWID column stays out of sight.
class TF_PesquisaGlobal5 : public SingleLookupForm {
    Q_OBJECT

  public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    // Shows the rows of `SQL` and returns column ResultField (1-based) of the row the user
    // picks, in its own type; null on cancel or on an empty result. DefaultField and
    // DefaultOperator preselect the search column and operator (1-based); OrderField names a
    // column for the first ordering, empty for none. A statement the database rejects raises.
    // The dialog opens on the row whose ResultField holds `current` (the field's value).
    db::Value Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                   pgStyle Style, const QString& OrderField,
                   const db::Value& current = db::Value());

    // Hides ROWID columns after every opening.
    void QueryAfterOpen();

  protected:
    void refreshGrid() override;
};

// The shared instance created at library load.
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

}  // namespace norva
