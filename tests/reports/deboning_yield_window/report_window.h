#pragma once

#include <QDate>
#include <memory>

#include "forms/date_edit.h"
#include "reports/deboning_yield_window/U_RRendimentoDesossa.h"

// The report window as the user opens it for November 2026: created, shown, the period typed.
// Its progress window waits a minute, so that no run shows it unless a test asks.
inline std::unique_ptr<norva::TF_RRendimentoDesossa> abrir() {
    auto w = std::make_unique<norva::TF_RRendimentoDesossa>();
    w->setProgressDelay(60000);
    w->runFormCreate();
    w->show();
    w->dtMovimento->setDate(QDate(2026, 11, 1));
    w->dtMovimentoFinal->setDate(QDate(2026, 11, 30));
    return w;
}
