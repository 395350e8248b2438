#include "platform/packages/desktop_package_registry.h"

#include <gtest/gtest.h>

namespace bv {
namespace {

namespace fs = std::filesystem;

using Ids = std::vector<std::string>;

// A machine in miniature: a user's and the system's desktop entries (one of the system's
// hidden by the user), entries that are no reverse-domain id, and Flatpak applications of
// the user and the system, one of them not deployed.
const fs::path kMachine = fs::path(BV_SOURCE_DIR) / "tests/platform/packages/fixtures/machine";

DesktopPackageRegistry Machine() {
    return DesktopPackageRegistry(DesktopPackageFolders::For({"/home/p", "", ""}, kMachine));
}

TEST(DesktopPackageRegistry, ListsDesktopEntriesAndFlatpakAppsThatStartWithThePrefix) {
    const DesktopPackageRegistry registry = Machine();
    EXPECT_EQ(registry.Find("com.vornalis."),
              (Ids{"com.vornalis.Ferry", "com.vornalis.Odd", "com.vornalis.Racer"}));
    // Whatever the case of either side.
    EXPECT_EQ(registry.Find("COM.ZINTOR."), (Ids{"com.zintor.Two", "com.zintor.one"}));
    EXPECT_EQ(registry.Find("com.Vornalis.r"), (Ids{"com.vornalis.Racer"}));
    // An entry in a subfolder is named with a "-".
    EXPECT_EQ(registry.Find("kde-"), (Ids{"kde-org.kde.Foo"}));
    EXPECT_EQ(registry.Find("com.example."), Ids{});
    const Ids all = registry.Find("");
    EXPECT_EQ(std::count(all.begin(), all.end(), "firefox-esr"), 0);
    EXPECT_EQ(std::count(all.begin(), all.end(), "com.vornalis.Gone"), 0);
    EXPECT_EQ(std::count(all.begin(), all.end(), "com.zintor.broken"), 0);
}

TEST(DesktopPackageRegistry, FoldersFollowTheXdgRules) {
    const fs::path root = "/r";
    auto folders = DesktopPackageFolders::For({"/home/p", "relative/data", "/a:relative:/b"}, root);
    EXPECT_EQ(folders.applications,
              (std::vector<fs::path>{"/r/home/p/.local/share/applications", "/r/a/applications",
                                     "/r/b/applications"}));
    EXPECT_EQ(folders.flatpakApps, (std::vector<fs::path>{"/r/home/p/.local/share/flatpak/app",
                                                          "/r/var/lib/flatpak/app"}));

    folders = DesktopPackageFolders::For({"/home/p", "/data", ""}, root);
    EXPECT_EQ(folders.applications,
              (std::vector<fs::path>{"/r/data/applications", "/r/usr/local/share/applications",
                                     "/r/usr/share/applications"}));
    // No home at all: only the system's folders.
    folders = DesktopPackageFolders::For({"", "", ""}, root);
    EXPECT_EQ(folders.applications.size(), 2u);
    EXPECT_EQ(folders.flatpakApps, (std::vector<fs::path>{"/r/var/lib/flatpak/app"}));
    // Folders that are not there list nothing.
    EXPECT_EQ(DesktopPackageRegistry(folders).Find(""), Ids{});
}

TEST(DesktopPackageRegistry, OnlyReverseDomainIdsCount) {
    for (const char* id :
         {"com.vornalis.Racer", "org.kde.Foo", "a.b", "kde-org.kde.Foo", "a_b.c-d"})
        EXPECT_TRUE(IsReverseDomainId(id)) << id;
    for (const char* id : {"", "firefox", ".a", "a.", "a..b", "a.b c", "a/b.c", "a.b\n"})
        EXPECT_FALSE(IsReverseDomainId(id)) << id;
}

}  // namespace
}  // namespace bv
