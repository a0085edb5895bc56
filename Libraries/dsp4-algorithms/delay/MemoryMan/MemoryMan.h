#pragma once

#include <vector>

#include "delay/MemoryMan/MemoryManChannel.h"
#include "delay/common/SeamlessTimeChange.h"

// Memory Man style bucket-brigade delay with chorus and vibrato: a level control (input gain 0.32
// to 10) into a compressor, a 16384-stage line (8192 buckets, delay 8192/clock, 30 ms to 1 s)
// whose clock a triangle LFO sweeps (0.75 Hz, 4.4 Hz with ChrVib), soft saturation of the line,
// a band-pass on each side of it, an expander after it and a darkened feedback loop (2820 Hz).
// Blend 0 is the conditioned dry signal alone, 1 twice the wet signal.
//
// The controls glide over 0.1 s, advanced once per block. A seamless time change fades the wet
// path out over 10 ms, silences the line and fades the new time in over as many samples (there
// is no clear phase: the line is reset at once). A NaN delay time is the shortest.
//
// Built by the owning unit on its worker thread; setters and process run on the audio thread
// and allocate, lock and log nothing.
class MemoryMan {
public:
    static constexpr float kMinDelaySec = MemoryManChannel::kMinDelaySec;
    static constexpr float kMaxDelaySec = MemoryManChannel::kMaxDelaySec;
    static constexpr int kStages = MemoryManChannel::kStages;

    MemoryMan(int blockSize, float sampleRate);

    void setBlend(float x, bool immediate) { controls.setBlend(x, immediate); }
    void setChrVib(bool on, bool immediate) { controls.setChrVib(on, immediate); }
    void setDelayTime(float seconds, bool immediate) { channel.setDelayTime(seconds, immediate); }
    void setDelayTimeSeamless(float seconds);
    void setDepth(float x, bool immediate) { controls.setDepth(x, immediate); }
    void setFeedback(float x, bool immediate) { controls.setFeedback(x, immediate); }
    void setLevel(float x, bool immediate) { controls.setLevel(x, immediate); }
    void setNoiseLvl(float x, bool immediate) { controls.setNoiseLvl(x, immediate); }

    float* getInputBuffer() { return input.data(); }
    // One block: [first, last) into out (out may equal first).
    void process(const float* first, const float* last, float* out);

    float getClockTarget() const { return channel.getClockTarget(); }
    float getLfoRateTarget() const { return controls.getLfoRateTarget(); }
    float getLevelTarget() const { return controls.getLevelTarget(); }
    float getLineClockRate() const { return channel.getLineClockRate(); }
    // 0 running, 1 fading out, 3 fading in.
    int getSeamlessState() const { return static_cast<int>(seamless.getPhase()); }

private:
    [[maybe_unused]] float sampleRate;
    [[maybe_unused]] int blockSize;
    std::vector<float> input;
    MemoryManControls controls;
    MemoryManChannel channel;
    SeamlessTimeChange seamless;
    float pendingSec = 0.0f;
};
