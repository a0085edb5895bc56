/*
 * Filters audio in place through a fourth-order section whose coefficients are rebuilt once per
 * block from four smoothed pot positions. The setters only move the smoothers' targets; process()
 * steps them, evaluates the analogue polynomials, maps those to digital coefficients and runs the
 * recursion. x_ and y_ carry the last four inputs and outputs, newest first, from one block to the
 * next.
 */
#include "amp/Alcorn/AlcornVibratoToneCircuit.h"

#include <cmath>
#include <cstddef>

#include "common/CircuitSection.h"

// The smoothers run at sampleRate / blockSize because process() steps them once per block: 48000
// Hz and 64 samples give 750 steps a second. A block size of zero or less divides by 1 instead.
AlcornVibratoToneCircuit::AlcornVibratoToneCircuit(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), k_(2.0 * static_cast<double>(sampleRate)),
      bass_(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
      middle_(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
      treble_(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
      volume_(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)) {
    for (SmoothedValue* p : {&bass_, &middle_, &treble_, &volume_}) {
        p->setImmediate(0.5f);
    }
    current_ = digitalCoefficients(0.5, 0.5, 0.5, 0.5);
}

void AlcornVibratoToneCircuit::set(SmoothedValue& value, float position, bool immediate) {
    // The first comparison is false for a NaN, which therefore lands on the lower bound and never
    // reaches the smoother.
    const float p = position > 0.0001f ? (position < 0.999f ? position : 0.999f) : 0.0001f;
    value.setTarget(p, immediate);
}

std::array<double, 8> AlcornVibratoToneCircuit::analogCoefficients(double bass, double middle, double treble,
                                                                   double volume) const {
    const double b[3] = {1.0, bass, bass * bass};
    const double m[3] = {1.0, middle, middle * middle};
    const double t[3] = {1.0, treble, treble * treble};
    const double v[3] = {1.0, volume, volume * volume};
    std::array<double, 8> out{};
    for (int j = 0; j < kTermCount; ++j) {
        const Term& term = kTerms[j];
        // Terms sharing a coefficient add up, hence the zeroed start. Exponents of 1 for bass and
        // 2 for volume contribute constant x 0.5 x 0.25 at mid positions.
        out[static_cast<std::size_t>(term.coefficient)] +=
            term.constant * b[term.bass] * m[term.middle] * t[term.treble] * v[term.volume];
    }
    return out;
}

std::array<double, 10> AlcornVibratoToneCircuit::digitalCoefficients(double bass, double middle, double treble,
                                                                     double volume) const {
    return CircuitSection<4>::bilinearNoConstantNumerator(analogCoefficients(bass, middle, treble, volume), k_);
}

void AlcornVibratoToneCircuit::reset() {
    // current_ needs no update here, since process() rebuilds it before its first sample.
    for (SmoothedValue* p : {&bass_, &middle_, &treble_, &volume_}) {
        p->setImmediate(p->getTarget());
    }
    for (int j = 0; j < 4; ++j) {
        x_[j] = 0.0;
        y_[j] = 0.0;
    }
}

void AlcornVibratoToneCircuit::process(float* block) {
    current_ = digitalCoefficients(bass_.process(), middle_.process(), treble_.process(), volume_.process());
    const std::array<double, 10>& k = current_;
    for (int i = 0; i < blockSize_; ++i) {
        const double x = block[i];
        const double y = (k[0] * x + k[1] * x_[0] + k[2] * x_[1] + k[3] * x_[2] + k[4] * x_[3] - k[6] * y_[0] -
                          k[7] * y_[1] - k[8] * y_[2] - k[9] * y_[3]) /
                         k[5];
        // Shifting starts at the oldest slot; the other direction would copy the newest value into
        // all four.
        for (int j = 3; j > 0; --j) {
            x_[j] = x_[j - 1];
            y_[j] = y_[j - 1];
        }
        x_[0] = x;
        y_[0] = y;
        block[i] = static_cast<float>(y);
    }
    // A non-finite input would hold the recursion at NaN for good.
    if (!std::isfinite(y_[0]) || !std::isfinite(x_[0])) {
        for (int j = 0; j < 4; ++j) {
            x_[j] = 0.0;
            y_[j] = 0.0;
        }
    }
}
