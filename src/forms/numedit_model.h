#pragma once

#include <QChar>
#include <QString>
#include <functional>

namespace norva {

// The key handling of the numeric edit box without the widget: text, selection and a typed
// character in, the edit to make or a beep out.

// Text and selection; with nothing selected selStart is the caret.
struct NumEditState {
    QString text;
    int selStart = 0;
    int selLength = 0;

    friend bool operator==(const NumEditState&, const NumEditState&) = default;
};

struct NumEditOptions {
    int decimals = 2;
    QChar decimalSeparator = QLatin1Char('.');
    int maxLength = 32767;
    QString componentName;  // a text equal to it reads as 0 (a freshly placed edit)
    // Whether a candidate text fits the visible width; unset means it always does.
    std::function<bool(const QString&)> fits;
};

// Control characters as an edit box receives them from the keyboard.
namespace numedit_key {
constexpr char16_t Copy = 3;
constexpr char16_t Backspace = 8;
constexpr char16_t Paste = 22;
constexpr char16_t Cut = 24;
constexpr char16_t Delete = 127;  // Ctrl+Backspace
}  // namespace numedit_key

struct NumEditKeyResult {
    enum class Action { None, Beep, Insert, Backspace, Copy, Paste, Cut };
    Action action = Action::None;
    // The text and selection the action applies to. The key filters may have rewritten the
    // text (the caret then placed, the selection dropped) or moved the caret. On a beep it is
    // the state the key found.
    NumEditState staged;
    QChar key;  // the character to insert
};

// The number in a text: its digits and first separator, negative when it starts with '-';
// 0 without digits or when the text is the component's name.
double numEditValue(const QString& text, QChar decimalSeparator,
                    const QString& componentName = QString());

// One typed character through the filters: ',' and '.' type the separator; '-' toggles the
// sign unless everything is selected; a second separator jumps past the first; typing the
// separator cuts what would exceed the decimals; a digit in full decimals replaces the last.
NumEditKeyResult numEditKey(const NumEditState& state, QChar key, const NumEditOptions& options);

// The state once the result's action is done as a line edit does it. Paste depends on the
// clipboard and leaves the staged state as it is.
NumEditState numEditApply(const NumEditKeyResult& result);

}  // namespace norva
