#pragma once

#include <QString>

#include "reports/deboning_yield/trend_data.h"

namespace norva::deboning_yield {

// The trend as a workbook at `path`: the sheet "Tendência" with the rows (typed cells, number
// formats) and the sheet "Gráficos" with, per operation, family and raw-material type, its
// product type's real and weighted yields by period (blank where the period had none) and a
// native line chart of them. The file is replaced only when complete; raises core::Error.
void gravarLivroTendencia(const Tendencia& tendencia, const QString& path);

}  // namespace norva::deboning_yield
