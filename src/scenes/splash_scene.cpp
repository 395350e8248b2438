#include "scenes/splash_scene.h"

#include "platform/core/behaviour.h"
#include "platform/render/camera.h"
#include "scenes/ui_kit.h"
#include "state/scene_list.h"

namespace bv::scenes {
namespace {

constexpr float kSplashSeconds = 2.0f;

class SplashToGame : public Behaviour {
public:
    void Start() override { Invoke(&SplashToGame::Go, kSplashSeconds); }
    void Go() { SceneManager::LoadScene(scenes_list::kGameplayName); }
};

}  // namespace

void BuildSplashScene(Scene&) {
    GameObject* cam = GameObject::Create("Splash Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color::Rgb8(40, 120, 210));
    GameObject* canvas = ui::MakeCanvas("Splash Canvas", 0);
    ui::Label("Title", canvas, {ui::kCenter, {0.0f, 60.0f}, {1600.0f, 220.0f}}, "BRISVALLEY", 180,
              Color::White(), TextAnchor::MiddleCenter, true);
    ui::Label("Subtitle", canvas, {ui::kCenter, {0.0f, -110.0f}, {1600.0f, 90.0f}},
              "FLIGHT MISSIONS", 64, ui::palette::kAccent, TextAnchor::MiddleCenter, true);
    canvas->AddComponent<SplashToGame>();
}

}  // namespace bv::scenes
