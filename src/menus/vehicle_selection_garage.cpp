// The garage: which aircraft are open and what the locked ones cost, browsing, buying with
// coins, unlocking with rewarded videos, and the way in and out of the garage.

#include <array>
#include <climits>
#include <string>

#include "menus/menu_services.h"
#include "menus/vehicle_selection.h"
#include "platform/storage/prefs.h"
#include "platform/ui/animated_text.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/saved_keys.h"

namespace bv {
namespace {

/// One aircraft of the garage: what it costs in coins, the price as shown, and the watched
/// videos that unlock it. Index 0 is free; the others are bought under "buyCar<index + 1>".
struct AircraftPrice {
    int price;
    std::string_view priceText;
    int videos;
};

constexpr std::array<AircraftPrice, 10> kAircraftPrices = {{
    {0, "Free", 0},
    {2500, "2500", 10},
    {5000, "5000", 20},
    {7500, "7500", 30},
    {10000, "10000", 40},
    {12500, "12500", 50},
    {15000, "15000", 60},
    {17500, "17500", 70},
    {20000, "20000", 80},
    {22500, "22500", 90},
}};

constexpr int kFreeAircraft = 0;
constexpr int kBought = 1;
constexpr std::string_view kFreeText = "Free";
constexpr std::string_view kUnlockedText = "O";
constexpr std::string_view kNotEnoughCash = "You don't have enough cash.";
/// The first comparison of a purchase reads an absent balance as this; the deduction and
/// the labels read it as 0.
constexpr int kAffordDefault = 50;
constexpr int kCoinsDefault = 0;
constexpr int kVideosDefault = 0;
constexpr float kWarningTime = 1.5f;
/// Each watched video fills this share of the bar of aircraft 1 (of aircraft i: a tenth of it).
constexpr float kVideoShare = 0.1f;

bool IsPriced(int index) {
    return index > kFreeAircraft && index < static_cast<int>(kAircraftPrices.size());
}

}  // namespace

void Vehicle_selection::Vehical_lock() {
    ShowOrHide(buy_button, false);
    if (temp == kFreeAircraft) {
        ShowOrHide(buy_button, false);
        ShowOrHide(car_select_button, true);
        SetText(Price_text, std::string(kFreeText));
        ShowOrHide(VideoAdBtn, false);
    } else if (IsPriced(temp)) {
        const AircraftPrice& row = kAircraftPrices[static_cast<size_t>(temp)];
        bool unlocked = Prefs::GetInt(keys::BuyCarKey(temp), 0) == kBought ||
                        Prefs::GetInt(keys::kTotalVideosWatched, kVideosDefault) >= row.videos;
        ShowOrHide(buy_button, !unlocked);
        ShowOrHide(car_select_button, unlocked);
        SetText(Price_text, std::string(unlocked ? kUnlockedText : row.priceText));
        ShowOrHide(VideoAdBtn, !unlocked);
    }
    // The progress texts only follow while the video button is on screen.
    if (!VideoAdBtn || !VideoAdBtn->ActiveInHierarchy() || temp <= kFreeAircraft) return;
    int watched = Prefs::GetInt(keys::kTotalVideosWatched, kVideosDefault);
    SetText(VideosToWatch, std::to_string(temp) + "0");
    SetText(VideosWatched, std::to_string(watched) + "/" + std::to_string(temp) + "0");
    ValueForVideoFillBar = 1.0f / static_cast<float>(temp);
    if (Image* bar = VideosFillImg.Get()) {
        bar->SetFillAmount(ValueForVideoFillBar * static_cast<float>(watched) * kVideoShare);
    }
}

void Vehicle_selection::Next() {
    Click();
    ShowCar(temp, false);
    int last = static_cast<int>(cars_in_garage.size()) - 1;
    temp = temp >= last ? 0 : temp + 1;
    ShowCar(temp, true);
    Vehical_lock();
}

void Vehicle_selection::Previous() {
    Click();
    ShowCar(temp, false);
    int last = static_cast<int>(cars_in_garage.size()) - 1;
    temp = temp < 1 ? last : temp - 1;
    ShowCar(temp, true);
    Vehical_lock();
}

void Vehicle_selection::Purchase_vehical() {
    Click();
    if (IsPriced(temp)) {
        const AircraftPrice& row = kAircraftPrices[static_cast<size_t>(temp)];
        if (Prefs::GetInt(keys::kCoins, kAffordDefault) < row.price) {
            Warning(kNotEnoughCash);
        } else {
            ShowOrHide(buy_button, false);
            ShowOrHide(car_select_button, true);
            Prefs::SetInt(keys::BuyCarKey(temp), kBought);
            Prefs::SetInt(keys::kCoins, Prefs::GetInt(keys::kCoins, kCoinsDefault) - row.price);
        }
    }
    SetText(Cash_text, std::to_string(Prefs::GetInt(keys::kCoins, kCoinsDefault)));
    Vehical_lock();
}

void Vehicle_selection::Warning(std::string_view text) {
    ShowOrHide(not_enough_cash, true);
    if (GameObject* line = not_enough_cash.Get()) {
        if (auto* animated = line->GetComponent<AnimatedText>()) {
            animated->SetText(std::string(text));
            animated->PlayFromFirstActionWithoutDelay();
        }
    }
    CancelInvoke(&Vehicle_selection::WarningOff);
    Invoke(&Vehicle_selection::WarningOff, kWarningTime);
}

void Vehicle_selection::WarningOff() { ShowOrHide(not_enough_cash, false); }

void Vehicle_selection::VideoAdStatus(bool show) {
    Click();
    ShowOrHide(VideoAdPanel, show);
}

void Vehicle_selection::WatchRewardVideoAD() {
    Click();
    menus::ShowRewardedVideo();
}

void Vehicle_selection::RewardAfterVideoAd() {
    int watched = Prefs::GetInt(keys::kTotalVideosWatched, kVideosDefault);
    // A count that has reached the top of the range stays there instead of wrapping round.
    if (watched < INT_MAX) ++watched;
    Prefs::SetInt(keys::kTotalVideosWatched, watched);
    SetText(VideosWatched, std::to_string(watched));
    Vehical_lock();
    menus::RequestRewardedVideos();
}

void Vehicle_selection::Menu_To_Garage() {
    Click();
    ShowOrHide(MainMenuPanel, false);
    ShowCar(temp, true);
    ShowOrHide(VehicleSelectionPanel, true);
    CameraMovement = true;
}

void Vehicle_selection::Back_garage_to_menu() {
    Click();
    ShowCar(temp, false);
    ShowOrHide(VehicleSelectionPanel, false);
    CameraMovement = false;
    menus::ShowInterstitial();
}

}  // namespace bv
