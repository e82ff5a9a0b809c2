#pragma once

#include <libpq-fe.h>

#include <unistd.h>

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

// The same plant read on the hot standby that NORVA_TEST_PG_STANDBY names (scripts/with-postgres
// --standby): copied on the primary as above, then waited for until the standby has replayed
// it. Empty text without a standby.
inline QString standbyPlant(const QString& name, const QString& folder) {
    const QString standby = qEnvironmentVariable("NORVA_TEST_PG_STANDBY");
    if (standby.isEmpty() || benchServer().isEmpty())
        return {};
    const QString primary = serverPlant(name, folder);
    const auto value = [](const QString& connection, const char* sql) {
        PGconn* c = PQconnectdb(connection.toUtf8().constData());
        PGresult* r = PQexec(c, sql);
        QByteArray text;
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
            text = PQgetvalue(r, 0, 0);
        PQclear(r);
        PQfinish(c);
        return text;
    };
    const QString target = standby + QStringLiteral(" dbname=") + name;
    const QByteArray lsn = value(primary, "SELECT pg_current_wal_lsn()");
    const QByteArray wait = "SELECT pg_last_wal_replay_lsn() >= '" + lsn + "'::pg_lsn";
    for (int tries = 0; tries < 6000; ++tries) {
        if (value(target, wait.constData()) == "t")
            return target;
        usleep(100 * 1000);
    }
    throw std::runtime_error("the standby did not replay the benchmark plant");
}
