// The report windows under a real X server and window manager, driven by real key and mouse
// events (xdotool goes through the X server as a user's keyboard does, popup grabs included).
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "forms/C_Global_Form5.h"
#include "forms/NumEdit.h"
#include "forms/toolbar_button.h"
#include "report_fixture.h"
#include "report_windows/C_Print_Form5.h"
#include "report_windows/U_Preview.h"
#include "report_windows/U_RelatorioExportar.h"

using norva::TF_Preview;

class TestWindowsWm : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void escClosesTheZoomListOnly_data();
    void escClosesTheZoomListOnly();
    void messageBoxesSitOverTheirWindow_data();
    void messageBoxesSitOverTheirWindow();

  private:
    static void xdotool(const QStringList& arguments);
};

void TestWindowsWm::initTestCase() {
    const QByteArray noWm = qgetenv("NORVA_TEST_NO_WM");
    if (!noWm.isEmpty())
        QSKIP(qPrintable(QStringLiteral("SKIPPED, no window manager: ") + QString::fromUtf8(noWm)));
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP(
            "SKIPPED: needs the xcb platform on an X server with a window manager "
            "(run through with_window_manager.sh)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("SKIPPED: xdotool is not installed (scripts/bootstrap installs it)");
}

void TestWindowsWm::xdotool(const QStringList& arguments) {
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), arguments), 0);
}

void TestWindowsWm::escClosesTheZoomListOnly_data() {
    QTest::addColumn<bool>("byClick");
    QTest::newRow("list dropped by a click") << true;
    QTest::newRow("list dropped by the keyboard") << false;
}

// Esc with the zoom list dropped down closes the list and leaves the preview open, run
// modally as the report window runs it; the next Esc closes the preview.
void TestWindowsWm::escClosesTheZoomListOnly() {
    QFETCH(bool, byClick);
    ReportFixture fixture(20);
    TF_Preview preview;
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(900, 700);
    const norva::engine::Document document = fixture.report().fill();
    QComboBox* zoom = preview.AdrockComboBox1;
    zoom->setCurrentIndex(0);

    bool listWasOpen = false;
    bool openAfterFirstEsc = false;
    bool listClosedByEsc = false;
    bool closedBySecondEsc = false;
    QTimer::singleShot(0, &preview, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&preview));
        QTest::qWait(200);
        if (byClick) {
            const QPoint at = zoom->mapToGlobal(zoom->rect().center());
            xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                     QStringLiteral("click"), QStringLiteral("1")});
        } else {
            xdotool({QStringLiteral("key"), QStringLiteral("ctrl+z")});
            QTRY_VERIFY(zoom->hasFocus());
            xdotool({QStringLiteral("key"), QStringLiteral("alt+Down")});
        }
        QTRY_VERIFY(zoom->view()->isVisible());
        listWasOpen = true;
        QTest::qWait(200);
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QTRY_VERIFY(!zoom->view()->isVisible());
        listClosedByEsc = true;
        // Whatever the key's release or a second delivery would do has happened by now.
        QTest::qWait(500);
        openAfterFirstEsc = preview.isVisible();
        if (openAfterFirstEsc) {
            QTRY_VERIFY(QApplication::activeWindow() == &preview);
            xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
            QTRY_VERIFY(!preview.isVisible());
            closedBySecondEsc = true;
        }
    });
    QTimer::singleShot(20000, &preview, [&] { preview.close(); });
    preview.Execute(document);
    QVERIFY(listWasOpen);
    QVERIFY(listClosedByEsc);
    QVERIFY2(openAfterFirstEsc, "Esc on the open zoom list closed the preview");
    QVERIFY(closedBySecondEsc);
    QCOMPARE(zoom->currentIndex(), 0);
}

namespace {

struct Asking : norva::TF_Print_Form5 {
    using TF_Print_Form5::ask;
};

// Where the next message box stood (its client area: the window manager may tell its frame
// late) once the window manager had placed it; the box is answered then.
class BoxWatch {
  public:
    BoxWatch() {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            timer_.stop();
            // The window manager has placed and framed it by now, or left it where it was.
            QTest::qWait(500);
            placed = box->geometry();
            box->done(QMessageBox::No);
        });
        timer_.start();
    }
    QRect placed;

  private:
    QTimer timer_;
};

}  // namespace

void TestWindowsWm::messageBoxesSitOverTheirWindow_data() {
    QTest::addColumn<bool>("exportDialog");
    QTest::newRow("the export dialog's message") << true;
    QTest::newRow("a report window's question") << false;
}

// A message box stands centred over the window it is about, wherever that window is. Both get
// the same frame, so their client areas share a centre as their frames do.
void TestWindowsWm::messageBoxesSitOverTheirWindow() {
    QFETCH(bool, exportDialog);
    QTemporaryDir dir;
    ReportFixture fixture(4);
    BoxWatch watch;
    QRect window;
    if (exportDialog) {
        auto dialog = norva::createForm<norva::TF_RelatorioExportar>();
        dialog->ppRelatorio = &fixture.report();
        dialog->move(40, 60);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QTest::qWait(300);
        dialog->cxComboFormaExportar->setCurrentIndex(1);
        dialog->caminho->setText(dir.filePath(QStringLiteral("x")));
        window = dialog->geometry();
        dialog->B_Localiza->click();
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("x.pdf"))));
    } else {
        Asking form;
        form.move(700, 520);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::qWait(300);
        window = form.geometry();
        QCOMPARE(
            form.ask({QMessageBox::Question, norva::MessageKind::Warning,
                      QStringLiteral("Substituir o arquivo?"), QMessageBox::Yes | QMessageBox::No}),
            QMessageBox::No);
    }
    QVERIFY(watch.placed.isValid());
    const QPoint off = watch.placed.center() - window.center();
    QVERIFY2(off.manhattanLength() <= 4,
             qPrintable(QStringLiteral("box %1,%2 %3x%4 over window %5,%6 %7x%8")
                            .arg(watch.placed.x())
                            .arg(watch.placed.y())
                            .arg(watch.placed.width())
                            .arg(watch.placed.height())
                            .arg(window.x())
                            .arg(window.y())
                            .arg(window.width())
                            .arg(window.height())));
}

QTEST_MAIN(TestWindowsWm)
#include "tst_windows_wm.moc"
