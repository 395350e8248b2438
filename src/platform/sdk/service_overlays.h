#pragma once
// The full-screen views of the service SDKs (an advert, a consent form) stand over the game
// as a phone's own windows would: while one is open the game reads no input at all (keys,
// touches, axes and tilt read neutral through `Input`), and the back key goes to the view
// opened last, never to the game below. The views' own buttons are UI buttons over
// everything else, so fingers, the selection and `PressButton` reach only them.

#include <functional>
#include <vector>

#include "platform/core/engine.h"

namespace bv {

class ServiceOverlays : public EngineSystem {
public:
    ServiceOverlays();
    /// Gives the input back to the game.
    ~ServiceOverlays() override;

    static ServiceOverlays& Current();

    /// A view opens; `onBack` runs when the back key goes down while it is the top one.
    /// Returns the id to close it with.
    int Open(std::function<void()> onBack);
    /// Unknown or closed ids are ignored. The game's input comes back at the next frame.
    void Close(int id);
    bool AnyOpen() const { return !open_.empty(); }

    /// Step 2, after the input system: the back key to the top view.
    void OnFrameBegin() override;

private:
    struct View {
        int id = 0;
        std::function<void()> onBack;
    };
    void HoldInput(bool held);

    std::vector<View> open_;
    int nextId_ = 1;
    bool releaseNextFrame_ = false;
};

}  // namespace bv
