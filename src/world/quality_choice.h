#pragma once
// The quality level as the menu's settings offer it: the four levels the game chooses from
// (Low, Medium, High, Ultra), one step at a time. The choice is saved at once and shapes
// shadows, distances and particles from the next frame; smoothing of edges (multisampling,
// on graphics hardware) is fixed when the window opens, so it follows at the next start,
// and the settings say so. A button binds `Next`; a text shows `Caption` and `Note`.

#include <string>
#include <string_view>

namespace bv {

class QualityChoice {
public:
    static constexpr int kLowest = 1;
    static constexpr int kHighest = 4;
    static constexpr std::string_view kCaptionPrefix = "QUALITY: ";
    static constexpr std::string_view kNextStartNote = "Smoother edges follow at the next start";

    /// The saved level, brought into the offered range.
    static int Chosen();
    /// Saves `level` (brought into the offered range).
    static void Choose(int level);
    /// Steps to the next level, from the highest back to the lowest; returns it.
    static int Next();
    /// "QUALITY: HIGH" for the saved level.
    static std::string Caption();
    static std::string_view Note() { return kNextStartNote; }
};

}  // namespace bv
