#pragma once
// A push button: a press that ends over the button clicks it.
//
// One button of a panel may be its first choice: the one the keyboard or controller
// selection lands on when the panel comes up, or on the first move with nothing selected.
// A confirmation makes its safe answer the first choice, so a stray confirm key never does
// the harmful thing.

#include "platform/ui/event.h"
#include "platform/ui/selectable.h"

namespace bv {

class Button : public Selectable {
public:
    UiEvent<>& OnClick() { return onClick_; }

    /// Runs the click handlers now, as a finger lifted over the button would; does
    /// nothing while the button is switched off, inactive or not interactable.
    void Press();

    void OnPointerClick(const PointerEventData& e) override;

    /// Selected first when its panel comes up (see above).
    bool FirstSelected() const { return firstSelected_; }
    void SetFirstSelected(bool on) { firstSelected_ = on; }

private:
    UiEvent<> onClick_;
    bool firstSelected_ = false;
};

}  // namespace bv
