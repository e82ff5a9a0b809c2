#pragma once

#include <QEvent>
#include <QMessageBox>
#include <QString>

class QDialog;
class QWidget;

namespace norva::host {

// Sent to the application object before one of the host layer's modal windows or message
// boxes runs. An event filter there may run the window itself in place of exec(): it sets
// `result` and `handled`. Tests act as the user this way, also from outside the library,
// whose only visible symbols are its three exports; an event needs no shared symbol.
class ModalEvent : public QEvent {
  public:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 0x4E56);

    explicit ModalEvent(QDialog& dialog) : QEvent(kType), dialog(dialog) {}

    QDialog& dialog;
    int result = 0;
    bool handled = false;
};

// Runs `dialog` modally: through the hook when one takes it, else with exec().
int execModal(QDialog& dialog);

// A message box run through execModal; the button the user chose.
QMessageBox::StandardButton showMessage(QMessageBox::Icon icon, const QString& title,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QWidget* parent = nullptr);

}  // namespace norva::host
