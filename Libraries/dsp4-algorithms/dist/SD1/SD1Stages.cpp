#include "dist/SD1/SD1Stages.h"

#include <cstring>

#include "tables/EndpointList.h"
#include "tables/SD1Tables.h"

namespace {

// One step of a control's glide; settled tells whether it left the glide where it was, bit for bit
// (then no step moves it until the control does, and the rest of the block runs as one).
float stepOf(SmoothedValue& glide, bool& settled) {
    const float before = glide.getCurrent();
    const float value = glide.process();
    settled = std::memcmp(&value, &before, sizeof value) == 0;
    return value;
}

// These networks' arithmetic is part of the pedal unit's block design, which holds for them. The
// bilinear sums are taken from the lowest power of k up, each term written as the
// circuit's polynomial gives it (3 D0, then D1 k, then D2 k^2, then 3 D3 k^3), and every coefficient,
// the stored a0 included, is divided by A = D0 + D1 k + D2 k^2 (+ D3 k^3). The level network's step
// then runs on normalised coefficients like the others: no division per output sample. The order
// of the sums fixes the last bits of every coefficient, and the unit's golden output holds them.
//
// The denominator of a third-order network over A:
//   A  = D0 + D1 k + D2 k^2 + D3 k^3,
//   a1 = 3 D0 + D1 k - D2 k^2 - 3 D3 k^3,
//   a2 = 3 D0 - D1 k - D2 k^2 + 3 D3 k^3,
//   a3 = D0 - D1 k + D2 k^2 - D3 k^3.
struct ThirdOrderDenominator {
    double a, a1, a2, a3;
};

ThirdOrderDenominator denominatorOf(const std::array<double, 4>& d, double k) {
    const double k2 = k * k;
    const double k3 = k2 * k;
    return {d[0] + d[1] * k + d[2] * k2 + d[3] * k3, 3.0 * d[0] + d[1] * k - d[2] * k2 - 3.0 * d[3] * k3,
            3.0 * d[0] - d[1] * k - d[2] * k2 + 3.0 * d[3] * k3, d[0] - d[1] * k + d[2] * k2 - d[3] * k3};
}

} // namespace

SD1DriveStage::SD1DriveStage(int length, float rate)
    : length(length), rate(rate), k(2.0 * static_cast<double>(rate)), driveSmoother(rate) {
    drivePotTaper.init(tables::endpoints(tables::kSD1DrivePotTaper));
    driveGainTaper.init(tables::endpoints(tables::kSD1DriveGainTaper));
}

void SD1DriveStage::setDrive(float knob, bool immediate) {
    driveSmoother.setTarget(knob, immediate);
    settled = false;
}

void SD1DriveStage::design(double p) {
    std::array<double, 4> num;
    std::array<double, 4> den;
    analogue(p, num, den);
    const double k2 = k * k;
    const double k3 = k2 * k;
    const double n1 = num[1], n2 = num[2], n3 = num[3];
    const ThirdOrderDenominator d = denominatorOf(den, k);
    b0 = (n1 * k + n2 * k2 + n3 * k3) / d.a;
    b1 = (n1 * k - n2 * k2 - 3.0 * n3 * k3) / d.a;
    b2 = (-n1 * k - n2 * k2 + 3.0 * n3 * k3) / d.a;
    b3 = (-n1 * k + n2 * k2 - n3 * k3) / d.a;
    a1 = d.a1 / d.a;
    a2 = d.a2 / d.a;
    a3 = d.a3 / d.a;
}

void SD1DriveStage::run(float* buffer, int count, double gain) {
    double h[6] = {x1, x2, x3, y1, y2, y3};
    for (int i = 0; i < count; ++i) {
        const double x = buffer[i];
        const double y = b0 * x + b1 * h[0] + b2 * h[1] + b3 * h[2] - a1 * h[3] - a2 * h[4] - a3 * h[5];
        h[2] = h[1];
        h[1] = h[0];
        h[0] = x;
        h[5] = h[4];
        h[4] = h[3];
        h[3] = y;
        buffer[i] = static_cast<float>(gain * y);
    }
    x1 = h[0], x2 = h[1], x3 = h[2], y1 = h[3], y2 = h[4], y3 = h[5];
}

void SD1DriveStage::process(float* buffer, int count) {
    int i = 0;
    for (; i < count && !settled; ++i) {
        const float u = stepOf(driveSmoother, settled);
        if (u != designedFor) {
            design(drivePotTaper.calc(u));
            outputGain = driveGainTaper.calc(u) * outputScale;
            designedFor = u;
        }
        run(buffer + i, 1, outputGain);
    }
    run(buffer + i, count - i, outputGain);
}

SD1ToneStage::SD1ToneStage(int length, float rate)
    : length(length), rate(rate), k(2.0 * static_cast<double>(rate)), toneSmoother(rate) {
    toneTaper.init(tables::endpoints(tables::kSD1ToneTaper));
    updateCoefficients(0.0);
    designedFor = 0.0f;
}

void SD1ToneStage::setTone(float knob, bool immediate) {
    toneSmoother.setTarget(toneTaper.calc(knob), immediate);
    settled = false;
}

void SD1ToneStage::analogue(double t, std::array<double, 3>& n, std::array<double, 4>& d) {
    const double t2 = t * t;
    n = {2.94e8, 33130.86 + 238140.0 * t - 158760.0 * t2, 0.373086 + 15.876 * t - 15.876 * t2};
    d = {2.94e8, 165430.86 + 79380.0 * t - 158760.0 * t2, 14.2746408 + 36.5148 * t - 44.4528 * t2,
         6.715548e-5 + 0.00285768 * t - 0.00285768 * t2};
}

void SD1ToneStage::updateCoefficients(double t) {
    std::array<double, 3> num;
    std::array<double, 4> den;
    analogue(t, num, den);
    const double k2 = k * k;
    const double n0 = num[0], n1 = num[1], n2 = num[2];
    const ThirdOrderDenominator d = denominatorOf(den, k);
    b0 = (n0 + n1 * k + n2 * k2) / d.a;
    b1 = (3.0 * n0 + n1 * k - n2 * k2) / d.a;
    b2 = (3.0 * n0 - n1 * k - n2 * k2) / d.a;
    b3 = (n0 - n1 * k + n2 * k2) / d.a;
    a0 = d.a / d.a;
    a1 = d.a1 / d.a;
    a2 = d.a2 / d.a;
    a3 = d.a3 / d.a;
}

void SD1ToneStage::run(float* buffer, int count) {
    double h[6] = {x1, x2, x3, y1, y2, y3};
    for (int i = 0; i < count; ++i) {
        const double x = buffer[i];
        const double y = b0 * x + b1 * h[0] + b2 * h[1] + b3 * h[2] - a1 * h[3] - a2 * h[4] - a3 * h[5];
        h[2] = h[1];
        h[1] = h[0];
        h[0] = x;
        h[5] = h[4];
        h[4] = h[3];
        h[3] = y;
        buffer[i] = static_cast<float>(outputScale * y);
    }
    x1 = h[0], x2 = h[1], x3 = h[2], y1 = h[3], y2 = h[4], y3 = h[5];
}

void SD1ToneStage::process(float* buffer, int count) {
    int i = 0;
    for (; i < count && !settled; ++i) {
        const float t = stepOf(toneSmoother, settled);
        if (t != designedFor) {
            updateCoefficients(t);
            designedFor = t;
        }
        run(buffer + i, 1);
    }
    run(buffer + i, count - i);
}

SD1LevelStage::SD1LevelStage(int length, float rate)
    : length(length), rate(rate), k(2.0 * static_cast<double>(rate)), levelSmoother(rate) {
    levelTaper.init(tables::endpoints(tables::kSD1LevelTaper));
}

void SD1LevelStage::setLevel(float knob, bool immediate) {
    levelSmoother.setTarget(levelTaper.calc(knob), immediate);
    settled = false;
}

// N1 = 0.01 c, N2 = 0.00048034 c, D0 = 1, D1 = 0.060034 + 0.00047 c,
// D2 = 5.76408e-4 + 5.64e-6 c - 4.7e-6 c^2; every coefficient over A = D0 + D1 k + D2 k^2.
void SD1LevelStage::design(double c) {
    const double k2 = k * k;
    std::array<double, 3> num;
    std::array<double, 3> den;
    analogue(c, num, den);
    const double n1 = num[1];
    const double n2 = num[2];
    const double d0 = den[0];
    const double d1 = den[1];
    const double d2 = den[2];
    const double a = d0 + d1 * k + d2 * k2;
    b0 = (n1 * k + n2 * k2) / a;
    b1 = -2.0 * n2 * k2 / a;
    b2 = (-n1 * k + n2 * k2) / a;
    a0 = a / a;
    a1 = (2.0 * d0 - 2.0 * d2 * k2) / a;
    a2 = (d0 - d1 * k + d2 * k2) / a;
}

void SD1LevelStage::run(float* buffer, int count) {
    double h[4] = {x1, x2, y1, y2};
    for (int i = 0; i < count; ++i) {
        const double x = buffer[i];
        const double y = b0 * x + b1 * h[0] + b2 * h[1] - a1 * h[2] - a2 * h[3];
        h[1] = h[0];
        h[0] = x;
        h[3] = h[2];
        h[2] = y;
        buffer[i] = static_cast<float>(outputScale * y);
    }
    x1 = h[0], x2 = h[1], y1 = h[2], y2 = h[3];
}

void SD1LevelStage::process(float* buffer, int count) {
    int i = 0;
    for (; i < count && !settled; ++i) {
        const float c = stepOf(levelSmoother, settled);
        if (c != designedFor) {
            designedFor = c;
            design(c);
        }
        run(buffer + i, 1);
    }
    run(buffer + i, count - i);
}
