#pragma once

#include <QComboBox>
#include <QElapsedTimer>
#include <functional>
#include <memory>

#include "forms/date_edit.h"
#include "forms/db_lookup_combo_box.h"
#include "report_engine/document.h"
#include "report_windows/C_Print_Form5.h"
#include "reports/deboning_yield/report_data.h"
#include "reports/deboning_yield/report_trace.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressDialog;
class QRadioButton;
class QToolButton;

namespace norva {

class TNumEdit;
class PageView;

namespace deboning_yield {
class RelatorioRendimentoDesossa;
struct ParametrosRelatorio;
}  // namespace deboning_yield

// The deboning-yield report window: company, line, period and the narrower filters, the two
// break options and the product order; Visualiza previews and Imprime prints the report.
class TF_RRendimentoDesossa : public TF_Print_Form5 {
    Q_OBJECT

  public:
    explicit TF_RRendimentoDesossa(QWidget* parent = nullptr);
    ~TF_RRendimentoDesossa() override;

    deboning_yield::RelatorioDados dados;
    db::Query& Q_Empresa = dados.Q_Empresa;
    db::Query& Q_Linha = dados.Q_Linha;
    db::Query& Q_Relatorio = dados.Q_Relatorio;
    db::Query& Q_SubRelatorio = dados.Q_SubRelatorio;
    db::Query& Q_SubRelatorioContrato = dados.Q_SubRelatorioContrato;

    QWidget* Panel1;
    QLabel* lblEmpresa;
    TDBLookupComboBox* DBLookupComboBox1;
    QLabel* lblLinhaProducao;
    TDBLookupComboBox* dblLinhaProducao;
    QLabel* lblPeriodo;
    TDateEdit* dtMovimento;
    QLabel* lblPeriodoA;
    TDateEdit* dtMovimentoFinal;
    QLabel* lblFamiliaTitulo;
    TNumEdit* nedtFamilia;
    QToolButton* btnFamilia;
    QLabel* lblFamilia;
    QLabel* lblLoteTitulo;
    TNumEdit* nedtLote;
    QToolButton* btnLote;
    QLabel* lblLote;

    QWidget* pnlRecepcao;
    QLabel* lblRecepcaoTitulo;
    TNumEdit* nedtRecepcaoProduto;
    QToolButton* btnRecepcao;
    QLabel* LblRecepcao;

    QWidget* Panel2;
    QLabel* lblOpMaeTitulo;
    TNumEdit* edtOpMae;
    QToolButton* btnOpMae;
    QLabel* lblOpMae;
    QLabel* lblOrdemProducaoTitulo;
    QPlainTextEdit* edtOrdemProducao;
    QToolButton* btnOrdemProducao;
    QLabel* lblOrdemProducao;
    QGroupBox* grbMateriaPrima;
    QCheckBox* ckQuebrarPorLinhaAbate;
    QGroupBox* grbProdutos;
    QCheckBox* ckbQuebraContratoVendaExportacao;
    QLabel* lblOrdenar;
    QRadioButton* rbPorCodigo;
    QRadioButton* rbPorOrdemAlfabetica;

    // Beside Visualiza: previews the weekly yield trend for the filters.
    ToolBarButton* B_Tendencia;

    deboning_yield::RelatorioRendimentoDesossa& ppRelatorio() { return *relatorio_; }

    // The run parameters as the controls hold them.
    deboning_yield::ParametrosRelatorio parametros();

    // Handlers.
    void FormShow(QObject* Sender) override;
    void DBLookupComboBox1CloseUp();
    void btnFamiliaClick();
    void nedtFamiliaExit();
    void nedtFamiliaKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void btnLoteClick();
    void nedtLoteExit();
    void nedtLoteKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void btnRecepcaoClick();
    void nedtRecepcaoProdutoExit();
    void nedtRecepcaoProdutoKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void btnOpMaeClick();
    void edtOpMaeExit();
    void edtOpMaeKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void btnOrdemProducaoClick();
    void edtOrdemProducaoExit();
    void edtOrdemProducaoKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void B_VisualizaClick(QObject* Sender) override;
    void B_ImprimeClick(QObject* Sender) override;

    QString MontarSqlLote();
    void CarregarFiltroOrdens();
    void CarregarOrdensRecepcao();

    // A click or Enter on a line of `viewer` opens the rows behind it, read on the run with
    // `p` the preview shows, which stays open meanwhile.
    void ligarRastreio(PageView& viewer, const deboning_yield::ParametrosRelatorio& p);

    // Where a finished document goes instead of the preview window or the printer (tests).
    using DocumentHook = std::function<void(const engine::Document&)>;
    void setPreviewHook(DocumentHook hook) { previewHook_ = std::move(hook); }
    void setPrintHook(DocumentHook hook) { printHook_ = std::move(hook); }
    // How long a run goes before its progress window shows (half a second by default).
    void setProgressDelay(int milliseconds) { progressDelay_ = milliseconds; }
    // The progress window of the run in progress; null when none shows.
    QProgressDialog* progressDialog() const { return progress_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void retranslateUi() override;

  private:
    void nomearControles();
    // Ids of the chosen company and line rows (the first row when the combo shows nothing).
    deboning_yield::Codigo empresaAtual();
    deboning_yield::Codigo linhaAtual();
    void GerarRelatorio(QObject* Sender);
    // The trend of the filters' period by week, in the preview.
    void GerarTendencia();
    // The preview of a filled document; with the run's parameters a click on a printed line
    // opens the rows behind it.
    void mostrar(const engine::Document& document,
                 const deboning_yield::ParametrosRelatorio* rastreavel = nullptr);
    // Shows or updates the progress window once the run is old enough and lets the user's
    // events through; false when the user cancelled.
    bool progresso(const QString& fase, int paginas);
    void fecharProgresso();
    // The progress and cancel of one run (report or trend), held while it reads and fills.
    class GuardaProgresso;
    // Reads the rows behind one printed line of the open run, letting the preview's events
    // through meanwhile; past the delay a progress window over `previa` offers Cancel, and
    // Esc cancels from the start. False when cancelled.
    bool lerRastreio(QWidget* previa, const deboning_yield::ParametrosRelatorio& p,
                     const QVariantMap& chave, deboning_yield::LinhasRastreio& linhas);

    std::unique_ptr<deboning_yield::RelatorioRendimentoDesossa> relatorio_;
    DocumentHook previewHook_;
    DocumentHook printHook_;
    int progressDelay_ = 500;
    QElapsedTimer relogio_;
    QProgressDialog* progress_ = nullptr;
    bool cancelado_ = false;
    QWidget* progressParent_ = nullptr;  // the window the progress window covers; null: this
    bool eventosSempre_ = false;         // events pass before the progress window shows too
    QElapsedTimer eventos_;              // since events last passed
    bool rastreando_ = false;            // a line's rows are being read
    // "All" as the descriptions show it in the language they were last set in.
    QString todasMostrada_;
    QString todosMostrado_;
};

}  // namespace norva
