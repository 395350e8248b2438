#pragma once
// The game's names as the engine needs them. The settings tag starts every saved settings
// file players already have, so it never changes.

#include "platform/core/product.h"

namespace bv::game {

inline ProductConfig Product() {
    ProductConfig product;
    product.title = "Brisvalley";
    product.dataFolder = "brisvalley";
    product.userAgent = "Brisvalley";
    product.settingsTag = "BrisvalleyPrefs";
    return product;
}

}  // namespace bv::game
