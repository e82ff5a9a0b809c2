#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "lookup/multi_lookup.h"

class QCheckBox;

namespace norva {

// Parameters of a TF_PesquisaGlobal5Report lookup; back to these defaults after every use.
struct TParametrosPesquisa {
    QString Sql;
    int ResultField = 1;      // multi-selection: 1-based position after SEL of the returned column
    int DefaultField = 2;     // 1-based preselected search column
    int DefaultOperator = 3;  // 1-based preselected operator (3 = "Contendo")
    QString nomeCampoAtivo;   // upper-case name of the active-flag column; empty = detect
    pgStyle Style = pgWordSearch;  // kept for callers; the search panel is always shown
    bool utilizaMultiplasSelecao = false;
    bool EscondeCheckAtivoInativo = false;
    // The caller's field value: the dialog opens on the row whose returned column holds it.
    db::Value valorAtual;
};

// The lookup that returns a list: every column of the chosen row, or, in multi-selection
// mode, one column of every ticked row. Rows carrying an active flag are filtered by the
// "Ativos" / "Inativos" boxes and drawn red when not active.
class TF_PesquisaGlobal5Report : public MultiLookupForm {
    Q_OBJECT

  public:
    static constexpr int kPositions = 11;
    static constexpr int kCheckPosition = 0;   // grdColunSelecionado
    static constexpr int kAtivoPosition = 10;  // grdAtivo

    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    QWidget* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QWidget* pnlMultiplasSelecao;

    // Runs parametrosPesquisa (searching once on show) and returns the list the user accepts,
    // owned by the caller; null on cancel, on close and on any failure. The parameters are
    // back at their defaults afterwards.
    std::unique_ptr<QStringList> Open();

    void LimpaParametros();
    // The caller's statement wrapped as the derived table T, with the two anchors; the query
    // is left closed.
    void MontaSQL();

    void B_LocalizaClick() override;
    void chkAtivosClick();
    void chkInativosClick();
    void cxGrid1DBTableView1DblClick();

    // The text colour of a row that is not selected.
    QColor rowColor(int row) const;

  protected:
    void retranslateUi() override;
    void focusOnShow() override;
    void afterSearchStatement() override;
    void beforeSearch() override;

  private:
    std::unique_ptr<QStringList> resultList() const;

    bool ativoShown_ = false;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

}  // namespace norva
