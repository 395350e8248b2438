/*
 * Clamps the level both when reading and when saving, so stepping and the caption work within 1 to
 * 4 whatever was stored.
 */
#include "world/quality_choice.h"

#include <algorithm>
#include <cctype>

#include "platform/render/quality_settings.h"

namespace bv {

int QualityChoice::Chosen() { return std::clamp(QualitySettings::SavedLevel(), kLowest, kHighest); }

void QualityChoice::Choose(int level) {
    QualitySettings::SetQualityLevel(std::clamp(level, kLowest, kHighest), true);
}

int QualityChoice::Next() {
    // From 4 this wraps to 1; a stored 0 reads as 1, so the step gives 2.
    const int next = Chosen() >= kHighest ? kLowest : Chosen() + 1;
    Choose(next);
    return next;
}

std::string QualityChoice::Caption() {
    std::string name(QualitySettings::Name(Chosen()));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return std::string(kCaptionPrefix) + name;
}

}  // namespace bv
