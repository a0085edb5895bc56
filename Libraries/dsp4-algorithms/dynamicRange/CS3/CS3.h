#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dynamicRange/CompressorSoftKnee/CompressorSoftKnee.h"

// Compression sustainer with level, tone, attack and sustain knobs (0..1). The mono mix is
// boosted by up to 38 dB (sustain), high-passed at 85 Hz, limited at -9 dB by a soft-knee
// compressor of infinite ratio (6 dB knee), shaped by a 630 Hz shelf (-9.25..+10 dB, tone),
// low-passed at 10 kHz and brought back to the level knob (-60..-1.5 dB) with a small
// tone- and attack/sustain-dependent make-up. Attack and sustain set the compressor's release
// (bilinear over 15 ms..1 s at the corners of the attack/sustain square) and its attack
// (4 ms at knob 0, 2 ms at 1).
//
// Silent until the first setLevel (the level smoother starts at 0). Knob values outside 0..1,
// NaN among them, leave the settings as they are. One owner thread; process allocates, locks
// and logs nothing.
class CS3 {
public:
    CS3(std::int32_t blockSize, float sampleRate);

    void setAttack(float knob);
    void setSustain(float knob);
    // The new attack/sustain weight reaches the make-up at the next setAttack or setSustain.
    void setTone(float knob);
    void setLevel(float knob, bool immediate);

    // One block a side: the mono mix, written to both outputs. The outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // One block of the mono signal; out may be in.
    void processMono(const float* in, float* out);

    // The compressor's release and attack (s) from the attack and sustain knobs: the setters hand
    // these to the compressor, and the tests hold the corner and middle times through them.
    float getReleaseTime() const;
    float getAttackTime() const { return (1.0f - attackKnob) * 0.002f + 0.002f; }
    // The linear attack/sustain make-up the block applies, and the input boost.
    float getAttackSustainGain() const { return attackSustainGain; }
    float getInputGain() const { return inputGain; }

private:
    void updateAttackSustain();

    std::int32_t blockSize;
    [[maybe_unused]] float sampleRate; // the rate the filters and the compressor were built for
    std::vector<float> monoBuffer;
    float attackKnob = 0.5f;
    float sustainKnob = 0.5f;
    // Release times (s) at the corners of the attack/sustain square, in the order (attack 0,
    // sustain 0), (1, 0), (0, 1), (1, 1).
    std::array<float, 4> releaseCorners{0.1f, 0.015f, 1.0f, 0.1f};
    OnePoleHpf inputHighPass;
    OnePoleLpfWithZero outputLowPass;
    SVHighShelf toneShelf;
    CompressorSoftKnee compressor;
    float inputGain = 1.0f;
    float toneLevel = 1.0f;
    float attackSustainGain = 1.0f;
    float attackSustainFactor = 1.0f;
    float attackMakeupDb = 0.0f;
    float sustainMakeupDb = 0.0f;
    SmoothedValue levelSmoother;
    // The five tapers, each with the points it is built from.
    TaperPiecewiseLinear toneTaper;
    std::vector<float> tonePoints{-9.25f, 0.0f, 10.0f}; // shelf gain (dB) by tone
    TaperPiecewiseLinear toneLevelTaper;
    std::vector<float> toneLevelPoints{0.75f, 1.5f, 0.0f}; // level compensation (dB) by tone
    TaperPiecewiseLinear attackSustainTaper;
    std::vector<float> attackSustainPoints{0.0f,  0.0f,  0.25f, 0.25f, 0.5f, 0.5f,
                                           0.75f, 0.75f, 0.75f, 1.0f,  1.25f}; // make-up (dB) by attack x sustain
    TaperPiecewiseLinear toneFactorTaper;
    std::vector<float> toneFactorPoints{1.0f, 0.0f, 1.0f}; // weight of that make-up by tone
    TaperPiecewiseLinear levelTaper;
    std::vector<float> levelPoints{-60.0f, -25.0f, -18.0f, -6.6f, -1.5f}; // output level (dB)
};
