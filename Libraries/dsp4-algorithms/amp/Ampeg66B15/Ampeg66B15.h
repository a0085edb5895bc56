#pragma once

#include <string>
#include <vector>

#include "amp/common/AmpPowerSupplies.h"
#include "amp/common/PushbuttonFilter.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/CubicSplineDistortionMinMax.h"
#include "dsp4-math/BqPeakProportionalQ.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// The input-jack choice of the Ampeg66B15: "guitar" pads the input by 0.707, "bass" leaves it.
class Ampeg66B15InputJackPushbuttonFilter : public PushbuttonFilter {
public:
    Ampeg66B15InputJackPushbuttonFilter(int blockSize, float sampleRate);

private:
    class Pad : public IFilter {
    public:
        explicit Pad(int blockSize) : blockSize_(blockSize) {}
        void process(float* block) override {
            for (int i = 0; i < blockSize_; ++i) {
                block[i] *= 0.707f;
            }
        }

    private:
        int blockSize_;
    };
    Pad pad_;
};

// The Ampeg66B15 preamp: an inverting gain of up to 26.3 (the "t10" volume, never below 0.01, gliding at
// the base rate) into a curve stage at three times the base rate (its rest output taken off), x 10^-0.14,
// a 10 Hz high-pass and a 7.5 kHz low-pass. In place on blockSize samples.
class Ampeg66B15Preamp {
public:
    // `tag` names the gain setter's log record (the KV form's own class name).
    Ampeg66B15Preamp(int blockSize, float sampleRate, const char* tag);
    void setGain(float position, bool immediate);
    void process(float* block);
    void reset();

private:
    int blockSize_;
    const char* tag_;
    UpDownSampler sampler_;
    SmoothedValue gain_;
    StandardTaper gainTaper_;
    OnePoleLag dcBlock_;
    CubicSplineDistortionMinMax stage_;
    OnePoleLpf lowPass_;
    std::vector<float> work_;
};

// The Ampeg66B15 tone: the bass/treble tone table (the middle control of the table left at 0.5) and a
// separate middle peak at 300 Hz (-12 .. +12 dB, its gain stepped once per block). In place.
class Ampeg66B15Tone {
public:
    Ampeg66B15Tone(int blockSize, float sampleRate);
    void setBass(float value, bool immediate);
    void setMid(float value, bool immediate);
    void setTreb(float value, bool immediate);
    void process(float* block);
    void reset();

private:
    int blockSize_;
    ThreeDli tone_;
    BqPeakProportionalQ mid_;
    SmoothedValue midGain_;
};

// The Ampeg66B15 push-pull power amp at three times the base rate: the two halves driven by -10^1.1 and
// 10^1.105 through mirrored curve stages that cancel at rest, summed. In place.
class Ampeg66B15PowerAmp {
public:
    Ampeg66B15PowerAmp(int blockSize, float sampleRate);
    void process(float* block);
    void reset();

private:
    int blockSize_;
    UpDownSampler sampler_;
    CubicSplineDistortionMinMax tubeA_;
    CubicSplineDistortionMinMax tubeB_;
    std::vector<float> a_;
    std::vector<float> b_;
};

// The Ampeg66B15 amp family's signal path, shared by Ampeg66B15 and Ampeg66B15KVACD: the input jack,
// an inverting preamp gain of up to 26.3 (the "t10" volume, never below 0.01) into a curve stage at
// three times the base rate, a 10 Hz high-pass and a 7.5 kHz low-pass, the bass/treble tone table with
// a separate middle peak (-12 .. +12 dB at 300 Hz), and a push-pull pair of curve stages at three times
// the base rate, mirrored so that they cancel at rest. Mono on the inputs' mean; both outputs equal.
// Each model's power supply keeps its sag setting but its gain does not reach the signal.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction. A NaN knob is ignored, or taken as 0 by the tone table.
class Ampeg66B15Core : public StandardAmpAlgorithmInterface {
public:
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;

    void process(const float* inL, const float* inR, float* outL, float* outR);
    // The same path from one input into one output, without the inputs' mean, the output scaling and the
    // second output: the power amp's sum as it leaves the tubes. out may be in.
    void processMono(const float* in, float* out);

    // Ahead of the power amp: x 10^-0.6, then x 10^-0.4875.
    static constexpr float kPreToPowerAmp1 = 0.25118864f; // 10^-0.6
    static constexpr float kPreToPowerAmp2 = 0.32546178f; // 10^-0.4875

protected:
    // The output is scaled by outputScale, then by outputScale2.
    Ampeg66B15Core(int blockSize, float sampleRate, float sysFloatToVolts, const char* tag, const char* preampTag,
                   float outputScale, float outputScale2 = 1.0f);
    void setPreampGain(float position, bool immediate);
    // `source` is the calling model's file and `line` the fixed line, which the warning for an
    // unknown jack names.
    void selectInputJack(const std::string& jack, const char* source, int line);
    void resetCore();

    const char* tag_;

private:
    // Steps from the input jack to the power amp on work_, which holds the block in volts.
    void runChain();

    int blockSize_;
    float sysFloatToVolts_;
    float outputScale_;
    float outputScale2_;
    Ampeg66B15InputJackPushbuttonFilter inputJack_;
    Ampeg66B15Preamp preamp_;
    Ampeg66B15Tone tone_;
    Ampeg66B15PowerAmp powerAmp_;
    std::vector<float> work_;
};

// The Ampeg66B15 (1966 B-15) of the plain and cabinet units: its volume through its own setVolume; the
// interface's gain slot keeps its default body.
class Ampeg66B15 : public Ampeg66B15Core {
public:
    Ampeg66B15(int blockSize, float sampleRate, float sysFloatToVolts);

    void setVolume(float value, bool immediate);
    // "guitar" or "bass"; any other text is logged as a warning and taken as "bass".
    void setInputJack(const std::string& jack);
    void setDevSag(int setting);

    // The unknown-jack warning names a fixed line, the one this record has always carried, so
    // that it stays the same whatever is edited above it in the file.
    static constexpr int kInvalidJackLine = 80;

private:
    Ampeg66B15PowerSupply supply_;
};
