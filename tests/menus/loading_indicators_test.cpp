// The loading indicators frame by frame: fills, turns and texts.

#include <gtest/gtest.h>

#include <string>

#include "menus/loading.h"
#include "menus/loadingbar.h"
#include "menus/loadingcolorful.h"
#include "menus/loadingtext.h"
#include "menus/rotatetotate.h"
#include "menus/simple_loading.h"
#include "menus/simplerotate.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

namespace bv {
namespace {

class LoadingIndicators : public test::EngineTest {
protected:
    /// An object with an image, as a loading panel's indicator sits on one.
    template <class T>
    T& Make(float fill = 0.0f) {
        GameObject* go = GameObject::Create("Indicator");
        image_ = go->AddComponent<Image>();
        image_->SetType(ImageType::Filled);
        image_->SetFillAmount(fill);
        return *go->AddComponent<T>();
    }
    float Z(const Behaviour& b) { return b.GetTransform().LocalEulerAngles().z; }

    Image* image_ = nullptr;
};

constexpr float kFrame = 1.0f / 60.0f;

// The ring breathes by frames: one move a frame, decided on the fill the frame found.
TEST_F(LoadingIndicators, LoadingBreathesItsFillByFramesAndTurnsBySeconds) {
    Loading& ring = Make<Loading>(0.1f);
    Frames(1);  // start and the first frame
    EXPECT_TRUE(ring.up);
    EXPECT_NEAR(image_->FillAmount(), 0.105f, 1e-6f);
    EXPECT_NEAR(Z(ring), 200.0f * kFrame, 1e-3f);

    struct Case {
        bool up;
        float fill;
        bool upAfter;
        float fillAfter;
    } cases[] = {
        {true, 0.2f, true, 0.205f},     // swelling
        {true, 0.3f, false, 0.3f},      // at the top: turns, no change of fill
        {false, 0.3f, false, 0.29f},    // shrinking
        {false, 0.02f, false, 0.01f},   // 0.02 still shrinks
        {false, 0.019f, true, 0.019f},  // below it: turns again
        {true, 0.299f, true, 0.304f},   // the last swell may pass 0.3
    };
    for (const Case& c : cases) {
        ring.up = c.up;
        image_->SetFillAmount(c.fill);
        Frames(1);
        EXPECT_EQ(ring.up, c.upAfter) << c.fill;
        EXPECT_NEAR(image_->FillAmount(), c.fillAfter, 1e-6f) << c.fill;
    }
}

// Both bars start empty, grow by speed x frame time and start again from a full bar.
TEST_F(LoadingIndicators, BarsFillBySecondsAndRestartOnceFull) {
    for (int kind = 0; kind < 2; ++kind) {
        loadingbar& bar = kind == 0 ? Make<loadingbar>(0.7f) : Make<loadingcolorful>(0.7f);
        bar.speed = 24.0f;  // 0.4 a frame
        const float expected[] = {0.4f, 0.8f, 1.0f, 0.0f, 0.4f};
        for (float fill : expected) {
            Frames(1);
            EXPECT_NEAR(image_->FillAmount(), fill, 1e-5f) << "kind " << kind;
        }
    }
}

TEST_F(LoadingIndicators, LoadingTextNamesTheStageOfItsPercentage) {
    loadingtext& bar = Make<loadingtext>();
    EXPECT_FLOAT_EQ(bar.speed, 200.0f);
    Text* percent = GameObject::Create("Percent")->AddComponent<Text>();
    Text* status = GameObject::Create("Status")->AddComponent<Text>();
    bar.text = percent;
    bar.textNormal = status;
    status->SetText("status before");
    Frames(1);  // the start empties the bar; then it grows at 200 a second to full
    EXPECT_FLOAT_EQ(image_->FillAmount(), 1.0f);
    EXPECT_EQ(percent->GetText(), "100%");
    EXPECT_EQ(status->GetText(), "Please wait...");

    bar.speed = 0.0f;  // from here the fill is set by hand before each frame
    struct Case {
        float fill;
        const char* percent;
        const char* status;
    } cases[] = {
        {1.0f, "0%", "Please wait..."},    // a full bar restarts: only the percentage resets
        {0.005f, "0%", "Please wait..."},  // 0 names no stage
        {0.01f, "1%", "Loading..."},      {0.335f, "33%", "Loading..."},
        {0.34f, "34%", "Downloading..."}, {0.679f, "67%", "Downloading..."},
        {0.68f, "68%", "Please wait..."}, {0.999f, "99%", "Please wait..."},
    };
    for (const Case& c : cases) {
        image_->SetFillAmount(c.fill);
        Frames(1);
        EXPECT_EQ(percent->GetText(), c.percent) << c.fill;
        EXPECT_EQ(status->GetText(), c.status) << c.fill;
    }
    EXPECT_FLOAT_EQ(image_->FillAmount(), 0.999f);
}

TEST_F(LoadingIndicators, SpinnersTurnTheirWayAndTheSteppingOneInFifths) {
    rotatetotate& left = Make<rotatetotate>();
    SimpleLoading& right = Make<SimpleLoading>();
    simplerotate& steps = Make<simplerotate>();
    steps.rotateSpeed = 30.0f;  // half a fifth a frame
    const float stepZ[] = {0.0f, 288.0f, 288.0f, 216.0f};
    for (int frame = 1; frame <= 4; ++frame) {
        Frames(1);
        EXPECT_NEAR(Z(steps), stepZ[frame - 1], 1e-3f) << frame;
        EXPECT_NEAR(steps.currentvalue, 0.5f * static_cast<float>(frame), 1e-5f);
    }
    EXPECT_NEAR(Z(left), 4.0f * 200.0f * kFrame, 1e-2f);            // anticlockwise
    EXPECT_NEAR(Z(right), 360.0f - 4.0f * 200.0f * kFrame, 1e-2f);  // clockwise
}

}  // namespace
}  // namespace bv
