#pragma once

// Acts as the user on the modal windows and message boxes the library runs through
// services::execModal. While a DialogHook lives, each such window is shown as exec() shows it but
// without a nested event loop, handed to the test's action, and closed with Rejected if the
// action left it open. The window arrives synchronously: no timer, no polling.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <functional>

#include "services/modal_hook.h"

namespace test_support {

// One window the hook ran.
struct Opened {
    QString name;  // the object name, else the class name
    bool active = false;
    bool leftOpen = false;  // the action did not close it
    // Message boxes only.
    bool messageBox = false;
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

    // The message boxes among them.
    QList<Opened> messages() const {
        QList<Opened> boxes;
        for (const Opened& o : opened)
            if (o.messageBox)
                boxes << o;
        return boxes;
    }
    QStringList messageTexts() const {
        QStringList texts;
        for (const Opened& o : messages())
            texts << o.text;
        return texts;
    }

    // Answers message boxes in turn with `answers`, then with OK where the box offers it, else
    // No; any other window goes to `others`.
    static Action answering(QList<QMessageBox::StandardButton> answers, Action others = {}) {
        return [answers, others](QDialog& dialog) mutable {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (!box) {
                if (others)
                    others(dialog);
                return;
            }
            QMessageBox::StandardButton answer = QMessageBox::No;
            if (!answers.isEmpty())
                answer = answers.takeFirst();
            // A box without the scripted button (a message where a question was expected)
            // takes OK.
            if (!box->button(answer) && box->button(QMessageBox::Ok))
                answer = QMessageBox::Ok;
            press(dialog, answer);
        };
    }

    // Clicks a message box's button as the user does; a button the box lacks is a test's
    // mistake: it is reported and the box closed as cancelled.
    static void press(QDialog& dialog, QMessageBox::StandardButton button) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        if (!box || !box->button(button)) {
            qWarning("DialogHook: %s has no button %d", qPrintable(dialog.objectName()),
                     int(button));
            dialog.reject();
            return;
        }
        box->button(button)->click();
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != norva::services::ModalEvent::kType)
            return false;
        auto* modal = static_cast<norva::services::ModalEvent*>(event);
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
            seen.messageBox = true;
            seen.icon = box->icon();
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.buttons = box->standardButtons();
        }
        QWidget* const before = QApplication::activeWindow();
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
        // The window under a closed modal one is active again, as the platform makes it.
        if (before && before != &dialog && before->isVisible()) {
            QApplication::setActiveWindow(before);
            QCoreApplication::processEvents();
        }
        return dialog.result();
    }

    Action action_;
};

}  // namespace test_support
