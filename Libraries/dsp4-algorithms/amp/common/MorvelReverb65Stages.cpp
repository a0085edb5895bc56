/*
 * Carries a guitar amp signal block by block from preamp to stereo output. The preamp runs triode
 * stages around a tone stack it owns, with reverb and tremolo present in just one kind; the output
 * chain then filters the signal, drives the power amp it owns, applies supply sag and writes both
 * outputs. Each stage overwrites the block handed to it, so the order of calls is the circuit
 * order. Knob values pass through pot tapers before they reach the tone network, and filters and
 * smoothers keep state from one block to the next.
 */
#include "amp/common/MorvelReverb65Stages.h"

#include "amp/common/StageHelpers.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "dsp4-utility/VelmarLogger.h"
#include "tables/BVAlcornTables.h"
#include "tables/EndpointList.h"
#include "tables/fitted/MorvelReverb65PowerAmpCurves.h"

namespace {

using ampstage::scale;
using ampstage::taperOf;
using ampstage::validBlock;

// Sets the power amp's internal rate, and also the length of its branch buffers and of the
// preamp's work buffer, which hold three values per base-rate sample.
constexpr int kOversampling = 3;

const tables::MorvelReverb65TonestackTables& tablesOf(MorvelReverb65Tonestack::Channel channel) {
    return channel == MorvelReverb65Tonestack::Channel::vibrato ? tables::kMorvelReverb65VibratoTonestack
                                                                : tables::kMorvelReverb65NormalTonestack;
}

// A fitted curve as a min-max stage: input scale, the output range, the rows and breakpoints.
CubicSplineDistortionMinMax minMaxOf(const tables::FittedPiecewiseCubic<8>& c, int count, float inputScale,
                                     float minimum, float maximum) {
    // Seven breakpoints split the input range into eight pieces, and each piece has one row of
    // four cubic coefficients, hence the differing array sizes.
    std::array<CubicSplineDistortionMinMax::Row, 8> rows{};
    std::array<float, 7> breakpoints{};
    for (std::size_t i = 0; i < 8; ++i) {
        for (std::size_t k = 0; k < 4; ++k) {
            rows[i][k] = c.rows[i][k];
        }
    }
    for (std::size_t i = 0; i < 7; ++i) {
        breakpoints[i] = c.breakpoints[i];
    }
    return CubicSplineDistortionMinMax(count, inputScale, minimum, maximum, rows, breakpoints, 1.0f);
}

// The panel figure maps the knob onto a dial marked 1 to 10: knob 0 logs 1.00, 0.5 logs 5.50 and 1
// logs 10.00.
void logKnob(const char* tag, const char* name, float knob, float value) {
    vlx::VelmarLogger::log(tag, "%s: knob=%0.3f, value=%0.3f, panel=%0.2f", name, static_cast<double>(knob),
                           static_cast<double>(value), 9.0 * static_cast<double>(knob) + 1.0);
}

} // namespace

// The order of the tapers is fixed by the indices the setters pass to position(): 0 bass, 1
// middle, 2 treble, 3 volume. Reordering them here would silently give a knob another pot's curve.
MorvelReverb65Tonestack::MorvelReverb65Tonestack(int blockSize, float sampleRate, Channel channel, const char* logTag)
    : logTag_(logTag), tapers_{taperOf(tablesOf(channel).bassTaper), taperOf(tablesOf(channel).middleTaper),
                               taperOf(tablesOf(channel).trebleTaper), taperOf(tablesOf(channel).volumeTaper)},
      network_(blockSize, sampleRate,
               channel == Channel::vibrato ? tables::kBVAlcornVibratoTonestack.components
                                           : tables::kBVAlcornNormalTonestack.components),
      bright_(blockSize, sampleRate, tablesOf(channel).brightGainDbTaper, tablesOf(channel).brightFreqTaper, logTag) {}

void MorvelReverb65Tonestack::setBass(float knob, bool immediate) {
    const float v = position(0, knob);
    network_.setBass(v, immediate);
    logKnob(logTag_, "Bass", knob, v);
}

void MorvelReverb65Tonestack::setMiddle(float knob, bool immediate) {
    const float v = position(1, knob);
    network_.setMiddle(v, immediate);
    logKnob(logTag_, "Middle", knob, v);
}

void MorvelReverb65Tonestack::setTreble(float knob, bool immediate) {
    const float v = position(2, knob);
    network_.setTreble(v, immediate);
    logKnob(logTag_, "Treble", knob, v);
}

void MorvelReverb65Tonestack::setVolume(float knob, bool immediate) {
    const float v = position(3, knob);
    network_.setVolume(v, immediate);
    // The bright cap depends on the volume pot, so it must get the same tapered position as the
    // network. This call takes no immediate flag.
    bright_.cap().setVolume(v);
    logKnob(logTag_, "Volume", knob, v);
}

void MorvelReverb65Tonestack::setBrightSw(bool on, bool immediate) {
    vlx::VelmarLogger::log(logTag_, "setBrightSw(%d, %d)", on ? 1 : 0, immediate ? 1 : 0);
    if (immediate) {
        bright_.setEnabledImmediate(on);
    } else {
        bright_.setEnabled(on);
    }
}

void MorvelReverb65Tonestack::process(float* block) {
    bright_.process(block);
    network_.process(block);
}

// blockSize_ is the first member declared, so it is already validated when the later members and
// buffers are sized from it. Only vibratoEffects takes over the convolver and builds the reverb
// and tremolo; for the other kinds both pointers stay null, and reverb() and tremolo() return
// null.
MorvelReverb65Preamp::MorvelReverb65Preamp(int blockSize, float sampleRate, Kind kind,
                                           std::shared_ptr<BVReverbConvolver> convolver, const char* logTag,
                                           const char* tonestackTag)
    : blockSize_(validBlock(blockSize)), kind_(kind), logTag_(logTag),
      stage1_(blockSize_, sampleRate, tables::kBVAlcornTriode1),
      stage2_(blockSize_, sampleRate, tables::kBVAlcornTriode2),
      stage3_(blockSize_, sampleRate, tables::kBVAlcornTriode3),
      tonestack_(blockSize_, sampleRate,
                 kind == Kind::normal ? MorvelReverb65Tonestack::Channel::normal
                                      : MorvelReverb65Tonestack::Channel::vibrato,
                 tonestackTag),
      trebleShelf_(blockSize_, sampleRate, 0.0f, 5.0f, 5000.0f),
      reverb_(kind == Kind::vibratoEffects
                  ? std::make_unique<AmpReverbTank>(blockSize_, sampleRate, std::move(convolver))
                  : nullptr),
      tremolo_(kind == Kind::vibratoEffects ? std::make_unique<AmpVibrato>(blockSize_, sampleRate) : nullptr),
      returnLowPass_(10000.0f, sampleRate), work_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f),
      return_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void MorvelReverb65Preamp::process(float* block) {
    if (kind_ == Kind::normal) {
        processNormal(block);
    } else {
        processVibrato(block);
    }
}

void MorvelReverb65Preamp::processVibrato(float* block) {
    const int n = blockSize_;
    float* work = work_.data();
    stage1_.process(block, work);
    // A factor of 10^x is 20x dB, so 10^0.1 here is +2 dB; the other exponents read the same way.
    scale(block, n, 1.2589254f); // 10^0.1
    tonestack_.process(block);
    scale(block, n, 1.2735031f); // 10^0.105
    stage2_.process(block, work);
    scale(block, n, 1.1168632f); // 10^0.048
    if (reverb_) {
        // The wet signal is kept in return_ while the dry signal goes on through the block, so the
        // two can be joined further down.
        reverb_->process(block, return_.data());
    }
    // This cut and the treble shelf act on the dry path alone, because return_ was filled before
    // them. Moving the reverb call below this line would feed the reverb about 28 dB less signal.
    scale(block, n, 0.040504195f); // 10^-1.3925
    trebleShelf_.processBlock(block);
    if (reverb_) {
        for (int i = 0; i < n; ++i) {
            block[i] += returnLowPass_.process(return_[static_cast<std::size_t>(i)]);
        }
    }
    stage3_.process(block, work);
    scale(block, n, 1.0839269f); // 10^0.035
    if (tremolo_) {
        tremolo_->process(block);
    }
    scale(block, n, 0.5158222f); // 10^-0.2875
}

void MorvelReverb65Preamp::processNormal(float* block) {
    const int n = blockSize_;
    float* work = work_.data();
    stage1_.process(block, work);
    scale(block, n, 1.276865f); // 10^0.106145
    tonestack_.process(block);
    scale(block, n, 1.2589254f); // 10^0.1
    stage2_.process(block, work);
    // Nothing sits between the two gains, so they share one pass: +1 dB and -5.9 dB make -4.9 dB,
    // a factor of about 0.569.
    scale(block, n, 1.1220185f * 0.50699073f); // 10^0.05 x 10^-0.295
}

void MorvelReverb65Preamp::setBrightSw(bool on, bool immediate) {
    vlx::VelmarLogger::log(logTag_, "setBrightSw(%d, %d)", on ? 1 : 0, immediate ? 1 : 0);
    tonestack_.setBrightSw(on, immediate);
}

// Everything between the resampling filters is built for three times the sample rate and block: at
// 48000 Hz and 64 samples, 144000 Hz and 192 values. outputDcBlocker_ runs after decimation and
// therefore takes the base rate. The second curves have nearly mirrored output ranges, negative
// for A and positive for B, so the halves push in opposite directions.
MorvelReverb65PowerAmp::MorvelReverb65PowerAmp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), resampler_(blockSize_, kOversampling, 10),
      dcBlockerA_(5.0f, kOversampling * sampleRate, 0.0f), dcBlockerB_(5.0f, kOversampling * sampleRate, 0.0f),
      firstA_(
          minMaxOf(tables::kMorvelReverb65PowerFirstACurve, kOversampling * blockSize_, 10.0f, 119.4794f, 366.5948f)),
      firstB_(
          minMaxOf(tables::kMorvelReverb65PowerFirstBCurve, kOversampling * blockSize_, 10.0f, 106.0296f, 358.5621f)),
      shiftA_(1.0f, 1.0f, 1.0f, 1e-7f, 9620.0f, 1500.0f, 220000.0f, 50.0f, kOversampling * blockSize_,
              kOversampling * sampleRate),
      shiftB_(1.0f, 1.0f, 1.0f, 1e-7f, 9820.0f, 1500.0f, 220000.0f, 50.0f, kOversampling * blockSize_,
              kOversampling * sampleRate),
      secondA_(minMaxOf(tables::kMorvelReverb65PowerSecondACurve, kOversampling * blockSize_, 50.0f, -18.85376f,
                        -0.093456f)),
      secondB_(
          minMaxOf(tables::kMorvelReverb65PowerSecondBCurve, kOversampling * blockSize_, 50.0f, 0.0895777f, 18.84547f)),
      outputDcBlocker_(5.0f, sampleRate, 0.0f), branchA_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f),
      branchB_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f) {}

void MorvelReverb65PowerAmp::process(float* block) {
    const int n = blockSize_;
    const std::size_t m = branchA_.size();
    float* a = branchA_.data();
    float* b = branchB_.data();
    resampler_.getUpsampler().upsample(block, a, n, kOversampling);
    // Both halves between the resampling filters, each over the whole block in turn.
    const int count = static_cast<int>(m);
    resampler_.getUpFilter()->process(a, a + count, a);
    float* const d = b;
    // The split comes after the up filter, so that filter runs once and both halves start from
    // identical samples. The copy has to be complete before firstA_ starts, since branch A is then
    // overwritten in place.
    for (int i = 0; i < count; ++i) {
        a[i] *= 0.37800714f; // 10^-0.4225
        d[i] = a[i];
    }
    firstA_.processCentredLanes(a, count);
    dcBlockerA_.processHighPass(a, a + count, a);
    scale(a, count, 1.2445146f); // 10^0.095
    shiftA_.processCorrected(a, a, count);
    scale(a, count, 0.53088444f); // 10^-0.275
    secondA_.processLanes(a, count);
    firstB_.processCentredLanes(d, count);
    dcBlockerB_.processHighPass(d, d + count, d);
    scale(d, count, 1.2119927f); // 10^0.0835
    shiftB_.processCorrected(d, d, count);
    scale(d, count, 0.53088444f); // 10^-0.275
    secondB_.processLanes(d, count);
    // Branch A receives the sum, so from here on branch B is spare until the next block.
    for (int i = 0; i < count; ++i) {
        a[i] = a[i] + d[i] + 0.42840672f;
    }
    // The low-pass must come before samples are dropped; otherwise the harmonics the curves create
    // above the base-rate limit would fold back into the audible range.
    resampler_.getDownFilter()->process(a, a + count, a);
    resampler_.getDownsampler().downsample(a, block, n, kOversampling);
    scale(block, n, 1.3489629f); // 10^0.13
    outputDcBlocker_.processHighPass(block, block + n, block);
}

// The sign of outputScale_ carries the polarity, so an inverted channel costs nothing extra per
// sample.
MorvelReverb65OutputChain::MorvelReverb65OutputChain(int blockSize, float sampleRate, float couplingHz, bool inverted)
    : blockSize_(validBlock(blockSize)), coupling_(couplingHz, sampleRate, 0.0f),
      shelf_(6.0f, 9000.0f, 4.0f, sampleRate), powerAmp_(blockSize_, sampleRate),
      powerSupply_(0.001f, 0.1f, 101.0f, 2.0f, sampleRate, 1.0f),
      outputScale_(inverted ? -0.032615386f : 0.032615386f) {}

void MorvelReverb65OutputChain::process(float* block, float* outL, float* outR) {
    coupling_.processHighPass(block, block + blockSize_, block);
    shelf_.process(block, block + blockSize_, block);
    powerAmp_.process(block);
    powerSupply_.processBlock(block, block + blockSize_, block);
    for (int i = 0; i < blockSize_; ++i) {
        // The scaled sample is read into y before either output is written, so outL or outR may be
        // the block itself. The block is overwritten by the earlier stages in any case.
        const float y = block[i] * outputScale_;
        outL[i] = y;
        outR[i] = y;
    }
}

// The argument is ignored. These values repeat the first four constructor arguments of
// powerSupply_, so a change to one set has to be made in the other.
void MorvelReverb65OutputChain::setSag(int /*setting*/) {
    powerSupply_.setAttackTime(0.001f);
    powerSupply_.setReleaseTime(0.1f);
    powerSupply_.setThreshold(101.0f);
    powerSupply_.setRatio(2.0f);
}
