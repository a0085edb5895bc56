#include "reverb/Cirrostratus/CirrostratusCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "reverb/common/ReverbParts.h"
#include "tables/CirrostratusTables.h"
#include "tables/EndpointList.h"

CirrostratusCore::CirrostratusCore(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), dryGain(sampleRate / static_cast<float>(blockSize)),
      wetGain(sampleRate / static_cast<float>(blockSize)), mixTaper("t35", 0.5f),
      lowCutLeft(550.0f, sampleRate, blockSize), lowCutRight(550.0f, sampleRate, blockSize),
      core(sampleRate, 100.0f, 0.997f), gateLeft(sampleRate, 0.1f), gateRight(sampleRate, 0.1f),
      highCutLeft(22000.0f, sampleRate, blockSize), highCutRight(22000.0f, sampleRate, blockSize), decayTaper("t20r"),
      highCutTaper("t5r"), lowCutTaper("t20") {
    depthCurve.init(tables::endpoints(tables::kCirrostratusModDepthSamples));
    rateCurve.init(tables::endpoints(tables::kCirrostratusModRateHz));
    dampingFreqCurve.init(tables::endpoints(tables::kCirrostratusDampingHz));
    dampingGainCurve.init(tables::endpoints(tables::kCirrostratusDampingGainDb));
    core.setShelf(13000.0f, -3.0f);
    gateLeft.setHysteresisDb(20.0f);
    gateRight.setHysteresisDb(20.0f);
    setMix(1.0f, false);
    setDecay(0.67f);
    setModulation(0.25f);
    setDamping(0.0f);
    setGate(0.0f);
    setHighCut(0.0f);
    setLowCut(0.22f);
}

// The mix reaches its "t35" law as it comes: past 0..1 the far side's gain goes on below 0, a
// finite gain on the output. A value that is no finite number is refused (it would stay in the
// smoothers).
void CirrostratusCore::setMix(float value, bool immediate) {
    if (!std::isfinite(value)) {
        return;
    }
    float dry = 0.0f;
    float wet = 0.0f;
    mixTaper.calc(value, dry, wet);
    dryGain.setTarget(dry, immediate);
    wetGain.setTarget(wet, immediate);
}

// Held to 0..1 (a NaN is 0): past 1 the "t20r" law takes the network's feedback past 0.997 and on
// past 1, where the tail would grow without bound.
void CirrostratusCore::setDecay(float value) {
    const float t = decayTaper.calc(reverb_parts::unitKnob(value));
    core.setFeedback(0.1f + 0.897f * t);
    core.setSizeFactor(0.6f + 0.4f * t);
}

// Damping and modulation hand the knob to their breakpoint curves as it comes; a curve reads its
// table within the knob's travel, so a value past either end reads the end's point (a NaN the
// first).
void CirrostratusCore::setDamping(float value) {
    const float v = value;
    dampingHz = dampingFreqCurve.calc(v);
    dampingGainDb = dampingGainCurve.calc(v);
    core.setShelf(dampingHz, dampingGainDb);
}

void CirrostratusCore::setModulation(float value) {
    const float v = value;
    core.setDepthTarget(depthCurve.calc(v));
    lfoRateHz = rateCurve.calc(v);
    core.setLfoRate(lfoRateHz);
}

// The threshold goes on along 100 v - 100 dB past 1 (a gate that stays shut); below 0.01, and for a
// NaN, the gate stays open.
void CirrostratusCore::setGate(float value) {
    const float v = reverb_parts::orZero(value);
    const float threshold = v < 0.01f ? -std::numeric_limits<float>::infinity() : 100.0f * v - 100.0f;
    gateLeft.setThresholdDb(threshold);
    gateRight.setThresholdDb(threshold);
}

// The cuts go on along their laws past 0..1 (a NaN acts as 0). Where a law falls below 0 Hz the
// corner stays at 0 Hz (a one-pole there has its pole past 1 and grows without bound); where it
// has no finite value (the "t5r" logarithm of a negative number) the knob is refused.
void CirrostratusCore::setHighCut(float value) {
    const float hz = 22000.0f - 21950.0f * highCutTaper.calc(reverb_parts::orZero(value));
    if (!std::isfinite(hz)) {
        return;
    }
    highCutHz = std::max(hz, 0.0f);
    highCutLeft.setFreq(highCutHz);
    highCutRight.setFreq(highCutHz);
}

void CirrostratusCore::setLowCut(float value) {
    const float hz = 10.0f + 9990.0f * lowCutTaper.calc(reverb_parts::orZero(value));
    if (!std::isfinite(hz)) {
        return;
    }
    lowCutHz = std::max(hz, 0.0f);
    lowCutLeft.setFreq(lowCutHz);
    lowCutRight.setFreq(lowCutHz);
}

void CirrostratusCore::runReverb(const float* coreLeft, const float* coreRight, const float* inLeft,
                                 const float* inRight, float* outLeft, float* outRight) {
    const float dry = dryGain.process();
    const float w = wetGain.process() * 1.2f;
    for (int i = 0; i < blockSize; ++i) {
        const float l = coreLeft[i];
        const float r = coreRight[i];
        const diffusefdn::Frame z = core.process({l, r, l, r, l, r, l, r});
        const float reverbLeft = 0.25f * (z[0] + z[2] + z[4] + z[6]);
        const float reverbRight = 0.25f * (z[1] + z[3] + z[5] + z[7]);
        const float gatedLeft = gateLeft.process(inLeft[i], reverbLeft);
        const float gatedRight = gateRight.process(inRight[i], reverbRight);
        const float dryLeft = inLeft[i];
        const float dryRight = inRight[i];
        outLeft[i] = dry * dryLeft + lowCutLeft.process(highCutLeft.process(w * gatedLeft));
        outRight[i] = dry * dryRight + lowCutRight.process(highCutRight.process(w * gatedRight));
    }
}
