// The main menu's screens as the window draws them: each is reached through its buttons,
// drawn at 1280x720 and read back. With BV_MENU_SHOTS set to a folder the pictures are kept
// there, to be looked at. Each picture is its own test, so no process opens many windows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "client/window_shot.h"
#include "menus/vehicle_selection.h"
#include "platform/render/bitmap.h"
#include "platform/render/image_decode.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"
#include "state/saved_keys.h"
#include "state/scene_list.h"
#include "support/consent_answered.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

/// A saved screenshot, RGBA8.
struct Picture : Bitmap {
    /// Mean difference per channel to another picture of the same size inside a box, 0..255.
    double DifferenceTo(const Picture& o, int x0, int y0, int x1, int y1) const {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                for (int c = 0; c < 3; ++c) {
                    sum += std::abs(pixels[Offset(x, y) + c] - o.pixels[Offset(x, y) + c]);
                    ++n;
                }
            }
        }
        return n ? sum / n : 0.0;
    }
};

Picture Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    Picture p;
    EXPECT_EQ(DecodeImage(bytes, p), "") << path;
    return p;
}

class MenuPictures : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine_->SetBuildList(scenes::BuildList());
    }

    /// A fresh menu with `keys` stored, past its first seconds, then `steps` pressed.
    Picture Shot(const std::string& name, const std::vector<std::string>& steps,
                 const std::function<void()>& keys = nullptr) {
        Fresh();
        AnswerConsentBefore(dataDir_);
        if (keys) keys();
        engine_->LoadScene(scenes_list::kMainMenuIndex);
        RunSeconds(5.5);
        UiSystem* ui = engine_->GetSystem<UiSystem>();
        for (const std::string& step : steps) {
            EXPECT_TRUE(ui->PressButton(step)) << name << ": " << step;
            Frames(2);
        }
        const std::filesystem::path file = dataDir_ / (name + ".png");
        skipped_ = DrawShot(*engine_, file, dataDir_, name);
        if (!skipped_.empty()) return {};
        return Load(file);
    }

    void Fresh() {
        engine_.reset();
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        engine_ = std::make_unique<Engine>(DefaultConfig());
        engine_->SetBuildList(scenes::BuildList());
    }

    std::string skipped_;
};

void Progress() {
    Prefs::SetInt(keys::kLevelUnlocked, 20);
    Prefs::SetInt(keys::kCurrentLevel, 7);
    Prefs::SetInt(keys::kCoins, 12345);
    Prefs::SetInt(keys::LevelStarsKey(1), 3);
    Prefs::SetInt(keys::LevelStarsKey(2), 2);
    Prefs::SetInt(keys::LevelStarsKey(3), 1);
}

TEST_F(MenuPictures, TheGarageShowsEachAircraftAsItself) {
    Picture first = Shot("garage_aircraft_0", {"Menu_To_Garage"});
    if (!skipped_.empty()) GTEST_SKIP() << "no OpenGL here: " << skipped_;
    Picture fifth = Shot("garage_aircraft_4", {"Menu_To_Garage", "Next", "Next", "Next", "Next"});
    ASSERT_EQ(first.width, 1280);
    ASSERT_EQ(fifth.width, 1280);
    // The middle of the stage, where the aircraft stands.
    EXPECT_GT(first.DifferenceTo(fifth, 320, 200, 960, 520), 4.0);
}

struct ScreenShot {
    const char* name;
    std::vector<std::string> steps;
    bool progress;
};

class MenuScreens : public MenuPictures, public ::testing::WithParamInterface<ScreenShot> {};

// Each screen as a player reaches it; with BV_MENU_SHOTS the pictures are kept to be looked
// at. A screen drawn as one flat colour (nothing on it) fails.
TEST_P(MenuScreens, Draw) {
    const ScreenShot& s = GetParam();
    Picture shot = Shot(s.name, s.steps, s.progress ? Progress : nullptr);
    if (!skipped_.empty()) GTEST_SKIP() << "no OpenGL here: " << skipped_;
    ASSERT_EQ(shot.width, 1280);
    Picture flat = shot;
    for (size_t i = 0; i < flat.pixels.size(); i += 4) {
        for (int c = 0; c < 3; ++c) flat.pixels[i + c] = shot.pixels[c];
    }
    EXPECT_GT(shot.DifferenceTo(flat, 0, 0, 1280, 720), 2.0) << s.name;
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuScreens,
    ::testing::Values(
        ScreenShot{"main_menu", {}, true},
        ScreenShot{"garage_locked_warning", {"Menu_To_Garage", "Next", "Purchase_vehical"}, false},
        ScreenShot{"levels_page_1", {"Menu_To_Garage", "garage_to_Level"}, true},
        ScreenShot{"levels_page_2", {"Menu_To_Garage", "garage_to_Level", "ShowPage 2"}, true},
        ScreenShot{"levels_page_3", {"Menu_To_Garage", "garage_to_Level", "ShowPage 3"}, true},
        ScreenShot{"levels_fresh", {"Menu_To_Garage", "garage_to_Level"}, false},
        ScreenShot{"settings", {"Settings true"}, false}, ScreenShot{"quit", {"Quit"}, false},
        ScreenShot{"video_offer", {"Menu_To_Garage", "Next", "VideoAdStatus true"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bv::test
