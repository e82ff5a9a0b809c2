// The statements the report runs, assembled from their sources, against the copies kept
// beside the sources (src/reports/deboning_yield/sql/*.golden.sql): a change of SQL shows as
// a diff of the statement that runs. After a deliberate change, rewrite them with
// NORVA_UPDATE_GOLDEN=1 ctest --test-dir build -R tst_statement_golden
// and review the diff.
#include <QFile>
#include <QtTest>

#include "reports/deboning_yield/report_data.h"

using namespace norva;
using namespace norva::deboning_yield;

// Each row of the assembled slot compares one statement's text, assembled without an engine, with
// its golden copy. Each row of the engineText slot checks that statement once it is filled in for
// SQLite or Postgres.
class TestStatementGolden : public QObject {
    Q_OBJECT

  private slots:
    // Six rows: the three statement names, each once plain and once with rastreio, whose row tag
    // gets " rastreio" appended.
    void assembled_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("rastreio");
        for (const char* name : {"Q_Relatorio", "Q_SubRelatorio", "Q_SubRelatorioContrato"}) {
            QTest::addRow("%s", name) << QString::fromLatin1(name) << false;
            QTest::addRow("%s rastreio", name) << QString::fromLatin1(name) << true;
        }
    }

    void assembled() {
        QFETCH(QString, name);
        QFETCH(bool, rastreio);
        // With no engine the text stays in the form the golden copies hold. The added newline
        // makes a written file end with one, so both splits below end in the same empty element.
        const QString text = montarComando(name, rastreio, std::nullopt) + QLatin1Char('\n');
        // For example, Q_SubRelatorio with rastreio reads
        // NORVA_SQL_DIR/Q_SubRelatorio.rastreio.golden.sql, and without it
        // Q_SubRelatorio.golden.sql.
        const QString path = QStringLiteral(NORVA_SQL_DIR "/%1%2.golden.sql")
                                 .arg(name, rastreio ? QStringLiteral(".rastreio") : QString());
        QFile file(path);
        // In update mode the file is overwritten with the assembled text and the row passes
        // without any comparison.
        if (qEnvironmentVariableIsSet("NORVA_UPDATE_GOLDEN")) {
            QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
            file.write(text.toUtf8());
            return;
        }
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        const QStringList actual = text.split(QLatin1Char('\n'));
        // Comparing over the shorter length lets a failure name the first line that differs,
        // counted from 1, with both texts.
        for (qsizetype i = 0; i < std::min(expected.size(), actual.size()); ++i)
            QVERIFY2(expected[i] == actual[i],
                     qPrintable(QStringLiteral("%1:%2: golden '%3', assembled '%4'")
                                    .arg(path)
                                    .arg(i + 1)
                                    .arg(expected[i], actual[i])));
        // Lines added or dropped at the end pass the loop unnoticed, so the line counts must also
        // match.
        QCOMPARE(actual.size(), expected.size());
    }

    // What an engine runs keeps no variant marker and no engine mark unfilled.
    void engineText_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("rastreio");
        QTest::addColumn<int>("engine");
        for (const char* name : {"Q_Relatorio", "Q_SubRelatorio", "Q_SubRelatorioContrato"})
            for (const bool rastreio : {false, true})
                for (const auto engine : {plantdb::Engine::Sqlite, plantdb::Engine::Postgres})
                    QTest::addRow("%s%s %s", name, rastreio ? " rastreio" : "",
                                  engine == plantdb::Engine::Sqlite ? "sqlite" : "postgres")
                        << QString::fromLatin1(name) << rastreio << int(engine);
    }

    void engineText() {
        QFETCH(QString, name);
        QFETCH(bool, rastreio);
        QFETCH(int, engine);
        // The engine travels through the data table as an int and is cast back to plantdb::Engine
        // here.
        const QString text = montarComando(name, rastreio, plantdb::Engine(engine));
        // A "{{" left in the text is an engine mark that filling did not replace.
        QVERIFY(!text.contains(QLatin1String("{{")));
        // A line that starts with "--@" after trimming is a variant marker, which the filled text
        // must no longer carry.
        for (const QString& line : text.split(QLatin1Char('\n')))
            QVERIFY2(!line.trimmed().startsWith(QLatin1String("--@")), qPrintable(line));
    }
};

QTEST_GUILESS_MAIN(TestStatementGolden)
#include "tst_statement_golden.moc"
