/*
 * Gives the application's event filters one chance to run a library dialog themselves before the
 * caller falls back to exec().
 */
#include "services/modal_hook.h"

#include <QCoreApplication>

namespace norva::services {

bool offerModal(QDialog& dialog, int& result) {
    ModalEvent event(dialog);
    if (QCoreApplication* application = QCoreApplication::instance())
        QCoreApplication::sendEvent(application, &event);
    if (event.handled)
        result = event.result;
    return event.handled;
}

}  // namespace norva::services
