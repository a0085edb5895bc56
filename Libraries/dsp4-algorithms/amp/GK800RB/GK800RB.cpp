/*
 * Runs a mono amp on one block at a time: the inputs are averaged and scaled into a work buffer,
 * passed through the preamp and the power amp, and written inverted to both outputs. The preamp
 * chains five circuit filters at the base rate, then a boost gain and a curve at a higher rate.
 * Each circuit filter steps its smoothers once a block, works out the analogue transfer function
 * for those knob values and redesigns its digital filter from it. Setters only store targets or
 * switch flags, so a change is heard from the next block on.
 */
#include "amp/GK800RB/GK800RB.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kPreampTag = "GK800RBPreamp";
constexpr float kLevelForUnitGain = 6.7741f;
constexpr float kPreampToPowerAmp = 0.045f;
constexpr float kOutputGain = 5.4f;
constexpr float kPositionLow = 0.000001f;

// Smoothers stepped once a block need the number of blocks per second as their rate: 48000 Hz at
// 64 samples gives 750. A size below 1 counts as 1, which keeps the division defined.
float blockRate(float sampleRate, int blockSize) {
    return sampleRate / static_cast<float>(std::max(blockSize, 1));
}

// Sets a stage knob held within 0.000001 .. 1. A NaN passes those limits unchanged and would stay
// in the smoother, and in the network designed from it, for good: the knob keeps its setting.
void setPosition(SmoothedValue& knob, float position, bool immediate) {
    if (std::isnan(position)) {
        return;
    }
    // Infinities pass the NaN test and end on the limits: plus infinity gives 1, minus infinity
    // 0.000001.
    const float v = std::min(std::max(position, kPositionLow), 1.0f);
    knob.setTarget(v, immediate);
}

void scale(float* block, int count, float gain) {
    for (int i = 0; i < count; ++i) {
        block[i] *= gain;
    }
}

// The product of two polynomials in s of order 2 each, or of orders given, into out.
template <std::size_t A, std::size_t B, std::size_t C>
void multiply(const std::array<double, A>& a, const std::array<double, B>& b, std::array<double, C>& out) {
    // The sizes count coefficients, one more than the order: 3 and 3 give 5.
    static_assert(A + B - 1 == C, "the product's order is the sum of the orders");
    out.fill(0.0);
    for (std::size_t i = 0; i < A; ++i) {
        for (std::size_t j = 0; j < B; ++j) {
            // The index is the power of s, so products of equal total power add up: {1, 2} times
            // {3, 4} gives {3, 10, 8}.
            out[i + j] += a[i] * b[j];
        }
    }
}

} // namespace

// Both parts are smoothed as component values, in ohms and farads, at the block rate; the filter
// itself gets the full sample rate.
GK800RBInputStage::GK800RBInputStage(int blockSize, float sampleRate)
    : blockSize_(blockSize), resistance_(33000.0f, SmoothedValue::kDefaultCutoffHz, blockRate(sampleRate, blockSize)),
      capacitance_(10e-6f, TimeConstantSec{0.05f}, blockRate(sampleRate, blockSize)), filter_(sampleRate) {}

// Coefficients run from the constant term up to s^4. The numerator's first and last are 0, so the
// stage blocks a constant level and also falls off towards high frequencies.
void GK800RBInputStage::analogue(double r, double c, CircuitSection<4>::Polynomial& n,
                                 CircuitSection<4>::Polynomial& d) {
    const double rc = r * c;
    n = {0.0, 0.1, 0.1 * rc + 330.0 * c + 5.6e-11 * r, 1.848e-7 * rc, 0.0};
    d = {1.0, 3300.0 * c + 5.6e-10 * r + 0.1013, 1.848e-6 * rc + 334.29 * c + 5.6728e-11 * r + 1.2e-7,
         1.872024e-7 * rc + 0.000396 * c + 6.72e-17 * r, 2.2176e-13 * rc};
}

// The design is made once and held for the whole block, so a gliding part moves in steps of one
// block.
void GK800RBInputStage::process(float* block) {
    CircuitSection<4>::Polynomial n, d;
    analogue(resistance_.process(), capacitance_.process(), n, d);
    filter_.setAnalogScaledRows(n, d);
    filter_.processTransposedDividing(block, blockSize_);
}

// The three numbers after the rate are the two ends of each ramp and its start: the boost
// resistance starts at its high end and the contour depth at practically 0, so both switches start
// out without effect.
GK800RBVolumeStage::GK800RBVolumeStage(int blockSize, float sampleRate)
    : blockSize_(blockSize), volume_(0.5f, SmoothedValue::kDefaultCutoffHz, blockRate(sampleRate, blockSize)),
      hiBoostResistance_(0.02f, 0.02f, blockRate(sampleRate, blockSize), 3300.0f, 223300.0f, 223300.0f),
      midContourDepth_(0.02f, 0.02f, blockRate(sampleRate, blockSize), 1e-12f, 1.0f, 1e-12f), filter_(sampleRate) {}

// Multiplies three second-order sections, volume, hi boost and mid contour, into a single
// sixth-order filter, so one design and one pass cover all of them.
void GK800RBVolumeStage::analogue(double v, double rh, double m, CircuitSection<6>::Polynomial& n,
                                  CircuitSection<6>::Polynomial& d) {
    constexpr double kTwoPi = 6.283185307179586;
    // The volume pot (1M into a 1M load) behind a 20 Hz coupling, ahead of a 12 kHz roll-off.
    const double coupling = 1.0 / (kTwoPi * 20.0), rollOff = 1.0 / (kTwoPi * 12000.0);
    // The load bends the pot's law: at v = 0.5 this is 1.25 and the gain is 0.5 / 1.25 = 0.4,
    // while v = 1 still gives 1.
    const double load = 1.0 + v * (1.0 - v);
    const std::array<double, 3> nv{0.0, v * coupling, 0.0};
    const std::array<double, 3> dv{load, load * (coupling + rollOff), load * coupling * rollOff};
    // The hi boost: 100k series, 100k to ground, 2.2 nF through Rh around the series resistor; then a
    // 30 Hz coupling.
    const double rs = 100e3, rg = 100e3, ch = 2.2e-9, coupling2 = 1.0 / (kTwoPi * 30.0);
    // At low frequencies, above the coupling, the divider gives 100k / 200k = 0.5. Well above the
    // capacitor's corner, Rh stands in parallel with the series resistor: 3300 ohms gives about
    // 0.97, a lift of nearly 6 dB, and 223300 ohms about 0.59, only 1.5 dB.
    const std::array<double, 3> nh{0.0, rg * coupling2, rg * ch * (rs + rh) * coupling2};
    const std::array<double, 3> dh{rg + rs, (rg + rs) * coupling2 + ch * (rg * (rs + rh) + rs * rh),
                                   ch * (rg * (rs + rh) + rs * rh) * coupling2};
    // The mid contour: a 500 Hz notch, Q 0.7, whose centre gain (1 - m / 2)^2 falls to a quarter
    // (-12 dB) as the switch's ramp m reaches 1: the notch's two sections each take half of it.
    const double w0 = kTwoPi * 500.0, bandwidth = w0 / 0.7;
    const double depth = (1.0 - 0.5 * m) * (1.0 - 0.5 * m);
    // Only the middle coefficient differs from the denominator's. With m near 0 the two rows are
    // practically equal and the section is flat; far from 500 Hz the gain is 1 at any m.
    const std::array<double, 3> nm{w0 * w0, bandwidth * depth, 1.0};
    const std::array<double, 3> dm{w0 * w0, bandwidth, 1.0};
    std::array<double, 5> n2, d2;
    multiply(nv, nh, n2);
    multiply(dv, dh, d2);
    // The four-section part has to be finished first: n2 and d2 hold the volume times the hi
    // boost, of order 4, and the contour brings it to order 6.
    multiply(n2, nm, n);
    multiply(d2, dm, d);
}

void GK800RBVolumeStage::setVolume(float position, bool immediate) {
    setPosition(volume_, position, immediate);
}

void GK800RBVolumeStage::process(float* block) {
    const float v = volume_.process();
    // The flag is inverted because the boost acts by lowering the resistance: switched on, the
    // ramp heads for 3300 ohms. It is read on each block, so a switch flipped during a ramp turns
    // it round from where it stands.
    const float rh = hiBoostResistance_.step(!hiBoost_);
    const float m = midContourDepth_.step(midContour_);
    CircuitSection<6>::Polynomial n, d;
    analogue(v, rh, m, n, d);
    filter_.setAnalogScaledRows(n, d);
    filter_.processTransposedDividing(block, blockSize_);
}

GK800RBHiMidStage::GK800RBHiMidStage(int blockSize, float sampleRate)
    : blockSize_(blockSize), position_(0.5f, SmoothedValue::kDefaultCutoffHz, blockRate(sampleRate, blockSize)),
      filter_(sampleRate) {}

// The outer numerator terms are the denominator's with the sign turned, so the gain is -1 at both
// ends of the spectrum and the knob acts only on the band between, around 1.1 kHz.
void GK800RBHiMidStage::analogue(double h, CircuitSection<2>::Polynomial& n, CircuitSection<2>::Polynomial& d) {
    const double h2 = h * h;
    // At the centre only the middle terms count: h = 0 gives -1777229 / 12468789, about -0.14 or
    // 17 dB down; h = 0.5 about 0.50 in size, 6 dB down; and h = 1 about 1.09, slightly up.
    n = {-1.2408e10, 646250.0 * h2 - 6901950.0 * h - 1777228.86, 28.551325 * h2 - 53.676491 * h - 241.222150554};
    d = {1.2408e10, -646250.0 * h2 - 4472050.0 * h + 12468788.86, -28.551325 * h2 + 53.676491 * h + 241.222150554};
}

// The member's name hides the free function of the same name, so the call needs the leading
// colons; without them it would find only this two-argument member and not compile.
void GK800RBHiMidStage::setPosition(float position, bool immediate) {
    ::setPosition(position_, position, immediate);
}

void GK800RBHiMidStage::process(float* block) {
    CircuitSection<2>::Polynomial n, d;
    analogue(position_.process(), n, d);
    filter_.setAnalogScaledRows(n, d);
    filter_.processDividing(block, blockSize_);
}

GK800RBLoMidStage::GK800RBLoMidStage(int blockSize, float sampleRate)
    : blockSize_(blockSize), position_(0.5f, SmoothedValue::kDefaultCutoffHz, blockRate(sampleRate, blockSize)),
      filter_(sampleRate) {}

void GK800RBLoMidStage::analogue(double v, CircuitSection<3>::Polynomial& n, CircuitSection<3>::Polynomial& d) {
    const double v2 = v * v;
    // Stays negative over the knob's range, about -0.00116 at 0 and -0.00128 at 1, so that -r
    // keeps the denominator's last term positive like its others.
    const double r = 0.0001376254 * v2 - 0.000258735752 * v - 0.001162758469488;
    // The zero constant term blocks a constant level. At the top of the spectrum r / -r leaves a
    // gain of -1, whatever the knob position.
    n = {0.0, -2729.76, 0.6655 * v2 - 7.10754 * v - 1.830167592, r};
    d = {496400.0, -13.75 * v2 + 25.85 * v + 4537.56138, -0.8014435 * v2 - 4.34968622 * v + 13.98874815932, -r};
}

void GK800RBLoMidStage::setPosition(float position, bool immediate) {
    ::setPosition(position_, position, immediate);
}

void GK800RBLoMidStage::process(float* block) {
    CircuitSection<3>::Polynomial n, d;
    analogue(position_.process(), n, d);
    filter_.setAnalogScaledRows(n, d);
    filter_.processDividing(block, blockSize_);
}

GK800RBBassTrebleStage::GK800RBBassTrebleStage(int blockSize, float sampleRate)
    : blockSize_(blockSize), bass_(0.5f, SmoothedValue::kDefaultCutoffHz, blockRate(sampleRate, blockSize)),
      treble_(0.5f, SmoothedValue::kDefaultCutoffHz, blockRate(sampleRate, blockSize)), filter_(sampleRate) {}

void GK800RBBassTrebleStage::analogue(double b, double t, CircuitSection<2>::Polynomial& n,
                                      CircuitSection<2>::Polynomial& d) {
    const double b2 = b * b, t2 = t * t;
    // The constant terms hold only the bass knob, so it alone sets the gain at the lowest
    // frequencies: b = 0 gives about -0.07 (23 dB down), b = 0.5 about -0.58 and b = 1 about -2.01
    // (6 dB up).
    n = {-3.06e9 * b - 3.4272e8,
         30800.0 * b2 + 275000.0 * b2 * t + 275000.0 * b * t2 - 671000.0 * b * t - 78601.6 * b + 30800.0 * t2 -
             508745.6 * t - 2524949.8624,
         34.496 * b2 + 308.0 * b2 * t - 443.52 * b * t - 49.67424 * b + 221.76 * t2 - 663.50592 * t - 77.09442048};
    // The s^2 terms set the top end and hold both knobs. With bass at 0.5, treble 0 gives about
    // -0.137 and treble 1 about -7.29, which is 17 dB down and 17 dB up.
    d = {4.74912e9 - 3.06e9 * b,
         275000.0 * b2 * t - 305800.0 * b2 + 275000.0 * b * t2 - 671000.0 * b * t + 406102.4 * b - 426800.0 * t2 -
             51145.6 * t + 3052214.8864,
         308.0 * b2 * t - 342.496 * b2 - 443.52 * b * t + 493.19424 * b - 221.76 * t2 - 219.98592 * t + 518.84034048};
}

void GK800RBBassTrebleStage::setBass(float position, bool immediate) {
    setPosition(bass_, position, immediate);
}

void GK800RBBassTrebleStage::setTreble(float position, bool immediate) {
    setPosition(treble_, position, immediate);
}

void GK800RBBassTrebleStage::process(float* block) {
    CircuitSection<2>::Polynomial n, d;
    const float b = bass_.process();
    analogue(b, treble_.process(), n, d);
    filter_.setAnalogScaledRows(n, d);
    filter_.processDividing(block, blockSize_);
}

// The buffer length is converted to an unsigned type, so the size must not be negative; GK800RB
// holds it at 0 or more before passing it on.
GK800RBPreamp::GK800RBPreamp(int blockSize, float sampleRate)
    : blockSize_(blockSize), input_(blockSize, sampleRate), volume_(blockSize, sampleRate),
      hiMid_(blockSize, sampleRate), loMid_(blockSize, sampleRate), bassTreble_(blockSize, sampleRate),
      volumeTaper_("t15"), boostTaper_("t45r"),
      boostEnable_(0.0f, TimeConstantSec{0.03f}, blockRate(sampleRate, blockSize)),
      boostLevel_(0.0f, SmoothedValue::kDefaultCutoffHz, blockRate(sampleRate, blockSize)),
      sampler_(blockSize, kOversampling, 6), dcBlocker_(5.0f, sampleRate, 0.0f), spline_(kOversampling * blockSize),
      oversampled_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f) {}

// The order is part of the sound: the tone filters come before the curve and so decide which
// frequencies are driven into it.
void GK800RBPreamp::process(float* block) {
    const int n = blockSize_;
    // Both boost smoothers step on every block, boost on or off, so a level changed while it is
    // off is already in place when it is switched on.
    const float enable = boostEnable_.process();
    const float level = boostLevel_.process();
    input_.process(block);
    volume_.process(block);
    hiMid_.process(block);
    loMid_.process(block);
    bassTreble_.process(block);
    float* over = oversampled_.data();
    const int overCount = kOversampling * n;
    sampler_.getUpsampler().upsample(block, over, n, kOversampling);
    sampler_.getUpFilter()->process(over, over + overCount, over);
    // With the boost off the curve is driven at 0.2 whatever the level; fully on, a level of 0.5
    // gives 0.95 and a level of 1 gives 1.7. Multiplying by the smoothed switch fades the boost in
    // and out.
    scale(over, overCount, static_cast<float>(0.2 + 1.5 * static_cast<double>(level) * enable));
    spline_.process(over);
    // The curve adds harmonics above the base rate's range, which must be filtered out before
    // samples are dropped or they would fold back as false tones.
    sampler_.getDownFilter()->process(over, over + overCount, over);
    sampler_.getDownsampler().downsample(over, block, n, kOversampling);
    // Removes any constant level the curve adds, so it does not reach the power amp.
    dcBlocker_.processHighPass(block, block + n, block);
    // The hi-mid, lo-mid and bass and treble filters each invert the signal; this fourth sign
    // change makes up for those three.
    scale(block, n, -1.0f);
}

void GK800RBPreamp::setBass(float value, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setBass(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    bassTreble_.setBass(value, immediate);
}

void GK800RBPreamp::setTreble(float value, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setTreble(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    bassTreble_.setTreble(value, immediate);
}

void GK800RBPreamp::setHiMid(float value, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setHiMid(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    hiMid_.setPosition(value, immediate);
}

void GK800RBPreamp::setLoMid(float value, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setLoMid(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    loMid_.setPosition(value, immediate);
}

void GK800RBPreamp::setVolume(float value, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setVolume(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    // The taper comes first and the stage then limits its result, so the range 0.000001 to 1
    // applies to the tapered value, not to the knob.
    volume_.setVolume(volumeTaper_.calc(value), immediate);
}

void GK800RBPreamp::setBoost(float value, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setBoost(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    const float target = boostTaper_.calc(value);
    // The logarithmic taper gives NaN for a NaN or a value below about -2, and an infinite value gives
    // an infinite level; either would stay in the boost smoother for good: the boost keeps its setting.
    if (!std::isfinite(target)) {
        return;
    }
    boostLevel_.setTarget(target, immediate);
}

void GK800RBPreamp::setBoostEnable(bool on, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setBoostEnable(%d, %d)", on ? 1 : 0, immediate ? 1 : 0);
    // Only the switch moves here. The level has its own smoother, so turning the boost off and on
    // again brings back the same setting.
    boostEnable_.setTarget(on ? 1.0f : 0.0f, immediate);
}

void GK800RBPreamp::setLoCut(bool on) {
    vlx::VelmarLogger::log(kPreampTag, "setLoCut(%d)", on ? 1 : 0);
    input_.setLoCut(on);
}

void GK800RBPreamp::setHiBoost(bool on) {
    vlx::VelmarLogger::log(kPreampTag, "setHiBoost(%d)", on ? 1 : 0);
    // Sets a flag only; the volume stage's ramp follows it over the next blocks.
    volume_.setHiBoost(on);
}

void GK800RBPreamp::setMidContour(bool on) {
    vlx::VelmarLogger::log(kPreampTag, "setMidContour(%d)", on ? 1 : 0);
    volume_.setMidContour(on);
}

// A level of 6.7741 gives an input gain of 1, and twice that level a gain of 2.
GK800RB::GK800RB(int blockSize, float sampleRate, float level)
    : blockSize_(std::max(blockSize, 0)), inputGain_(level / kLevelForUnitGain), preamp_(blockSize_, sampleRate),
      powerAmp_(blockSize_, sampleRate), work_(static_cast<std::size_t>(blockSize_), 0.0f), masterTaper_("t25r") {}

void GK800RB::setBass(float value, bool immediate) {
    preamp_.setBass(value, immediate);
}

void GK800RB::setMidLo(float value, bool immediate) {
    preamp_.setLoMid(value, immediate);
}

void GK800RB::setMidHi(float value, bool immediate) {
    preamp_.setHiMid(value, immediate);
}

void GK800RB::setTreb(float value, bool immediate) {
    preamp_.setTreble(value, immediate);
}

void GK800RB::setMasterVolume(float value, bool immediate) {
    // The power amp ignores a non-finite value (a NaN, or what the logarithmic taper gives below about -0.1).
    powerAmp_.setMasterVolume(masterTaper_.calc(value), immediate);
}

void GK800RB::setVolume(float value, bool immediate) {
    preamp_.setVolume(value, immediate);
}

void GK800RB::setBoost(float value, bool immediate) {
    preamp_.setBoost(value, immediate);
}

void GK800RB::setBoostEnable(bool on, bool immediate) {
    preamp_.setBoostEnable(on, immediate);
}

void GK800RB::setLoCut(bool on, bool /*immediate: the capacitor always glides*/) {
    preamp_.setLoCut(on);
}

void GK800RB::setMidContour(bool on, bool /*immediate: the depth always ramps*/) {
    preamp_.setMidContour(on);
}

void GK800RB::setHiBoost(bool on, bool /*immediate: the resistance always ramps*/) {
    preamp_.setHiBoost(on);
}

void GK800RB::setBias(float value) {
    powerAmp_.setBias(value);
}

// Leaves out the averaging, the input gain and the final inversion, which process adds, so a
// direct caller has to scale its block itself and gets the opposite sign.
void GK800RB::processInPlace(float* block) {
    if (blockSize_ < 1) {
        return;
    }
    preamp_.process(block);
    // The gain before the power amp sets how hard it is driven, the one behind it only the
    // loudness, so the two cannot be merged.
    scale(block, blockSize_, kPreampToPowerAmp);
    powerAmp_.process(block);
    scale(block, blockSize_, kOutputGain);
}

void GK800RB::process(const float* inL, const float* inR, float* outL, float* outR) {
    // With no block size the outputs are left as they were, not cleared.
    if (blockSize_ < 1) {
        return;
    }
    for (int i = 0; i < blockSize_; ++i) {
        // The mix goes to the unit's own buffer and the outputs are written only at the end, so
        // the output buffers may be the input buffers. Inputs of 0.2 and 0.6 at unit input gain
        // give 0.4.
        work_[i] = (inL[i] + inR[i]) * 0.5f * inputGain_;
    }
    processInPlace(work_.data());
    for (int i = 0; i < blockSize_; ++i) {
        outL[i] = -work_[i];
        outR[i] = -work_[i];
    }
}
