#pragma once
// The tags and object names the mission's rules recognise, spelled once. The scenes tag
// their objects with these, and the mission components compare against them.

#include <string_view>

namespace bv::mission {

/// Tags of what the aircraft's contacts are classified by.
inline constexpr std::string_view kRingTag = "ring";
inline constexpr std::string_view kPadTag = "1park";
inline constexpr std::string_view kEndPointTag = "EndPoint";
inline constexpr std::string_view kGoalTag = "level_com";
inline constexpr std::string_view kWaterTag = "WATER";
/// Solid but safe to touch: runways, roof decks.
inline constexpr std::string_view kObstacleTag = "OBSTACLE";
/// The player's aircraft, which rings and pads answer to.
inline constexpr std::string_view kPlaneTag = "plane";
/// A computer-flown aircraft of the escort and chase levels.
inline constexpr std::string_view kOpponentTag = "opponent";

/// Scene objects the mission finds by tag.
inline constexpr std::string_view kPlayerCamTag = "player_cam";
inline constexpr std::string_view kWaterSplashTag = "water_splash";
inline constexpr std::string_view kBoxTag = "box";

/// Checkpoint chain members with a meaning of their own: the sharp-turn warnings and the
/// chain's final member, the mission's target.
inline constexpr std::string_view kSharpRight = "SSR";
inline constexpr std::string_view kSharpLeft = "SSL";
inline constexpr std::string_view kLastMember = "Last";

}  // namespace bv::mission
