#pragma once
// A headless engine with one screen-sized canvas and buttons that count their clicks.

#include <string>
#include <vector>

#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace bv::test {

// The canvas matches the default 1920x1080 screen, so one canvas unit is one pixel and a
// control at anchored (x, y) is centred on screen point (960 + x, 540 - y).
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas_ = MakeCanvas("Canvas", 0);
    }
    void TearDown() override {
        Screen::SetSize(1920, 1080);
        EngineTest::TearDown();
    }

    GameObject* MakeCanvas(std::string name, int order) {
        GameObject* go = GameObject::Create(std::move(name));
        go->AddComponent<Canvas>()->SetSortingOrder(order);
        return go;
    }
    static RectTransform* Place(GameObject* go, Vector2 pos, Vector2 size) {
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    /// A 200x100 button centred at `pos` that counts its clicks.
    GameObject* MakeButton(std::string name, GameObject* parent, Vector2 pos = {}) {
        GameObject* go = GameObject::Create(name, parent);
        Place(go, pos, {200, 100});
        go->AddComponent<Image>();
        go->AddComponent<Button>()->OnClick().AddListener(
            [this, name] { clicks_.push_back(name); });
        return go;
    }
    UiSystem& Ui() { return *engine_->GetSystem<UiSystem>(); }
    void Tap(Vector2 p) {
        Ui().PointerDown(1, p);
        Ui().PointerUp(1, p);
    }

    GameObject* canvas_ = nullptr;
    std::vector<std::string> clicks_;
};

}  // namespace bv::test
