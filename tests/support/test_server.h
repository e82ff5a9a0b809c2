#pragma once

#include <libpq-fe.h>
#include <unistd.h>

#include <QString>
#include <cstdlib>

// The database server that scripts/with-postgres started for this run, when NORVA_TEST_PG
// names one; the suites that run on both engines then use it in place of a plant folder.
inline QString testServer() {
    return qEnvironmentVariable("NORVA_TEST_PG");
}

namespace test_server_detail {
inline QString& processDatabase() {
    static QString name;
    return name;
}
inline void dropProcessDatabase() {
    const QByteArray admin = testServer().toUtf8();
    if (PGconn* c = PQconnectdb(admin.constData())) {
        const QByteArray sql = "DROP DATABASE IF EXISTS " + processDatabase().toUtf8();
        PQclear(PQexec(c, sql.constData()));
        PQfinish(c);
    }
}
}  // namespace test_server_detail

// A database of this test process on the test server (suites run side by side, each in its
// own database), created on first use and dropped at exit. Empty without a server; raises
// nothing: a failure shows as the connection's own error when the suite connects.
inline QString testServerDatabase() {
    QString& name = test_server_detail::processDatabase();
    if (testServer().isEmpty())
        return {};
    if (name.isEmpty()) {
        name = QStringLiteral("norva_t%1").arg(::getpid());
        const QByteArray admin = testServer().toUtf8();
        PGconn* c = PQconnectdb(admin.constData());
        const QByteArray sql = "CREATE DATABASE " + name.toUtf8();
        PQclear(PQexec(c, sql.constData()));
        PQfinish(c);
        std::atexit(test_server_detail::dropProcessDatabase);
    }
    // In a key/value text the last value of a key counts.
    return testServer() + QStringLiteral(" dbname=") + name;
}

// The port of the test server's hot standby (scripts/with-postgres --standby); empty without
// one. The suites that read then read there, and write their fixtures on the primary.
inline QString testStandbyPort() {
    return testServer().isEmpty() ? QString() : qEnvironmentVariable("NORVA_TEST_PG_STANDBY_PORT");
}

// This test process's database on the standby.
inline QString testStandbyDatabase() {
    return testServerDatabase() + QStringLiteral(" port=") + testStandbyPort();
}

// Waits until the standby has replayed all the primary committed so far; false after 60 s.
inline bool waitForStandby() {
    if (testStandbyPort().isEmpty())
        return true;
    PGconn* primary = PQconnectdb(testServer().toUtf8().constData());
    PGresult* r = PQexec(primary, "SELECT pg_current_wal_lsn()::text");
    const QByteArray lsn = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    PQfinish(primary);
    if (lsn.isEmpty())
        return false;
    const QByteArray standby =
        (testServer() + QStringLiteral(" port=") + testStandbyPort()).toUtf8();
    PGconn* c = PQconnectdb(standby.constData());
    const QByteArray sql = "SELECT pg_last_wal_replay_lsn() >= '" + lsn + "'::pg_lsn";
    bool done = false;
    for (int i = 0; i < 6000 && !done; ++i) {
        PGresult* q = PQexec(c, sql.constData());
        done = PQresultStatus(q) == PGRES_TUPLES_OK && PQgetvalue(q, 0, 0)[0] == 't';
        PQclear(q);
        if (!done)
            ::usleep(10000);
    }
    PQfinish(c);
    return done;
}
