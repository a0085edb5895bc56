#include "amp/common/CorvintChannel.h"

#include <algorithm>
#include <string>

#include "amp/common/StageHelpers.h"
#include "dsp4-utility/VelmarLogger.h"

template <typename Preamp>
CorvintChannel<Preamp>::CorvintChannel(int blockSize, float sampleRate, const char* tag, float outputGain)
    : tag_(tag), blockSize_(ampstage::validBlock(blockSize)), outputGain_(outputGain),
      buffer_(static_cast<std::size_t>(blockSize_), 0.0f), preamp_(blockSize_, sampleRate),
      powerAmp_(blockSize_, sampleRate) {
    vlx::VelmarLogger::log(tag_, "%s()", tag_);
    vlx::VelmarLogger::log(tag_, "reset()");
    resetStages();
    powerAmp_.setSpeakerImpedanceEnable(0);
}

template <typename Preamp>
void CorvintChannel<Preamp>::process(const float* inL, const float* inR, float* outL, float* outR) {
    float* b = buffer_.data();
    for (int i = 0; i < blockSize_; ++i) {
        b[i] = (inL[i] + inR[i]) * 0.5f;
    }
    preamp_.process(b, b);
    powerAmp_.process(b, b);
    ampstage::scale(b, blockSize_, outputGain_);
    std::copy(b, b + blockSize_, outL);
    std::copy(b, b + blockSize_, outR);
}

template <typename Preamp> void CorvintChannel<Preamp>::setGain(float value, bool immediate) {
    vlx::VelmarLogger::log(tag_, "setGain(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    preamp_.setGain(value, immediate);
}

template <typename Preamp> void CorvintChannel<Preamp>::setLow(float value, bool immediate) {
    vlx::VelmarLogger::log(tag_, "setLow(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    preamp_.tonePots().setLow(value, immediate);
}

template <typename Preamp> void CorvintChannel<Preamp>::setMid(float value, bool immediate) {
    vlx::VelmarLogger::log(tag_, "setMid(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    preamp_.tonePots().setMid(value, immediate);
}

template <typename Preamp> void CorvintChannel<Preamp>::setHigh(float value, bool immediate) {
    vlx::VelmarLogger::log(tag_, "setHigh(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    preamp_.tonePots().setHigh(value, immediate);
}

template <typename Preamp> void CorvintChannel<Preamp>::setVolume(float value, bool immediate) {
    vlx::VelmarLogger::log(tag_, "setVolume(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    preamp_.tonePots().setVolume(value, immediate);
}

template <typename Preamp> void CorvintChannel<Preamp>::setPresence(float value, bool immediate) {
    vlx::VelmarLogger::log(tag_, "setPresence(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    powerAmp_.setPresence(value, immediate);
}

template <typename Preamp> void CorvintChannel<Preamp>::setResonance(float value, bool immediate) {
    vlx::VelmarLogger::log(tag_, "setResonance(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    powerAmp_.setResonance(value, immediate);
}

template <typename Preamp> void CorvintChannel<Preamp>::reset() {
    vlx::VelmarLogger::log(tag_, "reset()");
    resetStages();
}

template <typename Preamp> void CorvintChannel<Preamp>::resetStages() {
    preamp_.reset();
    powerAmp_.reset();
}

template class CorvintChannel<CorvintBluePreamp>;
template class CorvintChannel<CorvintGreenPreamp>;
template class CorvintChannel<CorvintRedPreamp>;
