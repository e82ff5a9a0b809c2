#pragma once

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "../../support/test_server.h"
#include "db/database.h"
#include "db/postgres_driver.h"
#include "db/query.h"
#include "plantdb/plantdb.h"
#include "reports/deboning_yield/report_data.h"

// A small hand-built plant adopted as "Data_Base", as the library sees the host's connection.
// With a test server (NORVA_TEST_PG) the plant is made on the server instead.
class PlantFixture {
  public:
    PlantFixture() {
        atual() = this;
        if (!testServer().isEmpty()) {
            server_ = norva::db::connectPostgres(testServerDatabase());
            server_->execute(QStringLiteral("BEGIN"), {});
            norva::plantdb::createServerSchemas(*server_, true);
            server_->execute(QStringLiteral("COMMIT"), {});
            norva::plantdb::registerWithDatabaseLayer();
            // On a standby the library reads there; the fixture still writes on the primary.
            if (!testStandbyPort().isEmpty()) {
                QVERIFY(waitForStandby());
                reader_ = norva::db::connectPostgres(testStandbyDatabase());
            }
            norva::db::Connection& reader = reader_ ? *reader_ : *server_;
            handle_ = norva::db::makeHandle(NORVA_DRIVER_POSTGRES, reader.handle()->native);
            norva::db::prepareConnection(reader);
            database_ = std::make_unique<norva::db::Database>(QStringLiteral("Data_Base"));
            database_->adopt(handle_);
            return;
        }
        QVERIFY(dir_.isValid());
        norva::plantdb::create(dir_.path());
        host_ = norva::plantdb::open(dir_.path());
        handle_ = norva::db::makeHandle(NORVA_DRIVER_SQLITE, host_);
        database_ = std::make_unique<norva::db::Database>(QStringLiteral("Data_Base"));
        database_->adopt(handle_);
    }
    ~PlantFixture() {
        if (atual() == this)
            atual() = nullptr;
        database_.reset();
        norva::db::releaseHandle(handle_);
        if (host_)
            sqlite3_close(host_);
    }

    QString folder() const { return dir_.path(); }
    bool onServer() const { return server_ != nullptr; }
    // The library reads a hot standby of the server (the fixture writes on the primary).
    bool onStandby() const { return reader_ != nullptr; }

    // Runs a script of statements in one transaction.
    void exec(const QString& script) const {
        const QString sql = QStringLiteral("BEGIN;") + script + QStringLiteral(";COMMIT;");
        if (server_) {
            auto* conn = static_cast<PGconn*>(server_->handle()->native);
            PGresult* r = PQexec(conn, sql.toUtf8().constData());
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            const QString message = QString::fromUtf8(PQresultErrorMessage(r));
            PQclear(r);
            if (!ok) {
                PQclear(PQexec(conn, "ROLLBACK"));
                QTest::qFail(qPrintable(message), __FILE__, __LINE__);
            }
            if (reader_ && !waitForStandby())
                QTest::qFail("the standby did not catch up", __FILE__, __LINE__);
            return;
        }
        char* error = nullptr;
        if (sqlite3_exec(host_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            sqlite3_exec(host_, "ROLLBACK", nullptr, nullptr, nullptr);
            const QString message = QString::fromUtf8(error);
            sqlite3_free(error);
            QTest::qFail(qPrintable(message), __FILE__, __LINE__);
        }
    }

    // The order list the fixture wrote to key 1 of the value lists (in its own session).
    static norva::deboning_yield::Ordens ordensChaveUm() {
        PlantFixture* f = atual();
        const QString sql = QStringLiteral("select numero from norva.clausula_in where chave = 1");
        norva::deboning_yield::Ordens ordens;
        if (f && f->server_) {
            for (const norva::db::Value& v : f->server_->execute(sql, {}).cells)
                ordens.push_back(v.toInt());
        } else {
            norva::db::Query q;
            q.setSql(sql);
            q.open();
            for (q.first(); !q.eof(); q.next())
                ordens.push_back(q.field(0).toInt());
        }
        return ordens;
    }

    // Statement of a report query as the library assembles it, to be opened alone.
    static QString statement(const QString& name) { return norva::deboning_yield::statement(name); }

  private:
    static PlantFixture*& atual() {
        static PlantFixture* fixture = nullptr;
        return fixture;
    }

    QTemporaryDir dir_;
    sqlite3* host_ = nullptr;
    std::unique_ptr<norva::db::Connection> server_;
    std::unique_ptr<norva::db::Connection> reader_;  // the standby's, when there is one
    NorvaDbHandle* handle_ = nullptr;
    std::unique_ptr<norva::db::Database> database_;
};
