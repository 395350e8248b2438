/*
 * Paints the splash's pictures in code and hands each out as a shared texture. The sky, skyline
 * and trail are drawn into a pixel buffer and then converted, while the glow and the aircraft are
 * shape functions that `ui::Picture` samples into alpha. Each public function keeps its result in
 * a static local, so the first call does the painting and later calls return the same texture. The
 * skyline takes its random values from one seeded generator, so the order of the draws is part of
 * the picture.
 */
#include "scenes/splash_art.h"

#include <cmath>

#include "scenes/paint.h"
#include "scenes/ui_kit.h"
#include "scenes/world_random.h"

namespace bv::scenes::art {
namespace {

using paint::Mix;

constexpr Color kSkyStops[] = {Color::Rgb8(14, 26, 64), Color::Rgb8(34, 62, 128),
                               Color::Rgb8(84, 112, 176), Color::Rgb8(214, 140, 128),
                               Color::Rgb8(255, 184, 112)};
constexpr Color kHaze = Color::Rgb8(96, 92, 140);
constexpr Color kTower = Color::Rgb8(20, 24, 44);
constexpr Color kWindow = Color::Rgb8(255, 208, 120);
constexpr Color kBeacon = Color::Rgb8(255, 70, 60);
constexpr uint64_t kSkylineSeed = 20240611;

constexpr int kSkylineWidth = 2048;
constexpr int kSkylineHeight = 400;

/// A tower's height at `x` (0 to 1 across): tallest downtown, a little off the middle.
float DowntownHeight(float x) {
    // A bell curve centred on 0.47: 0.92 at the peak, about 0.53 at a distance of 0.22 to either
    // side, and close to 0.30 far out.
    float d = (x - 0.47f) / 0.22f;
    return 0.30f + 0.62f * std::exp(-d * d);
}

/// One row of towers from left to right; `near` ones are darker, with windows and beacons.
void PaintRow(paint::Pixels& px, WorldRandom& rnd, bool near) {
    const int w = px.Width(), h = px.Height();
    // Towers may stick out past both sides of the picture, so FillRect is given coordinates below
    // 0 and above `w`.
    for (int x = -20; x < w;) {
        const int width = near ? rnd.Int(26, 70) : rnd.Int(20, 54);
        const float across = static_cast<float>(x + width / 2) / static_cast<float>(w);
        float tall = DowntownHeight(across) * rnd.Range(0.45f, 1.0f) * (near ? 0.86f : 1.0f);
        const int top = h - static_cast<int>(tall * static_cast<float>(h));
        const Color body = near ? kTower : kHaze;
        px.FillRect(x, top, x + width, h, body);
        if (near) {
            // Windows: lit at random, in rows of floors.
            for (int y = top + 8; y < h - 6; y += 11) {
                // Windows are 4 wide and repeat every 9 pixels: a tower 26 wide gets two columns,
                // at offsets 5 and 14.
                for (int wx = x + 5; wx + 4 < x + width - 3; wx += 9) {
                    if (rnd.Chance(0.32f)) {
                        px.FillRect(wx, y, wx + 4, y + 5,
                                    Mix(kWindow, kTower, rnd.Range(0.0f, 0.45f)));
                    }
                }
            }
            // After the 0.86 factor this needs a DowntownHeight above 0.72, so masts stand only
            // between about 0.33 and 0.61 across. The highest near tower starts around row 84,
            // which leaves room for the 40 pixels of mast and light.
            if (tall > 0.62f) {
                // A mast with its warning light on the tallest.
                const int mid = x + width / 2;
                px.FillRect(mid - 1, top - 34, mid + 2, top, body);
                px.FillRect(mid - 3, top - 40, mid + 4, top - 33, kBeacon);
            }
        } else if (rnd.Chance(0.3f)) {
            // A stepped top.
            px.FillRect(x + width / 4, top - 16, x + width - width / 4, top, body);
        }
        // A negative gap overlaps neighbours. The step stays at least 22 for near towers and 12
        // for far ones, so the loop always ends.
        x += width + (near ? rnd.Int(-4, 10) : rnd.Int(-8, 4));
    }
}

}  // namespace

std::shared_ptr<Texture> EveningSky() {
    static auto t = [] {
        paint::Pixels px(4, 256);
        for (int y = 0; y < px.Height(); ++y) {
            // The warm colours crowd toward the horizon.
            float f = static_cast<float>(y) / static_cast<float>(px.Height() - 1);
            // Halfway down, 0.5 becomes about 0.33, so the upper colours get more rows than the
            // lower ones.
            Color c = paint::Along(kSkyStops, std::pow(f, 1.6f));
            for (int x = 0; x < px.Width(); ++x) px.Set(x, y, c);
        }
        return px.ToTexture();
    }();
    return t;
}

std::shared_ptr<Texture> Glow() {
    static auto t = ui::Picture(128, [](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        // Clamping at 0 leaves the corners, where r exceeds 1, fully transparent; squaring then
        // drops the glow to a quarter halfway out.
        float k = std::max(0.0f, 1.0f - r);
        return k * k;
    });
    return t;
}

std::shared_ptr<Texture> Skyline() {
    static auto t = [] {
        paint::Pixels px(kSkylineWidth, kSkylineHeight);
        WorldRandom rnd(kSkylineSeed);
        PaintRow(px, rnd, false);
        // The near row goes over the far one, and the ground strip comes last because the lowest
        // windows can reach into its 6 rows.
        PaintRow(px, rnd, true);
        // The ground line under the towers.
        px.FillRect(0, kSkylineHeight - 6, kSkylineWidth, kSkylineHeight, kTower);
        return px.ToTexture();
    }();
    return t;
}

std::shared_ptr<Texture> Aircraft() {
    static auto t = ui::Picture(128, [](float u, float v) {
        // Fuselage along u, wings across it ahead of the middle, tailplane at the back.
        bool body = (u * u) / (0.92f * 0.92f) + (v * v) / (0.11f * 0.11f) <= 1.0f;
        // The trailing edge is straight at -0.02; the leading edge sweeps back from 0.22 at the
        // root to about 0.12 at the tip.
        bool wing = u > -0.02f && u < 0.22f - std::fabs(v) * 0.12f && std::fabs(v) < 0.86f;
        bool tail = u > -0.86f && u < -0.68f - std::fabs(v) * 0.08f && std::fabs(v) < 0.34f;
        return body || wing || tail ? 1.0f : 0.0f;
    });
    return t;
}

std::shared_ptr<Texture> Trail() {
    static auto t = [] {
        paint::Pixels px(128, 8);
        for (int y = 0; y < px.Height(); ++y) {
            // The 4 is half the picture's height: rows 0 and 7 get 0.125 and the middle rows 3 and
            // 4 get 0.875, so alpha peaks at 0.7.
            float across = 1.0f - std::fabs((static_cast<float>(y) + 0.5f) / 4.0f - 1.0f);
            for (int x = 0; x < px.Width(); ++x) {
                float along = static_cast<float>(x) / static_cast<float>(px.Width() - 1);
                px.Set(x, y, Color(1.0f, 1.0f, 1.0f, along * along * across * 0.8f));
            }
        }
        return px.ToTexture();
    }();
    return t;
}

}  // namespace bv::scenes::art
