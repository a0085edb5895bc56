#pragma once

#include <vector>

#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqPeak.h"

// The four-section output equaliser of the high-gain heads (Rect2, Kelderan65): a peak, a high-pass,
// a high shelf and a second peak in series, each with its own state across blocks. process() runs
// them through its own work buffer and the caller's input range, which ends holding the high-pass's
// output; out may be the input range.
//
// Audio thread of the owning amp; the work buffer is sized at construction and process() allocates
// nothing. At most blockSize samples a call.
class FourBiquadCascade {
public:
    struct Section {
        float gainDb;
        float freqHz;
        float q;
    };

    FourBiquadCascade(int blockSize, float sampleRate, const Section& peak1, const Section& highPass,
                      const Section& shelf, const Section& peak2);

    // [begin, end) into out; the input range is overwritten on the way.
    void process(float* begin, float* end, float* out);
    void reset();

private:
    BqPeak peak1_;
    BqHpf highPass_;
    BqHighShelf shelf_;
    BqPeak peak2_;
    std::vector<float> work_;
};
