/*
 * Works out a banner's rectangle in density-independent pixels and builds the boxes that draw it.
 * SizeNow divides the screen's pixels by PixelsPerDp and leaves the rest to SizeOn; Build takes
 * that size for the outer box. The parts inside are then laid out as shares of its width and
 * height, as a strip or stacked according to its shape.
 */
#include "platform/ads/banner_box.h"

#include <algorithm>
#include <string>

#include "platform/ads/ad_network.h"
#include "platform/ads/banner_view.h"
#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/sdk/overlay_kit.h"

namespace bv::banner_box {
namespace {

constexpr float kBaselineDpi = 160.0f;
/// Wider than this (width over height) the creative runs as a strip; narrower it stacks.
constexpr float kStripAspect = 2.5f;
/// A strip at least this high also carries the creative's line under its name.
constexpr float kTaglineHeight = 60.0f;
constexpr Color kShade = Color(0.0f, 0.0f, 0.0f, 0.45f);
constexpr Color kBadge = Color::Rgb8(250, 200, 40);

// The y axis runs upwards, so 1 is the top edge. Build uses the same point as anchor and as pivot,
// which keeps the box inside the screen and flush with its edge or corner.
Vector2 AnchorOf(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return {0.5f, 1.0f};
        case AdPosition::Bottom:
            return {0.5f, 0.0f};
        case AdPosition::TopLeft:
            return {0.0f, 1.0f};
        case AdPosition::TopRight:
            return {1.0f, 1.0f};
        case AdPosition::BottomLeft:
            return {0.0f, 0.0f};
        case AdPosition::BottomRight:
            return {1.0f, 0.0f};
        case AdPosition::Center:
            return {0.5f, 0.5f};
    }
    // Reached only by a value outside the enum, which then hangs at the bottom centre.
    return {0.5f, 0.0f};
}

// Cuts the product down to a whole number and keeps it between 6 and `most`: a height of 90 with a
// share of 0.36 gives 32.4, so 32. `most` must not be below 6, as std::clamp needs ordered bounds.
int FontFor(float height, float share, int most) {
    return std::clamp(static_cast<int>(height * share), 6, most);
}

}  // namespace

// At 480 dots per inch this is 3, so a screen of 1080 by 1920 pixels measures 360 by 640.
float PixelsPerDp() {
    float dpi = Screen::Dpi();
    return dpi > 0.0f ? dpi / kBaselineDpi : 1.0f;
}

// `screenDp` must not be in raw pixels, because the smart height is picked by thresholds of 400
// and 720. A screen of 360 by 640 gives a smart banner of 360 by 50.
Vector2 SizeOn(const BannerView& banner, Vector2 screenDp) {
    AdSize s = banner.Size();
    if (s.fullWidth) {
        return {screenDp.x, static_cast<float>(AdSize::SmartBannerHeight(screenDp.y))};
    }
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

Vector2 SizeNow(const BannerView& banner) {
    float scale = PixelsPerDp();
    return SizeOn(banner, {static_cast<float>(Screen::Width()) / scale,
                           static_cast<float>(Screen::Height()) / scale});
}

GameObject* Build(GameObject* canvas, const BannerView& banner, const AdCreative& creative,
                  std::shared_ptr<Texture> art, std::function<void()> onPress) {
    using namespace overlay;
    Vector2 size = SizeNow(banner);
    GameObject* box = Box(std::string(AdNetwork::kBannerName), canvas, {});
    auto* rt = box->GetComponent<RectTransform>();
    if (banner.HasCustomPosition()) {
        rt->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rt->SetPivot({0.0f, 1.0f});
        // Y counts downwards from the top while the canvas counts upwards, hence the minus: a Y of
        // 20 puts the top edge 20 units below the screen's top.
        rt->SetAnchoredPosition({static_cast<float>(banner.X()), -static_cast<float>(banner.Y())});
    } else {
        Vector2 a = AnchorOf(banner.Position());
        rt->SetAnchors(a, a);
        rt->SetPivot(a);
    }
    rt->SetSizeDelta(size);

    // Chosen before the next line moves `art` away, after which the pointer would test as null.
    Color field = art ? Color::White() : creative.accent;
    Picture(box, field, std::move(art), true);
    auto* button = box->AddComponent<Button>();
    button->OnClick().AddListener(std::move(onPress));
    float w = size.x, h = size.y;
    // A 320 by 50 banner is a strip, as 320 is over 125; a 300 by 250 one would need a width of
    // 625 and stacks.
    if (w >= h * kStripAspect) {
        // A strip: the name and line on the left, the call to action on the right.
        float cta = std::min(w * 0.3f, h * 2.6f);
        GameObject* words =
            Box("Words", box, {{0.0f, 0.5f}, {h * 0.2f, 0.0f}, {w - cta - h * 0.5f, h}});
        Picture(words, kShade);
        // Narrower than the words box by 0.3 of the height, which leaves room for the captions'
        // indent of 0.12. At 320 by 50 the box is 199 wide and the text 184.
        float wordsWidth = w - cta - h * 0.8f;
        // The two lines and their margins take 0.06 + 0.5 + 0.36 + 0.06 = 0.98 of the height, so
        // changing one share means checking the others.
        if (h >= kTaglineHeight) {
            Caption("AdBannerTitle", words,
                    {{0.0f, 1.0f}, {h * 0.12f, -h * 0.06f}, {wordsWidth, h * 0.5f}}, creative.title,
                    FontFor(h, 0.36f, 40), creative.ink, TextAnchor::MiddleLeft, true);
            Caption("AdBannerLine", words,
                    {{0.0f, 0.0f}, {h * 0.12f, h * 0.06f}, {wordsWidth, h * 0.36f}},
                    creative.tagline, FontFor(h, 0.24f, 28), creative.ink, TextAnchor::MiddleLeft);
        } else {
            // Too low for two lines: the name alone.
            Caption("AdBannerTitle", words,
                    {{0.0f, 0.5f}, {h * 0.12f, 0.0f}, {wordsWidth, h * 0.8f}}, creative.title,
                    FontFor(h, 0.42f, 40), creative.ink, TextAnchor::MiddleLeft, true);
        }
        GameObject* pill = Box("AdBannerAction", box,
                               {{1.0f, 0.5f}, {-h * 0.15f, 0.0f}, {cta - h * 0.3f, h * 0.62f}});
        Picture(pill, creative.accent)->SetCornerRadius(h * 0.3f);
        Caption("Caption", pill, {{0.5f, 0.5f}, {}, {cta - h * 0.4f, h * 0.5f}},
                creative.callToAction, FontFor(h, 0.3f, 30), creative.ink, TextAnchor::MiddleCenter,
                true);
    } else {
        // Stacked (the medium rectangle): the picture above, the words and the action below.
        GameObject* words = Box("Words", box, {{0.5f, 0.0f}, {}, {w, h * 0.42f}});
        Picture(words, Color(0.0f, 0.0f, 0.0f, 0.7f));
        Caption("AdBannerTitle", words, {{0.5f, 1.0f}, {0.0f, -h * 0.02f}, {w * 0.92f, h * 0.14f}},
                creative.title, FontFor(h, 0.1f, 40), creative.ink, TextAnchor::MiddleCenter, true);
        Caption("AdBannerLine", words, {{0.5f, 0.5f}, {0.0f, 0.0f}, {w * 0.92f, h * 0.1f}},
                creative.tagline, FontFor(h, 0.065f, 28), creative.ink);
        GameObject* pill =
            Box("AdBannerAction", words, {{0.5f, 0.0f}, {0.0f, h * 0.03f}, {w * 0.5f, h * 0.12f}});
        Picture(pill, creative.accent)->SetCornerRadius(h * 0.05f);
        Caption("Caption", pill, {{0.5f, 0.5f}, {}, {w * 0.46f, h * 0.1f}}, creative.callToAction,
                FontFor(h, 0.07f, 30), creative.ink, TextAnchor::MiddleCenter, true);
    }
    // Held between 10 and 18 units high: a banner 50 high gets 15, one 32 high gets 10 instead of
    // 9.6, and one 250 high gets 18.
    float badge = std::max(10.0f, std::min(h * 0.3f, 18.0f));
    GameObject* mark = Box("AdBadge", box, {{0.0f, 1.0f}, {}, {badge * 1.6f, badge}});
    Picture(mark, kBadge);
    Caption("Caption", mark, {{0.5f, 0.5f}, {}, {badge * 1.6f, badge}}, std::string(kAdBadgeText),
            FontFor(badge, 0.8f, 16), Color::Black(), TextAnchor::MiddleCenter, true);
    return box;
}

}  // namespace bv::banner_box
