/*
 * Turns a stereo block into the mean of its inputs and runs it through a model of a guitar
 * amplifier, writing one result to both outputs. The channel's process calls a preamp core, a DC
 * blocker, the power amp and the compressor in that order, working in place on one mono buffer.
 * The preamp cores alternate oversampled curve stages with fixed gains and a tone stack, and one
 * of them also taps a reverb tank and a vibrato. Knob setters go through the tone stacks, which
 * map a knob by its taper, log it and hand the position to the core. Filter histories live in the
 * stage objects, so blocks have to arrive in order and with the size given at construction. The
 * explicit instantiations at the end supply the template bodies that the header declares extern.
 */
#include "amp/common/SablinReverb65Stages.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/AmpReverbTank.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/EndpointList.h"
#include "tables/SablinReverb65Tables.h"
#include "tables/SablinReverb68CustomTables.h"

namespace {

constexpr const char* kBrightCapTag = "SablinReverb65PreampStage3BrightCap";
// The index is the control number used throughout: setBass passes 0, setMiddle 1, setTreble 2 and
// setVolume 3, and the taper array of a stack has the same order. Reordering one list alone would
// pair a knob with another knob's curve or name.
constexpr const char* kControlNames[4] = {"Bass", "Middle", "Treble", "Volume"};

template <std::size_t N> TaperPiecewiseLinear taper(const std::array<float, N>& points) {
    TaperPiecewiseLinear t;
    t.init(tables::endpoints(points));
    return t;
}

// Same as the overload above for a list whose length is not part of its type; overload resolution
// picks by how the table is declared.
TaperPiecewiseLinear taper(const std::vector<float>& points) {
    TaperPiecewiseLinear t;
    t.init(tables::endpoints(points));
    return t;
}

// The count is the oversampled block length, not the host's: callers pass kOversampling *
// blockSize, so 3 * 64 = 192 for a block of 64. Minimum and maximum belong to the curve given with
// them and have to change together with it.
CubicSplineDistortionMinMax curveStage(int count, float inputScale, float minimum, float maximum,
                                       const tables::SablinReverb65Curve& c) {
    return CubicSplineDistortionMinMax(count, inputScale, minimum, maximum, c.rows, c.breakpoints, 1.0f);
}

// An oversampled curve stage over one block: repetition upsampling, anti-imaging, the centred curve,
// anti-aliasing, decimation, each over the whole block in turn.
void runCurveStage(UpDownSampler& sampler, const CubicSplineDistortionMinMax& curve, float* x, float* block, int n) {
    // x is scratch and has to hold factor * n floats, while block holds n; with factor 3 and n =
    // 64 that is 192 against 64. What x held before is overwritten, which is why consecutive
    // stages can share one scratch buffer.
    const int factor = sampler.getFactor();
    sampler.getUpsampler().upsample(block, x, n, factor);
    const int samples = factor * n;
    sampler.getUpFilter()->process(x, x + samples, x);
    curve.processCentredLanes(x, samples);
    // Has to come before the decimation: the curve creates new harmonics, and those above half the
    // base rate would otherwise fold back into the audible band.
    sampler.getDownFilter()->process(x, x + samples, x);
    sampler.getDownsampler().downsample(x, block, n, factor);
}

float gainOf(double gainDb20) {
    return static_cast<float>(std::pow(10.0, gainDb20));
}

// Takes a linear factor, unlike scale below, so the power amp can work out a gain once per block
// and use it for both of its halves.
void scaleBy(float* block, int count, float g) {
    for (int i = 0; i < count; ++i) {
        block[i] *= g;
    }
}

void scale(float* block, int count, double gainDb20) {
    scaleBy(block, count, gainOf(gainDb20));
}

} // namespace

SablinReverb65PreampStage3BrightCap::SablinReverb65PreampStage3BrightCap(int blockSize, float sampleRate)
    : gainTaper_(taper(tables::kSablinReverb65BrightCapGainTaper)),
      freqTaper_(taper(tables::kSablinReverb65BrightCapFreqTaper)), shelf_(blockSize, sampleRate, 0.0f, 0.0f, 7250.0f) {
}

// The only caller here, the vibrato stack's setVolume, passes the volume after its taper, so both
// tables are read at the tapered position and the "knob" in this log line is that position, not
// the raw knob. The panel figure maps 0..1 to a 1..10 dial: 0.5 is logged as 5.5.
void SablinReverb65PreampStage3BrightCap::setKnob(float volume) {
    const float v = std::min(std::max(volume, 0.0f), 1.0f);
    const float gain = gainTaper_.calc(v), freq = freqTaper_.calc(v);
    shelf_.setGainPiDB(gain);
    shelf_.setCenterFreqHz(freq);
    vlx::VelmarLogger::log(kBrightCapTag, "knob=%0.3f, gain=%0.1fdB, freq=%0.0fHz, panel=%0.3f", static_cast<double>(v),
                           static_cast<double>(gain), static_cast<double>(freq), 9.0 * v + 1.0);
}

template <typename Core>
TaperedTonestack<Core>::TaperedTonestack(const char* tag, const std::array<TaperPiecewiseLinear, 4>& tapers,
                                         const Core& core)
    : tag_(tag), tapers_(tapers), core_(core) {
    // Goes straight to the core, so 0.666 is a position that has not passed the taper, and nothing
    // is logged. The true makes it take effect at once instead of gliding from the core's own
    // starting value.
    core_.setMiddle(0.666f, true);
}

// The piecewise taper holds the knob to 0..1 itself and reads a NaN as 0.
template <typename Core> float TaperedTonestack<Core>::taperedValue(int control, float knob) const {
    return tapers_[static_cast<std::size_t>(control)].calc(knob);
}

// The raw knob is held to 0..1 again here because the taper does its holding internally: a knob of
// 1.3 is logged as 1.000 with panel 10.00, which agrees with the value the taper returned. The
// control number indexes the name table unchecked and has to be 0 to 3.
template <typename Core> void TaperedTonestack<Core>::logKnob(int control, float knob, float value) const {
    const float k = std::min(std::max(knob, 0.0f), 1.0f);
    vlx::VelmarLogger::log(tag_, "%s: knob=%0.3f, value=%0.3f, panel=%0.2f", kControlNames[control],
                           static_cast<double>(k), static_cast<double>(value), 9.0 * k + 1.0);
}

template <typename Core> float TaperedTonestack<Core>::tapered(int control, float knob) const {
    const float value = taperedValue(control, knob);
    logKnob(control, knob, value);
    return value;
}

// The setter is a member pointer into Core, so one body serves all four knobs and any core with
// methods of the form (float, bool). The argument is evaluated first, so the log line is written
// before the core changes.
template <typename Core>
void TaperedTonestack<Core>::set(int control, float knob, bool immediate, void (Core::*setter)(float, bool)) {
    (core_.*setter)(tapered(control, knob), immediate);
}

// The member bodies are defined in this source file, while the header's inline setters call set
// from wherever they are used. A stack over another core type therefore needs its own line here,
// or the program fails to link.
template class TaperedTonestack<TonestackCore>;
template class TaperedTonestack<SablinReverb68CustomTonestackCore>;

SablinReverb65VibratoTonestackNoBrightCap::SablinReverb65VibratoTonestackNoBrightCap(int blockSize, float sampleRate)
    : SablinReverb65VibratoTonestackNoBrightCap("SablinReverb65VibratoTonestackNoBrightCap", blockSize, sampleRate) {}

// Middle link of the constructor chain: it adds the vibrato tapers and the shared core to a
// caller's log tag. The tag is kept as a bare pointer, so it has to outlive the stack; string
// literals do.
SablinReverb65VibratoTonestackNoBrightCap::SablinReverb65VibratoTonestackNoBrightCap(const char* tag, int blockSize,
                                                                                   float sampleRate)
    : SablinReverb65VibratoTonestackNoBrightCap(
          tag, tables::kSablinReverb65VibratoBassTaper, tables::kSablinReverb65VibratoMiddleTaper,
          tables::kSablinReverb65VibratoTrebleTaper, tables::kSablinReverb65VibratoVolumeTaper,
          TonestackCore(blockSize, sampleRate)) {}

// The braces fill the array in control order: bass, middle, treble, volume. The core is taken by
// reference and copied into the stack, so the caller's object may be a temporary.
SablinReverb65VibratoTonestackNoBrightCap::SablinReverb65VibratoTonestackNoBrightCap(
    const char* tag, const std::array<float, 10>& bass, const std::array<float, 10>& middle,
    const std::array<float, 10>& treble, const std::array<float, 10>& volume, const TonestackCore& core)
    : TaperedTonestack(tag, {taper(bass), taper(middle), taper(treble), taper(volume)}, core) {}

SablinReverb65VibratoTonestack::SablinReverb65VibratoTonestack(int blockSize, float sampleRate)
    : SablinReverb65VibratoTonestack("SablinReverb65VibratoTonestack", blockSize, sampleRate) {}

SablinReverb65VibratoTonestack::SablinReverb65VibratoTonestack(const char* tag, int blockSize, float sampleRate)
    : SablinReverb65VibratoTonestackNoBrightCap(tag, blockSize, sampleRate), brightCap_(blockSize, sampleRate) {}

// Hides the base class's process rather than overriding it, since neither is virtual. The preamp
// cores hold the concrete stack type and so reach this version; a call through a reference to the
// base would skip the bright capacitor.
void SablinReverb65VibratoTonestack::process(float* block) {
    if (brightCapEnabled_) {
        brightCap_.process(block);
    }
    core().process(block);
}

// Splits the base's tapering into value and record so that the capacitor's log line comes before
// the volume's. It also hides a non-virtual base method, so a call through the base type would
// move the core and leave the capacitor at its old setting.
void SablinReverb65VibratoTonestack::setVolume(float knob, bool immediate) {
    const float v = taperedValue(3, knob);
    brightCap_.setKnob(v);
    logKnob(3, knob, v);
    core().setVolume(v, immediate);
}

// The core argument is received as a TonestackCore and copied into a member of that type. What
// sets the normal channel's core apart therefore has to live in that type's data; behaviour
// overridden in a derived class would not survive the copy.
SablinReverb65Tonestack::SablinReverb65Tonestack(int blockSize, float sampleRate)
    : SablinReverb65VibratoTonestackNoBrightCap(
          "SablinReverb65Tonestack", tables::kSablinReverb65NormalBassTaper, tables::kSablinReverb65NormalMiddleTaper,
          tables::kSablinReverb65NormalTrebleTaper, tables::kSablinReverb65NormalVolumeTaper,
          SablinReverb65TonestackCore(blockSize, sampleRate)) {}

// The positions glide at the block rate, sample rate over block size; a block size below 1, which no host
// gives, counts as 1 so that a misbuilt stage still gets a finite rate instead of a division by zero.
SablinReverb68CustomTonestackCore::SablinReverb68CustomTonestackCore(int blockSize, float sampleRate)
    : blockSize_(blockSize), section_(sampleRate),
      bass_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      middle_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      treble_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      volume_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      peakAGainTaper_(taper(tables::kSablin68VolPeakGainDb)), peakAFreqTaper_(taper(tables::kSablin68VolPeakFreq)),
      peakAQTaper_(taper(tables::kSablin68VolPeakQ)), peakBGainTaper_(taper(tables::kSablin68VolPeak2GainDb)),
      peakA_(-0.5, 11500.0, 2.5, sampleRate), peakB_(0.0, kPeak2FreqHz, kPeak2Q, sampleRate) {
    // Matches the four smoothers' starting value of 0.5, so the section has valid coefficients as
    // soon as it is built. The settings given to the two peaks above need no such care: process
    // sets peak A's gain, frequency and Q, and peak B's gain, before either peak runs.
    updateCoefficients(0.5, 0.5, 0.5, 0.5);
}

// A NaN position would pass this hold (both comparisons fail) and reach the network and the
// peaks; none arrives: the core's one caller is the stack's knob side, which sends the taper's
// value, and the taper reads a NaN knob as 0, so the position is always one of its finite points.
void SablinReverb68CustomTonestackCore::set(SmoothedValue& position, float value, bool immediate) {
    // Keeps the position off both ends of the travel: a tapered 0 becomes 0.0001 and a tapered 1
    // becomes 0.999. This applies to the target, so immediate and gliding changes get the same
    // limits.
    const float p = std::min(std::max(value, 0.0001f), 0.999f);
    position.setTarget(p, immediate);
}

// All four positions are needed even when one control moved, because the network is solved as a
// whole and its polynomials depend on the controls together.
void SablinReverb68CustomTonestackCore::updateCoefficients(double bass, double middle, double treble, double volume) {
    const NetworkPolynomials p = sablinReverb68CustomTonestackPolynomials(bass, middle, treble, volume);
    section_.setAnalog(p.n, p.d);
}

void SablinReverb68CustomTonestackCore::process(float* block) {
    // Each smoother advances one step per call, which is what its rate of sample rate over block
    // size assumes: at 48000 Hz and 64 samples that is 750 steps a second. Calling them per
    // sample, or more than once per block, would shorten the glides.
    const double b = bass_.process(), m = middle_.process(), t = treble_.process();
    const float v = volume_.process();
    // The positions move once per block, so one coefficient set serves every sample of it.
    updateCoefficients(b, m, t, v);
    for (int i = 0; i < blockSize_; ++i) {
        block[i] = static_cast<float>(section_.processSampleNumeratorFirst(block[i]));
    }
    // The peaks follow the same smoothed volume that went into the network above, not the target,
    // so all volume-dependent parts glide together.
    peakA_.setGain(peakAGainTaper_.calc(v));
    peakA_.setFreq(peakAFreqTaper_.calc(v));
    peakA_.setQ(peakAQTaper_.calc(v));
    peakB_.setGain(peakBGainTaper_.calc(v));
    peakA_.process(block, block + blockSize_, block);
    peakB_.process(block, block + blockSize_, block);
}

SablinReverb68CustomTonestackNoBrightCap::SablinReverb68CustomTonestackNoBrightCap(int blockSize, float sampleRate)
    : TaperedTonestack("SablinReverb68CustomTonestackNoBrightCap",
                       {taper(tables::kSablinReverb68CustomBassTaper), taper(tables::kSablinReverb68CustomMiddleTaper),
                        taper(tables::kSablinReverb68CustomTrebleTaper), taper(tables::kSablinReverb68CustomVolumeTaper)},
                       SablinReverb68CustomTonestackCore(blockSize, sampleRate)) {}

// Everything between the resamplers is built with the tripled rate and the tripled block length;
// outputHighPass_ alone gets the base rate, because it runs after decimation. A filter moved
// across that border needs its rate changed, or its corner shifts by a factor of 3. The three
// scratch buffers are sized for the tripled block.
SablinReverb65PowerAmp::SablinReverb65PowerAmp(int blockSize, float sampleRate)
    : blockSize_(blockSize), sampler_(blockSize, kOversampling, 10), couplingA_(5.0f, kOversampling * sampleRate, 0.0f),
      couplingB_(5.0f, kOversampling * sampleRate, 0.0f),
      driverA_(curveStage(kOversampling * blockSize, 10.0f, 93.25004f, 288.7866f, tables::kSablinReverb65PA1Curve)),
      driverB_(curveStage(kOversampling * blockSize, 10.0f, 83.12467f, 281.4899f, tables::kSablinReverb65PA2Curve)),
      shiftA_(1.0f, 1.0f, 1.0f, 1e-7f, 9620.0f, 1500.0f, 220000.0f, 40.8f, kOversampling * blockSize,
              kOversampling * sampleRate),
      shiftB_(1.0f, 1.0f, 1.0f, 1e-7f, 9820.0f, 1500.0f, 220000.0f, 40.8f, kOversampling * blockSize,
              kOversampling * sampleRate),
      outputA_(curveStage(kOversampling * blockSize, 41.0f, -18.54926f, -0.02152736f, tables::kSablinReverb65PA3Curve)),
      outputB_(curveStage(kOversampling * blockSize, 41.0f, 0.02037927f, 18.21664f, tables::kSablinReverb65PA4Curve)),
      outputHighPass_(5.0f, sampleRate, 0.0f), a_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f),
      b_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f),
      shift_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f) {}

void SablinReverb65PowerAmp::process(float* block) {
    const int n = blockSize_;
    const int count = kOversampling * n;
    float* a = a_.data();
    float* b = b_.data();
    float* s = shift_.data();
    // As linear factors these are about 0.696 (-3.15 dB), 0.785 (-2.1 dB), 0.772 (-2.25 dB) and
    // 0.886 (-1.05 dB). The two halves differ slightly in gain, as they do in their curves and
    // bias-shift settings.
    const float inputGain = gainOf(-0.1575);
    const float gainA = gainOf(-0.105);
    const float gainB = gainOf(-0.1125);
    const float outputGain = gainOf(-0.0525);
    sampler_.getUpsampler().upsample(block, a, n, kOversampling);
    // Both halves between the resampling filters, each over the whole block in turn.
    sampler_.getUpFilter()->process(a, a + count, a);
    float* other = b;
    float* bias = s;
    scaleBy(a, count, inputGain);
    // The copy has to follow the input gain and precede the first half, which overwrites a in
    // place. No sign is flipped here: both halves start from identical samples, and their
    // differences come from their own curves, gains and bias shifts.
    std::copy(a, a + count, other);
    // Carries one half from driver to output curve in place on x. The bias buffer is shared
    // scratch that each call refills, so the halves have to run one after the other. The objects
    // are captured or passed by reference because their states have to persist to the next block.
    const auto half = [&](float* x, CubicSplineDistortionMinMax& driver, OnePoleLag& coupling, float gain,
                          BiasShiftAcCouplingCap& shift, CubicSplineDistortionMinMax& output) {
        driver.processCentredLanes(x, count);
        coupling.processHighPass(x, x + count, x);
        scaleBy(x, count, gain);
        // The bias is worked out for the whole block from the signal before anything is
        // subtracted, then taken off below. Merging the two loops would mean stepping the shift
        // sample by sample.
        shift.processBlock(x, bias, count);
        for (int i = 0; i < count; ++i) {
            x[i] -= bias[i];
        }
        scaleBy(x, count, outputGain);
        // Uses processLanes, where the driver uses processCentredLanes, so the output keeps the
        // curve's own offset. The ranges set in the constructor show it: half A ends between about
        // -18.5 and -0.02, half B between about 0.02 and 18.2.
        output.processLanes(x, count);
    };
    half(a, driverA_, couplingA_, gainA, shiftA_, outputA_);
    half(other, driverB_, couplingB_, gainB, shiftB_, outputB_);
    for (int i = 0; i < count; ++i) {
        // The two halves' offsets are dealt with together, after the sum, by this one constant. It
        // belongs to the present output curves, so replacing a curve calls for a new value.
        a[i] = a[i] + other[i] + 0.31531143f;
    }
    sampler_.getDownFilter()->process(a, a + count, a);
    sampler_.getDownsampler().downsample(a, block, n, kOversampling);
    outputHighPass_.processHighPass(block, block + n, block);
}

// The first argument has no effect; the channel passes 85.0f, and the settings stay those below.
// Here the threshold (12) comes before the ratio (1.075), the reverse of the setter order in
// applySettings, which is easy to trip over when editing.
SablinReverb65OutputCompressor::SablinReverb65OutputCompressor(float /*unused*/, int blockSize, float sampleRate)
    : compressor_(blockSize, sampleRate, 0.001f, 0.1f, 12.0f, 1.075f, 3.0f) {}

// Repeats the constructor's five values through the setters. The two lists have to be kept equal,
// or calling this would change the sound.
void SablinReverb65OutputCompressor::applySettings() {
    compressor_.setAttackTime(0.001f);
    compressor_.setReleaseTime(0.1f);
    compressor_.setRatioDB(1.075f);
    compressor_.setThreshDB(12.0f);
    compressor_.setKneeWidthDB(3.0f);
}

// The three stages have a sampler each, because a sampler owns its up and down filters and their
// histories must not mix between stages, but they share one scratch buffer since they run in turn.
// v1_ spells out its arguments because its curve is not from the tables that curveStage takes.
template <typename Tonestack>
SablinReverb65DryCore<Tonestack>::SablinReverb65DryCore(int blockSize, float sampleRate)
    : blockSize_(blockSize), samplers_{{blockSize, kOversampling, 10},
                                       {blockSize, kOversampling, 10},
                                       {blockSize, kOversampling, 10}},
      oversampled_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f), dcBlock1_(10.0f, sampleRate, 0.0f),
      v1_(kOversampling * blockSize, 10.0f, 70.13475f, 207.2241f, kSpringReturnCurve.rows,
          kSpringReturnCurve.breakpoints, 1.0f),
      tonestack_(blockSize, sampleRate), dcBlock2_(10.0f, sampleRate, 0.0f),
      v2_(curveStage(kOversampling * blockSize, 5.0f, -77.0f, 70.0f, tables::kSablinReverb65V2Curve)),
      dcBlock3_(10.0f, sampleRate, 0.0f),
      v3_(curveStage(kOversampling * blockSize, 1.75f, -31.0f, 31.0f, tables::kSablinReverb65V3Curve)),
      presence_(4.0f, 9000.0f, 4.0f, sampleRate) {}

template <typename Tonestack> void SablinReverb65DryCore<Tonestack>::process(float* block) {
    const int n = blockSize_;
    runCurveStage(samplers_[0], v1_, oversampled_.data(), block, n);
    dcBlock1_.processHighPass(block, block + n, block);
    // This gain and those below set how hard the following curve is driven, so they cannot be
    // moved across a curve stage without changing the distortion. This one is 1.7 dB, the next 2.2
    // dB.
    scale(block, n, 0.085);
    tonestack_.process(block);
    scale(block, n, 0.11);
    runCurveStage(samplers_[1], v2_, oversampled_.data(), block, n);
    dcBlock2_.processHighPass(block, block + n, block);
    // Two steps that together make -1.372, or -27.44 dB, a factor of about 0.0425. The vibrato
    // core has the same pair with its reverb send between them, and keeping both here leaves the
    // two cores level with each other.
    scale(block, n, 0.013);
    scale(block, n, -1.385);
    runCurveStage(samplers_[2], v3_, oversampled_.data(), block, n);
    dcBlock3_.processHighPass(block, block + n, block);
    scale(block, n, 0.063);
    presence_.process(block, block + n, block);
    scale(block, n, -0.32);
}

SablinReverb65NormalCore::SablinReverb65NormalCore(int blockSize, float sampleRate)
    : blockSize_(blockSize), samplers_{{blockSize, kOversampling, 10}, {blockSize, kOversampling, 10}},
      dcBlock1_(10.0f, sampleRate, 0.0f), v1_(kOversampling * blockSize, 10.0f, 70.13475f, 207.2241f,
                                              kSpringReturnCurve.rows, kSpringReturnCurve.breakpoints, 1.0f),
      oversampled_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f), tonestack_(blockSize, sampleRate),
      dcBlock2_(10.0f, sampleRate, 0.0f),
      n2_(curveStage(kOversampling * blockSize, 2.5f, -68.0f, 62.5f, tables::kSablinReverb65N2Curve)),
      presence_(4.0f, 9000.0f, 4.0f, sampleRate) {}

// Has two curve stages instead of three, and no large attenuation between them. The first gain
// sits before the DC blocker rather than after it; both are linear, so that order matters only for
// rounding, whereas the gains before n2_ set its drive.
void SablinReverb65NormalCore::process(float* block) {
    const int n = blockSize_;
    runCurveStage(samplers_[0], v1_, oversampled_.data(), block, n);
    scale(block, n, 0.05625);
    dcBlock1_.processHighPass(block, block + n, block);
    tonestack_.process(block);
    scale(block, n, 0.15);
    runCurveStage(samplers_[1], n2_, oversampled_.data(), block, n);
    dcBlock2_.processHighPass(block, block + n, block);
    scale(block, n, 0.0175);
    presence_.process(block, block + n, block);
    scale(block, n, -0.31);
}

// The return buffer is sized for the base-rate block, as the tank runs outside the oversampled
// stages. The convolver is taken by value and moved on, so the tank receives this constructor's
// share of it.
template <typename Tonestack>
SablinReverb65VibratoCore<Tonestack>::SablinReverb65VibratoCore(int blockSize, float sampleRate,
                                                                std::shared_ptr<BVReverbConvolver> convolver)
    : blockSize_(blockSize), samplers_{{blockSize, kOversampling, 10},
                                       {blockSize, kOversampling, 10},
                                       {blockSize, kOversampling, 10}},
      oversampled_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f), dcBlock1_(10.0f, sampleRate, 0.0f),
      v1_(kOversampling * blockSize, 10.0f, 70.13475f, 207.2241f, kSpringReturnCurve.rows,
          kSpringReturnCurve.breakpoints, 1.0f),
      tonestack_(blockSize, sampleRate), dcBlock2_(10.0f, sampleRate, 0.0f),
      v2_(curveStage(kOversampling * blockSize, 5.0f, -77.0f, 70.0f, tables::kSablinReverb65V2Curve)),
      reverb_(blockSize, sampleRate, std::move(convolver)), return_(static_cast<std::size_t>(blockSize), 0.0f),
      returnLowPass_(5000.0f, sampleRate), vibrato_(blockSize, sampleRate), dcBlock3_(10.0f, sampleRate, 0.0f),
      v3_(curveStage(kOversampling * blockSize, 1.75f, -31.0f, 31.0f, tables::kSablinReverb65V3Curve)),
      presence_(4.0f, 9000.0f, 4.0f, sampleRate) {}

template <typename Tonestack> void SablinReverb65VibratoCore<Tonestack>::process(float* block) {
    const int n = blockSize_;
    runCurveStage(samplers_[0], v1_, oversampled_.data(), block, n);
    dcBlock1_.processHighPass(block, block + n, block);
    scale(block, n, 0.085);
    tonestack_.process(block);
    scale(block, n, 0.11);
    runCurveStage(samplers_[1], v2_, oversampled_.data(), block, n);
    dcBlock2_.processHighPass(block, block + n, block);
    scale(block, n, 0.013);
    // The send is taken before the 27.7 dB cut on the next line and the return is added after it.
    // Swapping the first two would feed the tank about 24 times less signal, while adding the
    // return earlier would cut it along with the dry sound.
    reverb_.process(block, return_.data());
    scale(block, n, -1.385);
    for (int i = 0; i < n; ++i) {
        // The low-pass carries its state from sample to sample, so it has to see the return in
        // order and once per sample. The sum then enters v3_, so dry sound and reverb are
        // distorted together, and the vibrato further down modulates both.
        block[i] += returnLowPass_.process(return_[static_cast<std::size_t>(i)]);
    }
    runCurveStage(samplers_[2], v3_, oversampled_.data(), block, n);
    dcBlock3_.processHighPass(block, block + n, block);
    scale(block, n, 0.063);
    vibrato_.process(block);
    presence_.process(block, block + n, block);
    scale(block, n, -0.32);
}

template <typename Core>
template <typename... Extra>
SablinReverb65DryChannel<Core>::SablinReverb65DryChannel(int blockSize, float sampleRate, float dcBlockerHz,
                                                         float outputGain, Extra... extra)
    : blockSize_(std::max(blockSize, 0)), outputGain_(outputGain), core_(blockSize_, sampleRate, extra...),
      dcBlocker_(dcBlockerHz, sampleRate, 0.0f), powerAmp_(blockSize_, sampleRate),
      compressor_(85.0f, blockSize_, sampleRate), mono_(static_cast<std::size_t>(blockSize_), 0.0f) {}

// The four pointers each need blockSize_ samples, since no length is passed. With a block size of
// 0 it returns with the outputs untouched. Negative sizes were turned into 0 by the constructor,
// which also keeps the buffer size from wrapping to a huge unsigned number.
template <typename Core>
void SablinReverb65DryChannel<Core>::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    if (n < 1) {
        return;
    }
    float* x = mono_.data();
    for (int i = 0; i < n; ++i) {
        // The whole input is read into the mono buffer before any output is written, so the
        // outputs may be the same buffers as the inputs. Opposite signals cancel: 0.4 on the left
        // and -0.4 on the right give 0.
        x[i] = (inL[i] + inR[i]) * 0.5f;
    }
    core_.process(x);
    dcBlocker_.processHighPass(x, x + n, x);
    powerAmp_.process(x);
    compressor_.process(x);
    for (int i = 0; i < n; ++i) {
        const float y = outputGain_ * x[i];
        outL[i] = y;
        outR[i] = y;
    }
}

// These definitions pair with the extern template lines in the header. A new stack or core
// combination needs an entry in both places, as the process bodies and constructors cannot be
// generated from the header alone.
template class SablinReverb65DryCore<SablinReverb65VibratoTonestackNoBrightCap>;
template class SablinReverb65DryCore<SablinReverb65VibratoTonestackNoFx>;
template class SablinReverb65DryChannel<SablinReverb65DryCore<SablinReverb65VibratoTonestackNoBrightCap>>;
template class SablinReverb65DryChannel<SablinReverb65DryCore<SablinReverb65VibratoTonestackNoFx>>;
template class SablinReverb65DryChannel<SablinReverb65NormalCore>;
template class SablinReverb65VibratoCore<SablinReverb65VibratoTonestack>;
template class SablinReverb65VibratoCore<SablinReverb65VibratoTonestackNoBrightCap>;
template class SablinReverb65DryChannel<SablinReverb65VibratoCore<SablinReverb65VibratoTonestack>>;
template class SablinReverb65DryChannel<SablinReverb65VibratoCore<SablinReverb65VibratoTonestackNoBrightCap>>;

// Instantiating the class does not instantiate its constructor, which is itself a template over
// the extra arguments. Each channel type therefore lists its constructor separately: without
// extras for the dry and normal cores, with the shared convolver pointer for the vibrato cores.
template SablinReverb65DryChannel<
    SablinReverb65DryCore<SablinReverb65VibratoTonestackNoBrightCap>>::SablinReverb65DryChannel(int, float, float,
                                                                                                float);
template SablinReverb65DryChannel<SablinReverb65DryCore<SablinReverb65VibratoTonestackNoFx>>::SablinReverb65DryChannel(
    int, float, float, float);
template SablinReverb65DryChannel<SablinReverb65NormalCore>::SablinReverb65DryChannel(int, float, float, float);
template SablinReverb65DryChannel<SablinReverb65VibratoCore<SablinReverb65VibratoTonestack>>::SablinReverb65DryChannel(
    int, float, float, float, std::shared_ptr<BVReverbConvolver>);
template SablinReverb65DryChannel<SablinReverb65VibratoCore<SablinReverb65VibratoTonestackNoBrightCap>>::
    SablinReverb65DryChannel(int, float, float, float, std::shared_ptr<BVReverbConvolver>);

// The same two steps for the stack with its own network: cores and channels first, then the
// channel constructors with and without the convolver.
template class SablinReverb65DryCore<SablinReverb68CustomTonestackNoBrightCap>;
template class SablinReverb65VibratoCore<SablinReverb68CustomTonestackNoBrightCap>;
template class SablinReverb65DryChannel<SablinReverb65DryCore<SablinReverb68CustomTonestackNoBrightCap>>;
template class SablinReverb65DryChannel<SablinReverb65VibratoCore<SablinReverb68CustomTonestackNoBrightCap>>;
template SablinReverb65DryChannel<
    SablinReverb65DryCore<SablinReverb68CustomTonestackNoBrightCap>>::SablinReverb65DryChannel(int, float, float,
                                                                                               float);
template SablinReverb65DryChannel<SablinReverb65VibratoCore<SablinReverb68CustomTonestackNoBrightCap>>::
    SablinReverb65DryChannel(int, float, float, float, std::shared_ptr<BVReverbConvolver>);
