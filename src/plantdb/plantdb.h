#pragma once

#include <QString>
#include <QStringList>

#include "db/connection.h"

struct sqlite3;

namespace norva::plantdb {

// The schemas of the plant database, in attach order. Each lives in "<schema>.db".
const QStringList& schemaNames();

enum class Access { ReadWrite, ReadOnly };

// Opens the plant database in `folder`: every schema file attached under its schema name,
// compat functions and session state prepared. A plant open for writing whose files predate
// the session tables gets them. A plant this process may not write (a read-only file, a
// folder of another user, a read-only share) is opened read-only whatever `access` asks,
// and leaves no file beside its own: without a writer's log beside them the files are read as
// they are, with one through the writer's shared memory. Raises core::Error naming a schema
// file that is missing or cannot be opened. Close with sqlite3_close.
sqlite3* open(const QString& folder, Access access = Access::ReadWrite);

// True when this process may write every schema file of the plant in `folder` and create the
// files beside them (the write-ahead log and its index).
bool writable(const QString& folder);

// Registers the compat functions (decode, nvl, trunc, to_char, date helpers, server clock)
// and the session objects (dual, session company, the session tables clausula_in and
// norva_session) on a connection. Idempotent: running it again on a prepared connection
// keeps the session company and the session tables' rows.
void prepareConnection(sqlite3* db);

// Writes an empty plant (every schema file with its tables, views and reference rows) into
// `folder`, creating the folder. Refuses a folder that already holds a schema file unless
// `force`, which replaces the files.
void create(const QString& folder, bool force = false);

// True when `folder` holds at least one schema file.
bool exists(const QString& folder);

// The tables of a schema, as its script creates them (views and session tables left out).
QStringList tableNames(const QString& schema);
// The session tables a schema script declares (rows per connection, no plant data).
QStringList sessionTableNames(const QString& schema);

// A column of a plant table as the schema script declares it; `type` is the script's type in
// upper case (INTEGER, REAL, NUMERIC, TEXT, DATE, TIMESTAMP).
struct ColumnDeclaration {
    QString name;
    QString type;
    bool notNull = false;
    bool primaryKey = false;
};
// The columns of a table in the script's order; raises core::Error for an unknown table.
QList<ColumnDeclaration> tableColumns(const QString& schema, const QString& table);

// Gives the database layer what it needs to open plant folders and to prepare connections
// (compat functions, session state, the search path on a server). Runs once; every entry
// point of this library that opens or prepares a plant calls it.
void registerWithDatabaseLayer();

// Prepares any plant connection: the compat functions on the embedded engine; on a server,
// checks that the plant and orafce are there and sets the session's search path. Raises
// core::Error naming what is missing.
void prepare(db::Connection& connection);

// On a server, within the caller's transaction: creates the plant's schemas, tables, views,
// indexes and functions. Refuses a database that already holds a plant schema unless
// `force`, which drops them first. Creates orafce when it is missing and the login may.
void createServerSchemas(db::Connection& connection, bool force);
// True when the server's database holds any plant schema.
bool serverHasPlant(db::Connection& connection);
void prepareServerConnection(db::Connection& connection);

}  // namespace norva::plantdb
