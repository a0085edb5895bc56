#pragma once

#include "dsp4-math/SmoothedValue.h"

// What the cabinet stages' setters share: a new value either jumps (a unit's initialisation)
// or glides (a later change), and the flag's text in their trace records.
namespace cabsim {

inline const char* flagText(bool flag) {
    return flag ? "true" : "false";
}

} // namespace cabsim
