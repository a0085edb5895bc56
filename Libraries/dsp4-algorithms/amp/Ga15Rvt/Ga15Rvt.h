#pragma once

#include <vector>

#include "amp/common/PowerSupply2.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ThreeBandTone.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// The Ga15Rvt sag: a PowerSupply2 from the middle row of the amp's sag table.
class Ga15RvtPowerSupply : public PowerSupply2 {
public:
    explicit Ga15RvtPowerSupply(float sampleRate);
    // Row n of the sag table (n held to 0..2): attack, release, threshold and ratio, in that order.
    void setSag(int n);
};

// The Ga15Rvt triode, one base-rate sample at a time: three passes of the repeated sample through the
// anti-imaging filter, the triode curve (its input held to -5..5) and the anti-aliasing filter, the
// third result through a 50 Hz DC blocker (its coefficient for three times the rate).
class Ga15RvtPreamp {
public:
    Ga15RvtPreamp(int blockSize, float sampleRate);
    float process(float x);
    // Clears the DC blocker and both filters.
    void reset();

    static constexpr int kFactor = 3;

private:
    [[maybe_unused]] int blockSize_;
    OnePoleLag dcBlocker_;
    PiecewiseCubic triode_;
    UpDownSampler::UpSampleFilter36 up_;
    UpDownSampler::UpSampleFilter36 down_;
    // Three blocks long; the sample-by-sample path does not need it.
    std::vector<float> work_;
};

// The reverb-level path: the preamp's output times the smoothed level (a 3.2 ms per-sample smoother
// gliding from 0 towards 0.25 until the unit sets it) and 10^-0.3, through three first-order
// high-passes at 68, 30 and 45 Hz. The level is taken as it comes; a NaN or infinite one is ignored.
class Ga15RvtReverbPath {
public:
    Ga15RvtReverbPath(int blockSize, float sampleRate);
    float process(float x);
    void setLevel(float value, bool immediate);
    // Clears the three high-passes (the level smoother keeps its value).
    void reset();

    static constexpr int kFactor = 3;

private:
    [[maybe_unused]] int blockSize_;
    OnePoleLag highPass68_;
    OnePoleLag highPass30_;
    OnePoleLag highPass45_;
    SmoothedValue level_;
};

// The power amp's phase splitter: the two curves of its halves (inputs held to -5..5) for one input.
class Ga15RvtPhaseSplitter {
public:
    Ga15RvtPhaseSplitter();
    void process(float u, float& a, float& b) const {
        a = curveA_.calc(u);
        b = curveB_.calc(u);
    }
    float restA() const { return curveA_.calc(0.0f); }
    float restB() const { return curveB_.calc(0.0f); }

private:
    PiecewiseCubic curveA_;
    PiecewiseCubic curveB_;
};

// The push-pull power amp, one base-rate sample at a time, three passes of the repeated sample: the
// first filter, the phase splitter, a filter on each of its outputs, the two output tubes with their
// grid-bias shift (threshold 9.4984436 + 4 x bias) and a filter on their sum. The pair's resting sum is
// taken off that sum: their curves rest 0.012 apart, which would otherwise leave a DC offset at the
// output. The attack and release coefficients are for the base rate, applied at every pass.
class Ga15RvtPowerAmp {
public:
    Ga15RvtPowerAmp(int blockSize, float sampleRate);
    float process(float x);
    // Both halves' threshold, linear in the bias and unclamped (a -infinity threshold is kept out).
    void setBias(float value);
    // Clears the four filters (the bias shifts keep their values).
    void reset();

    // The two halves' current thresholds (A's, B's).
    float threshold() const { return halfA_.threshold; }
    float thresholdB() const { return halfB_.threshold; }
    // Half A's (0) or B's (1) bias-shift attack and release coefficients.
    float attackCoefficient(int half) const { return (half == 0 ? halfA_ : halfB_).attack; }
    float releaseCoefficient(int half) const { return (half == 0 ? halfA_ : halfB_).release; }

    static constexpr int kFactor = 3;

private:
    // One output tube: its parameters, its curve (input held to -80..80) and a work buffer of three
    // blocks that the sample-by-sample path does not need. A record of its own rather than the shared
    // TubeStage: this path takes no coupling high-pass, stage gain or resting offset from a stage
    // record, only the bias shift below and the curve.
    struct Half {
        Half(const PiecewiseCubic& tube, int blockSize, float sampleRate);
        // The bias shift for input e, then the curve.
        float process(float e);

        float gain = 1.0f;
        float attack;
        float release;
        float shift = 0.0f;
        float shiftCopy = 0.0f;
        float thresholdAtBias0 = 9.4984436f;
        float thresholdAtBias1 = 13.4984436f;
        float defaultThreshold = 11.4984436f;
        float threshold = 11.4984436f;
        PiecewiseCubic curve;
        std::vector<float> work;
    };

    [[maybe_unused]] int blockSize_;
    Half halfA_;
    Half halfB_;
    Ga15RvtPhaseSplitter splitter_;
    // Before the splitter, on its two outputs, and on the summed output.
    UpDownSampler::UpSampleFilter36 filters_[4];
    float restingSum_;
};

// The Ga15Rvt tone stack: the interpolated three-band stack over the amp's tone table.
class Ga15RvtTonestack : public ThreeDli {
public:
    Ga15RvtTonestack(int blockSize, float sampleRate);
};

// The Ga15Rvt middle control: a three-band tone block whose middle band follows the knob.
class Ga15RvtMidTone : public ThreeBandTone {
public:
    Ga15RvtMidTone(int blockSize, float sampleRate);
};

// The Ga15Rvt combo with its reverb-level control (no reverb tank of its own), sample by sample: the
// triode at three times the base rate; the middle-band tone and the gain/bass/treble tone table; the
// reverb-level path added back before the push-pull power amp at three times the base rate; the
// power-supply sag and the output scale. Mono on the inputs' mean; both outputs equal. The
// reverb-channel-only switch is stored; nothing in the signal path reads it.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction. A reverb level that is not a finite number is ignored. The bias passes unclamped, NaN
// included (a NaN threshold only keeps the bias shift from engaging), except one that would put the
// threshold at -infinity, which keeps the last setting. The tone controls take NaN as 0.
class Ga15Rvt : public StandardAmpAlgorithmInterface {
public:
    // A block size below 1 makes process a no-op.
    Ga15Rvt(int blockSize, float sampleRate, float inputLevel);

    void setGain(float value, bool immediate) override;
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setBias(float value, bool immediate) override;
    void setSag(int index, bool immediate) override;
    void setReverbLevel(float value, bool immediate) { reverbPath_.setLevel(value, immediate); }
    void setReverbChannelOnly(bool on) { reverbChannelOnly_ = on; }

    void process(const float* inL, const float* inR, float* outL, float* outR);
    void reset();

    float threshold() const { return powerAmp_.threshold(); }
    float thresholdB() const { return powerAmp_.thresholdB(); }
    bool reverbChannelOnly() const { return reverbChannelOnly_; }

private:
    Ga15RvtPreamp preamp_;
    Ga15RvtTonestack toneStack_;
    Ga15RvtReverbPath reverbPath_;
    Ga15RvtPowerAmp powerAmp_;
    Ga15RvtPowerSupply powerSupply_;
    float outputGain_ = 1.0f;
    Ga15RvtMidTone midTone_;
    int blockSize_;
    float inputLevel_;
    bool reverbChannelOnly_ = false;
    std::vector<float> work_;
};
