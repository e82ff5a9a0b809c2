/*
 * Qt Test suite for TNumEdit, a line edit that holds a number, run under the Brazilian format
 * settings (comma decimal separator, full stop grouping). It covers parsing text into a value,
 * fixed formatting with Decimals, the key filter and its beeped signal, the OnKeyDown and
 * OnKeyPress hooks, focus entry and exit with the MinValue and MaxValue check, exception dispatch,
 * and unfocused painting. Window gives each edit a neighbouring plain edit to move focus to and
 * from. typeKeys turns control characters in a string into Backspace, Delete or Ctrl+letter
 * clicks, so each key row is written as one string.
 */
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/format_settings.h"
#include "forms/NumEdit.h"
#include "forms/dispatch.h"

using norva::TNumEdit;

namespace {

// A window with the edit under test and a plain edit to move the focus to.
struct Window {
    // Members initialise in declaration order, so window exists before the edits take it as
    // parent, and its destructor deletes both edits.
    QWidget window;
    TNumEdit* edit = new TNumEdit(&window);
    QLineEdit* other = new QLineEdit(&window);

    Window() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.resize(240, 100);
        // Focus starts on other, so moving into the edit is a real entry that fires OnEnter.
        other->setFocus();
    }

    // Returns the wait result so callers can wrap it in QVERIFY.
    bool show() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

// Types `keys` into `w`: '\b' is Backspace, '\x7f' Delete, other characters below a space are
// Ctrl+letter (1 = Ctrl+A, 3 = Ctrl+C ...).
void typeKeys(QWidget* w, const QString& keys) {
    for (const QChar c : keys) {
        const char16_t code = c.unicode();
        if (code == 8) {
            QTest::keyClick(w, Qt::Key_Backspace);
        } else if (code == 127) {
            QTest::keyClick(w, Qt::Key_Delete);
        } else if (code >= 1 && code <= 26) {
            QTest::keyClick(w, Qt::Key(Qt::Key_A + code - 1), Qt::ControlModifier);
        } else {
            QTest::keyClick(w, c.toLatin1());
        }
    }
}

}  // namespace

class TestNumEdit : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();

    void textoParaValor_data();
    void textoParaValor();
    void fixedFormat_data();
    void fixedFormat();

    void keys_data();
    void keys();
    void keyHooks();
    void textLimitedToVisibleWidth();

    void focusEntry_data();
    void focusEntry();
    void exitCheck_data();
    void exitCheck();
    void failedExitBetweenTwoRangedEdits();
    void windowDeactivationIsNoExit();
    void handlerExceptionsAreDispatched();
    void mouseEntrySelectsAll();

    void unfocusedText_data();
    void unfocusedText();
    void unfocusedPainting_data();
    void unfocusedPainting();
};

// formatSettings() is process-wide, so setting it once covers every test function.
void TestNumEdit::initTestCase() {
    norva::core::formatSettings() = norva::core::FormatSettings::brazilian();
}

// Only a minus in first position counts (" -7" reads 7). Grouping full stops are dropped, and only
// the first comma acts as the decimal point, so "1,2,3" reads 1.23. Letters are skipped.
void TestNumEdit::textoParaValor_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("separators and sign") << "-1.234,5" << -1234.5;
    QTest::newRow("thousands groups") << "1.234.567,891" << 1234567.891;
    QTest::newRow("minus not first is ignored") << "12-3" << 123.0;
    QTest::newRow("blank before the sign") << " -7" << 7.0;
    QTest::newRow("later separators dropped, digits kept") << "1,2,3" << 1.23;
    QTest::newRow("trailing separator") << "12," << 12.0;
    QTest::newRow("letters only") << "abc" << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("negative zero") << "-0,00" << 0.0;
    QTest::newRow("letters between digits") << "1a2b" << 12.0;
    QTest::newRow("own name holds a digit") << "NumEdit1" << 0.0;
}

void TestNumEdit::textoParaValor() {
    QFETCH(QString, text);
    QFETCH(double, value);
    TNumEdit edit;
    edit.setObjectName(QStringLiteral("NumEdit1"));
    edit.setText(text);
    QCOMPARE(edit.Value(), value);
    // Only the "NumEdit1" row differs: the static parser keeps its digit and returns 1, while
    // Value() on an edit named NumEdit1 holding that text returns 0.
    QCOMPARE(TNumEdit::TextoParaValor(text), text == QLatin1String("NumEdit1") ? 1.0 : value);
}

void TestNumEdit::fixedFormat_data() {
    QTest::addColumn<QString>("before");
    // Rows with NaN set only Decimals, which reformats the existing text. "12,345" with one
    // decimal becomes "12,3", and "12,5" with none rounds to "13".
    QTest::addColumn<double>("value");  // NaN: keep the text, change only Decimals
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    const double keep = qQNaN();
    QTest::newRow("two decimals") << "" << 1234.56 << 2 << "1234,56";
    QTest::newRow("padded with zeros") << "" << 1234.5 << 2 << "1234,50";
    QTest::newRow("no decimals rounds") << "" << 1234.56 << 0 << "1235";
    QTest::newRow("negative") << "" << -0.5 << 1 << "-0,5";
    // -0.004 rounded to two places prints as "0,00", without a sign.
    QTest::newRow("no negative zero") << "" << -0.004 << 2 << "0,00";
    QTest::newRow("Decimals rewrites the text") << "12,345" << keep << 1 << "12,3";
    QTest::newRow("Decimals on empty text") << "" << keep << 2 << "0,00";
    QTest::newRow("Decimals 0 rounds the text") << "12,5" << keep << 0 << "13";
}

void TestNumEdit::fixedFormat() {
    QFETCH(QString, before);
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    TNumEdit edit;
    edit.setText(before);
    // Decimals is set before the value, so SetValue formats with the new count.
    edit.SetDecimals(quint8(decimals));
    if (!qIsNaN(value)) {
        edit.SetValue(value);
    }
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.FixedText(), text);
}

// A selLength of 0 places a caret at selStart instead of selecting. beeps counts rejected keys.
void TestNumEdit::keys_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("beeps");

    // Plain typing and rejected keys.
    QTest::newRow("digits replace the selection") << 2 << "0,00" << 0 << 4 << "123"
                                                  << "123" << 123.0 << 0;
    QTest::newRow("letter beeps") << 2 << "12" << 2 << 0 << "a"
                                  << "12" << 12.0 << 1;
    QTest::newRow("stray symbols beep") << 2 << "12" << 1 << 0 << " +*/e"
                                        << "12" << 12.0 << 5;
    QTest::newRow("Ctrl+A selects all, the next digit replaces it") << 0 << "0" << 1 << 0
                                                                    << "\x01"
                                                                       "3"
                                                                    << "3" << 3.0 << 0;
    QTest::newRow("Delete is not filtered") << 2 << "12,34" << 2 << 0 << "\x7f"
                                            << "1234" << 1234.0 << 0;
    QTest::newRow("Backspace") << 0 << "123" << 3 << 0 << "\b\b"
                               << "1" << 1.0 << 0;

    // Ctrl+X empties the selected "12,34", the first Ctrl+V puts it back, and the second Ctrl+V at
    // the end of two full decimals is rejected.
    QTest::newRow("cut and paste pass; paste after full decimals beeps")
        << 2 << "12,34" << 0 << 5 << "\x18\x16\x16"
        << "12,34" << 12.34 << 1;

    // Decimal separator.
    QTest::newRow("full stop types the separator") << 2 << "12" << 2 << 0 << ".5"
                                                   << "12,5" << 12.5 << 0;
    QTest::newRow("comma types the separator") << 2 << "12" << 2 << 0 << ",75"
                                               << "12,75" << 12.75 << 0;
    QTest::newRow("separator with Decimals 0 beeps") << 0 << "12" << 2 << 0 << ",."
                                                     << "12" << 12.0 << 2;
    // The comma at caret 1 jumps past the existing comma. The 9 then goes in before "34", and the
    // last decimal falls off, giving "12,93".
    QTest::newRow("second separator jumps past the first") << 2 << "12,34" << 1 << 0 << ",9"
                                                           << "12,93" << 12.93 << 0;
    // Typing the comma at caret 1 in "12345" leaves "1," plus the next two digits, "23", and drops
    // the rest.
    QTest::newRow("separator cuts what exceeds the decimals") << 2 << "12345" << 1 << 0 << ","
                                                              << "1,23" << 1.23 << 0;
    QTest::newRow("separator over the whole text") << 2 << "12,34" << 0 << 5 << ",5"
                                                   << ",5" << 0.5 << 0;

    // Decimals kept within the count.
    QTest::newRow("full decimals, caret at end beeps") << 2 << "12,34" << 5 << 0 << "5"
                                                       << "12,34" << 12.34 << 1;
    QTest::newRow("caret after the comma") << 2 << "12,34" << 3 << 0 << "5"
                                           << "12,53" << 12.53 << 0;
    QTest::newRow("caret between the decimals") << 2 << "12,34" << 4 << 0 << "5"
                                                << "12,35" << 12.35 << 0;
    QTest::newRow("Backspace at the end is allowed") << 2 << "12,34" << 5 << 0 << "\b"
                                                     << "12,3" << 12.3 << 0;
    QTest::newRow("Backspace inside full decimals drops the last one too")
        << 2 << "12,34" << 4 << 0 << "\b"
        << "12," << 12.0 << 0;
    QTest::newRow("decimals not yet full") << 2 << "12,3" << 4 << 0 << "4"
                                           << "12,34" << 12.34 << 0;
    QTest::newRow("integer part still grows") << 2 << "12,34" << 2 << 0 << "9"
                                              << "129,34" << 129.34 << 0;

    // Sign.
    QTest::newRow("negative, caret at start: digit beeps") << 2 << "-5" << 0 << 0 << "7"
                                                           << "-5" << -5.0 << 1;
    QTest::newRow("negative, caret at start: minus drops the sign") << 2 << "-5" << 0 << 0 << "-7"
                                                                    << "75" << 75.0 << 0;
    QTest::newRow("negative, sign selected: digit replaces it") << 2 << "-5" << 0 << 1 << "7"
                                                                << "75" << 75.0 << 0;
    // The minus prefixes the sign and shifts the caret one place so it stays between 1 and 2. The
    // 9 then gives "-129,34".
    QTest::newRow("minus adds the sign, caret keeps its place") << 2 << "12,34" << 2 << 0 << "-9"
                                                                << "-129,34" << -129.34 << 0;
    QTest::newRow("minus twice restores") << 2 << "12,34" << 5 << 0 << "--"
                                          << "12,34" << 12.34 << 0;
    QTest::newRow("minus on zero does nothing") << 2 << "0,00" << 4 << 0 << "-"
                                                << "0,00" << 0.0 << 0;
    QTest::newRow("minus over the whole text is typed") << 2 << "12,34" << 0 << 5 << "-5"
                                                        << "-5" << -5.0 << 0;
    QTest::newRow("minus into empty text") << 2 << "" << 0 << 0 << "-3"
                                           << "-3" << -3.0 << 0;
}

// The text is set after focusing because entering the edit rewrites its text (see focusEntry). The
// spy starts after setup, so only typed keys can beep.
void TestNumEdit::keys() {
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(double, value);
    QFETCH(int, beeps);

    Window w;
    w.edit->SetDecimals(quint8(decimals));
    QVERIFY(w.show());
    w.edit->setFocus();
    QVERIFY(w.edit->hasFocus());
    w.edit->setText(text);
    if (selLength > 0) {
        w.edit->setSelection(selStart, selLength);
    } else {
        w.edit->setCursorPosition(selStart);
    }
    QSignalSpy beeped(w.edit, &TNumEdit::beeped);
    typeKeys(w.edit, keys);
    QCOMPARE(w.edit->text(), expected);
    QCOMPARE(w.edit->Value(), value);
    QCOMPARE(beeped.count(), beeps);
}

void TestNumEdit::keyHooks() {
    Window w;
    QVERIFY(w.show());
    w.edit->setFocus();
    // Starting from empty text, so each accepted key shows up in the result.
    w.edit->setText(QString());
    // OnKeyDown sees every key first and may swallow it; OnKeyPress may change the character
    // before the filters look at it.
    QObject::connect(w.edit, &TNumEdit::OnKeyDown, w.edit, [](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_5) {
            key = 0;
        }
    });
    QObject::connect(w.edit, &TNumEdit::OnKeyPress, w.edit, [](QChar& key) {
        if (key == QLatin1Char('x')) {
            key = QLatin1Char('7');
        } else if (key == QLatin1Char('y')) {
            key = QChar();
        }
    });
    QSignalSpy beeped(w.edit, &TNumEdit::beeped);
    // '1' is kept, '5' is zeroed by OnKeyDown and dropped without a beep, 'x' becomes '7', '9' is
    // kept, 'y' becomes a null character and is dropped silently, and 'q' is rejected with the one
    // beep.
    typeKeys(w.edit, QStringLiteral("15x9yq"));
    QCOMPARE(w.edit->text(), QStringLiteral("179"));
    QCOMPARE(beeped.count(), 1);  // only the 'q'
}

// At 50 pixels wide, digits stop being accepted once the text would no longer fit. Each refused
// digit beeps, so beeps equal 20 minus the kept length.
void TestNumEdit::textLimitedToVisibleWidth() {
    Window w;
    w.edit->SetDecimals(0);
    w.edit->setFixedWidth(50);
    QVERIFY(w.show());
    w.edit->setFocus();
    w.edit->setText(QString());
    QSignalSpy beeped(w.edit, &TNumEdit::beeped);
    const QString digits = QStringLiteral("12345678901234567890");
    typeKeys(w.edit, digits);
    const QString kept = w.edit->text();
    QVERIFY2(kept.size() >= 2 && kept.size() < digits.size(), qPrintable(kept));
    QVERIFY(digits.startsWith(kept));
    QCOMPARE(beeped.count(), int(digits.size() - kept.size()));
    const int room = w.edit->contentsRect().width();
    QVERIFY(w.edit->fontMetrics().horizontalAdvance(kept) < room);
}

// Entering rewrites the text in fixed form with the edit's Decimals. "-1.234,56" with one decimal
// becomes "-1234,6".
void TestNumEdit::focusEntry_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("entered");
    QTest::newRow("empty, two decimals") << 2 << ""
                                         << "0,00";
    QTest::newRow("empty, no decimals") << 0 << ""
                                        << "0";
    QTest::newRow("digits padded") << 2 << "12,5"
                                   << "12,50";
    QTest::newRow("grouped text normalised") << 1 << "-1.234,56"
                                             << "-1234,6";
    QTest::newRow("garbage reads as zero") << 2 << "abc"
                                           << "0,00";
}

void TestNumEdit::focusEntry() {
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QFETCH(QString, entered);
    Window w;
    w.edit->SetDecimals(quint8(decimals));
    w.edit->setText(text);
    QVERIFY(w.show());
    QString textSeenByOnEnter;
    QObject::connect(w.edit, &TNumEdit::OnEnter, w.edit,
                     [&] { textSeenByOnEnter = w.edit->text(); });
    QSignalSpy enter(w.edit, &TNumEdit::OnEnter);
    // Backtab from other moves focus back into the edit, which comes first in the focus chain.
    QTest::keyClick(w.other, Qt::Key_Backtab);
    QVERIFY(w.edit->hasFocus());
    QCOMPARE(enter.count(), 1);
    // OnEnter already sees the rewritten text, and the whole text is selected.
    QCOMPARE(textSeenByOnEnter, entered);
    QCOMPARE(w.edit->text(), entered);
    QCOMPARE(w.edit->selectedText(), entered);

    // Writing the value while focused selects it again.
    w.edit->setCursorPosition(0);
    w.edit->SetValue(3);
    QCOMPARE(w.edit->selectedText(), w.edit->text());
}

// A check runs unless both bounds are 0. A single 0 bound is still enforced, and both bounds are
// inclusive.
void TestNumEdit::exitCheck_data() {
    QTest::addColumn<double>("minValue");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("handler");
    QTest::addColumn<bool>("byMouse");
    QTest::addColumn<bool>("passes");
    QTest::newRow("above the range, handler") << 1.0 << 10.0 << 11.0 << true << false << false;
    QTest::newRow("above the range, no handler beeps")
        << 1.0 << 10.0 << 11.0 << false << false << false;
    QTest::newRow("above the range, left by mouse") << 1.0 << 10.0 << 11.0 << true << true << false;
    QTest::newRow("upper bound inclusive") << 1.0 << 10.0 << 10.0 << true << false << true;
    QTest::newRow("lower bound inclusive") << 1.0 << 10.0 << 1.0 << true << false << true;
    QTest::newRow("below the range") << 1.0 << 10.0 << 0.99 << true << false << false;
    QTest::newRow("both bounds 0: no check") << 0.0 << 0.0 << -99.0 << true << false << true;
    QTest::newRow("lower bound 0 still counts") << 0.0 << 10.0 << -1.0 << true << false << false;
    QTest::newRow("upper bound 0 still counts") << -5.0 << 0.0 << 1.0 << true << true << false;
    QTest::newRow("negative range") << -5.0 << 0.0 << -5.0 << true << false << true;
}

void TestNumEdit::exitCheck() {
    QFETCH(double, minValue);
    QFETCH(double, maxValue);
    QFETCH(double, value);
    QFETCH(bool, handler);
    QFETCH(bool, byMouse);
    QFETCH(bool, passes);

    Window w;
    w.edit->SetMinValue(minValue);
    w.edit->SetMaxValue(maxValue);
    QVERIFY(w.show());
    w.edit->setFocus(Qt::TabFocusReason);
    w.edit->SetValue(value);
    // The selection is cleared so that a failed exit can be shown to reselect the text.
    w.edit->setCursorPosition(0);

    QSignalSpy enter(w.edit, &TNumEdit::OnEnter);
    QSignalSpy exit(w.edit, &TNumEdit::OnExit);
    QSignalSpy beeped(w.edit, &TNumEdit::beeped);
    int outOfRange = 0;
    if (handler) {
        QObject::connect(w.edit, &TNumEdit::OnOutOfRange, w.edit, [&](TNumEdit* sender) {
            QCOMPARE(sender, w.edit);
            ++outOfRange;
        });
    }
    if (byMouse) {
        QTest::mouseClick(w.other, Qt::LeftButton, {}, w.other->rect().center());
    } else {
        QTest::keyClick(w.edit, Qt::Key_Tab);
    }

    // A failed exit keeps focus and fires no OnExit. It fires OnOutOfRange when connected,
    // otherwise it beeps. Keeping focus fires no new OnEnter.
    QCOMPARE(w.edit->hasFocus(), !passes);
    QCOMPARE(exit.count(), passes ? 1 : 0);
    QCOMPARE(outOfRange, !passes && handler ? 1 : 0);
    QCOMPARE(beeped.count(), !passes && !handler ? 1 : 0);
    QCOMPARE(enter.count(), 0);  // a kept focus is no new entry
    if (!passes) {
        QCOMPARE(w.edit->selectedText(), w.edit->text());
        // Corrected, the value lets the focus go.
        w.edit->SetValue(minValue);
        QTest::keyClick(w.edit, Qt::Key_Tab);
        QVERIFY(w.other->hasFocus());
        QCOMPARE(exit.count(), 1);
    }
}

// Both edits hold 50 in 1 to 10. The first edit's Tab fails its check, and the second must get no
// enter, exit or range signal.
void TestNumEdit::failedExitBetweenTwoRangedEdits() {
    // The edit that keeps the focus must not make its neighbour run its own check.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    TNumEdit* first = new TNumEdit(&window);
    TNumEdit* second = new TNumEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    for (TNumEdit* edit : {first, second}) {
        edit->SetMinValue(1);
        edit->SetMaxValue(10);
        edit->SetValue(50);
    }
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    QSignalSpy firstOut(first, &TNumEdit::OnOutOfRange);
    QSignalSpy secondOut(second, &TNumEdit::OnOutOfRange);
    QSignalSpy secondEnter(second, &TNumEdit::OnEnter);
    QSignalSpy secondExit(second, &TNumEdit::OnExit);
    QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY(first->hasFocus());
    QCOMPARE(firstOut.count(), 1);
    QCOMPARE(secondOut.count(), 0);
    QCOMPARE(secondEnter.count(), 0);
    QCOMPARE(secondExit.count(), 0);
}

// Losing focus to another window runs neither the range check nor OnExit, and regaining activation
// is not a new OnEnter.
void TestNumEdit::windowDeactivationIsNoExit() {
    Window w;
    w.edit->SetMinValue(1);
    w.edit->SetMaxValue(10);
    w.edit->SetValue(50);
    QVERIFY(w.show());
    QSignalSpy enter(w.edit, &TNumEdit::OnEnter);
    w.edit->setFocus();
    QCOMPARE(enter.count(), 1);
    QSignalSpy exit(w.edit, &TNumEdit::OnExit);
    QSignalSpy outOfRange(w.edit, &TNumEdit::OnOutOfRange);

    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    QVERIFY(!w.edit->hasFocus());
    QCOMPARE(outOfRange.count(), 0);
    QCOMPARE(exit.count(), 0);

    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.edit->hasFocus());
    QCOMPARE(enter.count(), 1);
    QCOMPARE(outOfRange.count(), 0);
}

void TestNumEdit::handlerExceptionsAreDispatched() {
    QObject* failedSender = nullptr;
    QString message;
    // The handler captures locals by reference and is cleared before the function returns.
    norva::setExceptionHandler([&](QObject* sender, const std::exception& e) {
        failedSender = sender;
        message = norva::exceptionMessage(e);
    });
    {
        Window w;
        QVERIFY(w.show());
        QObject::connect(w.edit, &TNumEdit::OnExit, w.edit,
                         [] { throw std::runtime_error("Falha ao sair"); });
        w.edit->setFocus();
        // A throwing OnExit slot does not stop the focus move. The error reaches the handler with
        // the edit as sender.
        QTest::keyClick(w.edit, Qt::Key_Tab);
        QVERIFY(w.other->hasFocus());
        QCOMPARE(failedSender, w.edit);
        QCOMPARE(message, QStringLiteral("Falha ao sair"));
    }
    norva::setExceptionHandler({});
}

// A mouse entry selects the whole text, written with two decimals, the same default the other
// tests show. A later click only places the caret and fires no OnEnter.
void TestNumEdit::mouseEntrySelectsAll() {
    Window w;
    w.edit->SetValue(1234.5);
    QVERIFY(w.show());
    QVERIFY(w.other->hasFocus());
    QSignalSpy enter(w.edit, &TNumEdit::OnEnter);
    const QPoint inside(w.edit->width() / 3, w.edit->height() / 2);
    QTest::mouseClick(w.edit, Qt::LeftButton, {}, inside);
    QVERIFY(w.edit->hasFocus());
    QCOMPARE(enter.count(), 1);
    QCOMPARE(w.edit->selectedText(), QStringLiteral("1234,50"));
    // Once focused, a click only places the caret.
    QTest::mouseClick(w.edit, Qt::LeftButton, {}, inside);
    QVERIFY(!w.edit->hasSelectedText());
    QCOMPARE(enter.count(), 1);
}

// Unfocused text groups thousands with full stops when ShowSeparator is on. -1234.5 with no
// decimals shows "-1.235".
void TestNumEdit::unfocusedText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("separator");
    QTest::addColumn<QString>("shown");
    QTest::newRow("grouped") << 1234567.891 << 2 << true << "1.234.567,89";
    QTest::newRow("not grouped") << 1234567.891 << 2 << false << "1234567,89";
    QTest::newRow("grouped negative, no decimals") << -1234.5 << 0 << true << "-1.235";
    QTest::newRow("below a thousand") << 999.0 << 1 << true << "999,0";
    QTest::newRow("zero") << 0.0 << 2 << true << "0,00";
}

void TestNumEdit::unfocusedText() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(bool, separator);
    QFETCH(QString, shown);
    TNumEdit edit;
    edit.SetDecimals(quint8(decimals));
    edit.SetShowSeparator(separator);
    edit.SetValue(value);
    QCOMPARE(edit.UnfocusedText(), shown);
}

void TestNumEdit::unfocusedPainting_data() {
    QTest::addColumn<TNumEdit::TAlignment>("alignment");
    QTest::addColumn<Qt::Alignment>("qtAlignment");
    QTest::addColumn<bool>("separator");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("shown");
    const Qt::Alignment v = Qt::AlignVCenter;
    QTest::newRow("right, grouped")
        << TNumEdit::taRightJustify << (Qt::AlignRight | v) << true << true << "1.234.567,89";
    QTest::newRow("left, plain") << TNumEdit::taLeftJustify << (Qt::AlignLeft | v) << false << true
                                 << "1234567,89";
    QTest::newRow("centre, grouped")
        << TNumEdit::taCenter << (Qt::AlignHCenter | v) << true << true << "1.234.567,89";
    QTest::newRow("disabled is grey")
        << TNumEdit::taRightJustify << (Qt::AlignRight | v) << true << false << "1.234.567,89";
}

// The unfocused edit is compared pixel for pixel with a plain QLineEdit showing the expected text,
// so equal sizes are checked first. The disabled row checks only the unfocused look.
void TestNumEdit::unfocusedPainting() {
    QFETCH(TNumEdit::TAlignment, alignment);
    QFETCH(Qt::Alignment, qtAlignment);
    QFETCH(bool, separator);
    QFETCH(bool, enabled);
    QFETCH(QString, shown);

    // The unfocused edit must look exactly like a plain edit showing the formatted text.
    Window w;
    auto* reference = new QLineEdit(&w.window);
    w.window.layout()->addWidget(reference);
    w.edit->SetAlignment(alignment);
    w.edit->SetShowSeparator(separator);
    w.edit->SetValue(1234567.891);
    w.edit->setEnabled(enabled);
    reference->setAlignment(qtAlignment);
    reference->setText(shown);
    reference->setEnabled(enabled);
    QVERIFY(w.show());
    QCOMPARE(w.edit->size(), reference->size());
    QVERIFY(!w.edit->hasFocus() && !reference->hasFocus());

    const QImage unfocused = w.edit->grab().toImage();
    QCOMPARE(unfocused, reference->grab().toImage());

    if (enabled) {
        // Focused, it shows the plain text for editing.
        w.edit->setFocus();
        // Focused, the edit shows the text without grouping. Leaving it again restores exactly the
        // unfocused image.
        QCOMPARE(w.edit->text(), QStringLiteral("1234567,89"));
        QVERIFY(w.edit->grab().toImage() != unfocused);
        w.other->setFocus();
        QCOMPARE(w.edit->grab().toImage(), unfocused);
    }
}

QTEST_MAIN(TestNumEdit)
#include "tst_numedit.moc"
