#pragma once

#include <cmath>

#include "common/ICabSim.h"

// No cabinet: the input at the given level (0 dB passes it exactly).
class CabSimNone : public ICabSim {
public:
    CabSimNone(float levelDb, float /*sampleRate*/) : levelDb(levelDb) {}

    void process(const float* src, float* dst, int count) override {
        const float gain = std::pow(10.0f, levelDb / 20.0f);
        for (int i = 0; i < count; ++i) {
            dst[i] = src[i] * gain;
        }
    }
    void reset() override {}

private:
    float levelDb;
};
