#include "delay/HoldDelay/HoldDelayChannel.h"

HoldDelayChannel::HoldDelayChannel(int blockSize, float sampleRate)
    : line(blockSize, sampleRate, static_cast<int>(2.0f * sampleRate), 0.5f, 0.1f, 0.02f, 0.1f, 10.0f),
      lowPass(0.0f, 20000.0f, 0.5f, sampleRate) {
    line.setModDepth(0.0f);
    line.setModRateHz(0.0f);
}
