/*
 * Sets up the deboning-yield report window on the report-parameter base, with its object name and
 * window title.
 */
#include "reports/deboning_yield/U_RRendimentoDesossa.h"

namespace norva {

TF_RRendimentoDesossa::TF_RRendimentoDesossa(QWidget* parent) : TF_Print_Form5(parent) {
    setObjectName(QStringLiteral("F_RRendimentoDesossa"));
    setWindowTitle(QStringLiteral("Rendimento Desossa"));
}

TF_RRendimentoDesossa::~TF_RRendimentoDesossa() = default;

}  // namespace norva
