/*
 * Turns a stereo block into the output of a modelled guitar amp with optional reverb and tremolo,
 * in a 65 or a 68 voicing chosen by the tone stack type. KelderanReverbAmp averages the inputs to
 * mono and passes that one buffer in place through the preamp, the power amp and a compressor. The
 * curve stages run at four times the rate between resampling filters, while the shelves, the
 * reverb tank and the stage after it run at the base rate. Setters write smoother targets that the
 * process methods pick up, once a block or once a sample, so a smoother's construction rate has to
 * match where it is advanced.
 */
#include "amp/common/KelderanReverbStages.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/EndpointList.h"
#include "tables/KelderanReverb65Tables.h"
#include "tables/KelderanReverb68Tables.h"
#include "tables/fitted/KelderanReverbStagesCurves.h"

namespace kelderanreverb {

namespace {

// Fills the products of the three positions that the tone stack's coefficients are weighted sums
// of. The callers pass an uninitialised array and may read any entry, so a monomial added to the
// enumeration has to be filled here too. With vol 0.5, tre 0.5 and bas 0.2, m[kBasTreVol] is 0.05.
void monomials(double vol, double tre, double bas, double (&m)[kMonomialCount]) {
    m[kOne] = 1.0;
    m[kBas] = bas;
    m[kTre] = tre;
    m[kVol] = vol;
    m[kTre2] = tre * tre;
    m[kVol2] = vol * vol;
    m[kBasTre] = bas * tre;
    m[kBasVol] = bas * vol;
    m[kTreVol] = tre * vol;
    m[kBasTre2] = bas * tre * tre;
    m[kBasVol2] = bas * vol * vol;
    m[kTre2Vol] = tre * tre * vol;
    m[kBasTreVol] = bas * tre * vol;
    m[kBasTre2Vol] = bas * tre * tre * vol;
}

// Index is the power of s. The zero constant term in the numerator means the stack passes no DC,
// and the zero fifth-order term, against a fifth-order denominator, makes its response fall away
// at the top.
CircuitSection<5>::Analog fromCoefficients(const double (&c)[kCoefficientCount]) {
    CircuitSection<5>::Analog h;
    h.n = {0.0, c[kN1], c[kN2], c[kN3], c[kN4], 0.0};
    h.d = {c[kD0], c[kD1], c[kD2], c[kD3], c[kD4], c[kD5]};
    return h;
}

} // namespace

// Computes the network straight from the sparse term list, without a filter or smoothing.
// ToneStackFilter::process evaluates the same sum from a dense weight table, so a change to the
// formula belongs in both.
CircuitSection<5>::Analog toneNetwork(const ToneTerms& terms, double vol, double tre, double bas) {
    double m[kMonomialCount];
    monomials(vol, tre, bas, m);
    double c[kCoefficientCount] = {};
    for (std::size_t i = 0; i < terms.count; ++i) {
        c[terms.terms[i].coefficient] += terms.terms[i].weight * m[terms.terms[i].monomial];
    }
    return fromCoefficients(c);
}

ToneStackFilter::ToneStackFilter(int count, float rate, const ToneTerms& terms)
    : count_(count > 0 ? count : 0), filter_(static_cast<double>(rate)), volume_(rate), treble_(rate), bass_(rate) {
    // Spreads the sparse list into a coefficient-by-monomial table once, so that process can run
    // plain nested loops. Terms naming the same pair add up, just as they do in toneNetwork.
    for (std::size_t i = 0; i < terms.count; ++i) {
        weights_[terms.terms[i].coefficient][terms.terms[i].monomial] += terms.terms[i].weight;
    }
}

void ToneStackFilter::set(SmoothedValue& smoother, float position, bool immediate) {
    smoother.setTarget(position, immediate);
    // A jump also resets the filter, while a glide leaves it running; a caller that moves a knob
    // during playback should therefore pass immediate as false.
    if (immediate) {
        reset();
    }
}

// The length comes from the caller, not from count_: the preamp passes four times its block size,
// because it builds this filter for the oversampled rate.
void ToneStackFilter::process(float* buffer, int samples) {
    for (int i = 0; i < samples; ++i) {
        const double vol = volume_.process();
        const double tre = treble_.process();
        const double bas = bass_.process();
        // The coefficients follow the positions sample by sample; positions at rest give the same
        // coefficients again, so they are kept.
        if (vol != positions_[0] || tre != positions_[1] || bas != positions_[2]) {
            // The stored positions must change together with the coefficients below, since they
            // are what tells the next sample that no redesign is needed.
            positions_ = {vol, tre, bas};
            double m[kMonomialCount];
            monomials(vol, tre, bas, m);
            double c[kCoefficientCount];
            for (int row = 0; row < kCoefficientCount; ++row) {
                double sum = 0.0;
                for (int col = 0; col < kMonomialCount; ++col) {
                    sum += weights_[row][col] * m[col];
                }
                c[row] = sum;
            }
            filter_.setAnalog(fromCoefficients(c));
        }
        buffer[i] = static_cast<float>(filter_.processSample(static_cast<double>(buffer[i])));
    }
}

} // namespace kelderanreverb

namespace {

using ampstage::blockRate;
using ampstage::scale;
using ampstage::taperOf;
using ampstage::validBlock;

float limitKnob(float knob) {
    return ampstage::clampTo(knob, 0.0f, 1.0f);
}

// Buffer lengths, curve-stage rates, the tone stack and the tremolo all derive from this factor.
// At 48 kHz with 64-sample blocks, the oversampled parts work on 256 samples at 192 kHz.
constexpr int kOversampling = 4;
constexpr int kFilterOrder = 10;

// A NaN knob reads as 0, as the piecewise tapers themselves read it, so that it gives the knob-0 result
// where the knob is used in arithmetic before or beside a taper (the 65 stack's shaping product): a NaN
// there would reach the filters. Before a bare taper lookup it changes nothing.
float nanAsZero(float knob) {
    return std::isnan(knob) ? 0.0f : knob;
}

// "<label>: knob=..., value=..., panel=..." under the stage's category; returns the panel value.
float logKnob(const char* category, const char* label, float knob, float value, float panel) {
    vlx::VelmarLogger::log(category, "%s: knob=%0.3f, value=%0.3f, panel=%0.2f", label, static_cast<double>(knob),
                           static_cast<double>(value), static_cast<double>(panel));
    return panel;
}

constexpr const char* k65TonestackTag = "KelderanReverb65TonestackBright";
constexpr const char* k68TonestackTag = "KelderanReverb68Tonestack";

} // namespace

KelderanReverb65TonestackBright::KelderanReverb65TonestackBright(int count, float rate)
    : filter_(count, rate, kelderanreverb::k65ToneTerms), volume_(taperOf(tables::kKelderanReverb65VolumeTaper)),
      volumeShaping_(taperOf(tables::kKelderanReverb65VolumeShaping)),
      bass_(taperOf(tables::kKelderanReverb65BassTaper)), bassShaping_(taperOf(tables::kKelderanReverb65BassShaping)),
      treble_(taperOf(tables::kKelderanReverb65TrebleTaper)),
      trebleShaping_(taperOf(tables::kKelderanReverb65TrebleShaping)) {
    // The starting knobs go through the setters so that shaping and taper apply to them as to
    // later changes: tone controls at half, volume at 0, with no glide.
    setTreble(0.5f, true);
    setBass(0.5f, true);
    setVolume(0.0f, true);
}

namespace {

// The shaped knob of the 65 stack; NaN counts as 0.
float shaped(const TaperPiecewiseLinear& shaping, float knob) {
    // The knob is multiplied by the curve's value at that knob, so a curve value of 0.8 at knob
    // 0.5 would give 0.4. The outer check is needed as well as the inner ones, because an infinite
    // knob times a curve value of 0 is NaN.
    return nanAsZero(nanAsZero(knob) * shaping.calc(nanAsZero(knob)));
}

} // namespace

// The network has only volume, treble and bass as variables, so a middle knob changes nothing in
// the sound and is just logged.
void KelderanReverb65TonestackBright::setMiddle() {
    vlx::VelmarLogger::log(k65TonestackTag, "Middle tonestack value not used");
}

// Shaping comes first, then the taper that yields the pot position. The returned panel value is
// derived from the shaped knob, not the raw one: a shaped 0.4 reads as 4.6 on the 1 to 10 scale.
float KelderanReverb65TonestackBright::setBass(float knob, bool immediate) {
    const float k = shaped(bassShaping_, knob);
    const float position = bass_.calc(k);
    filter_.setBass(position, immediate);
    return logKnob(k65TonestackTag, "Bass", k, position, k * 9.0f + 1.0f);
}

float KelderanReverb65TonestackBright::setTreble(float knob, bool immediate) {
    const float k = shaped(trebleShaping_, knob);
    const float position = treble_.calc(k);
    filter_.setTreble(position, immediate);
    return logKnob(k65TonestackTag, "Treble", k, position, k * 9.0f + 1.0f);
}

float KelderanReverb65TonestackBright::setVolume(float knob, bool immediate) {
    const float k = shaped(volumeShaping_, knob);
    const float position = volume_.calc(k);
    filter_.setVolume(position, immediate);
    return logKnob(k65TonestackTag, "Volume", k, position, k * 9.0f + 1.0f);
}

// Unlike the 65 stack, this one has no shaping curves: the knob goes directly to its taper, and
// the panel value follows the raw knob.
KelderanReverb68Tonestack::KelderanReverb68Tonestack(int count, float rate)
    : filter_(count, rate, kelderanreverb::k68ToneTerms), volume_(taperOf(tables::kKelderanReverb68VolumeTaper)),
      bass_(taperOf(tables::kKelderanReverb68BassTaper)), treble_(taperOf(tables::kKelderanReverb68TrebleTaper)) {
    setTreble(0.5f, true);
    setBass(0.5f, true);
    setVolume(0.0f, true);
}

void KelderanReverb68Tonestack::setMiddle() {
    vlx::VelmarLogger::log(k68TonestackTag, "Middle tonestack value not used");
}

float KelderanReverb68Tonestack::setBass(float knob, bool immediate) {
    // Replaced before any use, because the knob also enters the panel arithmetic below, where a
    // NaN would be returned to the caller.
    knob = nanAsZero(knob);
    const float position = bass_.calc(knob);
    filter_.setBass(position, immediate);
    return logKnob(k68TonestackTag, "Bass", knob, position, knob * 9.0f + 1.0f);
}

float KelderanReverb68Tonestack::setTreble(float knob, bool immediate) {
    knob = nanAsZero(knob);
    const float position = treble_.calc(knob);
    filter_.setTreble(position, immediate);
    return logKnob(k68TonestackTag, "Treble", knob, position, knob * 9.0f + 1.0f);
}

float KelderanReverb68Tonestack::setVolume(float knob, bool immediate) {
    knob = nanAsZero(knob);
    const float position = volume_.calc(knob);
    filter_.setVolume(position, immediate);
    return logKnob(k68TonestackTag, "Volume", knob, position, knob * 9.0f + 1.0f);
}

KelderanReverb65Stage23::KelderanReverb65Stage23(int count, float rate)
    : count_(count > 0 ? count : 0), filter_(static_cast<double>(rate)), reverb_(rate) {
    setReverb(0.5f, true);
}

float KelderanReverb65Stage23::setReverb(float knob, bool immediate) {
    // The position is the knob itself, above 1 as well. A NaN counts as 0, and so does a negative
    // knob: the network's s^3 term turns negative below -4.65, which would make the filter unstable.
    const float position = std::isnan(knob) ? 0.0f : std::max(knob, 0.0f);
    reverb_.setTarget(position, immediate);
    if (immediate) {
        reset();
    }
    // The log and the return value report the knob as it was given, not the held position: a knob
    // of -0.5 gives a panel value of -3.5 while the filter sits at 0.
    return logKnob("KelderanReverb65Stage23", "Reverb", knob, knob, knob * 9.0f + 1.0f);
}

// Coefficients by ascending power of s, linear in the position r. Both numerator terms share the
// factor r + 4.65, while the low denominator terms grow more slowly, so turning r up mainly lifts
// the lows: n[1]/d[1] goes from about 0.114 at r 0 to about 0.135 at r 1.
CircuitSection<3>::Analog KelderanReverb65Stage23::network(double r) {
    CircuitSection<3>::Analog h;
    h.n = {0.0, 2.2e6 * r + 1.023e7, 79.2 * r + 368.28, 0.0};
    h.d = {1e5 * r + 1.000465e9, 2218923.622 * r + 89554214.8423, 950.798420792 * r + 4421.2205766828,
           8.712e-8 * r + 4.05108e-7};
    return h;
}

void KelderanReverb65Stage23::process(float* buffer) {
    for (int i = 0; i < count_; ++i) {
        const double r = reverb_.process();
        if (r != position_) { // a position at rest gives the same coefficients again
            position_ = r;
            filter_.setAnalog(network(r));
        }
        buffer[i] = static_cast<float>(filter_.processSample(static_cast<double>(buffer[i])));
    }
}

namespace {

// Used for both the rate smoother and the oscillator, so that the two agree before setSpeed is
// first called.
constexpr float kTremoloLowestRate = 3.702f;
constexpr float kTremoloSmoothingSec = 0.0032f;
constexpr float kTremoloAmplitude = 120.0f;

} // namespace

// Rate and intensity get smoothers at the block rate, as process advances them once per block;
// bias and mute are advanced per sample and take the full rate. The power amp passes the
// oversampled count and rate together.
KelderanReverb65Tremolo::KelderanReverb65Tremolo(int count, float rate)
    : count_(count > 0 ? count : 0), filter_(static_cast<double>(rate)),
      rate_(kTremoloLowestRate, TimeConstantSec{kTremoloSmoothingSec}, blockRate(rate, count)),
      intensity_(0.0f, TimeConstantSec{kTremoloSmoothingSec}, blockRate(rate, count)), bias_(rate),
      mute_(1.0f, TimeConstantSec{kTremoloSmoothingSec}, rate),
      oscillator_(kTremoloLowestRate, 0.0f, rate, kTremoloAmplitude, 0.0f),
      speedTaper_(taperOf(tables::kKelderanReverbTremoloSpeedTaper)),
      intensityTaper_(taperOf(tables::kKelderanReverbTremoloIntensityTaper)) {}

float KelderanReverb65Tremolo::setSpeed(float knob, bool immediate) {
    // The limit applies to the taper lookup alone; the log and the returned panel value use the
    // knob as passed in.
    const float value = speedTaper_.calc(limitKnob(knob));
    rate_.setTarget(value, immediate);
    return logKnob("KelderanReverb65Tremolo", "Speed", knob, value, knob * 9.0f + 1.0f);
}

float KelderanReverb65Tremolo::setIntensity(float knob, bool immediate) {
    const float value = intensityTaper_.calc(limitKnob(knob));
    intensity_.setTarget(value, immediate);
    return logKnob("KelderanReverb65Tremolo", "Intensity", knob, value, knob * 9.0f + 1.0f);
}

void KelderanReverb65Tremolo::setBias(float knob, bool immediate) {
    const double k = limitKnob(knob);
    // A parabola that rises over the whole 0..1 range: -7.1 at knob 0, about 0 at 0.5 and 3.1 at
    // 1. The knob is limited first because the curve would turn down again beyond about 1.14.
    bias_.setTarget(static_cast<float>(18.2 * k - 7.1 - 8.0 * k * k), immediate);
}

void KelderanReverb65Tremolo::setMute(bool muted, bool immediate) {
    // Fades the oscillator's share through its smoother rather than switching it, which avoids a
    // step in the control signal.
    mute_.setTarget(muted ? 0.0f : 1.0f, immediate);
}

// At intensity 0 the numerator vanishes, so the oscillator contributes nothing. The i - i * i part
// of the last term is 0 at both ends and largest at 0.5, where the term is about 2.07e-5; for
// intensities in 0..1 all denominator terms stay positive.
CircuitSection<3>::Analog KelderanReverb65Tremolo::network(double i) {
    CircuitSection<3>::Analog h;
    h.n = {0.0, 0.02279 * i, 0.00012871792 * i, 0.0};
    h.d = {1.0, 0.04558 * i + 0.179392, 0.00691649152 * i - 0.0010387682 * i * i + 0.004725376772,
           2.41555157228e-5 * i - 2.41555157228e-5 * i * i + 1.465229703168e-5};
    return h;
}

float KelderanReverb65Tremolo::processSample() {
    oscillator_.setFreq(rate_.process());
    filter_.setAnalog(network(intensity_.process()));
    const double y = filter_.processSample(static_cast<double>(oscillator_.process()));
    const double g = mute_.process();
    const double d = bias_.process();
    return static_cast<float>(d + g * y);
}

void KelderanReverb65Tremolo::process(float* out) {
    // Speed and network are set once for the block and hold through it, so a longer block means
    // coarser steps while a knob moves.
    oscillator_.setFreq(rate_.process());
    filter_.setAnalog(network(intensity_.process()));
    for (int i = 0; i < count_; ++i) {
        const double y = filter_.processSample(static_cast<double>(oscillator_.process()));
        const double g = mute_.process();
        const double d = bias_.process();
        // Mute scales the oscillator part alone. The bias is added after it and still reaches the
        // power tubes with the tremolo muted or its intensity at 0.
        out[i] = static_cast<float>(d + g * y);
    }
}

KelderanReverbOutputCompressor::KelderanReverbOutputCompressor(int blockSize, float sampleRate)
    : compressor_(blockSize, sampleRate, 0.14f, 0.13f, 21.13f, 1.59f, 3.0f) {
    // Make-up gain of about 0.865 in linear terms. applySettings does not touch it, so it keeps
    // this value afterwards.
    compressor_.setMakeupGainDB(-1.2566f, false);
}

// Sets the same five values as the constructor, which takes them in the order attack, release,
// threshold, ratio, knee; a change to one place has to be made in the other.
void KelderanReverbOutputCompressor::applySettings() {
    compressor_.setAttackTime(0.14f);
    compressor_.setReleaseTime(0.13f);
    compressor_.setRatioDB(1.59f);
    compressor_.setThreshDB(21.13f);
    compressor_.setKneeWidthDB(3.0f);
}

namespace {

template <int N> CubicSpline<N, float> spline(const tables::FittedSpline<N>& curve) {
    return CubicSpline<N, float>(curve.rows, curve.scale, curve.lo, curve.hi);
}

// The triodes and drivers run their curve alone; the power tubes follow grid conduction above 9.66
// (6.62 ms attack, 26.47 ms release at the oversampled rate).
CurveStageSettings plainSettings(float rate) {
    return CurveStageSettings(1.0f, 0.0f, 0.0f, 1.0f, rate, 1.0f, 1.0f);
}
CurveStageSettings powerSettings(float rate) {
    return CurveStageSettings(9.66f, 0.00662f, 0.02647f, 1.0f, rate, 9.66f, 9.66f);
}

} // namespace

// blockSize_ has to be declared before the buffers and stages sized from it, since members are
// initialised in declaration order. a_ and b_ hold one base-rate block, c_ one oversampled block.
// Without reverb tank_ stays null, and the methods that use it test for that.
template <typename Tonestack>
KelderanReverbPreamp<Tonestack>::KelderanReverbPreamp(int blockSize, float sampleRate, bool withReverb,
                                                      std::shared_ptr<BVReverbConvolver> convolver)
    : blockSize_(validBlock(blockSize)), sampler12_(blockSize_, kOversampling, kFilterOrder),
      sampler3_(blockSize_, kOversampling, kFilterOrder), a_(static_cast<std::size_t>(blockSize_)),
      b_(static_cast<std::size_t>(blockSize_)), c_(static_cast<std::size_t>(kOversampling * blockSize_)),
      inputShelf1_(-0.5f, 2300.0f, 0.6f, sampleRate), inputShelf2_(-1.17f, 9900.0f, 0.35f, sampleRate),
      inputShelf68_(-3.4f, 12000.0f, 1.75f, sampleRate), inputDcBlocker_(7.0f, sampleRate, 0.0f),
      lowBump_(0.8f, 15.0f, 0.24f, sampleRate),
      stage1_(plainSettings(kOversampling * sampleRate), spline(tables::kKelderanReverbPreamp1Curve), kOversampling,
              blockSize_),
      tonestack_(kOversampling * blockSize_, kOversampling * sampleRate),
      stage2_(plainSettings(kOversampling * sampleRate), spline(tables::kKelderanReverbPreamp2Curve), kOversampling,
              blockSize_),
      tank_(withReverb ? std::make_unique<AmpReverbTank>(blockSize_, sampleRate, std::move(convolver)) : nullptr),
      returnCoefficient_(1.0f - std::exp(-2.0f * 3.14159265f * 5000.0f / sampleRate)), stage23_(blockSize_, sampleRate),
      lowDip_(-3.732f, 205.0f, 0.048f, sampleRate), shelf2200_(-5.5f, 2200.0f, 2.7f, sampleRate),
      volumeShelf_(0.0f, 4700.0f, 3.0f, sampleRate), trebleShelf_(0.0f, 4700.0f, 3.0f, sampleRate),
      topDip_(-0.5f, 12000.0f, 3.0f, sampleRate),
      stage3_(plainSettings(kOversampling * sampleRate), spline(tables::kKelderanReverbPreamp3Curve), kOversampling,
              blockSize_),
      outputDcBlocker_(5.0f, sampleRate, 0.0f),
      volumeShelfTaper_(taperOf(tables::kKelderanReverb68VolumeShelfGainDbTaper)),
      trebleGainTaper_(taperOf(tables::kKelderanReverb68TrebShelfGainDbTaper)),
      trebleFreqTaper_(taperOf(tables::kKelderanReverb68TrebShelfFreqTaper)),
      trebleQTaper_(taperOf(tables::kKelderanReverb68TrebShelfQTaper)),
      volumeShelfDb_(blockRate(sampleRate, blockSize_)), trebleAmplitude_(blockRate(sampleRate, blockSize_)),
      trebleFreq_(blockRate(sampleRate, blockSize_)), trebleQ_(blockRate(sampleRate, blockSize_)) {
    // The tone stack already starts at 0.5 by itself; this call is here for the 68's three
    // treble-shelf smoothers, which are constructed without a starting value.
    if constexpr (k68) {
        setTreble(0.5f, true);
    }
}

template <typename Tonestack> void KelderanReverbPreamp<Tonestack>::setVolume(float knob, bool immediate) {
    tonestack_.setVolume(knob, immediate);
    if constexpr (k68) {
        // The 68 pairs the volume pot with a shelf whose gain has its own taper on the same knob,
        // so the tone of the later stage moves with volume.
        volumeShelfDb_.setTarget(volumeShelfTaper_.calc(nanAsZero(knob)), immediate);
    }
}

template <typename Tonestack> void KelderanReverbPreamp<Tonestack>::setTreble(float knob, bool immediate) {
    tonestack_.setTreble(knob, immediate);
    if constexpr (k68) {
        knob = nanAsZero(knob);
        // Dividing by 40 rather than 20 gives the square root of the linear gain, the amplitude
        // that shelf designs commonly take: -6 dB becomes about 0.708. The glide therefore runs on
        // amplitude, unlike the volume shelf's, which runs in dB.
        trebleAmplitude_.setTarget(std::pow(10.0f, trebleGainTaper_.calc(knob) / 40.0f), immediate);
        trebleFreq_.setTarget(trebleFreqTaper_.calc(knob), immediate);
        trebleQ_.setTarget(trebleQTaper_.calc(knob), immediate);
    }
}

// One knob drives both the tank's level and the position in the stage 2-3 network, so it alters
// the dry tone slightly even when there is no tank.
template <typename Tonestack> void KelderanReverbPreamp<Tonestack>::setReverb(float knob, bool immediate) {
    if (tank_ != nullptr) {
        tank_->setLevel(knob, immediate);
    }
    stage23_.setReverb(knob, immediate);
}

template <typename Tonestack> void KelderanReverbPreamp<Tonestack>::setReverbMute(bool muted, bool immediate) {
    // Only the tank is bypassed; the stage 2-3 network keeps its reverb position, so the dry tone
    // does not shift on muting.
    if (tank_ != nullptr) {
        tank_->setBypass(muted, immediate);
    }
}

template <typename Tonestack> void KelderanReverbPreamp<Tonestack>::process(float* x) {
    const int n = blockSize_;
    const int up = kOversampling * n;
    float* a = a_.data();
    float* b = b_.data();
    float* c = c_.data();
    // The two voicings filter in different orders, but both branches must end with their result in
    // a, which the upsampler reads next.
    if constexpr (k68) {
        inputDcBlocker_.processHighPass(x, x + n, x);
        lowBump_.process(x, x + n, x);
        inputShelf68_.process(x, x + n, a);
        scale(a, n, std::pow(10.0f, 0.15f));
    } else {
        inputShelf1_.processInPlace(x, n);
        inputShelf2_.processInPlace(x, n);
        inputDcBlocker_.processHighPass(x, x + n, x);
        lowBump_.process(x, x + n, a);
    }

    sampler12_.getUpsampler().upsample(a, c, n, kOversampling);
    // The first two triodes and the tone stack between them, between the resampling filters, each
    // over the whole block in turn.
    const float stage1Trim = std::pow(10.0f, -0.0125f);
    // 10^0.49 as its nearest float (powf of the float exponent 0.49f lands one ulp above).
    constexpr float stage2Drive = 3.0902953f;
    sampler12_.getUpFilter()->process(c, c + up, c);
    stage1_.processLanes(c, c + up, c);
    scale(c, up, stage1Trim);
    // Runs inside the oversampled section, between the two curves, so that the first triode's
    // harmonics are shaped before they drive the second without an extra trip through the
    // resampling filters.
    tonestack_.process(c, up);
    if constexpr (k68) {
        scale(c, up, stage2Drive);
    }
    stage2_.processLanes(c, c + up, c);
    // Must come before decimation: content the curves create above half the base rate would
    // otherwise fold back into the audible band.
    sampler12_.getDownFilter()->process(c, c + up, c);
    sampler12_.getDownsampler().downsample(c, a, n, kOversampling);

    // The tank has to read a before stage23_ filters that buffer in place, or the reverb send
    // would carry the stage 2-3 response as well.
    if (tank_ != nullptr) {
        tank_->process(a, b);
        scale(b, n, std::pow(10.0f, 0.497f));
    }
    stage23_.process(a);
    const auto addReturn = [&] {
        if (tank_ == nullptr) {
            return;
        }
        for (int i = 0; i < n; ++i) {
            // One-pole low-pass at 5 kHz on the wet signal; at 48 kHz the coefficient is about
            // 0.48. returnState_ carries over between blocks, so the return stays continuous at
            // block edges.
            returnState_ += (b[i] - returnState_) * returnCoefficient_;
            a[i] += returnState_;
        }
    };
    if constexpr (k68) {
        shelf2200_.process(a, a + n, a);
        // Advanced once per block, which is why these four smoothers are constructed at the block
        // rate.
        volumeShelf_.setGain(volumeShelfDb_.process());
        volumeShelf_.process(a, a + n, a);
        const float amplitude = trebleAmplitude_.process();
        const float freq = trebleFreq_.process();
        const float q = trebleQ_.process();
        trebleShelf_.setAllParameters(amplitude, freq, q);
        trebleShelf_.process(a, a + n, a);
        topDip_.process(a, a + n, a);
        // In the 68 the return joins after the shelves and the dip, which leave it untouched; in
        // the 65 it joins before the low dip, which filters dry and wet together.
        addReturn();
        scale(a, n, std::pow(10.0f, 0.175f));
    } else {
        addReturn();
        lowDip_.process(a, a + n, a);
    }

    // The third stage has its own sampler, because the filters keep state between blocks and
    // sharing the first one would mix two different signals in it.
    sampler3_.getUpsampler().upsample(a, c, n, kOversampling);
    sampler3_.getUpFilter()->process(c, c + up, c);
    stage3_.processLanes(c, c + up, c);
    sampler3_.getDownFilter()->process(c, c + up, c);
    sampler3_.getDownsampler().downsample(c, a, n, kOversampling);
    // 10^-0.52 (68) as its nearest float, as powf of -0.52f lands one ulp above; 10^-0.02 (65).
    scale(a, n, k68 ? 0.30199516f : std::pow(10.0f, -0.02f));
    outputDcBlocker_.processHighPass(a, a + n, x);
}

// The member definitions live in this source file, so each tone stack type needs an instantiation
// here; another type would compile elsewhere but fail to link.
template class KelderanReverbPreamp<KelderanReverb65TonestackBright>;
template class KelderanReverbPreamp<KelderanReverb68Tonestack>;

// Drivers take the plain settings and power tubes the grid-conduction ones, at the oversampled
// rate. The tremolo is built for that rate and length too, since its output is added sample for
// sample to the oversampled halves.
KelderanReverbPowerAmp::KelderanReverbPowerAmp(int blockSize, float sampleRate, bool withTremolo, bool voicing68)
    : blockSize_(validBlock(blockSize)), voicing68_(voicing68), sampler_(blockSize_, kOversampling, kFilterOrder),
      t_(static_cast<std::size_t>(kOversampling * blockSize_)),
      p_(static_cast<std::size_t>(kOversampling * blockSize_)),
      n_(static_cast<std::size_t>(kOversampling * blockSize_)),
      driverA_(plainSettings(kOversampling * sampleRate), spline(tables::kKelderanReverbDriverACurve), kOversampling,
               blockSize_),
      driverB_(plainSettings(kOversampling * sampleRate), spline(tables::kKelderanReverbDriverBCurve), kOversampling,
               blockSize_),
      powerA_(powerSettings(kOversampling * sampleRate), spline(tables::kKelderanReverbPowerACurve), kOversampling,
              blockSize_),
      powerB_(powerSettings(kOversampling * sampleRate), spline(tables::kKelderanReverbPowerBCurve), kOversampling,
              blockSize_),
      dcBlocker_(5.0f, sampleRate, 0.0f),
      tremolo_(withTremolo
                   ? std::make_unique<KelderanReverb65Tremolo>(kOversampling * blockSize_, kOversampling * sampleRate)
                   : nullptr) {}

void KelderanReverbPowerAmp::process(float* x) {
    const int n = blockSize_;
    const int up = kOversampling * n;
    float* p = p_.data();
    float* q = n_.data();
    const float* t = t_.data();
    // The 68 enters about 0.72 times as loud and is then driven about 1.78 times harder into the
    // power tubes; the 65 has neither gain.
    if (voicing68_) {
        scale(x, n, std::pow(10.0f, -0.14f));
    }
    sampler_.getUpsampler().upsample(x, p, n, kOversampling);
    const float drive = voicing68_ ? std::pow(10.0f, 0.25f) : 1.0f;
    const float half = std::pow(10.0f, -0.175f);
    // The tremolo's control signal depends on no input: the whole block of it first; then both
    // halves over the whole block between the resampling filters.
    if (tremolo_ != nullptr) {
        tremolo_->process(t_.data());
    }
    sampler_.getUpFilter()->process(p, p + up, p);
    float* const b = q;
    const float* const control = t;
    // The second half needs the filtered input, so the copy has to be taken before driver A
    // overwrites p.
    std::copy(p, p + up, b);

    driverA_.processLanes(p, p + up, p);
    if (tremolo_ != nullptr) {
        for (int i = 0; i < up; ++i) {
            // Side A receives 0.707 of the control signal and side B all of it: a control value of
            // 2 adds 1.414 here and 2 there. It is added ahead of the drive gain, so that gain
            // scales it as well.
            p[i] += 0.707f * control[i];
        }
    }
    scale(p, up, drive);
    powerA_.processBiasedLanes(p, p + up, p);
    scale(p, up, half);

    driverB_.processLanes(b, b + up, b);
    if (tremolo_ != nullptr) {
        for (int i = 0; i < up; ++i) {
            b[i] += control[i];
        }
    }
    scale(b, up, drive);
    powerB_.processBiasedLanes(b, b + up, b);
    scale(b, up, half);

    for (int i = 0; i < up; ++i) {
        // The halves are added as they are, with no sign change here. Summing at the oversampled
        // rate lets one decimation filter serve both.
        p[i] += b[i];
    }
    sampler_.getDownFilter()->process(p, p + up, p);
    sampler_.getDownsampler().downsample(p, x, n, kOversampling);
    // Removes the standing offset that the two curves and the tremolo's bias can leave in the sum.
    dcBlocker_.processHighPass(x, x + n, x);
}

// withEffects decides on the reverb tank and the tremolo together, so an amp has both or neither.
template <typename Tonestack>
KelderanReverbAmp<Tonestack>::KelderanReverbAmp(int blockSize, float sampleRate, bool withEffects,
                                                std::shared_ptr<BVReverbConvolver> convolver)
    : blockSize_(validBlock(blockSize)), mono_(static_cast<std::size_t>(blockSize_)),
      preamp_(blockSize_, sampleRate, withEffects, std::move(convolver)), outputDcBlocker_(31.0f, sampleRate, 0.0f),
      powerAmp_(blockSize_, sampleRate, withEffects, k68), compressor_(blockSize_, sampleRate) {}

template <typename Tonestack>
void KelderanReverbAmp<Tonestack>::process(const float* inL, const float* inR, float* outL, float* outR) {
    float* m = mono_.data();
    for (int i = 0; i < blockSize_; ++i) {
        // An average, so equal channels keep their level and opposite ones cancel: 0.4 and 0.2
        // give 0.3. Both inputs are read in full before any output is written, so the outputs may
        // share the input buffers.
        m[i] = (inL[i] + inR[i]) * 0.5f;
    }
    preamp_.process(m);
    powerAmp_.process(m);
    compressor_.process(m);
    if constexpr (k68) {
        // The 68 gets an additional 31 Hz high-pass after the compressor; in the 65 this filter is
        // constructed but not run.
        outputDcBlocker_.processHighPass(m, m + blockSize_, m);
    }
    for (int i = 0; i < blockSize_; ++i) {
        // Polarity is inverted at the very end, and the one mono result goes to both channels.
        const float y = -m[i] * kOutputGain;
        outL[i] = y;
        outR[i] = y;
    }
}

template <typename Tonestack> void KelderanReverbAmp<Tonestack>::setSpeed(float value, bool immediate) {
    // An amp without effects has no tremolo, and the call is then ignored; the three setters below
    // work the same way.
    if (KelderanReverb65Tremolo* t = powerAmp_.tremolo()) {
        t->setSpeed(value, immediate);
    }
}

template <typename Tonestack> void KelderanReverbAmp<Tonestack>::setIntensity(float value, bool immediate) {
    if (KelderanReverb65Tremolo* t = powerAmp_.tremolo()) {
        t->setIntensity(value, immediate);
    }
}

template <typename Tonestack> void KelderanReverbAmp<Tonestack>::setBias(float value, bool immediate) {
    if (KelderanReverb65Tremolo* t = powerAmp_.tremolo()) {
        t->setBias(value, immediate);
    }
}

template <typename Tonestack> void KelderanReverbAmp<Tonestack>::setTremoloMute(bool muted, bool immediate) {
    if (KelderanReverb65Tremolo* t = powerAmp_.tremolo()) {
        t->setMute(muted, immediate);
    }
}

template class KelderanReverbAmp<KelderanReverb65TonestackBright>;
template class KelderanReverbAmp<KelderanReverb68Tonestack>;
