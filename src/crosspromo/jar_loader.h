#pragma once
// The bridge to the device's package lister: which of a publisher's games are installed,
// the display density and short on-screen notices. Its calls keep the plug-in's contract:
// the package list is the names found for a search string, each followed by ",". On the
// desktop the "plug-in" is the platform's application registry (PackageRegistry), the
// "activity" is the running engine and the notices are the platform's Toast.
//
// A component only so that it exists once in a scene ("JarLoaderObj", made on first use);
// everything else is static.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"

namespace bv {

class Engine;
class PackageRegistry;

class JarLoader : public Behaviour {
public:
    /// Whether DebugLog writes; nothing turns it on but a developer chasing the bridge.
    static inline bool LoggingEnabled = false;
    /// A JarLoader component exists.
    static inline bool ScriptReady = false;
    /// The activity the plug-in answers for: the engine that was running when it was
    /// found (only compared, never followed, so a gone engine reads as missing).
    static inline const Engine* ActivityContext = nullptr;
    /// The plug-in: the application registry.
    static inline std::shared_ptr<const PackageRegistry> JavaClass;

    /// Seconds a notice stays up: the plug-in's third "DisplayToast" argument.
    static constexpr int kToastLength = 5;

    /// Installed packages found for `searchString`, each followed by ","; empty when none,
    /// or when the plug-in cannot be reached.
    static std::string GetPackageList(std::string_view searchString);
    /// The display density, or the screen's dots per inch (halves to the even neighbour)
    /// when the plug-in does not say.
    static int GetDensity();
    static void DisplayToastMessage(std::string inString);
    static void CancelToastMessage();

    void Awake() override;
    void OnDestroy() override;

private:
    static void GetInstance();
    static void DebugLog(std::string_view Message);

    /// This is the one that made ScriptReady true.
    bool owner_ = false;
};

}  // namespace bv
