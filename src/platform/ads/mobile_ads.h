#pragma once
// Starting the ad network's SDK. Requests do not wait for it; the completion only says the
// SDK is ready.

#include <functional>
#include <string>
#include <vector>

namespace bv {

struct InitializationStatus {
    /// The network's adapters and whether each is ready.
    std::vector<std::pair<std::string, bool>> adapters;
};

class MobileAds {
public:
    /// `done` runs on the main thread once the SDK has started.
    static void Initialize(std::function<void(const InitializationStatus&)> done);
};

}  // namespace bv
