#pragma once

#include <vector>

#include "dist/RackPreamp/RackPreampStages.h"
#include "dsp4-math/UpDownSampler.h"

// The RackPreamp solid-state preamp: a 20 Hz high-pass and the input gain ("pre"), then at four times
// the sample rate an inverting op-amp stage whose feedback pot follows "level", an 18 kHz low-pass and
// two rail curves (the second driven 10.1 dB harder), each inverting with asymmetric rails of about
// +13.03 and -11.81; then the output attenuator ("post", -26.5 to 0 dB). Both outputs carry the result
// of the mono sum of the inputs.
//
// Silent until the controls are first set (every control value starts at 0 and glides in block steps).
// A setter holds the knob to 0..1 and hands it to its taper. A NaN passes the hold and goes on: the
// taper's lookup reads it at position 0, so a NaN knob sets what 0 sets and no smoother sees a NaN.
//
// One owner thread; process allocates nothing. A call handles one block of the construction size.
class RackPreamp {
public:
    RackPreamp(int blockSize, float sampleRate);

    void setPre(float knob, bool immediate);
    void setLevel(float knob, bool immediate);
    void setPost(float knob, bool immediate);

    // One block; both outputs receive the same signal. An output may be its own input.
    void process(float* inL, float* inR, float* outL, float* outR);
    // The same chain on one channel.
    void process(const float* in, float* out);

    // The oversampler around the drive stage and the clipper, as built.
    UpDownSampler& getOversampler() { return oversampler; }

private:
    int blockSize;
    float sampleRate;
    std::vector<float> monoBuffer;
    int factor;
    int oversampledLength;
    float oversampledRate;
    UpDownSampler oversampler;
    std::vector<float> workBuffer;
    std::vector<float> oversampledBuffer;
    RackPreampInputStage inputStage;
    RackPreampDriveStage driveStage;
    RackPreampClipper clipper;
    RackPreampOutputStage outputStage;
};
