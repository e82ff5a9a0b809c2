/*
 * Installs a plant built in a staging folder at its target path. A missing target is replaced by
 * renaming the whole staging folder. Otherwise the old schema files and logs move into
 * staging/anterior, and each new file then moves into the target. Every successful move is
 * recorded so that any failure can be undone in reverse order. A file-level counter lets tests
 * force a chosen move to fail.
 */
#include "plantdb/replace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>

#include "core/error.h"
#include "plantdb/internal.h"
#include "plantdb/plantdb.h"
#include "plantdb/staging.h"

namespace norva::plantdb {

namespace {

// Stays set across replacements until reset to 0; since counting starts at 1, zero never triggers.
int failAtMove = 0;

}  // namespace

void failPlantMoveForTesting(int n) {
    failAtMove = n;
}

bool replacePlant(const QString& staging, const QString& target) {
    if (!QFileInfo::exists(target)) {
        // A temporary folder is private to its owner; a plant folder is not.
        QFile::setPermissions(staging, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther);
        if (!QDir().rename(staging, target))
            throw core::Error(Textos::tr("Não foi possível gravar a planta na pasta '%1'.")
                                  .arg(QDir::toNativeSeparators(target)));
        return true;
    }
    // Placing the old generation inside staging means removing staging also discards it.
    const QString previous = QDir(staging).filePath(QStringLiteral("anterior"));
    if (!QDir().mkpath(previous))
        throw core::Error(Textos::tr("Não foi possível criar a pasta '%1'.")
                              .arg(QDir::toNativeSeparators(previous)));
    // Logs go with their files: a stale -wal beside a new file would be replayed into it.
    const QStringList suffixes = {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"),
                                  QStringLiteral("-shm")};
    QList<QPair<QString, QString>> done;  // from -> to, undone in reverse
    int moves = 0;
    auto move = [&](const QString& from, const QString& to) {
        // The count rises before the rename, so with failAtMove = 3 the third move throws
        // untouched and the two recorded moves are reversed.
        if (++moves == failAtMove || !QFile::rename(from, to))
            throw core::Error(Textos::tr("Não foi possível gravar o arquivo '%1'.")
                                  .arg(QDir::toNativeSeparators(to)));
        done.append({from, to});
    };
    try {
        for (const QString& schema : schemaNames())
            for (const QString& suffix : suffixes) {
                const QString old = schemaFile(target, schema) + suffix;
                // Absent old files or logs are skipped, but each new schema file must exist in
                // staging or its move throws.
                if (QFileInfo::exists(old))
                    move(old, schemaFile(previous, schema) + suffix);
            }
        for (const QString& schema : schemaNames())
            move(schemaFile(staging, schema), schemaFile(target, schema));
    } catch (...) {
        for (auto it = done.crbegin(); it != done.crend(); ++it)
            QFile::rename(it->second, it->first);
        throw;
    }
    // False tells the caller staging still exists and holds anterior.
    return false;
}

}  // namespace norva::plantdb
