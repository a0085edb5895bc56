/*
 * Implements three tube stages and a tone network, each processing a whole block per call. In the
 * tube stages two shelves shape the signal, a curve distorts it at three times the rate, and a
 * high-pass removes the offset the curve leaves; in two of them a smoothed volume position first
 * resets the shelves and yields the output gain. The tone network is redesigned from four smoothed
 * positions at the start of a block, then run as a fifth-order recursion. Filter states carry over
 * from block to block, so blocks must arrive in order.
 */
#include "amp/HiwattDR103CanMod/HiwattDR103CanModStages.h"
#include "common/WidenedSpline.h"

#include <algorithm>
#include <cmath>

#include "amp/common/StageHelpers.h"
#include "tables/EndpointList.h"
#include "tables/fitted/HiwattDR103CanModStagesCurves.h"

namespace {

using ampstage::blockRate;
using ampstage::scale;
using ampstage::taperOf;
using ampstage::validBlock;

// Serves the volume knobs and the bass; the other tone knobs go through finiteControl instead and
// may lie outside 0..1.
float limitKnob(float knob) {
    return ampstage::clampTo(knob, 0.0f, 1.0f);
}

// 20 dB gives 10, 0 dB gives 1 and -20 dB gives 0.1.
float dbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

} // namespace

// Holds three slots per input sample, so 512 samples need 1536. blockSize_ must be declared before
// work_, whose length is computed from it.
HiwattCurvePass::HiwattCurvePass(int blockSize)
    : blockSize_(validBlock(blockSize)), work_(static_cast<std::size_t>(3 * blockSize_)) {}

// The order of this list is a contract with step, which reads by index: 0 is the output gain, 1 to
// 3 the low shelf's gain, frequency and Q, 4 to 6 the high shelf's.
HiwattVolumeControl::HiwattVolumeControl(const tables::HiwattVolumeStageTapers& t, float initial, float timeConstantSec,
                                         float blockRate)
    : tapers_{taperOf(t.outputGainDb),    taperOf(t.lowShelfGainDb), taperOf(t.lowShelfFreq), taperOf(t.lowShelfQ),
              taperOf(t.highShelfGainDb), taperOf(t.highShelfFreq),  taperOf(t.highShelfQ)},
      volume_(initial, TimeConstantSec{timeConstantSec}, blockRate) {}

void HiwattVolumeControl::setVolume(float knob, bool immediate) {
    volume_.setTarget(limitKnob(knob), immediate);
}

// Call it once per block and before the shelves filter: another call moves the smoother on again,
// and a later one would filter with the previous block's settings. The gain is returned, not
// applied, because the stages use it after their curve.
float HiwattVolumeControl::step(BqLowShelfDouble& low, BqHighShelfDouble& high) {
    const float v = volume_.process();
    low.setGain(tapers_[1].calc(v));
    low.setFreq(tapers_[2].calc(v));
    low.setQ(tapers_[3].calc(v));
    high.setGain(tapers_[4].calc(v));
    high.setFreq(tapers_[5].calc(v));
    high.setQ(tapers_[6].calc(v));
    return dbToGain(tapers_[0].calc(v));
}

namespace {

// Used by the normal stage; the bright stage passes its own 10 ms.
constexpr float kDefaultSmoothingSec = 0.0032f;

} // namespace

// The shelf settings given here last until the first process call, whose volume step replaces them
// before a sample is filtered.
HiwattDR103CanModBrightStage::HiwattDR103CanModBrightStage(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), pass_(blockSize_), inputHighPass_(5.0f, sampleRate, blockSize_),
      outputHighPass_(5.0f, sampleRate, blockSize_), curve_(widened_spline::splineOf<73, tables::kHiwattDR103CanModBrightCurve>()),
      lowShelf_(-30.0f, 35.8f, 2.0f, sampleRate), highShelf_(-0.5f, 15000.0f, 1.3f, sampleRate),
      volume_(tables::kHiwattDR103CanModBrightTapers, 0.5f, 0.01f, blockRate(sampleRate, blockSize_)) {}

void HiwattDR103CanModBrightStage::process(const float* in, float* out) {
    // 0.36 x 20 = 7.2 dB, a factor of about 2.29 on top of the knob's gain. The step comes first
    // because it also sets the two shelves used below.
    const float gain = volume_.step(lowShelf_, highShelf_) * std::pow(10.0f, 0.36f);
    inputHighPass_.processBlock(in, out);
    lowShelf_.process(out, out + blockSize_, out);
    highShelf_.process(out, out + blockSize_, out);
    pass_.process(out, [this](float x) { return double_curve::at(curve_, x); });
    outputHighPass_.processBlock(out, out);
    scale(out, blockSize_, gain);
}

// The follower runs inside the curve pass, once per oversampled sample, hence 3 x sampleRate.
// Given the plain rate, its 50 ms attack would shrink to about 17 ms.
HiwattDR103CanModNormalStage::HiwattDR103CanModNormalStage(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), pass_(blockSize_), outputHighPass_(5.0f, sampleRate, blockSize_),
      curve_(widened_spline::splineOf<74, tables::kHiwattDR103CanModNormalCurve>()), lowShelf_(-3.3f, 16.0f, 2.0f, sampleRate),
      highShelf_(4.4f, 5730.0f, 2.0f, sampleRate),
      volume_(tables::kHiwattDR103CanModNormalTapers, 0.5f, kDefaultSmoothingSec, blockRate(sampleRate, blockSize_)),
      follower_(0.05f, 0.15f, 3.0f * sampleRate) {}

void HiwattDR103CanModNormalStage::process(const float* in, float* out) {
    const float gain = volume_.step(lowShelf_, highShelf_);
    // -0.54 x 20 = -10.8 dB, about 0.288, applied ahead of the curve so it also sets how hard the
    // curve is driven.
    const float inputGain = std::pow(10.0f, -0.54f);
    for (int i = 0; i < blockSize_; ++i) {
        out[i] = in[i] * inputGain;
    }
    lowShelf_.process(out, out + blockSize_, out);
    highShelf_.process(out, out + blockSize_, out);
    // Grid current: the shift follows how far the curve's output falls short of the drive's
    // linear image (68.39 x the positive drive), and moves the next sample's operating point.
    pass_.process(out, [this](float x) {
        // Uses the shift left by the previous oversampled sample, also across block borders. This
        // feedback is why the samples must pass one at a time and in order.
        const float y = double_curve::at(curve_, x - shift_);
        // With x = 0.1 the linear image is 6.839; if the curve gives 4.839, the shortfall of 2
        // makes q = 0.01. An output above the image gives 0, so the follower is never fed a
        // negative value. The image uses x before the shift, not the shifted input.
        const float q = std::max(0.005f * (68.39f * std::max(x, 0.0f) - y), 0.0f);
        shift_ = follower_.process(q);
        return y;
    });
    scale(out, blockSize_, gain);
    outputHighPass_.processBlock(out, out);
}

HiwattDR103CanModThirdStage::HiwattDR103CanModThirdStage(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), pass_(blockSize_), outputHighPass_(5.0f, sampleRate, blockSize_),
      curve_(widened_spline::splineOf<73, tables::kHiwattDR103CanModThirdCurve>()), lowShelf_(3.4f, 50.0f, 2.0f, sampleRate),
      highShelf_(1.7f, 4000.0f, 1.93f, sampleRate), work_(static_cast<std::size_t>(blockSize_)) {}

// Has no knob, so the shelves keep their constructed settings. Work is done in work_, and out is
// written by the final high-pass alone.
void HiwattDR103CanModThirdStage::process(const float* in, float* out) {
    float* w = work_.data();
    lowShelf_.process(in, in + blockSize_, w);
    highShelf_.process(w, w + blockSize_, w);
    pass_.process(w, [this](float x) { return double_curve::at(curve_, x); });
    scale(w, blockSize_, std::pow(10.0f, -0.215f));
    outputHighPass_.processBlock(w, out);
}

namespace {

// Shared by all four tone positions, which are smoothed as network positions; for the bass that is
// the value after its taper.
constexpr float kToneSmoothingSec = 0.02f;

// Past this magnitude the network's state has run away: a position far outside 0..1 puts negative or
// huge resistances in it, and its poles can leave the unit circle.
constexpr double kRunawayState = 1e6;

} // namespace

// k_ is the bilinear transform's 2 / T, 96000 at 48 kHz. The master starts at 0, where the
// numerator vanishes, so the stack stays silent until a master volume is set.
HiwattDR103CanModTonestack::HiwattDR103CanModTonestack(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), k_(2.0 * static_cast<double>(sampleRate)),
      outputHighPass_(5.0f, sampleRate, blockSize_), bassTaper_("t10"),
      bass_(0.5f, TimeConstantSec{kToneSmoothingSec}, blockRate(sampleRate, blockSize_)),
      middle_(0.5f, TimeConstantSec{kToneSmoothingSec}, blockRate(sampleRate, blockSize_)),
      treble_(0.5f, TimeConstantSec{kToneSmoothingSec}, blockRate(sampleRate, blockSize_)),
      master_(0.0f, TimeConstantSec{kToneSmoothingSec}, blockRate(sampleRate, blockSize_)) {}

// The taper comes before the smoother, so the glide runs in tapered values: a knob at 0.5 sets a
// target of 0.1.
void HiwattDR103CanModTonestack::setBass(float knob, bool immediate) {
    bass_.setTarget(bassTaper_.calc(limitKnob(knob)), immediate);
}

// Middle, treble and master reach the network as they come, beyond 0..1 too. A NaN or an infinity
// would stay in its smoother for good (an infinity glides back as inf - inf): NaN and -infinity read
// as 0, +infinity as 1. Where a far-out position gives the network no finite design, or makes it run
// away, process() keeps the last design or clears and silences the stack for the block.
void HiwattDR103CanModTonestack::setMiddle(float knob, bool immediate) {
    middle_.setTarget(ampstage::finiteControl(knob), immediate);
}

void HiwattDR103CanModTonestack::setTreble(float knob, bool immediate) {
    treble_.setTarget(ampstage::finiteControl(knob), immediate);
}

void HiwattDR103CanModTonestack::setMasterVolume(float knob, bool immediate) {
    master_.setTarget(ampstage::finiteControl(knob), immediate);
}

// Each term adds its constant times powers of the four positions to one coefficient. A term with
// coefficient 2, bass 1, middle 0, treble 2 and master 1 adds constant x l x t x t x v to
// analog[2]. The exponents index these small arrays, so bass and middle may be 0 or 1, treble and
// master 0 to 2.
CircuitSection<5>::Analog HiwattDR103CanModTonestack::network(double l, double m, double t, double v) {
    const double b[2] = {1.0, l};
    const double mid[2] = {1.0, m};
    const double tr[3] = {1.0, t, t * t};
    const double vol[3] = {1.0, v, v * v};
    double analog[11] = {};
    for (int i = 0; i < kTermCount; ++i) {
        const Term& term = kTerms[i];
        analog[term.coefficient] +=
            term.constant * b[term.bass] * mid[term.middle] * tr[term.treble] * vol[term.master];
    }
    CircuitSection<5>::Analog h;
    // The numerator begins at s to the first power, so analog[0] goes to n[1] and analog[4] to
    // n[5]; n[0] is not written here.
    for (std::size_t k = 0; k < 5; ++k) {
        h.n[k + 1] = analog[k];
    }
    for (std::size_t k = 0; k < 6; ++k) {
        h.d[k] = analog[5 + k];
    }
    return h;
}

void HiwattDR103CanModTonestack::updateCoefficients(double bass, double middle, double treble, double master) {
    const CircuitSection<5>::Analog h = network(bass, middle, treble, master);
    const CircuitSection<5>::Polynomial numerator = CircuitSection<5>::bilinear(h.n, k_);
    const CircuitSection<5>::Polynomial denominator = CircuitSection<5>::bilinear(h.d, k_);
    // The recursion in process takes the leading denominator coefficient as 1, so both polynomials
    // are divided by it. A zero here yields infinities or NaN, which the check below catches.
    const double a0 = denominator[0];
    std::array<double, 6> b;
    std::array<double, 6> a;
    for (std::size_t i = 0; i < 6; ++i) {
        b[i] = numerator[i] / a0;
        a[i] = denominator[i] / a0;
    }
    // Positions far outside 0..1 can overflow the design or leave a0 at 0: the last design stays.
    for (std::size_t i = 0; i < 6; ++i) {
        // Returning before either array is stored keeps b_ and a_ a pair from one design. If the
        // very first design fails, both are still all zero and the network outputs silence.
        if (!std::isfinite(b[i]) || !std::isfinite(a[i])) {
            return;
        }
    }
    b_ = b;
    a_ = a;
}

// The coefficients stay, as the next process call designs them again before using them.
void HiwattDR103CanModTonestack::reset() {
    s_.fill(0.0);
    outputHighPass_.reset();
}

void HiwattDR103CanModBrightStage::reset() {
    pass_.reset();
    inputHighPass_.reset();
    outputHighPass_.reset();
    lowShelf_.reset();
    highShelf_.reset();
}

void HiwattDR103CanModNormalStage::reset() {
    pass_.reset();
    outputHighPass_.reset();
    lowShelf_.reset();
    highShelf_.reset();
    follower_.reset();
    // shift_ holds the follower's last output and is read before the follower runs again, so
    // clearing the follower alone would let the old shift reach the first new sample.
    shift_ = 0.0f;
}

void HiwattDR103CanModThirdStage::reset() {
    pass_.reset();
    outputHighPass_.reset();
    lowShelf_.reset();
    highShelf_.reset();
}

void HiwattDR103CanModTonestack::process(const float* in, float* out) {
    // Each smoother advances once here, even in a block whose design is then rejected, so the
    // positions go on gliding towards a usable one.
    const double l = bass_.process();
    const double m = middle_.process();
    const double t = treble_.process();
    const double v = master_.process();
    updateCoefficients(l, m, t, v);
    for (int i = 0; i < blockSize_; ++i) {
        const double x = static_cast<double>(in[i]);
        const double y = b_[0] * x + s_[0];
        // The states must be updated in rising order: each takes the next one's value from the
        // previous sample. In falling order s_[0] would read the new s_[1] and lose a sample of
        // delay. in[i] is read before out[i] is written, so the block can be processed in place.
        s_[0] = b_[1] * x - a_[1] * y + s_[1];
        s_[1] = b_[2] * x - a_[2] * y + s_[2];
        s_[2] = b_[3] * x - a_[3] * y + s_[3];
        s_[3] = b_[4] * x - a_[4] * y + s_[4];
        s_[4] = b_[5] * x - a_[5] * y;
        out[i] = static_cast<float>(y);
    }
    // A network that ran away (or overflowed) this block starts again from rest, silent for the
    // block, before its samples reach the output high-pass, whose state would keep them for good.
    bool runaway = false;
    for (const double s : s_) {
        // Written as a negated less-than so that NaN counts as runaway too: comparisons with NaN
        // are false, and a plain test for >= 1e6 would let it through.
        runaway = runaway || !(std::fabs(s) < kRunawayState);
    }
    if (runaway) {
        // Clears the states but not the coefficients or positions; if the knobs stay where they
        // are, the next block can run away again and is caught the same way.
        s_.fill(0.0);
        std::fill(out, out + blockSize_, 0.0f);
    }
    outputHighPass_.processBlock(out, out);
}
