/*
 * Sets the level once and then stores a flag, which makes later starts return before they touch
 * the level.
 */
#include "world/quality_adjustment.h"

#include "platform/app/application.h"
#include "platform/render/quality_settings.h"
#include "platform/storage/prefs.h"
#include "state/saved_keys.h"

namespace bv {
namespace {

constexpr int kChosen = 1;

}  // namespace

// Thresholds are inclusive and tested in rising order: with 1000, 2000 and 3000, 2000 gives level
// 2.
int QualityAdjustment::LevelFor(int megabytes) const {
    if (megabytes <= lowQualityValue) return 1;
    if (megabytes <= mediumQualityValue) return 2;
    if (megabytes <= highQualityValue) return 3;
    return 4;
}

void QualityAdjustment::Start() {
    if (Prefs::GetInt(keys::kStart, 0) == kChosen) return;
    QualitySettings::SetQualityLevel(LevelFor(SystemInfo::SystemMemorySize()), true);
    Prefs::SetInt(keys::kStart, kChosen);
}

}  // namespace bv
