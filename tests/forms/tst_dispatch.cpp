/*
 * Checks how connectHandler and dispatch route exceptions. Code run through them that throws does
 * not escape into Qt's signal delivery; it goes to one global handler set with
 * setExceptionHandler, together with the sender and a message. init installs a handler that
 * records each failure in caught_, and cleanup removes it, so each test starts with that recording
 * handler and may replace or clear it. With no handler, a critical message box shows the error
 * under the application display name. EAbort reaches neither the handler nor a box.
 */
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <stdexcept>

#include "../support/dialog_hook.h"
#include "core/error.h"
#include "forms/dispatch.h"

using norva::connectHandler;
using norva::dispatch;
using norva::EAbort;
using norva::setExceptionHandler;

namespace {

// One failure as the handler received it: the object passed as sender and the text
// exceptionMessage built from the exception.
struct Caught {
    QObject* sender;
    QString message;
};

struct Box {
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// Runs `f`, pressing OK on every message box that turns up meanwhile; returns what they said.
template <class F>
QList<Box> boxesDuring(F&& f) {
    // The hook is scoped to this call, so only boxes opened while f runs are collected.
    test_support::DialogHook hook(test_support::DialogHook::answering({}));
    f();
    QList<Box> boxes;
    for (const test_support::Opened& box : hook.messages())
        boxes.append({box.icon, box.title, box.text});
    return boxes;
}

}  // namespace

class TestDispatch : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void failureOfAClickReachesTheHandler_data();
    void failureOfAClickReachesTheHandler();
    void handlersTakeLeadingSignalArguments();
    void abortIsDroppedSilently();
    void defaultMessageBoxWithoutHandler();
    void failingHandlerShowsItsOwnFailure();
    void failureInsideTheHandlerIsDispatchedAgain();

  private:
    QList<Caught> caught_;
};

void TestDispatch::init() {
    caught_.clear();
    // The handler captures this, and cleanup clears it before the test object goes away.
    setExceptionHandler([this](QObject* sender, const std::exception& e) {
        caught_.append({sender, norva::exceptionMessage(e)});
    });
    QVERIFY(norva::hasExceptionHandler());
}

void TestDispatch::cleanup() {
    setExceptionHandler({});
    QVERIFY(!norva::hasExceptionHandler());
}

void TestDispatch::failureOfAClickReachesTheHandler_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("error") << 0 << QStringLiteral("Falha ao gravar: código já usado");
    QTest::newRow("std exception") << 1 << QStringLiteral("bad thing");
    // An int, which is not an exception class, reaches the handler with the generic message in the
    // last column.
    QTest::newRow("not an exception class") << 2 << QStringLiteral("Erro desconhecido.");
}

void TestDispatch::failureOfAClickReachesTheHandler() {
    QFETCH(int, kind);
    QFETCH(QString, message);
    QPushButton button(QStringLiteral("Gravar"));
    int after = 0;
    // Each kind throws something different: a project Error, a standard exception, or a plain int.
    connectHandler(&button, &QPushButton::clicked, &button, [&] {
        if (kind == 0)
            throw norva::core::Error(message);
        if (kind == 1)
            throw std::runtime_error(message.toStdString());
        throw 42;
    });
    // A later handler of the same click still runs: the failure stayed inside its handler.
    QObject::connect(&button, &QPushButton::clicked, [&] { ++after; });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    QTest::mouseClick(&button, Qt::LeftButton);

    QCOMPARE(caught_.size(), 1);
    QCOMPARE(caught_[0].sender, &button);
    QCOMPARE(caught_[0].message, message);
    // after equals 1, which proves that the clicked signal went on to the other slot after the
    // failure.
    QCOMPARE(after, 1);
}

void TestDispatch::handlersTakeLeadingSignalArguments() {
    QPushButton button(QStringLiteral("Marcar"));
    button.setCheckable(true);
    QList<bool> seen;
    // A handler may take fewer arguments than the signal: this one takes clicked's bool, the next
    // one takes none, and the textChanged handler takes the string.
    connectHandler(&button, &QPushButton::clicked, &button,
                   [&](bool checked) { seen.append(checked); });
    connectHandler(&button, &QPushButton::clicked, &button, [&] { seen.append(false); });
    QLineEdit edit;
    QString text;
    connectHandler(&edit, &QLineEdit::textChanged, &edit, [&](const QString& t) { text = t; });

    // The button is checkable and starts unchecked, so click checks it and clicked carries true.
    button.click();
    edit.setText(QStringLiteral("10.1"));

    QCOMPARE(seen, (QList<bool>{true, false}));
    QCOMPARE(text, QStringLiteral("10.1"));
    // dispatch returns true when the function finishes without throwing.
    QVERIFY(dispatch(&button, [] {}));
    QVERIFY(caught_.isEmpty());
}

void TestDispatch::abortIsDroppedSilently() {
    QPushButton button;
    connectHandler(&button, &QPushButton::clicked, &button, [] { throw EAbort(); });

    QList<Box> boxes = boxesDuring([&] { button.click(); });
    QVERIFY(caught_.isEmpty());

    // With no handler installed, dispatching EAbort returns false and still shows no box.
    setExceptionHandler({});
    bool ran = true;
    boxes += boxesDuring([&] { ran = dispatch(&button, [] { throw EAbort(); }); });
    QVERIFY(!ran);
    QVERIFY(boxes.isEmpty());
}

void TestDispatch::defaultMessageBoxWithoutHandler() {
    setExceptionHandler({});
    // The default box takes its title from the application display name.
    QApplication::setApplicationDisplayName(QStringLiteral("Norva"));
    QPushButton button;
    connectHandler(&button, &QPushButton::clicked, &button,
                   [] { throw norva::core::Error(QStringLiteral("Sem conexão com o banco.")); });

    const QList<Box> boxes = boxesDuring([&] { button.click(); });

    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes[0].title, QStringLiteral("Norva"));
    QCOMPARE(boxes[0].text, QStringLiteral("Sem conexão com o banco."));
}

void TestDispatch::failingHandlerShowsItsOwnFailure() {
    // When the handler itself throws, its own failure is shown in a box instead of the first one,
    // and dispatch still returns false, here with a null sender.
    setExceptionHandler([](QObject*, const std::exception&) {
        throw norva::core::Error(QStringLiteral("ORA-03113: fim de arquivo no canal"));
    });
    bool ran = true;
    const QList<Box> boxes = boxesDuring([&] {
        ran = dispatch(nullptr, [] { throw norva::core::Error(QStringLiteral("primeira")); });
    });
    QVERIFY(!ran);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("ORA-03113: fim de arquivo no canal"));
}

void TestDispatch::failureInsideTheHandlerIsDispatchedAgain() {
    // The handler shows a window whose own button fails: that failure comes back to it.
    QPushButton inner;
    connectHandler(&inner, &QPushButton::clicked, &inner,
                   [] { throw norva::core::Error(QStringLiteral("segunda")); });
    // The handler clicks inner only for failures that did not come from inner, so the second
    // failure does not start another round.
    setExceptionHandler([&](QObject* sender, const std::exception& e) {
        caught_.append({sender, norva::exceptionMessage(e)});
        if (sender != &inner)
            inner.click();
    });
    QPushButton outer;
    connectHandler(&outer, &QPushButton::clicked, &outer,
                   [] { throw norva::core::Error(QStringLiteral("primeira")); });

    // inner's click runs inside the handler for outer's failure; inner's failure goes through the
    // handler again, so both are recorded, outer's first.
    outer.click();

    QCOMPARE(caught_.size(), 2);
    QCOMPARE(caught_[0].sender, &outer);
    QCOMPARE(caught_[0].message, QStringLiteral("primeira"));
    QCOMPARE(caught_[1].sender, &inner);
    QCOMPARE(caught_[1].message, QStringLiteral("segunda"));
}

QTEST_MAIN(TestDispatch)
#include "tst_dispatch.moc"
