/*
 * Builds the parts of one hold delay channel, returned by value for the caller to own.
 */
#include "delay/HoldDelay/HoldDelayChannel.h"

#include "dsp4-math/OnePoleMath.h"

namespace holddelay {

XFadeDelay makeLine(int blockSize, float sampleRate) {
    // The capacity is cut to whole samples: 96000 at 48 kHz.
    XFadeDelay line(blockSize, sampleRate, static_cast<int>(2.0f * sampleRate), 0.5f, 0.1f, 0.02f, 0.1f, 10.0f);
    line.setModDepth(0.0f);
    line.setModRateHz(0.0f);
    return line;
}

SVLpf makeLowPass(float sampleRate) {
    return SVLpf(0.0f, 20000.0f, 0.5f, sampleRate);
}

float quantScale() {
    return fastPow2(11.999971f);
}

} // namespace holddelay
