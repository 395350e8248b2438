#pragma once
// What an advert shows: the game or product it promotes, its picture and where a press on
// it leads. The network knows no product; whoever sets it up hands it its creatives.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace bv {

/// The mark in the corner of every advert.
inline constexpr std::string_view kAdBadgeText = "Ad";

struct AdCreative {
    std::string title;
    std::string tagline;
    std::string callToAction = "INSTALL";
    /// Opened (through `Application::OpenURL`) when the player presses the advert.
    std::string link;
    Color accent = Color::Rgb8(26, 115, 232);
    Color ink = Color::White();
    /// Paints the creative's picture at a size in pixels, as a banner or a full screen needs
    /// it; the network keeps each picture it asked for. None: a plain field of `accent`.
    std::function<std::shared_ptr<Texture>(int width, int height)> paint;
};

}  // namespace bv
