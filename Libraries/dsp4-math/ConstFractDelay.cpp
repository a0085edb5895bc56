#include "dsp4-math/ConstFractDelay.h"

#include <algorithm>
#include <cmath>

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
    // A maximum that is not above 0 (or NaN) would size the ring below its margin: it is taken as 0.
    const int n = maxSamples > 0.0f ? static_cast<int>(maxSamples) : 0;
    size_ = n + kExtraInterpSamples;
    buffer_.assign(static_cast<std::size_t>(size_), 0.0f);
    writeIndex_ = n;

    taps_.reserve(static_cast<std::size_t>(std::max(tapCount, 0)));
    for (int j = 0; j < tapCount; ++j) {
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
            // Neither a negative delay nor NaN can be read; such a tap passes its input through.
            b = 0.0f;
            c = 0.0f;
        }
        taps_.push_back(Tap{n - static_cast<int>(c), 1.0f - (c - b), tapGains[j], 0.0f});
    }
    setFeedback(feedback);
}

void ConstFractDelay::process(const float* first, const float* last, float* out) {
    for (; first != last; ++first, ++out) {
        const float x = *first;
        float sum = 0.0f;
        for (Tap& tap : taps_) {
            int j = tap.readIndex + 1;
            if (j >= size_) {
                j -= size_;
            }
            const float v = (1.0f - tap.weight) * buffer_[static_cast<std::size_t>(tap.readIndex)] +
                            tap.weight * buffer_[static_cast<std::size_t>(j)];
            tap.output = v;
            tap.readIndex = j;
            sum += v * tap.gain;
        }
        *out = sum;
        buffer_[static_cast<std::size_t>(writeIndex_)] = sum * feedback_ + x;
        if (++writeIndex_ == size_) {
            writeIndex_ = 0;
        }
    }
}

float ConstFractDelay::processSample(float x, float* tapOutputs) {
    float sum = 0.0f;
    for (Tap& tap : taps_) {
        int j = tap.readIndex + 1;
        if (j == size_) {
            j = 0;
        }
        // The tap's two samples may be the input that is about to be written (delays below 1).
        // There the ring still holds the sample of a whole ring ago, so the tap reads the new input
        // instead, as the rotary cabinet's and the chorus's accounts of this step have it; the
        // reverbs' account of the line reads the ring there, which would sound a stale sample.
        const float newer = j == writeIndex_ ? x : buffer_[static_cast<std::size_t>(j)];
        const float older = tap.readIndex == writeIndex_ ? x : buffer_[static_cast<std::size_t>(tap.readIndex)];
        const float m = 1.0f - tap.weight;
        const float y = m * newer + older - m * tap.output;
        tap.output = y;
        tap.readIndex = j;
        const float weighted = y * tap.gain;
        if (tapOutputs != nullptr) {
            *tapOutputs++ = weighted;
        }
        sum += weighted;
    }
    buffer_[static_cast<std::size_t>(writeIndex_)] = sum * feedback_ + x;
    if (++writeIndex_ == size_) {
        writeIndex_ = 0;
    }
    return sum;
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
    float d = ms * 0.001f * sampleRate;
    if (d > static_cast<float>(maxDelaySamples())) {
        VLX_LOG_ERROR("dlyTime=%f, dlyLine.size()=%d, numExtraInterpSamples=%d", d, maxDelaySamples(),
                      kExtraInterpSamples);
        d = static_cast<float>(maxDelaySamples());
    } else if (!(d >= 0.0f)) {
        d = 0.0f;
    }
    const float c = std::ceil(d);
    Tap& tap = taps_[static_cast<std::size_t>(tapIndex)];
    tap.readIndex = (writeIndex_ - static_cast<int>(c) + size_) % size_;
    tap.weight = 1.0f - (c - d);
}

float ConstFractDelay::getTapDelay(int tapIndex, float sampleRate) const {
    if (!checkTapIndex(tapIndex)) {
        return 0.0f;
    }
    const int samples = (writeIndex_ - taps_[static_cast<std::size_t>(tapIndex)].readIndex + size_) % size_;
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
    for (Tap& tap : taps_) {
        tap.output = 0.0f;
    }
}
