#pragma once

#include <libpq-fe.h>

#include <QString>
#include <stdexcept>

#include "db/connection.h"
#include "plantdb/copy.h"
#include "plantdb/plantdb.h"

// The benchmarks' plant on a server: the database `name` on the server that NORVA_TEST_PG
// names (scripts/with-postgres starts one), holding a copy of a demo plant folder. The copy
// is made once and kept: at scale 10 it takes minutes. Empty text without a server.
inline QString benchServer() {
    return qEnvironmentVariable("NORVA_TEST_PG");
}

inline QString serverPlant(const QString& name, const QString& folder) {
    const QString server = benchServer();
    if (server.isEmpty())
        return {};
    // In a key/value text the last value of a key counts.
    const QString target = server + QStringLiteral(" dbname=") + name;
    const auto run = [](const QString& connection, const QByteArray& sql) {
        PGconn* c = PQconnectdb(connection.toUtf8().constData());
        PGresult* r = PQexec(c, sql.constData());
        const bool ok =
            PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        const bool rows = ok && PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0;
        PQclear(r);
        PQfinish(c);
        return rows;
    };
    if (!run(server, "SELECT 1 FROM pg_database WHERE datname = '" + name.toUtf8() + "'"))
        run(server, "CREATE DATABASE " + name.toUtf8());
    if (!run(target, "SELECT 1 FROM pg_namespace WHERE nspname = 'norva_pcp'")) {
        norva::plantdb::copyPlant(folder, target, false);
        // As a server's maintenance would, before anyone reads it.
        run(target, "ANALYZE");
    }
    return target;
}
