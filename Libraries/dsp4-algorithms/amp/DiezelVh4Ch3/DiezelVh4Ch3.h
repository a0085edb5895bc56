#pragma once

#include <array>
#include <vector>

#include "amp/common/DiezelVh4Ch3PowerAmp.h"
#include "common/CircuitSection.h"
#include "dsp4-math/WideSpline.h"
#include "tables/fitted/FittedCurve.h"
#include "dsp4-math/BqHighShelfDouble.h"
#include "dsp4-math/BqLowShelfDouble.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The oversampled core of the preamp's triode sections: each sample written three times, the
// anti-imaging cascade, the section's curve (in double), the anti-aliasing cascade and every third
// sample kept. The oversampled buffer is sized at construction.
template <int N> class Vh4Ch3TriodeCore {
public:
    Vh4Ch3TriodeCore(int blockSize, const CubicSpline<N, double>& curve)
        : blockSize_(blockSize > 0 ? blockSize : 0), curve_(curve),
          oversampled_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {}

    // blockSize samples, in place.
    void process(float* block);
    void reset() {
        up_.reset();
        down_.reset();
    }

    static constexpr int kFactor = 3;

private:
    int blockSize_;
    CubicSpline<N, double> curve_;
    UpDownSampler::UpSampleFilter36 up_;
    UpDownSampler::UpSampleFilter36 down_;
    std::vector<float> oversampled_;
};

// The first triode: 5 Hz coupling high-passes around the core, then its cathode shelf (-26.7 dB at
// 117 Hz) and two gentle top cuts.
class DiezelVh4Ch3Stage1 {
public:
    DiezelVh4Ch3Stage1(int blockSize, float sampleRate);
    void process(const float* input, float* output);
    void reset();

private:
    int blockSize_;
    Vh4Ch3TriodeCore<94> core_;
    OnePoleHpf inputHighPass_;
    OnePoleHpf outputHighPass_;
    SVLowShelf cathodeShelf_;
    SVHighShelf presenceCut_;
    SVHighShelf topCut_;
};

// The second triode and the gain control: the gain's input level and two shelves ahead of the core
// follow its smoothed position (3.2 ms at the block rate), three fixed shelves after it.
class DiezelVh4Ch3Stage2 {
public:
    DiezelVh4Ch3Stage2(int blockSize, float sampleRate);
    void process(const float* input, float* output);
    void reset();
    // Clamped to 0..1 (NaN to 0).
    void setGain(float value, bool immediate);

private:
    int blockSize_;
    Vh4Ch3TriodeCore<64> core_;
    OnePoleHpf outputHighPass_;
    BqLowShelfDouble gainLowShelf_;
    BqHighShelfDouble gainHighShelf_;
    BqLowShelfDouble subShelf_;
    BqLowShelfDouble midShelf_;
    BqHighShelfDouble topShelf_;
    std::array<TaperPiecewiseLinear, 7> schedules_;
    SmoothedValue gainSmoother_;
};

// The third triode between a 148 Hz cut and its restoring +6 dB shelf.
class DiezelVh4Ch3Stage3 {
public:
    DiezelVh4Ch3Stage3(int blockSize, float sampleRate);
    void process(const float* input, float* output);
    void reset();

    // The level after the core, 10^-0.5625 (0.2738419634): the float nearest it.
    static constexpr float kOutputLevel = 0.27384198f;

private:
    int blockSize_;
    Vh4Ch3TriodeCore<91> core_;
    OnePoleHpf outputHighPass_;
    BqLowShelfDouble lowCut_;
    BqHighShelfDouble highCut_;
    BqLowShelfDouble lowRestore_;
};

// The passive bass/middle/treble network with the channel volume behind it (its own circuit,
// diezelVh4Ch3TonestackPolynomials: a bright cap across the volume pot's upper leg, so the
// numerator reaches s^4 and every numerator term carries the volume): a fourth-order filter
// recomputed once per block from the four smoothed positions (20 ms at the block rate; bass through
// a "t10" taper, so 0.5 reaches the network as 0.1), run in transposed direct form II in double,
// then a 5 Hz high-pass. Volume starts at 0 (silent until set). Middle, treble and volume are held
// to 0..1: far outside it the network swings into a region their glide takes seconds to leave.
// The bass goes on along its taper (a NaN as 0; one the taper overflows is ignored).
class DiezelVh4Ch3Tonestack {
public:
    DiezelVh4Ch3Tonestack(int blockSize, float sampleRate);
    void process(const float* input, float* output);
    void reset();
    void setBass(float value, bool immediate);
    void setMiddle(float value, bool immediate);
    void setTreble(float value, bool immediate);
    void setVolume(float value, bool immediate);
    // Designs the network for the smoothed positions (bass already through its taper); process does it
    // once per block.
    void updateCoefficients(double bass, double middle, double treble, double volume);

private:
    int blockSize_;
    CircuitSection<4> network_;
    OnePoleHpf highPass_;
    StandardTaper bassTaper_;
    SmoothedValue bass_;
    SmoothedValue middle_;
    SmoothedValue treble_;
    SmoothedValue volume_;
};

// The driver triode ahead of the power amp, between its input and output levels.
class DiezelVh4Ch3Driver {
public:
    DiezelVh4Ch3Driver(int blockSize, float sampleRate);
    void process(const float* input, float* output);
    void reset();

private:
    int blockSize_;
    Vh4Ch3TriodeCore<95> core_;
    OnePoleHpf outputHighPass_;
};

class DiezelVh4Ch3Preamp {
public:
    DiezelVh4Ch3Preamp(int blockSize, float sampleRate);
    void process(const float* input, float* output);
    void reset();

    DiezelVh4Ch3Stage2& stage2() { return stage2_; }
    DiezelVh4Ch3Tonestack& tonestack() { return tonestack_; }

private:
    DiezelVh4Ch3Stage1 stage1_;
    DiezelVh4Ch3Stage2 stage2_;
    DiezelVh4Ch3Stage3 stage3_;
    DiezelVh4Ch3Tonestack tonestack_;
    DiezelVh4Ch3Driver driver_;
    std::vector<float> work_;
};

// A German four-channel head's third channel, in mono: the two inputs averaged, three triodes at
// three times the rate with the gain control between the first and the second, the passive tone
// network with the channel volume, the driver, the Presence/Deep push-pull power amp at five times
// the rate, the fixed output equaliser and -8.95 dB, written to both outputs. No sag model: the
// power tubes' bias shift is the only level-dependent coupling.
//
// Every control is a position 0..1; immediate true jumps its smoother, false glides. Setters on the
// unit's control path, serialised by the unit with process() on its audio thread; every buffer is
// allocated at construction and process() allocates nothing.
class DiezelVh4Ch3 {
public:
    DiezelVh4Ch3(int blockSize, float sampleRate);

    // blockSize samples per buffer; the outputs carry the same samples.
    void process(float* inL, float* inR, float* outL, float* outR);
    // The same path from one input (not averaged) to one output.
    void processMono(const float* input, float* output);
    // Clears the preamp's and the power amp's filter states.
    void reset();

    void setGain(float value, bool immediate) { preamp_.stage2().setGain(value, immediate); }
    void setBass(float value, bool immediate) { preamp_.tonestack().setBass(value, immediate); }
    void setMiddle(float value, bool immediate) { preamp_.tonestack().setMiddle(value, immediate); }
    void setTreble(float value, bool immediate) { preamp_.tonestack().setTreble(value, immediate); }
    void setVolume(float value, bool immediate) { preamp_.tonestack().setVolume(value, immediate); }
    void setPresence(float value, bool immediate) { powerAmp_.setPresence(value, immediate); }
    void setDeep(float value, bool immediate) { powerAmp_.setDeep(value, immediate); }

    static constexpr float kOutputLevel = 0.3569023609f; // -8.95 dB

private:
    int blockSize_;
    DiezelVh4Ch3Preamp preamp_;
    DiezelVh4Ch3PowerAmp powerAmp_;
    DiezelVh4Ch3OutputEq outputEq_;
    // The amp's three blocks: the chain's work, the mono sum and the scaled output that process()
    // copies to both sides.
    std::vector<float> work_;
    std::vector<float> mono_;
    std::vector<float> out_;
};
