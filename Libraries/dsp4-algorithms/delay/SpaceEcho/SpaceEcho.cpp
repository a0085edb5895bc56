#include "delay/SpaceEcho/SpaceEcho.h"

#include <algorithm>
#include "delay/common/Levels.h"

SpaceEcho::SpaceEcho(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 1)), work(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      wetBuffer(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      input(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      transport(blockSize, sampleRate, "SpaceEcho", kClearChunk), toneStack(blockSize, sampleRate),
      dropOutBell(-5.0f, 400.0f, 0.9f, sampleRate) {}

void SpaceEcho::setBass(float x, bool immediate) {
    toneStack.setBass(delaylevel::knob(x), immediate);
}

void SpaceEcho::setTreble(float x, bool immediate) {
    toneStack.setTreble(delaylevel::knob(x), immediate);
}

void SpaceEcho::process(const float* in, float* out) {
    const int count = std::max(blockSize, 0);
    const SpaceEchoTransport::Block block = transport.startBlock();
    std::copy(in, in + count, work.begin());
    float heads[SpaceEchoTransport::kHeads] = {};
    for (int i = 0; i < count; ++i) {
        float fade = 1.0f;
        float dropOut = 0.0f;
        if (transport.step(work[static_cast<std::size_t>(i)], block, heads, fade, dropOut)) {
            toneStack.reset();
            dropOutBell.reset();
        }
        const float y = (heads[0] + heads[1] + heads[2]) * fade;
        float coloured = y;
        dropOutBell.process(&coloured, &coloured + 1, &coloured);
        wetBuffer[static_cast<std::size_t>(i)] = dropOut * coloured + (1.0f - dropOut) * y;
    }
    toneStack.process(wetBuffer.data(), wetBuffer.data());
    for (int i = 0; i < count; ++i) {
        out[i] = block.wet * wetBuffer[static_cast<std::size_t>(i)] + block.dry * work[static_cast<std::size_t>(i)];
    }
}
