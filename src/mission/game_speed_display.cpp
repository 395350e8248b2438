/*
 * Compares the running time scale with each button's speed late in every frame and recolours only
 * the buttons whose colour has to change.
 */
#include "mission/game_speed_display.h"

#include <cmath>

#include "platform/time/time.h"
#include "platform/ui/image.h"

namespace bv {

void GameSpeedDisplay::LateUpdate() {
    const float scale = Time::TimeScale();
    for (size_t i = 0; i < buttons.size(); ++i) {
        Image* image = buttons[i].Get();
        if (!image) continue;
        // The tolerance keeps float rounding from leaving the matching button plain.
        const Color want = std::fabs(scale - speeds[i]) < 1e-3f ? lit : plain;
        if (!(image->GetColor() == want)) image->SetColor(want);
    }
}

}  // namespace bv
