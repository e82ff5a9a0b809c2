#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "db/database.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/sqlite_driver.h"
#include "db_test_support.h"
#include "plantdb/plantdb.h"

using norva::db::Database;
namespace db = norva::db;
using norva::db::ProgressScope;
using norva::db::Query;
using norva::db::Value;

namespace {

const QString kForeign = QStringLiteral("Database handle owned by a different session");

// A statement long enough for many progress handler calls, run through the layer.
Value countTo200k() {
    Query q;
    q.setSql(QString::fromLatin1(kCountTo));
    q.setParam(QStringLiteral("n"), 200000);
    q.open();
    return q.field(0);
}

// A connector that opens a fresh in-memory database of the layer's own.
Database::Connector memoryConnector(QStringList* events = nullptr) {
    return [events](const Database&) {
        if (events)
            *events << QStringLiteral("connector");
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        return norva::db::wrapSqlite(db, true);
    };
}

// A host connection: opened and closed by the test, lent through a handle.
struct HostConnection {
    sqlite3* db = nullptr;
    NorvaDbHandle* handle = nullptr;
    HostConnection() {
        sqlite3_open(":memory:", &db);
        rawExec(db,
                "create table corte (id integer, nome text);"
                "insert into corte values (1, 'Acém'), (2, 'Paleta');");
        handle = norva::db::makeHandle(NORVA_DRIVER_SQLITE, db);
    }
    ~HostConnection() {
        norva::db::releaseHandle(handle);
        sqlite3_close(db);
    }
};

}  // namespace

class TestDatabase : public QObject {
    Q_OBJECT

  private slots:
    // A read the standby cancelled for its recovery runs once more from a fresh snapshot;
    // a second cancel, or any other failure, is reported.
    void recoveryConflictRetriedOnce_data() {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("falhas");
        QTest::addColumn<int>("execucoes");
        QTest::addColumn<bool>("falha");
        const QString conflito =
            QStringLiteral("canceling statement due to conflict with recovery");
        QTest::newRow("one conflict") << "40001" << conflito << 1 << 2 << false;
        QTest::newRow("two conflicts") << "40001" << conflito << 2 << 2 << true;
        QTest::newRow("serialization failure") << "40001"
                                               << "could not serialize access" << 1 << 1 << true;
        QTest::newRow("other error") << "42P01" << conflito << 1 << 1 << true;
    }
    void recoveryConflictRetriedOnce() {
        QFETCH(QString, estado);
        QFETCH(QString, mensagem);
        QFETCH(int, falhas);
        QFETCH(int, execucoes);
        QFETCH(bool, falha);
        int vezes = 0;
        QString erro;
        try {
            db::runInSnapshot(nullptr, [&](db::Snapshot&) {
                if (++vezes <= falhas)
                    throw db::DbError(mensagem, estado);
            });
        } catch (const db::DbError& e) {
            erro = e.message();
        }
        QCOMPARE(vezes, execucoes);
        QCOMPARE(!erro.isEmpty(), falha);
        if (falha && execucoes == 2)
            QVERIFY2(erro.contains(QStringLiteral("conflito com a recuperação")) &&
                         erro.endsWith(mensagem),
                     qPrintable(erro));
    }

    void findsByAliasWithoutRegardToCase();
    void params();
    void setParamsRefusedWhileConnected();
    void connectRunsConnectorThenHook();
    void failingHookLeavesConnectionOpen();
    void defaultConnectorOpensPlantFolder();
    void defaultConnectorFailures();
    void adoptionLeavesHostConnectionOpen();
    void refusesForeignHandles_data();
    void refusesForeignHandles();
    void connectionTexts_data();
    void connectionTexts();
    void closeClosesAttachedQueries();
    void destroyedDatabaseReleasesQueries();
    void progressNeedsAConnection();
    void adoptedConnectionKeepsNoHandler_data();
    void adoptedConnectionKeepsNoHandler();
    void closingUnderARunningStatement_data();
    void closingUnderARunningStatement();
};

void TestDatabase::findsByAliasWithoutRegardToCase() {
    QCOMPARE(Database::find(QStringLiteral("Data_Base")), nullptr);
    Database first;
    QCOMPARE(Database::find(QStringLiteral("data_base")), &first);
    {
        Database second(QStringLiteral("DATA_BASE"));
        QCOMPARE(Database::find(QStringLiteral("Data_Base")), &second);
    }
    QCOMPARE(Database::find(QStringLiteral("DATA_base")), &first);
    QCOMPARE(Database::find(QStringLiteral("Outra")), nullptr);
}

void TestDatabase::params() {
    Database db;
    db.setParams({QStringLiteral("SERVER NAME=/dados/planta"), QStringLiteral("USER NAME=norva"),
                  QStringLiteral("EXTRA=a=b")});
    QCOMPARE(db.paramValue(QStringLiteral("server name")), QStringLiteral("/dados/planta"));
    QCOMPARE(db.paramValue(QStringLiteral("Extra")), QStringLiteral("a=b"));
    QVERIFY(db.hasParam(QStringLiteral("user NAME")));
    QVERIFY(!db.hasParam(QStringLiteral("PASSWORD")));
    QVERIFY(db.paramValue(QStringLiteral("PASSWORD")).isEmpty());
}

void TestDatabase::setParamsRefusedWhileConnected() {
    Database db;
    db.setConnector(memoryConnector());
    db.setParams({QStringLiteral("LANGUAGE=1")});
    db.connect();
    QCOMPARE(dbErrorOf([&] { db.setParams({QStringLiteral("LANGUAGE=2")}); }),
             QStringLiteral("Cannot perform this operation on a connected database"));
    QCOMPARE(db.params(), QStringList{QStringLiteral("LANGUAGE=1")});
    db.close();
    db.setParams({QStringLiteral("LANGUAGE=2")});
    QCOMPARE(db.paramValue(QStringLiteral("LANGUAGE")), QStringLiteral("2"));
}

void TestDatabase::connectRunsConnectorThenHook() {
    QStringList events;
    Database db;
    db.setConnector(memoryConnector(&events));
    db.afterConnect = [&](Database& self) {
        events << QStringLiteral("afterConnect connected=%1").arg(self.connected());
        Query q;  // the hook may already use the connection
        q.setSql(QStringLiteral("create table sessao (empresa integer)"));
        q.execSQL();
    };
    // Opening a query connects on demand.
    Query q;
    q.setSql(QStringLiteral("select count(*) from sessao"));
    q.open();
    QCOMPARE(events, (QStringList{"connector", "afterConnect connected=1"}));
    QVERIFY(db.connected() && !db.adopted());

    db.connect();  // already connected: nothing runs
    QCOMPARE(events.size(), 2);
    db.close();
    QVERIFY(!db.connected());
    db.connection();
    QCOMPARE(events.size(), 4);
}

void TestDatabase::failingHookLeavesConnectionOpen() {
    Database db;
    db.setConnector(memoryConnector());
    db.afterConnect = [](Database&) {
        throw norva::db::DbError(QStringLiteral("Empresa padrão inválida."));
    };
    QCOMPARE(dbErrorOf([&] { db.connect(); }), QStringLiteral("Empresa padrão inválida."));
    QVERIFY(db.connected());
    Query q;
    q.setSql(QStringLiteral("select 1"));
    q.open();
    QCOMPARE(q.field(0), Value(1));
}

void TestDatabase::defaultConnectorOpensPlantFolder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    norva::plantdb::create(dir.path());
    Database db;
    db.setParams({QStringLiteral("SERVER NAME=") + dir.path()});
    db.connect();
    QVERIFY(db.connected() && !db.adopted());
    Query q;
    q.setSql(QStringLiteral("select count(*) from norva_pcp.sqlite_master"));
    q.open();
    QVERIFY(q.field(0).toInt() > 0);
}

void TestDatabase::defaultConnectorFailures() {
    Database db;
    QCOMPARE(dbErrorOf([&] { db.connect(); }),
             QStringLiteral("O parâmetro SERVER NAME do banco de dados 'Data_Base' não foi "
                            "informado."));
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("nada"));
    db.setParams({QStringLiteral("SERVER NAME=") + missing});
    const QString message = dbErrorOf([&] { db.connect(); });
    QVERIFY2(message.contains(missing), qPrintable(message));
    QVERIFY(!db.connected());
}

void TestDatabase::adoptionLeavesHostConnectionOpen() {
    HostConnection host;
    Database db;
    bool hookRan = false;
    db.afterConnect = [&](Database&) { hookRan = true; };
    db.adopt(host.handle);
    QVERIFY(db.adopted());
    QVERIFY(!hookRan);
    QCOMPARE(db.connection().kind(), NORVA_DRIVER_SQLITE);

    Query q;
    q.setSql(QStringLiteral("select nome, nvl(null, 7) as sete from corte where id = :id"));
    q.setParam(QStringLiteral("id"), 1);
    q.open();
    QCOMPARE(q.field(0), Value("Acém"));
    QCOMPARE(q.field(1), Value(7));  // compat functions were registered on the host's connection

    db.close();
    QVERIFY(!db.connected());
    // The host's connection is open and usable, and holds nothing of the layer.
    rawExec(host.db, "insert into corte values (3, 'Músculo')");
    QCOMPARE(rawScalar(host.db, "select count(*) from corte"), QStringLiteral("3"));
    sqlite3_stmt* leftover = sqlite3_next_stmt(host.db, nullptr);
    QCOMPARE(leftover, nullptr);

    // Adopting again replaces whatever was open; a destroyed database forgets it too.
    db.setConnector(memoryConnector());
    db.connect();
    db.adopt(host.handle);
    QVERIFY(db.adopted());
}

void TestDatabase::refusesForeignHandles_data() {
    QTest::addColumn<int>("fault");
    QTest::newRow("null handle") << 0;
    QTest::newRow("wrong magic") << 1;
    QTest::newRow("other session") << 2;
    QTest::newRow("unknown driver") << 3;
    QTest::newRow("null native") << 4;
}

void TestDatabase::refusesForeignHandles() {
    QFETCH(int, fault);
    HostConnection host;
    NorvaDbHandle forged = *host.handle;
    switch (fault) {
        case 1:
            forged.magic ^= 1;
            break;
        case 2:
            forged.session += 1;
            break;
        case 3:
            forged.driver = 9;
            break;
        case 4:
            forged.native = nullptr;
            break;
    }
    Database db;
    db.setConnector(memoryConnector());
    db.connect();
    QCOMPARE(dbErrorOf([&] { db.adopt(fault == 0 ? nullptr : &forged); }), kForeign);
    QVERIFY(!db.connected());
    QCOMPARE(sqlite3_next_stmt(host.db, nullptr), nullptr);
}

// Which driver a connection text picks, how it is shown, and what is kept of it: never the
// password.
void TestDatabase::connectionTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("kept");
    QTest::newRow("folder") << "/srv/planta" << false << "/srv/planta"
                            << "/srv/planta";
    QTest::newRow("folder with an equals sign") << "planta=1" << false << "planta=1"
                                                << "planta=1";
    QTest::newRow("key/value") << "host=db1 port=5433 dbname=planta user=u password=segredo" << true
                               << "servidor db1:5433, banco 'planta'"
                               << "host=db1 port=5433 dbname=planta user=u";
    QTest::newRow("quoted password")
        << "host=db1 password='a b' dbname=planta" << true << "servidor db1, banco 'planta'"
        << "host=db1 dbname=planta";
    QTest::newRow("uri") << "postgresql://u:segredo@db1/planta" << true
                         << "servidor db1, banco 'planta'"
                         << "postgresql://u@db1/planta";
}

void TestDatabase::connectionTexts() {
    QFETCH(QString, text);
    QFETCH(bool, server);
    QFETCH(QString, shown);
    QFETCH(QString, kept);
    QCOMPARE(norva::db::isServerText(text), server);
    QCOMPARE(norva::db::describeConnection(text), shown);
    QCOMPARE(norva::db::withoutPassword(text), kept);
}

void TestDatabase::closeClosesAttachedQueries() {
    Database db;
    db.setConnector(memoryConnector());
    Query a, b;
    a.setSql(QStringLiteral("select :x as x"));
    a.setParam(QStringLiteral("x"), 4);
    a.open();
    b.setSql(QStringLiteral("select 2"));
    b.open();
    db.close();
    QVERIFY(!a.active() && !b.active());
    QCOMPARE(a.param(QStringLiteral("x")), Value(4));
    QCOMPARE(a.sqlText(), QStringLiteral("select :x as x"));
    a.open();
    QCOMPARE(a.field(0), Value(4));
}

void TestDatabase::destroyedDatabaseReleasesQueries() {
    Query q;
    q.setSql(QStringLiteral("select 1"));
    {
        Database db;
        db.setConnector(memoryConnector());
        q.open();
        QCOMPARE(q.database(), &db);
    }
    QVERIFY(!q.active());
    QCOMPARE(q.database(), nullptr);
    QCOMPARE(dbErrorOf([&] { q.open(); }),
             QStringLiteral("Banco de dados 'Data_Base' não encontrado."));
    Database again;
    again.setConnector(memoryConnector());
    q.open();
    QCOMPARE(q.database(), &again);
}

void TestDatabase::progressNeedsAConnection() {
    Database db;
    db.setConnector(memoryConnector());
    int calls = 0;
    const auto counter = [&] {
        ++calls;
        return true;
    };
    db.setProgressHandler(counter);
    db.interrupt();
    { ProgressScope scope(db, counter); }
    QVERIFY(!db.connected());
    // Nothing was kept for the connection opened now, and nothing cancels its statements.
    QCOMPARE(countTo200k(), Value(200000));
    QCOMPARE(calls, 0);
}

void TestDatabase::adoptedConnectionKeepsNoHandler_data() {
    QTest::addColumn<bool>("closeInScope");
    QTest::newRow("scope ends, then close") << false;
    QTest::newRow("close inside the scope") << true;
}

void TestDatabase::adoptedConnectionKeepsNoHandler() {
    QFETCH(bool, closeInScope);
    HostConnection host;
    Database db;
    db.adopt(host.handle);
    int calls = 0;
    {
        ProgressScope scope(db, [&] {
            ++calls;
            return true;
        });
        QCOMPARE(countTo200k(), Value(200000));
        QVERIFY(calls > 0);
        if (closeInScope)
            db.close();
    }
    db.close();
    // The host's connection runs its own long statement without calling back into the layer.
    const int before = calls;
    QCOMPARE(rawScalar(host.db,
                       "with recursive c(x) as (select 1 union all select x + 1 from c"
                       " where x < 200000) select count(*) from c"),
             QStringLiteral("200000"));
    QCOMPARE(calls, before);
}

void TestDatabase::closingUnderARunningStatement_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("hosts");  // the database holds the host's connection
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("calls");
    const QString refused = QStringLiteral(
        "O banco de dados 'Data_Base' não pode ser fechado enquanto uma consulta está em "
        "andamento.");
    QTest::newRow("close own") << "close" << false << refused << 2;
    QTest::newRow("close host's") << "close" << true << refused << 2;
    QTest::newRow("adopt over own") << "adopt" << false << refused << 2;
    QTest::newRow("destroy own") << "destroy" << false << "<no error>" << 1;
    QTest::newRow("destroy host's") << "destroy" << true << "<no error>" << 1;
}

// Reached from its running statement's progress handler (an event loop the handler spins),
// a database refuses to close or to adopt another connection, and the statement goes on
// (the handler is called again, and cancels it then); destroyed, it stops the statement,
// whose handler is not called again, and its connection goes once the statement returned.
void TestDatabase::closingUnderARunningStatement() {
    QFETCH(QString, action);
    QFETCH(bool, hosts);
    QFETCH(QString, refusal);
    QFETCH(int, calls);
    HostConnection host;
    auto db = std::make_unique<Database>();
    if (hosts)
        db->adopt(host.handle);
    else
        db->setConnector(memoryConnector());
    db->connection();
    QString refused;
    int called = 0;
    db->setProgressHandler([&] {
        if (++called > 1)
            return false;
        refused = dbErrorOf([&] {
            if (action == u"close")
                db->close();
            else if (action == u"adopt")
                db->adopt(host.handle);
            else
                db.reset();
        });
        return true;
    });
    QCOMPARE(outcomeOf([] { countTo200k(); }),
             QStringLiteral("interrupted: Consulta cancelada pelo usuário."));
    QCOMPARE(refused, refusal);
    QCOMPARE(called, calls);
    if (db) {
        QVERIFY(db->connected());
        db->setProgressHandler({});
        QCOMPARE(countTo200k(), Value(200000));
        db.reset();
    }
    // Every statement of the layer on the host's connection is gone with its wrapper.
    QCOMPARE(sqlite3_close(host.db), SQLITE_OK);
    host.db = nullptr;
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
