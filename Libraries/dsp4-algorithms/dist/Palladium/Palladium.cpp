/*
 * Turns a stereo block into one distorted mono signal written to both outputs, with the curves
 * running on a block three times as long. process fixes the order: the stages overwrite mainBuffer
 * in turn, gainPathBuffer branches off after the boost, and the two are mixed before the return to
 * the sample rate. The setters hand their values to the stages, whose glides and filter histories
 * carry on from block to block, so blocks have to be processed in sequence. The boost switch both
 * selects the boosted signal and turns off the level-following biases of the two clipping paths.
 */
#include "dist/Palladium/Palladium.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>

#include "dist/common/DriveControls.h"
#include "tables/EndpointList.h"
#include "tables/PalladiumTables.h"
#include "tables/fitted/PalladiumCurves.h"

namespace {

constexpr int kFactor = 3;

// N comes from the table, so the member that receives the stage has to be declared with the same
// knot count: a FittedSpline<49> gives a stage over CubicSpline<49, float>. The block size goes in
// before oversampling, with kFactor beside it.
template <int N> CurveStage<CubicSpline<N, float>> curveOf(const tables::FittedSpline<N>& curve, int blockSize) {
    return CurveStage<CubicSpline<N, float>>(
        CurveStageSettings{}, CubicSpline<N, float>(curve.rows, curve.scale, curve.lo, curve.hi), kFactor, blockSize);
}

// The boost curve's rows widened to double, made once and kept for the program's life (its stage's
// spline points at them), and the stage over them.
using WideBoostRows = std::array<double[4], 100>;
CurveStage<CubicSpline<99, double>> boostCurveStage(int blockSize) {
    // Static because the returned stage outlives this call: rows in an ordinary local array would
    // be gone while the spline still pointed at them. The first call fills them and later
    // Palladium objects share them.
    static const WideBoostRows rows = [] {
        WideBoostRows wide{};
        for (std::size_t r = 0; r < wide.size(); ++r) {
            for (std::size_t c = 0; c < 4; ++c) {
                wide[r][c] = static_cast<double>(tables::kPalladiumBoostCurve.rows[r][c]);
            }
        }
        return wide;
    }();
    const auto& table = tables::kPalladiumBoostCurve;
    return CurveStage<CubicSpline<99, double>>(
        CurveStageSettings{}, CubicSpline<99, double>(rows.data(), static_cast<double>(table.scale), table.lo, table.hi),
        kFactor, blockSize);
}

// The bias each path takes from its envelope while the boost is off.
float resonanceBiasOf(float e) {
    // The pieces meet at 0.168 (both give about 0.035) and at 0.22 (about 0.11); at 0.165 the bias
    // steps from 0 to 0.005. An envelope of 0.2 gives 1.4423 * 0.2 - 0.2073, about 0.081.
    if (e > 0.22f) {
        return 0.11f;
    }
    if (e < 0.165f) {
        return 0.0f;
    }
    if (e < 0.168f) {
        return 10.0f * e - 1.645f;
    }
    return 1.4423f * e - 0.2073f;
}

float gainBiasOf(float e) {
    // At 0.0253 the bias steps from 0 to about 0.11; the pieces then meet at 0.0281 (about 0.16)
    // and at 0.049 (about 0.398). An envelope of 0.04 gives about 0.296. A changed slope or corner
    // needs its neighbour changed too, or the bias jumps as the level crosses that corner.
    if (e > 0.049f) {
        return 0.398f;
    }
    if (e < 0.0253f) {
        return 0.0f;
    }
    if (e < 0.0281f) {
        return 17.8571f * e - 0.3418f;
    }
    return 11.3876f * e - 0.16f;
}

} // namespace

float Palladium::resonanceBiasFor(float envelope) {
    return resonanceBiasOf(envelope);
}

float Palladium::gainBiasFor(float envelope) {
    return gainBiasOf(envelope);
}

// A negative block size would give negative buffer and oversampled lengths: it is taken as 0.
Palladium::Palladium(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate),
      inputHighPass(34.0f, kFactor * sampleRate, 0.0f), boostHighPass(23.0f, kFactor * sampleRate, 0.0f),
      boostGainSmoother(kFactor * sampleRate), boostInput(drive_controls::lengthOf(oversampledLength()), 0.0f),
      boost(oversampledLength(), kFactor * sampleRate), inputFilter(oversampledLength(), kFactor * sampleRate),
      resonanceStage(oversampledLength(), kFactor * sampleRate, kResonanceStageDb),
      postFilter(oversampledLength(), kFactor * sampleRate),
      gainStage(oversampledLength(), kFactor * sampleRate, kGainStageDb), outputFilter(this->blockSize, sampleRate),
      outputShelf(-0.4f, 150.0f, 0.707f, sampleRate), toneStack(this->blockSize, sampleRate),
      resonanceEnvelope(0.0001f, 0.01f, 1.1f, kFactor * sampleRate),
      gainEnvelope(0.00005f, 0.01f, 1.2f, kFactor * sampleRate), preampDcBlocker(5.0f, kFactor * sampleRate, 0.0f),
      mixDcBlocker(5.0f, kFactor * sampleRate, 0.0f),
      preampCurve(curveOf(tables::kPalladiumPreampCurve, this->blockSize)), boostCurve(boostCurveStage(this->blockSize)),
      resonanceCurve(curveOf(tables::kPalladiumResonanceCurve, this->blockSize)),
      resonanceSaturation(curveOf(tables::kPalladiumResonanceSaturation, this->blockSize)),
      gainCurve(curveOf(tables::kPalladiumGainCurve, this->blockSize)),
      gainSaturation(curveOf(tables::kPalladiumGainSaturation, this->blockSize)),
      baseBuffer(drive_controls::lengthOf(blockSize), 0.0f),
      mainBuffer(drive_controls::lengthOf(oversampledLength()), 0.0f),
      boostCurveBuffer(drive_controls::lengthOf(oversampledLength()), 0.0),
      boostBuffer(drive_controls::lengthOf(oversampledLength()), 0.0f),
      gainPathBuffer(drive_controls::lengthOf(oversampledLength()), 0.0f),
      resonanceBias(drive_controls::lengthOf(oversampledLength()), 0.0f),
      gainBias(drive_controls::lengthOf(oversampledLength()), 0.0f) {
    // Both laws have to be loaded before setBoost below reads them. The knobs are then snapped to
    // 0, so the first block starts at rest instead of gliding in.
    boostGainLaw.init(tables::endpoints(tables::kPalladiumBoostGainLaw));
    boostKnobLaw.init(tables::endpoints(tables::kPalladiumBoostKnobLaw));
    setMidFreq(0.0f, true);
    setMidGain(0.0f, true);
    setBassGain(0.0f, true);
    setTrebGain(0.0f, true);
    setPresence(0.0f, true);
    setLevel(0.0f, true);
    setGain(0.0f, true);
    setResonance(0.0f, true);
    setBoost(0.0f, true);
}

void Palladium::setMidFreq(float knob, bool immediate) {
    toneStack.setMidFreq(knob, immediate);
}

void Palladium::setMidGain(float knob, bool immediate) {
    toneStack.setMidGain(knob, immediate);
}

void Palladium::setBassGain(float knob, bool immediate) {
    toneStack.setBass(knob, immediate);
}

void Palladium::setTrebGain(float knob, bool immediate) {
    toneStack.setTreble(knob, immediate);
}

void Palladium::setPresence(float knob, bool immediate) {
    toneStack.setPresence(knob, immediate);
}

void Palladium::setLevel(float knob, bool immediate) {
    toneStack.setLevel(knob, immediate);
}

// The stage turns the knob into a resistance and redesigns its filter while that glides; with
// immediate it also clears the filter's history.
void Palladium::setGain(float knob, bool immediate) {
    gainStage.setGain(knob, immediate);
}

void Palladium::setResonance(float knob, bool immediate) {
    resonanceStage.setResonance(knob, immediate);
}

// The gain is the gain law at the knob law's value held to 0..1, the knob law reading the knob as it
// comes (it holds its own input to 0..1 and reads a NaN as 0); the five boost laws read the knob held
// to 0..1, a NaN as 0.
void Palladium::setBoost(float knob, bool immediate) {
    const float g = boostGainLaw.calc(std::clamp(boostKnobLaw.calc(knob), 0.0f, 1.0f));
    // Just the target moves here; runBoost steps the glide once per oversampled sample, whether
    // the boost is on or off.
    boostGainSmoother.setTarget(g, immediate);
    boost.setBoost(drive_controls::cleanKnob(knob), immediate);
}

void Palladium::setBoostEnable(bool enable) {
    boostEnabled = enable;
}

void Palladium::process(float* inL, float* inR, float* outL, float* outR) {
    const int n = blockSize;
    const int length = oversampledLength();
    float* base = baseBuffer.data();
    // The inputs are read here and nowhere later, which is what lets an output share a buffer with
    // either input.
    for (int i = 0; i < n; ++i) {
        base[i] = (inL[i] + inR[i]) * 0.5f;
    }
    float* main = mainBuffer.data();
    Upsampler().upsample(base, main, n, kFactor);
    runPreamp(main);
    // Read once, so the whole block is either boosted without biases or unboosted with them.
    const bool boostOn = boostEnabled;
    runBoost(main, boostOn);
    float* gainPath = gainPathBuffer.data();
    // The copy comes after the boost, so both paths clip the same signal, and before
    // runResonancePath, which overwrites main.
    std::copy(main, main + length, gainPath);
    runResonancePath(main, boostOn);
    runGainPath(gainPath, boostOn);
    for (int i = 0; i < length; ++i) {
        // The weights are about 4 and 2: samples of 0.5 and 0.25 mix to about 2.5.
        main[i] = kResonanceMix * main[i] + kGainMix * gainPath[i];
    }
    // The biases push both paths off centre while the boost is off; this 5 Hz high-pass takes the
    // constant part out of the mix.
    mixDcBlocker.processHighPass(main, main + length, main);
    // Has to run before the downsampling: at a sample rate of 48000 Hz, content above 24000 Hz
    // would otherwise fold back below it.
    antiAliasingFilter.process(main, main + length, main);
    Downsampler().downsample(main, base, n, kFactor);

    outputFilter.process(base, base);
    outputShelf.processInPlace(base, n);
    toneStack.process(base, base);
    std::copy(base, base + n, outL);
    std::copy(outL, outL + n, outR);
}

void Palladium::runPreamp(float* main) {
    const int length = oversampledLength();
    // Filters the upsampled block before the curve sees it; past a nonlinear curve, leftover
    // images would already have mixed with the signal into new tones.
    antiImagingFilter.process(main, main + length, main);
    inputHighPass.processHighPass(main, main + length, main);
    preampCurve.processLanes(main, main + length, main);
    harmonicFilter.process(main, main + length, main);
    // Takes out a constant offset left by the curve, which would shift the point at which the
    // later curves clip.
    preampDcBlocker.processHighPass(main, main + length, main);
}

// The boost path is always computed (its filters and smoother keep running), and replaces the
// preamp's output when on.
void Palladium::runBoost(float* main, bool boostOn) {
    const int length = oversampledLength();
    float* boosted = boostBuffer.data();
    float* boostIn = boostInput.data();
    for (int i = 0; i < length; ++i) {
        // boosted is a separate buffer, so main still holds the preamp's output when the boost is
        // off.
        boosted[i] = main[i] * kBoostInputGain;
    }
    boostHighPass.processHighPass(boosted, boosted + length, boostIn);
    for (int i = 0; i < length; ++i) {
        boostGain = boostGainSmoother.process();
        // The gain sits ahead of the curve, so it sets how hard the curve is driven;
        // kBoostOutputGain, after it, scales the result.
        boosted[i] = boostGain * boostIn[i];
    }
    double* curveBuffer = boostCurveBuffer.data();
    std::copy(boosted, boosted + length, curveBuffer);
    for (int i = 0; i < length; ++i) {
        curveBuffer[i] = boostCurve.curve().calc(curveBuffer[i]);
    }
    for (int i = 0; i < length; ++i) {
        boosted[i] = static_cast<float>(curveBuffer[i]);
    }
    boost.process(boosted, length);
    drive_controls::scaleBlock(boosted, length, kBoostOutputGain);
    if (boostOn) {
        std::copy(boosted, boosted + length, main);
    }
}

// The envelopes follow the curves' inputs, so each path's biases come first and its curves then run
// over the whole block.
void Palladium::runResonancePath(float* main, bool boostOn) {
    const int length = oversampledLength();
    inputFilter.process(main, main);
    resonanceStage.process(main, main);
    float* bias = resonanceBias.data();
    for (int i = 0; i < length; ++i) {
        // With the boost on, the envelope is not stepped: it holds its last state and resumes from
        // there once the boost is off.
        bias[i] = boostOn ? 0.0f : resonanceBiasOf(resonanceEnvelope.process(main[i]));
    }
    resonanceCurve.processLanes(main, main + length, main);
    for (int i = 0; i < length; ++i) {
        // An envelope of 0.2 moves samples of 0.5 and -0.5 to about 0.581 and -0.419, so the
        // saturation treats the two halves of the wave differently.
        main[i] += bias[i];
    }
    resonanceSaturation.processLanes(main, main + length, main);
    postFilter.process(main, main);
    drive_controls::scaleBlock(main, length, kResonanceTrim);
}

void Palladium::runGainPath(float* gainPath, bool boostOn) {
    const int length = oversampledLength();
    gainStage.process(gainPath, gainPath);
    float* bias = gainBias.data();
    for (int i = 0; i < length; ++i) {
        bias[i] = boostOn ? 0.0f : gainBiasOf(gainEnvelope.process(gainPath[i]));
    }
    gainCurve.processLanes(gainPath, gainPath + length, gainPath);
    for (int i = 0; i < length; ++i) {
        // Subtracted, so this path leans the opposite way: an envelope of 0.04 moves 0.5 and -0.5
        // to about 0.204 and -0.796.
        gainPath[i] -= bias[i];
    }
    gainSaturation.processLanes(gainPath, gainPath + length, gainPath);
    drive_controls::scaleBlock(gainPath, length, kGainTrim);
}
