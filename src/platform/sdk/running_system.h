#pragma once
// The running engine's system of a type, if there is an engine and it has one; never adds
// it. What a service's answer, arriving late, looks its service up with.

#include "platform/core/engine.h"

namespace bv {

template <class T>
T* RunningSystem() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<T>() : nullptr;
}

}  // namespace bv
