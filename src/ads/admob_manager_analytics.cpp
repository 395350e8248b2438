/*
 * Turns flat name and value arguments into the list of text pairs that one analytics event carries
 * and passes it on at once, touching no state of the manager.
 */
#include "ads/admob_manager_component.h"
#include "platform/analytics/analytics.h"

namespace bv {

void AdmobManagerComponent::OneParamAnalyticsFunc(const std::string& EventName,
                                                  const std::string& param1,
                                                  const std::string& param1Value) {
    Analytics::LogEvent(EventName, {{param1, param1Value}});
}

// Overrides the base class's virtual, so callers holding only the `AdmobManager` handle can use
// it; the forms with one and three parameters need the component type.
void AdmobManagerComponent::TwoParamAnalyticsFunc(const std::string& EventName,
                                                  const std::string& param1,
                                                  const std::string& param1Value,
                                                  const std::string& param2,
                                                  const std::string& param2Value) {
    Analytics::LogEvent(EventName, {{param1, param1Value}, {param2, param2Value}});
}

void AdmobManagerComponent::ThreeParamAnalyticsFunc(
    const std::string& EventName, const std::string& param1, const std::string& param1Value,
    const std::string& param2, const std::string& param2Value, const std::string& param3,
    const std::string& param3Value) {
    // Each name must be directly followed by its value in the arguments, as all are plain strings
    // and a swap would still compile.
    Analytics::LogEvent(EventName,
                        {{param1, param1Value}, {param2, param2Value}, {param3, param3Value}});
}

}  // namespace bv
