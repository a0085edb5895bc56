/*
 * Turns an oversampled block into driven, clipped and tone-shaped sound through four stages run in
 * the order gain, clipper, mid boost, tone. The gain stage redesigns its third-order filter once
 * per block from a smoothed drive value, while the tone stage can redesign its second-order
 * network on each sample until its component glides come to rest. The mid boost is designed once,
 * at construction. Filter history lives in the stage objects, so a block may be split over
 * successive calls as long as the gain stage's step runs once, before any of its filtering.
 */
#include "dist/ObsessiveDrive/ObsessiveDriveStages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dist/common/BilinearTransform.h"
#include "dist/common/DriveControls.h"
#include "dsp4-math/OnePoleMath.h"
#include "tables/EndpointList.h"
#include "tables/ObsessiveDriveTables.h"
#include "tables/fitted/ObsessiveDriveCurves.h"

namespace {

CubicSpline<256, float> curveOf(const tables::FittedSpline<256>& curve) {
    return CubicSpline<256, float>(curve.rows, curve.scale, curve.lo, curve.hi);
}

// The HP and LP voicings' component values (c2 of HP follows the tone knob).
constexpr float kR1[2] = {15384.0f, 38832.0f};
constexpr float kC1[2] = {1e-7f, 5e-8f};
constexpr float kHpC2 = 4.5e-8f;
constexpr float kLpC2 = 4.05e-8f;
constexpr float kR2 = 12000.0f;
constexpr float kR3 = 1e6f;

} // namespace

// Members are initialised in declaration order, so k, k2 and k3 must be declared in that order.
// The drive smoother is built for the block rate, unlike the tone stage's, which are built for the
// sample rate.
ObsessiveDriveGainStage::ObsessiveDriveGainStage(int length, float rate)
    : length(length), rate(rate), k(2.0 * static_cast<double>(rate)), k2(k * k), k3(k2 * k),
      driveSmoother(drive_controls::blockRate(length, rate)),
      biasCoefficient(onepole::oneMinusExp(1.0 / (0.001 * static_cast<double>(rate)))),
      gainCurve(curveOf(tables::kObsessiveDriveGainCurve)) {}

// An immediate change drops the filter's past inputs and outputs, which belong to the old
// coefficients; a glide keeps them. The new coefficients appear only at the next step.
void ObsessiveDriveGainStage::setDrive(float value, bool immediate) {
    driveSmoother.setTarget(value, immediate);
    if (immediate) {
        x0 = x1 = x2 = x3 = 0.0;
        y1 = y2 = y3 = 0.0;
    }
}

void ObsessiveDriveGainStage::process(const float* in, float* out, int count) {
    step();
    filter(in, out, count);
}

// Moves the drive smoother by one block, so a second call within a block would make the glide run
// too fast.
void ObsessiveDriveGainStage::step() {
    // e x 1 MΩ is the drive resistance; the circuit's polynomials are linear in it.
    const double e = driveSmoother.process();
    const double cubicN = 5.8193024e-06 + 3.0627907e-04 * e;
    const double cubicD = 5.9431173e-06 + 3.1279565e-04 * e;
    const double n1 = 10340.0 * k;
    const double n2 = (13.609115 + 634.85532 * e) * k2;
    const double n3 = cubicN * k3;
    const double d0 = 1e6;
    const double d1 = (10713.362 + 198.0 * e) * k;
    const double d2 = (1.6200655 + 2.1205008 * e) * k2;
    const double d3 = cubicD * k3;
    // The bilinear transform, each sum from the highest power of s down, as the gain network's design
    // gives it; a threefold cubic term is 3 N3 first and then times k^3.
    b0 = n3 + n2 + n1;
    // With s = k(1 - z)/(1 + z), z being one sample of delay, and everything multiplied by (1 +
    // z)^3, the cubic term spreads as 1, -3, 3, -1, the square as 1, -1, -1, 1 and the linear as
    // 1, 1, -1, -1. Each row sums to 0, so the network passes no DC.
    b1 = -3.0 * cubicN * k3 - n2 + n1;
    b2 = 3.0 * cubicN * k3 - n2 - n1;
    b3 = -n3 + n2 - n1;
    // The constant term spreads as 1, 3, 3, 1. a0 is stored as summed, not scaled to 1.
    a0 = d3 + d2 + d1 + d0;
    a1 = -3.0 * cubicD * k3 - d2 + d1 + 3.0 * d0;
    a2 = 3.0 * cubicD * k3 - d2 - d1 + 3.0 * d0;
    a3 = -d3 + d2 - d1 + d0;
}

void ObsessiveDriveGainStage::filter(const float* in, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = static_cast<float>(networkStep(in[i]));
    }
    // The bias follows the curve's input, never its output: it runs over the block first.
    for (int i = 0; i < count; ++i) {
        out[i] = biasStep(out[i]);
    }
    gainCurve.calcBlock(out, out, count);
}

// A block size of 0 arrives here as length 0; the one-pole filters are still given at least 1.
ObsessiveDriveClipper::ObsessiveDriveClipper(int length, float rate)
    : length(length), rate(rate), preFilter(12361.0f, rate, std::max(length, 1)), postFilter(5.0f, rate, std::max(length, 1)),
      lowerCurve(curveOf(tables::kObsessiveDriveClipLowerCurve)),
      middleCurve(curveOf(tables::kObsessiveDriveClipMiddleCurve)),
      upperCurve(curveOf(tables::kObsessiveDriveClipUpperCurve)) {}

void ObsessiveDriveClipper::process(float* buffer, int count) {
    for (int i = 0; i < count; ++i) {
        buffer[i] = step(buffer[i]);
    }
}

// Numerator and denominator differ only in the s term, so the gain is 1 at both ends of the
// spectrum and peaks at 0.01909203 / 0.00364203 = 5.24 (about 14.4 dB), near 1 / (2 pi
// sqrt(9.6636969e-8)) = 512 Hz.
ObsessiveDriveMidBoost::ObsessiveDriveMidBoost(int length, float rate)
    : length(length), rate(rate), k(2.0 * static_cast<double>(rate)), k2(k * k) {
    const std::array<double, 3> kPowers{1.0, k, k2};
    const std::array<double, 3> b = bilinear_transform::transform<2>({1.0, 0.01909203, 9.6636969e-8}, kPowers);
    const std::array<double, 3> a = bilinear_transform::transform<2>({1.0, 0.00364203, 9.6636969e-8}, kPowers);
    b0 = b[0];
    b1 = b[1];
    b2 = b[2];
    a0 = a[0];
    a1 = a[1];
    a2 = a[2];
}

void ObsessiveDriveMidBoost::process(float* buffer, int count) {
    for (int i = 0; i < count; ++i) {
        buffer[i] = step(buffer[i]);
    }
}

ObsessiveDriveToneStage::ObsessiveDriveToneStage(int length, float rate)
    : length(length), rate(rate), k(2.0 * static_cast<double>(rate)), k2(k * k),
      tonePot(rate), volumePot(rate), r1(rate), c1(rate), c2(rate), r2(rate), r3(rate),
      bassShelf(0.0f, 30.0f, 0.8f, rate) {
    volumeTaper.init(tables::endpoints(tables::kObsessiveDriveVolumeTaper));
    tonePotTaper.init(tables::endpoints(tables::kObsessiveDriveToneTaper));
    toneCapTaper.init(tables::endpoints(tables::kObsessiveDriveToneCapTaper));
}

void ObsessiveDriveToneStage::jump(SmoothedValue& which, float value) {
    which.setImmediate(value);
    clear();
    settled = false;
}

void ObsessiveDriveToneStage::setTone(float knob, bool immediate) {
    settled = false;
    // Kept in LP too, where c2 ignores the knob: setFilter needs it to work out c2 on a return to
    // HP.
    tone = knob;
    // The capacitor glides to its new value even on an immediate set; only the wiper jumps.
    if (!lowPass) {
        c2.setTarget(kHpC2 * toneCapTaper.calc(knob));
    }
    // Keeps the wiper off both ends, so neither side of the pot reaches zero.
    const float position = std::clamp(tonePotTaper.calc(knob), 0.001f, 0.999f);
    if (immediate) {
        jump(tonePot, position);
    } else {
        tonePot.setTarget(position);
    }
}

void ObsessiveDriveToneStage::setVolume(float knob, bool immediate) {
    settled = false;
    const float position = volumeTaper.calc(knob);
    if (immediate) {
        jump(volumePot, position);
    } else {
        volumePot.setTarget(position);
    }
}

// Has no immediate form: the components glide to the new voicing and the network's history is
// kept. r2 and r3 have the same targets in both voicings but receive them only here, as the shelf
// does its 6 dB.
void ObsessiveDriveToneStage::setFilter(int flag) {
    settled = false;
    toneCapFactor = toneCapTaper.calc(tone);
    lowPass = flag != 0;
    const int voicing = lowPass ? 1 : 0;
    bassShelf.setGainDB(6.0f);
    r1.setTarget(kR1[voicing]);
    c1.setTarget(kC1[voicing]);
    c2.setTarget(lowPass ? kLpC2 : kHpC2 * toneCapFactor);
    r2.setTarget(kR2);
    r3.setTarget(kR3);
}

void ObsessiveDriveToneStage::process(const float* in, float* out, int count) {
    int i = 0;
    // The sample that finds the glides at rest is still filtered here. If that is i = 10 of 64,
    // the second loop takes over at 11 with fixed coefficients.
    for (; i < count && !settled; ++i) {
        const std::array<SmoothedValue*, kComponents> glides = components();
        std::array<float, kComponents> before{};
        std::array<float, kComponents> values{};
        for (std::size_t k = 0; k < values.size(); ++k) {
            before[k] = glides[k]->getCurrent();
            values[k] = glides[k]->process();
        }
        // A step that leaves every glide where it was (bit for bit) leaves it there for good: from
        // then on the values, and so the design, hold until a control moves.
        settled = std::memcmp(values.data(), before.data(), sizeof values) == 0;
        if (values != designedFor) {
            // These follow the order in which components() lists the smoothers, so the two must
            // change together.
            const double a = values[0];
            const double b = values[1];
            const double c = values[2];
            const double d = values[3];
            const double e = values[4];
            const double f = values[5];
            const double g = values[6];
            const double n1 = b * d * g * k;
            const double n2 = a * b * d * e * f * g * k2;
            const double d1 = (c * d + d * g + e * g + a * e * f) * k;
            const double d2 = (c * d * e * (a * f + g) + a * d * e * f * g) * k2;
            // The linear term spreads as 1, 0, -1, the square as 1, -2, 1 and the constant as 1,
            // 2, 1. With all components still at 0 this gives b = 0, 0, 0 and a = 1, 2, 1, so a0
            // is not zero even before the first settings.
            b0 = n1 + n2;
            b1 = -2.0 * n2;
            b2 = -n1 + n2;
            a0 = 1.0 + d1 + d2;
            a1 = 2.0 - 2.0 * d2;
            a2 = 1.0 - d1 + d2;
            designedFor = values;
        }
        out[i] = networkStep(in[i]);
    }
    for (; i < count; ++i) {
        out[i] = networkStep(in[i]);
    }
    bassShelf.processInPlace(out, count);
}
