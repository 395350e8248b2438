#pragma once
// The applications installed on the device, as a store would list them: by their
// reverse-domain ids ("com.example.Game"). The game asks which of a publisher's ids are
// there; the desktop answer comes from the system's application registry
// (desktop_package_registry.h), tests put in their own.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

class PackageRegistry {
public:
    virtual ~PackageRegistry() = default;

    /// Ids of the installed applications that start with `prefix`, compared without regard
    /// to case, each once, in sorted order. An empty prefix lists every one.
    virtual std::vector<std::string> Find(std::string_view prefix) const = 0;
    /// The display density the device reports, when the registry knows it.
    virtual std::optional<int> Density() const { return std::nullopt; }

    /// The registry the game asks: the one set, else the machine's own (made on first use).
    static std::shared_ptr<const PackageRegistry> Current();
    /// Replaces the registry (tests, a device without one); null restores the machine's.
    static void SetCurrent(std::shared_ptr<const PackageRegistry> registry);
};

/// True when `id` starts with `prefix`, ASCII letters compared without regard to case.
bool StartsWithIgnoringCase(std::string_view id, std::string_view prefix);

}  // namespace bv
