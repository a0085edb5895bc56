// The VibratoVB2 algorithm's stand-in, written by hand because it also takes the unit's bypass:
// the algorithm runs its own dry/wet fade and rise envelope from that flag.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "amp/SetterLog.h"

// The VibratoVB2 algorithm's stand-in until its DSP body is written: its setters store what
// they receive (read back through the getters and the setter log) and process passes the
// audio through. Called on the thread that owns the unit that owns it.
class VibratoVB2 : public amp::SetterLog {
public:
    VibratoVB2(int blockSize, float sampleRate)
        : blockSize(blockSize), sampleRate(sampleRate) {}

    void setDepth(float value, bool immediate) {
        depth = value;
        depthImmediate = immediate;
        record("setDepth", value, flagOf(immediate));
    }
    float getDepth() const { return depth; }
    bool getDepthImmediate() const { return depthImmediate; }
    void setRate(float value, bool immediate) {
        rate = value;
        rateImmediate = immediate;
        record("setRate", value, flagOf(immediate));
    }
    float getRate() const { return rate; }
    bool getRateImmediate() const { return rateImmediate; }
    void setRiseTime(float value, bool immediate) {
        riseTime = value;
        riseTimeImmediate = immediate;
        record("setRiseTime", value, flagOf(immediate));
    }
    float getRiseTime() const { return riseTime; }
    bool getRiseTimeImmediate() const { return riseTimeImmediate; }

    // Called by the unit before its base bypass operation, so the fade starts on the same block.
    void setBypass(bool value) {
        bypassed = value;
        record("setBypass", value, amp::SetterFlag::none);
    }
    bool getBypass() const { return bypassed; }

    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }

    // One block of blockSize samples per buffer.
    void process(float* inL, float* inR, float* outL, float* outR) {
        if (blockSize <= 0) {
            return;
        }
        if (inL != outL) {
            std::copy(inL, inL + blockSize, outL);
        }
        if (inR != outR) {
            std::copy(inR, inR + blockSize, outR);
        }
    }

private:
    int blockSize;
    float sampleRate;
    float depth{0.0f};
    bool depthImmediate = false;
    float rate{0.0f};
    bool rateImmediate = false;
    float riseTime{0.0f};
    bool riseTimeImmediate = false;
    bool bypassed = false;
};
