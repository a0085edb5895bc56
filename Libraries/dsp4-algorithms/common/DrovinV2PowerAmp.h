#pragma once

#include <vector>

#include "common/TubeStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// The push-pull power amp of the bass amps, at three times the base rate: a master volume
// ("t30" taper, stepped once per block), repetition upsampling, two halves driven in opposite
// phase through an input and an output tube stage each (every stage followed by its own
// anti-aliasing cascade), the output transformer (B - A) * 0.944 / 2, decimation by 3 and a 5 Hz
// DC blocker. At rest the halves cancel, so silence in gives silence out once the blocker has
// settled. The bias knob moves the output stages' grid voltage from -50 V through -43.2876 V
// to -40 V.
//
// Audio thread of the owning amp; every buffer is sized at construction and process() allocates
// nothing. reset() leaves the tube stages' coupling states as they are.
class DrovinV2PowerAmp {
public:
    // logTag: the category of the master-volume records ("DrovinV2PowerAmp" unless a form of its own
    // names itself).
    DrovinV2PowerAmp(int blockSize, float sampleRate, const char* logTag = "DrovinV2PowerAmp");

    // blockSize samples, in place.
    void process(float* block);

    void setMasterVolume(float knob, bool immediate);
    void setBias(float knob);
    void reset();

    static constexpr int kOversampling = 3;

private:
    const char* logTag_;
    int blockSize_;
    OnePoleLag dcBlocker_;
    SymmetricTubeStage inputStageA_;
    SymmetricTubeStage inputStageB_;
    SymmetricTubeStage outputStageA_;
    SymmetricTubeStage outputStageB_;
    UpDownSampler::UpSampleFilter36 antiAlias_[4];
    std::vector<float> halfA_;
    std::vector<float> halfB_;
    SmoothedValue masterGain_;
    StandardTaper masterTaper_;
};

// The DrovinV2KV bass amp's power amp: the same amp, its records under "DrovinV2KVPowerAmp".
class DrovinV2KVPowerAmp : public DrovinV2PowerAmp {
public:
    DrovinV2KVPowerAmp(int blockSize, float sampleRate)
        : DrovinV2PowerAmp(blockSize, sampleRate, "DrovinV2KVPowerAmp") {}
};

// The power stages of the amps that fix the master volume at construction (set at once).
class GK800RBKVPowerAmp : public DrovinV2PowerAmp {
public:
    GK800RBKVPowerAmp(int blockSize, float sampleRate) : DrovinV2PowerAmp(blockSize, sampleRate) {
        setMasterVolume(0.6666667f, true);
    }
};

class StudioTubePreampPowerAmp : public DrovinV2PowerAmp {
public:
    StudioTubePreampPowerAmp(int blockSize, float sampleRate) : DrovinV2PowerAmp(blockSize, sampleRate) {
        setMasterVolume(1.0f, true);
    }
};
