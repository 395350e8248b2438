#pragma once
// Reading the window's picture back and saving it as PNG.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bv::client {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows from the top, three bytes a pixel
};

/// The current draw framebuffer's pixels (call before the swap).
Picture ReadBackBuffer(int width, int height);
/// Writes `picture` as PNG through a temporary file, so a failed write leaves no torn file.
/// On failure fills `error` and returns false.
bool SavePng(const Picture& picture, const std::filesystem::path& path, std::string& error);
/// A file name in `folder` for a screenshot taken now: "screenshot-20240131-142501.png".
std::filesystem::path ScreenshotPathIn(const std::filesystem::path& folder);

}  // namespace bv::client
