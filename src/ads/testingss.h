#pragma once
// Starts the analytics SDK: checks what it needs on the device and switches data collection
// on, whatever the check found.

#include <memory>

#include "platform/core/behaviour.h"

namespace bv {

class AnalyticsApp;

class testingss : public Behaviour {
public:
    /// The SDK's default application, once the check found everything it needs.
    std::shared_ptr<const AnalyticsApp> app;

    void Start() override;
};

}  // namespace bv
