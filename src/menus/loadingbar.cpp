/*
 * Moves an image's fill on by `speed` times the frame time and reports each step through `Grew`,
 * or a wrap to 0 through `Restarted`, never both in one frame.
 */
#include "menus/loadingbar.h"

#include "platform/core/game_object.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"

namespace bv {

void loadingbar::Start() {
    image_ = Ref<Image>(GetGameObject()->GetComponent<Image>());
    if (Image* image = image_.Get()) image->SetFillAmount(0.0f);
}

void loadingbar::Update() {
    Image* image = image_.Get();
    if (!image) return;
    if (image->FillAmount() == 1.0f) {
        image->SetFillAmount(0.0f);
        Restarted();
        return;
    }
    image->SetFillAmount(image->FillAmount() + speed * Time::DeltaTime());
    // Read back from the image, so overrides get the fill it holds rather than the sum.
    Grew(image->FillAmount());
}

}  // namespace bv
