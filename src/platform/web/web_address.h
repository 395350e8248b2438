#pragma once
// Which web addresses we open, and how a "file:///" address maps to a path on disk.
// Outside input (feeds, links) reaches the network only through this check.

#include <filesystem>
#include <string>
#include <string_view>

namespace bv {

enum class WebScheme { Unsupported, Http, Https, File };

struct WebAddress {
    WebScheme scheme = WebScheme::Unsupported;
    /// For File: the decoded local path. Empty otherwise.
    std::filesystem::path path;
    /// Why the address cannot be opened; empty when it can.
    std::string error;

    bool Ok() const { return error.empty(); }
};

/// Classifies `url`. Only http, https and file addresses pass; a file address must be
/// "file:///path" or "file://localhost/path", and its path is percent-decoded (a '%' that
/// does not start a valid escape is taken literally, so a plain path appended to "file:///"
/// still reads the file of that name).
WebAddress ParseWebAddress(std::string_view url);

/// `reference` read against the address of the document it came from, as a browser reads a
/// link: an address with a scheme stays as it is; "//host/x" takes the base's scheme, "/x"
/// its scheme and host, and "x" (or "../x") the base's folder. Dot segments are kept for
/// the checks of whoever opens the address. An empty reference stays empty.
std::string ResolveWebAddress(std::string_view base, std::string_view reference);

/// The "file:///" address of an absolute local path, escaping every byte that would not
/// survive ParseWebAddress unchanged.
std::string FileUrl(const std::filesystem::path& path);

}  // namespace bv
