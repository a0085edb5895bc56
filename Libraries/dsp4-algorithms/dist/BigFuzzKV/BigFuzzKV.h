#pragma once

#include <array>
#include <vector>

#include "dist/common/PolyShaperStage.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// The big fuzz's three-band tone: a OneDli over the five rows of band gains and corners it holds
// (its own copy, which its OneDli reads; so the tone is not copied).
class BigFuzzKVTone {
public:
    BigFuzzKVTone(int blockSize, float sampleRate);
    BigFuzzKVTone(const BigFuzzKVTone&) = delete;
    BigFuzzKVTone& operator=(const BigFuzzKVTone&) = delete;

    // Knob 0..1 (the owner clamps it); immediate snaps the band gains.
    void setTone(float knob, bool immediate);
    float process(float x) { return tone.process(x); }
    // The band splitter as last set (rows 0..4 at tone 0, 0.25, 0.5, 0.75, 1).
    const OneDli& getTone() const { return tone; }

private:
    std::array<OneDli::Row, OneDli::kRows> rows;
    int blockSize;
    float sampleRate;
    OneDli tone;
};

// Big fuzz on two rational shapers: the mono sum scaled and driven, DC-blocked, a 1.5 kHz one-pole,
// then at 3x the two shaper stages each followed by a one-pole (2 kHz, 3.1 kHz), back down, the tone
// and the output level. Built for 44.1 kHz or 32 kHz only: any other rate throws vlx::Exception
// ("Unsupported sample rate"), which the model database turns into its fallback unit. All buffers are
// sized at construction; process allocates and throws nothing. One owner thread.
class BigFuzzKV {
public:
    BigFuzzKV(int blockSize, float sampleRate);
    BigFuzzKV(int blockSize, float sampleRate, float fullScale);
    BigFuzzKV(const BigFuzzKV&) = delete;
    BigFuzzKV& operator=(const BigFuzzKV&) = delete;

    // Knobs 0..1: outside is logged and clamped, a NaN ignored. The three setters take a plain float;
    // the unit's calls read the same as they would with a const float&.
    void setGain(float knob, bool immediate);
    void setTone(float knob, bool immediate);
    // dB, no range limit; a level whose gain is not a finite number (a NaN, +infinity) is ignored;
    // -infinity dB is a gain of 0.
    void setOutputLevel(float db, bool immediate);

    // One block per buffer; one result on both outputs.
    void process(float* inL, float* inR, float* outL, float* outR);
    // One mono block; out may be in.
    void processBlock(const float* in, float* out);

    // The drive added to the gain taper, 10^-1.8 as its nearest float, which reads 0.0158489 to the
    // figure's seven places (the float nearest that figure stands 18 floats below the power).
    static constexpr float kLeastDrive = 0.0158489328f;

    // The input's scale before the drive, fullScale / 4.2426 (0.23570453 at full scale 1).
    float getInputScale() const { return inputScale; }

private:
    int blockSize;
    int oversampledSize;
    float inputScale;
    SmoothedValue gain;
    SmoothedValue outputLevel;
    UpDownSampler sampler;
    OnePoleLag dcBlocker;
    OnePoleLpf inputLowPass;
    OnePoleLpf firstStageLowPass;
    OnePoleLpf secondStageLowPass;
    PolyShaperStage firstStage;
    PolyShaperStage secondStage;
    std::vector<float> oversampled;
    std::vector<float> mono;
    std::vector<float> output;
    BigFuzzKVTone tone;
    // The gain knob's "t10" law, built once here rather than on every gain change: a taper keeps its
    // curve on the heap, and the setters run on the owner's processing thread between blocks, where
    // an allocation can stall the audio. Each call reads the curve a freshly built taper would.
    StandardTaper gainTaper;
};
