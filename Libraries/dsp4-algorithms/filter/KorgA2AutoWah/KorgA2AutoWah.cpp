#include "filter/KorgA2AutoWah/KorgA2AutoWah.h"

#include <algorithm>
#include <cmath>

#include "common/ControlValues.h"
#include "tables/EndpointList.h"
#include "tables/EnvelopeFilterTables.h"

namespace {

using filtercontrols::finiteOrZero;

constexpr float kSweepBottomHz = 140.0f;
constexpr float kSweepSpanHz = 2110.0f; // the sweep curve's fall, 2250 Hz to 140 Hz
constexpr float kOneStepUnder = 0x1.fffffep-1f; // 1 - 2^-24, the largest float under 1

// A bell is tuned as it comes below half the sample rate: the state-variable design holds up to the
// float just under it. At half the rate and past it tan(pi f / fs) turns infinite or negative and the
// bell blows up, so such a centre (the 17.8 kHz bell below 35.6 kHz, the Fc knob's top at a very low
// rate) runs at the largest float under half the rate. At 44.1 kHz nothing reaches the hold.
//
// It is formed each sample as half the rate times 1 - 2^-24: that product rounds to the float one step
// under half the rate, the bits std::nextafter(0.5 fs, 0) gives, for every finite rate from 1e-37 Hz (and
// 0 for a rate of 0), at a multiply rather than a library call (which would add 9 % to a sample).
float largestBellHz(float sampleRate) {
    return 0.5f * sampleRate * kOneStepUnder;
}

} // namespace

KorgA2AutoWah::KorgA2AutoWah(std::int32_t blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), outputHighPass(23.0f, sampleRate, blockSize),
      mainBell(0.0f, 2250.0f, 0.707f, sampleRate),
      highBell(13.0f, std::min(17800.0f, largestBellHz(sampleRate)), 0.707f, sampleRate),
      sweepCurve(tables::kKorgA2SweepRows, tables::kKorgA2SweepBreakpoints, 1.0f, 0.0f, 0.55f),
      follower(0.1f, 0.1f, sampleRate), detectorSmoother(20.0f, sampleRate, blockSize),
      compressor(blockSize, sampleRate) {
    sensitivityGainTaper.init(tables::endpoints(tables::kKorgA2SensitivityGainTaper));
    fcHzTaper.init(tables::endpoints(tables::kKorgA2FcHzTaper));
    fcGainTaper.init(tables::endpoints(tables::kKorgA2FcGainTaper));
    outputLevelTaper.init(tables::endpoints(tables::kKorgA2OutputLevelTaper));
    highBellGainTaper.init(tables::endpoints(tables::kKorgA2HighBellGainDbTaper));
    mainBellGainTaper.init(tables::endpoints(tables::kKorgA2MainBellGainDbTaper));
    mainBellQTaper.init(tables::endpoints(tables::kKorgA2MainBellQTaper));
    attackSecTaper.init(tables::endpoints(tables::kKorgA2AttackSecTaper));
    releaseExtensionTaper.init(tables::endpoints(tables::kKorgA2ReleaseExtensionSecTaper));
    attackShapingTaper.init(tables::endpoints(tables::kKorgA2AttackShapingTaper));
    releaseSecTaper.init(tables::endpoints(tables::kKorgA2ReleaseSecTaper));
    mainBell.setAllParameters(20.0f, 2250.0f, 1.5f);
    compressor.setThreshold(-20.0f);
    compressor.setRatio(10.0f);
    compressor.setKnee(0.0f);
    compressor.setAttack(0.001f);
    compressor.setRelease(0.001f);
}

void KorgA2AutoWah::setSensitivity(float x) {
    sensitivityGain = sensitivityGainTaper.calc(finiteOrZero(x));
}

void KorgA2AutoWah::setFc(float x) {
    fcHz = fcHzTaper.calc(finiteOrZero(x));
    fcGain = fcGainTaper.calc(finiteOrZero(x));
}

void KorgA2AutoWah::setResonance(float x) {
    const float k = finiteOrZero(x);
    outputLevel = outputLevelTaper.calc(k);
    highBell.setGainDB(highBellGainTaper.calc(k));
    mainBell.setGainDB(mainBellGainTaper.calc(k));
    mainBell.setQ(mainBellQTaper.calc(k));
}

void KorgA2AutoWah::setAttack(float x) {
    attackKnob = finiteOrZero(x);
    follower.setAttack(attackSecTaper.calc(attackShapingTaper.calc(attackKnob)), sampleRate);
    releaseExtensionSec = releaseExtensionTaper.calc(attackKnob);
    applyReleaseTime();
}

void KorgA2AutoWah::setRelease(float x) {
    releaseKnob = finiteOrZero(x);
    applyReleaseTime();
}

void KorgA2AutoWah::applyReleaseTime() {
    follower.setRelease(releaseSecTaper.calc(releaseKnob) + releaseExtensionSec, sampleRate);
}

float KorgA2AutoWah::process(float x) {
    const float compressed = compressor.process(x);
    const float detected = 2.0f * detectorSmoother.process(std::fabs(compressed));
    const float envelope = follower.process(detected);
    const float sweep = sweepCurve.calc(fcGain * sensitivityGain * envelope);
    mainBell.setFreq(
        std::min(kSweepBottomHz + (fcHz - kSweepBottomHz) * (sweep - kSweepBottomHz) / kSweepSpanHz, largestBellHz(sampleRate)));
    float y;
    mainBell.process(&x, &x + 1, &y);
    highBell.process(&y, &y + 1, &y);
    return outputHighPass.process(y) * outputLevel;
}
