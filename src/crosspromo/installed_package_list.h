#pragma once
// The package lister's answer: the installed packages found for a search string, each
// followed by ",". An answer is trimmed, loses its last character (the final ","), and is
// split at ","; each piece is trimmed and empty pieces are dropped. So an answer that lacks
// the final "," loses the last letter of its last name, which still matches links that
// hold the whole name.

#include <string>
#include <string_view>
#include <vector>

namespace bv {

/// The search strings: the publisher's games, then its partner's.
inline constexpr std::string_view kPublisherPackages = "com.vornalis.";
inline constexpr std::string_view kPartnerPackages = "com.zintor.";

/// Appends the names of `answer` to `out`; when it holds none, says so in the log
/// ("Installed package array length was 0").
void AppendInstalledPackages(std::string_view answer, std::vector<std::string>& out);

}  // namespace bv
