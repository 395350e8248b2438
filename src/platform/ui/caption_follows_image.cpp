/*
 * Gathers the image and the texts once in Start, then copies the image's enabled state to those
 * texts in each LateUpdate.
 */
#include "platform/ui/caption_follows_image.h"

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bv {

void CaptionFollowsImage::Start() {
    image_ = GetGameObject()->GetComponent<Image>();
    for (Text* t : GetGameObject()->GetComponentsInChildren<Text>(true)) captions_.emplace_back(t);
}

void CaptionFollowsImage::LateUpdate() {
    Image* image = image_.Get();
    // With no image the captions are switched off.
    bool shown = image && image->Enabled();
    for (const Ref<Text>& ref : captions_) {
        if (Text* t = ref.Get(); t && t->Enabled() != shown) t->SetEnabled(shown);
    }
}

}  // namespace bv
