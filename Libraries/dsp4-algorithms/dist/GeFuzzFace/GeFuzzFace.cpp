#include "dist/GeFuzzFace/GeFuzzFace.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "tables/GeFuzzFaceTables.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;

namespace {

constexpr int kOversampling = 3;
constexpr float kLevelScale = 0.02f;

} // namespace

// The laws are even in the knob and take it as it comes (a negative one as its mirror); past 1 the
// fourth and twelfth powers run away (at 2 the shelves gain 150 and 361 dB and the input Q passes
// 6000), a huge but finite output that comes back when the knob does. The magnitude is held only
// where the second shelf breaks: its design forms the square root of its Nyquist gain (15.8 dB,
// 6.166) times its DC gain, and that product passes the largest float once 23 k^4 - 7.1 reaches
// 20 log10(3.4028235e38 / 6.166) = 754.837 dB, at k = 2.3990970. Past it the shelf's coefficients
// turn infinite and its state NaN for every later block, whatever the input (silence included).
// The hold sits at 2.399, 1e-4 under that point, to cover the float rounding of the law and the
// power; the glide to it comes from below and never passes it.
constexpr float kLargestFuzzKnob = 2.399f;

GeFuzzFace::KnobFilters GeFuzzFace::knobFilters(float knob) {
    const float k = std::clamp(knob, -kLargestFuzzKnob, kLargestFuzzKnob);
    const float k4 = k * k * k * k;
    return {1.65f * (k4 * k4 * k4) + 0.24f, 10.0f * k4 - 10.0f, 23.0f * k4 - 7.1f};
}

// A negative block size is held at 0 (a block of nothing): the oversampled shelf would be built for a
// negative length, and process would take it as the count of the block it runs.
GeFuzzFace::GeFuzzFace(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)), inputHpf(0.0f, kInputHighPassHz, kInputHighPassQ, this->sampleRate),
      hpfQ(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      dcBlockOs(10.0f, kOversampling * sampleRate, 0.0f),
      shelfOs(kOversampling * this->blockSize, sampleRate, 0.0f, kOversampledShelfNyquistDb, kOversampledShelfHz),
      shelfOsNyquist(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      dcBlock(10.0f, sampleRate, 0.0f), shelf2(this->blockSize, sampleRate, 0.0f, kShelf2NyquistDb, kShelf2Hz),
      shelf3(this->blockSize, sampleRate, 0.0f, kShelf3NyquistDb, kShelf3Hz),
      shelf2Dc(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)), lowPass(kLowPassHz, sampleRate),
      stage1(tables::kGeFuzzFaceStage1Lower, tables::kGeFuzzFaceStage1Upper, tables::kGeFuzzFaceStage1Breakpoints,
             tables::kGeFuzzFaceStage1Rows, 1.0f, static_cast<int>(lengthOf(blockSize * kOversampling))),
      stage2(tables::kGeFuzzFaceStage2Lower, tables::kGeFuzzFaceStage2Upper, tables::kGeFuzzFaceStage2Breakpoints,
             tables::kGeFuzzFaceStage2Rows, 1.0f, static_cast<int>(lengthOf(blockSize * kOversampling))),
      gain(0.5f, TimeConstantSec{0.003f}, blockRate(blockSize, sampleRate)),
      level(0.5f, TimeConstantSec{0.003f}, blockRate(blockSize, sampleRate)), gainTaper("t50"), levelTaper("t15"),
      work(lengthOf(blockSize)), oversampled(lengthOf(blockSize * kOversampling)), biasShift() {
    gain.setImmediate(gainTaper.calc(0.5f) * gainScale + gainOffset);
    level.setImmediate(levelTaper.calc(0.5f) * kLevelScale);
    const KnobFilters mid = knobFilters(0.5f);
    hpfQ.setTarget(mid.q);
    shelfOsNyquist.setTarget(mid.shelfNyquistDb);
    shelf2Dc.setTarget(mid.shelf2DcDb);
}

void GeFuzzFace::setGain(const float& knob, bool immediate) {
    const float target = gainTaper.calc(knob) * gainScale + gainOffset;
    if (!std::isfinite(target)) {
        return; // a NaN or infinite knob: it would stay in the smoother for good
    }
    gain.setTarget(target, immediate);
    const KnobFilters filters = knobFilters(knob);
    hpfQ.setTarget(filters.q);
    shelfOsNyquist.setTarget(filters.shelfNyquistDb);
    shelf2Dc.setTarget(filters.shelf2DcDb);
}

void GeFuzzFace::setLevel(const float& knob, bool immediate) {
    const float target = levelTaper.calc(knob) * kLevelScale;
    if (std::isfinite(target)) { // a NaN knob, or one past the taper's float range, would stay for good
        level.setTarget(target, immediate);
    }
}

// The follower's per-sample rise and fall coefficients at the oversampled rate, exp(-1/(3 fs t)),
// worked out once a block.
float GeFuzzFace::getBiasRise() const {
    return std::exp(-1.0f / (kOversampling * sampleRate * biasShift.riseTime));
}

float GeFuzzFace::getBiasFall() const {
    return std::exp(-1.0f / (kOversampling * sampleRate * biasShift.fallTime));
}

void GeFuzzFace::process(const float* first, const float* last, float* out) {
    const int n = std::min(static_cast<int>(last - first), blockSize);
    const int size = n * kOversampling;
    const float g = gain.process();
    const float l = level.process();
    inputHpf.setQ(hpfQ.process());
    shelfOs.setGainPiDB(shelfOsNyquist.process());
    shelf2.setGainDcDB(shelf2Dc.process());
    const float rise = getBiasRise();
    const float fall = getBiasFall();

    float* w = work.data();
    inputHpf.process(first, first + n, w);
    float* os = oversampled.data();
    upsample3x(w, w + n, os);
    // The bias follower, the curves, the DC blocker and the shelf treat their samples one after
    // another, so they run chunk by chunk between the anti-imaging and anti-aliasing cascades'
    // shared pass, each stage over the whole chunk in turn: every stage sees its samples in order,
    // as over the whole block. The anti-imaging cascade over the whole block, the stages, then the
    // anti-aliasing cascade give the same bits at 9 % more instructions a block (198,100 against
    // 181,700 at 512 samples, callgrind), so the shared pass stays.
    UpDownSampler::filterAround(antiImaging, antiAliasing, os, size, [this, g, rise, fall](float* chunk, int count) {
        float* const end = chunk + count;
        float bias = biasShift.state;
        const float offset = biasShift.offset;
        const float depth = biasShift.depth;
        for (int i = 0; i < count; ++i) {
            const float x = chunk[i];
            const float magnitude = std::fabs(x);
            const float rising = rise * magnitude + (1.0f - rise) * bias;
            const float falling = fall * magnitude + (1.0f - fall) * bias;
            bias = std::max(rising, falling);
            chunk[i] = x + offset - depth * bias;
        }
        biasShift.state = bias;
        stage1.processCopy(chunk, end, chunk);
        dcBlockOs.processHighPass(chunk, end, chunk);
        // The shelf's block step over the chunk: its processBlock runs the whole oversampled length
        // it was built for, so the chunk goes through the same per-sample step that it repeats.
        for (int i = 0; i < count; ++i) {
            chunk[i] = shelfOs.process(chunk[i]);
        }
        for (int i = 0; i < count; ++i) {
            chunk[i] *= g;
        }
        stage2.processCopy(chunk, end, chunk);
    });
    downsample3x(os, os + size, w);

    dcBlock.processHighPass(w, w + n, w);
    for (int i = 0; i < n; ++i) {
        w[i] = shelf2.process(w[i]);
    }
    for (int i = 0; i < n; ++i) {
        w[i] = shelf3.process(w[i]);
    }
    lowPass.processBlock(w, w + n, w);
    for (int i = 0; i < n; ++i) {
        out[i] = l * w[i];
    }
}
