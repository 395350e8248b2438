#pragma once
// The desktop's installed applications: the ids the system's application registry knows.
// Those are the desktop entries in the XDG applications folders (the file name without
// ".desktop", a file in a subfolder "sub/x.desktop" being "sub-x") and the installed
// Flatpak applications, per user and for the whole system. An entry the user marked
// Hidden hides the same id in the folders after it, as the XDG rules say. Only
// reverse-domain ids count ("com.example.Game"), since the game looks for store packages.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/packages/package_registry.h"

namespace bv {

struct DesktopPackageFolders {
    /// Folders of desktop entries, the one that wins first: $XDG_DATA_HOME/applications,
    /// then "applications" in each of $XDG_DATA_DIRS.
    std::vector<std::filesystem::path> applications;
    /// Folders holding one folder per installed Flatpak application: the user's, then the
    /// system's.
    std::vector<std::filesystem::path> flatpakApps;

    /// The environment values the folders are found from; empty means unset.
    struct Environment {
        std::string home;
        std::string xdgDataHome;
        std::string xdgDataDirs;
    };
    /// This machine's folders, from HOME, XDG_DATA_HOME and XDG_DATA_DIRS.
    static DesktopPackageFolders FromEnvironment();
    /// The folders those values name, laid out under `root` (tests point it at a fixture
    /// folder; the machine's own root is "/"). Relative values are ignored, as XDG asks.
    static DesktopPackageFolders For(const Environment& env,
                                     const std::filesystem::path& root = "/");
};

class DesktopPackageRegistry : public PackageRegistry {
public:
    explicit DesktopPackageRegistry(DesktopPackageFolders folders);

    /// Reads the folders at every call, so a game installed while we run is seen at the
    /// next question.
    std::vector<std::string> Find(std::string_view prefix) const override;

    const DesktopPackageFolders& Folders() const { return folders_; }

private:
    DesktopPackageFolders folders_;
};

/// Whether `id` is a reverse-domain application id: two or more dot-separated parts of
/// ASCII letters, digits, "_" and "-", none empty.
bool IsReverseDomainId(std::string_view id);

}  // namespace bv
