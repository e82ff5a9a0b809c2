#pragma once

#include <QString>
#include <QStringList>

#include "forms/C_Form5.h"

class QPrintDialog;

namespace norva {

class TDBGrid;

// The statement `sql` ordered by one column: everything from the last line holding the
// ORDER BY marker on is dropped (with no such line, a WHERE marker line is appended), then
// the ORDER BY marker and "ORDER BY" with the name in double quotes (inner quotes doubled).
QStringList orderByStatement(const QStringList& sql, const QString& fieldName);

// A consultation window: search, details, print and chart buttons, and ordering of a data
// grid's query by a click on a column title (CliqueTitulo).
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT

  public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);
    ~TF_Consult_Form5() override;

    QWidget* ToolButton1;  // divider
    ToolBarButton* B_Localiza;
    ToolBarButton* b_detalhe;
    ToolBarButton* b_imprime;
    ToolBarButton* b_grafico;  // hidden
    // The print dialog descendants may use, made on first use.
    QPrintDialog* PrintDialog1();

    // Takes the focus away from the current control, so that its exit handling commits a
    // pending edit; the window has no focused control afterwards. Descendants call it first,
    // then search.
    virtual void B_LocalizaClick(QObject* Sender);

    // For the title click of a data grid: orders the grid's query by the clicked column's
    // field and reopens it, parameters unchanged. A failure to reopen propagates with the
    // statement already rewritten and the query closed.
    void CliqueTitulo(TDBGrid* grid, const QString& fieldName);

  private:
    QPrintDialog* printDialog_ = nullptr;
};

}  // namespace norva
