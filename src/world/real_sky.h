#pragma once
// The turning sky. It sits on the sky object (a textured dome round the sky camera) and,
// given the scene's main camera, moves the dome to a layer of its own, makes a camera
// ("SkyboxCamera") that draws only that layer before everything else and turns with the
// main camera, and leaves the main camera drawing layer 0 over it. The dome turns about
// the vertical at `skySpeed` degrees per second of game time, so it stands still while
// the game is paused.
//
// The sky camera copies the main camera's turn in the late step: build the sky after the
// cameras that move, so it follows them in the same frame.

#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/render/texture.h"
#include "platform/time/routine.h"

namespace bv {

class Camera;
class GameObject;
class Material;

class RealSky : public Behaviour {
public:
    /// The name of the camera the sky makes, and the sky material's texture property.
    static constexpr const char* kSkyCameraName = "SkyboxCamera";
    static constexpr const char* kTextureProperty = "_Texture01";
    /// Drawing order of the sky camera: before every other camera on the screen.
    static constexpr float kSkyCameraDepth = -10.0f;

    /// Sky texture put into the sky material at the first frame.
    std::shared_ptr<Texture> dayTime;
    /// Degrees per second of game time about the vertical.
    float skySpeed = 0.0f;
    /// The scene's main camera; without one no sky camera is made.
    Ref<Camera> mainCamera;
    /// Layer (0-31) the sky object goes to and the sky camera draws.
    int skyBoxLayer = 8;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    /// The created sky camera's object (empty without a main camera).
    GameObject* SkyCamera() const { return skyCamera.Get(); }
    /// Swaps the sky's picture now (the storm's heavy clouds) and keeps it from then on.
    void SetDayTime(std::shared_ptr<Texture> texture);
    /// The material of the sky object's renderer, or null.
    Material* SkyMaterial() const;

private:
    Routine Turn();

    Ref<GameObject> skyCamera;
};

}  // namespace bv
