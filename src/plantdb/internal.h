#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace norva::plantdb {

// The plant's messages to the user, in the session's language.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(PlantDb)
};

// How long a statement on a plant connection waits for another connection's write lock.
constexpr int kBusyTimeoutMs = 10000;

// Runs a script of statements; raises core::Error with the engine's message.
void exec(sqlite3* db, const QString& sql);

// compat.cpp: decode, nvl, trunc, to_char and the date helpers.
void registerCompatFunctions(sqlite3* db);
// session.cpp: dual, the per-connection session company, the server clock.
void prepareSession(sqlite3* db);
// session_tables.cpp: the norva_sessao module behind norva.clausula_in and
// norva.norva_session, and the connection's TEMP tables that hold their rows. Idempotent.
void registerSessionTables(sqlite3* db);
// Replaces the session tables that the plant files still hold as ordinary tables (files made
// before the module) by virtual ones. Only for a plant open for writing.
void upgradeSessionTables(sqlite3* db);
// Statements of a schema script without comments, split at semicolons (postgres.cpp).
QStringList scriptStatements(const QString& schema);
// Creates the indexes the schema scripts add with IF NOT EXISTS on the plant files that lack
// them, and drops the retired ones they name with DROP INDEX IF EXISTS. Only for a plant
// being written (the demo's bulk load); opening a plant never does it.
void createAddedIndexes(sqlite3* db);
// Drops those indexes, so a bulk load need not keep them up to date row by row.
void dropAddedIndexes(sqlite3* db);

}  // namespace norva::plantdb
