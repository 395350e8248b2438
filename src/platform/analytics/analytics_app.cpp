/*
 * Hands the dependency check and the default application over to the current engine's service,
 * which holds the waiting callbacks and the shared instance.
 */
#include "platform/analytics/analytics_app.h"

#include "platform/analytics/analytics_service.h"

namespace bv {

void AnalyticsApp::CheckAndFixDependenciesAsync(const Object& owner,
                                                std::function<void(DependencyStatus)> done) {
    AnalyticsService::Current().CheckDependencies(owner, std::move(done));
}

std::shared_ptr<const AnalyticsApp> AnalyticsApp::DefaultInstance() {
    return AnalyticsService::Current().DefaultApp();
}

}  // namespace bv
