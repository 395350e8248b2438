// Banner pictures through the memory cache and the cache files, against a real HTTP server.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "crosspromo/banner_cache.h"
#include "crosspromo/promo_fixture.h"
#include "platform/render/texture.h"
#include "platform/web/web_address.h"

namespace bv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::FeedSlot;
using test::HttpReply;
using test::StoreLink;

// Checks how banner pictures move between the server, the manager's memory and the cache folder. A
// test serves PNGs of one solid color, names them in a feed, starts a manager and runs frames
// until its lists are ready. It then compares first pixels, server hit counts and the names in the
// cache folder, which together tell whether a picture came from the network, a file or memory.
// Cached names join the picture's name and its query number, so red.png?5 becomes red_5.png and a
// missing query counts as 0. Later launches are played by restarting the engine on the same data
// folder, after which a new manager has to be made.
const Color kRed = Color::Rgb8(220, 0, 0), kGreen = Color::Rgb8(0, 220, 0),
            kBlue = Color::Rgb8(0, 0, 220);

class IasCacheTest : public test::PromoTest {
protected:
    static std::string Game(const std::string& name) { return StoreLink("com.vornalis." + name); }
    /// One slot per screen, screen 1 last in the feed as it must be.
    std::string ServeFeed(const std::vector<std::string>& images) {
        // Walks the images backwards: three images give the ids 31, 21, 11. The test i-- > 0
        // compares before it decrements, so the unsigned index ends cleanly and an empty list
        // yields a feed without slots.
        std::vector<FeedSlot> slots;
        for (size_t i = images.size(); i-- > 0;) {
            slots.push_back(
                {std::to_string(i + 1) + "1", Game("g" + std::to_string(i + 1)), images[i]});
        }
        return Serve("/ad/1.json", test::FeedJson(slots));
    }
    fs::path Cache() const { return dataDir_ / kBannerCacheFolder; }
    std::vector<std::string> CacheFiles() const {
        std::vector<std::string> names;
        std::error_code ec;
        // The error_code overload turns a missing folder into an empty list instead of an
        // exception, so tests may call this before anything was cached.
        for (fs::directory_iterator it(Cache(), ec); !ec && it != fs::directory_iterator(); ++it)
            names.push_back(it->path().filename().string());
        // Directory order is unspecified; sorting lets the tests compare against a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string Read(const fs::path& file) {
        // Binary mode keeps the bytes exact for the comparison with Png(). A file that cannot be
        // opened reads as an empty string.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::string Png(Color color) {
        const auto bytes = BannerPng(color);
        return {bytes.begin(), bytes.end()};
    }
    /// A later launch on the same data folder.
    void Relaunch() { RestartEngine(DefaultConfig()); }
};

TEST_F(IasCacheTest, DownloadedPicturesAreWrittenAndReadBackAtTheNextLaunch) {
    // The main list has a feed of its own; the backscreen shows one picture three times.
    const std::string green = ServeBanner("/img/green.png", kGreen);
    server_.Route("/ad/main.json", HttpReply::Body(test::FeedJson({{"11", Game("m"), green}})));
    // The test server sees the query as part of the path.
    const std::string red = ServeBanner("/img/red.png?5", kRed);
    const std::string feed = ServeFeed({red, red, red});
    // Shared by both launches, so the second manager reads the same two feeds as the first.
    const auto configure = [this](IAS_ManagerComponent& m) {
        m.IAS_AdURL = server_.Url("/ad/main.json");
    };
    IAS_ManagerComponent* ias = MakeManager(feed, configure);
    ASSERT_TRUE(RunUntilReady(*ias));
    // The second and third come from memory.
    EXPECT_EQ(server_.Hits("/img/red.png?5"), 1);
    ASSERT_EQ(ias->Backscreen_BannerTextures.size(), 3u);
    EXPECT_EQ(ias->Backscreen_BannerTextures[0], ias->Backscreen_BannerTextures[2]);
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"green_0.png", "red_5.png"}));
    EXPECT_EQ(Read(Cache() / "red_5.png"), Png(kRed));

    // The next launch reads the file, and touches it so the cleanup keeps it.
    const auto longAgo = fs::file_time_type::clock::now() - 20 * 24h;
    // Twenty days is old enough to show a touch but short of the thirty at which the cleanup test
    // below loses its file.
    fs::last_write_time(Cache() / "red_5.png", longAgo);
    // From here the server has no red picture to give, so a red pixel after the relaunch must come
    // from the file.
    server_.Route("/img/red.png?5", HttpReply::Status(404, "Not Found"));
    Relaunch();
    ias = MakeManager(feed, configure);
    ASSERT_TRUE(RunUntilReady(*ias));
    EXPECT_EQ(server_.Hits("/img/red.png?5"), 1);
    EXPECT_EQ(FirstPixel(ias->Backscreen_BannerTextures[1]), kRed);
    // longAgo plus 19 days is one day before now: a file touched in this launch passes, one still
    // dated 20 days back fails.
    EXPECT_GT(fs::last_write_time(Cache() / "red_5.png"), longAgo + 19 * 24h);
}

TEST_F(IasCacheTest, ANewVersionIsFetchedUnderItsOwnNameAndTheOldFileAgesOut) {
    // Keeps the backscreen from asking for the same picture. Two lists loading side by side could
    // both download it, and the hit count of 1 below would not hold.
    const auto mainOnly = [](IAS_ManagerComponent& m) { m.Backscreen_AdLimit = 0; };
    IAS_ManagerComponent* ias =
        MakeManager(ServeFeed({ServeBanner("/img/banner?5", kRed)}), mainOnly);
    ASSERT_TRUE(RunUntilReady(*ias));
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"banner_5"}));

    // Same path, new query: the number alone makes this a different cache file, banner_6 beside
    // banner_5.
    const std::string green = ServeBanner("/img/banner?6", kGreen);
    Relaunch();
    ias = MakeManager(ServeFeed({green}), mainOnly);
    ASSERT_TRUE(RunUntilReady(*ias));
    EXPECT_EQ(server_.Hits("/img/banner?6"), 1);
    EXPECT_EQ(FirstPixel(ias->Main_BannerTextures[0]), kGreen);
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"banner_5", "banner_6"}));

    // Thirty days after it was last used, the next launch's cleanup takes it.
    fs::last_write_time(Cache() / "banner_5", fs::file_time_type::clock::now() - 30 * 24h);
    // The file was dated exactly thirty days back, so it is slightly older than that by the time
    // the new manager cleans up.
    Relaunch();
    ias = MakeManager(ServeFeed({green}), mainOnly);
    ASSERT_TRUE(RunUntilReady(*ias));
    // Shows that the cleanup ran in this launch, which ties the missing banner_5 to it.
    EXPECT_TRUE(ias->CacheCleanedThisSession);
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"banner_6"}));
}

TEST_F(IasCacheTest, TheCleanupNeverReachesOutsideTheCacheFolder) {
    const std::string red = ServeBanner("/img/red.png", kRed);
    const fs::path mine = dataDir_ / "analytics.log";
    // The temporary stream closes at the end of the statement, so its write cannot overwrite the
    // old date set further down.
    std::ofstream(mine) << "kept";
    fs::create_directories(Cache());
    std::ofstream(Cache() / "stale_1.png") << "old";
    const auto old = fs::file_time_type::clock::now() - 90 * 24h;
    fs::last_write_time(mine, old);
    // The control: a file of the same age inside the folder. Its disappearance shows that 90 days
    // is past the limit and that the log survived because of where it lies.
    fs::last_write_time(Cache() / "stale_1.png", old);

    IAS_ManagerComponent* ias = MakeManager(ServeFeed({red}));
    ASSERT_TRUE(RunUntilReady(*ias));
    EXPECT_TRUE(fs::exists(mine));
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"red_0.png"}));
}

TEST_F(IasCacheTest, AnUnreadableFileIsDeletedAndThePictureFetchedAgain) {
    const std::string red = ServeBanner("/img/red.png?3", kRed);
    fs::create_directories(Cache());
    // Planted under the very name that red.png?3 maps to, so the manager finds it before it turns
    // to the server.
    std::ofstream(Cache() / "red_3.png") << "not a picture";
    IAS_ManagerComponent* ias =
        MakeManager(ServeFeed({red}), [](IAS_ManagerComponent& m) { m.Backscreen_AdLimit = 0; });
    ASSERT_TRUE(RunUntilReady(*ias));
    EXPECT_EQ(FirstPixel(ias->Main_BannerTextures[0]), kRed);
    EXPECT_EQ(server_.Hits("/img/red.png?3"), 1);
    EXPECT_EQ(Read(Cache() / "red_3.png"), Png(kRed));
}

TEST_F(IasCacheTest, WithCachingOffFilesAreFetchedAndRewritten) {
    const std::string red = ServeBanner("/img/red.png", kRed);
    fs::create_directories(Cache());
    // A valid picture in the wrong color. Had the file been read, the banner would be blue; red
    // shows that switching caching off skips the read, while the check of the file shows that the
    // write still happens.
    std::ofstream(Cache() / "red_0.png", std::ios::binary) << Png(kBlue);
    IAS_ManagerComponent* ias =
        MakeManager(ServeFeed({red}), [](IAS_ManagerComponent& m) { m.UseCaching = false; });
    ASSERT_TRUE(RunUntilReady(*ias));
    EXPECT_EQ(FirstPixel(ias->Main_BannerTextures[0]), kRed);
    EXPECT_EQ(Read(Cache() / "red_0.png"), Png(kRed));
}

TEST_F(IasCacheTest, OnlyTheIncludedScreensGetTheirPictures) {
    const std::string red = ServeBanner("/img/red.png", kRed);
    const std::string green = ServeBanner("/img/green.png", kGreen);
    const std::string blue = ServeBanner("/img/blue.png", kBlue);
    IAS_ManagerComponent* ias = MakeManager(ServeFeed({red, green, blue}), [](auto& m) {
        // Screen ids count from 1 while the texture list counts from 0, so the excluded screen 2
        // is index 1 below.
        m.includedScreenIDs = {1, 3};
        // With no backscreen banners wanted, the zero hits on green speak for the main list alone.
        m.Backscreen_AdLimit = 0;
    });
    ASSERT_TRUE(RunUntilReady(*ias));
    ASSERT_EQ(ias->Main_BannerTextures.size(), 3u);
    EXPECT_EQ(FirstPixel(ias->Main_BannerTextures[0]), kRed);
    EXPECT_EQ(FirstPixel(ias->Main_BannerTextures[2]), kBlue);
    const auto& blank = ias->Main_BannerTextures[1];
    // An excluded screen keeps its place with a blank 100 by 100 texture, not a null one, so the
    // later screens' indices do not shift.
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->Width(), 100);
    EXPECT_EQ(blank->Height(), 100);
    EXPECT_EQ(server_.Hits("/img/green.png"), 0);
}

TEST_F(IasCacheTest, APictureTheNetworkFailsIsNeitherWrittenNorKept) {
    const std::string red = ServeBanner("/img/red.png", kRed);
    const std::string green = ServeBanner("/img/green.png", kGreen);
    // No route is set for this address, so the download itself fails. The junk picture below does
    // arrive but cannot be decoded; both ways of failing must end the same.
    const std::string missing = server_.Url("/img/missing.png");
    server_.Route("/img/junk.png", HttpReply::Body("<html>not a picture</html>"));
    const std::string junk = server_.Url("/img/junk.png");
    IAS_ManagerComponent* ias = MakeManager(ServeFeed({missing, junk, red, green}));
    ASSERT_TRUE(RunUntilReady(*ias));
    // Main banners keep their blank picture.
    EXPECT_EQ(ias->Main_BannerTextures[0]->Width(), 100);
    EXPECT_EQ(ias->Main_BannerTextures[1]->Width(), 100);
    EXPECT_EQ(FirstPixel(ias->Main_BannerTextures[2]), kRed);
    // Neither failure may leave an entry in the memory cache, whether the download or the decoding
    // went wrong.
    EXPECT_EQ(ias->CachedURLs.count(missing), 0u);
    EXPECT_EQ(ias->CachedURLs.count(junk), 0u);
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"green_0.png", "red_0.png"}));
    // The backscreen leaves them out: the two games with pictures are what it shows, and
    // links and pictures still pair up.
    ASSERT_EQ(ias->Backscreen_BannerTextures.size(), 2u);
    for (int i = 1; i <= 2; ++i) {
        // The test does not rely on the order of the backscreen. It takes the link as the key: g3
        // is the third image, red, so the other banner must be g4, green.
        const bool isRed = ias->GetAdURL(i, true) == Game("g3");
        EXPECT_EQ(FirstPixel(ias->GetAdTexture(i, true)), isRed ? kRed : kGreen);
    }
}

TEST_F(IasCacheTest, LocalPicturesComeOnlyFromALocalFeed) {
    const fs::path folder = test::MakeTempDir("bv-promo-feed");
    std::ofstream(folder / "red.png", std::ios::binary) << Png(kRed);
    const std::string local = FileUrl(folder / "red.png");

    // A feed from the network names a local file: the picture is refused.
    IAS_ManagerComponent* ias = MakeManager(ServeFeed({local}));
    ASSERT_TRUE(RunUntilReady(*ias));
    // The refused picture leaves the blank texture, and nothing is copied into the cache folder.
    EXPECT_EQ(ias->Main_BannerTextures[0]->Width(), 100);
    EXPECT_TRUE(CacheFiles().empty());

    // A feed that is itself a local file may point beside itself.
    std::ofstream(folder / "1.json") << test::FeedJson({{"11", Game("g1"), "red.png?2"}});
    Relaunch();
    ias = MakeManager(FileUrl(folder / "1.json"));
    ASSERT_TRUE(RunUntilReady(*ias));
    // The relative name red.png?2 was resolved against the feed's own folder, and its query still
    // numbers the cached copy.
    EXPECT_EQ(FirstPixel(ias->Main_BannerTextures[0]), kRed);
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"red_2.png"}));
    fs::remove_all(folder);
}

TEST_F(IasCacheTest, WithoutADataFolderPicturesLiveInMemoryOnly) {
    // Replaces the fixture's usual configuration, so this engine has no data folder to put a cache
    // in.
    EngineConfig config;  // settings in memory only
    RestartEngine(config);
    const std::string red = ServeBanner("/img/red.png", kRed);
    IAS_ManagerComponent* ias = MakeManager(
        ServeFeed({red, red}), [](IAS_ManagerComponent& m) { m.Backscreen_AdLimit = 0; });
    ASSERT_TRUE(RunUntilReady(*ias));
    EXPECT_TRUE(ias->CacheFolder().empty());
    EXPECT_EQ(FirstPixel(ias->Main_BannerTextures[1]), kRed);
    // Two screens share the picture, yet one request is enough: reuse within a run does not depend
    // on cache files.
    EXPECT_EQ(server_.Hits("/img/red.png"), 1);
    // Cache() still points into the fixture's own data folder, so this catches a manager that
    // writes there regardless of its configuration.
    EXPECT_FALSE(fs::exists(Cache()));
}

}  // namespace
}  // namespace bv
