/*
 * Reads the stored level, letting the caller's purpose choose only the default: a stored 7 comes
 * back as 7 either way.
 */
#include "state/saved_level.h"

#include "platform/storage/prefs.h"
#include "state/level_table.h"
#include "state/saved_keys.h"

namespace bv::levels {

int SavedLevel(SavedLevelRead read) {
    constexpr int kNoLevelYet = 0;
    return Prefs::GetInt(keys::kCurrentLevel,
                         read == SavedLevelRead::kMission ? kFirstLevel : kNoLevelYet);
}

}  // namespace bv::levels
