/*
 * Copies the framebuffer into a top-down RGB picture, encodes it as PNG in memory and puts it on
 * disk. ReadBackBuffer's result is what SavePng takes, and ScreenshotPathIn can supply the path.
 * Encoding finishes before any file is created, so an encoding failure leaves the disk untouched.
 */
#include "client/screenshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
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
    // Rows must be packed without padding: at GL's default alignment of 4, a row 5 pixels wide
    // would take 16 bytes instead of 15 and run past the buffer.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    p.rgb.resize(bottomUp.size());
    // GL returns the bottom row first, so with height 3 output row 0 comes from row 2.
    for (int y = 0; y < height; ++y) {
        std::memcpy(p.rgb.data() + static_cast<size_t>(y) * row,
                    bottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row);
    }
    return p;
}

namespace {

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

std::string WriteFailed(const std::filesystem::path& path, int err) {
    return "could not write " + path.string() + ": " + std::strerror(err);
}

}  // namespace

bool SavePng(const Picture& picture, const std::filesystem::path& path, std::string& error) {
    if (picture.width <= 0 || picture.height <= 0) {
        error = "nothing was drawn to save";
        return false;
    }
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(AppendBytes, &png, picture.width, picture.height, 3,
                                picture.rgb.data(), picture.width * 3)) {
        error = "could not encode the picture as PNG";
        return false;
    }
    // Written beside the target under a fresh name and renamed over it, so a full disk never
    // leaves half a picture under the real name.
    std::string temp = path.string() + ".part-XXXXXX";
    // Fills in the X's inside temp itself, so the later rename and unlink use the name really
    // created.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = WriteFailed(path, errno);
        return false;
    }
    // A picture for the player to share, not a private file.
    int err = ::fchmod(fd, 0644) == 0 ? 0 : errno;
    // A write may take only part of the data; the next turn carries on from done, and EINTR simply
    // retries.
    for (size_t done = 0; done < png.size() && err == 0;) {
        const ssize_t n = ::write(fd, png.data() + done, png.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            err = errno;
        }
    }
    // Closing can report a delayed write error, so it is checked before the rename; an earlier
    // error is kept as the cause.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        error = WriteFailed(path, err);
        return false;
    }
    return true;
}

std::filesystem::path ScreenshotPathIn(const std::filesystem::path& folder) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    // Local time to the second, so two calls within one second give the same path.
    std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S.png", &local);
    return folder / name;
}

}  // namespace bv::client
