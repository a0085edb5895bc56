#pragma once

#include <array>

#include "dsp4-math/ComplexFilterBank.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// Polyphonic octave generator: the filter-bank engine (bands 0.8 ERB apart up to 5.5 kHz)
// resynthesises every band at six ratios (unshifted, two octaves down, one octave down, a fifth
// up, one and two octaves up), each voice with its own level ("t35r" of its 0..1 control), and
// the sum passes a state-variable low-pass from 20 kHz ("HiCut" 0) down to 1 kHz ("HiCut" 1).
// The unshifted voice is an engine voice, not the dry input: every level at 0 is silence.
// Levels and the cutoff glide (3.2 ms, per sample); "Attack" sets the bands' envelope time.
//
// One mono sample per call. The engine is allocated by the constructor (a control thread); one
// owner thread afterwards, and process allocates, locks and logs nothing.
class POG {
public:
    POG(int blockSize, float sampleRate);

    float process(float x);

    void setOriginalLevel(float value, bool immediate);
    void setDown2Level(float value, bool immediate);
    void setDown1Level(float value, bool immediate);
    void setFifthLevel(float value, bool immediate);
    void setUp1Level(float value, bool immediate);
    void setUp2Level(float value, bool immediate);
    void setHiCut(float value, bool immediate);
    // No immediate flag: the bank's attack is set at once whatever a flag would say, so the unit's
    // handlers call this alike from init and set.
    void setAttack(float value);

    float getCutoffTargetHz() const { return cutoff.getTarget(); }

    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }

private:
    void setLevel(SmoothedValue& level, float value, bool immediate);

    int blockSize;
    float sampleRate;
    ComplexFilterBank bank;
    SmoothedValue cutoff;
    SmoothedValue originalLevel;
    SmoothedValue down2Level;
    SmoothedValue down1Level;
    SmoothedValue fifthLevel;
    SmoothedValue up1Level;
    SmoothedValue up2Level;
    SVLpf outputFilter;
    std::array<float, 6> voices{};
    StandardTaper attackTaper;
    StandardTaper hiCutTaper;
    StandardTaper levelTaper;
};
