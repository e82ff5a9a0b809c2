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
