/*
 * Drives TDateEdit, a line edit for dates, with real key and mouse events in a shown window. Each
 * typing row sets a start date, places the caret in one of four ways, types keys, then presses Tab
 * to move to the second field. Only after that are the date, its dd/MM/yyyy text and the number of
 * rejected signals checked. The rows show that digits overwrite the date part by part, that
 * separators are optional or interchangeable, and that an impossible or incomplete date brings
 * back the previous date with one rejection. The calendar test opens the popup with Alt+Down and
 * picks a day through the calendar's clicked signal.
 */
#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "forms/date_edit.h"

using namespace norva;

namespace {

// Tells where a character of the text stands, to click on it.
class ProbeDateEdit : public TDateEdit {
  public:
    using QLineEdit::cursorRect;
    using TDateEdit::TDateEdit;
};

// A window with the date field and a second field to leave it for.
struct Window {
    QWidget window;
    // Both fields are children of window, which deletes them when the Window object goes out of
    // scope.
    ProbeDateEdit* edit = new ProbeDateEdit(&window);
    QLineEdit* other = new QLineEdit(&window);

    // Fixed geometry gives each field a visible area, so a point taken from cursorRect falls
    // inside the edit.
    Window() {
        edit->setGeometry(10, 10, 140, 24);
        other->setGeometry(10, 40, 140, 24);
    }
    // Key and mouse events need an active window; this returns false if activation does not happen
    // within QTest's wait, and callers fail the test on that.
    bool show() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

}  // namespace

class TestDateEdit : public QObject {
    Q_OBJECT

  private slots:
    void typing_data();
    void typing();
    void calendarPicksADate();
};

void TestDateEdit::typing_data() {
    QTest::addColumn<QDate>("start");
    // How the caret gets there: "all" Ctrl+A, "tab" entering by Tab, "home" Home with nothing
    // selected, "click N" a click on character N.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<bool>("rejected");

    const QDate oct1(2026, 10, 1), dec15(2026, 12, 15);
    QTest::newRow("over Ctrl+A, with separators") << oct1 << "all"
                                                  << "05/10/2026" << QDate(2026, 10, 5) << false;
    QTest::newRow("over Ctrl+A, another month") << dec15 << "all"
                                                << "01/11/2026" << QDate(2026, 11, 1) << false;
    // The typed day 30 does not exist in the start month, February, but only the whole typed date
    // counts, and 30 November is valid.
    QTest::newRow("over Ctrl+A, day beyond the old month's")
        << QDate(2026, 2, 15) << "all"
        << "30/11/2026" << QDate(2026, 11, 30) << false;
    // Entering the field by Tab must leave it ready to take a full date, just as Ctrl+A does.
    QTest::newRow("end date, 30 over December") << dec15 << "tab"
                                                << "30/11/2026" << QDate(2026, 11, 30) << false;
    QTest::newRow("without separators") << dec15 << "all"
                                        << "05102026" << QDate(2026, 10, 5) << false;
    QTest::newRow("from the start, nothing selected")
        << dec15 << "home"
        << "05/10/2026" << QDate(2026, 10, 5) << false;
    QTest::newRow("dots and dashes as separators") << dec15 << "all"
                                                   << "5.10-2026" << QDate(2026, 10, 5) << false;
    // A separator after a single digit ends that part, so "5/3/2027" gives day 5 and month 3.
    QTest::newRow("single digits close their part") << dec15 << "all"
                                                    << "5/3/2027" << QDate(2027, 3, 5) << false;
    QTest::newRow("two-digit year") << dec15 << "all"
                                    << "05/10/27" << QDate(2027, 10, 5) << false;
    // Clicking puts the caret inside one part of "15/12/2026", and typing replaces only that part:
    // character 1 is the day, 4 the month and 8 the year, and the other parts keep their start
    // values.
    QTest::newRow("click on the day, type it") << dec15 << "click 1"
                                               << "05" << QDate(2026, 12, 5) << false;
    QTest::newRow("click on the month, type it") << dec15 << "click 4"
                                                 << "03" << QDate(2026, 3, 15) << false;
    QTest::newRow("click on the year, type it") << dec15 << "click 8"
                                                << "2025" << QDate(2025, 12, 15) << false;
    // Letters are dropped, so "ab05x/10/2026" is read as 05/10/2026 and no rejection follows.
    QTest::newRow("letters are refused") << dec15 << "all"
                                         << "ab05x/10/2026" << QDate(2026, 10, 5) << false;
    // 31 November does not exist, and "05/1" has no year; both bring back the start date and emit
    // rejected once.
    QTest::newRow("no such day: the last date comes back") << dec15 << "all"
                                                           << "31/11/2026" << dec15 << true;
    QTest::newRow("incomplete: the last date comes back") << dec15 << "all"
                                                          << "05/1" << dec15 << true;
}

void TestDateEdit::typing() {
    QFETCH(QDate, start);
    QFETCH(QString, entry);
    QFETCH(QString, keys);
    QFETCH(QDate, expected);
    QFETCH(bool, rejected);

    Window w;
    w.edit->setDate(start);
    QVERIFY(w.show());
    // Shift+Backtab from the other field moves focus back to the date field, so it is entered by
    // keyboard.
    if (entry == QLatin1String("tab")) {
        w.other->setFocus();
        QTest::keyClick(w.other, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(w.edit->hasFocus());
    } else if (entry.startsWith(QLatin1String("click"))) {
        // The number after "click " (six characters) is the character position to click on.
        const int at = entry.mid(6).toInt();
        w.edit->setFocus();
        // The caret is moved first only to learn where that character sits on screen; the mouse
        // click then places the caret as a user would.
        w.edit->setCursorPosition(at);
        const QPoint p = w.edit->cursorRect().center();
        QTest::mouseClick(w.edit, Qt::LeftButton, Qt::NoModifier, p);
    } else {
        w.edit->setFocus();
        // Deselect first, so "home" starts with nothing selected.
        w.edit->deselect();
        if (entry == QLatin1String("all"))
            QTest::keyClick(w.edit, Qt::Key_A, Qt::ControlModifier);
        else
            QTest::keyClick(w.edit, Qt::Key_Home);
    }
    // The spy is made after the caret is placed, so only rejections from typing and leaving are
    // counted.
    QSignalSpy refused(w.edit, &TDateEdit::rejected);
    QTest::keyClicks(w.edit, keys);
    QTest::keyClick(w.edit, Qt::Key_Tab);  // leave the field
    QCOMPARE(w.edit->date(), expected);
    // After leaving, the text is formatted as dd/MM/yyyy, also when the entry was rejected.
    QCOMPARE(w.edit->text(), expected.toString("dd/MM/yyyy"));
    QCOMPARE(refused.count(), rejected ? 1 : 0);
}

void TestDateEdit::calendarPicksADate() {
    Window w;
    w.edit->setDate(QDate(2026, 12, 15));
    QVERIFY(w.show());
    w.edit->setFocus();
    QTest::keyClick(w.edit, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(w.edit->calendar() && w.edit->calendar()->isVisible());
    QSignalSpy changed(w.edit, &TDateEdit::dateChanged);
    // The calendar's clicked signal is emitted directly with the chosen day; the field must close
    // the popup, take that date and emit dateChanged once.
    emit w.edit->calendar()->clicked(QDate(2026, 11, 3));
    QVERIFY(!w.edit->calendar()->isVisible());
    QCOMPARE(w.edit->date(), QDate(2026, 11, 3));
    QCOMPARE(w.edit->text(), QStringLiteral("03/11/2026"));
    QCOMPARE(changed.count(), 1);
}

QTEST_MAIN(TestDateEdit)
#include "tst_date_edit.moc"
