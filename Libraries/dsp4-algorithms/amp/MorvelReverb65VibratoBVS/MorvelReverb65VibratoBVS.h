#pragma once

#include <memory>

#include "amp/common/ComboChannel.h"
#include "amp/common/MorvelReverb65Stages.h"

// The MorvelReverb65 vibrato channel with its spring reverb and lamp tremolo: MorvelReverb65NoFx's
// chain with the reverb's send after the second triode, its return added after the treble shelf,
// and the tremolo after the third triode. The convolver the unit lends may be empty (the pool is
// never filled in this program): the reverb then returns silence and the dry path is unchanged.
// Volume is the tone stack's volume.
//
// Setters and process on the one thread that owns the unit; nothing is allocated after
// construction. Every block holds the constructed block size.
class MorvelReverb65VibratoBVS : public ComboChannel<MorvelReverb65Preamp, MorvelReverb65OutputChain> {
public:
    MorvelReverb65VibratoBVS(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver);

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
    void setSag(int setting) { output().setSag(setting); }
};
