#include "platform/render/quality_settings.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace bv {
namespace {

constexpr std::string_view kBadLevel = "QualitySettings: no quality level ";

// Index 0 is a safety floor below the four levels the game chooses from (1 to 4).
constexpr QualityLevel kLevels[] = {
    {"Very Low", ShadowQuality::None, 0.5f, 0.25f, 0, 0.0f},
    {"Low", ShadowQuality::Blob, 0.6f, 0.4f, 0, 60.0f},
    {"Medium", ShadowQuality::Blob, 0.8f, 0.7f, 0, 120.0f},
    {"High", ShadowQuality::ShadowMap, 1.0f, 1.0f, 1024, 250.0f},
    {"Ultra", ShadowQuality::ShadowMap, 1.25f, 1.0f, 2048, 400.0f},
};
constexpr int kDefaultLevel = 3;

int& LevelIndex() {
    static int level = kDefaultLevel;
    return level;
}

}  // namespace

std::span<const QualityLevel> QualitySettings::Levels() { return kLevels; }

int QualitySettings::GetQualityLevel() { return LevelIndex(); }

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    const int last = static_cast<int>(std::size(kLevels)) - 1;
    if (index < 0 || index > last) {
        Log::Error(std::string(kBadLevel) + std::to_string(index));
        index = std::clamp(index, 0, last);
    }
    LevelIndex() = index;
}

const QualityLevel& QualitySettings::Current() { return kLevels[LevelIndex()]; }

}  // namespace bv
