#include "menus/loading.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"

namespace bv {

void Loading::Start() {
    up = true;
    image_ = Ref<Image>(GetGameObject()->GetComponent<Image>());
}

void Loading::Update() {
    GetTransform().Rotate({0.0f, 0.0f, rotateSpeed * Time::DeltaTime()});
    Image* image = image_.Get();
    if (!image) return;
    // One move a frame, decided on the fill the frame found: the ring swells by frames,
    // not by seconds, as it always has.
    const float fill = image->FillAmount();
    if (up && fill < kOpenTo) {
        image->SetFillAmount(fill + openSpeed);
    } else if (up) {
        up = false;
    } else if (fill >= kCloseTo) {
        image->SetFillAmount(fill - closeSpeed);
    } else {
        up = true;
    }
}

}  // namespace bv
