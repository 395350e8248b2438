/*
 * Builds interface elements from code and paints the simple white shapes they use. The builders
 * stack up: a Place positions a Rect, Panel and Label add an image or text to it, and buttons,
 * cards and bars are made from panels. Shapes are functions over a square from -1 to 1 that
 * `Picture` turns into alpha, leaving the colour to the image that shows them. Each shape is
 * painted on its first call and shared from then on.
 */
#include "scenes/ui_kit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/canvas.h"

namespace bv::scenes::ui {
namespace {

// The same point serves as both anchors and as pivot, so `position` is the distance from that
// point of the parent to the same point of the element. A band placed at kTop with position zero
// has its top edge on the parent's top edge. Because the two anchors coincide, the size delta is
// the element's actual size.
RectTransform* Placed(GameObject* go, Place place) {
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(place.anchor, place.anchor);
    rt->SetPivot(place.anchor);
    rt->SetSizeDelta(place.size);
    rt->SetAnchoredPosition(place.position);
    return rt;
}

}  // namespace

// Samples `coverage` over the square, with u growing to the right and v downward, and stores the
// result as the alpha of a white picture. Functions that return a bool work as well, counting as 0
// or 1.
std::shared_ptr<Texture> Picture(int side, const std::function<float(float u, float v)>& coverage) {
    // Filling with 255 makes every pixel white; only the fourth byte of each is overwritten below.
    std::vector<uint8_t> rgba(static_cast<size_t>(side * side * 4), 255);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Four samples per pixel smooth the edges.
            float a = 0.0f;
            for (int s = 0; s < 4; ++s) {
                // Samples sit at a quarter and three quarters of the pixel: `s % 2` picks the
                // column and `s / 2` the row. In a picture 64 wide, the first sample of column 0
                // is at u = -0.992.
                float u = (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s % 2)) /
                              static_cast<float>(side) * 2.0f -
                          1.0f;
                float v = (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s / 2)) /
                              static_cast<float>(side) * 2.0f -
                          1.0f;
                // Each sample adds at most a quarter, so the sum stays within 0 to 1 and fits a
                // byte once scaled. A pixel with two of its four samples inside a shape gets 0.5,
                // stored as 127.
                a += 0.25f * std::clamp(coverage(u, v), 0.0f, 1.0f);
            }
            rgba[static_cast<size_t>((y * side + x) * 4 + 3)] = static_cast<uint8_t>(a * 255.0f);
        }
    }
    return Texture::FromPixels(side, side, std::move(rgba));
}

void ScaleAsLaidOut(Canvas& canvas) {
    // A wider phone or a squarer tablet or window only adds room at the sides or above and
    // below, so no panel runs into another.
    canvas.SetScaleMode(CanvasScaleMode::ExpandToScreen);
    canvas.SetReferenceResolution(kReference);
}

GameObject* MakeCanvas(std::string name, int sortingOrder, GameObject* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    auto* canvas = go->AddComponent<Canvas>();
    ScaleAsLaidOut(*canvas);
    canvas->SetSortingOrder(sortingOrder);
    go->AddComponent<RectTransform>()->Stretch();
    return go;
}

GameObject* Rect(std::string name, GameObject* parent, Place place) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    Placed(go, place);
    return go;
}

GameObject* Fill(std::string name, GameObject* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->AddComponent<RectTransform>()->Stretch();
    return go;
}

Image* Panel(std::string name, GameObject* parent, Place place, Color color,
             std::shared_ptr<Texture> texture) {
    GameObject* go = Rect(std::move(name), parent, place);
    auto* image = go->AddComponent<Image>();
    image->SetColor(color);
    // Plain panels and buttons have softly rounded corners; pictures keep their own shape.
    if (!texture) image->SetCornerRadius(kCornerRadius);
    // Moving the texture empties the pointer, so this has to come after the test for a missing
    // one.
    image->SetTexture(std::move(texture));
    return image;
}

Text* Label(std::string name, GameObject* parent, Place place, std::string text, int fontSize,
            Color color, TextAnchor align, bool bold) {
    GameObject* go = Rect(std::move(name), parent, place);
    auto* t = go->AddComponent<Text>();
    t->SetText(std::move(text));
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(align);
    if (bold) t->SetFontStyle(FontStyle::Bold);
    // Text wider than its place continues on another line, so the place needs the height for it.
    t->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    return t;
}

Button* MakeButton(std::string name, GameObject* parent, Place place, std::string caption,
                   Color color, std::function<void()> onClick, int fontSize) {
    Image* face = Panel(std::move(name), parent, place, color);
    auto* button = face->GetGameObject()->AddComponent<Button>();
    button->SetTargetGraphic(face);
    // An empty handler is not registered, since calling an empty std::function throws.
    if (onClick) button->OnClick().AddListener(std::move(onClick));
    // Without a caption no label child is made, which leaves the face free for other content.
    if (!caption.empty()) {
        GameObject* label = Fill("Label", face->GetGameObject());
        auto* t = label->AddComponent<Text>();
        t->SetText(std::move(caption));
        t->SetFontSize(fontSize);
        t->SetAlignment(TextAnchor::MiddleCenter);
        t->SetFontStyle(FontStyle::Bold);
    }
    return button;
}

// Makes a shade over the whole parent with a titled card in its middle. The caller gets two
// objects: the returned card, to put content in, and the root through `layer`, to show or hide the
// whole. `layer` is written unconditionally and must not be null.
GameObject* Card(GameObject* canvas, const std::string& name, Vector2 size,
                 const std::string& title, Color titleColor, GameObject** layer, Color cardColor) {
    GameObject* root = Fill(name, canvas);
    root->AddComponent<Image>()->SetColor(palette::kShade);
    Image* card = Panel("Card", root, {kCenter, {}, size}, cardColor);
    Image* band =
        Panel("Title Band", card->GetGameObject(), {kTop, {}, {size.x, 120.0f}}, titleColor);
    Label("Title", band->GetGameObject(), {kCenter, {}, {size.x - 40.0f, 110.0f}}, title, 60,
          palette::kText, TextAnchor::MiddleCenter, true);
    // The card starts hidden, and it is the root that has to be switched on, not the returned card
    // inside it.
    root->SetActive(false);
    *layer = root;
    return card->GetGameObject();
}

Image* FillBar(std::string name, GameObject* parent, Place place, Color color, FillMethod method,
               int origin) {
    Image* bar = Panel(std::move(name), parent, place, color);
    bar->SetType(ImageType::Filled);
    bar->SetCornerRadius(0.0f);  // square whether part or all of it is drawn
    bar->SetFillMethod(method);
    bar->SetFillOrigin(origin);
    // A bar only displays a value, so it must not catch presses meant for a control beneath it.
    bar->SetRaycastTarget(false);
    return bar;
}

std::shared_ptr<Texture> Disc() {
    static auto t = Picture(96, [](float u, float v) { return u * u + v * v <= 1.0f; });
    return t;
}

std::shared_ptr<Texture> Ring() {
    static auto t = Picture(96, [](float u, float v) {
        // Comparing squared distances saves the square root. The band runs from 0.72 to 1 of the
        // radius, about 13 pixels of the 48.
        const float d = u * u + v * v;
        return d <= 1.0f && d >= 0.72f * 0.72f;
    });
    return t;
}

std::shared_ptr<Texture> Star() {
    // Ten corners, alternating between the points and the notches, the top point first.
    static const auto corners = [] {
        // Corner i lies at i times 36 degrees, clockwise from the top. Corner 0 is (0, -0.96), and
        // corner 1, a notch, is about (0.25, -0.34). The list must be ready before the picture
        // below, whose function reads it while painting.
        std::vector<Vector2> c;
        for (int i = 0; i < 10; ++i) {
            float r = i % 2 == 0 ? 0.96f : 0.42f;
            float a = static_cast<float>(i) * kPi / 5.0f;
            // Rows run top to bottom, so up on screen is -v.
            c.push_back({r * std::sin(a), -r * std::cos(a)});
        }
        return c;
    }();
    static auto t = Picture(128, [](float u, float v) {
        bool inside = false;
        // Counts the edges crossed by a line running right from the point; an odd count means
        // inside. `j` trails `i` by one and starts at the last corner, which closes the outline.
        // From the centre only the edge between corners 2 and 3 is crossed, at u of about 0.56, so
        // the centre is inside.
        for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Vector2 &a = corners[i], &b = corners[j];
            // The first test passes only edges whose ends lie on different sides of v, so `b.y -
            // a.y` cannot be zero in the division after it.
            if ((a.y > v) != (b.y > v) && u < (b.x - a.x) * (v - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside;
    });
    return t;
}

std::shared_ptr<Texture> Arrow() {
    // The base is at u = -0.8 with a half height of 0.88, narrowing to a tip at 0.8. Beyond the
    // tip the limit turns negative and nothing matches, so no second bound on u is needed.
    static auto t = Picture(
        64, [](float u, float v) { return u >= -0.8f && std::fabs(v) <= (0.8f - u) * 0.55f; });
    return t;
}

std::shared_ptr<Texture> ArrowLeft() {
    // The right arrow with the sign of u turned round: the base is at 0.8 and the tip at -0.8.
    static auto t = Picture(
        64, [](float u, float v) { return u <= 0.8f && std::fabs(v) <= (0.8f + u) * 0.55f; });
    return t;
}

std::shared_ptr<Texture> ArrowUp() {
    // Since v grows downward, the base at v = 0.8 is the lower edge and the tip at -0.8 points up.
    static auto t = Picture(
        64, [](float u, float v) { return v <= 0.8f && std::fabs(u) <= (0.8f + v) * 0.55f; });
    return t;
}

std::shared_ptr<Texture> ArrowDown() {
    // Rows run top to bottom, so a larger v is lower on screen.
    static auto t = Picture(
        64, [](float u, float v) { return v >= -0.8f && std::fabs(u) <= (0.8f - v) * 0.55f; });
    return t;
}

}  // namespace bv::scenes::ui
