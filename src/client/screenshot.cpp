#include "client/screenshot.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>

#include "client/gl.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace bv::client {

Picture ReadBackBuffer(int width, int height) {
    Picture p;
    if (width <= 0 || height <= 0) return p;
    p.width = width;
    p.height = height;
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    p.rgb.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(p.rgb.data() + static_cast<size_t>(y) * row,
                    bottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row);
    }
    return p;
}

bool SavePng(const Picture& picture, const std::filesystem::path& path, std::string& error) {
    if (picture.width <= 0 || picture.height <= 0) {
        error = "nothing was drawn to save";
        return false;
    }
    std::filesystem::path temp = path;
    temp += ".part";
    const int ok = stbi_write_png(temp.string().c_str(), picture.width, picture.height, 3,
                                  picture.rgb.data(), picture.width * 3);
    if (!ok) {
        error = "could not write " + temp.string();
        std::error_code ignore;
        std::filesystem::remove(temp, ignore);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "could not write " + path.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

std::filesystem::path ScreenshotPathIn(const std::filesystem::path& folder) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S.png", &local);
    return folder / name;
}

}  // namespace bv::client
