/*
 * Table-driven tests of the numeric edit model. keys_data builds rows of decimals, text,
 * selection, key, length limit and width. keys runs each row through numEditKey, then applies the
 * result with numEditApply and checks the text and caret left behind. value_data and value check
 * how numEditValue reads a text with ',' as the separator, including a text equal to the
 * component's name.
 */
#include <QTest>

#include "forms/numedit_model.h"

using norva::NumEditKeyResult;
using norva::NumEditOptions;
using norva::NumEditState;
using Action = NumEditKeyResult::Action;

// QTest can only store Action in a data column, and QFETCH can only read it back, once it is
// declared a metatype.
Q_DECLARE_METATYPE(NumEditKeyResult::Action)

class TestNumEditModel : public QObject {
    Q_OBJECT

  private slots:
    void keys_data();
    void keys();
    void value_data();
    void value();
};

void TestNumEditModel::keys_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("width");  // characters that fit; -1 for any number
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("expected");
    // The expected selStart after the result is applied; every row also expects the selection to
    // collapse to length 0.
    QTest::addColumn<int>("caret");

    // With -1, keys() installs no fits callback, so width places no limit.
    const int any = -1;
    // 32767 is far above every text used, so rows that pass it are never refused for length.
    const int maxLength = 32767;
    // Copy, paste, cut and Backspace arrive as QChar codes from norva::numedit_key, so they travel
    // in the same key column as typed characters.
    const QChar copy(norva::numedit_key::Copy);
    const QChar paste(norva::numedit_key::Paste);
    const QChar cut(norva::numedit_key::Cut);
    const QChar backspace(norva::numedit_key::Backspace);

    QTest::newRow("digit") << 2 << "12" << 2 << 0 << QChar('3') << maxLength << any
                           << Action::Insert << "123" << 3;
    QTest::newRow("full stop types the separator")
        << 2 << "12" << 2 << 0 << QChar('.') << maxLength << any << Action::Insert << "12," << 3;
    QTest::newRow("letter beeps") << 2 << "12" << 1 << 0 << QChar('a') << maxLength << any
                                  << Action::Beep << "12" << 1;
    // Character 127 is the key this row calls Ctrl+Backspace; the model must refuse it rather than
    // delete anything.
    QTest::newRow("Ctrl+Backspace beeps") << 2 << "12" << 2 << 0 << QChar(char16_t(127))
                                          << maxLength << any << Action::Beep << "12" << 2;
    QTest::newRow("separator with no decimals beeps")
        << 0 << "12" << 2 << 0 << QChar(',') << maxLength << any << Action::Beep << "12" << 2;
    // With the caret at 1 in "12,34", a second ',' leaves the text alone and moves the caret to
    // just past the existing separator, index 3.
    QTest::newRow("second separator jumps past the first")
        << 2 << "12,34" << 1 << 0 << QChar(',') << maxLength << any << Action::None << "12,34" << 3;
    // In "12345" with the caret at 1, inserting the separator gives "1,2345". Only 2 decimals are
    // allowed, so "45" goes, leaving "1,23" with the caret at 2.
    QTest::newRow("separator cuts what exceeds the decimals")
        << 2 << "12345" << 1 << 0 << QChar(',') << maxLength << any << Action::Insert << "1,23"
        << 2;
    // With the caret at 3, right after ',', typing '5' gives "12,534", and the last decimal is
    // dropped to keep two, giving "12,53" with the caret at 4.
    QTest::newRow("digit in full decimals replaces the last")
        << 2 << "12,34" << 3 << 0 << QChar('5') << maxLength << any << Action::Insert << "12,53"
        << 4;
    QTest::newRow("digit after full decimals beeps")
        << 2 << "12,34" << 5 << 0 << QChar('5') << maxLength << any << Action::Beep << "12,34" << 5;
    // With the caret at 4, Backspace removes the '3', and the trailing '4' goes with it, leaving
    // "12," with the caret at 3.
    QTest::newRow("Backspace inside full decimals drops the last one too")
        << 2 << "12,34" << 4 << 0 << backspace << maxLength << any << Action::Backspace << "12,"
        << 3;
    // The bytes after '1' decode to one character outside the BMP, which is two UTF-16 units.
    // Caret 3 sits after both units, and both go, leaving "1" with the caret at 1.
    QTest::newRow("Backspace takes a surrogate pair whole")
        << 2 << QString::fromUtf8("1\xF0\x9F\x98\x80") << 3 << 0 << backspace << maxLength << any
        << Action::Backspace << "1" << 1;
    QTest::newRow("paste after full decimals beeps")
        << 2 << "12,34" << 5 << 0 << paste << maxLength << any << Action::Beep << "12,34" << 5;

    // Found by fuzzing: copy and cut with nothing selected dropped the last decimal.
    QTest::newRow("copy inside full decimals keeps them")
        << 2 << "12,34" << 4 << 0 << copy << maxLength << any << Action::Copy << "12,34" << 4;
    // Copy never changes the text or the caret, even at the end of full decimals.
    QTest::newRow("copy after full decimals")
        << 2 << "12,34" << 5 << 0 << copy << maxLength << any << Action::Copy << "12,34" << 5;
    QTest::newRow("cut of nothing inside full decimals")
        << 2 << "12,34" << 3 << 0 << cut << maxLength << any << Action::Cut << "12,34" << 3;
    // Cutting the selection from 1 of length 2 removes "2,", separator included, leaving "134"
    // with the caret at 1.
    QTest::newRow("cut of the selection")
        << 2 << "12,34" << 1 << 2 << cut << maxLength << any << Action::Cut << "134" << 1;

    // Found by fuzzing: a sign with no digits yet let keys in front of it ("0-").
    QTest::newRow("digit in front of a lone sign beeps")
        << 2 << "-" << 0 << 0 << QChar('0') << maxLength << any << Action::Beep << "-" << 0;
    // With the caret at 0 in "-0", nothing may go in front of the sign, not even the separator.
    QTest::newRow("separator in front of a negative zero beeps")
        << 2 << "-0" << 0 << 0 << QChar(',') << maxLength << any << Action::Beep << "-0" << 0;
    // A selection covering the sign is replaced by the digit: "-0" becomes "70", with the caret at
    // 1.
    QTest::newRow("digit over a selected sign")
        << 2 << "-0" << 0 << 1 << QChar('7') << maxLength << any << Action::Insert << "70" << 1;

    // Found by fuzzing: the separator cut kept the selection's digits as decimals and dropped
    // the selection, so a selected sign ended up after the separator (".-").
    QTest::newRow("separator over a selected sign")
        << 1 << "-0" << 0 << 1 << QChar(',') << maxLength << any << Action::Insert << ",0" << 1;
    // The selection "23" is replaced first, giving "1,45". Both remaining digits fit in 2
    // decimals, so nothing more is cut, and the caret ends at 2.
    QTest::newRow("separator replaces the selection before the cut")
        << 2 << "12345" << 1 << 2 << QChar(',') << maxLength << any << Action::Insert << "1,45"
        << 2;

    // Found by fuzzing: a refused key still took the decimal it would have replaced.
    QTest::newRow("key too wide keeps the last decimal")
        << 2 << "12,34" << 3 << 0 << QChar('5') << maxLength << 4 << Action::Beep << "12,34" << 3;
    // The candidate "12,53" is 5 characters, so the width of 4 in the row above refuses it and 5
    // accepts it. The fits check therefore sees the text after the last decimal has been dropped.
    QTest::newRow("key that fits the width")
        << 2 << "12,34" << 3 << 0 << QChar('5') << maxLength << 5 << Action::Insert << "12,53" << 4;

    // "123" already has the maximum length of 3, so a fourth character is refused.
    QTest::newRow("maximum length beeps")
        << 2 << "123" << 3 << 0 << QChar('4') << 3 << any << Action::Beep << "123" << 3;
    // '5' at caret 2 gives "1,523", which is trimmed to "1,52". That is 4 characters, so the limit
    // is checked after the trim.
    QTest::newRow("maximum length: replacing a decimal fits")
        << 2 << "1,23" << 2 << 0 << QChar('5') << 4 << any << Action::Insert << "1,52" << 3;
    // The sign is put in front. The caret keeps its distance of 3 from the end, moving from 2 in a
    // 5-character text to 3 in a 6-character one.
    QTest::newRow("sign keeps the caret's place from the end")
        << 2 << "12,34" << 2 << 0 << QChar('-') << maxLength << any << Action::None << "-12,34"
        << 3;
    // "-123" exceeds the maximum length of 3, so the end is cut to "-12". The caret moves from 1
    // to 2.
    QTest::newRow("sign at maximum length cuts the end")
        << 2 << "123" << 1 << 0 << QChar('-') << 3 << any << Action::None << "-12" << 2;
    // When the whole text is selected, '-' replaces it as a typed character instead of toggling
    // the sign.
    QTest::newRow("minus over the whole text is typed")
        << 2 << "12,34" << 0 << 5 << QChar('-') << maxLength << any << Action::Insert << "-" << 1;
}

void TestNumEditModel::keys() {
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QChar, key);
    QFETCH(int, maxLength);
    QFETCH(int, width);
    QFETCH(Action, action);
    QFETCH(QString, expected);
    QFETCH(int, caret);

    NumEditOptions options;
    options.decimals = decimals;
    // The separator is fixed to ',' for every row, which is why the full stop row expects ','.
    options.decimalSeparator = QLatin1Char(',');
    options.maxLength = maxLength;
    if (width >= 0) {
        // The callback judges each candidate text only by its character count against the row's
        // width.
        options.fits = [width](const QString& candidate) { return candidate.size() <= width; };
    }
    const NumEditState before{text, selStart, selLength};
    const NumEditKeyResult result = norva::numEditKey(before, key, options);
    QCOMPARE(result.action, action);
    if (action == Action::Beep) {
        // A refused key must leave the staged state identical to the input, selection included.
        QCOMPARE(result.staged, before);
    }
    const NumEditState after = norva::numEditApply(result);
    QCOMPARE(after.text, expected);
    QCOMPARE(after.selStart, caret);
    QCOMPARE(after.selLength, 0);
}

void TestNumEditModel::value_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("value");
    QTest::newRow("decimals") << "12,34"
                              << "" << 12.34;
    QTest::newRow("negative") << "-0,5"
                              << "" << -0.5;
    // Only the first separator counts; later ones are ignored, so "1,2,3" reads as 1.23.
    QTest::newRow("separator only once") << "1,2,3"
                                         << "" << 1.23;
    QTest::newRow("trailing separator") << "12,"
                                        << "" << 12.0;
    QTest::newRow("lone sign") << "-"
                               << "" << 0.0;
    // A '-' counts as a sign only at the front; elsewhere it is skipped, so "5-0" reads as 50.
    QTest::newRow("sign not in front is ignored") << "5-0"
                                                  << "" << 50.0;
    QTest::newRow("no digits") << "abc"
                               << "" << 0.0;
    // A text equal to the name passed in reads as 0, whereas under another name "NumEdit1" reads
    // as 1.
    QTest::newRow("the component's name") << "NumEdit1"
                                          << "NumEdit1" << 0.0;
    QTest::newRow("another name") << "NumEdit1"
                                  << "NumEdit2" << 1.0;
}

void TestNumEditModel::value() {
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(double, value);
    // The separator is passed explicitly here rather than taken from the format settings.
    QCOMPARE(norva::numEditValue(text, QLatin1Char(','), name), value);
}

QTEST_APPLESS_MAIN(TestNumEditModel)
#include "tst_numedit_model.moc"
