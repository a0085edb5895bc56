#include "modulation/Flanger2p0/Flanger2p0Core.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/ControlSmoothing.h"
#include "common/ControlValues.h"

using filtercontrols::finiteOrZero;
using modulation::setFiniteTarget;

namespace {

constexpr float kRateWidthProduct = 86.0f; // samples x Hz
constexpr float kRightPhaseDeg = 32.0f;

int lineLengthFor(float sampleRate) {
    return static_cast<int>(std::ceil(sampleRate * 0.015f));
}

template <int C, typename Make, std::size_t... I>
auto arrayOf(const Make& make, std::index_sequence<I...>) -> std::array<decltype(make(0)), C> {
    return {{make(static_cast<int>(I))...}};
}

template <int C, typename Make> auto arrayOf(const Make& make) {
    return arrayOf<C>(make, std::make_index_sequence<static_cast<std::size_t>(C)>{});
}

// The shelf's direct-form-II step with its output summed b0 w + b1 w1 + b2 w2, on local copies of
// its coefficients and states; store() hands the states back.
struct ShelfStep {
    explicit ShelfStep(const BqLowShelf& shelf) {
        float c[BiQuad::kNumCoefficients];
        shelf.getCoefficients(c); // a1, a2, b2, b1, b0
        a1 = c[0];
        a2 = c[1];
        b2 = c[2];
        b1 = c[3];
        b0 = c[4];
        shelf.getState(w1, w2);
    }
    float operator()(float y) {
        const float w = y - a1 * w1 - a2 * w2;
        const float s = b0 * w + b1 * w1 + b2 * w2;
        w2 = w1;
        w1 = w;
        return s;
    }
    void store(BqLowShelf& shelf) const { shelf.setState(w1, w2); }

    float a1, a2, b2, b1, b0;
    float w1 = 0.0f;
    float w2 = 0.0f;
};

// The largest feedback size at which the loop through the line still loses something at every
// frequency. The loop's gain is the feedback times the shelf times the line's linear read, which is
// whole at a whole-sample delay and never more; the shelf (a cut at 200 Hz) rises from its -10 dB
// to its largest gain at half the sample rate (so at every rate from 22.05 to 192 kHz, its float
// response read on a fine grid), where z = -1 and its float coefficients give
// |b0 - b1 + b2| / |1 - a1 + a2| (1 + 6.3e-8 at 44.1 kHz, 1 + 1.6e-8 at 48 kHz, 1 - 4.6e-8 at
// 88.2 kHz). The hold is the largest float whose product with that gain stays below 1 (0.99999988
// at 44.1 kHz, 0.99999994 at 48 kHz, 1 at 88.2 kHz): at a feedback of 1 itself the loop's largest
// gain already passes 1 at most rates, and a steady tone at half the sample rate, at a
// whole-sample delay, would climb without end. The block's gliding feedback settles on the hold or
// a float step inside it, never outside.
float loopFeedbackHold(const BqLowShelf& shelf) {
    float c[BiQuad::kNumCoefficients];
    shelf.getCoefficients(c); // a1, a2, b2, b1, b0
    const double a1 = c[0], a2 = c[1], b2 = c[2], b1 = c[3], b0 = c[4];
    const double top = std::fabs(b0 - b1 + b2) / std::fabs(1.0 - a1 + a2);
    float hold = std::min(1.0f, static_cast<float>(1.0 / top));
    while (static_cast<double>(hold) * top >= 1.0) {
        hold = std::nextafter(hold, 0.0f);
    }
    while (hold < 1.0f && static_cast<double>(std::nextafter(hold, 2.0f)) * top < 1.0) {
        hold = std::nextafter(hold, 2.0f);
    }
    return hold;
}

} // namespace

template <int C>
Flanger2p0Core<C>::Flanger2p0Core(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate),
      shelves(arrayOf<C>([sampleRate](int) { return BqLowShelf(-10.0f, 200.0f, 0.8f, sampleRate); })),
      rate(0.3f, TimeConstantSec{0.35f}, sampleRate), depth(0.6f, TimeConstantSec{0.15f}, sampleRate),
      manual(0.6f, TimeConstantSec{0.15f}, sampleRate), phase(kRightPhaseDeg, TimeConstantSec{0.15f}, sampleRate),
      feedback(0.5f, TimeConstantSec{0.15f}, sampleRate / static_cast<float>(blockSize)),
      wetGain(1.0f, TimeConstantSec{0.15f}, sampleRate / static_cast<float>(blockSize)),
      dryGain(1.0f, TimeConstantSec{0.15f}, sampleRate / static_cast<float>(blockSize)),
      lineLength(lineLengthFor(sampleRate)),
      sweepLimit(static_cast<int>(static_cast<float>(lineLength) * 0.5f - static_cast<float>(kShortestDelay))),
      baseDelay(static_cast<float>(lineLength) * 0.5f), sweepRange(static_cast<float>(sweepLimit)), depthTaper("t40"),
      manualTaper("t40"), wetTaper("t35"), dryTaper("t35"), lines(arrayOf<C>([sampleRate](int) {
          return FractionalDelay(static_cast<std::size_t>(lineLengthFor(sampleRate)), FractionalDelay::kLinear);
      })),
      oscillators(arrayOf<C>([sampleRate](int k) {
          return LfoAbsSine(0.3f, k == 0 ? 0.0f : kRightPhaseDeg, sampleRate, -1.0f, 0.0f);
      })) {
    wetGain.setTarget(wetTaper.calc(1.0f));
    dryGain.setTarget(dryTaper.calc(1.0f));
}

template <int C> void Flanger2p0Core<C>::updateSweep() {
    sweepRange = std::min(static_cast<float>(sweepLimit), kRateWidthProduct / currentRate);
    sweepAmplitude = sweepRange * depthValue;
}

template <int C> void Flanger2p0Core<C>::updateBaseDelay() {
    const float lowEdge = sweepAmplitude + static_cast<float>(kShortestDelay);
    baseDelay = (static_cast<float>(lineLength) - sweepAmplitude - 1.0f - lowEdge) * manualValue + lowEdge;
}

template <int C> float Flanger2p0Core<C>::delayFor(LfoAbsSine& oscillator) const {
    const float d = oscillator.process() * sweepAmplitude + baseDelay;
    return d < static_cast<float>(kShortestDelay) ? static_cast<float>(kShortestDelay)
                                                  : std::min(static_cast<float>(lineLength), d);
}

template <int C>
void Flanger2p0Core<C>::processBlock(const float* inL, const float* inR, float* outL, float* outR, bool right) {
    const float fb = feedback.process();
    const float wet = wetGain.process();
    const float dry = dryGain.process();
    ShelfStep shelfL(shelves[0]);
    ShelfStep shelfR(shelves[C - 1]);
    for (int n = 0; n < blockSize; ++n) {
        currentRate = rate.process();
        oscillators[0].setFreq(currentRate);
        if constexpr (C == 2) {
            if (right) {
                oscillators[1].setFreq(currentRate);
                oscillators[1].setPhase(phase.process());
            }
        }
        depthValue = depth.process();
        updateSweep();
        manualValue = manual.process();
        updateBaseDelay();
        const float sL = shelfL(lines[0].read(delayFor(oscillators[0])));
        lines[0].write(sL * fb + inL[n]);
        outL[n] = sL * wet + inL[n] * dry;
        if constexpr (C == 2) {
            if (right) {
                const float sR = shelfR(lines[1].read(delayFor(oscillators[1])));
                lines[1].write(sR * fb + inR[n]);
                outR[n] = sR * wet + inR[n] * dry;
            }
        }
    }
    shelfL.store(shelves[0]);
    if constexpr (C == 2) {
        shelfR.store(shelves[1]);
    }
}

template <int C> void Flanger2p0Core<C>::setRate(float hz, bool immediate) {
    setFiniteTarget(rate, finiteOrZero(hz), immediate);
}

template <int C> void Flanger2p0Core<C>::setDepth(float knob, bool immediate) {
    setFiniteTarget(depth, depthTaper.calc(finiteOrZero(knob)), immediate);
}

// The knob is taken as it comes (a NaN as 0). The units give 0..1, a gain of 0..0.7; past a knob
// of about +-1.43 the gain 0.7 x knob would carry the loop through the line past unity, and it
// would grow without bound: the gain is held there at the largest size with which the loop still
// loses at every frequency (see loopFeedbackHold), a mend of that runaway.
template <int C> void Flanger2p0Core<C>::setFeedback(float knob, bool immediate) {
    const float hold = loopFeedbackHold(shelves[0]);
    feedback.setTarget(std::clamp(0.7f * finiteOrZero(knob), -hold, hold), immediate);
}

template <int C> void Flanger2p0Core<C>::setManual(float knob, bool) {
    setFiniteTarget(manual, manualTaper.calc(1.0f - finiteOrZero(knob)), false);
    updateBaseDelay();
}

template <int C> void Flanger2p0Core<C>::setPhaseTarget(float degrees, bool immediate) {
    setFiniteTarget(phase, finiteOrZero(degrees), immediate);
}

template <int C> void Flanger2p0Core<C>::setMix(float knob, bool immediate) {
    const float x = finiteOrZero(knob);
    setFiniteTarget(wetGain, wetTaper.calc(x < 0.5f ? 2.0f * x : 1.0f), immediate);
    setFiniteTarget(dryGain, dryTaper.calc(x < 0.5f ? 1.0f : 1.0f - 2.0f * (x - 0.5f)), immediate);
}

template class Flanger2p0Core<1>;
template class Flanger2p0Core<2>;
