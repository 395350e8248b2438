// The garage screen over the turntable: the way back, the coins, the arrows that browse the
// aircraft, what the shown aircraft costs, the buy or select button, the video unlock and
// its offer panel, the zoom and the warning line.

#include <string>

#include "platform/ui/animated_text.h"
#include "platform/ui/image.h"
#include "scenes/cross_promotion.h"
#include "scenes/menu_parts.h"

namespace bv::scenes {
namespace {

using namespace ui;
namespace pal = ui::palette;
namespace look = menu_look;

/// The back button's second step: the main menu comes back, with the chosen aircraft on the
/// turntable behind it as on the menu's first visit.
std::function<void()> ShowMainMenu(Vehicle_selection& vs) {
    return [target = Ref<Vehicle_selection>(&vs)] {
        Vehicle_selection* v = target.Get();
        if (!v) return;
        if (GameObject* menu = v->MainMenuPanel.Get()) menu->SetActive(true);
        if (v->temp >= 0 && v->temp < static_cast<int>(v->cars_in_garage.size())) {
            if (GameObject* car = v->cars_in_garage[static_cast<size_t>(v->temp)].Get())
                car->SetActive(true);
        }
    };
}

void TopBar(Vehicle_selection& vs, GameObject* garage) {
    Band("Top Bar", garage, true, 130.0f);
    Button* back = MakeButton("Back_garage_to_menu", garage,
                              {kTopLeft, {40.0f, -18.0f}, {260.0f, 94.0f}}, "\u2190 BACK",
                              pal::kPanelLight, Do(vs, &Vehicle_selection::Back_garage_to_menu));
    back->OnClick().AddListener(ShowMainMenu(vs));
    Label("Title", garage, {kTopLeft, {330.0f, -18.0f}, {500.0f, 94.0f}}, "HANGAR", 52, pal::kDim,
          TextAnchor::MiddleLeft, true);
    vs.Cash_text = CoinCounter("Cash", garage, {kTopRight, {-40.0f, -18.0f}, {330.0f, 94.0f}});
    vs.car_name = Label("Aircraft Name", garage, {kTop, {0.0f, -150.0f}, {1000.0f, 90.0f}}, "", 72,
                        pal::kText, TextAnchor::MiddleCenter, true);
    vs.car_detail = Label("Aircraft Kind", garage, {kTop, {0.0f, -228.0f}, {1000.0f, 50.0f}}, "",
                          30, pal::kDim, TextAnchor::MiddleCenter, true);
}

void VideoButton(Vehicle_selection& vs, GameObject* garage) {
    Button* video =
        MakeButton("VideoAdStatus true", garage, {kBottom, {560.0f, 56.0f}, {520.0f, 150.0f}}, "",
                   Color::Rgb8(120, 70, 200), Do(vs, &Vehicle_selection::VideoAdStatus, true));
    GameObject* v = video->GetGameObject();
    // A badge with the videos needed, then the progress toward them.
    Panel("Badge", v, {kLeft, {16.0f, 0.0f}, {118.0f, 118.0f}}, Color::Rgb8(70, 30, 140), Disc())
        ->SetRaycastTarget(false);
    vs.VideosToWatch = Label("Videos Needed", v, {kLeft, {16.0f, 14.0f}, {118.0f, 60.0f}}, "10", 44,
                             pal::kText, TextAnchor::MiddleCenter, true);
    Label("Videos Caption", v, {kLeft, {16.0f, -28.0f}, {118.0f, 30.0f}}, "VIDEOS", 20, pal::kDim,
          TextAnchor::MiddleCenter, true);
    Label("Watch", v, {kTopLeft, {150.0f, -14.0f}, {260.0f, 56.0f}}, "WATCH VIDEOS", 30, pal::kText,
          TextAnchor::MiddleLeft, true);
    vs.VideosWatched = Label("Watched", v, {kTopRight, {-18.0f, -14.0f}, {120.0f, 56.0f}}, "0/10",
                             30, pal::kAccent, TextAnchor::MiddleRight, true);
    Panel("Track", v, {kBottomLeft, {150.0f, 30.0f}, {350.0f, 26.0f}}, Color::Rgb8(40, 20, 80))
        ->SetRaycastTarget(false);
    vs.VideosFillImg = FillBar("Progress", v, {kBottomLeft, {150.0f, 30.0f}, {350.0f, 26.0f}},
                               pal::kAccent, FillMethod::Horizontal, Image::kOriginLeft);
    vs.VideosFillImg->SetFillAmount(0.0f);
    vs.VideoAdBtn = v;
}

void BottomBar(Vehicle_selection& vs, GameObject* garage) {
    Band("Bottom Bar", garage, false, 260.0f);
    Image* badge =
        Panel("Price Badge", garage, {kBottom, {-560.0f, 56.0f}, {420.0f, 150.0f}}, pal::kPanel);
    badge->SetRaycastTarget(false);
    Label("Price Caption", badge->GetGameObject(), {kTop, {0.0f, -8.0f}, {400.0f, 44.0f}}, "PRICE",
          28, pal::kDim, TextAnchor::MiddleCenter, true);
    vs.Price_text =
        Label("Price", badge->GetGameObject(), {kBottom, {0.0f, 12.0f}, {400.0f, 90.0f}}, "Free",
              64, pal::kAccent, TextAnchor::MiddleCenter, true);

    // Buy and select share the middle: the lock display shows one of them.
    Button* buy = MakeButton("Purchase_vehical", garage, {kBottom, {0.0f, 66.0f}, {440.0f, 130.0f}},
                             "BUY", pal::kAccent, Do(vs, &Vehicle_selection::Purchase_vehical), 56);
    // Shown exactly while the aircraft is locked, so the way to open it is always in view.
    Label("Unlock Hint", buy->GetGameObject(), {kTop, {0.0f, 60.0f}, {1200.0f, 50.0f}},
          "BUY IT WITH COINS OR WATCH VIDEOS TO UNLOCK IT", 30, pal::kText,
          TextAnchor::MiddleCenter, true);
    vs.buy_button = buy->GetGameObject();
    // Whichever of the two shows is where the keyboard's selection starts in the garage.
    buy->SetFirstSelected(true);
    Button* select =
        MakeButton("garage_to_Level", garage, {kBottom, {0.0f, 66.0f}, {440.0f, 130.0f}}, "SELECT",
                   pal::kGood, Do(vs, &Vehicle_selection::garage_to_Level), 56);
    select->SetFirstSelected(true);
    vs.car_select_button = select->GetGameObject();
    VideoButton(vs, garage);
}

void VideoOffer(Vehicle_selection& vs, GameObject* canvas) {
    GameObject* layer = nullptr;
    GameObject* card = Card(canvas, "VideoAdPanel", {1040.0f, 600.0f}, "UNLOCK WITH VIDEOS",
                            Color::Rgb8(120, 70, 200), &layer, look::kCard);
    Label("Offer", card, {kCenter, {0.0f, 40.0f}, {900.0f, 220.0f}},
          "Every video you watch to the end counts for the whole hangar: 10 videos open the "
          "second aircraft, 20 the third, and so on. Watching never costs coins.",
          38, pal::kText, TextAnchor::MiddleCenter);
    MakeButton("VideoAdStatus false", card, {kBottom, {-200.0f, 50.0f}, {340.0f, 110.0f}}, "CLOSE",
               pal::kPanelLight, Do(vs, &Vehicle_selection::VideoAdStatus, false));
    Button* watch =
        MakeButton("WatchRewardVideoAD", card, {kBottom, {200.0f, 50.0f}, {340.0f, 110.0f}},
                   "WATCH", pal::kGood, Do(vs, &Vehicle_selection::WatchRewardVideoAD));
    watch->OnClick().AddListener(ShowPanel(layer, false));
    watch->SetFirstSelected(true);
    vs.VideoAdPanel = layer;
}

}  // namespace

void BuildGarageScreen(Vehicle_selection& vs, GameObject* canvas) {
    GameObject* garage = Fill("VehicleSelectionPanel", canvas);
    TopBar(vs, garage);
    MakeButton("Previous", garage, {kLeft, {40.0f, 40.0f}, {150.0f, 150.0f}}, "\u2190",
               pal::kPanelLight, Do(vs, &Vehicle_selection::Previous), 90);
    MakeButton("Next", garage, {kRight, {-40.0f, 40.0f}, {150.0f, 150.0f}}, "\u2192",
               pal::kPanelLight, Do(vs, &Vehicle_selection::Next), 90);
    MakeButton("Zoom", garage, {kBottomRight, {-40.0f, 290.0f}, {170.0f, 90.0f}}, "ZOOM",
               pal::kPanelLight, Do(vs, &Vehicle_selection::Zoom), 36);
    BottomBar(vs, garage);
    BannerSlot(garage, {kTopRight, {-40.0f, -150.0f}, {400.0f, 150.0f}}, kGarageBannerScreen,
               false);

    // Light enough for the drop shadow that keeps it readable over the turntable.
    Text* warning = Label("Warning", garage, {kBottom, {0.0f, 300.0f}, {1200.0f, 70.0f}}, "", 48,
                          Color::Rgb8(255, 104, 88), TextAnchor::MiddleCenter, true);
    warning->GetGameObject()->AddComponent<AnimatedText>();
    vs.not_enough_cash = warning->GetGameObject();
    garage->SetActive(false);
    vs.VehicleSelectionPanel = garage;
    VideoOffer(vs, canvas);
}

}  // namespace bv::scenes
