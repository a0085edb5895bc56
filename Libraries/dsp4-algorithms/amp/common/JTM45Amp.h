#pragma once

#include <type_traits>
#include <vector>

#include "amp/common/JTM45PowerAmp.h"
#include "amp/common/JTM45Stages.h"
#include "amp/common/JTM45TremoloStage.h"
#include "amp/common/JTM45VolumeNetwork.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SVHighShelf.h"

// The body of the two JTM45 amps, mono: the two inputs' mean through the preamp (input triode, the
// two-volume network, the tremolo in the combo, the driver, the tone stack, x 1.2), the power amp,
// a -2 dB shelf at 9.5 kHz, the output scale and a 5 Hz high-pass, written inverted to both outputs.
// The knobs are 0..1 (default 0.5); immediate jumps (and restarts the tone stack from silence),
// otherwise each stage glides as its own header says. Built at every knob 0.5 and presence 0.
//
// Setters and process on the owning unit's thread, serialised; everything is allocated at
// construction and process allocates, locks and logs nothing.
template <bool Tremolo> class JTM45Amp {
public:
    // One block of blockSize samples per buffer.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // One mono block, neither folded nor inverted.
    void processMono(const float* in, float* out);

    void setBrightVolume(float value, bool immediate) { volume_.setBrightVolume(value, immediate); }
    void setNormalVolume(float value, bool immediate) { volume_.setNormalVolume(value, immediate); }
    void setTreble(float value, bool immediate) { tonestack_.setTreble(value, immediate); }
    void setMiddle(float value, bool immediate) { tonestack_.setMiddle(value, immediate); }
    void setBass(float value, bool immediate) { tonestack_.setBass(value, immediate); }
    void setPresence(float value, bool immediate) { powerAmp_.setPresence(value, immediate); }

    const JTM45PowerAmp& powerAmp() const { return powerAmp_; }

protected:
    JTM45Amp(int blockSize, float sampleRate, float outputScale);

    JTM45TremoloStage& tremolo() { return tremolo_; }

private:
    // Steps up to the output scale, from `in` into the stage buffer.
    void run(const float* in);

    int blockSize_;
    float outputScale_;
    JTM45InputStage input_;
    JTM45VolumeNetwork volume_;
    JTM45TremoloStage tremolo_; // runs in the combo only
    JTM45DriverStage driver_;
    JTM45Tonestack tonestack_;
    std::conditional_t<Tremolo, JTM45TremComboPowerAmp, JTM45HeadPowerAmp> powerAmp_;
    SVHighShelf outputShelf_;
    OnePoleHpf outputHighPass_;
    std::vector<float> stage_;
    std::vector<float> fold_;
    std::vector<float> output_;
};

extern template class JTM45Amp<false>;
extern template class JTM45Amp<true>;
