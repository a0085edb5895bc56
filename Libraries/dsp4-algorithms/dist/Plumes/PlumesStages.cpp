#include "dist/Plumes/PlumesStages.h"

#include <algorithm>

#include "common/WidenedSpline.h"
#include "dist/common/DriveControls.h"
#include "tables/fitted/PlumesCurves.h"

namespace {

constexpr float kControlTimeConstantSec = 0.0032f;

// The gain networks: N0 = 0, N1 = 0.01, N3 = D3, D0 = 1.
constexpr ThirdOrderNetwork kBlumesGainNetwork{
    {0.0, 0.0, 0.0},
    {0.01, 0.0, 0.0},
    {4.9702632e-04, 9.7905482e-03, 0.0},
    {7.1064000e-11, 1.4802480e-09, 0.0},
    {1.0, 0.0, 0.0},
    {1.2702632e-02, 5.4824000e-05, 0.0},
    {2.7033426e-05, 6.9626480e-07, 0.0},
    {7.1064000e-11, 1.4802480e-09, 0.0},
};
constexpr ThirdOrderNetwork kPlumesGainNetwork{
    {0.0, 0.0, 0.0},
    {0.01, 0.0, 0.0},
    {5.1726320e-05, 9.7954824e-04, 0.0},
    {1.2370400e-11, 2.5767280e-10, 0.0},
    {1.0, 0.0, 0.0},
    {1.0472632e-02, 5.4824000e-05, 0.0},
    {4.7275570e-06, 5.7400728e-07, 0.0},
    {1.2370400e-11, 2.5767280e-10, 0.0},
};
// The tone networks: N3 = 0, N0 = 2.177e8, D0 = 2.3947e8.
constexpr ThirdOrderNetwork kBlumesToneNetwork{
    {2.177e8, 0.0, 0.0},
    {40243.15, 2.7759362e+06, -2.6540242e+06},
    {2.2529337e-03, 0.14862535, -0.14862535},
    {0.0, 0.0, 0.0},
    {2.3947e8, 0.0, 0.0},
    {170968.86, 2.7975146e+06, -2.9194266e+06},
    {0.89465461, 58.545193, -58.55202},
    {4.9564542e-08, 3.2697578e-06, -3.2697578e-06},
};
constexpr ThirdOrderNetwork kPlumesToneNetwork{
    {2.177e8, 0.0, 0.0},
    {33777.461, 2.3298036e+06, -2.2274846e+06},
    {1.8908551e-03, 0.12473914, -0.12473914},
    {0.0, 0.0, 0.0},
    {2.3947e8, 0.0, 0.0},
    {148182.21, 2.3479141e+06, -2.4502331e+06},
    {1.3589083, 89.230868, -89.236598},
    {7.5634205e-08, 4.9895656e-06, -4.9895656e-06},
};

// Per voicing: pre-gain, the upper and middle pieces' starts, post-gain, all in double: the pre-gain
// product, the break test and the post-gain product are formed in double. The breaks are the
// decimal figures as doubles, not the floats the pieces' ranges begin at; where a break's float lies
// below it (every lower break, and the op-amp's upper one), a sample on that float is
// read by the piece below, whose range ends there.
struct Voicing {
    double preGain;
    double upperStart;
    double middleStart;
    double postGain;
};
constexpr Voicing kVoicings[3] = {
    {0.6, 3.6913702, -3.4086463, 1.41},
    {0.86, 3.638938, -3.7780492, 1.085},
    {1.0, 3.6913702, -3.4410908, 0.9},
};

// One clipper piece: a curve stage over the table's rows in double, its work buffer one oversampled
// block.
template <const tables::FittedSpline<128>& Table>
CurveStage<CubicSpline<128, double>> pieceStage(int blockSize, int factor) {
    return CurveStage<CubicSpline<128, double>>(CurveStageSettings{}, widened_spline::splineOf<128, Table>(), factor,
                                                blockSize);
}

} // namespace

ThirdOrderNetworkFilter::ThirdOrderNetworkFilter(const ThirdOrderNetwork& network, int length, float rate)
    : length(std::max(length, 0)), rate(rate), k(2.0 * static_cast<double>(rate)), k2(k * k), k3(k * k * k),
      control(0.5f, TimeConstantSec{kControlTimeConstantSec}, drive_controls::blockRate(this->length, rate)),
      network(&network) {}

void ThirdOrderNetworkFilter::setControl(float u, bool immediate) {
    control.setTarget(u, immediate);
}

void ThirdOrderNetworkFilter::updateCoefficients(double u) {
    const ThirdOrderNetwork& h = *network;
    const double N0 = h.n0.at(u);
    const double N1 = h.n1.at(u);
    const double N2 = h.n2.at(u);
    const double N3 = h.n3.at(u);
    const double D0 = h.d0.at(u);
    const double D1 = h.d1.at(u);
    const double D2 = h.d2.at(u);
    const double D3 = h.d3.at(u);
    const double A = D3 * k3 + D2 * k2 + D1 * k + D0;
    b0 = (N3 * k3 + N2 * k2 + N1 * k + N0) / A;
    b1 = (-3.0 * N3 * k3 - N2 * k2 + N1 * k + 3.0 * N0) / A;
    b2 = (3.0 * N3 * k3 - N2 * k2 - N1 * k + 3.0 * N0) / A;
    b3 = (-N3 * k3 + N2 * k2 - N1 * k + N0) / A;
    a0 = 1.0;
    a1 = (-3.0 * D3 * k3 - D2 * k2 + D1 * k + 3.0 * D0) / A;
    a2 = (3.0 * D3 * k3 - D2 * k2 - D1 * k + 3.0 * D0) / A;
    a3 = (-D3 * k3 + D2 * k2 - D1 * k + D0) / A;
}

void ThirdOrderNetworkFilter::process(float* buffer) {
    updateCoefficients(control.process());
    for (int i = 0; i < length; ++i) {
        const double x = buffer[i];
        const double y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y + s3;
        s3 = b3 * x - a3 * y;
        buffer[i] = static_cast<float>(y);
    }
}

BlumesGainFilter::BlumesGainFilter(int length, float rate)
    : ThirdOrderNetworkFilter(kBlumesGainNetwork, length, rate) {}
PlumesGainFilter::PlumesGainFilter(int length, float rate)
    : ThirdOrderNetworkFilter(kPlumesGainNetwork, length, rate) {}
BlumesToneFilter::BlumesToneFilter(int length, float rate)
    : ThirdOrderNetworkFilter(kBlumesToneNetwork, length, rate) {}
PlumesToneFilter::PlumesToneFilter(int length, float rate)
    : ThirdOrderNetworkFilter(kPlumesToneNetwork, length, rate) {}

ModeCurveClipper::ModeCurveClipper(int blockSize, float sampleRate, int factor)
    : length(std::max(blockSize, 0) * factor), rate(sampleRate * static_cast<float>(factor)),
      stages{pieceStage<tables::kPlumesLedLowerCurve>(blockSize, factor),
             pieceStage<tables::kPlumesLedMiddleCurve>(blockSize, factor),
             pieceStage<tables::kPlumesLedUpperCurve>(blockSize, factor),
             pieceStage<tables::kPlumesOpAmpLowerCurve>(blockSize, factor),
             pieceStage<tables::kPlumesOpAmpMiddleCurve>(blockSize, factor),
             pieceStage<tables::kPlumesOpAmpUpperCurve>(blockSize, factor),
             pieceStage<tables::kPlumesSiliconLowerCurve>(blockSize, factor),
             pieceStage<tables::kPlumesSiliconMiddleCurve>(blockSize, factor),
             pieceStage<tables::kPlumesSiliconUpperCurve>(blockSize, factor)} {}

void ModeCurveClipper::setMode(unsigned m) {
    mode = static_cast<int>(std::min(m, 2u));
}

void ModeCurveClipper::process(float* buffer, const float* dry, float blend) {
    const int m = mode;
    const Voicing& v = kVoicings[m];
    // Each piece is read through its spline's calc body (evaluate), called directly: through the
    // array the virtual calc cost a dispatch check per sample.
    Stage* pieces = &stages[3 * m];
    for (int i = 0; i < length; ++i) {
        // x: the pre-gain product in double, kept as a float sample. This is the block the pedal units
        // run and the sound they are held to: a product in float (0.6f and 0.86f are not 0.6 and 0.86)
        // lands a float step apart for some samples, and near a break that moves a sample onto the
        // other piece.
        const float x = static_cast<float>(static_cast<double>(buffer[i]) * v.preGain);
        const double wide = x;
        const int piece = wide >= v.upperStart ? 2 : (wide >= v.middleStart ? 1 : 0);
        // The dry share in float; the curve plus that share in double, kept as a float; the post-gain
        // product in double, kept as a float.
        const float share = blend * dry[i];
        const float sum = static_cast<float>(pieces[piece].curve().evaluate(wide) + static_cast<double>(share));
        const auto y = static_cast<float>(static_cast<double>(sum) * v.postGain);
        // Above 8.37 gives 8.37, else below -8.06 gives -8.06 (a NaN stays as it is): the two
        // limits as one min and one max.
        buffer[i] = std::min(std::max(y, kLowerLimit), kUpperLimit);
    }
}

PlumesLevel::PlumesLevel(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), level(0.5f, TimeConstantSec{kControlTimeConstantSec}, sampleRate) {}

void PlumesLevel::setLevel(float value, bool immediate) {
    level.setTarget(value, immediate);
}

void PlumesLevel::process(float* buffer) {
    for (int i = 0; i < blockSize; ++i) {
        buffer[i] *= level.process();
    }
}
