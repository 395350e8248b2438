#pragma once
// A banner slot of the menus: an image with a button that shows one banner of the
// cross-promotion manager and opens its link when pressed. Invisible until the manager's
// list is complete; each time the list completes again the slot takes its picture anew
// (keeping the old one on screen meanwhile).

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace bv {

class Image;
class Button;

class IAS_Handler : public Behaviour {
public:
    /// 1-based banner of the list; for the main list, the menu screen whose banner it shows.
    int bannerID = 1;
    /// Shows a backscreen banner instead of a main one.
    bool backscreen_ad = false;
    /// The picture has been taken from the manager.
    bool textureSet = false;
    /// Game clock when the slot last armed itself to take its picture.
    float LastUpdated = 0.0f;
    /// The image on the same object.
    Ref<Image> TextureIas;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Bound to the slot's button: opens the banner's link (web and store links only).
    void FncBtnPress();

private:
    void LoadTexture();
    void Show(bool visible);

    /// The complete list has no picture for this slot; asked again at its next completion.
    bool nothingToShow_ = false;
};

}  // namespace bv
