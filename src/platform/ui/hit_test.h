#pragma once
// Questions asked of a laid-out screen (UiSystem::BuildLayout's nodes, in drawing order):
// what a finger at a point lands on, which control takes the press, why a button could not
// be pressed now, and which panel an object is on. The finger routing and the keyboard /
// controller selection ask the same questions, so they always agree with each other and
// with what is drawn.

#include <string>
#include <vector>

#include "platform/ui/ui_system.h"

namespace bv::hit_test {

/// The object of the topmost raycast target under a screen point, or null.
GameObject* TopTarget(const std::vector<UiNode>& layout, Vector2 point);
/// The object whose controls take a press at the point: the hit object, or the nearest
/// parent with an active control. Null when nothing takes it.
GameObject* PressTarget(const std::vector<UiNode>& layout, Vector2 point);
/// The node of `object`, or null when it is not shown.
const UiNode* Find(const std::vector<UiNode>& layout, const GameObject& object);
/// True when a finger could press the button on `object` now; `node` is its place in
/// `layout`, null when it is not shown.
bool Pressable(const GameObject& object, const UiNode* node, const std::vector<UiNode>& layout);
/// Why a finger could not press the button on `object` now; empty when it could. `node` is
/// its place in `layout`, null when it is not shown.
std::string WhyUnpressable(const GameObject& object, const UiNode* node,
                           const std::vector<UiNode>& layout);
/// The panel a node is on: the child of its canvas it sits under (the HUD, a pop-up), or
/// the canvas itself for what sits on it directly.
GameObject* PanelOf(const UiNode& node);
/// True when `object` is `ancestor` or lies somewhere below it.
bool IsUnder(const GameObject* object, const GameObject* ancestor);

}  // namespace bv::hit_test
