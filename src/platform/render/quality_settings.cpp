/*
 * Keeps the fixed table of quality levels and decides which one applies: an override held in
 * memory wins, otherwise the level stored in Prefs. Indices are clamped into the table before they
 * are returned or stored, which is why Current can index it without a check of its own.
 */
#include "platform/render/quality_settings.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/storage/prefs.h"

namespace bv {
namespace {

constexpr std::string_view kBadLevel = "QualitySettings: no quality level ";
constexpr std::string_view kBadSavedLevel =
    "QualitySettings: the saved quality level is out of "
    "range, using the nearest: ";

// Index 0 is a safety floor below the four levels a game chooses from (1 to 4).
constexpr QualityLevel kLevels[] = {
    {"Very Low", ShadowQuality::None, 0.5f, 0.25f, 0, 0.0f, 0},
    {"Low", ShadowQuality::Blob, 0.6f, 0.4f, 0, 60.0f, 0},
    {"Medium", ShadowQuality::Blob, 0.8f, 0.7f, 0, 120.0f, 2},
    {"High", ShadowQuality::ShadowMap, 1.0f, 1.0f, 1024, 250.0f, 4},
    {"Ultra", ShadowQuality::ShadowMap, 1.25f, 1.0f, 2048, 400.0f, 4},
};
constexpr int kLastLevel = static_cast<int>(std::size(kLevels)) - 1;
static_assert(QualitySettings::kDefaultLevel >= 0 && QualitySettings::kDefaultLevel <= kLastLevel);

// The one copy of the override, empty until SetOverride fills it; handing out a reference lets the
// same function serve reads and writes.
std::optional<int>& OverrideLevel() {
    static std::optional<int> level;
    return level;
}

int Clamped(int index) { return std::clamp(index, 0, kLastLevel); }

}  // namespace

std::span<const QualityLevel> QualitySettings::Levels() { return kLevels; }

int QualitySettings::SavedLevel() {
    const int saved = Prefs::GetInt(kSavedLevelKey, kDefaultLevel);
    if (saved == Clamped(saved)) return saved;
    // Lookups happen every frame, hence a single log entry. A saved 7 reads as 4, and the stored
    // value is not rewritten.
    Log::ErrorOnce(kBadSavedLevel, std::string(kBadSavedLevel) + std::to_string(saved));
    return Clamped(saved);
}

int QualitySettings::GetQualityLevel() {
    if (const std::optional<int>& o = OverrideLevel()) return *o;
    return SavedLevel();
}

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    if (index != Clamped(index)) {
        Log::Error(std::string(kBadLevel) + std::to_string(index));
        index = Clamped(index);
    }
    // Saved even while an override is in force, though GetQualityLevel keeps returning the
    // override until it ends.
    Prefs::SetInt(kSavedLevelKey, index);
}

const QualityLevel& QualitySettings::Current() {
    return kLevels[static_cast<size_t>(GetQualityLevel())];
}

std::string_view QualitySettings::Name(int index) {
    // Clamps without logging, so index 9 yields "Ultra".
    return kLevels[static_cast<size_t>(Clamped(index))].name;
}

void QualitySettings::SetOverride(std::optional<int> index) {
    if (index && *index != Clamped(*index)) {
        Log::Error(std::string(kBadLevel) + std::to_string(*index));
        index = Clamped(*index);
    }
    OverrideLevel() = index;
}

std::optional<int> QualitySettings::Override() { return OverrideLevel(); }

}  // namespace bv
