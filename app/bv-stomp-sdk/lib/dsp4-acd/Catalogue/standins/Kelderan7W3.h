#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "amp/Kelderan7W3/Kelderan7W3Setters.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVLowShelf.h"

// A stage of the Kelderan7W3 stand-in whose DSP is still to come: it leaves the block as it is.
class Kelderan7W3PassStage {
public:
    void process(float* buffer, int count) {
        static_cast<void>(buffer);
        static_cast<void>(count);
    }
};

// The preamp stage (with the tone stack "volume" and "tone" set) and the power-amp stage (with
// the tremolo "speed" and "intensity" set), both stand-ins so far.
class Kelderan7W3Preamp : public Kelderan7W3PassStage {};
class Kelderan7W3PowerAmp : public Kelderan7W3PassStage {};

// Stand-in of the Kelderan7W3 amp. Its units do not call one block routine: their block hook
// runs the stages below itself over the work buffer, in place. The two output filters are the
// real ones (3 dB bell at 14,520 Hz, Q 1; -0.75 dB low shelf at 90 Hz, Q 0.707); the preamp and
// power-amp stages pass the audio through until their DSP is written. Called on the thread that
// owns the unit that owns it.
class Kelderan7W3 : public Kelderan7W3Setters {
public:
    Kelderan7W3(int blockSize, float sampleRate)
        : Kelderan7W3Setters(blockSize, sampleRate), work(static_cast<std::size_t>(std::max(blockSize, 0))),
          bell(3.0f, 14520.0f, 1.0f, sampleRate), lowShelf(-0.75f, 90.0f, 0.707f, sampleRate) {}

    // blockSize samples, zeroed when built.
    float* getWorkBuffer() { return work.data(); }
    Kelderan7W3Preamp& getPreamp() { return preamp; }
    Kelderan7W3PowerAmp& getPowerAmp() { return powerAmp; }
    SVBell& getBell() { return bell; }
    SVLowShelf& getLowShelf() { return lowShelf; }

private:
    std::vector<float> work;
    Kelderan7W3Preamp preamp;
    Kelderan7W3PowerAmp powerAmp;
    SVBell bell;
    SVLowShelf lowShelf;
};
