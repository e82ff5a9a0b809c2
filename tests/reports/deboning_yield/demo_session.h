#pragma once

#include <QTemporaryDir>
#include <memory>

#include "db/database.h"
#include "db/query.h"
#include "plantdb/demo.h"
#include "plantdb/dialect.h"

// The demo plant at a twentieth of its size, made in a scratch folder and connected as the
// host's database, for the suites that run the report over the demo month. Holds the demo's
// summary (its month and main company).
class DemoSession : public norva::plantdb::DemoSummary {
  public:
    // Makes the plant and connects to it; false when there is no scratch folder.
    bool criar() {
        if (!dir_.isValid())
            return false;
        norva::plantdb::DemoOptions options;
        options.scale = 0.05;
        static_cast<norva::plantdb::DemoSummary&>(*this) =
            norva::plantdb::makeDemo(pasta(), options);
        database_ = std::make_unique<norva::db::Database>();
        database_->setParams({"SERVER NAME=" + pasta()});
        database_->connect();
        return true;
    }

    // Sets the session's company to the demo's main one, as the host's session does.
    void empresaDaSessao() {
        norva::db::Query session;
        session.setSql(
            norva::plantdb::dialectSql(norva::plantdb::Stmt::SetEmpresa,
                                       norva::plantdb::engineOf(database_->connection().kind())));
        session.setParam("empresa", mainCompany);
        session.execSQL();
    }

    QString pasta() const { return dir_.filePath(QStringLiteral("plant")); }

  private:
    QTemporaryDir dir_;
    std::unique_ptr<norva::db::Database> database_;
};
