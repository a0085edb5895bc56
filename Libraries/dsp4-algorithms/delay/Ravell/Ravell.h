#pragma once

#include <array>

#include "delay/common/GranularLayers.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"

// Granular looper delay: two banks of four granular layers keep capturing slices of the input
// and replaying them several times, at a chosen speed (per-layer speed modes), pitch and
// direction. Freeze holds the main bank's slices; while frozen, overdub sounds the overdub bank's
// own slices on top, and switching it off captures those slices and merges them into the frozen
// ones (over the next buffer length of samples, once every overdub layer has completed its
// slice); undo subtracts the last merge again. The main bank always sounds, the overdub bank only
// while overdubbing. Dry and wet follow the flat-middle "t35" mix law, 3.2 ms smoothers stepped
// once a block.
//
// Setters clamp to the controls' ranges (loop time 0 to 3 s; a NaN time or width is ignored, as
// a clamp would pass it on and the grains would be placed at no position); overdub and undo
// changes while not frozen are ignored and not remembered. The pitch shift starts at -12
// semitones. Construction allocates both banks (a control thread); afterwards one owner thread,
// and process allocates, locks and logs nothing (a merge copies into buffers allocated here).
class Ravell {
public:
    static constexpr int kLayers = 4;

    Ravell(int blockSize, float sampleRate, float bufferSeconds);

    // One block of blockSize samples per buffer; in place allowed.
    void process(float* inL, float* inR, float* outL, float* outR);

    void setDelayTime(float seconds, bool immediate);
    void setNumLayers(int value, bool immediate);
    void setNumLoops(int value);
    void setPitchShift(int semitones);
    void setSpeedMode(int value);
    void setReverse(bool value);
    void setStereoWidth(float value, bool immediate);
    void setMix(float value, bool immediate);
    void setFreeze(bool value);
    void setOverdub(bool value);
    void setUndoOverdub(bool value);

    const GranularLayers& mainBank() const { return main_; }
    const GranularLayers& overdubBank() const { return overdub_; }
    bool isCommitPending() const { return commitPending_; }
    float getDryTarget() const { return dryGain_.getTarget(); }
    float getWetTarget() const { return wetGain_.getTarget(); }
    // The wet gain as it glides.
    float getWetGain() const { return wetGain_.getCurrent(); }

private:
    void commitOverdub();

    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    [[maybe_unused]] int layerCount_ = kLayers;
    [[maybe_unused]] float bufferSeconds_;
    bool freeze_ = false;
    bool overdubOn_ = false;
    bool lastOverdub_ = false;
    bool overdubChanged_ = false;
    bool lastUndo_ = false;
    bool undoChanged_ = false;
    bool commitPending_ = false;
    bool allComplete_ = false;
    std::array<int, kLayers> savedOverdubLengths_{{1, 1, 1, 1}};
    GranularLayers main_;
    GranularLayers overdub_;
    SmoothedValue dryGain_;
    SmoothedValue wetGain_;
    MNTaper mixTaper_;
};
