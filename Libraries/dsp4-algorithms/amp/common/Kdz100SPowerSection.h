#pragma once

#include <vector>

#include "amp/common/PowerSupply2.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The stages after the Kdz100S channels' tone stacks. Each belongs to its channel's audio thread; every
// buffer is sized at construction and nothing allocates while processing.

// The sag: a PowerSupply2 gain computer on the power amp's output (attack 26 ms, release 88 ms,
// threshold 52, ratio 10); its three settings are equal.
class Kdz100SPowerSupply : public PowerSupply2 {
public:
    explicit Kdz100SPowerSupply(float sampleRate);
    // Clamped to 0..2.
    void selectSettings(int index);
};

// The driver triode ahead of the power amp, at three times the rate between the 3x cascades, with an
// optional shelf ahead of the curve at the oversampled rate.
class Kdz100SDriverCore {
protected:
    Kdz100SDriverCore(int blockSize, float inputGain);
    // blockSize samples in place: the input gain, the 3x core (with the optional oversampled gains and
    // shelf before the curve and the optional high-pass after it), decimation.
    void run(float* block, SVHighShelf* oversampledShelf, OnePoleLag* oversampledHighPass,
             bool oversampledGains = false);

    int blockSize_;

private:
    float inputGain_;
    CubicSpline<64, float> curve_;
    UpDownSampler::UpSampleFilter36 antiImaging_;
    UpDownSampler::UpSampleFilter36 antiAliasing_;
    std::vector<float> over_;
};

// The Blue channel's driver: x 10^-0.6001718, the core, and a one-pole high-pass whose coefficient is
// computed for 13 Hz at the 3x rate but which runs at the base rate (about 4.33 Hz).
class Kdz100SBlueDriver : private Kdz100SDriverCore {
public:
    Kdz100SBlueDriver(int blockSize, float sampleRate);
    void process(float* block);

    // The base-rate gain ahead of the 3x core (the Green driver's too).
    static constexpr float kInputGain = 0.2510893f; // 10^-0.6001718

private:
    OnePoleLag highPass_;
};

// The Green channel's driver: x 10^-0.6001718, a -7 dB 12 kHz shelf ahead of the curve, then a +1 dB
// 620 Hz low shelf and a 5 Hz high-pass at the base rate.
class Kdz100SGreenDriver : private Kdz100SDriverCore {
public:
    Kdz100SGreenDriver(int blockSize, float sampleRate);
    void process(float* block);

private:
    SVHighShelf topShelf_;
    SVLowShelf lowShelf_;
    OnePoleLag highPass_;
};

// The Red channel's driver: at the oversampled rate, after the anti-imaging filter, x 10^-0.5481718
// then x 10^-0.051999997, the curve, a 15 Hz high-pass; no base-rate gain and no base-rate filters.
class Kdz100SRedDriver : private Kdz100SDriverCore {
public:
    Kdz100SRedDriver(int blockSize, float sampleRate);
    void process(float* block) { run(block, nullptr, &highPass_, true); }

    // Its two gains, one after the other at the 3x rate ahead of the curve.
    static constexpr float kGain1 = 0.2830272f; // 10^-0.5481718
    static constexpr float kGain2 = 0.887156f;  // 10^-0.051999997

private:
    OnePoleLag highPass_;
};

// The push-pull core of the Kdz100S power amps, at five times the rate with the input held: the
// anti-imaging sections, each half's splitter curve and power tube with its grid-bias shift (threshold
// 48.6, relaxing towards 0), the sum less its rest value 1.16596 and the anti-aliasing sections; the
// last of every five results, times the output gain, passes the DC blocker.
class Kdz100SPushPull {
public:
    Kdz100SPushPull(int blockSize, float sampleRate, float dcBlockerHz);
    // blockSize samples in place.
    void process(float* block);
    void setOutputGainDb(float db);
    // Grid A's (0) or B's (1) bias-shift settings.
    const CurveStageSettings& gridSettings(int grid) const { return grid == 0 ? gridA_ : gridB_; }

    static constexpr int kFactor = 5;
    static constexpr float kRestLevel = 1.16596f;

private:
    int blockSize_;
    float outputGain_ = 1.0f;
    OnePoleLag dcBlocker_;
    CubicSpline<64, float> splitterA_;
    CubicSpline<64, float> splitterB_;
    CubicSpline<64, float> tubeA_;
    CubicSpline<64, float> tubeB_;
    CurveStageSettings gridA_;
    CurveStageSettings gridB_;
    UpDownSampler::UpSampleFilter510SBS upFilter_;
    UpDownSampler::UpSampleFilter510SBS downFilter_;
    std::vector<float> over_;
};

// A filter setting.
struct Kdz100SBand {
    float gainDb, freqHz, q;
};

// The presence control of the Blue and Green power amps: a bell at 4000 Hz (built at -2.65 dB, Q 0.18)
// whose gain and Q follow the smoothed knob through their tapers, then the member's gain of 1.
class Kdz100SPresence {
public:
    Kdz100SPresence(int blockSize, float sampleRate);
    // The bell at a knob (held to 0..1, NaN as 0).
    Kdz100SBand bell(float knob) const;
    // Sets the bell for the block's smoothed knob.
    void set(float knob);
    // blockSize samples in place.
    void process(float* block);

private:
    int blockSize_;
    TaperPiecewiseLinear gainTaper_;
    TaperPiecewiseLinear qTaper_;
    SVBell bell_;
    float gain_ = 1.0f;
};

// The resonance control of the Blue and Green power amps: a low shelf (built at 0 dB, 63 Hz, Q 0.6)
// and a bell (built at 1 dB, 170 Hz, Q 0.6), each's gain, frequency and Q following the smoothed knob
// through their six tapers, then the member's gain of 1.
class Kdz100SResonance {
public:
    Kdz100SResonance(int blockSize, float sampleRate);
    Kdz100SBand shelf(float knob) const;
    Kdz100SBand bell(float knob) const;
    void set(float knob);
    // blockSize samples in place: the shelf, then the bell.
    void process(float* block);

private:
    int blockSize_;
    TaperPiecewiseLinear tapers_[6]; // shelf gain, frequency, Q; bell gain, frequency, Q
    SVBell bell_;
    SVLowShelf shelf_;
    float gain_ = 1.0f;
};

// The power amp of the Blue and Green channels: Presence (a 4000 Hz bell) and Resonance (a low shelf and
// a bell) from block-rate smoothers (both start at 0.5; the smoothed knob is held to 0..1, NaN as 0) ahead
// of the push-pull core with its 10 Hz DC blocker.
class Kdz100SPowerAmp {
public:
    Kdz100SPowerAmp(int blockSize, float sampleRate);
    void process(float* block);
    // Raw knob positions; immediate jumps the smoother.
    void setPresence(float value, bool immediate);
    void setResonance(float value, bool immediate);
    void setOutputGainDb(float db) { core_.setOutputGainDb(db); }

    Kdz100SBand presenceBell(float knob) const { return presence_.bell(knob); }
    Kdz100SBand resonanceShelf(float knob) const { return resonance_.shelf(knob); }
    Kdz100SBand resonanceBell(float knob) const { return resonance_.bell(knob); }

private:
    int blockSize_;
    Kdz100SPresence presence_;
    Kdz100SResonance resonance_;
    SmoothedValue presenceSmoother_;
    SmoothedValue resonanceSmoother_;
    Kdz100SPushPull core_;
};

// The Red power amp's presence: a 3000 Hz bell (built at 6.3 dB, Q 0.19), an 18 kHz bell (1.5 dB, Q
// 0.35) and a 300 Hz high shelf (0 dB, Q 0.6), in that order, set from the smoothed knob through five
// tapers, then the member's gain of 1.
class Kdz100SRedPresence {
public:
    Kdz100SRedPresence(int blockSize, float sampleRate);
    void set(float knob);
    void process(float* block);

private:
    int blockSize_;
    TaperPiecewiseLinear tapers_[5]; // bell A gain, Q; bell B gain; shelf gain, Q
    SVBell bellA_;
    SVBell bellB_;
    SVHighShelf shelf_;
    float gain_ = 1.0f;
};

// The Red power amp's resonance: a subsonic-to-low bell C (built at -1.85 dB, 17 Hz, Q 0.15) and a
// 63 Hz bell D (0 dB, Q 0.6), set from the smoothed knob through five tapers, then the gain of 1.
class Kdz100SRedResonance {
public:
    Kdz100SRedResonance(int blockSize, float sampleRate);
    void set(float knob);
    void process(float* block);

private:
    int blockSize_;
    TaperPiecewiseLinear tapers_[5]; // bell C gain, frequency, Q; bell D gain, frequency
    SVBell bellC_;
    SVBell bellD_;
    float gain_ = 1.0f;
};

// The Red channel's power amp: Presence and Resonance as above ahead of the push-pull core with a 3 Hz
// DC blocker.
class Kdz100SRedPowerAmp {
public:
    Kdz100SRedPowerAmp(int blockSize, float sampleRate);
    void process(float* block);
    void setPresence(float value, bool immediate);
    void setResonance(float value, bool immediate);

private:
    int blockSize_;
    Kdz100SRedPresence presence_;
    Kdz100SRedResonance resonance_;
    SmoothedValue presenceSmoother_;
    SmoothedValue resonanceSmoother_;
    Kdz100SPushPull core_;
};

// The channels' speaker-impedance equaliser: an input gain of 1, then a low bell, a 2 kHz high shelf,
// a 400 Hz bell, a 635 Hz peak and, on the Red channel, a 14 kHz air shelf, each at the channel's gain,
// frequency and Q (Kdz100SBlueImpedanceEq and its siblings name them). The channel runs it only while
// its speakerimpedanceenable control is on; while off its filters keep their old state.
class Kdz100SImpedanceEq {
public:
    struct Band {
        float gainDb;
        float hz;
        float q;
    };

    // count samples (at most the block size) of in, times the input gain and through the bands in
    // turn, by way of the equaliser's own block, to out (they may be one buffer).
    void process(const float* in, float* out, int count);

protected:
    // The first four bands, then the fifth (a high shelf) where a channel has one.
    Kdz100SImpedanceEq(int blockSize, float sampleRate, const Band (&bands)[4], const Band* air);

private:
    float inputGain_ = 1.0f;
    SVBell lowBell_;
    SVHighShelf shelf_;
    SVBell midBell_;
    SVBell peak_;
    bool withAir_;
    SVHighShelf air_;
    std::vector<float> buffer_;
};

// The end of every channel: block[0, count) through the equaliser into out while on, copied while off,
// then every output sample negated.
inline void speakerImpedanceAndPolarity(Kdz100SImpedanceEq& eq, bool on, const float* block, float* out, int count) {
    const float* result = block;
    if (on) {
        eq.process(block, out, count);
        result = out;
    }
    for (int i = 0; i < count; ++i) {
        out[i] = -result[i];
    }
}
