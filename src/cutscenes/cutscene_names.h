#pragma once
// The tags the intro scripts and the trigger zones find or test objects by, spelled once.
// The scenes tag their objects with these.

#include <string_view>

namespace bv::cutscenes {

/// The player's aircraft as the zones and the intro cameras know it. Rings and pads answer
/// to the aircraft's own tag ("plane"); this one sits on a child of it (see the gameplay
/// scene's aircraft), so a zone counts the aircraft once however many colliders it has.
inline constexpr std::string_view kPlayerTag = "Player";
/// The rescue task's button (the water shower), revealed by the rescue zones.
inline constexpr std::string_view kSaveButtonTag = "save_btn";
/// The button the flood zones reveal: the cargo levels' drop button.
inline constexpr std::string_view kFloodButtonTag = "flood_btn";

}  // namespace bv::cutscenes
