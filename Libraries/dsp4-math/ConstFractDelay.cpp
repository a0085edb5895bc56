#include "dsp4-math/ConstFractDelay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp4-utility/VelmarLogger.h"

ConstFractDelay::ConstFractDelay(const std::vector<float>& tapDelaysMs, const std::vector<float>& tapGains,
                                 float maxDelayMs, float feedback, float sampleRate) {
    // A gain list shorter than the delay list would leave taps without a gain: only paired
    // entries become taps.
    const auto count = static_cast<int>(std::min(tapDelaysMs.size(), tapGains.size()));
    init(tapDelaysMs.data(), tapGains.data(), count, maxDelayMs, feedback, sampleRate);
}

ConstFractDelay::ConstFractDelay(const float* tapDelaysMs, const float* tapGains, int tapCount, float maxDelayMs,
                                 float feedback, float sampleRate) {
    init(tapDelaysMs, tapGains, tapCount, maxDelayMs, feedback, sampleRate);
}

void ConstFractDelay::init(const float* tapDelaysMs, const float* tapGains, int tapCount, float maxDelayMs,
                           float feedback, float sampleRate) {
    const float maxSamples = std::ceil(maxDelayMs * sampleRate * 0.001f);
    // A maximum that is not above 0 would leave the ring shorter than its margin (or give it a
    // negative size), and NaN has no sample count: either is taken as 0.
    const int n = maxSamples > 0.0f ? static_cast<int>(maxSamples) : 0;
    buffer_.assign(static_cast<std::size_t>(n + kExtraInterpSamples), 0.0f);
    bufferSize_ = n + kExtraInterpSamples;
    writeIndex_ = n;

    numTaps_ = std::max(tapCount, 0);
    const auto taps = static_cast<std::size_t>(numTaps_);
    readIndex_.assign(taps, 0);
    frac_.assign(taps, 0.0f);
    gains_.assign(taps, 0.0f);
    tapOut_.assign(taps, 0.0f);
    for (std::size_t j = 0; j < taps; ++j) {
        float b = sampleRate * tapDelaysMs[j] * 0.001f;
        float c = std::ceil(b);
        if (c > static_cast<float>(n)) {
            // The record keeps the line number the device's own log gives it.
            vlx::VelmarLogger::logAt("Error", VLX_SOURCE_PATH, 85,
                                     "invalid tap size, greater than requested max delay.");
            vlx::VelmarLogger::flushAfterError();
            // Read index n - c would fall before the start of the ring: the tap is held at the
            // longest delay the line stores.
            b = static_cast<float>(n);
            c = b;
        } else if (!(b >= 0.0f)) {
            // Neither a negative delay nor NaN can be read; such a tap is placed as one of 0 ms.
            b = 0.0f;
            c = 0.0f;
        }
        readIndex_[j] = n - static_cast<int>(c);
        frac_[j] = 1.0f - (c - b);
        gains_[j] = tapGains[j];
    }
    // The starting feedback goes through the setter. The construction law stores it as given; this
    // hold is a mend of that law: past +-1 the summed taps fed back would ring up without bound, so
    // such a value is reported and taken as 0, as a later setting would be.
    setFeedback(feedback);
}

// The step works on local copies of the line's pointers, size and write position: a store to a
// tap's index or value could otherwise be taken to change them, and they would be read again
// from the object for every tap.
void ConstFractDelay::process(const float* first, const float* last, float* out) {
    float* const buffer = buffer_.data();
    int* const readIndex = readIndex_.data();
    const float* const frac = frac_.data();
    const float* const gains = gains_.data();
    float* const tapOut = tapOut_.data();
    const int size = bufferSize_;
    const int taps = numTaps_;
    const float feedback = feedback_;
    int writeIndex = writeIndex_;
    const std::ptrdiff_t count = last - first;
    for (std::ptrdiff_t k = 0; k < count; ++k) {
        const float x = first[k];
        float sum = 0.0f;
        for (int i = 0; i < taps; ++i) {
            const int j = readIndex[i];
            int next = j + 1;
            if (next == size) {
                next = 0;
            }
            const float v = (1.0f - frac[i]) * buffer[j] + frac[i] * buffer[next];
            tapOut[i] = v;
            readIndex[i] = next;
            sum += v * gains[i];
        }
        out[k] = sum;
        buffer[writeIndex] = sum * feedback + x;
        if (++writeIndex == size) {
            writeIndex = 0;
        }
    }
    writeIndex_ = writeIndex;
}

bool ConstFractDelay::checkTapIndex(int tapIndex) const {
    if (tapIndex < 0 || tapIndex >= getTapCount()) {
        VLX_LOG_ERROR("requested tap index out of range.");
        return false;
    }
    return true;
}

void ConstFractDelay::setTapDelay(float ms, int tapIndex, float sampleRate) {
    if (!checkTapIndex(tapIndex)) {
        return;
    }
    // The delay in samples is (ms · 0.001) · fs, in that order, one form for every owner. The
    // rotary rotors place their taps through here too: ms · fs / 1000 would round apart from it in
    // the last bit for about half of their tap delays, and the line's form is the one that holds.
    float d = ms * 0.001f * sampleRate;
    if (d > static_cast<float>(maxDelaySamples())) {
        VLX_LOG_ERROR("dlyTime=%f, dlyLine.size()=%d, numExtraInterpSamples=%d", d, maxDelaySamples(),
                      kExtraInterpSamples);
        d = static_cast<float>(maxDelaySamples());
    } else if (!(d >= 0.0f)) {
        d = 0.0f;
    }
    const float c = std::ceil(d);
    const auto tap = static_cast<std::size_t>(tapIndex);
    readIndex_[tap] = (writeIndex_ - static_cast<int>(c) + bufferSize_) % bufferSize_;
    frac_[tap] = 1.0f - (c - d);
}

float ConstFractDelay::getTapDelay(int tapIndex, float sampleRate) const {
    if (!checkTapIndex(tapIndex)) {
        return 0.0f;
    }
    const int samples = (writeIndex_ - readIndex_[static_cast<std::size_t>(tapIndex)] + bufferSize_) % bufferSize_;
    return static_cast<float>(samples) / (sampleRate * 0.001f);
}

void ConstFractDelay::setFeedback(float g) {
    if (std::fabs(g) > 1.0f) {
        VLX_LOG_ERROR("Is this right? See ConstFractDelay::setFeedback.");
        feedback_ = 0.0f;
        return;
    }
    feedback_ = g;
}

void ConstFractDelay::clear() {
    std::fill(buffer_.begin(), buffer_.end(), 0.0f);
    // The taps' last values go too: the all-pass reads them back, and a silenced line would
    // otherwise ring on from them.
    std::fill(tapOut_.begin(), tapOut_.end(), 0.0f);
}
