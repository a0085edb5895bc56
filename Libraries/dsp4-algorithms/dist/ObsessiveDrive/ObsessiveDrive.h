#pragma once

#include <vector>

#include "dist/ObsessiveDrive/ObsessiveDriveStages.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The ObsessiveDrive op-amp overdrive. At four times the sample rate: a gain network whose drive
// resistance follows "drive", a bias-shifting op-amp stage, a soft clipper, a fixed mid boost and a
// passive tone and volume network with two voicings ("filter": 0 HP, 1 LP). Then, at the sample
// rate, a fixed output EQ and a drive-dependent low shelf, and a blend with the dry input (25 Hz
// high-passed, at the raw volume knob): 0 all dry, 1 all processed.
//
// Silent until the filter switch and the knobs are first set (every component value starts at 0 and
// glides in from there). Drive, tone and volume are held to 0..1 (a NaN as 0, since a NaN passes a
// plain hold and the stored knob would carry it into the smoothers for good); the blend is applied
// as it comes, outside 0..1 too (a NaN or infinity, which would stay in its smoother for good, as
// the nearer end of 0..1). A setting applied at once clears the history of the network it reaches.
//
// One owner thread; process allocates nothing. A call handles one block of the construction size.
class ObsessiveDrive {
public:
    ObsessiveDrive(int blockSize, float sampleRate);

    void setDrive(float knob, bool immediate);
    void setTone(float knob, bool immediate);
    void setVolume(float knob, bool immediate);
    // 0 HP, anything else LP.
    void setFilter(int flag);
    void setBlend(float value, bool immediate);

    // One block; both outputs receive the same signal. An output may be its own input.
    void process(float* inLeft, float* inRight, float* outLeft, float* outRight);

    // Read-backs of the input high-pass and the fixed output equaliser, as built.
    const BqHpf& getInputHighPass() const { return inputHighPass; }
    const BqPeak& getPresenceCut() const { return presenceCut; }
    const BqPeak& getBassPeak() const { return bassPeak; }
    const BqPeak& getAirPeak() const { return airPeak; }
    const BqHpf& getOutputHighPass() const { return outputHighPass; }
    const SVHighShelf& getTrebleShelf() const { return trebleShelf; }
    const SVLowShelf& getLowShelf() const { return lowShelf; }
    // The output low shelf the drive's lists set, and the gain network the drive reaches.
    const SVLowShelf& getDriveShelf() const { return driveShelf; }
    const ObsessiveDriveGainStage& getGainStage() const { return gainStage; }
    const ObsessiveDriveToneStage& getToneStage() const { return toneStage; }
    // The blend and the dry level, each stepped once a block.
    const SmoothedValue& getBlendSmoother() const { return blendSmoother; }
    const SmoothedValue& getDryLevelSmoother() const { return dryLevelSmoother; }
    // The oversampler around the drive stages, as built.
    UpDownSampler& getOversampler() { return oversampler; }
    // The output low shelf that the drive's lists set (gain and corner) keeps this Q.
    static constexpr float kDriveShelfQ = 0.8f;

private:
    int blockSize;
    [[maybe_unused]] float sampleRate;
    int oversamplingFactor = 4;
    // The oversampler's filter pair: the order-12 design for factor 4.
    int filterChoice = 12;
    int oversampledLength;
    UpDownSampler oversampler;
    std::vector<float> up;
    std::vector<float> stageOut;
    std::vector<float> input;
    std::vector<float> wet;
    ObsessiveDriveGainStage gainStage;
    ObsessiveDriveClipper clipper;
    ObsessiveDriveMidBoost midBoost;
    ObsessiveDriveToneStage toneStage;
    // The knobs as last set (held to 0..1).
    [[maybe_unused]] float drive = 0.5f;
    [[maybe_unused]] float tone = 0.5f;
    [[maybe_unused]] float volume = 0.5f;
    SmoothedValue blendSmoother;
    SmoothedValue dryLevelSmoother;
    std::vector<float> dry;
    TaperPiecewiseLinear driveTaper;
    TaperPiecewiseLinear shelfGainTaper;
    TaperPiecewiseLinear shelfFreqTaper;
    BqHpf inputHighPass;
    BqPeak presenceCut;
    BqPeak bassPeak;
    BqPeak airPeak;
    BqHpf outputHighPass;
    SVHighShelf trebleShelf;
    SVLowShelf lowShelf;
    SVLowShelf driveShelf;
};
