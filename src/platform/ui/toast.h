#pragma once
// A short notice over everything on screen, as a phone shows one: a line of text near the
// bottom that goes by itself after a while and never takes a touch. One notice at a time;
// a new one replaces it. It lives beside the scenes, so a scene change does not cut it off.

#include <string>

#include "platform/core/behaviour.h"

namespace bv {

class Text;

class Toast : public Behaviour {
public:
    /// Drawn above every canvas of the game.
    static constexpr int kSortingOrder = 1000;

    /// Shows `text` for `seconds` of real time (so a paused game does not hold it up).
    static void Show(std::string text, float seconds);
    /// Takes the notice away now; nothing happens when none is shown.
    static void Cancel();
    /// The text shown, empty when none is.
    static std::string Showing();

    void Update() override;

private:
    static Toast* Make();

    Text* text_ = nullptr;
    double hideAt_ = 0.0;
};

}  // namespace bv
