#include "forms/NumEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include "core/format_float.h"
#include "core/format_settings.h"
#include "forms/dispatch.h"

namespace norva {

namespace {

// QLineEdit keeps its text this far inside the contents rectangle; the unfocused painting
// uses the same room so the text does not jump when the focus comes or goes.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

QChar decimalSeparator() {
    return core::formatSettings().decimalSeparator;
}

QString displayMask(bool grouped, int decimals) {
    QString mask = grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0) {
        mask += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    }
    return mask;
}

// What a key press types, as an edit box sees characters: Ctrl+letter gives the control
// characters 1-26 (Ctrl+C 3, Ctrl+V 22, Ctrl+X 24), Backspace 8 (Ctrl+Backspace 127).
struct TypedKey {
    enum class Kind { Characters, NotTyping, Nothing } kind = Kind::NotTyping;
    QString characters;
};

TypedKey typedKey(const QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) {
        return {};  // the edit box selects its text; Ctrl+A types nothing
    }
    const Qt::KeyboardModifiers mods =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods & (Qt::AltModifier | Qt::MetaModifier)) {
        return {};  // menu accelerators and the like
    }
    const int key = event->key();
    if (key == Qt::Key_Backspace) {
        return {TypedKey::Kind::Characters,
                QString(QChar((mods & Qt::ControlModifier) ? numedit_key::Delete
                                                           : numedit_key::Backspace))};
    }
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint();
    if (mods & Qt::ControlModifier) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z) {
            return {TypedKey::Kind::Characters, QString(QChar(char16_t(key - Qt::Key_A + 1)))};
        }
        // Ctrl+digit and friends type nothing; editing shortcuts such as Ctrl+Left stay.
        return {printable ? TypedKey::Kind::Nothing : TypedKey::Kind::NotTyping, QString()};
    }
    if (!printable) {
        return {};  // navigation, Delete, Enter, Tab, Escape, function keys
    }
    return {TypedKey::Kind::Characters, text};
}

}  // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Every character must pass the key filters: no composed input and no dropped text.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false);
}

TNumEdit::~TNumEdit() = default;

double TNumEdit::TextoParaValor(const QString& text, const QString& componentName) {
    return numEditValue(text, decimalSeparator(), componentName);
}

double TNumEdit::Value() const {
    return TextoParaValor(text(), objectName());
}

void TNumEdit::SetValue(double value) {
    setText(core::formatFloat(displayMask(false, FDecimals), value));
    selectAllIfFocused();
    update();
}

void TNumEdit::SetDecimals(quint8 decimals) {
    const double value = Value();
    FDecimals = decimals;
    setText(core::formatFloat(displayMask(false, FDecimals), value));
    selectAllIfFocused();
    update();
}

void TNumEdit::SetAlignment(TAlignment alignment) {
    if (alignment == FAlignment) {
        return;
    }
    FAlignment = alignment;
    Qt::Alignment horizontal = Qt::AlignRight;
    if (alignment == taLeftJustify) {
        horizontal = Qt::AlignLeft;
    } else if (alignment == taCenter) {
        horizontal = Qt::AlignHCenter;
    }
    QLineEdit::setAlignment(horizontal | Qt::AlignVCenter);
    selectAllIfFocused();
    update();
}

void TNumEdit::SetShowSeparator(bool show) {
    if (show != FShowSeparator) {
        FShowSeparator = show;
        update();
    }
}

QString TNumEdit::FixedText() const {
    return core::formatFloat(displayMask(false, FDecimals), Value());
}

QString TNumEdit::NumberText() const {
    return core::formatFloat(displayMask(true, FDecimals), Value());
}

bool TNumEdit::ValidaFaixa() const {
    if (FMaxValue == 0 && FMinValue == 0) {
        return true;
    }
    const double value = Value();
    return FMinValue <= value && value <= FMaxValue;
}

int TNumEdit::selStart() const {
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

int TNumEdit::selLength() const {
    return hasSelectedText() ? selectionLength() : 0;
}

void TNumEdit::selectAllIfFocused() {
    if (hasFocus()) {
        selectAll();
    }
}

void TNumEdit::beep() {
    QApplication::beep();
    emit beeped();
}

// ---- keys -------------------------------------------------------------------------------

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    dispatch(this, [&] { handleKeyPress(event); });
}

void TNumEdit::handleKeyPress(QKeyEvent* event) {
    int key = event->key();
    emit OnKeyDown(key, event->modifiers());
    if (key == 0) {
        event->accept();
        return;
    }
    const TypedKey typed = typedKey(event);
    if (typed.kind == TypedKey::Kind::NotTyping || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    for (QChar c : typed.characters) {
        emit OnKeyPress(c);
        const NumEditKeyResult result = numEditKey(editState(), c, keyOptions());
        applyState(result.staged);
        deliverKey(result);
    }
}

NumEditState TNumEdit::editState() const {
    return {text(), selStart(), selLength()};
}

NumEditOptions TNumEdit::keyOptions() const {
    NumEditOptions options;
    options.decimals = FDecimals;
    options.decimalSeparator = decimalSeparator();
    options.maxLength = maxLength();
    options.componentName = objectName();
    options.fits = [this](const QString& candidate) { return fitsWidth(candidate); };
    return options;
}

// The filters' own edits: a new text places the caret and drops the selection.
void TNumEdit::applyState(const NumEditState& state) {
    if (state.text != text()) {
        setText(state.text);
    }
    if (state.selLength > 0) {
        if (selStart() != state.selStart || selLength() != state.selLength) {
            setSelection(state.selStart, state.selLength);
        }
    } else if (hasSelectedText() || cursorPosition() != state.selStart) {
        setCursorPosition(state.selStart);
    }
}

// The key that survived the filters reaches the edit box.
void TNumEdit::deliverKey(const NumEditKeyResult& result) {
    using Action = NumEditKeyResult::Action;
    switch (result.action) {
        case Action::None:
            return;
        case Action::Beep:
            beep();
            return;
        case Action::Insert:
            insert(QString(result.key));
            return;
        case Action::Backspace:
            backspace();
            return;
        case Action::Copy:
            copy();
            return;
        case Action::Paste:
            paste();
            return;
        case Action::Cut:
            cut();
            return;
    }
}

// The box does not scroll sideways: a character that would not fit in the visible width is
// refused.
bool TNumEdit::fitsWidth(const QString& candidate) const {
    if (!isVisible()) {
        return true;
    }
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                               .marginsRemoved(textMargins());
    const int lineWidth = contents.width() - 2 * kHorizontalMargin;
    const int used = qRound(QFontMetricsF(font()).horizontalAdvance(candidate)) + 1;
    return used <= lineWidth;
}

// ---- focus and mouse --------------------------------------------------------------------

void TNumEdit::focusInEvent(QFocusEvent* event) {
    dispatch(this, [&] { handleFocusIn(event); });
}

void TNumEdit::handleFocusIn(QFocusEvent* event) {
    const bool entering = !entered_;
    if (entering) {
        entered_ = true;
        setText(FixedText());
    }
    QLineEdit::focusInEvent(event);
    if (!entering) {
        return;  // back from another window or a popup, or kept after a failed exit
    }
    clickEntry_ = event->reason() == Qt::MouseFocusReason;
    QPointer<TNumEdit> self(this);
    emit OnEnter();
    if (self) {
        selectAll();
    }
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    dispatch(this, [&] { handleFocusOut(event); });
}

void TNumEdit::handleFocusOut(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    clickEntry_ = false;
    const Qt::FocusReason reason = event->reason();
    if (!entered_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        update();
        return;
    }
    if (!isVisible() || !isEnabled()) {
        // The focus cannot come back here, so there is nothing to check it against.
        entered_ = false;
        update();
        emit OnExit();
        return;
    }
    if (ValidaFaixa()) {
        entered_ = false;
        update();
        emit OnExit();
        return;
    }
    QPointer<TNumEdit> self(this);
    if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::OnOutOfRange))) {
        emit OnOutOfRange(this);
    } else {
        beep();
    }
    if (self) {
        selectAll();
        setFocus(Qt::OtherFocusReason);
    }
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
    dispatch(this, [&] {
        // A click that brought the focus in selects everything once it has placed the caret.
        const bool selectAfter = clickEntry_ && event->button() == Qt::LeftButton;
        clickEntry_ = false;
        QLineEdit::mousePressEvent(event);
        if (selectAfter) {
            selectAll();
        }
    });
}

void TNumEdit::hideEvent(QHideEvent* event) {
    // Shown again, the control starts a fresh entry.
    entered_ = false;
    clickEntry_ = false;
    QLineEdit::hideEvent(event);
}

// ---- painting ---------------------------------------------------------------------------

void TNumEdit::paintEvent(QPaintEvent* event) {
    if (entered_ || hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    paintUnfocused();
}

// Draws the formatted value where QLineEdit would draw its own text.
void TNumEdit::paintUnfocused() {
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                               .marginsRemoved(textMargins());
    painter.setClipRect(contents);

    const QFontMetrics fm = fontMetrics();
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    int top = contents.y() + (contents.height() - fm.height() + 1) / 2;
    if (align & Qt::AlignTop) {
        top = contents.y() + kVerticalMargin;
    } else if (align & Qt::AlignBottom) {
        top = contents.bottom() + 1 - fm.height() - kVerticalMargin;
    }
    const QRect line(contents.x() + kHorizontalMargin, top,
                     contents.width() - 2 * kHorizontalMargin, fm.height());

    QTextLayout layout(UnfocusedText(), font());
    QTextOption option;
    option.setTextDirection(layoutDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine textLine = layout.createLine();
    layout.endLayout();

    // Offset of the text's start to the left of the line's start.
    const int used = qRound(textLine.naturalTextWidth()) + 1;
    int scroll = 0;
    if (align & Qt::AlignRight) {
        scroll = used - line.width() + 1;
    } else if (align & Qt::AlignHCenter) {
        scroll = (used - line.width()) / 2;
    }
    const QPoint origin = line.topLeft() - QPoint(scroll, qRound(textLine.ascent()) - fm.ascent());
    painter.setPen(palette().text().color());  // the disabled colour group greys it
    layout.draw(&painter, origin);
}

}  // namespace norva
