#pragma once
// A local analytics SDK that behaves like a real one: its dependency check runs on the
// service SDKs' worker thread and answers on the main thread (never once the component that
// asked is gone), data collection can be switched, and every event that keeps the SDK's
// limits is appended durably as one JSON line (name, parameters in order, time) to a file in
// the data folder that never grows past its cap; an event that breaks them is dropped with an
// error in the log.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/analytics/analytics_types.h"
#include "platform/analytics/event_log_file.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/sdk/running_system.h"

namespace bv {

class AnalyticsApp;

struct AnalyticsConfig {
    /// The events' file in the data folder.
    std::string fileName = "analytics_events.jsonl";
    /// The file never grows past this; the oldest events go first.
    size_t maxFileBytes = 256 * 1024;
    /// Collection at start, until the game switches it.
    bool collectionEnabled = true;
    /// Seconds of real time the dependency check takes.
    double checkLatency = 0.2;
    /// What the check reports instead of looking at the device (a device that lacks them).
    std::optional<DependencyStatus> checkOutcome;
};

class AnalyticsService : public EngineSystem {
public:
    AnalyticsService();
    ~AnalyticsService() override;

    static AnalyticsService& Current();
    static AnalyticsService* Find() { return RunningSystem<AnalyticsService>(); }

    void Configure(AnalyticsConfig config);
    const AnalyticsConfig& Config() const { return config_; }

    bool CollectionEnabled() const { return collection_; }
    void SetCollectionEnabled(bool on) { collection_ = on; }

    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);
    /// Checks on the worker thread that the SDK can keep its events; `done` runs on the main
    /// thread with the status, only while `owner` still exists.
    void CheckDependencies(const Object& owner, std::function<void(DependencyStatus)> done);
    std::shared_ptr<const AnalyticsApp> DefaultApp();

    std::filesystem::path FilePath() const;
    int EventsWritten() const { return written_; }
    int EventsRefused() const { return refused_; }
    int EventsNotCollected() const { return notCollected_; }

private:
    struct Check {
        std::shared_ptr<RefBlock> owner;
        std::function<void(DependencyStatus)> done;
    };
    void FinishCheck(uint64_t ticket, DependencyStatus status);
    EventLogFile* File();

    AnalyticsConfig config_;
    bool collection_ = true;
    std::unique_ptr<EventLogFile> file_;
    std::unordered_map<uint64_t, Check> checks_;
    uint64_t nextCheck_ = 1;
    std::shared_ptr<const AnalyticsApp> app_;
    int written_ = 0;
    int refused_ = 0;
    int notCollected_ = 0;
};

}  // namespace bv
