#include "support/engine_fixture.h"

#include "platform/app/application.h"
#include "platform/app/screen.h"
#include "platform/audio/audio_source.h"
#include "platform/render/quality_settings.h"
#include "state/build_settings.h"
#include "world/moving_water_singleton.h"

#include <unistd.h>
#include <atomic>
#include <cstdlib>

namespace bv::test {

std::filesystem::path MakeTempDir(const std::string& prefix) {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

EngineConfig EngineTest::DefaultConfig() const {
    EngineConfig c;
    c.dataDir = dataDir_;
    return c;
}

void EngineTest::SetUp() {
    // Process-wide device state starts from the same place in every test.
    Screen::SetSize(1920, 1080);
    AudioListener::volume = 1.0f;
    SystemInfo::OverrideSystemMemorySize(std::nullopt);
    QualitySettings::SetOverride(std::nullopt);
    MovingWaterSingleton::playing = true;
    Application::SetReachabilityProbe(nullptr);
    Application::SetUrlOpener([this](const std::string& address) {
        openedUrls_.push_back(address);
        return true;
    });
    // Scenes that carry the banner manager never reach the publisher's server from a test:
    // the feed is a local port nobody listens on, so the lists simply stay empty.
    build::SetPromoFeedUrl(std::string(kNoPromoFeed));
    dataDir_ = MakeTempDir("bv-test");
    log_ = std::make_unique<LogCapture>();
    engine_ = std::make_unique<Engine>(DefaultConfig());
}

void EngineTest::TearDown() {
    engine_.reset();
    Application::SetUrlOpener([](const std::string&) { return true; });
    log_.reset();
    build::SetPromoFeedUrl("");
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void EngineTest::RestartEngine(EngineConfig config) {
    engine_.reset();
    engine_ = std::make_unique<Engine>(std::move(config));
}

void EngineTest::RunSeconds(double seconds) {
    double end = engine_->Clock().gameTime + seconds - 1e-9;
    while (engine_->Clock().gameTime < end) engine_->Frame();
}

}  // namespace bv::test
