// Numeric edit keys: a well-formed number stays well-formed whatever is typed, a beep changes
// nothing, copying changes nothing, and the state stays within the text and its limits.
#include <fuzzer/FuzzedDataProvider.h>

#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "forms/numedit_model.h"

using namespace norva;

namespace {

// Renders the state as the quoted text followed by the half-open selection range: text "12,5" with
// selStart 1 and selLength 2 prints "12,5" [1,+2), meaning code units 1 and 2 are selected.
QString show(const NumEditState& s) {
    return QStringLiteral("\"%1\" [%2,+%3)").arg(s.text).arg(s.selStart).arg(s.selLength);
}

// Aborts with the step that broke the rule, for the crash report.
void check(bool ok, const char* rule, const NumEditState& before, QChar key,
           const NumEditKeyResult& result, const NumEditOptions& options) {
    if (ok) {
        return;
    }
    // The options go first, then the step. The "after" state is recomputed here with numEditApply,
    // so the report shows where the key led even when the rule broken was about the staged state.
    std::fprintf(stderr, "broken: %s\n  decimals %d, separator '%s', max length %d\n", rule,
                 options.decimals, qPrintable(QString(options.decimalSeparator)),
                 options.maxLength);
    std::fprintf(stderr, "  before %s, key U+%04X, action %d, staged %s, after %s\n",
                 qPrintable(show(before)), unsigned(key.unicode()), int(result.action),
                 qPrintable(show(result.staged)), qPrintable(show(numEditApply(result))));
    std::abort();
}

// Mostly the characters that matter, now and then any code unit.
QChar pickChar(FuzzedDataProvider& input) {
    static const char16_t common[] = {u'0',
                                      u'1',
                                      u'5',
                                      u'9',
                                      u',',
                                      u'.',
                                      u'-',
                                      u'+',
                                      u'e',
                                      u' ',
                                      numedit_key::Copy,
                                      numedit_key::Backspace,
                                      numedit_key::Paste,
                                      numedit_key::Cut,
                                      numedit_key::Delete};
    // One draw in sixteen (the value 0 out of 0 to 15) is any UTF-16 unit, surrogates and controls
    // included. The rest come from the table, which mixes digits, both separators, signs, an
    // exponent letter, a space and the editing codes.
    if (input.ConsumeIntegralInRange<int>(0, 15) == 0) {
        return QChar(input.ConsumeIntegral<char16_t>());
    }
    return QChar(input.PickValueInArray(common));
}

// -?digits, then at most one separator with at most `decimals` digits after it.
bool wellFormed(const QString& text, const NumEditOptions& options) {
    // A leading minus is skipped. What follows must be digits with at most one separator, so an
    // empty text, a lone "-" and "1," all count as well-formed.
    qsizetype i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    int decimals = -1;  // -1 before the separator
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The separator is taken only once and only when decimals are allowed. With decimals 0,
        // "1,5" falls to the last branch and is malformed.
        if (c == options.decimalSeparator && decimals < 0 && options.decimals > 0) {
            decimals = 0;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // Counts the digits after the separator. With decimals 2, "1,234" fails on its third
            // decimal digit.
            if (decimals >= 0 && ++decimals > options.decimals) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

// Checks only the selection against the text and the length against maxLength. The optional fits
// callback is not consulted here.
bool bounded(const NumEditState& s, const NumEditOptions& options) {
    return s.selStart >= 0 && s.selLength >= 0 && s.selStart + s.selLength <= s.text.size() &&
           s.text.size() <= options.maxLength;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    NumEditOptions options;
    // The options are drawn from the front of the input. maxLength is either 32767 or a small
    // value from 1 to 24, so length limits are reached often.
    options.decimals = input.ConsumeIntegralInRange<int>(0, 6);
    options.decimalSeparator = input.ConsumeBool() ? QLatin1Char(',') : QLatin1Char('.');
    options.maxLength = input.ConsumeBool() ? 32767 : input.ConsumeIntegralInRange<int>(1, 24);
    if (input.ConsumeBool()) {
        options.componentName = QStringLiteral("NumEdit1");
    }
    // When set, fits accepts a candidate only up to `width` code units. A width of 0 refuses every
    // non-empty candidate.
    if (input.ConsumeBool()) {
        const int width = input.ConsumeIntegralInRange<int>(0, 24);
        options.fits = [width](const QString& candidate) { return candidate.size() <= width; };
    }

    NumEditState state;
    // The starting text is capped at both maxLength and 24, so the first state is bounded. It is
    // built from pickChar and may be malformed, which is why `formed` is tracked.
    const int length =
        input.ConsumeIntegralInRange<int>(0, options.maxLength < 24 ? options.maxLength : 24);
    for (int i = 0; i < length; ++i) {
        state.text += pickChar(input);
    }
    // The selection is drawn inside the text: start from 0 to size, length up to what remains
    // after start.
    state.selStart = input.ConsumeIntegralInRange<int>(0, int(state.text.size()));
    state.selLength = input.ConsumeIntegralInRange<int>(0, int(state.text.size()) - state.selStart);
    bool formed = wellFormed(state.text, options);

    // One key per loop until the input runs out. Each key is checked on both the staged and the
    // applied state.
    while (input.remaining_bytes() > 0) {
        const QChar key = pickChar(input);
        const NumEditKeyResult result = numEditKey(state, key, options);
        using Action = NumEditKeyResult::Action;
        const auto expect = [&](bool ok, const char* rule) {
            check(ok, rule, state, key, result, options);
        };
        expect(bounded(result.staged, options), "staged state out of bounds");
        if (result.action == Action::Beep) {
            expect(result.staged == state, "a beep changed the state");
        }
        if (result.action == Action::Copy || result.action == Action::Cut) {
            expect(result.staged == state, "copy or cut changed the text before acting");
        }
        if (result.action == Action::Insert) {
            expect(!result.key.isNull(), "null key inserted");
        }
        const NumEditState next = numEditApply(result);
        expect(bounded(next, options), "final state out of bounds");
        // Well-formedness is required only when the state before was well-formed and the key was
        // not a paste.
        if (formed && result.action != Action::Paste) {
            expect(wellFormed(next.text, options), "a well-formed number became malformed");
        }
        // After a paste, `formed` is false even for well-formed text, so the next key is not held
        // to the rule. After any other key it is recomputed, so a malformed start becomes checked
        // once its text turns well-formed.
        formed = result.action != Action::Paste && wellFormed(next.text, options);
        state = next;
    }
    return 0;
}
