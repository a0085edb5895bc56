#include "dist/RackPreamp/RackPreampStages.h"

#include <algorithm>
#include <cmath>

#include "dist/common/DriveControls.h"
#include "tables/EndpointList.h"
#include "tables/fitted/RackPreampCurves.h"

// The knob tapers of the three stages, entry k at knob k/10; each stage copies its own in its constructor.
namespace tables {

const std::vector<float> kRackPreampPreTaper{0.009036f, 0.00942f, 0.00987f, 0.010863f, 0.011826f, 0.01244f,
                                                    0.01325f,  0.01745f, 0.03626f, 0.294f,    0.985f};
const std::vector<float> kRackPreampLevelTaper{0.001f,  0.0185f, 0.0473f, 0.0866f, 0.1166f, 0.1463f,
                                                      0.2997f, 0.4866f, 0.745f,  0.937f,  0.9999f};
const std::vector<float> kRackPreampPostTaper{0.0f,  0.23f, 0.5f,  0.65f, 0.74f, 0.8f,
                                                     0.84f, 0.89f, 0.96f, 0.99f, 1.0f};

} // namespace tables

namespace {

constexpr float kPostRangeDb = 26.5f;

CubicSpline<256, float> curveOf(const tables::FittedSpline<256>& curve) {
    return CubicSpline<256, float>(curve.rows, curve.scale, curve.lo, curve.hi);
}

} // namespace

// A negative block size is held at 0 (a block of nothing): the high-pass would run from the block's
// start toward an end before it and walk off the buffers.
RackPreampInputStage::RackPreampInputStage(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), highPass(0.0f, 20.0f, 0.45f, this->sampleRate),
      gain(drive_controls::blockRate(this->blockSize, this->sampleRate)) {
    preTaper.init(tables::endpoints(tables::kRackPreampPreTaper));
}

// Each stage's setter passes a NaN knob on through the hold: its taper reads a NaN at position 0.
void RackPreampInputStage::setPre(float knob, bool immediate) {
    gain.setTarget(preTaper.calc(drive_controls::unitKnob(knob)), immediate);
}

void RackPreampInputStage::process(const float* in, float* out) {
    const int count = blockSize;
    const float g = gain.process();
    highPass.process(in, in + count, out);
    drive_controls::scaleBlock(out, count, g);
}

// A negative block size is held at 0 (a block of nothing): a copy of a negative count of samples
// would run past the buffers.
RackPreampDriveStage::RackPreampDriveStage(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), k(2.0 * static_cast<double>(this->sampleRate)),
      k2(k * k), 
      pot(drive_controls::blockRate(this->blockSize, this->sampleRate)), curve(curveOf(tables::kRackPreampDriveCurve)),
      lowPass(0.0f, 18000.0f, 0.7f, this->sampleRate) {
    levelTaper.init(tables::endpoints(tables::kRackPreampLevelTaper));
}

void RackPreampDriveStage::setLevel(float knob, bool immediate) {
    pot.setTarget(levelTaper.calc(drive_controls::unitKnob(knob)), immediate);
}

// The inverting stage: 3.3 kΩ in series with 4.7 µF in, p x 100 kΩ in parallel with 10 pF in the
// feedback: H(s) = -s C1 Rf / (1 + s (R1 C1 + Rf C2) + s^2 R1 C1 C2 Rf). The numerator has only its
// s term, so b1 is 0 and b2 is -b0.
void RackPreampDriveStage::updateCoefficients(double p) {
    constexpr double r1 = 3300.0;
    constexpr double c1 = 4.7e-6;
    constexpr double c2 = 10e-12;
    const double rf = p * 100000.0;
    const double n1 = -c1 * rf;
    const double d0 = 1.0;
    const double d1 = r1 * c1 + rf * c2;
    const double d2 = r1 * c1 * c2 * rf;
    b0 = n1 * k;
    b1 = 0.0;
    b2 = -b0;
    a0 = d0 + d1 * k + d2 * k2;
    a1 = 2.0 * d0 - 2.0 * (d2 * k2);
    a2 = d0 - d1 * k + d2 * k2;
}

void RackPreampDriveStage::process(const float* in, float* out) {
    if (out != in) {
        std::copy(in, in + blockSize, out);
    }
    updateCoefficients(pot.process());
    float* buffer = out;
    const int count = blockSize;
    const double inverse = 1.0 / a0;
    double xh1 = x1;
    double xh2 = x2;
    double yh1 = y1;
    double yh2 = y2;
    for (int i = 0; i < count; ++i) {
        const double x = buffer[i];
        double y = b0 * x;
        y += b1 * xh1 - a1 * yh1;
        y += b2 * xh2 - a2 * yh2;
        y *= inverse;
        xh2 = xh1;
        xh1 = x;
        yh2 = yh1;
        yh1 = y;
        buffer[i] = static_cast<float>(y);
    }
    x1 = xh1;
    x2 = xh2;
    y1 = yh1;
    y2 = yh2;
    lowPass.processInPlace(buffer, count);
    for (int i = 0; i < count; ++i) {
        buffer[i] = curve.calc(buffer[i]);
    }
}

void RackPreampDriveStage::reset() {
    x1 = 0.0;
    x2 = 0.0;
    y1 = 0.0;
    y2 = 0.0;
}

// A negative block size is held at 0, as the drive stage holds it.
RackPreampClipper::RackPreampClipper(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), curve(curveOf(tables::kRackPreampClipCurve)) {}

void RackPreampClipper::process(const float* in, float* out) {
    if (out != in) {
        std::copy(in, in + blockSize, out);
    }
    for (int i = 0; i < blockSize; ++i) {
        out[i] = curve.calc(out[i] * kClipDrive);
    }
}

RackPreampOutputStage::RackPreampOutputStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate),
      levelDb(drive_controls::blockRate(this->blockSize, this->sampleRate)) {
    postTaper.init(tables::endpoints(tables::kRackPreampPostTaper));
}

void RackPreampOutputStage::setPost(float knob, bool immediate) {
    levelDb.setTarget(kPostRangeDb * postTaper.calc(drive_controls::unitKnob(knob)) - kPostRangeDb, immediate);
}

void RackPreampOutputStage::process(const float* in, float* out) {
    const int count = blockSize;
    const float gain = std::pow(10.0f, levelDb.process() / 20.0f);
    for (int i = 0; i < count; ++i) {
        out[i] = in[i] * gain;
    }
}
