#include "reverb/BVSpring65/BVSpring65.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp4-math/BiQuadSeries.h"
#include "reverb/common/ReverbParts.h"
#include "tables/TwoTankSpringConfigs.h"

namespace {

// The '65 is voiced by the two-tank spring's record: its input scale, tank and mixer gains, input
// peaks, tanks, combs, diffusers and the two shelves.
const tables::TwoTankSpringConfig& kConfig = tables::kTwoTankSpringConfig;

constexpr float kToneSmoothingSec = 0.0032f;

BqPeak2 peak(const tables::ReverbPeakSpec& section, float sampleRate) {
    return BqPeak2(section.gainDb, section.freqHz, section.q, sampleRate);
}

// The work buffers hold one block; a block size below 1 gives empty ones (a negative size taken as
// an unsigned count would ask for an allocation far past any memory).
std::size_t bufferSize(int blockSize) {
    return static_cast<std::size_t>(std::max(blockSize, 0));
}

// The tone gain steps once per block, at sampleRate/blockSize; a block size below 1 is taken as 1,
// since 0 would give an infinite rate and a negative size a negative one, whose gain runs away.
float blockRate(int blockSize, float sampleRate) {
    return sampleRate / static_cast<float>(std::max(blockSize, 1));
}

} // namespace

float BVSpring65::getCombInputGain() {
    return kConfig.combInGain;
}

BVSpring65::BVSpring65(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), inputScale(kConfig.inputScale),
      tank1SelfGain(kConfig.tank1.selfGain), tank1To2Gain(kConfig.tank1.crossGain),
      tank2SelfGain(kConfig.tank2.selfGain), crossFeed(kConfig.tank2.crossGain),
      tankDelay1(kConfig.tank1.delaySamples), tankDelay2(kConfig.tank2.delaySamples),
      eq1(peak(kConfig.inputEq[0], sampleRate)), eq2(peak(kConfig.inputEq[1], sampleRate)),
      eq3(peak(kConfig.inputEq[2], sampleRate)), eq4(peak(kConfig.inputEq[3], sampleRate)),
      cascade1(*kConfig.tank1.sections), cascade2(*kConfig.tank2.sections),
      tankLowpass1(kConfig.tank1.lowpassHz, sampleRate), tankLowpass2(kConfig.tank2.lowpassHz, sampleRate),
      tankAllpass1(reverb_parts::makeAllpasses(kConfig.tank1.allpasses, sampleRate)),
      tankAllpass2(reverb_parts::makeAllpasses(kConfig.tank2.allpasses, sampleRate)),
      combs(reverb_parts::makeDampedCombs(kConfig.combs, sampleRate)),
      combAllpass(reverb_parts::makeAllpasses(kConfig.allpasses, sampleRate)),
      combShelf(reverb_parts::makeShelf(kConfig.shelf1, sampleRate)),
      outShelf(reverb_parts::makeShelf(kConfig.shelf2, sampleRate)), toneShelf(18.0f, 1800.0f, 0.5f, sampleRate),
      mixTaper("t20"), toneGain(0.0f, TimeConstantSec{kToneSmoothingSec}, blockRate(blockSize, sampleRate)),
      eqBuf(bufferSize(blockSize), 0.0f), inBuf(eqBuf), tank1Out(eqBuf), tank2Out(eqBuf),
      tankBuf(eqBuf), lateBuf(eqBuf), combIn(eqBuf), dryL(eqBuf), dryR(eqBuf) {
    dryGain = mixLaw(0.5f);
    wetGain = dryGain;
    outMixL.setImmediate(dryGain, wetGain);
    outMixR.setImmediate(dryGain, wetGain);
    toneGain.setTarget(3.0f);
    // The mixer time also stands the dry and wet mixers at once at (1, 0.707): the unit's first Mix
    // call sets them; until then the dry signal leads.
    setMixerTime(kConfig.smoothingSec, sampleRate);
    tankDelay1.clear();
    tankDelay2.clear();
}

BVSpring65::MixGains BVSpring65::mixGains(float value) const {
    const float m = reverb_parts::unitKnob(value);
    return {mixLaw(1.0f - m), mixLaw(m)};
}

void BVSpring65::setMixerTime(float seconds, float rate) {
    pairA.setImmediate(kConfig.tank1Gain, kConfig.tank2Gain);
    pairB.setImmediate(kConfig.tankMixGain, kConfig.lateGain);
    outMixL.setImmediate(1.0f, 0.707f);
    outMixR.setImmediate(1.0f, 0.707f);
    for (SmoothedPair* pair : {&pairA, &pairB, &outMixL, &outMixR}) {
        pair->setTime(seconds, rate);
    }
}

void BVSpring65::setMix(float value, bool immediate) {
    const MixGains gains = mixGains(value);
    wetGain = gains.wet;
    dryGain = gains.dry;
    for (SmoothedPair* pair : {&outMixL, &outMixR}) {
        if (immediate) {
            pair->setImmediate(dryGain, wetGain);
        } else {
            pair->setTargets(dryGain, wetGain);
        }
    }
}

void BVSpring65::setTone(float value) {
    const float t = reverb_parts::unitKnob(value);
    toneGain.setTarget(30.0f * t - 12.0f);
}

void BVSpring65::process(float* inL, float* inR, float* outL, float* outR) {
    // A block size below 1 runs no samples (its buffers are empty).
    const int n = std::max(blockSize, 0);
    toneShelf.setGain(toneGain.process());
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        dryL[k] = inL[i];
        dryR[k] = inR[i];
        inBuf[k] = (inL[i] + inR[i]) * inputScale;
    }
    // The four sections in series, side by side in skewed lanes (the same bits as in turn).
    std::copy(inBuf.data(), inBuf.data() + n, eqBuf.data());
    processBiQuadSeries<4>({&eq1, &eq2, &eq3, &eq4}, eqBuf.data(), n);
    for (std::size_t k = 0; k < eqBuf.size(); ++k) {
        combIn[k] = kConfig.combInGain * eqBuf[k];
        inBuf[k] = eqBuf[k] + tank1SelfGain * tank1Out[k] + crossFeed * tank2Out[k];
    }
    cascade1.process(inBuf.data(), inBuf.data() + n, tankBuf.data());
    reverb_parts::runChainRuns(tankAllpass1, tankBuf.data(), n);
    for (int k = 0; k < n; ++k) {
        tankBuf[static_cast<std::size_t>(k)] = tankDelay1.process(tankBuf[static_cast<std::size_t>(k)]);
    }
    tankLowpass1.processBlock(tankBuf.data(), tankBuf.data() + n, tank1Out.data());
    for (std::size_t k = 0; k < inBuf.size(); ++k) {
        inBuf[k] = tank2SelfGain * tank2Out[k] + tank1To2Gain * tank1Out[k];
    }
    cascade2.process(inBuf.data(), inBuf.data() + n, tankBuf.data());
    reverb_parts::runChainRuns(tankAllpass2, tankBuf.data(), n);
    for (int k = 0; k < n; ++k) {
        tankBuf[static_cast<std::size_t>(k)] = tankDelay2.process(tankBuf[static_cast<std::size_t>(k)]);
    }
    tankLowpass2.processBlock(tankBuf.data(), tankBuf.data() + n, tank2Out.data());
    combs.process(combIn.data(), combIn.data() + n, lateBuf.data());
    reverb_parts::runChainRuns(combAllpass, lateBuf.data(), n);
    combShelf.process(lateBuf.data(), lateBuf.data() + n, lateBuf.data(), 1.0f);
    pairA.mix(tank1Out.data(), tank1Out.data() + n, tank2Out.data(), tankBuf.data());
    pairB.mix(tankBuf.data(), tankBuf.data() + n, lateBuf.data(), lateBuf.data());
    outShelf.process(lateBuf.data(), lateBuf.data() + n, lateBuf.data(), 1.0f);
    toneShelf.process(lateBuf.data(), lateBuf.data() + n, lateBuf.data());
    outMixL.mix(dryL.data(), dryL.data() + n, lateBuf.data(), outL);
    outMixR.mix(dryR.data(), dryR.data() + n, lateBuf.data(), outR);
}
