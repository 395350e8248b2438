#pragma once
// The analytics SDK's application object and its start-up check of what it needs on the
// device.

#include <functional>
#include <memory>
#include <string>

#include "platform/analytics/analytics_types.h"
#include "platform/core/ref.h"

namespace bv {

class AnalyticsApp {
public:
    explicit AnalyticsApp(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

    /// Checks (and where it can, fixes) what the SDK needs, off the main thread; `done` runs
    /// on the main thread with the outcome, and never once `owner` is gone.
    static void CheckAndFixDependenciesAsync(const Object& owner,
                                             std::function<void(DependencyStatus)> done);
    /// The SDK's default application.
    static std::shared_ptr<const AnalyticsApp> DefaultInstance();

private:
    std::string name_;
};

}  // namespace bv
