#pragma once
// One headless engine per test: fixed frame time, saved settings in a fresh temp folder,
// and the log captured.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace bv::test {

/// The banner feed of every test engine unless a test serves its own.
inline constexpr std::string_view kNoPromoFeed = "http://127.0.0.1:9/ad/1.json";

std::filesystem::path MakeTempDir(const std::string& prefix);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Replaces the engine (e.g. to reopen the same data folder).
    void RestartEngine(EngineConfig config);
    EngineConfig DefaultConfig() const;
    void Frames(int n) { engine_->RunFrames(n); }
    /// Runs frames until `seconds` of game time have passed.
    void RunSeconds(double seconds);

    std::filesystem::path dataDir_;
    /// Addresses the game asked to open; tests never start a browser.
    std::vector<std::string> openedUrls_;
    std::unique_ptr<LogCapture> log_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace bv::test
