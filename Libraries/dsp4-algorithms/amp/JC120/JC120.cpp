#include "amp/JC120/JC120.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "RUVO_JC120";

// Volume network components.
constexpr double kBrightC = 220e-12;
constexpr double kSourceR = 100e3;
constexpr double kPotR = 1e6;
constexpr double kGridR = 1e6;
constexpr double kOpenR = 1e17;
constexpr double kLoadR = 581e3;

constexpr float kKnobLow = 0.01f;
constexpr float kKnobHigh = 0.999f;

constexpr float kOutputGain = 0.42196155f;

// The amp's knobs travel over 0.01 .. 0.999 only: every position is held there (0 acts as 0.01, 1 as
// 0.999). NaN stays NaN (the callers ignore it: a NaN target would hold its smoother, the coefficients
// designed from it and so every later sample at NaN for the unit's life).
float knob(float position) {
    return std::min(std::max(position, kKnobLow), kKnobHigh);
}

// The samples of [first, last) that a block form runs: the range as given, at most one block, since
// the preamp's scratch and the amp's work buffer hold one block each. A range read as a whole block
// whatever its length would read past a shorter input and write past its output.
int rangeFrames(const float* first, const float* last, int blockSize) {
    const std::ptrdiff_t frames = last - first;
    return frames < 0 ? 0 : static_cast<int>(std::min<std::ptrdiff_t>(frames, blockSize));
}

} // namespace

JC120Tonestack::JC120Tonestack(float sampleRate)
    : c_(2.0 * static_cast<double>(sampleRate)), bass_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      mid_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      treble_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate) {
    updateCoefficients(0.5f, 0.5f, 0.5f);
    knobs_ = {0.5f, 0.5f, 0.5f};
    designed_ = true;
}

void JC120Tonestack::setKnob(SmoothedValue& smoother, float position, bool immediate) {
    // A NaN passes the limits of knob() unchanged and would stay in the smoother, and in the
    // network designed from it, for good; the knob keeps its setting.
    if (std::isnan(position)) {
        return;
    }
    const float v = knob(position);
    smoother.setTarget(v, immediate);
}

void JC120Tonestack::analogue(double l, double m, double t, std::array<double, 3>& n, std::array<double, 4>& d) {
    network(kComponents, l, m, t, n, d);
}

void JC120Tonestack::updateCoefficients(float bass, float middle, float treble) {
    std::array<double, 3> n;
    std::array<double, 4> d;
    analogue(bass, middle, treble, n, d);
    const std::array<double, 4> b = CircuitSection<3>::bilinear({0.0, n[0], n[1], n[2]}, c_);
    const std::array<double, 4> a = CircuitSection<3>::bilinear({d[0], d[1], d[2], d[3]}, c_);
    b0_ = b[0];
    b1_ = b[1];
    b2_ = b[2];
    b3_ = b[3];
    a0_ = a[0];
    a1_ = a[1];
    a2_ = a[2];
    a3_ = a[3];
    inverseA0_ = 1.0 / a0_;
}

float JC120Tonestack::step(float input) {
    const std::array<float, 3> knobs{bass_.process(), mid_.process(), treble_.process()};
    // Every sample runs with the coefficients designed from that sample's smoothed knob values. The
    // design is a pure function of those values, so while they hold the last design is those very
    // coefficients, bit for bit, and it is reused instead of being worked out again: designing each
    // sample anew would triple the unit's cost and change no output sample.
    if (!designed_ || knobs != knobs_) {
        updateCoefficients(knobs[0], knobs[1], knobs[2]);
        knobs_ = knobs;
        designed_ = true;
    }
    // The numerator's sum less the feedback's, scaled by 1 / a0.
    x0_ = input;
    const double y = (b0_ * x0_ + b1_ * x1_ + b2_ * x2_ + b3_ * x3_ - (a1_ * y1_ + a2_ * y2_ + a3_ * y3_)) * inverseA0_;
    x3_ = x2_;
    x2_ = x1_;
    x1_ = x0_;
    y3_ = y2_;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

void JC120Tonestack::process(const float* first, const float* last, float* out) {
    for (; first != last; ++first, ++out) {
        *out = step(*first);
    }
}

void JC120Tonestack::reset() {
    x0_ = x1_ = x2_ = x3_ = 0.0;
    y1_ = y2_ = y3_ = 0.0;
    bass_.setImmediate(bass_.getTarget());
    mid_.setImmediate(mid_.getTarget());
    treble_.setImmediate(treble_.getTarget());
}

JC120VolumeStage::JC120VolumeStage(int blockSize, float sampleRate)
    : blockSize_(blockSize), c_(2.0 * static_cast<double>(sampleRate)),
      volume_(0.1f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))) {
    updateCoefficients(0.1f, false);
}

void JC120VolumeStage::analogue(double volume, bool bright, std::array<double, 2>& n, std::array<double, 2>& d) {
    const double lower = volume * kPotR;
    const double upper = (1.0 - volume) * kPotR;
    const double load = 1.0 / (1.0 / lower + 1.0 / kGridR + 1.0 / kOpenR + 1.0 / kLoadR);
    // H = Zl / (Rs + Zu + Zl) with Zu = upper || 1/(s C) when bright.
    const double brightC = bright ? kBrightC : 0.0;
    n = {load, load * brightC * upper};
    d = {kSourceR + upper + load, brightC * upper * (kSourceR + load)};
}

void JC120VolumeStage::setVolume(float position, bool immediate) {
    vlx::VelmarLogger::log(kTag, "Volume knob = %f", static_cast<double>(position));
    // A NaN passes the limits of knob() unchanged and would stay in the volume smoother for good;
    // the volume keeps its setting.
    if (std::isnan(position)) {
        return;
    }
    const float v = knob(position);
    volume_.setTarget(v, immediate);
}

void JC120VolumeStage::updateCoefficients(float volume, bool bright) {
    std::array<double, 2> n;
    std::array<double, 2> d;
    analogue(volume, bright, n, d);
    // Without the bright capacitor the network is a plain divider: its transform would carry a
    // pole and a zero at z = -1 that cancel only in exact arithmetic, so it runs as the gain alone.
    const bool divider = d[1] == 0.0;
    b0_ = n[0] + n[1] * c_;
    b1_ = divider ? 0.0 : n[0] - n[1] * c_;
    a0_ = d[0] + d[1] * c_;
    a1_ = divider ? 0.0 : d[0] - d[1] * c_;
}

void JC120VolumeStage::process(const float* first, const float* last, float* out) {
    updateCoefficients(volume_.process(), bright_);
    const double b0 = b0_, b1 = b1_, a1 = a1_;
    const double inverse = 1.0 / a0_;
    double x0 = x0_, x1 = x1_, y1 = y1_;
    for (; first != last; ++first, ++out) {
        x0 = *first;
        const double y = (b0 * x0 + b1 * x1 - a1 * y1) * inverse;
        x1 = x0;
        y1 = y;
        *out = static_cast<float>(y);
    }
    x0_ = x0;
    x1_ = x1;
    y1_ = y1;
}

void JC120VolumeStage::reset() {
    x0_ = 0.0;
    x1_ = 0.0;
    y1_ = 0.0;
    volume_.setImmediate(volume_.getTarget());
}

JC120Preamp::JC120Preamp(int blockSize, float sampleRate)
    : blockSize_(std::max(blockSize, 0)), sampleRate_(sampleRate), highPass1_(10.0f, sampleRate, 0.0f),
      highPass2_(10.0f, sampleRate, 0.0f), highPass3_(10.0f, sampleRate, 0.0f), lowPass1_(10400.0f, sampleRate),
      tonestack_(sampleRate), volume_(blockSize_, sampleRate), lowPass2_(11650.0f, sampleRate),
      scratch_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void JC120Preamp::process(const float* first, const float* last, float* out) {
    const int n = rangeFrames(first, last, blockSize_);
    float* w = scratch_.data();
    highPass1_.processHighPass(first, first + n, w);
    lowPass1_.processBlock(w, w + n, w);
    const float preToneGain = std::pow(10.0f, JC120::kPreToneExponent); // on every block
    for (int i = 0; i < n; ++i) {
        w[i] *= preToneGain;
    }
    tonestack_.process(w, w + n, w);
    highPass2_.processHighPass(w, w + n, w);
    volume_.process(w, w + n, w);
    highPass3_.processHighPass(w, w + n, w);
    for (int i = 0; i < n; ++i) {
        w[i] *= JC120::kPostVolumeGain;
    }
    lowPass2_.processBlock(w, w + n, w);
    for (int i = 0; i < n; ++i) {
        w[i] *= JC120::kPreampOutGain;
    }
    std::copy(w, w + n, out);
}

JC120::JC120(int blockSize, float sampleRate, float inputLevel)
    : blockSize_(std::max(blockSize, 0)), sampleRate_(sampleRate), inputLevel_(inputLevel),
      preamp_(blockSize_, sampleRate), dcBlocker_(27.4f, sampleRate, 0.0f),
      work_(static_cast<std::size_t>(blockSize_), 0.0f), input_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void JC120::setGain(float value, bool immediate) {
    vlx::VelmarLogger::log(kTag, "volume = %f", static_cast<double>(value));
    preamp_.volume().setVolume(value, immediate);
}

void JC120::setBass(float value, bool immediate) {
    vlx::VelmarLogger::log(kTag, "Bass knob = %f", static_cast<double>(value));
    preamp_.tonestack().setBass(value, immediate);
}

void JC120::setMid(float value, bool immediate) {
    vlx::VelmarLogger::log(kTag, "Mid knob = %f", static_cast<double>(value));
    preamp_.tonestack().setMid(value, immediate);
}

void JC120::setTreb(float value, bool immediate) {
    vlx::VelmarLogger::log(kTag, "\nTreb knob = %f", static_cast<double>(value));
    preamp_.tonestack().setTreble(value, immediate);
}

void JC120::setBright(bool on) {
    vlx::VelmarLogger::log(kTag, "\nBright switch = %s", on ? "ON" : "OFF");
    preamp_.volume().setBright(on);
}

void JC120::process(const float* first, const float* last, float* out) {
    const int n = rangeFrames(first, last, blockSize_);
    if (n < 1) {
        return;
    }
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = first[i] * inputLevel_;
    }
    preamp_.process(w, w + n, w);
    dcBlocker_.processHighPass(w, w + n, out);
    for (int i = 0; i < n; ++i) {
        out[i] = out[i] * kOutputGain;
    }
}

void JC120Preamp::reset() {
    highPass1_.reset();
    highPass2_.reset();
    highPass3_.reset();
    lowPass1_.reset();
    lowPass2_.reset();
    tonestack_.reset();
    volume_.reset();
}

void JC120::reset() {
    preamp_.reset();
    dcBlocker_.reset();
}
