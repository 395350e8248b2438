/*
 * Types a marked-up text out and pops its label in by scale. SetText stores the text and its
 * visible length, playing resets the clock, and Update turns elapsed time into a character count
 * and a pop share that Show applies to the label. Counting and cutting walk the markup by the same
 * tag and code point rules, so a count of length_ means the whole text.
 */
#include "platform/ui/animated_text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/time/time.h"
#include "platform/ui/text.h"

namespace bv {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Length of the rich-text tag starting at `i`, or 0 when '<' there is an ordinary character.
size_t TagLength(std::string_view s, size_t i) {
    // An unclosed '<' or an empty "<>" is ordinary text; whatever else stands before the next '>'
    // is a tag, so "1<2>3" has two visible characters.
    if (s[i] != '<') return 0;
    size_t close = s.find('>', i + 1);
    if (close == std::string_view::npos || close == i + 1) return 0;
    return close - i + 1;
}

}  // namespace

int AnimatedText::VisibleLength(std::string_view markup) {
    int n = 0;
    for (size_t i = 0; i < markup.size();) {
        if (size_t tag = TagLength(markup, i)) {
            i += tag;
            continue;
        }
        ++i;
        while (i < markup.size() && IsContinuationByte(markup[i])) ++i;
        ++n;
    }
    return n;
}

std::string AnimatedText::Typed(std::string_view markup, int visible) {
    std::string out;
    out.reserve(markup.size());
    int shown = 0;
    for (size_t i = 0; i < markup.size();) {
        if (size_t tag = TagLength(markup, i)) {
            out.append(markup.substr(i, tag));
            i += tag;
            continue;
        }
        size_t end = i + 1;
        while (end < markup.size() && IsContinuationByte(markup[end])) ++end;
        // Past the limit the walk goes on, because later tags must still be copied: "<b>Hi</b>"
        // with 1 visible gives "<b>H</b>".
        if (shown < visible) out.append(markup.substr(i, end - i));
        ++shown;
        i = end;
    }
    return out;
}

void AnimatedText::Awake() { TargetText(); }

Text* AnimatedText::TargetText() {
    if (!label_) {
        Text* t = GetGameObject()->GetComponent<Text>();
        if (!t) t = GetGameObject()->GetComponentInChildren<Text>(true);
        label_ = t;
    }
    return label_.Get();
}

void AnimatedText::SetText(std::string text) {
    text_ = std::move(text);
    length_ = VisibleLength(text_);
    if (!playing_) Show(length_, 1.0f);
}

void AnimatedText::PlayFromFirstActionWithoutDelay() {
    playing_ = true;
    elapsed_ = 0.0f;
    Show(std::min(1, length_), 0.0f);
}

void AnimatedText::Show(int visible, float scaleShare) {
    Text* t = TargetText();
    if (!t) return;
    t->SetText(visible >= length_ ? text_ : Typed(text_, visible));
    // Ease out: quick at first, settling gently on full size.
    float k = 1.0f - (1.0f - scaleShare) * (1.0f - scaleShare);
    // Halfway through the pop k is 0.75, so from a start scale of 0.6 s is 0.9.
    float s = popStartScale + (1.0f - popStartScale) * k;
    t->GetTransform().SetLocalScale({s, s, 1.0f});
}

void AnimatedText::Update() {
    if (!playing_) return;
    elapsed_ += Time::UnscaledDeltaTime();
    // The 1 is the character shown at the start: at 60 per second, 0.125 s gives 1 + 7 = 8. A
    // speed of 0 or less types everything at once.
    int typed = charactersPerSecond > 0.0f
                    ? 1 + static_cast<int>(std::floor(elapsed_ * charactersPerSecond))
                    : length_;
    float pop = popDuration > 0.0f ? std::min(1.0f, elapsed_ / popDuration) : 1.0f;
    typed = std::min(typed, length_);
    Show(typed, pop);
    // Both must end, or a short text would stop below full size.
    if (typed >= length_ && pop >= 1.0f) playing_ = false;
}

}  // namespace bv
