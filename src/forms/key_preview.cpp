/*
 * Gives a window a first look at every key press meant for it, before its focused control sees it.
 * An application-wide event filter calls the handler, which may keep the character, swallow it by
 * setting it to null, or replace it; a replacement is resent as a new key event. The handler runs
 * through dispatch, so an exception swallows the key. focusNextControl and enterKeyNavigation are
 * helpers for such a handler: Enter moves focus like Tab, except in grids and multi-line or item
 * views. replaying_ and movingFocus keep the filter from previewing keys it sends itself.
 */
#include "forms/key_preview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "forms/db_grid.h"
#include "forms/dispatch.h"

namespace norva {

namespace {

// Set while focusNextControl's Tab is on its way, which no window previews.
bool movingFocus = false;

// Printable characters map to their upper-case code ('a' gives Key_A). Other control characters
// give Key_unknown.
int keyCodeOf(QChar c) {
    switch (c.unicode()) {
        case '\r':
            return Qt::Key_Return;
        case '\b':
            return Qt::Key_Backspace;
        case '\t':
            return Qt::Key_Tab;
        case 0x1b:
            return Qt::Key_Escape;
        default:
            return c.unicode() >= 0x20 ? c.toUpper().unicode() : int(Qt::Key_unknown);
    }
}

}  // namespace

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), window_(window), handler_(std::move(handler)) {
    // The filter sits on the application, because key presses go to the focused control, not to
    // the window.
    QCoreApplication::instance()->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses for widgets in this window are looked at, and never the filter's own
    // replays or the helper's Tab.
    if (event->type() != QEvent::KeyPress || replaying_ || movingFocus || !window_ ||
        !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != window_)
        return false;
    // A key climbs from the focused control to its parents; the window looks at it once, on
    // its way into the control.
    QWidget* first = QApplication::focusWidget();
    if (!first || first->window() != window_)
        first = window_;
    if (widget != first)
        return false;

    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const bool control = keyEvent->modifiers() & Qt::ControlModifier;
    QChar key;
    // Enter becomes CR (13) and Ctrl+Enter becomes LF (10). Keys without text, such as arrows or
    // F-keys, are not previewed.
    if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter)
        key = control ? QChar(10) : QChar(13);
    else if (!keyEvent->text().isEmpty())
        key = keyEvent->text().at(0);
    else
        return false;

    const QChar original = key;
    QWidget* window = window_;
    // A failing or aborting handler swallows the key.
    if (!dispatch(window, [&] { handler_(window, key); }))
        return true;
    if (key.isNull())
        return true;
    if (key == original)
        return false;
    // The handler put another character in place of the typed one.
    QKeyEvent replaced(QEvent::KeyPress, keyCodeOf(key), keyEvent->modifiers(), QString(key),
                       keyEvent->isAutoRepeat());
    replaying_ = true;
    QCoreApplication::sendEvent(widget, &replaced);
    replaying_ = false;
    return true;
}

void focusNextControl(QWidget* window) {
    // A Tab sent to the window moves focus along its tab chain.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    movingFocus = true;
    QCoreApplication::sendEvent(window, &tab);
    movingFocus = false;
}

void enterKeyNavigation(QWidget* window, QChar& key) {
    // Only plain Enter navigates; Ctrl+Enter (LF) passes through untouched.
    if (key != QChar(13))
        return;
    QWidget* control = window->focusWidget();
    if (control && control->parentWidget()) {
        // A scroll area's viewport stands for the area.
        auto* area = qobject_cast<QAbstractScrollArea*>(control->parentWidget());
        if (area && area->viewport() == control)
            control = area;
    }
    if (auto* grid = qobject_cast<TDBGrid*>(control)) {
        // The key is left as it is, so the grid also receives the Enter.
        grid->selectNextColumn();
        return;
    }
    if (qobject_cast<QPlainTextEdit*>(control) || qobject_cast<QTextEdit*>(control) ||
        qobject_cast<QAbstractItemView*>(control))
        return;
    // Clearing the key swallows the Enter once focus has moved on.
    key = QChar();
    focusNextControl(window);
}

}  // namespace norva
