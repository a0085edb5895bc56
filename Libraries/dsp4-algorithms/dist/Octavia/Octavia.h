#pragma once

#include <vector>

#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqPeak2.h"
#include "dsp4-math/ChamberlinSvf.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// The Octavia octave-up fuzz, at four times the sample rate: three transistor-stage curves biased by
// a slow envelope of the signal (attack 0.2 s, release 0.49 s), shelving between them, a bass and a
// treble cut and a mid peak at 800 Hz ("mideqgaindb", its level compensated by 10^(-dB/40)); beside
// it the octave path, a rounded full-wave rectifier that doubles the frequency. "octaveen" cross-fades
// the two paths (both always run). "fuzz" sets the drive into the chain and into stage 3, "level"
// the output (0.1 at level 1).
//
// Built at fuzz 1.0 and level 0.5 with the octave on, and silent until the mid gain is first set
// (its compensation starts at 0). Fuzz and level are held to 0..1 (a NaN as 0: both
// "t30" tapers give NaN for it, which would stay in the smoother for good); the mid gain is
// taken as it comes (a NaN as 0 dB; one whose bell factor 10^(dB/20) or compensation 10^(-dB/40) is
// not finite, above about 770 dB or below about -1540 dB, is ignored).
// Fuzz, level and mid glide in block steps; the cross-fade's 1 ms smoothers are stepped once per
// block, so a switch takes about 44 blocks at 44.1 kHz to reach 63 %.
//
// Setters log under "RUVO_Octavia". One owner thread; process allocates nothing. A call handles
// one block of the construction size.
class Octavia {
public:
    Octavia(int blockSize, float sampleRate);

    void setFuzz(float knob, bool immediate);
    void setLevel(float knob, bool immediate);
    void setMidEqGaindB(float dB, bool immediate);
    void setOctaveEn(bool enabled);

    // One block; both outputs receive the same signal. An output may be its own input.
    void process(float* inLeft, float* inRight, float* outLeft, float* outRight);

    // The drive into the chain (12.2 x fuzz), stage 3's drive law (4.6 x fuzz + 0.4), the envelope's
    // shares taken off ahead of stage 1 and the octave curve and added ahead of stage 3, and the octave
    // curve's value with no signal, taken off its output.
    static constexpr float kInputGain = 12.2f;
    static constexpr float kStage3GainPerFuzz = 4.6f;
    static constexpr float kStage3GainFloor = 0.4f;
    static constexpr float kStage1EnvelopeShift = 0.4f;
    static constexpr float kStage3EnvelopeShift = 0.16f;
    static constexpr float kOctaveEnvelopeShift = 0.22f;
    static constexpr float kOctaveRest = 0.9556066f;

    // Read-backs of the fixed stages, as built.
    const AttackReleaseGain& getEnvelopeFollower() const { return envelopeFollower; }
    const OnePoleLag& getInputDcBlocker() const { return inputDcBlocker; }
    const OnePoleLag& getOutputDcBlocker() const { return outputDcBlocker; }
    const BqLowShelf& getLowShelf() const { return lowShelf; }
    const BqHighShelf& getHighShelf() const { return highShelf; }
    const OnePoleLag& getStage2HighPassA() const { return stage2HighPassA; }
    const OnePoleLag& getStage2HighPassB() const { return stage2HighPassB; }
    const ChamberlinSvf& getBassCut() const { return bassCut; }
    const OnePoleLpf& getTrebleCut() const { return trebleCut; }
    const BqPeak2& getMidEq() const { return midEq; }
    const OnePoleLag& getOctaveHighPass() const { return octaveHighPass; }
    const OnePoleLag& getOctaveDcBlocker() const { return octaveDcBlocker; }
    const OnePoleLpf& getOutputLowPass() const { return outputLowPass; }
    // The controls' block-rate smoothers and the cross-fade's two weights.
    const SmoothedValue& getFuzzSmoother() const { return fuzzSmoother; }
    const SmoothedValue& getVolumeSmoother() const { return volumeSmoother; }
    const SmoothedValue& getMidGainSmoother() const { return midGainSmoother; }
    const SmoothedValue& getMidCompensationSmoother() const { return midCompensationSmoother; }
    const SmoothedValue& getDirectWeight() const { return directWeight; }
    const SmoothedValue& getOctaveWeight() const { return octaveWeight; }
    // The three stage curves and the rectifier, as built.
    const CubicSpline<95, double>& getStage1Curve() const { return stage1Curve; }
    const CubicSpline<31, double>& getStage2Curve() const { return stage2Curve; }
    const CubicSpline<44, double>& getStage3Curve() const { return stage3Curve; }
    const CubicSpline<81, double>& getOctaveCurve() const { return octaveCurve; }

private:
    // process's steps, defined beside it and inlined into it.
    inline void mixToInput(const float* inLeft, const float* inRight, float* out, float gain);
    inline void runStages(float* chunk, int count, float* env, float* oc, float driveOf3, float direct, float oct);
    inline void writeOutput(const float* in, float* outLeft, float* outRight, float level);

    [[maybe_unused]] float sampleRate;
    int blockSize;
    int oversampledLength;
    std::vector<float> input;  // the mono mix of a block
    std::vector<float> output; // the block's result, copied to both outputs
    std::vector<float> envelope;
    std::vector<float> decimated;
    std::vector<float> work;
    std::vector<float> octave;
    AttackReleaseGain envelopeFollower;
    OnePoleLag inputDcBlocker;
    OnePoleLag outputDcBlocker;
    BqLowShelf lowShelf;
    BqHighShelf highShelf;
    OnePoleLag stage2HighPassA;
    OnePoleLag stage2HighPassB;
    ChamberlinSvf bassCut;
    OnePoleLpf trebleCut;
    BqPeak2 midEq;
    OnePoleLag octaveHighPass;
    OnePoleLag octaveDcBlocker;
    OnePoleLpf outputLowPass;
    // The three stage curves and the rectifier, each evaluated in double over its fitted table's rows,
    // widened to double once for the program's life (a spline reads rows it does not own).
    CubicSpline<95, double> stage1Curve;
    CubicSpline<31, double> stage2Curve;
    CubicSpline<44, double> stage3Curve;
    CubicSpline<81, double> octaveCurve;
    UpDownSampler::UpSampleFilter410 upFilter;   // anti-imaging
    UpDownSampler::UpSampleFilter410 downFilter; // anti-aliasing
    SmoothedValue fuzzSmoother;
    SmoothedValue volumeSmoother;
    StandardTaper fuzzTaper;
    StandardTaper volumeTaper;
    SmoothedValue midGainSmoother;
    SmoothedValue midCompensationSmoother;
    float inputGain = 12.2f;  // the drive into the chain, 12.2 x fuzz, recomputed every block
    float stage3Gain = 5.0f;  // stage 3's drive, 4.6 x fuzz + 0.4, recomputed every block
    [[maybe_unused]] unsigned char octaveEnabled = 1;
    SmoothedValue directWeight;
    SmoothedValue octaveWeight;
};
