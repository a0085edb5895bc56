#pragma once

#include <array>
#include <vector>

#include "common/CircuitSection.h"
#include "dsp4-math/WideSpline.h"
#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/BqHighShelfDouble.h"
#include "dsp4-math/BqLowShelfDouble.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/HiwattDR103CanModTables.h"

// The preamp stages of the HiwattDR103CanMod amp: three tube stages, each a low and a high shelf (in
// double) before its curve at three times the rate between the 3x order-6 resampling filters, and the
// tone stack. Every stage runs blocks of N samples (any N) on the audio thread of the amp that owns
// it; the setters are called on the same thread between blocks. Nothing allocates after
// construction.

// The oversampled curve pass of the three stages: each sample three times, the anti-imaging
// filter, the curve (in double, stored as float), the anti-aliasing filter, every third sample kept.
class HiwattCurvePass {
public:
    explicit HiwattCurvePass(int blockSize);
    // Clears the two cascades.
    void reset() {
        up_.reset();
        down_.reset();
    }
    // Curve: float(float), called once per oversampled sample in order. In place on N samples.
    template <typename Curve> void process(float* buffer, Curve curve) {
        float* w = work_.data();
        const int n = 3 * blockSize_;
        upsampler_.upsample(buffer, w, blockSize_, 3);
        // The curve takes its samples one after another: chunk by chunk between the cascades.
        // The up filter over the whole block, the stage, then the down filter give the same bits at
        // 9-13 % more instructions a block in the three stages built on this pass (the normal
        // stage's 201,000 against 184,300 at 512 samples, callgrind), so the shared pass stays.
        UpDownSampler::filterAround(up_, down_, w, n, [&curve](float* c, int count) {
            for (int i = 0; i < count; ++i) {
                c[i] = curve(c[i]);
            }
        });
        downsampler_.downsample(w, buffer, blockSize_, 3);
    }

private:
    int blockSize_;
    std::vector<float> work_;
    Upsampler upsampler_;
    Downsampler downsampler_;
    UpDownSampler::UpSampleFilter36 up_;
    UpDownSampler::UpSampleFilter36 down_;
};

// What a volume knob sets, smoothed per block: the stage's output gain and its two shelves.
class HiwattVolumeControl {
public:
    HiwattVolumeControl(const tables::HiwattVolumeStageTapers& tapers, float initial, float timeConstantSec,
                        float blockRate);
    // Clamped to 0..1 (NaN gives 0).
    void setVolume(float knob, bool immediate);
    // One smoother step: the shelves take their settings at the new position; returns the output
    // gain (linear).
    float step(BqLowShelfDouble& low, BqHighShelfDouble& high);

private:
    std::array<TaperPiecewiseLinear, 7> tapers_;
    SmoothedValue volume_;
};

// The bright channel's stage (Bright Vol): a 5 Hz high-pass, the shelves, the curve, a 5 Hz
// high-pass and the knob's output gain with +7.2 dB.
class HiwattDR103CanModBrightStage {
public:
    HiwattDR103CanModBrightStage(int blockSize, float sampleRate);
    void process(const float* in, float* out);
    // Clears the filter states (the volume keeps its position).
    void reset();
    void setVolume(float knob, bool immediate) { volume_.setVolume(knob, immediate); }

private:
    int blockSize_;
    HiwattCurvePass pass_;
    OnePoleHpf inputHighPass_;
    OnePoleHpf outputHighPass_;
    CubicSpline<73, double> curve_;
    BqLowShelfDouble lowShelf_;
    BqHighShelfDouble highShelf_;
    HiwattVolumeControl volume_;
};

// The normal channel's stage (Normal Vol), in series after the bright one: -10.8 dB, the shelves,
// the curve with a grid-current bias shift (a follower, 50 ms attack and 150 ms release, of how far
// the curve's output falls short of the grid's drive), the knob's output gain and a 5 Hz high-pass.
class HiwattDR103CanModNormalStage {
public:
    HiwattDR103CanModNormalStage(int blockSize, float sampleRate);
    void process(const float* in, float* out);
    // Clears the filter states and the bias shift (the volume keeps its position).
    void reset();
    void setVolume(float knob, bool immediate) { volume_.setVolume(knob, immediate); }
    float getBiasShift() const { return shift_; }

private:
    int blockSize_;
    HiwattCurvePass pass_;
    OnePoleHpf outputHighPass_;
    CubicSpline<74, double> curve_;
    BqLowShelfDouble lowShelf_;
    BqHighShelfDouble highShelf_;
    HiwattVolumeControl volume_;
    AttackReleaseGain follower_;
    float shift_ = 0.0f;
};

// The fixed third stage: +3.4 dB below 50 Hz, +1.7 dB above 4 kHz, the curve, -4.3 dB and a 5 Hz
// high-pass.
class HiwattDR103CanModThirdStage {
public:
    HiwattDR103CanModThirdStage(int blockSize, float sampleRate);
    void process(const float* in, float* out);
    void reset();

private:
    int blockSize_;
    HiwattCurvePass pass_;
    OnePoleHpf outputHighPass_;
    CubicSpline<73, double> curve_;
    BqLowShelfDouble lowShelf_;
    BqHighShelfDouble highShelf_;
    std::vector<float> work_;
};

// The passive bass, middle and treble network loaded by the master volume, derived from its circuit by
// amp/common/tools/hiwattdr103tonestack.py: the three-pot stack (treble pot 250k with 250 pF, bass pot 1M and middle
// pot 25k with 20 nF each, 56k slope resistor bridged by 470 pF) whose treble wiper is the top of the 1M master pot,
// the master's wiper loaded by the next grid (68k stopper, 150 pF). Fifth order,
//
//   H(s) = (p1 s + .. + p5 s^5) / (d0 + d1 s + .. + d5 s^5),
//
// every numerator term proportional to the master position; recomputed once per block from the four smoothed
// positions (20 ms), run in transposed direct form II in double, then a 5 Hz high-pass. Bass reads the "t10" taper
// (0.1 at 0.5); middle, treble and master are the knob itself, unlimited (NaN and -infinity give 0,
// +infinity 1). A design that is not finite keeps the last one; a state past 1e6 clears the network and
// silences its block.
class HiwattDR103CanModTonestack {
public:
    HiwattDR103CanModTonestack(int blockSize, float sampleRate);
    void process(const float* in, float* out);
    // Clears the network's and the high-pass's states (the knobs keep their positions).
    void reset();
    // Designs the network for the smoothed positions (bass already through its taper); process does it
    // once per block.
    void updateCoefficients(double bass, double middle, double treble, double master);
    void setBass(float knob, bool immediate);
    void setMiddle(float knob, bool immediate);
    void setTreble(float knob, bool immediate);
    void setMasterVolume(float knob, bool immediate);

    static CircuitSection<5>::Analog network(double bass, double middle, double treble, double master);

    struct Term {
        int coefficient; // 0..4 numerator s^(k+1), 5..10 denominator s^(k-5)
        int bass, middle, treble, master;
        double constant;
    };

private:
    static const Term kTerms[];
    static const int kTermCount;

    int blockSize_;
    double k_;
    OnePoleHpf outputHighPass_;
    std::array<double, 6> b_{};
    std::array<double, 6> a_{};
    std::array<double, 5> s_{};
    StandardTaper bassTaper_;
    SmoothedValue bass_;
    SmoothedValue middle_;
    SmoothedValue treble_;
    SmoothedValue master_;
};
