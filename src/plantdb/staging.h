#pragma once

#include <QString>
#include <memory>

class QTemporaryDir;

namespace norva::plantdb {

// The file of `schema` in a plant folder: "<folder>/<schema>.db".
QString schemaFile(const QString& folder, const QString& schema);

// A plant folder written in full before it replaces its target: the new files go to a
// temporary folder beside the target (one file system, so the final moves are renames) and
// take the target's place in commit(). Left uncommitted, the temporary folder goes with its
// files and the target stays as it was, also when SIGINT or SIGTERM end the program (once
// core::removeTemporariesOnSignals() ran).
class PlantStaging {
  public:
    // Refuses a target that already holds a plant unless `force`, and creates the target's
    // parent folder. `kind` tells the temporary folders of different jobs apart. Raises
    // core::Error.
    PlantStaging(const QString& target, bool force, const QString& kind);
    ~PlantStaging();
    PlantStaging(const PlantStaging&) = delete;
    PlantStaging& operator=(const PlantStaging&) = delete;

    // The absolute, cleaned target.
    const QString& target() const { return target_; }
    // Where the new files go.
    QString path() const;

    // Puts the new files in place of the target's (plantdb/replace.h). Refuses, as the
    // constructor does, a plant that appeared at the target meanwhile.
    void commit();

  private:
    void refuseExistingPlant() const;

    QString target_;
    bool force_;
    std::unique_ptr<QTemporaryDir> dir_;
    int guard_ = -1;  // removed at SIGINT or SIGTERM until committed
};

}  // namespace norva::plantdb
