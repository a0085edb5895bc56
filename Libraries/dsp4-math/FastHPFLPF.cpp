#include "dsp4-math/FastHPFLPF.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp4-math/EightLanes.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-math/TargetClones.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr const char* kTag = "LPBaseRvb";
constexpr float kTwoPi = 6.2831855f;

// process's layout: a group of up to eight taps in the lanes of a vector, over stretches of
// up to 32 samples. StretchLanes[t][v] holds sample t of the stretch for the tap in lane v.
constexpr int kLanes = 8;
constexpr int kStretch = 32;
using lanes::Vec;
using StretchLanes = float[kStretch][kLanes];

// Lane v of reads: a line's length samples from slot pos on. The stretch is no longer than the
// line, so they wrap at most once.
DSP4_ALWAYS_INLINE inline void readStretch(const float* buffer, int delay, int pos, int length, StretchLanes& reads,
                                           int v) {
    const int beforeWrap = std::min(length, delay - pos);
    for (int t = 0; t < beforeWrap; ++t) {
        reads[t][v] = buffer[pos + t];
    }
    for (int t = beforeWrap; t < length; ++t) {
        reads[t][v] = buffer[t - beforeWrap];
    }
}

// Lane v of writes into a line's length slots from pos on, wrapping as readStretch does.
DSP4_ALWAYS_INLINE inline void writeStretch(float* buffer, int delay, int pos, int length, const StretchLanes& writes,
                                            int v) {
    const int beforeWrap = std::min(length, delay - pos);
    for (int t = 0; t < beforeWrap; ++t) {
        buffer[pos + t] = writes[t][v];
    }
    for (int t = beforeWrap; t < length; ++t) {
        buffer[t - beforeWrap] = writes[t][v];
    }
}

// A group's taps over a stretch of input, process()'s arithmetic lane by lane: each read scaled
// to its share of the sum, then low-passed and high-passed (the states lp and hp run on), and
// the band between them fed back with the input into writes.
DSP4_ALWAYS_INLINE inline void runTapLanes(const float* in, int length, const StretchLanes& reads, const Vec& gain,
                                           const Vec& cLp, const Vec& cHp, const Vec& feedback, Vec& lp, Vec& hp,
                                           StretchLanes& writes, StretchLanes& shares) {
    for (int t = 0; t < length; ++t) {
        const float input = in[t];
        const Vec x = {input, input, input, input, input, input, input, input};
        Vec r;
        lanes::loadVec(r, reads[t]);
        const Vec d = gain * r;
        lp += (d - lp) * cLp;
        hp += (lp - hp) * cHp;
        const Vec w = (lp - hp) * feedback + x;
        lanes::storeVec(writes[t], w);
        lanes::storeVec(shares[t], d);
    }
}

// The shares of a group's count taps added to the stretch's sums, in tap order.
DSP4_ALWAYS_INLINE inline void addShares(const StretchLanes& shares, int count, int length, float* sums) {
    if (count == kLanes) {
        for (int t = 0; t < length; ++t) {
            const float* d = shares[t];
            sums[t] = sums[t] + d[0] + d[1] + d[2] + d[3] + d[4] + d[5] + d[6] + d[7];
        }
    } else {
        for (int t = 0; t < length; ++t) {
            float sum = sums[t];
            for (int v = 0; v < count; ++v) {
                sum += shares[t][v];
            }
            sums[t] = sum;
        }
    }
}
} // namespace

FastHPFLPF::FastHPFLPF(const Tap* taps, int numTaps, float sampleRate)
    // A negative count has no taps to build: it is taken as 0.
    : numTaps_(numTaps > 0 ? numTaps : 0), paddedCount_((numTaps_ + 3) & ~3), sampleRate_(sampleRate) {
    vlx::VelmarLogger::log(kTag, "FastHPFLPF Constructor begin");
    // Every per-tap list holds the tap count rounded up to a multiple of 4, zeroed, so that taps
    // can be taken four at a time. The padding entries stay zero (no line, output gain 0); the
    // process forms run over the real taps only and never read them.
    const auto count = static_cast<size_t>(paddedCount_);
    buffers_.resize(count);
    delaySamples_.assign(count, 0);
    positions_.assign(count, 0);
    lowPassStates_.assign(count, 0.0f);
    highPassStates_.assign(count, 0.0f);
    lowPassCoefs_.assign(count, 0.0f);
    highPassCoefs_.assign(count, 0.0f);
    feedbacks_.assign(count, 0.0f);
    outputGains_.assign(count, 0.0f);
    for (int j = 0; j < numTaps_; ++j) {
        const Tap& tap = taps[j];
        outputGains_[static_cast<size_t>(j)] = 1.0f;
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

DSP4_TARGET_CLONES void FastHPFLPF::process(const float* first, const float* last, float* out) {
    const float* const in = first;
    const int n = static_cast<int>(last - first);
    StretchLanes reads = {};
    StretchLanes writes;
    StretchLanes shares;
    float sums[kStretch];
    // The shortest line is the longest stretch taken at once (a stretch reads only what was
    // written before it).
    int shortestDelay = 1;
    for (int j = 0; j < numTaps_; ++j) {
        shortestDelay = j == 0 ? delaySamples_[j] : std::min(shortestDelay, delaySamples_[j]);
    }
    int length = 0;
    for (int start = 0; start < n; start += length) {
        length = std::min({kStretch, shortestDelay, n - start});
        for (int t = 0; t < length; ++t) {
            sums[t] = 0.0f;
        }
        for (int first = 0; first < numTaps_; first += kLanes) {
            const int count = std::min(kLanes, numTaps_ - first);
            Vec gain{};
            Vec lp{};
            Vec hp{};
            Vec cLp{};
            Vec cHp{};
            Vec feedback{};
            for (int v = 0; v < count; ++v) {
                const std::size_t j = static_cast<std::size_t>(first + v);
                gain[v] = outputGains_[j];
                lp[v] = lowPassStates_[j];
                hp[v] = highPassStates_[j];
                cLp[v] = lowPassCoefs_[j];
                cHp[v] = highPassCoefs_[j];
                feedback[v] = feedbacks_[j];
                readStretch(buffers_[j].data(), delaySamples_[j], positions_[j], length, reads, v);
            }
            runTapLanes(in + start, length, reads, gain, cLp, cHp, feedback, lp, hp, writes, shares);
            for (int v = 0; v < count; ++v) {
                const std::size_t j = static_cast<std::size_t>(first + v);
                lowPassStates_[j] = lp[v];
                highPassStates_[j] = hp[v];
                const int delay = delaySamples_[j];
                const int pos = positions_[j];
                writeStretch(buffers_[j].data(), delay, pos, length, writes, v);
                positions_[j] = pos + length < delay ? pos + length : pos + length - delay;
            }
            addShares(shares, count, length, sums);
        }
        for (int t = 0; t < length; ++t) {
            out[start + t] = sums[t];
        }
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
    return onepole::oneMinusExp(static_cast<double>(kTwoPi) * freqHz / sampleRate_);
}

float FastHPFLPF::freqForCoefficient(float coefficient) const {
    return -std::log(1.0f - coefficient) * sampleRate_ / kTwoPi;
}
