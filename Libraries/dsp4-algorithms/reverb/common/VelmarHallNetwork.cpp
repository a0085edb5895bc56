/*
 * Runs a stereo hall reverb block by block: half the sum of the inputs feeds an early line and a
 * left and a right tank of combs and all-passes, and each tank is then blended with the early
 * signal, filtered and mixed with its dry side. The block steps hand their signals on through the
 * base's work buffers, so they must run in the order process gives them, with one count.
 * finishConstruction sets the start state, and the setters change members that the next block
 * reads.
 */
#include "reverb/common/VelmarHallNetwork.h"

#include "reverb/acdLegacy/common/AcdVelmarBaseReverb.h"
#include "reverb/common/VelmarBaseReverb/VelmarBaseReverb.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp4-utility/VelmarLogger.h"
#include "reverb/common/ReverbParts.h"

using reverb_parts::cutoffAlong;
using reverb_parts::orZero;

namespace {

constexpr float kLeastLinearWet = 0.00001f;

void report(const char* source, int line, const char* message) {
    // The message goes in as an argument to "%s", so a percent sign in it is not read as a format.
    // Source and line come from the base, so each base's reports name its own place.
    vlx::VelmarLogger::logAt("Error", source, line, "%s", message);
    vlx::VelmarLogger::flushAfterError();
}

} // namespace

template <class Reverb>
void VelmarHallNetwork<Reverb>::finishConstruction(StartLevels start) {
    // This has to come before the unity-dry step: it makes the output mixers jump to the record's
    // gains and would wipe out a level set earlier.
    resetMixers(self().config_->smoothingSec, self().sampleRate2_);
    self().toneL_.setFreqFast(self().toneHz_);
    self().toneR_.setFreqFast(self().toneHz_);
    self().erLine_.clear();
    if (start == StartLevels::unityDry) {
        setLevelDb(0.0f, true);
    }
}

template <class Reverb>
void VelmarHallNetwork<Reverb>::setDecay(float knob) {
    const KnobEnds ends = Reverb::decayKnobEnds(*self().config_);
    setDecayHz(cutoffAlong(orZero(knob), ends.lowHz, ends.highHz, self().sampleRate2_));
}

// The lower bound gives way to the upper one at a rate so low that fs / 2.001 falls below
// decayMinHz: a clamp whose low end lies above its high end is undefined. fs / 2.001 is rounded
// once from double: divided in float by 2.001f it lands a float step high at 32000 Hz (15992.0049 Hz,
// not 15992.0039), one of the rates where it is the upper bound (there the combs' float damping
// coefficient comes out the same either way).
template <class Reverb>
void VelmarHallNetwork<Reverb>::setDecayHz(float hz) {
    const float nyquistBound = static_cast<float>(static_cast<double>(self().sampleRate2_) / 2.001);
    const float highest = std::min(self().config_->decayMaxHz, nyquistBound);
    // With a record top of 19800 Hz, a rate of 48000 Hz puts the bound at about 23988 Hz and the
    // record's top wins; at 32000 Hz the bound of about 15992 Hz wins. At 4000 Hz a record minimum
    // of 3590 Hz would lie above the bound of about 1999 Hz, so both ends become 1999 Hz.
    const float limited = std::clamp(orZero(hz), std::min(self().config_->decayMinHz, highest), highest);
    reverb_parts::setAllDamping(self().combsL_, limited);
    reverb_parts::setAllDamping(self().combsR_, limited);
}

template <class Reverb>
void VelmarHallNetwork<Reverb>::setDiffuse(float knob) {
    if (!(knob >= 0.0f && knob <= 1.0f)) {
        report(Reverb::reportSource(), Reverb::kReportLines.diffuse, "Invalid knob value for Diffuse");
        // An invalid knob ends at the record's minimum, as a valid 0 does, and the setting is
        // still applied after the report.
        knob = 0.0f;
    }
    const float feedback = self().config_->diffuseMin + (self().config_->diffuseMax - self().config_->diffuseMin) * knob;
    reverb_parts::setAllFeedback(self().combsL_, feedback);
    reverb_parts::setAllFeedback(self().combsR_, feedback);
}

template <class Reverb>
void VelmarHallNetwork<Reverb>::setDwell(float knob) {
    if (!(knob >= 0.0f && knob <= 1.0f)) {
        report(Reverb::reportSource(), Reverb::kReportLines.dwell, "Invalid knob value for Dwell");
        knob = 0.0f;
    }
    self().dwell_ = self().config_->dwellMin + (self().config_->dwellMax - self().config_->dwellMin) * knob;
    // The block loop reads only these products, so they must be formed again whenever dwell_
    // changes. Dwell scales the comb feeds alone: the early line takes the unscaled input sum, so
    // a lower Dwell shifts the balance towards the early reflections.
    self().combGainL_ = self().dwell_ * self().combInGainL_;
    self().combGainR_ = self().dwell_ * self().combInGainR_;
}

template <class Reverb>
void VelmarHallNetwork<Reverb>::setTone(float knob) {
    const KnobEnds ends = Reverb::toneKnobEnds(*self().config_);
    setToneHz(cutoffAlong(orZero(knob), ends.lowHz, ends.highHz, self().sampleRate2_));
}

template <class Reverb>
void VelmarHallNetwork<Reverb>::setToneHz(float hz) {
    self().toneHz_ = std::clamp(orZero(hz), self().config_->toneMinHz, self().config_->toneMaxHz);
    // The cutoff has to be stored first, because refreshTone takes it from toneHz_ and has no
    // argument of its own.
    refreshTone();
}

template <class Reverb>
void VelmarHallNetwork<Reverb>::refreshTone() {
    self().toneL_.setFreqFast(self().toneHz_);
    self().toneR_.setFreqFast(self().toneHz_);
}

// dryGain_ and wetGain_ are not touched, so the level getters may report something other than the
// mixers hold until a setter calls setOutputGains again.
template <class Reverb>
void VelmarHallNetwork<Reverb>::resetMixers(float timeSec, float sampleRate) {
    self().erMixL_.setImmediate(self().config_->erGainL, self().config_->lateGainL);
    self().erMixR_.setImmediate(self().config_->erGainR, self().config_->lateGainR);
    self().outMixL_.setImmediate(self().config_->dryInitL, self().config_->wetInitL);
    self().outMixR_.setImmediate(self().config_->dryInitR, self().config_->wetInitR);
    self().erMixL_.setTime(timeSec, sampleRate);
    self().erMixR_.setTime(timeSec, sampleRate);
    self().outMixL_.setTime(timeSec, sampleRate);
    self().outMixR_.setTime(timeSec, sampleRate);
}

template <class Reverb>
void VelmarHallNetwork<Reverb>::setOutputGains(float dry, float wet, bool immediate) {
    // A mixer takes dry and wet together, so a setter that changes one level must pass the stored
    // value of the other along with it.
    if (immediate) {
        self().outMixL_.setImmediate(dry, wet);
        self().outMixR_.setImmediate(dry, wet);
    } else {
        self().outMixL_.setTargets(dry, wet);
        self().outMixR_.setTargets(dry, wet);
    }
}

template <class Reverb>
void VelmarHallNetwork<Reverb>::setWetLevelLinear(float gain, int flag) {
    // NaN, 0 and negative gains all reach log10 as 0.00001, or -100 dB, and the record's range
    // then limits that. The result is stored here without a call to setWetLevelDb, so an override
    // of that method in a derived reverb has no part in this path.
    const float db = 20.0f * std::log10(std::max(orZero(gain), kLeastLinearWet));
    self().wetGain_ = std::pow(10.0f, std::clamp(db, self().config_->levelMinDb, self().config_->levelMaxDb) / 20.0f);
    if (flag == 0 || flag == 1) {
        setOutputGains(self().dryGain_, self().wetGain_, flag == 1);
    }
}

template <class Reverb>
void VelmarHallNetwork<Reverb>::setWetLevelDb(float db, int flag) {
    self().wetGain_ = std::pow(10.0f, std::clamp(orZero(db), self().config_->levelMinDb, self().config_->levelMaxDb) / 20.0f);
    // Any other flag leaves the mixers as they are; the stored gain reaches them with the next
    // call that sets either level and passes it on.
    if (flag == 0 || flag == 1) {
        setOutputGains(self().dryGain_, self().wetGain_, flag == 1);
    }
}

template <class Reverb>
void VelmarHallNetwork<Reverb>::setLevelDb(float db, bool immediate) {
    // NaN becomes 0 dB before the range test, so it is reported only if 0 dB itself lies outside
    // the record's range. The two branches give different line numbers, which tells a level too
    // low from one too high in the log.
    db = orZero(db);
    if (db < self().config_->levelMinDb) {
        report(Reverb::reportSource(), Reverb::kReportLines.levelBelow, "doh");
        db = self().config_->levelMinDb;
    } else if (db > self().config_->levelMaxDb) {
        report(Reverb::reportSource(), Reverb::kReportLines.levelAbove, "doh");
        db = self().config_->levelMaxDb;
    }
    self().dryGain_ = std::pow(10.0f, db / 20.0f);
    setOutputGains(self().dryGain_, self().wetGain_, immediate);
}

template <class Reverb>
float VelmarHallNetwork<Reverb>::getLevelDb() const {
    return 20.0f * std::log10(self().dryGain_);
}

template <class Reverb>
float VelmarHallNetwork<Reverb>::getWetLevelDb() const {
    return 20.0f * std::log10(self().wetGain_);
}

template <class Reverb>
void VelmarHallNetwork<Reverb>::reset() {
    // The work buffers need no clearing, since process fills each of them before reading it; only
    // the lines and filters carry sound from one block to the next.
    self().erLine_.clear();
    self().combsL_.reset();
    self().combsR_.reset();
    self().erShelf_.reset();
    self().lateShelfL_.reset();
    self().lateShelfR_.reset();
    self().allpassL_.clear();
    self().allpassR_.clear();
    self().toneL_.reset();
    self().toneR_.reset();
}

template <class Reverb>
void VelmarHallNetwork<Reverb>::process(const float* inL, const float* inR, float* outL, float* outR, int count) {
    beginBlock(inL, inR, count);
    // This step does nothing but fill combInL_ and combInR_, so other comb feeds can take its
    // place between the two steps around it.
    plainCombInputs(count);
    finishBlock(outL, outR, count);
}

template <class Reverb>
void VelmarHallNetwork<Reverb>::beginBlock(const float* inL, const float* inR, int count) {
    for (int i = 0; i < count; ++i) {
        self().dryL_[i] = inL[i];
        self().dryR_[i] = inR[i];
        // The factor 0.5 keeps a centred signal at its own level: 0.6 on both sides gives 0.6.
        // Opposite signals, 0.6 and -0.6, cancel and reach neither the early line nor the tanks.
        self().bufMain_[i] = (inL[i] + inR[i]) * 0.5f;
    }
    self().erLine_.process(self().bufMain_.data(), self().bufMain_.data() + count, self().bufAux_.data());
    // bufAux_ is only a stopover between the early line and its shelf; once erOut_ is written it
    // is free for the right tank.
    self().erShelf_.process(self().bufAux_.data(), self().bufAux_.data() + count, self().erOut_.data(), 1.0f);
}

template <class Reverb>
void VelmarHallNetwork<Reverb>::plainCombInputs(int count) {
    for (int i = 0; i < count; ++i) {
        // The input sum has to be read here, before finishBlock lets the left combs write over
        // bufMain_.
        self().combInL_[i] = self().combGainL_ * self().bufMain_[i];
        self().combInR_[i] = self().combGainR_ * self().bufMain_[i];
    }
}

template <class Reverb>
void VelmarHallNetwork<Reverb>::finishBlock(float* outL, float* outR, int count) {
    finishBlock(self().combInL_.data(), self().combInR_.data(), outL, outR, count);
}

template <class Reverb>
void VelmarHallNetwork<Reverb>::finishBlock(const float* combInL, const float* combInR, float* outL, float* outR,
                                    int count) {
    float* main = self().bufMain_.data();
    float* aux = self().bufAux_.data();
    // From here main is the left tank's signal and aux the right one's, each worked on in place.
    // combInR must not point at bufMain_, because the left combs have overwritten that buffer by
    // the time the right combs read their input.
    self().combsL_.process(combInL, main, count);
    self().combsR_.process(combInR, aux, count);
    reverb_parts::runChainRuns(self().allpassL_, main, count);
    reverb_parts::runChainRuns(self().allpassR_, aux, count);
    self().lateShelfL_.process(main, main + count, main, 1.0f);
    self().lateShelfR_.process(aux, aux + count, aux, 1.0f);
    // The early/late pairs cross-fade as the gain-pair step does (SmoothedGainPair::process is mix):
    // both gains glide once a sample, then out = early x erOut + late x the side's late signal.
    self().erMixL_.mix(self().erOut_.data(), self().erOut_.data() + count, main, main);
    self().erMixR_.mix(self().erOut_.data(), self().erOut_.data() + count, aux, aux);
    // The output gain scales the early and late mix, just ahead of the tone low-passes: the gain belongs
    // to the network's wet output, not to the tanks. Every record holds it at 1 (10^0), so scaling the
    // tank outputs alone before the mix would give these same bits.
    for (int i = 0; i < count; ++i) {
        // Each side needs its own tone filter, because the filter carries state from sample to
        // sample and a shared one would blend left into right.
        main[i] = self().toneL_.process(main[i] * self().outGain_);
        aux[i] = self().toneR_.process(aux[i] * self().outGain_);
    }
    // The dry signal comes from the copies beginBlock made, so it is intact even if the caller's
    // output buffers are its input buffers.
    self().outMixL_.mix(self().dryL_.data(), self().dryL_.data() + count, main, outL);
    self().outMixR_.mix(self().dryR_.data(), self().dryR_.data() + count, aux, outR);
}

// The two bases the network is written for.
template class VelmarHallNetwork<AcdVelmarBaseReverb>;
// Only bases listed here get compiled method bodies, and each must supply the members, knob ends,
// report lines and report source that the methods above use.
template class VelmarHallNetwork<rvb::VelmarBaseReverb>;
