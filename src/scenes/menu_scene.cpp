#include "scenes/menu_scene.h"

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/music_cue.h"
#include "platform/render/camera.h"
#include "scenes/cross_promotion.h"
#include "scenes/gameplay_parts.h"
#include "scenes/menu_parts.h"
#include "scenes/music_tracks.h"

namespace bv::scenes {

std::function<void()> ShowPanel(GameObject* panel, bool show) {
    return [target = Ref<GameObject>(panel), show] {
        if (GameObject* p = target.Get()) p->SetActive(show);
    };
}

void BuildMenuScene(Scene&) {
    GameObject* cam = GameObject::Create("Menu Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::Skybox);
    camera->SetFieldOfView(60.0f);
    camera->SetNearClipPlane(0.3f);
    camera->SetFarClipPlane(400.0f);
    auto* audio = cam->AddComponent<AudioSource>();
    audio->SetPlayOnAwake(false);
    auto* vs = cam->AddComponent<Vehicle_selection>();
    vs->BtnClick = Sounds().click;

    // The menu's theme (already playing when the splash came first).
    GameObject::Create("Music Cue")->AddComponent<MusicCue>()->track = Music().menu;

    BuildGarageStage(*vs);

    // Screens drawn in this order, so that each panel is its own layer of the selection:
    // a panel opened over another keeps the keyboard's selection among its own buttons.
    GameObject* screens = ui::MakeCanvas("Menu Canvas", 0);
    BuildGarageScreen(*vs, screens);
    BuildLevelScreen(*vs, screens);
    BuildMainMenu(*vs, screens);
    GameObject* overlays = ui::MakeCanvas("Overlay Canvas", 20);
    BuildLoadingOverlays(*vs, overlays);
    GameObject* quit = ui::MakeCanvas("Quit Canvas", 30);
    BuildQuitPanel(*vs, quit);
    // The run's banner manager; the splash brings it on a normal launch, and this copy then
    // removes itself.
    CrossPromotionManager();
}

}  // namespace bv::scenes
