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
// Past the curve's domain the lower rail keeps its slight slope (0.0001216 x - 2.537093) and the upper
// one stays at 2.536754; the clipper's input before the drive is held to +-1e35 (where the
// oversampling filters would overflow) and after it to +-6.98e12 (where the curve's cubic would), so the
// output stays finite however hard it is driven.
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

    // Read-backs: the filters as built, and the squelch offset where its smoother stands (0.06 x
    // the knob).
    const SVHpf& getWeightHighPass() const { return weightHighPass; }
    const SVLowShelf& getWeightShelf() const { return weightShelf; }
    const SVLpf& getSharpnessLowPass() const { return sharpnessLowPass; }
    const SVHighShelf& getSharpnessShelf() const { return sharpnessShelf; }
    const SVHpf& getOutputHighPass() const { return outputHighPass; }
    const SVHpf& getRectifierHighPass() const { return rectifierHighPass; }
    float getSquelchOffset() const { return squelch.getCurrent(); }
    // The weight high-pass's Q smoother after the last block.
    float getWeightHighPassQ() const { return weightHighPassQ.getCurrent(); }
    // The other smoothed values after the last block: the texture blend, the drive, the output
    // level (0.5 x the knob), the weight high-pass's frequency, the two shelves' gains (dB) and the
    // sharpness low-pass's frequency.
    float getTexture() const { return texture.getCurrent(); }
    float getDrive() const { return fuzz.getCurrent(); }
    float getLevel() const { return level.getCurrent(); }
    float getWeightHighPassFreq() const { return weightHighPassFreq.getCurrent(); }
    float getWeightShelfGain() const { return weightShelfGain.getCurrent(); }
    float getSharpnessLowPassFreq() const { return sharpnessFreq.getCurrent(); }
    float getSharpnessShelfGain() const { return sharpnessShelfGain.getCurrent(); }
    // The main and reference paths' oversamplers around the clipper, as built.
    UpDownSampler& getMainOversampler() { return mainOversampler; }
    UpDownSampler& getReferenceOversampler() { return referenceOversampler; }

    // The Q both output shelves keep (their gains follow the controls).
    static constexpr float kShelfQ = 0.7f;

private:
    int blockSize;
    [[maybe_unused]] float sampleRate;
    std::vector<float> monoBuffer;
    int oversamplingFactor;
    int filterChoice;
    int oversampledLength;
    // Each path: the clipper's input block, its oversampled copy, the decimated block, and a second
    // oversampled buffer that stays zero (the curve runs in place on the first). The main path's
    // decimated block also carries the rectified copy through its high-pass early in each block,
    // before the decimation writes it.
    UpDownSampler mainOversampler;
    std::vector<float> mainBlock;
    std::vector<float> mainOversampled;
    std::vector<float> mainDecimated;
    [[maybe_unused]] std::vector<float> mainSpare;
    UpDownSampler referenceOversampler;
    std::vector<float> referenceBlock;
    std::vector<float> referenceOversampled;
    std::vector<float> referenceDecimated;
    [[maybe_unused]] std::vector<float> referenceSpare;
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
    // The reference path's own high-passes. Its input is silence, which they turn into 0, so the
    // block step takes their output as 0 and leaves them unstepped.
    [[maybe_unused]] SVHpf referenceWeightHighPass;
    [[maybe_unused]] SVHpf referenceRectifierHighPass;
    TaperPiecewiseLinear weightHighPassFreqTaper;
    TaperPiecewiseLinear weightHighPassQTaper;
    TaperPiecewiseLinear weightShelfTaper;
    TaperPiecewiseLinear sharpnessFreqTaper;
    TaperPiecewiseLinear sharpnessShelfTaper;
    TaperExponential fuzzTaper;
    CubicSpline<256, float> mainCurve;
    CubicSpline<256, float> referenceCurve;
    float squelchOffset = 0.0f; // refreshed every block
};
