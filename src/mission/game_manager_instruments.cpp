// Altitude and speed instruments, the distance to a second aircraft with the chased
// target's health bar, and the fuel tick.

#include "mission/game_manager.h"
#include "mission/instrument_bars.h"
#include "mission/mission_format.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/math/math.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/level_table.h"

namespace bv {
namespace {

// On the chase levels the target's health drains while the aircraft stays close.
constexpr float kPursuitCloseRange = 200.0f;
constexpr float kHealthDrainPerFrame = 0.0002f;

constexpr float kLowFuel = 0.2f;
constexpr Color kFuelNormal{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kFuelLow{1.0f, 0.0f, 0.0f, 1.0f};
constexpr std::string_view kOutOfFuelMessage = "Hurry up Captain. You are out of fuel.";

template <class T>
T* ChildComponent(const Ref<GameObject>& parent, int child) {
    GameObject* p = parent.Get();
    GameObject* c = p ? p->Child(child) : nullptr;
    return c ? c->GetComponent<T>() : nullptr;
}

}  // namespace

void GameManager::AltitudeCalculator() {
    auto* flight = CurrentPlane ? CurrentPlane->GetComponent<FlightController>() : nullptr;
    if (!flight) return;
    float altitude = flight->Altitude();
    SetText(Altitude, mission::AltitudeReadout(altitude));
    if (auto bar = mission::AltitudeBar(altitude)) {
        if (AltiTag) AltiTag->GetTransform().SetLocalPosition(bar->marker);
        if (Image* fill = AltiTudeFillImg.Get()) fill->SetFillAmount(bar->fill);
    }
}

void GameManager::SpeedCalculator() {
    auto* flight = CurrentPlane ? CurrentPlane->GetComponent<FlightController>() : nullptr;
    if (!flight) return;
    float speed = flight->ForwardSpeed();
    SetText(SpeedText, mission::SpeedReadout(speed));
    if (auto bar = mission::SpeedBar(speed)) {
        if (SpeedTag) SpeedTag->GetTransform().SetLocalPosition(bar->marker);
        if (Image* fill = SpeedFillImg.Get()) fill->SetFillAmount(bar->fill);
    }
}

void GameManager::DistanceCalculator() {
    if (!CurrentPlane || !Opponent) return;
    distance = Vector3::Distance(CurrentPlane->GetTransform().Position(),
                                 Opponent->GetTransform().Position());
    if (auto* readout = ChildComponent<Text>(DistanceText, 1)) {
        readout->SetText(mission::FormatWhole(distance));
    }
    if (distance > MaxDistance) MaxDistance = distance;
    if (distance > Range) {
        StartCalculatingDistance = false;
        ShowOrHide(DistanceText, false);
    }
    if (!levels::Is(CurrentLevelNumber, levels::Kind::Chase)) return;
    auto* health = ChildComponent<Image>(HealthBar, 0);
    if (!health) return;
    if (distance < kPursuitCloseRange) {
        health->SetFillAmount(health->FillAmount() - kHealthDrainPerFrame);
        if (auto* label = ChildComponent<Text>(HealthBar, 1)) {
            label->SetText(mission::FormatWhole(health->FillAmount() * 100.0f));
        }
    }
    if (health->FillAmount() <= 0.0f) Mission_Complete();
}

void GameManager::StartFuelTick() {
    // Levels without a fuel budget fly on a full gauge: no tick runs there.
    if (LevelTime <= 0) return;
    fuelStartFill_ = fill_Image ? fill_Image->FillAmount() : 1.0f;
    fuelBudget_ = LevelTime;
    ValueToMinus = fuelStartFill_ / static_cast<float>(LevelTime);
    CancelInvoke(&GameManager::Timer_Start);
    InvokeRepeating(&GameManager::Timer_Start, kFuelTickPeriod, kFuelTickPeriod);
}

float GameManager::FuelAfterTick(float fill) const {
    // Each tick takes `ValueToMinus` off. Summed tick by tick in floats the gauge would sit
    // a hair above 0.2 (or 0) when that share of the budget is left, and warn and rate a
    // tick late; the fill is worked out from the ticks left instead, which is the same drop.
    if (fuelBudget_ <= 0) return fill - ValueToMinus;
    return static_cast<float>(static_cast<double>(fuelStartFill_) * LevelTime / fuelBudget_);
}

void GameManager::Timer_Start() {
    if (IsShown(MF_Panel) || IsShown(MC_Panel)) return;
    Image* gauge = fill_Image.Get();
    if (LevelTime <= 0) {
        CancelInvoke(&GameManager::Timer_Start);
        ImmobilizePlane();
        if (gauge) gauge->SetFillAmount(0.0f);
        return;
    }
    LevelTime -= 1;
    if (!gauge) return;
    gauge->SetFillAmount(FuelAfterTick(gauge->FillAmount()));
    float fill = gauge->FillAmount();
    SetText(FuelConter, mission::FormatWhole(fill * 100.0f));
    if (fill > kLowFuel) {
        gauge->SetColor(kFuelNormal);
        if (Text* t = FuelConter.Get()) t->SetColor(kFuelNormal);
    } else if (!once) {
        gauge->SetColor(kFuelLow);
        if (Text* t = FuelConter.Get()) t->SetColor(kFuelLow);
        SetInstructionText(kOutOfFuelMessage);
        once = true;
    }
}

}  // namespace bv
