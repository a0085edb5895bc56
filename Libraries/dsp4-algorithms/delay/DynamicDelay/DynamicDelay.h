#pragma once

#include <vector>

#include "delay/DynamicDelay/EnvelopeDucker.h"
#include "delay/ModDelay/ModDelay.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"

// Dynamic delay: the echoes of a fully wet, centred modulated delay are pulled down by up to the
// attenuation while the player plays (each side keyed by its own dry input) and swell back when
// the playing stops; then its own "t35" dry/wet mix with a flat middle. The keys are read from
// copies of the inputs, so processing in place is allowed. The mix is taken as it comes (past 0..1
// the cross-fade extrapolates; an infinity is the nearer end of 0..1, a NaN is 0).
// One owner thread; process allocates, locks and logs nothing.
class DynamicDelay {
public:
    DynamicDelay(int blockSize, float sampleRate);

    void process(float* inL, float* inR, float* outL, float* outR);

    void setDelayTime(float seconds, bool immediate) { core.setDelayTime(seconds, immediate); }
    void setDelayTimeSeamless(float seconds) { core.setDelayTimeSeamless(seconds); }
    void setFeedback(float x, bool immediate) { core.setFeedback(x, immediate); }
    void setFbkHiCut(float x, bool immediate) { core.setFBHighCut(x, immediate); }
    void setFbkLowCut(float x, bool immediate) { core.setFBLowCut(x, immediate); }
    void setModDepth(float x, bool immediate) { core.setModDepth(x, immediate); }
    void setModMode(int mode) { core.setDlyModType(mode); }
    void setModSpeedHz(float hz, bool immediate) { core.setModRateHz(hz, immediate); }
    void setMix(float mix, bool immediate);
    void setThreshold(float x);      // -9 dB at 0 down to -60 dB at 1, x held to 0..1
    void setAttenuationDB(float dB); // as given; a NaN or an infinity is ignored
    void setReleaseSeconds(float seconds);

    const ModDelay& getCore() const { return core; }
    // The mix's smoother (stepped once a block).
    const SmoothedValue& getMixSmoother() const { return mix; }
    const EnvelopeDucker& getLeftDucker() const { return duckerLeft; }
    const EnvelopeDucker& getRightDucker() const { return duckerRight; }
    float getMix() const { return mix.getCurrent(); }

private:
    int blockSize;
    [[maybe_unused]] float sampleRate;
    std::vector<float> dryLeft;
    std::vector<float> dryRight;
    ModDelay core;
    EnvelopeDucker duckerLeft;
    EnvelopeDucker duckerRight;
    MNTaper mixTaper;
    SmoothedValue mix;
};
