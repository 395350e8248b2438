#pragma once
// What the player sees of a full-screen advert: the creative over the whole screen, and by
// format a close control after a countdown (interstitial), a video with its progress bar
// that pays at its end (rewarded; closing early earns nothing), or an intro that can be
// skipped before such a video (rewarded interstitial). Its clocks run on real time, so an
// advert over a paused game still plays out.

#include <memory>

#include "platform/ads/ad_creative.h"
#include "platform/ads/ad_network.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace bv {

class Button;
class GameObject;
class Image;
class Text;

class FullScreenAdView : public Behaviour {
public:
    /// Control names, for journeys and tests.
    static constexpr std::string_view kCloseName = "AdClose";
    static constexpr std::string_view kSkipName = "AdSkip";
    static constexpr std::string_view kInstallName = "AdInstall";

    enum class Phase { Intro, Playing, Finished };

    /// Builds the view on a canvas over everything and returns its root.
    static GameObject* Build(AdFormat format, const AdCreative& creative,
                             std::shared_ptr<Texture> art, const AdTimings& timings,
                             int creativeIndex);

    Phase CurrentPhase() const { return phase_; }
    /// What the back key does: close or skip where the player could, else nothing.
    void Back();

    void Update() override;

private:
    void Begin();
    void Enter(Phase phase);
    void Close();

    AdFormat format_ = AdFormat::Interstitial;
    AdTimings timings_;
    Phase phase_ = Phase::Playing;
    double phaseStart_ = -1.0;
    int shownSeconds_ = -1;
    Ref<GameObject> art_;
    Ref<GameObject> intro_;
    Ref<GameObject> close_;
    Ref<Text> countdown_;
    Ref<Image> progress_;
    Ref<GameObject> progressBar_;
};

}  // namespace bv
