#pragma once

#include <vector>

#include "amp/common/BV59DorrickPreamp.h"
#include "amp/common/MarshallPlexiPowerAmp.h"
#include "dsp4-math/BqLowShelfDouble.h"
#include "dsp4-math/BqPeak2Double.h"

// The fixed output voicing of the custom '59 head: a -1.5 dB low shelf at 29 Hz (Q 1), six peaks
// (+6 dB at 122 Hz, +1 dB at 164 and 190 Hz, +0.9 dB at 630 Hz, +2.4 dB at 2500 Hz and +11.5 dB at
// 16.5 kHz) in double precision on float samples, then -0.2 dB. Audio thread of the owning amp.
class BVCust59DorrickOutputEq {
public:
    BVCust59DorrickOutputEq(int blockSize, float sampleRate);

    // count samples, at most the block size; destination may be source.
    void process(const float* source, float* destination, int count);

private:
    int blockSize_;
    float gain_;
    BqLowShelfDouble lowShelf_;
    BqPeak2Double peak122_;
    BqPeak2Double peak164_;
    BqPeak2Double peak190_;
    BqPeak2Double peak630_;
    BqPeak2Double peak2500_;
    BqPeak2Double peak16500_;
    std::vector<float> work_;
};

// The custom version of the two-channel '59 tweed head, in mono: the BV59Dorrick preamp unchanged
// (both input triodes, the channel volumes, the driver, the treble-middle-bass network), +14.2 dB
// into the MarshallPlexi push-pull power amp with its presence, the output voicing and
// 10^0.25 x 0.01740558, the same block on both outputs. It has no power-supply sag and adds no
// inversion of its own. Every setter glides, whatever its immediate flag, so a control glides to
// its first value too. The channel volumes start at 0 and the presence at 0 on its way to 0.5: a
// new amp is silent until its volumes are set.
//
// Setters on the unit's control path, serialised with process() on its audio thread; everything is
// allocated at construction.
class BVCust59Dorrick {
public:
    BVCust59Dorrick(int blockSize, float sampleRate);

    void setBass(const float& value, bool /*immediate*/) { preamp_.setBass(value, false); }
    void setBrightVolume(const float& value, bool /*immediate*/) { preamp_.setBrightVolume(value, false); }
    void setMiddle(const float& value, bool /*immediate*/) { preamp_.setMiddle(value, false); }
    void setNormalVolume(const float& value, bool /*immediate*/) { preamp_.setNormalVolume(value, false); }
    void setTreble(const float& value, bool /*immediate*/) { preamp_.setTreble(value, false); }
    // Knob 0..1 (the power amp clamps it and reads NaN as 0).
    void setPresence(const float& value, bool /*immediate*/) { powerAmp_.setPresence(value, false); }

    // One block of the constructed size; the outputs are written last, so they may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    static constexpr float kDrive = 5.1286138f;        // 10^0.71
    static constexpr float kOutputGain = 0.030951989f; // 10^0.25 x 0.01740558248671903

private:
    int blockSize_;
    BV59DorrickPreamp preamp_;
    MarshallPlexiPowerAmp powerAmp_;
    BVCust59DorrickOutputEq outputEq_;
    std::vector<float> preampOut_;
    std::vector<float> mono_;
    std::vector<float> out_;
};
