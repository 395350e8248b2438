#pragma once
// A UI text that arrives with a little show: each time it is played it pops in (scales up
// from a smaller size with an ease-out) while its characters type themselves out. Driven
// by real frame time, so a message still arrives while the game is paused. Colour markup
// such as "<color=red>...</color>" is kept whole and never typed out character by character.

#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace bv {

class Text;

class AnimatedText : public Behaviour {
public:
    /// Typing speed, visible characters per second.
    float charactersPerSecond = 60.0f;
    /// Length of the pop-in (seconds) and the scale it starts from.
    float popDuration = 0.25f;
    float popStartScale = 0.6f;

    /// The text to show. Shown whole at once when not playing; while playing, the typing
    /// goes on with the new text.
    void SetText(std::string text);
    const std::string& FullText() const { return text_; }
    /// Restarts the animation now: the first character and the smallest size show this
    /// very frame, with no wait before the first step.
    void PlayFromFirstActionWithoutDelay();
    bool IsPlaying() const { return playing_; }

    /// The visible part of `markup` with `visible` characters typed: tags are all kept, so
    /// colours open and close as in the whole text. Characters count as UTF-8 code points.
    static std::string Typed(std::string_view markup, int visible);
    static int VisibleLength(std::string_view markup);

    void Awake() override;
    void Update() override;

private:
    Text* TargetText();
    void Show(int visible, float scaleShare);

    Ref<Text> label_;
    std::string text_;
    bool playing_ = false;
    float elapsed_ = 0.0f;
    int length_ = 0;
};

}  // namespace bv
