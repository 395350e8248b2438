// The main menu reads "Coins" every frame and the engine flushes the store at the end of
// every frame in which something was written.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/storage/prefs.h"
#include "state/saved_keys.h"

namespace {

namespace fs = std::filesystem;

// A store holding every key the game writes, as after some hours of play.
void FillLikeAPlayedGame(bv::PrefsStore& store) {
    using namespace bv::keys;
    for (std::string_view key :
         {kCoins, kLevelUnlocked, kCurrentLevel, kPlayerNo, kTotalVideosWatched, kSound, kControls,
          kMainMenu, kReview, kFuelTank, kStart, kPolicyCheck, kNpa, kYesPrivacy}) {
        store.SetInt(key, 1);
    }
    for (int i = 1; i <= 9; ++i) store.SetInt(BuyCarKey(i), 1);
    for (int s = 1; s <= 5; ++s) store.SetInt(IasAdSlotKey(s), s);
    store.SetFloat(kMinimapCameraHeight, 52.5f);
}

fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "bv_prefs_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

void BM_PrefsRead(benchmark::State& state) {
    bv::PrefsStore store;
    FillLikeAPlayedGame(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(bv::keys::kCoins, 0));
}
BENCHMARK(BM_PrefsRead);

// The same read as game code makes it, through the static facade on the current store.
void BM_PrefsReadThroughFacade(benchmark::State& state) {
    bv::PrefsStore store;
    FillLikeAPlayedGame(store);
    bv::PrefsStore::SetCurrent(&store);
    for (auto _ : state) benchmark::DoNotOptimize(bv::Prefs::GetInt(bv::keys::kCoins, 0));
    bv::PrefsStore::SetCurrent(nullptr);
}
BENCHMARK(BM_PrefsReadThroughFacade);

void BM_PrefsReadAbsent(benchmark::State& state) {
    bv::PrefsStore store;
    FillLikeAPlayedGame(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("buyCar11", 0));
}
BENCHMARK(BM_PrefsReadAbsent);

// One frame that changed a key: the write plus the durable flush (temp file, fsync,
// rename, folder fsync) the engine runs at the frame's end.
void BM_FrameWithPrefsWriteAndFlush(benchmark::State& state) {
    const fs::path dir = MakeTempDir();
    {
        bv::PrefsStore store(dir);
        FillLikeAPlayedGame(store);
        int coins = 0;
        for (auto _ : state) {
            store.SetInt(bv::keys::kCoins, ++coins);
            if (!store.Flush()) state.SkipWithError("flush failed");
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_FrameWithPrefsWriteAndFlush)->Unit(benchmark::kMicrosecond);

// The common frame: nothing written, the end-of-frame flush has nothing to do.
void BM_FrameWithCleanFlush(benchmark::State& state) {
    const fs::path dir = MakeTempDir();
    {
        bv::PrefsStore store(dir);
        FillLikeAPlayedGame(store);
        store.Flush();
        for (auto _ : state) {
            store.SetInt(bv::keys::kMainMenu, 1);
            benchmark::DoNotOptimize(store.Flush());
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_FrameWithCleanFlush);

}  // namespace
