/*
 * Builds the reverb core from the caller's arguments, then applies the shared voicing.
 */
#include "reverb/NebulaReverb/NebulaTamed.h"

NebulaTamed::NebulaTamed(int blockSize, float sampleRate, float gain, float sizeFactor, int activeVoices,
                         int capacity)
    : sampleRate(sampleRate), blockSize(blockSize),
      core(blockSize, sampleRate, gain, sizeFactor, activeVoices, capacity) {
    // Runs in the body because the core must be fully built first.
    voiceNebulaCore(core);
}
