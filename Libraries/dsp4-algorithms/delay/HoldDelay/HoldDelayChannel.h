#pragma once

#include <cmath>

#include "dsp4-math/SVLpf.h"
#include "dsp4-math/XFadeDelay.h"

// One channel of the hold delays: what enters the line (input plus feedback of the last line
// output) passes a state-variable low-pass and, in quality mode, a 12-bit quantiser; the line is
// an XFadeDelay of up to 2 s with 0.5 s cross-fades, a 0.1 s glide and no modulation.
class HoldDelayChannel {
public:
    HoldDelayChannel(int blockSize, float sampleRate);

    // One sample: returns the line's output.
    float process(float x, float feedback, bool quality) {
        const float v = feedback * lastOutput + x;
        float u = 0.0f;
        lowPass.process(&v, &v + 1, &u);
        if (quality) {
            u = std::floor(kQuantScale * u) / kQuantScale;
        }
        line.setFeedback(feedback);
        lastOutput = line.process(u);
        return lastOutput;
    }

    void setCutoff(float hz) { lowPass.setFreq(hz); }
    void setDelay(float samples, bool immediate) { line.setDelay(samples, immediate); }
    void setGlide(bool glide) { line.setGlide(glide); }
    void setHold(int hold) { line.setHold(hold); }
    const XFadeDelay& getLine() const { return line; }

    // fastPow2(11.999971): 4096 steps a unit.
    static constexpr float kQuantScale = 4095.96875f;

private:
    float lastOutput = 0.0f;
    XFadeDelay line;
    SVLpf lowPass;
};
