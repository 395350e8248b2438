#pragma once
// Clears part of an intro's set: 5 s after it starts, its object's fifth, sixth and
// seventh children (positions 4, 5 and 6) are hidden.

#include "platform/core/behaviour.h"

namespace bv {

class remove_scene : public Behaviour {
public:
    static constexpr float kDelay = 5.0f;
    static constexpr int kFirstChild = 4;
    static constexpr int kLastChild = 6;

    void Start() override;
    void remove_s();
};

}  // namespace bv
