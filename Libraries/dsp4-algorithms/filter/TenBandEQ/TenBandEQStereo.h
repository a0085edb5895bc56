#pragma once

#include <cstdint>

#include "filter/TenBandEQ/TenBandEQ.h"

// The stereo ten-band equaliser: one core a side with the same settings. The unit runs the left core
// from the left input and the right core from the right input.
class TenBandEQStereo : public TenBandEQSetters<TenBandEQStereo> {
public:
    TenBandEQStereo(int blockSize, float sampleRate);
    // Destroys the right core, then the left one (the members' reverse order).
    ~TenBandEQStereo();

    TenBandEQ& getLeftChannel() { return left; }
    TenBandEQ& getRightChannel() { return right; }

    template <typename Visit> void forEachCore(Visit visit) {
        visit(left);
        visit(right);
    }

private:
    std::int32_t blockSize;
    float sampleRate;
    TenBandEQ left;
    TenBandEQ right;
};
