#pragma once

#include "dsp4-math/SmoothedValue.h"

// The KV amp units' mono effects loop: every block goes out on the send buffer, and the output
// cross-fades between the input and the return (scaled by the return gain) as the return is
// connected or disconnected. The cross-fade steps once per block with a 1 ms time constant.
// One owner thread; process allocates nothing.
class MonoEffectsLoop {
public:
    MonoEffectsLoop(int blockSize, float sampleRate, float returnLevelDb);

    // All four buffers hold one block; input and output may be the same buffer.
    void process(const float* input, float* output, float* send, const float* returnBuffer);

    void initReturnConnected(bool connected); // at once
    void setReturnConnected(bool connected);  // with the cross-fade
    bool getReturnConnected() const { return returnConnected; }

private:
    bool returnConnected = false;
    SmoothedValue crossfade; // 0 input only, 1 return only
    int blockSize;
    float returnGain;
};
