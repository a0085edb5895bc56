#pragma once

#include <vector>

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVHpf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperCurves.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The SwordFuzz high-gain fuzz. The input passes a high-pass ("weight", first half: 400 down to 80 Hz
// with a rising Q); "texture" blends toward its 11 Hz high-passed full-wave rectified copy (an octave
// up); "squelch" offsets the clipper's input by up to -0.06, the offset's own steady response being
// subtracted again; "fuzz" drives (100 to 2075, exponentially) a hard-clipping curve at eight times
// the sample rate. After it a high shelf and a low-pass ("sharpness": the low-pass opens from 8850 to
// 16000 Hz over the first half, the 3500 Hz shelf rises to +5 dB over the second), the 294 Hz low
// shelf ("weight", second half: up to +2.66 dB), a 10 Hz high-pass and the level (0.5 x "level").
// Both outputs carry the result of the mono sum of the inputs.
//
// Silent until the level is first set (every control starts at 0 and glides in block steps). A setter
// takes a knob as it comes, outside 0..1 too (the weight and sharpness tapers read theirs within 0..1),
// a NaN or infinity as the nearer end of 0..1; a fuzz whose drive is not a finite number is ignored.
// The clipper's input is held to the curve's domain, [-4.5, 4.5], so that however hard it is driven
// the output stays on the rails.
//
// One owner thread; process allocates nothing. A call handles one block of the construction size.
class SwordFuzz {
public:
    SwordFuzz(int blockSize, float sampleRate);

    void setFuzz(float knob, bool immediate);
    void setLevel(float knob, bool immediate);
    void setSharpness(float knob, bool immediate);
    void setSquelch(float knob, bool immediate);
    void setTexture(float knob, bool immediate);
    void setWeight(float knob, bool immediate);

    // The filters set directly, each value handed to its filter as it comes (the unit uses none of
    // them). The next block sets the weight high-pass's frequency and Q, the weight shelf's and the
    // sharpness shelf's gains and the sharpness low-pass's frequency from their controls again.
    void setRectifierHighPassFreq(float hz) { rectifierHighPass.setFreq(hz); }
    void setSharpnessShelfFreq(float hz) { sharpnessShelf.setFreq(hz); }
    void setSharpnessShelfGain(float db) { sharpnessShelf.setGainDB(db); }
    void setWeightHighPassFreq(float hz) { weightHighPass.setFreq(hz); }
    void setWeightHighPassQ(float q) { weightHighPass.setQ(q); }
    void setWeightShelfFreq(float hz) { weightShelf.setFreq(hz); }
    void setWeightShelfGain(float db) { weightShelf.setGainDB(db); }
    void setSharpnessLowPassFreq(float hz) { sharpnessLowPass.setFreq(hz); }
    void setSharpnessLowPassQ(float q) { sharpnessLowPass.setQ(q); }

    // One block; both outputs receive the same signal. An output may be its own input.
    void process(float* inL, float* inR, float* outL, float* outR);
    // The same chain on one channel.
    void process(const float* in, float* out);

private:
    int blockSize;
    [[maybe_unused]] float sampleRate;
    int oversampledLength;
    std::vector<float> monoBuffer;
    UpDownSampler mainOversampler;
    std::vector<float> mainBlock;
    std::vector<float> rectifiedBlock;
    std::vector<float> mainOversampled;
    UpDownSampler referenceOversampler;
    std::vector<float> referenceBlock;
    std::vector<float> referenceOversampled;
    SmoothedValue texture;
    SmoothedValue fuzz;
    SmoothedValue level;
    SmoothedValue squelch;
    SmoothedValue weightHighPassFreq;
    SmoothedValue weightHighPassQ;
    SmoothedValue weightShelfGain;
    SmoothedValue sharpnessFreq;
    SmoothedValue sharpnessShelfGain;
    SVHpf weightHighPass;
    SVLowShelf weightShelf;
    SVLpf sharpnessLowPass;
    SVHighShelf sharpnessShelf;
    SVHpf outputHighPass;
    SVHpf rectifierHighPass;
    // The reference path's input is the squelch offset alone: its own weight and rectifier
    // high-passes would run on silence and give 0, so it has none, and it needs no rectified or
    // decimated buffers of its own.
    TaperPiecewiseLinear weightHighPassFreqTaper;
    TaperPiecewiseLinear weightHighPassQTaper;
    TaperPiecewiseLinear weightShelfTaper;
    TaperPiecewiseLinear sharpnessFreqTaper;
    TaperPiecewiseLinear sharpnessShelfTaper;
    TaperExponential fuzzTaper;
    CubicSpline<256, float> mainCurve;
    CubicSpline<256, float> referenceCurve;
    [[maybe_unused]] float squelchOffset = 0.0f; // refreshed every block
};
