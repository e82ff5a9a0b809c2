/*
 * Implements a fixed-shape dd/MM/yyyy line edit that does its own editing instead of letting
 * QLineEdit insert and delete freely. Keys, pastes and cuts go through keyPressEvent to typeDigit,
 * typeSeparator or the blanking branch; each rewrites the ten-character text through shaped() and
 * then calls takeText, which commits only a whole valid date. finishEditing runs on Enter, on
 * focus loss and before the calendar opens: it completes short parts or puts the last date back.
 * date_ is the only date state, and commit is the single place that changes it and emits
 * dateChanged.
 */
#include "forms/date_edit.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace norva {

namespace {

// dd/MM/yyyy: the parts start at 0, 3 and 6; the separators stand at 2 and 5.
constexpr int kLength = 10;
// A blank marks a missing digit, so a partly typed date keeps every part at its fixed position.
const QChar kBlank = QLatin1Char(' ');

bool isSeparatorAt(int pos) {
    return pos == 2 || pos == 5;
}

// Position 2 (the first separator) belongs to the day and 5 to the month: 0–2 give 0, 3–5 give 3,
// and 6 or more give 6.
int partStart(int pos) {
    return pos < 3 ? 0 : pos < 6 ? 3 : 6;
}

int partLength(int start) {
    return start == 6 ? 4 : 2;
}

bool isSeparatorKey(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-');
}

QString dateText(const QDate& date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// The text in the field's shape, whatever was put in it.
QString shaped(const QString& text) {
    // Cuts to ten characters, pads with blanks, forces slashes at 2 and 5 and blanks any other
    // non-digit. For example, "1.2" becomes "1 /" and seven blanks, because the 2 stood on a
    // separator position.
    QString t = text.left(kLength).leftJustified(kLength, kBlank);
    for (int i = 0; i < kLength; ++i) {
        if (isSeparatorAt(i))
            t[i] = QLatin1Char('/');
        else if (!t.at(i).isDigit())
            t[i] = kBlank;
    }
    return t;
}

QIcon arrowIcon(const QWidget* widget) {
    // Draws the style's down arrow into a transparent 12×12 pixmap, so the trailing action looks
    // like the widget style's drop-down indicator.
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOption option;
    option.initFrom(widget);
    option.rect = pixmap.rect();
    widget->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, widget);
    return QIcon(pixmap);
}

}  // namespace

TDateEdit::TDateEdit(QWidget* parent) : QLineEdit(parent) {
    // Without input-method text or drops, characters reach the field only through keyPressEvent,
    // which keeps the shape.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false);
    setMaxLength(kLength);
    QAction* open = addAction(arrowIcon(this), QLineEdit::TrailingPosition);
    open->setObjectName(QStringLiteral("abrirCalendario"));
    connect(open, &QAction::triggered, this, &TDateEdit::showCalendar);
    // date_ starts as an invalid QDate; from here on it always holds a valid date, because setDate
    // drops invalid ones and every other commit follows a successful parse.
    setDate(QDate(2000, 1, 1));
}

void TDateEdit::setDate(const QDate& date) {
    if (!date.isValid())
        return;
    setText(dateText(date));
    commit(date);
}

void TDateEdit::commit(const QDate& date) {
    // An unchanged date emits nothing, so calling takeText after every keystroke does not repeat
    // dateChanged.
    if (date == date_)
        return;
    date_ = date;
    emit dateChanged(date_);
}

void TDateEdit::takeText() {
    // A strict parse: any blank left in the text makes it invalid, so a partial date leaves date_
    // as it was.
    const QDate typed = QDate::fromString(text(), QStringLiteral("dd/MM/yyyy"));
    if (typed.isValid())
        commit(typed);
}

void TDateEdit::finishEditing() {
    QString t = shaped(text());
    // When the text already shows the committed date, it is left untouched.
    if (t == dateText(date_))
        return;
    // A single day or month digit gets its leading zero, whether it sits left or right in its
    // part: "5 / 3/2024" becomes "05/03/2024".
    for (const int start : {0, 3}) {
        const QString part = t.mid(start, 2).trimmed();
        if (part.size() == 1)
            t.replace(start, 2, part.rightJustified(2, QLatin1Char('0')));
    }
    const QString year = t.mid(6, 4).trimmed();
    // "24" becomes "2024". A three-digit year is kept as typed and fails the parse below.
    if (year.size() == 2)
        t.replace(6, 4, QStringLiteral("20") + year);
    const QDate typed = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (typed.isValid()) {
        setText(t);
        commit(typed);
        return;
    }
    // date_ is not touched on failure; only the text goes back to it.
    QApplication::beep();
    setText(dateText(date_));
    emit rejected();
}

void TDateEdit::typeDigit(QChar digit) {
    QString t = shaped(text());
    int pos = cursorPosition();
    // Typing over a selection blanks its digits and types from its start, so a whole date typed
    // over a full selection replaces it.
    if (hasSelectedText()) {
        pos = selectionStart();
        for (int i = pos; i < selectionEnd() && i < kLength; ++i)
            if (!isSeparatorAt(i))
                t[i] = kBlank;
    }
    // A caret on a separator moves past it, so a digit always lands in a part.
    if (isSeparatorAt(pos))
        ++pos;
    if (pos >= kLength) {
        QApplication::beep();
        return;
    }
    t[pos] = digit;
    ++pos;
    // After a part's last digit the caret skips the separator: typing 1 and 5 from position 0
    // leaves the caret at 3.
    if (isSeparatorAt(pos))
        ++pos;
    setText(t);
    setCursorPosition(pos);
    takeText();
}

void TDateEdit::typeSeparator() {
    const int pos = hasSelectedText() ? selectionStart() : cursorPosition();
    const int start = partStart(pos);
    // At the start of a part the separator was already passed (or nothing was typed yet).
    if (pos == start || start == 6)
        return;
    QString t = shaped(text());
    // The part's digits up to the caret, at most two, without blanks. For example, with "5 /…" and
    // the caret at 1, "5" becomes "05" and the caret goes to 3. An empty part only moves the caret
    // on to the next part.
    const QString typed = t.mid(start, std::min(pos, start + 2) - start).remove(kBlank);
    if (!typed.isEmpty())
        t.replace(start, 2, typed.rightJustified(2, QLatin1Char('0')));
    setText(t);
    setCursorPosition(start + 3);
    takeText();
}

void TDateEdit::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is ignored, so keypad digits and keypad Enter count as plain keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Down && mods == Qt::AltModifier) ||
        (event->key() == Qt::Key_F4 && mods == Qt::NoModifier)) {
        showCalendar();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        finishEditing();
        // After the text is settled, the base class still gets Enter so its own Enter handling
        // runs.
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // The clipboard is replayed one character at a time, and other characters are dropped.
        // "5/3/24" pasted at 0 gives "05/03/24  ", which is taken only when editing finishes.
        for (const QChar c : QApplication::clipboard()->text())
            if (c.isDigit())
                typeDigit(c);
            else if (isSeparatorKey(c))
                typeSeparator();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        copy();
        // Removal goes through the blanking branch below, so the shape survives the cut.
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        keyPressEvent(&del);
        return;
    }
    // Undo and redo are swallowed, so only this method's paths change the text.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return;
    const bool plain = (mods & ~Qt::ShiftModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)) {
        QString t = shaped(text());
        int from = cursorPosition();
        int to = from;
        if (hasSelectedText()) {
            from = selectionStart();
            to = selectionEnd();
        } else if (event->key() == Qt::Key_Backspace) {
            // A Backspace just after a separator also clears the digit before it: the caret at 3
            // clears position 1. A Delete on a separator clears the digit after it.
            from = std::max(0, from - (isSeparatorAt(from - 1) ? 2 : 1));
        } else {
            to = std::min(kLength, from + (isSeparatorAt(from) ? 2 : 1));
        }
        for (int i = from; i < to; ++i)
            if (!isSeparatorAt(i))
                t[i] = kBlank;
        // Deleting never commits. The date stays the last one until editing finishes.
        setText(t);
        setCursorPosition(from);
        return;
    }
    const QString typed = event->text();
    // Other printable characters beep. Arrows, Home, Tab and shortcuts such as copy fall through
    // to the base class.
    if (plain && typed.size() == 1 && typed.at(0).isPrint()) {
        const QChar c = typed.at(0);
        if (c.isDigit())
            typeDigit(c);
        else if (isSeparatorKey(c))
            typeSeparator();
        else
            QApplication::beep();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TDateEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || hasSelectedText())
        return;
    // A plain click selects the part under the caret. The caret at 10, past the end, is clamped to
    // 9 and selects the year. A drag selection is kept.
    const int start = partStart(std::min(cursorPosition(), kLength - 1));
    setSelection(start, partLength(start));
}

void TDateEdit::focusOutEvent(QFocusEvent* event) {
    // The calendar taking the focus is no exit.
    if (event->reason() != Qt::PopupFocusReason)
        finishEditing();
    QLineEdit::focusOutEvent(event);
}

void TDateEdit::showCalendar() {
    // The calendar is created once, as a popup child. A click or an activation takes the date,
    // closes the popup and gives focus back with the popup reason.
    if (!calendar_) {
        calendar_ = new QCalendarWidget(this);
        calendar_->setObjectName(QStringLiteral("calendario"));
        calendar_->setWindowFlags(Qt::Popup);
        auto pick = [this](const QDate& date) {
            setDate(date);
            calendar_->hide();
            setFocus(Qt::PopupFocusReason);
        };
        connect(calendar_, &QCalendarWidget::clicked, this, pick);
        connect(calendar_, &QCalendarWidget::activated, this, pick);
    }
    // The text is settled first, because the calendar taking focus skips finishEditing.
    finishEditing();
    calendar_->setSelectedDate(date_);
    calendar_->adjustSize();
    // The popup opens just below the field, at its left edge, in screen coordinates.
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

}  // namespace norva
