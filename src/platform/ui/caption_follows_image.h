#pragma once
// A button's caption shows only while the button's own image does, so a button that is
// hidden by switching off its image disappears caption and all.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace bv {

class Image;
class Text;

class CaptionFollowsImage : public Behaviour {
public:
    void Start() override;
    void LateUpdate() override;

private:
    Ref<Image> image_;
    std::vector<Ref<Text>> captions_;
};

}  // namespace bv
