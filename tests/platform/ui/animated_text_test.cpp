/*
 * Checks text that types itself out, first through the static functions that cut a marked-up
 * string, then on a live label. The live test plays a message with game time stopped and follows
 * the shown text and the scale from the first character to the finished state.
 */
#include <gtest/gtest.h>

#include "platform/time/time.h"
#include "platform/ui/animated_text.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

// Tags cost nothing against the visible count, and a tag still open at the cut gets its closing
// tag: two characters of "Hurry" give "Hu" inside a complete color pair. The two-byte é counts as
// one character, and a count past the end gives the whole text.
TEST(AnimatedTextTypingTest, KeepsMarkupWholeAndCountsCodePoints) {
    struct Case {
        const char* markup;
        int visible;
        const char* typed;
    };
    const Case cases[] = {
        {"Well Done", 4, "Well"},
        {"<color=red>Hurry</color> up", 2, "<color=red>Hu</color>"},
        {"<color=red>Hurry</color> up", 7, "<color=red>Hurry</color> u"},
        {"a < b", 3, "a <"},  // a '<' that opens no tag is a character
        {"h\xC3\xA9llo", 2, "h\xC3\xA9"},
        {"abc", 0, ""},
        {"abc", 10, "abc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnimatedText::Typed(c.markup, c.visible), c.typed)
            << c.markup << " / " << c.visible;
    }
    EXPECT_EQ(AnimatedText::VisibleLength("<color=red>Hurry</color> up"), 8);
    EXPECT_EQ(AnimatedText::VisibleLength("h\xC3\xA9llo"), 5);
}

class AnimatedTextTest : public EngineTest {
protected:
    // The base setup runs first because the objects are created in the engine. Both components sit
    // on one object, and text set on the animation shows up in the label.
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* line = GameObject::Create("Instruction");
        label_ = line->AddComponent<Text>();
        anim_ = line->AddComponent<AnimatedText>();
        Frames(1);
    }
    float Scale() const { return label_->GetTransform().LocalScale().x; }
    Text* label_ = nullptr;
    AnimatedText* anim_ = nullptr;
};

TEST_F(AnimatedTextTest, PopsInAndTypesFromTheFirstCharacterAtOnceEvenWhilePaused) {
    const std::string message = "Now Fly the Plane and Pass through checkpoints";
    anim_->SetText(message);
    EXPECT_EQ(label_->GetText(), message);  // not playing: shown whole

    Time::SetTimeScale(0.0f);
    anim_->PlayFromFirstActionWithoutDelay();
    EXPECT_EQ(label_->GetText(), "N");
    EXPECT_NEAR(Scale(), anim_->popStartScale, 1e-5f);
    EXPECT_TRUE(anim_->IsPlaying());

    Frames(6);  // 0.1 s of real time at 60 characters a second
    // One character shows at the start and six more follow in 0.1 s, giving "Now Fly". Cutting by
    // bytes works here because the message is plain ASCII without tags.
    EXPECT_EQ(label_->GetText(), message.substr(0, 7));
    EXPECT_GT(Scale(), anim_->popStartScale);
    EXPECT_LT(Scale(), 1.0f);

    // The 46 characters need 45/60 = 0.75 s after the first; 66 frames in all make 1.1 s, so
    // typing is over.
    Frames(60);
    EXPECT_EQ(label_->GetText(), message);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(anim_->IsPlaying());

    // A new message starts over from its own first character.
    anim_->SetText("Well Done Captain! You are on right way.");
    anim_->PlayFromFirstActionWithoutDelay();
    EXPECT_EQ(label_->GetText(), "W");
}

}  // namespace
}  // namespace bv::test
