/*
 * Turns logged events into JSON lines in an EventLogFile and answers dependency checks
 * asynchronously. An event must pass the rules and then the collection switch before it is
 * serialised and appended. A check parks its callback in checks_ under a ticket, lets the
 * ServiceWorker probe the path, and returns through FinishCheck, which looks the ticket up again.
 * The worker's job carries only copies, while the callback stays with the service.
 */
#include "platform/analytics/analytics_service.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>

#include "platform/analytics/analytics_app.h"
#include "platform/analytics/event_rules.h"
#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/sdk/service_worker.h"
#include "platform/time/time.h"

namespace bv {
namespace {

constexpr std::string_view kDroppedPrefix = "analytics: event \"";
constexpr std::string_view kDroppedMiddle = "\" dropped: ";
constexpr std::string_view kNoFolderKey = "analytics without a data folder";
constexpr std::string_view kNoFolder = "analytics: no data folder, events are not kept";
constexpr std::string_view kDefaultAppName = "[DEFAULT]";
constexpr std::string_view kNameKey = "name";
constexpr std::string_view kParametersKey = "parameters";
constexpr std::string_view kValueKey = "value";
constexpr std::string_view kTimeKey = "time";

/// Whether the SDK could keep its events at `path`; runs on the worker thread.
DependencyStatus Probe(const std::string& path) {
    if (path.empty()) return DependencyStatus::UnavailableMissing;
    // Opening without O_TRUNC leaves existing events untouched; a successful probe creates the
    // file, empty, if it was not there.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        int err = errno;
        if (err == EACCES || err == EPERM || err == EROFS) {
            return DependencyStatus::UnavailablePermission;
        }
        // O_CREAT would have made the file itself, so ENOENT here means a folder on the way to it
        // is missing.
        return err == ENOENT ? DependencyStatus::UnavailableMissing
                             : DependencyStatus::UnavailableOther;
    }
    ::close(fd);
    return DependencyStatus::Available;
}

// Wall-clock time, so stamps can run backwards when the device's clock is changed.
int64_t UnixMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

// Makes sure the engine has a ServiceWorker before CheckDependencies submits to it.
AnalyticsService::AnalyticsService() { Engine::Current().GetOrAddSystem<ServiceWorker>(); }

AnalyticsService::~AnalyticsService() = default;

AnalyticsService& AnalyticsService::Current() {
    return Engine::Current().GetOrAddSystem<AnalyticsService>();
}

// Overrides an earlier SetCollectionEnabled. Dropping file_ makes the next event open the log with
// the new name and cap; counters and waiting checks carry on.
void AnalyticsService::Configure(AnalyticsConfig config) {
    config_ = std::move(config);
    collection_ = config_.collectionEnabled;
    file_.reset();
}

std::filesystem::path AnalyticsService::FilePath() const {
    std::filesystem::path dir = Application::PersistentDataPath();
    // An empty folder stays empty, since joining the name to it would give a path relative to the
    // working directory.
    return dir.empty() ? dir : dir / config_.fileName;
}

// Opened on first use. A missing folder is not remembered, so the next event tries again; the
// pointer is valid only until Configure.
EventLogFile* AnalyticsService::File() {
    if (!file_) {
        std::filesystem::path path = FilePath();
        if (path.empty()) {
            Log::ErrorOnce(kNoFolderKey, kNoFolder);
            return nullptr;
        }
        file_ = std::make_unique<EventLogFile>(path, config_.maxFileBytes);
    }
    return file_.get();
}

void AnalyticsService::LogEvent(std::string_view name,
                                const std::vector<AnalyticsParameter>& parameters) {
    // The rules come before the switch, so a bad event is logged and counted as refused even while
    // collection is off.
    if (auto problem = event_rules::Problem(name, parameters)) {
        ++refused_;
        Log::Error(std::string(kDroppedPrefix) + event_rules::Printable(name) +
                   std::string(kDroppedMiddle) + *problem);
        return;
    }
    if (!collection_) {
        ++notCollected_;
        return;
    }
    nlohmann::json event;
    event[std::string(kNameKey)] = std::string(name);
    nlohmann::json list = nlohmann::json::array();
    for (const AnalyticsParameter& p : parameters) {
        // Each parameter becomes its own object, such as {"name":"level","value":"3"}, in an
        // array, because one object keyed by name would be sorted and lose the caller's order.
        list.push_back({{std::string(kNameKey), p.name}, {std::string(kValueKey), p.value}});
    }
    event[std::string(kParametersKey)] = std::move(list);
    event[std::string(kTimeKey)] = UnixMillis();
    // Text that is not UTF-8 is kept with replacement characters rather than lost.
    std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The dump escapes line breaks inside text, so an event stays on the single line EventLogFile
    // expects. Without a folder, or when Append fails, none of the counters moves.
    EventLogFile* file = File();
    if (file && file->Append(line)) ++written_;
}

void AnalyticsService::CheckDependencies(const Object& owner,
                                         std::function<void(DependencyStatus)> done) {
    uint64_t ticket = nextCheck_++;
    // The owner's RefBlock is held instead of the owner, so its alive flag can still be read after
    // the owner is destroyed.
    checks_.emplace(ticket, Check{owner.Block(), std::move(done)});
    // Path and outcome are copied here so the worker never reads config_, which Configure may
    // replace meanwhile.
    std::string path = FilePath().string();
    std::optional<DependencyStatus> outcome = config_.checkOutcome;
    // The due time is absolute: with the default latency, a check asked for at 10.0 s is set for
    // 10.2 s.
    ServiceWorker::Current().Submit(
        Time::RealTime() + config_.checkLatency, [ticket, path, outcome] {
            // A configured outcome skips the probe, so no file is touched.
            DependencyStatus status = outcome ? *outcome : Probe(path);
            return ServiceWorker::Continuation([ticket, status] {
                // Looked up again instead of captured, as the service may be gone when the answer
                // arrives.
                if (AnalyticsService* service = AnalyticsService::Find()) {
                    service->FinishCheck(ticket, status);
                }
            });
        });
}

void AnalyticsService::FinishCheck(uint64_t ticket, DependencyStatus status) {
    auto it = checks_.find(ticket);
    if (it == checks_.end()) return;
    // Taken out of the map before the call, so a callback that starts another check cannot
    // invalidate the entry in use, and no ticket is answered twice.
    Check check = std::move(it->second);
    checks_.erase(it);
    if (check.owner && check.owner->alive && check.done) check.done(status);
}

std::shared_ptr<const AnalyticsApp> AnalyticsService::DefaultApp() {
    if (!app_) app_ = std::make_shared<AnalyticsApp>(std::string(kDefaultAppName));
    return app_;
}

}  // namespace bv
