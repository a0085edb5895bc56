#pragma once

#include <memory>
#include <vector>

#include "amp/common/AmpVibrato.h"
#include "amp/common/BVAlcornStages.h"
#include "amp/common/BVAlcornToneNetwork.h"
#include "amp/common/BVAlcornTonestack.h"
#include "amp/common/PowerSupply2.h"
#include "common/AmpReverbTank.h"
#include "common/CubicSplineDistortionMinMax.h"
#include "dsp4-math/BiasShiftAcCouplingCap.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/FirstOrderShelf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/MorvelReverb65Tables.h"

// The stages of the MorvelReverb65 amps (the vibrato and normal channels of one combo). The triode
// stages, the tone circuit and the bright switch are the BVAlcorn's, the same family of circuit
// with this amp's pot tapers. Every stage processes exactly its block size in place; buffers are
// sized at construction and nothing allocates in process. Audio thread of the owning amp.

// The tone stack: pot tapers (knob i/9 to the i-th value) into the tone circuit, whose positions
// glide over 3.2 ms; the bright switch over the volume bright cap, which follows the volume pot
// position. Setters log one line each.
class MorvelReverb65Tonestack {
public:
    enum class Channel { vibrato, normal };
    MorvelReverb65Tonestack(int blockSize, float sampleRate, Channel channel, const char* logTag);

    void setBass(float knob, bool immediate);
    void setMiddle(float knob, bool immediate);
    void setTreble(float knob, bool immediate);
    void setVolume(float knob, bool immediate);
    void setBrightSw(bool on, bool immediate);
    void process(float* block);

    // The pot position a knob gives (0 bass, 1 middle, 2 treble, 3 volume), before the network's
    // clamp to 0.0001..0.999.
    float position(int control, float knob) const { return tapers_[control].calc(knob); }

private:
    const char* logTag_;
    TaperPiecewiseLinear tapers_[4];
    BVAlcornToneNetwork network_;
    BVAlcornBrightSwitch bright_;
};

// The preamps. Vibrato: triode 1, +2 dB, the tone stack, +2.1 dB, triode 2, +0.96 dB, (the spring
// reverb's send), -27.85 dB, a first-order +5 dB treble shelf at 5 kHz, (the 10 kHz low-passed
// return added), triode 3, +0.7 dB, (the lamp tremolo), -5.75 dB. Normal: triode 1, +2.1229 dB, the
// tone stack, +2 dB, triode 2, +1 dB, -5.9 dB.
class MorvelReverb65Preamp {
public:
    enum class Kind { vibratoNoFx, vibratoEffects, normal };
    MorvelReverb65Preamp(int blockSize, float sampleRate, Kind kind, std::shared_ptr<BVReverbConvolver> convolver,
                         const char* logTag, const char* tonestackTag);
    void process(float* block);

    MorvelReverb65Tonestack& tonestack() { return tonestack_; }
    void setBrightSw(bool on, bool immediate);
    AmpReverbTank* reverb() { return reverb_.get(); }
    AmpVibrato* tremolo() { return tremolo_.get(); }

private:
    void processVibrato(float* block);
    void processNormal(float* block);

    int blockSize_;
    Kind kind_;
    const char* logTag_;
    BVAlcornTriodeStage stage1_;
    BVAlcornTriodeStage stage2_;
    BVAlcornTriodeStage stage3_;
    MorvelReverb65Tonestack tonestack_;
    FirstOrderShelf trebleShelf_;
    std::unique_ptr<AmpReverbTank> reverb_;
    std::unique_ptr<AmpVibrato> tremolo_;
    OnePoleLpf returnLowPass_;
    std::vector<float> work_;
    std::vector<float> return_;
};

// The push-pull power amp at three times the rate: -8.45 dB, two branches on the same signal (a
// centred first curve, a 5 Hz DC blocker, a gain, the coupling capacitor's bias shift, -5.5 dB and
// a second curve), their sum with +0.42840672, decimation, +2.6 dB and a 5 Hz DC blocker.
class MorvelReverb65PowerAmp {
public:
    MorvelReverb65PowerAmp(int blockSize, float sampleRate);
    void process(float* block);

private:
    int blockSize_;
    UpDownSampler resampler_;
    OnePoleLag dcBlockerA_;
    OnePoleLag dcBlockerB_;
    CubicSplineDistortionMinMax firstA_;
    CubicSplineDistortionMinMax firstB_;
    BiasShiftAcCouplingCap shiftA_;
    BiasShiftAcCouplingCap shiftB_;
    CubicSplineDistortionMinMax secondA_;
    CubicSplineDistortionMinMax secondB_;
    OnePoleLag outputDcBlocker_;
    std::vector<float> branchA_;
    std::vector<float> branchB_;
};

// The output chain of the three amps: the coupling high-pass, a +6 dB shelf at 9 kHz, the power
// amp, sag (second generation, threshold 101, ratio 2) and 0.032615386 with the channel's polarity.
class MorvelReverb65OutputChain {
public:
    MorvelReverb65OutputChain(int blockSize, float sampleRate, float couplingHz, bool inverted);
    void process(float* block, float* outL, float* outR);
    // Every setting restores the built supply (attack 1 ms, release 100 ms, threshold 101, ratio 2).
    void setSag(int setting);

private:
    int blockSize_;
    OnePoleLag coupling_;
    BqHighShelf shelf_;
    MorvelReverb65PowerAmp powerAmp_;
    PowerSupply2 powerSupply_;
    float outputScale_;
};
