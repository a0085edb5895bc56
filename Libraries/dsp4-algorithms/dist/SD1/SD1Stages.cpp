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

// Each network's steps fix its rounding. The drive and tone networks sum their bilinear terms from
// the highest power of s down and divide the coefficients through by a0. The level network takes
// its terms from the lowest power up (b0 = N1 k + N2 k^2, a0 = 1 + D1 k + D2 k^2), keeps a0 out of
// the coefficients and divides each output sample by it: that division is the level network's own
// step, not a stand-in for normalised coefficients, which would round otherwise. Each constant keeps
// its value to the most digits it is known to.
//
// The SD1 unit's own account of its block writes these networks another way (every coefficient,
// the level network's too, over a0 and the terms taken from the lowest power of s up). The two give
// the same filters and part only in their last bits; the design of the algorithm itself holds here:
// these stages are classes of this library that the generated unit only drives, so their arithmetic
// is the algorithm's, and the unit's golden output was taken with it.
//
// The bilinear transform of a third-order network, each z^-j coefficient summed from the highest
// power of s down and divided through by a0:
//   b0 = N3 k^3 + N2 k^2 + N1 k + N0,          a0 likewise from D0..D3,
//   b1 = -3 N3 k^3 - N2 k^2 + N1 k + 3 N0,
//   b2 = 3 N3 k^3 - N2 k^2 - N1 k + 3 N0,
//   b3 = -N3 k^3 + N2 k^2 - N1 k + N0.
struct ThirdOrder {
    double c0, c1, c2, c3;
};

ThirdOrder bilinearHighestFirst(double p0, double p1, double p2, double p3, double k) {
    const double k2 = k * k;
    const double k3 = k2 * k;
    const double t3 = p3 * k3;
    const double t2 = p2 * k2;
    const double t1 = p1 * k;
    // The threefold terms in this order: 3 N3, then times k^3; and 3 N0.
    return {t3 + t2 + t1 + p0, -3.0 * p3 * k3 - t2 + t1 + 3.0 * p0, 3.0 * p3 * k3 - t2 - t1 + 3.0 * p0,
            -t3 + t2 - t1 + p0};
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
    const ThirdOrder n = bilinearHighestFirst(num[0], num[1], num[2], num[3], k);
    const ThirdOrder d = bilinearHighestFirst(den[0], den[1], den[2], den[3], k);
    b0 = n.c0 / d.c0;
    b1 = n.c1 / d.c0;
    b2 = n.c2 / d.c0;
    b3 = n.c3 / d.c0;
    a1 = d.c1 / d.c0;
    a2 = d.c2 / d.c0;
    a3 = d.c3 / d.c0;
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
    const ThirdOrder n = bilinearHighestFirst(num[0], num[1], num[2], 0.0, k);
    const ThirdOrder d = bilinearHighestFirst(den[0], den[1], den[2], den[3], k);
    b0 = n.c0 / d.c0;
    b1 = n.c1 / d.c0;
    b2 = n.c2 / d.c0;
    b3 = n.c3 / d.c0;
    a0 = d.c0 / d.c0;
    a1 = d.c1 / d.c0;
    a2 = d.c2 / d.c0;
    a3 = d.c3 / d.c0;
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
// D2 = 5.76408e-4 + 5.64e-6 c - 4.7e-6 c^2; a0 kept and each output divided by it (see above).
void SD1LevelStage::design(double c) {
    const double k2 = k * k;
    std::array<double, 3> num;
    std::array<double, 3> den;
    analogue(c, num, den);
    const double n1 = num[1];
    const double n2 = num[2];
    const double d1 = den[1];
    const double d2 = den[2];
    b0 = n1 * k + n2 * k2;
    b1 = -2.0 * (n2 * k2);
    b2 = -(n1 * k) + n2 * k2;
    a0 = 1.0 + d1 * k + d2 * k2;
    a1 = 2.0 - 2.0 * (d2 * k2);
    a2 = 1.0 - d1 * k + d2 * k2;
}

void SD1LevelStage::run(float* buffer, int count) {
    double h[4] = {x1, x2, y1, y2};
    for (int i = 0; i < count; ++i) {
        const double x = buffer[i];
        const double y = (b0 * x + b1 * h[0] + b2 * h[1] - a1 * h[2] - a2 * h[3]) / a0;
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
