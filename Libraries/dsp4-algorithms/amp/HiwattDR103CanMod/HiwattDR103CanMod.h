#pragma once

#include <array>
#include <vector>

#include "amp/HiwattDR103CanMod/HiwattDR103CanModStages.h"
#include "dsp4-math/OnePoleLag.h"

// The preamp: the bright stage, the normal stage and the third stage in series, then the tone stack.
class HiwattDR103CanModPreamp {
public:
    // Clears every stage's filter states and the tonestack's.
    void reset();
    HiwattDR103CanModPreamp(int blockSize, float sampleRate);
    // N samples from in to out.
    void process(const float* in, float* out);

    HiwattDR103CanModBrightStage& bright() { return bright_; }
    HiwattDR103CanModNormalStage& normal() { return normal_; }
    HiwattDR103CanModTonestack& tonestack() { return tonestack_; }

private:
    HiwattDR103CanModBrightStage bright_;
    HiwattDR103CanModNormalStage normal_;
    HiwattDR103CanModThirdStage third_;
    HiwattDR103CanModTonestack tonestack_;
    std::vector<float> work_;
};

// The power amp: two presence shelves (set once per block from the smoothed presence), -21.13 dB,
// then five times oversampled the phase inverter's curve A, the halves through curves B and C and the
// power tubes' curve D (curves B and C are one table, so their sum is twice one of them), and a 10 Hz
// DC blocker. No sag, no bias control.
class HiwattDR103CanModPowerAmp {
public:
    HiwattDR103CanModPowerAmp(int blockSize, float sampleRate);
    // N samples in place.
    void process(float* buffer);
    // Clears the presence shelves, the cascades and the DC blocker.
    void reset();
    // Passed on as it comes (NaN gives 0, an infinity the nearer end), smoothed per block (3.2 ms);
    // the shelves' tapers take it within 0..1.
    void setPresence(float value, bool immediate);

    struct ShelfSettings {
        float gainDb, freq, q;
    };
    // The two shelves' settings at a presence position.
    std::array<ShelfSettings, 2> presenceShelves(float presence) const;

private:
    int blockSize_;
    CubicSpline<91, double> curveA_;
    // The push-pull halves' curves B and C: two objects over one and the same table, so the power
    // amp holds and releases four curves. D(B(a)) + D(C(a)) equals 2 D(B(a)) bit for bit, so the pass
    // reads curve B for both halves (curve C would return the same values at 16 % more a block).
    CubicSpline<61, double> curveB_;
    [[maybe_unused]] CubicSpline<61, double> curveC_;
    CubicSpline<91, double> curveD_;
    UpDownSampler::UpSampleFilter56 up_;
    UpDownSampler::UpSampleFilter56 down_;
    BqHighShelfDouble shelf1_;
    BqHighShelfDouble shelf2_;
    std::array<TaperPiecewiseLinear, 6> tapers_;
    SmoothedValue presence_;
    OnePoleLag dcBlocker_;
    std::vector<float> work_;
    std::vector<float> oversampled_;
};

// The Hiwatt DR103 with the can mod ("Hiway 105"): mono, the bright and normal channels' volume
// stages in series, a third stage, the bass, middle and treble network with the master volume, the
// presence-shelved push-pull power amp, -66.70 dB, and the inverted block to both outputs. Silence
// settles to silence.
//
// The knobs take 0..1 (out of range is limited, NaN gives 0; middle, treble and master reach the tone
// network unlimited). The setters and process run on the
// thread that owns the unit; process allocates nothing.
//
// The destructor is the implicit one, shared by both units and by a failed construction: it releases
// the three block buffers, then the power amp (its work and oversampled buffers and its four curves,
// each a double-precision spline), then the preamp (its block buffer, the tone stack and the three
// stages with their buffers and curves). The stages' buffers are float work buffers only: the
// curves compute in double inside the spline and store floats between steps, so a double buffer
// would hold nothing a float one does not, and no stage holds one.
class HiwattDR103CanMod {
public:
    HiwattDR103CanMod(int blockSize, float sampleRate);

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // The chain from one buffer to another (they may be one): preamp, power amp and the output gain,
    // without the stereo mix and the inversion.
    void processMono(const float* in, float* out);
    // Clears the stages', the tonestack's and the power amp's filter states.
    void reset();

    void setNormalVolume(float value, bool immediate) { preamp_.normal().setVolume(value, immediate); }
    void setBrightVolume(float value, bool immediate) { preamp_.bright().setVolume(value, immediate); }
    void setBass(float value, bool immediate) { preamp_.tonestack().setBass(value, immediate); }
    void setMiddle(float value, bool immediate) { preamp_.tonestack().setMiddle(value, immediate); }
    void setTreble(float value, bool immediate) { preamp_.tonestack().setTreble(value, immediate); }
    void setMasterVolume(float value, bool immediate) { preamp_.tonestack().setMasterVolume(value, immediate); }
    void setPresence(float value, bool immediate) { powerAmp_.setPresence(value, immediate); }

    static constexpr float kOutputGain = 4.62535e-4f;

private:
    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    float outputGain_ = kOutputGain;
    HiwattDR103CanModPreamp preamp_;
    HiwattDR103CanModPowerAmp powerAmp_;
    std::vector<float> block_;  // the preamp's and power amp's block
    std::vector<float> mono_;   // the mono input
    std::vector<float> output_; // the scaled output
};
