#pragma once

#include <array>
#include <vector>

#include "amp/common/PowerSupply2.h"
#include "amp/common/SampleSteps.h"
#include "common/SpeakerImpedanceModels.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/CorvintTables.h"

// A knob position as the Corvint stages take it: held to 0..1, NaN and -inf as 0, +inf as 1.
float corvintKnob(float value);

// One filter whose gain (dB), frequency (Hz) and Q follow a knob through three tapers, each value
// gliding through its own 3.2 ms smoother at the host rate; the filter is redesigned on every sample
// at which a smoothed value has moved.
template <typename Filter> class CorvintKnobBand {
public:
    CorvintKnobBand(const tables::CorvintTaper* tapers, float gainDb, float freqHz, float q, float sampleRate);

    // `knob` already held to 0..1.
    void set(float knob, bool immediate);
    float process(float x) {
        const std::array<float, 3> now = {gain_.process(), freq_.process(), q_.process()};
        if (now != applied_) {
            applied_ = now;
            filter_.setAllParameters(now[0], now[1], now[2]);
        }
        filter_.process(&x, &x + 1, &x);
        return x;
    }
    void reset() { filter_.reset(); }
    // True when no smoothed value moves any more and the filter is designed for them all: process()
    // then only filters.
    bool settled() const;
    // The filter itself, for a pass over a block once settled().
    Filter& filter() { return filter_; }

    float gainTarget() const { return gain_.getTarget(); }
    float freqTarget() const { return freq_.getTarget(); }
    float qTarget() const { return q_.getTarget(); }

private:
    Filter filter_;
    std::array<TaperPiecewiseLinear, 3> tapers_;
    SmoothedValue gain_;
    SmoothedValue freq_;
    SmoothedValue q_;
    std::array<float, 3> applied_;
};

// The power stage's presence equaliser: a 250 Hz high shelf, a bell near 50 Hz and a bell near
// 3990 Hz, in series, their settings following the Presence knob.
class CorvintPresenceEQ {
public:
    explicit CorvintPresenceEQ(float sampleRate);
    void setPresence(float value, bool immediate);
    float process(float x) { return bell3990_.process(bell50_.process(shelf_.process(x))); }
    bool settled() const { return shelf_.settled() && bell50_.settled() && bell3990_.settled(); }
    // process() over a block once settled(); out may be in.
    void processSettled(const float* in, float* out, int count);
    void reset();

    const CorvintKnobBand<SVHighShelf>& shelf() const { return shelf_; }

private:
    CorvintKnobBand<SVHighShelf> shelf_;
    CorvintKnobBand<SVBell> bell50_;
    CorvintKnobBand<SVBell> bell3990_;
};

// The power stage's resonance equaliser: a low shelf from 1400 Hz and a bell near 60 Hz, following
// the Resonance knob.
class CorvintResonanceEQ {
public:
    explicit CorvintResonanceEQ(float sampleRate);
    void setResonance(float value, bool immediate);
    float process(float x) { return bell_.process(shelf_.process(x)); }
    bool settled() const { return shelf_.settled() && bell_.settled(); }
    // process() over a block once settled(), in place.
    void processSettled(float* block, int count);
    void reset();

    const CorvintKnobBand<SVLowShelf>& shelf() const { return shelf_; }

private:
    CorvintKnobBand<SVLowShelf> shelf_;
    CorvintKnobBand<SVBell> bell_;
};

// The Corvint sag: a PowerSupply2 (attack 33 ms, release 193 ms, threshold 38, ratio 1.4, input gain
// 1); its three presets are equal.
class CorvintPowerSupply : public PowerSupply2 {
public:
    explicit CorvintPowerSupply(float sampleRate);
    // Clamped into 0..2; every preset is the same row (no channel calls it).
    void loadPreset(int index);
};

// The power tubes: the presence and resonance equalisers at the host rate, then the push-pull
// pair's transfer curve at five times the rate (each sample held five times through the
// sample-by-sample up filter, shaped, through the down filter; the fifth result kept) times 0.8504,
// and a 10 Hz DC blocker. Built at presence and resonance 0.5. The oversampled part runs as one pass
// per filter over a work buffer of five times the block, sized at construction.
class CorvintPowerAmpStage {
public:
    CorvintPowerAmpStage(int blockSize, float sampleRate);

    // blockSize samples; out may be in.
    void process(const float* in, float* out);
    void setPresence(float value, bool immediate) { presence_.setPresence(value, immediate); }
    void setResonance(float value, bool immediate) { resonance_.setResonance(value, immediate); }
    // The equalisers' states; the resamplers and the DC blocker keep theirs.
    void reset();

    const CorvintPresenceEQ& presenceEQ() const { return presence_; }
    const CorvintResonanceEQ& resonanceEQ() const { return resonance_; }

    static constexpr int kFactor = 5;
    static constexpr double kOutputScale = 0.8504;

private:
    int blockSize_;
    CorvintPresenceEQ presence_;
    CorvintResonanceEQ resonance_;
    CubicSpline<43, float> curve_;
    UpDownSampler::UpSampleFilter510SBS up_;
    UpDownSampler::UpSampleFilter510SBS down_;
    OnePoleLag dcBlocker_;
    std::vector<float> work_;
};

// The power amp the six Corvint channels share: the speaker model's resonance bell and presence bell
// and shelf (following the two knobs, redesigned every sample), the speaker-impedance curve when
// enabled (the channels leave it off), the power tubes and the supply's sag (attack 33 ms, release
// 193 ms, above an envelope of 38 towards ratio 1.4; it only scales the output).
//
// Setters and process on the owning channel's thread, serialised; everything is allocated here.
class CorvintPowerAmp {
public:
    CorvintPowerAmp(int blockSize, float sampleRate);

    // blockSize samples; out may be in.
    void process(const float* in, float* out);
    // process() on the inputs' mean into out, then copied into dst (no channel plays it).
    void processStereo(const float* inL, const float* inR, float* out, float* dst);
    void setPresence(float value, bool immediate);
    void setResonance(float value, bool immediate);
    void setSpeakerImpedanceEnable(int enabled) { speakerImpedanceEnabled_ = enabled; }
    // The filters' states and the buffers; the smoothed knob values, resamplers, DC blocker and sag
    // envelope stay as they were.
    void reset();

    const CorvintPowerAmpStage& stage() const { return stage_; }
    Corvint112SpeakerModel& speakerModel() { return filterSet_; }
    float sagEnvelope() const { return supply_.envelope(); }

private:
    // True when none of the filter set's smoothed values moves any more and its three filters are
    // designed for them.
    bool filterSetSettled() const;

    int blockSize_;
    int speakerImpedanceEnabled_ = 0;
    CorvintPowerAmpStage stage_;
    Corvint112SpeakerModel filterSet_;
    std::array<float, Corvint112SpeakerModel::kControlCount> applied_; // the filter set's settings in use
    CorvintPowerSupply supply_;
    std::vector<float> work_;
    std::vector<float> inputCopy_; // the inputs' mean for processStereo
};
