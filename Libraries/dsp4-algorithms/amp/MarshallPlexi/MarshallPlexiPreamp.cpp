/*
 * Turns one mono block into the preamp's output. Both channel stages read the same trimmed block,
 * the mixer sums them at the volume levels, and the gain stage, tone stack and output EQ then work
 * in place on that sum. The curves run at three or four times the sample rate, between an up and a
 * down filter. Knob setters only touch smoothers; a process call advances them by one step and
 * recomputes the coefficients that depend on them, so knob changes land at block boundaries. The
 * smoothing times hold only if process runs once per block of the constructed size.
 */
#include "amp/MarshallPlexi/MarshallPlexiPreamp.h"
#include "common/WidenedSpline.h"

#include <cmath>
#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "tables/MarshallPlexiTables.h"
#include "tables/fitted/MarshallPlexiCurves.h"

namespace {

// The double splines' input ranges in double, as the splines hold them (widened_spline::splineOf
// says why the tables' float ranges will not do).
constexpr double kChannel1Lo = -2.65169341;
constexpr double kChannel1Hi = 2.60634342;
constexpr double kChannel2Lo = -3.69143452;
constexpr double kChannel2Hi = 4.45564327;
// These bounds apply after the gain stage's factor of 5.0625. Leaving its two shelves aside, curve
// A's ends are reached at stage inputs of about -2.55 and 1.80.
constexpr double kGainALo = -12.9316101;
constexpr double kGainAHi = 9.10064242;
constexpr double kGainBLo = -19.5372608;
constexpr double kGainBHi = 1.03210406;

using ampstage::blockRate;
using ampstage::taperOf;

constexpr float kDcBlockerHz = 10.0f;
constexpr int kChannelFactor = 3;
constexpr int kGainFactor = 4;

// Tone knob positions, read by their tapers at once (which hold them to 0..1): NaN as 0.
float knob(float value) {
    return ampstage::clampTo(value, 0.0f, 1.0f);
}

// The volume smoothers take a position as it comes, past 0..1 too: every reader of a smoothed
// volume is a taper, so a volume set past 1 glides to the taper's end at its own pace. The bound of
// smoothedPosition keeps the squared volume of the bass shelf finite as well.
float volumePosition(float value) {
    return ampstage::smoothedPosition(value);
}

std::vector<float> blockBuffer(int blockSize) {
    return std::vector<float>(static_cast<std::size_t>(ampstage::validBlock(blockSize)), 0.0f);
}

// Gives the square root of the linear gain, hence 40 and not 20 in the divisor: 12 dB gives about
// 2.0, while the amplitude ratio is about 3.98.
float dbToRoot(float db) {
    return std::pow(10.0f, db / 40.0f);
}

// Used for the mixer's shelves, which are handed the root form. Channel 1's cathode and bass
// shelves are handed decibels directly, so the two kinds of call are not interchangeable.
template <typename Shelf> void tuneShelf(Shelf& shelf, float gainDb, float freqHz, float q) {
    shelf.setAllParameters(dbToRoot(gainDb), freqHz, q);
}

// Runs a block filter on a one-sample range, in place on the by-value copy of x, so two filters
// can be nested per sample without a scratch buffer.
template <typename Filter> float sample(Filter& filter, float x) {
    filter.process(&x, &x + 1, &x);
    return x;
}

// Rest values of the curves, subtracted before the anti-aliasing cascade.
constexpr double kChannel1Rest = 4.9706753e-2;
constexpr double kChannel2Rest = -4.0209841e-4;
// Belongs to the whole cascade, curve A, the 0.7032 between the curves and curve B; changing any
// of the three moves the rest point and calls for a new value.
constexpr double kGainStageRest = 2.4393141e-2;

// Goes with the fixed cathode shelf settings used while volume 1 is below 0.75; above that the
// level comes from a taper.
constexpr float kChannel1DefaultLevel = 1.3061709f;

} // namespace

MarshallPlexiChannel1Stage::MarshallPlexiChannel1Stage(int blockSize, float sampleRate)
    : inputShelf_(-11.2f, 7400.0f, 0.34f, sampleRate), cathodeShelf_(-26.1f, 70.0f, 0.42f, sampleRate),
      bassShelf_(0.0f, 57.0f, 0.6f, sampleRate), dcBlocker_(kDcBlockerHz, sampleRate, ampstage::validBlock(blockSize)),
      curve_(widened_spline::splineOf<43, tables::kMarshallPlexiChannel1Curve>(kChannel1Lo, kChannel1Hi)),
      volume1_(0.0f, TimeConstantSec{0.032f}, blockRate(sampleRate, blockSize)),
      volume2_(0.0f, TimeConstantSec{0.032f}, blockRate(sampleRate, blockSize)),
      cathodeGain_(taperOf(tables::kMarshallPlexiCathodeGainDb)),
      cathodeFreq_(taperOf(tables::kMarshallPlexiCathodeFreq)), cathodeQ_(taperOf(tables::kMarshallPlexiCathodeQ)),
      level_(taperOf(tables::kMarshallPlexiChannel1Level)), bassGain_(taperOf(tables::kMarshallPlexiBassShelfGainDb)),
      work_(blockBuffer(blockSize)), over_(blockBuffer(kChannelFactor * ampstage::validBlock(blockSize))) {}

void MarshallPlexiChannel1Stage::setVolume1(float value, bool jump) {
    volume1_.setTarget(volumePosition(value), jump);
}

void MarshallPlexiChannel1Stage::setVolume2(float value, bool jump) {
    volume2_.setTarget(volumePosition(value), jump);
}

// Volume 1 shapes this stage's cathode shelf and level, and both volumes set the bass shelf. The
// shelf values given in the constructor for the cathode never reach the signal, because both
// branches below retune it before it runs.
void MarshallPlexiChannel1Stage::process(const float* input, float* output, int count) {
    // Both smoothers advance on every block, even when volume 2 is not read below, so it has kept
    // gliding by the time volume 1 crosses 0.5.
    const float vol1 = volume1_.process();
    const float vol2 = volume2_.process();
    double level = kChannel1DefaultLevel;
    if (vol1 >= 0.75f) {
        // Stretches the top quarter of the knob over the whole taper: 0.75 gives 0, 0.9 gives 0.6
        // and 1 gives 1.
        const float e = (vol1 - 0.75f) * 4.0f;
        cathodeShelf_.setAllParameters(cathodeGain_.calc(e), cathodeFreq_.calc(e), cathodeQ_.calc(e));
        level = level_.calc(e);
    } else {
        cathodeShelf_.setAllParameters(-20.8f, 61.0f, 0.38f);
    }
    // The bass shelf is flat below half volume. From there volume 1 scales the position set by
    // volume 2: with volume 2 at 0.5 the taper is read at 0.4 * 0.5 = 0.2 when volume 1 is 0.5,
    // and at 0.5 when it is 1. Only the gain moves; 57 Hz and 0.6 stay from construction.
    bassShelf_.setGainDB(vol1 >= 0.5f ? bassGain_.calc((0.8f * vol1 * vol1 + 0.2f) * vol2) : 0.0f);

    // over_ holds three times the length of work_, so this one bound keeps both buffers in range.
    const int n = count < static_cast<int>(work_.size()) ? count : static_cast<int>(work_.size());
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = input[i] * 1.2f;
    }
    inputShelf_.processInPlace(w, n);
    float* o = over_.data();
    Upsampler().upsample(w, o, n, kChannelFactor);
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 11 % more instructions a block (184,500 against 166,300 at 512 samples, callgrind), so the
    // shared pass stays.
    UpDownSampler::filterAround(upFilter_, downFilter_, o, kChannelFactor * n, [this, level](float* c, int samples) {
        for (int j = 0; j < samples; ++j) {
            // The curve, the rest value and the level are all worked in double and rounded to
            // float once, at the end. level is captured by value and stays constant over the
            // block.
            c[j] = static_cast<float>((double_curve::inDouble(curve_, c[j]) - kChannel1Rest) * level);
        }
    });
    Downsampler().downsample(o, w, n, kChannelFactor);
    // The offset a driven, asymmetric curve leaves is taken out before the two shelves, which then
    // run on the output at the base rate.
    for (int i = 0; i < n; ++i) {
        output[i] = dcBlocker_.process(w[i]);
    }
    cathodeShelf_.processInPlace(output, n);
    bassShelf_.processInPlace(output, n);
}

MarshallPlexiChannel2Stage::MarshallPlexiChannel2Stage(int blockSize, float sampleRate)
    : dcBlocker_(kDcBlockerHz, sampleRate, ampstage::validBlock(blockSize)),
      inputShelf_(-23.6f, 9100.0f, 0.37f, sampleRate), curve_(widened_spline::splineOf<59, tables::kMarshallPlexiChannel2Curve>(kChannel2Lo, kChannel2Hi)),
      work_(blockBuffer(blockSize)), over_(blockBuffer(kChannelFactor * ampstage::validBlock(blockSize))) {}

// Has no knob of its own: its drive and level are fixed, and volume 2 reaches this signal later,
// in the mixer. The input is only read, as in channel 1, so both can share one block.
void MarshallPlexiChannel2Stage::process(const float* input, float* output, int count) {
    const int n = count < static_cast<int>(work_.size()) ? count : static_cast<int>(work_.size());
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = sample(inputShelf_, input[i] * 0.97f);
    }
    float* o = over_.data();
    Upsampler().upsample(w, o, n, kChannelFactor);
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 14 % more instructions a block (164,000 against 144,300 at 512 samples, callgrind), so the
    // shared pass stays.
    UpDownSampler::filterAround(upFilter_, downFilter_, o, kChannelFactor * n, [this](float* c, int samples) {
        for (int j = 0; j < samples; ++j) {
            // The curve holds no state between samples, so the result does not depend on how
            // filterAround divides the block.
            c[j] = static_cast<float>((double_curve::inDouble(curve_, c[j]) - kChannel2Rest) * 1.08);
        }
    });
    Downsampler().downsample(o, w, n, kChannelFactor);
    for (int i = 0; i < n; ++i) {
        output[i] = dcBlocker_.process(w[i]);
    }
}

namespace {

// The mixer's tapers in the order of MarshallPlexiVolumeMixer::tapers_.
enum MixTaper {
    kLowGain,
    kLowFreq,
    kLowQ,
    kBrightGain,
    kBrightFreq,
    kBrightQ,
    kAirGain,
    kAirFreq,
    kAirQ,
    kLevel1,
    kShelf4Gain,
    kShelf4Freq,
    kShelf4Q,
    kLevel2,
};

// Entries are matched to MixTaper by position alone: kBrightQ is 5 and picks the sixth entry. A
// new taper has to go into the same place in both lists, and the count of 14 here and in the
// constructor's loop has to follow.
const std::array<float, 5>* const kMixTapers[14] = {
    &tables::kMarshallPlexiMixLowShelfGainDb,
    &tables::kMarshallPlexiMixLowShelfFreq,
    &tables::kMarshallPlexiMixLowShelfQ,
    &tables::kMarshallPlexiMixBrightGainDb,
    &tables::kMarshallPlexiMixBrightFreq,
    &tables::kMarshallPlexiMixBrightQ,
    &tables::kMarshallPlexiMixAirGainDb,
    &tables::kMarshallPlexiMixAirFreq,
    &tables::kMarshallPlexiMixAirQ,
    &tables::kMarshallPlexiMixChannel1Level,
    &tables::kMarshallPlexiMixChannel2ShelfGainDb,
    &tables::kMarshallPlexiMixChannel2ShelfFreq,
    &tables::kMarshallPlexiMixChannel2ShelfQ,
    &tables::kMarshallPlexiMixChannel2Level,
};

} // namespace

// These volume smoothers use 3.2 ms where channel 1 uses 32 ms, so after a knob move the mix
// levels settle well before channel 1's shelves do. Both start at 0.
MarshallPlexiVolumeMixer::MarshallPlexiVolumeMixer(int blockSize, float sampleRate)
    : volume1_(0.0f, TimeConstantSec{0.0032f}, blockRate(sampleRate, blockSize)),
      volume2_(0.0f, TimeConstantSec{0.0032f}, blockRate(sampleRate, blockSize)),
      lowShelf_(10.2f, 250.0f, 0.3f, sampleRate), brightShelf1_(9.75f, 6500.0f, 0.22f, sampleRate),
      brightShelf2_(9.75f, 6500.0f, 0.22f, sampleRate), airShelf_(2.5f, 17200.0f, 0.4f, sampleRate),
      channel2Shelf_(-67.0f, 15000.0f, 1.8f, sampleRate),
      dcBlocker_(kDcBlockerHz, sampleRate, ampstage::validBlock(blockSize)) {
    for (int i = 0; i < 14; ++i) {
        tapers_[i] = taperOf(*kMixTapers[i]);
    }
}

void MarshallPlexiVolumeMixer::setVolume1(float value, bool jump) {
    volume1_.setTarget(volumePosition(value), jump);
}

void MarshallPlexiVolumeMixer::setVolume2(float value, bool jump) {
    volume2_.setTarget(volumePosition(value), jump);
}

// Unlike the channel stages it does not bound count, since it owns no block buffer; the caller
// passes a length that fits the three arrays.
void MarshallPlexiVolumeMixer::process(const float* channel1, const float* channel2, float* output, int count) {
    const float vol1 = volume1_.process();
    const float vol2 = volume2_.process();
    const auto at = [this](int taper, float v) { return tapers_[taper].calc(v); };
    tuneShelf(lowShelf_, at(kLowGain, vol1), at(kLowFreq, vol1), at(kLowQ, vol1));
    // The bright boost is split over two identical shelves in series, whose decibels add up: a
    // taper value of 19.5 dB gives 9.75 dB in each. Both have to get the same frequency and Q.
    const float brightDb = 0.5f * at(kBrightGain, vol1);
    tuneShelf(brightShelf1_, brightDb, at(kBrightFreq, vol1), at(kBrightQ, vol1));
    tuneShelf(brightShelf2_, brightDb, at(kBrightFreq, vol1), at(kBrightQ, vol1));
    tuneShelf(airShelf_, at(kAirGain, vol1), at(kAirFreq, vol1), at(kAirQ, vol1));
    tuneShelf(channel2Shelf_, at(kShelf4Gain, vol2), at(kShelf4Freq, vol2), at(kShelf4Q, vol2));
    const float level1 = at(kLevel1, vol1);
    const float level2 = at(kLevel2, vol2);
    for (int i = 0; i < count; ++i) {
        // The nesting runs from the inside out: the two bright shelves, the air shelf, then the
        // low shelf. Levels are applied after the filters, so a level change does not disturb the
        // shelves' state.
        const float a = lowShelf_.processSample(
            airShelf_.processSample(brightShelf2_.processSample(brightShelf1_.processSample(channel1[i]))));
        const float b = channel2Shelf_.processSample(channel2[i]);
        output[i] = dcBlocker_.process((a * level1 + b * level2) * 0.451f);
    }
}

MarshallPlexiGainStage::MarshallPlexiGainStage(int blockSize, float sampleRate)
    : blockSize_(ampstage::validBlock(blockSize)), highShelf_(3.8f, 5200.0f, 0.4f, sampleRate),
      lowShelf_(-4.2f, 350.0f, 0.37f, sampleRate), curveA_(widened_spline::splineOf<75, tables::kMarshallPlexiGainCurveA>(kGainALo, kGainAHi)),
      curveB_(widened_spline::splineOf<64, tables::kMarshallPlexiGainCurveB>(kGainBLo, kGainBHi)), dcBlocker_(kDcBlockerHz, sampleRate, 0.0f),
      over_(blockBuffer(kGainFactor * blockSize_)) {}

// May run in place, as the preamp calls it: each input sample is read before its slot is written,
// and from then on output serves as the base-rate work buffer.
void MarshallPlexiGainStage::process(const float* input, float* output, int count) {
    const int n = count < blockSize_ ? count : blockSize_;
    for (int i = 0; i < n; ++i) {
        output[i] = sample(highShelf_, sample(lowShelf_, input[i])) * 5.0625f;
    }
    float* o = over_.data();
    Upsampler().upsample(output, o, n, kGainFactor);
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 9.4 % more instructions a block (297,300 against 271,900 at 512 samples, callgrind), so the
    // shared pass stays.
    UpDownSampler::filterAround(upFilter_, downFilter_, o, kGainFactor * n, [this](float* c, int samples) {
        for (int j = 0; j < samples; ++j) {
            // Both curves run within one oversampled pass, with no filtering between them, so the
            // down filter sees the harmonics of the whole cascade.
            const double a = double_curve::inDouble(curveA_, c[j]);
            const double y = double_curve::inDouble(curveB_, a * 0.7032);
            c[j] = static_cast<float>((y - kGainStageRest) * 1.45);
        }
    });
    Downsampler().downsample(o, output, n, kGainFactor);
    for (int i = 0; i < n; ++i) {
        const float w = output[i];
        // Here the filter's output is subtracted from the signal, so it has to deliver the slow
        // part below 10 Hz. The channel stages and the mixer use their blocker's output directly;
        // the two forms cannot be swapped.
        output[i] = w - dcBlocker_.process(w);
    }
}

MarshallPlexiTonestack::MarshallPlexiTonestack(int blockSize, float sampleRate)
    : network_(sampleRate), treble_(0.0f, TimeConstantSec{0.03f}, blockRate(sampleRate, blockSize)),
      middle_(0.0f, TimeConstantSec{0.03f}, blockRate(sampleRate, blockSize)),
      bass_(0.0f, TimeConstantSec{0.03f}, blockRate(sampleRate, blockSize)),
      trebleTaper_(taperOf(tables::kMarshallPlexiTrebleTaper)),
      middleTaper_(taperOf(tables::kMarshallPlexiMiddleTaper)), bassTaper_(taperOf(tables::kMarshallPlexiBassTaper)) {
    setTreble(0.5f, true);
    setMiddle(0.5f, true);
    setBass(0.5f, true);
    // Reads the smoothers without advancing them. The jumps above have already put them on the
    // tapered mid positions, so the network starts with valid coefficients.
    network_.setAnalog(networkAt(treble_.getCurrent(), middle_.getCurrent(), bass_.getCurrent()));
}

void MarshallPlexiTonestack::setTreble(float value, bool jump) {
    // The taper is applied before the smoother, so the glide runs in taper output and networkAt
    // receives its arguments ready to use. The volumes do the reverse: they smooth the position
    // and read the tapers afterwards.
    treble_.setTarget(trebleTaper_.calc(knob(value)), jump);
}

void MarshallPlexiTonestack::setMiddle(float value, bool jump) {
    middle_.setTarget(middleTaper_.calc(knob(value)), jump);
}

void MarshallPlexiTonestack::setBass(float value, bool jump) {
    bass_.setTarget(bassTaper_.calc(knob(value)), jump);
}

// Third-order transfer function of the stack, with coefficients listed from the constant term up
// to s cubed. The zero first numerator term means no DC passes.
CircuitSection<3>::Analog MarshallPlexiTonestack::networkAt(double t, double m, double l) {
    const double B1 = 14592.0 * t + 52392.0 * m + 2238012.0 * l + 53029.2;
    const double B2 =
        21.17138688 * t + 35.4280991 * m - 27.7830585 * m * m + 400.65646788 * l + 1172.53924704 * m * l + 9.49346651;
    const double B3 = 5.5083282e-3 * t - 5.5083282e-3 * m * t + 4.4590618e-3 * m - 4.4590618e-3 * m * m +
                      0.18818752 * m * l + 0.23247012 * t * l;
    const double A0 = 1.000236e8 + 256000.0 * t + 996000.0 * l;
    const double A1 = 215428.7172432 + 544.512 * t - 37.35552 * t * t + 52404.364512 * m - 12.364512 * m * m +
                      134.12352 * m * t + 2239629.117552 * l + 5438.63808 * t * l + 521.82432 * m * l;
    const double A2 = 69.5609863 + 0.16797844 * t - 7.4494004e-2 * t * t - 3.01633008 * m - 27.7939381 * m * m -
                      1.1266376e-2 * m * t - 1.9571304e-2 * m * t * t - 6.751617e-2 * m * m * t + 2023.81607 * l +
                      4.75481241 * t * l - 0.81481354 * t * t * l + 1172.99841 * m * l + 2.84941126 * m * t * l;
    // The third-order terms cancel at m = 1 and l = 0, here as in B3: with t = 0, 5.6216942e-3 -
    // 1.1613057e-3 - 4.4603885e-3 = 0. The constants depend on each other's last digits and should
    // not be rounded one at a time.
    const double A3 = 5.6216942e-3 + 1.4391537e-5 * t - 1.4358487e-5 * t * t - 1.1613057e-3 * m - 4.4603885e-3 * m * m -
                      5.5762699e-6 * m * t + 4.2432544e-6 * m * t * t - 8.8152673e-6 * m * m * t +
                      1.0115233e-5 * m * m * t * t + 0.23725455 * l + 6.0737165e-4 * t * l - 6.0597683e-4 * t * t * l +
                      0.18824352 * m * l + 3.7203416e-4 * m * t * l - 4.2689711e-4 * m * t * t * l;
    return {{0.0, B1, B2, B3}, {A0, A1, A2, A3}};
}

void MarshallPlexiTonestack::updateCoefficients() {
    const double t = treble_.process();
    const double m = middle_.process();
    const double l = bass_.process();
    network_.setAnalog(networkAt(t, m, l));
}

void MarshallPlexiTonestack::process(const float* input, float* output, int count) {
    updateCoefficients();
    for (int i = 0; i < count; ++i) {
        output[i] = static_cast<float>(network_.processSample(input[i]));
    }
}

MarshallPlexiPreamp::MarshallPlexiPreamp(int blockSize, float sampleRate)
    : channel1_(blockSize, sampleRate), channel2_(blockSize, sampleRate), mixer_(blockSize, sampleRate),
      gainStage_(blockSize, sampleRate), tonestack_(blockSize, sampleRate),
      outputLowShelf_(1.1f, 120.0f, 0.32f, sampleRate), outputHighCut_(-5.0f, 8000.0f, 0.5f, sampleRate),
      outputPeak_(6.6f, 750.0f, 0.3f, sampleRate), trimmed_(blockBuffer(blockSize)),
      channel1Out_(blockBuffer(blockSize)), channel2Out_(blockBuffer(blockSize)), mixed_(blockBuffer(blockSize)) {}

// Each volume lives in two smoothers, one in channel 1 and one in the mixer; setting only one
// would leave tone and level at different knob positions.
void MarshallPlexiPreamp::setVolume1(float value, bool jump) {
    channel1_.setVolume1(value, jump);
    mixer_.setVolume1(value, jump);
}

void MarshallPlexiPreamp::setVolume2(float value, bool jump) {
    channel1_.setVolume2(value, jump);
    mixer_.setVolume2(value, jump);
}

// output is written only in the last loop, after input has been fully read, so the two may be the
// same array.
void MarshallPlexiPreamp::process(const float* input, float* output, int count) {
    const int n = count < static_cast<int>(mixed_.size()) ? count : static_cast<int>(mixed_.size());
    float* t = trimmed_.data();
    float* m = mixed_.data();
    for (int i = 0; i < n; ++i) {
        t[i] = input[i] * 0.9f;
    }
    channel1_.process(t, channel1Out_.data(), n);
    channel2_.process(t, channel2Out_.data(), n);
    mixer_.process(channel1Out_.data(), channel2Out_.data(), m, n);
    gainStage_.process(m, m, n);
    tonestack_.process(m, m, n);
    outputLowShelf_.processInPlace(m, n);
    outputHighCut_.process(m, m + n, m);
    outputPeak_.process(m, m + n, m);
    for (int i = 0; i < n; ++i) {
        output[i] = m[i] * 5.9f;
    }
}
