#include "modulation/KdzFlanger/KdzFlanger.h"

#include <algorithm>

#include "common/ControlSmoothing.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/ModulationTables.h"

using modulation::guardedControl;

namespace {

constexpr const char* kLogTag = "RUVO_KdzFlanger";

PiecewiseCubic curveOf(const tables::FittedPiecewiseCubic<10>& c) {
    return PiecewiseCubic(PiecewiseCubic::kWithEndRows, c.rows, c.breakpoints, c.scale, c.lo, c.hi);
}

// The cubic clock law (Hz) of the sweep position k (0..10), each coefficient times its power of k:
// products in double. The constant term is the single-precision 0.36728823 (0.3672882318496704);
// the first-order term joins it in double, and the sum is first rounded to single precision with
// the k^2 term in it, then after the k^3 term and at the end.
float clockFor(float k) {
    const double kd = static_cast<double>(k);
    const double k2 = kd * kd;
    const double k3 = k2 * kd;
    constexpr float kConstantTerm = 0.36728823f;
    float sum = static_cast<float>(static_cast<double>(kConstantTerm) + 0.04339809 * kd + 0.25647203 * k2);
    sum = static_cast<float>(static_cast<double>(sum) - 0.01710378 * k3);
    return static_cast<float>(static_cast<double>(sum) * 39500.0 + 5000.0);
}

} // namespace

// A block size below 1 gives an empty work buffer: a vector of a negative length would throw from the
// constructor, and the unit's block writes no sample into it either way.
KdzFlanger::KdzFlanger(int blockSize, float sampleRate, float inputScale)
    : blockSize(blockSize), sampleRate(sampleRate), inputScale(inputScale),
      manual(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(blockSize)),
      width(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(blockSize)),
      speed(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(blockSize)),
      regen(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(blockSize)),
      preEmphasis(20.0f, 4000.0f, 0.45f, sampleRate), inputLowPass1(11000.0f, sampleRate),
      inputLowPass2(11000.0f, sampleRate), postBell(7.0f, 11750.0f, 0.5f, sampleRate),
      postHighPass(40.0f, sampleRate, 0.0f), postLowPass(0.0f, 12000.0f, 0.3f, sampleRate),
      outputHighPass(82.0f, sampleRate, 0.0f), feedbackHighPass(0.0f, 60.0f, 0.45f, sampleRate),
      lfo(0.45f, 0.0f, sampleRate, 4.5f, 6.0f), inputShaper({}, curveOf(tables::kKdzFlangerInputCurve), 1, blockSize),
      feedbackShaper({}, curveOf(tables::kKdzFlangerFeedbackCurve), 1, blockSize),
      outputShaper({}, curveOf(tables::kKdzFlangerOutputCurve), 1, blockSize), bbd(512, 189463.0f, blockSize, sampleRate, 0.0f, 0.0f, 0.0f, -60.0f),
      work(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f) {
    vlx::VelmarLogger::log(kLogTag, "I BOOTED with inputScale = %f", static_cast<double>(inputScale));
    bbd.setDepth(0.01f);
}

void KdzFlanger::process(const float* first, const float* last, float* out) {
    const float m = manual.process();
    const float w = width.process();
    const float r = speed.process();
    const float g = regen.process();
    // As built, until its speed is first set, the flanger stands at speed 0, where the triangle has
    // no period and gives no number: times a width of 0 that is still no number, and the clock would
    // drop to the line's 5 kHz floor instead of following the manual position. The sweep runs at the
    // slowest rate there (holding still), so width 0 holds the clock at the manual position as built;
    // every speed the setter takes is above 0 and reaches the oscillator as it is.
    lfo.setFreq(r > 0.0f ? r : kStillRateHz);
    lfo.setAmplitude(static_cast<float>(4.5 - 0.219995 * static_cast<double>(r)));
    for (; first != last; ++first, ++out) {
        const float l = lfo.process();
        float e = *first * inputScale * 0.96371025f;
        preEmphasis.processInPlace(&e, 1);
        float f = feedbackValue;
        feedbackHighPass.processInPlace(&f, 1);
        f *= 2.5f;
        float v = inputLowPass2.process(inputLowPass1.process(f * g + e));
        v = inputShaper.evaluate(v);
        const float k = l * w + (1.0f - w) * m;
        bbd.setClockRate(clockFor(k));
        // The line's sample as the flanger relies on it: limited to -1..1 and through the output
        // low-pass the clock moves to a quarter of itself (the line as the modulation effects use
        // it). That is processSaturated, with no shaping polynomial so only the limit
        // shapes; the line's plain process has neither the limit nor the low-pass.
        v = bbd.processSaturated(v);
        postBell.processInPlace(&v, 1);
        v = (v - postHighPass.process(v)) * -0.79357282f;
        postLowPass.processInPlace(&v, 1);
        feedbackValue = feedbackShaper.evaluate(v);
        const float s = e * 0.55f + feedbackValue;
        const float highPassed = s - outputHighPass.process(s);
        *out = -outputShaper.evaluate(highPassed) * 0.22544348f;
    }
}

void KdzFlanger::reset() {
    for (SmoothedValue* smoother : {&manual, &width, &speed, &regen}) {
        smoother->setImmediate(smoother->getTarget());
    }
    preEmphasis.reset();
    inputLowPass1.reset();
    inputLowPass2.reset();
    postBell.reset();
    postHighPass.reset();
    postLowPass.reset();
    outputHighPass.reset();
    feedbackHighPass.reset();
    lfo.reset();
    bbd.reset();
}

void KdzFlanger::setManual(float knob, bool immediate) {
    manual.setTarget(10.0f * guardedControl(knob, 0.0f, 1.0f), immediate);
}

void KdzFlanger::setWidth(float knob, bool immediate) {
    width.setTarget(guardedControl(knob, 0.0f, 1.0f), immediate);
}

void KdzFlanger::setRate(float hz, bool immediate) {
    speed.setTarget(guardedControl(hz, kMinRateHz, kMaxRateHz), immediate);
}

void KdzFlanger::setRegen(float knob, bool immediate) {
    const float value = 0.01f + 0.99f * guardedControl(knob, 0.0f, 1.0f);
    vlx::VelmarLogger::log(kLogTag, "Regen internal, %f", static_cast<double>(value));
    regen.setTarget(value, immediate);
}
