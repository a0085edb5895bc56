#include "dsp4-math/CombFilterBank.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr double kTwoPi = 6.283185307179586;
// The largest feedback a comb takes either way, a mend: the damping one-pole in the loop passes DC
// at unity, so with the built output gain of 1 a feedback of magnitude 1 leaves a comb's
// recirculation never decaying, and past it growing without bound. It is not moved nearer 1:
// the one-pole's 1 - c is rounded to float, so it passes DC at up to 1 + 2^-25 / c (1 + 1.5e-7 for
// 1500 Hz at 44.1 kHz), and a feedback of 1 - 2^-24 already grows there; where the growth begins
// depends on c, and 0.9999 keeps every comb decaying for c down to about 3e-4 (about 2 Hz).
constexpr float kLargestFeedback = 0.9999f;

float dampingCoefficient(float hz, float sampleRate) {
    if (std::isnan(hz)) {
        hz = 0.0f;
    }
    return static_cast<float>(1.0 - std::exp(-kTwoPi * static_cast<double>(hz) / static_cast<double>(sampleRate)));
}

} // namespace

CombFilterBank::CombFilterBank(const Comb* combs, int count, float sampleRate)
    : count_(std::max(count, 0)), padded_((std::max(count, 0) + 3) / 4 * 4), sampleRate_(sampleRate) {
    const auto padded = static_cast<std::size_t>(padded_);
    lines_.resize(padded);
    length_.assign(padded, 1);
    position_.assign(padded, 0);
    damping_.assign(padded, 0.0f);
    feedback_.assign(padded, 0.0f);
    outputGain_.assign(padded, 0.0f);
    state_.assign(padded, 0.0f);
    for (int j = 0; j < count_; ++j) {
        const auto k = static_cast<std::size_t>(j);
        const int samples = static_cast<int>(combs[j].delayMs * 0.001f * sampleRate);
        length_[k] = std::max(samples, 1);
        damping_[k] = dampingCoefficient(combs[j].dampingHz, sampleRate);
        outputGain_[k] = 1.0f;
        setFeedback(j, combs[j].feedback);
    }
    for (std::size_t k = 0; k < padded; ++k) {
        lines_[k].assign(static_cast<std::size_t>(length_[k]), 0.0f);
    }
}

void CombFilterBank::process(const float* in, float* out, int count) {
    std::fill(out, out + count, 0.0f);
    // Four combs at a time, each group stepping on local copies of its lines' pointers, positions
    // and states (so they stay in registers instead of being read again every sample).
    for (int group = 0; group < padded_; group += 4) {
        float* line[4];
        int pos[4];
        int length[4];
        float damping[4];
        float feedback[4];
        float gain[4];
        float state[4];
        for (int j = 0; j < 4; ++j) {
            const auto k = static_cast<std::size_t>(group + j);
            line[j] = lines_[k].data();
            pos[j] = position_[k];
            length[j] = length_[k];
            damping[j] = damping_[k];
            feedback[j] = feedback_[k];
            gain[j] = outputGain_[k];
            state[j] = state_[k];
        }
        // Each comb adds its output to the sample's running sum in turn, comb after comb (a group's
        // four are not summed apart first: that would round the output otherwise).
        for (int i = 0; i < count; ++i) {
            const float x = in[i];
            float sum = out[i];
#pragma GCC unroll 4
            for (int j = 0; j < 4; ++j) {
                const float d = line[j][pos[j]];
                const float g = gain[j];
                sum += g * d;
                state[j] = (1.0f - damping[j]) * state[j] + damping[j] * g * d;
                line[j][pos[j]] = x + feedback[j] * state[j];
                if (++pos[j] >= length[j]) {
                    pos[j] = 0;
                }
            }
            out[i] = sum;
        }
        for (int j = 0; j < 4; ++j) {
            const auto k = static_cast<std::size_t>(group + j);
            position_[k] = pos[j];
            state_[k] = state[j];
        }
    }
}

void CombFilterBank::setDampingHz(int comb, float hz) {
    damping_[static_cast<std::size_t>(comb)] = dampingCoefficient(hz, sampleRate_);
}

float CombFilterBank::getDampingHz(int comb) const {
    const double c = damping_[static_cast<std::size_t>(comb)];
    return static_cast<float>(-std::log(1.0 - c) * static_cast<double>(sampleRate_) / kTwoPi);
}

void CombFilterBank::setFeedback(int comb, float gain) {
    feedback_[static_cast<std::size_t>(comb)] =
        std::isnan(gain) ? 0.0f : std::clamp(gain, -kLargestFeedback, kLargestFeedback);
}

void CombFilterBank::reset() {
    for (auto& line : lines_) {
        std::fill(line.begin(), line.end(), 0.0f);
    }
    std::fill(state_.begin(), state_.end(), 0.0f);
}
