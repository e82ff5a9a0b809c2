#pragma once

#include <QString>

struct sqlite3;

namespace norva::plantdb {

// Runs a script of statements; raises core::Error with the engine's message.
void exec(sqlite3* db, const QString& sql);

// compat.cpp: decode, nvl, trunc, to_char and the date helpers.
void registerCompatFunctions(sqlite3* db);
// session.cpp: dual, the per-connection session company, the server clock.
void prepareSession(sqlite3* db);

}  // namespace norva::plantdb
