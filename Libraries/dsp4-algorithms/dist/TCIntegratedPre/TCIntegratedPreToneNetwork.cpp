#include "dist/TCIntegratedPre/TCIntegratedPreToneNetwork.h"

#include <array>
#include <cstddef>

#include "dist/common/BilinearTransform.h"
#include "dist/common/DriveControls.h"
#include "tables/EndpointList.h"
#include "tables/TCIntegratedPreTables.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// The steps' corners and the loading poles, as time constants.
constexpr double kBassLow = 1.0 / (kTwoPi * 100.0);
constexpr double kBassHigh = 1.0 / (kTwoPi * 200.0);
constexpr double kTrebleLow = 1.0 / (kTwoPi * 3000.0);
constexpr double kTrebleHigh = 1.0 / (kTwoPi * 6000.0);
constexpr double kLoading = 1.0 / (kTwoPi * 40000.0);
// The loading steps' zeros, an octave above their poles: both polynomials are of the sixth degree.
constexpr double kLoadingZero = 1.0 / (kTwoPi * 80000.0);

using Polynomial = std::array<double, 7>;

// p (c0 + c1 s), p by ascending powers of s, its top power dropped.
Polynomial timesLinear(const Polynomial& p, double c0, double c1) {
    Polynomial out{};
    for (std::size_t i = 0; i < p.size(); ++i) {
        out[i] = c0 * p[i] + (i > 0 ? c1 * p[i - 1] : 0.0);
    }
    return out;
}

} // namespace

TCIntegratedPreToneNetwork::TCIntegratedPreToneNetwork(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), k(2.0 * static_cast<double>(sampleRate)), k2(k * k), k3(k2 * k),
      k4(k3 * k), k5(k4 * k), k6(k5 * k), treblePot(drive_controls::blockRate(blockSize, sampleRate)),
      bassPot(drive_controls::blockRate(blockSize, sampleRate)) {
    trebleTaper.init(tables::endpoints(tables::kTCIntegratedPreTreblePotTaper));
    bassTaper.init(tables::endpoints(tables::kTCIntegratedPreBassPotTaper));
}

// The tapered pots pass a NaN knob on to their tapers, which read it at position 0; the treble pot set
// as a position takes a NaN as 0, as its smoother would keep it for good.
void TCIntegratedPreToneNetwork::setTreble(float knob, bool immediate) {
    treblePot.setTarget(trebleTaper.calc(drive_controls::unitKnob(knob)), immediate);
}

void TCIntegratedPreToneNetwork::setTreblePot(float position, bool immediate) {
    treblePot.setTarget(drive_controls::cleanKnob(position), immediate);
}

void TCIntegratedPreToneNetwork::setBass(float knob, bool immediate) {
    bassPot.setTarget(bassTaper.calc(drive_controls::unitKnob(knob)), immediate);
}

void TCIntegratedPreToneNetwork::process(float* buffer, int count) {
    updateCoefficients(treblePot.process(), bassPot.process());
    // y = b0 x + s0, s_j = b_(j+1) x - a_(j+1) y + s_(j+1), s5 = b6 x - a6 y.
    std::array<double, 6> s = state;
    for (int i = 0; i < count; ++i) {
        const double x = buffer[i];
        const double y = b[0] * x + s[0];
        for (std::size_t j = 0; j < 5; ++j) {
            s[j] = b[j + 1] * x - a[j + 1] * y + s[j + 1];
        }
        s[5] = b[6] * x - a[6] * y;
        buffer[i] = static_cast<float>(y);
    }
    state = s;
}

// Each step is (1 + s tz) / (1 + s tp): the bass steps' zeros move from their poles (flat) to half of
// them, the treble steps' zeros from half to twice their poles, and the two loading steps hold their
// zeros an octave above their poles; numerator and denominator are of degree 6, and every coefficient
// of degree at most two in each pot.
TCIntegratedPreToneNetwork::AnalogResponse TCIntegratedPreToneNetwork::analogResponse(double t, double bass) {
    const double bassRatio = 1.0 - 0.5 * bass;
    const double trebleRatio = 0.5 + 1.5 * t;
    Polynomial numerator{kConstantTerm};
    numerator = timesLinear(numerator, 1.0, kBassLow * bassRatio);
    numerator = timesLinear(numerator, 1.0, kBassHigh * bassRatio);
    numerator = timesLinear(numerator, 1.0, kTrebleLow * trebleRatio);
    numerator = timesLinear(numerator, 1.0, kTrebleHigh * trebleRatio);
    numerator = timesLinear(numerator, 1.0, kLoadingZero);
    numerator = timesLinear(numerator, 1.0, kLoadingZero);
    Polynomial denominator{kConstantTerm};
    for (double tau : {kBassLow, kBassHigh, kTrebleLow, kTrebleHigh, kLoading, kLoading}) {
        denominator = timesLinear(denominator, 1.0, tau);
    }
    return {numerator, denominator};
}

void TCIntegratedPreToneNetwork::updateCoefficients(double t, double bass) {
    const auto [numerator, denominator] = analogResponse(t, bass);
    const Polynomial kPowers{1.0, k, k2, k3, k4, k5, k6};
    const Polynomial digitalB = bilinear_transform::transform<6>(numerator, kPowers);
    const Polynomial digitalA = bilinear_transform::transform<6>(denominator, kPowers);
    const double a0 = digitalA[0];
    for (std::size_t j = 0; j < 7; ++j) {
        b[j] = digitalB[j] / a0;
        a[j] = digitalA[j] / a0;
    }
}
