#pragma once

#include <array>
#include <vector>

#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SVHpf.h"
#include "dsp4-math/ShimmerPitchShifter.h"
#include "dsp4-math/SmoothedValue.h"
#include "reverb/BVLargeHall/BVLargeHall.h"

// The BV shimmer: a BVLargeHall run sample by sample whose output, pitch-shifted by one two-tap
// voice per side and high-passed at 120 Hz, is fed back into the hall's input. The shifted
// signal is heard only through the hall; the output mixes the input with the hall. The voices
// start an octave up, 12.04 and 11.96 semitones, until the unit sets them.
//
// PitchFbk is held in -1..1, so the feedback gain is at most 0.64 either way and the hall's loop
// gain at most 0.95 (at full decay with both voices near unison the ring still builds from a
// PitchFbk of about 0.75; see setPitchFbk). Mix and PitchBlend go on along their laws past 0..1,
// infinities too; a NaN among them, or a NaN PitchFbk, is taken as 0, as it would stay in a smoother
// or the loop and leave the output NaN for good. Decay, HighCut and the pitches pass on as they
// come: the hall leaves out a decay or a damping pole outside its range (a NaN too), and a voice an
// interval with no finite ratio. Mix and PitchBlend glide per block (or jump when immediate); pitch
// and feedback changes take effect at the next sample. Built on a control thread; one owner thread
// afterwards; process allocates, locks and logs nothing.
class BVShimmer {
public:
    BVShimmer(int blockSize, float sampleRate);

    void process(float* inL, float* inR, float* outL, float* outR);

    // Decay 0..1: the hall's loop gain 0.75..0.95.
    void setDecay(float value, bool immediate);
    // HighCut 0..1: the hall's damping pole 0..0.5.
    void setHighCut(float value, bool immediate);
    // Mix 0..1 by the "t35" law with knee 0.5.
    void setMix(float value, bool immediate);
    // Semitones; within 0.05 of 0 the interval is held 0.06 away, on the side of its sign.
    void setPitch1(float semitones, bool immediate);
    void setPitch2(float semitones, bool immediate);
    // PitchBlend 0..1: the left voice's feedback share at 0, the right's at 1, both at 0.5.
    void setPitchBlend(float value, bool immediate);
    // PitchFbk 0..1: feedback gain 0..0.64.
    void setPitchFbk(float value, bool immediate);

    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }
    const BVLargeHall& getHall() const { return hall; }
    float getPitchFeedback() const { return pitchFeedback; }
    float getDryTarget() const { return dryGain.getTarget(); }
    float getWetTarget() const { return wetGain.getTarget(); }
    float getVoiceTargetLeft() const { return voiceGainL.getTarget(); }
    float getVoiceTargetRight() const { return voiceGainR.getTarget(); }
    // The four per-block smoothers in member order: dry, wet, left voice, right voice.
    std::array<const SmoothedValue*, 4> getSmoothers() const { return {&dryGain, &wetGain, &voiceGainL, &voiceGainR}; }
    float getRatioTargetLeft() const { return shifterL.getTargetRatio(); }
    float getRatioTargetRight() const { return shifterR.getTargetRatio(); }
    // The voices' grain lengths (samples).
    float getPeriodTargetLeft() const { return shifterL.getWindowTarget(); }
    float getPeriodTargetRight() const { return shifterR.getWindowTarget(); }
    // The weight of each voice's ratio glide (the same for both).
    float getPitchSmoothingWeight() const { return shifterL.getPitchSmoothingWeight(); }
    // The feedback high-passes, left and right.
    const SVHpf& getFeedbackHighPassLeft() const { return hpfL; }
    const SVHpf& getFeedbackHighPassRight() const { return hpfR; }

private:
    int blockSize;
    float sampleRate;
    BVLargeHall hall;
    std::vector<float> hallOut; // the hall's output pair of the current sample
    ShimmerPitchShifter shifterL;
    ShimmerPitchShifter shifterR;
    float feedbackL = 0.0f;
    float feedbackR = 0.0f;
    float pitchFeedback = 0.0f;
    SVHpf hpfL;
    SVHpf hpfR;
    MNTaper mixTaper;
    MNTaper blendTaper;
    SmoothedValue dryGain;
    SmoothedValue wetGain;
    SmoothedValue voiceGainL;
    SmoothedValue voiceGainR;
};
