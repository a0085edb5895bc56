#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "delay/common/GranularVoice.h"
#include "dsp4-math/SmoothedValue.h"

// The layered granular engine of the looper delay and the granular arpeggiator: a small bank of
// GranularVoice layers that all read the mono input (half the sum of both channels) and are mixed
// to stereo with alternating panning. With e = 0.5 x width + 0.5 the even layers add e x y to the
// left and (1 - e) x y to the right, the odd layers the reverse: width 0 centres every layer at
// half level, width 1 puts the even layers hard left and the odd ones hard right.
//
// The layers loop successive fractions of the loop time T: layer i gets T / divisor^i samples
// (each truncated), pre-delayed by the same amount, the last active layer not at all; with four
// layers and the divisor 2 they loop T, T/2, T/4 and T/8. Layers beyond the active count keep
// running silently, so a re-activated layer continues where it was.
//
// Every voice gets a 3-second buffer; a loop time past it is passed on as it stands. Each voice's random
// generator is seeded from a fixed chain, so two engines built alike play the same sequence.
// Construction allocates every voice (a control thread); afterwards one owner thread, and the
// setters and sample processes allocate, lock and log nothing (assignOverdub copies into buffers
// allocated at construction).
//
// The two sample processes: process runs the voices' looper step, processArp their arpeggiator
// step. These are the engine's own interface names, which hold over processLooperSample and
// processArpSample, used for them in the engine's construction notes: the engine belongs to the
// delay library, whose looper delay and arpeggiator call it by these names.
class GranularLayers {
public:
    static constexpr float kVoiceBufferSeconds = 3.0f;

    GranularLayers(int blockSize, float sampleRate, float bufferSeconds, int maxLayers);

    // One stereo sample through the looper form of every voice.
    void process(float inL, float inR, float& outL, float& outR);
    // One stereo sample through the arpeggiator form of every voice.
    void processArp(float inL, float inR, float& outL, float& outR);

    // Active layers, at most the maximum (there are no voices beyond it to spread or mix); below 1
    // no layer sounds and nothing is re-spread.
    void setNumLayers(int n, bool immediate);
    // The loop time, int(seconds x fs) as given (a NaN is ignored: it has no sample count); layers
    // re-spread.
    void setLoopTime(float seconds, bool immediate);
    // Repeats of each recorded segment; frozen voices keep theirs until the release.
    void setNumLoops(int n);
    void setFreeze(bool on);
    void setPitchShift(int semitones);
    void setReverse(bool on);
    // A knob, held to its travel 0..1 as the delays' knobs are: past 1 a layer would sound on its
    // side and inverted on the other. A NaN, which would stay in the width smoother, is 0 (centred).
    void setStereoWidth(float width, bool immediate) {
        width_.setTarget(width > 0.0f ? std::min(width, 1.0f) : 0.0f, immediate);
    }
    // Looper speed codes: -1 to 3 on every active voice; 4 to 9 split the active voices into a
    // faster first half and a slower rest; 10 gives voice i the code 3 - i; 11 lets every voice
    // cycle its own speed; any other code is 1x.
    void setSpeedMode(int code);

    // The looper's overdub and undo passes.
    void undoOverdub();
    void assignOverdub(int layer, const float* windowed, const float* raw, int length);
    bool isVoiceComplete(int layer) const { return voices_[static_cast<std::size_t>(layer)].isComplete(); }
    int voiceLoopLength(int layer) const { return voices_[static_cast<std::size_t>(layer)].getLoopLength(); }
    const float* voiceWindowedBuffer(int layer) const {
        return voices_[static_cast<std::size_t>(layer)].getWindowedBuffer();
    }
    const float* voiceRawBuffer(int layer) const { return voices_[static_cast<std::size_t>(layer)].getRawBuffer(); }

    // The arpeggiator's settings, passed to every voice.
    void setArpDirection(int direction);
    void setArpPitch(int semitones);
    void setArpRange(int range);
    void setArpScale(int scale);
    // Codes -2, -1, 0, 2, 3 give the base speeds 0.125, 0.25, 0.5, 2, 4; any other code 1.
    void setSpeed(int code);
    void setSpeedRandomization(float weight);
    void setSteps(int n);
    // Codes 1 to 13 give the divisor 1 + (code - 1)/4, any other 2; layers re-spread.
    void setDivision(int code, bool immediate);
    // The arpeggiator's layer-mode switch. No voice step reads it (the looper and arpeggiator forms
    // of the voice run the same with it on or off) and the engine's fields hold no copy of it, so
    // only its action is kept: off re-applies the engine's repeat count to every voice.
    void setLayerMode(bool on);

    int getNumLayers() const { return activeLayers_; }
    int getMaxLayers() const { return maxLayers_; }
    int getLoopTimeSamples() const { return loopTime_; }
    float getDivisor() const { return divisor_; }
    float getStereoWidthTarget() const { return width_.getTarget(); }
    // The width as it glides.
    float getStereoWidth() const { return width_.getCurrent(); }
    // The width's glide: its weight of the target, a sample.
    float getStereoWidthGlideWeight() const { return width_.getInputWeight(); }
    const GranularVoice& voice(int layer) const { return voices_[static_cast<std::size_t>(layer)]; }

private:
    template <typename Step> void mix(float inL, float inR, float& outL, float& outR, Step step);
    void spreadLayers(bool immediate);

    int blockSize_;
    float sampleRate_;
    SmoothedValue width_;
    std::vector<GranularVoice> voices_;
    // The buffer seconds it was built with; the loop time starts from them, and setLoopTime takes any
    // length after that, so nothing reads the figure again.
    [[maybe_unused]] float bufferSeconds_;
    int maxLayers_;
    int activeLayers_;
    int repeatCount_ = 4;
    int loopTime_;
    bool freeze_ = false;
    float divisor_ = 2.0f;
};
