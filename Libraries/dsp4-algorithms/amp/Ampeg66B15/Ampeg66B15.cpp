/*
 * Runs a block through an input pad, a driven curve stage, tone filters and a push-pull pair of
 * curve stages, all in place on one buffer held by the core. The core scales the input into that
 * buffer, calls each part in turn and scales the result out, while the setters mostly move
 * smoother targets that the next blocks follow. Both nonlinear parts work at three times the base
 * rate between an up filter and a down filter. Buffers and curve stages are sized at construction
 * from the block size, so a block must hold exactly that many samples.
 */
#include "amp/Ampeg66B15/Ampeg66B15.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "amp/common/AmpBlockHelpers.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/Ampeg66B15Tables.h"
#include "tables/fitted/Ampeg66B15StagesCurves.h"

namespace {

// Every oversampled buffer and stage count is this factor times the block size, and the up and
// down samplers are passed the same factor; they have to agree.
constexpr int kOversampling = 3;
constexpr float kPreampDrive = -26.302680f;    // -10^1.42
constexpr float kPostPreamp = 0.72443596f;     // 10^-0.14
constexpr float kDriveA = -12.589254f;         // -10^1.1
constexpr float kDriveB = 12.735031f;          // 10^1.105

std::array<CubicSplineDistortionMinMax::Row, 8> rows(const tables::FittedPiecewiseCubic<8>& c) {
    std::array<CubicSplineDistortionMinMax::Row, 8> r{};
    for (std::size_t k = 0; k < 8; ++k) {
        r[k] = {c.rows[k][0], c.rows[k][1], c.rows[k][2], c.rows[k][3]};
    }
    return r;
}

// Seven breakpoints separate the eight cubic segments that rows() copies.
std::array<float, 7> breakpoints(const tables::FittedPiecewiseCubic<8>& c) {
    std::array<float, 7> b{};
    std::copy(c.breakpoints, c.breakpoints + 7, b.begin());
    return b;
}

// count is fixed into the stage here: the power amp later calls process() with a pointer alone, so
// count must match the length of its oversampled block.
CubicSplineDistortionMinMax stage(int count, float inputScale, float minimum, float maximum,
                                  const tables::FittedPiecewiseCubic<8>& c) {
    return CubicSplineDistortionMinMax(count, inputScale, minimum, maximum, rows(c), breakpoints(c), 1.0f);
}

} // namespace

// Bases are constructed before members, so PushbuttonFilter receives the address of a pad_ that
// does not exist yet; its constructor may keep the pointer but must not call through it.
Ampeg66B15InputJackPushbuttonFilter::Ampeg66B15InputJackPushbuttonFilter(int blockSize, float sampleRate)
    : PushbuttonFilter(&pad_, blockSize, sampleRate), pad_(blockSize) {}

// The initialisers read blockSize_, already held to 0 or more, which works because it is declared
// ahead of the members sized from it. The gain smoother gets the base rate, as process() steps it
// once per input sample before upsampling.
Ampeg66B15Preamp::Ampeg66B15Preamp(int blockSize, float sampleRate, const char* tag)
    : blockSize_(std::max(blockSize, 0)), tag_(tag), sampler_(blockSize_, kOversampling, 6), gain_(sampleRate),
      gainTaper_("t10"), dcBlock_(10.0f, sampleRate, 0.0f),
      stage_(stage(kOversampling * blockSize_, 10.0f, -180.9794f, 189.8094f, tables::kAmpeg66B15PreampCurve)),
      lowPass_(7500.0f, sampleRate), work_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f) {}

void Ampeg66B15Preamp::setGain(float position, bool immediate) {
    vlx::VelmarLogger::log(tag_, "setGain(%2.2f, %d)", static_cast<double>(position), immediate ? 1 : 0);
    // A NaN passes the clamp below unchanged and would hold the gain smoother, and every later sample,
    // at NaN; the gain keeps its setting.
    if (std::isnan(position)) {
        return;
    }
    // The floor keeps the stage driven at the bottom of the knob: a taper output of 0 gives 0.01,
    // a drive of about -0.26, and an output of 1 gives the full -26.3.
    const float g = 0.01f + (1.0f - 0.01f) * gainTaper_.calc(std::min(std::max(position, 0.0f), 1.0f));
    gain_.setTarget(g, immediate);
}

void Ampeg66B15Preamp::process(float* x) {
    const int n = blockSize_;
    const int count = kOversampling * n;
    float* a = work_.data();
    for (int i = 0; i < n; ++i) {
        x[i] *= kPreampDrive * gain_.process();
    }
    sampler_.getUpsampler().upsample(x, a, n, kOversampling);
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 13 % more instructions a block (155,100 against 137,000 at 512 samples, callgrind), so the
    // shared pass stays.
    sampler_.filterAround(a, count, [this](float* chunk, int samples) { stage_.processCentred(chunk, samples); });
    sampler_.getDownsampler().downsample(a, x, n, kOversampling);
    for (int i = 0; i < n; ++i) {
        x[i] *= kPostPreamp;
    }
    // The stage's limits, about -181 and +190, are not symmetric, so a loud signal can leave it
    // with a DC offset; the high-pass takes that out before the tone filters.
    dcBlock_.processHighPass(x, x + n, x);
    lowPass_.processBlock(x, x + n, x);
}

void Ampeg66B15Preamp::reset() {
    sampler_.getUpFilter()->reset();
    sampler_.getDownFilter()->reset();
    // The gain jumps to its target, so the first block after a reset does not carry on an old
    // glide.
    gain_.setImmediate(gain_.getTarget());
    dcBlock_.reset();
    lowPass_.reset();
}

// midGain_ is stepped once per block, so its smoother runs at the block rate, with a block size
// below 1 counted as 1. Its start of 1.0 matches the 0 dB that mid_ is built with.
Ampeg66B15Tone::Ampeg66B15Tone(int blockSize, float sampleRate)
    : blockSize_(std::max(blockSize, 0)), tone_(tables::kAmpeg66B15ToneTable.data(), blockSize_, sampleRate),
      mid_(0.0f, 300.0f, 1.0f, sampleRate),
      midGain_(1.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))) {}

void Ampeg66B15Tone::setBass(float value, bool immediate) {
    // Bass is control 1 of the table and treble control 3; control 2 is the table's own middle,
    // which setMid() bypasses in favour of mid_.
    ampblocks::setTone(tone_, 1, value, immediate);
}

void Ampeg66B15Tone::setMid(float value, bool immediate) {
    // A NaN passes the clamp below unchanged and would hold the middle gain's smoother at NaN for good;
    // the middle keeps its setting.
    if (std::isnan(value)) {
        return;
    }
    const float position = std::min(std::max(value, 0.0f), 1.0f);
    // Dividing by 40 rather than 20 gives the square root of the peak's amplitude gain: position 1
    // is +12 dB, so g is 10^0.3 or about 2.0, whose square is about 3.98. Position 0.5 gives
    // exactly 1, and 0 gives about 0.5.
    const float g = std::pow(10.0f, (24.0f * position - 12.0f) / 40.0f);
    midGain_.setTarget(g, immediate);
}

void Ampeg66B15Tone::setTreb(float value, bool immediate) {
    ampblocks::setTone(tone_, 3, value, immediate);
}

void Ampeg66B15Tone::process(float* x) {
    const int n = blockSize_;
    for (int i = 0; i < n; ++i) {
        x[i] = tone_.processSmoothed(x[i]);
    }
    // The gain is set before the filter runs, so one value holds for the whole block.
    mid_.setGainLinear(midGain_.process());
    mid_.process(x, x + n, x);
}

void Ampeg66B15Tone::reset() {
    tone_.reset();
    mid_.reset();
}

Ampeg66B15PowerAmp::Ampeg66B15PowerAmp(int blockSize, float sampleRate)
    : blockSize_(std::max(blockSize, 0)), sampler_(blockSize_, kOversampling, 6),
      tubeA_(stage(kOversampling * blockSize_, 49.96008f, -0.02959925f, -15.075310f, tables::kAmpeg66B15TubeCurve)),
      tubeB_(stage(kOversampling * blockSize_, 49.96008f, 0.02959925f, 15.075310f, tables::kAmpeg66B15TubeCurve)),
      a_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f),
      b_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f) {
    static_cast<void>(sampleRate); // the stages have no frequency of their own
}

void Ampeg66B15PowerAmp::process(float* x) {
    const int n = blockSize_;
    const int count = kOversampling * n;
    float* a = a_.data();
    float* b = b_.data();
    sampler_.getUpsampler().upsample(x, a, n, kOversampling);
    // Filtering at the high rate removes the images that upsampling leaves, before the curves can
    // mix them into the signal.
    sampler_.getUpFilter()->process(a, a + count, a);
    for (int i = 0; i < count; ++i) {
        // b has to be taken first, because the next line overwrites a. A sample of 0.1 becomes
        // about 1.27 in b and -1.26 in a.
        b[i] = kDriveB * a[i];
        a[i] *= kDriveA;
    }
    tubeA_.process(a);
    tubeB_.process(b);
    // The two tubes share a curve but have output limits of opposite sign, so their resting
    // outputs cancel in this sum while the oppositely driven signals reinforce each other.
    for (int i = 0; i < count; ++i) {
        a[i] += b[i];
    }
    // The curves create harmonics above the base rate's Nyquist limit; they must be filtered out
    // before samples are dropped, or they fold back as aliases.
    sampler_.getDownFilter()->process(a, a + count, a);
    sampler_.getDownsampler().downsample(a, x, n, kOversampling);
}

void Ampeg66B15PowerAmp::reset() {
    sampler_.getUpFilter()->reset();
    sampler_.getDownFilter()->reset();
}

// Both tags are kept as pointers rather than copied, so they must outlive the amp; string literals
// do.
Ampeg66B15Core::Ampeg66B15Core(int blockSize, float sampleRate, float sysFloatToVolts, const char* tag,
                               const char* preampTag, float outputScale, float outputScale2)
    : tag_(tag), blockSize_(std::max(blockSize, 0)), sysFloatToVolts_(sysFloatToVolts), outputScale_(outputScale),
      outputScale2_(outputScale2), inputJack_(blockSize_, sampleRate), preamp_(blockSize_, sampleRate, preampTag),
      tone_(blockSize_, sampleRate), powerAmp_(blockSize_, sampleRate),
      work_(static_cast<std::size_t>(blockSize_), 0.0f) {
    vlx::VelmarLogger::log(tag_, "sysFloatToVolts = %f", static_cast<double>(sysFloatToVolts));
}

void Ampeg66B15Core::setPreampGain(float position, bool immediate) {
    preamp_.setGain(position, immediate);
}

void Ampeg66B15Core::setBass(float value, bool immediate) {
    vlx::VelmarLogger::log(tag_, "Bass set, %f", static_cast<double>(value));
    tone_.setBass(value, immediate);
}

void Ampeg66B15Core::setMid(float value, bool immediate) {
    vlx::VelmarLogger::log(tag_, "Mid set, %f", static_cast<double>(value));
    tone_.setMid(value, immediate);
}

void Ampeg66B15Core::setTreb(float value, bool immediate) {
    vlx::VelmarLogger::log(tag_, "Treb set, %f", static_cast<double>(value));
    tone_.setTreb(value, immediate);
}

void Ampeg66B15Core::selectInputJack(const std::string& jack, const char* source, int line) {
    vlx::VelmarLogger::log(tag_, "setInputJack, %s", jack.c_str());
    if (jack == "guitar") {
        inputJack_.setEnabled(true);
        return;
    }
    if (jack != "bass") {
        // Flushed as the amp algorithms' levelled records all are.
        vlx::VelmarLogger::logAt("Warn", source, line, "invalid inputJack, %s", jack.c_str());
        vlx::VelmarLogger::flushAfterError();
    }
    // Reached by "bass" and by any unknown name, so a bad name also switches off a pad that was
    // on.
    inputJack_.setEnabled(false);
}

void Ampeg66B15Core::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    if (n < 1) {
        return;
    }
    float* x = work_.data();
    for (int i = 0; i < n; ++i) {
        // Both inputs are read in full before either output is written, so the outputs may be the
        // same buffers as the inputs. Inputs of 0.2 and 0.4 enter the chain as 0.3 x
        // sysFloatToVolts_.
        x[i] = (inL[i] + inR[i]) * 0.5f * sysFloatToVolts_;
    }
    runChain();
    for (int i = 0; i < n; ++i) {
        const float y = x[i] * outputScale_ * outputScale2_;
        outL[i] = y;
        outR[i] = y;
    }
}

void Ampeg66B15Core::processMono(const float* in, float* out) {
    const int n = blockSize_;
    if (n < 1) {
        return;
    }
    float* x = work_.data();
    for (int i = 0; i < n; ++i) {
        x[i] = in[i] * sysFloatToVolts_;
    }
    runChain();
    std::copy(x, x + n, out);
}

void Ampeg66B15Core::runChain() {
    const int n = blockSize_;
    float* x = work_.data();
    inputJack_.process(x);
    preamp_.process(x);
    tone_.process(x);
    for (int i = 0; i < n; ++i) {
        // Together the two factors are about 0.0818, and they set how hard the power amp's curves
        // are driven, not just the level.
        x[i] = x[i] * Ampeg66B15Core::kPreToPowerAmp1 * Ampeg66B15Core::kPreToPowerAmp2;
    }
    powerAmp_.process(x);
}

void Ampeg66B15Core::resetCore() {
    inputJack_.reset();
    preamp_.reset();
    tone_.reset();
    powerAmp_.reset();
}

// The setters run in the body, once the core and supply_ exist. Passing true makes the knobs start
// at their positions instead of gliding there.
Ampeg66B15::Ampeg66B15(int blockSize, float sampleRate, float sysFloatToVolts)
    : Ampeg66B15Core(blockSize, sampleRate, sysFloatToVolts, "Ampeg66B15", "Ampeg66B15Preamp", 0.0985734f),
      supply_(std::max(blockSize, 0), sampleRate) {
    setDevSag(1);
    setVolume(0.5f, true);
    setBass(0.5f, true);
    setMid(0.5f, true);
    setTreb(0.5f, true);
    setInputJack("bass");
}

void Ampeg66B15::setVolume(float value, bool immediate) {
    vlx::VelmarLogger::log(tag_, "Volume set, %f", static_cast<double>(value));
    // The volume acts ahead of the preamp's curve stage, so it changes the distortion as well as
    // the loudness.
    setPreampGain(value, immediate);
}

void Ampeg66B15::setInputJack(const std::string& jack) {
    selectInputJack(jack, VLX_SOURCE_PATH, kInvalidJackLine);
}

void Ampeg66B15::setDevSag(int setting) {
    vlx::VelmarLogger::log(tag_, "setDevSag set, %d", setting);
    supply_.setSag(setting);
}
