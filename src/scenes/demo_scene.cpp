#include "scenes/demo_scene.h"

#include <string>

#include "platform/game_object.h"
#include "platform/time.h"

namespace bv::scenes {
namespace {

// Turns its object at a steady rate and counts seconds with a delayed call.
class Spinner : public Behaviour {
public:
    void Start() override { InvokeRepeating(&Spinner::Second, 1.0f, 1.0f); }
    void Update() override { GetTransform().Rotate(Vector3::Up(), 90.0f * Time::DeltaTime()); }
    void Second() { ++seconds_; }

private:
    int seconds_ = 0;
};

}  // namespace

void BuildDemoScene(Scene&) {
    GameObject* ground = GameObject::Create("Ground");
    ground->GetTransform().SetLocalScale({200.0f, 1.0f, 200.0f});
    for (int i = 0; i < 8; ++i) {
        GameObject* block = GameObject::Create("Block " + std::to_string(i));
        block->GetTransform().SetPosition({static_cast<float>(i % 4) * 20.0f - 30.0f, 5.0f,
                                           static_cast<float>(i / 4) * 20.0f + 20.0f});
        block->AddComponent<Spinner>();
    }
}

}  // namespace bv::scenes
