// The in-flight display, laid out like a landscape mobile arcade game at 1920x1080: fuel
// and the clock along the top with the banner under them, the altitude and speed meters on
// the left edge, the stick and the yaw buttons bottom left, the throttle and the brake
// bottom right, and the minimap top right.

#include <string>

#include "cutscenes/cutscene_names.h"
#include "mission/box_carrier.h"
#include "mission/brake_hold.h"
#include "mission/game_manager.h"
#include "mission/game_speed_display.h"
#include "mission/opponent_marker.h"
#include "platform/aircraft/pilot_input.h"
#include "platform/input/tilt_steering.h"
#include "platform/ui/animated_text.h"
#include "platform/ui/caption_follows_image.h"
#include "platform/ui/hold_axis.h"
#include "platform/ui/play_area.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/virtual_joystick.h"
#include "scenes/gameplay_parts.h"
#include "scenes/ui_kit.h"

namespace bv::scenes {
namespace {

using namespace ui;
namespace pal = ui::palette;

Text* Animated(GameObject* parent, Place place, int fontSize) {
    Text* t =
        Label("Message", parent, place, "", fontSize, pal::kText, TextAnchor::MiddleCenter, true);
    t->GetGameObject()->AddComponent<AnimatedText>();
    return t;
}

void TopBar(GameManager& gm, GameObject* hud) {
    // Fuel gauge: a pump badge, the bar and the percentage.
    Image* fuel = Panel("Fuel", hud, {kTopLeft, {36.0f, -28.0f}, {470.0f, 96.0f}}, pal::kPanel);
    Panel("Badge", fuel->GetGameObject(), {kLeft, {12.0f, 0.0f}, {72.0f, 72.0f}}, pal::kAccent,
          Disc());
    Label("Icon", fuel->GetGameObject(), {kLeft, {12.0f, 0.0f}, {72.0f, 72.0f}}, "F", 44,
          pal::kPanel, TextAnchor::MiddleCenter, true);
    Panel("Track", fuel->GetGameObject(), {kLeft, {100.0f, 0.0f}, {250.0f, 30.0f}}, pal::kShade);
    gm.fill_Image =
        FillBar("Fuel Fill", fuel->GetGameObject(), {kLeft, {100.0f, 0.0f}, {250.0f, 30.0f}},
                pal::kGood, FillMethod::Horizontal, Image::kOriginLeft);
    gm.fill_Image->SetColor(Color::White());
    gm.FuelConter =
        Label("Fuel Percent", fuel->GetGameObject(), {kRight, {-14.0f, 0.0f}, {100.0f, 60.0f}},
              "100", 40, pal::kText, TextAnchor::MiddleRight, true);

    // The mission clock.
    Image* clock = Panel("Clock", hud, {kTop, {0.0f, -24.0f}, {300.0f, 80.0f}}, pal::kPanel);
    gm.timer_txt = Label("Time", clock->GetGameObject(), {kCenter, {}, {280.0f, 70.0f}}, "0.00", 46,
                         pal::kText, TextAnchor::MiddleCenter, true);

    // Distance to the other aircraft left of the clock and the target's health right of it,
    // shown by the escort and chase levels.
    Image* dist = Panel("Distance", hud, {kTop, {-291.0f, -24.0f}, {250.0f, 80.0f}}, pal::kPanel);
    Label("Label", dist->GetGameObject(), {kTop, {0.0f, -1.0f}, {230.0f, 32.0f}}, "DISTANCE", 24,
          pal::kDim, TextAnchor::MiddleCenter, true);
    Label("Value", dist->GetGameObject(), {kBottom, {0.0f, 1.0f}, {230.0f, 48.0f}}, "00", 38,
          pal::kText, TextAnchor::MiddleCenter, true);
    dist->GetGameObject()->SetActive(false);
    gm.DistanceText = dist->GetGameObject();

    Image* health =
        Panel("Health Bar", hud, {kTop, {376.0f, -34.0f}, {420.0f, 60.0f}}, pal::kShade);
    FillBar("Fill", health->GetGameObject(), {kCenter, {}, {410.0f, 48.0f}}, pal::kBad,
            FillMethod::Horizontal, Image::kOriginLeft);
    Label("Value", health->GetGameObject(), {kCenter, {}, {410.0f, 54.0f}}, "100", 30, pal::kText,
          TextAnchor::MiddleCenter, true);
    health->GetGameObject()->SetActive(false);
    gm.HealthBar = health->GetGameObject();

    // The instruction banner: child 0 the animated line, child 1 holds the indicator.
    Image* banner =
        Panel("Instruction", hud, {kTop, {0.0f, -132.0f}, {1180.0f, 96.0f}}, pal::kPanelLight);
    Animated(banner->GetGameObject(), {kCenter, {30.0f, 0.0f}, {1060.0f, 90.0f}}, 38);
    GameObject* indicator =
        Rect("Indicator", banner->GetGameObject(), {kLeft, {16.0f, 0.0f}, {64.0f, 64.0f}});
    Panel("Pointer", indicator, {kCenter, {}, {56.0f, 56.0f}}, pal::kAccent, Arrow());
    banner->GetGameObject()->SetActive(false);
    gm.InstructionText = banner->GetGameObject();

    // The mission banner: a press on the objective button shows what this mission asks, and a
    // tap on the banner answers with a click.
    Button* next = MakeButton("NextMissionDescription", hud,
                              {kTop, {0.0f, -240.0f}, {1000.0f, 80.0f}}, "", pal::kPanel, [] {
                                  if (GameManager* g = GameManager::Instance.Get()) {
                                      g->NextMissionDescription();
                                  }
                              });
    Animated(next->GetGameObject(), {kCenter, {}, {960.0f, 76.0f}}, 34);
    next->GetGameObject()->SetActive(false);
    gm.NextMissionDescriptions = next->GetGameObject();
    MakeButton(
        "SetNextMissionText", hud, {kTopRight, {-490.0f, -362.0f}, {100.0f, 110.0f}}, "?",
        pal::kPanel,
        [] {
            GameManager* g = GameManager::Instance.Get();
            if (!g) return;
            const size_t index = static_cast<size_t>(g->GetCurrentLevelNumber() - 1);
            if (index < g->MissionDescriptions.size()) {
                g->play_click();
                g->SetNextMissionText(g->MissionDescriptions[index]);
            }
        },
        48);

    MakeButton(
        "Pause_Resume", hud, {kTopRight, {-36.0f, -362.0f}, {110.0f, 110.0f}}, "II", pal::kPanel,
        [] {
            if (GameManager* g = GameManager::Instance.Get()) {
                g->play_click();
                g->Pause_Resume();
            }
        },
        52);

    // Game speed, in a row left of the pause button.
    struct Speed {
        const char* name;
        const char* caption;
        void (GameManager::*set)();
    };
    const Speed speeds[] = {{"time_0", "1x", &GameManager::time_0},
                            {"time_1", "1.5x", &GameManager::time_1},
                            {"time_2", "2x", &GameManager::time_2}};
    float x = -380.0f;
    auto* display = hud->AddComponent<GameSpeedDisplay>();
    display->plain = pal::kPanel;
    display->lit = pal::kSky;
    size_t i = 0;
    for (const Speed& speed : speeds) {
        Button* b = MakeButton(
            speed.name, hud, {kTopRight, {x, -362.0f}, {100.0f, 110.0f}}, speed.caption,
            pal::kPanel,
            [set = speed.set] {
                if (GameManager* g = GameManager::Instance.Get()) {
                    g->play_click();
                    (g->*set)();
                }
            },
            32);
        display->buttons[i++] = b->GetGameObject()->GetComponent<Image>();
        x += 110.0f;
    }
}

/// One vertical meter with its sliding tag; the tag's local position follows the mission's
/// marker rule, so the track spans exactly the marker's travel.
void Meter(GameObject* parent, const char* name, float x, float bottom, float top, Color color,
           Ref<Image>& fill, Ref<GameObject>& tag, Ref<Text>& value, const char* caption) {
    float height = top - bottom;
    float centre = (top + bottom) * 0.5f;
    Panel(std::string(name) + " Track", parent, {kCenter, {x, centre}, {26.0f, height}},
          pal::kShade);
    fill = FillBar(std::string(name) + " Fill", parent, {kCenter, {x, centre}, {26.0f, height}},
                   color, FillMethod::Vertical, Image::kOriginBottom);
    fill->SetFillAmount(0.0f);
    Label(std::string(name) + " Caption", parent, {kCenter, {x, 222.0f}, {130.0f, 40.0f}}, caption,
          28, pal::kDim, TextAnchor::MiddleCenter, true);
    Image* t = Panel(std::string(name) + " Tag", parent, {kCenter, {x, bottom}, {118.0f, 46.0f}},
                     pal::kPanelLight);
    value = Label("Value", t->GetGameObject(), {kCenter, {}, {110.0f, 44.0f}}, "00", 32, pal::kText,
                  TextAnchor::MiddleCenter, true);
    tag = t->GetGameObject();
}

void Meters(GameManager& gm, GameObject* hud) {
    // Under the fuel gauge, hung from the top: on a tall (portrait) screen it stays with the
    // top bar instead of floating in the middle.
    Image* back = Panel("Flight Meters", hud, {kTopLeft, {30.0f, -160.0f}, {300.0f, 460.0f}},
                        Color::Rgb8(16, 28, 48, 120));
    GameObject* m = back->GetGameObject();
    // Altitude marker y = altitude / 2.9 - 170 over 0..1000; speed y = speed * 1.75 - 170
    // over 0..210 (the bar is full from there).
    Meter(m, "Altitude", -70.0f, -170.0f, 1000.0f / 2.9f - 170.0f, pal::kSky, gm.AltiTudeFillImg,
          gm.AltiTag, gm.Altitude, "ALT");
    Meter(m, "Speed", 70.0f, -170.0f, 210.0f * 1.75f - 170.0f, pal::kAccent, gm.SpeedFillImg,
          gm.SpeedTag, gm.SpeedText, "SPD");
}

GameObject* YawButtons(GameObject* layer, float x) {
    GameObject* yaw = Rect("Yaw", layer, {kBottomLeft, {x, 60.0f}, {330.0f, 130.0f}});
    for (int side : {-1, 1}) {
        Button* b = MakeButton(side < 0 ? "Yaw Left" : "Yaw Right", yaw,
                               {side < 0 ? kLeft : kRight, {}, {150.0f, 120.0f}},
                               side < 0 ? "<" : ">", pal::kPanel, nullptr, 60);
        auto* hold = b->GetGameObject()->AddComponent<HoldAxis>();
        hold->axis = std::string(PilotInput::kYawAxis);
        hold->value = static_cast<float>(side);
    }
    return yaw;
}

void Controls(GameManager& gm, GameObject* hud) {
    GameObject* joy = Fill("JoyStick Controls", hud);
    Image* base = Panel("Joystick", joy, {kBottomLeft, {70.0f, 50.0f}, {320.0f, 320.0f}},
                        pal::kPanel, Disc());
    Image* knob =
        Panel("Knob", base->GetGameObject(), {kCenter, {}, {130.0f, 130.0f}}, pal::kAccent, Disc());
    knob->SetRaycastTarget(false);
    auto* stick = base->GetGameObject()->AddComponent<VirtualJoystick>();
    stick->knob = knob->GetGameObject();
    YawButtons(joy, 430.0f);
    gm.JoyStickControls = joy;
    gm.joy_stick = base->GetGameObject();

    GameObject* tilt = Fill("Tilt Controls", hud);
    tilt->AddComponent<TiltSteering>();
    Image* hint =
        Panel("Tilt Hint", tilt, {kBottomLeft, {70.0f, 200.0f}, {330.0f, 90.0f}}, pal::kPanel);
    Label("Label", hint->GetGameObject(), {kCenter, {}, {320.0f, 80.0f}}, "TILT TO STEER", 32,
          pal::kText, TextAnchor::MiddleCenter, true);
    YawButtons(tilt, 70.0f);
    tilt->SetActive(false);
    gm.TiltControls = tilt;

    // Throttle slider bottom right, brake beside it.
    Image* track =
        Panel("Throttle", hud, {kBottomRight, {-60.0f, 60.0f}, {130.0f, 440.0f}}, pal::kPanel);
    GameObject* handleArea = Fill("Handle Area", track->GetGameObject());
    Image* handle = Panel("Handle", handleArea, {kCenter, {}, {0.0f, 0.0f}}, pal::kAccent);
    handle->SetRaycastTarget(false);
    auto* handleRect = handle->GetGameObject()->GetComponent<RectTransform>();
    handleRect->SetSizeDelta({-16.0f, 0.0f});
    auto* slider = track->GetGameObject()->AddComponent<Scrollbar>();
    slider->SetDirection(ScrollbarDirection::BottomToTop);
    slider->SetSize(0.16f);
    slider->SetHandleRect(handleRect);
    slider->SetValue(0.0f);
    // Light on a dark chip: over the sky a grey caption could not be read.
    Image* chip = Panel("Caption Chip", track->GetGameObject(),
                        {kTop, {0.0f, 48.0f}, {190.0f, 44.0f}}, pal::kPanel);
    chip->SetRaycastTarget(false);
    Label("Caption", chip->GetGameObject(), {kCenter, {}, {180.0f, 40.0f}}, "THROTTLE", 28,
          pal::kText, TextAnchor::MiddleCenter, true);
    gm.throttle = slider;

    Button* brake =
        MakeButton("breaking_true", hud, {kBottomRight, {-230.0f, 60.0f}, {170.0f, 170.0f}},
                   "BRAKE", pal::kBad, nullptr, 34);
    brake->GetGameObject()->GetComponent<Image>()->SetTexture(Disc());
    auto* hold = brake->GetGameObject()->AddComponent<HoldAxis>();
    hold->axis = std::string(PilotInput::kBrakeAxis);
    brake->GetGameObject()->AddComponent<BrakeHold>();
    gm.Brake_Btn = brake->GetGameObject();

    // The task buttons, drawn and pressable only while a zone allows it: the drop of the
    // cargo levels (revealed by their flood zones) and the water of the rescue levels
    // (revealed by their rescue zones). They sit in the same place; a level has one kind of
    // zone.
    const Place taskPlace{kBottomRight, {-230.0f, 270.0f}, {170.0f, 120.0f}};
    Button* drop = MakeButton("drop_box", hud, taskPlace, "DROP", pal::kGood, DropButtonAction, 36);
    drop->GetGameObject()->AddComponent<CaptionFollowsImage>();
    drop->GetGameObject()->SetTag(cutscenes::kFloodButtonTag);
    gm.box_btn = drop->GetGameObject();
    Button* save =
        MakeButton("shower_play", hud, taskPlace, "WATER", pal::kAccent, SaveButtonAction, 36);
    save->GetGameObject()->AddComponent<CaptionFollowsImage>();
    save->GetGameObject()->SetTag(cutscenes::kSaveButtonTag);
    save->SetEnabled(false);
    save->GetGameObject()->GetComponent<Image>()->SetEnabled(false);

    // Tutorial arrows: at the throttle, at the yaw buttons, at the stick.
    Image* a0 = Panel("Throttle Arrow", hud, {kBottomRight, {-200.0f, 420.0f}, {110.0f, 110.0f}},
                      pal::kAccent, Arrow());
    Image* a1 = Panel("Yaw Arrow", hud, {kBottomLeft, {550.0f, 210.0f}, {110.0f, 110.0f}},
                      pal::kAccent, ArrowDown());
    Image* a2 = Panel("Joystick Arrow", hud, {kBottomLeft, {175.0f, 380.0f}, {110.0f, 110.0f}},
                      pal::kAccent, ArrowDown());
    for (Image* a : {a0, a1, a2}) {
        a->SetRaycastTarget(false);
        a->GetGameObject()->SetActive(false);
    }
    gm.TutorialArrows = {a0->GetGameObject(), a1->GetGameObject(), a2->GetGameObject()};
}

/// The marker over the escorted or chased aircraft: drawn over the controls so it is never
/// hidden, but it takes no touch.
void OpponentMarkers(GameObject* hud) {
    auto* marker = hud->AddComponent<OpponentMarker>();
    GameObject* holder = Rect("Opponent Marker", hud, {kCenter, {}, {120.0f, 120.0f}});
    Image* ring = Panel("Ring", holder, {kCenter, {}, {84.0f, 84.0f}}, pal::kBad, Ring());
    ring->SetRaycastTarget(false);
    Text* label = Label("Distance", holder, {kBottom, {0.0f, -26.0f}, {220.0f, 40.0f}}, "", 30,
                        pal::kText, TextAnchor::MiddleCenter, true);
    label->SetRaycastTarget(false);
    Image* arrow = Panel("Arrow", holder, {kCenter, {}, {44.0f, 44.0f}}, pal::kBad, Arrow());
    arrow->SetRaycastTarget(false);
    arrow->SetEnabled(false);
    holder->SetActive(false);
    marker->screenMarker = holder->GetComponent<RectTransform>();
    marker->distanceLabel = label;
    marker->edgeArrow = arrow;
    marker->arrows = {Arrow(), ArrowLeft(), ArrowUp(), ArrowDown()};
}

}  // namespace

void DropButtonAction() {
    if (GameManager* gm = GameManager::Instance.Get()) gm->drop_box();
}

void SaveButtonAction() {
    if (GameManager* gm = GameManager::Instance.Get()) gm->shower_play();
}

void BuildHud(GameManager& gm, GameObject* canvas) {
    GameObject* hud = Fill("GamePlay", canvas);
    hud->AddComponent<PlayArea>();
    gm.GamePlay = hud;
    TopBar(gm, hud);
    Meters(gm, hud);
    Controls(gm, hud);
    OpponentMarkers(hud);
}

}  // namespace bv::scenes
