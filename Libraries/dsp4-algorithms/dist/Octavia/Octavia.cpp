#include "dist/Octavia/Octavia.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "dsp4-math/BiQuad.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-math/SamplePipeline.h"
#include "dsp4-math/WideSpline.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/fitted/OctaviaCurves.h"

namespace {

constexpr const char* kTag = "RUVO_Octavia";
constexpr int kFactor = 4;
constexpr float kStage1EnvelopeShift = Octavia::kStage1EnvelopeShift;
constexpr float kStage3EnvelopeShift = Octavia::kStage3EnvelopeShift;
constexpr float kOctaveEnvelopeShift = Octavia::kOctaveEnvelopeShift;
constexpr float kOctaveRest = Octavia::kOctaveRest; // the octave curve's value with no signal
constexpr float kLog2Of10 = 3.3218646f;
constexpr int kStagePart = 32;

// A fitted table's float rows widened to double, made once and kept for the program's life, and the
// double spline over them.
template <int N> struct WideRows {
    double rows[N + 1][4];
};

template <int N, const tables::FittedSpline<N>& Table> const WideRows<N>& widenedRows() {
    static const WideRows<N> wide = [] {
        WideRows<N> rows{};
        for (int r = 0; r <= N; ++r) {
            for (int c = 0; c < 4; ++c) {
                rows.rows[r][c] = static_cast<double>(Table.rows[r][c]);
            }
        }
        return rows;
    }();
    return wide;
}

// The curves' input ranges in double, as the double splines hold them. A fitted table carries its
// range as floats, up to half a float step (about 1e-7 at the wider ranges) off these; widened,
// they would move every segment of the double spline that far from where it belongs.
struct CurveRange {
    double lo;
    double hi;
};
constexpr CurveRange kStage1Range{-2.62524634, 1.44933767};
constexpr CurveRange kStage2Range{-1.51431164, 2.35369450};
constexpr CurveRange kStage3Range{-0.05326920, 0.14180644};
constexpr CurveRange kOctaveRange{-2.80017374, 3.77425232};

template <int N, const tables::FittedSpline<N>& Table> CubicSpline<N, double> wideCurve(CurveRange range) {
    return CubicSpline<N, double>(widenedRows<N, Table>().rows, static_cast<double>(Table.scale), range.lo, range.hi);
}

} // namespace

// A negative block size is held at 0 (a block of nothing), as it would size the buffers below and
// index them out of range.
Octavia::Octavia(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)), oversampledLength(this->blockSize * kFactor),
      input(drive_controls::lengthOf(blockSize), 0.0f), output(drive_controls::lengthOf(blockSize), 0.0f),
      envelope(drive_controls::lengthOf(oversampledLength), 0.0f),
      decimated(drive_controls::lengthOf(blockSize), 0.0f), work(drive_controls::lengthOf(oversampledLength), 0.0f),
      octave(drive_controls::lengthOf(oversampledLength), 0.0f), envelopeFollower(0.2f, 0.49f, kFactor * sampleRate),
      inputDcBlocker(10.0f, sampleRate, 0.0f), outputDcBlocker(10.0f, sampleRate, 0.0f),
      lowShelf(7.0f, 400.0f, 0.5f, kFactor * sampleRate), highShelf(-8.0f, 4200.0f, 0.5f, kFactor * sampleRate),
      stage2HighPassA(31.0f, kFactor * sampleRate, 0.0f), stage2HighPassB(31.0f, kFactor * sampleRate, 0.0f),
      bassCut(90.0f, 1.08f, kFactor * sampleRate), trebleCut(3800.0f, kFactor * sampleRate),
      midEq(0.0f, 800.0f, 0.8f, kFactor * sampleRate), octaveHighPass(150.0f, kFactor * sampleRate, 0.0f),
      octaveDcBlocker(31.0f, kFactor * sampleRate, 0.0f), outputLowPass(9500.0f, sampleRate),
      stage1Curve(wideCurve<95, tables::kOctaviaStage1Curve>(kStage1Range)),
      stage2Curve(wideCurve<31, tables::kOctaviaStage2Curve>(kStage2Range)),
      stage3Curve(wideCurve<44, tables::kOctaviaStage3Curve>(kStage3Range)),
      octaveCurve(wideCurve<81, tables::kOctaviaOctaveCurve>(kOctaveRange)),
      fuzzSmoother(drive_controls::blockRate(blockSize, sampleRate)),
      volumeSmoother(drive_controls::blockRate(blockSize, sampleRate)), fuzzTaper("t30"), volumeTaper("t30"),
      midGainSmoother(TimeConstantSec{0.003f}, drive_controls::blockRate(blockSize, sampleRate)),
      midCompensationSmoother(TimeConstantSec{0.003f}, drive_controls::blockRate(blockSize, sampleRate)),
      directWeight(0.0f, TimeConstantSec{0.001f}, sampleRate), octaveWeight(1.0f, TimeConstantSec{0.001f}, sampleRate) {
    vlx::VelmarLogger::log(kTag, "made it to constructor....");
    fuzzSmoother.setImmediate(1.0f);
    volumeSmoother.setImmediate(0.5f);
}

// Fuzz and level take a NaN knob as 0: the hold lets it through, the "t30" taper gives NaN, and the
// smoother would keep it for good.
void Octavia::setFuzz(float knob, bool immediate) {
    const float value = fuzzTaper.calc(drive_controls::cleanKnob(knob));
    vlx::VelmarLogger::log(kTag, "fuzz is = %f", static_cast<double>(value));
    fuzzSmoother.setTarget(value, immediate);
}

void Octavia::setLevel(float knob, bool immediate) {
    const float value = 0.1f * volumeTaper.calc(drive_controls::cleanKnob(knob));
    vlx::VelmarLogger::log(kTag, "volume is = %f", static_cast<double>(value));
    volumeSmoother.setTarget(value, immediate);
}

void Octavia::setMidEqGaindB(float dB, bool immediate) {
    // A NaN is taken as 0 dB: it would leave the bell and both smoothers not a number for good.
    const float clean = dB == dB ? dB : 0.0f;
    // Every call writes its record, the refused ones too, with the gain as it was passed: a NaN shows
    // as such in the record, though the bell takes it as 0 dB.
    vlx::VelmarLogger::log(kTag, "mid gain is = %f dB", static_cast<double>(dB));
    // A gain whose bell factor 10^(dB/20) (above about 770 dB) or compensation factor 10^(-dB/40)
    // (below about -1540 dB) is not finite would leave the bell or the smoothers not a number for
    // good; it is ignored.
    if (!std::isfinite(std::pow(10.0f, clean / 20.0f)) || !std::isfinite(std::pow(10.0f, -clean / 40.0f))) {
        return;
    }
    midGainSmoother.setTarget(clean, immediate);
    midCompensationSmoother.setTarget(fastPow2(kLog2Of10 * (-clean * 0.5f / 20.0f)), immediate);
}

void Octavia::setOctaveEn(bool enabled) {
    octaveEnabled = enabled ? 1 : 0;
    vlx::VelmarLogger::log(kTag, enabled ? "octave is enabled" : "octave is disabled");
    directWeight.setTarget(enabled ? 0.0f : 1.0f);
    octaveWeight.setTarget(enabled ? 1.0f : 0.0f);
}

namespace {

// Stage 1's sample step: the two shelves into the first curve, biased down by the slow envelope of
// the signal, which it also writes for the later stages.
struct ShelvingStep {
    AttackReleaseGain follower;
    BiQuadSection<float>::Step low;
    BiQuadSection<float>::Step high;
    float* envelope;
    int at = 0;

    DSP4_ALWAYS_INLINE float operator()(float x) {
        const float envelopeNow = follower.process(x);
        envelope[at++] = envelopeNow;
        return high(low(x)) - kStage1EnvelopeShift * envelopeNow;
    }
};

// Stage 2's coupling into stage 3: two DC cuts, the drive, and the envelope's bias.
struct CouplingStep {
    OnePoleLag::HighPassStep highPassA;
    OnePoleLag::HighPassStep highPassB;
    const float* envelope;
    float gain;
    int at = 0;

    DSP4_ALWAYS_INLINE float operator()(float x) {
        return kStage3EnvelopeShift * envelope[at++] + highPassB(highPassA(x)) * gain;
    }
};

// The tone after stage 3 (bass cut, treble cut, mid peak), which also feeds the octave path's
// input, biased by the envelope, ahead of the rectifier curve.
struct ToneStep {
    ChamberlinSvf bass;
    OnePoleLpf treble;
    BiQuadSection<float>::Step mid;
    OnePoleLag::HighPassStep octaveInput;
    const float* envelope;
    float* octave;
    int at = 0;

    DSP4_ALWAYS_INLINE float operator()(float x) {
        bass.process(x);
        const float y = mid(treble.process(bass.getHighPass()));
        octave[at] = octaveInput(y) - kOctaveEnvelopeShift * envelope[at];
        ++at;
        return y;
    }
};

// The cross-fade of the rectified octave (its rest value and DC taken out) with the direct path.
struct OctaveMixStep {
    OnePoleLag::HighPassStep octaveDc;
    const float* octave;
    float octaveWeight;
    float directWeight;
    int at = 0;

    DSP4_ALWAYS_INLINE float operator()(float x) {
        const float y = octaveWeight * octaveDc(octave[at] - kOctaveRest) + directWeight * x;
        ++at;
        return y;
    }
};

} // namespace

// The mix into `input`, then its DC blocker and gain into out, in one pass, the blocker on a local
// step.
DSP4_ALWAYS_INLINE inline void Octavia::mixToInput(const float* inLeft, const float* inRight, float* out, float gain) {
    OnePoleLag::HighPassStep inputDc(inputDcBlocker);
    float* mono = input.data();
    for (int i = 0; i < blockSize; ++i) {
        mono[i] = 0.5f * inLeft[i] + 0.5f * inRight[i];
        out[i] = inputDc(mono[i]) * gain;
    }
    inputDc.store(inputDcBlocker);
}

// Four stages pipelined, a part apart in one loop, so their recursions overlap, each on local copies
// of its filters; the curves after each stage run as vector passes over its part. Each stage sees its
// samples in order (its own count indexes the envelope and the octave path), as in one pass per stage.
DSP4_ALWAYS_INLINE inline void Octavia::runStages(float* chunk, int count, float* env, float* oc, float driveOf3,
                                                  float direct, float oct) {
    ShelvingStep shelving{envelopeFollower, BiQuadSection<float>::Step(lowShelf),
                          BiQuadSection<float>::Step(highShelf), env};
    CouplingStep coupling{OnePoleLag::HighPassStep(stage2HighPassA), OnePoleLag::HighPassStep(stage2HighPassB),
                          env, driveOf3};
    ToneStep tone{bassCut, trebleCut, BiQuadSection<float>::Step(midEq), OnePoleLag::HighPassStep(octaveHighPass),
                  env, oc};
    OctaveMixStep mix{OnePoleLag::HighPassStep(octaveDcBlocker), oc, oct, direct};
    eachSamplePipelined<kStagePart>(
        chunk, count,
        // Stage 1's curve gives its samples back as floats, which stage 2's curve reads.
        pipelineStage([&](float x) { return shelving(x); },
                      [&](float* span, int m) { processSpanAfterWide(stage1Curve, stage2Curve, span, m); }),
        pipelineStage([&](float x) { return coupling(x); },
                      [&](float* span, int m) { processSpanWideAhead(stage3Curve, span, m); }),
        pipelineStage([&](float x) { return tone(x); },
                      [&](float* span, int m) { processSpanWideAhead(octaveCurve, oc + (span - chunk), m); }),
        pipelineStage([&](float x) { return mix(x); }));
    envelopeFollower = shelving.follower;
    shelving.low.store(lowShelf);
    shelving.high.store(highShelf);
    coupling.highPassA.store(stage2HighPassA);
    coupling.highPassB.store(stage2HighPassB);
    bassCut = tone.bass;
    trebleCut = tone.treble;
    tone.mid.store(midEq);
    tone.octaveInput.store(octaveHighPass);
    mix.octaveDc.store(octaveDcBlocker);
}

// The DC blocker, low-pass and level into `output`, copied to both outputs in the same pass, on
// local copies, so the two recursions overlap.
DSP4_ALWAYS_INLINE inline void Octavia::writeOutput(const float* in, float* outLeft, float* outRight, float level) {
    OnePoleLag::HighPassStep outputDc(outputDcBlocker);
    OnePoleLpf lowPass = outputLowPass;
    float* result = output.data();
    for (int i = 0; i < blockSize; ++i) {
        result[i] = lowPass.process(outputDc(in[i])) * level;
        outLeft[i] = result[i];
        outRight[i] = result[i];
    }
    outputDc.store(outputDcBlocker);
    outputLowPass = lowPass;
}

void Octavia::process(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    const float fuzz = fuzzSmoother.process();
    const float volume = volumeSmoother.process();
    const float compensation = midCompensationSmoother.process();
    const float direct = directWeight.process();
    const float oct = octaveWeight.process();
    midEq.setGain(midGainSmoother.process());

    float* base = decimated.data();
    float* w = work.data();
    inputGain = kInputGain * fuzz;
    mixToInput(inLeft, inRight, base, inputGain);
    Upsampler().upsample(base, w, blockSize, kFactor);
    // The up filter, every stage and the down filter, each over the whole oversampled block in turn.
    stage3Gain = kStage3GainPerFuzz * fuzz + kStage3GainFloor;
    upFilter.process(w, w + oversampledLength, w);
    runStages(w, oversampledLength, envelope.data(), octave.data(), stage3Gain, direct, oct);
    downFilter.process(w, w + oversampledLength, w);
    Downsampler().downsample(w, base, blockSize, kFactor);
    writeOutput(base, outLeft, outRight, compensation * volume);
}
