#include "dsp4-math/DampedDelay.h"

#include <algorithm>
#include <cmath>

#include "dsp4-math/OnePoleMath.h"

void DampedDelay::resize(int length) {
    buffer_.resize(static_cast<std::size_t>(std::max(length, 0)), 0.0f);
    if (writeIndex_ >= getLength()) {
        writeIndex_ = 0;
    }
}

void DampedDelay::clear() {
    std::fill(buffer_.begin(), buffer_.end(), 0.0f);
    writeIndex_ = 0;
}

void DampedDelay::setDamping(float cutoffHz, float sampleRate) {
    setDampingCoef(1.0f - std::exp(-onepole::kTwoPi * cutoffHz / sampleRate));
}

float DampedDelay::getDampingHz(float sampleRate) const {
    return -std::log(1.0f - a_) * sampleRate / onepole::kTwoPi;
}

DampedDelayArray::DampedDelayArray(int count, float sampleRate)
    : delays_(static_cast<std::size_t>(std::max(count, 0))), states_(delays_.size(), 0.0f), sampleRate_(sampleRate) {}

void DampedDelayArray::process(const float* begin, const float* end, float* out) {
    // Element by element over pieces of the block: each element takes its reads and writes in the
    // per-sample order, and each output sums the elements' reads in element order, as a
    // sample-by-sample pass would. The input piece is copied first, so out may be begin.
    constexpr int kPiece = 256;
    const int count = static_cast<int>(end - begin);
    float x[kPiece];
    for (int first = 0; first < count; first += kPiece) {
        const int n = count - first < kPiece ? count - first : kPiece;
        std::copy(begin + first, begin + first + n, x);
        float* sum = out + first;
        std::fill(sum, sum + n, 0.0f);
        for (std::size_t c = 0; c < delays_.size(); ++c) {
            DampedDelay& comb = delays_[c];
            std::vector<float>& storage = comb.getBuffer();
            if (storage.empty()) {
                continue;
            }
            float* line = storage.data();
            const int size = static_cast<int>(storage.size());
            const float b = comb.getDampingB();
            const float a = comb.getDampingA();
            const float gain = comb.getGain();
            float state = states_[c];
            int pos = comb.getWriteIndex();
            for (int k = 0; k < n; ++k) {
                const float d = line[pos];
                state = b * state + a * d;
                line[pos] = x[k] + gain * state;
                if (++pos == size) {
                    pos = 0;
                }
                sum[k] += d;
            }
            states_[c] = state;
            comb.setWriteIndex(pos);
        }
    }
}

void DampedDelayArray::resize(int i, int length) {
    if (valid(i)) {
        delays_[static_cast<std::size_t>(i)].resize(length);
    }
}

void DampedDelayArray::setDamping(int i, float cutoffHz) {
    if (valid(i)) {
        delays_[static_cast<std::size_t>(i)].setDamping(cutoffHz, sampleRate_);
    }
}

void DampedDelayArray::setDampingCoef(int i, float a) {
    if (valid(i)) {
        delays_[static_cast<std::size_t>(i)].setDampingCoef(a);
    }
}

float DampedDelayArray::getDampingHz(int i) const {
    return valid(i) ? delays_[static_cast<std::size_t>(i)].getDampingHz(sampleRate_) : 0.0f;
}

void DampedDelayArray::setGain(int i, float gain) {
    if (valid(i)) {
        delays_[static_cast<std::size_t>(i)].setGain(gain);
    }
}

float DampedDelayArray::getGain(int i) const {
    return valid(i) ? delays_[static_cast<std::size_t>(i)].getGain() : 0.0f;
}

void DampedDelayArray::clear() {
    for (DampedDelay& delay : delays_) {
        delay.clear();
    }
    std::fill(states_.begin(), states_.end(), 0.0f);
}
