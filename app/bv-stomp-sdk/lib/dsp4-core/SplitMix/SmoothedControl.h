#pragma once

#include <string>

#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-math/SmoothedValue.h"

// One float control of a split or mix node: the stored value clamped to its range, a smoother
// stepped once per block (built at the block rate with the default 3.2 ms time constant), and
// the parameter bound to it. set glides; init jumps.
class SmoothedControl {
public:
    struct Definition {
        const char* name;
        float min;
        float max;
        float defaultValue;
    };

    SmoothedControl(const Definition& definition, float blockRate);
    SmoothedControl(const SmoothedControl&) = delete;
    SmoothedControl& operator=(const SmoothedControl&) = delete;

    float get() { return value; }
    void set(const float& v);
    void init(const float& v);
    void resetToDefault() { init(definition.defaultValue); }
    // One smoothing step; called once per block.
    float next() { return smoother.process(); }

    Parameter<float>& parameter() { return param; }

private:
    float clamp(float v) const;

    Definition definition;
    float value;
    SmoothedValue smoother;
    Parameter<float> param;
};

// A bool control that is only stored.
class StoredFlag {
public:
    StoredFlag(const char* name, bool defaultValue);
    StoredFlag(const StoredFlag&) = delete;
    StoredFlag& operator=(const StoredFlag&) = delete;

    bool get() { return value; }
    void set(const bool& v) { value = v; }
    void init(const bool& v) { value = v; }
    void resetToDefault() { value = defaultValue; }

    Parameter<bool>& parameter() { return param; }

private:
    bool defaultValue;
    bool value;
    Parameter<bool> param;
};

// Side gains of a balance or pan position p in 0..1: both 1 at the centre, the opposite side
// falling linearly to 0 at either end.
inline float leftSideGain(float p) {
    const float g = 2.0f - 2.0f * p;
    return g < 0.0f ? 0.0f : (g > 1.0f ? 1.0f : g);
}

inline float rightSideGain(float p) {
    const float g = 2.0f * p;
    return g < 0.0f ? 0.0f : (g > 1.0f ? 1.0f : g);
}

// The smoothers run at the block rate; a block size of 0 would make it infinite.
inline float blockRateOf(float sampleRate, int blockSize) {
    return sampleRate / static_cast<float>(blockSize > 0 ? blockSize : 1);
}
