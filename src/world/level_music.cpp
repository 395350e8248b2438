#include "world/level_music.h"

#include "platform/audio/music_player.h"
#include "state/level_table.h"
#include "state/saved_level.h"

namespace bv {

bool LevelMusic::IsTense(int level) {
    const levels::LevelRow* row = levels::Find(level);
    return row && (row->storm || row->kind == levels::Kind::Chase);
}

void LevelMusic::Start() {
    chosen_ = IsTense(levels::SavedLevel(levels::SavedLevelRead::kMission)) ? tense : calm;
    Update();
}

void LevelMusic::Update() {
    if (cued_) return;
    std::shared_ptr<AudioClip> clip = IfReady(chosen_);
    if (!clip) return;
    cued_ = true;
    MusicPlayer::Get().CrossFadeTo(std::move(clip));
}

}  // namespace bv
