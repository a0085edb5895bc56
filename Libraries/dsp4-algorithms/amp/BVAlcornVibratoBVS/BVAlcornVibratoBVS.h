#pragma once

#include <memory>

#include "amp/common/ComboChannel.h"
#include "amp/common/BVAlcornStages.h"

// The BVAlcorn vibrato channel with its spring reverb and lamp tremolo: BVAlcornNoFx's chain with
// the reverb's send and return between the second and third triodes and the tremolo after the
// third. The convolver the unit lends may be empty (the pool is never filled in this program): the
// reverb then returns silence and the dry path is unchanged. Volume is the tone stack's volume.
//
// Setters and process on the one thread that owns the unit; nothing is allocated after
// construction. Every block holds the constructed block size.
class BVAlcornVibratoBVS : public ComboChannel<BVAlcornVibratoPreamp, BVAlcornOutputChain> {
public:
    BVAlcornVibratoBVS(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver);

    void setVolume(float value, bool immediate) { preamp().tonestack().setVolume(value, immediate); }
    void setBass(float value, bool immediate) { preamp().tonestack().setBass(value, immediate); }
    void setMid(float value, bool immediate) { preamp().tonestack().setMiddle(value, immediate); }
    void setTreb(float value, bool immediate) { preamp().tonestack().setTreble(value, immediate); }
    void setBrightSw(bool value, bool immediate) { preamp().setBrightSw(value, immediate); }
    void setReverb(float value, bool immediate) { preamp().reverb()->setLevel(value, immediate); }
    void setReverbMute(bool value, bool immediate) { preamp().reverb()->setBypass(value, immediate); }
    void setSpeed(float value, bool immediate) { preamp().tremolo()->setSpeed(value, immediate); }
    void setIntensity(float value, bool immediate) { preamp().tremolo()->setIntensity(value, immediate); }
    void setTremoloMute(bool value, bool immediate) { preamp().tremolo()->setMute(value, immediate); }
    // Not called by the units.
    void setBias(float x) { output().powerAmp().setBias(x); }
    void setSag(int setting) { output().powerSupply().setSag(setting); }
};
