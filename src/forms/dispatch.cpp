#include "forms/dispatch.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QtGlobal>

#include "core/error.h"
#include "services/modal_hook.h"

namespace norva {

namespace {

struct Textos {
    Q_DECLARE_TR_FUNCTIONS(ExceptionDispatch)
};

ExceptionHandler& installedHandler() {
    static ExceptionHandler handler;
    return handler;
}

// Hands one caught exception to the installed handler or to the default box. Nothing may
// leave: this runs where Qt's event loop is the caller.
void report(QObject* sender, const std::exception& e) noexcept {
    try {
        // A copy, so that a handler that replaces the handler keeps running safely.
        const ExceptionHandler handler = installedHandler();
        if (!handler) {
            showExceptionMessage(exceptionMessage(e));
            return;
        }
        try {
            handler(sender, e);
        } catch (const EAbort&) {
        } catch (const std::exception& failure) {
            showExceptionMessage(exceptionMessage(failure));
        } catch (...) {
            showExceptionMessage(Textos::tr("Erro desconhecido."));
        }
    } catch (...) {
        qCritical("norva: exception handler failed");
    }
}

}  // namespace

QString exceptionMessage(const std::exception& e) {
    return core::messageOf(e);
}

void setExceptionHandler(ExceptionHandler handler) {
    installedHandler() = std::move(handler);
}

bool hasExceptionHandler() {
    return bool(installedHandler());
}

bool dispatch(QObject* sender, const std::function<void()>& handler) noexcept {
    try {
        handler();
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception& e) {
        report(sender, e);
    } catch (...) {
        try {
            report(sender, core::Error(Textos::tr("Erro desconhecido.")));
        } catch (...) {
            qCritical("norva: unknown exception");
        }
    }
    return false;
}

void showExceptionMessage(const QString& text) noexcept {
    try {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            qCritical("%s", qPrintable(text));
            return;
        }
        QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text,
                        QMessageBox::Ok, QApplication::activeWindow());
        box.setObjectName(QStringLiteral("ExceptionMessageBox"));
        fitTitle(box);
        services::execModal(box);
    } catch (...) {
        qCritical("%s", qPrintable(text));
    }
}

QMessageBox::StandardButton showMessage(QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QWidget* parent) {
    QMessageBox box(icon, title, text, buttons, parent);
    fitTitle(box);
    return static_cast<QMessageBox::StandardButton>(services::execModal(box));
}

int widthForTitle(const QString& title) {
    // Frames draw their title in a font at least as large as the application's, often bold;
    // the icon and the three buttons take about three title heights on each side together.
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) * 6 / 5 + 6 * metrics.height() + 24;
}

void fitTitle(QMessageBox& box) {
    // A message box sizes itself to its text; a spanning spacer is the one minimum it keeps.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(widthForTitle(box.windowTitle()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace norva
