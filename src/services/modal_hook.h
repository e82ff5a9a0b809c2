#pragma once

#include <QEvent>

class QDialog;

namespace norva::services {

// Sent to the application object before a modal window or message box of the library runs.
// An event filter there may run the window itself in place of exec(): it sets `result` and
// `handled`. Tests act as the user this way, also from outside the library, whose only
// visible symbols are its three exports; an event needs no shared symbol.
class ModalEvent : public QEvent {
  public:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 0x4E56);

    explicit ModalEvent(QDialog& dialog) : QEvent(kType), dialog(dialog) {}

    QDialog& dialog;
    int result = 0;
    bool handled = false;
};

// Offers `dialog` to the hook; true when the hook ran it, with its result in `result`.
bool offerModal(QDialog& dialog, int& result);

// Runs a dialog of any kind (message box, file or print dialog, a window of the library)
// modally: through the hook when one takes it, else with its own exec().
template <class Dialog>
int execModal(Dialog& dialog) {
    int result = 0;
    return offerModal(dialog, result) ? result : dialog.exec();
}

}  // namespace norva::services
