#include "dist/Lightspeed/Lightspeed.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "dist/common/BilinearTransform.h"
#include "dist/common/DriveControls.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/EndpointList.h"
#include "tables/LightspeedTables.h"
#include "tables/fitted/LightspeedCurves.h"

using drive_controls::lengthOf;

namespace {

constexpr const char* kTag = "Lightspeed";
constexpr int kFilterOrder = 12;
constexpr float kSmootherSec = 0.01f;
// The joins, compared in double: the float nearest -3.5342903 lies below it, so a float comparison
// would give that one value to the middle curve.
constexpr double kLowerEdge = -3.5342903;
constexpr double kUpperEdge = 3.6913702;
constexpr float kLargestInput = std::numeric_limits<float>::max();

float knobOf(float knob) {
    return std::isnan(knob) ? 0.0f : knob;
}

double term(const tables::LightspeedPrototypeTerm& t, double d, double f) {
    return t.base + t.drive * d + t.frequency * f + t.both * d * f;
}

// Transforms both sides and divides every coefficient by the z^0 term of the denominator, so a0 = 1.
template <std::size_t L>
void designDividedThrough(const std::array<double, L>& numerator, const std::array<double, L>& denominator,
                          const std::array<double, L>& powersOfK, std::array<double, L>& b, std::array<double, L>& a) {
    b = bilinear_transform::transform<static_cast<int>(L) - 1>(numerator, powersOfK);
    a = bilinear_transform::transform<static_cast<int>(L) - 1>(denominator, powersOfK);
    const double a0 = a[0];
    for (std::size_t j = 0; j < L; ++j) {
        b[j] = b[j] / a0;
        a[j] = a[j] / a0;
    }
}

// count samples in place in transposed direct form II in double (a0 = 1):
// y = b0 x + s1, s_i = b_i x - a_i y + s_(i+1), s_m = b_m x - a_m y; the output rounded to float.
template <std::size_t L>
void runTransposed(const std::array<double, L>& b, const std::array<double, L>& a, std::array<double, L - 1>& s,
                   float* block, int count) {
    constexpr std::size_t m = L - 1;
    for (int i = 0; i < count; ++i) {
        const double x = block[i];
        const double y = b[0] * x + s[0];
        for (std::size_t j = 0; j + 1 < m; ++j) {
            s[j] = b[j + 1] * x - a[j + 1] * y + s[j + 1];
        }
        s[m - 1] = b[m] * x - a[m] * y;
        block[i] = static_cast<float>(y);
    }
}

// The widened rows of a fitted curve, made once and kept for the program's life: the curve stages
// evaluate them in double.
template <int N> using WideRows = std::array<double[4], N + 1>;
template <int N> WideRows<N> widened(const tables::FittedSpline<N>& curve) {
    WideRows<N> rows{};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < 4; ++c) {
            rows[r][c] = static_cast<double>(curve.rows[r][c]);
        }
    }
    return rows;
}

CubicSpline<128, double> wideCurve(const tables::FittedSpline<128>& curve, const WideRows<128>& rows) {
    return CubicSpline<128, double>(rows.data(), static_cast<double>(curve.scale), curve.lo, curve.hi);
}

CubicSpline<128, double> lowerCurve() {
    static const WideRows<128> rows = widened(tables::kLightspeedLowerCurve);
    return wideCurve(tables::kLightspeedLowerCurve, rows);
}
CubicSpline<128, double> middleCurve() {
    static const WideRows<128> rows = widened(tables::kLightspeedMiddleCurve);
    return wideCurve(tables::kLightspeedMiddleCurve, rows);
}
CubicSpline<128, double> upperCurve() {
    static const WideRows<128> rows = widened(tables::kLightspeedUpperCurve);
    return wideCurve(tables::kLightspeedUpperCurve, rows);
}

// A zero count would make the smoothers' update rate infinite; it is taken as 1.
float perCall(float rate, int count) {
    return rate / static_cast<float>(std::max(count, 1));
}

} // namespace

// A negative count or block size is taken as 0 (no samples per call) here and in the algorithm, so the
// loops run no samples and the buffers keep a defined length.
LightspeedGainStageFilter::LightspeedGainStageFilter(int count, float rate)
    : count(std::max(count, 0)), rate(rate), k(2.0 * static_cast<double>(rate)), k2(k * k), k3(k2 * k), k4(k3 * k),
      k5(k4 * k), k6(k5 * k), drive(0.5f, TimeConstantSec{kSmootherSec}, perCall(rate, count)),
      frequency(0.5f, TimeConstantSec{kSmootherSec}, perCall(rate, count)) {}

void LightspeedGainStageFilter::setDrive(float value, bool immediate) {
    drive.setTarget(value, immediate);
}

void LightspeedGainStageFilter::setFreq(float value, bool immediate) {
    frequency.setTarget(value, immediate);
}

void LightspeedGainStageFilter::process(float* buffer) {
    const double d = drive.process();
    const double f = frequency.process();
    std::array<double, 7> n{};
    std::array<double, 7> den{};
    for (std::size_t j = 0; j < n.size(); ++j) {
        n[j] = term(tables::kLightspeedGainStageNumerator[j], d, f);
        den[j] = term(tables::kLightspeedGainStageDenominator[j], d, f);
    }
    designDividedThrough(n, den, {1.0, k, k2, k3, k4, k5, k6}, b, a);
    runTransposed(b, a, s, buffer, count);
}

LightspeedToneFilter::LightspeedToneFilter(int count, float rate)
    : count(std::max(count, 0)), rate(rate), k(2.0 * static_cast<double>(rate)), k2(k * k), k3(k2 * k), k4(k3 * k),
      frequency(0.5f, TimeConstantSec{kSmootherSec}, perCall(rate, count)),
      loudness(0.5f, TimeConstantSec{kSmootherSec}, perCall(rate, count)) {}

void LightspeedToneFilter::setFreq(float value, bool immediate) {
    frequency.setTarget(value, immediate);
}

void LightspeedToneFilter::setLoudness(float value, bool immediate) {
    loudness.setTarget(value, immediate);
}

void LightspeedToneFilter::process(const float* input, float* output) {
    const double g = frequency.process();
    const double t = loudness.process();
    const double u = 1.0 - g;
    const double d1 = 146278.0 * u + 8111780.0 + 2503979.0;
    const double d2 = (14627.8 + 5459.072168) * u + 285768.40968 + 7666.78155936;
    const double d3 = (497.6354768 + 16.7001878736) * u + 179.926978 + 0.421498965888;
    const double d4 = (0.02782171392 + 0.00091811655936) * u + 0.0091811655936;
    // Divided through by the z^0 term of the denominator (a0 = 1), as the gain stage's. The loudness
    // scales each numerator term as a whole: t (1095.54368 u) for s^3.
    designDividedThrough<5>({0.0, t * 12069040.0, t * (25278.0 * u + 504864.976), t * (1095.54368 * u), 0.0},
                            {6.649e7, d1, d2, d3, d4}, {1.0, k, k2, k3, k4}, b, a);
    if (output != input) {
        std::copy(input, input + count, output);
    }
    runTransposed(b, a, s, output, count);
}

Lightspeed::Lightspeed(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)), block(lengthOf(blockSize)),
      doubleSize(2 * this->blockSize), quadrupleSize(4 * this->blockSize), upA(this->blockSize, 2, kFilterOrder),
      upB(2 * this->blockSize, 2, kFilterOrder), upC(2 * this->blockSize, 2, kFilterOrder),
      downD(this->blockSize, 4, kFilterOrder), doubleRate(lengthOf(2 * blockSize)), driven(lengthOf(4 * blockSize)),
      clean(lengthOf(4 * blockSize)), blend(0.5f, TimeConstantSec{0.0032f}, sampleRate),
      gainStage(2 * this->blockSize, 2.0f * sampleRate), lower({}, lowerCurve(), 4, this->blockSize),
      middle({}, middleCurve(), 4, this->blockSize), upper({}, upperCurve(), 4, this->blockSize),
      tone(4 * this->blockSize, 4.0f * sampleRate) {
    driveTaper.init(tables::endpoints(tables::kLightspeedDriveTaper));
    frequencyTaper.init(tables::endpoints(tables::kLightspeedFrequencyTaper));
    loudnessTaper.init(tables::endpoints(tables::kLightspeedLoudnessTaper));
    blendTaper.init(tables::endpoints(tables::kLightspeedBlendTaper));
}

void Lightspeed::setDrive(float knob, bool immediate) {
    const float k = std::clamp(knobOf(knob), 0.001f, 0.999f);
    const float d = std::clamp(driveTaper.calc(k), 0.001f, 0.999f);
    gainStage.setDrive(d, immediate);
    vlx::VelmarLogger::log(kTag, "setDrive: knob=%0.3f, value=%0.3f, panel=%0.2f", static_cast<double>(k),
                           static_cast<double>(d), static_cast<double>(1.0f + 9.0f * k));
    blend.setTarget(blendTaper.calc(k), immediate);
}

void Lightspeed::setFreq(float knob, bool immediate) {
    const float passed = knobOf(knob);
    const float k = std::clamp(passed, 0.01f, 0.99f);
    const float f = std::clamp(frequencyTaper.calc(k), 0.01f, 0.99f);
    tone.setFreq(f, immediate);
    gainStage.setFreq(f, immediate);
    vlx::VelmarLogger::log(kTag, "setFreq: knob=%0.3f, value=%0.3f, panel=%0.2f", static_cast<double>(passed),
                           static_cast<double>(1.0f - f), static_cast<double>(1.0f + 9.0f * passed));
}

void Lightspeed::setLoudness(float knob, bool immediate) {
    const float k = std::clamp(knobOf(knob), 0.0001f, 0.9999f);
    const float v = loudnessTaper.calc(k);
    tone.setLoudness(v, immediate);
    vlx::VelmarLogger::log(kTag, "setLoudness: knob=%0.3f, value=%0.6f, panel=%0.2f", static_cast<double>(k),
                           static_cast<double>(v), static_cast<double>(1.0f + 9.0f * k));
}

// The curve input goes to its segment as it comes. Beyond the outer segments' ends (-2499.9512 and
// 2499.9531) their all-zero rows give 0: the driven path falls silent and only the clean share
// passes, which is loud-input behaviour, finite and gone as soon as the input comes back inside. The
// rows are evaluated in double, where even the largest float cubed stays finite, so a zero row gives
// 0 for every finite input; only an infinity would give 0 x infinity, a NaN that the tone and down
// filters keep for good. So the input is held at the largest finite float, where that fault begins.
// An infinite input is no mere thought: at 96 kHz the gain stage's network at the top drive runs
// away (a 0.1 sine takes it past the float range within some 3000 blocks of 128), and the held input
// keeps the output finite on the clean share. At 44.1 and 48 kHz a full-scale input at the top drive
// takes the curve input to about 145, far inside the ends. A NaN passes the hold; the segments read it
// as 0.
double Lightspeed::curve(float a) {
    const float held = std::clamp(a, -kLargestInput, kLargestInput);
    const double x = static_cast<double>(held);
    if (x >= kUpperEdge) {
        return upper.value(held);
    }
    return x >= kLowerEdge ? middle.value(held) : lower.value(held);
}

void Lightspeed::process(float* samples) {
    const int n = blockSize;
    const float m = blend.process();
    float* twice = doubleRate.data();
    float* d = driven.data();
    float* c = clean.data();
    upA.getUpsampler().upsample(samples, twice, n, 2);
    upA.getUpFilter()->process(twice, twice + doubleSize, twice);
    upB.getUpsampler().upsample(twice, c, doubleSize, 2);
    gainStage.process(twice);
    upC.getUpsampler().upsample(twice, d, doubleSize, 2);
    // The clean and driven up filters are independent: they share one vector pass.
    UpDownSampler::upFilterPair(upB, c, upC, d, quadrupleSize);
    for (int i = 0; i < quadrupleSize; ++i) {
        d[i] = shape(m, c[i], d[i]);
    }
    tone.process(d, d);
    downD.getDownFilter()->process(d, d + quadrupleSize, d);
    downD.getDownsampler().downsample(d, samples, n, 4);
}
