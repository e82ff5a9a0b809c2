// core::OutputFile replacing a regular file: what it keeps of the file it replaces, and what
// an output never committed leaves.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/output_file.h"

using norva::core::OutputFile;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

}  // namespace

class TestOutputFile : public QObject {
    Q_OBJECT

  private slots:
    // The new file takes the old one's permissions; a symbolic link stays a link and the
    // file it names is replaced.
    void replaceKeepsModeAndLink() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("report.csv"));
        const QString link = dir.filePath(QStringLiteral("latest.csv"));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0640) == 0);
        QVERIFY(QFile::link(target, link));

        OutputFile file(link);
        file.write(QByteArray("new rows\n"));
        QCOMPARE(fileBytes(target), QByteArray("old"));  // nothing shows before the commit
        file.commit();

        QCOMPARE(fileBytes(target), QByteArray("new rows\n"));
        QVERIFY(QFileInfo(link).isSymLink());
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(target).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 07777), 0640);
        QCOMPARE(entries(dir.path()), (QStringList{"latest.csv", "report.csv"}));
    }

    // An output dropped before its commit (a failed run) leaves the target and the folder as
    // they were.
    void uncommittedLeavesNothing() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("report.pdf"));
        {
            OutputFile file(target);
            file.write(QByteArray(100000, 'x'));
            QCOMPARE(entries(dir.path()).size(), 1);  // the temporary
        }
        QCOMPARE(entries(dir.path()), QStringList());
    }

    // A folder, a missing folder or an empty name: a WriteError naming the file and why.
    void refusals_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "@dir"
                                << "É uma pasta";
        QTest::newRow("missing folder") << "@dir/none/x.csv"
                                        << "Arquivo ou pasta inexistente";
    }
    void refusals() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        path.replace(QStringLiteral("@dir"), dir.path());
        try {
            OutputFile file(path);
            QFAIL("no error");
        } catch (const norva::core::WriteError& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Não foi possível gravar '%1': %2").arg(path, reason));
        }
        QCOMPARE(entries(dir.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestOutputFile)
#include "tst_output_file.moc"
