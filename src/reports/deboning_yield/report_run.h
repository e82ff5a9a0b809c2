#pragma once

#include <QString>
#include <memory>
#include <utility>

#include "core/format_settings.h"
#include "report_engine/report.h"
#include "reports/deboning_yield/report_data.h"
#include "reports/deboning_yield/report_layout.h"

// The deboning-yield report as one object that the report window and the command-line tool
// both drive: the run parameters, the report with its layout, and the band handlers that
// re-query the production sub-report and compute the lines of groups whose weight is not
// measured.
namespace norva::deboning_yield {

// What the handlers read from the report window, as one plain value.
struct ParametrosRelatorio {
    Filtros filtros;         // company and line rows, dates, codes, options, product order
    QString descricaoLinha;  // DESCRICAO of the chosen line row
    QString lblFamilia = QStringLiteral("<Todas>");
    QString lblLote = QStringLiteral("<Todos>");
    bool recepcaoVisivel = false;  // the company relates receptions to orders
    double recepcaoProduto = 0;
    QString lblRecepcao = QStringLiteral("<Todos>");
    QString lblOpMae = QStringLiteral("<Todas>");
    QString ordemProducao;  // the order list, one order per line
    QString lblOrdemProducao = QStringLiteral("<Todas>");
    bool quebraContrato = false;  // print the contract sub-report
};

// Fills the captions and rows the window would show for the codes in `p`, reading the
// database as the window's exit handlers do: the company row (its weighting method; raises
// when the company is not in the company list), the line row (line 0 when the line is not
// among the company's), the family, lot, reception and mother-order descriptions ("<Todas>" /
// "<Todos>" for 0, empty for an unknown code), the reception panel's visibility and, when the
// order list is empty, the orders of the reception or of the mother order.
void completarParametros(ParametrosRelatorio& p);

class RelatorioRendimentoDesossa {
  public:
    explicit RelatorioRendimentoDesossa(RelatorioDados& dados);
    ~RelatorioRendimentoDesossa();
    RelatorioRendimentoDesossa(const RelatorioRendimentoDesossa&) = delete;
    RelatorioRendimentoDesossa& operator=(const RelatorioRendimentoDesossa&) = delete;

    engine::Report& ppRelatorio() { return *report_; }
    const ParametrosRelatorio& parametros() const { return parametros_; }

    // The data side of a run: the production-order filter, the main query, the production
    // query (or its contract variant) for the first raw-material group, the two tick boxes
    // and the slaughter-line bands. A failure closes what it opened and propagates.
    void preparar(const ParametrosRelatorio& parametros);

    // Fills the pages. The document says it is this report, of the run's company and period,
    // by the run's user, and carries the printed production lines as the table "Dados". The
    // queries stay open; fecharConsultas() closes them.
    engine::Document gerar(const engine::FillOptions& options = {});

    // preparar, gerar and fecharConsultas, the queries closed whatever happens.
    engine::Document executar(const ParametrosRelatorio& parametros,
                              const engine::FillOptions& options = {});

    void fecharConsultas();

    // Band handlers.
    void ppRelatorioBeforePrint();
    void ppHeaderBand1BeforePrint();
    void ppGroupHeaderBand4BeforePrint();
    void ppDetailBand3BeforePrint();
    void ppDetailBand2BeforePrint();
    void ppGroupFooterBand7BeforePrint();
    void ppGroupFooterBand9BeforePrint();
    void ppGroupFooterBand5BeforePrint();
    void ppGroupFooterBand8BeforePrint();
    void ppdbGrupoPaiPrint();
    void ppdbGrupoPaiContratoPrint();
    void ppGroupFooterBand1BeforePrint();
    void ppGroupFooterBand3BeforePrint();
    void ppSummaryBand3BeforePrint();
    void ppSummaryBand2BeforePrint();

    // Running totals of one sub-report run (read by tests).
    double pesoTotalGrupoPadrao() const { return PesoTotalGrupoPadrao; }
    double pesoTotalSubProduto() const { return PesoTotalSubProduto; }
    double rendimentoQuebra() const { return RendimentoQuebra; }

  private:
    struct Twin;
    static const Twin& twin(bool contrato);
    void grupoPaiLinha(const Twin& t);
    void grupoPaiAcumula(const Twin& t);
    void rodapeTipo(const Twin& t);
    void resumo(const Twin& t);
    void ocultaComputadas(const Twin& t, const QString& band);
    QString fmt(const QString& mask, double value) const;
    void legenda(const QString& name, const QString& mask, double value);
    void iniciaDados();
    void linhaDados(bool contrato);

    RelatorioDados& dados_;
    ParametrosRelatorio parametros_;
    std::unique_ptr<engine::Report> report_;
    core::FormatSettings fs_;
    QString empresa_;  // the header's company and the footer's user, for the document
    QString usuario_;
    std::vector<ColunaDados> colunasDados_;
    engine::DataTable dadosImpressos_;

    double PesoTotalGrupoPadrao = 0;
    double PesoTotalSubProduto = 0;
    double RendimentoQuebra = 0;
};

// Weight and yield of a difference group: the entry weight less production and the weight
// computed so far, never below zero; the percentage is 0 when nothing is left or nothing
// entered.
std::pair<double, double> diferencaGrupo(double pesoEntrada, double pesoProducao,
                                         double pesoComputado);

// x × 100 rounded to the nearest integer, ties to even, divided by 100.
double round2(double x);

}  // namespace norva::deboning_yield
