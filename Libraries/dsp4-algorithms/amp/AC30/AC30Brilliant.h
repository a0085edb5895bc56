#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "amp/AC30/AC30PowerAmp.h"
#include "amp/common/TonestackCore.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The AC30's volume control with its bright coupling: a second-order passive network (bilinear, once per
// block, the position gliding at the block rate). Positions are held within 0.000001 .. 1.
class AC30VolumeNetwork {
public:
    AC30VolumeNetwork(int count, float rate, float blockRate);
    void process(float* block);
    void setControl(float c, bool immediate);
    // Clears the filter history.
    void reset() { network_.clear(); }

private:
    int count_;
    SmoothedValue control_;
    CircuitSection<2> network_;
};

// The AC30's treble and bass network: a third-order passive network (ac30ToneNetworkPolynomials: 47 pF
// treble cap, 22 nF bass and mid caps, 1M treble and bass pots, 9.6k under the bass wiper, a 415k load)
// recomputed every sample from positions gliding at 3.2 ms (treble 0.00001 .. 0.9, bass 0.000001 .. 0.9997).
class AC30ToneNetwork {
public:
    AC30ToneNetwork(int count, float rate);
    void process(float* block);
    void setTreble(float t, bool immediate);
    void setBass(float b, bool immediate);
    // Clears the filter history.
    void reset() { network_.clear(); }

private:
    int count_;
    SmoothedValue treble_;
    SmoothedValue bass_;
    // The network, designed for the (treble, bass) in knobs_: kept while both hold.
    CircuitSection<3> network_;
    std::array<float, 2> knobs_{};
    bool haveKnobs_ = false;
};

// The AC30's brilliant preamp at four times the base rate: an input shelf whose corner follows the
// volume, two triodes around the volume network and an inter-stage low-pass whose corner follows the
// treble, the tone network, an output shelf and the output pad. Its setters take positions already
// held within [0, 1], or NaN, which each taper places at its first point.
// The preamp's members are its two triode curve stages, the ones its block runs (stage1_ after the
// input pad, stage2_ after the inter-stage low-pass); the members decide, so the block has no third
// stage to skip and builds no table that nothing would read. The volume and tone networks are named
// by their role, not as a first and second tone section.
class AC30BrilliantPreamp {
public:
    AC30BrilliantPreamp(int blockSize, float sampleRate);

    void setVolume(float position, bool immediate);
    void setTreble(float position, bool immediate);
    void setBass(float position, bool immediate);

    // One block: blockSize samples from first into out; out may equal first.
    void process(const float* first, float* out);

    static constexpr int kOversampling = 4;

    // The fixed gains, each its decibel figure as the nearest float but the output pad, which is
    // voiced as 0.46773615 (-6.6 dB to six digits). The -2.1 dB after the second curve stage is
    // 0.78523564; 0.7852356 is the same gain rounded to seven digits, and as a literal it would be
    // one float step below it.
    static constexpr float kInputPad = 0.7943282f;     // -2 dB
    static constexpr float kAfterStage1 = 1.5848932f;  // +4 dB
    static constexpr float kAfterStage2 = 0.78523564f; // -2.1 dB
    static constexpr float kPreampOut = 0.46773615f;   // -6.6 dB
    // The input high shelf at the base rate; its corner follows the volume position.
    static constexpr float kInputShelfGainDb = -6.0f;
    static constexpr float kInputShelfQ = 1.6f;

private:
    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    SmoothedValue shelfFreq_;
    SmoothedValue lpfFreq_;
    std::array<TaperPiecewiseLinear, 5> tapers_; // shelf, lpf, volume, treble, bass
    UpDownSampler sampler_;
    std::vector<float> work_;
    std::vector<float> oversampled_;
    CurveStage<CubicSpline<256, float>> stage1_;
    CurveStage<CubicSpline<256, float>> stage2_;
    AC30VolumeNetwork volume_;
    AC30ToneNetwork tone_;
    BqHighShelf inputShelf_;
    OnePoleLpf interStageLpf_;
    BqHighShelf outputShelf_;
};

// The AC30's brilliant channel: the brilliant preamp, then the shared power amp with its cut control,
// the output scale and an inversion. Mono.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction. Positions are held within [0, 1]; a NaN one passes the limits as it is and each
// taper places it at its first point.
class AC30Brilliant {
public:
    // A block size below 1 makes process a no-op (a negative size is taken as 0: its buffers could
    // not be allocated, and there is no sample to run).
    AC30Brilliant(int blockSize, float sampleRate);

    void setVolume(float position, bool immediate);
    void setTreble(float position, bool immediate);
    void setBass(float position, bool immediate);
    void setCut(float position, bool immediate) { powerAmp_.setCut(position, immediate); }

    float* getInputBuffer() { return input_.data(); }
    // One block: [first, last) (blockSize samples) into out; out may equal first.
    void process(const float* first, const float* last, float* out);

    static constexpr int kOversampling = AC30BrilliantPreamp::kOversampling;
    static constexpr float kInputPad = AC30BrilliantPreamp::kInputPad;
    static constexpr float kAfterStage1 = AC30BrilliantPreamp::kAfterStage1;
    static constexpr float kAfterStage2 = AC30BrilliantPreamp::kAfterStage2;
    static constexpr float kPreampOut = AC30BrilliantPreamp::kPreampOut;

private:
    std::int32_t blockSize_;
    [[maybe_unused]] float sampleRate_;
    std::vector<float> input_;
    AC30BrilliantPreamp preamp_;
    AC30PowerAmp powerAmp_;
};
