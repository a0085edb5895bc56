/*
 * Turns blocks of samples into a tube-style stage's output in two passes: a recursive high-pass
 * with gain and bias fills a work buffer, then a transfer curve reads that buffer and a constant
 * offset is taken off. The per-sample, block and paired paths share this split and the same two
 * state values, which sit in the parameter record and carry over from block to block. The derived
 * stage first steps a shift from the block's first sample, and that step must come before the
 * block's parts are run, as they read the shift.
 */
#include "common/TubeStage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

// The record and curve are held by value, so later changes go through params(). A negative
// maxBlockSize gives an empty work buffer, and every later block then takes 0 samples.
template <CurvePrecision Precision>
BasicTubeStage<Precision>::BasicTubeStage(const PowerAmpStage& params, const PiecewiseCubic& curve, float outputOffset,
                                          int maxBlockSize)
    : params_(params), curve_(curve), outputOffset_(outputOffset),
      work_(static_cast<std::size_t>(std::max(maxBlockSize, 0)), 0.0f) {}

template <CurvePrecision Precision>
std::size_t BasicTubeStage<Precision>::couple(const float* first, const float* last, float bias) {
    // The work buffer bounds the block: with 64 slots and 100 samples, 64 are processed and
    // out[64] to out[99] keep what they held.
    const auto count = std::min(static_cast<std::size_t>(last - first), work_.size());
    const float pole = params_.couplingPole;
    const float gain = params_.gain;
    float x1 = params_.couplingX1;
    float y = params_.couplingY;
    for (std::size_t i = 0; i < count; ++i) {
        const float x = first[i];
        // A constant input dies away: from rest with a pole of 0.99, a steady 1 gives 1, 0.99,
        // 0.9801 and so on, so a DC offset in the input does not move the operating point for
        // long.
        y = x - x1 + pole * y;
        x1 = x;
        work_[i] = gain * y + bias;
    }
    // A non-finite input would hold the recursive state at NaN for good (the curve maps NaN to
    // its lower end, so the output stays bounded but the stage would never recover).
    if (!std::isfinite(y) || !std::isfinite(x1)) {
        x1 = 0.0f;
        y = 0.0f;
    }
    // Only the carried state is cleared above; work_ keeps this block's values, and the next block
    // starts from rest.
    params_.couplingX1 = x1;
    params_.couplingY = y;
    return count;
}

template <CurvePrecision Precision>
void BasicTubeStage<Precision>::run(const float* first, const float* last, float* out, float bias) {
    const std::size_t count = couple(first, last, bias);
    // The whole input has been read into work_ by now, which is why out may be the input buffer.
    for (std::size_t i = 0; i < count; ++i) {
        const float v = Precision == CurvePrecision::dual ? curve_.calcPrecise(work_[i]) : curve_.calc(work_[i]);
        out[i] = v - outputOffset_;
    }
}

template <CurvePrecision Precision>
void BasicTubeStage<Precision>::processLanes(const float* first, const float* last, float* out) {
    shape(couple(first, last, params_.bias), out);
}

template <CurvePrecision Precision> void BasicTubeStage<Precision>::shape(std::size_t count, float* out) {
    if constexpr (Precision == CurvePrecision::single) {
        curve_.calcBlock(work_.data(), out, static_cast<int>(count));
    } else {
        curve_.calcPreciseBlock(work_.data(), out, static_cast<int>(count));
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = out[i] - outputOffset_;
    }
}

// The stages must be two different objects, as each fills its own work buffer and state inside the
// shared loop. Both inputs are fully read before either output is written.
template <CurvePrecision Precision>
void BasicTubeStage<Precision>::processLanesPair(BasicTubeStage& a, const float* firstA, const float* lastA,
                                                 float* outA, BasicTubeStage& b, const float* firstB,
                                                 const float* lastB, float* outB) {
    // couple() of each, the two in one loop over the samples both have, then each one's rest.
    const auto countA = std::min(static_cast<std::size_t>(lastA - firstA), a.work_.size());
    const auto countB = std::min(static_cast<std::size_t>(lastB - firstB), b.work_.size());
    // With blocks of 64 and 48 samples, 48 run in the shared loop and the remaining 16 of the
    // longer one in rest().
    const std::size_t both = std::min(countA, countB);
    const float poleA = a.params_.couplingPole, gainA = a.params_.gain, biasA = a.params_.bias;
    const float poleB = b.params_.couplingPole, gainB = b.params_.gain, biasB = b.params_.bias;
    float x1A = a.params_.couplingX1, yA = a.params_.couplingY;
    float x1B = b.params_.couplingX1, yB = b.params_.couplingY;
    float* workA = a.work_.data();
    float* workB = b.work_.data();
    for (std::size_t i = 0; i < both; ++i) {
        const float xA = firstA[i];
        yA = xA - x1A + poleA * yA;
        x1A = xA;
        workA[i] = gainA * yA + biasA;
        const float xB = firstB[i];
        yB = xB - x1B + poleB * yB;
        x1B = xB;
        workB[i] = gainB * yB + biasB;
    }
    // The states go back to the records here because rest() picks them up from there.
    a.params_.couplingX1 = x1A;
    a.params_.couplingY = yA;
    b.params_.couplingX1 = x1B;
    b.params_.couplingY = yB;
    // The rest of the longer block, and the non-finite state's reset, as couple() does them.
    const auto rest = [](BasicTubeStage& s, const float* first, const float* last, std::size_t done) {
        const auto count = std::min(static_cast<std::size_t>(last - first), s.work_.size());
        float x1 = s.params_.couplingX1;
        float y = s.params_.couplingY;
        for (std::size_t i = done; i < count; ++i) {
            const float x = first[i];
            y = x - x1 + s.params_.couplingPole * y;
            x1 = x;
            s.work_[i] = s.params_.gain * y + s.params_.bias;
        }
        if (!std::isfinite(y) || !std::isfinite(x1)) {
            x1 = 0.0f;
            y = 0.0f;
        }
        s.params_.couplingX1 = x1;
        s.params_.couplingY = y;
    };
    // Called for both stages even when no samples remain, since the finite check on the state is
    // made there.
    rest(a, firstA, lastA, both);
    rest(b, firstB, lastB, both);
    a.shape(countA, outA);
    b.shape(countB, outB);
}

// Gain, bias, envelope and shift stay as they are.
template <CurvePrecision Precision> void BasicTubeStage<Precision>::reset() {
    params_.couplingX1 = 0.0f;
    params_.couplingY = 0.0f;
}

// The member definitions live in this source file, so other files can link against these two
// precisions only.
template class BasicTubeStage<CurvePrecision::single>;
template class BasicTubeStage<CurvePrecision::dual>;

namespace {
// A NaN fails both comparisons and comes back as NaN. In stepShift() it then fails the tests there
// too, so the envelope just releases and the shift discharges.
float clampUnit(float v) {
    return v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
}
} // namespace

void TubeStageBiasShift::process(const float* first, const float* last, float* out) {
    if (first != last) {
        stepShift(first[0]);
    }
    processPart(first, last, out);
}

void TubeStageBiasShift::stepShift(float firstSample) {
    PowerAmpStage& p = params();
    // Release comes before the attack test, in every block. With a releaseCoef of 0.1, an
    // attackCoef of 0.5 and a peak of 0.8, an envelope of 0.5 falls to 0.45 and then rises to
    // 0.625.
    p.envelope -= p.envelope * p.releaseCoef;
    const float v = clampUnit(p.gain * firstSample);
    const float h = std::fabs(v);
    // v is already limited to 1 before the bias is added: with a bias of -0.2, w reaches at most
    // 0.8 and the shift can only discharge.
    const float w = clampUnit(v + p.bias);
    if (p.envelope <= h) {
        p.envelope += (h - p.envelope) * p.attackCoef;
    }
    p.shift = w >= 1.0f ? p.shift * p.chargePole + p.envelope * p.chargeGain : p.shift * p.dischargePole;
    // A non-finite first sample must not hold the shift at NaN for good.
    if (!std::isfinite(p.shift) || !std::isfinite(p.envelope)) {
        p.shift = 0.0f;
        p.envelope = 0.0f;
    }
    p.shiftState = p.shift;
}
