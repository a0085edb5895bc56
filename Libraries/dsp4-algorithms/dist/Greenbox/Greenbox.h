#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "dist/Greenbox/GreenboxShaper.h"
#include "dist/Greenbox/ScaledSmoothedGain.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedPair.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/GreenboxTables.h"

// Op-amp overdrive in the green-pedal layout: at 3x a high-passed (720 Hz), driven copy of the input
// is hard-limited and shaped by the rational curve, then added back to the clean oversampled input
// (0.9 each); back at the base rate a 723 Hz low-pass, a one-knob tone over five band rows and a
// +12 dB post gain follow, then a dry/wet mix against the untouched input and the output level. Mono:
// the unit writes its mono mix into getInputBuffer() and copies the result right. All buffers are
// sized at construction; process allocates nothing. One owner thread.
class Greenbox {
public:
    Greenbox(int blockSize, float sampleRate, float inputScale);
    Greenbox(const Greenbox&) = delete;
    Greenbox& operator=(const Greenbox&) = delete;

    // Knobs 0..1: outside logs "doh" and falls back (gain to 0, mix and tone to 0.5); a NaN is
    // ignored (it fails both range tests, and would leave the drive, the mix or the tone NaN for
    // good).
    void setGain(float knob, bool immediate);
    void setMix(float knob, bool immediate);
    void setTone(float knob, bool immediate);
    // dB, no range limit (x 1.9953); a level whose gain is not a finite number (a NaN, +infinity)
    // is ignored; -infinity dB is a gain of 0.
    void setOutputLevel(float db, bool immediate);

    float* getInputBuffer() { return input.data(); }
    // One block from in into out; out may be in.
    void process(const float* in, float* out);
    // Filters cleared, smoothers at their targets.
    void reset();

    // One oversampled sample on its way to the clipping curve, after the gain: times the pre-clip gain
    // (+10 dB), then held within -1..1, the range the curve is fitted over.
    static float preClip(float x) {
        return std::max(std::min(x * tables::kGreenboxPreClipGain, 1.0f), -1.0f);
    }

private:
    std::int32_t blockSize;
    std::int32_t oversampledLength;
    float sampleRate;
    float inputGain;
    float inverseInputGain;
    std::int32_t factor = 3; // oversampling factor
    OnePoleLag hpf;
    OnePoleLpf lpf;
    // Glides toward 10^(dB/20) x the target: +6 dB at 3x over the drive, +12 dB after the tone.
    ScaledSmoothedGain driveGain;
    ScaledSmoothedGain postGain;
    SmoothedPair mix; // dry, wet
    GreenboxShaper shaper;
    OneDli tone;
    UpDownSampler upDown;
    SmoothedPair sum; // clipped path, clean path
    StandardTaper gainTaper;
    // The unit writes its mono mix into input, and the dry path mixes that unscaled input, so the
    // copy scaled by inputGain for the drive path is not written over it: it goes into output, which
    // the upsampler has read in full before the decimated block replaces it there.
    std::vector<float> input;
    std::vector<float> oversampled;
    std::vector<float> output;
    std::vector<float> cleanOversampled;
    float levelTarget = 0.0f;
    float levelCurrent = 0.0f;
    float levelCoefficient;
};
