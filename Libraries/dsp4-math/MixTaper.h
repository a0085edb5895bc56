#pragma once

// A mix law: one dry/wet position to two gains at once. gainA is the gain of the signal that
// is full at mix 0 (dry), gainB of the one full at mix 1 (wet).
class MixTaper {
public:
    virtual ~MixTaper() = default;
    virtual void calc(float mix, float& gainA, float& gainB) = 0;
};
