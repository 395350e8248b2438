#pragma once
// The three intro scenes, each a short piece of film over the city that hands over to
// "Level 1" by its own timer (or at once, when the player presses something):
//
//   "cut_scene"      (index 3, before 16, 18, 20, 22, 24)  9 s, `move_plane`: the air show
//                    over the river, where the stunt plane clips a news helicopter and flies
//                    on trailing smoke, as it does in those missions.
//   "thunder_strom"  (index 4, before 17, 19, 21, 23, 25)  5 s, `move_cam`: a camera closing
//                    in on an aircraft flying into the storm, rain and lightning.
//   "rescue_scene"   (index 5, before 28, 31, 34)           9 s, `move_plane`: the flooded
//                    riverside, a water bomber putting out a burning block, people on the
//                    roofs: the cargo and rescue tasks that follow.

#include "platform/scene/scene.h"

namespace bv::scenes {

void BuildCutScene(Scene& scene);
void BuildThunderStormScene(Scene& scene);
void BuildRescueScene(Scene& scene);

}  // namespace bv::scenes
