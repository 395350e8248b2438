#pragma once
// Drawing tests of the window client: a scene built in a headless engine is drawn by the
// real client (on the display, or SDL's offscreen driver) and the saved screenshot read back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "client/client.h"
#include "platform/core/game_object.h"
#include "platform/math/math.h"
#include "support/engine_fixture.h"

namespace bv::test {

struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::array<int, 3> At(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    /// Mean squared deviation of the pixels' brightness: 0 for a blank picture.
    double Variance() const;
};

Png LoadPng(const std::filesystem::path& path);

MATCHER_P2(NearColor, expected, tolerance, "") {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(arg[i] - expected[i]) > tolerance) {
            *result_listener << "is (" << arg[0] << ", " << arg[1] << ", " << arg[2] << ")";
            return false;
        }
    }
    return true;
}

std::string ReadText(const std::filesystem::path& p);
bool HaveDisplay();
/// The game binary with `args`: on the display when there is one, otherwise drawing into
/// SDL's offscreen surface on the software renderer (no X server to start or share).
std::string GameCommand(const std::string& args);

GameObject* UnlitBox(const std::string& name, Vector3 at, Vector3 size, Color c, int layer = 0);

class ClientDrawTest : public EngineTest {
protected:
    /// Draws `frames` frames of the scene built so far into a 320x180 window and reads
    /// the saved screenshot back. Skips when no display or offscreen GL is available.
    Png Draw(int frames = 2, int width = 320, int height = 180);
    /// A camera clearing to black and an empty canvas over it.
    static GameObject* CanvasOverBlack();
    client::Client client_;
    std::string skipped_;
};

#define SKIP_IF_NO_GL() \
    if (!skipped_.empty()) GTEST_SKIP() << "no OpenGL here: " << skipped_

}  // namespace bv::test
