#pragma once

#include <QString>

#include "db/database.h"
#include "db/errors.h"
#include "plantdb/dialect.h"

// The database every library query runs on, found by its alias in this one place, and the
// statements that differ by engine, taken for it.
namespace norva::shared {

inline QString dataBaseAlias() {
    return QStringLiteral("Data_Base");
}

// Null before the data module has made it.
inline db::Database* dataBase() {
    return db::Database::find(dataBaseAlias());
}

inline plantdb::Engine engine() {
    db::Database* database = dataBase();
    if (!database)
        throw db::DbError(
            QStringLiteral("Banco de dados '%1' não encontrado.").arg(dataBaseAlias()));
    return plantdb::engineOf(database->connection().kind());
}

inline QString sqlFor(plantdb::Stmt stmt) {
    return plantdb::dialectSql(stmt, engine());
}

}  // namespace norva::shared
