#include "reverb/acdLegacy/common/AcdSpringBaseNew.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp4-math/BiQuadSeries.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"
#include "reverb/common/ReverbParts.h"

// Every control here but Diffuse takes a NaN as 0 (orZero): a NaN level, cutoff or feedback would
// leave no number in the mixers, the filters or the combs for good. Diffuse refuses a NaN as it
// refuses a knob outside 0..1 (see setDiffuse).
using reverb_parts::orZero;

namespace {

constexpr float kInitialDryDb = -12.0f;
// The line an invalid Diffuse is reported at, that of this file's record of it.
constexpr int kDiffuseReportLine = 277;

std::size_t length(int blockSize) {
    return static_cast<std::size_t>(std::max(blockSize, 0));
}

BqPeak2 makePeak(const tables::ReverbPeakSpec& peak, float sampleRate) {
    return BqPeak2(peak.gainDb, peak.freqHz, peak.q, sampleRate);
}

} // namespace

AcdSpringBaseNew::AcdSpringBaseNew(const tables::TwoTankSpringConfig& config, int blockSize, float sampleRate)
    : blockSize_(blockSize), sampleRate_(sampleRate), config_(&config), tankDelay1_(config_->tank1.delaySamples),
      tankDelay2_(config_->tank2.delaySamples), eq1_(makePeak(config_->inputEq[0], sampleRate)),
      eq2_(makePeak(config_->inputEq[1], sampleRate)), eq3_(makePeak(config_->inputEq[2], sampleRate)),
      eq4_(makePeak(config_->inputEq[3], sampleRate)), cascade1_(*config_->tank1.sections),
      cascade2_(*config_->tank2.sections), tankLowpass1_(config_->tank1.lowpassHz, sampleRate),
      tankLowpass2_(config_->tank2.lowpassHz, sampleRate),
      tankAllpass1_(reverb_parts::makeAllpasses(config_->tank1.allpasses, sampleRate)),
      tankAllpass2_(reverb_parts::makeAllpasses(config_->tank2.allpasses, sampleRate)),
      combs_(reverb_parts::makeDampedCombs(config_->combs, sampleRate)),
      allpasses_(reverb_parts::makeAllpasses(config_->allpasses, sampleRate)),
      shelf1_(reverb_parts::makeShelf(config_->shelf1, sampleRate)),
      shelf2_(reverb_parts::makeShelf(config_->shelf2, sampleRate)), tone_(config_->toneMinHz, sampleRate),
      outMixL_(config_->dryInit, config_->wetInit, config_->smoothingSec, sampleRate),
      outMixR_(config_->dryInit, config_->wetInit, config_->smoothingSec, sampleRate),
      eqBuf_(length(blockSize)), tankIn_(length(blockSize)), tank1Out_(length(blockSize)), tank2Out_(length(blockSize)),
      tankWork_(length(blockSize)), late_(length(blockSize)), combIn_(length(blockSize)),
      dryL_(length(blockSize)), dryR_(length(blockSize)), sampleRate2_(sampleRate), inputScale_(config_->inputScale),
      dryGain_(std::pow(10.0f, kInitialDryDb / 20.0f)), wetGain_(std::pow(10.0f, config_->levelMinDb / 20.0f)),
      tank1SelfGain_(config_->tank1.selfGain), tank1To2Gain_(config_->tank1.crossGain),
      tank2SelfGain_(config_->tank2.selfGain), crossFeed_(config_->tank2.crossGain) {
    pairA_.setImmediate(config_->tank1Gain, config_->tank2Gain);
    pairB_.setImmediate(config_->tankMixGain, config_->lateGain);
    pairA_.setTime(config_->smoothingSec, sampleRate);
    pairB_.setTime(config_->smoothingSec, sampleRate);
    outMixL_.setImmediate(config_->dryInit, config_->wetInit);
    outMixR_.setImmediate(config_->dryInit, config_->wetInit);
}

void AcdSpringBaseNew::passLevels(int flag) {
    if (flag == 1) {
        outMixL_.setImmediate(dryGain_, wetGain_);
        outMixR_.setImmediate(dryGain_, wetGain_);
    } else if (flag == 0) {
        outMixL_.setTargets(dryGain_, wetGain_);
        outMixR_.setTargets(dryGain_, wetGain_);
    }
}

void AcdSpringBaseNew::setWetLvl(float knob, int flag) {
    const float db = config_->levelMinDb + (config_->levelMaxDb - config_->levelMinDb) * orZero(knob);
    wetGain_ = std::pow(10.0f, std::clamp(db, config_->levelMinDb, config_->levelMaxDb) / 20.0f);
    passLevels(flag);
}

void AcdSpringBaseNew::setLevelDb(float db, int flag) {
    dryGain_ = std::pow(10.0f, std::clamp(orZero(db), config_->levelMinDb, config_->levelMaxDb) / 20.0f);
    passLevels(flag);
}

float AcdSpringBaseNew::getLevelDb() const {
    return 20.0f * std::log10(dryGain_);
}

float AcdSpringBaseNew::getWetLevelDb() const {
    return 20.0f * std::log10(wetGain_);
}

void AcdSpringBaseNew::setDecay(float knob) {
    const float hz = reverb_parts::cutoffAlong(orZero(knob), config_->decayMinHz, config_->decayMaxHz, sampleRate_);
    reverb_parts::setAllDamping(combs_, std::clamp(hz, config_->decayMinHz, config_->decayMaxHz));
}

// A knob outside 0..1 is reported and the diffuse minimum itself taken as the knob. A NaN, which
// compares as neither below 0 nor above 1, is refused the same way: passed on, it would leave the
// eight combs' feedback no number for good.
void AcdSpringBaseNew::setDiffuse(float knob) {
    float x = knob;
    if (!(x >= 0.0f && x <= 1.0f)) {
        vlx::VelmarLogger::logAt("Error", VLX_SOURCE_PATH, kDiffuseReportLine, "doh");
        vlx::VelmarLogger::flushAfterError();
        x = config_->diffuseMin;
    }
    reverb_parts::setAllFeedback(combs_, config_->diffuseMin + (config_->diffuseMax - config_->diffuseMin) * x);
}

// The largest gain of a tank at any frequency: the product of its three short all-passes' (see
// spring_tank), 1.0815 at DC with the record's gains.
namespace {
float largestTankGain(const tables::SpringTankLayout& tank) {
    float gain = 1.0f;
    for (const auto& stage : tank.allpasses) {
        gain *= spring_tank::largestAllpassGain(stage.first, stage.second);
    }
    return gain;
}
} // namespace

// Dwell is taken as it comes (a NaN counts as 0). Its law moves the combs' feedback and the
// cross-feed c of tank 2 into tank 1, 0.04 a unit of the knob.
// A comb's loop gain is its feedback at low frequencies (its damping passes DC whole), so a
// feedback at or past unity (a knob of 2.2 and above, or a negative knob far enough out) rings up
// without bound: the feedback is held inside +-0.9999, where every comb still decays.
// The coupled tanks ring up without bound past a cross-feed of about 0.8083 with the record's gains
// (a knob of about 6.5; spring_tank::largestCrossFeed), so the cross-feed is held there, at minus
// that for a negative knob; the stored knob takes the value as sent.
void AcdSpringBaseNew::setDwell(float knob) {
    dwellKnob_ = orZero(knob);
    applyDwell(knob);
}

void AcdSpringBaseNew::applyDwell(float knob) {
    const float x = orZero(knob);
    dwellApplied_ = x;
    // A dwell far past its range would take the combs' feedback to 1 or past it, where their
    // recirculation never decays or grows without bound: held just below it, a mend. Not nearer 1:
    // the combs' rounded one-poles pass DC a little above unity (1 + 7.5e-8 at 3585 Hz and 44.1 kHz),
    // so a feedback of 1 - 2^-24 would already grow.
    constexpr float kLargestCombFeedback = 0.9999f;
    const float feedback = config_->dwellFeedbackMin + (config_->dwellFeedbackMax - config_->dwellFeedbackMin) * x;
    reverb_parts::setAllFeedback(combs_, std::clamp(feedback, -kLargestCombFeedback, kLargestCombFeedback));
    const float largestCrossFeed =
        spring_tank::largestCrossFeed(largestTankGain(config_->tank1), largestTankGain(config_->tank2), tank1SelfGain_,
                                      tank2SelfGain_, tank1To2Gain_);
    crossFeed_ = std::clamp(config_->crossFeedMin + (config_->crossFeedMax - config_->crossFeedMin) * x,
                            -largestCrossFeed, largestCrossFeed);
}

void AcdSpringBaseNew::setTone(float knob) {
    const float hz = reverb_parts::cutoffAlong(orZero(knob), config_->toneMinHz, config_->toneMaxHz, sampleRate_);
    toneHz_ = std::clamp(hz, config_->toneMinHz, config_->toneMaxHz);
    tone_.setFreqFast(toneHz_);
}

void AcdSpringBaseNew::resetMixers(float timeSec, float sampleRate) {
    pairA_.setImmediate(config_->tank1Gain, config_->tank2Gain);
    pairB_.setImmediate(config_->tankMixGain, config_->lateGain);
    pairA_.setTime(timeSec, sampleRate);
    pairB_.setTime(timeSec, sampleRate);
    for (SmoothedPair* mixer : {&outMixL_, &outMixR_}) {
        mixer->setImmediate(config_->dryInit, config_->wetInit);
        mixer->setTime(timeSec, sampleRate);
    }
}

void AcdSpringBaseNew::runTank(SpringAllpassCascade& cascade, AllpassDiffuserChain& allpasses, FixedSampleDelay& delay,
                               OnePoleLpf& lowpass, float* work, float* out, int count) {
    cascade.process(work, work + count, work);
    reverb_parts::runChainRuns(allpasses, work, count);
    for (int i = 0; i < count; ++i) {
        out[i] = lowpass.process(delay.process(work[i]));
    }
}

// The unit passes the block size as count. A larger count would run the work buffers (blockSize
// long) past their ends, and a negative one would copy backwards through them: the block runs at
// most blockSize samples and a count at or below 0 runs none.
void AcdSpringBaseNew::process(const float* inL, const float* inR, float* outL, float* outR, int count) {
    count = std::min(count, blockSize_);
    if (count <= 0) {
        return;
    }
    float* work = tankWork_.data();
    feedInput(inL, inR, work, count);
    runTank(cascade1_, tankAllpass1_, tankDelay1_, tankLowpass1_, work, tank1Out_.data(), count);
    for (int i = 0; i < count; ++i) {
        work[i] = tank1To2Gain_ * tank1Out_[i] + tank2SelfGain_ * tank2Out_[i];
    }
    runTank(cascade2_, tankAllpass2_, tankDelay2_, tankLowpass2_, work, tank2Out_.data(), count);
    float* late = late_.data();
    runLatePath(late, count);
    outMixL_.mix(dryL_.data(), dryL_.data() + count, late, outL);
    outMixR_.mix(dryR_.data(), dryR_.data() + count, late, outR);
}

// The dry copies, the input EQ, the combs' input and tank 1's input (its own and tank 2's feedback).
void AcdSpringBaseNew::feedInput(const float* inL, const float* inR, float* work, int count) {
    for (int i = 0; i < count; ++i) {
        dryL_[i] = inL[i];
        dryR_[i] = inR[i];
        tankIn_[i] = (inL[i] + inR[i]) * inputScale_;
    }
    float* eq = eqBuf_.data();
    // The four sections in series, side by side in skewed lanes (the same as in turn).
    std::copy(tankIn_.data(), tankIn_.data() + count, eq);
    processBiQuadSeries<4>({&eq1_, &eq2_, &eq3_, &eq4_}, eq, count);
    for (int i = 0; i < count; ++i) {
        combIn_[i] = config_->combInGain * eq[i];
        work[i] = tank1SelfGain_ * tank1Out_[i] + eq[i] + crossFeed_ * tank2Out_[i];
    }
}

// The combs and all-passes of the late path, then its shelves, the two cross-fades (tank 1 with
// tank 2, the tanks with the late path) and the tone filter in one pass on local copies, so their
// recursions overlap (each sees its samples in order, as in one pass per stage).
void AcdSpringBaseNew::runLatePath(float* late, int count) {
    combs_.process(combIn_.data(), combIn_.data() + count, late);
    reverb_parts::runChainRuns(allpasses_, late, count);
    ReverbShelf shelf1 = shelf1_;
    ReverbShelf shelf2 = shelf2_;
    SmoothedPair tanks = pairA_;
    SmoothedPair mix = pairB_;
    OnePoleLpf tone = tone_;
    const float* out1 = tank1Out_.data();
    const float* out2 = tank2Out_.data();
    for (int i = 0; i < count; ++i) {
        const float shelved = shelf1.processSample(late[i]) * 1.0f;
        tanks.advance();
        const float both = tanks.getA() * out1[i] + tanks.getB() * out2[i];
        mix.advance();
        const float mixed = mix.getA() * both + mix.getB() * shelved;
        late[i] = tone.process(shelf2.processSample(mixed) * 1.0f);
    }
    shelf1_ = shelf1;
    shelf2_ = shelf2;
    pairA_ = tanks;
    pairB_ = mix;
    tone_ = tone;
}
