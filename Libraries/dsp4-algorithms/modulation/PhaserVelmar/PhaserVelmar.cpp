#include "modulation/PhaserVelmar/PhaserVelmar.h"

#include <algorithm>
#include <cmath>

#include "common/ControlSmoothing.h"

namespace {

constexpr float kCentreCoefficient = -0.6f;
// The sweep's widest swing about the centre, that of the depth knob at 1 (see the setters).
constexpr float kWidestSwing = 0.35f;
// The wet knob is taken as it comes up to +-1e18 and held there, a mend of an overflow: it scales the
// chain's output sample by sample, so a wet level near the largest float overflows the mix for any
// input of a size above 1; at 1e18 an input below about 1e19 keeps every output a number. (The
// smoothers weigh target and current by weights that add up to 1, so they cannot overflow.)
constexpr float kWetHold = 1e18f;
constexpr float kLargestFeedback = 0.85f;
// The duty hold (see setDutyCycle): the largest swept frequency at the top rate, as a share of the
// sample rate, and the steepest slope of the oscillators' parabolic sine (at a phase of about
// +-3.072 rad; a true sine's is 1), which sets how fast the modulator bends the phase.
constexpr float kTopSweepShare = 0.245f;
constexpr float kSteepestSineSlope = 0.9917f;
constexpr float kPiOverThree = 1.0471976f;

// The duty's farthest distance from the middle: a duty d bends the main sine's phase by up to
// 60 |2 d - 1| degrees at the rate f, so its largest swept frequency is
// f (1 + pi/3 x 0.9917 x |2 d - 1|); held where that is kTopSweepShare x fs at the top rate, and
// never inside 0..1 (at any sample rate the duty's own range passes as it comes).
float dutyHoldFor(float sampleRate) {
    const float bendAtTop = kTopSweepShare * sampleRate / PhaserVelmar::kMaxRateHz - 1.0f;
    return std::max(0.5f, 0.5f * bendAtTop / (kPiOverThree * kSteepestSineSlope));
}

float finiteOr(float value, float otherwise) {
    return std::isfinite(value) ? value : otherwise;
}

} // namespace

PhaserVelmar::PhaserVelmar(int blockSize, float sampleRate)
    : blockSize(blockSize), input(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
      lfo(sampleRate), sections{{sampleRate, 4000.0f},
                                {sampleRate, 4000.0f},
                                {sampleRate, 4000.0f},
                                {sampleRate, 4000.0f}},
      rateSmoother(0.2f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      amplitudeSmoother(-0.1f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      feedbackSmoother(0.55f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      dutySmoother(0.5f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      shapeSmoother(0.0f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      wetSmoother(1.0f, 5.0f, sampleRate / static_cast<float>(blockSize)), dutyHold(dutyHoldFor(sampleRate)) {
    for (FirstOrderAllpass& section : sections) {
        section.setCoefficient(kCentreCoefficient);
    }
    lfo.setFreq(0.2f);
    lfo.setAmplitude(-0.1f);
    lfo.setMode(1);
    lfo.setOffset(kCentreCoefficient);
}

void PhaserVelmar::process(const float* input, float* out) {
    const float* first = input;
    const float* const last = input + std::max(blockSize, 0);
    // The rate is stored and smoothed as it comes; the oscillators run it within 1e-6..10 Hz (a
    // counting triangle has no period at 0 Hz or below, and see the setters for the top).
    // A positive rate below 1e-6 Hz is held there too: the triangle's period fs / rate passes the
    // largest float (its value no number for good) below about 1.4e-34 Hz at 48 kHz, and every rate
    // under 1e-6 Hz already stands the sweep still, bit for bit as 1e-6 Hz does.
    lfo.setFreq(std::clamp(rateSmoother.process(), kSlowestRateHz, kMaxRateHz));
    lfo.setAmplitude(amplitudeSmoother.process());
    lfo.setBalance(dutySmoother.process());
    lfo.setShape(shapeSmoother.process());
    feedbackGain = feedbackSmoother.process();
    const float wet = wetSmoother.process();
    for (; first != last; ++first, ++out) {
        const float x = *first;
        modulationValue = lfo.process();
        float y = inputGain * x + feedbackGain * feedbackState;
        for (FirstOrderAllpass& section : sections) {
            section.setCoefficient(modulationValue);
            y = section.process(y);
        }
        feedbackState = y;
        *out = wet * y + (1.0f - wet) * x;
    }
}

void PhaserVelmar::reset() {
    lfo.reset();
    feedbackState = 0.0f;
    for (FirstOrderAllpass& section : sections) {
        section.reset();
    }
    for (SmoothedValue* smoother :
         {&rateSmoother, &amplitudeSmoother, &feedbackSmoother, &dutySmoother, &shapeSmoother, &wetSmoother}) {
        smoother->setCurrent(smoother->getTarget());
    }
}

// The setters take their values as they come (a non-finite one keeps the last), with holds where
// the chain itself would run away, mends of that. The chain is an all-pass only while its
// coefficient stands still: swept, it lifts some passes above unity, the more so the faster and
// the wider the sweep and the nearer the coefficient comes to -1, and with the feedback the loop
// then grows without bound (a sweep at the sample rate's half with the swing at 0.4 does within
// a block). The swing is held at 0.35 and the feedback gain at +-0.85, the most the knobs' ranges
// give (a depth knob beyond about -1.8 or 1, a feedback knob beyond about -1.83 or 1). At those
// holds, with the worst shape and a duty within 0..1, the chain still runs away from a sweep of
// about a tenth of the sample rate (4.3 to 4.5 kHz at 44.1 kHz, in bands rather than from one
// rate on), and a duty further from the middle bends the sweep faster (see setDutyCycle). The
// fault is so the sweep's speed, rate and duty together: the oscillators run at no more than the
// control's 10 Hz, the top of the range the sweep is voiced for, and the duty is held for that
// top rate.
void PhaserVelmar::setRate(float hz, bool immediate) {
    rate = finiteOr(hz, rate);
    rateSmoother.setTarget(rate, immediate);
}

void PhaserVelmar::setDepth(float knob, bool immediate) {
    if (std::isfinite(knob)) {
        amplitudeSmoother.setTarget(std::clamp(-0.1f - 0.25f * knob, -kWidestSwing, kWidestSwing), immediate);
    }
}

void PhaserVelmar::setFeedbackLvl(float knob, bool immediate) {
    if (std::isfinite(knob)) {
        feedbackSmoother.setTarget(std::clamp(0.25f + 0.6f * knob, -kLargestFeedback, kLargestFeedback), immediate);
    }
}

// The duty is taken as it comes within 0.5 +- dutyHold (+-519.7 at 44.1 kHz, +-565.7 at 48 kHz),
// and held there, a mend of a runaway; a non-finite duty keeps the last. The duty bends the main
// sine's phase by the modulator (amplitude 2 d - 1, at the rate) times 60 degrees, which sweeps the
// coefficient at up to F = rate (1 + pi/3 x 0.9917 x |2 d - 1|), and the chain at its swing and
// feedback holds runs away once F dwells long enough in a band about a quarter of the sample rate:
// at 10 Hz from F = 0.2531 fs at 44.1 kHz (a duty about 537 off the middle), 0.2514 fs at 96 kHz,
// and from about 0.2483 fs for the slowest sweeps (some 180000 samples a cycle). The hold keeps F
// at the top rate at 0.245 fs; below it the held duty sweeps proportionally lower. (A narrower band
// at 0.1745..0.1795 fs runs away only for sweeps of more than about 70000 samples a cycle; the held
// duty reaches it from about 7.1 Hz, so up to sample rates of about 500 kHz no rate and duty within
// the holds run the chain away.) Measured over the swings, feedback gains and shapes within their
// holds (the worst: the full swing, a feedback gain of +0.85 and shape 0), 8 to 192 kHz and 0.08
// to 10 Hz.
void PhaserVelmar::setDutyCycle(float knob, bool immediate) {
    if (std::isfinite(knob)) {
        dutySmoother.setTarget(std::clamp(knob, 0.5f - dutyHold, 0.5f + dutyHold), immediate);
    }
}

void PhaserVelmar::setModShape(int shape, bool immediate) {
    shapeSmoother.setTarget(shape != 0 ? 1.0f : 0.0f, immediate);
}

void PhaserVelmar::setWetLvl(float knob, bool immediate) {
    wetSmoother.setTarget(std::clamp(finiteOr(knob, wetSmoother.getTarget()), -kWetHold, kWetHold), immediate);
}
