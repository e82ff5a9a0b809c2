// The stand-in host program, run as a user runs it.
#include <sqlite3.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "../../plantdb/plant_fixture.h"
#include "core/version.h"
#include "plantdb/plantdb.h"

namespace plantdb = norva::plantdb;

// Runs the host binary at NORVA_HOST_PATH against an empty plant that initTestCase creates once
// and every slot shares.
class TestNorvaHost : public QObject {
    Q_OBJECT

  private:
    // The folder serves both as the --db argument and as the database that sessionRows reads back.
    QTemporaryDir plant_;

    struct Run {
        int exitCode = -1;
        QString errors;
        QString output;
    };

    // Waits up to 60 s and then kills the child; a crash or kill becomes exitCode -1, and both
    // streams are decoded as local 8-bit text.
    Run run(const QStringList& arguments) {
        QProcess process;
        process.start(NORVA_HOST_PATH, arguments);
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromLocal8Bit(process.readAllStandardError()),
                QString::fromLocal8Bit(process.readAllStandardOutput())};
    }

    // Opens the plant's database afresh after the host has exited and counts the rows of
    // norva.norva_session.
    int sessionRows() {
        sqlite3* db = plantdb::open(plant_.path());
        const int count =
            plant_fixture::scalar(db, "select count(*) from norva.norva_session").toInt();
        sqlite3_close(db);
        return count;
    }

  private slots:
    void initTestCase() {
        QVERIFY(plant_.isValid());
        plantdb::create(plant_.path());
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString db = plant_.path();
        // Exit 1 marks bad or missing options and 2 marks library failures; the fake library
        // exports only DBSync, so the host can load it but cannot find Ex_F_RRendimentoDesossa.
        QTest::newRow("no plant folder") << QStringList{} << 1 << "--db DIR";
        QTest::newRow("not a plant")
            << QStringList{"--db", "/nonexistent"} << 1 << "não contém uma planta";
        QTest::newRow("language not a number")
            << QStringList{"--db", db, "--language", "pt"} << 1 << "--language inválido";
        QTest::newRow("library missing")
            << QStringList{"--db", db, "--library", "/nonexistent/libnorva_desossa.so"} << 2
            << "não foi possível carregar a biblioteca '/nonexistent/libnorva_desossa.so'";
        QTest::newRow("export missing")
            << QStringList{"--db", db, "--library", NORVA_FAKE_LIBRARY_PATH} << 2
            << "não exporta 'Ex_F_RRendimentoDesossa'";
    }
    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Run result = run(arguments);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.errors.contains(message), qPrintable(result.errors));
    }

    void helpNamesTheProgram() {
        const Run result = run({"--help"});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.output.contains("norva-host [options]"), qPrintable(result.output));
        // The usage line must carry the program's own name, not a "<executable_name>" placeholder.
        QVERIFY2(!result.output.contains("<executable_name>"), qPrintable(result.output));
    }

    void versionIsTheProjects() {
        const Run result = run({"--version"});
        QCOMPARE(result.exitCode, 0);
        // The version line must match exactly, including the trailing newline.
        QCOMPARE(result.output, QStringLiteral("norva-host (Norva Rendimento Desossa) %1\n")
                                    .arg(QLatin1String(NORVA_VERSION)));
    }

    void showsTheReportWindow_data() {
        QTest::addColumn<QStringList>("mode");
        QTest::newRow("modal") << QStringList{};
        QTest::newRow("modeless") << QStringList{"--modeless"};
    }
    void showsTheReportWindow() {
        QFETCH(QStringList, mode);
        QTemporaryDir out;
        const QString shot = out.filePath("host.png");
        const Run result = run(QStringList{"--db", plant_.path(), "--language", "3", "--company",
                                           "2", "--screenshot", shot} +
                               mode);
        QVERIFY2(result.exitCode == 0, qPrintable(result.errors));
        // No session rows remain after the run, in both modal and modeless mode.
        QCOMPARE(sessionRows(), 0);  // the library took the parameters over

        // The window's white tool-bar strip on the black screen.
        const QImage image(shot);
        QVERIFY(!image.isNull());
        int white = 0;
        // Only every fourth pixel in each direction is sampled, so more than 100 white samples
        // means roughly 1600 or more white pixels.
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                white += image.pixel(x, y) == qRgb(255, 255, 255);
        QVERIFY2(white > 100, qPrintable(QString::number(white)));
    }
};

QTEST_GUILESS_MAIN(TestNorvaHost)
#include "tst_norva_host.moc"
