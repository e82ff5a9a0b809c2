#pragma once

#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "db/database.h"
#include "db/query.h"
#include "plantdb/plantdb.h"

// A small hand-built plant adopted as "Data_Base", as the library sees the host's connection.
class PlantFixture {
  public:
    PlantFixture() {
        QVERIFY(dir_.isValid());
        norva::plantdb::create(dir_.path());
        host_ = norva::plantdb::open(dir_.path());
        handle_ = norva::db::makeHandle(NORVA_DRIVER_SQLITE, host_);
        database_ = std::make_unique<norva::db::Database>(QStringLiteral("Data_Base"));
        database_->adopt(handle_);
    }
    ~PlantFixture() {
        database_.reset();
        norva::db::releaseHandle(handle_);
        sqlite3_close(host_);
    }

    QString folder() const { return dir_.path(); }

    // Runs a script of statements in one transaction.
    void exec(const QString& script) const {
        char* error = nullptr;
        const QString sql = QStringLiteral("BEGIN;") + script + QStringLiteral(";COMMIT;");
        if (sqlite3_exec(host_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            sqlite3_exec(host_, "ROLLBACK", nullptr, nullptr, nullptr);
            const QString message = QString::fromUtf8(error);
            sqlite3_free(error);
            QTest::qFail(qPrintable(message), __FILE__, __LINE__);
        }
    }

    // Statement of a report query, as compiled into the library.
    static QString statement(const QString& name) {
        QFile file(QStringLiteral(":/deboning_yield/sql/%1.sql").arg(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }

  private:
    QTemporaryDir dir_;
    sqlite3* host_ = nullptr;
    NorvaDbHandle* handle_ = nullptr;
    std::unique_ptr<norva::db::Database> database_;
};
