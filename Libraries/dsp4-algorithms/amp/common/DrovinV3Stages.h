#pragma once

#include <cmath>
#include <vector>

#include "amp/common/PushbuttonFilter.h"
#include "amp/common/PushbuttonFilters.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLpf.h"
#include "dsp4-math/BqPeakProportionalQ.h"
#include "dsp4-math/BqTonestack.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PeakLimiterFeedForward.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// The stages of the Drovin V3 bass amps (BVDrovinV3 and DrovinV3Lite): the push-button filters of
// the preamp, the soft clippers and tone filter of its overdrive, the four-band EQ and the master
// stage with its peak limiter. Every stage processes exactly the block size it was built with, in
// place; buffers are sized at construction and nothing allocates in process. Audio thread of the
// owning amp; setters between blocks.

// y = x (g + k|x|) / (1 + k|x|), with the slope k of the input's sign: the gain g for small inputs,
// tending to unity gain (plus an offset) for large ones.
class AsymSoftClip {
public:
    AsymSoftClip(int count, float gain, float slopePositive, float slopeNegative)
        : count_(count), gain_(gain), slopePositive_(slopePositive), slopeNegative_(slopeNegative) {}

    void process(const float* in, float* out) const;

private:
    int count_;
    float gain_;
    float slopePositive_;
    float slopeNegative_;
};

// AsymSoftClip with a smoothed drive (3.2 ms at the given rate, stepped per sample, starting at 1)
// in place of the gain; setDrive takes the value before the drive scale.
class DriveSoftClip {
public:
    DriveSoftClip(int count, float sampleRate, float driveScale, float slopePositive, float slopeNegative);

    void process(const float* in, float* out);
    void setDrive(float value, bool immediate);
    // The drive the smoother moves to: the last setting x the drive scale.
    float getDriveTarget() const { return drive_.getTarget(); }

private:
    int count_;
    float driveScale_;
    float slopePositive_;
    float slopeNegative_;
    SmoothedValue drive_;
};

// Restores the lows the overdrive's 438.4 Hz high-pass removed: x + 10^1.2 x lp18(x), then a
// 4769 Hz low-pass (Q 0.742).
class OverdriveTone {
public:
    OverdriveTone(int blockSize, float sampleRate);
    void process(float* block);

private:
    int blockSize_;
    BqLpf lowPass_;
    OnePoleLpf lowShelf_;
};

// The vintage boost's shaper: x 0.354, limited to +-limit (NaN to the lower limit) before its
// segment search, an eight-segment cubic in double precision times its scale, minus its value at
// 0, x 0.5.
class VintageBoostShaper {
public:
    VintageBoostShaper(int count, float limit, float scale) : count_(count), limit_(limit), scale_(scale) {}
    void process(float* block) const;
    // The curve alone, after the limit and the scale.
    double curve(float x) const;

private:
    int count_;
    float limit_;
    float scale_;
};

// The vintage boost: the shaper at three times the rate between sixth-order anti-imaging and
// anti-aliasing filters, then block + 10^0.625 x lp500(block).
class DrovinV3VintageBoost : public PushbuttonFilter::IFilter {
public:
    DrovinV3VintageBoost(int blockSize, float sampleRate, float shaperLimit, float shaperScale);
    void process(float* block) override;

private:
    int blockSize_;
    UpDownSampler resampler_;
    OnePoleLpf lowPass_;
    VintageBoostShaper shaper_;
    std::vector<float> oversampled_;
};

// The overdrive: a 438.4 Hz high-pass, then at three times the rate the input clipper (gain 15), a
// 73 Hz high-pass and the drive clipper (drive 1.2 to 12), then the level (t30, stepped per block)
// x 0.43 and the tone filter.
class DrovinV3Overdrive : public PushbuttonFilter::IFilter {
public:
    DrovinV3Overdrive(int blockSize, float sampleRate);
    void process(float* block) override;

    // Knob 0..1; NaN and infinities are ignored.
    void setDrive(float knob, bool immediate);
    void setLevel(float knob, bool immediate);
    const DriveSoftClip& driveClip() const { return driveClip_; }

private:
    int blockSize_;
    UpDownSampler resampler_;
    StandardTaper taper_;
    SmoothedValue level_;
    AsymSoftClip inputClip_;
    DriveSoftClip driveClip_;
    OverdriveTone tone_;
    OnePoleLag inputHighPass_;
    OnePoleLag oversampledHighPass_;
    std::vector<float> oversampled_;
};

// The bright switch's filter: +12 dB high shelf at 2400 Hz, Q 2.
class DrovinV3Bright : public PushbuttonFilter::IFilter {
public:
    DrovinV3Bright(int blockSize, float sampleRate);
    void process(float* block) override;

private:
    int blockSize_;
    BqHighShelf shelf_;
};

// One push-button over one filter it owns.
template <typename Filter> class DrovinV3Switch : public PushbuttonFilter {
public:
    template <typename... Args>
    DrovinV3Switch(int blockSize, float sampleRate, Args... args)
        : PushbuttonFilter(&filter_, blockSize, sampleRate), filter_(blockSize, sampleRate, args...) {}
    Filter& filter() { return filter_; }

private:
    Filter filter_;
};

// A fixed three-band voicing (BqTonestack) as one side of the contour pair.
class DrovinV3Voicing : public PushbuttonFilters::IFilter {
public:
    DrovinV3Voicing(int blockSize, float lowDb, float midDb, float highDb, float lowCornerHz, float highCornerHz,
                    float sampleRate);
    float* process(float* block) override {
        tonestack_.processBlock(block, blockSize_);
        return block;
    }

private:
    int blockSize_;
    BqTonestack tonestack_;
};

// The contour switch: the enabled voicing (mid scoop) against the not-enabled one, cross-faded;
// the block never bypasses both.
class DrovinV3Contour {
public:
    DrovinV3Contour(int blockSize, float sampleRate);
    void process(float* block) { pair_.process(block); }
    void set(bool on, bool immediate);

private:
    DrovinV3Voicing enabled_;
    DrovinV3Voicing notEnabled_;
    PushbuttonFilters pair_;
};

// Four bands, bass (a peak at the given frequency), 280 Hz and 1300 Hz peaks (proportional Q 0.71)
// and a 2500 Hz shelf (Q 2.3), after -15 dB; each band's root gain A = 10^((30v - 15)/40) of its
// mapped value v (-15 to +15 dB) glides with a 3.2 ms smoother stepped per sample, the sections
// redesigned every sample.
class DrovinV3FourBandEq {
public:
    DrovinV3FourBandEq(int blockSize, float sampleRate, float bassHz, float initialAmplitude);
    void process(float* block);

    // Band 0 bass, 1 low mid, 2 high mid, 3 treble; v in 0..1.
    void setBand(int band, float v, bool immediate);
    static float amplitudeFor(float v) { return std::pow(10.0f, (30.0f * v - 15.0f) / 40.0f); }

private:
    int blockSize_;
    BqPeakProportionalQ peaks_[3];
    BqHighShelf shelf_;
    SmoothedValue amplitudes_[4];
};

// The master: t30 of the knob, smoothed at the block rate and stepped once per block, x 10^1.2, then
// the feed-forward peak limiter (attack 30 ms, release 100 ms, look-ahead 0.1 ms) at its threshold.
class DrovinV3MasterStage {
public:
    DrovinV3MasterStage(int blockSize, float sampleRate, float thresholdDb);
    void process(float* block);
    // Knob 0..1; NaN and infinities are ignored.
    void setMaster(float knob, bool immediate);

private:
    int blockSize_;
    StandardTaper taper_;
    SmoothedValue master_;
    PeakLimiterFeedForward limiter_;
};

// The preamp gain: 10^0.3 + t30(knob) x (10^1.15 - 10^0.3), 1.9952623 to 14.125375.
float drovinV3PreampGain(const StandardTaper& t30, float knob);
