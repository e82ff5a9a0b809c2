// Server sessions of the layer's own connections (NORVA_TEST_PG, from scripts/with-postgres):
// a session the server ends is opened again and set up as it was, or the statement fails;
// a cancel keeps the caller's progress handler alive and never reaches the next statement;
// the work of a client that died stops; a database is not closed under its statement.
#include <QProcess>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <optional>
#include <random>
#include <semaphore>
#include <thread>

#include "../db/db_test_support.h"
#include "../support/test_server.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/postgres_driver.h"
#include "db/query.h"
#include "plantdb/plantdb.h"

using namespace norva;

namespace {

// The marker of the statement the dying client leaves running.
constexpr char kOrphanMarker[] = "norva-cliente-que-morreu";

db::Value scalar(db::Connection& c, const QString& sql, const std::vector<db::Value>& args = {}) {
    const db::Result r = c.execute(sql, args);
    return r.cells.empty() ? db::Value() : r.cells.front();
}

// Through the layer, on the database of the alias.
db::Value scalar(const QString& sql) {
    db::Query q;
    q.setSql(sql);
    q.open();
    return q.field(0);
}

void exec(const QString& sql) {
    db::Query q;
    q.setSql(sql);
    q.execSQL();
}

// Polls the server until `sql` gives true; generous for a slow shared machine.
bool waitOnServer(db::Connection& admin, const QString& sql, const std::vector<db::Value>& args) {
    return QTest::qWaitFor([&] { return scalar(admin, sql, args).toBool(); }, 60000);
}

bool backendGone(db::Connection& admin, std::int64_t pid) {
    return waitOnServer(
        admin, QStringLiteral("SELECT count(*) = 0 FROM pg_stat_activity WHERE pid = $1"), {pid});
}

// Ends a server session as an administrator would, and waits until it is gone.
void endSession(db::Connection& admin, std::int64_t pid) {
    QVERIFY(scalar(admin, QStringLiteral("SELECT pg_terminate_backend(CAST($1 AS integer))"), {pid})
                .toBool());
    QVERIFY(backendGone(admin, pid));
}

// The child process of dyingClientStopsItsStatement: runs a long statement until killed.
int sleepingClient(const char* server) {
    plantdb::registerWithDatabaseLayer();
    auto c = db::connectTo(QString::fromUtf8(server));
    c->execute(QStringLiteral("SELECT pg_sleep(600) /* %1 */").arg(QLatin1String(kOrphanMarker)),
               {});
    return 0;
}

}  // namespace

class TestServerSession : public QObject {
    Q_OBJECT

    std::unique_ptr<db::Connection> admin_;

    // A database of the layer's own on the server plant, as the library opens one.
    static std::unique_ptr<db::Database> ownDatabase() {
        auto database = std::make_unique<db::Database>();
        database->setParams({QStringLiteral("SERVER NAME=") + testServerDatabase()});
        return database;
    }
    static std::int64_t backendPid() {
        return scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    }
    std::int64_t rowsOf(int company) {
        return scalar(*admin_,
                      QStringLiteral("SELECT count(*) FROM norva_fis.empresa "
                                     "WHERE codigo_empresa = $1"),
                      {company})
            .toInt();
    }

  private slots:
    void initTestCase() {
        if (testServer().isEmpty())
            QSKIP("no database server (run under scripts/with-postgres)");
        plantdb::registerWithDatabaseLayer();
        admin_ = db::connectPostgres(testServerDatabase());
        admin_->execute(QStringLiteral("BEGIN"), {});
        plantdb::createServerSchemas(*admin_, true);
        admin_->execute(QStringLiteral("COMMIT"), {});
    }
    void cleanup() {
        if (admin_)
            admin_->execute(QStringLiteral("DELETE FROM norva_fis.empresa"), {});
    }

    // A session the server ended is opened again with all it had: the plant's search path,
    // the driver's settings, the after-connect set-up and the session statements kept since,
    // the later one of a key in place of the earlier.
    void reconnectRestoresTheSession() {
        auto database = ownDatabase();
        int afterConnects = 0;
        database->afterConnect = [&afterConnects](db::Database&) {
            ++afterConnects;
            exec(QStringLiteral("SELECT set_config('norva.papel', 'norva_user', false)"));
        };
        database->connect();
        db::Query set;
        set.setSql(QStringLiteral("SELECT set_config('norva.empresa', :empresa, false)"));
        set.setParam(QStringLiteral("empresa"), QStringLiteral("1"));
        set.execSessionSQL(QStringLiteral("empresa"));
        set.setSql(QStringLiteral("SELECT norva_set_user(:nome)"));
        set.setParam(QStringLiteral("nome"), QStringLiteral("maria"));
        set.execSessionSQL(QStringLiteral("usuario"));
        set.setSql(QStringLiteral("SELECT set_config('norva.empresa', :empresa, false)"));
        set.setParam(QStringLiteral("empresa"), QStringLiteral("2"));
        set.execSessionSQL(QStringLiteral("empresa"));

        const std::int64_t before = backendPid();
        endSession(*admin_, before);

        db::Query session;
        session.setSql(QStringLiteral(
            "SELECT pg_backend_pid() AS pid, current_setting('norva.empresa') AS empresa, "
            "norva_user() AS usuario, current_setting('norva.papel') AS papel, "
            "current_setting('datestyle') AS datas, "
            "current_setting('client_connection_check_interval') AS verificacao, "
            "nvl(NULL, 'plant functions') AS funcoes"));
        session.open();
        QVERIFY(session.fieldByName("pid").toInt() != before);
        QCOMPARE(session.fieldByName("empresa").toString(), QStringLiteral("2"));
        QCOMPARE(session.fieldByName("usuario").toString(), QStringLiteral("maria"));
        QCOMPARE(session.fieldByName("papel").toString(), QStringLiteral("norva_user"));
        QCOMPARE(session.fieldByName("datas").toString(), QStringLiteral("ISO, YMD"));
        QCOMPARE(session.fieldByName("verificacao").toString(), QStringLiteral("2s"));
        QCOMPARE(session.fieldByName("funcoes").toString(), QStringLiteral("plant functions"));
        QCOMPARE(afterConnects, 2);

        // A database closed and opened again starts from its after-connect set-up alone.
        database->close();
        database->connect();
        QVERIFY(scalar(QStringLiteral("SELECT norva_user()")).toString() != u"maria");
        QVERIFY(scalar(QStringLiteral("SELECT current_setting('norva.empresa', true)")).isNull());
    }

    // Where the new session cannot be made whole, the statement that needed it fails with a
    // clear message and never runs; once the cause is gone, the next statement runs in a
    // whole session.
    void reconnectNeverRunsInAHalfSetSession_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("failsUntilCleared");
        QTest::newRow("after-connect fails")
            << "hook"
            << "A conexão com o servidor caiu e foi refeita, mas a sessão não pôde ser "
               "restaurada: Papel recusado."
            << true;
        QTest::newRow("scratch rows in use")
            << "scope"
            << "A conexão com o servidor caiu e foi refeita, mas a sessão não pôde ser "
               "restaurada: a operação em andamento dependia dos dados temporários da sessão "
               "perdida "
               "(como a lista de ordens do relatório); execute-a de novo."
            << true;
        QTest::newRow("inside a transaction")
            << "transaction"
            << "A conexão com o servidor caiu durante uma transação, que o servidor desfez."
            << false;
    }
    void reconnectNeverRunsInAHalfSetSession() {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        QFETCH(bool, failsUntilCleared);
        auto database = ownDatabase();
        bool refuse = false;
        database->afterConnect = [&refuse](db::Database&) {
            if (refuse)
                throw db::DbError(QStringLiteral("Papel recusado."));
        };
        database->connect();
        std::optional<db::SessionScope> scope;
        if (situation == u"scope")
            scope.emplace(database.get());
        if (situation == u"transaction") {
            exec(QStringLiteral("BEGIN"));
            exec(QStringLiteral("INSERT INTO norva_fis.empresa VALUES (8, 'Na transação')"));
        }
        endSession(*admin_, backendPid());
        refuse = situation == u"hook";

        const auto insert = [] {
            exec(QStringLiteral("INSERT INTO norva_fis.empresa VALUES (9, 'Nova')"));
        };
        QCOMPARE(dbErrorOf(insert), message);
        if (failsUntilCleared)
            QCOMPARE(dbErrorOf(insert), message);
        QCOMPARE(rowsOf(8), 0);
        QCOMPARE(rowsOf(9), 0);

        refuse = false;
        scope.reset();
        insert();
        QCOMPARE(rowsOf(9), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT current_setting('datestyle')")).toString(),
                 QStringLiteral("ISO, YMD"));
    }

    // A statement that shrugs off its cancel: the progress handler goes on being called, and
    // after the deadline the session is given up (the server drops its work once it finds
    // the client gone) and the statement counts as cancelled.
    void unansweredCancelGivesUpTheSession() {
        auto c = db::connectTo(testServerDatabase());
        const std::int64_t before = scalar(*c, QStringLiteral("SELECT pg_backend_pid()")).toInt();
        int callsAfterCancel = -1;
        c->setProgressHandler([&callsAfterCancel] { return ++callsAfterCancel < 0; });
        const QString outcome = outcomeOf([&] {
            c->execute(QStringLiteral("DO $$BEGIN LOOP BEGIN PERFORM pg_sleep(60); EXCEPTION "
                                      "WHEN query_canceled THEN NULL; END; END LOOP; END$$"),
                       {});
        });
        c->setProgressHandler({});
        QCOMPARE(outcome, QStringLiteral("interrupted: Consulta cancelada pelo usuário."));
        QVERIFY2(callsAfterCancel >= 2, qPrintable(QString::number(callsAfterCancel)));
        const std::int64_t after = scalar(*c, QStringLiteral("SELECT pg_backend_pid()")).toInt();
        QVERIFY(after != before);
        QCOMPARE(scalar(*c, QStringLiteral("SELECT nvl(NULL, 'ok')")).toString(),
                 QStringLiteral("ok"));
        QVERIFY(backendGone(*admin_, before));
    }

    // A cancel meant for one statement never stops the next. Each round runs a short
    // statement P and right after it a statement S, while another thread calls interrupt()
    // once, at a random moment around P's end. S may be stopped only by a call begun after P
    // had ended.
    void lateCancelNeverHitsTheNextStatement() {
        auto c = db::connectTo(testServerDatabase());
        std::binary_semaphore go(0), done(0);
        std::atomic<bool> stop = false;
        using Clock = std::chrono::steady_clock;
        Clock::time_point called;
        std::thread canceller([&] {
            std::mt19937 random(20261110);
            std::uniform_int_distribution<int> jitter(0, 8000);
            while (true) {
                go.acquire();
                if (stop)
                    return;
                // Spreads the call over P and the start of S.
                std::this_thread::sleep_for(std::chrono::microseconds(jitter(random)));
                called = Clock::now();
                c->interrupt();
                done.release();
            }
        });
        auto join = qScopeGuard([&] {
            stop = true;
            go.release();
            canceller.join();
        });
        int late = 0, aimedAtP = 0, stoppedS = 0;
        for (int round = 0; round < 120; ++round) {
            go.release();
            const bool pStopped = outcomeOf([&] {
                                      c->execute(QStringLiteral("SELECT pg_sleep(0.004)"), {});
                                  }).startsWith(u"interrupted");
            const Clock::time_point pEnded = Clock::now();
            const QString s =
                outcomeOf([&] { c->execute(QStringLiteral("SELECT pg_sleep(0.02)"), {}); });
            done.acquire();
            aimedAtP += pStopped || called < pEnded;
            if (s.startsWith(u"interrupted")) {
                ++stoppedS;
                late += called < pEnded;
            } else {
                QCOMPARE(s, QStringLiteral("<no error>"));
            }
        }
        QVERIFY2(late == 0, qPrintable(QStringLiteral("%1 late cancels of %2 calls during P; %3 "
                                                      "calls stopped S")
                                           .arg(late)
                                           .arg(aimedAtP)
                                           .arg(stoppedS)));
        QVERIFY(aimedAtP > 0);  // the race was run
    }

    // A client killed in the middle of a statement: the server ends that statement's work
    // instead of running it to the end.
    void dyingClientStopsItsStatement() {
        QProcess client;
        client.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--sleeping-client"), testServerDatabase()});
        QVERIFY(client.waitForStarted());
        const QString running = QStringLiteral(
            "SELECT count(*) = 1 FROM pg_stat_activity WHERE state = 'active' AND query LIKE $1");
        const db::Value marker(QStringLiteral("%%1%").arg(QLatin1String(kOrphanMarker)));
        QVERIFY2(waitOnServer(*admin_, running, {marker}),
                 qPrintable(QString::fromUtf8(client.readAllStandardError())));
        const std::int64_t pid =
            scalar(*admin_,
                   QStringLiteral("SELECT pid FROM pg_stat_activity WHERE state = 'active' "
                                  "AND query LIKE $1"),
                   {marker})
                .toInt();
        client.kill();
        QVERIFY(client.waitForFinished());
        QVERIFY(backendGone(*admin_, pid));
    }

    // A database reached from its running statement's progress handler: closing it or
    // adopting another connection is refused and the statement goes on (the handler is
    // called again, and cancels it then); destroying it stops the statement, whose handler
    // is not called again, and the connection goes once the statement returned.
    void closingUnderARunningStatement_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("goesOn");  // the handler is called after the attempt
        const QString refused = QStringLiteral(
            "O banco de dados 'Data_Base' não pode ser fechado enquanto uma consulta está em "
            "andamento.");
        QTest::newRow("close") << "close" << refused << true;
        QTest::newRow("adopt") << "adopt" << refused << true;
        QTest::newRow("destroy") << "destroy"
                                 << "<no error>" << false;
    }
    void closingUnderARunningStatement() {
        QFETCH(QString, action);
        QFETCH(QString, refusal);
        QFETCH(bool, goesOn);
        auto database = ownDatabase();
        const std::int64_t pid = [&] {
            database->connect();
            return backendPid();
        }();
        NorvaDbHandle* other = db::makeHandle(NORVA_DRIVER_POSTGRES, admin_->handle()->native);
        auto release = qScopeGuard([other] { db::releaseHandle(other); });
        QString refused;
        int called = 0;
        database->setProgressHandler([&] {
            if (++called > 1)
                return false;
            refused = dbErrorOf([&] {
                if (action == u"close")
                    database->close();
                else if (action == u"adopt")
                    database->adopt(other);
                else
                    database.reset();
            });
            return true;
        });
        QCOMPARE(outcomeOf([] { exec(QStringLiteral("SELECT pg_sleep(60)")); }),
                 QStringLiteral("interrupted: Consulta cancelada pelo usuário."));
        QCOMPARE(refused, refusal);
        // Until the statement has stopped, the handler of a database that lives on is called
        // again (more than once when the server takes a while).
        QCOMPARE(called > 1, goesOn);
        if (database) {
            QVERIFY(database->connected());
            QCOMPARE(backendPid(), pid);
            database->setProgressHandler({});
            database->close();
        }
        QVERIFY(backendGone(*admin_, pid));
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--sleeping-client") == 0)
        return sleepingClient(argv[2]);
    QCoreApplication app(argc, argv);
    TestServerSession test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_server_session.moc"
