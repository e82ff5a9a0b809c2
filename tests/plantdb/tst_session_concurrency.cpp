#include <sqlite3.h>

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

#include "../support/test_server.h"
#include "plant_fixture.h"
#include "plantdb/copy.h"
#include "plantdb/demo.h"
#include "plantdb/plantdb.h"

// Report runs started at once on one plant, each with its own production orders, as
// workstations do: each must read only its own order list.
class TestSessionConcurrency : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    QString plant_;
    QStringList orders_;
    // On a server the runs read the raw-material query: the production statements do not
    // yet run there (their source 5 selects untyped NULLs into a UNION).
    QString kind_ = QStringLiteral("production");

    QStringList arguments(const QString& order) const {
        return {"query",      "--db", plant_,       "--company", "1",   "--from",
                "2026-11-01", "--to", "2026-11-30", "--orders",  order, kind_};
    }

    static QByteArray outputOf(QProcess& process) {
        if (!process.waitForFinished(120000))
            return "(não terminou)";
        const QByteArray error = process.readAllStandardError();
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
            !error.isEmpty())
            return "(falhou " + QByteArray::number(process.exitCode()) + ") " + error;
        return process.readAllStandardOutput();
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        plant_ = dir_.filePath("plant");
        norva::plantdb::makeDemo(plant_, {0.05, 7, false});
        // November orders of company 1 that consumed raw material.
        sqlite3* db = norva::plantdb::open(plant_);
        for (const QVariantList& row : plant_fixture::rows(
                 db,
                 "select t.id_tabela_pcp from norva_pcp.tabela_pcp t "
                 "join norva_pcp.linha_producao lp on lp.id_linha_producao = t.id_linha_producao "
                 "where lp.codigo_empresa = 1 "
                 "and t.data_programacao between '2026-11-01' and '2026-11-30' "
                 "and exists (select 1 from norva_pcp.ordem_producao o "
                 "join norva_pec.pesagem_desossa p on p.id_ordem_producao = o.id_ordem_producao "
                 "where o.id_tabela_pcp = t.id_tabela_pcp) "
                 "order by t.id_tabela_pcp limit 8"))
            orders_ << row.at(0).toString();
        sqlite3_close(db);
        QCOMPARE(orders_.size(), 8);
        // With a test server, the same plant runs there: eight sessions of one database.
        if (!testServer().isEmpty()) {
            norva::plantdb::copyPlant(plant_, testServerDatabase(), true);
            plant_ = testServerDatabase();
            // With a standby, the runs read there.
            if (!testStandbyPort().isEmpty()) {
                QVERIFY(waitForStandby());
                plant_ = testStandbyDatabase();
            }
            kind_ = QStringLiteral("main");
        }
    }

    void reportRunsAtOnceReadOwnOrders() {
        std::vector<std::unique_ptr<QProcess>> processes;
        for (const QString& order : orders_) {
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->start(QStringLiteral(NORVA_DESOSSA_PATH), arguments(order));
        }
        QList<QByteArray> together;
        for (auto& process : processes)
            together << outputOf(*process);

        QSet<QByteArray> distinct;
        for (qsizetype i = 0; i < orders_.size(); ++i) {
            QProcess alone;
            alone.start(QStringLiteral(NORVA_DESOSSA_PATH), arguments(orders_.at(i)));
            const QByteArray expected = outputOf(alone);
            QVERIFY2(expected.count('\n') > 1, expected.constData());
            QVERIFY2(together.at(i) == expected,
                     qPrintable("ordem " + orders_.at(i) + ":\n" + together.at(i)));
            distinct << expected;
        }
        // Each order gives its own report: a run reading another's list would show.
        QCOMPARE(distinct.size(), orders_.size());
    }
};

QTEST_GUILESS_MAIN(TestSessionConcurrency)
#include "tst_session_concurrency.moc"
