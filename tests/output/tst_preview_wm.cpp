// The preview under a real X server and window manager, driven by real key and mouse events
// (xdotool goes through the X server as a user's keyboard does, popup grabs included).
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "forms/NumEdit.h"
#include "report_fixture.h"
#include "report_windows/U_Preview.h"

using norva::TF_Preview;

class TstPreviewWm : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void escClosesTheZoomListOnly_data();
    void escClosesTheZoomListOnly();

  private:
    static void xdotool(const QStringList& arguments);
};

void TstPreviewWm::initTestCase() {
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

void TstPreviewWm::xdotool(const QStringList& arguments) {
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), arguments), 0);
}

void TstPreviewWm::escClosesTheZoomListOnly_data() {
    QTest::addColumn<bool>("byClick");
    QTest::newRow("list dropped by a click") << true;
    QTest::newRow("list dropped by the keyboard") << false;
}

// Esc with the zoom list dropped down closes the list and leaves the preview open, run
// modally as the report window runs it; the next Esc closes the preview.
void TstPreviewWm::escClosesTheZoomListOnly() {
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
        }
    });
    QTimer::singleShot(20000, &preview, [&] { preview.close(); });
    preview.Execute(document);
    QVERIFY(listWasOpen);
    QVERIFY(listClosedByEsc);
    QVERIFY2(openAfterFirstEsc, "Esc on the open zoom list closed the preview");
    QCOMPARE(zoom->currentIndex(), 0);
}

QTEST_MAIN(TstPreviewWm)
#include "tst_preview_wm.moc"
