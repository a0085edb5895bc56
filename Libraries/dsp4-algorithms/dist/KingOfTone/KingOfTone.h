#pragma once

#include <cstdint>
#include <vector>

#include "dist/KingOfTone/KingOfToneStages.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// Overdrive modelled as three circuit stages: a non-inverting gain stage with a soft clipper, an
// inverting gain stage with a mode-dependent clipper (both clippers at 4x; one gain knob drives both
// stages), and a tone, presence and volume network, after a 16 Hz DC blocker. Mono: the unit writes
// its mono mix into getInputBuffer() and copies the result right. Buffers are sized at construction;
// process allocates nothing and logs nothing. One owner thread.
class KingOfTone {
public:
    KingOfTone(int blockSize, float sampleRate);
    KingOfTone(const KingOfTone&) = delete;
    KingOfTone& operator=(const KingOfTone&) = delete;

    // Gain is held within 1e-5..0.9999, the others within 0..1, before their tapers; a NaN passes the clamp
    // and the taper's lookup takes it as position 0, so every value handed on is finite.
    void setGain(float knob, bool immediate);
    void setTone(float knob, bool immediate);
    void setPres(float knob, bool immediate);
    void setVolume(float knob, bool immediate);
    // 0 "Boost", 1 "Overdrive", any other value 2 "Distortion".
    void setMode(int mode);

    // The mono mix goes here, not into the work buffer: the work buffer belongs to the stages, and
    // the DC blocker reads each input sample before it writes the work buffer, so the block is the
    // same either way.
    float* getInputBuffer() { return input.data(); }
    // One block of the construction block size from src into dst; dst may be src.
    void process(const float* src, float* dst);

    float getSampleRate() const { return sampleRate; }

private:
    float sampleRate;
    std::int32_t blockSize;
    std::vector<float> work;
    std::vector<float> input;
    // The gain and presence tapers hold curve A, the volume taper curve B. The tone control reads the
    // presence taper (both controls follow curve A), so there is no tone taper of its own.
    TaperPiecewiseLinear gainTaper;
    TaperPiecewiseLinear presenceTaper;
    TaperPiecewiseLinear volumeTaper;
    OnePoleLag dcBlocker;
    KingOfToneGainStage gainStage;
    KingOfToneClipStage clipStage;
    KingOfToneToneStack toneStack;
};
