#pragma once

#include <memory>

#include "db/connection.h"

struct sqlite3;

namespace norva::db {

// Wraps an open SQLite connection. An owned one is closed with the wrapper; one that is not
// owned (the host's) is only forgotten: the wrapper finalises its own statements so the
// owner can close it later.
std::unique_ptr<Connection> wrapSqlite(sqlite3* db, bool owned);

}  // namespace norva::db
