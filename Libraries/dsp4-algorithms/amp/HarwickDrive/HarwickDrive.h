#pragma once

#include <vector>

// The Harwick Drive amp: its controls are published and stored by its units but change nothing;
// every setter is empty and a block passes through as the inputs' average on both outputs.
// Called on the thread that owns the unit that owns it.
class HarwickDrive {
public:
    // A block size below 1 makes process a no-op.
    HarwickDrive(int blockSize, float sampleRate);

    void setGain(float, bool) {}
    void setTreble(float, bool) {}
    void setMiddle(float, bool) {}
    void setBass(float, bool) {}
    void setLeadGain(float, bool) {}
    void setLeadMaster(float, bool) {}
    void setMaster(float, bool) {}
    void setPresence(float, bool) {}
    void setEq(bool) {}
    void setBright(bool) {}
    void setMidSwitch(bool) {}
    void setDeep(bool) {}
    void setTonestackBypass(bool) {}
    void setLeadSwitch(bool) {}

    // One block: (inL + inR) / 2 to outL and outR. Every input sample is read before an output
    // sample is written, so the inputs and outputs may be the same arrays.
    void process(const float* inL, const float* inR, float* outL, float* outR);

private:
    int blockSize;
    [[maybe_unused]] float sampleRate; // kept as built; nothing here depends on it
    std::vector<float> mix;    // blockSize samples, zero when built
    std::vector<float> output; // blockSize samples, zero when built
};
