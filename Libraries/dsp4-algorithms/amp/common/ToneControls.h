#pragma once

#include "dsp4-math/OneDli.h"

// The amps' forms of a control into their interpolated blocks: a position held to 0..1 (NaN as 0, so
// no NaN reaches a grid index), the gains snapped when immediate, gliding otherwise. A three-knob
// tone table's controls take ampblocks::setTone (AmpBlockHelpers.h).
inline float unitPosition(float value) {
    return value >= 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

inline void setOneDliControl(OneDli& block, float value, float sampleRate, bool immediate) {
    block.calc(value == value ? value : 0.0f, sampleRate);
    if (immediate) {
        block.snapGains();
    }
}
