#pragma once

#include <cstdint>
#include <vector>

#include "dist/common/FixedDelayLine.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// Overdrive with a clean and a driven path: the clean path scaled by 44, voiced by a gain-following
// three-band tone and delayed 15 samples; the driven path gained, band-limited, moved towards its
// part above 1 kHz over the top quarter of the gain, and at 5x shaped by its magnitude through a
// saturating curve with the sign put back. The two are mixed, low-passed, given the treble tone and
// the output level, inverted. Mono: the unit writes its mono mix into getInputBuffer() and copies the
// result right. All buffers are sized at construction; process allocates nothing. One owner thread.
class FablorDrive {
public:
    FablorDrive(int blockSize, float sampleRate, float inputLevel);
    FablorDrive(const FablorDrive&) = delete;
    FablorDrive& operator=(const FablorDrive&) = delete;

    // Knobs 0..1, clamped; a NaN is ignored, as the clamp would pass it on into a smoother or a
    // tone's targets and leave them not a number for good.
    void setGain(float knob, bool immediate);
    void setOutput(float knob, bool immediate);
    void setTreble(float knob, bool immediate);

    float* getInputBuffer() { return mono.data(); }
    // One block from in into out (in is read before out is written; they may be one buffer).
    void process(const float* in, float* out);
    // [first, last) into out, one block.
    void process(const float* first, const float* /*last*/, float* out) { process(first, out); }
    // Every state cleared, smoothers and tone gains at their targets.
    void reset();

    // The saturation curve of the driven path's magnitude, for its tests.
    float curve(float magnitude) const { return saturation.curve.calc(magnitude); }

private:
    // process's paths over one block: the clean path into c, the driven path into d up to the
    // saturation, the saturation in place, and the mix of the two into out.
    void runCleanPath(const float* in, float* c);
    void runDrivePath(const float* in, float* d, float g, float a);
    void saturate(float* d);
    void mixToOutput(const float* c, float* d, float* out, float v);

    float sampleRate;
    int blockSize;
    float inputLevel;
    float outputNormaliser;
    std::vector<float> main;
    // Allocated with the others; nothing runs on it.
    std::vector<float> spare;
    std::vector<float> boost;
    std::vector<float> clean;
    std::vector<float> oversampled;
    std::vector<std::uint32_t> signBits;
    std::vector<float> mono;
    SmoothedValue gain;
    SmoothedValue output;
    StandardTaper gainTaper;
    StandardTaper voicingTaper;
    StandardTaper outputTaper;
    OnePoleLpf outputLowPass;
    OnePoleLag boostHighPass;
    BqLowShelf lowCut;
    OnePoleLpfWithZero topCut;
    OnePoleHpf dcBlocker;
    UpDownSampler::UpSampleFilter56 upFilter;
    // The saturation curve and the work buffer (5 x block size) it reads the block from.
    struct CurveStage {
        PiecewiseCubic curve;
        std::vector<float> work;
    };
    CurveStage saturation;
    UpDownSampler::UpSampleFilter56 downFilter;
    OneDli voicing;
    FixedDelayLine cleanDelay;
    OnePoleLpf toneLowPass;
    OneDli treble;
    float driveBase = 126.0f;
    float driveSpan = 320.0f;
    float cleanGain = 44.0f;
    float boostGain = 1.3f;
    float drivenGain = 6.0f;
    float mixGain = 0.3f;
};
