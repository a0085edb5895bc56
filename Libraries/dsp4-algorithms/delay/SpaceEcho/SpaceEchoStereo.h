#pragma once

#include <vector>

#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"

#include "delay/SpaceEcho/SpaceEchoToneStack.h"
#include "delay/SpaceEcho/SpaceEchoTransport.h"

// The Space Echo in stereo: the same tape fed with the mono input, each head placed between left
// (pan 0) and right (pan 1) by its own pan (not limited, a NaN is 0; gliding over 3.2 ms once per
// block), a tone stack and a drop-out bell a side. Its unit folds each block to mono into the
// input buffer.
//
// The tape (1.5 s) is allocated by the constructor, on the owning unit's worker thread; process
// runs on one owner thread and allocates, locks and logs nothing (the mode and sustain setters
// log what they set).
class SpaceEchoStereo {
public:
    static constexpr std::size_t kClearChunk = 1024;

    SpaceEchoStereo(int blockSize, float sampleRate);

    void setBass(float x, bool immediate);
    void setTreble(float x, bool immediate);
    void setBypassed(bool bypassed) { transport.setBypassed(bypassed); }
    // Held to 30 ms..1.5 s; a NaN is the shortest.
    void setDelayTime(float seconds, bool immediate) { transport.setDelayTime(seconds, immediate); }
    void setDelayTimeSeamless(float seconds) { transport.setDelayTimeSeamless(seconds); }
    void setMix(float x, bool immediate) { transport.setMix(x, immediate); }
    void setMode(int mode) { transport.setMode(mode); }
    void setNoiseLevel(float x, bool immediate) { transport.setNoiseLevel(x, immediate); }
    void setRecordLevel(float x, bool immediate) { transport.setRecordLevel(x, immediate); }
    void setSustain(float x, bool immediate) { transport.setSustain(x, immediate); }
    void setWowFlutter(float x, bool immediate) { transport.setWowFlutter(x, immediate); }
    void setPanHead1(float x, bool immediate);
    void setPanHead2(float x, bool immediate);
    void setPanHead3(float x, bool immediate);

    float* getInputBuffer() { return input.data(); }
    // One block of blockSize samples from `in` to `outL` and `outR` (either may be `in`).
    void process(const float* in, float* outL, float* outR);

    const SpaceEchoTransport& getTransport() const { return transport; }

private:
    void setPan(int head, float x, bool immediate);

    int blockSize;
    std::vector<float> input;
    std::vector<float> work;
    std::vector<float> wetLeft;
    std::vector<float> wetRight;
    SpaceEchoTransport transport;
    SmoothedValue pans[SpaceEchoTransport::kHeads];
    SpaceEchoToneStack toneLeft;
    SpaceEchoToneStack toneRight;
    SVBell dropOutLeft;
    SVBell dropOutRight;
};
