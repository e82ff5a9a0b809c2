#pragma once

#include <QString>
#include <memory>

#include "db/query.h"
#include "forms/C_Form5.h"

class QLabel;
class QTableView;

namespace norva {

class QueryModel;

namespace engine {
class Report;
}

// Lists the accounting inconsistencies the plant recorded for a failed online posting and
// prints them. Created for one accounting error and released afterwards.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT

  public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    ToolBarButton* B_Imprime;
    db::Query Q_Inconsistencia;
    QTableView* cxGrid1;
    // Row count under the grid's first column.
    QLabel* cxGrid1Footer;
    std::unique_ptr<engine::Report> Relatorio;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void B_ImprimeClick(QObject* Sender);
    void RelatorioBeforePrint(engine::Report& report);

    // Call after Q_Inconsistencia was opened or closed.
    void refreshGrid();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void retranslateUi();
    QueryModel* queryModel_;
};

}  // namespace norva
