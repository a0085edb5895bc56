/*
 * Implements the stages that a drive pedal's chain runs one after another, each working through
 * one block per process call. The knob setters only move smoother targets; process steps each
 * smoother once, reads the tapers, retunes the filters and then runs the samples, so coefficients
 * and gains stay constant within a block. The drive and deep stages keep a dry copy beside the
 * filtered signal, hand both to the shared clipping core, then apply a make-up gain and a 5 Hz
 * high-pass. Filter histories and smoother positions live in the members, so one object serves one
 * stream, its blocks passed in order.
 */
#include "dist/JRockettDude/JRockettDudeStages.h"

#include <algorithm>
#include <cmath>

#include "common/WidenedSpline.h"
#include "dist/common/DriveControls.h"
#include "dsp4-math/BiQuadSeries.h"
#include "tables/DrivePotTaper.h"
#include "tables/EndpointList.h"
#include "tables/JRockettDudeTables.h"
#include "tables/fitted/JRockettDudeCurves.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;
using drive_controls::runEach;
using drive_controls::scaleBlock;
using drive_controls::unitKnob;

namespace {

// Glide times in seconds for smoothers that step once a block, not once a sample. At 48 kHz with
// blocks of 64 there are 750 steps a second, so 0.03 s spans about 22 steps and 0.005 s fewer than
// 4.
constexpr float kSlowGlide = 0.03f;
constexpr float kFastGlide = 0.005f;
using feedbackclip::kFilterOrder;
using feedbackclip::kOversampling;

// Samples in one oversampled block. The clamp comes before the multiplication, so a block size of
// -64 gives 0; at 5x a block of 64 gives 320.
std::size_t oversampledLength(int blockSize) {
    return lengthOf(std::max(blockSize, 0) * kOversampling);
}

// The drive stage's gain network: each analog coefficient is c0 + c1·p + c2·p² in the pot position p.
struct Quadratic {
    double c0;
    double c1;
    double c2;
    // Needs p within 0..1 to stay on the fitted network: there the denominator polynomials fall
    // but remain positive, for example kD1 from 67256567.6 at p = 0 to 499086.5 at p = 1.
    double at(double p) const { return c0 + c1 * p + c2 * (p * p); }
};
constexpr Quadratic kN0{1.3354e10, -1.3255e10, 0.0};
// The ratio kN1 / kD1 rises from about 2.6 at p = 0 to about 219 at p = 1, so the pot acts mainly
// through the middle orders; the outermost ones are shared with the denominator in designNetwork.
constexpr Quadratic kN1{176053607.6, 14500043028.0, -14566800600.0};
constexpr Quadratic kN2{131185.7738408, 14519472.01235, -14541879.41011};
constexpr Quadratic kN3{11.69213451284672, 1375.769457879704, -1377.165374583704};
constexpr Quadratic kN4{5.02488919296e-8, 6.72776631072e-6, -6.72776631072e-6};
constexpr Quadratic kD1{67256567.6, -66693592.0, -63889.1};
constexpr Quadratic kD2{22576.7338408, -22085.176338, -321.77106704};
constexpr Quadratic kD3{1.40703903764672, -1.287798444136, -0.1080015268112};

} // namespace

JRockettDudeInputStage::JRockettDudeInputStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), lowShelf(-14.0f, 68.0f, 1.4f, this->sampleRate),
      lowPass(3875.0f, this->sampleRate, this->blockSize), buffer(lengthOf(blockSize)) {}

// The result builds up in the stage's own buffer, so input is only read until the last loop writes
// output.
void JRockettDudeInputStage::process(const float* input, float* output) {
    // The member keeps the constructor's argument as passed, so the clamp is needed here: with -1,
    // n is 0, the range input to input + n is empty and the loop does not run.
    const int n = std::max(blockSize, 0);
    float* b = buffer.data();
    lowShelf.process(input, input + n, b);
    runEach(lowPass, b, n);
    for (int i = 0; i < n; ++i) {
        output[i] = b[i] * gain;
    }
}

JRockettDudeDiodeStage::JRockettDudeDiodeStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), diode(0.8622f, 1.2e-5f, 0.012f, 5.57f, this->sampleRate, 0.0253f),
      highPass(5.0f, this->sampleRate, this->blockSize), buffer(lengthOf(blockSize)) {}

void JRockettDudeDiodeStage::process(const float* input, float* output) {
    const int n = std::max(blockSize, 0);
    float* b = buffer.data();
    diode.processBlock(input, b, n);
    // The high-pass follows the nonlinear step so that a constant offset arising there is blocked
    // before the next stage.
    runEach(highPass, b, n);
    for (int i = 0; i < n; ++i) {
        output[i] = b[i] * gain;
    }
}

JRockettDudeVoicingEq::JRockettDudeVoicingEq(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), lowShelf(7.1f, 220.0f, 3.0f, this->sampleRate),
      peak(1.5f, 1220.0f, 0.9f, this->sampleRate), highShelf(-1.5f, 1980.0f, 1.8f, this->sampleRate),
      topShelf(-5.6f, 7900.0f, 2.1f, this->sampleRate) {}

// There is no scratch buffer here: the sections overwrite input, so a caller passing a separate
// output still loses its input samples.
void JRockettDudeVoicingEq::process(float* input, float* output) {
    const int n = std::max(blockSize, 0);
    // The four sections in series, side by side in skewed lanes (the same as in turn).
    processBiQuadSeries<4>({&lowShelf, &peak, &highShelf, &topShelf}, input, n);
    for (int i = 0; i < n; ++i) {
        output[i] = input[i] * gain;
    }
}

JRockettDudeLevelStage::JRockettDudeLevelStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), lowShelf(-12.2f, 29.0f, 1.75f, this->sampleRate),
      lowPeak(6.0f, 68.0f, 0.29f, sampleRate),
      midPeak(-1.4f, 520.0f, 0.38f, sampleRate), highShelf(-9.3f, 7800.0f, 1.1f, sampleRate),
      topShelf(-12.0f, 15500.0f, 3.2f, sampleRate),
      level(1.0f, TimeConstantSec{kSlowGlide}, blockRate(this->blockSize, sampleRate)) {
    levelTaper.init(tables::endpoints(tables::kJRockettDudeLevelTaper));
}

// The taper is read before the smoother, so the glide runs in level values; the treble and deep
// stages instead smooth the knob and read their tapers afterwards.
void JRockettDudeLevelStage::setLevel(float knob, bool immediate) {
    level.setTarget(levelTaper.calc(unitKnob(knob)), immediate);
}

void JRockettDudeLevelStage::process(float* input, float* output) {
    const int n = std::max(blockSize, 0);
    // Stepped once for the whole block, whatever its length, because the smoother was built at the
    // block rate. Stepping it per sample would shorten the glide by the block size.
    const float l = level.process();
    processBiQuadSeries<4>({&lowShelf, &lowPeak, &midPeak, &highShelf}, input, n);
    // The fifth section runs alone after the group of four, again in place, so it sees their
    // finished output.
    topShelf.process(input, input + n, input);
    // Level and make-up gain fold into one factor for the block: a level of 0.5 gives about 2.654.
    const float g = l * gain;
    for (int i = 0; i < n; ++i) {
        output[i] = input[i] * g;
    }
}

JRockettDudeTrebleStage::JRockettDudeTrebleStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), buffer(lengthOf(blockSize)),
      treble(1.0f, TimeConstantSec{kSlowGlide}, blockRate(this->blockSize, this->sampleRate)),
      lowPass(420.0f, sampleRate, blockSize) {
    cutoffTaper.init(tables::endpoints(tables::kJRockettDudeTrebleCutoff));
    gainTaper.init(tables::endpoints(tables::kJRockettDudeTrebleGain));
}

// Only the smoother's target changes here. Even with immediate set, the low-pass keeps its old
// corner until the next process call reads the smoothed position.
void JRockettDudeTrebleStage::setTreble(float knob, bool immediate) {
    treble.setTarget(unitKnob(knob), immediate);
}

// A NaN knob reads both tapers at 0 (the tapers take a NaN as 0), so it needs no check here.
void JRockettDudeTrebleStage::applyTrebleNow(float knob) {
    applyTreble(unitKnob(knob));
}

// Shared by process and applyTrebleNow, so both routes give the same corner and gain for the same
// position. The gain member's initial value lasts only until the first call.
void JRockettDudeTrebleStage::applyTreble(float position) {
    lowPass.setFreq(cutoffTaper.calc(position));
    gain = gainTaper.calc(position);
}

void JRockettDudeTrebleStage::process(const float* input, float* output) {
    const int n = std::max(blockSize, 0);
    // Must come before the filter loop, so that this block already runs at the new corner. It also
    // replaces whatever applyTrebleNow had set.
    applyTreble(treble.process());
    float* b = buffer.data();
    for (int i = 0; i < n; ++i) {
        b[i] = lowPass.process(input[i]);
    }
    for (int i = 0; i < n; ++i) {
        output[i] = b[i] * gain;
    }
}

// A negative block size is taken as 0 (no samples), not used as a count.
JRockettDudeDriveStage::JRockettDudeDriveStage(int blockSize, float sampleRate)
    : blockSize(static_cast<float>(std::max(blockSize, 0))), sampleRate(static_cast<std::int32_t>(sampleRate)),
      k(2.0 * static_cast<double>(this->sampleRate)), k2(k * k), k3(k2 * k), k4(k3 * k), dry(lengthOf(blockSize)),
      filtered(lengthOf(blockSize)), dryOversampler(blockSize, kOversampling, kFilterOrder),
      filteredOversampler(blockSize, kOversampling, kFilterOrder), oversampledDry(oversampledLength(blockSize)),
      oversampledFiltered(oversampledLength(blockSize)), envelopeBuffer(oversampledLength(blockSize)),
      lowerPiece(widened_spline::splineOf<512, tables::kJRockettDudeLowerPiece>()),
      middlePiece(widened_spline::splineOf<256, tables::kJRockettDudeDriveMiddlePiece>()),
      upperPiece(widened_spline::splineOf<512, tables::kJRockettDudeDriveUpperPiece>()),
      envelope(0.05f, 0.22f, static_cast<float>(kOversampling) * sampleRate),
      outputCurve(widened_spline::splineOf<100, tables::kJRockettDudeOutputCurve>()),
      pot(0.5f, TimeConstantSec{kFastGlide}, blockRate(blockSize, sampleRate)),
      knob(0.5f, TimeConstantSec{kFastGlide}, blockRate(blockSize, sampleRate)),
      outputHighPass(5.0f, sampleRate, blockSize) {
    driveTaper.init(tables::endpoints(tables::kDrivePotTaper));
    outputGainTaper.init(tables::endpoints(tables::kJRockettDudeDriveOutputGain));
}

// One knob feeds two smoothers: the tapered pot position shapes the network, the plain knob picks
// the make-up gain. The value is used as passed, so the caller must hold it within 0..1 and keep a
// NaN out, as JRockettDude::setDrive does.
void JRockettDudeDriveStage::setDrive(float value, bool immediate) {
    pot.setTarget(driveTaper.calc(value), immediate);
    knob.setTarget(value, immediate);
}

// Puts s = K(1 - z^-1)/(1 + z^-1) into the analog ratio and multiplies through by (1 + z^-1)^4.
// The term in s^m then spreads over the five taps as (1 - z^-1)^m (1 + z^-1)^(4-m): 1 4 6 4 1 for
// m = 0, 1 2 0 -2 -1 for m = 1, 1 0 -2 0 1 for m = 2. The zeros are the terms absent from b[1],
// b[2] and b[3].
void JRockettDudeDriveStage::designNetwork(double p) {
    const double n0 = kN0.at(p), n1 = kN1.at(p), n2 = kN2.at(p), n3 = kN3.at(p), n4 = kN4.at(p);
    // Sharing the outermost coefficients fixes the gain at 1 at both ends of the band for every
    // pot position: at DC both sides sum to 16 n0, at half the sample rate both alternating sums
    // are 16 n4 K^4.
    const double d0 = n0, d1 = kD1.at(p), d2 = kD2.at(p), d3 = kD3.at(p), d4 = n4;
    b[0] = n0 + n1 * k + n2 * k2 + n3 * k3 + n4 * k4;
    b[1] = 4.0 * n0 + 2.0 * n1 * k - 2.0 * n3 * k3 - 4.0 * n4 * k4;
    b[2] = 6.0 * n0 - 2.0 * n2 * k2 + 6.0 * n4 * k4;
    b[3] = 4.0 * n0 - 2.0 * n1 * k + 2.0 * n3 * k3 - 4.0 * n4 * k4;
    b[4] = n0 - n1 * k + n2 * k2 - n3 * k3 + n4 * k4;
    // Left unnormalised: process divides by a[0] for each sample. With p within 0..1 every term is
    // positive, so the divisor cannot be zero.
    a[0] = d0 + d1 * k + d2 * k2 + d3 * k3 + d4 * k4;
    a[1] = 4.0 * d0 + 2.0 * d1 * k - 2.0 * d3 * k3 - 4.0 * d4 * k4;
    a[2] = 6.0 * d0 - 2.0 * d2 * k2 + 6.0 * d4 * k4;
    a[3] = 4.0 * d0 - 2.0 * d1 * k + 2.0 * d3 * k3 - 4.0 * d4 * k4;
    a[4] = d0 - d1 * k + d2 * k2 - d3 * k3 + d4 * k4;
}

void JRockettDudeDriveStage::process(const float* input, float* output) {
    const int n = static_cast<int>(blockSize);
    const double p = pot.process();
    outputGain = outputGainTaper.calc(knob.process());
    designNetwork(p);
    float* f = filtered.data();
    for (int i = 0; i < n; ++i) {
        // Kept before output is written, since output may be the same buffer as input and the
        // clipping core needs the unfiltered signal as well.
        dry[static_cast<std::size_t>(i)] = input[i];
        // Shifts from the oldest slot down; going upward would copy the newest sample into every
        // slot.
        for (int j = 4; j > 0; --j) {
            x[j] = x[j - 1];
        }
        x[0] = input[i];
        // y has not shifted yet, so y[0] is still the previous output and pairs with a[1].
        const double sum = (b[0] * x[0] + b[1] * x[1] + b[2] * x[2] + b[3] * x[3] + b[4] * x[4]) -
                           (a[1] * y[0] + a[2] * y[1] + a[3] * y[2] + a[4] * y[3]);
        const double out = sum / a[0];
        for (int j = 3; j > 0; --j) {
            y[j] = y[j - 1];
        }
        y[0] = out;
        f[i] = static_cast<float>(out);
    }
    // The template argument equals the size of middlePiece: 256 here, 512 in the deep stage. After
    // the call f carries the clipped signal at the base rate.
    feedbackclip::run<256>({dryOversampler, filteredOversampler, extraFilter1, extraFilter2, extraFilter3,
                            oversampledDry.data(), oversampledFiltered.data(), envelopeBuffer.data(), lowerPiece,
                            middlePiece, upperPiece, lowerThreshold, upperThreshold, envelope, outputCurve},
                           dry.data(), f, n);
    scaleBlock(f, n, fixedGain * outputGain);
    for (int i = 0; i < n; ++i) {
        output[i] = outputHighPass.process(f[i]);
    }
}

// A negative block size is taken as 0 (no samples), not used as a count.
JRockettDudeDeepStage::JRockettDudeDeepStage(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), dry(lengthOf(blockSize)),
      filtered(lengthOf(blockSize)), lowShelf(kLowShelfGainDb, kLowShelfHz, kLowShelfQ, this->sampleRate),
      highShelf(kHighShelfGainDb, kHighShelfHz, kHighShelfQ, sampleRate),
      deep(0.5f, TimeConstantSec{kFastGlide}, blockRate(blockSize, sampleRate)),
      knobShelf(tables::kJRockettDudeDeepShelfGainDb[0], tables::kJRockettDudeDeepShelfFreq[0],
                tables::kJRockettDudeDeepShelfQ[0], sampleRate),
      knobHighPass(tables::kJRockettDudeDeepHpfFreq[0], sampleRate, blockSize),
      dryOversampler(blockSize, kOversampling, kFilterOrder),
      filteredOversampler(blockSize, kOversampling, kFilterOrder), oversampledDry(oversampledLength(blockSize)),
      oversampledFiltered(oversampledLength(blockSize)), envelopeBuffer(oversampledLength(blockSize)),
      lowerPiece(widened_spline::splineOf<512, tables::kJRockettDudeLowerPiece>()),
      middlePiece(widened_spline::splineOf<512, tables::kJRockettDudeDeepMiddlePiece>()),
      upperPiece(widened_spline::splineOf<512, tables::kJRockettDudeDeepUpperPiece>()),
      envelope(0.05f, 0.22f, static_cast<float>(kOversampling) * sampleRate),
      outputCurve(widened_spline::splineOf<100, tables::kJRockettDudeOutputCurve>()),
      outputHighPass(5.0f, sampleRate, blockSize) {
    shelfGainTaper.init(tables::endpoints(tables::kJRockettDudeDeepShelfGainDb));
    shelfFrequencyTaper.init(tables::endpoints(tables::kJRockettDudeDeepShelfFreq));
    shelfQTaper.init(tables::endpoints(tables::kJRockettDudeDeepShelfQ));
    highPassTaper.init(tables::endpoints(tables::kJRockettDudeDeepHpfFreq));
    gainTaper.init(tables::endpoints(tables::kJRockettDudeDeepGainDb));
}

// Moves the target only; the shelf, high-pass and gain follow in the next process call.
void JRockettDudeDeepStage::setDeep(float knob, bool immediate) {
    deep.setTarget(unitKnob(knob), immediate);
}

// A NaN knob reads every taper at 0 (the tapers take a NaN as 0), so it needs no check here.
void JRockettDudeDeepStage::applyDeepNow(float knob) {
    applyDeep(unitKnob(knob));
}

// Retunes everything the knob controls from one position, so the filters and the gain never belong
// to different knob settings. The shelf and high-pass values given at construction last only until
// the first call.
void JRockettDudeDeepStage::applyDeep(float position) {
    knobShelf.setGain(shelfGainTaper.calc(position));
    knobShelf.setFreq(shelfFrequencyTaper.calc(position));
    knobShelf.setQ(shelfQTaper.calc(position));
    knobHighPass.setFreq(highPassTaper.calc(position));
    // Decibels to a linear factor, worked out once a block instead of per sample: 6 dB gives about
    // 1.995, -20 dB gives 0.1.
    knobGain = std::pow(10.0f, gainTaper.calc(position) / 20.0f);
}

void JRockettDudeDeepStage::process(float* input, float* output) {
    const int n = blockSize;
    applyDeep(deep.process());

    // Scaling comes before both copies, so the dry and filtered paths enter the clipping core from
    // the same level.
    scaleBlock(input, n, inputGain);
    std::copy(input, input + n, dry.begin());
    float* f = filtered.data();
    std::copy(input, input + n, f);
    // The low shelf from the input, then the high shelf and the knob shelf in place, side by side in
    // skewed lanes (the same as in turn).
    processBiQuadSeries<3>({&lowShelf, &highShelf, &knobShelf}, f, n);
    runEach(knobHighPass, f, n);
    // Applied ahead of the clipping core, so the knob changes how hard the core is driven;
    // outputGain, after it, only sets the level.
    scaleBlock(f, n, knobGain);
    feedbackclip::run<512>({dryOversampler, filteredOversampler, extraFilter1, extraFilter2, extraFilter3,
                            oversampledDry.data(), oversampledFiltered.data(), envelopeBuffer.data(), lowerPiece,
                            middlePiece, upperPiece, lowerThreshold, upperThreshold, envelope, outputCurve},
                           dry.data(), f, n);
    scaleBlock(f, n, outputGain);
    for (int i = 0; i < n; ++i) {
        output[i] = outputHighPass.process(f[i]);
    }
}
