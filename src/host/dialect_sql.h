#pragma once

#include <QString>

#include "db/database.h"
#include "db/errors.h"
#include "plantdb/dialect.h"

// Internal to the host layer: the statements that differ by engine, taken for the database
// every library query runs on.
namespace norva::host {

inline QString dataBaseAlias() {
    return QStringLiteral("Data_Base");
}

inline plantdb::Engine engine() {
    db::Database* database = db::Database::find(dataBaseAlias());
    if (!database)
        throw db::DbError(
            QStringLiteral("Banco de dados '%1' não encontrado.").arg(dataBaseAlias()));
    return plantdb::engineOf(database->connection().kind());
}

inline QString sqlFor(plantdb::Stmt stmt) {
    return plantdb::dialectSql(stmt, engine());
}

}  // namespace norva::host
