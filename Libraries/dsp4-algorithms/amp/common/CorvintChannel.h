#pragma once

#include <vector>

#include "amp/common/CorvintPowerAmp.h"
#include "amp/common/CorvintPreamps.h"

// One Corvint channel in mono: the two inputs' mean through the channel preamp, the shared power amp
// (its speaker-impedance curve off) and the channel's output gain, written to both outputs. The
// seven knobs (0..1, held by the stages) are forwarded unchanged after a log line under the class's
// tag; immediate makes them jump, otherwise they glide for about 3.2 ms. The knobs keep the
// stages' construction settings until the owning unit first sets them.
//
// Setters and process on the owning unit's thread, serialised; everything is allocated at
// construction, and process allocates, locks and logs nothing.
template <typename Preamp> class CorvintChannel {
public:
    // One block of blockSize samples per buffer.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    void setGain(float value, bool immediate);
    void setLow(float value, bool immediate);
    void setMid(float value, bool immediate);
    void setHigh(float value, bool immediate);
    void setVolume(float value, bool immediate);
    void setPresence(float value, bool immediate);
    void setResonance(float value, bool immediate);
    // The preamp and the power amp; the Volume pot starts again from 0, every knob keeps its target.
    void reset();

    float outputGain() const { return outputGain_; }

protected:
    CorvintChannel(int blockSize, float sampleRate, const char* tag, float outputGain);

private:
    void resetStages();

    const char* tag_;
    int blockSize_;
    float outputGain_;
    std::vector<float> buffer_;
    Preamp preamp_;
    CorvintPowerAmp powerAmp_;
};

extern template class CorvintChannel<CorvintBluePreamp>;
extern template class CorvintChannel<CorvintGreenPreamp>;
extern template class CorvintChannel<CorvintRedPreamp>;
