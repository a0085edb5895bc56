/*
 * Runs one mono block through a two-triode preamp at four times the base rate, then through the
 * shared power amp, and scales and inverts the result. The channel object limits the preamp's knob
 * positions and passes them on; the preamp's tapers turn them into network positions and filter
 * corners. Setters store glide targets, and the smoothers advance while a block is processed, some
 * once per block and some once per oversampled sample. The passive networks are redesigned from
 * those gliding values in the same pass that filters the block.
 */
#include "amp/AC30/AC30Brilliant.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "amp/common/PassiveNetworkPolynomials.h"
#include "amp/common/TonestackCore.h"
#include "dsp4-math/VectorOps.h"
#include "tables/AC30Tables.h"
#include "tables/EndpointList.h"
#include "tables/fitted/AC30PreampCurves.h"
#include "tables/fitted/AC30StagesCurves.h"

namespace {

// Brings the power amp's level down to the output level: a sample of about 101.9 leaves with
// magnitude 1.
constexpr float kOutputScale = 0.009814815f;

// N is deduced from the fitted table, so the table's size fixes the spline type that the curve
// stage receives.
template <int N> CubicSpline<N, float> spline(const tables::FittedSpline<N>& c) {
    return CubicSpline<N, float>(c.rows, c.scale, c.lo, c.hi);
}

// Returns by value so that the preamp can fill its taper array in the initialiser list; the tapers
// must be ready before the constructor body, which already calls the setters.
TaperPiecewiseLinear taper(const std::vector<float>& points) {
    TaperPiecewiseLinear t;
    t.init(tables::endpoints(points));
    return t;
}

} // namespace

// rate is the oversampled rate the filter runs at, while blockRate is how often process is called,
// because the position advances once per call. At 48 kHz with 64-sample blocks that is 750 steps a
// second.
AC30VolumeNetwork::AC30VolumeNetwork(int count, float rate, float blockRate)
    : count_(count), control_(0.5f, SmoothedValue::kDefaultCutoffHz, blockRate), network_(rate) {}

void AC30VolumeNetwork::setControl(float c, bool immediate) {
    control_.setTarget(std::min(std::max(c, 1e-6f), 1.0f), immediate);
    if (immediate) {
        // A jump drops the history as well, so that samples filtered at the old position do not
        // ring on into the new one.
        network_.clear();
    }
}

void AC30VolumeNetwork::process(float* block) {
    const double c = control_.process();
    // The first numerator coefficient is 0, so DC does not pass. At c = 0.5 the top coefficients
    // give n2/d2 = 2.7635/2.7642, nearly full treble, while n1/d1 is about 0.449: the bright
    // coupling.
    const double n1 = 220957.0 * c, n2 = 11.054036796 * c * (1.0 - c);
    const double d0 = 1e9 + 416900.0 * c, d1 = 271011.5 - 49915.01530565 * c - 112.9736465 * c * c;
    // At c = 1 the terms cancel and d2 falls to 0 along with n2, which leaves a first-order
    // network with a gain of about 0.9999 at high frequencies.
    const double d2 = 11.0527116067018 * c - 11.0540373487018 * c * c + 0.001325742;
    network_.setAnalog({0.0, n1, n2}, {d0, d1, d2});
    for (int i = 0; i < count_; ++i) {
        block[i] = static_cast<float>(network_.processSample(block[i]));
    }
}

AC30ToneNetwork::AC30ToneNetwork(int count, float rate)
    : count_(count), treble_(0.5f, SmoothedValue::kDefaultCutoffHz, rate),
      bass_(0.5f, SmoothedValue::kDefaultCutoffHz, rate), network_(rate) {}

void AC30ToneNetwork::setTreble(float t, bool immediate) {
    treble_.setTarget(std::min(std::max(t, 1e-5f), 0.9f), immediate);
    if (immediate) {
        network_.clear();
    }
}

void AC30ToneNetwork::setBass(float b, bool immediate) {
    bass_.setTarget(std::min(std::max(b, 1e-6f), 0.9997f), immediate);
    if (immediate) {
        network_.clear();
    }
}

// Both smoothers advance on each sample, even while the coefficients are kept. The exact
// comparison skips the costly redesign once neither value changes any more; haveKnobs_ forces the
// first design.
void AC30ToneNetwork::process(float* block) {
    for (int i = 0; i < count_; ++i) {
        const std::array<float, 2> knobs{treble_.process(), bass_.process()};
        if (!haveKnobs_ || knobs != knobs_) {
            // The argument order is bass, then treble, the reverse of the order in knobs.
            network_.setAnalog(thirdOrderNetwork(ac30ToneNetworkPolynomials(knobs[1], knobs[0])));
            knobs_ = knobs;
            haveKnobs_ = true;
        }
        block[i] = static_cast<float>(network_.processSample(block[i]));
    }
}

// The block-rate smoothers divide by at least 1, so a block size of 0 gives a finite rate. The
// setters pick tapers by index, so the order of the list in tapers_ must stay as it is. Stages
// between the up and down filters take the oversampled rate, the two shelves the base rate.
AC30BrilliantPreamp::AC30BrilliantPreamp(int blockSize, float sampleRate)
    : blockSize_(std::max(blockSize, 0)), sampleRate_(sampleRate),
      shelfFreq_(16000.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      lpfFreq_(20000.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      tapers_{taper(tables::kAC30BrilliantShelfFreq), taper(tables::kAC30BrilliantLpfFreq),
              taper(tables::kAC30BrilliantVolumeTaper), taper(tables::kAC30BrilliantTrebleTaper),
              taper(tables::kAC30BrilliantBassTaper)},
      sampler_(blockSize_, kOversampling, 10), work_(static_cast<std::size_t>(blockSize_), 0.0f),
      oversampled_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f),
      stage1_(CurveStageSettings(), spline(tables::kAC30PreampStage1Curve), kOversampling, blockSize_),
      stage2_(CurveStageSettings(), spline(tables::kAC30PreampStage2Curve), kOversampling, blockSize_),
      volume_(kOversampling * blockSize_, kOversampling * sampleRate,
              sampleRate / static_cast<float>(std::max(blockSize, 1))),
      tone_(kOversampling * blockSize_, kOversampling * sampleRate), inputShelf_(kInputShelfGainDb, 16000.0f, kInputShelfQ, sampleRate),
      interStageLpf_(20000.0f, kOversampling * sampleRate), outputShelf_(-3.0f, 11500.0f, 1.5f, sampleRate) {
    // The three knobs at their start, 0.5, without a glide.
    setVolume(0.5f, true);
    setTreble(0.5f, true);
    setBass(0.5f, true);
}

void AC30BrilliantPreamp::setVolume(float position, bool immediate) {
    const float v = tapers_[2].calc(position);
    volume_.setControl(v, immediate);
    // The shelf corner is looked up from the tapered volume v, not from the knob position, so a
    // change to the volume taper moves the corner too.
    shelfFreq_.setTarget(tapers_[0].calc(v), immediate);
}

void AC30BrilliantPreamp::setTreble(float position, bool immediate) {
    const float t = tapers_[3].calc(position);
    tone_.setTreble(t, immediate);
    // This lookup sees t before the tone network limits it to 0.9, so the corner can still move
    // where the treble itself no longer does.
    lpfFreq_.setTarget(tapers_[1].calc(t), immediate);
}

void AC30BrilliantPreamp::setBass(float position, bool immediate) { tone_.setBass(tapers_[4].calc(position), immediate); }

// first is read by the input shelf alone and out is written by the last line alone, which is what
// lets the two be the same buffer. The fixed gains add up to -2 + 4 - 2.1 - 6.6 = -6.7 dB, a
// factor of about 0.462, before the curves and filters.
void AC30BrilliantPreamp::process(const float* first, float* out) {
    const int n = blockSize_;
    const int count = kOversampling * n;
    float* w = work_.data();
    float* x = oversampled_.data();
    // The corner smoothers run at the block rate, so they must be stepped once here and not inside
    // a sample loop.
    inputShelf_.setFreq(shelfFreq_.process());
    interStageLpf_.setFreqFast(lpfFreq_.process());
    inputShelf_.process(first, first + n, w);
    scaleBlockFunction(w, w, kInputPad, n);
    sampler_.getUpsampler().upsample(w, x, n, kOversampling);
    sampler_.getUpFilter()->process(x, x + count, x);
    stage1_.process(x, x + count, x);
    scaleBlockFunction(x, x, kAfterStage1, count);
    volume_.process(x);
    interStageLpf_.processBlock(x, x + count, x);
    stage2_.process(x, x + count, x);
    scaleBlockFunction(x, x, kAfterStage2, count);
    tone_.process(x);
    // The curves create harmonics above the base rate's range; they have to be filtered out before
    // samples are dropped, or they would fold back into the audible band.
    sampler_.getDownFilter()->process(x, x + count, x);
    sampler_.getDownsampler().downsample(x, w, n, kOversampling);
    outputShelf_.process(w, w + n, w);
    scaleBlockFunction(out, w, kPreampOut, n);
}

AC30Brilliant::AC30Brilliant(int blockSize, float sampleRate)
    : blockSize_(std::max(blockSize, 0)), sampleRate_(sampleRate), input_(static_cast<std::size_t>(blockSize_), 0.0f),
      preamp_(blockSize_, sampleRate), powerAmp_(blockSize_, sampleRate) {}

// The preamp does not limit positions itself, so the hold has to happen here: 1.3 becomes 1 and
// -0.2 becomes 0.
void AC30Brilliant::setVolume(float position, bool immediate) {
    preamp_.setVolume(std::min(std::max(position, 0.0f), 1.0f), immediate);
}

void AC30Brilliant::setTreble(float position, bool immediate) {
    preamp_.setTreble(std::min(std::max(position, 0.0f), 1.0f), immediate);
}

void AC30Brilliant::setBass(float position, bool immediate) {
    preamp_.setBass(std::min(std::max(position, 0.0f), 1.0f), immediate);
}

void AC30Brilliant::process(const float* first, const float* /*last: blockSize samples*/, float* out) {
    const int n = blockSize_;
    if (n < 1) {
        return;
    }
    // The preamp fills out and the power amp then works on it in place, so no further buffer is
    // needed between them.
    preamp_.process(first, out);
    powerAmp_.process(out);
    scaleBlockFunction(out, out, -kOutputScale, n); // -(x·k), the sign exact
}
