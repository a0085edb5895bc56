#pragma once

#include "dsp4-math/MixTaper.h"
#include "dsp4-math/StandardTaper.h"

// Mix law with a flat middle: each gain stays 1 until the mix has moved `knee` away from its
// own end, then follows the named taper down to taper(0) at the far end. With knee 0.5 both
// gains are 1 at mix 0.5; with a knee above 0.5 both are 1 over [1 - knee, knee]. The taper
// reads mix/(1 - knee), a division (not a product with its reciprocal, which rounds apart for a
// knee such as 0.48). A knee of 1 is not allowed (the division would be by 0).
class MNTaper : public MixTaper {
public:
    MNTaper(const char* taperType, float knee);

    void calc(float mix, float& gainA, float& gainB) override;

private:
    StandardTaper taper_;
    float threshold_; // 1 - knee
};
