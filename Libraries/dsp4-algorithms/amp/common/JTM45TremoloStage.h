#pragma once

#include "dsp4-math/LfoSine.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The tremolo of the JTM45 combo, ahead of its driver stage: a sine pushed through tanh at five times
// its amplitude (close to a square wave with rounded edges) swings the gain between 1 - I and 1, I
// being the tapered intensity (0 ... 0.5022936, about 6 dB at the top). Speed (2.92 ... 7.63 Hz) and
// intensity glide once per block with a 30 ms time constant; the LFO runs free, so a speed change
// never restarts its phase. Knobs outside 0 ... 1 are clamped by the tapers (NaN reads as 0). Exactly the constructed
// block size; process allocates nothing. Audio thread of the owning amp.
class JTM45TremoloStage {
public:
    JTM45TremoloStage(int blockSize, float sampleRate);

    void setIntensity(float value, bool immediate);
    void setSpeed(float value, bool immediate);

    // One block; out may be in.
    void process(const float* in, float* out);

    // The LFO frequency and the intensity of the last block.
    float currentSpeed() const { return speed_.getCurrent(); }
    float currentIntensity() const { return intensity_.getCurrent(); }

private:
    int blockSize_;
    LfoSine lfo_;
    SmoothedValue intensity_;
    SmoothedValue speed_;
    TaperPiecewiseLinear intensityTaper_;
    TaperPiecewiseLinear speedTaper_;
};
