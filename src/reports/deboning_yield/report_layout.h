#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "report_engine/definition.h"

namespace norva::db {
class Query;
}

namespace norva::deboning_yield {

// What the run's handlers touch in one production sub-report, named as the layout built it:
// `ppSubReport1` over the production query, or its contract twin `ppSubReport2`.
struct ComponentesProducao {
    bool contrato = false;
    QString subRelatorio;       // the sub-report component in the main report's type footer
    QString cabecalhoTipo;      // the output type's header band
    QString tipo;               // the output type's caption there, as the statement codes it
    QString detalhe;            // a product line
    QString rodapeGrupo;        // a group's line
    QString rodapeGrupoPai;     // a parent group's line
    QString descricaoGrupoPai;  // its description, printed once per parent group
    QString rodapeTipo;         // the output type's footer (cuts, loss, real yield)
    QString resumo;             // the sub-report's "Total Geral"

    // The parent group's line: the captions a computed group prints (its weight, average
    // weight per piece entered and yield) in place of the data and sums a measured one prints.
    struct {
        QString peso, pesoMedioPcEntrada, rendimento;
        std::vector<QString> medidos;
        QString somaPeso;  // the weight summed over the group's lines
    } grupoPai;

    // The type footer: a by-product type prints its total weight and loss yield; a product
    // type prints its cuts, their loss and its real yield (`cortes`).
    struct {
        QString legendaTotal;  // the first line's caption
        QString pesoTotal, rendimentoQuebra;
        QString quebraCortes;          // 100 % less the cuts' yield
        QString somaRendimentoCortes;  // the cuts' yield summed
        std::vector<QString> cortes;
    } tipoRodape;

    // The summary's weight (production and computed groups), its averages per piece and box,
    // and the sums of pieces and boxes they divide by.
    struct {
        QString pesoTotal, pesoMedioPc, pesoMedioCx, somaPecas, somaCaixas;
    } totalGeral;
};

// The printed layout of the deboning-yield report "ppRelatorio": the raw material of each
// operation, family and type from `relatorio`, and under each type's "Total Geral" line the
// production sub-report `ppSubReport1` over `producao` or its contract twin `ppSubReport2`
// over `producaoContrato`. The queries are not owned and are read when the report fills.
struct LayoutRelatorio {
    std::shared_ptr<engine::ReportDefinition> definicao;
    ComponentesProducao producao;
    ComponentesProducao contrato;
    const ComponentesProducao& gemeo(bool c) const { return c ? contrato : producao; }
};
LayoutRelatorio layoutRelatorio(db::Query& relatorio, db::Query& producao,
                                db::Query& producaoContrato);

// The report's page header "ppHeaderBand1" (title, filters and the two options' tick boxes;
// the filters' captions are set per run) and page footer "ppFooterBand1" (user, emission time,
// page number). Fields read from the pipeline: P_EMPRESA, P_DATA_MOVIMENTO,
// P_DATA_MOVIMENTO_FINAL, P_TABELA_MAE and NOME_USUARIO.
engine::Band cabecalhoPagina();
engine::Band rodapePagina();

// A column of the report's data laid flat, one row per printed production line: a field of
// the main query's current row (`principal`) or of the production line, its title (a source
// text of the report's translation context) and the mask its figures print with.
struct ColunaDados {
    const char* titulo;
    const char* campo;
    QString mascara;
    bool principal = false;
    bool brancoZero = false;
};

// The columns for the production sub-report, or for its contract twin.
std::vector<ColunaDados> colunasDados(bool contrato);

}  // namespace norva::deboning_yield
