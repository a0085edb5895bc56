/*
 * Builds analog transfer functions as polynomials in s, hands them to digital sections and runs
 * audio through those, for the tone network, the interstage network and the tremolo's control
 * signal. Setters turn a knob into a taper value and give it to a smoother; processing steps the
 * smoothers and rebuilds coefficients from their output. The tone network does this in each sample
 * where a pot moved, the tremolo once per block in start(), the interstage network when its
 * parameters are set. Filter and smoother states carry over between calls, so a block's parts must
 * be processed in order.
 */
#include "amp/Kelderan7W3/Kelderan7W3Stages.h"

#include <cmath>

#include "amp/common/StageHelpers.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/EndpointList.h"
#include "tables/Kelderan7W3Tables.h"

namespace {

float limitKnob(float knob) {
    return ampstage::clampTo(knob, 0.0f, 1.0f);
}

using Section5 = CircuitSection<5>;
using Analog5 = Section5::Analog;

// Must run before the taper and smoother: a NaN pot position compares unequal to everything, so
// the tone stack would rebuild its coefficients from NaN in every sample.
float knobOrZero(float knob) {
    return std::isnan(knob) ? 0.0f : knob;
}

// The tone network's components: the coupling capacitor into the 1 M volume pot (22 nF), its
// bright capacitor (100 pF), the treble pot's corner (3 kHz) and the next grid's loading (a pole
// at 9 kHz, a zero at 40 kHz).
constexpr double kPi = 3.14159265358979323846;
// 0.022 s, a corner near 7.2 Hz.
constexpr double kCouplingTime = 1.0e6 * 22.0e-9;
constexpr double kBrightTime = 1.0e6 * 100.0e-12;
constexpr double kTrebleTime = 1.0 / (2.0 * kPi * 3000.0);
constexpr double kLoadPoleTime = 1.0 / (2.0 * kPi * 9000.0);
constexpr double kLoadZeroTime = 1.0 / (2.0 * kPi * 40000.0);

// The interstage shelf's level below its corner and depth: +0.10 dB, then -0.23 dB further.
const double kShelfLowGain = std::pow(10.0, 0.10 / 20.0);
// Multiplies the low gain, so the shelf settles at 0.10 - 0.23 = -0.13 dB above its corner.
const double kShelfDepth = std::pow(10.0, -0.23 / 20.0);

constexpr float kSmoothingSec = 0.1f;
constexpr float kTremoloSmoothingSec = 0.0032f;
constexpr float kTremoloAmplitude = 160.0f;

} // namespace

Kelderan7W3Tonestack::Kelderan7W3Tonestack(int count, float rate)
    : count_(count > 0 ? count : 0), filter_(static_cast<double>(rate)), highPass_(0.0f, 15.0f, 0.70710677f, rate),
      volume_(TimeConstantSec{kSmoothingSec}, rate), tone_(TimeConstantSec{kSmoothingSec}, rate) {
    // Both tapers have to be filled before the setter calls below, because set() reads them for
    // the pots' first targets.
    volumeTaper_.init(tables::endpoints(tables::kKelderan7W3VolumeTaper));
    toneTaper_.init(tables::endpoints(tables::kKelderan7W3ToneTaper));
    // The middle knob reads the volume taper's tenth endpoint, 0.2097516 (traced as 0.210); the
    // thirteenth, 0.50138, lies at knob 2/3. The endpoints hold over a middle-knob value of 0.50138.
    setVolume(0.5f, true);
    setTreble(0.5f, true);
}

float Kelderan7W3Tonestack::set(SmoothedValue& pot, const TaperPiecewiseLinear& taper, const char* label, float knob,
                                bool immediate) {
    knob = knobOrZero(knob);
    const float value = taper.calc(knob);
    pot.setTarget(value, immediate);
    if (immediate) {
        // Either pot clears the whole network's state, but the high-pass after it keeps its own.
        reset();
    }
    // Taken from the knob before any limit: 0.5 gives 5.5, and 2 gives 19 although the taper is
    // held at its end.
    const float panel = 9.0f * knob + 1.0f;
    vlx::VelmarLogger::log("Kelderan7W3Tonestack", "%s: knob=%0.3f, value=%0.3f, panel=%0.2f", label,
                           static_cast<double>(knob), static_cast<double>(value), static_cast<double>(panel));
    return panel;
}

// Coefficients run in ascending powers of s, and the factors' degrees 1 + 1 + 2 + 1 fill the fifth
// order. At v = 0 the numerator is all zero, so the network's input adds nothing; at v = 1 the
// bright terms vanish. For v = 0.5, bright is 5e-5 s, which puts the zero near 3.2 kHz and the
// pole, at half that time, near 6.4 kHz. At t = 1 the treble factor equals its pole factor and
// cancels.
Analog5 Kelderan7W3Tonestack::analog(double v, double t) {
    const double bright = kBrightTime * (1.0 - v);
    const std::array<double, 2> coupling{0.0, kCouplingTime};
    const std::array<double, 2> couplingPole{1.0, kCouplingTime};
    const std::array<double, 2> pot{v, v * bright};
    const std::array<double, 2> potPole{1.0, v * bright};
    const std::array<double, 3> treble{1.0, 2.0 * t * kTrebleTime, t * t * kTrebleTime * kTrebleTime};
    const std::array<double, 3> treblePole{1.0, 2.0 * kTrebleTime, kTrebleTime * kTrebleTime};
    const std::array<double, 2> load{1.0, kLoadZeroTime};
    const std::array<double, 2> loadPole{1.0, kLoadPoleTime};
    Analog5 h;
    h.n = Section5::times(Section5::times(Section5::times(coupling, pot), treble), load);
    h.d = Section5::times(Section5::times(Section5::times(couplingPole, potPole), treblePole), loadPole);
    return h;
}

void Kelderan7W3Tonestack::process(float* buffer, int count) {
    count = count < count_ ? count : count_;
    for (int i = 0; i < count; ++i) {
        const double v = volume_.process();
        const double t = tone_.process();
        // The coefficients follow the pots sample by sample; pots at rest give the same ones again.
        if (v != positions_[0] || t != positions_[1]) {
            positions_ = {v, t};
            filter_.setAnalog(analog(v, t));
        }
        buffer[i] = static_cast<float>(filter_.processSample(static_cast<double>(buffer[i])));
    }
    highPass_.processInPlace(buffer, count);
    for (int i = 0; i < count; ++i) {
        buffer[i] *= kOutputGain;
    }
}

Kelderan7W3Network::Kelderan7W3Network(int count, float rate)
    : count_(count > 0 ? count : 0), filter_(static_cast<double>(rate)) {
    // These give a shelf time of 8 x 1e-4 / 2 = 4e-4 s, a corner near 400 Hz; the zero for p6
    // makes the lead factor plain 1.
    setParameters(8.0, 1e-6, 1e-6, 1.0, 1.0, 0.0, 1e-4, 1e-12);
}

void Kelderan7W3Network::setParameters(double p1, double p2, double p3, double p4, double p5, double p6, double p7,
                                       double p8) {
    p_ = {p1, p2, p3, p4, p5, p6, p7, p8};
    // analog() reads p_, so the parameters have to be stored first.
    filter_.setAnalog(analog());
    reset();
}

Analog5 Kelderan7W3Network::analog() const {
    const double loads = p_[3] + p_[4];
    // With loads summing to zero the shelf time becomes 0 instead of a division by zero, and the
    // shelf shrinks to its constant low gain.
    const double shelf = loads != 0.0 ? p_[0] * p_[6] / loads : 0.0;
    const std::array<double, 2> shelfZero{kShelfLowGain, kShelfLowGain * shelf * kShelfDepth};
    const std::array<double, 2> lead{1.0, p_[5]};
    const std::array<double, 2> shelfPole{1.0, shelf};
    const std::array<double, 2> stray1{1.0, p_[1]};
    const std::array<double, 2> stray2{1.0, p_[2]};
    const std::array<double, 2> lag{1.0, p_[7]};
    Analog5 h;
    h.n = Section5::times(shelfZero, lead);
    h.d = Section5::times(Section5::times(Section5::times(shelfPole, stray1), stray2), lag);
    return h;
}

void Kelderan7W3Network::process(float* buffer, int count) {
    count = count < count_ ? count : count_;
    for (int i = 0; i < count; ++i) {
        buffer[i] = static_cast<float>(filter_.processSample(static_cast<double>(buffer[i])));
    }
}

// Speed and intensity step once per block, so their smoothers run at rate / count: 96000 Hz with
// 64 samples makes 1500 steps a second. The mute steps with each sample and takes the full rate. A
// count below 1 divides by 1. Until a setter is called the intensity is 0.
Kelderan7W3Tremolo::Kelderan7W3Tremolo(int count, float rate)
    : count_(count > 0 ? count : 0), network_(static_cast<double>(rate)),
      speed_(3.02f, onepole::cutoffForTimeConstant(kTremoloSmoothingSec),
             rate / static_cast<float>(count > 0 ? count : 1)),
      intensity_(0.0f, onepole::cutoffForTimeConstant(kTremoloSmoothingSec),
                 rate / static_cast<float>(count > 0 ? count : 1)),
      mute_(1.0f, onepole::cutoffForTimeConstant(kTremoloSmoothingSec), rate),
      oscillator_(3.02f, 0.0f, rate, kTremoloAmplitude, 0.0f) {
    speedTaper_.init(tables::endpoints(tables::kKelderan7W3SpeedTaper));
    intensityTaper_.init(tables::endpoints(tables::kKelderan7W3IntensityTaper));
}

float Kelderan7W3Tremolo::setSpeed(float knob, bool immediate) {
    knob = knobOrZero(knob);
    const float value = speedTaper_.calc(limitKnob(knob));
    speed_.setTarget(value, immediate);
    // Uses the knob before limiting: 1.2 reads the taper at 1 but returns 11.8.
    const float panel = 9.0f * knob + 1.0f;
    vlx::VelmarLogger::log("Kelderan7W3Tremolo", "Speed: knob=%0.3f, value=%0.3f, panel=%0.2f",
                           static_cast<double>(knob), static_cast<double>(value), static_cast<double>(panel));
    return panel;
}

float Kelderan7W3Tremolo::setIntensity(float knob, bool immediate) {
    knob = knobOrZero(knob);
    const float value = intensityTaper_.calc(limitKnob(knob));
    intensity_.setTarget(value, immediate);
    const float panel = 9.0f * knob + 1.0f;
    vlx::VelmarLogger::log("Kelderan7W3Tremolo", "Intensity: knob=%0.3f, value=%0.3f, panel=%0.2f",
                           static_cast<double>(knob), static_cast<double>(value), static_cast<double>(panel));
    return panel;
}

// step() applies the mute after the network, so the oscillator and network run on while muted and
// the tremolo returns in phase.
void Kelderan7W3Tremolo::setMute(bool muted, bool immediate) {
    mute_.setTarget(muted ? 0.0f : 1.0f, immediate);
}

void Kelderan7W3Tremolo::process(float* out) {
    start();
    for (int i = 0; i < count_; ++i) {
        out[i] = step();
    }
}

// Call once per block, before its first step(): each call moves the speed and intensity smoothers
// one step, so extra calls would shorten their glide.
void Kelderan7W3Tremolo::start() {
    oscillator_.setFreq(speed_.process());
    const double g = intensity_.process();
    CircuitSection<3>::Analog h;
    // The zero constant term blocks DC, and the zero cubic term makes the response fall at high
    // frequencies. Every other term carries g, while the denominator keeps its fixed parts, so g =
    // 0 silences the input without dividing by zero. At g = 1 the s term is 0.224972 and the g - g
    // * g part drops out.
    h.n = {0.0, 0.024860904 * g, 0.0001457122444344 * g, 0.0};
    h.d = {1.0, 0.04558 * g + 0.179392, 0.00691649152 * g - 0.0010387682 * g * g + 0.004725376772,
           2.41555157228e-5 * (g - g * g) + 1.465229703168e-5};
    network_.setAnalog(h);
}
