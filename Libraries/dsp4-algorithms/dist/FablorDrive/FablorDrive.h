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
#include "dsp4-math/CurveStage.h"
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
    FablorDrive(int blockSize, float sampleRate, float inputScale);
    FablorDrive(const FablorDrive&) = delete;
    FablorDrive& operator=(const FablorDrive&) = delete;

    // Knobs 0..1, clamped. A NaN knob is ignored, as no knob position: std::clamp passes it through,
    // and a NaN target would leave the smoothed gain or output NaN for good, silencing the unit.
    void setGain(float knob, bool immediate);
    void setOutput(float knob, bool immediate);
    void setTreble(float knob, bool immediate);

    float* getInputBuffer() { return mono.data(); }
    // One block from in into out (in is read before out is written; they may be one buffer).
    void process(const float* in, float* out);
    // Every state cleared; the smoothers and the treble's gains at their targets (the voicing's
    // gains keep gliding).
    void reset();

    // The saturation curve of the driven path's magnitude, for its tests.
    float curve(float magnitude) { return curveStage.curve().calc(magnitude); }

private:
    float sampleRate;
    std::int32_t blockSize;
    float inputScale;
    float inverseInputScale;
    std::vector<float> drive;
    // One of the drive's four one-block buffers (drive, spare, boost, clean), sized with the others;
    // no step of the block reads or writes it. It stays so the drive keeps its member layout.
    std::vector<float> spare;
    // The boost path's output, the driven block's part above 1 kHz times 1.3, written by every block
    // and read by no later step: the mix takes h where it is formed. Kept as the block leaves it, one
    // store per sample, so the drive keeps its member layout.
    std::vector<float> boost;
    std::vector<float> clean;
    std::vector<float> oversampled;
    // One bit per oversampled sample, 32 to a word, the first sample in bit 0.
    std::vector<std::uint32_t> signBits;
    std::vector<float> mono;
    SmoothedValue gain;
    SmoothedValue output;
    StandardTaper gainTaper;
    StandardTaper voicingTaper;
    StandardTaper outputTaper;
    OnePoleLpf postLowPass;
    OnePoleLag split;
    BqLowShelf lowShelf;
    OnePoleLpfWithZero driveLowPass;
    OnePoleHpf driveHighPass;
    // The 5x anti-imaging and anti-aliasing filters are the sampler's own UpSampleFilter56 objects,
    // the type the drive's design gives them. The block runs them through processSosCascade3, the
    // same three-section kernel as over the 22-float record (SosCascade3Record: gain, then the
    // states, then the rows), so the two hold the same bits; the record's layout adds nothing the
    // drive reads, and holding the filters as records would give them a type of another name.
    UpDownSampler::UpSampleFilter56 upFilter;
    // The saturation: a curve stage over the PiecewiseCubic curve with its work buffer of one
    // oversampled block, the record the drive's design holds. Only its block curve evaluation
    // runs: the block is copied into the stage's buffer and the curve evaluated from there back
    // into the oversampled buffer (a value on a breakpoint read by the segment below it, the input
    // held to 0..631), which is the step a piecewise-cubic shaper's processCopy takes, bit for
    // bit. The curve is the stage's own PiecewiseCubic, not a shaper that holds its rows apart from
    // one.
    CurveStage<PiecewiseCubic> curveStage;
    UpDownSampler::UpSampleFilter56 downFilter;
    OneDli voicing;
    FixedDelayLine cleanDelay;
    OnePoleLpf mixLowPass;
    OneDli treble;
    float baseDrive = 126.0f;
    float driveSpan = 320.0f;
    float cleanGain = 44.0f;
    float splitGain = 1.3f;
    float postGain = 6.0f;
    float mixGain = 0.3f;
};
