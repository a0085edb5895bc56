#include "modulation/Flanger/FlangerTriangle.h"

// Both sweeps stay centred on 4.4 ms; the amplitude and the right phase are set again before
// every block.
FlangerTriangle::FlangerTriangle(int blockSize, float sampleRate)
    : FlangerBase(blockSize, sampleRate), left(0.25f, 0.0f, sampleRate, 4.2f, kCentreDelayMs),
      right(0.25f, 90.0f, sampleRate, 4.2f, kCentreDelayMs) {
    setOscillators(&left, &right);
}
