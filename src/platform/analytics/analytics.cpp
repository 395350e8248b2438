/*
 * Passes the static calls on to the current engine's service, looked up afresh on each call, so
 * nothing is held here.
 */
#include "platform/analytics/analytics.h"

#include "platform/analytics/analytics_service.h"

namespace bv {

void Analytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    AnalyticsService::Current().LogEvent(name, parameters);
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    AnalyticsService::Current().SetCollectionEnabled(enabled);
}

}  // namespace bv
