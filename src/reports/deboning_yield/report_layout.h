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

// The printed layout of the deboning-yield report "ppRelatorio": the raw material of each
// operation, family and type from `relatorio`, and under each type's "Total Geral" line the
// production sub-report `ppSubReport1` over `producao` or its contract twin `ppSubReport2`
// over `producaoContrato`. The queries are not owned and are read when the report fills.
std::shared_ptr<engine::ReportDefinition> definicaoRelatorio(db::Query& relatorio,
                                                             db::Query& producao,
                                                             db::Query& producaoContrato);

// The report's page header "ppHeaderBand1" (title, filters and the two options' tick boxes;
// the filters' captions are set per run) and page footer "ppFooterBand1" (user, emission time,
// page number). Fields read from the pipeline: P_EMPRESA, P_DATA_MOVIMENTO,
// P_DATA_MOVIMENTO_FINAL, P_TABELA_MAE and NOME_USUARIO.
engine::Band cabecalhoPagina();
engine::Band rodapePagina();

// The name of a production sub-report's component, band or group in the sub-report given by
// `contrato`: the production name itself, or its contract twin's.
QString nomeGemeo(const QString& nome, bool contrato);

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
