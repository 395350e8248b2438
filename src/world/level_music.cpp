/*
 * Sets `track` before handing over to the base class's start; a level without a row in the table
 * counts as calm.
 */
#include "world/level_music.h"

#include "state/level_table.h"
#include "state/saved_level.h"

namespace bv {

bool LevelMusic::IsTense(int level) {
    const levels::LevelRow* row = levels::Find(level);
    return row && (row->storm || row->kind == levels::Kind::Chase);
}

void LevelMusic::Start() {
    track = IsTense(levels::SavedLevel(levels::SavedLevelRead::kMission)) ? tense : calm;
    MusicCue::Start();
}

}  // namespace bv
