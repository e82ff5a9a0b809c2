/*
 * Builds a new plant folder beside its target and then puts it in the target's place. The
 * constructor refuses an existing plant, creates the parent folder, and makes a hidden temporary
 * folder there that is guarded against SIGINT and SIGTERM. commit() checks the target again, drops
 * the guard and hands the folder to replacePlant(). It turns off the folder's own removal only
 * when replacePlant() returns true.
 */
#include "plantdb/staging.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <utility>

#include "core/error.h"
#include "core/output_file.h"
#include "plantdb/internal.h"
#include "plantdb/plantdb.h"
#include "plantdb/replace.h"

namespace norva::plantdb {

QString schemaFile(const QString& folder, const QString& schema) {
    return QDir(folder).filePath(schema + QStringLiteral(".db"));
}

PlantStaging::PlantStaging(const QString& target, bool force, const QString& kind)
    : target_(QDir::cleanPath(QFileInfo(target).absoluteFilePath())), force_(force) {
    // Checked before anything is created, so a refused target leaves no new folder behind.
    refuseExistingPlant();
    const QFileInfo info(target_);
    const QString parent = info.absolutePath();
    if (!QDir().mkpath(parent))
        throw core::Error(Textos::tr("Não foi possível criar a pasta '%1'.")
                              .arg(QDir::toNativeSeparators(parent)));
    const core::EndingSignalsHeld held;  // until the folder is guarded
    // With kind k, the folder is <parent>/.<target name>.k-XXXXXX, and QTemporaryDir makes the six
    // Xs unique.
    dir_ = std::make_unique<QTemporaryDir>(QDir(parent).filePath(
        QLatin1Char('.') + info.fileName() + QLatin1Char('.') + kind + QStringLiteral("-XXXXXX")));
    if (!dir_->isValid())
        throw core::Error(Textos::tr("Não foi possível criar uma pasta temporária em '%1': %2")
                              .arg(QDir::toNativeSeparators(parent), dir_->errorString()));
    guard_ = core::guardTemporaryFolder(dir_->path());
}

// After commit() guard_ already holds -1. The QTemporaryDir is destroyed after this body and
// removes the folder unless commit() turned that off.
PlantStaging::~PlantStaging() {
    core::releaseTemporaryFolder(guard_);
}

QString PlantStaging::path() const {
    return dir_->path();
}

void PlantStaging::refuseExistingPlant() const {
    if (!force_ && exists(target_))
        throw core::Error(Textos::tr("A pasta '%1' já contém um banco de dados da planta.")
                              .arg(QDir::toNativeSeparators(target_)));
}

void PlantStaging::commit() {
    // Checked again because a plant may have appeared at the target since the constructor ran.
    refuseExistingPlant();
    // From here the files are the plant's: a signal during the moves leaves what they leave.
    core::releaseTemporaryFolder(std::exchange(guard_, -1));
    // On false the folder keeps its auto-removal and goes, with its files, when this object is
    // destroyed.
    if (replacePlant(dir_->path(), target_))
        dir_->setAutoRemove(false);
}

}  // namespace norva::plantdb
