#pragma once

#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The curve-mapped chorus shared by the mono and the stereo form: measured five-point curves turn
// the rate, tone and depth controls into an oscillator rate (0.257..5.747 Hz), filter corners
// and a depth scale; a 0..1 sine sweeps an all-pass-interpolated delay between 4.6 and 11 ms at
// full depth (the depth scales the whole delay towards 0); the delayed signal is low-passed,
// high-passed, lifted by 1.6 and mixed with the dry input by an equal-power law. The stereo form
// runs two channels whose oscillators the width control sets up to 180 degrees apart.
//
// Controls: mix, depth and the two filter positions 0..1 (limited, NaN taken as 0); the rate in
// Hz as (rate - 0.257) / 8.49, at least 0.001, always gliding with a 1 s time constant; depth
// and width glide with 1 s, mix and corners with 3.2 ms, once per channel pass (so twice a block
// in the stereo form). All smoothers start at 0: dry only until the controls are set.
//
// Built for one block size and sample rate; one owner thread; processChannel allocates, locks
// and logs nothing.
class ChorusCE5Core {
public:
    ChorusCE5Core(int blockSize, float sampleRate, int channelCount);

    // blockSize samples of channel k (0 left, 1 right) from in into out (may be the same).
    void processChannel(const float* in, float* out, int k);

    void setMix(float knob, bool immediate);
    void setRate(float hz, bool immediate);
    void setRateNormalized(float position, bool immediate);
    void setDepth(float knob, bool immediate);
    void setHighpassFilter(float knob, bool immediate);
    void setLowpassFilter(float knob, bool immediate);
    void setWidth(float knob, bool immediate);

    int getMaxDelay() const { return maxDelay; }
    int getMinDelay() const { return minDelay; }
    // The delay of channel k's last sample, in samples.
    float getDelaySamples(int k) const { return channels[k == 0 ? 0 : 1].lastDelay; }

private:
    struct Channel {
        Channel(float sampleRate, int maxDelay);
        LfoSine oscillator;
        FractionalDelay delay;
        OnePoleLag highPass;
        OnePoleLpf lowPass;
        float lastDelay = 0.0f;
    };

    [[maybe_unused]] float sampleRate;
    [[maybe_unused]] float halfSampleRate;
    int blockSize;
    int maxDelay;
    int minDelay;
    int channelCount;
    SmoothedValue mix;
    SmoothedValue rate;
    SmoothedValue depth;
    SmoothedValue highPassHz;
    SmoothedValue lowPassHz;
    SmoothedValue width;
    TaperPiecewiseLinear rateCurve;
    TaperPiecewiseLinear delayCurve;
    TaperPiecewiseLinear highPassCurve;
    TaperPiecewiseLinear lowPassCurve;
    TaperPiecewiseLinear depthScaleCurve;
    Channel channels[2];
};
