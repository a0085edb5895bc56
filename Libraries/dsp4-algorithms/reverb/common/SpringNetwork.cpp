#include "reverb/common/SpringNetwork.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp4-utility/VelmarLogger.h"
#include "reverb/common/ReverbParts.h"

using reverb_parts::orZero;

namespace {

constexpr float kDwellScale = 0.707f;
constexpr float kLeastLinearWet = 0.00001f;

std::size_t length(int blockSize) {
    return static_cast<std::size_t>(std::max(blockSize, 0));
}

} // namespace

SpringNetwork::SpringNetwork(const tables::SpringReverbConfig& config, int blockSize, float sampleRate,
                             float initialDryDb, float initialWetGain, const char* logSource, ReportLines lines, LevelFlags levelFlags)
    : blockSize_(blockSize), sampleRate_(sampleRate), config_(config), logSource_(logSource), lines_(lines),
      levelFlags_(levelFlags),
      erLine_(config.erTapsMs.data(), config.erTapGains.data(), static_cast<int>(config.erTapsMs.size()),
              config.erMaxMs, config.erFeedback, sampleRate),
      chirpLine_(&config.chirpTapMs, &config.chirpTapGain, 1, config.chirpMaxMs, config.chirpLineFeedback, sampleRate),
      inputEq_(config.inputEq.gainDb, config.inputEq.freqHz, config.inputEq.q, sampleRate),
      inputSections_(config.inputSections), dispersionSections_(config.dispersionSections), combs_(reverb_parts::makeDampedCombs(config.combs, sampleRate)),
      allpasses_(reverb_parts::makeAllpasses(config.allpasses, sampleRate)),
      shelf1_(reverb_parts::makeShelf(config.shelf1, sampleRate)),
      shelf2_(reverb_parts::makeShelf(config.shelf2, sampleRate)), tone_(config.toneMinHz, sampleRate),
      outMix_(config.dryInit, config.wetInit, config.dryInit, config.wetInit, config.smoothingSec, sampleRate),
      eqBuf_(length(blockSize)), chirpIn_(length(blockSize)), chirpOut_(length(blockSize)), dispOut_(length(blockSize)),
      late_(length(blockSize)), combIn_(length(blockSize)),
      dryL_(length(blockSize)), dryR_(length(blockSize)), erOut_(length(blockSize)),
      dwellScale_(config.dwellMin),
      dryGain_(std::pow(10.0f, std::clamp(initialDryDb, config.levelMinDb, config.levelMaxDb) / 20.0f)),
      wetGain_(initialWetGain) {
    pairA_.setImmediate(config.erGain, config.lateGain);
    pairB_.setImmediate(config.chirpGain, config.lateGain2);
    pairA_.setTime(config.smoothingSec, sampleRate);
    pairB_.setTime(config.smoothingSec, sampleRate);
    erLine_.clear();
    chirpLine_.clear();
}

float SpringNetwork::checkedKnob(float knob, float fallback, int line) const {
    if (!(knob >= 0.0f && knob <= 1.0f)) {
        vlx::VelmarLogger::logAt("Error", logSource_, line, "doh");
        vlx::VelmarLogger::flushAfterError();
        return fallback;
    }
    return knob;
}

void SpringNetwork::passLevels(int flag) {
    if (levelFlags_ == LevelFlags::storeUnlessZeroOrOne && flag != 0 && flag != 1) {
        return;
    }
    outMix_.set(dryGain_, wetGain_, flag == 1);
}

void SpringNetwork::setDryLevelDb(float db, int flag) {
    dryGain_ = std::pow(10.0f, std::clamp(orZero(db), config_.levelMinDb, config_.levelMaxDb) / 20.0f);
    passLevels(flag);
}

void SpringNetwork::setWetLevelDb(float db, int flag) {
    wetGain_ = std::pow(10.0f, std::clamp(orZero(db), config_.levelMinDb, config_.levelMaxDb) / 20.0f);
    passLevels(flag);
}

void SpringNetwork::setWetLevelLinear(float gain, int flag) {
    const float g = orZero(gain);
    const float db = 20.0f * std::log10(g > 0.0f ? g : kLeastLinearWet);
    setWetLevelDb(db, flag);
}

void SpringNetwork::setDecayHz(float hz) {
    reverb_parts::setAllDamping(combs_, std::clamp(orZero(hz), config_.decayMinHz, config_.decayMaxHz));
}

void SpringNetwork::setDecayKnob(float knob) {
    setDecayHz(reverb_parts::cutoffAlong(orZero(knob), config_.decayMinHz, config_.decayMaxHz, sampleRate_));
}

void SpringNetwork::setToneHz(float hz) {
    toneHz_ = std::clamp(orZero(hz), config_.toneMinHz, config_.toneMaxHz);
    tone_.setFreqFast(toneHz_);
}

void SpringNetwork::setToneKnob(float knob) {
    setToneHz(reverb_parts::cutoffAlong(orZero(knob), config_.toneMinHz, config_.toneMaxHz, sampleRate_));
}

void SpringNetwork::setDiffuse(float knob) {
    const float x = checkedKnob(knob, config_.diffuseMin, lines_.diffuse);
    reverb_parts::setAllFeedback(combs_, config_.diffuseMin + (config_.diffuseMax - config_.diffuseMin) * x);
}

void SpringNetwork::setDwell(float knob) {
    const float x = checkedKnob(knob, config_.dwellMin, lines_.dwell);
    dwellScale_ = (config_.dwellMin + (config_.dwellMax - config_.dwellMin) * x) * kDwellScale;
}

void SpringNetwork::resetMixers(float timeSec, float sampleRate) {
    pairA_.setImmediate(config_.erGain, config_.lateGain);
    pairB_.setImmediate(config_.chirpGain, config_.lateGain2);
    pairA_.setTime(timeSec, sampleRate);
    pairB_.setTime(timeSec, sampleRate);
    outMix_ = ReverbOutputMix(config_.dryInit, config_.wetInit, config_.dryInit, config_.wetInit, timeSec, sampleRate);
}

float SpringNetwork::getDryLevelDb() const {
    return 20.0f * std::log10(dryGain_);
}

float SpringNetwork::getWetLevelDb() const {
    return 20.0f * std::log10(wetGain_);
}

void SpringNetwork::reset() {
    erLine_.clear();
    chirpLine_.clear();
    inputEq_.reset();
    inputSections_.reset();
    dispersionSections_.reset();
    combs_.clear();
}

void SpringNetwork::process(const float* inL, const float* inR, float* outL, float* outR, int count) {
    for (int i = 0; i < count; ++i) {
        dryL_[i] = inL[i];
        dryR_[i] = inR[i];
        chirpIn_[i] = (inL[i] + inR[i]) * dwellScale_;
    }
    inputEq_.process(chirpIn_.data(), chirpIn_.data() + count, eqBuf_.data());
    erLine_.process(eqBuf_.data(), eqBuf_.data() + count, erOut_.data());
    // The chirp loop: the previous block's chirp line output, 0.873 times, through the dispersion
    // sections, added to the input sections' output, into the chirp line. One pass therefore
    // takes the line's delay plus one block.
    for (int i = 0; i < count; ++i) {
        combIn_[i] = config_.combInGain * eqBuf_[i];
        chirpIn_[i] = config_.chirpFeedback * chirpOut_[i];
    }
    inputSections_.process(eqBuf_.data(), eqBuf_.data(), count);
    dispersionSections_.process(chirpIn_.data(), dispOut_.data(), count);
    for (int i = 0; i < count; ++i) {
        chirpIn_[i] = eqBuf_[i] + dispOut_[i];
    }
    chirpLine_.process(chirpIn_.data(), chirpIn_.data() + count, chirpOut_.data());
    const float* chirpOut = chirpOut_.data();

    float* late = late_.data();
    combs_.process(combIn_.data(), combIn_.data() + count, late);
    reverb_parts::runChainRuns(allpasses_, late, count);
    shelf1_.process(late, late, 1.0f, count);
    pairA_.process(erOut_.data(), erOut_.data() + count, late, late);
    pairB_.process(chirpOut, chirpOut + count, late, late);
    shelf2_.process(late, late, 1.0f, count);
    for (int i = 0; i < count; ++i) {
        late[i] = tone_.process(late[i]);
    }
    outMix_.mix(dryL_.data(), dryR_.data(), late, late, outL, outR, count);
}
