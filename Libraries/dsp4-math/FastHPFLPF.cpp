#include "dsp4-math/FastHPFLPF.h"

#include <cmath>

#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr const char* kTag = "LPBaseRvb";
constexpr float kTwoPi = 6.2831855f;
} // namespace

FastHPFLPF::FastHPFLPF(const Tap* taps, int numTaps, float sampleRate)
    : numTaps_(numTaps > 0 ? numTaps : 0), sampleRate_(sampleRate) {
    vlx::VelmarLogger::log(kTag, "FastHPFLPF Constructor begin");
    const size_t count = static_cast<size_t>(numTaps_);
    buffers_.resize(count);
    delaySamples_.assign(count, 0);
    positions_.assign(count, 0);
    lowPassStates_.assign(count, 0.0f);
    highPassStates_.assign(count, 0.0f);
    lowPassCoefs_.assign(count, 0.0f);
    highPassCoefs_.assign(count, 0.0f);
    feedbacks_.assign(count, 0.0f);
    outputGains_.assign(count, 1.0f);
    for (int j = 0; j < numTaps_; ++j) {
        const Tap& tap = taps[j];
        int delay = static_cast<int>(tap.delayMs * 0.001f * sampleRate);
        if (delay < 1) {
            // A delay line needs at least one sample to read before it writes.
            VLX_LOG_WARN("tap %d delay %fms is shorter than one sample, using 1 sample", j, tap.delayMs);
            delay = 1;
        }
        delaySamples_[j] = delay;
        buffers_[j].assign(static_cast<size_t>(delay), 0.0f);
        setLPFFreq(j, tap.lowPassHz);
        setHPFFreq(j, tap.highPassHz);
        feedbacks_[j] = tap.feedback;
    }
    vlx::VelmarLogger::log(kTag, "FastHPFLPF Constructor end");
}

void FastHPFLPF::process(const float* first, const float* last, float* out) {
    // Sample-major so that out may alias first; the taps' contributions are summed in tap
    // order.
    while (first != last) {
        const float input = *first++;
        float sum = 0.0f;
        for (int j = 0; j < numTaps_; ++j) {
            float* buffer = buffers_[j].data();
            int& pos = positions_[j];
            const float d = outputGains_[j] * buffer[pos];
            sum += d;
            float& lp = lowPassStates_[j];
            float& hp = highPassStates_[j];
            const float cLp = lowPassCoefs_[j];
            const float cHp = highPassCoefs_[j];
            lp = lp * (1.0f - cLp) + cLp * d;
            hp = hp * (1.0f - cHp) + cHp * lp;
            buffer[pos] = (lp - hp) * feedbacks_[j] + input;
            if (++pos >= delaySamples_[j]) {
                pos = 0;
            }
        }
        *out++ = sum;
    }
}

void FastHPFLPF::setLPFFreq(int index, float freqHz) {
    if (!validIndex(index, "setLPFFreq")) {
        return;
    }
    vlx::VelmarLogger::log(kTag, "setLPFFreq, idx %d, freq %f", index, freqHz);
    lowPassCoefs_[index] = coefficientForFreq(freqHz);
}

void FastHPFLPF::setHPFFreq(int index, float freqHz) {
    if (!validIndex(index, "setHPFFreq")) {
        return;
    }
    vlx::VelmarLogger::log(kTag, "setHPFFreq, idx %d, freq %f", index, freqHz);
    highPassCoefs_[index] = coefficientForFreq(freqHz);
}

void FastHPFLPF::setLPFCoef(int index, float coefficient) {
    if (!validIndex(index, "setLPFCoef")) {
        return;
    }
    vlx::VelmarLogger::log(kTag, "setLPFCoef, idx %d, coeff %f", index, coefficient);
    lowPassCoefs_[index] = coefficient;
}

void FastHPFLPF::setHPFCoef(int index, float coefficient) {
    if (validIndex(index, "setHPFCoef")) {
        highPassCoefs_[index] = coefficient;
    }
}

void FastHPFLPF::setGain(int index, float feedback) {
    if (validIndex(index, "setGain")) {
        feedbacks_[index] = feedback;
    }
}

float FastHPFLPF::getLPFFreq(int index) const {
    return validIndex(index, "getLPFFreq") ? freqForCoefficient(lowPassCoefs_[index]) : 0.0f;
}

float FastHPFLPF::getHPFFreq(int index) const {
    return validIndex(index, "getHPFFreq") ? freqForCoefficient(highPassCoefs_[index]) : 0.0f;
}

float FastHPFLPF::getLPFCoef(int index) const {
    return validIndex(index, "getLPFCoef") ? lowPassCoefs_[index] : 0.0f;
}

float FastHPFLPF::getHPFCoef(int index) const {
    return validIndex(index, "getHPFCoef") ? highPassCoefs_[index] : 0.0f;
}

float FastHPFLPF::getGain(int index) const {
    return validIndex(index, "getGain") ? feedbacks_[index] : 0.0f;
}

bool FastHPFLPF::validIndex(int index, const char* operation) const {
    if (index >= 0 && index < numTaps_) {
        return true;
    }
    VLX_LOG_WARN("%s: tap index %d out of range [0, %d)", operation, index, numTaps_);
    return false;
}

float FastHPFLPF::coefficientForFreq(float freqHz) const {
    return 1.0f - std::exp(-kTwoPi * freqHz / sampleRate_);
}

float FastHPFLPF::freqForCoefficient(float coefficient) const {
    return -std::log(1.0f - coefficient) * sampleRate_ / kTwoPi;
}
