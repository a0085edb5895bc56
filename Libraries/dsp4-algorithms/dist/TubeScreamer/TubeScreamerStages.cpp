#include "dist/TubeScreamer/TubeScreamerStages.h"

#include <algorithm>
#include <cmath>

#include "dist/common/DriveControls.h"
#include "tables/EndpointList.h"
#include "tables/OverdriveTaperTables.h"
#include "tables/TubeScreamerTables.h"
#include "tables/fitted/TubeScreamerCurves.h"

namespace {

constexpr int kFactor = 5;
constexpr int kFilterOrder = 10;
constexpr float kMaxDrive = 0.99f;

CubicSpline<512, float> curveOf(const tables::FittedSpline<512>& curve) {
    return CubicSpline<512, float>(curve.rows, curve.scale, curve.lo, curve.hi);
}

// The tone network's parts: farads and ohms.
constexpr double kInputCap = 2.2e-7;      // to ground after the input resistor
constexpr double kToneCap = 2.2e-7;       // in the pot wiper's leg to ground
constexpr double kCouplingCap = 1e-6;     // into the volume pot
constexpr double kInputResistor = 1000.0; // ahead of the amplifier's input
constexpr double kBiasResistor = 10000.0; // from the amplifier's input to ground
constexpr double kFeedbackResistor = 1000.0;
constexpr double kPotEndResistor = 1000.0; // from the pot's bright end to the amplifier's inverting input
constexpr double kWiperResistor = 220.0;
constexpr double kTonePot = 20000.0;
constexpr double kVolumePot = 100000.0;
constexpr double kOutputFactor = 1.0;

// Values at or above 0.99 act as 0.9999, at or below 0.01 as 0.0001.
float potEnds(float position) {
    if (position >= 0.99f) {
        return 0.9999f;
    }
    if (position <= 0.01f) {
        return 0.0001f;
    }
    return position;
}

} // namespace

TubeScreamerClipper::TubeScreamerClipper(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), drive(drive_controls::blockRate(blockSize, sampleRate)),
      preGain(drive_controls::blockRate(blockSize, sampleRate)),
      postGain(drive_controls::blockRate(blockSize, sampleRate)),
      oversampler(std::max(blockSize, 0), kFactor, kFilterOrder),
      oversampled(drive_controls::lengthOf(std::max(blockSize, 0) * kFactor), 0.0f), clipBand(740.0f, sampleRate, 0.0f),
      clipFloor(15.6f, sampleRate, 0.0f), curves{curveOf(tables::kTubeScreamerClipCurve0),
                                                 curveOf(tables::kTubeScreamerClipCurve1),
                                                 curveOf(tables::kTubeScreamerClipCurve2)} {}

void TubeScreamerClipper::setDrive(float position, float pre, float post, bool immediate) {
    drive.setTarget(std::clamp(position, 0.0f, kMaxDrive), immediate);
    preGain.setTarget(pre, immediate);
    postGain.setTarget(post, immediate);
}

void TubeScreamerClipper::process(float* buffer, int count) {
    // The glide stays between targets held to 0..0.99; the hold here and the bound on k only keep the
    // curve index inside the list whatever the smoother gives (with these targets neither acts).
    const float d = std::clamp(drive.process(), 0.0f, kMaxDrive);
    const float g1 = preGain.process();
    const float g2 = postGain.process();
    const float position = static_cast<float>(kCurves - 1) * d;
    const int k = std::min(static_cast<int>(std::floor(position)), kCurves - 2);
    const float f = position - static_cast<float>(k);
    const auto& offsets = tables::kTubeScreamerCurveRestOffsets;
    const float rest = offsets[static_cast<std::size_t>(k)] * (1.0f - f) + f * offsets[static_cast<std::size_t>(k + 1)];
    CubicSpline<512, float>& lower = curves[static_cast<std::size_t>(k)];
    CubicSpline<512, float>& upper = curves[static_cast<std::size_t>(k + 1)];

    for (int i = 0; i < count; ++i) {
        const float h = buffer[i] - clipBand.process(buffer[i]);
        buffer[i] = (h - clipFloor.process(h)) * g1;
    }
    const int length = count * kFactor;
    float* work = oversampled.data();
    oversampler.getUpsampler().upsample(buffer, work, count, kFactor);
    oversampler.filterAround(work, length, [&](float* chunk, int samples) {
        // The two curves over a piece at a time, then the blend.
        constexpr int kPiece = 64;
        float upperPiece[kPiece];
        for (int start = 0; start < samples; start += kPiece) {
            const int m = std::min(kPiece, samples - start);
            float* piece = chunk + start;
            upper.calcBlock(piece, upperPiece, m);
            lower.calcBlock(piece, piece, m);
            for (int i = 0; i < m; ++i) {
                const float u = upperPiece[i] * f + (1.0f - f) * piece[i];
                piece[i] = (u - rest) * g2;
            }
        }
    });
    oversampler.getDownsampler().downsample(work, buffer, count, kFactor);
}

TubeScreamerToneStage::TubeScreamerToneStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), tone(drive_controls::blockRate(blockSize, sampleRate)), volume(drive_controls::blockRate(blockSize, sampleRate)),
      section(sampleRate) {
    toneTaper.init(tables::endpoints(tables::kTubeScreamerToneTaper));
    tone.setImmediate(toneTaper.calc(0.5f));
    volume.setImmediate(0.5f);
    design(tone.getCurrent(), volume.getCurrent());
}

void TubeScreamerToneStage::setTone(float knob, bool immediate) {
    tone.setTarget(toneTaper.calc(potEnds(knob)), immediate);
}

void TubeScreamerToneStage::setVolume(float position, bool immediate) {
    volume.setTarget(potEnds(position), immediate);
}

void TubeScreamerToneStage::process(float* buffer, int count) {
    const float t = tone.process();
    const float v = volume.process();
    design(t, v);
    // y = (b0 x + b1 x1 + b2 x2 + b3 x3 - (a1 y1 + a2 y2 + a3 y3)) / a0, in double.
    section.processInOrder<SumOrder::FeedbackGrouped, true>(buffer, count, 1.0);
}

void TubeScreamerToneStage::reset() {
    section.clear();
}

// The network's transfer function, from its node equations with the amplifier ideal. The tone pot
// is split into a = t x 20 kΩ on the dark side and b = (1 - t) x 20 kΩ plus the 1 kΩ end resistor on
// the bright side; their sum S is fixed, their product Q moves with t.
void TubeScreamerToneStage::design(double t, double v) {
    const double c1 = kInputCap;
    const double c2 = kToneCap;
    const double c3 = kCouplingCap;
    const double r1 = kInputResistor;
    const double r5 = kBiasResistor;
    const double a = t * kTonePot;
    const double b = (1.0 - t) * kTonePot + kPotEndResistor;
    const double sum = a + b;
    const double wiper = kWiperResistor * sum + a * b; // the wiper leg against the split pot
    const double rv = kVolumePot;
    const double level = v * kOutputFactor;
    const CircuitSection<3>::Polynomial numerator{0.0, level * c3 * r5 * rv * sum,
                                                  level * c3 * r5 * rv * c2 * (wiper + a * kFeedbackResistor), 0.0};
    const CircuitSection<3>::Polynomial denominator{
        (r1 + r5) * sum, c1 * r1 * r5 * sum + c2 * r1 * r5 * b + c2 * (r1 + r5) * wiper + c3 * rv * (r1 + r5) * sum,
        c1 * c2 * r1 * r5 * wiper + c1 * c3 * r1 * r5 * rv * sum + c2 * c3 * rv * (r1 * r5 * b + (r1 + r5) * wiper),
        c1 * c2 * c3 * r1 * r5 * rv * wiper};
    section.setAnalog(numerator, denominator);
}
