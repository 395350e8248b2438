#include "ads/testingss.h"

#include <string>

#include "platform/analytics/analytics.h"
#include "platform/analytics/analytics_app.h"
#include "platform/core/log.h"

namespace bv {
namespace {

constexpr std::string_view kChecked = "Analytics dependency check completed";
constexpr std::string_view kNotResolved = "Could not resolve all analytics dependencies: ";

}  // namespace

void testingss::Start() {
    Ref<testingss> self(this);
    // Events do not wait for the check; they are handed to the SDK whenever they are sent.
    AnalyticsApp::CheckAndFixDependenciesAsync(*this, [self](DependencyStatus status) {
        Log::Info(kChecked);
        Analytics::SetAnalyticsCollectionEnabled(true);
        if (status != DependencyStatus::Available) {
            Log::Error(std::string(kNotResolved) + std::string(DependencyStatusName(status)));
            return;
        }
        if (testingss* me = self.Get()) me->app = AnalyticsApp::DefaultInstance();
    });
}

}  // namespace bv
