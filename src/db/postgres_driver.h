#pragma once

#include <QString>
#include <memory>

#include "db/connection.h"

typedef struct pg_conn PGconn;

namespace norva::db {

// Opens a server connection from a libpq connection text (URI or key/value), reading
// passwords from the text, libpq's environment or its password file. A failure raises
// DbError with the server's reason, never the connection text.
// A non-empty `password` (the data module's settings) is used when the text names none.
std::unique_ptr<Connection> connectPostgres(const QString& connectionText,
                                            const QString& password = QString());

// Wraps an open server connection. An owned one is closed with the wrapper and opened again
// when the server dropped it; one that is not owned (the host's) is only forgotten.
std::unique_ptr<Connection> wrapPostgres(PGconn* conn, bool owned);

}  // namespace norva::db
