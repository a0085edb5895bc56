#include "reverb/BVSpring63/BVSpring63.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp4-math/BiQuadSeries.h"
#include "reverb/common/ReverbParts.h"
#include "tables/ReverbRecords.h"

namespace {

constexpr float kPairTankGain = 0.707f;
constexpr float kPairTanksGain = 0.999f;
constexpr float kPairCombGain = 0.066f;
constexpr float kMixerTimeSec = 0.02f;
constexpr float kCombInputGain = 0.707f;
constexpr float kTankAllpassInputGain = -0.15f;
constexpr float kTankAllpassFeedbackGain = 0.15f;

AllpassDiffuserChain tankDiffusers(float ms0, float ms1, float ms2, float sampleRate) {
    const AllpassDiffuserChain::Element elements[3] = {{ms0, kTankAllpassInputGain, kTankAllpassFeedbackGain},
                                                       {ms1, kTankAllpassInputGain, kTankAllpassFeedbackGain},
                                                       {ms2, kTankAllpassInputGain, kTankAllpassFeedbackGain}};
    return AllpassDiffuserChain(elements, 3, sampleRate);
}

// The work buffers hold one block; a block size below 1 gives empty ones (a negative size taken as
// an unsigned count would ask for an allocation far past any memory).
std::size_t bufferSize(int blockSize) {
    return static_cast<std::size_t>(std::max(blockSize, 0));
}

} // namespace

float BVSpring63::getCombInputGain() {
    return kCombInputGain;
}

BVSpring63::BVSpring63(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), inputScale(0.35f), tank1SelfGain(0.04f), tank1To2Gain(0.99f),
      tank2SelfGain(0.04f), crossFeed(0.54f), driveGain(1.2f), driveMakeup(1.35f / 1.2f), tankDelay1(1061),
      tankDelay2(1317), eq1(0.5f, 2500.0f, 0.5f, sampleRate), eq2(-5.0f, 3100.0f, 4.5f, sampleRate),
      eq3(-3.0f, 3750.0f, 4.5f, sampleRate), eq4(4.0f, 4550.0f, 2.8f, sampleRate),
      cascade1(tables::kTwoTankSpringTank1Sections), cascade2(tables::kTwoTankSpringTank2Sections),
      tankLowpass1(5200.0f, sampleRate), tankLowpass2(5100.0f, sampleRate),
      tankAllpass1(tankDiffusers(1.4f, 2.1f, 7.1f, sampleRate)),
      tankAllpass2(tankDiffusers(0.9f, 3.7f, 6.7f, sampleRate)),
      combs(static_cast<int>(tables::kSpringCombs.size()), sampleRate),
      combAllpass(reverb_parts::makeAllpasses(tables::kReverbLeftAllpasses, sampleRate)),
      combShelf(-10.0f, 0.0f, 800.0f, sampleRate), lowShelf(-15.0f, 320.0f, 0.4f, sampleRate),
      tone(500.0f, sampleRate), mixTaper("t20"), eqBuf(bufferSize(blockSize), 0.0f), inBuf(eqBuf),
      tank1Out(eqBuf), tank2Out(eqBuf), tankBuf(eqBuf), lateBuf(eqBuf), combIn(eqBuf), dryL(eqBuf), dryR(eqBuf) {
    for (int c = 0; c < combs.size(); ++c) {
        const tables::ReverbDelayTriple& comb = tables::kSpringCombs[static_cast<std::size_t>(c)];
        combs.resize(c, static_cast<int>(comb.delayMs * 0.001f * sampleRate));
        combs.setDamping(c, comb.first);
        combs.setGain(c, comb.second);
    }
    setMixerTime(kMixerTimeSec, sampleRate);
    dryGain = mixLaw(0.5f);
    wetGain = dryGain;
    outMixL.setTargets(dryGain, wetGain);
    outMixR.setTargets(dryGain, wetGain);
    tankDelay1.clear();
    tankDelay2.clear();
}

namespace {

// scale x u (u^6 + 378 u^4 + 17325 u^2 + 135135) / (28 u^6 + 3150 u^4 + 62370 u^2 + 135135),
// taken left to right: the saturator scales by its make-up before the ratio (scale 1 gives the
// bare curve).
float scaledDriveCurve(float scale, float u) {
    if (std::fabs(u) > 1e5f) {
        // The same ratio over u^6, whose powers would otherwise overflow to inf / inf.
        const float r2 = 1.0f / (u * u);
        const float r4 = r2 * r2;
        const float r6 = r4 * r2;
        return scale * u * (1.0f + 378.0f * r2 + 17325.0f * r4 + 135135.0f * r6) /
               (28.0f + 3150.0f * r2 + 62370.0f * r4 + 135135.0f * r6);
    }
    const float u2 = u * u;
    const float u4 = u2 * u2;
    const float u6 = u4 * u2;
    return scale * u * (u6 + 378.0f * u4 + 17325.0f * u2 + 135135.0f) /
           (28.0f * u6 + 3150.0f * u4 + 62370.0f * u2 + 135135.0f);
}

} // namespace

float BVSpring63::driveCurve(float u) {
    return scaledDriveCurve(1.0f, u);
}

void BVSpring63::applyDrive(float* buffer, int count) const {
    for (int i = 0; i < count; ++i) {
        buffer[i] = scaledDriveCurve(driveMakeup, buffer[i] * driveGain);
    }
}

void BVSpring63::setCombFeedback(float gain) {
    for (int c = 0; c < combs.size(); ++c) {
        combs.setGain(c, gain);
    }
}

BVSpring63::MixGains BVSpring63::mixGains(float value) const {
    const float m = reverb_parts::unitKnob(value);
    return {mixLaw(1.0f - m), mixLaw(m)};
}

void BVSpring63::setMixerTime(float seconds, float rate) {
    pairA.setImmediate(kPairTankGain, kPairTankGain);
    pairB.setImmediate(kPairTanksGain, kPairCombGain);
    for (SmoothedPair* pair : {&pairA, &pairB, &outMixL, &outMixR}) {
        pair->setTime(seconds, rate);
    }
}

void BVSpring63::setMix(float value, bool immediate) {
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

void BVSpring63::setDwell(float value) {
    const float d = reverb_parts::unitKnob(value);
    dwellKnob = d;
    dwellApplied = d;
    driveGain = 1.2f + 10.8f * d;
    driveMakeup = 1.35f / driveGain;
    setCombFeedback(0.89f + 0.05f * d);
    crossFeed = 0.48f + 0.23f * d;
}

void BVSpring63::applyDwell(float value) {
    // A NaN dwell passes the hold below and would leave the cross-feed, and with it the tanks, NaN
    // for good: it is refused. An infinite one is taken as it comes: the comb feedback holds it as
    // Dwell does, and the cross-feed's hold below stops it at the edge of the runaway.
    if (std::isnan(value)) {
        return;
    }
    dwellApplied = value;
    setCombFeedback(0.89f + 0.05f * reverb_parts::unitKnob(value));
    // Tank 2 returns into tank 1 through 0.99 with self feeds of 0.04, each tank passing up to
    // 1.0815 at DC: past a cross-feed of about 0.789 (a value of about 1.34) the tanks' loop gain
    // passes 1 and the reverb grows without bound. The law itself sets no bound; holding it there,
    // either way, is a mend of that runaway (the knob's own range, 0..1, never reaches it).
    const float stageGain = spring_tank::largestAllpassGain(kTankAllpassInputGain, kTankAllpassFeedbackGain);
    const float tankGain = stageGain * stageGain * stageGain;
    const float largest =
        spring_tank::largestCrossFeed(tankGain, tankGain, tank1SelfGain, tank2SelfGain, tank1To2Gain);
    crossFeed = std::clamp(0.48f + 0.23f * value, -largest, largest);
}

void BVSpring63::setDrive(float value) {
    const float drive = 1.2f + 10.8f * value;
    // A drive of 0 has no make-up (1.35 / 0), and a non-finite one would silence the tanks for good.
    if (!std::isfinite(drive) || drive == 0.0f) {
        return;
    }
    driveGain = drive;
    driveMakeup = 1.35f / drive;
}

void BVSpring63::setTone(float value) {
    toneKnob = reverb_parts::unitKnob(value);
    tone.setFreqFast(500.0f + 5500.0f * toneKnob);
}

void BVSpring63::setDamping(float hz) {
    const float limited = std::isnan(hz) ? 3585.0f : std::clamp(hz, 3585.0f, 8450.0f);
    for (int c = 0; c < combs.size(); ++c) {
        combs.setDamping(c, limited);
    }
}

void BVSpring63::setDiffuse(float value) {
    setCombFeedback(0.89f + 0.03f * reverb_parts::unitKnob(value));
}

void BVSpring63::process(float* inL, float* inR, float* outL, float* outR) {
    // A block size below 1 runs no samples (its buffers are empty).
    const int n = std::max(blockSize, 0);
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        dryL[k] = inL[i];
        dryR[k] = inR[i];
        inBuf[k] = (inL[i] + inR[i]) * inputScale;
    }
    applyDrive(inBuf.data(), n);
    // The four sections in series, side by side in skewed lanes (the same bits as in turn).
    std::copy(inBuf.data(), inBuf.data() + n, eqBuf.data());
    processBiQuadSeries<4>({&eq1, &eq2, &eq3, &eq4}, eqBuf.data(), n);
    for (std::size_t k = 0; k < eqBuf.size(); ++k) {
        combIn[k] = kCombInputGain * eqBuf[k];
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
    lowShelf.process(lateBuf.data(), lateBuf.data() + n, lateBuf.data());
    tone.processBlock(lateBuf.data(), lateBuf.data() + n, lateBuf.data());
    outMixL.mix(dryL.data(), dryL.data() + n, lateBuf.data(), outL);
    outMixR.mix(dryR.data(), dryR.data() + n, lateBuf.data(), outR);
}
