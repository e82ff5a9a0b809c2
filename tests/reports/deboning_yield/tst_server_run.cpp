// The report run on the library's own server connection (NORVA_TEST_PG, from
// scripts/with-postgres): a session the server ended between two runs is opened again whole,
// so the second run prints what the first did; Cancel in the progress window stops the
// statement the server is running. On a hot standby (scripts/with-postgres --standby) the
// library reads there and prints what it prints on the primary; the fixture writes on the
// primary.
#include <libpq-fe.h>

#include <QApplication>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "../../support/test_server.h"
#include "core/format_settings.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/postgres_driver.h"
#include "db/query.h"
#include "forms/dispatch.h"
#include "forms/toolbar_button.h"
#include "plantdb/plantdb.h"
#include "report_plant.h"
#include "reports/deboning_yield/report_run.h"
#include "reports/deboning_yield_window/U_RRendimentoDesossa.h"
#include "services/U_Datamodule_Library.h"
#include "shared/U_NORVA.h"

using namespace norva;
using deboning_yield::ParametrosRelatorio;

namespace {

db::Value scalar(db::Connection& c, const QString& sql, const std::vector<db::Value>& args = {}) {
    const db::Result r = c.execute(sql, args);
    return r.cells.empty() ? db::Value() : r.cells.front();
}

// Through the library's database.
db::Value scalar(const QString& sql) {
    db::Query q;
    q.setSql(sql);
    q.open();
    return q.field(0);
}

QStringList chaveUm() {
    db::Query q;
    q.setSql(QStringLiteral("select numero from norva.clausula_in where chave = 1 order by rowid"));
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.field(0).toString();
    return out;
}

// Polls the server until `sql` gives true; generous for a slow shared machine.
bool waitOnServer(db::Connection& admin, const QString& sql, const std::vector<db::Value>& args) {
    return QTest::qWaitFor([&] { return scalar(admin, sql, args).toBool(); }, 60000);
}

}  // namespace

class TestServerRun : public QObject {
    Q_OBJECT

    std::unique_ptr<db::Connection> admin_;     // the primary's: fixture and locks
    std::unique_ptr<db::Connection> observer_;  // where the library reads: its sessions
    std::unique_ptr<TDataModule_Library> module_;

    static bool onStandby() { return !testStandbyPort().isEmpty(); }
    static QString libraryDatabase() {
        return onStandby() ? testStandbyDatabase() : testServerDatabase();
    }
    db::Connection& observer() { return observer_ ? *observer_ : *admin_; }
    // The library's session on `database`, with company 1 and a user.
    void connectLibrary(const QString& database) {
        module_->Database1->close();
        module_->Database1->setParams(
            {QStringLiteral("SERVER NAME=") + database, QStringLiteral("DEFAULT COMPANY=2")});
        module_->Database1->connect();
        module_->SetEmpresa(1);
        db::Query usuario;
        usuario.setSql(QStringLiteral("select norva_set_user(:nome)"));
        usuario.setParam(QStringLiteral("nome"), QStringLiteral("maria"));
        usuario.execSessionSQL(QStringLiteral("usuario"));
    }

    // A script of statements on a connection of the test's.
    static void run(db::Connection& c, const QString& sql) {
        PGresult* r = PQexec(static_cast<PGconn*>(c.handle()->native), sql.toUtf8());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        const QString message = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        QVERIFY2(ok, qPrintable(message));
    }

    static ParametrosRelatorio novembro() {
        ParametrosRelatorio p;
        p.filtros.empresa = 1;
        p.filtros.dataInicial = core::DateTime::fromDate(2026, 11, 1);
        p.filtros.dataFinal = core::DateTime::fromDate(2026, 11, 30);
        p.textoOrdens = QStringLiteral("101\n103");
        p.filtros.ordens = {101, 103};
        deboning_yield::completarParametros(p);
        return p;
    }

    static QStringList relatorio() {
        engine::FillOptions options;
        options.printDateTime =
            core::DateTime::fromQDateTime(QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
        deboning_yield::RelatorioDados dados;
        deboning_yield::RelatorioRendimentoDesossa relatorio(dados);
        return relatorio.executar(novembro(), options).serializePrinted();
    }

  private slots:
    void initTestCase() {
        if (testServer().isEmpty())
            QSKIP("no database server (run under scripts/with-postgres)");
        core::formatSettings() = core::FormatSettings::brazilian();
        plantdb::registerWithDatabaseLayer();
        admin_ = db::connectPostgres(testServerDatabase());
        admin_->execute(QStringLiteral("BEGIN"), {});
        plantdb::createServerSchemas(*admin_, true);
        admin_->execute(QStringLiteral("COMMIT"), {});
        run(*admin_, QStringLiteral("BEGIN;") + planta() + QStringLiteral(";COMMIT;"));
        QVERIFY(waitForStandby());
        if (onStandby())
            observer_ = db::connectPostgres(testStandbyDatabase());

        // The library's own connection, with its after-connect set-up (company 2), then
        // company 1 and a user set on the session.
        module_ = std::make_unique<TDataModule_Library>();
        connectLibrary(libraryDatabase());
    }
    void cleanupTestCase() { module_.reset(); }

    // Run, end the server session, run again: the second run finds its company, its user
    // and its order list, and prints what the first printed.
    void reconnectGivesTheSameReport() {
        const QStringList first = relatorio();
        QVERIFY(first.join('\n').contains(QLatin1String("maria")));
        const std::int64_t pid = scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        QVERIFY(scalar(observer(),
                       QStringLiteral("SELECT pg_terminate_backend(CAST($1 AS integer))"), {pid})
                    .toBool());
        QVERIFY(waitOnServer(
            observer(), QStringLiteral("SELECT count(*) = 0 FROM pg_stat_activity WHERE pid = $1"),
            {pid}));

        const QStringList second = relatorio();
        QVERIFY(scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt() != pid);
        QCOMPARE(BuscaEmpresaAtual().toInt(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT norva_user()")).toString(), QStringLiteral("maria"));
        // A standby's session writes no key of the value lists: the list travels bound.
        QCOMPARE(chaveUm(), onStandby() ? QStringList() : QStringList({"101", "103"}));
        QCOMPARE(second, first);
        if (!onStandby())
            return;
        // The same report, read on the primary.
        connectLibrary(testServerDatabase());
        const QStringList primary = relatorio();
        connectLibrary(libraryDatabase());
        QCOMPARE(first, primary);
    }

    // Cancel in the progress window while the server holds the report's statement (waiting
    // for a table another session locked): the statement stops on the server, the run ends
    // as cancelled, and the next run goes through once the table is free.
    void cancelStopsTheServerStatement() {
        QStringList erros;
        setExceptionHandler(
            [&erros](QObject*, const std::exception& e) { erros << exceptionMessage(e); });
        auto restore = qScopeGuard([] { setExceptionHandler({}); });
        QList<engine::Document> previews;
        auto w = std::make_unique<TF_RRendimentoDesossa>();
        w->setPreviewHook([&previews](const engine::Document& d) { previews << d; });
        w->runFormCreate();
        w->show();
        w->dtMovimento->setDate(QDate(2026, 11, 1));
        w->dtMovimentoFinal->setDate(QDate(2026, 11, 30));
        w->edtOrdemProducao->setPlainText(QStringLiteral("101\n103"));
        w->setProgressDelay(0);
        const std::int64_t pid = scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        const QString waiting = QStringLiteral(
            "SELECT count(*) = 1 FROM pg_stat_activity WHERE pid = $1 AND state = 'active' AND "
            "wait_event_type = 'Lock'");

        // Another session holds the table the report reads (the test's own connection keeps
        // no transaction open: a transaction sees one picture of the server's activity).
        auto locker = db::connectPostgres(testServerDatabase());
        run(*locker,
            QStringLiteral("BEGIN; LOCK TABLE norva_pcp.tabela_pcp IN ACCESS EXCLUSIVE MODE"));
        // A standby holds the lock once it has replayed it.
        const QString replayed = QStringLiteral(
            "SELECT count(*) = CAST($1 AS integer) FROM pg_locks WHERE mode = "
            "'AccessExclusiveLock' AND "
            "relation = 'norva_pcp.tabela_pcp'::regclass");
        if (onStandby())
            QVERIFY(waitOnServer(observer(), replayed, {1}));
        // Runs in the progress window's event loop: once the server shows the run waiting on
        // the lock, the user presses Cancel.
        bool sawWaiting = false;
        QTimer clicker;
        clicker.setInterval(10);
        connect(&clicker, &QTimer::timeout, this, [&] {
            QProgressDialog* dialog = w->progressDialog();
            if (!dialog || !scalar(observer(), waiting, {pid}).toBool())
                return;
            sawWaiting = true;
            clicker.stop();
            if (auto* cancel = dialog->findChild<QPushButton*>())
                cancel->click();
        });
        clicker.start();
        w->B_Visualiza->click();
        clicker.stop();
        QVERIFY(sawWaiting);
        QVERIFY(previews.isEmpty());
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(QLatin1Char('\n'))));
        QVERIFY(!w->Q_Relatorio.active());
        QVERIFY(!w->progressDialog());
        // Stopped on the server, though the table is still locked.
        QVERIFY(!scalar(observer(), waiting, {pid}).toBool());
        QCOMPARE(scalar(observer(),
                        QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = $1"), {pid})
                     .toString(),
                 QStringLiteral("idle"));

        run(*locker, QStringLiteral("ROLLBACK"));
        if (onStandby())
            QVERIFY(waitOnServer(observer(), replayed, {0}));
        w->setProgressDelay(60000);
        w->B_Visualiza->click();
        QCOMPARE(erros, QStringList());
        QCOMPARE(previews.size(), 1);
    }
};

QTEST_MAIN(TestServerRun)
#include "tst_server_run.moc"
