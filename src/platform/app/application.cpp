/*
 * Carries out the game's requests to the device and answers its questions about it. An address
 * goes through one validator, which returns the string to hand on or nothing, and only that string
 * reaches the replaceable opener. Reachability comes from an installed probe or from an interface
 * scan kept for a second, and memory size from an override, then /proc/meminfo, then sysconf. The
 * opener, the probe with its cache and the override are process-wide statics built on first use,
 * and access to them is not locked.
 */
#include "platform/app/application.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/log.h"

// Handed to the spawned program so that it runs with this process's environment, where xdg-open
// finds the desktop session.
extern char** environ;

namespace bv {
namespace {

constexpr std::string_view kRefused = "OpenURL refused: ";
constexpr std::string_view kFailed = "OpenURL could not open: ";
constexpr std::string_view kStoreWeb = "https://play.google.com/store/apps/";
constexpr size_t kMaxAddress = 2048;

/// RFC 3986's unreserved and reserved characters and '%': nothing else may stand in an
/// address we hand on (no spaces, quotes, angle brackets, backslashes or control bytes).
bool UrlChar(char c) {
    // The cast is needed because isalnum has undefined behaviour for a negative char, which a
    // non-ASCII byte can be.
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    static constexpr std::string_view kOthers = "-._~:/?#[]@!$&'()*+,;=%";
    return kOthers.find(c) != std::string_view::npos;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

/// For the log: the address with anything unprintable shown as '?', so a refused address
/// cannot break the log's lines.
std::string Printable(std::string_view s) {
    // At most 200 bytes are shown, so an overlong address, one of the reasons for refusal, does
    // not flood the log.
    std::string out(s.substr(0, 200));
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    }
    return out;
}

bool ValidPort(std::string_view port) {
    // Five digits keep the value at 99999 or less, so the int cannot overflow before the range
    // check.
    if (port.empty() || port.size() > 5) return false;
    int value = 0;
    for (char c : port) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    return value <= 65535;
}

// Takes what stands between "://" and the first '/', '?' or '#'. User information before an '@' is
// refused, so the text at the front is the host itself.
bool ValidHost(std::string_view authority) {
    if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority;
    if (host.front() == '[') {  // an IPv6 literal
        size_t close = host.find(']');
        // For "[::1]:80" the bracket closes at index 4, the loop checks "::1" and ValidPort gets
        // "80". A close at index 1 means empty brackets.
        if (close == std::string_view::npos || close == 1) return false;
        for (char c : host.substr(1, close - 1)) {
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
        }
        std::string_view rest = host.substr(close + 1);
        if (rest.empty()) return true;
        if (rest.front() != ':') return false;
        return ValidPort(rest.substr(1));
    }
    size_t colon = host.find(':');
    if (colon != std::string_view::npos) {
        // The split is at the first colon, so an IPv6 address without brackets leaves another
        // colon in the port and fails there. A colon with nothing after it fails too.
        if (!ValidPort(host.substr(colon + 1))) return false;
        host = host.substr(0, colon);
    }
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    for (char c : host) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    }
    return true;
}

/// The value of `name` in a query "a=1&b=2", or empty.
std::string_view QueryValue(std::string_view query, std::string_view name) {
    while (!query.empty()) {
        size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        // The size test keeps pair[name.size()] in range, and the '=' test stops "idx=1" from
        // matching "id". The first match wins.
        if (pair.size() > name.size() && pair.substr(0, name.size()) == name &&
            pair[name.size()] == '=') {
            return pair.substr(name.size() + 1);
        }
        if (amp == std::string_view::npos) break;
        query = query.substr(amp + 1);
    }
    return {};
}

// The accepted characters have no special meaning in a query, so StorePage can join the id to its
// address without escaping.
bool PackageName(std::string_view id) {
    if (id.empty()) return false;
    for (char c : id) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') return false;
    }
    return true;
}

/// "market://details?id=X" and "market://dev?id=X" as the store's web pages.
std::optional<std::string> StorePage(std::string_view rest) {
    size_t q = rest.find('?');
    if (q == std::string_view::npos) return std::nullopt;
    // Only the page is lowered, because package names are case-sensitive. "Details?id=a.B&x=1"
    // gives the page "details" and the id "a.B", and the other parameter is dropped.
    std::string page = Lower(rest.substr(0, q));
    std::string_view id = QueryValue(rest.substr(q + 1), "id");
    if ((page != "details" && page != "dev") || !PackageName(id)) return std::nullopt;
    return std::string(kStoreWeb) + page + "?id=" + std::string(id);
}

// True means only that the program was started. Its exit status is collected but not looked at, so
// a browser that fails later goes unnoticed.
bool SpawnXdgOpen(const std::string& address) {
    // posix_spawnp takes pointers to mutable characters, hence the local copies. The address is
    // one argument of its own, so no shell ever parses its '&' or ';'.
    std::string program = "xdg-open";
    std::string arg = address;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // Reaped in the background, so a long-lived game leaves no finished children behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

// A static inside a function exists from its first use, so an opener can be installed even while
// other static objects are still being built.
Application::UrlOpener& Opener() {
    static Application::UrlOpener opener = SpawnXdgOpen;
    return opener;
}

NetworkReachability ProbeInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    NetworkReachability result = NetworkReachability::NotReachable;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // An entry may have no address, so the null test must come before the family is read. An
        // interface can appear several times, once per address, and the first IPv4 or IPv6 entry
        // that qualifies settles the answer.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) ||
            !(i->ifa_flags & IFF_RUNNING)) {
            continue;
        }
        int family = i->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6) {
            result = NetworkReachability::ReachableViaLocalAreaNetwork;
            break;
        }
    }
    freeifaddrs(list);
    return result;
}

// The last three fields serve the default scan only; an installed probe is asked afresh on each
// call.
struct Reachability {
    std::function<NetworkReachability()> probe;
    NetworkReachability cached = NetworkReachability::NotReachable;
    std::chrono::steady_clock::time_point checkedAt{};
    bool checked = false;
};

Reachability& ReachabilityState() {
    static Reachability state;
    return state;
}

std::optional<int>& MemoryOverride() {
    static std::optional<int> value;
    return value;
}

}  // namespace

void Application::Quit() {
    // Without a running engine the request does nothing.
    if (Engine* e = Engine::CurrentOrNull()) e->Quit();
}

std::optional<std::string> Application::OpenableAddress(std::string_view address) {
    if (address.empty() || address.size() > kMaxAddress) return std::nullopt;
    for (char c : address) {
        if (!UrlChar(c)) return std::nullopt;
    }
    size_t sep = address.find("://");
    if (sep == std::string_view::npos) return std::nullopt;
    std::string scheme = Lower(address.substr(0, sep));
    std::string_view rest = address.substr(sep + 3);
    if (scheme == "market") return StorePage(rest);
    if (scheme != "http" && scheme != "https") return std::nullopt;
    // With no path, query or fragment the search gives npos, and substr then takes the whole rest
    // as the authority.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (!ValidHost(authority)) return std::nullopt;
    return scheme + "://" + std::string(rest);
}

bool Application::OpenURL(std::string_view address) {
    std::optional<std::string> target = OpenableAddress(address);
    if (!target) {
        Log::Error(std::string(kRefused) + Printable(address));
        return false;
    }
    if (!Opener()(*target)) {
        // The target needs no Printable here, since OpenableAddress lets through only visible
        // ASCII.
        Log::Error(std::string(kFailed) + *target);
        return false;
    }
    return true;
}

void Application::SetUrlOpener(UrlOpener opener) {
    Opener() = opener ? std::move(opener) : SpawnXdgOpen;
}

std::filesystem::path Application::PersistentDataPath() {
    Engine* e = Engine::CurrentOrNull();
    // The path is also empty when no engine is running, so callers must test it before they build
    // file names on it.
    return e ? e->Config().dataDir : std::filesystem::path();
}

NetworkReachability Application::InternetReachability() {
    Reachability& r = ReachabilityState();
    if (r.probe) return r.probe();
    auto now = std::chrono::steady_clock::now();
    // `checked` forces the first scan, whatever the clock reads. The steady clock never runs
    // backwards, so a change of the system time cannot stretch the second.
    if (!r.checked || now - r.checkedAt >= std::chrono::seconds(1)) {
        r.cached = ProbeInterfaces();
        r.checkedAt = now;
        r.checked = true;
    }
    return r.cached;
}

void Application::SetReachabilityProbe(std::function<NetworkReachability()> probe) {
    ReachabilityState().probe = std::move(probe);
    // Makes the first default check after a probe is removed scan again, instead of returning a
    // result from before.
    ReachabilityState().checked = false;
}

std::optional<int> SystemInfo::ParseMemTotal(std::string_view meminfo) {
    std::istringstream in{std::string(meminfo)};
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MemTotal:", 0) != 0) continue;
        // "MemTotal:" is 9 characters long, and the stream skips the padding after it. "MemTotal:
        // 16384000 kB" gives 16384000 / 1024 = 16000. A missing unit is accepted, but another unit
        // yields nothing rather than a wrong figure.
        std::istringstream fields(line.substr(9));
        long long kb = -1;
        std::string unit;
        if (!(fields >> kb) || kb < 0) return std::nullopt;
        fields >> unit;
        if (!unit.empty() && unit != "kB") return std::nullopt;
        return static_cast<int>(kb / 1024);
    }
    return std::nullopt;
}

int SystemInfo::SystemMemorySize() {
    if (MemoryOverride()) return *MemoryOverride();
    std::ifstream file("/proc/meminfo");
    if (file) {
        std::stringstream text;
        text << file.rdbuf();
        // A text without a usable MemTotal falls through to the page count.
        if (auto mb = ParseMemTotal(text.str())) return *mb;
    }
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before the product, which can exceed 32 bits: 4194304 pages of 4096 bytes make 16384
    // megabytes.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

void SystemInfo::OverrideSystemMemorySize(std::optional<int> megabytes) {
    MemoryOverride() = megabytes;
}

}  // namespace bv
