/*
 * Books the scene change at start, then moves by frame time along the way the object faces until
 * the load comes.
 */
#include "cutscenes/move_cam.h"

#include "platform/core/transform.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "state/scene_list.h"

namespace bv {

void move_cam::Start() { Invoke(&move_cam::calling_scene, kLoadDelay); }

void move_cam::Update() {
    GetTransform().Translate(Vector3::Forward() * (kSpeed * Time::DeltaTime()), Space::Self);
}

void move_cam::calling_scene() { SceneManager::LoadScene(scenes_list::kGameplayName); }

}  // namespace bv
