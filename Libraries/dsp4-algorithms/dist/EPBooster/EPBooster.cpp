#include "dist/EPBooster/EPBooster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "dsp4-math/BiQuadDoubleChain.h"
#include "dsp4-math/SVChainLanes.h"
#include "tables/EPBoosterTables.h"
#include "tables/EndpointList.h"
#include "tables/fitted/EPBoosterCurves.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;

namespace {

constexpr int kOversampling = 8;
constexpr int kChunk = UpDownSampler::kPairChunk;
constexpr float kPreEqTrim = 1.3883536f; // 10^0.1425

using Cascade = UpDownSampler::SectionCascade<5>;

// The bright stage over mid[0, count) one sample a step beside a wavefront, its states held by
// value: copy-assignable, so the wavefront runs it on a copy local to its kernel.
struct BrightBeside {
    EPBoosterBrightStage::Steps step;
    float* mid;
    int count;
    DSP4_ALWAYS_INLINE void operator()(int i) {
        if (i < count) {
            mid[i] = step(mid[i]);
        }
    }
};

#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
// The wavefront of one turn with the bright stage beside it in AVX-512 encodings of the AVX2
// kernel, everything it calls inlined into it: with thirty-two vector registers the bright stage's
// states stay in registers beside the wavefront's (the kernel's own AVX2 build, with sixteen,
// spills them, and the stage's chain waits on memory at every sample: about 13 % dearer a block).
template <int Cascades>
DSP4_AVX512 __attribute__((flatten)) void
wavefrontBesideAvx512(Cascade* const (&cascades)[Cascades], const float* const (&in)[Cascades],
                      float* const (&out)[Cascades], int steps, BrightBeside& beside) {
    Cascade::processWavefrontAvx2(cascades, in, out, steps, beside);
}
#endif

// One turn's wavefront with the bright stage beside it, in the build setBuild allows. The AVX2 and
// baseline builds are the wavefront's own, which run the stage on a copy local to the kernel.
template <int Cascades>
void wavefrontBeside(EPBooster::Build build, Cascade* const (&cascades)[Cascades], const float* const (&in)[Cascades],
                     float* const (&out)[Cascades], int steps, EPBoosterBrightStage::Steps& step, float* mid,
                     int count) {
    BrightBeside beside{step, mid, count};
#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
    if (build == EPBooster::Build::best && dsp4HasAvx512()) {
        wavefrontBesideAvx512(cascades, in, out, steps, beside);
    } else if (build != EPBooster::Build::baseline && dsp4HasAvx2()) {
        Cascade::processWavefrontAvx2(cascades, in, out, steps, beside);
    } else {
        Cascade::processWavefrontBaseline(cascades, in, out, steps, beside);
    }
#else
    static_cast<void>(build);
    Cascade::processWavefrontBaseline(cascades, in, out, steps, beside);
#endif
    step = beside.step;
}

} // namespace

EPBoosterPreEq::EPBoosterPreEq(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), gain(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      shelfA(4.645f, 3.2f, 2.0f, sampleRate), shelfB(-3.0f, 4100.0f, 1.3f, sampleRate),
      bell(-0.48f, 4800.0f, 0.53f, sampleRate) {
    shelfGainDb.init(tables::endpoints(tables::kEPBoosterShelfGainDb));
    shelfFreq.init(tables::endpoints(tables::kEPBoosterShelfFreq));
    bellQ.init(tables::endpoints(tables::kEPBoosterBellQ));
}

void EPBoosterPreEq::setGain(float knob, bool immediate) {
    gain.setTarget(knob, immediate);
}

void EPBoosterPreEq::process(float* block) {
    const float k = gain.process();
    shelfA.setAllParameters(shelfGainDb.calc(k), shelfFreq.calc(k), 2.0f);
    bell.setQ(bellQ.calc(k));
    SVCore* const filters[] = {&shelfA, &shelfB, &bell};
    processSVChainScaled(filters, block, blockSize, kPreEqTrim);
}

EPBoosterBrightStage::EPBoosterBrightStage(int count, float rate)
    : count(std::max(count, 0)), outputGain(SmoothedValue::kDefaultCutoffHz, blockRate(count, rate)),
      shelfGainDb(SmoothedValue::kDefaultCutoffHz, blockRate(count, rate)), fixedShelf(-15.5f, 3070.0f, 0.45f, rate),
      brightShelf(0.0f, 3500.0f, 2.0f, rate) {}

void EPBoosterBrightStage::setBright(int on, bool immediate) {
    shelfGainDb.setTarget(on == 0 ? 0.0f : 9.0f, immediate);
    outputGain.setTarget(on == 0 ? 0.847227395f : 0.827942193f, immediate);
}

void EPBoosterBrightStage::process(float* block) {
    beginBlock();
    processSpan(block, count);
}

void EPBoosterBrightStage::beginBlock() {
    const float db = shelfGainDb.process();
    gain = outputGain.process();
    brightShelf.setGain(db);
}

void EPBoosterBrightStage::processSpan(float* span, int samples) {
    // The two shelves and the gain sample by sample, both shelves on local states, so the two
    // feedback paths overlap; bit for bit the three passes in turn.
    Steps step(*this);
    for (int i = 0; i < samples; ++i) {
        span[i] = step(span[i]);
    }
    step.store(*this);
}

EPBoosterBoostStage::EPBoosterBoostStage(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), outputGain(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      shelfGainDb(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      shelf(-1.5f, 13500.0f, 0.44f, sampleRate) {}

void EPBoosterBoostStage::setBoost(int on, bool immediate) {
    shelfGainDb.setTarget(on == 0 ? -1.5f : -0.01f, immediate);
    outputGain.setTarget(on == 0 ? 0.633869708f : 0.883764446f, immediate);
}

void EPBoosterBoostStage::beginBlock() {
    const float db = shelfGainDb.process();
    gain = outputGain.process();
    shelf.setGainDB(db);
}

void EPBoosterBoostStage::process(const float* in, float* out) {
    beginBlock();
    shelf.process(in, in + blockSize, out);
    for (int i = 0; i < blockSize; ++i) {
        out[i] *= gain;
    }
}

EPBoosterOutputEq::EPBoosterOutputEq(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), gain(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      lowShelf(-2.5, 10.0, 3.0, sampleRate), highShelf1(2.5f, 1075.0f, 2.35f, sampleRate),
      highShelf2(-3.0f, 15000.0f, 3.0f, sampleRate), peak1(4.4, 5450.0, 0.9, sampleRate),
      peak2(-1.7, 3320.0, 1.0, sampleRate) {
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

// Flattened, so that the chain's loop is inlined here and the boost stage's states, local to this
// call, stay in registers instead of going through memory at every sample.
__attribute__((flatten)) void EPBoosterOutputEq::processThen(float* block, EPBoosterBoostStage& boost) {
    const float g = beginBlock();
    boost.beginBlock();
    EPBoosterBoostStage::Steps step(boost);
    BiQuadDouble* const sections[] = {&lowShelf, &highShelf1, &peak1, &peak2, &highShelf2};
    biquadchain::runThen(sections, block, blockSize,
                         [g, &step](double last) { return step(static_cast<float>(last) * g); });
    step.store(boost);
}

EPBooster::EPBooster(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), oversampledSize(this->blockSize * kOversampling), input(lengthOf(blockSize)),
      oversampled(lengthOf(oversampledSize)), output(lengthOf(blockSize)), preEq(blockSize, sampleRate),
      splineA(tables::kEPBoosterShaperA), bright(oversampledSize, kOversampling * sampleRate),
      splineB(tables::kEPBoosterShaperB), boost(blockSize, sampleRate), outputEq(blockSize, sampleRate) {}

void EPBooster::setGain(float knob, bool immediate) {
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
    preEq.process(in);
    float* os = oversampled.data();
    Upsampler().upsample(in, os, n, kOversampling);
    bright.beginBlock();
    runOversampled(os);
    float* w = output.data();
    Downsampler().downsample(os, w, n, kOversampling);
    outputEq.processThen(w, boost);
    std::copy(w, w + n, out);
}

void EPBooster::runOversampled(float* os) {
    // The up filter, shaper A, the bright stage, shaper B and the down filter over the block as a
    // pipeline of chunks: at turn t the up filter of chunk t and the down filter of chunk t - 2 share
    // one wavefront, and the bright stage's two feedback chains over chunk t - 1 run beside it, one
    // sample a step, so they overlap the cascades' own; shaper A takes chunk t - 1 before the turn,
    // shaper B after it. Each stage still sees its samples in order and reads a chunk only after
    // the stage before it wrote it: bit for bit the stages one after another over the block.
    const int total = oversampledSize;
    const int chunks = (total + kChunk - 1) / kChunk;
    // Every chunk but the last is whole.
    const auto length = [total](int j) { return std::min(kChunk, total - j * kChunk); };
    EPBoosterBrightStage::Steps step(bright);
    for (int t = 0; t <= chunks + 1; ++t) {
        const int upCount = t < chunks ? length(t) : 0;
        const int downCount = t >= 2 ? length(t - 2) : 0;
        const int midCount = t >= 1 && t <= chunks ? length(t - 1) : 0;
        float* const up = upCount > 0 ? os + t * kChunk : os;
        float* const down = downCount > 0 ? os + (t - 2) * kChunk : os;
        float* const mid = midCount > 0 ? os + (t - 1) * kChunk : os;
        if (midCount > 0) {
            splineA.processSpanWide(mid, midCount);
        }
        // The wavefront's steps: both cascades' common length (the longer one finishes alone), or
        // the one cascade's.
        const int steps = upCount > 0 && downCount > 0 ? std::min(upCount, downCount) : std::max(upCount, downCount);
        const int beside = std::min(steps, midCount);
        if (upCount > 0 && downCount > 0) {
            Cascade* const cascades[2] = {&upFilter, &downFilter};
            wavefrontBeside(build, cascades, {up, down}, {up, down}, steps, step, mid, beside);
            upFilter.process(up + steps, up + upCount, up + steps);
            downFilter.process(down + steps, down + downCount, down + steps);
        } else if (steps > 0) {
            Cascade* const cascades[1] = {upCount > 0 ? &upFilter : &downFilter};
            float* const work = upCount > 0 ? up : down;
            wavefrontBeside(build, cascades, {work}, {work}, steps, step, mid, beside);
        }
        for (int i = beside; i < midCount; ++i) {
            mid[i] = step(mid[i]);
        }
        if (midCount > 0) {
            splineB.processSpanScaledWide(mid, midCount, kShaperBInputTrim, kShaperBOutputTrim);
        }
    }
    step.store(bright);
}
