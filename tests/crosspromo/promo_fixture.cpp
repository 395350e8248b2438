/*
 * Builds the world a cross-promotion test runs in: a fake package registry, a feed and banners
 * served over local HTTP, and a manager pointed at them. A test usually serves its banners first,
 * since the feed text needs their addresses, then serves the feed and hands its address to the
 * manager. From there the stepping helpers alternate between waiting on the engine's web request
 * queue and running frames, so answers that arrive in real time reach the components.
 */
#include "crosspromo/promo_fixture.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "crosspromo/jar_loader.h"
#include "platform/packages/package_registry.h"
#include "platform/render/bitmap.h"
#include "platform/render/texture.h"
#include "platform/web/web_request_system.h"

namespace bv::test {

std::vector<std::string> FakeRegistry::Find(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const std::string& id : ids) {
        if (StartsWithIgnoringCase(id, prefix)) found.push_back(id);
    }
    return found;
}

std::string FeedJson(const std::vector<FeedSlot>& slots) {
    nlohmann::json list = nlohmann::json::array();
    for (const FeedSlot& s : slots) {
        if (s.slotid == "null") {
            list.push_back(nullptr);
        } else {
            list.push_back({{"slotid", s.slotid}, {"adurl", s.adurl}, {"imgurl", s.imgurl}});
        }
    }
    return nlohmann::json{{"slots", list}}.dump();
}

std::string StoreLink(const std::string& package) { return "market://details?id=" + package; }

void PromoTest::SetUp() {
    EngineTest::SetUp();
    registry_ = std::make_shared<FakeRegistry>();
    PackageRegistry::SetCurrent(registry_);
    // The bridge keeps its handles for a process; each test is a launch of its own.
    JarLoader::ActivityContext = nullptr;
    JarLoader::JavaClass = nullptr;
}

// The engine goes down first, so whatever runs during its shutdown still finds the fake registry
// and the bridge's handles in place.
void PromoTest::TearDown() {
    EngineTest::TearDown();
    JarLoader::ActivityContext = nullptr;
    JarLoader::JavaClass = nullptr;
    PackageRegistry::SetCurrent(nullptr);
}

std::string PromoTest::Serve(const std::string& path, const std::string& body) {
    server_.Route(path, HttpReply::Body(body));
    return server_.Url(path);
}

std::vector<uint8_t> PromoTest::BannerPng(Color color) {
    Bitmap image;
    image.width = 4;
    image.height = 2;
    for (int i = 0; i < 8; ++i) {
        // Adding 0.5 rounds to the nearest byte where the cast alone would truncate: a channel of
        // 0.5 gives 128, not 127. Channels must lie in 0 to 1 to fit a byte.
        image.pixels.insert(image.pixels.end(),
                            {static_cast<uint8_t>(color.r * 255.0f + 0.5f),
                             static_cast<uint8_t>(color.g * 255.0f + 0.5f),
                             static_cast<uint8_t>(color.b * 255.0f + 0.5f), 255});
    }
    return EncodePngBytes(image);
}

std::string PromoTest::ServeBanner(const std::string& path, Color color) {
    const std::vector<uint8_t> png = BannerPng(color);
    return Serve(path, std::string(png.begin(), png.end()));
}

IAS_ManagerComponent* PromoTest::MakeManager(
    const std::string& feedUrl, const std::function<void(IAS_ManagerComponent&)>& configure) {
    using namespace std::chrono_literals;
    GameObject* go = GameObject::Create("IAS_Manager");
    auto* ias = go->AddComponent<IAS_ManagerComponent>();
    ias->IAS_AdURL = feedUrl;
    ias->IAS_AdURL_Backscreen = feedUrl;
    for (WebRequestOptions* options : {&ias->FeedOptions, &ias->ImageOptions}) {
        options->connectTimeout = 5s;
        options->stallTimeout = 2s;
        options->totalTimeout = 10s;
    }
    // Runs last so that a test can override the addresses and time limits set above.
    if (configure) configure(*ias);
    return ias;
}

bool PromoTest::RunUntil(const std::function<bool()>& done) {
    using namespace std::chrono_literals;
    WebRequestQueue& queue = engine_->GetSystem<WebRequestSystem>()->Queue();
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    // The condition is tested before the deadline, so one that already holds steps no frame, and
    // one met by the last frame still counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        if (queue.Pending() > 0) queue.WaitForAnswers(1, 5ms);
        engine_->Frame();
    }
    return true;
}

bool PromoTest::RunUntilReady(IAS_ManagerComponent& ias) {
    return RunUntil([&] { return ias.Main_IASReady() && ias.Backscreen_IASReady(); });
}

void PromoTest::Settle(int frames) {
    using namespace std::chrono_literals;
    WebRequestQueue& queue = engine_->GetSystem<WebRequestSystem>()->Queue();
    for (int i = 0; i < frames; ++i) {
        // With 20 ms per frame, the default 20 frames wait about 0.4 s at most; with nothing
        // pending they run straight through.
        if (queue.Pending() > 0) queue.WaitForAnswers(1, 20ms);
        engine_->Frame();
    }
}

Color PromoTest::FirstPixel(const std::shared_ptr<Texture>& texture) {
    // A missing texture reads as the clear colour, so comparing it with an opaque banner colour
    // fails without a crash.
    return texture ? texture->GetPixel(0, 0) : Color::Clear();
}

}  // namespace bv::test
