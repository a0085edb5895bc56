#pragma once

#include <memory>

#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LfoAbsSine.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"

// Schroeder all-pass section (feedback/feed-forward gain g, |g| < 1) whose delay can be swept
// between a minimum and a maximum by an LFO, with optional one-pole damping in the loop:
//   y = line(read delay), w = x + g·y, line <- w, out = y - g·w.
// The line is read before the sample is written, so the loop is one sample longer than the read
// delay (a read delay of D recirculates after D + 1 samples).
//
// Construction allocates; setters run at control rate; process() is per sample and allocates,
// locks and logs nothing.
//
// The section holds its line by shared pointer, so a copy would write into the original's line and
// move its write index: it is not copied (nothing copies a section), only moved.
class ModulatedDelay {
public:
    ModulatedDelay(float sampleRate, int blockSize, float g, float delaySamples, float maxDelaySamples, bool dampingOn,
                   bool modulationOn);
    ModulatedDelay(const ModulatedDelay&) = delete;
    ModulatedDelay& operator=(const ModulatedDelay&) = delete;
    ModulatedDelay(ModulatedDelay&&) = default;
    ModulatedDelay& operator=(ModulatedDelay&&) = default;

    // Swept by the rectified-sine LFO.
    float process(float x);
    // count process() calls in turn, bit for bit; out may equal x. Where every read of the run
    // lies behind the run's writes, the reads are taken first as one run (linear_tap_run) and the
    // oscillator runs as a block.
    void processRun(const float* x, float* out, int count);
    // Swept by the internal parabolic sine: read delay = |sin|·range + minimum.
    float processSine(float x);
    // True when neither the minimum nor the range of processSine moves.
    bool sineSweepRests() const { return minSmoother_.isSettled() && rangeSmoother_.isSettled(); }
    // processSine while sineSweepRests(): the same bits, the two resting values taken as they stand.
    float processSineResting(float x);
    // The read delays of the next count processSineResting calls of each of voices[0, lanes) (at
    // most 8, every one resting and swept: isSineSwept), eight voices side by side in vector
    // lanes, each lane processSineResting's arithmetic: voice v's delay of call i goes to
    // delays[stride i + v] (stride at least 8). Each voice's phase advances as those calls would
    // advance it; then processAtDelay takes the delays in turn.
    static void restingSineDelays(ModulatedDelay* const* voices, int lanes, float* delays, int count,
                                  std::size_t stride);
    // processSineResting's all-pass at a read delay restingSineDelays gave.
    float processAtDelay(float x, float readDelay) { return allpass(x, readDelay); }
    bool isSineSwept() const { return modulationOn_; }
    // blockSize samples; dst may equal src.
    void processBlock(const float* src, float* dst);

    // |g| >= 1 is held at ±0.999.
    void setFeedback(float g);
    float getFeedback() const { return g_; }
    // Ignored above the maximum delay.
    void setDelay(float samples);
    void setDepthMs(float ms, bool snap);
    float getDepthMs() const { return depthMs_; }
    // Values outside [0, 1] are stored but do not move the smoother.
    void setModAmount(float amount);
    void setRate(float hz);
    float getRateHz() const { return lfo_.getFreq(); }
    void setLfoAmplitude(float amplitude) { lfo_.setAmplitude(amplitude); }
    void setLfoOffset(float offset) { lfo_.setOffset(offset); }
    void setDampingPole(float p) { damping_.setPole(p); }
    void setModulationEnabled(bool on) { modulationOn_ = on; }
    void setDampingEnabled(bool on) { dampingOn_ = on; }

    // The longest run processRun takes at once.
    static constexpr int kRun = 128;

private:
    void updateRange(bool snap);
    float allpass(float x, float readDelay);
    void runPiece(const float* x, float* out, int count);

    float sampleRate_;
    int blockSize_;
    float maxDelay_;
    float g_ = 0.0f;
    float staticDelay_;
    float depthMs_ = 0.0f;
    float depthSamples_ = 0.0f;
    float maxRead_ = 0.0f;
    float minRead_ = 0.0f;
    float range_ = 0.0f;
    bool dampingOn_;
    bool modulationOn_;
    float modAmount_ = 1.0f;
    std::shared_ptr<FractionalDelay> line_;
    OnePoleLpf damping_;
    LfoAbsSine lfo_;
    SmoothedValue amountSmoother_;
    SmoothedValue minSmoother_;
    SmoothedValue rangeSmoother_;
    float sinePhase_ = 0.0f;
    float sineIncrement_;
};

// Outer modulated all-pass whose loop contains a ModulatedDelay (a nested all-pass): the inner
// section processes what the outer one writes into its line. Still all-pass overall. Moved, never
// copied, as its inner section (its outer line is held by shared pointer as well).
class ModulatedDelayVoice {
public:
    ModulatedDelayVoice(const ModulatedDelayVoice&) = delete;
    ModulatedDelayVoice& operator=(const ModulatedDelayVoice&) = delete;
    ModulatedDelayVoice(ModulatedDelayVoice&&) = default;
    ModulatedDelayVoice& operator=(ModulatedDelayVoice&&) = default;

    struct InnerSection {
        float g;
        float delaySamples;
        float maxDelaySamples;
        bool dampingOn;
        bool modulationOn;
    };

    ModulatedDelayVoice(float sampleRate, int blockSize, float g, const InnerSection& inner, float maxDelaySamples,
                        float delaySamples, bool dampingOn, bool modulationOn);

    float process(float x);
    // count process() calls in turn, bit for bit; out may equal x (as ModulatedDelay::processRun).
    void processRun(const float* x, float* out, int count);
    // blockSize samples; dst may equal src.
    void processBlock(const float* src, float* dst);

    // |g| >= 1 is held at ±0.999.
    void setFeedback(float g);
    // Ignored above the maximum delay.
    void setDelay(float samples);
    // Ignored when negative.
    void setDepthMs(float ms);
    // Ignored outside [0, 1].
    void setModAmount(float amount);
    void setDampingEnabled(bool on) { dampingOn_ = on; }
    void setModulationEnabled(bool on) { modulationOn_ = on; }
    void setDampingPole(float p) { damping_.setPole(p); }

    // Both oscillators (outer and inner) together.
    void setRate(float hz);
    void setLfoAmplitude(float amplitude);
    void setLfoOffset(float offset);
    float getRateHz() const { return lfo_.getFreq(); }
    float getInnerRateHz() const { return inner_.getRateHz(); }

    // Forwarders to the inner section.
    void setInnerFeedback(float g) { inner_.setFeedback(g); }
    void setInnerDelay(float samples) { inner_.setDelay(samples); }
    void setInnerDepthMs(float ms, bool snap) { inner_.setDepthMs(ms, snap); }
    void setInnerRate(float hz) { inner_.setRate(hz); }
    void setInnerModAmount(float amount) { inner_.setModAmount(amount); }
    void setInnerDampingEnabled(bool on) { inner_.setDampingEnabled(on); }
    void setInnerDampingPole(float p) { inner_.setDampingPole(p); }
    void setInnerModulationEnabled(bool on) { inner_.setModulationEnabled(on); }

private:
    void updateRange();
    // The outer all-pass at a read delay, the inner section on what it writes.
    float allpass(float x, float readDelay);
    void runPiece(const float* x, float* out, int count);

    float sampleRate_;
    float blockSize_;
    float maxDelay_;
    float g_ = 0.0f;
    float staticDelay_;
    bool dampingOn_;
    bool modulationOn_;
    float depthMs_ = 0.0f;
    float depthSamples_ = 1.0f;
    float maxRead_ = 1.0f;
    float minRead_ = 0.0f;
    ModulatedDelay inner_;
    std::shared_ptr<FractionalDelay> line_;
    OnePoleLpf damping_;
    LfoAbsSine lfo_;
    SmoothedValue amountSmoother_;
};
