#pragma once
// The game's layers: what each holds, which camera draws it and how far. Layer 0 is the
// scene itself (the main camera draws it and nothing else, over the sky); the sky has a
// layer and a camera of its own; small things are drawn by a second camera that rides
// with the main one and stops drawing them short of the far plane, so the main camera's
// mask stays as the sky leaves it. The names are what a layer is looked up by.

#include <string_view>

namespace bv::layers {

/// The city's big shapes, water, aircraft, rings, pads and zone columns: to the far plane.
inline constexpr int kDefault = 0;
/// The sky dome and the sun: drawn only by the sky camera.
inline constexpr int kSky = 8;
inline constexpr std::string_view kSkyName = "Sky";
/// Trees and houses, merged per block: the detail camera, to a few kilometres.
inline constexpr int kDetails = 9;
inline constexpr std::string_view kDetailsName = "Details";
/// Small set pieces (an intro's crowd, tents and flags): the detail camera, nearer still.
inline constexpr int kProps = 10;
inline constexpr std::string_view kPropsName = "Props";
/// Particle effects (smoke, fire, water, rain): the detail camera, nearest of all.
inline constexpr int kEffects = 11;
inline constexpr std::string_view kEffectsName = "Effects";
/// The task zones' trigger volumes (nothing is drawn on it).
inline constexpr int kZones = 12;
inline constexpr std::string_view kZonesName = "Zones";
/// The aircraft's zone sensor, the collider tagged "Player": it meets the zones and
/// nothing else (nothing is drawn on it).
inline constexpr int kSensor = 13;
inline constexpr std::string_view kSensorName = "Player Sensor";

/// Drawing distances of the small things on the detail camera, in metres at quality High
/// (each level scales them).
inline constexpr float kDetailsDistance = 2400.0f;
inline constexpr float kPropsDistance = 1200.0f;
inline constexpr float kEffectsDistance = 900.0f;

/// The detail camera's layers.
inline constexpr unsigned kDetailMask = (1u << kDetails) | (1u << kProps) | (1u << kEffects);

/// Names the game's layers for the engine (look-ups by name find them). Safe to call again.
void RegisterNames();

}  // namespace bv::layers
