#include "platform/storage/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/core/log.h"

namespace bv {
namespace {

constexpr std::string_view kCreateFailedText = "Could not create the data folder ";

std::filesystem::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

}  // namespace

std::filesystem::path DefaultDataDir(std::string_view folder) {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else {
        base = HomeDir() / ".local" / "share";
    }
    std::filesystem::path dir = base / folder;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) Log::Error(std::string(kCreateFailedText) + dir.string() + " (" + ec.message() + ")");
    return dir;
}

}  // namespace bv
