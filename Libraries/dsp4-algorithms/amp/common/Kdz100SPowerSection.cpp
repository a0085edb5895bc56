/*
 * Turns blocks of samples into the sound of a tube power section, working in place on the caller's
 * block apart from the final EQ. The driver classes share one core that runs a spline curve at
 * three times the rate, and differ in the filters and gains they put around it. Each power amp
 * advances its two knob smoothers once per block, turns the positions into filter settings through
 * taper tables, runs the presence and resonance filters, and ends in a push-pull core. Filter and
 * grid states carry over from block to block, so blocks must arrive in order.
 */
#include "amp/common/Kdz100SPowerSection.h"

#include "amp/common/CurveBlocks.h"
#include "amp/common/SampleSteps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "amp/common/ToneControls.h"
#include "dsp4-math/OnePoleMath.h"
#include "tables/EndpointList.h"
#include "tables/Kdz100STables.h"
#include "tables/PowerSupplyConstants.h"
#include "tables/fitted/Kdz100SCurves.h"

// The power-supply gain of this amp, the single-precision power 10^(dB/20) taken at start-up: the
// detector input gain of its PowerSupply2, read once by the supply's constructor.
namespace tables {
// The exponent is dB / 20, so 0 dB gives 10^0 = 1 and the detector's input is not scaled.
const float kKdz100SPowerSupplyGain = std::pow(10.0f, 0.0f);
} // namespace tables

namespace {

constexpr float kSagAttackSec = 0.026f;
constexpr float kSagReleaseSec = 0.088f;
constexpr float kSagThreshold = 52.0f;
constexpr float kSagRatio = 10.0f;
constexpr float kGridThreshold = 48.6f;

// Indexes into kTapers. The resonance constructor walks six entries from kShelfGain, so the
// shelf's gain, frequency and Q and then the bell's must stay adjacent and in this order.
enum Taper {
    kPresenceGain,
    kPresenceQ,
    kShelfGain,
    kShelfFreq,
    kShelfQ,
    kBellGain,
    kBellFreq,
    kBellQ,
};
// Entries stand in the order of Taper; moving one without its enumerator feeds a knob the wrong
// schedule.
const tables::Kdz100SSchedule* const kTapers[8] = {
    &tables::kKdz100SPresenceBellGainDb, &tables::kKdz100SPresenceBellQ,   &tables::kKdz100SResonanceShelfGainDb,
    &tables::kKdz100SResonanceShelfFreq, &tables::kKdz100SResonanceShelfQ, &tables::kKdz100SResonanceBellGainDb,
    &tables::kKdz100SResonanceBellFreq,  &tables::kKdz100SResonanceBellQ,
};

} // namespace

Kdz100SPowerSupply::Kdz100SPowerSupply(float sampleRate)
    : PowerSupply2(kSagAttackSec, kSagReleaseSec, kSagThreshold, kSagRatio, sampleRate,
                   tables::kKdz100SPowerSupplyGain) {}

void Kdz100SPowerSupply::selectSettings(int /*index*/) {
    // The three settings are equal: any index, clamped or not, gives the same constants.
    setAttackTime(kSagAttackSec);
    setReleaseTime(kSagReleaseSec);
    setThreshold(kSagThreshold);
    setRatio(kSagRatio);
}

// A negative block size becomes 0, which leaves every loop empty. The work buffer holds three
// values per sample, 1536 for a block of 512, and is sized from blockSize_, so the class must
// declare blockSize_ before it.
Kdz100SDriverCore::Kdz100SDriverCore(int blockSize, float inputGain)
    : blockSize_(blockSize > 0 ? blockSize : 0), inputGain_(inputGain), curve_(splineOf(tables::kKdz100SDriverCurve)),
      over_(static_cast<std::size_t>(3 * blockSize_), 0.0f) {}

// The shared pass of the drivers: hold each sample three times, filter, shape, filter again, keep
// one in three. A null shelf or high-pass skips that step, and oversampledGains switches on the
// red driver's two gains. Filters passed in here run on the tripled samples and have to be
// designed for that rate.
void Kdz100SDriverCore::run(float* block, SVHighShelf* oversampledShelf, OnePoleLag* oversampledHighPass,
                            bool oversampledGains) {
    const int n = blockSize_;
    float* w = over_.data();
    float* const end = w + 3 * n;
    for (int i = 0; i < n; ++i) {
        // flushNaN comes ahead of the recursive filters because a NaN that got into their state
        // would stay there for all later blocks.
        w[3 * i] = w[3 * i + 1] = w[3 * i + 2] = flushNaN(block[i]) * inputGain_;
    }
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 16 % more instructions a block (the driver core's 129,400 against 111,100 at 512 samples,
    // callgrind), so the shared pass stays.
    UpDownSampler::filterAround(antiImaging_, antiAliasing_, w, static_cast<int>(end - w),
                                [&](float* chunk, int samples) {
                                    float* const last = chunk + samples;
                                    if (oversampledGains) {
                                        // The product is taken left to right, x by kGain1 and then
                                        // by kGain2; multiplying the two constants first could
                                        // round differently.
                                        for (float* x = chunk; x != last; ++x) {
                                            *x = *x * Kdz100SRedDriver::kGain1 * Kdz100SRedDriver::kGain2;
                                        }
                                    }
                                    // Ahead of the curve, the shelf changes how hard the treble
                                    // drives it; placed after, it would only colour the result.
                                    if (oversampledShelf != nullptr) {
                                        oversampledShelf->process(chunk, last, chunk);
                                    }
                                    for (float* x = chunk; x != last; ++x) {
                                        *x = curve_.calc(*x);
                                    }
                                    // After the curve, the high-pass can take out the DC offset
                                    // that a lopsided curve adds.
                                    if (oversampledHighPass != nullptr) {
                                        oversampledHighPass->processHighPass(chunk, last, chunk);
                                    }
                                });
    // Keeps the first of each three, so sample 1 comes from w[3]. The push-pull core keeps the
    // last of its group instead.
    for (int i = 0; i < n; ++i) {
        block[i] = w[3 * i];
    }
}

Kdz100SBlueDriver::Kdz100SBlueDriver(int blockSize, float sampleRate)
    : Kdz100SDriverCore(blockSize, kInputGain), highPass_(13.0f, 3.0f * sampleRate, 0.0f) {}

void Kdz100SBlueDriver::process(float* block) {
    run(block, nullptr, nullptr);
    highPass_.processHighPass(block, block + blockSize_, block);
}

// The top shelf is designed for 3 x sampleRate because run applies it to the tripled samples; the
// low shelf and high-pass work on the decimated block and so take the base rate. The input gain is
// the blue driver's.
Kdz100SGreenDriver::Kdz100SGreenDriver(int blockSize, float sampleRate)
    : Kdz100SDriverCore(blockSize, Kdz100SBlueDriver::kInputGain), topShelf_(-7.0f, 12000.0f, 0.4f, 3.0f * sampleRate),
      lowShelf_(1.0f, 620.0f, 1.1f, sampleRate), highPass_(5.0f, sampleRate, 0.0f) {}

void Kdz100SGreenDriver::process(float* block) {
    run(block, &topShelf_, nullptr);
    lowShelf_.process(block, block + blockSize_, block);
    highPass_.processHighPass(block, block + blockSize_, block);
}

// The core's input gain is 1 because this driver's own gains, kGain1 and kGain2, are applied
// inside the oversampled pass.
Kdz100SRedDriver::Kdz100SRedDriver(int blockSize, float sampleRate)
    : Kdz100SDriverCore(blockSize, 1.0f), highPass_(15.0f, 3.0f * sampleRate, 0.0f) {}

// The caller picks the DC blocker's corner: Kdz100SPowerAmp passes 10 Hz and Kdz100SRedPowerAmp 3
// Hz. Everything else is the same for both.
Kdz100SPushPull::Kdz100SPushPull(int blockSize, float sampleRate, float dcBlockerHz)
    : blockSize_(blockSize > 0 ? blockSize : 0), dcBlocker_(dcBlockerHz, sampleRate, 0.0f),
      splitterA_(splineOf(tables::kKdz100SSplitterCurveA)), splitterB_(splineOf(tables::kKdz100SSplitterCurveB)),
      tubeA_(splineOf(tables::kKdz100STubeCurveA)), tubeB_(splineOf(tables::kKdz100STubeCurveB)),
      over_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {
    // Both halves get equal grid settings, with the recovery level at the threshold itself.
    for (CurveStageSettings* grid : {&gridA_, &gridB_}) {
        grid->threshold = kGridThreshold;
        grid->recoveryLevel = kGridThreshold;
        // The argument is one over the time constant counted in oversampled steps. At 48 kHz the
        // 3.27 ms attack is about 157 input samples and the 13.54 ms release about 650, each times
        // kFactor, since the grid state moves once per oversampled sample.
        grid->attackCoef = onepole::oneMinusExp(1.0 / (kFactor * static_cast<double>(sampleRate) * 0.00327));
        grid->releaseCoef = onepole::oneMinusExp(1.0 / (kFactor * static_cast<double>(sampleRate) * 0.01354));
    }
}

// Converts decibels to a linear factor: -20 dB gives 0.1. Minus infinity gives 0, which is finite,
// so it is accepted and mutes the output.
void Kdz100SPushPull::setOutputGainDb(float db) {
    const float gain = std::pow(10.0f, db / 20.0f);
    // A NaN, or a level past about 770 dB, gives no finite gain and would make every sample NaN
    // or infinite; the last gain stays.
    if (std::isfinite(gain)) {
        outputGain_ = gain;
    }
}

// Holds each sample kFactor times, filters, sends the signal through both halves, sums them,
// filters again and decimates. The output gain goes on before the DC blocker, which is therefore
// the last step.
void Kdz100SPushPull::process(float* block) {
    const int n = blockSize_;
    float* w = over_.data();
    float* const end = w + kFactor * n;
    for (int i = 0; i < n; ++i) {
        std::fill(w + kFactor * i, w + kFactor * (i + 1), flushNaN(block[i]));
    }
    // The cascades' block forms around the curves, the up filter of each chunk beside the down filter
    // of the chunk before: one loop through the whole chain is so long per sample that successive
    // samples no longer overlap. The curves and grid states run on local copies; the arithmetic is
    // the per-sample form's own, in the same order.
    CubicSpline<64, float> splitterA = splitterA_;
    CubicSpline<64, float> splitterB = splitterB_;
    CubicSpline<64, float> tubeA = tubeA_;
    CubicSpline<64, float> tubeB = tubeB_;
    // The grid copies change with every sample and are written back after the loop; without that
    // each block would restart from the old bias shift. The curve copies are only read, so they
    // are not stored.
    CurveStageSettings gridA = gridA_;
    CurveStageSettings gridB = gridB_;
    // Runs over the whole oversampled block before the loop, as the down filter does after it, so
    // splitting the loop into parts does not touch either filter's state.
    upFilter_.process(w, end, w);
    // The curves eight values per vector (calcBlockWide), the grid states sample by sample, a part
    // of the block at a time through the halves' buffers.
    constexpr int kPart = 256;
    float halfA[kPart];
    float halfB[kPart];
    for (float* part = w; part < end; part += kPart) {
        // The last part may be short: 600 oversampled samples run as 256, 256 and 88.
        const int samples = static_cast<int>(std::min<std::ptrdiff_t>(kPart, end - part));
        for (int j = 0; j < samples; ++j) {
            // Multiplied in double and rounded to float once; a float constant here would change
            // the low bits of the result.
            part[j] = static_cast<float>(static_cast<double>(part[j]) * 0.8188153296500293);
        }
        splitterA.calcBlockWide(part, halfA, samples);
        splitterB.calcBlockWide(part, halfB, samples);
        for (int j = 0; j < samples; ++j) {
            // Each grid step depends on the state the previous sample left, so this loop must run
            // in sample order, unlike the curve lookups around it.
            halfA[j] = biasShiftStep(gridA, static_cast<float>(static_cast<double>(halfA[j]) * 0.7201289211964608));
            halfB[j] = biasShiftStep(gridB, static_cast<float>(static_cast<double>(halfB[j]) * 0.7201289211964608));
        }
        tubeA.calcBlockWide(halfA, halfA, samples);
        tubeB.calcBlockWide(halfB, halfB, samples);
        for (int j = 0; j < samples; ++j) {
            // The halves are added, so any opposition between them has to come from the curves
            // themselves. Subtracting kRestLevel removes a fixed offset before the down filter.
            part[j] = halfA[j] + halfB[j] - kRestLevel;
        }
    }
    downFilter_.process(w, end, w);
    gridA_ = gridA;
    gridB_ = gridB;
    for (int i = 0; i < n; ++i) {
        // Takes the last value of each held group, index kFactor * i + kFactor - 1.
        block[i] = w[kFactor * i + kFactor - 1] * outputGain_;
    }
    dcBlocker_.processHighPass(block, block + n, block);
}

// The bell starts with fixed settings that hold until the first set call; the power amp calls set
// before every block.
Kdz100SPresence::Kdz100SPresence(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), bell_(-2.65f, 4000.0f, 0.18f, sampleRate) {
    gainTaper_.init(tables::endpoints(*kTapers[kPresenceGain]));
    qTaper_.init(tables::endpoints(*kTapers[kPresenceQ]));
}

// Works out the settings for a knob position without touching the running filter, which set then
// updates. Only gain and Q follow the knob; the centre stays at 4000 Hz.
Kdz100SBand Kdz100SPresence::bell(float knob) const {
    const float k = unitPosition(knob);
    return {gainTaper_.calc(k), 4000.0f, qTaper_.calc(k)};
}

void Kdz100SPresence::set(float knob) {
    const Kdz100SBand b = bell(knob);
    bell_.setAllParameters(b.gainDb, b.freqHz, b.q);
}

void Kdz100SPresence::process(float* block) {
    // SVStep is a working copy of the filter. store must put its state back at the end, or the
    // next block would continue from stale state and could click.
    SVStep bell(bell_);
    const float gain = gain_;
    eachSample(block, block + blockSize_, [&](float x) { return bell(x) * gain; });
    bell.store(bell_);
}

Kdz100SResonance::Kdz100SResonance(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), bell_(1.0f, 170.0f, 0.6f, sampleRate),
      shelf_(0.0f, 63.0f, 0.6f, sampleRate) {
    // Fills tapers_ 0 to 2 with the shelf's gain, frequency and Q and 3 to 5 with the bell's, the
    // indexes shelf() and bell() read.
    for (int i = 0; i < 6; ++i) {
        tapers_[i].init(tables::endpoints(*kTapers[kShelfGain + i]));
    }
}

Kdz100SBand Kdz100SResonance::shelf(float knob) const {
    const float k = unitPosition(knob);
    return {tapers_[0].calc(k), tapers_[1].calc(k), tapers_[2].calc(k)};
}

Kdz100SBand Kdz100SResonance::bell(float knob) const {
    const float k = unitPosition(knob);
    return {tapers_[3].calc(k), tapers_[4].calc(k), tapers_[5].calc(k)};
}

void Kdz100SResonance::set(float knob) {
    const Kdz100SBand s = shelf(knob), b = bell(knob);
    shelf_.setAllParameters(s.gainDb, s.freqHz, s.q);
    bell_.setAllParameters(b.gainDb, b.freqHz, b.q);
}

void Kdz100SResonance::process(float* block) {
    SVStep shelf(shelf_), bell(bell_);
    const float gain = gain_;
    // Both filters run in one pass over the block, the shelf feeding the bell.
    eachSample(block, block + blockSize_, [&](float x) { return bell(shelf(x)) * gain; });
    shelf.store(shelf_);
    bell.store(bell_);
}

// The smoothers advance once per block, so their rate is blocks per second: 48000 / 512 = 93.75. A
// zero block size divides by 1 instead of 0.
Kdz100SPowerAmp::Kdz100SPowerAmp(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), presence_(blockSize_, sampleRate), resonance_(blockSize_, sampleRate),
      presenceSmoother_(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
      resonanceSmoother_(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
      core_(blockSize_, sampleRate, 10.0f) {
    // Both knobs start at the middle with no glide towards it.
    presenceSmoother_.setImmediate(0.5f);
    resonanceSmoother_.setImmediate(0.5f);
}

// Only moves the smoother; the filter follows at the next process call.
void Kdz100SPowerAmp::setPresence(float value, bool immediate) {
    presenceSmoother_.setTarget(value, immediate);
}

void Kdz100SPowerAmp::setResonance(float value, bool immediate) {
    resonanceSmoother_.setTarget(value, immediate);
}

// The knob positions are settled first and hold for the whole block. Both filters come before the
// core, so they shape what drives the tube curves as well as the tone.
void Kdz100SPowerAmp::process(float* block) {
    presence_.set(presenceSmoother_.process());
    resonance_.set(resonanceSmoother_.process());
    presence_.process(block);
    resonance_.process(block);
    core_.process(block);
}

namespace {

// Read in two runs of five: the red presence from kBellAGain and the red resonance from
// kBellCGain, which must stay at index 5. Within each run the order matches the tapers_ indexes
// used in set.
enum RedTaper {
    kBellAGain,
    kBellAQ,
    kBellBGain,
    kRedShelfGain,
    kRedShelfQ,
    kBellCGain,
    kBellCFreq,
    kBellCQ,
    kBellDGain,
    kBellDFreq,
};
// Same order as RedTaper.
const tables::Kdz100SSchedule* const kRedTapers[10] = {
    &tables::kKdz100SRedBellAGainDb, &tables::kKdz100SRedBellAQ, &tables::kKdz100SRedBellBGainDb,
    &tables::kKdz100SRedShelfGainDb, &tables::kKdz100SRedShelfQ, &tables::kKdz100SRedBellCGainDb,
    &tables::kKdz100SRedBellCFreq,   &tables::kKdz100SRedBellCQ, &tables::kKdz100SRedBellDGainDb,
    &tables::kKdz100SRedBellDFreq,
};

} // namespace

Kdz100SRedPresence::Kdz100SRedPresence(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), bellA_(6.3f, 3000.0f, 0.19f, sampleRate),
      bellB_(1.5f, 18000.0f, 0.35f, sampleRate), shelf_(0.0f, 300.0f, 0.6f, sampleRate) {
    for (int i = 0; i < 5; ++i) {
        tapers_[i].init(tables::endpoints(*kRedTapers[kBellAGain + i]));
    }
}

void Kdz100SRedPresence::set(float knob) {
    const float p = unitPosition(knob);
    bellA_.setAllParameters(tapers_[0].calc(p), 3000.0f, tapers_[1].calc(p));
    // Only the gain of this bell follows the knob; its 18000 Hz centre and Q of 0.35 stay as
    // constructed.
    bellB_.setGainDB(tapers_[2].calc(p));
    shelf_.setAllParameters(tapers_[3].calc(p), 300.0f, tapers_[4].calc(p));
}

void Kdz100SRedPresence::process(float* block) {
    SVStep bellA(bellA_), bellB(bellB_), shelf(shelf_);
    const float gain = gain_;
    eachSample(block, block + blockSize_, [&](float x) { return shelf(bellB(bellA(x))) * gain; });
    bellA.store(bellA_);
    bellB.store(bellB_);
    shelf.store(shelf_);
}

Kdz100SRedResonance::Kdz100SRedResonance(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), bellC_(-1.85f, 17.0f, 0.15f, sampleRate),
      bellD_(0.0f, 63.0f, 0.6f, sampleRate) {
    for (int i = 0; i < 5; ++i) {
        tapers_[i].init(tables::endpoints(*kRedTapers[kBellCGain + i]));
    }
}

void Kdz100SRedResonance::set(float knob) {
    const float r = unitPosition(knob);
    bellC_.setAllParameters(tapers_[0].calc(r), tapers_[1].calc(r), tapers_[2].calc(r));
    // Gain and frequency follow the knob while Q is held at 0.6, the value it was built with.
    bellD_.setAllParameters(tapers_[3].calc(r), tapers_[4].calc(r), 0.6f);
}

void Kdz100SRedResonance::process(float* block) {
    SVStep bellC(bellC_), bellD(bellD_);
    const float gain = gain_;
    eachSample(block, block + blockSize_, [&](float x) { return bellD(bellC(x)) * gain; });
    bellC.store(bellC_);
    bellD.store(bellD_);
}

// Built like Kdz100SPowerAmp, with smoothers at the block rate and both knobs at the middle, but
// around the red filters and a 3 Hz DC blocker.
Kdz100SRedPowerAmp::Kdz100SRedPowerAmp(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), presence_(blockSize_, sampleRate), resonance_(blockSize_, sampleRate),
      presenceSmoother_(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
      resonanceSmoother_(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
      core_(blockSize_, sampleRate, 3.0f) {
    presenceSmoother_.setImmediate(0.5f);
    resonanceSmoother_.setImmediate(0.5f);
}

void Kdz100SRedPowerAmp::setPresence(float value, bool immediate) {
    presenceSmoother_.setTarget(value, immediate);
}

void Kdz100SRedPowerAmp::setResonance(float value, bool immediate) {
    resonanceSmoother_.setTarget(value, immediate);
}

void Kdz100SRedPowerAmp::process(float* block) {
    presence_.set(presenceSmoother_.process());
    resonance_.set(resonanceSmoother_.process());
    presence_.process(block);
    resonance_.process(block);
    core_.process(block);
}

// The order of b is fixed: low bell, shelf, mid bell, peak. The air band is optional; when air is
// null its filter is still built, at 0 dB, and process skips it.
Kdz100SImpedanceEq::Kdz100SImpedanceEq(int blockSize, float sampleRate, const Band (&b)[4], const Band* air)
    : lowBell_(b[0].gainDb, b[0].hz, b[0].q, sampleRate), shelf_(b[1].gainDb, b[1].hz, b[1].q, sampleRate),
      midBell_(b[2].gainDb, b[2].hz, b[2].q, sampleRate), peak_(b[3].gainDb, b[3].hz, b[3].q, sampleRate),
      withAir_(air != nullptr), air_(air != nullptr ? air->gainDb : 0.0f, air != nullptr ? air->hz : 14000.0f,
                                     air != nullptr ? air->q : 0.7f, sampleRate),
      buffer_(static_cast<std::size_t>(blockSize > 0 ? blockSize : 0), 0.0f) {}

// Handles at most the block size given at construction; with a larger count the rest of out is
// left as it was. The work is done in the private buffer and out is written last, so out may be
// the same array as in.
void Kdz100SImpedanceEq::process(const float* in, float* out, int count) {
    const int n = std::min(count, static_cast<int>(buffer_.size()));
    float* w = buffer_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = in[i] * inputGain_;
    }
    lowBell_.process(w, w + n, w);
    shelf_.process(w, w + n, w);
    midBell_.process(w, w + n, w);
    peak_.process(w, w + n, w);
    if (withAir_) {
        air_.process(w, w + n, w);
    }
    for (int i = 0; i < n; ++i) {
        out[i] = w[i];
    }
}
