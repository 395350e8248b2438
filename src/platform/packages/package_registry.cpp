/*
 * Keeps one shared registry behind a mutex, building the desktop one from the environment when a
 * request finds the slot empty, and supplies the prefix test for application ids.
 */
#include "platform/packages/package_registry.h"

#include <mutex>

#include "platform/packages/desktop_package_registry.h"

namespace bv {
namespace {

std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const PackageRegistry>& Slot() {
    static std::shared_ptr<const PackageRegistry> slot;
    return slot;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::shared_ptr<const PackageRegistry> PackageRegistry::Current() {
    std::lock_guard lock(RegistryMutex());
    auto& slot = Slot();
    if (!slot) {
        slot = std::make_shared<DesktopPackageRegistry>(DesktopPackageFolders::FromEnvironment());
    }
    return slot;
}

void PackageRegistry::SetCurrent(std::shared_ptr<const PackageRegistry> registry) {
    std::lock_guard lock(RegistryMutex());
    // Callers already holding the former registry keep it alive through their own shared_ptr.
    Slot() = std::move(registry);
}

bool StartsWithIgnoringCase(std::string_view id, std::string_view prefix) {
    // Keeps id[i] in range below; an empty prefix skips the loop and matches.
    if (prefix.size() > id.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(id[i]) != Lower(prefix[i])) return false;
    }
    return true;
}

}  // namespace bv
