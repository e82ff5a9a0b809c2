#pragma once

// Acts as the user on the modal windows and message boxes the host layer runs through
// host::execModal. While a DialogHook lives, each such window is shown as exec() shows it but
// without a nested event loop, handed to the test's action, and closed with Rejected if the
// action left it open. The window arrives synchronously: no timer, no polling.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <functional>

#include "host/modal_hook.h"

namespace test_support {

// One window the hook ran.
struct Opened {
    QString name;  // the object name, else the class name
    bool active = false;
    bool leftOpen = false;  // the action did not close it
    // Message boxes only.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};

class DialogHook : public QObject {
  public:
    using Action = std::function<void(QDialog&)>;

    explicit DialogHook(Action action = {}) : action_(std::move(action)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~DialogHook() override {
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeEventFilter(this);
    }

    // In the order they opened; a window opened from another's action comes after it.
    QList<Opened> opened;

    // Clicks a message box's button as the user does.
    static void press(QDialog& dialog, QMessageBox::StandardButton button) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        Q_ASSERT(box && box->button(button));
        box->button(button)->click();
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != norva::host::ModalEvent::kType)
            return false;
        auto* modal = static_cast<norva::host::ModalEvent*>(event);
        modal->result = run(modal->dialog);
        modal->handled = true;
        return true;
    }

  private:
    int run(QDialog& dialog) {
        Opened seen;
        seen.name = dialog.objectName().isEmpty()
                        ? QString::fromLatin1(dialog.metaObject()->className())
                        : dialog.objectName();
        if (const auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            seen.icon = box->icon();
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.buttons = box->standardButtons();
        }
        const bool wasModal = dialog.testAttribute(Qt::WA_ShowModal);
        dialog.setAttribute(Qt::WA_ShowModal, true);
        dialog.setResult(0);
        dialog.show();
        // The platform activates a shown window through a queued event.
        QCoreApplication::processEvents();
        seen.active = QApplication::activeWindow() == &dialog;
        const qsizetype index = opened.size();
        opened.append(seen);
        if (action_)
            action_(dialog);
        if (dialog.isVisible()) {
            opened[index].leftOpen = true;
            dialog.done(QDialog::Rejected);
        }
        dialog.setAttribute(Qt::WA_ShowModal, wasModal);
        return dialog.result();
    }

    Action action_;
};

}  // namespace test_support
