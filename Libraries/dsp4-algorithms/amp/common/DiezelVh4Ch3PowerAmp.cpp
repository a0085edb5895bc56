#include "amp/common/DiezelVh4Ch3PowerAmp.h"
#include "common/WidenedSpline.h"

#include <algorithm>
#include <cmath>

#include "amp/common/CurveBlocks.h"
#include "dsp4-math/BiQuadDoubleChain.h"
#include "dsp4-math/SVChainLanes.h"

#include "tables/BilinearGrid.h"
#include "tables/DiezelVh4Ch3Tables.h"
#include "tables/EndpointList.h"
#include "tables/fitted/DiezelVh4Ch3Curves.h"

namespace {

// The double splines' input ranges in double, as the splines hold them (widened_spline::splineOf
// says why the tables' float ranges will not do).
constexpr double kSplitterALo = -3.5012881404023974;
constexpr double kSplitterAHi = 6.896487674677266;
constexpr double kSplitterBLo = -3.4995191295448915;
constexpr double kSplitterBHi = 6.616854369606345;

constexpr float kInitialPosition = 0.5f;
constexpr float kSmoothingSec = 0.0032f;

// The splitter halves' settings record (threshold 1, both times 0, 1 dB), which nothing reads.
CurveStageSettings splitterSettings(float sampleRate) {
    return CurveStageSettings(1.0f, 0.0f, 0.0f, 1.0f,
                              static_cast<float>(DiezelVh4Ch3PowerAmp::kOversampling) * sampleRate, 61.46f, 26.34f);
}

constexpr float kTubeThreshold = 43.9f;
constexpr float kTubeAttackSec = 0.00162f;
constexpr float kTubeReleaseSec = 0.00634f;

// The tubes' bias shift at the oversampled rate, relaxing towards 0 (recovery level = threshold);
// the 1 dB gain and the levels 61.46 and 26.34 are carried, not read.
CurveStageSettings tubeSettings(float sampleRate) {
    return CurveStageSettings(kTubeThreshold, kTubeAttackSec, kTubeReleaseSec, 1.0f,
                              static_cast<float>(DiezelVh4Ch3PowerAmp::kOversampling) * sampleRate, 61.46f, 26.34f);
}

PiecewiseCubic tubeCurve(const tables::FittedPiecewiseCubic<10>& curve) {
    return PiecewiseCubic(PiecewiseCubic::kWithEndRows, curve.rows, curve.breakpoints, curve.scale, curve.lo, curve.hi);
}

SmoothedValue blockRateSmoother(int blockSize, float sampleRate) {
    return SmoothedValue(kInitialPosition, TimeConstantSec{kSmoothingSec}, sampleRate / static_cast<float>(blockSize));
}

// The schedule order of Vh4Ch3BankSchedules.
const tables::Vh4Ch3Schedule* const kBankSchedules[18] = {
    &tables::kVh4Ch3PresenceShelfAGainDb, &tables::kVh4Ch3PresenceShelfAFreq, &tables::kVh4Ch3PresenceShelfAQ,
    &tables::kVh4Ch3PresenceShelfBGainDb, &tables::kVh4Ch3PresenceShelfBFreq, &tables::kVh4Ch3PresenceShelfBQ,
    &tables::kVh4Ch3LowBellFreq,          &tables::kVh4Ch3LowBellQ,           &tables::kVh4Ch3DeepBellGainDb,
    &tables::kVh4Ch3DeepBellFreq,         &tables::kVh4Ch3DeepBellQ,          &tables::kVh4Ch3DeepShelfAGainDb,
    &tables::kVh4Ch3DeepShelfAFreq,       &tables::kVh4Ch3DeepShelfAQ,        &tables::kVh4Ch3DeepShelfBGainDb,
    &tables::kVh4Ch3DeepShelfBFreq,       &tables::kVh4Ch3DeepShelfBQ,        &tables::kVh4Ch3DeepDriveLevelDb,
};

} // namespace

float DiezelVh4Ch3PowerAmp::lookupSurface(unsigned gridPoints, const tables::DeepPresenceGrid& surface,
                                          float presence, float deep) {
    return tables::evalBilinearGrid(gridPoints, surface, presence, deep);
}

Vh4Ch3SurfaceValues vh4Ch3Surfaces(unsigned gridPoints, float presence, float deep) {
    return {DiezelVh4Ch3PowerAmp::lookupSurface(gridPoints, tables::kVh4Ch3LowBellGainDb, presence, deep),
            DiezelVh4Ch3PowerAmp::lookupSurface(gridPoints, tables::kVh4Ch3MidBellGainDb, presence, deep),
            DiezelVh4Ch3PowerAmp::lookupSurface(gridPoints, tables::kVh4Ch3MidBellFreq, presence, deep),
            DiezelVh4Ch3PowerAmp::lookupSurface(gridPoints, tables::kVh4Ch3MidBellQ, presence, deep)};
}

Vh4Ch3BankSchedules::Vh4Ch3BankSchedules() {
    for (int i = 0; i < 18; ++i) {
        schedules_[i].init(tables::endpoints(*kBankSchedules[i]));
    }
}

Vh4Ch3BankSettings Vh4Ch3BankSchedules::at(float presence, float deep) const {
    auto p = [&](int i) { return schedules_[i].calc(presence); };
    auto d = [&](int i) { return schedules_[i].calc(deep); };
    return {{p(0), p(1), p(2)},    {p(3), p(4), p(5)},    p(6), p(7), {d(8), d(9), d(10)},
            {d(11), d(12), d(13)}, {d(14), d(15), d(16)}, d(17)};
}

DiezelVh4Ch3PowerAmp::DiezelVh4Ch3PowerAmp(int blockSize, float sampleRate)
    : blockSize_(blockSize),
      splitterA_(splitterSettings(sampleRate), widened_spline::splineOf<50, tables::kVh4Ch3SplitterCurveA>(kSplitterALo, kSplitterAHi),
                 kOversampling, blockSize),
      splitterB_(splitterSettings(sampleRate), widened_spline::splineOf<50, tables::kVh4Ch3SplitterCurveB>(kSplitterBLo, kSplitterBHi),
                 kOversampling, blockSize),
      tubeA_(tubeSettings(sampleRate), tubeCurve(tables::kVh4Ch3TubeCurveA), kOversampling, blockSize),
      tubeB_(tubeSettings(sampleRate), tubeCurve(tables::kVh4Ch3TubeCurveB), kOversampling, blockSize),
      inputShelf_(-7.5f, 23.0f, 0.78f, sampleRate), upperShelf_(-4.0f, 125.0f, 1.05f, sampleRate),
      midDip_(-0.8f, 480.0f, 0.6f, sampleRate), presenceShelfA_(3.75f, 165.0f, 0.5f, sampleRate),
      presenceShelfB_(2.52f, 2050.0f, 0.52f, sampleRate), bellA_(0.0f, 65.0f, 0.72f, sampleRate),
      deepBell_(7.3f, 100.0f, 1.02f, sampleRate), deepShelfA_(3.2f, 150.0f, 0.9f, sampleRate),
      deepShelfB_(-3.0f, 680.0f, 0.62f, sampleRate), bellB_(0.0f, 300.0f, 1.0f, sampleRate),
      surfaceGrid_(kSurfaceGrid), presenceSmoother_(blockRateSmoother(blockSize, sampleRate)),
      deepSmoother_(blockRateSmoother(blockSize, sampleRate)),
      bellAGainSmoother_(blockRateSmoother(blockSize, sampleRate)),
      bellBGainSmoother_(blockRateSmoother(blockSize, sampleRate)),
      bellBFreqSmoother_(blockRateSmoother(blockSize, sampleRate)),
      bellBQSmoother_(blockRateSmoother(blockSize, sampleRate)), dcBlocker_(10.0f, sampleRate, 0.0f),
      outBuffer_(static_cast<std::size_t>(blockSize > 0 ? blockSize : 0), 0.0f),
      over_(static_cast<std::size_t>(kOversampling * (blockSize > 0 ? blockSize : 0)), 0.0f) {
    setPresence(kInitialPosition, true);
    setDeep(kInitialPosition, true);
}

void DiezelVh4Ch3PowerAmp::setPresence(float value, bool immediate) {
    presenceSmoother_.setTarget(value, immediate);
    presence_ = value;
    updateSurfaces(immediate);
}

void DiezelVh4Ch3PowerAmp::setDeep(float value, bool immediate) {
    deepSmoother_.setTarget(value, immediate);
    deep_ = value;
    updateSurfaces(immediate);
}

void DiezelVh4Ch3PowerAmp::updateSurfaces(bool immediate) {
    const Vh4Ch3SurfaceValues s = vh4Ch3Surfaces(static_cast<unsigned>(surfaceGrid_), presence_, deep_);
    const float values[4] = {s.lowBellGainDb, s.midBellGainDb, s.midBellFreqHz, s.midBellQ};
    SmoothedValue* smoothers[4] = {&bellAGainSmoother_, &bellBGainSmoother_, &bellBFreqSmoother_, &bellBQSmoother_};
    for (int i = 0; i < 4; ++i) {
        if (immediate) {
            smoothers[i]->setImmediate(values[i]);
        } else {
            smoothers[i]->setTarget(values[i]);
        }
    }
}

void DiezelVh4Ch3PowerAmp::updateFilters(const Vh4Ch3BankSettings& s) {
    presenceShelfA_.setAllParameters(s.presenceShelfA.gainDb, s.presenceShelfA.freqHz, s.presenceShelfA.q);
    presenceShelfB_.setAllParameters(s.presenceShelfB.gainDb, s.presenceShelfB.freqHz, s.presenceShelfB.q);
    bellA_.setFreq(s.lowBellFreqHz);
    bellA_.setQ(s.lowBellQ);
    deepBell_.setAllParameters(s.deepBell.gainDb, s.deepBell.freqHz, s.deepBell.q);
    deepShelfA_.setAllParameters(s.deepShelfA.gainDb, s.deepShelfA.freqHz, s.deepShelfA.q);
    deepShelfB_.setAllParameters(s.deepShelfB.gainDb, s.deepShelfB.freqHz, s.deepShelfB.q);
}

void DiezelVh4Ch3PowerAmp::process(const float* input, float* output) {
    const int n = blockSize_;
    if (n <= 0) {
        return;
    }
    const float presence = presenceSmoother_.process();
    const float deep = deepSmoother_.process();
    const float bellAGain = bellAGainSmoother_.process();
    const float bellBGain = bellBGainSmoother_.process();
    const float bellBFreq = bellBFreqSmoother_.process();
    const float bellBQ = bellBQSmoother_.process();

    // The low bell takes its surface gain here and its Presence frequency and Q with the bank's
    // other schedules below; the mid bell takes all three surfaces at once.
    bellA_.setGainDB(bellAGain);
    bellB_.setAllParameters(bellBGain, bellBFreq, bellBQ);
    const Vh4Ch3BankSettings s = schedules_.at(presence, deep);
    const float drive = std::pow(10.0f, s.driveLevelDb / 20.0f) * kDriveScale;
    updateFilters(s);

    float* buffer = outBuffer_.data();
    // The bank's ten filters in one skewed pass, the drive on the last one's results.
    std::copy(input, input + n, buffer);
    processSVChainScaled<10>({&inputShelf_, &upperShelf_, &midDip_, &presenceShelfA_, &presenceShelfB_, &bellA_,
                              &deepBell_, &deepShelfA_, &deepShelfB_, &bellB_},
                             buffer, n, drive);
    // The held samples through the cascades chunk by chunk around the tubes, the last of every five
    // kept.
    float* w = over_.data();
    Upsampler().upsample(buffer, w, n, kOversampling);
    // Each chunk's splitters four samples a vector (a NaN level read as 0, as their own call reads
    // it), the tubes' bias steps sample by sample, then their curves four values a vector.
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 7.4 % more instructions a block (477,400 against 444,400 at 512 samples, callgrind), so the
    // shared pass stays.
    UpDownSampler::filterAround(upFilter_, downFilter_, w, kOversampling * n, [this](float* c, int count) {
        alignas(16) float halfA[UpDownSampler::kPairChunk];
        alignas(16) float halfB[UpDownSampler::kPairChunk];
        pushPullHalves(c, splitterA_.curve(), splitterB_.curve(), tubeA_, tubeB_, halfA, halfB, count);
        for (int j = 0; j < count; ++j) {
            c[j] = halfA[j] + halfB[j] - kRestLevel;
        }
    });
    Downsampler().downsample(w + kOversampling - 1, buffer, n, kOversampling);
    dcBlocker_.processHighPass(buffer, buffer + n, output);
}

// The tubes' bias shifts, the resamplers and the six smoothers carry on: a reset clears the filter
// bank and the DC blocker only.
void DiezelVh4Ch3PowerAmp::reset() {
    for (SVCore* filter :
         {static_cast<SVCore*>(&inputShelf_), static_cast<SVCore*>(&upperShelf_), static_cast<SVCore*>(&midDip_),
          static_cast<SVCore*>(&presenceShelfA_), static_cast<SVCore*>(&presenceShelfB_), static_cast<SVCore*>(&bellA_),
          static_cast<SVCore*>(&deepBell_), static_cast<SVCore*>(&deepShelfA_), static_cast<SVCore*>(&deepShelfB_),
          static_cast<SVCore*>(&bellB_)}) {
        filter->reset();
    }
    dcBlocker_.reset();
}

DiezelVh4Ch3OutputEq::DiezelVh4Ch3OutputEq(int blockSize, float sampleRate)
    : blockSize_(blockSize), sampleRate_(sampleRate),
      buffer_(static_cast<std::size_t>(blockSize > 0 ? blockSize : 0), 0.0f),
      lowShelf1_(-1.54, 21.9, 1.34, sampleRate), lowShelf2_(2.89, 93.0, 0.58, sampleRate),
      peak3_(4.71, 38.4, 1.34, sampleRate), peak4_(1.03, 541.0, 1.74, sampleRate),
      peak5_(1.05, 1767.7, 1.99, sampleRate), highShelf6_(-2.26f, 6068.0f, 0.9f, sampleRate),
      peak7_(-3.25, 89.0, 0.9, sampleRate), peak8_(0.8, 220.0, 0.9, sampleRate), peak9_(-0.25, 2500.0, 1.0, sampleRate),
      highShelf10_(-2.3f, 4000.0f, 0.9f, sampleRate) {}

void DiezelVh4Ch3OutputEq::process(const float* input, float* output) {
    const int n = blockSize_;
    if (n <= 0) {
        return;
    }
    if (output != input) {
        std::copy(input, input + n, output);
    }
    processDoubleChain<10>({&lowShelf1_, &lowShelf2_, &peak3_, &peak4_, &peak5_, &highShelf6_, &peak7_, &peak8_,
                            &peak9_, &highShelf10_},
                           output, n);
}
