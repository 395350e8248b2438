/*
 * Splits a comma-separated answer into names on the end of the caller's list, working on views of
 * the text and copying just the pieces it keeps.
 */
#include "crosspromo/installed_package_list.h"

#include "platform/core/log.h"

namespace bv {
namespace {

constexpr std::string_view kNoPackagesLine = "Installed package array length was 0";

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

void AppendInstalledPackages(std::string_view answer, std::vector<std::string>& out) {
    std::string_view list = Trim(answer);
    // "a.b,c.d," becomes "a.b,c.d" and gives two names. The guard is needed because remove_suffix
    // on an empty view is undefined.
    if (!list.empty()) list.remove_suffix(1);
    bool any = false;
    for (;;) {
        const size_t comma = list.find(',');
        // A piece of blanks only would name no package, yet match every link.
        const std::string_view piece = Trim(list.substr(0, comma));
        if (!piece.empty()) {
            out.emplace_back(piece);
            any = true;
        }
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    if (!any) Log::Info(kNoPackagesLine);
}

}  // namespace bv
