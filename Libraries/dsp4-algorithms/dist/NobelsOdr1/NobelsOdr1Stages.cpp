#include "dist/NobelsOdr1/NobelsOdr1Stages.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/WidenedSpline.h"
#include "dist/common/DriveControls.h"
#include "dist/common/FeedbackClipCore.h"
#include "dsp4-math/BiQuadSeries.h"
#include "dsp4-math/UpDownSamplerEngines.h"
#include "dsp4-math/kernels/ThreePieceFeedback.h"
#include "tables/DrivePotTaper.h"
#include "tables/EndpointList.h"
#include "tables/NobelsOdr1Tables.h"
#include "tables/fitted/JRockettDudeCurves.h"
#include "tables/fitted/NobelsOdr1Curves.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;
using drive_controls::scaleBlock;
using drive_controls::unitKnob;

namespace {

constexpr float kGlide = 0.005f;
constexpr std::size_t kStartPoint = 5; // spectrum 0.5

void initTaper(TaperPiecewiseLinear& taper, const std::array<float, 11>& points) {
    taper.init(tables::endpoints(points));
}

void initTaper(TaperPiecewiseLinear& taper, const std::vector<float>& points) {
    taper.init(tables::endpoints(points));
}

} // namespace

// A negative block size is taken as 0 (it would size the buffers and the block loop negatively).
NobelsOdr1ClipStage::NobelsOdr1ClipStage(int blockSize, float sampleRate)
    : blockSize(static_cast<float>(std::max(blockSize, 0))), rate(static_cast<int32_t>(sampleRate)),
      k(2.0 * static_cast<double>(rate)), k2(k * k), k3(k2 * k), inputCopy(lengthOf(blockSize)),
      filtered(lengthOf(blockSize)), oversamplerA(blockSize, kFactor, 10), oversamplerB(blockSize, kFactor, 10),
      clean(lengthOf(std::max(blockSize, 0) * kFactor)), shaped(lengthOf(std::max(blockSize, 0) * kFactor)),
      envelope(lengthOf(std::max(blockSize, 0) * kFactor)),
      lowerCurve(widened_spline::splineOf<512, tables::kNobelsOdr1LowerPiece>()),
      middleCurve(widened_spline::splineOf<256, tables::kJRockettDudeDriveMiddlePiece>()),
      upperCurve(widened_spline::splineOf<512, tables::kJRockettDudeDriveUpperPiece>()),
      envelopeFollower(0.05f, 0.22f, kFactor * sampleRate),
      outputCurve(widened_spline::splineOf<100, tables::kNobelsOdr1OutputCurve>()),
      driveSmoother(0.5f, TimeConstantSec{kGlide}, blockRate(blockSize, sampleRate)),
      knobSmoother(0.5f, TimeConstantSec{kGlide}, blockRate(blockSize, sampleRate)),
      bassCutSmoother(0.5f, TimeConstantSec{kGlide}, blockRate(blockSize, sampleRate)),
      shelf(-5.0f, 45.0f, 2.5f, sampleRate), dcBlocker(5.0f, sampleRate, blockSize) {
    // The attack coefficient is 1 - exp(-1 / (0.05 x 5 fs)): 0.05 x 5 is a quarter exactly, so the
    // attack is handed over as one second at a quarter of the rate and its sample count is exact.
    // Built from 0.05f s at 5 fs it stood one float step off at 88200 and 96000 Hz. The follower's
    // rate stays 5 fs.
    envelopeFollower.setAttack(1.0f, 0.05f * kFactor * sampleRate);
    initTaper(driveTaper, tables::kDrivePotTaper);
    initTaper(compensationTaper, kCompensation);
    initTaper(shelfGainTaper, kShelfGainDb);
    initTaper(shelfFrequencyTaper, kShelfFrequencyHz);
    initTaper(shelfQTaper, kShelfQ);
}

void NobelsOdr1ClipStage::setDrive(float value, bool immediate) {
    driveSmoother.setTarget(driveTaper.calc(value), immediate);
    knobSmoother.setTarget(value, immediate);
}

void NobelsOdr1ClipStage::setBassCut(float value, bool immediate) {
    bassCutSmoother.setTarget(value, immediate);
}

void NobelsOdr1ClipStage::process(const float* input, float* output) {
    const int n = static_cast<int>(blockSize);
    const double d = driveSmoother.process();
    const double b = bassCutSmoother.process();
    const float knob = knobSmoother.process();
    levelCompensation = compensationTaper.calc(knob);
    shelf.setGain(shelfGainTaper.calc(knob));
    shelf.setFreq(shelfFrequencyTaper.calc(knob));
    shelf.setQ(shelfQTaper.calc(knob));

    // The gain network's parts multiplied out; b switches its bass capacitor and resistor.
    const double c = 1.9159e-6 * b + 7.021e-7;
    const double r = 780.0 * b + 720.0;
    const double cr = c * r;
    const double c0 = 1.3354e10 - 1.3255e10 * d;
    const double g = cr * c0;
    const double d2 = d * d;
    const double spread = d - d2;
    // Each sum left to right in the order its terms are written.
    const double n1 =
        g + 3.19446e15 * c * spread + 2.3859e13 * c - 2.49231e8 * d2 + 2.48381e8 * d + 2718270.0;
    const double n2 = cr * (2.48381e8 * d - 2.49231e8 * d2 + 2718270.0) + 2.04956e11 * c * spread + 1.53079e9 * c -
                      53.9198 * d2 + 53.7503 * d + 0.573545;
    const double n3 = cr * (53.7503 * d - 53.9198 * d2 + 0.573545) + 40863.5 * c * spread + 305.204 * c;
    const double m1 = g - 63889.1 * d2 - 786552.0 * d + 857270.0;
    const double m2 = cr * (-63889.1 * d2 - 786552.0 * d + 857270.0) - 4.08635 * d2 + 3.91679 * d + 0.201345;
    const double m3 = cr * (3.91679 * d - 4.08635 * d2 + 0.201345);
    // The bilinear transform, s = K (1 - z^-1) / (1 + z^-1), each coefficient formed as
    // dist/common/ThirdOrderSection.h writes it (3 n3 K^3 as (3 n3) K^3).
    const third_order_section::Polynomial nb = third_order_section::digital({c0, n1, n2, n3}, k, k2, k3);
    const third_order_section::Polynomial da = third_order_section::digital({c0, m1, m2, m3}, k, k2, k3);
    b0 = nb[0];
    b1 = nb[1];
    b2 = nb[2];
    b3 = nb[3];
    a0 = da[0];
    a1 = da[1];
    a2 = da[2];
    a3 = da[3];

    // The gain filter in direct form I, in double: the sum taken as written, divided by a0.
    float* copy = inputCopy.data();
    float* f = filtered.data();
    for (int i = 0; i < n; ++i) {
        copy[i] = input[i];
        x0 = input[i];
        const double y = (b0 * x0 + b1 * x1 + b2 * x2 + b3 * x3 - a1 * y1 - a2 * y2 - a3 * y3) / a0;
        x3 = x2;
        x2 = x1;
        x1 = x0;
        y3 = y2;
        y2 = y1;
        y1 = y;
        f[i] = static_cast<float>(y);
    }

    // At five times the rate: both copies repeated and through their up filters, then the extra
    // cascades after them (the four share the lanes of one vector pass).
    const int size = n * kFactor;
    float* cl = clean.data();
    float* v = shaped.data();
    oversamplerA.getUpsampler().upsample(copy, cl, n, kFactor);
    oversamplerB.getUpsampler().upsample(f, v, n, kFactor);
    UpDownSampler::upFilterPairThen<5>(oversamplerA, cl, extraFilter1, oversamplerB, v, extraFilter2, size);
    // The clean copy less the diode curve of the filtered one (the lower, middle or upper piece by
    // the thresholds), the curve's value rounded to float before the subtraction.
    const wide_spline::CurveConstants lower = feedbackclip::lanesOf(lowerCurve);
    const wide_spline::CurveConstants middle = feedbackclip::lanesOf(middleCurve);
    const wide_spline::CurveConstants upper = feedbackclip::lanesOf(upperCurve);
    threepiecefeedback::runRounded({lower, middle, upper, lowerThreshold, upperThreshold}, cl, v, size);
    // Its envelope, then the result shifted down by 0.4 x it and through the output curve.
    float* e = envelope.data();
    for (int i = 0; i < size; ++i) {
        e[i] = envelopeFollower.process(v[i]);
    }
    for (int i = 0; i < size; ++i) {
        v[i] = v[i] - 0.4f * e[i];
    }
    // The output curve as a vector pass (the curve reads each sample as the float it is): four lanes,
    // then two, then the curve itself for what they leave, each the curve's bits.
    const wide_spline::CurveConstants limiter = feedbackclip::lanesOf(outputCurve);
    int curved = wide_spline::spanFour(limiter, v, size);
    curved += wide_spline::spanTwo(limiter, v + curved, size - curved);
    for (int i = curved; i < size; ++i) {
        v[i] = static_cast<float>(outputCurve.calc(v[i]));
    }
    // The third extra cascade of each chunk beside the down filter of the chunk before, then every
    // fifth sample back into the filtered block.
    oversamplerB.downFilterAfter<5>(extraFilter3, v, size);
    oversamplerB.getDownsampler().downsample(v, f, n, kFactor);

    shelf.process(f, f + n, f);
    scaleBlock(f, n, outputScale * levelCompensation);
    for (int i = 0; i < n; ++i) {
        output[i] = dcBlocker.process(f[i]);
    }
}

NobelsOdr1DiodeStage::NobelsOdr1DiodeStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), diode(0.8622f, 2.7e-7f, 0.012f, 5.57f, this->sampleRate, 0.0253f),
      lowShelf(-0.5f, 81.0f, 0.9f, sampleRate), highShelf(-9.6f, 8700.0f, 3.1f, sampleRate),
      buffer(lengthOf(blockSize)), outputGain(20.0 * std::pow(10.0, -1.395)) {}

void NobelsOdr1DiodeStage::process(const float* input, float* output) {
    const int n = std::max(blockSize, 0);
    float* b = buffer.data();
    diode.processBlock(input, b, n);
    processBiQuadSeries<2>({&lowShelf, &highShelf}, b, n);
    for (int i = 0; i < n; ++i) {
        output[i] = static_cast<float>(static_cast<double>(b[i]) * outputGain);
    }
}

NobelsOdr1SpectrumStage::NobelsOdr1SpectrumStage(int blockSize, float sampleRate, float initial)
    : blockSize(blockSize), sampleRate(sampleRate), lowShelf(tables::kNobelsOdr1SpectrumLowShelfGain[kStartPoint],
               tables::kNobelsOdr1SpectrumLowShelfFrequency[kStartPoint],
               tables::kNobelsOdr1SpectrumLowShelfQ[kStartPoint], sampleRate),
      peak1(tables::kNobelsOdr1SpectrumPeak1Gain[kStartPoint], tables::kNobelsOdr1SpectrumPeak1Frequency[kStartPoint],
            tables::kNobelsOdr1SpectrumPeak1Q[kStartPoint], sampleRate),
      peak2(tables::kNobelsOdr1SpectrumPeak2Gain[kStartPoint], tables::kNobelsOdr1SpectrumPeak2Frequency[kStartPoint],
            tables::kNobelsOdr1SpectrumPeak2Q[kStartPoint], sampleRate),
      highShelf1(tables::kNobelsOdr1SpectrumHighShelf1Gain[kStartPoint],
                 tables::kNobelsOdr1SpectrumHighShelf1Frequency[kStartPoint],
                 tables::kNobelsOdr1SpectrumHighShelf1Q[kStartPoint], sampleRate),
      highShelf2(tables::kNobelsOdr1SpectrumHighShelf2Gain[kStartPoint],
                 tables::kNobelsOdr1SpectrumHighShelf2Frequency[kStartPoint],
                 tables::kNobelsOdr1SpectrumHighShelf2Q[kStartPoint], sampleRate),
      outputGain(tables::kNobelsOdr1SpectrumOutputGain[static_cast<std::size_t>(startIndex)]),
      spectrum(0.5f, TimeConstantSec{kGlide}, blockRate(this->blockSize, this->sampleRate)) {
    initTaper(lowShelfGainTaper, tables::kNobelsOdr1SpectrumLowShelfGain);
    initTaper(lowShelfFrequencyTaper, tables::kNobelsOdr1SpectrumLowShelfFrequency);
    initTaper(lowShelfQTaper, tables::kNobelsOdr1SpectrumLowShelfQ);
    initTaper(peak1GainTaper, tables::kNobelsOdr1SpectrumPeak1Gain);
    initTaper(peak1FrequencyTaper, tables::kNobelsOdr1SpectrumPeak1Frequency);
    initTaper(peak1QTaper, tables::kNobelsOdr1SpectrumPeak1Q);
    initTaper(peak2GainTaper, tables::kNobelsOdr1SpectrumPeak2Gain);
    initTaper(peak2FrequencyTaper, tables::kNobelsOdr1SpectrumPeak2Frequency);
    initTaper(peak2QTaper, tables::kNobelsOdr1SpectrumPeak2Q);
    initTaper(highShelf1GainTaper, tables::kNobelsOdr1SpectrumHighShelf1Gain);
    initTaper(highShelf1FrequencyTaper, tables::kNobelsOdr1SpectrumHighShelf1Frequency);
    initTaper(highShelf1QTaper, tables::kNobelsOdr1SpectrumHighShelf1Q);
    initTaper(highShelf2GainTaper, tables::kNobelsOdr1SpectrumHighShelf2Gain);
    initTaper(highShelf2FrequencyTaper, tables::kNobelsOdr1SpectrumHighShelf2Frequency);
    initTaper(highShelf2QTaper, tables::kNobelsOdr1SpectrumHighShelf2Q);
    initTaper(outputGainTaper, tables::kNobelsOdr1SpectrumOutputGain);
    setSpectrum(initial, true);
}

// A NaN passes the hold to 0..1 unchanged and would stay in the spectrum smoother for good.
void NobelsOdr1SpectrumStage::setSpectrum(float value, bool immediate) {
    if (!std::isnan(value)) {
        spectrum.setTarget(unitKnob(value), immediate);
    }
}

void NobelsOdr1SpectrumStage::process(const float* input, float* output) {
    const int n = std::max(blockSize, 0);
    const float s = spectrum.process();
    const auto tune = [s](auto& filter, const TaperPiecewiseLinear& gain, const TaperPiecewiseLinear& frequency,
                          const TaperPiecewiseLinear& q) {
        filter.setGain(gain.calc(s));
        filter.setFreq(frequency.calc(s));
        filter.setQ(q.calc(s));
    };
    tune(lowShelf, lowShelfGainTaper, lowShelfFrequencyTaper, lowShelfQTaper);
    tune(peak1, peak1GainTaper, peak1FrequencyTaper, peak1QTaper);
    tune(peak2, peak2GainTaper, peak2FrequencyTaper, peak2QTaper);
    tune(highShelf1, highShelf1GainTaper, highShelf1FrequencyTaper, highShelf1QTaper);
    tune(highShelf2, highShelf2GainTaper, highShelf2FrequencyTaper, highShelf2QTaper);
    // The five sections in series over the output, side by side in skewed lanes (the same as in
    // turn); the input is read only, so a caller's separate input block stays as it was.
    if (output != input) {
        std::copy(input, input + n, output);
    }
    processBiQuadSeries<5>({&lowShelf, &peak1, &peak2, &highShelf1, &highShelf2}, output, n);
    outputGain = outputGainTaper.calc(s);
    for (int i = 0; i < n; ++i) {
        output[i] = output[i] * outputGain;
    }
}

NobelsOdr1OutputFilter::NobelsOdr1OutputFilter(int blockSize, float sampleRate)
    : blockSize(blockSize), rate(static_cast<int>(sampleRate)), k(2.0 * static_cast<double>(rate)) {
    // The bilinear transform of N(s) / D(s) with K = 2 x rate, normalised by the denominator's z^0 term.
    using Section = CircuitSection<5>;
    const Section::Polynomial b =
        Section::bilinear({0.0, 0.11, 0.002807816, 1.32377981e-6, 5.70792816e-12, 0.0}, k);
    const Section::Polynomial a =
        Section::bilinear({1.0, 0.11356414, 0.000395025239, 3.26843347e-7, 1.7724226e-11, 2.19983551e-16}, k);
    const double norm = a[0];
    b0 = b[0] / norm;
    b1 = b[1] / norm;
    b2 = b[2] / norm;
    b3 = b[3] / norm;
    b4 = b[4] / norm;
    b5 = b[5] / norm;
    a0 = a[0] / norm;
    a1 = a[1] / norm;
    a2 = a[2] / norm;
    a3 = a[3] / norm;
    a4 = a[4] / norm;
    a5 = a[5] / norm;
}

void NobelsOdr1OutputFilter::process(const float* input, float* output) {
    const int n = std::max(blockSize, 0);
    double h1 = x1, h2 = x2, h3 = x3, h4 = x4, h5 = x5;
    double g1 = y1, g2 = y2, g3 = y3, g4 = y4, g5 = y5;
    for (int i = 0; i < n; ++i) {
        const double x = input[i];
        const double forward = b0 * x + b1 * h1 + b2 * h2 + b3 * h3 + b4 * h4 + b5 * h5;
        const double feedback = a1 * g1 + a2 * g2 + a3 * g3 + a4 * g4 + a5 * g5;
        const double y = forward - feedback;
        h5 = h4;
        h4 = h3;
        h3 = h2;
        h2 = h1;
        h1 = x;
        g5 = g4;
        g4 = g3;
        g3 = g2;
        g2 = g1;
        g1 = y;
        output[i] = static_cast<float>(y);
    }
    x1 = h1;
    x2 = h2;
    x3 = h3;
    x4 = h4;
    x5 = h5;
    y1 = g1;
    y2 = g2;
    y3 = g3;
    y4 = g4;
    y5 = g5;
}
