#include "dist/Marrek/MarrekStages.h"

#include <algorithm>
#include <cmath>

#include "dist/common/DriveControls.h"
#include "tables/EndpointList.h"
#include "tables/MarrekTables.h"
#include "tables/fitted/MarrekCurves.h"

namespace {

constexpr float kMaximumGain = 0.9999f;

template <int N> std::unique_ptr<ICubicSpline<float>> curveOf(const tables::FittedSpline<N>& curve) {
    return std::make_unique<CubicSpline<N, float>>(curve.rows, curve.scale, curve.lo, curve.hi);
}

std::vector<std::unique_ptr<ICubicSpline<float>>> stageACurves() {
    std::vector<std::unique_ptr<ICubicSpline<float>>> curves;
    curves.push_back(curveOf(tables::kMarrekStageACurve0));
    curves.push_back(curveOf(tables::kMarrekStageACurve1));
    curves.push_back(curveOf(tables::kMarrekStageACurve2));
    curves.push_back(curveOf(tables::kMarrekStageACurve3));
    curves.push_back(curveOf(tables::kMarrekStageACurve4));
    return curves;
}

std::vector<std::unique_ptr<ICubicSpline<float>>> stageBCurves() {
    std::vector<std::unique_ptr<ICubicSpline<float>>> curves;
    curves.push_back(curveOf(tables::kMarrekStageBCurve0));
    curves.push_back(curveOf(tables::kMarrekStageBCurve1));
    curves.push_back(curveOf(tables::kMarrekStageBCurve2));
    curves.push_back(curveOf(tables::kMarrekStageBCurve3));
    curves.push_back(curveOf(tables::kMarrekStageBCurve4));
    curves.push_back(curveOf(tables::kMarrekStageBCurve5));
    curves.push_back(curveOf(tables::kMarrekStageBCurve6));
    curves.push_back(curveOf(tables::kMarrekStageBCurve7));
    curves.push_back(curveOf(tables::kMarrekStageBCurve8));
    return curves;
}

// The bilinear transform s = K (1 - z^-1) / (1 + z^-1), without prewarping, of p0 + p1 s + p2 s^2:
// the z^-j coefficients of p0 (1 + z^-1)^2 + p1 K (1 - z^-1)(1 + z^-1) + p2 K^2 (1 - z^-1)^2, each sum
// taken from s^0 up.
void bilinear2(double p0, double p1, double p2, double k, double kSquared, double& c0, double& c1, double& c2) {
    const double t0 = p0 * 1.0;
    const double t1 = p1 * k;
    const double t2 = p2 * kSquared;
    c0 = ((0.0 + t0 * 1.0) + t1 * 1.0) + t2 * 1.0;
    c1 = ((0.0 + t0 * 2.0) + t1 * 0.0) + t2 * -2.0;
    c2 = ((0.0 + t0 * 1.0) + t1 * -1.0) + t2 * 1.0;
}

// The same of p0 + p1 s: p0 (1 + z^-1) + p1 K (1 - z^-1).
void bilinear1(double p0, double p1, double k, double& c0, double& c1) {
    const double t0 = p0 * 1.0;
    const double t1 = p1 * k;
    c0 = (0.0 + t0 * 1.0) + t1 * 1.0;
    c1 = (0.0 + t0 * 1.0) + t1 * -1.0;
}

} // namespace

MarrekInputStage::MarrekInputStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), k(2.0 * static_cast<double>(this->sampleRate)), kSquared(k * k) {
    updateCoefficients();
}

void MarrekInputStage::updateCoefficients() {
    const double flat = 1.0 + r2 / r3;
    // [s C2 R5 / (1 + s C2 R5)] x [((1 + R2/R3)(1 + s C1 R1) + s C1 R2) / (1 + s C1 R1)]
    bilinear2(0.0, c2 * r5 * flat, c2 * r5 * (c1 * r1 * flat + c1 * r2), k, kSquared, b0, b1, b2);
    bilinear2(1.0, c2 * r5 + c1 * r1, c2 * r5 * c1 * r1, k, kSquared, a0, a1, a2);
}

// Direct form I in double: (b0 x + (b1 x1 - a1 y1) + (b2 x2 - a2 y2)) / a0, stored as float.
float MarrekInputStage::process(float input) {
    x0 = input;
    double y = b0 * x0;
    y += b1 * x1 - a1 * y1;
    y += b2 * x2 - a2 * y2;
    y *= 1.0 / a0; // the reciprocal, then the product: the stage's own rounding
    x2 = x1;
    y2 = y1;
    x1 = x0;
    y1 = y;
    return static_cast<float>(y);
}

void MarrekInputStage::reset() {
    x0 = x1 = x2 = y1 = y2 = 0.0;
}

MarrekBassBoostStage::MarrekBassBoostStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), variableResistor(109641.109375),
      k(2.0 * static_cast<double>(this->sampleRate)) {
    updateCoefficients();
}

void MarrekBassBoostStage::setBoost(bool on) {
    variableResistor = on ? 470000.0 : 109641.109375;
    updateCoefficients();
}

// -(100 kΩ + Rv / (1 + s C Rv)) / 220 kΩ.
void MarrekBassBoostStage::updateCoefficients() {
    const double c = capacitor;
    const double input = inputResistor;
    const double series = seriesResistor;
    const double rv = variableResistor;
    bilinear1(-(series + rv) / input, -series * c * rv / input, k, b0, b1);
    bilinear1(1.0, c * rv, k, a0, a1);
}

// Direct form I in double: (b0 x + (b1 x1 - a1 y1)) / a0, stored as float.
float MarrekBassBoostStage::process(float input) {
    x0 = input;
    double y = b0 * x0;
    y += b1 * x1 - a1 * y1;
    y *= 1.0 / a0; // the reciprocal, then the product: the stage's own rounding
    x1 = x0;
    y1 = y;
    return static_cast<float>(y);
}

void MarrekBassBoostStage::reset() {
    x0 = x1 = y1 = 0.0;
}

MarrekDistortionStage::MarrekDistortionStage(int blockSize, float sampleRate, int factor, int filterChoice)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)), factor(factor), filterChoice(filterChoice),
      oversampledLength(this->blockSize * factor), shapingOversampler(this->blockSize, factor, this->filterChoice),
      shapingBuffer(drive_controls::lengthOf(oversampledLength), 0.0f),
      clipOversampler(this->blockSize, factor, this->filterChoice),
      clipBuffer(drive_controls::lengthOf(oversampledLength), 0.0f),
      gain(drive_controls::blockRate(blockSize, sampleRate)), tone(drive_controls::blockRate(blockSize, sampleRate)),
      minimumGain(0.0f), presenceShelf(15.5f, 15500.0f, 2.707f, this->sampleRate), clipCeiling(0.0f),
      clipFloor(0.0f), r1(0.0), r2(0.0), rp(0.0), rpSquared(0.0), c1(0.0), c2(0.0),
      k(2.0 * (static_cast<double>(sampleRate) * factor)), kSquared(k * k), toneLowPass(0.0f, sampleRate) {
    toneTaper.init(tables::endpoints(tables::kMarrekToneFreqTaper));
}

void MarrekDistortionStage::load(const Voicing& voicing,
                                 std::vector<std::unique_ptr<ICubicSpline<float>>> curveList) {
    driveTaper.init(tables::endpoints(voicing.driveTaper));
    preGainTaper.init(voicing.preGainTaper);
    minimumGain = voicing.minimumGain;
    morphTaper.init(voicing.morphTaper);
    clipCeiling = voicing.clipCeiling;
    clipFloor = voicing.clipFloor;
    r1 = voicing.r1;
    r2 = voicing.r2;
    rp = voicing.rp;
    rpSquared = voicing.rp * voicing.rp;
    c1 = voicing.c1;
    c2 = voicing.c2;
    curves = std::move(curveList);
    outputTaper.init(voicing.outputTaper);
}

MarrekDistortionStage::~MarrekDistortionStage() {
    // The output and tone tapers' segments go first (last declared first), then the curves first
    // to last; the members' own destructors then release the three knob tapers and the two buffers.
    outputTaper = TaperPiecewiseLinear();
    toneTaper = TaperPiecewiseLinear();
    for (auto& curve : curves) {
        curve.reset();
    }
    curves.clear();
}

// A NaN is taken as the minimum: the hold to [minimum, 0.9999] lets it through, and it would stay in
// the gain smoother for good.
void MarrekDistortionStage::setGain(float value, bool immediate) {
    const float held = value == value ? std::clamp(value, minimumGain, kMaximumGain) : minimumGain;
    gain.setTarget(held, immediate);
}

void MarrekDistortionStage::setTone(float value, bool immediate) {
    // As it comes: the tone table takes it within 0..1 when it is read. A NaN or an infinity (which
    // would stay in the smoother for good) is taken as the nearer end of 0..1.
    tone.setTarget(drive_controls::finiteKnob(value), immediate);
}

// The inverting stage: R1 in series with C1 in, R2 + p Rp in parallel with C2 in the feedback.
void MarrekDistortionStage::updateFilter(double p) {
    const double rf = r2 + p * rp;
    bilinear2(0.0, -c1 * rf, 0.0, k, kSquared, b0, b1, b2);
    bilinear2(1.0, r1 * c1 + rf * c2, r1 * c1 * c2 * rf, k, kSquared, a0, a1, a2);
}

void MarrekDistortionStage::process(float* block) {
    const int count = blockSize;
    const float a = gain.process();
    const float p = driveTaper.calc(a);
    const int length = count * factor;

    float* clip = clipBuffer.data();
    clipOversampler.getUpsampler().upsample(block, clip, count, factor);
    // The up filter over the whole block, the stages, then the down filter give the same bits at
    // 7 % more instructions a block (755,300 against 704,500 at 512 samples, callgrind), so the
    // shared pass stays.
    clipOversampler.filterAround(clip, length, [&](float* chunk, int samples) {
        for (int i = 0; i < samples; ++i) {
            chunk[i] = std::clamp(chunk[i], clipFloor, clipCeiling);
        }
    });
    clipOversampler.getDownsampler().downsample(clip, block, count, factor);
    const float preGain = preGainTaper.calc(a);
    for (int i = 0; i < count; ++i) {
        block[i] = block[i] * preGain * stageGain;
    }

    const float m = static_cast<float>(curves.size() - 1) * morphTaper.calc(a);
    // The tapers keep m below the last curve (3.1 of 4, 4.4 of 8), so i0 + 1 always exists; the hold
    // to the last pair only bounds the index into the list (with these tapers it never acts).
    const int i0 = std::min(static_cast<int>(std::floor(m)), static_cast<int>(curves.size()) - 2);
    const float f = m - static_cast<float>(i0);
    ICubicSpline<float>& lower = *curves[static_cast<std::size_t>(i0)];
    ICubicSpline<float>& upper = *curves[static_cast<std::size_t>(i0 + 1)];
    updateFilter(p);
    // The reciprocal once a block, then a product each sample: the stage's own rounding.
    const double inverseA0 = 1.0 / a0;

    float* shaping = shapingBuffer.data();
    shapingOversampler.getUpsampler().upsample(block, shaping, count, factor);
    // The up filter over the whole block, the stages, then the down filter give the same bits at
    // 7 % more instructions a block (755,500 against 704,500 at 512 samples, callgrind), so the
    // shared pass stays.
    shapingOversampler.filterAround(shaping, length, [&](float* chunk, int samples) {
        for (int i = 0; i < samples; ++i) {
            // The gain stage, direct form I in double: (b0 x + (b1 x1 - a1 y1) + (b2 x2 - a2 y2)) / a0.
            const double x = chunk[i];
            double g = b0 * x;
            g += b1 * x1 - a1 * y1;
            g += b2 * x2 - a2 * y2;
            g *= inverseA0;
            x2 = x1;
            y2 = y1;
            x1 = x;
            y1 = g;
            const float y = static_cast<float>(g);
            chunk[i] = (1.0f - f) * lower.calc(y) + f * upper.calc(y);
        }
    });
    shapingOversampler.getDownsampler().downsample(shaping, block, count, factor);

    toneLowPass.setFreqFast(toneTaper.calc(tone.process()));
    // The output gain is read once for the block: every sample of a block takes the block's one gain
    // value a, so a lookup per sample would give this same factor each time.
    const float trim = outputTaper.calc(a);
    for (int i = 0; i < count; ++i) {
        block[i] = presenceShelf.processSample(toneLowPass.process(block[i])) * trim;
    }
}

MarrekStageA::MarrekStageA(int blockSize, float sampleRate, int factor, int filterChoice)
    : MarrekDistortionStage(blockSize, sampleRate, factor, filterChoice) {
    load({tables::kMarrekStageAGainTaper, tables::kMarrekStageAPreShaperGainTaper, 0.15f,
          tables::kMarrekStageACurveTaper, 3.5f, -3.25f, tables::kMarrekStageAOutputGainTaper, 3000.0, 3000.0, 100000.0,
          100e-9, 470e-12},
         stageACurves());
}

MarrekStageB::MarrekStageB(int blockSize, float sampleRate, int factor, int filterChoice)
    : MarrekDistortionStage(blockSize, sampleRate, factor, filterChoice) {
    load({tables::kMarrekStageBGainTaper, tables::kMarrekStageBPreShaperGainTaper, 0.001f,
          tables::kMarrekStageBCurveTaper, 1.716f, -2.2275f, tables::kMarrekStageBOutputGainTaper, 1000.0, 1000.0,
          250000.0, 220e-9, 470e-12},
         stageBCurves());
}
