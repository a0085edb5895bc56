#include "filter/MicroTronIV/MicroTronIV.h"

#include <algorithm>
#include <cmath>

#include "common/ControlValues.h"
#include "dsp4-math/OnePoleMath.h"
#include "tables/EndpointList.h"
#include "tables/EnvelopeFilterTables.h"

namespace {

using filtercontrols::finiteOrZero;

constexpr double kRiseTimeFactor = 2.2; // a 10-90 % rise takes 2.2 time constants
constexpr float kHighRange = 2.2f;
// The cutoff is taken as it comes below half the sample rate: the state-variable design holds up to
// the float just under it, however large tan(pi f / fs) grows there. The high range lifts the sweep
// to 7260 Hz (about 7860 Hz down), which at a low sample rate lies at or past half the rate, where
// the integrator gain turns infinite or negative and the filter blows up: such a cutoff is run at the
// largest float under half the rate. At 44.1 kHz nothing reaches the hold.
float largestCutoffHz(float sampleRate) {
    return std::nextafter(0.5f * sampleRate, 0.0f);
}

// Formed in double and rounded once: in float the difference from 1 keeps only the exponential's
// last few bits, which left the coefficients up to thousands of float steps off their value.
float followerCoefficient(double seconds, float sampleRate) {
    return onepole::oneMinusExp(1.0 / (seconds / kRiseTimeFactor * static_cast<double>(sampleRate)));
}

} // namespace

MicroTronIV::MicroTronIV(std::int32_t blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), gainSmoother(SmoothedValue::kDefaultCutoffHz, sampleRate),
      levelSmoother(SmoothedValue::kDefaultCutoffHz, sampleRate), lowPass(0.0f, 15000.0f, 0.707f, sampleRate),
      highPass(0.0f, 15000.0f, 0.707f, sampleRate), bandPass(0.0f, 15000.0f, 0.707f, sampleRate),
      upCurve(tables::kMicroTronIVUpRows, tables::kMicroTronIVUpBreakpoints, 1.0f, 0.0f, 3.0f),
      downCurve(tables::kMicroTronIVDownRows, tables::kMicroTronIVDownBreakpoints, 1.0f, downCurveLow, downCurveHigh),
      peakTaperPoints(tables::endpoints(tables::kMicroTronIVPeakTaper)),
      envelopeCompressor(blockSize, sampleRate, 0.001f, 0.001f, -40.0f, -4.0f, 0.0f), gainTaper("t30"),
      maxCutoffHz(largestCutoffHz(sampleRate)) {
    setTimes(0.05, 0.5);
    peakTaper.init(peakTaperPoints);
    envelopeCompressor.setAttackTime(0.0001f);
    envelopeCompressor.setReleaseTime(0.25f);
    envelopeCompressor.setRatioDB(-4.0f);
    envelopeCompressor.setThreshDB(-44.0f);
    envelopeCompressor.setKneeWidthDB(0.0f);
    envelopeCompressor.setDryWet(1.0f, true);
    envelopeCompressor.setMakeupGainDB(0.0f, true);
    setPeak(0.5f);
    setGain(0.5f, true);
}

void MicroTronIV::setTimes(double attackSec, double releaseSec) {
    attackCoefficient = followerCoefficient(attackSec, sampleRate);
    releaseCoefficient = followerCoefficient(releaseSec, sampleRate);
}

void MicroTronIV::setGain(float x, bool immediate) {
    // The filter's tapered knobs work within their travel: a position outside 0..1 is taken to the
    // nearer end, as the peak's piecewise taper does by itself. The "t30" taper would take it to its
    // formula unchanged, so the knob is held to 0..1 before it and the gain stays within 6.3..109.2.
    // This is the control's range, not a guard: past it nothing breaks until the exponential
    // overflows from a knob of about 50.4 (an infinite gain times a silent envelope gives NaN).
    const float gain = (gainTaper.calc(std::clamp(finiteOrZero(x), 0.0f, 1.0f)) * 122.5f + 7.5f) * 0.84f;
    gainSmoother.setTarget(gain, immediate);
}

void MicroTronIV::setLevel(float x, bool immediate) {
    const float db = 60.0f * finiteOrZero(x) - 60.0f;
    if (!filtercontrols::isFiniteLevelDb(db)) {
        return; // a gain that is no finite number; the level is kept (-infinity dB, a gain of 0, is taken)
    }
    levelSmoother.setTarget(std::pow(10.0f, db / 20.0f), immediate);
}

// The make-up is no taper's: it takes the peak as it comes (1.68 at 2, 0.66 at -1, 341 at 1000), a
// NaN as 0. Only a make-up that is no finite number (an infinite peak, or one past about 1e38 where
// the law overflows) keeps the last one: an infinite make-up times a silent filter output would send
// out NaN. The Q's piecewise taper holds the knob to 0..1 itself.
void MicroTronIV::setPeak(float x) {
    const float makeup = 1.0f + 0.34f * finiteOrZero(x);
    if (std::isfinite(makeup)) {
        peakMakeup = makeup;
    }
    const float q = peakTaper.calc(finiteOrZero(x)) * 19.1f + 1.9f;
    lowPass.setQ(q);
    highPass.setQ(q);
    bandPass.setQ(q);
}

void MicroTronIV::setLpHpBp(int mode) {
    if (mode < 0 || mode > 2) {
        return;
    }
    lowPassOn = mode == 0;
    highPassOn = mode == 1;
    bandPassOn = mode == 2;
}

void MicroTronIV::setUpDown(bool isDown) {
    down = isDown;
    if (down) {
        setTimes(0.852, 0.13);
    } else {
        setTimes(0.05, 0.5);
    }
}

float MicroTronIV::process(float x) {
    currentGain = gainSmoother.process();
    currentLevel = levelSmoother.process();
    const float gain = currentGain;
    const float level = currentLevel;
    const float magnitude = std::fabs(x);
    envelope += (magnitude - envelope) * (magnitude > envelope ? attackCoefficient : releaseCoefficient);
    float hz;
    if (down) {
        const float compressed = envelope * envelopeCompressor.process(envelope, gain);
        const float curve = downCurve.calc(compressed) * (highRange ? kHighRange : 1.0f);
        hz = (curve - 780.0f) * 2900.0f / 2520.0f + 400.0f;
    } else {
        hz = upCurve.calc(gain * envelope) * (highRange ? kHighRange : 1.0f);
    }
    const float cutoffHz = std::min(hz, maxCutoffHz);
    float y = 0.0f;
    if (highPassOn) {
        highPass.setFreq(cutoffHz);
        y = highPass.processSample(x);
    } else if (bandPassOn) {
        bandPass.setFreq(cutoffHz);
        y = bandPass.processSample(x);
    } else {
        lowPass.setFreq(cutoffHz);
        y = lowPass.processSample(x);
    }
    return y * peakMakeup * level;
}
