#pragma once

#include <QString>
#include <memory>
#include <utility>

#include "core/format_settings.h"
#include "report_engine/report.h"
#include "reports/deboning_yield/report_captions.h"
#include "reports/deboning_yield/report_data.h"
#include "reports/deboning_yield/report_layout.h"

// The deboning-yield report as one object that the report window and the command-line tool
// both drive: the run parameters, the report with its layout, and the band handlers that
// re-query the production sub-report and compute the lines of groups whose weight is not
// measured.
namespace norva::deboning_yield {

// What the handlers read from the report window, as one plain value: codes and options. The
// captions of the codes are read for each run (report_captions.h).
struct ParametrosRelatorio {
    Filtros filtros;  // company and line rows, dates, codes, options, product order
    Codigo recepcaoProduto = 0;
    // The order list as it was entered, one order per line, for the page header's caption;
    // the run reads filtros.ordens. Blank: the orders print as numbers.
    QString textoOrdens;
    bool quebraContrato = false;  // print the contract sub-report
};

// Completes the codes in `p` as the window's controls would hold them, reading the database
// as the window does: the company row (its weighting method; raises when the company is not
// in the company list), the line row (line 0 when the line is not among the company's) and,
// when the filters' order list is empty, the orders of the reception (where the company relates
// receptions to orders) or of the mother order.
void completarParametros(ParametrosRelatorio& p);

// What the main query's header columns hold for these filters, for a run that found no row:
// the page header still names the company, the period and the mother order, the footer the user.
void cabecalhoSemLinhas(engine::Report& report, const Filtros& filtros);

// The filters' captions of the page header "ppHeaderBand1" (line, family, lot, reception,
// order list), for the parameters of a run and their captions.
void legendasCabecalho(engine::Report& report, const ParametrosRelatorio& parametros,
                       const Legendas& legendas);

class RelatorioRendimentoDesossa {
  public:
    explicit RelatorioRendimentoDesossa(RelatorioDados& dados);
    ~RelatorioRendimentoDesossa();
    RelatorioRendimentoDesossa(const RelatorioRendimentoDesossa&) = delete;
    RelatorioRendimentoDesossa& operator=(const RelatorioRendimentoDesossa&) = delete;

    engine::Report& ppRelatorio() { return *report_; }
    const ParametrosRelatorio& parametros() const { return parametros_; }
    // The captions of the run being prepared or filled.
    const Legendas& legendas() const { return legendas_; }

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

    // What the handlers touch in the production sub-report or its contract twin.
    const ComponentesProducao& componentes(bool contrato) const { return layout_.gemeo(contrato); }

    // What the parent-group lines of the production sub-report printing have added up so far,
    // for its by-product type footer and its summary, which starts it again.
    struct TotaisProducao {
        // The weight of the computed groups: a yield group's yield of the entry weight, a
        // difference group's entry weight less production and the groups computed before it.
        double pesoGruposComputados = 0;
        // The weight summed over the lines of the by-product groups.
        double pesoSubProdutos = 0;
        // The loss yield: the computed groups' yields and the by-product groups' yields,
        // each rounded to two decimals.
        double rendimentoQuebra = 0;
    };
    const TotaisProducao& totais() const { return totais_; }

  private:
    void grupoPaiLinha(const ComponentesProducao& k);
    void grupoPaiAcumula(const ComponentesProducao& k);
    void rodapeTipo(const ComponentesProducao& k);
    void resumo(const ComponentesProducao& k);
    void ocultaComputadas(const ComponentesProducao& k, const QString& band);
    void registrarChavesDados();
    int runDaLinha() const;
    QString fmt(const QString& mask, double value) const;
    void legenda(const QString& name, const QString& mask, double value);
    void iniciaDados();
    void linhaDados(bool contrato);

    RelatorioDados& dados_;
    ParametrosRelatorio parametros_;
    Legendas legendas_;
    LayoutRelatorio layout_;
    std::unique_ptr<engine::Report> report_;
    core::FormatSettings fs_;
    QString empresa_;  // the header's company and the footer's user, for the document
    QString usuario_;
    std::vector<ColunaDados> colunasDados_;
    engine::DataTable dadosImpressos_;

    std::vector<int> runs_;  // of each row of the main query (numerarRuns)
    int runAtual_ = 0;       // of the production lines printing
    TotaisProducao totais_;
};

// Weight and yield of a difference group: the entry weight less production and the weight
// computed so far, never below zero; the percentage is 0 when nothing is left or nothing
// entered.
std::pair<double, double> diferencaGrupo(double pesoEntrada, double pesoProducao,
                                         double pesoComputado);

// x × 100 rounded to the nearest integer, ties to even, divided by 100.
double round2(double x);

}  // namespace norva::deboning_yield
