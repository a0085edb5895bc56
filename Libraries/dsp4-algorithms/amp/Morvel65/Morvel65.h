#pragma once

#include <vector>

#include "amp/common/AmpPowerSupplies.h"
#include "amp/common/Morvel65Tonestack.h"
#include "amp/common/PushPull3x.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/TubeStage.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/UpDownSampler.h"

// The Morvel65 preamp at three times the base rate: repetition upsampling, triode 1, the bright
// blend (the triode's output against its 2653.9 Hz low-pass, stepped once per block), a 70 Hz
// coupling high-pass, the gain-dependent three-band EQ, triode 2, the anti-aliasing cascade,
// decimation by 3 and a 70 Hz high-pass at the base rate. Silence in gives silence out.
//
// Audio thread of the owning amp; every buffer is sized at construction, process() allocates
// nothing and takes exactly blockSize samples.
class Morvel65Preamp {
public:
    Morvel65Preamp(int blockSize, float sampleRate);

    // blockSize samples, in place.
    void process(float* block);

    // Gain position 0..1 (outside: logged and clamped by the EQ; NaN and infinities are ignored).
    void setGain(float position, bool immediate);
    void setBright(bool on, bool immediate);
    void reset();

    static constexpr int kOversampling = 3;

private:
    int blockSize_;
    float oversampledRate_;
    OnePoleLag couplingOversampled_;
    OnePoleLag couplingBase_;
    OnePoleLpf brightLowPass_;
    SmoothedValue bright_;
    OneDli gainEq_;
    TubeStage triode1_;
    TubeStage triode2_;
    UpDownSampler::UpSampleFilter36 antiAlias_;
    std::vector<float> oversampledA_;
    std::vector<float> oversampledB_;
    float gainPosition_ = 0.5f;
};

// The Morvel65 push-pull power amp at three times the base rate: repetition upsampling, the two
// halves in opposite phase through a driver and an output tube each (each stage followed by its
// own anti-aliasing cascade), the output transformer (B - A) / 2, decimation by 3 and a 70 Hz
// high-pass. The bias knob moves the output tubes' grid from -50 V through -43.2876 V to -40 V.
//
// Audio thread of the owning amp; process() allocates nothing and takes exactly blockSize samples.
class Morvel65PowerAmp {
public:
    Morvel65PowerAmp(int blockSize, float sampleRate);

    // blockSize samples from in into out (out may equal in).
    void process(const float* in, float* out) { core_.process(in, out); }
    // Knob 0..1, not clamped (it extrapolates); NaN and infinities are ignored.
    void setBias(float knob);
    // The high-pass and the cascades; the tube stages' couplings carry on.
    void reset() { core_.resetFilters(); }

    static constexpr int kOversampling = 3;

private:
    using Core = PushPull3x<SymmetricTubeStage, SymmetricTubeStage>;
    Core core_;
};

// The fixed output voicing of the Morvel65: high shelf +3.2 dB at 2700 Hz (Q 0.71), peak -4.18 dB at
// 2150 Hz (Q 0.19), high-pass 60 Hz (Q 0.74, -0.01 dB), peak +2.92 dB at 128 Hz (Q 2.11), in series.
class Morvel65OutputEq {
public:
    Morvel65OutputEq(int blockSize, float sampleRate);

    // [first, last) must be blockSize samples; out may equal first. Leaves in [first, last) the
    // block after the first two filters.
    void process(float* first, float* last, float* out);
    void reset();

private:
    BqHighShelf shelf_;
    BqPeak presenceCut_;
    BqHpf lowCut_;
    BqPeak lowPeak_;
    std::vector<float> work_;
};

// The Morvel65 clean amp: input level / 4.2426, the preamp, a 10 Hz DC blocker, the three-knob tone
// stack (per sample, gains gliding at 10 Hz), the power amp, the sag supply (setting 1 at
// construction), the output voicing and +10.96 dB. The two inputs are summed at 0.5 each and the
// same block goes to both outputs. Gain, bass, mid, treble, bias, sag and the bright switch come
// through the amp interface; the other setters log "<setter> not implemented".
//
// Setters and process on the one thread that owns the unit; nothing is allocated after
// construction. Every block holds the constructed block size.
class Morvel65 : public StandardAmpAlgorithmInterface {
public:
    Morvel65(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override { preamp_.setGain(value, immediate); }
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setBias(float value, bool immediate) override;
    void setSag(int value, bool immediate) override;
    // On only for a value of exactly 1 (the units' bool), else off.
    void setBrightSw(bool value, bool immediate) override { preamp_.setBright(value, immediate); }

    void process(const float* inL, const float* inR, float* outL, float* outR);
    // The whole chain on one mono block; in and out may be the same array.
    void processMono(const float* in, float* out);
    // Clears the lags, filters, tonestack and sag envelope and lands the interpolated gains on
    // their targets. The six tube stages keep their coupling states and the bright switch's fade
    // goes on, so the amp does not come back as a fresh one; nothing else carries over.
    void reset();
    // The scale on the mono input: the constructor's level / 4.2426.
    float getInputScale() const { return inputGain_; }

    static constexpr float kLevelForUnitScale = 4.2426f;
    static constexpr float kOutputGain = 3.5333333f;

private:
    void jumpTonestackIf(bool immediate);

    int blockSize_;
    float inputGain_;
    Morvel65Preamp preamp_;
    OnePoleLag dcBlocker_;
    Morvel65Tonestack toneStack_;
    Morvel65PowerSupply powerSupply_;
    Morvel65PowerAmp powerAmp_;
    Morvel65OutputEq outputEq_;
    std::vector<float> powerOut_;
    std::vector<float> sagGains_;
    std::vector<float> work_;
    std::vector<float> mono_;
};
