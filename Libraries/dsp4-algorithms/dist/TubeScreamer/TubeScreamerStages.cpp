#include "dist/TubeScreamer/TubeScreamerStages.h"

#include <algorithm>
#include <cmath>

#include "dist/common/BilinearTransform.h"
#include "dist/common/DriveControls.h"
#include "tables/EndpointList.h"
#include "tables/TubeScreamerTables.h"
#include "tables/fitted/TubeScreamerCurves.h"

namespace {

constexpr int kFactor = 5;
constexpr int kFilterOrder = 10;
constexpr float kMaxDrive = 0.99f;

CubicSpline<512, float> curveOf(const tables::FittedSpline<512>& curve) {
    return CubicSpline<512, float>(curve.rows, curve.scale, curve.lo, curve.hi);
}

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

// A negative block size is held at 0 (a block of nothing), as it would size the oversampled buffer
// and index it out of range.
TubeScreamerClipper::TubeScreamerClipper(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), drive(drive_controls::blockRate(blockSize, sampleRate)),
      oversampler(std::max(blockSize, 0), kFactor, kFilterOrder),
      oversampled(drive_controls::lengthOf(std::max(blockSize, 0) * kFactor), 0.0f), clipBand(740.0f, sampleRate, 0.0f),
      clipFloor(15.6f, sampleRate, 0.0f), curves{curveOf(tables::kTubeScreamerClipCurve0),
                                                 curveOf(tables::kTubeScreamerClipCurve1),
                                                 curveOf(tables::kTubeScreamerClipCurve2)},
      restOffsets(tables::kTubeScreamerCurveRestOffsets), preGain(drive_controls::blockRate(blockSize, sampleRate)),
      postGain(drive_controls::blockRate(blockSize, sampleRate)) {
    preGainTaper.init(tables::endpoints(tables::kTubeScreamerPreGainTaper));
    postGainTaper.init(tables::endpoints(tables::kTubeScreamerPostGainTaper));
}

void TubeScreamerClipper::setDrive(float knob, bool immediate) {
    drive.setTarget(std::clamp(knob, 0.0f, kMaxDrive), immediate);
    preGain.setTarget(std::pow(10.0f, preGainTaper.calc(knob) / 20.0f), immediate);
    postGain.setTarget(std::pow(10.0f, postGainTaper.calc(knob) / 20.0f), immediate);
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
    const float rest =
        restOffsets[static_cast<std::size_t>(k)] * (1.0f - f) + f * restOffsets[static_cast<std::size_t>(k + 1)];
    CubicSpline<512, float>& lower = curves[static_cast<std::size_t>(k)];
    CubicSpline<512, float>& upper = curves[static_cast<std::size_t>(k + 1)];

    for (int i = 0; i < count; ++i) {
        const float h = buffer[i] - clipBand.process(buffer[i]);
        buffer[i] = (h - clipFloor.process(h)) * g1;
    }
    const int length = count * kFactor;
    float* work = oversampled.data();
    oversampler.getUpsampler().upsample(buffer, work, count, kFactor);
    oversampler.getUpFilter()->process(work, work + length, work);
    // The two curves over a piece at a time, then the blend.
    constexpr int kPiece = 64;
    float upperPiece[kPiece];
    for (int start = 0; start < length; start += kPiece) {
        const int m = std::min(kPiece, length - start);
        float* piece = work + start;
        upper.calcBlock(piece, upperPiece, m);
        lower.calcBlock(piece, piece, m);
        for (int i = 0; i < m; ++i) {
            const float u = upperPiece[i] * f + (1.0f - f) * piece[i];
            piece[i] = (u - rest) * g2;
        }
    }
    oversampler.getDownFilter()->process(work, work + length, work);
    oversampler.getDownsampler().downsample(work, buffer, count, kFactor);
}

TubeScreamerToneStage::TubeScreamerToneStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), twoFs(2.0 * static_cast<double>(sampleRate)), twoFs2(twoFs * twoFs),
      twoFs3(twoFs2 * twoFs), tone(drive_controls::blockRate(blockSize, sampleRate)),
      volume(drive_controls::blockRate(blockSize, sampleRate)) {
    toneTaper.init(tables::endpoints(tables::kTubeScreamerToneTaper));
    tone.setImmediate(toneTaper.calc(0.5f));
    volume.setImmediate(0.5f);
    // The first coefficients are worked out for tone and volume positions of 0.5, not for the tone
    // glide's 0.6: no sample runs through them, since every block works the coefficients out again
    // from the two glides before its first sample.
    design(0.5, 0.5);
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
    for (int i = 0; i < count; ++i) {
        const double in = buffer[i];
        const double sum = b[0] * in + b[1] * x[0] + b[2] * x[1] + b[3] * x[2];
        const double feedback = a[1] * y[0] + a[2] * y[1] + a[3] * y[2];
        const double out = (sum - feedback) / a[0];
        x = {in, x[0], x[1]};
        y = {out, y[0], y[1]};
        buffer[i] = static_cast<float>(out);
    }
}

void TubeScreamerToneStage::reset() {
    x.fill(0.0);
    y.fill(0.0);
}

// The network's transfer function, from its node equations with the amplifier ideal. The tone pot
// is split into dark = t x 20 kΩ on the dark side and bright = (1 - t) x 20 kΩ plus the 1 kΩ end
// resistor on the bright side; their sum is fixed, their product moves with t.
void TubeScreamerToneStage::design(double t, double v) {
    const double c1 = inputCap;
    const double c2 = toneCap;
    const double c3 = couplingCap;
    const double r1 = inputResistor;
    const double r5 = biasResistor;
    const double dark = t * tonePot;
    const double bright = (1.0 - t) * tonePot + potEndResistor;
    const double sum = dark + bright;
    const double wiper = wiperResistor * sum + dark * bright; // the wiper leg against the split pot
    const double rv = volumePot;
    const double level = v * outputFactor;
    const std::array<double, 4> numerator{0.0, level * c3 * r5 * rv * sum,
                                          level * c3 * r5 * rv * c2 * (wiper + dark * feedbackResistor), 0.0};
    const std::array<double, 4> denominator{(r1 + r5) * sum,
                                            c1 * r1 * r5 * sum + c2 * r1 * r5 * bright + c2 * (r1 + r5) * wiper +
                                                c3 * rv * (r1 + r5) * sum,
                                            c1 * c2 * r1 * r5 * wiper + c1 * c3 * r1 * r5 * rv * sum +
                                                c2 * c3 * rv * (r1 * r5 * bright + (r1 + r5) * wiper),
                                            c1 * c2 * c3 * r1 * r5 * rv * wiper};
    const std::array<double, 4> kPowers{1.0, twoFs, twoFs2, twoFs3};
    b = bilinear_transform::transform<3>(numerator, kPowers);
    a = bilinear_transform::transform<3>(denominator, kPowers);
}
