#include "reverb/BVSpring65/BVSpring65.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "reverb/common/ReverbParts.h"
#include "tables/TwoTankSpringConfigs.h"

namespace {

// The '65 voicing is the two-tank spring's record: its input scale, late comb share, input peaks,
// tanks and comb shelf.
BVSpringVoicing voicingOf(const tables::TwoTankSpringConfig& config) {
    BVSpringVoicing voicing{};
    voicing.inputScale = config.inputScale;
    voicing.lateCombGain = config.lateGain;
    for (std::size_t i = 0; i < voicing.eq.size(); ++i) {
        const tables::ReverbPeakSpec& peak = config.inputEq[i];
        voicing.eq[i] = {peak.gainDb, peak.freqHz, peak.q};
    }
    voicing.tank1SelfGain = config.tank1.selfGain;
    voicing.tank1LowpassHz = config.tank1.lowpassHz;
    voicing.tank1DelaySamples = config.tank1.delaySamples;
    voicing.tank2LowpassHz = config.tank2.lowpassHz;
    voicing.tank2DelaySamples = config.tank2.delaySamples;
    for (std::size_t i = 0; i < voicing.tank1AllpassMs.size(); ++i) {
        voicing.tank1AllpassMs[i] = config.tank1.allpasses[i].delayMs;
        voicing.tank2AllpassMs[i] = config.tank2.allpasses[i].delayMs;
    }
    voicing.combShelf = {config.shelf1.gainDcDb, config.shelf1.gainNyquistDb, config.shelf1.freqHz};
    return voicing;
}

constexpr float kToneSmoothingSec = 0.0032f;

} // namespace

BVSpring65::BVSpring65(int blockSize, float sampleRate)
    : BVSpringReverb(blockSize, sampleRate, voicingOf(tables::kTwoTankSpringConfig)),
      outShelf(reverb_parts::makeShelf(tables::kTwoTankSpringConfig.shelf2, sampleRate)),
      toneShelf(18.0f, 1800.0f, 0.5f, sampleRate),
      toneGain(0.0f, TimeConstantSec{kToneSmoothingSec}, sampleRate / static_cast<float>(blockSize)) {
    outMixL.setImmediate(getDryGain(), getWetGain());
    outMixR.setImmediate(getDryGain(), getWetGain());
    toneGain.setTarget(3.0f);
    // The unit's first Mix call sets the mixers; until then the dry signal leads.
    outMixL.setImmediate(1.0f, 0.707f);
    outMixR.setImmediate(1.0f, 0.707f);
}

void BVSpring65::shapeInput(float* /*buffer*/, int /*count*/) {}

void BVSpring65::shapeOutput(float* buffer, int count) {
    outShelf.process(buffer, buffer, 1.0f, count);
    toneShelf.process(buffer, buffer + count, buffer);
}

void BVSpring65::setTone(float value) {
    const float t = reverb_parts::unitKnob(value);
    toneGain.setTarget(30.0f * t - 12.0f);
}

void BVSpring65::setMixerTime(float seconds, float rate) {
    BVSpringReverb::setMixerTime(seconds, rate);
    outMixL.setImmediate(1.0f, 0.707f);
    outMixR.setImmediate(1.0f, 0.707f);
}
