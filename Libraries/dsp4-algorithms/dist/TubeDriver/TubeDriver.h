#pragma once

#include <vector>

#include "dist/TubeDriver/TubeDriverStages.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// The TubeDriver tube overdrive: an op-amp drive stage whose gain follows "tubedrive", a 14 kHz
// low-pass, then at three times the sample rate two cascaded triode curves of the chosen pair
// ("tubetype": 12AX7 or 12AT7) around a bias offset ("bias", -0.0375 to 0.25) whose rest values are
// taken off again, a 64 Hz high-pass and the two-band level network ("lolevel", "hilevel"), and the
// output level ("outlevel"). The result is inverted.
//
// Built at every knob 0.5 (bias and level at 0 until set) with the 12AX7 pair. A setter takes a NaN as
// 0 and holds the knob to 0..1 before its taper. Level and bias glide in block steps (0.1 s), the
// networks' positions in block steps (3.2 ms); the tube type switches at the next block.
//
// The owner writes the mono input of a block into getInputBuffer() and calls process on it. One
// owner thread; process allocates nothing. A call longer than the construction block size runs in
// pieces of that size.
class TubeDriver {
public:
    TubeDriver(int blockSize, float sampleRate);
    TubeDriver(int blockSize, float sampleRate, float inputScale);

    void setOutLevel(float knob, bool immediate);
    void setBias(float knob, bool immediate);
    void setTubeDrive(float knob, bool immediate);
    void setLoLevel(float knob, bool immediate);
    void setHiLevel(float knob, bool immediate);
    void setTubeType(bool type);
    void reset();

    float* getInputBuffer() { return inputBuffer.data(); }
    // One block of the construction block size; out may be in.
    void process(const float* in, float* out);
    // [first, last) into out; out may equal first. The unit's mono block calls this form with its
    // one whole block, which runs as the single call of process(in, out) does.
    void process(const float* first, const float* last, float* out);

private:
    void processBlock(const float* in, float* out, int count);

    float sampleRate;
    int blockSize;
    float inputScale;
    float inverseInputScale;
    std::vector<float> work;
    std::vector<float> oversampled;
    std::vector<float> inputBuffer;
    SmoothedValue outLevel;
    SmoothedValue bias;
    StandardTaper outLevelTaper;
    StandardTaper hiLevelTaper;
    StandardTaper loLevelTaper;
    StandardTaper driveTaper;
    StandardTaper biasTaper;
    // The drive stage and the level network are the third-order input filter and the fourth-order
    // output equaliser of the unit's description; the names are this algorithm's own, and the level
    // and bias smoothers, the curves and the tube-type choice are held here as fields rather than
    // behind pointers.
    TubeDriverDriveStage driveStage;
    OnePoleLpf lowPass;
    UpDownSampler::UpSampleFilter310 antiImaging;
    UpDownSampler::UpSampleFilter310 antiAliasing;
    // The four triode curves (with their end rows). The active pair is evaluated straight in the
    // oversampled filter pass, one curve after the other per sample, an input beyond a curve's range
    // held at its end (calc): each curve's constant end rows are its values at the range ends, to
    // its last bits. Curve stages over them (a work buffer and a copy each, the end rows evaluated
    // beyond the range) would cost the unit about 18 % more instructions a block, and the end rows
    // alone about 9 %, where a unit may move 3 %.
    PiecewiseCubic ax7First;
    PiecewiseCubic ax7Second;
    PiecewiseCubic at7First;
    PiecewiseCubic at7Second;
    OnePoleLag outputHighPass;
    TubeDriverToneStage toneStage;
    float preDriveGain;  // 10^-0.306
    float postDriveGain; // 10^-0.3105
    bool at7 = false;
};
