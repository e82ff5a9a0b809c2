#pragma once

#include <QString>
#include <vector>

#include "db/value.h"
#include "lookup/lookup_form.h"

class QLabel;

namespace norva {

class TDBGrid;

// Orders the query of `grid` by the clicked column, ascending on the first click and
// alternating on the next ones, keeping the statement's condition and the bound parameters.
// When the reordered statement fails it shows "Erro no filtro!" and puts the previous
// statement back. A grid without a query is left alone.
void OrdenaGrid(TDBGrid* grid, const QString& fieldName);

// The first-generation lookup: the caller prepares Query itself, using the parameter
// :WordSearch wherever the search applies, and sets ResultField and WordSearch before Open.
class TF_PesquisaGlobal : public LookupForm {
    Q_OBJECT

  public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal() override;

    TDBGrid* DBGrid1;
    ToolBarButton* B_Pesquisa;
    QLabel* Label1;  // "Modo de Pesquisa:"
    QRadioButton* RadioConteudo;
    QRadioButton* RadioIniciado;
    QRadioButton* RadioFinalizado;
    QAction* Pesquisar2;  // Enter in the search box

    int ResultField = 1;
    bool WordSearch = true;

    // Shows the rows of Query and returns field ResultField (1-based) of the chosen row; null
    // on cancel. On OK every column of that row is kept for GetResults.
    db::Value Open();
    // Column `index` (1-based) of the row last accepted; null outside it.
    db::Value GetResults(int index) const;

    void B_LocalizaClick() override;  // B_PesquisaClick
    void DBGrid1TitleClick(const QString& fieldName);

  protected:
    void retranslateUi() override;
    void refreshGrid() override;
    void focusOnShow() override;

  private:
    void FormShow();
    std::vector<db::Value> Results;
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;

}  // namespace norva
