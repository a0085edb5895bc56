#pragma once

#include <vector>

#include "amp/common/AmpPowerSupplies.h"
#include "amp/common/PushPull3x.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/TubeStage.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/ThreeBandTone.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// The Morvel57 preamp at three times the base rate: repetition upsampling, the gain knob's
// three-band filter, two triodes, the anti-aliasing cascade, decimation by 3 and a 10 Hz DC blocker.
//
// Audio thread of the owning amp; buffers sized at construction, process() allocates nothing and
// takes exactly blockSize samples.
class Morvel57Preamp {
public:
    Morvel57Preamp(int blockSize, float sampleRate);

    // blockSize samples, in place.
    void process(float* block);
    // Position 0..1 (outside: logged and clamped by the filter; NaN and infinities are ignored).
    void setGain(float position, bool immediate);
    void reset();

    static constexpr int kOversampling = 3;

private:
    int blockSize_;
    float oversampledRate_;
    OnePoleLag dcBlocker_;
    OneDli gainEq_;
    TubeStage triode1_;
    TubeStage triode2_;
    UpDownSampler::UpSampleFilter36 antiAlias_;
    std::vector<float> oversampled_;
};

// The Morvel57 push-pull power amp at three times the base rate: two drivers in series (each
// followed by an anti-aliasing cascade), the phase split, output tubes A and B (each with its
// cascade, B's curve a little below A's), the transformer (B - A) / 2, decimation by 3 and a 10 Hz
// DC blocker. The bias knob moves both output tubes' grid from -20 V through -16.4109 V to -10 V of
// their 40 V span: resting inputs 0, 0.179455 and 0.5 of the curve.
class Morvel57PowerAmp {
public:
    Morvel57PowerAmp(int blockSize, float sampleRate);

    // blockSize samples from in into out (out may equal in).
    void process(const float* in, float* out) { core_.process(in, out); }
    // Knob 0..1, not clamped (it extrapolates); NaN and infinities are ignored.
    void setBias(float knob);
    // The high-pass and the cascades; the tube stages' couplings carry on.
    void reset() { core_.resetFilters(); }

    // The output tubes' resting input on their curve.
    float outputBias() const { return core_.outputA().params().bias; }

    static constexpr int kOversampling = 3;

private:
    using Core = PushPull3x<SymmetricTubeStage, SymmetricTubeStage>;
    Core core_;
};

// The Morvel57 amp: input level / 4.2426, the preamp, a 10 Hz DC blocker, the three-knob tone stack
// and the presence filter (per sample, gains gliding at 10 Hz), the power amp, the sag supply
// (setting 1 at construction), four voicing biquads (high shelf +4.44 dB 1650 Hz, high-pass 10 Hz,
// peak -0.01 dB 2150 Hz, peak +1.41 dB 82.5 Hz), a three-band output filter whose 100..2000 Hz band
// follows the Mid knob (0.01 to 1, the outer bands fixed at 0.5) and x 2.5238097. The inputs are
// summed at 0.5 each and the same block goes to both outputs. Gain, bass, mid, treble, presence,
// bias and sag come through the amp interface; the other setters log "<setter> not implemented".
//
// Setters and process on the one thread that owns the unit; nothing is allocated after
// construction. Every block holds the constructed block size.
class Morvel57 : public StandardAmpAlgorithmInterface {
public:
    Morvel57(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override { preamp_.setGain(value, immediate); }
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setPresence(float value, bool immediate) override;
    void setBias(float value, bool immediate) override;
    void setSag(int value, bool immediate) override;

    void process(const float* inL, const float* inR, float* outL, float* outR);
    // Clears the DC blockers, every filter and interpolator state, the biquads and the supply's
    // envelope, and lands the interpolated gains on their targets. The six tube stages keep their
    // coupling states, so the amp does not come back as a fresh one; that is all it keeps.
    void reset();

    const Morvel57PowerAmp& powerAmp() const { return powerAmp_; }
    // The scale on the mono input: the constructor's level / 4.2426.
    float getInputScale() const { return inputGain_; }

    static constexpr float kLevelForUnitScale = 4.2426f;
    static constexpr float kOutputGain = 2.5238097f;

private:
    int blockSize_;
    float sampleRate_;
    float inputGain_;
    Morvel57Preamp preamp_;
    OnePoleLag dcBlocker_;
    ThreeDli toneStack_;
    OneDli presence_;
    Morvel57PowerSupply powerSupply_;
    Morvel57PowerAmp powerAmp_;
    BqHighShelf shelf_;
    BqHpf lowCut_;
    BqPeak presenceCut_;
    BqPeak lowPeak_;
    ThreeBandTone outputFilter_;
    std::vector<float> powerOut_;
    std::vector<float> sagGains_;
    std::vector<float> work_;
};
