// The ChorusCE3 algorithm's stand-in, written by hand because its unit writes the stereo routing
// straight into the public `stereo` flag (the pedal has no setter for it).
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "amp/SetterLog.h"

// The ChorusCE3 algorithm's stand-in until its DSP body is written: its setters store what
// they receive (read back through the getters and the setter log) and process passes the
// audio through. Called on the thread that owns the unit that owns it.
class ChorusCE3 : public amp::SetterLog {
public:
    ChorusCE3(int blockSize, float sampleRate)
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

    // Stereo output routing (true) or mono (false); read at the start of every block, with no
    // smoothing. Written by the unit on the thread that owns it.
    bool stereo = false;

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
};
