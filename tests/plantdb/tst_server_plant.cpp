// The plant on a database server (NORVA_TEST_PG, from scripts/with-postgres): its schema
// against the plant files', the functions the statements use against the embedded engine's,
// session state per server session, cancelling, and the errors of bad connections.
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <future>
#include <thread>

#include "../support/test_server.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/postgres_driver.h"
#include "plant_fixture.h"
#include "plantdb/dialect.h"
#include "plantdb/plantdb.h"

using namespace norva;

namespace {

std::unique_ptr<db::Connection> freshServerPlant() {
    auto c = db::connectPostgres(testServerDatabase());
    c->execute(QStringLiteral("BEGIN"), {});
    plantdb::createServerSchemas(*c, true);
    c->execute(QStringLiteral("COMMIT"), {});
    return c;
}

db::Value scalar(db::Connection& c, const QString& sql, const std::vector<db::Value>& args = {}) {
    const db::Result r = c.execute(sql, args);
    return r.cells.empty() ? db::Value() : r.cells.front();
}

// Numbers compare by value (the server gives decimals where the files give integers).
bool sameValue(const db::Value& a, const db::Value& b) {
    double x = 0, y = 0;
    const bool numeric = (a.type() == db::Type::Integer || a.type() == db::Type::Double) &&
                         (b.type() == db::Type::Integer || b.type() == db::Type::Double);
    if (numeric && a.tryToDouble(x) && b.tryToDouble(y))
        return std::fabs(x - y) <= 1e-9 * std::max(std::fabs(x), std::fabs(y));
    if (a.type() == db::Type::DateTime || b.type() == db::Type::DateTime)
        return a.toDateTime() == b.toDateTime();
    return a == b;
}

}  // namespace

class TestServerPlant : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<db::Connection> files_;   // an empty plant folder
    std::unique_ptr<db::Connection> server_;  // an empty plant on the server

  private slots:
    void initTestCase() {
        if (testServer().isEmpty())
            QSKIP("no database server (run under scripts/with-postgres)");
        plantdb::registerWithDatabaseLayer();
        QVERIFY(dir_.isValid());
        plantdb::create(dir_.path());
        files_ = db::connectTo(dir_.path());
        server_ = freshServerPlant();
        db::prepareConnection(*server_);
    }

    // Every table of the plant files, with its columns in order, is on the server.
    void schemaMatchesPlantFiles() {
        for (const QString& schema : plantdb::schemaNames()) {
            for (const QString& table : plantdb::tableNames(schema)) {
                QStringList local;
                const db::Result info =
                    files_->execute(QStringLiteral("SELECT name FROM pragma_table_info('%1', '%2')")
                                        .arg(table, schema),
                                    {});
                for (const db::Value& v : info.cells)
                    local << v.toString();
                QStringList remote;
                const db::Result columns = server_->execute(
                    QStringLiteral(
                        "SELECT column_name FROM information_schema.columns WHERE "
                        "table_schema = $1 AND table_name = $2 ORDER BY ordinal_position"),
                    {schema, table});
                for (const db::Value& v : columns.cells)
                    remote << v.toString();
                QVERIFY2(!local.isEmpty(), qPrintable(schema + '.' + table));
                QCOMPARE(remote, local);
            }
        }
        // Weights are decimals on the server, dates keep their time.
        QCOMPARE(scalar(*server_,
                        QStringLiteral("SELECT data_type FROM information_schema.columns WHERE "
                                       "table_schema = 'norva_pec' AND table_name = "
                                       "'pesagem_desossa' AND column_name = 'peso'"))
                     .toString(),
                 QStringLiteral("numeric"));
    }

    // The functions the statements use give on the server what they give on the plant files.
    void functionsAgreeWithPlantFiles_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("decode null matches null") << "decode(NULL, NULL, 'a', 'b')"
                                                  << "a";
        QTest::newRow("decode number against integer")
            << "decode(round(2.50, 1), 2.5, 'sim', 'não')"
            << "sim";
        QTest::newRow("decode numeric result") << "decode(1, 0, 0, 7.25)"
                                               << "7.25";
        QTest::newRow("decode no default") << "nvl(decode('x', 'y', 'z'), '-')"
                                           << "-";
        QTest::newRow("decode three pairs")
            << "decode('R', 'P', 'Produção', 'R', 'Reprocesso', 'Outra')"
            << "Reprocesso";
        QTest::newRow("nvl") << "nvl(NULL, 4)"
                             << "4";
        QTest::newRow("decimal rounding") << "round(100.1 * 100 / 160, 3)"
                                          << "62.563";
        QTest::newRow("round half up") << "round(2.675, 2)"
                                       << "2.68";
        QTest::newRow("trunc toward zero") << "trunc(-2.79, 1)"
                                           << "-2.7";
        QTest::newRow("to_char code") << "to_char(5, '09')"
                                      << " 05";
        QTest::newRow("to_char sign blank") << "to_char(10.1, '999.9')"
                                            << "  10.1";
        QTest::newRow("to_char plain") << "to_char(0.5)"
                                       << ".5";
        QTest::newRow("to_number") << "to_number('12.5') * 2"
                                   << "25";
        QTest::newRow("trunc month")
            << "to_char(trunc(end_of_day('2026-11-17'), 'MM'), 'YYYY-MM-DD HH24:MI:SS')"
            << "2026-11-01 00:00:00";
        QTest::newRow("end of day") << "to_char(end_of_day('2026-11-17'), 'HH24:MI:SS')"
                                    << "23:59:59";
        QTest::newRow("days between") << "days_between(add_days('2026-11-17', 1.5), '2026-11-17')"
                                      << "1.5";
        QTest::newRow("upper accents") << "upper('ação')"
                                       << "AÇÃO";
        QTest::newRow("concatenation of a number") << "(12 || ' - ' || nvl(NULL, ''))"
                                                   << "12 - ";
    }
    void functionsAgreeWithPlantFiles() {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        const QString sql = QStringLiteral("SELECT %1 AS v FROM dual").arg(expression);
        const db::Value local = scalar(*files_, sql);
        const db::Value remote = scalar(*server_, sql);
        QVERIFY2(sameValue(local, remote),
                 qPrintable(local.toString() + QStringLiteral(" <> ") + remote.toString()));
        // The server's value read back as the statement's user reads it: numbers by value,
        // text as it is.
        double number = 0;
        if (remote.type() == db::Type::Integer || remote.type() == db::Type::Double) {
            QVERIFY2(db::Value(expected).tryToDouble(number), qPrintable(expected));
            QVERIFY2(sameValue(remote, db::Value(number)), qPrintable(remote.toString()));
        } else {
            QCOMPARE(remote.toString(), expected);
        }
    }

    // Value lists, host parameters, the company and the user belong to one server session.
    void sessionStateIsPerSession() {
        auto other = db::connectTo(testServerDatabase());
        const auto run = [](db::Connection& c, plantdb::Stmt stmt, std::vector<db::Value> args) {
            return c.execute(plantdb::dialectSql(stmt, plantdb::Engine::Postgres)
                                 .replace(QStringLiteral(":empresa"), QStringLiteral("$1")),
                             args);
        };
        server_->execute(QStringLiteral("INSERT INTO norva.clausula_in (chave, numero) VALUES "
                                        "(1, 10), (1, 11)"),
                         {});
        other->execute(
            QStringLiteral("INSERT INTO norva.clausula_in (chave, numero) VALUES (1, 99)"), {});
        QCOMPARE(scalar(*server_, QStringLiteral("SELECT sum(numero) FROM norva.clausula_in "
                                                 "WHERE chave = 1"))
                     .toInt(),
                 21);
        QCOMPARE(
            scalar(*other, QStringLiteral("SELECT sum(numero) FROM norva.clausula_in")).toInt(),
            99);
        run(*server_, plantdb::Stmt::SetEmpresa, {db::Value(7.0)});
        QCOMPARE(run(*server_, plantdb::Stmt::GetEmpresa, {}).cells.front().toInt(), 7);
        QVERIFY(run(*other, plantdb::Stmt::GetEmpresa, {}).cells.front().isNull());
        scalar(*other, QStringLiteral("SELECT norva_set_user('maria')"));
        QCOMPARE(scalar(*other, QStringLiteral("SELECT norva_user()")).toString(), "maria");
        QVERIFY(scalar(*server_, QStringLiteral("SELECT norva_user()")).toString() != "maria");
        // A session that ends leaves no rows behind for the next one.
        other.reset();
        auto third = db::connectTo(testServerDatabase());
        QCOMPARE(scalar(*third, QStringLiteral("SELECT count(*) FROM norva.clausula_in_sessao "
                                               "WHERE numero = 99"))
                     .toInt(),
                 0);
        server_->execute(QStringLiteral("DELETE FROM norva.clausula_in"), {});
    }

    // A running statement stops on interrupt() from another thread and on a progress handler
    // that says no; the connection serves the next statement.
    void cancel() {
        // The interrupt waits for the statement to run: the handler's first call tells.
        std::promise<void> started;
        std::future<void> running = started.get_future();
        bool signalled = false;
        server_->setProgressHandler([&] {
            if (!std::exchange(signalled, true))
                started.set_value();
            return true;
        });
        std::thread stopper([&] {
            running.wait();
            server_->interrupt();
        });
        const bool interrupted = [&] {
            try {
                server_->execute(QStringLiteral("SELECT pg_sleep(60)"), {});
            } catch (const db::Interrupted&) {
                return true;
            }
            return false;
        }();
        if (!std::exchange(signalled, true))
            started.set_value();  // never blocks the join, whatever happened
        stopper.join();
        server_->setProgressHandler({});
        QVERIFY(interrupted);
        server_->interrupt();  // nothing running: nothing stopped, now or later
        QCOMPARE(scalar(*server_, QStringLiteral("SELECT 1 + 1")).toInt(), 2);

        // The handler goes on being called until the statement has stopped.
        int calls = 0;
        server_->setProgressHandler([&calls] { return ++calls < 3; });
        QVERIFY_THROWS_EXCEPTION(db::Interrupted,
                                 server_->execute(QStringLiteral("SELECT pg_sleep(20)"), {}));
        server_->setProgressHandler({});
        QVERIFY(calls >= 3);
        QCOMPARE(scalar(*server_, QStringLiteral("SELECT 1 + 1")).toInt(), 2);
    }

    // The server's message and code reach the caller.
    void serverErrors() {
        try {
            server_->execute(QStringLiteral("SELECT * FROM norva.nao_existe"), {});
            QFAIL("no error");
        } catch (const db::DbError& e) {
            QCOMPARE(e.sqlState(), QStringLiteral("42P01"));
            QVERIFY2(e.message().contains(QLatin1String("nao_existe")), qPrintable(e.message()));
        }
        // One statement per text, as on the plant files.
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 server_->execute(QStringLiteral("SELECT 1; SELECT 2"), {}));
    }

    // The server's raw messages get the user's wording, from the same statement the error
    // window runs.
    void errorWording_data() { plant_fixture::errorWordingRows(); }
    void errorWording() {
        QFETCH(QString, failing);
        QFETCH(QString, expected);
        QString raw;
        try {
            server_->execute(failing, {});
        } catch (const db::DbError& e) {
            raw = e.message();
        }
        QVERIFY(!raw.isEmpty());
        const QString sql =
            plantdb::dialectSql(plantdb::Stmt::MensagemErro, plantdb::Engine::Postgres)
                .replace(QStringLiteral(":1"), QStringLiteral("$1"));
        QCOMPARE(scalar(*server_, sql, {raw}).toString(), expected);
        // A message no pattern knows comes back as it is.
        QCOMPARE(scalar(*server_, sql, {QStringLiteral("Falha inesperada")}).toString(),
                 QStringLiteral("Falha inesperada"));
    }

    // Bad connections: one line naming what is missing, never the password.
    void badConnections_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        const QString base = testServer();
        QTest::newRow("unreachable server")
            << "host=/nonexistent/socket dbname=norva user=postgres password=segredo123"
            << "/nonexistent/socket";
        QTest::newRow("wrong password") << base + " user=norva_senha password=segredo123"
                                        << "password authentication failed";
        QTest::newRow("no plant schemas") << base << "faltam os esquemas norva,";
    }
    void badConnections() {
        QFETCH(QString, text);
        QFETCH(QString, named);
        try {
            db::connectTo(text);
            QFAIL("connected");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().contains(named), qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QLatin1String("segredo123")), qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QLatin1Char('\n')), qPrintable(e.message()));
        }
    }

    void missingOrafce() {
        auto c = db::connectPostgres(testServerDatabase());
        c->execute(QStringLiteral("BEGIN"), {});
        c->execute(QStringLiteral("DROP EXTENSION orafce CASCADE"), {});
        try {
            db::prepareConnection(*c);
            QFAIL("prepared");
        } catch (const core::Error& e) {
            QVERIFY2(e.message().contains(QLatin1String("orafce")), qPrintable(e.message()));
        }
        c->execute(QStringLiteral("ROLLBACK"), {});
    }

    // A host's server connection is adopted, prepared and used, never closed: the host goes
    // on using it after the library let go.
    void adoptedConnectionStaysTheHosts() {
        auto host = db::connectPostgres(testServerDatabase());
        NorvaDbHandle* handle = db::makeHandle(NORVA_DRIVER_POSTGRES, host->handle()->native);
        {
            db::Database database(QStringLiteral("Data_Base"));
            database.adopt(handle);
            QCOMPARE(database.engine(), NORVA_DRIVER_POSTGRES);
            QCOMPARE(database.connection()
                         .execute(QStringLiteral("SELECT nvl(NULL, 'x') FROM dual"), {})
                         .cells.front()
                         .toString(),
                     QStringLiteral("x"));
        }
        QCOMPARE(scalar(*host, QStringLiteral("SELECT 40 + 2")).toInt(), 42);
        db::releaseHandle(handle);
    }
};

QTEST_GUILESS_MAIN(TestServerPlant)
#include "tst_server_plant.moc"
