#include "dist/ObsessiveDrive/ObsessiveDriveStages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dist/common/DriveControls.h"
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

ObsessiveDriveGainStage::ObsessiveDriveGainStage(int length, float rate)
    : length(length), rate(rate), drive(drive_controls::blockRate(length, rate)), biasCoefficient(1.0f - std::exp(-1.0f / (0.001f * rate))),
      gainCurve(curveOf(tables::kObsessiveDriveGainCurve)), section(rate) {}

void ObsessiveDriveGainStage::setDrive(float value, bool immediate) {
    drive.setTarget(value, immediate);
    if (immediate) {
        section.clear();
    }
}

void ObsessiveDriveGainStage::process(const float* in, float* out, int count) {
    step();
    filter(in, out, count);
}

void ObsessiveDriveGainStage::step() {
    const double e = drive.process();
    section.setAnalog({0.0, 10340.0, 13.609115 + 634.85532 * e, 5.8193024e-06 + 3.0627907e-04 * e},
                      {1e6, 10713.362 + 198.0 * e, 1.6200655 + 2.1205008 * e, 5.9431173e-06 + 3.1279565e-04 * e});
}

void ObsessiveDriveGainStage::filter(const float* in, float* out, int count) {
    std::copy(in, in + count, out);
    section.process(out, count);
    // The bias follows the curve's input, never its output: it runs over the block first.
    for (int i = 0; i < count; ++i) {
        out[i] = biasStep(out[i]);
    }
    gainCurve.calcBlock(out, out, count);
}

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

ObsessiveDriveMidBoost::ObsessiveDriveMidBoost(int length, float rate) : length(length), rate(rate), section(rate) {
    section.setAnalog({1.0, 0.01909203, 9.6636969e-8}, {1.0, 0.00364203, 9.6636969e-8});
}

void ObsessiveDriveMidBoost::process(float* buffer, int count) {
    section.process(buffer, count);
}

ObsessiveDriveToneStage::ObsessiveDriveToneStage(int length, float rate)
    : length(length), rate(rate),
      components{SmoothedValue(rate), SmoothedValue(rate), SmoothedValue(rate), SmoothedValue(rate),
                 SmoothedValue(rate), SmoothedValue(rate), SmoothedValue(rate)},
      bassShelf(0.0f, 30.0f, 0.8f, rate), section(rate) {
    volumeTaper.init(tables::endpoints(tables::kObsessiveDriveVolumeTaper));
    tonePotTaper.init(tables::endpoints(tables::kObsessiveDriveToneTaper));
    toneCapTaper.init(tables::endpoints(tables::kObsessiveDriveToneCapTaper));
}

void ObsessiveDriveToneStage::jump(Component which, float value) {
    components[which].setImmediate(value);
    section.clear();
    settled = false;
}

void ObsessiveDriveToneStage::setTone(float knob, bool immediate) {
    settled = false;
    tone = knob;
    if (!lowPass) {
        components[c2].setTarget(kHpC2 * toneCapTaper.calc(knob));
    }
    const float position = std::clamp(tonePotTaper.calc(knob), 0.001f, 0.999f);
    if (immediate) {
        jump(tonePot, position);
    } else {
        components[tonePot].setTarget(position);
    }
}

void ObsessiveDriveToneStage::setVolume(float knob, bool immediate) {
    settled = false;
    const float position = volumeTaper.calc(knob);
    if (immediate) {
        jump(volumePot, position);
    } else {
        components[volumePot].setTarget(position);
    }
}

void ObsessiveDriveToneStage::setFilter(int flag) {
    settled = false;
    toneCapFactor = toneCapTaper.calc(tone);
    lowPass = flag != 0;
    const int voicing = lowPass ? 1 : 0;
    bassShelf.setGainDB(6.0f);
    components[r1].setTarget(kR1[voicing]);
    components[c1].setTarget(kC1[voicing]);
    components[c2].setTarget(lowPass ? kLpC2 : kHpC2 * toneCapFactor);
    components[r2].setTarget(kR2);
    components[r3].setTarget(kR3);
}

void ObsessiveDriveToneStage::process(const float* in, float* out, int count) {
    int i = 0;
    for (; i < count && !settled; ++i) {
        std::array<float, componentCount> before{};
        std::array<float, componentCount> values{};
        for (std::size_t k = 0; k < values.size(); ++k) {
            before[k] = components[k].getCurrent();
            values[k] = components[k].process();
        }
        // A step that leaves every glide where it was (bit for bit) leaves it there for good: from
        // then on the values, and so the design, hold until a control moves.
        settled = std::memcmp(values.data(), before.data(), sizeof values) == 0;
        if (values != designedFor) {
            const double a = values[tonePot];
            const double b = values[volumePot];
            const double c = values[r1];
            const double d = values[c1];
            const double e = values[c2];
            const double f = values[r2];
            const double g = values[r3];
            section.setAnalog({0.0, b * d * g, a * b * d * e * f * g},
                              {1.0, c * d + d * g + e * g + a * e * f, c * d * e * (a * f + g) + a * d * e * f * g});
            designedFor = values;
        }
        float y = in[i];
        section.process(&y, 1);
        out[i] = y;
    }
    section.process(in + i, out + i, count - i);
    bassShelf.processInPlace(out, count);
}
