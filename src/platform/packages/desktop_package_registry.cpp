/*
 * Finds installed applications by reading folders on disk and returns their ids sorted and without
 * duplicates. The folder lists are worked out from environment values first, and their order
 * matters because an earlier folder overrules a later one for desktop entries. Find scans the
 * desktop entries, then the Flatpak folders, and puts both results into one set. File system
 * errors are taken through error codes, so a missing or unreadable folder adds nothing and does
 * not stop the search.
 */
#include "platform/packages/desktop_package_registry.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <system_error>

namespace bv {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDesktopSuffix = ".desktop";
// Used when XDG_DATA_DIRS is unset or empty.
constexpr std::string_view kDefaultDataDirs = "/usr/local/share:/usr/share";
constexpr std::string_view kSystemFlatpakApps = "/var/lib/flatpak/app";
constexpr std::string_view kEntryGroup = "[Desktop Entry]";
constexpr std::string_view kHiddenTrue = "Hidden=true";
// Desktop entries sit at most a few folders deep; a loop of links must not hold us up.
constexpr int kMaxEntryDepth = 3;
// An entry is a few kilobytes; the Hidden key sits in its first group.
constexpr std::streamsize kMaxEntryBytes = 64 * 1024;
// A Flatpak application that is deployed has its "current" link.
constexpr std::string_view kFlatpakCurrent = "current";

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    // getenv returns null for an unset variable, and a string must not be built from null. Unset
    // and empty look the same to callers.
    return value ? std::string(value) : std::string();
}

fs::path Under(const fs::path& root, const fs::path& absolute) {
    // Joining an absolute path directly would discard root. Without its leading slash, /usr/share
    // under /tmp/fixture becomes /tmp/fixture/usr/share.
    return root / absolute.relative_path();
}

/// An entry's Hidden=true in its [Desktop Entry] group: the user deleted it.
bool IsHidden(const fs::path& entry) {
    // A file that cannot be opened yields no lines, so its entry counts as not hidden.
    std::ifstream in(entry);
    std::string line;
    bool inEntryGroup = false;
    std::streamsize read = 0;
    while (read < kMaxEntryBytes && std::getline(in, line)) {
        // getline drops the newline, so one byte is added back to the count.
        read += static_cast<std::streamsize>(line.size()) + 1;
        // Files with Windows line ends keep a carriage return, which would defeat the exact
        // comparisons below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            // Another group header switches the flag off again, so a Hidden key in a later group
            // is ignored.
            inEntryGroup = line == kEntryGroup;
            continue;
        }
        if (inEntryGroup && line == kHiddenTrue) return true;
    }
    return false;
}

/// Desktop entry ids under one applications folder, with their files.
void ScanEntries(const fs::path& folder, std::string_view prefix,
                 std::vector<std::pair<std::string, fs::path>>& out) {
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    // The increment that takes an error code does not throw. A failure ends the scan of this
    // folder, and the entries collected so far are kept.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Depth is 0 for items directly in the folder, so files up to three subfolders down are
        // seen. This must be called before the next increment, which is what would descend.
        if (it.depth() >= kMaxEntryDepth) it.disable_recursion_pending();
        const fs::directory_entry& entry = *it;
        std::error_code typeError;
        // A separate error code keeps a failed type check on one item from ending the loop.
        if (entry.is_directory(typeError)) continue;
        const std::string name = entry.path().filename().string();
        // The length test drops a file named just ".desktop", whose id would be empty.
        if (name.size() <= kDesktopSuffix.size() || !name.ends_with(kDesktopSuffix)) continue;
        // "sub/x.desktop" is the id "sub-x".
        std::string id;
        for (const auto& part : entry.path().lexically_relative(folder)) {
            if (!id.empty()) id += '-';
            id += part.string();
        }
        // The last part is the file name, which was checked to end in the suffix, so the cut
        // removes exactly that.
        id.resize(id.size() - kDesktopSuffix.size());
        if (StartsWithIgnoringCase(id, prefix)) out.emplace_back(std::move(id), entry.path());
    }
}

}  // namespace

DesktopPackageFolders DesktopPackageFolders::FromEnvironment() {
    return For({Env("HOME"), Env("XDG_DATA_HOME"), Env("XDG_DATA_DIRS")});
}

DesktopPackageFolders DesktopPackageFolders::For(const Environment& env, const fs::path& root) {
    DesktopPackageFolders folders;
    fs::path dataHome(env.xdgDataHome);
    // An empty path is not absolute either, so unset and relative values both fall back to HOME.
    // If HOME is no use as well, dataHome stays empty and the per-user folders are left out.
    if (!dataHome.is_absolute()) {
        const fs::path home(env.home);
        dataHome = home.is_absolute() ? home / ".local" / "share" : fs::path();
    }
    if (!dataHome.empty()) {
        folders.applications.push_back(Under(root, dataHome / "applications"));
        folders.flatpakApps.push_back(Under(root, dataHome / "flatpak" / "app"));
    }
    std::string_view dirs = env.xdgDataDirs.empty() ? kDefaultDataDirs : env.xdgDataDirs;
    while (!dirs.empty()) {
        const size_t colon = dirs.find(':');
        const fs::path dir(dirs.substr(0, colon));
        // Empty pieces are not absolute and drop out here: "/a::/b" yields the folders of /a and
        // /b.
        if (dir.is_absolute()) folders.applications.push_back(Under(root, dir / "applications"));
        // Without a further colon the view becomes empty, which ends the loop after the last
        // piece.
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    }
    folders.flatpakApps.push_back(Under(root, fs::path(kSystemFlatpakApps)));
    return folders;
}

DesktopPackageRegistry::DesktopPackageRegistry(DesktopPackageFolders folders)
    : folders_(std::move(folders)) {}

std::vector<std::string> DesktopPackageRegistry::Find(std::string_view prefix) const {
    std::set<std::string> found;
    // The first folder that has an id decides about it, Hidden or not.
    std::set<std::string> decided;
    std::vector<std::pair<std::string, fs::path>> entries;
    for (const fs::path& folder : folders_.applications) {
        entries.clear();
        ScanEntries(folder, prefix, entries);
        for (auto& [id, file] : entries) {
            // The id is recorded before its Hidden key is read, so a hidden entry also blocks
            // later folders. If the user's folder hides com.example.Game, a plain entry in
            // /usr/share does not bring it back.
            if (!IsReverseDomainId(id) || !decided.insert(id).second) continue;
            if (!IsHidden(file)) found.insert(id);
        }
    }
    for (const fs::path& folder : folders_.flatpakApps) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            const std::string id = it->path().filename().string();
            std::error_code exists;
            // symlink_status looks at the link itself, so "current" counts even where its target
            // cannot be reached. Inserting into the same set lists an application found both ways
            // once.
            if (IsReverseDomainId(id) && StartsWithIgnoringCase(id, prefix) &&
                fs::exists(fs::symlink_status(it->path() / kFlatpakCurrent, exists))) {
                found.insert(id);
            }
        }
    }
    return {found.begin(), found.end()};
}

bool IsReverseDomainId(std::string_view id) {
    int parts = 1;
    size_t partLength = 0;
    for (char c : id) {
        if (c == '.') {
            // Catches a leading dot and two dots in a row.
            if (partLength == 0) return false;
            ++parts;
            partLength = 0;
            continue;
        }
        // Explicit ranges keep the answer independent of the locale, unlike isalnum.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
        ++partLength;
    }
    // The length test rejects a trailing dot, which the loop cannot see. "com.example.Game" has
    // three parts and passes; "game" has one and fails.
    return parts >= 2 && partLength > 0;
}

}  // namespace bv
