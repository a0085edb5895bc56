#pragma once

#include <vector>

#include "amp/SLO100/SLO100Stages.h"
#include "amp/common/PowerSupply2.h"
#include "dsp4-math/SVResponses.h"

// The optional voicing: +3.8 dB at 131 Hz, +5.68 dB above 2800 Hz, -1.1 dB at 4900 Hz, -0.2 dB at
// 345 Hz and a narrow +0.45 dB at 645 Hz. Off, its filters hold their states.
class SLO100VoicingEQ {
public:
    SLO100VoicingEQ(int blockSize, float sampleRate);
    void process(float* block);

private:
    int blockSize_;
    SVBell bell131_;
    SVHighShelf shelf2800_;
    SVBell bell4900_;
    SVBell bell345_;
    SVBell bell645_;
};

// The sag: second-generation, attack 32.5 ms, release 68.4 ms, threshold 46, ratio 20 in every setting.
class SLO100PowerSupply : public PowerSupply2 {
public:
    explicit SLO100PowerSupply(float sampleRate);
    // 0, 1 or 2 (clamped); the three settings are the same.
    void selectSetting(int setting);
};

// A British-American high-gain head in mono: the four-triode preamp with its gain, the tone stack
// with volume, the power amp with the depth and presence equaliser ahead of its power tube, the sag,
// the optional voicing, the output depth and presence equaliser and -47.06 dB, the same block on both
// outputs. Built with every control at 0 (the volume at -80 dB) and the voicing off.
//
// Setters on the unit's control path, serialised with process() on its audio thread; everything is
// allocated at construction.
class SLO100 {
public:
    SLO100(int blockSize, float sampleRate);

    void setGain(float value, bool init) { preamp_.setGain(value, init); }
    void setBass(float value, bool init) { tonestack_.setBass(value, init); }
    void setMid(float value, bool init) { tonestack_.setMid(value, init); }
    void setTreb(float value, bool init) { tonestack_.setTreb(value, init); }
    void setVolume(float value, bool init) { tonestack_.setVolume(value, init); }
    void setPresence(float value, bool init);
    void setDepth(float value, bool init);
    void setVoicingEnabled(bool on) { voicing_ = on; }

    // The outputs are written last: they may be the input arrays.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    static constexpr float kOutputGain = 4.4351467e-3f;

private:
    int blockSize_;
    SLO100Preamp preamp_;
    SLO100Tonestack tonestack_;
    SLO100PowerAmp powerAmp_;
    SLO100VoicingEQ voicingEq_;
    SLO100DepthPresenceEQ outputEq_;
    SLO100PowerSupply supply_;
    std::vector<float> work_;
    bool voicing_ = false;
};
