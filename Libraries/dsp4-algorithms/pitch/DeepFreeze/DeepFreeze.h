#pragma once

#include <cstddef>

#include <cstdint>

#include "dsp4-math/ComplexFilterBank.h"
#include "dsp4-math/DelayRing.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/OnsetDetector.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// Sound freeze with envelopes: the filter-bank engine's bands (ERB scale up to 5 kHz) hold the
// level and frequency they have when the sound is captured, and the held sum sustains. Three
// freeze modes:
//   0: "Freeze" 0 or 1 after 2 captures and fades the held sound in over the attack time; 2
//      fades it out over the decay time and clears it; a change between 0 and 1 captures at
//      once without an envelope;
//   1: 0 or 1 captures at once, the held levels decaying by the decay setting; 2 clears;
//   2 (automatic): armed by 0, every new note dips the held sound (at most 15 ms), re-captures a
//      quarter second after the attack (at once, or gliding over the glide time), swells back
//      over the attack time and fades over 0.1 to 10 s unless the decay is at its top; 1 and 2
//      disarm (2 also clears).
// "FreezePitch" transposes the held sound by -24 to 24 semitones. A mode change takes effect at
// the next freeze change.
//
// The unit mixes itself per sample (dry and wet smoothers, 3.2 ms, not limited). The engine and
// the quarter-second ring are allocated by the constructor (a control thread); one owner thread
// afterwards, and process and the smoother steps allocate, lock and log nothing.
class DeepFreeze {
public:
    DeepFreeze(int blockSize, float sampleRate, float bandsPerStep);

    float process(float x);
    float stepDrySmoother() { return dry.process(); }
    float stepWetSmoother() { return wet.process(); }

    void setDry(float level, bool immediate);
    void setWet(float level, bool immediate);
    // The attack, decay and glide setters take the value alone: the envelope times and the glide
    // change at once, so an init flag from the unit's handlers would change nothing.
    void setAttackTime(float value);
    void setDecayTime(float value);
    void setGlissTime(float value);
    void setFreezePitch(int semitones);
    void setFreezeMode(int mode);
    void setFreeze(int value);

    int getFreezeMode() const { return freezeMode; }
    // The onset detectors of the automatic mode: on the input 0.25 s late, and on the live input.
    const OnsetDetector& getDelayedOnsets() const { return delayedOnsets; }
    const OnsetDetector& getLiveOnsets() const { return liveOnsets; }
    // The times (s) the controls last set, formed from the settings by their laws: the envelopes'
    // attack and decay, the automatic path's release and the held sound's glide.
    float getAttackSec() const { return attackSecOf(attack); }
    float getDecaySec() const { return 0.005f + 4.995f * decay; }
    float getReleaseSec() const { return 0.1f + 9.9f * decay; }
    float getGlideSec() const { return glideSecOf(glideFloor, glide); }
    bool isFrozen() const { return frozen; }
    // The retrigger fade's level, and whether a retrigger is fading the old sound out.
    float getRetriggerFade() const { return fadeB.getValue(); }
    bool isRetriggering() const { return release; }
    // Whether the automatic path plays, and whether it captures on its own (Trigger A in Auto).
    bool isOnAutomaticPath() const { return automaticPath; }
    bool isArmed() const { return armed; }
    // The automatic path's delay of the input, in samples (0.25 s).
    std::size_t getCaptureDelaySamples() const { return ring.size(); }
    // The release fade of the enveloped path, the automatic path's envelope and fade, and the
    // samples a faded sound is held before it is cleared.
    const ComplexFilterBank& getBank() const { return bank; }
    const LinearRamp& getEnvelopeA() const { return envelopeA; }
    const LinearRamp& getFadeB() const { return fadeB; }
    const LinearRamp& getEnvelopeC() const { return envelopeC; }
    const LinearRamp& getFadeD() const { return fadeD; }
    int getSettleLimit() const { return settleLimit; }

private:
    // The attack law, 0.005 + 4.995 x "t30"(value) s, and the glide law, held at 0 (see applyGlide).
    float attackSecOf(float value) const { return 0.005f + 4.995f * attackTaper.calc(value); }
    float glideSecOf(float floor, float value) const {
        const float g = floor + (1.1f - floor) * glideTaper.calc(value);
        return g > 0.0f ? g : 0.0f;
    }
    // Every band holds its present partial, frequencies within 3 % locked to a stronger band's: the
    // plain capture of the direct and enveloped paths.
    void capture();
    // The automatic path's re-capture a quarter second after a note: the held bands glide from the
    // sound they hold to the new partials over the glide time.
    void captureGlide();
    void applyGlide();
    float processEnveloped(float x);
    float processAutomatic(float x);
    bool settle();
    void choosePath(bool enveloped, bool direct, bool automatic);

    [[maybe_unused]] int blockSize; // kept as built
    [[maybe_unused]] float sampleRate;
    SmoothedValue dry;
    SmoothedValue wet;
    float bandsPerStep;
    ComplexFilterBank bank;
    LinearRamp envelopeA;
    LinearRamp fadeB;
    bool hold = true;
    bool release = false;
    float glideFloor = 0.1f;
    bool capturePending = false;
    bool frozen = false;
    int freezeMode = 2;
    int settleCount = 0;
    int settleLimit = 32;
    OnsetDetector delayedOnsets;
    OnsetDetector liveOnsets;
    DelayRing ring;
    LinearRamp envelopeC;
    LinearRamp fadeD;
    bool cRising = false;
    bool dRising = true;
    bool waiting = false;
    bool recapturing = false;
    float attack = 0.0f;
    float decay = 0.0f;
    float glide = 0.0f;
    float bypassAttack = 0.01f;
    float endlessDecay = 0.99f;
    float instantGlide = 0.001f;
    StandardTaper attackTaper;
    StandardTaper glideTaper;
    StandardTaper envelopeTaper;
    int freezeValue = 0;
    int previousFreeze = 0;
    // The per-sample path setFreeze chose: the direct or the automatic one, else (both false, as
    // built) the enveloped one.
    [[maybe_unused]] bool envelopedPath = false;
    bool directPath = false;
    bool automaticPath = false;
    bool armed = false;
    bool changed = false;
    bool firstCall = true;
    // envelopeTaper.calc of the last position an envelope of the automatic path gave, kept while
    // the envelope rests: the same bits as working the taper every sample. They follow the freeze's
    // own state, which reads none of them. Working the taper every sample there costs about 6 %
    // more instructions (two tapers a sample); the enveloped path works its one taper every sample.
    struct TaperMemo {
        bool valid = false;
        std::uint32_t positionBits = 0;
        float value = 0.0f;
    };
    float envelopeGain(TaperMemo& memo, float position);
    TaperMemo memoC;
    TaperMemo memoD;
};
