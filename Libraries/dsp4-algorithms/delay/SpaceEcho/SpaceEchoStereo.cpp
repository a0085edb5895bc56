#include "delay/SpaceEcho/SpaceEchoStereo.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "delay/common/Levels.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kSmoothingSec = 0.1f;
constexpr float kGateSec = 0.01f;
constexpr float kDelaySmoothingSec = 0.8f;

// One side through the drop-out colour: the share o = envelope x wow and flutter, taken once for
// both sides, mixed as o x bell + (1 - o) x side.
float coloured(SVBell& bell, float y, float share) {
    float c = y;
    bell.process(&c, &c + 1, &c);
    return share * c + (1.0f - share) * y;
}

} // namespace

// A block size below 1 is taken as 1: the work, wet and input buffers are sized by it, and a
// zero or negative size would leave them empty (or ask for a huge vector) under the block loops.
SpaceEchoStereo::SpaceEchoStereo(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 1)),
      work(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      wetLeft(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      wetRight(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      input(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      delayTime(0.0f, TimeConstantSec{kDelaySmoothingSec}, sampleRate),
      sustain(delaylevel::blockSmoother(0.0f, 0.0f, blockSize, sampleRate)),
      recordLevel(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      dry(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      wet(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      noiseLevel(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      wowFlutter(delaylevel::blockSmoother(0.8f, kSmoothingSec, blockSize, sampleRate)),
      hissGate(delaylevel::blockSmoother(1.0f, kGateSec, blockSize, sampleRate)),
      pans{delaylevel::blockSmoother(blockSize, sampleRate), delaylevel::blockSmoother(blockSize, sampleRate),
           delaylevel::blockSmoother(blockSize, sampleRate)},
      noiseTaper("t30"), mixTaper("t35", 0.5f), tape(sampleRate), toneLeft(blockSize, sampleRate),
      toneRight(blockSize, sampleRate), flutter(10.0f, 0.0f, sampleRate, 0.001f, 0.0f), random(-4.0f, 4.0f),
      wander(1.0f, sampleRate), dropOutRamp(0.35f, 0.35f, sampleRate, 0.0f, 1.0f, 0.0f), pulse(0.0f, 18.0f, sampleRate),
      dropOutLeft(-5.0f, 400.0f, 0.9f, sampleRate), dropOutRight(-5.0f, 400.0f, 0.9f, sampleRate),
      fadeLength(fadeTime * sampleRate), fadeStep(1.0f / std::floor(fadeTime * sampleRate)),
      bufferSize(static_cast<unsigned>(tape.getBufferSize())) {}

void SpaceEchoStereo::setBass(float x, bool immediate) {
    toneLeft.setBass(delaylevel::knob(x), immediate);
    toneRight.setBass(delaylevel::knob(x), immediate);
}

void SpaceEchoStereo::setTreble(float x, bool immediate) {
    toneLeft.setTreble(delaylevel::knob(x), immediate);
    toneRight.setTreble(delaylevel::knob(x), immediate);
}

void SpaceEchoStereo::resetColour() {
    toneLeft.reset();
    toneRight.reset();
    dropOutLeft.reset();
    dropOutRight.reset();
}

// The pans are taken as they come, beyond 0..1 too (a head then sounds on one side and inverted on
// the other). A value that is no finite number is kept out of the smoother, where it would stay for
// good: an infinity is ignored (it becomes no number at the next finite target, and the heads'
// shares would be infinite meanwhile), a NaN is taken as 0 (fully left).
void SpaceEchoStereo::setPan(int head, float x, bool immediate) {
    if (std::isinf(x)) {
        return;
    }
    (pans[static_cast<std::size_t>(head)]).setTarget(std::isnan(x) ? 0.0f : x, immediate);
}

void SpaceEchoStereo::setPanHead1(float x, bool immediate) {
    setPan(0, x, immediate);
}

void SpaceEchoStereo::setPanHead2(float x, bool immediate) {
    setPan(1, x, immediate);
}

void SpaceEchoStereo::setPanHead3(float x, bool immediate) {
    setPan(2, x, immediate);
}

void SpaceEchoStereo::process(const float* in, float* outL, float* outR) {
    const Block b = beginBlock();
    const float pan[kHeads] = {pans[0].process(), pans[1].process(), pans[2].process()};
    std::copy(in, in + blockSize, work.begin());
    float heads[kHeads] = {};
    for (int i = 0; i < blockSize; ++i) {
        // The fade gain goes on each side's sum of the heads.
        float sum = 0.0f;
        const float g = tapeStep(b.record, work[static_cast<std::size_t>(i)], b.wow, heads, sum);
        const float o = dropOutEnvelope() * b.wow;
        float left = 0.0f;
        float right = 0.0f;
        for (int j = 0; j < kHeads; ++j) {
            left += (1.0f - pan[j]) * heads[j];
            right += pan[j] * heads[j];
        }
        left *= g;
        right *= g;
        wetLeft[static_cast<std::size_t>(i)] = coloured(dropOutLeft, left, o);
        wetRight[static_cast<std::size_t>(i)] = coloured(dropOutRight, right, o);
    }
    toneLeft.process(wetLeft.data(), wetLeft.data());
    toneRight.process(wetRight.data(), wetRight.data());
    for (int i = 0; i < blockSize; ++i) {
        const auto k = static_cast<std::size_t>(i);
        outL[i] = b.wet * wetLeft[k] + b.dry * work[k];
        outR[i] = b.wet * wetRight[k] + b.dry * work[k];
    }
}
