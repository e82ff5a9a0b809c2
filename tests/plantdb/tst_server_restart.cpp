// A server that goes away under a running report: the statement fails with the server's
// message, and the library's own connection works again once the server is back.
#include <unistd.h>

#include <QProcess>
#include <QtTest>

#include "../support/test_server.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/postgres_driver.h"
#include "db/query.h"
#include "plantdb/plantdb.h"

using namespace norva;

namespace {

// pg_ctl on the test cluster, as the cluster's owner (root may not run the server).
bool pgCtl(const QStringList& args) {
    const QString pgCtl = qEnvironmentVariable("NORVA_TEST_PG_BIN") + QStringLiteral("/pg_ctl");
    QStringList command{QStringLiteral("-D"), qEnvironmentVariable("NORVA_TEST_PG_DATA"),
                        QStringLiteral("-l"), qEnvironmentVariable("NORVA_TEST_PG_LOG"),
                        QStringLiteral("-w")};
    command << args;
    QProcess process;
    if (::geteuid() == 0)
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                  QStringLiteral("--"), pgCtl} +
                          command);
    else
        process.start(pgCtl, command);
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

}  // namespace

class TestServerRestart : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        if (testServer().isEmpty() || qEnvironmentVariableIsEmpty("NORVA_TEST_PG_DATA"))
            QSKIP("no database server of scripts/with-postgres");
        plantdb::registerWithDatabaseLayer();
        auto c = db::connectPostgres(testServerDatabase());
        c->execute(QStringLiteral("BEGIN"), {});
        plantdb::createServerSchemas(*c, true);
        c->execute(QStringLiteral("INSERT INTO norva_fis.empresa VALUES (1, 'Sul')"), {});
        c->execute(QStringLiteral("COMMIT"), {});
    }

    void serverGoneAndBack() {
        db::Database database;
        database.setParams({QStringLiteral("SERVER NAME=") + testServerDatabase()});
        db::Query q;
        q.setSql(QStringLiteral("SELECT razao_social FROM norva_fis.empresa"));
        q.open();
        QCOMPARE(q.field(0).toString(), QStringLiteral("Sul"));
        q.close();

        QVERIFY(pgCtl({QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")}));
        bool restarted = false;
        auto restart = qScopeGuard([&restarted] {
            if (!restarted)
                pgCtl({QStringLiteral("start")});
        });
        try {
            q.open();
            QFAIL("the statement ran without a server");
        } catch (const db::DbError& e) {
            // libpq's own words about the lost connection, on one line.
            QVERIFY2(!e.message().isEmpty() && !e.message().contains(QLatin1Char('\n')),
                     qPrintable(e.message()));
        }
        QVERIFY(!q.active());

        QVERIFY(pgCtl({QStringLiteral("start")}));
        restarted = true;
        q.open();
        QCOMPARE(q.field(0).toString(), QStringLiteral("Sul"));
        // The session was prepared again: the plant's functions are found.
        q.setSql(QStringLiteral("SELECT decode(1, 1, 'sim', 'não') FROM dual"));
        q.open();
        QCOMPARE(q.field(0).toString(), QStringLiteral("sim"));
    }
};

QTEST_GUILESS_MAIN(TestServerRestart)
#include "tst_server_restart.moc"
