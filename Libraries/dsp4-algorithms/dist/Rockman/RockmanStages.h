#pragma once

#include <vector>

#include "dsp4-math/BbdDelay.h"
#include "dsp4-math/EnvelopeGate.h"
#include "dsp4-math/FirstOrderShelf.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SVStep.h"
#include "dsp4-math/UpDownSampler.h"

// The clipper, chorus and echo of Rockman, at the sample rate unless stated. One owner thread;
// nothing allocates after construction.

// The edge and distortion voicings' clipper: a 1 kHz low-pass with a zero and two shelves ahead, x
// 158.49, then at five times the rate a rail knee (5.14 above, -4.16 below) and a diode knee (1.76
// above, -1.59 below), each quadratic over 0.2 and 0.3; then three shelves undo the pre-emphasis and
// x 0.004467.
class RockmanClipper {
public:
    RockmanClipper(int blockSize, float sampleRate);
    void process(float* buffer, int count);

private:
    OnePoleLpfWithZero preLowPass;
    FirstOrderShelf preShelf1;
    FirstOrderShelf preShelf2;
    UpDownSampler oversampler;
    std::vector<float> oversampled;
    FirstOrderShelf postShelf1;
    FirstOrderShelf postShelf2;
    FirstOrderShelf postShelf3;
};

// The bucket-brigade stereo chorus: a 1024-stage line whose clock a 0.526 Hz triangle sweeps between
// about 23.1 and 29.3 kHz, between two 7857 Hz low-passes, mixed with the dry signal differently on
// each side.
class RockmanChorus {
public:
    RockmanChorus(int blockSize, float sampleRate);
    void process(const float* in, float* left, float* right, int count);

private:
    LfoTriangle lfo;
    BbdDelay bbd;
    SVLpf preLowPass;
    SVLpf postLowPass;
};

// The stereo multi-tap echo: a gated input into a 200 ms line read at six taps (31.4 to 158 ms), a
// second 50 ms line fed by the last tap that feeds both lines back, and a filtered mix of taps on each
// side.
class RockmanEcho {
public:
    RockmanEcho(int blockSize, float sampleRate);
    void process(const float* in, float* left, float* right, int count);

private:
    struct OutputFilter {
        OutputFilter(int blockSize, float sampleRate);
        // One sample, the two state-variable low-passes on the owner's local copies of them.
        float process(float x, SVStep& first, SVStep& second) {
            return highPass.process(second(first(lowPassWithZero.process(x))));
        }

        OnePoleLpfWithZero lowPassWithZero;
        SVLpf lowPass1;
        SVLpf lowPass2;
        OnePoleHpf highPass;
    };

    float sampleRate;
    EnvelopeGate gate;
    OnePoleLpfWithZero inputLowPassWithZero;
    SVLpf inputLowPass1;
    SVLpf inputLowPass2;
    FractionalDelay line1;
    FractionalDelay line2;
    OnePoleHpf feedbackHighPass;
    OutputFilter leftFilter;
    OutputFilter rightFilter;
    float feedback1 = 0.0f;
    float feedback2 = 0.0f;
};
