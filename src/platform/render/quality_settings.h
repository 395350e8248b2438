#pragma once
// The quality levels a game picks from: what each costs in shadows, drawing distance,
// particle counts and multisampling. The level is the platform's own setting, kept in the
// settings store across launches; a command line may override it for one run without
// storing anything. The client reads the current level every frame; particle systems read
// it when they emit. Multisampling is fixed when the window opens, so a change of level
// reaches it at the next start.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace bv {

enum class ShadowQuality : uint8_t { None, Blob, ShadowMap };

struct QualityLevel {
    std::string_view name;
    ShadowQuality shadows;
    /// Multiplies every camera's far plane and per-layer culling distances.
    float drawDistanceScale;
    /// Multiplies particle emission and the particle cap of every system.
    float particleScale;
    /// Side of the shadow map in texels (ShadowMap only).
    int shadowMapSize;
    /// How far from the camera shadows are drawn.
    float shadowDistance;
    /// Samples per pixel of the window on hardware drivers (0: none); read when the window
    /// opens.
    int multisamples;
};

class QualitySettings {
public:
    /// The settings key the chosen level is kept under.
    static constexpr std::string_view kSavedLevelKey = "QualitySettings.level";
    /// The level of a first launch, before anything chose one.
    static constexpr int kDefaultLevel = 3;

    static std::span<const QualityLevel> Levels();
    /// The level in force: this run's override, else the saved level (a saved value outside
    /// the list reads as the nearest level, with an error in the log once).
    static int GetQualityLevel();
    /// Chooses and saves a level. Levels outside the list are clamped into it, with an error
    /// in the log. `applyExpensiveChanges` is accepted for the game's call sites; everything
    /// but multisampling applies at once, multisampling at the next start.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static const QualityLevel& Current();
    static std::string_view Name(int index);

    /// Forces a level for this run only (the command line); nothing is saved, and the level
    /// saved by the game still changes underneath. An empty value ends the override.
    static void SetOverride(std::optional<int> index);
    static std::optional<int> Override();
    /// The saved level, whatever the override says.
    static int SavedLevel();
};

}  // namespace bv
