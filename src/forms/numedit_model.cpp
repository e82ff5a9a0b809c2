#include "forms/numedit_model.h"

#include <algorithm>

#include "core/format_settings.h"

namespace norva {

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Replaces the text as QLineEdit::setText does (cut to the maximum length, selection
// dropped), then places the caret as setCursorPosition does (ignored past the end).
void setText(NumEditState& s, const QString& text, int caret, int maxLength) {
    s.text = text.left(maxLength);
    s.selLength = 0;
    s.selStart = caret <= s.text.size() ? std::max(0, caret) : int(s.text.size());
}

void setCaret(NumEditState& s, int caret) {
    s.selStart = caret;
    s.selLength = 0;
}

NumEditKeyResult beep(const NumEditState& s) {
    return {NumEditKeyResult::Action::Beep, s, QChar()};
}

}  // namespace

double numEditValue(const QString& text, QChar decimalSeparator, const QString& componentName) {
    if (text == componentName) {
        return 0;
    }
    QString digits = QStringLiteral("0");
    bool separatorSeen = false;
    for (const QChar c : text) {
        if (isDigit(c)) {
            digits += c;
        } else if (c == decimalSeparator && !separatorSeen) {
            digits += c;
            separatorSeen = true;
        }
    }
    const bool zero = digits == QLatin1String("0");
    if (digits.endsWith(decimalSeparator)) {
        digits.chop(1);
    }
    core::FormatSettings fs;
    fs.decimalSeparator = decimalSeparator;
    double value = core::strToFloat(digits, fs).value_or(0.0);
    if (!zero && text.startsWith(QLatin1Char('-'))) {
        value = -value;
    }
    return value;
}

NumEditKeyResult numEditKey(const NumEditState& state, QChar key, const NumEditOptions& options) {
    using Action = NumEditKeyResult::Action;
    const QChar separator = options.decimalSeparator;
    NumEditState s = state;
    const auto value = [&] { return numEditValue(s.text, separator, options.componentName); };
    const auto wholeTextSelected = [&] { return s.selLength == s.text.size(); };
    if (key.isNull()) {
        return {Action::None, s, QChar()};
    }

    // Only digits, the separators, the sign and the clipboard and Backspace keys.
    if (key == QLatin1Char(',') || key == QLatin1Char('.')) {
        key = separator;
    }
    const char16_t code = key.unicode();
    bool allowed = code == numedit_key::Copy || code == numedit_key::Backspace ||
                   code == numedit_key::Paste || code == numedit_key::Cut ||
                   key == QLatin1Char(',') || key == QLatin1Char('-') || key == QLatin1Char('.') ||
                   key == separator || isDigit(key);
    // Nothing may be typed in front of the sign, even while the number is still zero ("-").
    if (allowed && key != QLatin1Char('-') && s.selStart == 0 && s.selLength == 0 &&
        s.text.startsWith(QLatin1Char('-'))) {
        allowed = false;
    }
    if (allowed && key == separator && options.decimals == 0) {
        allowed = false;
    }
    if (!allowed) {
        return beep(state);
    }

    // The sign toggles in place, unless the key replaces the whole text.
    if (key == QLatin1Char('-') && !wholeTextSelected()) {
        const double v = value();
        if (v != 0) {
            const int fromEnd = int(s.text.size()) - s.selStart;
            const QString changed = v > 0 ? QLatin1Char('-') + s.text : s.text.mid(1);
            setText(s, changed, std::max(0, int(changed.size()) - fromEnd), options.maxLength);
        }
        return {Action::None, s, QChar()};
    }

    if (key == separator && !wholeTextSelected()) {
        const qsizetype existing = s.text.indexOf(separator);
        if (existing >= 0) {
            setCaret(s, int(existing) + 1);
            return {Action::None, s, QChar()};
        }
        // The separator replaces the selection, so the decimals are counted without it.
        if (s.selLength > 0) {
            setText(s, QString(s.text).remove(s.selStart, s.selLength), s.selStart,
                    options.maxLength);
        }
        const int caret = s.selStart;
        if (caret + options.decimals < s.text.size()) {
            // No more than the decimals may follow the separator about to be typed.
            setText(s, s.text.left(caret + options.decimals), caret, options.maxLength);
        }
    }

    // Full decimals: a key inside them takes the place of the last one. Copy and cut add
    // nothing, so they keep every decimal.
    const bool adds = code != numedit_key::Copy && code != numedit_key::Cut;
    const int p = int(s.text.indexOf(separator)) + 1;  // 1-based, 0 when absent
    if (adds && p != 0 && s.selLength == 0) {
        const int caret = s.selStart;
        if (caret >= p && s.text.size() - p >= options.decimals) {
            if (caret < s.text.size()) {
                setText(s, s.text.left(s.text.size() - 1), caret, options.maxLength);
            } else if (code != numedit_key::Backspace) {
                return beep(state);
            }
        }
    }

    switch (code) {
        case numedit_key::Backspace:
            return {Action::Backspace, s, QChar()};
        case numedit_key::Copy:
            return {Action::Copy, s, QChar()};
        case numedit_key::Paste:
            return {Action::Paste, s, QChar()};
        case numedit_key::Cut:
            return {Action::Cut, s, QChar()};
        default:
            break;
    }
    if (!key.isPrint()) {
        return {Action::None, s, QChar()};
    }
    // The box neither grows past its maximum length nor scrolls sideways.
    // A refused key also takes back the filters' edits: the decimal it would have replaced.
    if (s.selLength == 0 && s.text.size() >= options.maxLength) {
        return beep(state);
    }
    if (options.fits) {
        QString candidate = s.text;
        candidate.replace(s.selStart, s.selLength, key);
        if (!options.fits(candidate)) {
            return beep(state);
        }
    }
    return {Action::Insert, s, key};
}

NumEditState numEditApply(const NumEditKeyResult& result) {
    using Action = NumEditKeyResult::Action;
    NumEditState s = result.staged;
    switch (result.action) {
        case Action::Insert:
            s.text.replace(s.selStart, s.selLength, result.key);
            setCaret(s, s.selStart + 1);
            break;
        case Action::Cut:
            s.text.remove(s.selStart, s.selLength);
            s.selLength = 0;
            break;
        case Action::Backspace:
            if (s.selLength > 0) {
                s.text.remove(s.selStart, s.selLength);
                s.selLength = 0;
            } else if (s.selStart > 0) {
                // A surrogate pair goes as one character.
                int from = s.selStart - 1;
                if (from > 0 && s.text.at(from).isLowSurrogate() &&
                    s.text.at(from - 1).isHighSurrogate()) {
                    --from;
                }
                s.text.remove(from, s.selStart - from);
                s.selStart = from;
            }
            break;
        case Action::None:
        case Action::Beep:
        case Action::Copy:
        case Action::Paste:
            break;
    }
    return s;
}

}  // namespace norva
