#include "forms/dispatch.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QtGlobal>

#include "core/error.h"
#include "services/modal_hook.h"

namespace norva {

namespace {

struct Textos {
    Q_DECLARE_TR_FUNCTIONS(ExceptionDispatch)
};

struct Mensagens {
    Q_DECLARE_TR_FUNCTIONS(norva::Mensagens)
};

// A message box that, once it has taken its final size, sits centred over its window. Qt
// places a dialog before a message box sizes itself, and a window never shown stands at the
// screen's corner, so neither can be left to place it.
class CentredMessageBox : public QMessageBox {
  public:
    CentredMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
                      QWidget* anchor)
        : QMessageBox(icon, title, text, buttons, anchor), anchor_(anchor) {}

  protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (!anchor_ || !anchor_->isVisible())
            return;
        // The window manager frames the box only later: it gets the frame its window has.
        const QRect over = anchor_->frameGeometry();
        const QRect inner = anchor_->geometry();
        const QMargins frame(inner.left() - over.left(), inner.top() - over.top(),
                             over.right() - inner.right(), over.bottom() - inner.bottom());
        QRect box(QPoint(), size().grownBy(frame));
        box.moveCenter(over.center());
        if (const QScreen* screen = anchor_->screen()) {
            // On the window's screen, the title bar within reach.
            const QRect room = screen->availableGeometry();
            box.moveLeft(
                qBound(room.left(), box.left(), qMax(room.left(), room.right() - box.width())));
            box.moveTop(
                qBound(room.top(), box.top(), qMax(room.top(), room.bottom() - box.height())));
        }
        setGeometry(QRect(box.topLeft() + QPoint(frame.left(), frame.top()), size()));
    }

  private:
    QPointer<QWidget> anchor_;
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
        CentredMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                              text, QMessageBox::Ok, messageAnchor(nullptr));
        box.setObjectName(QStringLiteral("ExceptionMessageBox"));
        fitTitle(box);
        services::execModal(box);
    } catch (...) {
        qCritical("%s", qPrintable(text));
    }
}

QString messageTitle(MessageKind kind) {
    switch (kind) {
        case MessageKind::Done:
            return Mensagens::tr(".:: Processo Concluído ::.");
        case MessageKind::Warning:
            break;
    }
    return Mensagens::tr(".:: Advertência ::.");
}

QWidget* messageAnchor(QWidget* widget) {
    // A window that is not shown (a helper form a dialog owns) hands over to its opener.
    for (QWidget* w = widget ? widget->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w->isVisible())
            return w;
    }
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QMessageBox::StandardButton showMessage(QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QWidget* parent) {
    CentredMessageBox box(icon, title, text, buttons, messageAnchor(parent));
    fitTitle(box);
    return static_cast<QMessageBox::StandardButton>(services::execModal(box));
}

QMessageBox::StandardButton showMessage(QMessageBox::Icon icon, MessageKind kind,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QWidget* parent) {
    return showMessage(icon, messageTitle(kind), text, buttons, parent);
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
