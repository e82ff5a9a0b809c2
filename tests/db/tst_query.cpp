#include <QtTest>
#include <future>
#include <memory>
#include <thread>
#include <utility>

#include "db/database.h"
#include "db/query.h"
#include "db/sqlite_driver.h"
#include "db_test_support.h"

using norva::core::DateTime;
using norva::db::Database;
using norva::db::ProgressScope;
using norva::db::Query;
using norva::db::Type;
using norva::db::Value;

Q_DECLARE_METATYPE(norva::db::Value)

// Every test runs on a fresh in-memory database, lent to the layer through a connector
// that does not own it, so the test can look at the rows behind the layer's back.
class TestQuery : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void bindsByNameWithoutRegardToCase();
    void sameNameTakesOneValue();
    void unknownAndUnboundParameters();
    void setSqlKeepsValuesOfRemainingNames();
    void cursorWalk();
    void emptyAndClosedResults();
    void fieldsByNameAndPosition();
    void fieldIndexCaseBlindFirstWins_data();
    void fieldIndexCaseBlindFirstWins();
    void fieldIndexFollowsTheOpenResult();
    void cachedEditsAreNotWrittenBack();
    void readsDeclaredTypes();
    void bindsByType_data();
    void bindsByType();
    void engineErrors_data();
    void engineErrors();
    void execSqlCountsRows();
    void openOnStatementWithoutRows();
    void resolvesDatabaseByAlias();
    void stopsFromProgressHandler_data();
    void stopsFromProgressHandler();
    void handlerRunsOnlyWhileInstalled();
    void interruptFromAnotherThread();
    void streamsInBatches();

  private:
    sqlite3* raw_ = nullptr;
    std::unique_ptr<Database> database_;
};

void TestQuery::init() {
    QCOMPARE(sqlite3_open(":memory:", &raw_), SQLITE_OK);
    rawExec(raw_,
            "create table produto (id integer primary key, nome varchar(40), peso numeric,"
            "  validade date, criado timestamp, ativo boolean, obs text);"
            "insert into produto values (1, 'Picanha', 1.5, '2026-03-15', '2026-03-15 10:20:30',"
            "  1, 'a');"
            "insert into produto values (2, 'Alcatra', 2, '2026-03-16', null, 0, null);"
            "insert into produto values (3, 'Fraldinha', null, 'não é data',"
            "  '2026-03-17 00:00:00', 1, 12);"
            "create table registro (v);");
    database_ = std::make_unique<Database>(QStringLiteral("Data_Base"));
    sqlite3* raw = raw_;
    database_->setConnector([raw](const Database&) { return norva::db::wrapSqlite(raw, false); });
}

void TestQuery::cleanup() {
    database_.reset();
    // Closing succeeds only when the layer left no statement behind.
    QCOMPARE(sqlite3_close(raw_), SQLITE_OK);
    raw_ = nullptr;
}

void TestQuery::bindsByNameWithoutRegardToCase() {
    Query q;
    q.setSql(
        QStringList{"select nome from produto", "where id = :Id or nome = :NOME", "order by id"});
    QCOMPARE(q.paramNames(), (QStringList{"id", "nome"}));
    q.setParam(QStringLiteral("ID"), 2);
    q.setParam(QStringLiteral("nome"), QStringLiteral("Picanha"));
    q.open();
    QCOMPARE(q.recordCount(), 2);
    QCOMPARE(q.field(0), Value("Picanha"));
    q.next();
    QCOMPARE(q.field(0), Value("Alcatra"));

    // The same statement again with other values.
    q.close();
    q.setParam(QStringLiteral("iD"), 3);
    q.setParam(QStringLiteral("Nome"), QStringLiteral("nada"));
    q.open();
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.field(0), Value("Fraldinha"));
}

void TestQuery::sameNameTakesOneValue() {
    Query q;
    q.setSql(QStringLiteral("select :v + 1 as a, :V * 2 as b, :v as c"));
    QCOMPARE(q.paramNames(), QStringList{"v"});
    q.setParam(QStringLiteral("v"), 5);
    q.open();
    QCOMPARE(q.fieldByName(QStringLiteral("a")), Value(6));
    QCOMPARE(q.fieldByName(QStringLiteral("b")), Value(10));
    QCOMPARE(q.fieldByName(QStringLiteral("c")), Value(5));
}

void TestQuery::unknownAndUnboundParameters() {
    Query q;
    q.setSql(QStringLiteral("select :x is null as vazio, :y as y"));
    QCOMPARE(dbErrorOf([&] { q.setParam(QStringLiteral("Zzz"), 1); }),
             QStringLiteral("Parameter 'Zzz' not found"));
    QCOMPARE(dbErrorOf([&] { q.param(QStringLiteral("zzz")); }),
             QStringLiteral("Parameter 'zzz' not found"));
    q.setParam(QStringLiteral("y"), 1);
    q.open();
    QCOMPARE(q.field(0), Value(1));
    QVERIFY(q.hasParam(QStringLiteral("X")));
    QVERIFY(!q.hasParam(QStringLiteral("z")));
}

void TestQuery::setSqlKeepsValuesOfRemainingNames() {
    Query q;
    q.setSql(QStringLiteral("select :a, :b"));
    q.setParam(QStringLiteral("a"), 1);
    q.setParam(QStringLiteral("b"), QStringLiteral("dois"));
    q.open();
    q.setSql(QStringLiteral("select :B as b, :c as c"));
    QVERIFY(!q.active());
    QCOMPARE(q.paramNames(), (QStringList{"b", "c"}));
    QCOMPARE(q.param(QStringLiteral("b")), Value("dois"));
    QVERIFY(q.param(QStringLiteral("c")).isNull());
    QVERIFY(!q.hasParam(QStringLiteral("a")));

    // Lines added one by one keep what was bound between them.
    q.clearSql();
    q.addLine(QStringLiteral("select :b as b"));
    q.setParam(QStringLiteral("b"), 7);
    q.addLine(QStringLiteral(", :b + 1 as c"));
    q.open();
    QCOMPARE(q.sqlText(), QStringLiteral("select :b as b\n, :b + 1 as c"));
    QCOMPARE(q.field(1), Value(8));
}

void TestQuery::cursorWalk() {
    Query q;
    q.setSql(QStringLiteral("select id from produto order by id"));
    q.open();
    QVERIFY(q.active());
    QCOMPARE(q.recordCount(), 3);
    QCOMPARE(q.recNo(), 0);
    QVERIFY(q.bof());
    QVERIFY(!q.eof());

    QList<qint64> ids;
    for (q.first(); !q.eof(); q.next())
        ids << q.field(0).toInt();
    QCOMPARE(ids, (QList<qint64>{1, 2, 3}));
    QCOMPARE(q.recNo(), 2);  // stays on the last row

    q.prior();
    QCOMPARE(q.recNo(), 1);
    QVERIFY(!q.eof() && !q.bof());
    q.prior();
    q.prior();
    QCOMPARE(q.recNo(), 0);
    QVERIFY(q.bof());

    q.last();
    QCOMPARE(q.field(0), Value(3));
    QVERIFY(q.eof());
    q.setRecNo(1);
    QCOMPARE(q.field(0), Value(2));
    QVERIFY(!q.eof() && !q.bof());
    QCOMPARE(dbErrorOf([&] { q.setRecNo(3); }), QStringLiteral("Record index 3 out of range"));
    QCOMPARE(q.recNo(), 1);
}

void TestQuery::emptyAndClosedResults() {
    Query q;
    q.setSql(QStringLiteral("select id, nome from produto where id < 0"));
    q.open();
    QVERIFY(q.active());
    QVERIFY(q.isEmpty());
    QVERIFY(q.eof() && q.bof());
    QCOMPARE(q.fieldCount(), 2);
    QVERIFY(q.fieldByName(QStringLiteral("NOME")).isNull());
    q.next();
    QVERIFY(q.eof());
    QCOMPARE(dbErrorOf([&] { q.setFieldValue(0, 1); }),
             QStringLiteral("Cannot perform this operation on an empty dataset"));

    q.close();
    QVERIFY(!q.active());
    QVERIFY(q.eof() && q.bof());
    QCOMPARE(q.recordCount(), 0);
    QCOMPARE(dbErrorOf([&] { q.next(); }),
             QStringLiteral("Cannot perform this operation on a closed dataset"));
    QCOMPARE(dbErrorOf([&] { q.fieldByName(QStringLiteral("id")); }),
             QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TestQuery::fieldsByNameAndPosition() {
    Query q;
    q.setSql(QStringLiteral("select id, nome as Nome_Produto from produto order by id"));
    q.open();
    QCOMPARE(q.fieldCount(), 2);
    QCOMPARE(q.fieldName(1), QStringLiteral("Nome_Produto"));
    QCOMPARE(q.fieldIndex(QStringLiteral("NOME_PRODUTO")), 1);
    QCOMPARE(q.fieldIndex(QStringLiteral("nome")), -1);
    QCOMPARE(q.fieldByName(QStringLiteral("nome_produto")), Value("Picanha"));
    QCOMPARE(q.field(0), Value(1));
    QCOMPARE(q.value(2, 1), Value("Fraldinha"));
    QCOMPARE(dbErrorOf([&] { q.fieldByName(QStringLiteral("Nada")); }),
             QStringLiteral("Field 'Nada' not found"));
    QCOMPARE(dbErrorOf([&] { q.field(2); }), QStringLiteral("Field index 2 out of range"));
    QCOMPARE(dbErrorOf([&] { q.value(3, 0); }), QStringLiteral("Cell (3, 0) out of range"));
}

void TestQuery::fieldIndexCaseBlindFirstWins_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::newRow("exact") << QStringLiteral("id") << 0;
    QTest::newRow("other case") << QStringLiteral("ID") << 0;
    QTest::newRow("first of two differing in case") << QStringLiteral("PESO") << 1;
    QTest::newRow("first of two, as spelt second") << QStringLiteral("Peso") << 1;
    QTest::newRow("accented, other case") << QStringLiteral("AÇÃO") << 3;
    QTest::newRow("prefix is no match") << QStringLiteral("peso_") << -1;
    QTest::newRow("longer name") << QStringLiteral("PESO_LIQUIDO") << 4;
    QTest::newRow("absent") << QStringLiteral("nada") << -1;
    QTest::newRow("empty") << QString() << -1;
}

void TestQuery::fieldIndexCaseBlindFirstWins() {
    QFETCH(QString, name);
    QFETCH(int, index);
    Query q;
    q.setSql(
        QStringLiteral("select 1 as id, 2 as peso, 3 as PESO, 4 as \"ação\", 5 as Peso_Liquido"));
    q.open();
    QCOMPARE(q.fieldIndex(name), index);
    if (index >= 0) {
        QCOMPARE(q.fieldByName(name), Value(index + 1));
    }
}

void TestQuery::fieldIndexFollowsTheOpenResult() {
    Query q;
    q.setSql(QStringLiteral("select id, nome from produto"));
    q.open();
    QCOMPARE(q.fieldIndex(QStringLiteral("NOME")), 1);
    q.close();
    QCOMPARE(q.fieldIndex(QStringLiteral("NOME")), -1);

    q.setSql(QStringLiteral("select nome, id from produto order by id"));
    q.open();
    QCOMPARE(q.fieldIndex(QStringLiteral("NOME")), 0);
    QCOMPARE(q.fieldIndex(QStringLiteral("id")), 1);

    // A result put back from a cache brings its own columns.
    norva::db::Result kept;
    kept.columns = QStringList{QStringLiteral("X"), QStringLiteral("Nome"), QStringLiteral("id")};
    kept.columnTypes = {Type::Integer, Type::Text, Type::Integer};
    kept.cells = {Value(7), Value("Cupim"), Value(9)};
    kept.rowCount = 1;
    q.openWith(kept);
    QCOMPARE(q.fieldIndex(QStringLiteral("nome")), 1);
    QCOMPARE(q.fieldByName(QStringLiteral("ID")), Value(9));
}

void TestQuery::cachedEditsAreNotWrittenBack() {
    Query q;
    q.setSql(QStringLiteral("select id, nome, ativo from produto order by id"));
    q.open();
    q.setFieldValue(QStringLiteral("NOME"), QStringLiteral("Editado"));
    q.next();
    q.setFieldValue(2, true);
    q.first();
    QCOMPARE(q.fieldByName(QStringLiteral("nome")), Value("Editado"));
    QCOMPARE(q.value(1, 2), Value(true));
    QCOMPARE(q.value(0, 1), Value("Editado"));
    QCOMPARE(dbErrorOf([&] { q.setFieldValue(QStringLiteral("x"), 1); }),
             QStringLiteral("Field 'x' not found"));

    QCOMPARE(rawScalar(raw_, "select nome from produto where id = 1"), QStringLiteral("Picanha"));
    QCOMPARE(rawScalar(raw_, "select ativo from produto where id = 2"), QStringLiteral("0"));
    q.close();
    q.open();
    QCOMPARE(q.fieldByName(QStringLiteral("nome")), Value("Picanha"));
}

void TestQuery::readsDeclaredTypes() {
    Query q;
    q.setSql(
        QStringLiteral("select id, nome, peso, validade, criado, ativo, obs,"
                       " count(*) over () as n, 1.5 * id as calc, null as nada"
                       " from produto order by id"));
    q.open();
    const QList<Type> declared{Type::Integer,  Type::Text,    Type::Double, Type::DateTime,
                               Type::DateTime, Type::Boolean, Type::Text,   Type::Integer,
                               Type::Double,   Type::Null};
    for (int i = 0; i < q.fieldCount(); ++i)
        QCOMPARE(q.fieldType(i), declared[i]);

    QCOMPARE(q.fieldByName(QStringLiteral("validade")), Value(DateTime::fromDate(2026, 3, 15)));
    QCOMPARE(q.fieldByName(QStringLiteral("criado")),
             Value(DateTime::fromDate(2026, 3, 15, 10, 20, 30)));
    QCOMPARE(q.fieldByName(QStringLiteral("peso")), Value(1.5));
    QCOMPARE(q.fieldByName(QStringLiteral("ativo")), Value(true));
    QCOMPARE(q.fieldByName(QStringLiteral("calc")), Value(1.5));
    QCOMPARE(q.fieldByName(QStringLiteral("n")), Value(3));

    q.next();
    QCOMPARE(q.fieldByName(QStringLiteral("peso")), Value(2));  // a whole number stays integer
    QVERIFY(q.fieldByName(QStringLiteral("criado")).isNull());
    QCOMPARE(q.fieldByName(QStringLiteral("ativo")), Value(false));

    q.next();
    QCOMPARE(q.fieldByName(QStringLiteral("validade")), Value("não é data"));
    QCOMPARE(q.fieldByName(QStringLiteral("criado")), Value(DateTime::fromDate(2026, 3, 17)));
    QCOMPARE(q.fieldByName(QStringLiteral("obs")), Value("12"));
}

void TestQuery::bindsByType_data() {
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("storage");
    QTest::addColumn<QString>("text");

    QTest::newRow("integer") << Value(std::int64_t(1) << 40) << "integer"
                             << "1099511627776";
    QTest::newRow("double") << Value(2.5) << "real"
                            << "2.5";
    QTest::newRow("text") << Value("Coxão mole") << "text"
                          << "Coxão mole";
    QTest::newRow("date") << Value(DateTime::fromDate(2026, 3, 15)) << "text"
                          << "2026-03-15";
    QTest::newRow("date and time") << Value(DateTime::fromDate(2026, 3, 15, 8, 5, 9)) << "text"
                                   << "2026-03-15 08:05:09";
    QTest::newRow("true") << Value(true) << "integer"
                          << "1";
    QTest::newRow("false") << Value(false) << "integer"
                           << "0";
    QTest::newRow("null") << Value() << "null"
                          << "";
}

void TestQuery::bindsByType() {
    QFETCH(Value, value);
    QFETCH(QString, storage);
    QFETCH(QString, text);
    Query ins;
    ins.setSql(QStringLiteral("insert into registro (v) values (:v)"));
    ins.setParam(QStringLiteral("v"), value);
    ins.execSQL();
    QCOMPARE(ins.rowsAffected(), std::int64_t(1));
    QCOMPARE(rawScalar(raw_, "select typeof(v) from registro"), storage);
    QCOMPARE(rawScalar(raw_, "select v from registro"), text);
}

void TestQuery::engineErrors_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("exec");
    QTest::addColumn<QString>("message");

    QTest::newRow("syntax") << "selec 1" << false << "near \"selec\": syntax error";
    QTest::newRow("missing table") << "select * from nada" << false << "no such table: nada";
    QTest::newRow("constraint while running") << "insert into produto (id, nome) values (1, 'x')"
                                              << true << "UNIQUE constraint failed: produto.id";
    QTest::newRow("two statements")
        << "select 1; select 2" << false << "O comando contém mais de uma instrução SQL.";
}

void TestQuery::engineErrors() {
    QFETCH(QString, sql);
    QFETCH(bool, exec);
    QFETCH(QString, message);
    Query q;
    q.setSql(sql);
    QCOMPARE(outcomeOf([&] { exec ? q.execSQL() : q.open(); }), message);
    QVERIFY(!q.active());

    // The connection is still usable, and the failed statement can be run again.
    QCOMPARE(outcomeOf([&] { exec ? q.execSQL() : q.open(); }), message);
    Query ok;
    ok.setSql(QStringLiteral("select count(*) from produto"));
    ok.open();
    QCOMPARE(ok.field(0), Value(3));
}

void TestQuery::execSqlCountsRows() {
    Query q;
    q.setSql(QStringLiteral("update produto set peso = :p where id <= :id"));
    q.setParam(QStringLiteral("p"), 3);
    q.setParam(QStringLiteral("id"), 2);
    q.execSQL();
    QCOMPARE(q.rowsAffected(), std::int64_t(2));
    QCOMPARE(rawScalar(raw_, "select sum(peso) from produto"), QStringLiteral("6"));

    q.setSql(QStringLiteral("delete from produto where id = 99"));
    q.execSQL();
    QCOMPARE(q.rowsAffected(), std::int64_t(0));
    q.setSql(QStringLiteral("create table outra (a)"));  // changes no row
    q.execSQL();
    QCOMPARE(q.rowsAffected(), std::int64_t(0));
}

void TestQuery::openOnStatementWithoutRows() {
    Query q;
    q.setSql(QStringLiteral("update produto set nome = 'Maminha' where id = 1"));
    QCOMPARE(dbErrorOf([&] { q.open(); }), QStringLiteral("O comando não retorna registros."));
    QVERIFY(!q.active());
}

void TestQuery::resolvesDatabaseByAlias() {
    Query upper(QStringLiteral("DATA_BASE"));
    upper.setSql(QStringLiteral("select 1"));
    upper.open();
    QCOMPARE(upper.database(), database_.get());

    Query other(QStringLiteral("Outra"));
    other.setSql(QStringLiteral("select 1"));
    QCOMPARE(dbErrorOf([&] { other.open(); }),
             QStringLiteral("Banco de dados 'Outra' não encontrado."));
    QCOMPARE(other.database(), nullptr);
}

namespace {

const QString kCancelled = QStringLiteral("interrupted: Consulta cancelada pelo usuário.");

// What the progress handler does on the call where it stops the statement.
enum class Stop { Refuse, Throw, RunStatement };

}  // namespace

Q_DECLARE_METATYPE(Stop)

void TestQuery::stopsFromProgressHandler_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("exec");
    QTest::addColumn<int>("stopAt");  // the handler call that stops the statement
    QTest::addColumn<Stop>("stop");
    QTest::addColumn<QString>("outcome");

    const QString select = QString::fromLatin1(kCountTo);
    const QString insert = QStringLiteral(
        "insert into registro with recursive c(x) as (select 1 union all select x + 1 from c"
        " where x < :n) select x from c");
    QTest::newRow("select, first call") << select << false << 1 << Stop::Refuse << kCancelled;
    QTest::newRow("select, fifth call") << select << false << 5 << Stop::Refuse << kCancelled;
    QTest::newRow("insert, third call") << insert << true << 3 << Stop::Refuse << kCancelled;
    QTest::newRow("handler throws")
        << select << false << 2 << Stop::Throw << QStringLiteral("Falha no manipulador.");
    QTest::newRow("handler runs a statement")
        << select << false << 2 << Stop::RunStatement
        << QStringLiteral("Outra consulta está em andamento nesta conexão.");
}

void TestQuery::stopsFromProgressHandler() {
    QFETCH(QString, sql);
    QFETCH(bool, exec);
    QFETCH(int, stopAt);
    QFETCH(Stop, stop);
    QFETCH(QString, outcome);

    Query q;
    q.setSql(sql);
    q.setParam(QStringLiteral("n"), 50'000'000);
    database_->connection();
    int calls = 0;
    {
        ProgressScope scope(*database_, [&] {
            if (++calls < stopAt)
                return true;
            switch (stop) {
                case Stop::Refuse:
                    break;
                case Stop::Throw:
                    throw norva::db::DbError(QStringLiteral("Falha no manipulador."));
                case Stop::RunStatement: {
                    Query inner;
                    inner.setSql(QStringLiteral("select 1"));
                    inner.open();
                    return true;
                }
            }
            return false;
        });
        QCOMPARE(outcomeOf([&] { exec ? q.execSQL() : q.open(); }), outcome);
    }
    QCOMPARE(calls, stopAt);  // stopped right there
    QVERIFY(!q.active());
    QCOMPARE(rawScalar(raw_, "select count(*) from registro"), QStringLiteral("0"));

    // The cached statement was reset: it runs again, and so does another one.
    q.setParam(QStringLiteral("n"), 10);
    if (exec) {
        q.execSQL();
        QCOMPARE(q.rowsAffected(), std::int64_t(10));
    } else {
        q.open();
        QCOMPARE(q.field(0), Value(10));
    }
    Query other;
    other.setSql(QStringLiteral("select count(*) from produto"));
    other.open();
    QCOMPARE(other.field(0), Value(3));
}

void TestQuery::handlerRunsOnlyWhileInstalled() {
    const char* rawCount =
        "with recursive c(x) as (select 1 union all select x + 1 from c where x < 200000) "
        "select count(*) from c";
    Query q;
    q.setSql(QString::fromLatin1(kCountTo));
    q.setParam(QStringLiteral("n"), 200000);
    const auto count = [&] {
        q.close();
        q.open();
        return q.field(0);
    };
    int calls = 0;
    const auto counter = [&] {
        ++calls;
        return true;
    };

    database_->connection();
    database_->setProgressHandler(counter);
    QCOMPARE(count(), Value(200000));
    QVERIFY(calls > 0);
    const int installed = calls;
    database_->setProgressHandler({});
    QCOMPARE(count(), Value(200000));
    rawScalar(raw_, rawCount);  // the engine's own hook is gone too
    QCOMPARE(calls, installed);

    {
        ProgressScope scope(*database_, counter);
        QCOMPARE(count(), Value(200000));
        QVERIFY(calls > installed);
    }
    const int scoped = calls;
    QCOMPARE(count(), Value(200000));
    rawScalar(raw_, rawCount);
    QCOMPARE(calls, scoped);
}

void TestQuery::interruptFromAnotherThread() {
    Query q;
    q.setSql(QString::fromLatin1(kCountTo));
    q.setParam(QStringLiteral("n"), 50'000'000);
    database_->connection();

    // The handler only tells the other thread that the statement is running: an interrupt
    // with nothing running is forgotten.
    std::promise<void> started;
    std::future<void> running = started.get_future();
    bool signalled = false;
    ProgressScope scope(*database_, [&] {
        if (!std::exchange(signalled, true))
            started.set_value();
        return true;
    });
    std::thread canceller([&] {
        running.wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        database_->interrupt();
    });
    const QString outcome = outcomeOf([&] { q.open(); });
    if (!std::exchange(signalled, true))
        started.set_value();  // never blocks the join, whatever happened
    canceller.join();
    QCOMPARE(outcome, kCancelled);

    database_->interrupt();  // nothing running: does not cancel what comes next
    q.setParam(QStringLiteral("n"), 10);
    q.open();
    QCOMPARE(q.field(0), Value(10));
}

// A streamed statement hands over the same rows as an opened one, in batches, keeping none;
// an error from the receiver stops it and leaves the statement ready for the next run.
void TestQuery::streamsInBatches() {
    const QString sql = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :ate) "
        "SELECT i, 'r' || i AS texto FROM n");
    Query q;
    q.setSql(sql);
    q.setParam(QStringLiteral("ate"), 1300);
    q.open();
    std::vector<Value> aberto = q.result().cells;
    q.close();

    std::vector<Value> lido;
    int lotes = 0;
    qsizetype maior = 0;
    q.stream([&](const norva::db::Result& lote) {
        QCOMPARE(lote.columns, QStringList({QStringLiteral("i"), QStringLiteral("texto")}));
        lido.insert(lido.end(), lote.cells.begin(), lote.cells.end());
        maior = std::max(maior, lote.rowCount);
        ++lotes;
    });
    QVERIFY(!q.active());
    QCOMPARE(lido, aberto);
    QVERIFY(lotes >= 3);
    QVERIFY(maior < 1300);

    // An empty result: one batch, with its columns.
    q.setParam(QStringLiteral("ate"), 0);
    lotes = 0;
    q.setSql(QStringLiteral("SELECT 1 AS um WHERE 1 = :ate"));
    q.stream([&](const norva::db::Result& lote) {
        QCOMPARE(lote.rowCount, qsizetype(0));
        QCOMPARE(lote.columns, QStringList{QStringLiteral("um")});
        ++lotes;
    });
    QCOMPARE(lotes, 1);

    q.setSql(sql);
    q.setParam(QStringLiteral("ate"), 1300);
    lotes = 0;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, q.stream([&](const norva::db::Result&) {
        ++lotes;
        throw std::runtime_error("stop");
    }));
    QCOMPARE(lotes, 1);
    q.open();
    QCOMPARE(q.recordCount(), 1300);
}

QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
