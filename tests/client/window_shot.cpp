/*
 * Lends the caller's engine to a short-lived client for three frames. A window that does not open
 * is returned as text, while a run that ends badly is recorded as a test failure and still returns
 * empty.
 */
#include "client/window_shot.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "client/client.h"

namespace bv::test {

std::string DrawShot(Engine& engine, const std::filesystem::path& file,
                     const std::filesystem::path& dataDir, const std::string& name) {
    client::Client client;
    client::ClientOptions o;
    o.window.width = 1280;
    o.window.height = 720;
    o.window.offscreen = true;
    o.window.hidden = true;
    o.window.vsync = false;
    o.frames = 3;
    o.sound = false;
    o.screenshot = file;
    o.dataDir = dataDir;
    std::string error;
    if (!client.Open(o, error)) return error.empty() ? "the window did not open" : error;
    EXPECT_EQ(client.Run(engine), 0);
    if (const char* keep = std::getenv("BV_MENU_SHOTS")) {
        // The folder must already exist, since copy_file makes none and throws when it fails.
        std::filesystem::copy_file(file, std::filesystem::path(keep) / (name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return {};
}

}  // namespace bv::test
