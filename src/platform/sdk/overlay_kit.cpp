/*
 * Builds UI rectangles in code, with one game object per rectangle and a RectTransform that places
 * it. Box and FillBox make the bare rectangles that the caption and button helpers start from,
 * while Picture dresses a box the caller already has. The visible part is then added to that
 * object as an image, a text or a button.
 */
#include "platform/sdk/overlay_kit.h"

#include <algorithm>

namespace bv::overlay {

GameObject* SurvivingCanvas(std::string name, int sortingOrder) {
    GameObject* root = GameObject::Create(std::move(name));
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    root->AddComponent<RectTransform>()->Stretch();
    GameObject::DontDestroyOnLoad(root);
    return root;
}

GameObject* Box(std::string name, GameObject* parent, Spot spot) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    auto* rt = go->AddComponent<RectTransform>();
    // Both anchors sit on one point, so the size delta is the full size and the box does not
    // stretch with its parent. As the pivot is the same point, anchor x 1 with offset x -10 puts
    // the right edge 10 units inside the parent's.
    rt->SetAnchors(spot.anchor, spot.anchor);
    rt->SetPivot(spot.anchor);
    rt->SetSizeDelta(spot.size);
    rt->SetAnchoredPosition(spot.offset);
    return go;
}

GameObject* FillBox(std::string name, GameObject* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->AddComponent<RectTransform>()->Stretch();
    return go;
}

Image* Picture(GameObject* box, Color color, std::shared_ptr<Texture> texture, bool shield) {
    auto* image = box->AddComponent<Image>();
    image->SetColor(color);
    image->SetTexture(std::move(texture));
    image->SetRaycastTarget(shield);
    return image;
}

Text* Caption(std::string name, GameObject* parent, Spot spot, std::string text, int fontSize,
              Color color, TextAnchor align, bool bold) {
    auto* label = Box(std::move(name), parent, spot)->AddComponent<Text>();
    label->SetText(std::move(text));
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(align);
    label->SetFontStyle(bold ? FontStyle::Bold : FontStyle::Normal);
    // Long text shrinks to fit, down to half the asked size: 30 may go to 15. The lower bound
    // stays at 1 for size 1, where the integer division gives 0.
    label->SetBestFit(true, std::max(1, fontSize / 2), fontSize);
    return label;
}

Button* PushButton(std::string name, GameObject* parent, Spot spot, std::string caption,
                   Color color, Color captionColor, int fontSize, std::function<void()> onClick) {
    GameObject* box = Box(std::move(name), parent, spot);
    Image* face = Picture(box, color, nullptr, true);
    // The shorter side sets the rounding: a 200 by 60 button gets a radius of 12.
    face->SetCornerRadius(std::min(spot.size.x, spot.size.y) * 0.2f);
    auto* button = box->AddComponent<Button>();
    button->OnClick().AddListener(std::move(onClick));
    auto* label = FillBox("Caption", box)->AddComponent<Text>();
    label->SetText(std::move(caption));
    label->SetFontSize(fontSize);
    label->SetColor(captionColor);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetFontStyle(FontStyle::Bold);
    label->SetBestFit(true, std::max(1, fontSize / 2), fontSize);
    return button;
}

}  // namespace bv::overlay
