#pragma once
// A push button: a press that ends over the button clicks it.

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

private:
    UiEvent<> onClick_;
};

}  // namespace bv
