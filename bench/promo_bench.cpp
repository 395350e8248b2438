// The cross-promotion banners' share of a frame: choosing banners from a large feed, a
// reset whose pictures are all in memory, and the banner slots of a menu each frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "crosspromo/banner_feed.h"
#include "crosspromo/banner_selection.h"
#include "crosspromo/ias_handler.h"
#include "crosspromo/ias_manager_component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace {

using namespace bv;

constexpr int kScreens = 9;

/// "com.vornalis.game0042": names of one width, so no game's name is part of another's.
std::string Game(int i) {
    // Pads to four digits: 42 becomes 0042. The min keeps the unsigned subtraction from wrapping
    // for numbers of five digits or more, which get no padding.
    std::string digits = std::to_string(i);
    return "com.vornalis.game" + std::string(4 - std::min<size_t>(4, digits.size()), '0') + digits;
}

/// `slots` slots over nine screens, highest screen first, each a game of its own.
std::string FeedText(int slots) {
    std::string text = "{\"slots\":[";
    for (int i = 0; i < slots; ++i) {
        // Integer division spreads the slots evenly from screen 9 down to 1. With 27 slots, i = 0
        // to 2 give 9, i = 3 gives 8 and i = 26 gives 9 - 8 = 1. As i is below slots, the result
        // stays within 1 to 9.
        const int screen = kScreens - i * kScreens / slots;
        const std::string game = Game(i);
        if (i > 0) text += ',';
        // The letter follows the slot's place in the whole feed, not on its screen, so screen 8 of
        // a 27-slot feed starts at 8d. Past 26 slots the letters start again, and in large feeds
        // whole ids repeat.
        text += "{\"slotid\":\"" + std::to_string(screen) + char('a' + i % 26) +
                "\",\"adurl\":\"market://details?id=" + game +
                "\",\"imgurl\":\"https://promo.example/img/" + game + ".png?3\"}";
    }
    return text + "]}";
}

// Only for text known to parse, such as FeedText's: the result is dereferenced at once and the
// error text is dropped.
BannerFeed Parse(int slots, FeedList list) {
    std::string error;
    return *ParseBannerFeed(FeedText(slots), "https://promo.example/ad/1.json", list, error);
}

// Games 0, 7, 14 and so on up to 63. A feed of 1,000 slots contains all ten and one of 30 contains
// five, so a selection meets both installed games and others.
std::vector<std::string> Installed() {
    std::vector<std::string> installed;
    for (int i = 0; i < 10; ++i) installed.push_back(Game(i * 7));
    return installed;
}

void BM_ParseFeed(benchmark::State& state) {
    const std::string text = FeedText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string error;
        auto feed = ParseBannerFeed(text, "https://promo.example/ad/1.json", FeedList::Main, error);
        benchmark::DoNotOptimize(feed);
    }
}
BENCHMARK(BM_ParseFeed)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_MainSelection(benchmark::State& state) {
    Engine engine;  // the rotation is read from and saved to its settings
    const BannerFeed feed = Parse(static_cast<int>(state.range(0)), FeedList::Main);
    const std::vector<std::string> installed = Installed();
    SelectionRules rules;
    rules.bundleId = "com.Vornalis.Brisvalley";
    // The rules hold a pointer to this list, so it must outlive every selection made with them.
    rules.installed = &installed;
    rules.saveRotation.fill(true);
    for (auto _ : state) {
        // Fresh vectors every round, so their allocations are part of the figure and no results
        // carry over.
        std::vector<bool> flags;
        std::vector<std::string> urls, images;
        SelectMainBanners(feed, rules, flags, urls, images);
        benchmark::DoNotOptimize(urls.data());
    }
}
BENCHMARK(BM_MainSelection)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_BackscreenSelection(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    const BannerFeed feed = Parse(static_cast<int>(state.range(0)), FeedList::Backscreen);
    const std::vector<std::string> installed = Installed();
    SelectionRules rules;
    rules.installed = &installed;
    // The fixed seed makes each run draw the same sequence. The generator is not reset between
    // rounds, so successive rounds can draw differently.
    std::minstd_rand random(1);
    for (auto _ : state) {
        std::vector<std::string> urls, images;
        SelectBackscreenBanners(feed, rules, false, random, urls, images);
        benchmark::DoNotOptimize(urls.data());
    }
    Log::SetQuiet(false);
}
BENCHMARK(BM_BackscreenSelection)->Arg(30)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// A manager whose feeds and every picture are already in memory, so it is ready after its
/// first frame with no request at all, and ten banner slots on a canvas.
class ReadyMenu {
public:
    // The engine member is already built when this body runs, so the objects made here have an
    // engine to live in. The feeds, flags and pictures are all set before the first frame.
    explicit ReadyMenu(int slots) {
        Log::SetQuiet(true);
        auto main = std::make_shared<const BannerFeed>(Parse(kScreens * 3, FeedList::Main));
        auto* ias = GameObject::Create("IAS_Manager")->AddComponent<IAS_ManagerComponent>();
        ias->isAd1 = ias->isAd2 = ias->isAd3 = true;
        ias->MainRootNode = main;
        ias->BackscreenRootNode =
            std::make_shared<const BannerFeed>(Parse(kScreens * 3, FeedList::Backscreen));
        auto picture = Texture::Create(64, 32, Color::Red());
        // Going through the main feed is enough for both lists: the backscreen feed is made from
        // the same text and so names the same pictures. One texture stands for them all.
        for (const BannerSlot& slot : main->slots) {
            // Splits the address as the cache wants it: the part before the question mark is the
            // key, and the 3 after it is passed as a number. It must match the suffix that
            // FeedText writes.
            ias->SetCachedTexture(slot.imgurl.substr(0, slot.imgurl.find('?')), 3, picture);
        }
        manager_ = ias;
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < slots; ++i) {
            GameObject* go = GameObject::Create("FncBtnPress " + std::to_string(i + 1), canvas);
            go->AddComponent<Image>();
            go->AddComponent<Button>();
            auto* slot = go->AddComponent<IAS_Handler>();
            // Ids cycle through 1, 2, 3. Slots 1 to 7 show main banners and 8 to 10 backscreen
            // ones, so a menu of ten exercises both kinds.
            slot->bannerID = i % 3 + 1;
            slot->backscreen_ad = i >= 7;
            slots_.push_back(slot);
        }
        engine_.RunFrames(3);
    }
    ~ReadyMenu() { Log::SetQuiet(false); }

    Engine& GetEngine() { return engine_; }
    IAS_ManagerComponent& Manager() { return *manager_; }
    const std::vector<IAS_Handler*>& Slots() const { return slots_; }

private:
    // Declared first, so it is built before the other members and destroyed after them. The
    // pointers below refer to components of its objects and own nothing.
    Engine engine_;
    IAS_ManagerComponent* manager_ = nullptr;
    std::vector<IAS_Handler*> slots_;
};

// The menu has no slots, so the frame in each round carries the manager's work without any
// handlers.
void BM_ResetWithPicturesInMemory(benchmark::State& state) {
    ReadyMenu menu(0);
    for (auto _ : state) {
        menu.Manager().ResetMainBanners();
        menu.GetEngine().Frame();  // the list is complete again at the end of this frame
        if (!menu.Manager().Main_IASReady()) state.SkipWithError("reset did not complete");
    }
}
BENCHMARK(BM_ResetWithPicturesInMemory)->Unit(benchmark::kMicrosecond);

// Calls the handlers' Update directly, without an engine frame, so the figure is that of the ten
// slots alone. The check afterwards makes sure the first slot really had a picture.
void BM_TenBannerSlotsOneFrame(benchmark::State& state) {
    ReadyMenu menu(10);
    for (auto _ : state) {
        for (IAS_Handler* slot : menu.Slots()) slot->Update();
    }
    if (!menu.Slots().front()->textureSet) state.SkipWithError("slots show nothing");
}
BENCHMARK(BM_TenBannerSlotsOneFrame);

// Whole frames with no slots and with ten: the difference between the two runs is what the slots
// add to a frame.
void BM_HeadlessFrame(benchmark::State& state) {
    ReadyMenu menu(static_cast<int>(state.range(0)));
    for (auto _ : state) menu.GetEngine().Frame();
}
BENCHMARK(BM_HeadlessFrame)->Arg(0)->Arg(10);

}  // namespace
