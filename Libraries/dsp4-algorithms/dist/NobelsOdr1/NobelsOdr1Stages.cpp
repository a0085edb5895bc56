#include "dist/NobelsOdr1/NobelsOdr1Stages.h"

#include <algorithm>
#include <cmath>

#include "dist/common/DriveControls.h"
#include "dsp4-math/BiQuadSeries.h"
#include "tables/DrivePotTaper.h"
#include "tables/EndpointList.h"
#include "tables/JRockettDudeTables.h"
#include "tables/NobelsOdr1Tables.h"
#include "tables/fitted/JRockettDudeCurves.h"
#include "tables/fitted/NobelsOdr1Curves.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;
using drive_controls::runEach;
using drive_controls::scaleBlock;
using drive_controls::unitKnob;

namespace {

constexpr float kGlide = 0.005f;
constexpr std::size_t kStartPoint = 5; // spectrum 0.5

void initTaper(TaperPiecewiseLinear& taper, const std::array<float, 11>& points) {
    taper.init(tables::endpoints(points));
}

// The sample rate truncated to whole hertz, as the circuit filters take it.
double wholeRate(float sampleRate) {
    return static_cast<double>(static_cast<int>(sampleRate));
}

} // namespace

NobelsOdr1ClipStage::NobelsOdr1ClipStage(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), gainFilter(wholeRate(sampleRate)), clean(lengthOf(blockSize)),
      core(blockSize, sampleRate,
           {tables::kNobelsOdr1LowerPiece, tables::kJRockettDudeDriveMiddlePiece, tables::kJRockettDudeDriveUpperPiece,
            -10.0f, 9.98f, tables::kJRockettDudeOutputCurve}),
      drive(0.5f, TimeConstantSec{kGlide}, blockRate(blockSize, sampleRate)),
      knob(0.5f, TimeConstantSec{kGlide}, blockRate(blockSize, sampleRate)),
      bassCut(0.5f, TimeConstantSec{kGlide}, blockRate(blockSize, sampleRate)), shelf(-5.0f, 45.0f, 2.5f, sampleRate),
      dcBlocker(5.0f, sampleRate, blockSize) {
    initTaper(driveTaper, tables::kDrivePotTaper);
    initTaper(compensationTaper, tables::kJRockettDudeDriveOutputGain);
    initTaper(shelfGainTaper, tables::kNobelsOdr1ClipShelfGain);
    initTaper(shelfFrequencyTaper, tables::kNobelsOdr1ClipShelfFrequency);
    initTaper(shelfQTaper, tables::kNobelsOdr1ClipShelfQ);
}

void NobelsOdr1ClipStage::setDrive(float value, bool immediate) {
    drive.setTarget(driveTaper.calc(value), immediate);
    knob.setTarget(value, immediate);
}

void NobelsOdr1ClipStage::setBassCut(float value, bool immediate) {
    bassCut.setTarget(value, immediate);
}

void NobelsOdr1ClipStage::process(float* buffer, int count) {
    const int n = std::min(count, blockSize);
    const double d = drive.process();
    const double b = bassCut.process();
    const float k = knob.process();
    const float compensation = compensationTaper.calc(k);
    shelf.setGain(shelfGainTaper.calc(k));
    shelf.setFreq(shelfFrequencyTaper.calc(k));
    shelf.setQ(shelfQTaper.calc(k));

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
    gainFilter.setAnalog({c0, n1, n2, n3}, {c0, m1, m2, m3});

    std::copy(buffer, buffer + n, clean.begin());
    gainFilter.process(buffer, n);
    core.process(clean.data(), buffer, n);
    shelf.process(buffer, buffer + n, buffer);
    scaleBlock(buffer, n, 0.95f * compensation);
    runEach(dcBlocker, buffer, n);
}

NobelsOdr1DiodeStage::NobelsOdr1DiodeStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), diode(0.8622f, 2.7e-7f, 0.012f, 5.57f, this->sampleRate, 0.0253f),
      lowShelf(-0.5f, 81.0f, 0.9f, sampleRate), highShelf(-9.6f, 8700.0f, 3.1f, sampleRate),
      outputGain(static_cast<float>(20.0 * std::pow(10.0, -1.395))) {}

void NobelsOdr1DiodeStage::process(float* buffer, int count) {
    diode.processBlock(buffer, buffer, count);
    processBiQuadSeries<2>({&lowShelf, &highShelf}, buffer, count);
    scaleBlock(buffer, count, outputGain);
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
    const auto init = [](Tapers& t, const std::array<float, 11>& gain, const std::array<float, 11>& frequency,
                         const std::array<float, 11>& q) {
        initTaper(t.gain, gain);
        initTaper(t.frequency, frequency);
        initTaper(t.q, q);
    };
    init(lowShelfTapers, tables::kNobelsOdr1SpectrumLowShelfGain, tables::kNobelsOdr1SpectrumLowShelfFrequency,
         tables::kNobelsOdr1SpectrumLowShelfQ);
    init(peak1Tapers, tables::kNobelsOdr1SpectrumPeak1Gain, tables::kNobelsOdr1SpectrumPeak1Frequency,
         tables::kNobelsOdr1SpectrumPeak1Q);
    init(peak2Tapers, tables::kNobelsOdr1SpectrumPeak2Gain, tables::kNobelsOdr1SpectrumPeak2Frequency,
         tables::kNobelsOdr1SpectrumPeak2Q);
    init(highShelf1Tapers, tables::kNobelsOdr1SpectrumHighShelf1Gain, tables::kNobelsOdr1SpectrumHighShelf1Frequency,
         tables::kNobelsOdr1SpectrumHighShelf1Q);
    init(highShelf2Tapers, tables::kNobelsOdr1SpectrumHighShelf2Gain, tables::kNobelsOdr1SpectrumHighShelf2Frequency,
         tables::kNobelsOdr1SpectrumHighShelf2Q);
    initTaper(outputGainTaper, tables::kNobelsOdr1SpectrumOutputGain);
    setSpectrum(initial, true);
}

void NobelsOdr1SpectrumStage::setSpectrum(float value, bool immediate) {
    if (!std::isnan(value)) {
        spectrum.setTarget(unitKnob(value), immediate);
    }
}

void NobelsOdr1SpectrumStage::process(float* buffer, int count) {
    const float s = spectrum.process();
    const auto tune = [s](auto& filter, const Tapers& t) {
        filter.setGain(t.gain.calc(s));
        filter.setFreq(t.frequency.calc(s));
        filter.setQ(t.q.calc(s));
    };
    tune(lowShelf, lowShelfTapers);
    tune(peak1, peak1Tapers);
    tune(peak2, peak2Tapers);
    tune(highShelf1, highShelf1Tapers);
    tune(highShelf2, highShelf2Tapers);
    // The five sections in series, side by side in skewed lanes (the same as in turn).
    processBiQuadSeries<5>({&lowShelf, &peak1, &peak2, &highShelf1, &highShelf2}, buffer, count);
    outputGain = outputGainTaper.calc(s);
    scaleBlock(buffer, count, outputGain);
}

NobelsOdr1OutputFilter::NobelsOdr1OutputFilter(int blockSize, float sampleRate)
    : blockSize(blockSize), rate(static_cast<int>(sampleRate)), section(wholeRate(sampleRate)) {
    section.setAnalog({0.0, 0.11, 0.002807816, 1.32377981e-6, 5.70792816e-12, 0.0},
                      {1.0, 0.11356414, 0.000395025239, 3.26843347e-7, 1.7724226e-11, 2.19983551e-16});
}
