/*
 * Folds a stereo block to mono, distorts it at four times the sample rate and writes one result to
 * both outputs. The setters only hand targets to smoothers and weights; process advances each of
 * these once and holds its value for the whole block. After the DC blocker and input gain, the
 * upsampled signal runs through four chained stages that share two side buffers: an envelope,
 * which shifts the input of several curves, and an octave path, which the last stage mixes with
 * the direct signal. Filter states live in the members between blocks, so blocks must arrive in
 * order.
 */
#include "drive/Octavia/Octavia.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "drive/common/DriveControls.h"
#include "dsp4-math/BiQuad.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-math/SamplePipeline.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/fitted/OctaviaCurves.h"

namespace {

constexpr const char* kTag = "RUVO_Octavia";
constexpr int kFactor = 4;
constexpr int kFilterOrder = 10;
constexpr float kMaxMidGainDb = 24.0f;
constexpr float kInputGain = 12.2f;
constexpr float kStage1EnvelopeShift = 0.4f;
constexpr float kStage3EnvelopeShift = 0.16f;
constexpr float kOctaveEnvelopeShift = 0.22f;
constexpr float kOctaveRest = 0.9556066f; // the octave curve's value with no signal
constexpr float kLog2Of10 = 3.3218646f;
constexpr int kStagePart = 32;

} // namespace

// The lengths and the oversampler use this->blockSize, the clamped member, because the parameter
// hides it and may be negative; the member must therefore be declared ahead of what reads it.
// Filters built with kFactor * sampleRate run between upsampling and downsampling, those with
// plain sampleRate outside.
Octavia::Octavia(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), oversampledLength(this->blockSize * kFactor),
      envelope(drive_controls::lengthOf(oversampledLength), 0.0f),
      decimated(drive_controls::lengthOf(blockSize), 0.0f), work(drive_controls::lengthOf(oversampledLength), 0.0f),
      octave(drive_controls::lengthOf(oversampledLength), 0.0f), envelopeFollower(0.2f, 0.49f, kFactor * sampleRate),
      inputDcBlocker(10.0f, sampleRate, 0.0f), outputDcBlocker(10.0f, sampleRate, 0.0f),
      lowShelf(7.0f, 400.0f, 0.5f, kFactor * sampleRate), highShelf(-8.0f, 4200.0f, 0.5f, kFactor * sampleRate),
      stage2HighPassA(31.0f, kFactor * sampleRate, 0.0f), stage2HighPassB(31.0f, kFactor * sampleRate, 0.0f),
      bassCut(90.0f, 1.08f, kFactor * sampleRate), trebleCut(3800.0f, kFactor * sampleRate),
      midEq(0.0f, 800.0f, 0.8f, kFactor * sampleRate), octaveHighPass(150.0f, kFactor * sampleRate, 0.0f),
      octaveDcBlocker(31.0f, kFactor * sampleRate, 0.0f), outputLowPass(9500.0f, sampleRate),
      stage1Curve(tables::kOctaviaStage1Curve), stage2Curve(tables::kOctaviaStage2Curve),
      stage3Curve(tables::kOctaviaStage3Curve), octaveCurve(tables::kOctaviaOctaveCurve),
      oversampler(this->blockSize, kFactor, kFilterOrder),
      fuzzSmoother(drive_controls::blockRate(blockSize, sampleRate)),
      volumeSmoother(drive_controls::blockRate(blockSize, sampleRate)), fuzzTaper("t30"), volumeTaper("t30"),
      midGainSmoother(TimeConstantSec{0.003f}, drive_controls::blockRate(blockSize, sampleRate)),
      midCompensationSmoother(TimeConstantSec{0.003f}, drive_controls::blockRate(blockSize, sampleRate)),
      directWeight(0.0f, TimeConstantSec{0.001f}, sampleRate), octaveWeight(1.0f, TimeConstantSec{0.001f}, sampleRate) {
    vlx::VelmarLogger::log(kTag, "made it to constructor....");
    // Written past the tapers, these stand until a setter moves them.
    fuzzSmoother.setImmediate(1.0f);
    volumeSmoother.setImmediate(0.5f);
}

void Octavia::setFuzz(float knob, bool immediate) {
    const float value = fuzzTaper.calc(drive_controls::cleanKnob(knob));
    vlx::VelmarLogger::log(kTag, "fuzz is = %f", static_cast<double>(value));
    fuzzSmoother.setTarget(value, immediate);
}

// The taper's result is scaled by a tenth, so 0.5 from the taper becomes a target of 0.05.
void Octavia::setLevel(float knob, bool immediate) {
    const float value = 0.1f * volumeTaper.calc(drive_controls::cleanKnob(knob));
    vlx::VelmarLogger::log(kTag, "volume is = %f", static_cast<double>(value));
    volumeSmoother.setTarget(value, immediate);
}

void Octavia::setMidEqGaindB(float db, bool immediate) {
    // db == db fails only for NaN, which std::clamp would let through; it becomes 0 dB here, so it
    // cannot reach the smoothers.
    const float clean = db == db ? std::clamp(db, -kMaxMidGainDb, kMaxMidGainDb) : 0.0f;
    vlx::VelmarLogger::log(kTag, "mid gain is = %f dB", static_cast<double>(clean));
    midGainSmoother.setTarget(clean, immediate);
    // Takes back half of the mid boost or cut in the output level: the factor is 10^(-dB / 40), so
    // +12 dB gives about 0.5 (-6 dB) and 0 dB gives 1.
    midCompensationSmoother.setTarget(fastPow2(kLog2Of10 * (-clean * 0.5f / 20.0f)), immediate);
}

void Octavia::setOctaveEn(bool enabled) {
    vlx::VelmarLogger::log(kTag, enabled ? "octave is enabled" : "octave is disabled");
    // The two targets are complementary, so the switch is a crossfade. The octave path is computed
    // even at weight 0, which keeps its filters following the signal for when it returns.
    directWeight.setTarget(enabled ? 0.0f : 1.0f);
    octaveWeight.setTarget(enabled ? 1.0f : 0.0f);
}

void Octavia::process(float* inL, float* inR, float* outL, float* outR) {
    const int n = blockSize;
    const int length = oversampledLength;
    const float fuzz = fuzzSmoother.process();
    const float volume = volumeSmoother.process();
    const float compensation = midCompensationSmoother.process();
    const float direct = directWeight.process();
    const float oct = octaveWeight.process();
    // Set ahead of the chunk pass, whose local steps are made from midEq.
    midEq.setGain(midGainSmoother.process());

    float* base = decimated.data();
    // The mix, DC blocker and gain in one pass, the blocker on a local step.
    const float inputGain = kInputGain * fuzz;
    OnePoleLag::HighPassStep inputDc(inputDcBlocker);
    // Both inputs are read to the end here and the outputs are first written in the last loop, so
    // inputs and outputs may share buffers.
    for (int i = 0; i < n; ++i) {
        base[i] = inputDc(0.5f * inL[i] + 0.5f * inR[i]) * inputGain;
    }
    inputDc.store(inputDcBlocker);

    float* w = work.data();
    float* env = envelope.data();
    float* o = octave.data();
    oversampler.getUpsampler().upsample(base, w, n, kFactor);
    // Fuzz acts twice, here and in the input gain: at 1 the gains are 5.0 and 12.2, at 0 they are
    // 0.4 and 0.
    const float stage3Gain = 4.6f * fuzz + 0.4f;
    // Every stage between the up and down filters treats its samples one after another, so they
    // run chunk by chunk inside the filters' shared pass.
    oversampler.filterAround(w, length, [&](float* chunk, int count) {
        // The chunk lies inside w, so its offset finds the same samples in the envelope and octave
        // buffers: a chunk at w + 64 uses env + 64 and o + 64.
        const std::ptrdiff_t at = chunk - w;
        float* e = env + at;
        float* oc = o + at;
        // Four stages pipelined, a part apart in one loop, so their recursions overlap, each on local
        // copies of its filters; the curves after each stage run as vector passes over its part. Each
        // stage sees its samples in order (its own count indexes the envelope and the octave path),
        // as in one pass per stage.
        AttackReleaseGain follower = envelopeFollower;
        BiQuadSection<float>::Step low(lowShelf);
        BiQuadSection<float>::Step high(highShelf);
        OnePoleLag::HighPassStep stage2A(stage2HighPassA);
        OnePoleLag::HighPassStep stage2B(stage2HighPassB);
        ChamberlinSvf bass = bassCut;
        OnePoleLpf treble = trebleCut;
        BiQuadSection<float>::Step mid(midEq);
        OnePoleLag::HighPassStep octaveInput(octaveHighPass);
        OnePoleLag::HighPassStep octaveDc(octaveDcBlocker);
        // One counter per stage, as the stages are on different samples at any moment: with parts
        // of 32, while the first writes e[64..95] the second reads e[32..63] and the third
        // e[0..31].
        int at1 = 0;
        int at2 = 0;
        int at3 = 0;
        int at4 = 0;
        eachSamplePipelined<kStagePart>(
            chunk, count,
            pipelineStage(
                [&](float x) {
                    // The follower takes the sample before the shelves, and its value is stored
                    // for the two later stages. An envelope of 0.5 lowers the first curve's input
                    // by 0.2.
                    const float envelopeNow = follower.process(x);
                    e[at1++] = envelopeNow;
                    return high(low(x)) - kStage1EnvelopeShift * envelopeNow;
                },
                [&](float* span, int m) { processSpanThroughWide(stage1Curve, stage2Curve, span, m); }),
            pipelineStage([&](float x) { return kStage3EnvelopeShift * e[at2++] + stage2B(stage2A(x)) * stage3Gain; },
                          [&](float* span, int m) { stage3Curve.processSpanWideAhead(span, m); }),
            pipelineStage(
                [&](float x) {
                    // Called to advance the filter; the high-pass output is read from it
                    // afterwards, so the order matters.
                    bass.process(x);
                    const float y = mid(treble.process(bass.getHighPass()));
                    // y splits here: a filtered, envelope-shifted copy goes to the octave buffer,
                    // while y itself goes on as the direct signal.
                    oc[at3] = octaveInput(y) - kOctaveEnvelopeShift * e[at3];
                    ++at3;
                    return y;
                },
                [&](float* span, int m) { octaveCurve.processSpanWideAhead(oc + (span - chunk), m); }),
            pipelineStage([&](float x) {
                // Taking off the resting value first gives the DC blocker 0 in silence, so it has
                // no constant offset to settle from.
                const float y = oct * octaveDc(oc[at4] - kOctaveRest) + direct * x;
                ++at4;
                return y;
            }));
        // Without these writes the next chunk would start from old filter states and break the
        // signal at the seam.
        envelopeFollower = follower;
        low.store(lowShelf);
        high.store(highShelf);
        stage2A.store(stage2HighPassA);
        stage2B.store(stage2HighPassB);
        bassCut = bass;
        trebleCut = treble;
        mid.store(midEq);
        octaveInput.store(octaveHighPass);
        octaveDc.store(octaveDcBlocker);
    });
    // base is reused for the result, its input samples being no longer needed.
    oversampler.getDownsampler().downsample(w, base, n, kFactor);

    // The DC blocker, low-pass and level in one pass on local copies, so the two recursions overlap.
    const float level = compensation * volume;
    OnePoleLag::HighPassStep outputDc(outputDcBlocker);
    OnePoleLpf lowPass = outputLowPass;
    for (int i = 0; i < n; ++i) {
        const float y = lowPass.process(outputDc(base[i])) * level;
        outL[i] = y;
        outR[i] = y;
    }
    outputDc.store(outputDcBlocker);
    outputLowPass = lowPass;
}
