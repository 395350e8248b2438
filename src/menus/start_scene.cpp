/*
 * Reads the stored counter once in `Start`, then either opens the star panel or schedules the
 * menu. On the panel, `Stars` records the choice and hands over by a delayed call to `CancelRate`
 * or `OkThanks`. Leaving the panel by a rating or the back key stores a new counter value and goes
 * through `ToMainMenu`, whose own delayed call changes the scene.
 */
#include "menus/start_scene.h"

#include <limits>

#include "platform/app/application.h"
#include "platform/input/input.h"
#include "platform/storage/prefs.h"
#include "platform/ui/image.h"
#include "state/build_settings.h"
#include "state/saved_keys.h"
#include "state/scene_fallback.h"
#include "state/scene_list.h"

namespace bv {
namespace {

/// Above this many stars the player is sent to the store.
constexpr int kHighRatingAbove = 3;
constexpr int kMaxStars = 5;

void SetShown(const Ref<GameObject>& panel, bool shown) {
    if (GameObject* p = panel.Get()) p->SetActive(shown);
}

bool IsShown(const Ref<GameObject>& panel) {
    GameObject* p = panel.Get();
    // A panel under a hidden parent counts as not shown, so the back key acts only on one that is
    // really active.
    return p && p->ActiveInHierarchy();
}

}  // namespace

void StartScene::Start() {
    const int review = Prefs::GetInt(keys::kReview, 0);
    if (review == kAskNow) {
        SetShown(starPanel, true);
        for (const Ref<Image>& star : starImage) {
            if (Image* image = star.Get()) image->SetEnabled(false);
        }
        // The counter is still 1 here, so quitting without an answer asks again at the next
        // launch.
        return;
    }
    ToMainMenu();
    // From 5 the counter only grows; a stored value at the top of the range stays there
    // instead of wrapping round to a negative one.
    Prefs::SetInt(keys::kReview, review < std::numeric_limits<int>::max() ? review + 1 : review);
}

void StartScene::Update() {
    if (IsShown(starPanel) && Input::GetKeyDown(KeyCode::Escape)) {
        // Hiding the panel makes the test above fail from the next frame, so a second press does
        // not schedule the menu again.
        OffStar_Panel();
        ToMainMenu();
    }
}

void StartScene::Stars(int n) {
    startcOUNT = n;
    // Other counts schedule nothing; the bound also keeps `LightStars` inside the five-element
    // array.
    if (n < 1 || n > kMaxStars) return;
    LightStars(n);
    if (n > kHighRatingAbove) {
        Invoke(&StartScene::OkThanks, kHighRatingDelay);
    } else {
        Invoke(&StartScene::CancelRate, kLowRatingDelay);
    }
}

void StartScene::LightStars(int n) {
    for (int i = 0; i < n; ++i) {
        if (Image* image = starImage[static_cast<size_t>(i)].Get()) image->SetEnabled(true);
    }
}

void StartScene::CancelRate() {
    SetShown(starPanel, false);
    SetShown(thankyouPanel, true);
    // The thanks disappear after 1 second, halfway through the 2 seconds before the menu loads.
    Invoke(&StartScene::OffThanks, kThanksSeconds);
    Prefs::SetInt(keys::kReview, kAskLater);
    ToMainMenu();
}

void StartScene::OkThanks() {
    SetShown(starPanel, false);
    // The choice is read when the delay ends, so pressing 5 and then 2 within that second opens no
    // store page.
    if (startcOUNT > kHighRatingAbove) callForReview();
    SetShown(thankyouPanel, false);
}

void StartScene::callForReview() {
    // The move to the menu and the stored 5 are both in place before the link takes the player out
    // of the game.
    ToMainMenu();
    Prefs::SetInt(keys::kReview, kDone);
    RateUs();
}

void StartScene::RatePanel() {
    SetShown(starPanel, false);
    SetShown(thankyouPanel, true);
}

void StartScene::OffStar_Panel() {
    SetShown(starPanel, false);
    Prefs::SetInt(keys::kReview, kDone);
}

void StartScene::RateUs() { Application::OpenURL(build::StoreListingUrl()); }

void StartScene::ToMainMenu() {
    SetShown(LoadingPanel, false);
    Invoke(&StartScene::LoadNextScene, kMenuDelay);
}

void StartScene::LoadNextScene() {
    // Until the menu is built the gameplay scene stands in; it plays the stored level.
    scenes_list::LoadOrFallBack(scenes_list::kMainMenuIndex, scenes_list::kGameplayIndex);
}

void StartScene::OffThanks() { SetShown(thankyouPanel, false); }

}  // namespace bv
