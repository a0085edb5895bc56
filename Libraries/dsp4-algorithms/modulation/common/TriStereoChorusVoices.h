#pragma once

#include <vector>

#include "dsp4-math/LfoSine.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperCurves.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The controls and modulation shared by the two three-voice choruses: per voice (modulation
// phases 0, 120, 240 degrees) a preset sweep (a 0.23 Hz and a 5.1 Hz sine mixed, smoothed at
// 0.5 Hz) and a manual sweep (one sine of its own depth at the common rate, smoothed at 1 Hz);
// the voices' outputs leave through the sparkle shelves, voices 2 and 3 on the left and 1 and 2
// on the right, averaged in mono mode. This class holds the fields both choruses lead with; each
// chorus holds its own voices, feedback states, sparkle shelves and tapers after them, runs its
// rate and sparkle setters through rateOf and sparkleDbOf, and turns each voice's modulation into
// a delay.
//
// Controls: feedback 0..1 (gliding per sample unless set immediately), the three voice depths
// 0.001..1, the manual rate knob 0..1 (0.01..6.66 Hz), sparkle 0..1 (-9.6..+28 dB; taken past
// it as it comes, a value with no finite shelf gain refused), the preset and manual switches and
// stereo; the others limited to their ranges, NaN taken as the lowest. One owner
// thread; nothing per sample allocates, locks or logs.
class TriStereoChorusVoices {
public:
    enum class Sweep { none, preset, manual, both };

    void setFeedback(float knob, bool immediate);
    void setIntensityLeft(float knob) { manual[0].setAmplitude(depthOf(knob)); }
    void setIntensityCenter(float knob) { manual[1].setAmplitude(depthOf(knob)); }
    void setIntensityRight(float knob) { manual[2].setAmplitude(depthOf(knob)); }
    void setPresetMode(bool on);
    void setManualMode(bool on);
    void setStereo(bool on) { stereo = on; }

    int getBlockSize() const { return blockSize; }
    // Voice v's two preset sines: the slow one (k = 0) and the fast one (k = 1).
    const LfoSine& getPresetLfo(int v, int k) const { return presetLfos[2 * v + k]; }
    // Voice v's manual sine (its rate and depth) and the feedback smoother.
    const LfoSine& getManualLfo(int v) const { return manual[v]; }
    const SmoothedValue& getFeedbackSmoother() const { return feedback; }
    float getSampleRate() const { return sampleRate; }

protected:
    TriStereoChorusVoices(int blockSize, float sampleRate);

    // The manual sines' rate for a rate knob 0..1 (limited, NaN as 0) through the rate taper.
    static float rateOf(const TaperPiecewiseLinear& rateTaper, float knob);
    void setManualRate(float hz);
    // The sparkle shelves' gain in dB for a knob, false where it has no finite plateau gain.
    static bool sparkleDbOf(const TaperLogarithmic& sparkleTaper, float knob, float& db);

    // Steps the feedback and the nine sines; fills the smoothed preset and manual sweeps.
    float step(float (&preset)[3], float (&manualSweep)[3]);
    // Voice v's smoothed preset and manual sweeps as the last step gave them.
    float lastPresetSweep(int v) const { return presetSmoothers[v].lastOutput(); }
    float lastManualSweep(int v) const { return manualSmoothers[v].lastOutput(); }
    Sweep sweep() const;
    // The voices' outputs through the chorus's sparkle shelves and the stereo switch into out:
    // left, then right.
    void mix(const float (&y)[3], SVHighShelf& sparkleLeft, SVHighShelf& sparkleRight, float* out) const;

private:
    static float depthOf(float knob);

    int blockSize;
    float sampleRate;
    SmoothedValue feedback;
    bool presetMode = true;
    bool manualMode = true;
    bool stereo = true;
    LfoSine presetLfos[6];
    float slowWeight = 0.88f;
    LfoSine manual[3];
    OnePoleLpfWithZero presetSmoothers[3];
    OnePoleLpfWithZero manualSmoothers[3];
};
