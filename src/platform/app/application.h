#pragma once
// What the game asks of the device it runs on: to quit, to open a web or store address, its
// data folder, its memory size and whether the network can be reached.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bv {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

class Application {
public:
    /// Asks the running engine to stop after the current frame.
    static void Quit();

    /// Opens a web page in the browser, or a store page ("market://details?id=X" opens the
    /// store's web page for X). Only http and https addresses and those store links are
    /// opened; anything else is refused with an error in the log. True when handed over.
    static bool OpenURL(std::string_view address);
    /// The address OpenURL would open for `address`, or nothing when it would refuse it.
    static std::optional<std::string> OpenableAddress(std::string_view address);
    /// Opens a checked address. The default runs "xdg-open" directly (no shell); tests and
    /// headless runs put in their own. An empty function restores the default.
    using UrlOpener = std::function<bool(const std::string& address)>;
    static void SetUrlOpener(UrlOpener opener);

    /// The folder the game's files live in: the running engine's data folder. Empty when
    /// the engine keeps its settings in memory only.
    static std::filesystem::path PersistentDataPath();

    /// A cheap look at the network interfaces: a non-loopback interface that is up with an
    /// address counts as the local network. Checked at most once a second.
    static NetworkReachability InternetReachability();
    /// Replaces the check (tests); an empty function restores the default.
    static void SetReachabilityProbe(std::function<NetworkReachability()> probe);
};

class SystemInfo {
public:
    /// Memory of the device in megabytes (MemTotal of /proc/meminfo, or the page count);
    /// 0 when neither can be read.
    static int SystemMemorySize();
    /// Pretends the device has `megabytes` (tests of the quality choice); an empty value restores
    /// the real figure.
    static void OverrideSystemMemorySize(std::optional<int> megabytes);
    /// MemTotal of a /proc/meminfo text in megabytes, or nothing when it has none.
    static std::optional<int> ParseMemTotal(std::string_view meminfo);
};

}  // namespace bv
