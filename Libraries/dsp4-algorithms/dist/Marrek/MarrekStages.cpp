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

template <std::size_t N> std::vector<float> listOf(const std::array<float, N>& list) {
    return tables::endpoints(list);
}

} // namespace

MarrekInputStage::MarrekInputStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), section(this->sampleRate) {
    updateCoefficients();
}

void MarrekInputStage::updateCoefficients() {
    const double flat = 1.0 + r2 / r3;
    // [s C2 R5 / (1 + s C2 R5)] x [((1 + R2/R3)(1 + s C1 R1) + s C1 R2) / (1 + s C1 R1)]
    section.setAnalog({0.0, c2 * r5 * flat, c2 * r5 * (c1 * r1 * flat + c1 * r2)},
                      {1.0, c2 * r5 + c1 * r1, c2 * r5 * c1 * r1});
}

float MarrekInputStage::process(float x) {
    section.process(&x, 1);
    return x;
}

void MarrekInputStage::reset() {
    section.clear();
}

MarrekBassBoostStage::MarrekBassBoostStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), variableResistor(109641.109375), section(this->sampleRate) {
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
    section.setAnalog({-(series + rv) / input, -series * c * rv / input}, {1.0, c * rv});
}

float MarrekBassBoostStage::process(float x) {
    section.process(&x, 1);
    return x;
}

void MarrekBassBoostStage::reset() {
    section.clear();
}

MarrekDistortionStage::MarrekDistortionStage(int blockSize, float sampleRate, int factor, int filterChoice,
                                             const Voicing& voicing,
                                             std::vector<std::unique_ptr<ICubicSpline<float>>> curveList)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)), factor(factor), filterChoice(filterChoice),
      oversampledLength(this->blockSize * factor), shapingOversampler(this->blockSize, factor, this->filterChoice),
      shapingBuffer(drive_controls::lengthOf(oversampledLength), 0.0f),
      clipOversampler(this->blockSize, factor, this->filterChoice),
      clipBuffer(drive_controls::lengthOf(oversampledLength), 0.0f),
      gain(drive_controls::blockRate(blockSize, sampleRate)), tone(drive_controls::blockRate(blockSize, sampleRate)),
      minimumGain(voicing.minimumGain), presenceShelf(15.5f, 15500.0f, 2.707f, this->sampleRate),
      clipCeiling(voicing.clipCeiling), clipFloor(voicing.clipFloor), r1(voicing.r1), r2(voicing.r2), rp(voicing.rp),
      rpSquared(voicing.rp * voicing.rp), c1(voicing.c1), c2(voicing.c2), gainFilter(static_cast<double>(sampleRate) * factor),
      curves(std::move(curveList)), toneLowPass(0.0f, sampleRate) {
    driveTaper.init(listOf(voicing.driveTaper));
    preGainTaper.init(voicing.preGainTaper);
    morphTaper.init(voicing.morphTaper);
    toneTaper.init(tables::endpoints(tables::kMarrekToneFreqTaper));
    outputTaper.init(voicing.outputTaper);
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
    gainFilter.setAnalog({0.0, -c1 * rf, 0.0}, {1.0, r1 * c1 + rf * c2, r1 * c1 * c2 * rf});
}

void MarrekDistortionStage::process(float* block, int count) {
    const float a = gain.process();
    const float p = driveTaper.calc(a);
    const int length = count * factor;

    float* clip = clipBuffer.data();
    clipOversampler.getUpsampler().upsample(block, clip, count, factor);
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

    float* shaping = shapingBuffer.data();
    shapingOversampler.getUpsampler().upsample(block, shaping, count, factor);
    shapingOversampler.filterAround(shaping, length, [&](float* chunk, int samples) {
        for (int i = 0; i < samples; ++i) {
            float y = chunk[i];
            gainFilter.process(&y, 1);
            chunk[i] = (1.0f - f) * lower.calc(y) + f * upper.calc(y);
        }
    });
    shapingOversampler.getDownsampler().downsample(shaping, block, count, factor);

    toneLowPass.setFreqFast(toneTaper.calc(tone.process()));
    const float trim = outputTaper.calc(a);
    for (int i = 0; i < count; ++i) {
        block[i] = presenceShelf.processSample(toneLowPass.process(block[i])) * trim;
    }
}

MarrekStageA::MarrekStageA(int blockSize, float sampleRate, int factor, int filterChoice)
    : MarrekDistortionStage(blockSize, sampleRate, factor, filterChoice,
                            {tables::kMarrekStageAGainTaper, listOf(tables::kMarrekStageAPreShaperGainTaper), 0.15f,
                             listOf(tables::kMarrekStageACurveTaper), 3.5f, -3.25f,
                             listOf(tables::kMarrekStageAOutputGainTaper), 3000.0, 3000.0, 100000.0, 100e-9, 470e-12},
                            stageACurves()) {}

MarrekStageB::MarrekStageB(int blockSize, float sampleRate, int factor, int filterChoice)
    : MarrekDistortionStage(blockSize, sampleRate, factor, filterChoice,
                            {tables::kMarrekStageBGainTaper, listOf(tables::kMarrekStageBPreShaperGainTaper), 0.001f,
                             listOf(tables::kMarrekStageBCurveTaper), 1.716f, -2.2275f,
                             listOf(tables::kMarrekStageBOutputGainTaper), 1000.0, 1000.0, 250000.0, 220e-9, 470e-12},
                            stageBCurves()) {}
