#pragma once

#include <QString>

namespace norva::plantdb {

// Puts the schema files built in `staging` in place of the plant in `target` as one step:
// when `target` does not exist the staging folder becomes it; otherwise the old schema files
// and their logs (-journal, -wal, -shm) move into `staging`/anterior, then the new files move
// in. A failure puts every old file back; the caller removes `staging` (and so the old
// generation) afterwards. Raises core::Error naming the file that could not be moved.
// Returns true when the staging folder itself became the target.
bool replacePlant(const QString& staging, const QString& target);

// Test hook: the n-th file move (1-based) of the next replacements fails; 0 turns it off.
void failPlantMoveForTesting(int n);

}  // namespace norva::plantdb
