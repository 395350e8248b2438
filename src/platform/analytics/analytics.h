#pragma once
// The analytics SDK as the game calls it: log an event with its parameters, switch data
// collection. The events go to the running engine's local SDK (analytics_service.h).

#include <string_view>
#include <vector>

#include "platform/analytics/analytics_types.h"

namespace bv {

class Analytics {
public:
    /// Kept when it keeps the SDK's limits; otherwise dropped with an error in the log.
    static void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);
    static void SetAnalyticsCollectionEnabled(bool enabled);
};

}  // namespace bv
