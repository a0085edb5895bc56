#pragma once

#include <memory>

#include "amp/common/SablinReverb65Stages.h"

// The SablinReverb68Custom channel with its spring reverb and lamp vibrato: three curve stages around its
// tone stack, the reverb's return added after the second, the vibrato after the third, then the shared
// power amp and output compressor, inverted. The reverb runs on the convolver the unit lends, which may
// be empty (always, in this program): the return is then silent and the channel plays dry. Mono on the
// inputs' mean; both outputs equal.
class SablinReverb68CustomBVS {
public:
    SablinReverb68CustomBVS(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver)
        : channel_(blockSize, sampleRate, 57.0f, -0.02014635f, std::move(convolver)) {}

    void setVolume(float value, bool immediate) { channel_.tonestack().setVolume(value, immediate); }
    void setBass(float value, bool immediate) { channel_.tonestack().setBass(value, immediate); }
    void setTreb(float value, bool immediate) { channel_.tonestack().setTreble(value, immediate); }
    void setReverb(float value, bool immediate) { channel_.core().reverb().setLevel(value, immediate); }
    void setReverbMute(bool mute, bool immediate) { channel_.core().reverb().setBypass(mute, immediate); }
    void setSpeed(float value, bool immediate) { channel_.core().vibrato().setSpeed(value, immediate); }
    void setIntensity(float value, bool immediate) { channel_.core().vibrato().setIntensity(value, immediate); }
    void setTremoloMute(bool mute, bool immediate) { channel_.core().vibrato().setMute(mute, immediate); }

    void process(const float* inL, const float* inR, float* outL, float* outR) {
        channel_.process(inL, inR, outL, outR);
    }

private:
    SablinReverb65DryChannel<SablinReverb65VibratoCore<SablinReverb68CustomTonestackNoBrightCap>> channel_;
};
