#pragma once

#include <cmath>

#include <vector>

#include "dist/Palladium/PalladiumStages.h"
#include "dist/Palladium/PalladiumToneStack.h"
#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The Palladium high-gain drive. At three times the sample rate: a 34 Hz high-pass, a tube-like
// preamp curve, a harmonic low-pass and a DC blocker; a boost path (always computed, used while
// "boostenable" is on) with its gain, curve and filters following "boost"; then two parallel clipping
// paths, one through the resonance network ("resonance"), one through the gain network ("gain"), each
// a steep curve, a bias that follows the signal's level while the boost is off, and a saturation;
// their mix. Back at the sample rate: a fixed band-pass, a small low shelf and the tone stack ("midfreq",
// "midgain", "bassgain", "trebgain", "presence", "level").
//
// Built with every knob at 0 and the boost on. A knob is held to 0..1 (a NaN as 0). The boost switch
// acts from the next block, with no cross-fade; the boost's settings glide every oversampled sample.
//
// One owner thread; process allocates nothing. A call handles one block of the construction size.
class Palladium {
public:
    Palladium(int blockSize, float sampleRate);

    void setMidFreq(float knob, bool immediate);
    void setMidGain(float knob, bool immediate);
    void setBassGain(float knob, bool immediate);
    void setTrebGain(float knob, bool immediate);
    void setPresence(float knob, bool immediate);
    void setLevel(float knob, bool immediate);
    void setGain(float knob, bool immediate);
    void setResonance(float knob, bool immediate);
    void setBoost(float knob, bool immediate);
    void setBoostEnable(bool enable);

    // One block; both outputs receive the same signal. An output may be its own input.
    void process(float* inL, float* inR, float* outL, float* outR);

    // The offset each clipping path takes from its envelope while the boost is off: the resonance
    // path's is added ahead of its saturation, the gain path's subtracted.
    static float resonanceBiasFor(float envelope);
    static float gainBiasFor(float envelope);

    // The pot stages' gains after their networks (dB), the boost path's gains into its curve's
    // section and out of it (+2.5 dB, 10^0.125; +2.92 dB, 10^0.14613001), the two paths' trims (+0.8 dB,
    // 10^0.04; 10^-0.005035) and their mix (10^0.602 and 10^0.301, worked out in double).
    static constexpr float kResonanceStageDb = -36.33608f;
    static constexpr float kGainStageDb = -55.673607f;
    static constexpr float kBoostInputGain = 1.33352143f;
    static constexpr float kBoostOutputGain = 1.40000641f;
    static constexpr float kResonanceTrim = 1.09647820f;
    static constexpr float kGainTrim = 0.988473415f;
    static inline const float kResonanceMix = static_cast<float>(std::pow(10.0, 0.602));
    static inline const float kGainMix = static_cast<float>(std::pow(10.0, 0.301));

    // Read-backs of the fixed stages, as built.
    const OnePoleLag& getInputHighPass() const { return inputHighPass; }
    const OnePoleLag& getBoostHighPass() const { return boostHighPass; }
    const SmoothedValue& getBoostGainSmoother() const { return boostGainSmoother; }
    const PalladiumBoost& getBoost() const { return boost; }
    const SVLowShelf& getOutputShelf() const { return outputShelf; }
    const AttackReleaseGain& getResonanceEnvelope() const { return resonanceEnvelope; }
    const AttackReleaseGain& getGainEnvelope() const { return gainEnvelope; }
    const OnePoleLag& getPreampDcBlocker() const { return preampDcBlocker; }
    const OnePoleLag& getMixDcBlocker() const { return mixDcBlocker; }
    // The two pot stages and the tone stack, where the setters left them.
    const PalladiumResonanceStage& getResonanceStage() const { return resonanceStage; }
    const PalladiumGainStage& getGainStage() const { return gainStage; }
    const PalladiumToneStack& getToneStack() const { return toneStack; }

private:
    // process's stages over the oversampled block, in place.
    void runPreamp(float* main);
    void runBoost(float* main, bool boostOn);
    void runResonancePath(float* main, bool boostOn);
    void runGainPath(float* gainPath, bool boostOn);

    // The oversampled block's length, three times the block.
    int oversampledLength() const { return blockSize * 3; }

    int blockSize;
    [[maybe_unused]] float sampleRate;
    UpDownSampler::UpSampleFilter310 antiImagingFilter;
    UpDownSampler::UpSampleFilter310 antiAliasingFilter;
    UpDownSampler::UpSampleFilter310 harmonicFilter;
    OnePoleLag inputHighPass;
    TaperPiecewiseLinear boostGainLaw;
    OnePoleLag boostHighPass;
    SmoothedValue boostGainSmoother;
    float boostGain = 0.0f; // the last smoothed boost gain
    std::vector<float> boostInput;
    PalladiumBoost boost;
    PalladiumInputFilter inputFilter;
    PalladiumResonanceStage resonanceStage;
    PalladiumPostFilter postFilter;
    PalladiumGainStage gainStage;
    PalladiumOutputFilter outputFilter;
    SVLowShelf outputShelf;
    PalladiumToneStack toneStack;
    AttackReleaseGain resonanceEnvelope;
    AttackReleaseGain gainEnvelope;
    OnePoleLag preampDcBlocker;
    OnePoleLag mixDcBlocker;
    TaperPiecewiseLinear boostKnobLaw;
    // Each curve stage copies the block into its work buffer and writes the curve of each sample
    // back (a NaN sample reads the curve at 0). The boost path's stage is the 99-knot table in
    // double, over the table's rows widened to double once for the program's life; the boost path
    // copies its block into boostCurveBuffer and runs the stage's curve there, in place, so the
    // stage's own work buffer of one oversampled block is held but not filled a second time.
    CurveStage<CubicSpline<49, float>> preampCurve;
    CurveStage<CubicSpline<99, double>> boostCurve;
    CurveStage<CubicSpline<31, float>> resonanceCurve;
    CurveStage<CubicSpline<47, float>> resonanceSaturation;
    CurveStage<CubicSpline<63, float>> gainCurve;
    CurveStage<CubicSpline<29, float>> gainSaturation;
    std::vector<float> baseBuffer;
    std::vector<float> mainBuffer;
    std::vector<double> boostCurveBuffer;
    std::vector<float> boostBuffer;
    std::vector<float> gainPathBuffer;
    std::vector<float> resonanceBias;
    std::vector<float> gainBias;
    bool boostEnabled = true;
};
