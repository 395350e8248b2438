/*
 * Builds the loading indicators and the full-screen panel that can hold one. LoadingPanel picks a
 * place to suit the look and passes it to LoadingIndicator, which lays out the images and adds the
 * component that animates them. The arcs, dots and colour band are painted in code on first use
 * and kept in function statics, so later indicators share the textures. The painting functions
 * work in (u, v) from the picture's centre, with the edge at 1, and return how opaque a point is.
 */
#include "scenes/loading_panel.h"

#include <cmath>
#include <memory>
#include <vector>

#include "menus/loading.h"
#include "menus/loadingbar.h"
#include "menus/loadingcolorful.h"
#include "menus/loadingtext.h"
#include "menus/rotatetotate.h"
#include "menus/simple_loading.h"
#include "menus/simplerotate.h"
#include "platform/render/texture.h"
#include "scenes/paint.h"

namespace bv::scenes {
namespace {

using namespace ui;
namespace pal = ui::palette;

constexpr Color kTrack = Color::Rgb8(255, 255, 255, 46);
constexpr Color kShadeColor = Color::Rgb8(8, 16, 30, 240);
/// Jumps a second of the stepping dots.
constexpr float kDotSteps = 8.0f;
/// Degrees a second of the spinners.
constexpr float kSpinDegrees = 270.0f;

/// Angle of (u, v) in degrees, 0 to the right, counted anticlockwise on screen (v runs down).
float AngleOf(float u, float v) {
    // v is negated because it runs down the screen. The top, (0, -1), gives 90; the bottom, (0,
    // 1), gives -90, which becomes 270.
    float a = std::atan2(-v, u) * 180.0f / kPi;
    return a < 0.0f ? a + 360.0f : a;
}

// `inner` is a fraction of the outer radius. Squares are compared, which saves the root.
bool OnRing(float u, float v, float inner) {
    float r2 = u * u + v * v;
    return r2 <= 1.0f && r2 >= inner * inner;
}

/// Three quarters of a ring, its head at 270 degrees fading back to nothing at 0, so
/// turning anticlockwise the head leads; `clockwise` mirrors it.
float ArcCoverage(float u, float v, bool clockwise) {
    if (!OnRing(u, v, 0.70f)) return 0.0f;
    // Flipping u swaps left and right but leaves the head at the bottom. Unmirrored, the top gives
    // 90 / 270, a third, and the left side two thirds; angles past 270 are the empty quarter.
    float a = AngleOf(clockwise ? -u : u, v);
    return a <= 270.0f ? a / 270.0f : 0.0f;
}

std::shared_ptr<Texture> FadingArc(bool clockwise) {
    // The first call paints both arcs, whichever one it asks for.
    static auto anticlockwise =
        Picture(128, [](float u, float v) { return ArcCoverage(u, v, false); });
    static auto mirrored = Picture(128, [](float u, float v) { return ArcCoverage(u, v, true); });
    return clockwise ? mirrored : anticlockwise;
}

/// Five dots round a circle, the top one brightest and each one anticlockwise of it
/// fainter, so stepping clockwise the bright one leads.
std::shared_ptr<Texture> FiveDots() {
    static auto t = Picture(128, [](float u, float v) {
        for (int j = 0; j < 5; ++j) {
            // Dots start at the top, 90 degrees, and go on by 72. Centres at 0.72 with a radius of
            // 0.22 keep them inside the picture and clear of each other, so the first hit is the
            // only one. Their strengths run 1, 0.81, 0.62, 0.43 and 0.24.
            float a = (90.0f + 72.0f * static_cast<float>(j)) * kPi / 180.0f;
            float du = u - 0.72f * std::cos(a), dv = v + 0.72f * std::sin(a);
            if (du * du + dv * dv <= 0.22f * 0.22f) return 1.0f - 0.19f * static_cast<float>(j);
        }
        return 0.0f;
    });
    return t;
}

/// Sunrise colours from left to right, for the many-coloured bar.
std::shared_ptr<Texture> SunriseBand() {
    static auto t = [] {
        const Color stops[] = {Color::Rgb8(120, 70, 200), Color::Rgb8(230, 70, 120),
                               Color::Rgb8(255, 150, 40), Color::Rgb8(255, 220, 60),
                               Color::Rgb8(90, 210, 120)};
        paint::Pixels band(256, 1);
        for (int x = 0; x < band.Width(); ++x) {
            // Dividing by the width less one makes the last pixel, 255, come out at exactly 1, so
            // the band reaches its final colour.
            band.Set(x, 0, paint::Along(stops, static_cast<float>(x) / (band.Width() - 1)));
        }
        return band.ToTexture();
    }();
    return t;
}

// Places an image on the canvas; the Picture called with a size and a function is a different
// overload, which paints a texture.
Image* Picture(GameObject* parent, Place place, std::shared_ptr<Texture> texture, Color color) {
    Image* image = Panel("Indicator", parent, place, color, std::move(texture));
    image->SetRaycastTarget(false);
    return image;
}

/// A track with a bar filling from the left over it; returns the bar.
Image* Bar(GameObject* parent, Place place, Color color) {
    // The track comes before the bar at the same place, so the bar is drawn over it.
    Panel("Track", parent, place, kTrack)->SetRaycastTarget(false);
    Image* bar =
        FillBar("Indicator", parent, place, color, FillMethod::Horizontal, Image::kOriginLeft);
    bar->SetFillAmount(0.0f);
    return bar;
}

}  // namespace

// Returns the object that carries the animation. The track and any labels are its siblings under
// `parent`, so hiding or destroying the result alone leaves them behind.
GameObject* LoadingIndicator(GameObject* parent, Place place, LoadingLook look, Color color) {
    switch (look) {
        case LoadingLook::BreathingRing: {
            // Picture names both images "Indicator"; renaming this one leaves the name to the
            // moving arc.
            Picture(parent, place, Ring(), kTrack)->GetGameObject()->SetName("Track");
            Image* arc = Picture(parent, place, Ring(), color);
            arc->SetType(ImageType::Filled);
            arc->SetFillMethod(FillMethod::Radial360);
            arc->SetFillOrigin(Image::kRadialTop);
            arc->SetFillAmount(0.0f);
            arc->GetGameObject()->AddComponent<Loading>();
            return arc->GetGameObject();
        }
        case LoadingLook::Bar: {
            Image* bar = Bar(parent, place, color);
            // Speed is the inverse of the bar's time, so raising kBarSeconds slows all three bars
            // alike.
            bar->GetGameObject()->AddComponent<loadingbar>()->speed = 1.0f / kBarSeconds;
            return bar->GetGameObject();
        }
        case LoadingLook::ColorfulBar: {
            // White lets the band's own colours through untinted, so the `color` argument has no
            // effect on this look.
            Image* bar = Bar(parent, place, Color::White());
            bar->SetTexture(SunriseBand());
            bar->GetGameObject()->AddComponent<loadingcolorful>()->speed = 1.0f / kBarSeconds;
            return bar->GetGameObject();
        }
        case LoadingLook::PercentBar: {
            Image* bar = Bar(parent, place, color);
            // One line above the bar, shared by both labels: the status is aligned left and the
            // percentage right. For the panel's bar, y is -70 + 28 + 30 = -12, which clears the
            // bar below and the caption above.
            Place line{place.anchor,
                       {place.position.x, place.position.y + place.size.y + 30.0f},
                       {place.size.x, 50.0f}};
            auto* indicator = bar->GetGameObject()->AddComponent<loadingtext>();
            indicator->speed = 1.0f / kBarSeconds;
            indicator->textNormal =
                Label("Status", parent, line, "", 36, pal::kText, TextAnchor::MiddleLeft, true);
            indicator->text =
                Label("Percent", parent, line, "0%", 36, color, TextAnchor::MiddleRight, true);
            return bar->GetGameObject();
        }
        case LoadingLook::Spinner: {
            // The arc has to suit the way its component turns; with the other one the faint tail
            // would lead.
            Image* arc = Picture(parent, place, FadingArc(false), color);
            arc->GetGameObject()->AddComponent<rotatetotate>()->rotateSpeed = kSpinDegrees;
            return arc->GetGameObject();
        }
        case LoadingLook::ClockwiseSpinner: {
            Image* arc = Picture(parent, place, FadingArc(true), color);
            arc->GetGameObject()->AddComponent<SimpleLoading>()->rotateSpeed = kSpinDegrees;
            return arc->GetGameObject();
        }
        case LoadingLook::SteppingDots: {
            Image* dots = Picture(parent, place, FiveDots(), color);
            // Counted in jumps a second here, not in degrees as for the two spinners.
            dots->GetGameObject()->AddComponent<simplerotate>()->rotateSpeed = kDotSteps;
            return dots->GetGameObject();
        }
    }
    // Only a look without a case above gets here, and the caller then receives null.
    return nullptr;
}

GameObject* LoadingPanel(std::string name, GameObject* canvas, std::string caption,
                         LoadingLook look) {
    GameObject* root = Fill(std::move(name), canvas);
    root->AddComponent<Image>()->SetColor(kShadeColor);
    Label("Caption", root, {kCenter, {0.0f, 90.0f}, {1400.0f, 120.0f}}, std::move(caption), 72,
          pal::kText, TextAnchor::MiddleCenter, true);
    const bool bar = look == LoadingLook::Bar || look == LoadingLook::ColorfulBar ||
                     look == LoadingLook::PercentBar;
    // Bars are wide and thin. The other looks get a square, because their pictures are round and
    // would be stretched into ovals.
    Place place = bar ? Place{kCenter, {0.0f, -70.0f}, {900.0f, 28.0f}}
                      : Place{kCenter, {0.0f, -90.0f}, {150.0f, 150.0f}};
    LoadingIndicator(root, place, look);
    // The panel is handed over hidden, and the caller activates the returned root to show it.
    root->SetActive(false);
    return root;
}

}  // namespace bv::scenes
