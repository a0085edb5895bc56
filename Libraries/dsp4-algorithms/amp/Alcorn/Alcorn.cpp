/*
 * Models one amp channel in mono. Alcorn::process() mixes the inputs into work_ and runs that
 * buffer in place through the preamp, a DC blocker, the feedback power amp and the supply, then
 * copies it to both outputs. The preamp sets the tone stage between its first and second triodes,
 * and the knob setters reach it through tonestack(). Bias moves the threshold of the power amp's
 * two grid shifts, and the sag setting picks a row of supply constants. Oversampling happens
 * inside the triode stages and the power-amp loop; the buffer passed between the parts stays at
 * the base rate.
 */
#include "amp/Alcorn/Alcorn.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/PushPullLoop.h"
#include "amp/common/StageHelpers.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/AlcornTables.h"
#include "tables/BVAlcornTables.h"
#include "tables/PowerSupplyConstants.h"

// The power-supply gain of this amp, the single-precision power 10^(dB/20) taken at start-up: the
// detector input gain of its PowerSupply2, read once by the supply's constructor.
namespace tables {
const float kAlcornPowerSupplyGain = std::pow(10.0f, 0.0f);
} // namespace tables

namespace {

using ampstage::scale;
using ampstage::taperOf;
using ampstage::validBlock;

constexpr int kOversampling = 3;
constexpr const char* kTonestackTag = "AlcornVibratoTonestack";
constexpr const char* kBrightCapTag = "AlcornVibratoPreampVolumeBrightCap";
constexpr const char* kPreampTag = "AlcornVibratoPreamp";

// The shifts' threshold at bias 0 and 1, and the level they rest below it.
constexpr float kThresholdAtZero = 65.0f;
constexpr float kThresholdAtOne = 39.0f;
constexpr float kRestReference = 52.0f;

// The BVAlcorn power-amp rows at this amp's output scales.
PiecewiseCubic curveOf(const tables::BVAlcornPowerCurve& c, float scale) {
    // One set of rows serves at different output levels: the inverter curves are built at 0.85 and
    // the output-tube curves at 0.8.
    return PiecewiseCubic(PiecewiseCubic::kWithEndRows, c.rows, c.breakpoints, scale, c.lo, c.hi);
}

// Attack 6.95 ms and release 28.8 ms at the oversampled rate, resting 52 below the threshold: at 0
// while the threshold is 52.
CurveStageSettings shiftSettings(float sampleRate) {
    CurveStageSettings s(kRestReference, 0.00695f, 0.0288f, 0.0f, kOversampling * sampleRate, 0.0f, 0.0f);
    s.recoveryLevel = kRestReference;
    return s;
}

// Attack s, release s, threshold, ratio by setting.
constexpr float kSagRows[3][4] = {
    {0.01f, 0.092f, 15.0f, 7.0f}, {0.01f, 0.092f, 14.5f, 7.0f}, {0.01f, 0.092f, 9.5f, 7.0f}};

int flagOf(bool b) {
    return b ? 1 : 0;
}

} // namespace

// The order of the tapers is fixed: the setters ask for position() by index, 0 bass, 1 middle, 2
// treble and 3 volume.
AlcornVibratoTonestack::AlcornVibratoTonestack(int blockSize, float sampleRate)
    : tapers_{taperOf(tables::kAlcornVibratoTonestack.bassTaper), taperOf(tables::kAlcornVibratoTonestack.middleTaper),
              taperOf(tables::kAlcornVibratoTonestack.trebleTaper),
              taperOf(tables::kAlcornVibratoTonestack.volumeTaper)},
      network_(blockSize, sampleRate), bright_(blockSize, sampleRate, tables::kAlcornVibratoTonestack.brightGainDbTaper,
                                               tables::kAlcornVibratoTonestack.brightFreqTaper, kBrightCapTag) {}

// Logs the raw knob, the pot position after the taper and the panel number, which comes from the
// raw knob: 0.5 reads as 5.50 whatever the taper gives.
void AlcornVibratoTonestack::logKnob(const char* name, float knob, float position) const {
    vlx::VelmarLogger::log(kTonestackTag, "%s: knob=%0.3f, value=%0.3f, panel=%0.2f", name, static_cast<double>(knob),
                           static_cast<double>(position), 9.0 * static_cast<double>(knob) + 1.0);
}

void AlcornVibratoTonestack::setBass(float knob, bool immediate) {
    const float p = position(0, knob);
    network_.setBass(p, immediate);
    logKnob("Bass", knob, p);
}

void AlcornVibratoTonestack::setMiddle(float knob, bool immediate) {
    const float p = position(1, knob);
    network_.setMid(p, immediate);
    logKnob("Middle", knob, p);
}

void AlcornVibratoTonestack::setTreble(float knob, bool immediate) {
    const float p = position(2, knob);
    network_.setTreble(p, immediate);
    logKnob("Treble", knob, p);
}

// The returned panel number is taken from the raw knob, not from the tapered position, and is not
// clamped: 0.5 returns 5.5 and 1.2 returns 11.8.
float AlcornVibratoTonestack::setVolume(float knob, bool immediate) {
    const float p = position(3, knob);
    network_.setVolume(p, immediate);
    // The bright cap's shelf depends on the volume pot, so it must get the same position as the
    // network.
    bright_.cap().setVolume(p);
    logKnob("Volume", knob, p);
    return 9.0f * knob + 1.0f;
}

void AlcornVibratoTonestack::setBrightSw(bool on, bool immediate) {
    vlx::VelmarLogger::log(kTonestackTag, "setBrightSw(%d, %d)", flagOf(on), flagOf(immediate));
    if (immediate) {
        bright_.setEnabledImmediate(on);
    } else {
        bright_.setEnabled(on);
    }
}

void AlcornVibratoTonestack::process(float* block) {
    // The bright shelf comes ahead of the tone network, so the network works on the brightened
    // signal.
    bright_.process(block);
    network_.process(block);
}

void AlcornVibratoTonestack::reset() {
    network_.reset();
    bright_.reset();
}

// blockSize_ is declared first, so over_ is sized from the checked value, with room for three
// samples per input sample.
AlcornPowerAmp::AlcornPowerAmp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), outputHighPass_(10.0f, sampleRate, 0.0f),
      inputHighPass_(53.0f, sampleRate, 0.0f), presence_(-2.3f, 9000.0f, 2.7f, sampleRate),
      inverterA_(curveOf(tables::kBVAlcornPowerA1, 0.85f)), inverterB_(curveOf(tables::kBVAlcornPowerB1, 0.85f)),
      outputA_(curveOf(tables::kBVAlcornPowerA2, 0.8f)), outputB_(curveOf(tables::kBVAlcornPowerB2, 0.8f)),
      shiftA_(shiftSettings(sampleRate)), shiftB_(shiftSettings(sampleRate)),
      over_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f) {}

void AlcornPowerAmp::process(float* block) {
    const int n = blockSize_;
    scale(block, n, 1.4f);
    inputHighPass_.processHighPass(block, block + n, block);
    // The loop runs sample by sample because each pass needs the feedback from the one before;
    // feedback_ carries the last value into the next block.
    pushpull::runLoop<kOversampling>(
        block, n, over_.data(), inputHighPass_, upFilter_, downFilter_, feedback_, shiftA_, shiftB_,
        [this](float u) {
            // Both branches take the same u and are added, with no sign change here, so any
            // opposition between the sides lies in the curves. biasShiftStep() advances the
            // shift's state, so it must run exactly once per branch and pass.
            const float a = outputA_.calcWithEnds(biasShiftStep(shiftA_, inverterA_.calcWithEnds(u)));
            const float b = outputB_.calcWithEnds(biasShiftStep(shiftB_, inverterB_.calcWithEnds(u)));
            return a + b + 0.0750992f;
        },
        [](float o) { return o; });
    // Presence and the DC blocker work on the decimated block, outside the feedback loop.
    presence_.process(block, block + n, block);
    outputHighPass_.processHighPass(block, block + n, block);
}

void AlcornPowerAmp::setBias(float knob) {
    // A NaN threshold would turn the grid shift, and with it every later sample, into NaN for good.
    if (std::isnan(knob)) {
        return;
    }
    // A straight line between the ends: a knob of 0.25 gives 65 - 26 x 0.25 = 58.5, where the
    // shift rests at 58.5 - 52 = 6.5.
    shiftA_.threshold = kThresholdAtZero + (kThresholdAtOne - kThresholdAtZero) * knob;
    // Both shifts must keep one threshold, since threshold() reports that of shiftA_ for the pair.
    shiftB_.threshold = shiftA_.threshold;
}

void AlcornPowerAmp::reset() {
    outputHighPass_.reset();
    inputHighPass_.reset();
    presence_.reset();
    // The fed-back sample is state like the filters' and would otherwise leak into the first pass
    // after a reset. The thresholds are settings and stay.
    feedback_ = 0.0f;
    shiftA_.bias = 0.0f;
    shiftB_.bias = 0.0f;
    upFilter_.reset();
    downFilter_.reset();
}

// One scratch buffer of three times the block size serves all three triodes, because they run one
// after another and keep nothing in it.
AlcornVibratoPreamp::AlcornVibratoPreamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), stage1_(blockSize_, sampleRate, tables::kBVAlcornTriode1),
      stage2_(blockSize_, sampleRate, tables::kBVAlcornTriode2),
      stage3_(blockSize_, sampleRate, tables::kBVAlcornTriode3), tonestack_(blockSize_, sampleRate),
      shelf_(blockSize_, sampleRate, 5.0f, 0.0f, 5000.0f),
      work_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f) {}

void AlcornVibratoPreamp::process(float* block) {
    const int n = blockSize_;
    float* work = work_.data();
    stage1_.process(block, work);
    // The fixed scales set the drive into the next stage, so changing one alters the distortion as
    // well as the loudness.
    scale(block, n, 0.42397475f); // 10^(-7.4532/20)
    tonestack_.process(block);
    stage2_.process(block, work);
    scale(block, n, 0.07919449f); // 10^(-22.0261/20)
    shelf_.processBlock(block);
    stage3_.process(block, work);
    scale(block, n, 0.5748771f); // 10^(-4.8085/20)
}

void AlcornVibratoPreamp::reset() {
    stage1_.reset();
    tonestack_.reset();
    stage2_.reset();
    shelf_.reset();
    stage3_.reset();
}

// Starts from row 1, so a new supply matches selectSetting(1).
AlcornPowerSupply::AlcornPowerSupply(float sampleRate)
    : PowerSupply2(kSagRows[1][0], kSagRows[1][1], kSagRows[1][2], kSagRows[1][3], sampleRate,
                   tables::kAlcornPowerSupplyGain) {}

// The rows differ in threshold alone: setting 2 lowers it to 9.5, so the supply starts to sag at a
// lower level, with the same timing and ratio.
void AlcornPowerSupply::selectSetting(int setting) {
    ampblocks::setSagPreset(*this, kSagRows, setting);
}

Alcorn::Alcorn(int blockSize, float sampleRate, float inputScale)
    : blockSize_(validBlock(blockSize)), inputScale_(inputScale), preamp_(blockSize_, sampleRate),
      dcBlocker_(55.0f, sampleRate, 0.0f), powerAmp_(blockSize_, sampleRate), supply_(sampleRate),
      work_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void Alcorn::setBrightSw(bool on, bool immediate) {
    // A switch change logs here under the preamp's tag and again in the tone stage under its own.
    vlx::VelmarLogger::log(kPreampTag, "setBrightSw(%d, %d)", flagOf(on), flagOf(immediate));
    preamp_.tonestack().setBrightSw(on, immediate);
}

void Alcorn::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        // The mean keeps the level of a signal that is equal on both inputs: 0.4 and 0.4 give 0.4,
        // while 0.4 and 0 give 0.2, before the input scale.
        w[i] = (inL[i] * 0.5f + inR[i] * 0.5f) * inputScale_;
    }
    preamp_.process(w);
    dcBlocker_.processHighPass(w, w + n, w);
    powerAmp_.process(w);
    for (int i = 0; i < n; ++i) {
        // The supply sees the power amp's level before the output gain, and the sag thresholds of
        // 9.5 to 15 refer to that level. Moving kOutputGain ahead of it would cut the level to
        // about 1/28 and all but disable the sag.
        w[i] = supply_.process(w[i]) * kOutputGain;
    }
    std::copy(w, w + n, outL);
    std::copy(w, w + n, outR);
}

void Alcorn::reset() {
    preamp_.reset();
    dcBlocker_.reset();
    powerAmp_.reset();
    supply_.reset();
}
