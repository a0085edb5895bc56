#pragma once

#include <vector>

#include "amp/Alcorn/AlcornVibratoToneCircuit.h"
#include "amp/common/BVAlcornStages.h"
#include "amp/common/BVAlcornTonestack.h"
#include "amp/common/PowerSupply2.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/FirstOrderShelf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The vibrato channel's tone stage: each knob through its ten-point pot taper into the tone circuit
// (the treble-bass-middle stack loaded by the volume pot and the next grid, every pot as its two parts),
// whose pot positions glide one step per block, and the bright switch over the volume bright cap, whose shelf follows
// the volume pot's position.
//
// Audio thread of the owning amp; setters log one line each; process() allocates nothing.
class AlcornVibratoTonestack {
public:
    AlcornVibratoTonestack(int blockSize, float sampleRate);

    // Knobs held to 0..1 by the tapers (NaN as 0); immediate jumps the pot position.
    void setBass(float knob, bool immediate);
    void setMiddle(float knob, bool immediate);
    void setTreble(float knob, bool immediate);
    // Returns the panel number 9 knob + 1.
    float setVolume(float knob, bool immediate);
    void setBrightSw(bool on, bool immediate);

    // blockSize samples in place.
    void process(float* block);
    void reset();

    // The pot position a knob gives (0 bass, 1 middle, 2 treble, 3 volume).
    float position(int control, float knob) const { return tapers_[control].calc(knob); }

private:
    void logKnob(const char* name, float knob, float position) const;

    TaperPiecewiseLinear tapers_[4];
    AlcornVibratoToneCircuit network_;
    BVAlcornBrightSwitch bright_;
};

// The push-pull power amp with negative feedback, sample by sample at three times the rate: x1.4 and
// a 53 Hz high-pass, then per pass the anti-imaging filter, minus 0.10869565 x the feedback, the two
// branches (a phase-inverter curve, the grid-conduction shift, an output-tube curve), their sum with
// +0.0750992 as the new feedback, the anti-aliasing filter; the third pass through a -2.3 dB presence
// bell at 9 kHz and a 10 Hz DC blocker. The bias knob moves the shifts' threshold from 65 (0) through
// 52 (0.5) to 39 (1), unclamped.
class AlcornPowerAmp {
public:
    AlcornPowerAmp(int blockSize, float sampleRate);
    void process(float* block);
    // NaN is ignored.
    void setBias(float knob);
    float threshold() const { return shiftA_.threshold; }
    void reset();

private:
    int blockSize_;
    OnePoleLag outputHighPass_;
    OnePoleLag inputHighPass_;
    SVBell presence_;
    PiecewiseCubic inverterA_;
    PiecewiseCubic inverterB_;
    PiecewiseCubic outputA_;
    PiecewiseCubic outputB_;
    CurveStageSettings shiftA_;
    CurveStageSettings shiftB_;
    UpDownSampler::UpSampleFilter310SBS upFilter_;
    UpDownSampler::UpSampleFilter310SBS downFilter_;
    std::vector<float> over_;
    float feedback_ = 0.0f;
};

// The vibrato channel's preamp: triode 1 (x0.423975), the tone stage, triode 2 (x0.0791945), a +5 dB
// low shelf below 5 kHz and triode 3 (x0.574877), each triode at three times the rate with its own
// 5 Hz DC blocker.
class AlcornVibratoPreamp {
public:
    AlcornVibratoPreamp(int blockSize, float sampleRate);
    void process(float* block);
    AlcornVibratoTonestack& tonestack() { return tonestack_; }
    void reset();

private:
    int blockSize_;
    BVAlcornTriodeStage stage1_;
    BVAlcornTriodeStage stage2_;
    BVAlcornTriodeStage stage3_;
    AlcornVibratoTonestack tonestack_;
    FirstOrderShelf shelf_;
    std::vector<float> work_;
};

// The supply: second-generation sag, attack 10 ms, release 92 ms, ratio 7, a threshold of 15, 14.5 or
// 9.5 by setting (built at 14.5).
class AlcornPowerSupply : public PowerSupply2 {
public:
    explicit AlcornPowerSupply(float sampleRate);
    // 0, 1 or 2 (clamped).
    void selectSetting(int setting);
};

// The vibrato channel of a small American combo, in mono: the input scale, the preamp with its tone
// stage and bright switch, a 55 Hz DC blocker, the feedback power amp with its bias, the sag and
// -28.88 dB, the same block on both outputs. Gain is the channel's volume.
//
// Setters on the unit's control path, serialised with process() on its audio thread; everything
// is allocated at construction.
class Alcorn : public StandardAmpAlgorithmInterface {
public:
    Alcorn(int blockSize, float sampleRate, float inputScale);

    void setGain(float value, bool immediate) override { preamp_.tonestack().setVolume(value, immediate); }
    void setBass(float value, bool immediate) override { preamp_.tonestack().setBass(value, immediate); }
    void setMid(float value, bool immediate) override { preamp_.tonestack().setMiddle(value, immediate); }
    void setTreb(float value, bool immediate) override { preamp_.tonestack().setTreble(value, immediate); }
    void setBrightSw(bool on, bool immediate) override;
    void setBias(float value, bool /*immediate*/) override { powerAmp_.setBias(value); }
    void setSag(int value, bool /*immediate*/) override { supply_.selectSetting(value); }

    // The outputs are written last: they may be the input arrays.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    void reset();

    const AlcornPowerAmp& powerAmp() const { return powerAmp_; }
    const AlcornPowerSupply& supply() const { return supply_; }

    static constexpr float kOutputGain = 0.035974935f; // 10^(-28.88/20)

private:
    int blockSize_;
    float inputScale_;
    AlcornVibratoPreamp preamp_;
    OnePoleLag dcBlocker_;
    AlcornPowerAmp powerAmp_;
    AlcornPowerSupply supply_;
    std::vector<float> work_;
};
