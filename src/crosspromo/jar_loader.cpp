/*
 * Answers package, density and notice requests through static state shared by the whole program.
 * Each request first runs GetInstance, which makes the scene component when none exists and looks
 * up the registry for the running engine. The request then tests what it needs before using it. A
 * bridge that is not ready gives an empty list, the screen's own density or no notice.
 */
#include "crosspromo/jar_loader.h"

#include <cmath>

#include "platform/app/screen.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/packages/package_registry.h"
#include "platform/ui/toast.h"

namespace bv {
namespace {

constexpr const char* kObjectName = "JarLoaderObj";
constexpr std::string_view kSeparator = ",";

}  // namespace

void JarLoader::Awake() {
    // A second component removes itself and leaves owner_ false, so its OnDestroy does not clear
    // the flag the first one still holds.
    if (ScriptReady) {
        DebugLog("Destroyed duplicate JarLoader!");
        GameObject::Destroy(GetGameObject());
        return;
    }
    ScriptReady = true;
    owner_ = true;
}

void JarLoader::OnDestroy() {
    // The bridge goes with its scene; the next call makes a new one.
    if (owner_) ScriptReady = false;
}

void JarLoader::GetInstance() {
    DebugLog("Running GetInstance..");
    Engine* engine = Engine::CurrentOrNull();
    if (!ScriptReady && engine) {
        GameObject::Create(kObjectName)->AddComponent<JarLoader>();
        ScriptReady = true;
        DebugLog("JarLoader was created");
    }
    // JavaClass is tested too because two null engines compare equal; a registry that was not
    // found is looked up again on the next call.
    if (ActivityContext == engine && JavaClass) return;
    if (!engine) {
        DebugLog("Failed to attach current thread to Java (Dalvik) VM");
        return;
    }
    ActivityContext = engine;
    JavaClass = PackageRegistry::Current();
}

std::string JarLoader::GetPackageList(std::string_view searchString) {
    GetInstance();
    DebugLog("Getting package list..");
    // With no engine running, GetInstance returns with the old context still set, so the
    // comparison with the current engine is what rejects it.
    if (!ActivityContext || ActivityContext != Engine::CurrentOrNull() || !JavaClass) {
        DebugLog("The Java class or ActivityContext wasn't ready when getting package list!");
        return {};
    }
    DebugLog("About to get package list, here we go!");
    std::string output;
    for (const std::string& id : JavaClass->Find(searchString)) {
        output += id;
        output += kSeparator;
    }
    DebugLog(output.empty() ? "Output was null or empty!" : "Output: " + output);
    DebugLog("Getting package list..");
    return output;
}

// The screen's figure is used when the context is stale, the registry is missing or it gives no
// density: 96.5 becomes 96 and 97.5 becomes 98.
int JarLoader::GetDensity() {
    GetInstance();
    DebugLog("Getting display density..");
    if (ActivityContext && ActivityContext == Engine::CurrentOrNull() && JavaClass) {
        if (auto density = JavaClass->Density()) return *density;
    }
    DebugLog("Failed to get display density!");
    // The engine's own figure, rounded as the engine rounds: halves to the even neighbour.
    return static_cast<int>(std::nearbyint(Screen::Dpi()));
}

void JarLoader::DisplayToastMessage(std::string inString) {
    GetInstance();
    if (!JavaClass) {
        DebugLog("The Java class wasn't ready when displaying a toast!");
        return;
    }
    Toast::Show(std::move(inString), static_cast<float>(kToastLength));
    DebugLog("Toast has been popped!");
}

void JarLoader::CancelToastMessage() {
    GetInstance();
    if (!JavaClass) {
        DebugLog("The Java class wasn't ready when cancelling a toast!");
        return;
    }
    Toast::Cancel();
    DebugLog("Toast has been cancelled!");
}

void JarLoader::DebugLog(std::string_view Message) {
    if (LoggingEnabled) Log::Info(Message);
}

}  // namespace bv
