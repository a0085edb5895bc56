#pragma once

#include "dsp4-math/BbdDelay.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

#include "delay/MemoryMan/MemoryManBandPass.h"

// The controls the Memory Man forms share, each gliding over 0.1 s, advanced once per block:
// blend, level ("t20"), feedback ("t20"), the sweep rate (0.75 Hz, 4.4 Hz with ChrVib), depth
// ("t30") and the line's hiss. The knob values are held to 0..1 (a NaN is 0).
class MemoryManControls {
public:
    struct Block {
        float blend, inputGain, feedback, rateHz, depth, noise;
    };

    MemoryManControls(int blockSize, float sampleRate);

    void setBlend(float x, bool immediate);
    void setChrVib(bool on, bool immediate);
    void setDepth(float x, bool immediate);
    void setFeedback(float x, bool immediate);
    void setLevel(float x, bool immediate);
    void setNoiseLvl(float x, bool immediate);

    Block step();

    float getLfoRateTarget() const { return lfoRate.getTarget(); }
    float getLevelTarget() const { return level.getTarget(); }

private:
    SmoothedValue blend;
    SmoothedValue level;
    SmoothedValue feedback;
    SmoothedValue lfoRate;
    SmoothedValue depth;
    SmoothedValue noise;
    StandardTaper levelTaper;
    StandardTaper feedbackTaper;
    StandardTaper depthTaper;
};

// One channel of the Memory Man: the input conditioner and compressor, the band-passes on either
// side of the 16384-stage line (delay 8192/clock, 30 ms to 1 s, its clock gliding once per block
// and swept by a triangle), the expander and the darkened feedback loop. One owner thread;
// nothing here allocates.
class MemoryManChannel {
public:
    static constexpr float kMinDelaySec = 0.03f;
    static constexpr float kMaxDelaySec = 1.0f;
    static constexpr int kStages = 16384;

    MemoryManChannel(int blockSize, float sampleRate);

    // A NaN is the shortest time.
    void setDelayTime(float seconds, bool immediate);
    // Once per block, before its samples.
    void startBlock(const MemoryManControls::Block& controls);
    // One sample; the wet path into and out of the line is scaled by g (1 while running).
    float process(float x, const MemoryManControls::Block& controls, float g);
    // Empties the line and the loop.
    void clear();

    float getClockTarget() const { return clock.getTarget(); }
    float getLineClockRate() const { return line.getClockRate(); }

private:
    float lastFeedback = 0.0f;
    float lastCompressed = 0.0f;
    SmoothedValue clock;
    OnePoleLpf inputLowPass;
    OnePoleLag inputLag;
    OnePoleLpf compressorEnvelope;
    BbdBandFilter inputBandPass;
    LfoTriangle lfo;
    BbdDelay line;
    BbdBandFilter outputBandPass;
    OnePoleLag outputLag;
    OnePoleLpf expanderEnvelope;
    OnePoleLpf feedbackLowPass;
};
