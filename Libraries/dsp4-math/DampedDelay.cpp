#include "dsp4-math/DampedDelay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "dsp4-math/OnePoleMath.h"

void DampedDelay::resize(int length) {
    buffer_.resize(static_cast<std::size_t>(std::max(length, 0)), 0.0f);
    if (writeIndex_ >= buffer_.size()) {
        writeIndex_ = 0;
    }
}

void DampedDelay::clear() {
    std::fill(buffer_.begin(), buffer_.end(), 0.0f);
    writeIndex_ = 0;
}

void DampedDelay::setDamping(float cutoffHz, float sampleRate) {
    setDampingCoef(onepole::oneMinusExp(static_cast<double>(onepole::kTwoPi) * cutoffHz / sampleRate));
}

float DampedDelay::getDampingHz(float sampleRate) const {
    return -std::log(1.0f - a_) * sampleRate / onepole::kTwoPi;
}

DampedDelayArray::DampedDelayArray(int count, float sampleRate)
    : delays_(static_cast<std::size_t>(std::max(count, 0))), states_(delays_.size(), 0.0f), sampleRate_(sampleRate) {}

namespace {

// One element's pass over n samples: its reads and writes in the per-sample order, each read
// added onto its sample's running sum.
void runOne(DampedDelay& comb, float& state, const float* x, float* sum, int n) {
    std::vector<float>& storage = comb.getBuffer();
    if (storage.empty()) {
        return;
    }
    float* line = storage.data();
    const int size = static_cast<int>(storage.size());
    const float b = comb.getDampingB();
    const float a = comb.getDampingA();
    const float gain = comb.getGain();
    float s = state;
    int pos = static_cast<int>(comb.getWriteIndex());
    for (int k = 0; k < n; ++k) {
        const float d = line[pos];
        s = b * s + a * d;
        line[pos] = x[k] + gain * s;
        if (++pos == size) {
            pos = 0;
        }
        sum[k] += d;
    }
    state = s;
    comb.setWriteIndex(static_cast<unsigned>(pos));
}

// Four elements side by side over n samples, on local copies of their positions, weights and
// states (so they stay in registers): per sample the four reads are added onto the running sum
// in element order, the same sums as four passes of runOne.
void runFour(DampedDelay* comb, float* state, const float* x, float* sum, int n) {
    float* line[4];
    int pos[4];
    int size[4];
    float a[4];
    float b[4];
    float gain[4];
    float s[4];
    for (int j = 0; j < 4; ++j) {
        line[j] = comb[j].getBuffer().data();
        pos[j] = static_cast<int>(comb[j].getWriteIndex());
        size[j] = comb[j].getLength();
        a[j] = comb[j].getDampingA();
        b[j] = comb[j].getDampingB();
        gain[j] = comb[j].getGain();
        s[j] = state[j];
    }
    for (int k = 0; k < n; ++k) {
        const float input = x[k];
        float total = sum[k];
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) {
            const float d = line[j][pos[j]];
            s[j] = b[j] * s[j] + a[j] * d;
            line[j][pos[j]] = input + gain[j] * s[j];
            if (++pos[j] == size[j]) {
                pos[j] = 0;
            }
            total += d;
        }
        sum[k] = total;
    }
    for (int j = 0; j < 4; ++j) {
        comb[j].setWriteIndex(static_cast<unsigned>(pos[j]));
        state[j] = s[j];
    }
}

} // namespace

void DampedDelayArray::process(const float* begin, const float* end, float* out) {
    // Over pieces of the block, the elements four at a time while four are left (the rest one by
    // one): every element takes its reads and writes in the per-sample order, and each output adds
    // the elements' reads in element order, as a sample-by-sample pass would. The input piece is
    // copied first, so out may be begin.
    constexpr int kPiece = 256;
    const int count = static_cast<int>(end - begin);
    const int elements = size();
    float x[kPiece];
    for (int first = 0; first < count; first += kPiece) {
        const int n = count - first < kPiece ? count - first : kPiece;
        std::copy(begin + first, begin + first + n, x);
        float* sum = out + first;
        std::fill(sum, sum + n, 0.0f);
        int e = 0;
        for (; e + 4 <= elements; e += 4) {
            DampedDelay* four = &delays_[static_cast<std::size_t>(e)];
            float* states = &states_[static_cast<std::size_t>(e)];
            const bool allHoldSamples = four[0].getLength() > 0 && four[1].getLength() > 0 &&
                                        four[2].getLength() > 0 && four[3].getLength() > 0;
            if (allHoldSamples) {
                runFour(four, states, x, sum, n);
            } else {
                for (int j = 0; j < 4; ++j) {
                    runOne(four[j], states[j], x, sum, n);
                }
            }
        }
        for (; e < elements; ++e) {
            runOne(delays_[static_cast<std::size_t>(e)], states_[static_cast<std::size_t>(e)], x, sum, n);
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
