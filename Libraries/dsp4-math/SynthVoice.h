#pragma once

#include "dsp4-math/ModLfoSet.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SynthOsc.h"
#include "dsp4-math/TrackingVoiceFront.h"

// One voice of the guitar synthesiser: listens to one band of the guitar through a complex
// band-pass, follows the band's level (env1, env2) and instantaneous frequency (re-estimated
// every 12 samples), and plays up to three oscillators at that frequency times per-oscillator
// pitch ratios and fine tunes, through two state-variable low-passes whose cutoff sweeps with
// env2 and a filter LFO, with a tremolo, at the band's level. A freeze latch (FreezeLatch) can
// hold the tracked frequency and level, which then glide to the frozen values. The band-pass,
// followers, counters and latch are its front (TrackingVoiceFront).
//
// The cutoff, the frozen frequency glide and the tremolo run at the control rate, every 32
// samples. The owner keeps an array of voices, tunes each (setCentre, setQ), sets the
// oscillator waveforms and LFO shapes, and calls one process form per sample per voice. Nothing
// is allocated after construction; the process forms lock and log nothing.
class SynthVoice : public TrackingVoiceFront {
public:
    explicit SynthVoice(float sampleRate);

    // Three oscillators, filter, tremolo and freeze.
    float process(float x, float pitchMul);
    // process over in[0, count), each output added to sum[i]: the voices of an owner, run one
    // after another into one zeroed buffer, sum in the same order (and to the same bits) as
    // process called per sample per voice. Faster than that interleaving; in and sum must not overlap.
    void processBlockAdd(const float* in, float* sum, int count, float pitchMul);
    // processBlockAdd over voices[0, voiceCount), in voice order: the same sums, bit for bit,
    // with the voices' band-passes, followers and low-passes run side by side in vector lanes.
    // The form for an owner with several voices.
    static void processVoicesBlockAdd(SynthVoice* voices, int voiceCount, const float* in, float* sum, int count,
                                      float pitchMul);
    // Oscillator 1 only, without filter, tremolo and fine tune; env2Out receives env2.
    float processSingle(float x, float pitchMul, float& env2Out);
    // processSingle over voices[0, voiceCount) and in[0, count), each sample's outputs added to
    // sum[i] in voice order, with the voices' band-passes and followers in vector lanes: the bits
    // of processSingle called voice after voice for each sample. env2Max receives the largest
    // env2 of the last sample (taken as std::max in voice order from 0), or 0 for no samples.
    static void processSinglesBlockAdd(SynthVoice* voices, int voiceCount, const float* in, float* sum, int count,
                                       float pitchMul, float& env2Max);
    // Oscillator 1 at the tracked frequency times pitch ratio 1, at env1; no freeze, no filter.
    float processSimple(float x);
    // processSimple over voices[0, voiceCount) and in[0, count), each sample's outputs added to
    // sum[i] in voice order, with the voices' band-passes and env1 followers in vector lanes: the
    // bits of processSimple called voice after voice for each sample.
    static void processSimplesBlockAdd(SynthVoice* voices, int voiceCount, const float* in, float* sum, int count);

    void setPitchRatio1(float ratio) { pitchRatio_[0] = ratio; }
    void setPitchRatio2(float ratio) { pitchRatio_[1] = ratio; }
    void setPitchRatio3(float ratio) { pitchRatio_[2] = ratio; }
    float getPitchRatio1() const { return pitchRatio_[0]; }
    void setFineTune1(float factor) { fineTune_[0] = factor; }
    void setFineTune2(float factor) { fineTune_[1] = factor; }
    void setFineTune3(float factor) { fineTune_[2] = factor; }
    void setOscAmplitude1(float a) { osc_[0].setAmplitude(a); }
    void setOscAmplitude2(float a) { osc_[1].setAmplitude(a); }
    void setOscAmplitude3(float a) { osc_[2].setAmplitude(a); }
    void setOscWaveform1(int type) { osc_[0].setWaveform(type); }
    void setOscWaveform2(int type) { osc_[1].setWaveform(type); }
    void setOscWaveform3(int type) { osc_[2].setWaveform(type); }

    void setBaseCutoff(float hz);
    // -1..1: below 0 the env2 sweep closes towards 100 Hz, above 0 it opens towards 20 kHz.
    void setEnvAmount(float amount);
    void setFilterQ(float q);
    void setLfoDepth(float d) { filterLfoDepth_ = d; }
    void setLfoRate(float hz) { filterLfo_.setFreq(hz); }
    void setLfoShape(int type) { filterLfo_.setWaveform(type); }

    void setTremoloDepth(float d) { tremoloDepth_ = d; }
    void setTremoloRate(float hz) { tremoloLfo_.setFreq(hz); }
    void setTremoloShape(int type) { tremoloLfo_.setWaveform(type); }

    // The voice's low-pass pair (first or second).
    const SVLpf& getLowPass(int which) const { return which == 0 ? lowpass1_ : lowpass2_; }
    float getSweptCutoff() const { return sweptCutoff_; }
    float getSweepLow() const { return sweepLow_; }
    float getCutoff() const { return cutoffHz_; }
    // The fine-tune factor of oscillator k (0 to 2).
    float getFineTune(int k) const { return fineTune_[k < 0 ? 0 : (k > 2 ? 2 : k)]; }
    float getTracked(int k) const { return tracked_[k]; }
    const SynthOsc& getOsc(int k) const { return osc_[k]; }

private:
    // The body of process, inlined into each of its built forms: source gives the oscillators'
    // sum before the low-passes, and the level it is scaled by after them.
    float source(float x, float pitchMul, float& level);
    float step(float x, float pitchMul);
    // Steps 2 and 3 of process and processSingle: analysis, envelopes, frequency update and
    // freeze trigger. Returns env2.
    float analyse(float x, float pitchMul, bool allOscillators);
    // The part of analyse after the followers, from their outputs and the band-pass output in
    // re_ and im_. A frequency update takes *laneStep where it is given (the step the lanes
    // worked out for this sample, see stepsInLanes), else its own.
    void track(float e1, float e2, float pitchMul, bool allOscillators, const float* laneStep = nullptr);
    // The lane forms' frequency updates over a stretch of length (at most 32) samples of
    // group[0, lanes), from its analysis rows analysed[j][0] (re) and [1] (im): due[j] marks each
    // row at which a lane's update may fall (its analysis counter run forward), and there
    // steps[j][v] is lane v's |phaseAdvance| / 2π, bit for bit the one track works out.
    static void stepsInLanes(const SynthVoice* group, int lanes, const float (*analysed)[4][8], int length,
                             bool* due, float (*steps)[8]);
    // The part of source after the analysis: control step, oscillators and level.
    float play(float pitchMul, float& level);
    // The steps of play before the oscillators: control tick and the analysis history.
    void controlStep(float pitchMul);
    // processSingle's control step: the frozen frequency's glide and the analysis history.
    void singleControlStep(float pitchMul);
    void updateCutoffSweep();

    // The lane forms' rows of a stretch and their steps, in SynthVoice.cpp. A stretch holds at
    // most kControlInterval samples of a group of up to eight voices.
    struct VoicesStretch;
    struct SinglesStretch;
    struct SimplesStretch;
    // Oscillator k of group[0, lanes) into oscillators[0, lanes); whether all play the rising sawtooth.
    static bool oscillatorsOf(SynthVoice* group, int lanes, int k, SynthOsc** oscillators);
    // Whether the control counters of group[0, lanes) run alike (then the voices share stretches).
    static bool controlAligned(const SynthVoice* group, int lanes);
    // The length of the next stretch of the full form, of at most remaining samples.
    int samplesBeforeTick(int remaining) const;
    static void processGroupBlockAdd(SynthVoice* group, int lanes, const float* in, float* sum, int count,
                                     float pitchMul);
    void playStretch(VoicesStretch& w, int v, int length, float pitchMul);
    void playQuietRun(VoicesStretch& w, int v, int j, int quiet);
    void playFullStep(VoicesStretch& w, int v, int j, float pitchMul);
    void playSingleStretch(SinglesStretch& w, int v, int length, float pitchMul);
    void playSimpleStretch(SimplesStretch& w, int v, int length);
    void playSimpleStep(SimplesStretch& w, int v, int j);

    SynthOsc osc_[3];
    SVLpf lowpass1_;
    SVLpf lowpass2_;
    float lowpassHz_; // the frequency both low-passes hold (setFilterQ keeps it)
    ModLfoSet filterLfo_;
    ModLfoSet tremoloLfo_;
    OnePoleLpfWithZero tremoloSmoother_;
    float lfoGain_ = 1.0f;
    float filterLfoDepth_ = 0.0f;
    float tremoloDepth_ = 0.0f;
    float baseCutoff_ = 1000.0f;
    float sweptCutoff_ = 1000.0f;
    float sweepLow_ = 10.0f;
    float envAmount_ = 0.0f;
    float cutoffHz_ = 440.0f;
    float pitchRatio_[3] = {1.0f, 1.0f, 1.0f};
    float fineTune_[3] = {1.0f, 1.0f, 1.0f};
    float tracked_[3] = {};
};
