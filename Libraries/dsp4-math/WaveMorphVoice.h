#pragma once

#include <cstdint>

#include "dsp4-math/AttackReleaseFilter.h"
#include "dsp4-math/BqBandPassComplex.h"
#include "dsp4-math/ModLfoSet.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/WaveMorphOsc.h"

// One band of the wave-morphing guitar synthesiser: listens to one band of the guitar through a
// complex band-pass, follows the band's level with two attack/release followers (the playing
// level and the modulation level) and its instantaneous frequency (measured every 12 samples as
// the turn of the band-pass output's phase), and plays a WaveMorphOsc at that frequency times
// the pitch ratio and the engine's pitch multiplier, at the band's level. Every 32 samples the
// morph position is recomputed: the modulation level moves it from the base towards the ceiling
// (envelope destinations 0 and 2), and the LFO adds to it (LFO destinations 0 and 2) or drives
// the volume (LFO destination 4). The freeze captures the current frequency and level on request
// and holds them, gliding from the previous held values when it captures again.
//
// The members, their names and order, and the steps are those of the synthesiser's band voice,
// which is how the synthesiser uses it. The math library's older form of a tracking wave-morph
// voice (the front SynthVoice keeps, under other names, plus a cutoff range kept for the owner)
// gives way to it: the synthesiser sweeps its own cutoff and reads none from the bands.
//
// The oscillator and the band-pass are driven by the math library's own names for these calls
// (WaveMorphOsc::setNormFreq and setWaveSet, BqBandPassComplex::process), which hold where the
// synthesiser's band calls them setFreq, setWaveform and processComplex: the calls are theirs.
//
// The synthesiser builds one prototype, copies it into every band (copies share only the
// read-only morph tables) and tunes each. Nothing is allocated after construction; process()
// locks and logs nothing.
class alignas(32) WaveMorphVoice {
public:
    static constexpr float kTopPosition = 31.0f;
    static constexpr float kLayerThreshold = 0.00005f;

    explicit WaveMorphVoice(float sampleRate);

    float process(float x, float& env, float pitchMultiplier);
    // process() with the band-pass and both followers already run (analyse): re and im of the
    // band-pass's output, e1 and e2 the followers' new values.
    float processAnalysed(float re, float im, float e1, float e2, float& env, float pitchMultiplier);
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
    // sum[j]; where bases is not null, setMorphBase(bases[j]) comes before sample j. env takes
    // the last sample's modulation level. Stretches between the voice's frequency and control
    // ticks run the oscillator over the whole stretch at once.
    void addAnalysed(const AnalysedLanes* group, int lane, int begin, int end, const float* bases,
                     float pitchMultiplier, float* sum, float& env);

    void setMorphBase(float m);
    void setBandFreq(float hz);
    void setBandQ(float q) { bandPass.setQ(q); }
    void setAttack(float seconds) { ampFollower.setAttack(seconds, sampleRate); }
    void setEnvAmount(float x);
    void setEnvSensitivity(float x);
    void setEnvDestination(std::int32_t d) { envDestination = d; }
    void setLfoDestination(std::int32_t d) { lfoDestination = d; }
    void setLfoDepth(float d) { lfoDepth = d; }
    void setPitchRatio(float ratio) { pitchRatio = ratio; }
    void setWaveform(std::int32_t type) { osc.setWaveSet(type); }
    void setLfoRate(float hz) { lfo.setFreq(hz); }
    void setLfoShape(std::int32_t type) { lfo.setWaveform(type); }
    void setGlissando(float seconds);
    void setFreeze(std::int32_t type);
    void setFreezeMode(std::int32_t mode);
    void unfreeze() {
        latched = false;
        frozen = false;
    }

    float getBandFreq() const { return bandFreq; }
    float getBandQ() const { return bandPass.getQ(); }
    float getEnvThreshold() const { return envThreshold; }
    float getMorphPosition() const { return morph; }
    float getMorphBase() const { return morphBase; }
    float getMorphCeiling() const { return morphCeiling; }
    float getVolume() const { return volume; }
    float getTrackedFreq() const { return trackedFreq; }
    float getLevel() const { return level; }
    float getCaptureThreshold() const { return captureThreshold; }
    // The input weights of the glissando's two one-poles: the held level's, stepped every sample,
    // and the held pitch's, stepped every control tick (at fs / 32).
    float getGlideWeight() const { return levelGlide.getInputWeight(); }
    float getPitchGlideWeight() const { return pitchGlide.getInputWeight(); }
    std::int32_t getLastFreezeType() const { return lastFreezeType; }
    // The settings as last passed on by the synthesiser.
    float getEnvAmount() const { return envAmount; }
    float getLfoDepth() const { return lfoDepth; }
    float getPitchRatio() const { return pitchRatio; }
    std::int32_t getFreezeMode() const { return freezeMode; }
    bool isArmed() const { return armed; }
    bool isFrozen() const { return frozen; }
    bool isLatched() const { return latched; }
    bool isFirstCapture() const { return firstCapture; }
    const WaveMorphOsc& getOsc() const { return osc; }

private:
    // Release: live and disarmed, the next capture jumps, the held level drops to silence.
    void release();
    // The frequency tick on the current output (re, im) and playing level m.
    void frequencyTick(float m, float pitchMultiplier);
    void controlTickStep(float pitchMultiplier);
    // How many of the next samples (at most limit) pass without a tick, a pending frequency tick
    // or a freeze: on each of them the band only keeps the analysis, and its oscillator's
    // frequency and its level's source stand still.
    int quietSteps(int limit) const;

    float sampleRate;
    float bandFreq = 1000.0f;
    BqBandPassComplex bandPass;
    float prevRe = 0.0f;
    float prevImNeg = 0.0f;
    std::int32_t freqTickCounter = 0;
    std::int32_t freqTickPeriod = 12;
    bool freqTick = true;
    bool latched = false;
    OnePoleLpf levelGlide;
    OnePoleLpf pitchGlide;
    float re = 0.0f;
    float im = 0.0f;
    WaveMorphOsc osc;
    AttackReleaseFilter ampFollower;
    AttackReleaseFilter modFollower;
    ModLfoSet lfo;
    OnePoleLpfWithZero volumeSmoother;
    float morphBase = 0.0f;
    float morphCeiling = kTopPosition;
    float morph = 0.0f;
    std::int32_t envDestination = 0;
    std::int32_t lfoDestination = 0;
    float volume = 1.0f;
    float lfoDepth = 0.0f;
    float envAmount = 0.0f;
    float pitchRatio = 1.0f;
    float envFloor = 0.0f;
    float envThreshold = 0.5f;
    bool controlTick = false;
    std::int32_t controlCounter = 0;
    std::int32_t controlPeriod = 32;
    bool armed = false;
    bool frozen = false;
    std::int32_t lastFreezeType = 0;
    bool firstCapture = true;
    float trackedFreq = 0.0f;
    float level = 0.0f;
    float modLevel = 0.0f;
    std::int32_t freezeMode = 0;
    float captureThreshold = kLayerThreshold;
};
