#pragma once

#include "dsp4-math/ModLfoSet.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/TrackingVoiceFront.h"
#include "dsp4-math/WaveMorphOsc.h"

// One voice of the wave-morphing guitar synthesiser: listens to one band of the guitar through a
// complex band-pass, follows the band's level (env1, env2) and instantaneous frequency
// (re-estimated every 12 samples), and plays a WaveMorphOsc at that frequency times a pitch
// ratio, at the band's level. Every 32 samples the morph position is recomputed: env2 moves it
// from the base towards the top (envelope destinations 0 and 2), and the modulation source adds
// to it (LFO destinations 0 and 2) or drives a tremolo (LFO destination 4). A freeze latch
// (FreezeLatch) can hold the tracked frequency and level. The band-pass, followers, counters and
// latch are the front it shares with SynthVoice (TrackingVoiceFront).
//
// The synthesiser builds one prototype, copies it into every voice (copies share only the
// read-only morph tables) and tunes each. Nothing is allocated after construction; process()
// locks and logs nothing.
class WaveMorphVoice : public TrackingVoiceFront {
public:
    static constexpr float kTopPosition = 31.0f;

    explicit WaveMorphVoice(float sampleRate);

    float process(float x, float& env2Out, float pitchMul);
    // process() with the band-pass and both followers already run (analyse): re and im of the
    // band-pass's output, e1 and e2 the followers' new values.
    float processAnalysed(float re, float im, float e1, float e2, float& env2Out, float pitchMul);
    // One sample of analyse's output for eight voices, lane v voice v's of the group.
    struct AnalysedLanes {
        float re[8], im[8], e1[8], e2[8];
    };
    // The band-pass and the two followers of voices[0, count) over in[0, length), eight voices
    // at a time as the lanes of one vector, each lane rounding as process() does: voice v's
    // values at sample j go to lane v % 8 of out[(v / 8) * length + j]. The band-passes and the
    // followers advance as length calls of process() advance them.
    static void analyse(WaveMorphVoice* voices, int count, const float* in, int length, AnalysedLanes* out);
    // processAnalysed over samples [begin, end) of lane `lane` of group (group[j] sample j's
    // analysis, as analyse lays out one group of eight voices), adding sample j's output to
    // sum[j]; where bases is not null, setMorphBase(bases[j]) comes before sample j. env2Out
    // takes the last sample's env2. Stretches between the voice's analysis and control ticks
    // run the oscillator over the whole stretch at once.
    void addAnalysed(const AnalysedLanes* group, int lane, int begin, int end, const float* bases, float pitchMul,
                     float* sum, float& env2Out);

    // The band's own names for the front it shares with SynthVoice: the band-pass centre and Q,
    // the freeze glides' time (c = 1 / (2 pi seconds) on both), a freeze trigger and the release
    // the owner's onset re-trigger sends.
    void setBandFreq(float hz) { TrackingVoiceFront::setCentre(hz); }
    void setBandQ(float q) { TrackingVoiceFront::setQ(q); }
    void setGlissando(float seconds) { TrackingVoiceFront::setGlideTime(seconds); }
    void setFreeze(int type) { TrackingVoiceFront::setFreezeSwitch(type); }
    void unfreeze() { TrackingVoiceFront::clearFrozen(); }

    void setPitchRatio(float ratio) { pitchRatio_ = ratio; }
    void setWaveform(int type) { osc_.setWaveSet(type); }

    void setMorphBase(float m);
    // -1..1: the envelope's share of the way from the base to the top position, and of the
    // owner's cutoff sweep.
    void setEnvAmount(float amount);
    void setEnvDestination(int d) { envDestination_ = d; }

    void setLfoDepth(float d) { lfoDepth_ = d; }
    void setLfoDestination(int d) { lfoDestination_ = d; }
    void setLfoRate(float hz) { mod_.setFreq(hz); }
    void setLfoShape(int type) { mod_.setWaveform(type); }

    float getMorphPosition() const { return position_; }
    float getMorphBase() const { return base_; }
    float getMorphTop() const { return top_; }
    float getSweptCutoff() const { return sweptCutoff_; }
    float getBaseCutoff() const { return baseCutoff_; }
    float getTracked() const { return tracked_; }
    float getLfoGain() const { return lfoGain_; }
    const WaveMorphOsc& getOsc() const { return osc_; }

private:
    using TrackingVoiceFront::clearFrozen;
    using TrackingVoiceFront::setCentre;
    using TrackingVoiceFront::setFreezeSwitch;
    using TrackingVoiceFront::setGlideTime;
    using TrackingVoiceFront::setQ;

    WaveMorphOsc osc_;
    ModLfoSet mod_;
    OnePoleLpfWithZero tremoloSmoother_;
    float base_ = 0.0f;
    float top_ = kTopPosition;
    float envBase_ = 0.0f;
    float position_ = 0.0f;
    int envDestination_ = 0;
    int lfoDestination_ = 0;
    float lfoGain_ = 1.0f;
    float lfoDepth_ = 0.0f;
    float baseCutoff_ = 1000.0f;
    float sweptCutoff_ = 1000.0f;
    float storedBaseCutoff_ = 10.0f;
    float envAmount_ = 0.0f;
    float pitchRatio_ = 1.0f;
    float tracked_ = 0.0f;
    float envLow_ = 0.0f;
};
