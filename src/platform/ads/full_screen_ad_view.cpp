/*
 * Builds the canvas of a full-screen advert and runs it through its phases: an optional intro,
 * playing, finished. Build creates the controls the format needs and starts the first phase; Enter
 * switches the controls and restarts the clock, and Update moves on when the phase's time is up.
 * Closing, skipping, rewards and links go through AdNetwork, looked up at the moment of use. Some
 * controls exist only for some formats, so their references are tested before use.
 */
#include "platform/ads/full_screen_ad_view.h"

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/sdk/overlay_kit.h"
#include "platform/time/time.h"

namespace bv {
namespace {

constexpr std::string_view kOverlayName = "Ad Overlay";
constexpr std::string_view kCloseText = "\u00d7";
constexpr std::string_view kSkipText = "Skip";
constexpr std::string_view kCloseIn = "Close in ";
constexpr std::string_view kRewardIn = "Reward in ";
constexpr std::string_view kSecondsSuffix = " s";
constexpr std::string_view kRewardEarned = "Reward earned";
constexpr std::string_view kIntroTitle = "Watch a short video to earn your reward";
constexpr std::string_view kIntroStarts = "Video starts in ";

// The positions, sizes and font sizes in Build are in units of this reference screen.
constexpr Vector2 kReference{1920.0f, 1080.0f};
// Also the lift of the progress bar, which therefore stays on top of the panel when this changes.
constexpr float kInfoHeight = 250.0f;
/// How much closer a video's picture is at its end than at its start.
constexpr float kVideoZoom = 0.12f;
constexpr Color kShade = Color(0.0f, 0.0f, 0.0f, 0.6f);
constexpr Color kDim = Color::Rgb8(205, 214, 228);
constexpr Color kBadge = Color::Rgb8(250, 200, 40);

/// Stretches `box` along the bottom edge of its parent, `height` high, `lift` above it.
void AlongBottom(GameObject* box, float height, float lift) {
    auto* rt = box->GetComponent<RectTransform>();
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    rt->SetPivot({0.5f, 0.0f});
    // With the anchors at both sides, a width delta of 0 means exactly as wide as the parent.
    rt->SetSizeDelta({0.0f, height});
    rt->SetAnchoredPosition({0.0f, lift});
}

// Decides between video and plain countdown throughout: the length used, the progress bar, the
// zoom and the reward.
bool Rewarded(AdFormat f) { return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial; }

}  // namespace

GameObject* FullScreenAdView::Build(AdFormat format, const AdCreative& creative,
                                    std::shared_ptr<Texture> art, const AdTimings& timings,
                                    int creativeIndex) {
    using namespace overlay;
    GameObject* root = SurvivingCanvas(std::string(kOverlayName), AdNetwork::kFullScreenLayer);
    auto* canvas = root->GetComponent<Canvas>();
    canvas->SetScaleMode(CanvasScaleMode::ExpandToScreen);
    canvas->SetReferenceResolution(kReference);
    auto* view = root->AddComponent<FullScreenAdView>();
    view->format_ = format;
    view->timings_ = timings;

    // The picture fills the screen opaquely: everything under the advert is out of reach
    // and out of sight, and the client draws none of it while the advert is up.
    canvas->SetCoversScreen(true);
    Color field = art ? Color::White() : creative.accent;
    // The accent may be translucent, but a canvas declared to cover the screen must hide what lies
    // under it.
    field.a = 1.0f;
    GameObject* artBox = FillBox("AdArt", root);
    Picture(artBox, field, std::move(art), true);
    view->art_ = artBox;

    GameObject* info = Box("AdInfo", root, {});
    AlongBottom(info, kInfoHeight, 0.0f);
    Picture(info, kShade);
    Caption("AdTitle", info, {{0.0f, 0.5f}, {60.0f, 40.0f}, {1180.0f, 100.0f}}, creative.title, 64,
            creative.ink, TextAnchor::MiddleLeft, true);
    Caption("AdTagline", info, {{0.0f, 0.5f}, {60.0f, -50.0f}, {1180.0f, 70.0f}}, creative.tagline,
            38, kDim, TextAnchor::MiddleLeft);
    // The handler keeps only the creative's index, so it does not depend on `creative` outliving
    // this call.
    PushButton(std::string(kInstallName), info, {{1.0f, 0.5f}, {-60.0f, 0.0f}, {380.0f, 120.0f}},
               creative.callToAction, creative.accent, creative.ink, 48, [creativeIndex] {
                   if (AdNetwork* network = AdNetwork::Find())
                       network->OpenCreativeLink(creativeIndex);
               });

    GameObject* badge = Box("AdBadge", root, {{0.0f, 1.0f}, {30.0f, -30.0f}, {90.0f, 54.0f}});
    Picture(badge, kBadge);
    Caption("Caption", badge, {{0.5f, 0.5f}, {}, {90.0f, 54.0f}}, std::string(kAdBadgeText), 34,
            Color::Black(), TextAnchor::MiddleCenter, true);

    // The close control takes up the 30 + 110 = 140 units next to the right edge; an offset of 170
    // leaves a gap of 30 between it and the text.
    view->countdown_ =
        Caption("AdCountdown", root, {{1.0f, 1.0f}, {-170.0f, -30.0f}, {620.0f, 110.0f}}, "", 44,
                Color::White(), TextAnchor::MiddleRight, true);
    view->close_ = PushButton(std::string(kCloseName), root,
                              {{1.0f, 1.0f}, {-30.0f, -30.0f}, {110.0f, 110.0f}},
                              std::string(kCloseText), kShade, Color::White(), 80,
                              [] {
                                  if (AdNetwork* network = AdNetwork::Find()) {
                                      network->EndPresentation();
                                  }
                              })
                       ->GetGameObject();

    if (Rewarded(format)) {
        GameObject* bar = Box("AdProgress", root, {});
        AlongBottom(bar, 16.0f, kInfoHeight);
        Picture(bar, kShade);
        view->progress_ = Picture(FillBox("Fill", bar), creative.accent);
        view->progress_->SetType(ImageType::Filled);
        view->progress_->SetFillMethod(FillMethod::Horizontal);
        view->progress_->SetFillOrigin(Image::kOriginLeft);
        view->progress_->SetFillAmount(0.0f);
        view->progressBar_ = bar;
    }
    if (format == AdFormat::RewardedInterstitial) {
        GameObject* intro = FillBox("AdIntro", root);
        Picture(intro, Color(0.0f, 0.0f, 0.0f, 0.82f), nullptr, true);
        Caption("AdIntroTitle", intro, {{0.5f, 0.5f}, {0.0f, 120.0f}, {1500.0f, 120.0f}},
                std::string(kIntroTitle), 64, Color::White(), TextAnchor::MiddleCenter, true);
        Caption("AdIntroCountdown", intro, {{0.5f, 0.5f}, {0.0f, 10.0f}, {1200.0f, 80.0f}}, "", 44,
                kDim);
        // Skipping ends the whole presentation, not just the intro. No reward comes of it, since
        // that is granted only at the end of Playing.
        PushButton(std::string(kSkipName), intro, {{0.5f, 0.5f}, {0.0f, -150.0f}, {320.0f, 110.0f}},
                   std::string(kSkipText), creative.accent, creative.ink, 48, [] {
                       if (AdNetwork* network = AdNetwork::Find()) network->EndPresentation();
                   });
        view->intro_ = intro;
    }
    // Has to come last: Enter reads the format and timings and switches the controls created
    // above.
    view->Begin();
    return root;
}

void FullScreenAdView::Begin() {
    Enter(format_ == AdFormat::RewardedInterstitial ? Phase::Intro : Phase::Playing);
}

// Starts a phase: restarts its clock, shows the controls that belong to it and runs one Update, so
// the texts are right before the next frame. A phase of zero length passes straight on to the next
// from inside that Update; the chain ends at Finished, where Update does nothing.
void FullScreenAdView::Enter(Phase phase) {
    phase_ = phase;
    phaseStart_ = Time::RealTime();
    // No countdown gives -1, so the next Update is sure to write its text, even if the number
    // equals the last one of the phase before.
    shownSeconds_ = -1;
    bool rewarded = Rewarded(format_);
    if (GameObject* intro = intro_.Get()) intro->SetActive(phase == Phase::Intro);
    // An interstitial can be closed once its countdown has run; a video at any time, for
    // nothing before its end.
    bool closable = phase == Phase::Finished || (rewarded && phase == Phase::Playing);
    if (GameObject* close = close_.Get()) close->SetActive(closable);
    if (GameObject* bar = progressBar_.Get()) bar->SetActive(phase != Phase::Intro);
    if (Text* text = countdown_.Get()) {
        // An interstitial's countdown vanishes when the close control appears; a rewarded format
        // keeps the text to announce the reward.
        text->GetGameObject()->SetActive(phase != Phase::Intro &&
                                         (rewarded || phase == Phase::Playing));
        if (phase == Phase::Finished && rewarded) text->SetText(std::string(kRewardEarned));
    }
    // The last fill set while playing was below 1, so the bar is completed here.
    if (phase == Phase::Finished && progress_) progress_->SetFillAmount(1.0f);
    Update();
}

void FullScreenAdView::Update() {
    double elapsed = Time::RealTime() - phaseStart_;
    auto secondsLeft = [&](double length) {
        // Rounds up, so 4.2 seconds left reads 5 and the final second reads 1. A frame that
        // arrives late gives 0, not a negative number.
        return static_cast<int>(std::ceil(std::max(0.0, length - elapsed)));
    };
    switch (phase_) {
        case Phase::Intro: {
            // Returns at once, because Enter has already run Update for the new phase and the
            // lines below would write with the old clock.
            if (elapsed >= timings_.introLength) return Enter(Phase::Playing);
            int left = secondsLeft(timings_.introLength);
            // The text is rebuilt only when the whole second changes, not on each frame.
            if (left != shownSeconds_ && intro_) {
                shownSeconds_ = left;
                if (GameObject* line = intro_->FindChild("AdIntroCountdown")) {
                    line->GetComponent<Text>()->SetText(std::string(kIntroStarts) +
                                                        std::to_string(left));
                }
            }
            return;
        }
        case Phase::Playing: {
            double length = Rewarded(format_) ? timings_.videoLength : timings_.closeCountdown;
            if (elapsed >= length) {
                if (Rewarded(format_)) {
                    // Granted before the phase changes. Finished never leads back to Playing, so
                    // reaching the end grants it once per view.
                    if (AdNetwork* network = AdNetwork::Find()) network->EarnReward();
                }
                return Enter(Phase::Finished);
            }
            // Time is known to be short of the length here, so this stays below 1: 7.5 seconds of
            // a 30 second video give 0.25, and a zoom of 1.03.
            float played = length > 0.0 ? static_cast<float>(elapsed / length) : 1.0f;
            if (progress_) progress_->SetFillAmount(played);
            // The video: its picture drifts closer as it plays.
            if (GameObject* art = art_.Get(); art && Rewarded(format_)) {
                float zoom = 1.0f + kVideoZoom * played;
                art->GetTransform().SetLocalScale({zoom, zoom, 1.0f});
            }
            int left = secondsLeft(length);
            if (left != shownSeconds_ && countdown_) {
                shownSeconds_ = left;
                countdown_->SetText(Rewarded(format_)
                                        ? std::string(kRewardIn) + std::to_string(left) +
                                              std::string(kSecondsSuffix)
                                        : std::string(kCloseIn) + std::to_string(left));
            }
            return;
        }
        case Phase::Finished:
            return;
    }
}

// Ignored only while an interstitial counts down. During an intro or an unfinished video it ends
// the advert without a reward.
void FullScreenAdView::Back() {
    bool interstitialCounting = format_ == AdFormat::Interstitial && phase_ == Phase::Playing;
    if (!interstitialCounting) Close();
}

// Leaves the view itself alone and asks the network to end the showing, just as the close and skip
// buttons do.
void FullScreenAdView::Close() {
    if (AdNetwork* network = AdNetwork::Find()) network->EndPresentation();
}

}  // namespace bv
