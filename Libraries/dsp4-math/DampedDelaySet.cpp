/*
 * Turns a list of taps into per-tap arrays that a reverb's own sample loop then reads and writes.
 * Delay lengths are fixed at construction, while cutoff and gain can change later. setCutoff and
 * setCoefficient write the same entry, so the last call wins and getCutoff reports whichever it
 * was.
 */
#include "dsp4-math/DampedDelaySet.h"

#include <algorithm>
#include <cmath>

#include "dsp4-math/OnePoleMath.h"

#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kTwoPi = 6.2831855f;

// Integer division drops the remainder: 5 gives 8 / 4 * 4 = 8, while 4 stays 4 and 0 stays 0.
int roundUpToFour(int n) {
    return (n + 3) / 4 * 4;
}

} // namespace

// Members initialise in declaration order, so the counts must stay declared before the vectors
// sized from them.
DampedDelaySet::DampedDelaySet(const Tap* taps, int count, float sampleRate)
    : count_(count < 0 ? 0 : count), paddedCount_(roundUpToFour(count_)), sampleRate_(sampleRate),
      lines_(static_cast<std::size_t>(paddedCount_)), delaySamples_(static_cast<std::size_t>(paddedCount_), 0),
      coefficients_(static_cast<std::size_t>(paddedCount_), 0.0f), gains_(static_cast<std::size_t>(paddedCount_), 0.0f),
      states_(static_cast<std::size_t>(paddedCount_), 0.0f), values_(static_cast<std::size_t>(paddedCount_), 1.0f) {
    for (int i = 0; i < count_; ++i) {
        const Tap& tap = taps[i];
        // The cast truncates toward zero: 0.5 ms at 44100 Hz is 22.05, so 22 samples.
        int samples = static_cast<int>(tap.delayMs * 0.001f * sampleRate);
        if (samples < 0) {
            VLX_LOG_WARN("negative delay %f ms at tap %d, using 0", tap.delayMs, i);
            samples = 0;
        }
        const auto n = static_cast<std::size_t>(i);
        delaySamples_[n] = samples;
        lines_[n].assign(static_cast<std::size_t>(samples), 0.0f);
        setCutoff(i, tap.cutoffHz);
        gains_[n] = tap.gain;
    }
}

// Coefficients, gains and values keep their settings.
void DampedDelaySet::clear() {
    for (auto& line : lines_) {
        std::fill(line.begin(), line.end(), 0.0f);
    }
    std::fill(states_.begin(), states_.end(), 0.0f);
}

void DampedDelaySet::setCutoff(int i, float hz) {
    if (valid(i)) {
        coefficients_[static_cast<std::size_t>(i)] =
            onepole::oneMinusExp(static_cast<double>(kTwoPi) * hz / sampleRate_);
    }
}

float DampedDelaySet::getCutoff(int i) const {
    if (!valid(i)) {
        return 0.0f;
    }
    // Inverts setCutoff: coefficient 0.5 at 48000 Hz gives about 5295 Hz, and 1 gives infinity.
    return -std::log(1.0f - coefficients_[static_cast<std::size_t>(i)]) * sampleRate_ / kTwoPi;
}

void DampedDelaySet::setCoefficient(int i, float c) {
    if (valid(i)) {
        coefficients_[static_cast<std::size_t>(i)] = c;
    }
}

float DampedDelaySet::getCoefficient(int i) const {
    return valid(i) ? coefficients_[static_cast<std::size_t>(i)] : 0.0f;
}

void DampedDelaySet::setGain(int i, float g) {
    if (valid(i)) {
        gains_[static_cast<std::size_t>(i)] = g;
    }
}

float DampedDelaySet::getGain(int i) const {
    return valid(i) ? gains_[static_cast<std::size_t>(i)] : 0.0f;
}
