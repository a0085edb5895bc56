/*
 * Runs a mono spring network one block at a time and mixes its result with each dry side. The
 * summed input is shaped, equalised and split: one branch enters two tanks in turn, the other
 * feeds the combs directly. Each tank's last output block stays in a member buffer and becomes
 * feedback on the next call, so the order of steps in a block sets the loop timing. Two gain pairs
 * then join tanks and combs before the variant's output stage. The constructor loads the comb
 * table and fixed gains, and later setter calls replace gains without touching the stored sound.
 */
#include "reverb/common/BVSpringReverb.h"

#include <algorithm>
#include <cmath>

#include "dsp4-math/BiQuadSeries.h"
#include "reverb/common/ReverbParts.h"
#include "tables/ReverbRecords.h"

namespace {

constexpr float kPairTankGain = 0.707f;
constexpr float kPairTanksGain = 0.999f;
constexpr float kMixerTimeSec = 0.02f;
constexpr float kCombInputGain = 0.707f;
constexpr float kTank1To2Gain = 0.99f;
constexpr float kTank2SelfGain = 0.04f;
constexpr float kTankAllpassInputGain = -0.15f;
constexpr float kTankAllpassFeedbackGain = 0.15f;

// Input and feedback gains are equal in size and opposite in sign, the pairing an all-pass needs
// to smear echoes in time without colouring them. Change both together.
AllpassDiffuserChain tankDiffusers(const std::array<float, 3>& ms, float sampleRate) {
    const AllpassDiffuserChain::Element elements[3] = {{ms[0], kTankAllpassInputGain, kTankAllpassFeedbackGain},
                                                       {ms[1], kTankAllpassInputGain, kTankAllpassFeedbackGain},
                                                       {ms[2], kTankAllpassInputGain, kTankAllpassFeedbackGain}};
    return AllpassDiffuserChain(elements, 3, sampleRate);
}

BqPeak2 peak(const std::array<float, 3>& section, float sampleRate) {
    return BqPeak2(section[0], section[1], section[2], sampleRate);
}

} // namespace

// Work buffers are copies of eqBuf, so eqBuf must stay declared before them: members initialise in
// declaration order. Their zeros also make the first block's tank feedback silent.
BVSpringReverb::BVSpringReverb(int blockSize, float sampleRate, const BVSpringVoicing& voicing)
    : blockSize(blockSize), sampleRate(sampleRate), combs(static_cast<int>(tables::kSpringCombs.size()), sampleRate),
      voicing(voicing), tankDelay1(voicing.tank1DelaySamples),
      tankDelay2(voicing.tank2DelaySamples), eq{peak(voicing.eq[0], sampleRate), peak(voicing.eq[1], sampleRate),
                                                peak(voicing.eq[2], sampleRate), peak(voicing.eq[3], sampleRate)},
      cascade1(tables::kTwoTankSpringTank1Sections), cascade2(tables::kTwoTankSpringTank2Sections),
      tankLowpass1(voicing.tank1LowpassHz, sampleRate), tankLowpass2(voicing.tank2LowpassHz, sampleRate),
      tankAllpass1(tankDiffusers(voicing.tank1AllpassMs, sampleRate)),
      tankAllpass2(tankDiffusers(voicing.tank2AllpassMs, sampleRate)),
      combAllpass(reverb_parts::makeAllpasses(tables::kReverbLeftAllpasses, sampleRate)),
      combShelf(voicing.combShelf[0], voicing.combShelf[1], voicing.combShelf[2], sampleRate), mixTaper("t20"),
      eqBuf(static_cast<std::size_t>(blockSize), 0.0f), inBuf(eqBuf), tank1Out(eqBuf), tank2Out(eqBuf), tankBuf(eqBuf),
      lateBuf(eqBuf), combIn(eqBuf), dryL(eqBuf), dryR(eqBuf) {
    for (int c = 0; c < combs.size(); ++c) {
        const tables::ReverbDelayTriple& comb = tables::kSpringCombs[static_cast<std::size_t>(c)];
        // The cast drops the fraction: 30.5 ms at 44100 Hz is 1345.05, giving 1345 samples.
        combs.resize(c, static_cast<int>(comb.delayMs * 0.001f * sampleRate));
        combs.setDamping(c, comb.first);
        combs.setGain(c, comb.second);
    }
    setMixerTime(kMixerTimeSec, sampleRate);
    dryGain = mixGain(0.5f);
    wetGain = dryGain;
    tankDelay1.clear();
    tankDelay2.clear();
}

// Replaces the separate gains loaded from the comb table with one shared value; comb lengths and
// damping stay as built.
void BVSpringReverb::setCombFeedback(float gain) {
    for (int c = 0; c < combs.size(); ++c) {
        combs.setGain(c, gain);
    }
}

BVSpringReverb::MixGains BVSpringReverb::mixGains(float value) const {
    const float m = reverb_parts::unitKnob(value);
    return {mixGain(1.0f - m), mixGain(m)};
}

void BVSpringReverb::setMixerTime(float seconds, float rate) {
    pairA.setImmediate(kPairTankGain, kPairTankGain);
    pairB.setImmediate(kPairTanksGain, voicing.lateCombGain);
    for (SmoothedPair* pair : {&pairA, &pairB, &outMixL, &outMixR}) {
        pair->setTime(seconds, rate);
    }
}

// At 0.25 the dry gain is 1, because 0.75 is past 0.52, and the wet gain is the taper at 0.25 /
// 0.52, about 0.48. The stored gains are the targets, so during a glide the getters run ahead of
// what is heard.
void BVSpringReverb::setMix(float value, bool immediate) {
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

// The four pointers must each cover blockSize samples, as no count is passed.
void BVSpringReverb::process(float* inL, float* inR, float* outL, float* outR) {
    const int n = blockSize;
    beginBlock();
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // The inputs are read only in this loop, so the outputs may share their memory.
        dryL[k] = inL[i];
        dryR[k] = inR[i];
        inBuf[k] = (inL[i] + inR[i]) * voicing.inputScale;
    }
    shapeInput(inBuf.data(), n);
    // The four sections in series, side by side in skewed lanes (the same as in turn).
    std::copy(inBuf.data(), inBuf.data() + n, eqBuf.data());
    processBiQuadSeries<4>({&eq[0], &eq[1], &eq[2], &eq[3]}, eqBuf.data(), n);
    for (std::size_t k = 0; k < eqBuf.size(); ++k) {
        combIn[k] = kCombInputGain * eqBuf[k];
        // Both tank buffers still hold the previous block here, so this sum must come before
        // either low-pass overwrites them. The combs take the equalised signal without this
        // feedback.
        inBuf[k] = eqBuf[k] + voicing.tank1SelfGain * tank1Out[k] + crossFeed * tank2Out[k];
    }
    cascade1.process(inBuf.data(), inBuf.data() + n, tankBuf.data());
    reverb_parts::runChainRuns(tankAllpass1, tankBuf.data(), n);
    tankDelay1.process(tankBuf.data(), n);
    tankLowpass1.processBlock(tankBuf.data(), tankBuf.data() + n, tank1Out.data());
    for (std::size_t k = 0; k < inBuf.size(); ++k) {
        // Tank 1's output is already this block's, while tank 2's own is still the last one's.
        // Only the path back into tank 1 and the self feeds wait a block.
        inBuf[k] = kTank2SelfGain * tank2Out[k] + kTank1To2Gain * tank1Out[k];
    }
    cascade2.process(inBuf.data(), inBuf.data() + n, tankBuf.data());
    reverb_parts::runChainRuns(tankAllpass2, tankBuf.data(), n);
    tankDelay2.process(tankBuf.data(), n);
    tankLowpass2.processBlock(tankBuf.data(), tankBuf.data() + n, tank2Out.data());
    combs.process(combIn.data(), combIn.data() + n, lateBuf.data());
    reverb_parts::runChainRuns(combAllpass, lateBuf.data(), n);
    combShelf.process(lateBuf.data(), lateBuf.data(), 1.0f, n);
    // tankBuf is free again once tank 2 has finished, so it carries the sum of both tanks into the
    // next mixer.
    pairA.process(tank1Out.data(), tank1Out.data() + n, tank2Out.data(), tankBuf.data());
    pairB.process(tankBuf.data(), tankBuf.data() + n, lateBuf.data(), lateBuf.data());
    shapeOutput(lateBuf.data(), n);
    // Both sides get the same late signal; any stereo difference comes from the dry inputs.
    outMixL.process(dryL.data(), dryL.data() + n, lateBuf.data(), outL);
    outMixR.process(dryR.data(), dryR.data() + n, lateBuf.data(), outR);
}
