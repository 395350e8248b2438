#include "client/sdl_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/sdl_events.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/play_area.h"
#include "platform/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace bv::client {
namespace {

float AxisIn(const std::vector<InputEvent>& events, const std::string& name, float otherwise) {
    float v = otherwise;
    for (const InputEvent& e : events) {
        if (e.type == InputEventType::Axis && e.axis == name) v = e.value;
    }
    return v;
}

TEST(InputMappingTest, KeysMapToTheEngineCodes) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode ours;
    } cases[] = {{SDLK_ESCAPE, KeyCode::Escape},
                 {SDLK_AC_BACK, KeyCode::Escape},
                 {SDLK_g, KeyCode::G},
                 {SDLK_a, KeyCode::A},
                 {SDLK_z, KeyCode::Z},
                 {SDLK_5, KeyCode::Alpha5},
                 {SDLK_UP, KeyCode::UpArrow},
                 {SDLK_LEFT, KeyCode::LeftArrow},
                 {SDLK_F12, KeyCode::F12},
                 {SDLK_SPACE, KeyCode::Space},
                 {SDLK_KP_ENTER, KeyCode::Return},
                 {SDLK_CAPSLOCK, KeyCode::None}};
    for (const Case& c : cases) EXPECT_EQ(MapKey(c.sdl), c.ours) << SDL_GetKeyName(c.sdl);
    EXPECT_EQ(static_cast<int>(MapKey(SDLK_ESCAPE)), 27);
}

TEST(InputMappingTest, HeldKeysBecomeAxesAndOnlyChangesAreSent) {
    SdlInput in;
    std::vector<InputEvent> ev;
    in.Handle(KeyEvent(SDLK_RIGHT, true), 1.0f, {});
    in.Handle(KeyEvent(SDLK_w, true), 1.0f, {});
    in.Handle(KeyEvent(SDLK_SPACE, true), 1.0f, {});
    in.EndOfEvents();
    in.Poll(ev);
    EXPECT_FLOAT_EQ(AxisIn(ev, "Horizontal", -9), 1.0f);
    EXPECT_FLOAT_EQ(AxisIn(ev, "Vertical", -9), 1.0f);
    EXPECT_FLOAT_EQ(AxisIn(ev, "Fire1", -9), 1.0f);
    // Opposite keys cancel; nothing new is sent for axes that did not move.
    ev.clear();
    in.Handle(KeyEvent(SDLK_a, true), 1.0f, {});
    in.EndOfEvents();
    in.Poll(ev);
    EXPECT_FLOAT_EQ(AxisIn(ev, "Horizontal", -9), 0.0f);
    EXPECT_FLOAT_EQ(AxisIn(ev, "Vertical", -9), -9);
    // Throttle keys say which way the throttle is pushed; releasing them sends 0 once.
    ev.clear();
    in.Handle(KeyEvent(SDLK_r, true), 1.0f, {});
    in.EndOfEvents();
    in.Poll(ev);
    EXPECT_FLOAT_EQ(AxisIn(ev, "Throttle", -9), 1.0f);
    ev.clear();
    in.EndOfEvents();
    in.Poll(ev);
    EXPECT_FLOAT_EQ(AxisIn(ev, "Throttle", -9), -9);
    in.Handle(KeyEvent(SDLK_r, false), 1.0f, {});
    in.EndOfEvents();
    in.Poll(ev);
    EXPECT_FLOAT_EQ(AxisIn(ev, "Throttle", -9), 0.0f);
    EXPECT_FLOAT_EQ(in.ThrottlePush(), 0.0f);
}

TEST(InputMappingTest, MouseIsFingerZeroAndAClickOnTheUiDoesNotFire) {
    SdlInput in;
    std::vector<InputEvent> ev;
    auto overUi = [](Vector2 p) { return p.x < 100; };
    in.Handle(LeftButtonEvent(true, 40, 30), 2.0f, overUi);  // high-DPI: window points are 2 pixels
    in.EndOfEvents();
    in.Poll(ev);
    ASSERT_FALSE(ev.empty());
    bool touched = false;
    for (const InputEvent& e : ev) {
        if (e.type == InputEventType::TouchDown) {
            touched = true;
            EXPECT_EQ(e.fingerId, 0);
            EXPECT_EQ(e.position, (Vector2{80, 60}));
        }
        if (e.type == InputEventType::KeyDown) {
            EXPECT_EQ(e.key, KeyCode::Mouse0);
        }
    }
    EXPECT_TRUE(touched);
    EXPECT_FLOAT_EQ(AxisIn(ev, "Fire1", 0.0f), 0.0f);
    ev.clear();
    in.Handle(LeftButtonEvent(false, 40, 30), 2.0f, overUi);
    in.Handle(LeftButtonEvent(true, 400, 30), 1.0f, overUi);
    in.EndOfEvents();
    in.Poll(ev);
    EXPECT_FLOAT_EQ(AxisIn(ev, "Fire1", 0.0f), 1.0f);
    // Losing focus lets everything go.
    ev.clear();
    in.ReleaseHeld();
    in.Poll(ev);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].type, InputEventType::TouchCancel);
}

// Dragging an on-screen control (the joystick, the throttle) with the mouse works it as a
// finger would and turns nothing; the same movement off the UI, or with no button held, yaws.
TEST(InputMappingTest, MouseDraggingAControlDoesNotYaw) {
    SdlInput in;
    auto overUi = [](Vector2 p) { return p.x < 100; };
    auto yawAfterMove = [&](bool down, int x) {
        if (down) in.Handle(LeftButtonEvent(true, x, 30), 1.0f, overUi);
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = x + 40;
        move.motion.y = 30;
        move.motion.xrel = 40;
        in.Handle(move, 1.0f, overUi);
        in.EndOfEvents();
        if (down) in.Handle(LeftButtonEvent(false, x + 40, 30), 1.0f, overUi);
        std::vector<InputEvent> ev;
        in.Poll(ev);
        in.EndOfEvents();  // the next frame, still
        return AxisIn(ev, "Mouse X", 0.0f);
    };
    EXPECT_FLOAT_EQ(yawAfterMove(true, 20), 0.0f) << "on the UI";
    EXPECT_FLOAT_EQ(yawAfterMove(true, 400), 1.0f) << "off the UI";
    EXPECT_FLOAT_EQ(yawAfterMove(false, 20), 1.0f) << "no button held";
}

// A virtual controller plugged in after the start: its sticks and triggers drive the axes,
// A fires, B and Start are the back key, and unplugging it lets everything go.
TEST(InputMappingTest, HotPluggedControllerDrivesTheAxesAndButtons) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    SdlInput in;
    in.OpenControllers();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) GTEST_SKIP() << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr);
    std::vector<InputEvent> ev;
    auto pump = [&] {
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) in.Handle(e, 1.0f, {});
        in.EndOfEvents();
        in.Poll(ev);
    };
    pump();
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 32767);  // pulled back
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 3000);  // inside the dead zone
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    ev.clear();
    pump();
    EXPECT_FLOAT_EQ(AxisIn(ev, "Horizontal", -9), -1.0f);
    EXPECT_FLOAT_EQ(AxisIn(ev, "Vertical", -9), -1.0f) << "pulled back reads as the down keys";
    EXPECT_FLOAT_EQ(AxisIn(ev, "Mouse X", 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(AxisIn(ev, "Throttle", -9), 1.0f);
    EXPECT_FLOAT_EQ(AxisIn(ev, "Fire1", -9), 1.0f);
    bool back = false;
    for (const InputEvent& e : ev)
        back |= e.type == InputEventType::KeyDown && e.key == KeyCode::Escape;
    EXPECT_TRUE(back) << "Start is the back key";

    ev.clear();
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_FLOAT_EQ(AxisIn(ev, "Horizontal", -9), 0.0f);
    EXPECT_FLOAT_EQ(AxisIn(ev, "Throttle", -9), 0.0f);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Two buttons side by side on a canvas, worked with only the keyboard or a controller.
class InputSelectionTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas_ = GameObject::Create("Canvas");
        canvas_->AddComponent<Canvas>();
        GameObject* canvas = canvas_;
        for (float x : {-300.0f, 300.0f}) {
            const std::string name = x < 0 ? "Left" : "Right";
            GameObject* go = GameObject::Create(name, canvas);
            auto* rt = go->AddComponent<RectTransform>();
            rt->SetSizeDelta({200, 100});
            rt->SetAnchoredPosition({x, 0});
            go->AddComponent<Image>();
            go->AddComponent<bv::Button>()->OnClick().AddListener(
                [this, name] { clicks_.push_back(name); });
        }
    }
    UiSystem& Ui() { return *engine_->GetSystem<UiSystem>(); }
    std::string SelectedName() { return Ui().Selected() ? Ui().Selected()->Name() : "(none)"; }
    /// Feeds events and returns what reached the game this frame.
    std::vector<InputEvent> Feed(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) in_.Handle(e, 1.0f, {});
        in_.EndOfEvents();
        std::vector<InputEvent> out;
        in_.Poll(out);
        return out;
    }
    static bool HasKey(const std::vector<InputEvent>& ev, KeyCode k) {
        for (const InputEvent& e : ev) {
            if ((e.type == InputEventType::KeyDown || e.type == InputEventType::KeyUp) &&
                e.key == k)
                return true;
        }
        return false;
    }

    GameObject* canvas_ = nullptr;
    SdlInput in_;
    std::vector<std::string> clicks_;
};

TEST_F(InputSelectionTest, TabAndDPadMoveTheSelectionEnterAndAPressIt) {
    // Nothing selected: Enter is a plain key and A is "Fire1".
    std::vector<InputEvent> ev = Feed({KeyEvent(SDLK_RETURN, true), KeyEvent(SDLK_RETURN, false)});
    EXPECT_TRUE(HasKey(ev, KeyCode::Return));
    ev = Feed({PadEvent(SDL_CONTROLLER_BUTTON_A, true)});
    EXPECT_FLOAT_EQ(AxisIn(ev, "Fire1", -9), 1.0f);
    Feed({PadEvent(SDL_CONTROLLER_BUTTON_A, false)});

    SDL_Event shiftTab = KeyEvent(SDLK_TAB, true);
    shiftTab.key.keysym.mod = KMOD_LSHIFT;
    ev = Feed({KeyEvent(SDLK_TAB, true), KeyEvent(SDLK_TAB, false)});
    EXPECT_EQ(SelectedName(), "Left");
    EXPECT_FALSE(HasKey(ev, KeyCode::Tab));
    Feed({KeyEvent(SDLK_TAB, true), KeyEvent(SDLK_TAB, false)});
    EXPECT_EQ(SelectedName(), "Right");
    Feed({shiftTab, KeyEvent(SDLK_TAB, false)});
    EXPECT_EQ(SelectedName(), "Left");
    // The D-pad moves the selection and flies nothing; so do the arrows on a screen with no
    // play area.
    ev = Feed({PadEvent(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true)});
    EXPECT_EQ(SelectedName(), "Right");
    EXPECT_TRUE(ev.empty());
    Feed({PadEvent(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false)});
    ev = Feed({KeyEvent(SDLK_LEFT, true)});
    EXPECT_EQ(SelectedName(), "Left");
    EXPECT_TRUE(ev.empty());
    Feed({KeyEvent(SDLK_LEFT, false)});
    Feed({KeyEvent(SDLK_RIGHT, true), KeyEvent(SDLK_RIGHT, false)});
    EXPECT_EQ(SelectedName(), "Right");

    // Enter holds the button down until it is let go, then clicks it once.
    ev = Feed({KeyEvent(SDLK_RETURN, true)});
    EXPECT_FALSE(HasKey(ev, KeyCode::Return));
    EXPECT_TRUE(Ui().Selected()->GetComponent<bv::Button>()->IsPressed());
    EXPECT_TRUE(clicks_.empty());
    Feed({KeyEvent(SDLK_RETURN, false)});
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Right"}));
    // A with something selected clicks and does not fire.
    ev = Feed({PadEvent(SDL_CONTROLLER_BUTTON_A, true), PadEvent(SDL_CONTROLLER_BUTTON_A, false)});
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Right", "Right"}));
    EXPECT_FLOAT_EQ(AxisIn(ev, "Fire1", 0.0f), 0.0f);
    EXPECT_FALSE(HasKey(ev, KeyCode::Space));

    // Held through losing focus: let go without a click.
    Feed({PadEvent(SDL_CONTROLLER_BUTTON_A, true)});
    in_.ReleaseHeld();
    EXPECT_EQ(Ui().PressCount(), 0);
    Feed({PadEvent(SDL_CONTROLLER_BUTTON_A, false)});
    EXPECT_EQ(clicks_.size(), 2u);

    // A went down as "Fire1" while nothing was selected: its release still ends the firing,
    // even though a button was selected meanwhile.
    Ui().ClearSelection();
    Feed({PadEvent(SDL_CONTROLLER_BUTTON_A, true)});
    Feed({PadEvent(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)});
    EXPECT_EQ(SelectedName(), "Left");
    ev = Feed({PadEvent(SDL_CONTROLLER_BUTTON_A, false)});
    EXPECT_FLOAT_EQ(AxisIn(ev, "Fire1", -9), 0.0f);
    EXPECT_EQ(clicks_.size(), 2u);
}

// The two buttons as a flight HUD: the arrows fly. A confirmation comes up over it (as the
// back key brings up the game's), its safe answer selected at once; there the arrows move
// the selection, but an arrow held since before the panel keeps flying until it is let go.
// When the panel goes the arrows fly again and nothing is left selected (A is "Fire1").
TEST_F(InputSelectionTest, ArrowsFlyOverThePlayAreaAndWorkTheSelectionOnAPanel) {
    canvas_->AddComponent<PlayArea>();
    auto& source = engine_->GetOrAddSystem<InputSystem>().AddSource<SdlInput>();
    auto frame = [&](std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) source.Handle(e, 1.0f, {});
        source.EndOfEvents();
        Frames(1);
    };
    frame({KeyEvent(SDLK_UP, true)});
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_EQ(SelectedName(), "(none)");

    GameObject* panels = GameObject::Create("Panels");
    panels->AddComponent<Canvas>()->SetSortingOrder(10);
    GameObject* quit = GameObject::Create("Quit", panels);
    quit->AddComponent<Image>();  // the shade
    for (const char* name : {"Yes", "No"}) {
        GameObject* b = GameObject::Create(name, quit);
        auto* rt = b->AddComponent<RectTransform>();
        rt->SetSizeDelta({200, 100});
        rt->SetAnchoredPosition({name[0] == 'Y' ? -170.0f : 170.0f, 0});
        b->AddComponent<Image>();
        auto* button = b->AddComponent<bv::Button>();
        button->OnClick().AddListener([this, name, quit] {
            clicks_.push_back(name);
            quit->SetActive(false);
        });
        button->SetFirstSelected(name[0] == 'N');
    }
    frame({});
    EXPECT_EQ(SelectedName(), "No");
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f) << "the held arrow still flies";
    frame({KeyEvent(SDLK_UP, false)});
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    frame({KeyEvent(SDLK_LEFT, true), KeyEvent(SDLK_LEFT, false)});
    EXPECT_EQ(SelectedName(), "Yes");
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    frame({KeyEvent(SDLK_RIGHT, true), KeyEvent(SDLK_RIGHT, false)});
    frame({KeyEvent(SDLK_RETURN, true), KeyEvent(SDLK_RETURN, false)});
    EXPECT_EQ(clicks_, std::vector<std::string>{"No"});

    frame({});
    EXPECT_EQ(SelectedName(), "(none)");
    frame({KeyEvent(SDLK_LEFT, true)});
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    EXPECT_EQ(SelectedName(), "(none)");
}

}  // namespace
}  // namespace bv::client
