#include "delay/SpaceEcho/SpaceEcho.h"

#include <algorithm>
#include <cmath>

#include "delay/common/Levels.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kSmoothingSec = 0.1f;
constexpr float kGateSec = 0.01f;
constexpr float kDelaySmoothingSec = 0.8f;

} // namespace

// A block size below 1 is taken as 1: the work, wet and input buffers are sized by it, and a
// zero or negative size would leave them empty (or ask for a huge vector) under the block loops.
SpaceEcho::SpaceEcho(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 1)),
      work(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      wetBuffer(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      input(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      delayTime(0.0f, TimeConstantSec{kDelaySmoothingSec}, sampleRate),
      sustain(delaylevel::blockSmoother(0.0f, 0.0f, blockSize, sampleRate)),
      recordLevel(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      dry(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      wet(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      noiseLevel(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      wowFlutter(delaylevel::blockSmoother(0.8f, kSmoothingSec, blockSize, sampleRate)),
      hissGate(delaylevel::blockSmoother(1.0f, kGateSec, blockSize, sampleRate)), noiseTaper("t30"),
      mixTaper("t35", 0.5f), tape(sampleRate), toneStack(blockSize, sampleRate),
      flutter(10.0f, 0.0f, sampleRate, 0.001f, 0.0f), random(-4.0f, 4.0f), wander(1.0f, sampleRate),
      dropOutRamp(0.35f, 0.35f, sampleRate, 0.0f, 1.0f, 0.0f), pulse(0.0f, 18.0f, sampleRate),
      dropOutBell(-5.0f, 400.0f, 0.9f, sampleRate), fadeLength(fadeTime * sampleRate),
      fadeStep(1.0f / std::floor(fadeTime * sampleRate)), bufferSize(static_cast<unsigned>(tape.getBufferSize())) {}

void SpaceEcho::setBass(float x, bool immediate) {
    toneStack.setBass(delaylevel::knob(x), immediate);
}

void SpaceEcho::setTreble(float x, bool immediate) {
    toneStack.setTreble(delaylevel::knob(x), immediate);
}

void SpaceEcho::resetColour() {
    toneStack.reset();
    dropOutBell.reset();
}

void SpaceEcho::process(const float* in, float* out) {
    const int count = std::max(blockSize, 0);
    const Block b = beginBlock();
    for (int i = 0; i < count; ++i) {
        work[static_cast<std::size_t>(i)] = in[i] * inputGain;
    }
    float heads[kHeads] = {};
    for (int i = 0; i < count; ++i) {
        float sum = 0.0f;
        const float g = tapeStep(b.record, work[static_cast<std::size_t>(i)], b.wow, heads, sum);
        const float y = sum * g;
        // The drop-out colour: the bell's share of the echo is bell x envelope x wow and flutter,
        // the echo's own 1 - envelope x wow and flutter. The bell's product is rounded in this
        // block's own order (bell x envelope, then x wow and flutter), not as one share
        // o = envelope x wow and flutter taken first and then times the bell: that is the stereo
        // form's colouring, which takes o once for both its sides. The mono block keeps its own
        // steps; the two orders differ only in the last bit of a sample.
        const float e = dropOutEnvelope();
        float bell = y;
        dropOutBell.process(&bell, &bell + 1, &bell);
        wetBuffer[static_cast<std::size_t>(i)] = bell * e * b.wow + (1.0f - e * b.wow) * y;
    }
    toneStack.process(wetBuffer.data(), wetBuffer.data());
    for (int i = 0; i < count; ++i) {
        out[i] = (b.wet * wetBuffer[static_cast<std::size_t>(i)] + b.dry * work[static_cast<std::size_t>(i)]) /
                 inputGain;
    }
}
