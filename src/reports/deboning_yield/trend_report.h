#pragma once

#include "report_engine/document.h"
#include "report_engine/report.h"
#include "reports/deboning_yield/trend_data.h"

namespace norva::deboning_yield {

// The trend's pages, A4 landscape with the report's page header and footer: for each
// operation and family a new page with a chart of the product type's real yield and weighted
// target per period (a period without production is a gap) and its variation in kilograms as
// bars, then the table of the rows by raw-material type. Captions in the active language,
// numbers in the options' (or the workstation's) format. A trend without rows prints one page
// that says so.
engine::Document documentoTendencia(const Tendencia& tendencia,
                                    const engine::FillOptions& options = {});

// The chart of one page: the "PRODUTO" rows of an operation and family, one category per
// period of the trend.
engine::ChartData graficoTendencia(const Tendencia& tendencia, const QString& operacao,
                                   const db::Value& codigoFamilia,
                                   const core::FormatSettings& settings);

// A period's label under the chart: its first day, or its month.
QString legendaPeriodo(const Tendencia& tendencia, int periodo,
                       const core::FormatSettings& settings);

}  // namespace norva::deboning_yield
