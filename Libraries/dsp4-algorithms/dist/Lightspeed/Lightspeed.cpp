#include "dist/Lightspeed/Lightspeed.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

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
// The outer segments end here; a hotter input is held at the ends, where the curve keeps its last
// values (a saturating curve must not fall back to 0 for a loud signal).
constexpr float kLowest = -2499.9512f;
constexpr float kHighest = 2499.9531f;

float knobOf(float knob) {
    return std::isnan(knob) ? 0.0f : knob;
}

double term(const tables::LightspeedPrototypeTerm& t, double d, double f) {
    return t.base + t.drive * d + t.frequency * f + t.both * d * f;
}

} // namespace

LightspeedGainStageFilter::LightspeedGainStageFilter(int count, float rate)
    : count(std::max(count, 0)), section(rate), drive(0.5f, TimeConstantSec{kSmootherSec}, rate / std::max(count, 1)),
      frequency(0.5f, TimeConstantSec{kSmootherSec}, rate / std::max(count, 1)) {}

void LightspeedGainStageFilter::setDrive(float value, bool immediate) {
    drive.setTarget(value, immediate);
}

void LightspeedGainStageFilter::setFreq(float value, bool immediate) {
    frequency.setTarget(value, immediate);
}

void LightspeedGainStageFilter::process(float* buffer) {
    const double d = drive.process();
    const double f = frequency.process();
    CircuitSection<6>::Polynomial n{};
    CircuitSection<6>::Polynomial den{};
    for (std::size_t k = 0; k < n.size(); ++k) {
        n[k] = term(tables::kLightspeedGainStageNumerator[k], d, f);
        den[k] = term(tables::kLightspeedGainStageDenominator[k], d, f);
    }
    // Every coefficient divided by the z^0 term of the denominator, so a0 = 1 and the transposed
    // steps' scaling by its inverse rounds nothing.
    section.setAnalog<TermProduct::PowerOfK, LeadingA0::DividedThrough>(n, den);
    section.processTransposed(buffer, count);
}

LightspeedToneFilter::LightspeedToneFilter(int count, float rate)
    : count(std::max(count, 0)), section(rate),
      frequency(0.5f, TimeConstantSec{kSmootherSec}, rate / std::max(count, 1)),
      loudness(0.5f, TimeConstantSec{kSmootherSec}, rate / std::max(count, 1)) {}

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
    // Divided through by the z^0 term of the denominator (a0 = 1), as the gain stage's.
    section.setAnalog<TermProduct::PowerOfK, LeadingA0::DividedThrough>(
        {0.0, t * 12069040.0, t * (25278.0 * u + 504864.976), t * 1095.54368 * u, 0.0}, {6.649e7, d1, d2, d3, d4});
    if (output != input) {
        std::copy(input, input + count, output);
    }
    section.processTransposed(output, count);
}

Lightspeed::Lightspeed(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)), block(lengthOf(blockSize)),
      doubleSize(2 * this->blockSize), quadrupleSize(4 * this->blockSize), upA(this->blockSize, 2, kFilterOrder),
      upB(2 * this->blockSize, 2, kFilterOrder), upC(2 * this->blockSize, 2, kFilterOrder),
      downD(this->blockSize, 4, kFilterOrder), doubleRate(lengthOf(2 * blockSize)), driven(lengthOf(4 * blockSize)),
      clean(lengthOf(4 * blockSize)), blend(0.5f, TimeConstantSec{0.0032f}, sampleRate),
      gainStage(2 * this->blockSize, 2.0f * sampleRate), lower(tables::kLightspeedLowerCurve),
      middle(tables::kLightspeedMiddleCurve), upper(tables::kLightspeedUpperCurve),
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

double Lightspeed::curve(float a) {
    const float held = std::clamp(a, kLowest, kHighest);
    const double x = static_cast<double>(held);
    if (x >= kUpperEdge) {
        return upper.calc(held);
    }
    return x >= kLowerEdge ? middle.calc(held) : lower.calc(held);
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
        const float a = 0.8912f * d[i];
        d[i] = static_cast<float>(static_cast<double>(m) * c[i] + curve(a)) * 1.122f; // summed in double
        d[i] = std::clamp(d[i] * 1.2589f, -2.7f, 2.7f) * 0.7079f;
    }
    tone.process(d, d);
    downD.getDownFilter()->process(d, d + quadrupleSize, d);
    downD.getDownsampler().downsample(d, samples, n, 4);
}
