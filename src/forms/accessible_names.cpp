#include "forms/accessible_names.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

namespace norva {

namespace {

// The name this file last gave a widget; a different name was set by its window.
constexpr char kDerived[] = "norvaDerivedAccessibleName";

// A caption as read aloud: without the '&' of its Alt key ("&&" is a real ampersand) and
// without a trailing colon.
QString spoken(QString text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
                out += QLatin1Char('&'), ++i;
            continue;
        }
        out += text[i];
    }
    out = out.simplified();
    if (out.endsWith(QLatin1Char(':')))
        out.chop(1);
    return out.trimmed();
}

// A caption that says something: "..." or "<" on a button names nothing.
bool telling(const QString& text) {
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

QString derivedName(QWidget* control, QWidget* window) {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        const QString caption = spoken(button->text());
        if (telling(caption))
            return caption;
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->buddy() == control) {
            const QString caption = spoken(label->text());
            if (telling(caption))
                return caption;
        }
    }
    const QString hint = spoken(control->toolTip());
    if (telling(hint))
        return hint;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        const QString placeholder = spoken(edit->placeholderText());
        if (telling(placeholder))
            return placeholder;
    }
    return QString();
}

// A widget the user operates, as opposed to a label or a panel.
bool isControl(const QWidget* widget) {
    if (!widget || widget->isWindow())
        return false;
    if (qobject_cast<const QScrollBar*>(widget))
        return false;
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) ||
           // A page view and the like: a scrolling area the user reads with the keyboard.
           (qobject_cast<const QAbstractScrollArea*>(widget) &&
            widget->focusPolicy() != Qt::NoFocus);
}

// Whether `widget` is a part of another control.
bool insideControl(const QWidget* widget, const QWidget* window) {
    for (const QWidget* p = widget->parentWidget(); p && p != window; p = p->parentWidget())
        if (isControl(p))
            return true;
    return false;
}

}  // namespace

void nameControls(QWidget* root) {
    if (!root)
        return;
    QWidget* window = root->window();
    for (QWidget* control : root->findChildren<QWidget*>()) {
        if (control->window() != window || !isControl(control) || insideControl(control, window))
            continue;
        const QString current = control->accessibleName();
        const QString derived = control->property(kDerived).toString();
        if (!current.isEmpty() && current != derived)
            continue;  // the window's own
        const QString name = derivedName(control, window);
        control->setAccessibleName(name);
        control->setProperty(kDerived, name);
    }
}

}  // namespace norva
