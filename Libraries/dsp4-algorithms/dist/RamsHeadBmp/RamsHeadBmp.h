#pragma once

#include <vector>

#include "dist/common/RationalClipper.h"
#include "dist/common/TwoCornerTone.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// The ram's-head transistor fuzz: the input gain ("gain", 0.0891 to 7.33 through "t10"), a chain of
// coupling high-passes (37.3 and twice 140 Hz) and low-passes (630 and twice 1200 Hz) with an 80 Hz
// bass cut, two rational clippers at three times the sample rate with a bass cut between them, the
// passive two-band tone stack ("tone", its corners set by "midsswitchstate": 0 640/600 Hz, 2 700/110
// Hz, otherwise 402/1205.7 Hz), an output bass cut, and a blend with the dry input at 1.414 ("blend":
// 0 dry, 1 processed) before the level ("outputlevel", 0 to 3.548 through "t30").
//
// Built fully wet at gain, level and tone 0.5. A setter takes a NaN as 0 (handed on, the gain's "t10" and
// the level's "t30" taper give NaN, the blend and the tone take the knob as it is, and in a smoother
// a NaN would stay for good and leave every later block not a number) and holds the knob to 0..1. Gain
// and blend glide in block steps (0.02 s and 0.1 s), the level every sample (0.02 s). Logs under
// "RamsHeadBmp" from the constructor and the setters.
//
// The owner writes the mono input of a block into getInputBuffer() and calls process on it. One
// owner thread; process allocates nothing.
class RamsHeadBmp {
public:
    // The fuzz's two-band tone stack: a one-pole low-pass and a one-pole high-pass side by side, each
    // weighted by the knob (TwoCornerTone, under the name the fuzz gives its stack). The dsp4-math
    // TwoBandTone, which other drives embed, is another design (a crossover with two gain knobs)
    // under the same name, so this one is the fuzz's own nested type rather than a second class of
    // that name beside it.
    class TwoBandTone : public TwoCornerTone {
    public:
        using TwoCornerTone::TwoCornerTone;
    };

    RamsHeadBmp(int blockSize, float sampleRate, float inputScale);

    void setGain(float knob, bool immediate);
    void setOutputLevel(float knob, bool immediate);
    void setBlend(float knob, bool immediate);
    void setTone(float knob, bool immediate);
    void setMidsSwitchState(int state);
    // Jumps every control to its target and clears every filter.
    void reset();

    float* getInputBuffer() { return inputBuffer.data(); }
    // One block of the construction size from in into out; out may equal in.
    void process(const float* in, float* out);

    // Read-backs of the smoothers and the fixed stages, as built.
    const SmoothedValue& getGainSmoother() const { return gain; }
    const SmoothedValue& getLevelSmoother() const { return level; }
    const SmoothedValue& getBlendSmoother() const { return blend; }
    const OnePoleLag& getInputHighPass() const { return inputHighPass; }
    const OnePoleLpf& getInputLowPass() const { return inputLowPass; }
    const BqLowShelf& getFirstBassCut() const { return firstBassCut; }
    const OnePoleLag& getCouplingHighPass(int index) const { return index == 0 ? couplingHighPass1 : couplingHighPass2; }
    const OnePoleLpf& getCouplingLowPass(int index) const { return index == 0 ? couplingLowPass1 : couplingLowPass2; }
    const RationalClipper& getFirstClipper() const { return firstClipper; }
    const BqLowShelf& getInterStageBassCut() const { return interStageBassCut; }
    const RationalClipper& getSecondClipper() const { return secondClipper; }
    const BqLowShelf& getOutputBassCut() const { return outputBassCut; }
    const TwoBandTone& getToneStack() const { return toneStack; }
    // The oversampler around the two clippers, as built.
    UpDownSampler& getOversampler() { return oversampler; }

private:

    int blockSize;
    [[maybe_unused]] float sampleRate;
    int oversampledLength;
    float inputScale;
    float inverseInputScale;
    SmoothedValue gain;
    SmoothedValue level;
    SmoothedValue blend;
    StandardTaper gainTaper;
    StandardTaper levelTaper;
    OnePoleLag inputHighPass;
    OnePoleLpf inputLowPass;
    float maximumGain; // 10^0.865
    float minimumGain; // 10^-1.05
    UpDownSampler oversampler;
    BqLowShelf firstBassCut;
    OnePoleLag couplingHighPass1;
    OnePoleLag couplingHighPass2;
    OnePoleLpf couplingLowPass1;
    OnePoleLpf couplingLowPass2;
    // Both clippers run the rational clipper's curve (last denominator term 0.012284464), the one
    // the ram's-head fuzz is voiced on, not the fuzz clip stage's (PolyShaperStage, 0.01228446).
    RationalClipper firstClipper;
    BqLowShelf interStageBassCut;
    RationalClipper secondClipper;
    TwoBandTone toneStack;
    BqLowShelf outputBassCut;
    float levelRange; // 10^0.55
    std::vector<float> oversampled;
    std::vector<float> dry;
    std::vector<float> inputBuffer;
};
