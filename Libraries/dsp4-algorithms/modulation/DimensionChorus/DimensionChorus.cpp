#include "modulation/DimensionChorus/DimensionChorus.h"

#include "common/ControlSmoothing.h"
#include "tables/EndpointList.h"
#include "tables/ModulationTables.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

using dimensionchorus::kWetLift;

// The buttons of each mode: each alone, then each pair.
constexpr bool kModeButtons[10][4] = {
    {true, false, false, false}, {false, true, false, false}, {false, false, true, false}, {false, false, false, true},
    {true, true, false, false},  {true, false, true, false},  {true, false, false, true},  {false, true, true, false},
    {false, true, false, true},  {false, false, true, true},
};

float dbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

} // namespace

DimensionChorus::DimensionChorus(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), lfo(1.0f, 0.0f, sampleRate, 1.0f, 0.0f),
      crossFeedHighPassL(13450.0f, sampleRate, blockSize), crossFeedHighPassR(13450.0f, sampleRate, blockSize),
      preDelayLowPassL(0.0f, 16000.0f, 0.85f, sampleRate), preDelayLowPassR(0.0f, 16000.0f, 0.85f, sampleRate),
      postDelayLowPassL(0.0f, 16000.0f, 0.85f, sampleRate), postDelayLowPassR(0.0f, 16000.0f, 0.85f, sampleRate),
      mix(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      wetGain(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      dryGain(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate), preEmphasisL(14.4f, 1550.0f, 0.46f, sampleRate),
      preEmphasisR(14.4f, 1550.0f, 0.46f, sampleRate), dryShelfL(-10.0f, 440.0f, 0.43f, sampleRate),
      dryShelfR(-10.0f, 440.0f, 0.43f, sampleRate), wetShelfL1(-3.0f, 15000.0f, 0.707f, sampleRate),
      wetShelfL2(7.0f, 18000.0f, 0.707f, sampleRate), wetShelfR1(-3.0f, 15000.0f, 0.707f, sampleRate),
      wetShelfR2(7.0f, 18000.0f, 0.707f, sampleRate), presenceShelfR(0.66f, 2500.0f, 0.707f, sampleRate),
      wetHighPassL(260.0f, sampleRate, blockSize), wetHighPassR(260.0f, sampleRate, blockSize),
      deEmphasisL(-14.8f, 1550.0f, 0.46f, sampleRate), deEmphasisR(-14.8f, 1550.0f, 0.46f, sampleRate),
      delayL(2048, FractionalDelay::kAllpass), delayR(2048, FractionalDelay::kAllpass) {
    wetCurve.init(tables::endpoints(tables::kDimensionChorusWetCurveDb));
    dryCurve.init(tables::endpoints(tables::kDimensionChorusDryCurveDb));
    updateMode();
}

// The shelves and low-passes are state-variable steps; the four high-passes are OnePoleHpf steps,
// whose own step is g x - g x1 + a y1 (g = (1 + a) / 2). The chorus alone would group it as
// g (x - x1) + a y1; the filter's step holds here as for all its owners, so the
// high-passes give the same bits in every algorithm.
void DimensionChorus::process(float inL, float inR, float* out) {
    const float m = mix.process();
    const float gw = wetGain.process();
    const float gd = dryGain.process();
    const float t = lfo.process();
    const float pL = step(preEmphasisL, inL);
    const float pR = step(preEmphasisR, inR);
    const float sL = step(dryShelfL, inL);
    const float sR = step(dryShelfR, inR);
    const float delayInL = step(preDelayLowPassL, pL);
    const float delayInR = step(preDelayLowPassR, pR);
    float wL = step(postDelayLowPassL, delayL.process(delayInL, delayLeftAt(t)));
    wL = wetHighPassL.process(step(wetShelfL2, step(wetShelfL1, wL)));
    float wR = step(postDelayLowPassR, delayR.process(delayInR, delayRightAt(t)));
    wR = step(presenceShelfR, wetHighPassR.process(step(wetShelfR2, step(wetShelfR1, wR))));
    const float sumL = (sL + pL) * gd * (1.0f - m) + (wL * kWetLift * gw + crossFeedR) * m;
    const float sumR = (wR * kWetLift * gw + crossFeedL) * m + (pR + sR) * gd * (1.0f - m);
    const float outL = step(deEmphasisL, sumL);
    const float outR = step(deEmphasisR, sumR);
    crossFeedL = crossFeedHighPassL.process(outL);
    crossFeedR = crossFeedHighPassR.process(outR);
    out[0] = outL;
    out[1] = outR;
}

// The mix is taken as it comes, past 0..1 too (the curves read their ends there). It also scales
// the cross-feed: each output's high-passed last sample goes into the other side, one sample later,
// times the mix and through the de-emphasis, so the loop through both sides has the gain
// (mix x high-pass x de-emphasis)^2 with two samples' delay. Its phase turns real only at half the
// sample rate, where the high-pass passes at unity and the de-emphasis at its top gain
// 10^(-14.8/20), so at |mix| = 10^(14.8/20) = 5.49540874 a pole reaches the unit circle and past it
// the loop grows without bound, at any sample rate. The mix is held just inside, at 5.4954, a mend
// of the runaway: at the last floats under the point the filters' rounding keeps a ring at half the
// sample rate going for good once the input stops, and from 5.4954 down it dies away. An infinity
// is held the same way, so it sets the gains of its end of the curves and a mix the loop can
// carry. A NaN leaves the mix and both gains as they were (it would stay in the smoother).
void DimensionChorus::setMix(float value, bool immediate) {
    constexpr float kMixHold = dimensionchorus::kMixHold;
    if (std::isnan(value)) {
        return;
    }
    value = std::clamp(value, -kMixHold, kMixHold);
    mix.setTarget(value, immediate);
    if (value > 0.5f) {
        wetGain.setTarget(dbToGain(wetCurve.calc(2.0f * (value - 0.5f))));
        dryGain.setTarget(1.0f);
    } else if (value < 0.5f) {
        dryGain.setTarget(dbToGain(dryCurve.calc(1.0f - 2.0f * value)));
        wetGain.setTarget(1.0f);
    } else {
        wetGain.setTarget(1.0f);
        dryGain.setTarget(1.0f);
    }
}

void DimensionChorus::setMode(int index) {
    const int mode = index >= 0 && index < 10 ? index : 0;
    for (int b = 0; b < 4; ++b) {
        buttons[b] = kModeButtons[mode][b];
    }
    updateMode();
}

void DimensionChorus::updateMode() {
    std::size_t chosen = 0;
    for (std::size_t m = 0; m < 10; ++m) {
        if (std::equal(std::begin(kModeButtons[m]), std::end(kModeButtons[m]), std::begin(buttons))) {
            chosen = m;
            break;
        }
    }
    // fs times the mode's time, formed in double and rounded once to a float. Formed in float
    // (fs x ms x 0.001) it rounds three times and lands up to three float steps beside that.
    const double rate = static_cast<double>(sampleRate);
    maxDelay = static_cast<float>(rate * tables::kDimensionChorusMaxDelayMs[chosen] * 0.001);
    minDelay = static_cast<float>(rate * tables::kDimensionChorusMinDelayMs[chosen] * 0.001);
    lfo.setFreq(tables::kDimensionChorusRateHz[chosen]);
}

// A level whose gain 10^(dB/20) is no finite number (a NaN, +infinity, or a level above about
// 770 dB) is refused and the gain kept, as a NaN mix is: in the gain's smoother it would stay for
// good (a one-pole step from an infinite state never comes back), the side no number whatever level
// came after. -infinity dB is a gain of 0, a number like any other: it is taken.
void DimensionChorus::setDryGainDb(float db) {
    const float gain = dbToGain(db);
    if (std::isfinite(gain)) {
        dryGain.setTarget(gain);
    }
}

void DimensionChorus::setWetGainDb(float db) {
    const float gain = dbToGain(db);
    if (std::isfinite(gain)) {
        wetGain.setTarget(gain);
    }
}
