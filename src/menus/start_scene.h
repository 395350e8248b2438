#pragma once
// The splash controller: after a short pause it moves on to the main menu, or at the launch
// its counter picks ("review" = 1) it first asks for a star rating, and sends players who
// give four or five stars to the game's store page. The counter cycles over launches: the
// first launch stores 1, so the second asks; a low rating stores 0 (asked again two launches
// later); a high rating or closing the panel stores 5, and from 5 it only counts up.

#include <array>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace bv {

class Image;

class StartScene : public Behaviour {
public:
    /// Seconds from scheduling the move on to the main menu's load.
    static constexpr float kMenuDelay = 2.0f;
    /// Seconds from one to three stars to the low-rating follow-up.
    static constexpr float kLowRatingDelay = 0.5f;
    /// Seconds from four or five stars to the high-rating follow-up.
    static constexpr float kHighRatingDelay = 1.0f;
    /// Seconds the thank-you panel stays after a low rating.
    static constexpr float kThanksSeconds = 1.0f;
    /// The counter value that asks for a rating at this launch.
    static constexpr int kAskNow = 1;
    /// Rated or declined: never asked again.
    static constexpr int kDone = 5;
    /// Low rating: ask again two launches later.
    static constexpr int kAskLater = 0;

    // Fields wired by the scene.
    /// Hidden whenever the move on to the menu is scheduled.
    Ref<GameObject> LoadingPanel;
    /// The star-rating request with its five star buttons.
    Ref<GameObject> starPanel;
    /// The thank-you message after a rating.
    Ref<GameObject> thankyouPanel;
    /// The lit state of stars 1 to 5 (element 0 is star 1).
    std::array<Ref<Image>, 5> starImage;
    /// The number of stars chosen last.
    int startcOUNT = 0;

    void Start() override;
    /// The back key on the rating panel closes it, as its close control does.
    void Update() override;

    // Operations of the rating panel's controls.
    /// Records `n`, lights stars 1 to n and schedules the follow-up of that rating.
    void Stars(int n);
    /// Low-rating follow-up: thanks for a second, "review" = 0, then the menu.
    void CancelRate();
    /// High-rating follow-up: asks for the store review when more than three stars were given.
    void OkThanks();
    /// Hides the star panel and shows the thank-you panel; nothing else.
    void RatePanel();
    /// Hides the star panel and stores "review" = 5; nothing else.
    void OffStar_Panel();
    /// Opens the game's page on the store.
    void RateUs();

    /// Hides `LoadingPanel` and loads the main menu `kMenuDelay` later: what every way out of
    /// the splash ends with, and what the scene pairs `RatePanel` and `OffStar_Panel` with
    /// so the rating panel never leaves the player on the splash.
    void ToMainMenu();

    // Steps reached by delayed calls.
    /// Loads the main menu (build index 1) at once.
    void LoadNextScene();
    void OffThanks();
    /// Leaves for the menu, stores "review" = 5 and opens the store page.
    void callForReview();

private:
    void LightStars(int n);
};

}  // namespace bv
