#include "reverb/common/VelmarHallNetwork.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp4-utility/VelmarLogger.h"
#include "reverb/common/ReverbParts.h"

using reverb_parts::cutoffAlong;
using reverb_parts::makeAllpasses;
using reverb_parts::makeCombs;
using reverb_parts::makeShelf;
using reverb_parts::orZero;

namespace {

constexpr float kLeastLinearWet = 0.00001f;

void report(const char* source, int line, const char* message) {
    vlx::VelmarLogger::logAt("Error", source, line, "%s", message);
    vlx::VelmarLogger::flushAfterError();
}

std::size_t length(int blockSize) {
    return static_cast<std::size_t>(std::max(blockSize, 0));
}

} // namespace

VelmarHallNetwork::VelmarHallNetwork(const tables::VelmarReverbConfig& config, int blockSize, float sampleRate,
                                     const char* logSource, ReportLines lines, StartLevels start)
    : blockSize_(blockSize), sampleRate_(sampleRate), config_(&config),
      erLine_(config.erTapsMs.data(), config.erTapGains.data(), static_cast<int>(config.erTapsMs.size()),
              config.erMaxMs, config.erFeedback, sampleRate),
      combsL_(makeCombs(config.combsL, sampleRate)), combsR_(makeCombs(config.combsR, sampleRate)),
      erShelf_(makeShelf(config.erShelf, sampleRate)), lateShelfL_(makeShelf(config.lateShelfL, sampleRate)),
      lateShelfR_(makeShelf(config.lateShelfR, sampleRate)), allpassL_(makeAllpasses(config.allpassL, sampleRate)),
      allpassR_(makeAllpasses(config.allpassR, sampleRate)), bufMain_(length(blockSize)), bufAux_(length(blockSize)),
      dryL_(length(blockSize)), dryR_(length(blockSize)), erOut_(length(blockSize)), combInL_(length(blockSize)),
      combInR_(length(blockSize)), sampleRate2_(sampleRate), toneHz_(config.toneMaxHz),
      combInGainL_(config.tank.leftFeed), combInGainR_(config.tank.rightFeed), outGain_(config.tank.output),
      combGainL_(0.5f * combInGainL_), combGainR_(0.5f * combInGainR_), toneL_(config.toneMaxHz, sampleRate),
      toneR_(config.toneMaxHz, sampleRate), logSource_(logSource), lines_(lines) {
    resetMixers(config.smoothingSec, sampleRate);
    toneL_.setFreqFast(toneHz_);
    toneR_.setFreqFast(toneHz_);
    erLine_.clear();
    if (start == StartLevels::unityDry) {
        setLevelDb(0.0f, true);
    }
}

void VelmarHallNetwork::setDecay(float knob) {
    setDecayHz(cutoffAlong(orZero(knob), config_->decayMinHz, config_->decayMaxHz, sampleRate2_));
}

// The lower bound gives way to the upper one at a rate so low that fs / 2.001 falls below
// decayMinHz: a clamp whose low end lies above its high end is undefined.
void VelmarHallNetwork::setDecayHz(float hz) {
    const float highest = std::min(config_->decayMaxHz, sampleRate2_ / 2.001f);
    const float limited = std::clamp(orZero(hz), std::min(config_->decayMinHz, highest), highest);
    reverb_parts::setAllDamping(combsL_, limited);
    reverb_parts::setAllDamping(combsR_, limited);
}

void VelmarHallNetwork::setDiffuse(float knob) {
    if (!(knob >= 0.0f && knob <= 1.0f)) {
        report(logSource_, lines_.diffuse, "Invalid knob value for Diffuse");
        knob = 0.0f;
    }
    const float feedback = config_->diffuseMin + (config_->diffuseMax - config_->diffuseMin) * knob;
    reverb_parts::setAllFeedback(combsL_, feedback);
    reverb_parts::setAllFeedback(combsR_, feedback);
}

void VelmarHallNetwork::setDwell(float knob) {
    if (!(knob >= 0.0f && knob <= 1.0f)) {
        report(logSource_, lines_.dwell, "Invalid knob value for Dwell");
        knob = 0.0f;
    }
    dwell_ = config_->dwellMin + (config_->dwellMax - config_->dwellMin) * knob;
    combGainL_ = dwell_ * combInGainL_;
    combGainR_ = dwell_ * combInGainR_;
}

void VelmarHallNetwork::setTone(float knob) {
    setToneHz(cutoffAlong(orZero(knob), config_->toneMinHz, config_->toneMaxHz, sampleRate2_));
}

void VelmarHallNetwork::setToneHz(float hz) {
    toneHz_ = std::clamp(orZero(hz), config_->toneMinHz, config_->toneMaxHz);
    refreshTone();
}

void VelmarHallNetwork::refreshTone() {
    toneL_.setFreqFast(toneHz_);
    toneR_.setFreqFast(toneHz_);
}

void VelmarHallNetwork::resetMixers(float timeSec, float sampleRate) {
    erMixL_.setImmediate(config_->erGainL, config_->lateGainL);
    erMixR_.setImmediate(config_->erGainR, config_->lateGainR);
    outMixL_.setImmediate(config_->dryInitL, config_->wetInitL);
    outMixR_.setImmediate(config_->dryInitR, config_->wetInitR);
    erMixL_.setTime(timeSec, sampleRate);
    erMixR_.setTime(timeSec, sampleRate);
    outMixL_.setTime(timeSec, sampleRate);
    outMixR_.setTime(timeSec, sampleRate);
}

void VelmarHallNetwork::setOutputGains(float dry, float wet, bool immediate) {
    if (immediate) {
        outMixL_.setImmediate(dry, wet);
        outMixR_.setImmediate(dry, wet);
    } else {
        outMixL_.setTargets(dry, wet);
        outMixR_.setTargets(dry, wet);
    }
}

void VelmarHallNetwork::setWetLevelLinear(float gain, int flag) {
    const float db = 20.0f * std::log10(std::max(orZero(gain), kLeastLinearWet));
    wetGain_ = std::pow(10.0f, std::clamp(db, config_->levelMinDb, config_->levelMaxDb) / 20.0f);
    if (flag == 0 || flag == 1) {
        setOutputGains(dryGain_, wetGain_, flag == 1);
    }
}

void VelmarHallNetwork::setWetLevelDb(float db, int flag) {
    wetGain_ = std::pow(10.0f, std::clamp(orZero(db), config_->levelMinDb, config_->levelMaxDb) / 20.0f);
    if (flag == 0 || flag == 1) {
        setOutputGains(dryGain_, wetGain_, flag == 1);
    }
}

void VelmarHallNetwork::setLevelDb(float db, bool immediate) {
    db = orZero(db);
    if (db < config_->levelMinDb) {
        report(logSource_, lines_.levelBelow, "doh");
        db = config_->levelMinDb;
    } else if (db > config_->levelMaxDb) {
        report(logSource_, lines_.levelAbove, "doh");
        db = config_->levelMaxDb;
    }
    dryGain_ = std::pow(10.0f, db / 20.0f);
    setOutputGains(dryGain_, wetGain_, immediate);
}

float VelmarHallNetwork::getLevelDb() const {
    return 20.0f * std::log10(dryGain_);
}

float VelmarHallNetwork::getWetLevelDb() const {
    return 20.0f * std::log10(wetGain_);
}

void VelmarHallNetwork::reset() {
    erLine_.clear();
    combsL_.reset();
    combsR_.reset();
    erShelf_.reset();
    lateShelfL_.reset();
    lateShelfR_.reset();
    allpassL_.clear();
    allpassR_.clear();
    toneL_.reset();
    toneR_.reset();
}

void VelmarHallNetwork::process(const float* inL, const float* inR, float* outL, float* outR, int count) {
    beginBlock(inL, inR, count);
    plainCombInputs(count);
    finishBlock(outL, outR, count);
}

void VelmarHallNetwork::beginBlock(const float* inL, const float* inR, int count) {
    for (int i = 0; i < count; ++i) {
        dryL_[i] = inL[i];
        dryR_[i] = inR[i];
        bufMain_[i] = (inL[i] + inR[i]) * 0.5f;
    }
    erLine_.process(bufMain_.data(), bufMain_.data() + count, bufAux_.data());
    erShelf_.process(bufAux_.data(), erOut_.data(), 1.0f, count);
}

void VelmarHallNetwork::plainCombInputs(int count) {
    for (int i = 0; i < count; ++i) {
        combInL_[i] = combGainL_ * bufMain_[i];
        combInR_[i] = combGainR_ * bufMain_[i];
    }
}

void VelmarHallNetwork::finishBlock(float* outL, float* outR, int count) {
    finishBlock(combInL_.data(), combInR_.data(), outL, outR, count);
}

void VelmarHallNetwork::finishBlock(const float* combInL, const float* combInR, float* outL, float* outR,
                                    int count) {
    float* main = bufMain_.data();
    float* aux = bufAux_.data();
    combsL_.process(combInL, main, count);
    combsR_.process(combInR, aux, count);
    reverb_parts::runChainRuns(allpassL_, main, count);
    reverb_parts::runChainRuns(allpassR_, aux, count);
    lateShelfL_.process(main, main, 1.0f, count);
    lateShelfR_.process(aux, aux, 1.0f, count);
    erMixL_.process(erOut_.data(), erOut_.data() + count, main, main);
    erMixR_.process(erOut_.data(), erOut_.data() + count, aux, aux);
    for (int i = 0; i < count; ++i) {
        main[i] = toneL_.process(main[i] * outGain_);
        aux[i] = toneR_.process(aux[i] * outGain_);
    }
    outMixL_.mix(dryL_.data(), dryL_.data() + count, main, outL);
    outMixR_.mix(dryR_.data(), dryR_.data() + count, aux, outR);
}
