#pragma once

#include <array>
#include <vector>

#include "amp/Kelderan7W3/Kelderan7W3Stages.h"
#include "dsp4-math/CurveStageAD2.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/UpDownSampler.h"

// The preamp at twice the base rate: triode 1 (antialiased curve), a +3 dB bell at 14,520 Hz, the
// volume and tone network, the interstage network, triode 2 and the bell again, between the 2x
// order-12 resampling filters.
class Kelderan7W3Preamp {
public:
    Kelderan7W3Preamp(int blockSize, float sampleRate);

    // blockSize samples in place.
    void process(float* buffer);
    float setVolume(float knob, bool immediate) { return tonestack_.setVolume(knob, immediate); }
    float setTone(float knob, bool immediate) { return tonestack_.setTreble(knob, immediate); }

private:
    int blockSize_;
    UpDownSampler sampler_;
    std::vector<float> work_;
    std::array<CubicSpline<33, double>::Row, 34> triodeARows_;
    std::array<CubicSpline<64, double>::Row, 65> triodeBRows_;
    CurveStageAD2<33> stage1_;
    SVBell bell1_;
    Kelderan7W3Tonestack tonestack_;
    Kelderan7W3Network network_;
    CurveStageAD2<64> stage2_;
    SVBell bell2_;
};

// The push-pull power amp at twice the base rate: the drive splits into two halves, each through
// its output of the phase inverter and a +3 dB bell at 14,520 Hz, the bias tremolo's control
// signal added, a power tube with grid-conduction bias shift and -3.5 dB; the halves are summed
// with 0.084 (what is left of the tubes' rest levels), decimated and high-passed at 5 Hz. The
// opposite polarity of the halves is in their curves.
class Kelderan7W3PowerAmp {
public:
    Kelderan7W3PowerAmp(int blockSize, float sampleRate);

    // blockSize samples in place.
    void process(float* buffer);
    float setSpeed(float knob, bool immediate) { return tremolo_.setSpeed(knob, immediate); }
    float setIntensity(float knob, bool immediate) { return tremolo_.setIntensity(knob, immediate); }
    void setTremoloMute(bool muted, bool immediate) { tremolo_.setMute(muted, immediate); }
    const Kelderan7W3Tremolo& getTremolo() const { return tremolo_; }
    // The tremolo signal of the last block (twice the block size).
    const std::vector<float>& getTremoloBuffer() const { return tremoloBuffer_; }

private:
    int blockSize_;
    UpDownSampler sampler_;
    std::vector<float> tremoloBuffer_;
    std::vector<float> a_;
    std::vector<float> b_;
    std::array<CubicSpline<64, double>::Row, 65> phaseARows_;
    std::array<CubicSpline<64, double>::Row, 65> phaseBRows_;
    std::array<CubicSpline<33, double>::Row, 34> powerARows_;
    std::array<CubicSpline<32, double>::Row, 33> powerBRows_;
    CurveStageAD2<64> phaseA_;
    SVBell bellA_;
    CurveStageAD2<64> phaseB_;
    SVBell bellB_;
    CurveStageAD2<33> powerA_;
    CurveStageAD2<32> powerB_;
    OnePoleLag dcBlocker_;
    Kelderan7W3Tremolo tremolo_;
};

// A small single-ended-style amp with a bias tremolo: controls Volume, Tone, Speed and Intensity.
// Its units run its stages themselves over the work buffer, in place: the inputs' mean, the
// preamp, the power amp, the output bell (+3 dB at 14,520 Hz, Q 1) and low shelf (-0.75 dB at
// 90 Hz, Q 0.707), then x 0.029281769 and inverted to both outputs. Silence settles to silence.
//
// The setters limit the knob to 0..1 (NaN gives 0). Setters and stages run on the thread that owns
// the unit; nothing allocates after construction.
class Kelderan7W3 {
public:
    Kelderan7W3(int blockSize, float sampleRate);

    // Each returns the panel value 9 x knob + 1 of the limited knob.
    float setVolume(float value, bool immediate);
    float setTone(float value, bool immediate);
    float setSpeed(float value, bool immediate);
    float setIntensity(float value, bool immediate);

    int getBlockSize() const { return blockSize_; }
    float getSampleRate() const { return sampleRate_; }
    // blockSize samples, zeroed when built.
    float* getWorkBuffer() { return work_.data(); }
    Kelderan7W3Preamp& getPreamp() { return preamp_; }
    Kelderan7W3PowerAmp& getPowerAmp() { return powerAmp_; }
    SVBell& getBell() { return bell_; }
    SVLowShelf& getLowShelf() { return lowShelf_; }

    static constexpr float kOutputScale = 0.029281769f;

private:
    int blockSize_;
    float sampleRate_;
    std::vector<float> work_;
    Kelderan7W3Preamp preamp_;
    Kelderan7W3PowerAmp powerAmp_;
    SVBell bell_;
    SVLowShelf lowShelf_;
};
