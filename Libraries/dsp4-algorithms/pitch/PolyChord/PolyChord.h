#pragma once

#include <array>

#include "dsp4-math/ComplexFilterBank.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// Polyphonic chord: the filter-bank engine (bands 0.8 ERB apart up to 5.5 kHz) resynthesises
// every band at up to three fixed intervals (-24 to +12 semitones each; 0 switches a voice
// off), and the chord is blended with the dry signal. "Attack", held to 0..1, sets the bands'
// envelope time through "t20" and lifts the chord by 1 + 1.2 x attack (up to 2.2); "LoFi" drops
// int(15 x LoFi) of the top bands and lifts it by 1 + 0.67 x LoFi, both of these unlimited (the knob
// gives 0..1), and so is Blend. Blend, attack gain and lo-fi gain glide (3.2 ms, per sample).
//
// One mono sample per call. The engine is allocated by the constructor (a control thread); one
// owner thread afterwards, and process allocates, locks and logs nothing.
class PolyChord {
public:
    PolyChord(int blockSize, float sampleRate);

    float process(float x);

    void setVoice1(int semitones) { setVoice(0, semitones); }
    void setVoice2(int semitones) { setVoice(1, semitones); }
    void setVoice3(int semitones) { setVoice(2, semitones); }
    void setBlend(float value, bool immediate);
    // The attack takes the knob alone: the bands take its envelope time at once and the attack
    // gain glides to its target whoever calls, so an init flag would change nothing and the unit
    // passes none.
    void setAttack(float value);
    void setLoFi(float value);

    bool isVoiceOn(int voice) const { return voiceOn[static_cast<std::size_t>(voice)]; }
    float getAttackGainTarget() const { return attackGain.getTarget(); }
    float getLoFiGainTarget() const { return loFiGain.getTarget(); }

    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }

private:
    void setVoice(int voice, int semitones);

    int blockSize;
    float sampleRate;
    ComplexFilterBank bank;
    SmoothedValue blend;
    SmoothedValue attackGain;
    SmoothedValue loFiGain;
    std::array<float, 3> voices{};
    std::array<bool, 3> voiceOn{{true, true, true}};
    StandardTaper attackTaper;
};
