#pragma once

#include <array>
#include <cstdint>

#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/RandomUniform.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/TapeDelay.h"
#include "dsp4-math/UpDownSampler.h"

// The Space Echo tape loop: three playback heads at 1/3, 2/3 and the full delay length, chosen by
// the mode, each darkened by a low-pass that falls from about 5300 Hz (30 ms) to 2000 Hz (1.5 s)
// as the tape slows. The record path lifts the treble (+2.8 dB bell at 12.5 kHz), saturates along
// tanh(1.1·u) between two oversampling filters and high-passes at 250 Hz; the tape adds hiss at
// -70 dB. The sustain is shared among the heads that sound. One owner thread; nothing here
// allocates after construction.
class SpaceEchoTapeDelay : public TapeDelay {
public:
    static constexpr int kHeads = 3;
    static constexpr float kMinDelaySec = 0.03f;
    static constexpr float kMaxDelaySec = 1.5f;

    explicit SpaceEchoTapeDelay(float sampleRate);

    // A head's feedback: value times its share of the sounding heads (0 while none sounds).
    void setHeadFeedback(int head, float value) override;
    float record(float x) override;
    float playback(int head, float x, std::uint32_t position) override;
    // Zeroes the tape and clears the record filters (DC blocker, treble lift, record low-pass, the
    // two curve filters, 250 Hz high-pass); the heads' low-passes and the hiss filters keep theirs.
    void reset() override;

    // One transport step with input recorded: each head's contribution (its playback times its gain)
    // into contributions, one per head; returns their sum.
    float tickHeads(float input, float* contributions) { return tick(input, contributions); }

    // Held to 30 ms..1.5 s; also moves the heads' low-passes.
    void setDelayTime(float seconds);
    // 0..6 picks the sounding heads; other values change nothing.
    void setMode(int mode);
    void setNoiseLevel(float x);
    void setNoiseEnable(float x);
    // Clears the record filters only, as a seamless time change does when its fade-out ends: the
    // heads' low-passes and the hiss filters run on from where they stood.
    void resetFilters();

    // A head's playback low-pass, for reading its coefficients back.
    const OnePoleLpf& getHeadLowPass(int head) const { return headLowPass[static_cast<std::size_t>(head)]; }
    // The level of the tape's hiss at full noise level, -70 dB.
    static float hissLevel();

private:
    OnePoleLag dcBlocker;
    SVBell trebleLift;
    OnePoleLpf recordLowPass;
    UpDownSampler::UpSampleFilter310 beforeCurve;
    UpDownSampler::UpSampleFilter310 afterCurve;
    OnePoleLag recordHighPass;
    std::array<OnePoleLpf, kHeads> headLowPass;
    float hissGain = 1.0f;
    float hissGate = 1.0f;
    RandomUniform hiss;
    OnePoleLpf hissLowPass;
    OnePoleLag hissHighPass;
};
