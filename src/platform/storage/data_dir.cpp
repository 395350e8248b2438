/*
 * Picks the folder for the game's files from the environment and creates it, going on with the
 * path even when that fails.
 */
#include "platform/storage/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/storage/durable_file.h"

namespace bv {
namespace {

constexpr std::string_view kCreateFailedText = "Could not create the data folder ";

std::filesystem::path HomeDir() {
    // An empty HOME counts as unset; the user's password entry comes next, and the current folder
    // last.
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
    // `folder` must be relative: joining an absolute path would discard `base`.
    std::filesystem::path dir = base / folder;
    if (FileResult made = CreateFoldersDurably(dir); !made) {
        Log::Problem(std::string(kCreateFailedText) + OutsideText(dir.string(), kOutsidePathMax) +
                     " (" + made.Describe() + ")");
    }
    return dir;
}

}  // namespace bv
