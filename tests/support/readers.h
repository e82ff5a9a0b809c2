#pragma once

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

// Tools nobody here wrote that tests read outputs back with.
namespace test_support {

inline bool runningInCi() {
    const QByteArray ci = qgetenv("CI").trimmed().toLower();
    return !ci.isEmpty() && ci != "0" && ci != "false";
}

// Debian's python3 with openpyxl (the python3 first on PATH may be another build).
inline bool hasOpenpyxl() {
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo(python).isExecutable())
        return false;
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

// A file's bytes, or a marker no output equals when it cannot be read.
inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace test_support

// A missing reader fails a CI run (a run that read nothing back must not pass for one that
// did) and skips loudly elsewhere.
#define NORVA_REQUIRE_READER(present, what)                                \
    do {                                                                   \
        if (!(present)) {                                                  \
            if (test_support::runningInCi())                               \
                QFAIL(what " is missing: CI needs it to read the output"); \
            QSKIP(what " is needed to read the output back");              \
        }                                                                  \
    } while (false)
