#include "dist/EPBooster/EPBooster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "dsp4-math/BiQuadDoubleChain.h"
#include "dsp4-math/SVChainLanes.h"
#include "dsp4-math/UpDownSamplerEngines.h"
#include "dsp4-math/kernels/WideSplineLanes.h"
#include "tables/EPBoosterTables.h"
#include "tables/EndpointList.h"
#include "tables/fitted/EPBoosterCurves.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;

namespace {

constexpr int kOversampling = 8;
constexpr int kFilterOrder = 10;
constexpr int kChunk = UpDownSampler::kPairChunk;
constexpr float kPreEqTrim = 1.3883533f; // 10^0.1425, the float nearest it

using Cascade = UpDownSampler::SectionCascade<5>;

// The bright stage's two recursions beside a wavefront, one sample of each a step: the fixed
// shelf's over fixedIn[0, fixedCount) into band and low, the bright shelf's over brightIn[0,
// brightCount) into values. Copy-assignable, so the wavefront runs it on a copy local to its kernel.
struct RecursionsBeside {
    EPBoosterBrightStage::Parts parts;
    const float* fixedIn;
    float* band;
    float* low;
    int fixedCount;
    const double* brightIn;
    double* values;
    int brightCount;
    DSP4_ALWAYS_INLINE void operator()(int i) {
        if (i < fixedCount) {
            parts.fixedRecursion(fixedIn[i], band[i], low[i]);
        }
        if (i < brightCount) {
            values[i] = parts.brightRecursion(brightIn[i]);
        }
    }
};

// The encodings a build runs in on this processor: the best it has that setBuild allows.
enum class Encoding { avx512, avx2, baseline };

Encoding encodingOf(EPBoosterBuild build) {
#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
    if (build == EPBoosterBuild::best && dsp4HasAvx512()) {
        return Encoding::avx512;
    }
    if (build != EPBoosterBuild::baseline && dsp4HasAvx2()) {
        return Encoding::avx2;
    }
#else
    static_cast<void>(build);
#endif
    return Encoding::baseline;
}

#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
// The wavefront of one turn with the recursions beside it in AVX-512 encodings of the AVX2 kernel,
// everything it calls inlined into it: with thirty-two vector registers the recursions' states stay
// in registers beside the wavefront's (the kernel's own AVX2 build, with sixteen, spills them, and
// their chains wait on memory at every sample).
template <int Cascades>
DSP4_AVX512 __attribute__((flatten)) void
wavefrontBesideAvx512(Cascade* const (&cascades)[Cascades], const float* const (&in)[Cascades],
                      float* const (&out)[Cascades], int steps, RecursionsBeside& beside) {
    Cascade::processWavefrontAvx2(cascades, in, out, steps, beside);
}
#endif

// One turn's wavefront with the recursions beside it, in the build setBuild allows. The AVX2 and
// baseline builds are the wavefront's own, which run them on a copy local to the kernel.
template <int Cascades>
void wavefrontBeside(EPBooster::Build build, Cascade* const (&cascades)[Cascades], const float* const (&in)[Cascades],
                     float* const (&out)[Cascades], int steps, RecursionsBeside& beside) {
    switch (encodingOf(build)) {
#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
    case Encoding::avx512:
        wavefrontBesideAvx512(cascades, in, out, steps, beside);
        return;
    case Encoding::avx2:
        Cascade::processWavefrontAvx2(cascades, in, out, steps, beside);
        return;
#endif
    default:
        Cascade::processWavefrontBaseline(cascades, in, out, steps, beside);
    }
}

// The output equaliser's sections over a block in place with the boost shelf's recursion inside
// their loop (EPBoosterOutputEq::processThen's loop): each result of the last section times the
// gain g goes to the recursion, its band and low outputs to band and low. The recursion runs on a
// copy local to the loop, so that its states stay in registers instead of going through memory at
// every sample. Each section runs two samples behind the one before, so the loop waits on the
// recursion, not on a section's rounding and the move of its output into the next one's lane.
using OutputSections = BiQuadDouble* const[5];

DSP4_ALWAYS_INLINE inline void outputEqLoop(const OutputSections& sections, float* block, int count, float g,
                                            EPBoosterBoostStage::Parts& boost, float* band, float* low) {
    EPBoosterBoostStage::Parts parts = boost;
    int at = 0;
    const auto recursion = [g, &parts, band, low, &at](double last) {
        const float x = static_cast<float>(last) * g;
        parts.recursion(x, band[at], low[at]);
        ++at;
        return x;
    };
    biquadchain::runThen<5, biquadchain::TwoBehind>(sections, block, count, recursion);
    boost = parts;
}

// The loop in each build, flattened so that the chain's loop is inlined into it. The AVX-512 one
// keeps the sections' coefficients and states in registers as well (the others have too few).
__attribute__((flatten)) void outputEqLoopBaseline(const OutputSections& sections, float* block, int count, float g,
                                                   EPBoosterBoostStage::Parts& boost, float* band, float* low) {
    outputEqLoop(sections, block, count, g, boost, band, low);
}

#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
DSP4_AVX2 __attribute__((flatten)) void outputEqLoopAvx2(const OutputSections& sections, float* block, int count,
                                                         float g, EPBoosterBoostStage::Parts& boost, float* band,
                                                         float* low) {
    outputEqLoop(sections, block, count, g, boost, band, low);
}

DSP4_AVX512 __attribute__((flatten)) void outputEqLoopAvx512(const OutputSections& sections, float* block, int count,
                                                             float g, EPBoosterBoostStage::Parts& boost, float* band,
                                                             float* low) {
    outputEqLoop(sections, block, count, g, boost, band, low);
}
#endif

// The bright stage's passes over a span: the fixed shelf's output mix of each sample x[i] and its
// step's band and low into out, and the stage's output from the bright shelf's intermediate values
// (values[-2] and values[-1] the two from before the span) into out.
DSP4_TARGET_CLONES void fixedOutputs(const EPBoosterBrightStage::Parts& parts, const float* x, const float* band,
                                     const float* low, double* out, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = parts.fixedOutput(x[i], band[i], low[i]);
    }
}

DSP4_TARGET_CLONES void brightOutputs(const EPBoosterBrightStage::Parts& parts, const double* values, float* out,
                                      int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = parts.brightOutput(values[i - 2], values[i - 1], values[i]);
    }
}

// One turn's cascades: the up filter over up[0, upCount) and the down filter over down[0,
// downCount) (a count of 0 for a turn before or after the block), their common steps in one
// wavefront with the recursions beside it, the longer one finishing alone.
void cascadesOfTurn(EPBooster::Build build, Cascade& upFilter, float* up, int upCount, Cascade& downFilter, float* down,
                    int downCount, int steps, RecursionsBeside& beside) {
    if (upCount > 0 && downCount > 0) {
        Cascade* const cascades[2] = {&upFilter, &downFilter};
        wavefrontBeside(build, cascades, {up, down}, {up, down}, steps, beside);
        upFilter.process(up + steps, up + upCount, up + steps);
        downFilter.process(down + steps, down + downCount, down + steps);
    } else if (steps > 0) {
        Cascade* const cascades[1] = {upCount > 0 ? &upFilter : &downFilter};
        float* const work = upCount > 0 ? up : down;
        wavefrontBeside(build, cascades, {work}, {work}, steps, beside);
    }
}

// The recursions' samples past the wavefront's steps, one after another.
DSP4_ALWAYS_INLINE inline void finishRecursions(EPBoosterBrightStage::Parts& parts, const RecursionsBeside& beside,
                                                int fixedCount, int brightCount) {
    for (int i = beside.fixedCount; i < fixedCount; ++i) {
        parts.fixedRecursion(beside.fixedIn[i], beside.band[i], beside.low[i]);
    }
    for (int i = beside.brightCount; i < brightCount; ++i) {
        beside.values[i] = parts.brightRecursion(beside.brightIn[i]);
    }
}

} // namespace

EPBoosterPreEq::EPBoosterPreEq(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate),
      gain(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, this->sampleRate)), shelfA(shelfGainStartDb, shelfFreqStartHz, shelfQ, sampleRate),
      shelfB(fixedShelfGainDb, fixedShelfFreqHz, fixedShelfQ, sampleRate), bell(bellGainDb, bellFreqHz, bellStartQ, sampleRate) {
    shelfGainDb.init(tables::endpoints(tables::kEPBoosterShelfGainDb));
    shelfFreq.init(tables::endpoints(tables::kEPBoosterShelfFreq));
    bellQ.init(tables::endpoints(tables::kEPBoosterBellQ));
}

void EPBoosterPreEq::setGain(float knob, bool immediate) {
    gain.setTarget(knob, immediate);
}

void EPBoosterPreEq::beginBlock() {
    const float k = gain.process();
    // The shelf's gain and corner in one design: the same gain, corner and Q, so the same design bit
    // for bit, as setGainDB then setFreq leave, at one design's cost instead of two.
    shelfA.setAllParameters(shelfGainDb.calc(k), shelfFreq.calc(k), shelfQ);
    bell.setQ(bellQ.calc(k));
}

void EPBoosterPreEq::process(float* block) {
    beginBlock();
    SVCore* const filters[] = {&shelfA, &shelfB, &bell};
    processSVChainScaled(filters, block, blockSize, kPreEqTrim);
}

void EPBoosterPreEq::processHeld(float* block, float* held) {
    beginBlock();
    SVCore* const filters[] = {&shelfA, &shelfB, &bell};
    processSVChainThen(filters, block, blockSize, [held](float y) mutable {
        const float x = y * kPreEqTrim;
        std::fill_n(held, kOversampling, x);
        held += kOversampling;
        return x;
    });
}

EPBoosterBrightStage::EPBoosterBrightStage(int count, float rate)
    : count(std::max(count, 0)), rate(rate), outputGain(SmoothedValue::kDefaultCutoffHz, blockRate(count, this->rate)),
      shelfGainDb(SmoothedValue::kDefaultCutoffHz, blockRate(count, rate)), fixedShelf(fixedGainDb, fixedFreqHz, fixedQ, rate),
      brightShelf(brightGainDb, brightFreqHz, brightQ, rate) {}

void EPBoosterBrightStage::setBright(int on, bool immediate) {
    shelfGainDb.setTarget(on == 0 ? brightGainDb : 9.0f, immediate);
    outputGain.setTarget(on == 0 ? offOutputGain : 0.827942193f, immediate);
}

void EPBoosterBrightStage::process(float* block) {
    beginBlock();
    processSpan(block, count);
}

// The block's output gain is the output smoother's step here; the spans and the parts read it back
// as the smoother's current value.
void EPBoosterBrightStage::beginBlock() {
    const float db = shelfGainDb.process();
    outputGain.process();
    brightShelf.setGain(db);
}

void EPBoosterBrightStage::processSpan(float* span, int samples) {
    // The two shelves and the gain sample by sample, both shelves on local states, so the two
    // feedback paths overlap; bit for bit the three passes in turn.
    SVStep fixed(fixedShelf);
    BiQuadDouble::Step bright(brightShelf);
    const float gain = outputGain.getCurrent();
    for (int i = 0; i < samples; ++i) {
        span[i] = bright(fixed(span[i])) * gain;
    }
    fixed.store(fixedShelf);
    bright.store(brightShelf);
}

EPBoosterBrightStage::Parts::Parts(const EPBoosterBrightStage& stage) : fixed_(stage.fixedShelf), gain_(stage.outputGain.getCurrent()) {
    double c[BiQuadDouble::kNumCoefficients];
    stage.brightShelf.getCoefficients(c);
    a1_ = c[0];
    a2_ = c[1];
    b2_ = c[2];
    b1_ = c[3];
    b0_ = c[4];
    stage.brightShelf.getState(w1_, w2_);
}

void EPBoosterBrightStage::Parts::store(EPBoosterBrightStage& stage) const {
    fixed_.store(stage.fixedShelf);
    stage.brightShelf.setState(w1_, w2_);
}

EPBoosterBoostStage::EPBoosterBoostStage(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate),
      outputGain(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, this->sampleRate)),
      shelfGainDb(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      shelf(offShelfGainDb, shelfFreqHz, shelfQ, sampleRate) {}

void EPBoosterBoostStage::setBoost(int on, bool immediate) {
    shelfGainDb.setTarget(on == 0 ? offShelfGainDb : -0.01f, immediate);
    outputGain.setTarget(on == 0 ? offOutputGain : 0.883764446f, immediate);
}

// As the bright stage's: the block's output gain is the output smoother's step, read back as its
// current value.
void EPBoosterBoostStage::beginBlock() {
    const float db = shelfGainDb.process();
    outputGain.process();
    shelf.setGainDB(db);
}

void EPBoosterBoostStage::process(const float* in, float* out) {
    beginBlock();
    shelf.process(in, in + blockSize, out);
    const float gain = outputGain.getCurrent();
    for (int i = 0; i < blockSize; ++i) {
        out[i] *= gain;
    }
}

EPBoosterOutputEq::EPBoosterOutputEq(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate),
      gain(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, this->sampleRate)),
      lowShelf(lowShelfStartDb, lowShelfStartHz, lowShelfQ, sampleRate),
      highShelf1(highShelf1GainDb, highShelf1FreqHz, highShelf1Q, sampleRate),
      highShelf2(highShelf2GainDb, highShelf2FreqHz, highShelf2Q, sampleRate),
      peak1(peak1GainDb, peak1FreqHz, peak1Q, sampleRate), peak2(peak2GainDb, peak2FreqHz, peak2Q, sampleRate),
      boostBand(lengthOf(blockSize)), boostLow(lengthOf(blockSize)) {
    lowShelfGainDb.init(tables::endpoints(tables::kEPBoosterLowShelfGainDb));
    lowShelfFreq.init(tables::endpoints(tables::kEPBoosterLowShelfFreq));
    outputGainDb.init(tables::endpoints(tables::kEPBoosterOutputGainDb));
}

void EPBoosterOutputEq::setGain(float knob, bool immediate) {
    gain.setTarget(knob, immediate);
}

float EPBoosterOutputEq::beginBlock() {
    const float k = gain.process();
    lowShelf.setGain(lowShelfGainDb.calc(k));
    lowShelf.setFreq(lowShelfFreq.calc(k));
    return std::pow(10.0f, outputGainDb.calc(k) / 20.0f);
}

void EPBoosterOutputEq::process(float* block) {
    const float g = beginBlock();
    BiQuadDouble* const sections[] = {&lowShelf, &highShelf1, &peak1, &peak2, &highShelf2};
    processDoubleChainScaled(sections, block, blockSize, g);
}

void EPBoosterOutputEq::processThen(float* block, EPBoosterBoostStage& boost, EPBoosterBuild build) {
    const float g = beginBlock();
    boost.beginBlock();
    EPBoosterBoostStage::Parts parts(boost);
    float* const band = boostBand.data();
    float* const low = boostLow.data();
    BiQuadDouble* const sections[] = {&lowShelf, &highShelf1, &peak1, &peak2, &highShelf2};
    switch (encodingOf(build)) {
#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
    case Encoding::avx512:
        outputEqLoopAvx512(sections, block, blockSize, g, parts, band, low);
        break;
    case Encoding::avx2:
        outputEqLoopAvx2(sections, block, blockSize, g, parts, band, low);
        break;
#endif
    default:
        outputEqLoopBaseline(sections, block, blockSize, g, parts, band, low);
    }
    parts.store(boost);
    for (int i = 0; i < blockSize; ++i) {
        block[i] = parts.output(block[i], band[i], low[i]);
    }
}

EPBooster::EPBooster(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)), factor(kOversampling), filterOrder(kFilterOrder),
      oversampledLength(this->blockSize * factor), input(lengthOf(blockSize)),
      oversampled(lengthOf(oversampledLength)), output(lengthOf(blockSize)), preEq(blockSize, this->sampleRate),
      shaperA(oversampledLength, kOversampling * sampleRate), bright(oversampledLength, kOversampling * sampleRate),
      shaperB(oversampledLength, kOversampling * sampleRate), boost(blockSize, sampleRate),
      outputEq(blockSize, sampleRate), fixedBand(kChunk), fixedLow(kChunk), brightInput(kChunk),
      brightValues(kChunk + 2) {}

void EPBooster::setGain(float knob, bool immediate) {
    // A NaN Gain is ignored: std::clamp passes NaN through, and a NaN target would leave both
    // smoothers, and so every filter setting they drive, at NaN for good.
    if (std::isnan(knob)) {
        return;
    }
    const float k = std::clamp(knob, 0.0f, 1.0f);
    preEq.setGain(k, immediate);
    outputEq.setGain(k, immediate);
}

void EPBooster::setBoost(int on, bool immediate) {
    boost.setBoost(on, immediate);
}

void EPBooster::setBright(int on, bool immediate) {
    bright.setBright(on, immediate);
}

void EPBooster::process(float* inL, float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        input[static_cast<std::size_t>(i)] = (inL[i] + inR[i]) * 0.5f;
    }
    processMono(input.data(), outL);
    std::copy(outL, outL + blockSize, outR);
}

void EPBooster::processMono(float* in, float* out) {
    const int n = blockSize;
    float* os = oversampled.data();
    preEq.processHeld(in, os);
    bright.beginBlock();
    runOversampled(os);
    float* w = output.data();
    downsampler.downsample(os, w, n, kOversampling);
    outputEq.processThen(w, boost, build);
    std::copy(w, w + n, out);
}

void EPBooster::runOversampled(float* os) {
    // The up filter, shaper A, the bright stage, shaper B and the down filter over the block as a
    // pipeline of chunks. At turn t the up filter of chunk t and the down filter of chunk t - 3 share
    // one wavefront, and beside it, one sample of each a step, run the fixed shelf's recursion over
    // chunk t - 1 and the bright shelf's over chunk t - 2, so the stage's two feedback chains overlap
    // the cascades' own while the rest of the stage goes to passes over whole chunks: before the
    // wavefront shaper A over chunk t - 1 and the fixed shelf's output mix over chunk t - 2, after it
    // the bright shelf's output and gain and shaper B over chunk t - 2. Each stage still sees its
    // samples in order and reads a chunk only after the stage before it wrote it: bit for bit the
    // stages one after another over the block.
    const int total = oversampledLength;
    const int chunks = (total + kChunk - 1) / kChunk;
    // Chunk j's length (every chunk but the last is whole), 0 for a turn before or after the block.
    const auto length = [total, chunks](int j) {
        return j >= 0 && j < chunks ? std::min(kChunk, total - j * kChunk) : 0;
    };
    const auto chunk = [os, &length](int j) { return length(j) > 0 ? os + j * kChunk : os; };
    float* const band = fixedBand.data();
    float* const low = fixedLow.data();
    double* const input = brightInput.data();
    double* const values = brightValues.data() + 2;
    EPBoosterBrightStage::Parts parts(bright);
    for (int t = 0; t <= chunks + 2; ++t) {
        const int upCount = length(t);
        const int fixedCount = length(t - 1);
        const int brightCount = length(t - 2);
        const int downCount = length(t - 3);
        float* const fixedSpan = chunk(t - 1);
        float* const brightSpan = chunk(t - 2);
        shaperA.process(fixedSpan, fixedCount, build);
        fixedOutputs(parts, brightSpan, band, low, input, brightCount);
        values[-1] = parts.brightFirst();
        values[-2] = parts.brightSecond();
        // The wavefront's steps: both cascades' common length (the longer one finishes alone), or
        // the one cascade's.
        const int steps = upCount > 0 && downCount > 0 ? std::min(upCount, downCount) : std::max(upCount, downCount);
        RecursionsBeside beside{
            parts, fixedSpan, band, low, std::min(steps, fixedCount), input, values, std::min(steps, brightCount)};
        cascadesOfTurn(build, upFilter, chunk(t), upCount, downFilter, chunk(t - 3), downCount, steps, beside);
        parts = beside.parts;
        finishRecursions(parts, beside, fixedCount, brightCount);
        brightOutputs(parts, values, brightSpan, brightCount);
        shaperB.process(brightSpan, brightCount, build);
    }
    parts.store(bright);
}

namespace {

// A shaper table's spline, over the table's own double rows.
CubicSpline<250, double> splineOf(const tables::FittedSplineDouble<250>& table) {
    return CubicSpline<250, double>(table.rows, static_cast<double>(table.scale), table.lo, table.hi);
}

// What the lanes read of a shaper's spline: the table's rows, range and scale, the position factor as
// the spline forms it, (N - 1) / (hi - lo) in double, and its row indices.
wide_spline::CurveConstants lanesOf(const tables::FittedSplineDouble<250>& table) {
    using Spline = CubicSpline<250, double>;
    const double lo = table.lo;
    const double hi = table.hi;
    return {table.rows,
            hi,
            lo,
            static_cast<double>(Spline::kInteriorSegments) / (hi - lo),
            static_cast<double>(table.scale),
            Spline::kInteriorSegments - 1,
            Spline::kAboveRow,
            Spline::kBelowRow};
}

// span[i] = float(spline.calc(span[i] * inputScale)) * outputScale over samples samples in place: as
// many as the widest lanes the build allows take (eight where best, then four, then two), the rest
// through the spline itself. Without trims (both scales 1) the unscaled lanes run, which leave out
// the two products.
void shapeSpan(CubicSpline<250, double>& spline, const wide_spline::CurveConstants& lanes, float* span, int samples,
               EPBoosterBuild build, bool trimmed, float inputScale, float outputScale) {
    int done = 0;
    if (trimmed) {
        if (build == EPBoosterBuild::best) {
            done += wide_spline::spanEightScaled(lanes, span, samples, inputScale, outputScale);
        }
        done += wide_spline::spanFourScaledAhead(lanes, span + done, samples - done, inputScale, outputScale);
        done += wide_spline::spanTwoScaled(lanes, span + done, samples - done, inputScale, outputScale);
        for (int i = done; i < samples; ++i) {
            span[i] = static_cast<float>(spline.calc(span[i] * inputScale)) * outputScale;
        }
    } else {
        if (build == EPBoosterBuild::best) {
            done += wide_spline::spanEight(lanes, span, samples);
        }
        done += wide_spline::spanFourAhead(lanes, span + done, samples - done);
        done += wide_spline::spanTwo(lanes, span + done, samples - done);
        for (int i = done; i < samples; ++i) {
            span[i] = static_cast<float>(spline.calc(span[i]));
        }
    }
}

} // namespace

EPBoosterShaperA::EPBoosterShaperA(int count, float rate)
    : count(std::max(count, 0)), rate(rate), spline(splineOf(tables::kEPBoosterShaperA)) {}

void EPBoosterShaperA::process(float* span, int samples, EPBoosterBuild build) {
    if (samples > 0) {
        shapeSpan(spline, lanesOf(tables::kEPBoosterShaperA), span, samples, build, false, 1.0f, 1.0f);
    }
}

EPBoosterShaperB::EPBoosterShaperB(int count, float rate)
    : count(std::max(count, 0)), rate(rate), spline(splineOf(tables::kEPBoosterShaperB)) {}

void EPBoosterShaperB::process(float* span, int samples, EPBoosterBuild build) {
    if (samples > 0) {
        shapeSpan(spline, lanesOf(tables::kEPBoosterShaperB), span, samples, build, true, kInputTrim, kOutputTrim);
    }
}
