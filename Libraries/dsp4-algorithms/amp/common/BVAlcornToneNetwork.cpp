/*
 * Filters a block through a fourth-order tone circuit whose coefficients are polynomials in four
 * pot positions. Construction folds the component values into one constant per polynomial term;
 * the setters only move the smoothers' targets. process() steps the smoothers, rebuilds the
 * analogue and then the digital coefficients if a position changed, and runs the recursion on the
 * samples. The step must come before the first filtered sample, because the coefficients, the
 * divisor among them, are zero until then.
 */
#include "amp/common/BVAlcornToneNetwork.h"

#include <cmath>
#include <cstddef>

#include "common/CircuitSection.h"

namespace {

// The smoothers must be told how often they are stepped, or the glide time would be wrong: at
// 48000 with blocks of 64, per-block gliding steps 750 times a second. A block size of zero or
// less takes the sample rate, which avoids dividing by zero.
float smootherRate(int blockSize, float sampleRate, BVAlcornToneNetwork::PositionGlide glide) {
    return glide == BVAlcornToneNetwork::PositionGlide::perBlock && blockSize > 0
               ? sampleRate / static_cast<float>(blockSize)
               : sampleRate;
}

} // namespace

BVAlcornToneNetwork::BVAlcornToneNetwork(int blockSize, float sampleRate, const Components& components,
                                         PositionGlide glide)
    : blockSize_(blockSize > 0 ? blockSize : 0), glide_(glide), k_(2.0 * static_cast<double>(sampleRate)),
      bass_(smootherRate(blockSize, sampleRate, glide)), middle_(smootherRate(blockSize, sampleRate, glide)),
      treble_(smootherRate(blockSize, sampleRate, glide)), volume_(smootherRate(blockSize, sampleRate, glide)) {
    foldComponents(components.data(), constants_.data());
    for (int j = 0; j < kTermCount; ++j) {
        const Term& t = kTerms[j];
        // A mixed-radix index that must match the loop nesting in analogCoefficients(), bass
        // outermost and volume innermost. Exponents 1, 0, 2, 1 give ((1 * 2 + 0) * 3 + 2) * 3 + 1
        // = 25, the slot of bass * treble^2 * volume.
        monomial_[static_cast<std::size_t>(j)] = ((t.bass * 2 + t.middle) * 3 + t.treble) * 3 + t.volume;
    }
    for (SmoothedValue* p : {&bass_, &middle_, &treble_, &volume_}) {
        p->setImmediate(0.5f);
    }
}

void BVAlcornToneNetwork::set(SmoothedValue& value, float position, bool immediate) {
    // NaN fails the first comparison and so lands on the lower limit. Positions therefore stay
    // positive and cannot equal the initial -1 in lastPositions_, which makes the first step
    // compute coefficients.
    const float p = position > 0.0001f ? (position < 0.999f ? position : 0.999f) : 0.0001f;
    value.setTarget(p, immediate);
}

std::array<double, 8> BVAlcornToneNetwork::analogCoefficients(double bass, double middle, double treble,
                                                              double volume) const {
    const double t[3] = {1.0, treble, treble * treble};
    const double v[3] = {1.0, volume, volume * volume};
    double monomials[36];
    int index = 0;
    for (double b : {1.0, bass}) {
        for (double m : {1.0, middle}) {
            const double bm = b * m;
            for (double tk : t) {
                const double bmt = bm * tk;
                for (double vk : v) {
                    monomials[index++] = bmt * vk;
                }
            }
        }
    }
    std::array<double, 8> out{};
    for (int j = 0; j < kTermCount; ++j) {
        // Terms accumulate, as several share a coefficient: n1 is the sum of three, bass, middle
        // and treble, each times volume and its own constant.
        out[static_cast<std::size_t>(kTerms[j].coefficient)] +=
            constants_[static_cast<std::size_t>(j)] * monomials[monomial_[static_cast<std::size_t>(j)]];
    }
    return out;
}

std::array<double, 10> BVAlcornToneNetwork::digitalCoefficients(double bass, double middle, double treble,
                                                                double volume) const {
    return CircuitSection<4>::bilinearNoConstantNumerator(analogCoefficients(bass, middle, treble, volume), k_);
}

void BVAlcornToneNetwork::stepPositions() {
    const float positions[4] = {bass_.process(), middle_.process(), treble_.process(), volume_.process()};
    if (positions[0] != lastPositions_[0] || positions[1] != lastPositions_[1] || positions[2] != lastPositions_[2] ||
        positions[3] != lastPositions_[3]) {
        current_ = digitalCoefficients(positions[0], positions[1], positions[2], positions[3]);
        for (int j = 0; j < 4; ++j) {
            lastPositions_[j] = positions[j];
        }
    }
}

float BVAlcornToneNetwork::filter(float in) {
    const std::array<double, 10>& k = current_;
    const double x = in;
    // k[0] to k[4] weight the input and its history, k[6] to k[9] the past outputs. The
    // coefficients are not normalised, hence the division by k[5].
    const double y = (k[0] * x + k[1] * x_[0] + k[2] * x_[1] + k[3] * x_[2] + k[4] * x_[3] - k[6] * y_[0] -
                      k[7] * y_[1] - k[8] * y_[2] - k[9] * y_[3]) /
                     k[5];
    // Runs from the oldest slot down, so that each value is copied before it is overwritten.
    for (int j = 3; j > 0; --j) {
        x_[j] = x_[j - 1];
        y_[j] = y_[j - 1];
    }
    x_[0] = x;
    y_[0] = y;
    return static_cast<float>(y);
}

void BVAlcornToneNetwork::process(float* block) {
    if (glide_ == PositionGlide::perBlock) {
        stepPositions();
        for (int i = 0; i < blockSize_; ++i) {
            block[i] = filter(block[i]);
        }
    } else {
        for (int i = 0; i < blockSize_; ++i) {
            stepPositions();
            block[i] = filter(block[i]);
        }
    }
    // A non-finite input would hold the recursion at NaN for good.
    if (!std::isfinite(y_[0]) || !std::isfinite(x_[0])) {
        for (int j = 0; j < 4; ++j) {
            x_[j] = 0.0;
            y_[j] = 0.0;
        }
    }
}
