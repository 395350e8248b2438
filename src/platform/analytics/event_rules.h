#pragma once
// The analytics SDK's limits on what an event may be: a name of 1 to 40 letters, digits and
// underscores starting with a letter, at most 25 parameters, parameter names under the same
// rule, and values of at most 100 characters.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/analytics_types.h"

namespace bv::event_rules {

inline constexpr size_t kMaxNameLength = 40;
inline constexpr size_t kMaxParameters = 25;
inline constexpr size_t kMaxValueLength = 100;

/// Why the event breaks the limits, or nothing when it keeps them.
std::optional<std::string> Problem(std::string_view name,
                                   const std::vector<AnalyticsParameter>& parameters);
/// Characters (UTF-8 code points) in `text`.
size_t Length(std::string_view text);
/// `text` cut to `most` characters and with control characters escaped, for a log line.
std::string Printable(std::string_view text, size_t most = kMaxNameLength);

}  // namespace bv::event_rules
