#pragma once
// A headless engine with a real HTTP server on 127.0.0.1 for the cross-promotion tests:
// feeds written from a few fields, banners as small PNGs of one colour, a registry of
// installed packages the test fills in, and frames stepped until the web answers are in.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "crosspromo/ias_manager_component.h"
#include "platform/math/math.h"
#include "platform/packages/package_registry.h"
#include "support/engine_fixture.h"
#include "support/local_http_server.h"

namespace bv::test {

/// Installed packages chosen by the test.
class FakeRegistry : public PackageRegistry {
public:
    std::vector<std::string> ids;
    std::optional<int> density;
    std::vector<std::string> Find(std::string_view prefix) const override;
    std::optional<int> Density() const override { return density; }
};

struct FeedSlot {
    std::string slotid;
    std::string adurl;
    std::string imgurl;
};

/// `{"slots":[...]}`; a slot whose slotid is "null" is written as JSON null.
std::string FeedJson(const std::vector<FeedSlot>& slots);
/// A store link for a package: "market://details?id=<package>".
std::string StoreLink(const std::string& package);

class PromoTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Serves `body` at `path` and returns its address.
    std::string Serve(const std::string& path, const std::string& body);
    /// Serves a 4x2 PNG of one colour at `path` and returns its address.
    std::string ServeBanner(const std::string& path, Color color);
    static std::vector<uint8_t> BannerPng(Color color);

    /// A root object with a manager on the feed at `feedUrl` (both lists), configured by
    /// `configure` before its first frame; short limits so a stall shows quickly.
    IAS_ManagerComponent* MakeManager(
        const std::string& feedUrl,
        const std::function<void(IAS_ManagerComponent&)>& configure = {});
    /// Steps frames until `done` holds or 10 s of real time pass; returns whether it held.
    bool RunUntil(const std::function<bool()>& done);
    /// Both lists complete.
    bool RunUntilReady(IAS_ManagerComponent& ias);
    /// Steps frames for a little real time, waiting on the web between them.
    void Settle(int frames = 20);

    /// The colour of the picture's first pixel.
    static Color FirstPixel(const std::shared_ptr<Texture>& texture);

    LocalHttpServer server_;
    std::shared_ptr<FakeRegistry> registry_;
};

}  // namespace bv::test
