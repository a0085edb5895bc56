#pragma once

#include <vector>

#include "dist/TimmyV3/TimmyV3Stages.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The TimmyV3 overdrive: the input loses its DC at 4 Hz; an op-amp gain stage whose gain, bass and
// treble pots shape its fifth-order response (two circuits, chosen by "boost"); a 10 Hz DC blocker;
// a diode pair at five times the sample rate; and a passive treble and volume network. "gain" and
// "volume" go through an audio taper (0.002 to 0.97), "bass" and "treble" through a reverse one (0.12
// to 1, the stages holding it below 1); "treble" moves both the gain stage and the network. Both gain
// stages follow every knob, so the boost switch needs no re-send: the newly chosen one carries on
// from the history it had, at the next block, with no fade.
//
// Built with every knob at 0.5 and the boost off. A setter holds a knob to 0..1 (gain to
// 0.00001..0.9999) before its taper; a NaN passes the hold and the taper reads it at position 0, so
// a NaN gain is the gain taper's first point, 0.002, and a NaN bass, treble or volume acts as 0. A
// setting applied at once clears the history of the stages it reaches.
//
// The owner writes the mono input of a block into getInputBuffer() and calls process on it. One
// owner thread; process allocates nothing.
class TimmyV3 {
public:
    TimmyV3(int blockSize, float sampleRate);

    void setGain(float knob, bool immediate);
    void setBass(float knob, bool immediate);
    void setTreble(float knob, bool immediate);
    void setVolume(float knob, bool immediate);
    void setBoost(bool on);
    // The clipper's second curve set, lower on the negative side; the units keep the first.
    void selectClipperCurves(bool second);

    // The mono mix goes here, not into the work buffer: the work buffer belongs to the stages, and
    // the block's first step reads each input sample before it writes the work buffer, so the
    // block is the same either way.
    float* getInputBuffer() { return inputBuffer.data(); }
    // One block of the construction block size from in into out; out may equal in.
    void process(const float* in, float* out);

    // Read-backs of the two DC blockers, as built.
    const OnePoleLag& getInputDcBlocker() const { return inputDcBlocker; }
    const OnePoleLag& getInterStageDcBlocker() const { return interStageDcBlocker; }
    // The two first stages and the tone stage, where the knobs leave their pot positions.
    const TimmyV3FirstStage& getFirstStage(bool boost) const {
        return boost ? static_cast<const TimmyV3FirstStage&>(boostOn) : boostOff;
    }
    const TimmyV3ToneStage& getToneStage() const { return toneStage; }

private:
    void processBlock(const float* in, float* out, int count);

    [[maybe_unused]] float sampleRate;
    int blockSize;
    std::vector<float> workBuffer;
    std::vector<float> inputBuffer;
    // One taper per knob: gain and volume over the audio list, bass and treble over the reverse one.
    TaperPiecewiseLinear gainTaper;
    TaperPiecewiseLinear bassTaper;
    TaperPiecewiseLinear trebleTaper;
    TaperPiecewiseLinear volumeTaper;
    OnePoleLag inputDcBlocker;
    TimmyV3FirstStageBoostOff boostOff;
    TimmyV3FirstStageBoostOn boostOn;
    TimmyV3FirstStage* firstStage;
    OnePoleLag interStageDcBlocker;
    TimmyV3Clipper clipper;
    TimmyV3ToneStage toneStage;
};
