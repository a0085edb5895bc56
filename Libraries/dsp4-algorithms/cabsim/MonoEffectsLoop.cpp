/*
 * Passes each input block to the send and mixes the return into the output by a cross-fade that
 * the connect setters steer.
 */
#include "cabsim/MonoEffectsLoop.h"

#include <cmath>

#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr const char* kTag = "MonoEffectsLoop";
constexpr float kCrossfadeTimeConstantSec = 0.001f;
} // namespace

// The smoother is given the block rate because process steps it once a block: 44100 Hz with 64
// samples gives about 689 steps a second. A return level of -20 dB becomes a gain of 0.1.
MonoEffectsLoop::MonoEffectsLoop(int blockSize, float sampleRate, float returnLevelDb)
    : crossfade(0.0f, TimeConstantSec{kCrossfadeTimeConstantSec}, sampleRate / static_cast<float>(blockSize)),
      blockSize(blockSize), returnGain(std::pow(10.0f, returnLevelDb / 20.0f)) {}

void MonoEffectsLoop::process(const float* input, float* output, float* send, const float* returnBuffer) {
    const float a = crossfade.process();
    for (int i = 0; i < blockSize; ++i) {
        const float x = input[i]; // read first: output may be the input buffer
        send[i] = x;
        // The weights add up to 1, but the return gain scales only the return's part, so a
        // disconnected loop gives the input unchanged.
        output[i] = a * returnGain * returnBuffer[i] + (1.0f - a) * x;
    }
}

void MonoEffectsLoop::initReturnConnected(bool connected) {
    vlx::VelmarLogger::log(kTag, "initReturnConnected = %d", connected ? 1 : 0);
    returnConnected = connected;
    crossfade.setImmediate(connected ? 1.0f : 0.0f);
}

void MonoEffectsLoop::setReturnConnected(bool connected) {
    vlx::VelmarLogger::log(kTag, "setReturnConnected = %d", connected ? 1 : 0);
    returnConnected = connected;
    crossfade.setTarget(connected ? 1.0f : 0.0f);
}
