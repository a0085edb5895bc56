#pragma once

#include <cstdint>
#include <vector>

#include "dist/JRockettDude/JRockettDudeStages.h"
#include "dsp4-math/OnePoleHpf.h"

// Drive pedal as a fixed chain on the mono sum of both inputs, between a 77 Hz and a 5 Hz high-pass:
// input voicing, the 5x drive stage, a diode stage, a voicing equaliser, the level stage, the 5x deep
// stage and the treble stage. Both outputs carry the result. Buffers are sized at construction;
// process allocates nothing. One owner thread.
class JRockettDude {
public:
    JRockettDude(int blockSize, float sampleRate);
    JRockettDude(const JRockettDude&) = delete;
    JRockettDude& operator=(const JRockettDude&) = delete;

    // Knobs 0..1: each is logged as passed, then held within 0..1. A NaN drive, treble or deep is
    // ignored after the log, since it passes the hold and would stay in the stage's smoother for
    // good; a NaN level plays as level 0 (its taper reads a NaN as position 0).
    void setDrive(float knob, bool immediate);
    void setTreble(float knob, bool immediate);
    void setDeep(float knob, bool immediate);
    void setLevel(float knob, bool immediate);

    // One block of blockSize samples per buffer; outputs may be inputs.
    void process(float* inL, float* inR, float* outL, float* outR);

private:
    std::int32_t blockSize;
    float sampleRate;
    std::vector<float> work;
    OnePoleHpf inputHighPass;
    JRockettDudeInputStage inputStage;
    JRockettDudeDriveStage driveStage;
    JRockettDudeDiodeStage diodeStage;
    JRockettDudeVoicingEq voicingEq;
    JRockettDudeLevelStage levelStage;
    JRockettDudeDeepStage deepStage;
    JRockettDudeTrebleStage trebleStage;
    OnePoleHpf outputHighPass;
};
