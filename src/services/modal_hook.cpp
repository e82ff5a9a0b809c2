#include "host/modal_hook.h"

#include <QCoreApplication>
#include <QDialog>

namespace norva::host {

int execModal(QDialog& dialog) {
    ModalEvent event(dialog);
    if (QCoreApplication* application = QCoreApplication::instance())
        QCoreApplication::sendEvent(application, &event);
    return event.handled ? event.result : dialog.exec();
}

QMessageBox::StandardButton showMessage(QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QWidget* parent) {
    QMessageBox box(icon, title, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(execModal(box));
}

}  // namespace norva::host
