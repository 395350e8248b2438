// The package lister's contract: comma-terminated answers, the density with the screen's
// dots per inch behind it, short notices on screen; and how the manager reads the answers.
#include "crosspromo/jar_loader.h"

#include <gtest/gtest.h>

#include "crosspromo/installed_package_list.h"
#include "crosspromo/promo_fixture.h"
#include "platform/app/screen.h"
#include "platform/ui/toast.h"

namespace bv {
namespace {

using Names = std::vector<std::string>;

TEST(InstalledPackageList, ReadsTheListerAnswerAsItIsWritten) {
    struct Case {
        const char* answer;
        Names names;
        bool logged;  // "Installed package array length was 0"
    };
    const Case cases[] = {
        {"com.zintor.one,com.zintor.two,", {"com.zintor.one", "com.zintor.two"}, false},
        {"  com.zintor.one , com.zintor.two ,  ", {"com.zintor.one", "com.zintor.two"}, false},
        // Without its final comma the answer loses its last letter.
        {"com.zintor.one", {"com.zintor.on"}, false},
        {"a,,b,", {"a", "b"}, false},
        // A piece of blanks names nothing (it would match every link).
        {"a, ,b,", {"a", "b"}, false},
        {",", {}, true},
        {" , ", {}, true},
        {"x", {}, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Names names;
        AppendInstalledPackages(c.answer, names);
        EXPECT_EQ(names, c.names) << c.answer;
        EXPECT_EQ(log.Has("Installed package array length was 0"), c.logged) << c.answer;
    }
}

class JarLoaderTest : public test::PromoTest {};

TEST_F(JarLoaderTest, ListsInstalledPackagesCommaTerminated) {
    registry_->ids = {"com.zintor.one", "com.zintor.two", "com.vornalis.Ferry"};
    EXPECT_EQ(JarLoader::GetPackageList("com.zintor."), "com.zintor.one,com.zintor.two,");
    EXPECT_EQ(JarLoader::GetPackageList("com.example."), "");
    // The bridge exists once, on an object of its own.
    EXPECT_TRUE(JarLoader::ScriptReady);
    EXPECT_TRUE(GameObject::Find("JarLoaderObj"));
    GameObject::Create("Another")->AddComponent<JarLoader>();
    Frames(1);
    EXPECT_EQ(GameObject::Find("Another"), nullptr);
    EXPECT_TRUE(GameObject::Find("JarLoaderObj"));
}

TEST_F(JarLoaderTest, BothAnswersEmptyLeaveTheListEmptyAndSayNothing) {
    registry_->ids = {"org.other.game"};
    IAS_ManagerComponent* ias = MakeManager(server_.Url("/none.json"));
    Frames(2);
    EXPECT_TRUE(ias->InstalledApps().empty());
    EXPECT_FALSE(log_->Has("Installed package array length was 0"));
}

TEST_F(JarLoaderTest, DensityFallsBackToTheScreensDotsPerInch) {
    struct Case {
        std::optional<int> lister;
        float dpi;
        int density;
    };
    const Case cases[] = {
        {std::nullopt, 96.4f, 96}, {std::nullopt, 96.5f, 96},  // halves go to the even neighbour
        {std::nullopt, 97.5f, 98}, {std::nullopt, 0.0f, 0},   {320, 96.0f, 320},
    };
    for (const Case& c : cases) {
        registry_->density = c.lister;
        Screen::SetDpi(c.dpi);
        EXPECT_EQ(JarLoader::GetDensity(), c.density) << c.dpi;
    }
    Screen::SetDpi(0.0f);
}

TEST_F(JarLoaderTest, ANoticeShowsForFiveSecondsOrUntilCancelled) {
    JarLoader::DisplayToastMessage("Installed!");
    Frames(1);
    EXPECT_EQ(Toast::Showing(), "Installed!");
    RunSeconds(4.9);
    EXPECT_EQ(Toast::Showing(), "Installed!");
    RunSeconds(0.2);
    EXPECT_EQ(Toast::Showing(), "");

    JarLoader::DisplayToastMessage("Again");
    Frames(1);
    JarLoader::CancelToastMessage();
    EXPECT_EQ(Toast::Showing(), "");
    // A scene change does not cut a notice off.
    JarLoader::DisplayToastMessage("Across");
    engine_->SetBuildList({{0, "empty", [](Scene&) {}}});
    engine_->LoadScene(0);
    Frames(2);
    EXPECT_EQ(Toast::Showing(), "Across");
}

TEST_F(JarLoaderTest, WithoutARegistryNothingIsInstalled) {
    // A run without an engine has no activity to ask for.
    RestartEngine(DefaultConfig());
    engine_.reset();
    JarLoader::ActivityContext = nullptr;
    JarLoader::JavaClass = nullptr;
    registry_->ids = {"com.zintor.one"};
    EXPECT_EQ(JarLoader::GetPackageList("com.zintor."), "");
    EXPECT_FALSE(JarLoader::JavaClass);
    Screen::SetDpi(120.0f);
    EXPECT_EQ(JarLoader::GetDensity(), 120);
    JarLoader::DisplayToastMessage("nobody sees this");
    EXPECT_EQ(Toast::Showing(), "");
    Screen::SetDpi(0.0f);
    engine_ = std::make_unique<Engine>(DefaultConfig());
}

}  // namespace
}  // namespace bv
