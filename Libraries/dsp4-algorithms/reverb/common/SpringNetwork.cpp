/*
 * Makes a mono spring sound from a stereo block and mixes it with each dry side; the other methods
 * prepare or steer that pass. build needs the base's config and sampleRate2 in place, and gives
 * the mixers their first gains and glide times. The setters write into the base's gains, combs or
 * tone filter, where the next block finds them. The dry and wet gains travel as a pair: whichever
 * level setter runs, passLevels hands both to both output mixers.
 */
#include "reverb/common/SpringNetwork.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp4-utility/VelmarLogger.h"
#include "reverb/acdLegacy/common/AcdSpringBase.h"
#include "reverb/common/ReverbParts.h"
#include "reverb/common/SpringBase/SpringBase.h"

// A NaN level, decay or tone counts as 0 before its clamp (which would pass a NaN on): it would
// stay in the mixers' smoothers or the filters' coefficients and leave no number in the output.
using reverb_parts::orZero;

namespace {

constexpr float kDwellScale = 0.707f;
// This is -100 dB. log10 of a negative gain would be NaN, which setWetLevelDb counts as 0 dB, so
// without this floor a gain of -0.1 would come out at the top of the range instead of the bottom.
constexpr float kLeastLinearWet = 0.00001f;

} // namespace

template <class Spring> void SpringNetwork<Spring>::build(float initialDryDb, float initialWetGain) {
    Spring& s = self();
    const tables::SpringReverbConfig& config = *s.config;
    s.dryGain = std::pow(10.0f, std::clamp(initialDryDb, config.levelMinDb, config.levelMaxDb) / 20.0f);
    s.wetGain = initialWetGain;
    s.outMixL.setImmediate(s.dryGain, s.wetGain);
    s.outMixR.setImmediate(s.dryGain, s.wetGain);
    s.pairA.setImmediate(config.erGain, config.lateGain);
    s.pairB.setImmediate(config.chirpGain, config.lateGain2);
    s.outMixL.setImmediate(config.dryInit, config.wetInit);
    s.outMixR.setImmediate(config.dryInit, config.wetInit);
    s.pairA.setTime(config.smoothingSec, s.sampleRate2);
    s.pairB.setTime(config.smoothingSec, s.sampleRate2);
    s.outMixL.setTime(config.smoothingSec, s.sampleRate2);
    s.outMixR.setTime(config.smoothingSec, s.sampleRate2);
    s.erLine.clear();
    s.chirpLine.clear();
}

// A NaN knob is reported with those outside 0..1 (the comparisons would pass it on): it would stay
// in the combs' feedback or the input scale and leave no number in the output.
template <class Spring> float SpringNetwork<Spring>::checkedKnob(float knob, float fallback, int line) const {
    if (!(knob >= 0.0f && knob <= 1.0f)) {
        vlx::VelmarLogger::logAt("Error", Spring::logSource(), line, "doh");
        vlx::VelmarLogger::flushAfterError();
        return fallback;
    }
    return knob;
}

template <class Spring> void SpringNetwork<Spring>::passLevels(int flag) {
    Spring& s = self();
    // The new gain is already stored when this returns, so the next level call with flag 0 or 1
    // delivers it, even a call for the other level.
    if (Spring::kLevelFlags == LevelFlags::storeUnlessZeroOrOne && flag != 0 && flag != 1) {
        return;
    }
    if (flag == 1) {
        s.outMixL.setImmediate(s.dryGain, s.wetGain);
        s.outMixR.setImmediate(s.dryGain, s.wetGain);
    } else {
        s.outMixL.setTargets(s.dryGain, s.wetGain);
        s.outMixR.setTargets(s.dryGain, s.wetGain);
    }
}

template <class Spring> void SpringNetwork<Spring>::setDryLevelDb(float db, int flag) {
    Spring& s = self();
    s.dryGain = std::pow(10.0f, std::clamp(orZero(db), s.config->levelMinDb, s.config->levelMaxDb) / 20.0f);
    passLevels(flag);
}

template <class Spring> void SpringNetwork<Spring>::setWetLevelDb(float db, int flag) {
    Spring& s = self();
    s.wetGain = std::pow(10.0f, std::clamp(orZero(db), s.config->levelMinDb, s.config->levelMaxDb) / 20.0f);
    passLevels(flag);
}

template <class Spring> void SpringNetwork<Spring>::setWetLevelLinear(float gain, int flag) {
    const float g = orZero(gain);
    // A gain of 0.5 becomes -6.02 dB and returns to 0.5; 0 becomes -100 dB, which the -60 dB end
    // of the range turns into 0.001, so this path never mutes the wet signal fully.
    const float db = 20.0f * std::log10(g > 0.0f ? g : kLeastLinearWet);
    setWetLevelDb(db, flag);
}

template <class Spring> void SpringNetwork<Spring>::setDecayHz(float hz) {
    Spring& s = self();
    reverb_parts::setAllDamping(s.combs, std::clamp(orZero(hz), s.config->decayMinHz, s.config->decayMaxHz));
}

template <class Spring> void SpringNetwork<Spring>::setDecayKnob(float knob) {
    const Spring& s = self();
    setDecayHz(reverb_parts::cutoffAlong(orZero(knob), s.config->decayMinHz, s.config->decayMaxHz, s.sampleRate2));
}

template <class Spring> void SpringNetwork<Spring>::setToneHz(float hz) {
    Spring& s = self();
    s.toneHz = std::clamp(orZero(hz), s.config->toneMinHz, s.config->toneMaxHz);
    s.tone.setFreqFast(s.toneHz);
}

template <class Spring> void SpringNetwork<Spring>::setToneKnob(float knob) {
    const Spring& s = self();
    setToneHz(reverb_parts::cutoffAlong(orZero(knob), s.config->toneMinHz, s.config->toneMaxHz, s.sampleRate2));
}

template <class Spring> void SpringNetwork<Spring>::setDiffuse(float knob) {
    Spring& s = self();
    const tables::SpringReverbConfig& config = *s.config;
    // An invalid knob does not land at the bottom of the range: with 0.88 to 0.95, a knob of 2
    // becomes x = 0.88 and gives 0.88 + 0.07 x 0.88 = 0.9416, while a valid 0 gives 0.88.
    const float x = checkedKnob(knob, config.diffuseMin, Spring::kReportLines.diffuse);
    reverb_parts::setAllFeedback(s.combs, config.diffuseMin + (config.diffuseMax - config.diffuseMin) * x);
}

template <class Spring> void SpringNetwork<Spring>::setDwell(float knob) {
    Spring& s = self();
    const tables::SpringReverbConfig& config = *s.config;
    const float x = checkedKnob(knob, config.dwellMin, Spring::kReportLines.dwell);
    // A knob of 0.5 gives (0.707 + 0.243 x 0.5) x 0.707 = 0.586. process multiplies by this value
    // directly, so a change steps in at the next block without a glide.
    s.dwellScale = (config.dwellMin + (config.dwellMax - config.dwellMin) * x) * kDwellScale;
}

// The stored levels are left alone, so getDryLevelDb and getWetLevelDb can differ from what the
// mixers hold until a level setter passes them on.
template <class Spring> void SpringNetwork<Spring>::resetMixers(float timeSec, float sampleRate) {
    Spring& s = self();
    const tables::SpringReverbConfig& config = *s.config;
    s.pairA.setImmediate(config.erGain, config.lateGain);
    s.pairB.setImmediate(config.chirpGain, config.lateGain2);
    s.outMixL.setImmediate(config.dryInit, config.wetInit);
    s.outMixR.setImmediate(config.dryInit, config.wetInit);
    s.pairA.setTime(timeSec, sampleRate);
    s.pairB.setTime(timeSec, sampleRate);
    s.outMixL.setTime(timeSec, sampleRate);
    s.outMixR.setTime(timeSec, sampleRate);
}

template <class Spring> float SpringNetwork<Spring>::getDryLevelDb() const {
    return 20.0f * std::log10(self().dryGain);
}

template <class Spring> float SpringNetwork<Spring>::getWetLevelDb() const {
    return 20.0f * std::log10(self().wetGain);
}

template <class Spring> void SpringNetwork<Spring>::reset() {
    Spring& s = self();
    s.erLine.clear();
    s.chirpLine.clear();
    s.inputEq.reset();
    s.inputSections.reset();
    s.dispersionSections.reset();
    s.combs.clear();
}

template <class Spring>
void SpringNetwork<Spring>::process(const float* inL, const float* inR, float* outL, float* outR, int count) {
    Spring& s = self();
    const tables::SpringReverbConfig& config = *s.config;
    for (int i = 0; i < count; ++i) {
        // Both inputs are copied before an output is written, since the caller may hand in the
        // same buffers. chirpIn is only scratch for the scaled sum here; once the equaliser has
        // read it, the chirp loop fills it anew.
        s.dryL[i] = inL[i];
        s.dryR[i] = inR[i];
        s.chirpIn[i] = (inL[i] + inR[i]) * s.dwellScale;
    }
    s.inputEq.process(s.chirpIn.data(), s.chirpIn.data() + count, s.eqBuf.data());
    s.erLine.process(s.eqBuf.data(), s.eqBuf.data() + count, s.erOut.data());
    // The chirp loop: the previous block's chirp line output, 0.873 times, through the dispersion
    // sections, added to the input sections' output, into the chirp line. One pass therefore
    // takes the line's delay plus one block.
    for (int i = 0; i < count; ++i) {
        // The comb feed has to be taken before the input sections overwrite eqBuf in place, or the
        // combs would hear the sectioned signal. chirpOut likewise has to be read before the chirp
        // line refills it further down.
        s.combIn[i] = config.combInGain * s.eqBuf[i];
        s.chirpIn[i] = config.chirpFeedback * s.chirpOut[i];
    }
    s.inputSections.process(s.eqBuf.data(), s.eqBuf.data(), count);
    s.dispersionSections.process(s.chirpIn.data(), s.dispOut.data(), count);
    for (int i = 0; i < count; ++i) {
        s.chirpIn[i] = s.eqBuf[i] + s.dispOut[i];
    }
    // chirpOut now serves the mix below and the next call's loop. The block size therefore shapes
    // the echo spacing: at 48000 Hz, 480 samples add 10 ms to the line's 43.4 ms.
    s.chirpLine.process(s.chirpIn.data(), s.chirpIn.data() + count, s.chirpOut.data());
    const float* chirpOut = s.chirpOut.data();

    float* late = s.late.data();
    s.combs.process(s.combIn.data(), s.combIn.data() + count, late);
    reverb_parts::runChainRuns(s.allpasses, late, count);
    s.shelf1.process(late, late + count, late, 1.0f);
    // The two wet pairs cross-fade as the gain-pair step does (SmoothedGainPair::process is mix):
    // both gains glide once a sample, then out = A x early (or chirp) + B x the running sum.
    s.pairA.mix(s.erOut.data(), s.erOut.data() + count, late, late);
    s.pairB.mix(chirpOut, chirpOut + count, late, late);
    s.shelf2.process(late, late + count, late, 1.0f);
    for (int i = 0; i < count; ++i) {
        late[i] = s.tone.process(late[i]);
    }
    // Both sides take the same wet block and differ only in their dry part, so late must stay
    // untouched between the two calls.
    s.outMixL.mix(s.dryL.data(), s.dryL.data() + count, late, outL);
    s.outMixR.mix(s.dryR.data(), s.dryR.data() + count, late, outR);
}

// The method bodies live in this source file, so a further base needs its own line here or its
// calls fail to link.
template class SpringNetwork<SpringBase>;
template class SpringNetwork<AcdSpringBase>;
