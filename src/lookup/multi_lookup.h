#pragma once

#include <QToolButton>

#include "lookup/check_grid.h"
#include "lookup/lookup_form.h"

namespace norva {

// A lookup whose grid has a check column over the cached rows and the buttons that tick,
// clear or invert every row. Ticks live only while the query stays open.
class MultiLookupForm : public LookupForm {
    Q_OBJECT

  public:
    lookup::CheckGrid* cxGrid1;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;

    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

  protected:
    void retranslateUi() override;
    MultiLookupForm(const QStringList& operators, int positions, QWidget* parent);

    // A panel holding the three selection buttons, for the member to place.
    QWidget* selectionButtons() const { return selectionButtons_; }
    void refreshGrid() override;

    // Grid positions beyond the result's fields are hidden; raises when the result has more
    // fields than `capacity`.
    static void requireWidth(int fields, int capacity);

  private:
    enum class Mark { All, None, Invert };
    void markRows(Mark mark);

    QWidget* selectionButtons_;
};

}  // namespace norva
