#include "delay/SpaceEcho/SpaceEchoStereo.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "delay/common/Levels.h"

namespace {
float coloured(SVBell& bell, float y, float share) {
    float c = y;
    bell.process(&c, &c + 1, &c);
    return share * c + (1.0f - share) * y;
}

} // namespace

SpaceEchoStereo::SpaceEchoStereo(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 1)), input(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      work(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      wetLeft(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      wetRight(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      transport(blockSize, sampleRate, "SpaceEchoStereo", kClearChunk),
      pans{delaylevel::blockSmoother(blockSize, sampleRate), delaylevel::blockSmoother(blockSize, sampleRate),
           delaylevel::blockSmoother(blockSize, sampleRate)},
      toneLeft(blockSize, sampleRate), toneRight(blockSize, sampleRate), dropOutLeft(-5.0f, 400.0f, 0.9f, sampleRate),
      dropOutRight(-5.0f, 400.0f, 0.9f, sampleRate) {}

void SpaceEchoStereo::setBass(float x, bool immediate) {
    toneLeft.setBass(delaylevel::knob(x), immediate);
    toneRight.setBass(delaylevel::knob(x), immediate);
}

void SpaceEchoStereo::setTreble(float x, bool immediate) {
    toneLeft.setTreble(delaylevel::knob(x), immediate);
    toneRight.setTreble(delaylevel::knob(x), immediate);
}

// A position is taken unclamped, a NaN as 0 (fully left); an infinity is refused and the head's
// pan kept, as its pan gains would not be numbers.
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
    const SpaceEchoTransport::Block block = transport.startBlock();
    const float pan[SpaceEchoTransport::kHeads] = {pans[0].process(), pans[1].process(), pans[2].process()};
    std::copy(in, in + blockSize, work.begin());
    float heads[SpaceEchoTransport::kHeads] = {};
    for (int i = 0; i < blockSize; ++i) {
        float fade = 1.0f;
        float dropOut = 0.0f;
        if (transport.step(work[static_cast<std::size_t>(i)], block, heads, fade, dropOut)) {
            toneLeft.reset();
            toneRight.reset();
            dropOutLeft.reset();
            dropOutRight.reset();
        }
        float left = 0.0f;
        float right = 0.0f;
        for (int j = 0; j < SpaceEchoTransport::kHeads; ++j) {
            left += (1.0f - pan[j]) * heads[j];
            right += pan[j] * heads[j];
        }
        left *= fade;
        right *= fade;
        wetLeft[static_cast<std::size_t>(i)] = coloured(dropOutLeft, left, dropOut);
        wetRight[static_cast<std::size_t>(i)] = coloured(dropOutRight, right, dropOut);
    }
    toneLeft.process(wetLeft.data(), wetLeft.data());
    toneRight.process(wetRight.data(), wetRight.data());
    for (int i = 0; i < blockSize; ++i) {
        const auto k = static_cast<std::size_t>(i);
        outL[i] = block.wet * wetLeft[k] + block.dry * work[k];
        outR[i] = block.wet * wetRight[k] + block.dry * work[k];
    }
}
