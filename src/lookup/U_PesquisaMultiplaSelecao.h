#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "lookup/multi_lookup.h"

namespace norva {

// A lookup for one use that returns one column of every row the user ticks. The caller
// creates it, calls Open and deletes it.
class TF_PesquisaMultiplaSelecao : public MultiLookupForm {
    Q_OBJECT

  public:
    static constexpr int kPositions = 10;

    explicit TF_PesquisaMultiplaSelecao(QWidget* parent = nullptr);
    ~TF_PesquisaMultiplaSelecao() override;

    db::Query& QueryConsulta = Query;
    QWidget* Panel2;  // top panel with the selection buttons

    // Shows the rows of `SQL`, unticked, and returns column ResultField (1-based) of every
    // ticked row in display order, or of the only row when there is one; an empty list when
    // there is none. Null on cancel. The caller owns the list. DefaultField and
    // DefaultOperator preselect the search column and operator (1-based); OrderField names a
    // column for the first ordering. A rejected statement or a result wider than nine
    // columns raises.
    std::unique_ptr<QStringList> Open(const QString& SQL, int ResultField, int DefaultField,
                                      int DefaultOperator, const QString& OrderField);
};

}  // namespace norva
