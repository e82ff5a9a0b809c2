/*
 * Guards a modal form behind a comparison of the plant server's clock with the workstation's:
 * systemClocks supplies the real clocks, readClocks samples both, and execIfClocksAgree runs the
 * form or only shows a warning.
 */
#include "library_windows/clock_guard.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>

#include "forms/dispatch.h"
#include "services/modal_hook.h"
#include "shared/U_NORVA.h"

namespace norva::host {

namespace {

struct Textos {
    // Only supplies tr() under the ExibeFormulario translation context.
    Q_DECLARE_TR_FUNCTIONS(ExibeFormulario)
};

}  // namespace

Clocks systemClocks() {
    return {[] { return BuscaDataHoraServidor(); }, [] { return core::DateTime::now(); }};
}

ClockReading readClocks(const Clocks& clocks) {
    const core::DateTime server = clocks.server();
    return {server, clocks.workstation()};
}

bool execIfClocksAgree(QDialog& form, const ClockReading& reading) {
    if (clocksTooFarApart(reading.server, reading.workstation)) {
        norva::showMessage(
            QMessageBox::Warning, MessageKind::Warning,
            Textos::tr("Data/hora do servidor é muito diferente do computador local."));
        return false;
    }
    services::execModal(form);
    return true;
}

}  // namespace norva::host
