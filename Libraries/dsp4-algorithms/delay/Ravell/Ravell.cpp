#include "delay/Ravell/Ravell.h"

#include <algorithm>
#include <cmath>

// The gains' rate is fs/N; a block size of 0 (no blocks at all) is counted as 1, not divided by.
Ravell::Ravell(int blockSize, float sampleRate, float bufferSeconds)
    : blockSize_(blockSize), sampleRate_(sampleRate), bufferSeconds_(bufferSeconds),
      main_(blockSize, sampleRate, bufferSeconds, kLayers), overdub_(blockSize, sampleRate, bufferSeconds, kLayers),
      dryGain_(SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(1, blockSize))),
      wetGain_(SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(1, blockSize))),
      mixTaper_("t35", 0.5f) {
    for (GranularLayers* bank : {&main_, &overdub_}) {
        bank->setLoopTime(1.0f, true);
        bank->setNumLayers(kLayers, true);
        bank->setNumLoops(4);
        bank->setSpeedMode(1);
        bank->setStereoWidth(0.5f, true);
        bank->setPitchShift(-12);
        bank->setReverse(false);
    }
    setMix(0.5f, true);
    freeze_ = false;
    main_.setFreeze(false);
}

void Ravell::process(float* inL, float* inR, float* outL, float* outR) {
    const float dry = dryGain_.process();
    const float wet = wetGain_.process();
    for (int i = 0; i < blockSize_; ++i) {
        const float l = inL[i];
        const float r = inR[i];
        float aL = 0.0f;
        float aR = 0.0f;
        float bL = 0.0f;
        float bR = 0.0f;
        main_.process(l, r, aL, aR);
        overdub_.process(l, r, bL, bR);
        if (overdubOn_) {
            aL += bL;
            aR += bR;
        }
        outL[i] = aL * wet + l * dry;
        outR[i] = aR * wet + r * dry;
    }
    if (commitPending_) {
        commitOverdub();
    }
}

// Once every overdub layer has completed its slice, each main layer takes its overdub layer's
// recordings into its add pass and the overdub bank resumes capturing.
void Ravell::commitOverdub() {
    allComplete_ = true;
    for (int i = 0; i < kLayers; ++i) {
        if (!overdub_.isVoiceComplete(i)) {
            allComplete_ = false;
            break;
        }
    }
    if (!allComplete_) {
        return;
    }
    for (int i = 0; i < kLayers; ++i) {
        main_.assignOverdub(i, overdub_.voiceWindowedBuffer(i), overdub_.voiceRawBuffer(i),
                            savedOverdubLengths_[static_cast<std::size_t>(i)]);
    }
    overdub_.setFreeze(false);
    commitPending_ = false;
    allComplete_ = false;
}

void Ravell::setDelayTime(float seconds, bool immediate) {
    const float limited = std::clamp(seconds, 0.0f, 3.0f);
    main_.setLoopTime(limited, immediate);
    overdub_.setLoopTime(limited, immediate);
}

void Ravell::setNumLayers(int value, bool immediate) {
    const int n = std::clamp(value, 1, kLayers);
    main_.setNumLayers(n, immediate);
    overdub_.setNumLayers(n, immediate);
}

void Ravell::setNumLoops(int value) {
    const int n = std::clamp(value, 1, 8);
    main_.setNumLoops(n);
    overdub_.setNumLoops(n);
}

void Ravell::setPitchShift(int semitones) {
    const int n = std::clamp(semitones, -12, 12);
    main_.setPitchShift(n);
    overdub_.setPitchShift(n);
}

void Ravell::setSpeedMode(int value) {
    const int code = std::clamp(value, -1, 11);
    main_.setSpeedMode(code);
    overdub_.setSpeedMode(code);
}

void Ravell::setReverse(bool value) {
    main_.setReverse(value);
    overdub_.setReverse(value);
}

void Ravell::setStereoWidth(float value, bool immediate) {
    // A NaN width is ignored: std::clamp passes it through, and a NaN target would leave the
    // banks' width smoothers NaN for good.
    if (std::isnan(value)) {
        return;
    }
    const float width = std::clamp(value, 0.0f, 1.0f);
    main_.setStereoWidth(width, immediate);
    overdub_.setStereoWidth(width, immediate);
}

void Ravell::setMix(float value, bool immediate) {
    // A NaN mix is ignored, as no knob position: std::clamp passes it through, and a NaN target
    // would leave both smoothed gains NaN for good, silencing the unit.
    if (std::isnan(value)) {
        return;
    }
    float dry = 1.0f;
    float wet = 1.0f;
    mixTaper_.calc(std::clamp(value, 0.0f, 1.0f), dry, wet);
    dryGain_.setTarget(dry, immediate);
    wetGain_.setTarget(wet, immediate);
}

void Ravell::setFreeze(bool value) {
    freeze_ = value;
    main_.setFreeze(value);
}

void Ravell::setOverdub(bool value) {
    if (!freeze_) {
        return;
    }
    overdubOn_ = value;
    if (value == lastOverdub_) {
        return;
    }
    lastOverdub_ = value;
    overdubChanged_ = true;
    if (overdubChanged_ && !value) {
        for (int i = 0; i < kLayers; ++i) {
            savedOverdubLengths_[static_cast<std::size_t>(i)] = overdub_.voiceLoopLength(i);
        }
        overdub_.setFreeze(true);
        commitPending_ = true;
    }
    overdubChanged_ = false;
}

void Ravell::setUndoOverdub(bool value) {
    if (!freeze_ || value == lastUndo_) {
        return;
    }
    lastUndo_ = value;
    undoChanged_ = true;
    if (undoChanged_ && value) {
        main_.undoOverdub();
    }
    undoChanged_ = false;
}
