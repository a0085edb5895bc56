#pragma once

#include <vector>

#include "dist/TubeDriver/TubeDriverStages.h"
#include "dsp4-math/CurveStage.h"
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
// 0 (its taper would give NaN, which would stay in a smoother for good) and holds the knob to 0..1
// before its taper. Level and bias glide in block steps (0.1 s), the
// networks' positions in block steps (3.2 ms); the tube type switches at the next block.
//
// The owner writes the mono input of a block into getInputBuffer() and calls process on it. One
// owner thread; process allocates nothing.
class TubeDriver {
public:
    // Built with an input scale besides the block size and sample rate, as the drive's own design
    // gives it (the unit passes 1.0), rather than with the block size and sample rate alone that
    // the effect units' common construction names: the drive's own constructor holds.
    TubeDriver(int blockSize, float sampleRate, float inputScale);
    // The stages refer to the curves held here and the active pair to the stages.
    TubeDriver(const TubeDriver&) = delete;
    TubeDriver& operator=(const TubeDriver&) = delete;

    void setOutLevel(float knob, bool immediate);
    void setBias(float knob, bool immediate);
    void setTubeDrive(float knob, bool immediate);
    void setLoLevel(float knob, bool immediate);
    void setHiLevel(float knob, bool immediate);
    void setTubeType(bool type);
    void reset();

    // The triodes' bias point for the glided bias b (the knob after its taper, 0..1): -0.0375 at 0
    // rising to 0.25 at 1.
    static float biasOffset(float b) { return b * 0.2875f - 0.0375f; }

    float* getInputBuffer() { return inputBuffer.data(); }
    // One block of the construction block size; out may be in.
    void process(const float* in, float* out);

    // Read-backs: the gains ahead of and after the drive stage (10^-0.306 and 10^-0.3105), the
    // 14000 Hz low-pass after it and the 64 Hz high-pass after the triodes, as built.
    float getPreDriveGain() const { return preDriveGain; }
    float getPostDriveGain() const { return postDriveGain; }
    const OnePoleLpf& getLowPass() const { return lowPass; }
    const OnePoleLag& getOutputHighPass() const { return outputHighPass; }
    // The output level's and the bias's block-rate smoothers.
    const SmoothedValue& getOutLevelSmoother() const { return outLevel; }
    const SmoothedValue& getBiasSmoother() const { return bias; }
    // The drive stage and the level network, whose smoothers hold the drive, low and high positions.
    const TubeDriverDriveStage& getDriveStage() const { return driveStage; }
    const TubeDriverToneStage& getToneStage() const { return toneStage; }

private:
    float sampleRate;
    int blockSize;
    float inputScale;
    float inverseInputScale;
    std::vector<float> work;
    std::vector<float> oversampled;
    std::vector<float> inputBuffer;
    // The output-level and bias smoothers are held here by value, with the drive's other members;
    // the block code steps them directly rather than through a pointer to a separate set.
    SmoothedValue outLevel;
    SmoothedValue bias;
    StandardTaper outLevelTaper;
    StandardTaper hiLevelTaper;
    StandardTaper loLevelTaper;
    StandardTaper driveTaper;
    StandardTaper biasTaper;
    // The drive stage and the level network: the pedal's third-order op-amp input filter and its
    // fourth-order two-band output equaliser, each holding its own component values, coefficients
    // and history.
    // The tube type picks the active pair through the two stage pointers.
    TubeDriverDriveStage driveStage;
    OnePoleLpf lowPass;
    UpDownSampler::UpSampleFilter310 antiImaging;
    UpDownSampler::UpSampleFilter310 antiAliasing;
    // The four triode curves, each with its constant end rows below and above its range, and their
    // curve stages (a work buffer of three blocks each), in pairs: 12AX7 first and second, 12AT7
    // first and second. The curves are held here for the stages, which only refer to them.
    using TriodeStage = CurveStageRef<const PiecewiseCubic>;
    PiecewiseCubic ax7FirstCurve;
    PiecewiseCubic ax7SecondCurve;
    PiecewiseCubic at7FirstCurve;
    PiecewiseCubic at7SecondCurve;
    TriodeStage ax7First;
    TriodeStage ax7Second;
    TriodeStage at7First;
    TriodeStage at7Second;
    OnePoleLag outputHighPass;
    TubeDriverToneStage toneStage;
    float preDriveGain;  // 10^-0.306
    float postDriveGain; // 10^-0.3105
    // The active pair of triode stages.
    TriodeStage* firstStage;
    TriodeStage* secondStage;
};
