#pragma once

#include <memory>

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

}  // namespace norva::deboning_yield
