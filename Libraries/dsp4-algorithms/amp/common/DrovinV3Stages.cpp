#include "amp/common/DrovinV3Stages.h"

#include "amp/common/StageHelpers.h"

#include <cmath>
#include <cstddef>

namespace {

using ampstage::validBlock;

constexpr int kOversampling = 3;
constexpr int kResamplerOrder = 6;

// The "t30" taper grows exponentially past its ends (a knob of 1e9 would give infinity): knobs
// reach it held within 0..1.
float t30Of(const StandardTaper& t30, float knob) {
    return t30.calc(knob > 0.0f ? (knob < 1.0f ? knob : 1.0f) : 0.0f);
}

float clipSample(float x, float gain, float slopePositive, float slopeNegative) {
    const float u = std::fabs(x) * (x >= 0.0f ? slopePositive : slopeNegative);
    return x * (u + gain) / (u + 1.0f);
}

// The vintage boost's curve: breakpoints and rows {a, b, c, d} of ((a x + b) x + c) x + d.
constexpr double kVintageBreakpoints[7] = {-0.5, -0.2, 0.0, 0.07, 0.2, 0.4, 0.6};
constexpr double kVintageRows[8][4] = {
    {-2.467663, -4.350271, -1.297553, -0.4149446}, {1.513623, 1.621659, 1.688412, 0.08271629},
    {8.270906, 5.676028, 2.499286, 0.1367745},     {-78.05722, 5.676028, 2.499286, 0.1367745},
    {28.4403, -16.68845, 4.0648, 0.1002459},       {-2.020095, 1.587788, 0.4095519, 0.3439291},
    {2.824414, -4.225623, 2.734916, 0.0338805},    {-2.919158, 6.112807, -3.468141, 1.274492}};
constexpr double kVintageRestValue = 0.1367745;
constexpr float kVintageInputScale = 0.354f;
constexpr float kVintageBoost = 4.216965f; // 10^0.625

constexpr float kOverdriveLevelScale = 0.43f;
constexpr float kToneBoost = 15.848932f; // 10^1.2

// Runs `stage` on the block at three times the rate: repetition, anti-imaging filter, the stage,
// anti-aliasing filter, the first of every three samples.
template <typename Stage>
void oversampled(UpDownSampler& resampler, float* block, std::vector<float>& buffer, Stage&& stage) {
    const int n = resampler.getBlockSize();
    float* u = buffer.data();
    float* uEnd = u + buffer.size();
    resampler.getUpsampler().upsample(block, u, n, kOversampling);
    resampler.getUpFilter()->process(u, uEnd, u);
    stage(u, uEnd);
    resampler.getDownFilter()->process(u, uEnd, u);
    resampler.getDownsampler().downsample(u, block, n, kOversampling);
}

} // namespace

void AsymSoftClip::process(const float* in, float* out) const {
    for (int i = 0; i < count_; ++i) {
        out[i] = clipSample(in[i], gain_, slopePositive_, slopeNegative_);
    }
}

DriveSoftClip::DriveSoftClip(int count, float sampleRate, float driveScale, float slopePositive, float slopeNegative)
    : count_(count), driveScale_(driveScale), slopePositive_(slopePositive), slopeNegative_(slopeNegative),
      drive_(sampleRate) {
    drive_.setImmediate(1.0f);
}

void DriveSoftClip::process(const float* in, float* out) {
    for (int i = 0; i < count_; ++i) {
        out[i] = clipSample(in[i], drive_.process(), slopePositive_, slopeNegative_);
    }
}

void DriveSoftClip::setDrive(float value, bool immediate) {
    // A non-finite drive would stay in the drive smoother for good and make every later block NaN;
    // the last setting stays.
    if (!std::isfinite(value)) {
        return;
    }
    drive_.setTarget(value * driveScale_, immediate);
}

OverdriveTone::OverdriveTone(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), lowPass_(0.0f, 4769.0f, 0.742f, sampleRate), lowShelf_(18.0f, sampleRate) {}

void OverdriveTone::process(float* block) {
    for (int i = 0; i < blockSize_; ++i) {
        block[i] += kToneBoost * lowShelf_.process(block[i]);
    }
    lowPass_.process(block, block + blockSize_, block);
}

double VintageBoostShaper::curve(float x) const {
    // Limited before the segment search, so that NaN and overload land on the curve's ends.
    const double v = x > -limit_ ? (x < limit_ ? x : limit_) : -limit_;
    int k = 0;
    while (k < 7 && v > kVintageBreakpoints[k]) {
        ++k;
    }
    const double* r = kVintageRows[k];
    return (((r[0] * v + r[1]) * v + r[2]) * v + r[3]) * static_cast<double>(scale_);
}

void VintageBoostShaper::process(float* block) const {
    for (int i = 0; i < count_; ++i) {
        block[i] = static_cast<float>((curve(block[i] * kVintageInputScale) - kVintageRestValue) * 0.5);
    }
}

DrovinV3VintageBoost::DrovinV3VintageBoost(int blockSize, float sampleRate, float shaperLimit, float shaperScale)
    : blockSize_(validBlock(blockSize)), resampler_(blockSize_, kOversampling, kResamplerOrder),
      lowPass_(500.0f, sampleRate), shaper_(kOversampling * blockSize_, shaperLimit, shaperScale),
      oversampled_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f) {}

void DrovinV3VintageBoost::process(float* block) {
    oversampled(resampler_, block, oversampled_, [this](float* first, float*) { shaper_.process(first); });
    for (int i = 0; i < blockSize_; ++i) {
        block[i] += kVintageBoost * lowPass_.process(block[i]);
    }
}

DrovinV3Overdrive::DrovinV3Overdrive(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), resampler_(blockSize_, kOversampling, kResamplerOrder), taper_("t30"),
      level_(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
      inputClip_(kOversampling * blockSize_, 15.0f, 4.2f, 2.3f),
      driveClip_(kOversampling * blockSize_, std::floor(kOversampling * sampleRate), 12.0f, 4.0f, 2.7f),
      tone_(blockSize_, sampleRate), inputHighPass_(438.4f, sampleRate, 0.0f),
      oversampledHighPass_(73.0f, kOversampling * sampleRate, 0.0f),
      oversampled_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f) {
    level_.setImmediate(0.5f);
}

void DrovinV3Overdrive::process(float* block) {
    const float level = level_.process();
    inputHighPass_.processHighPass(block, block + blockSize_, block);
    oversampled(resampler_, block, oversampled_, [this](float* first, float* last) {
        inputClip_.process(first, first);
        oversampledHighPass_.processHighPass(first, last, first);
        driveClip_.process(first, first);
    });
    for (int i = 0; i < blockSize_; ++i) {
        block[i] *= level * kOverdriveLevelScale;
    }
    tone_.process(block);
}

void DrovinV3Overdrive::setDrive(float knob, bool immediate) {
    // A non-finite knob would stay in the drive smoother for good and make every later block NaN;
    // the last setting stays.
    if (!std::isfinite(knob)) {
        return;
    }
    driveClip_.setDrive(0.1f + 0.9f * t30Of(taper_, knob), immediate);
}

void DrovinV3Overdrive::setLevel(float knob, bool immediate) {
    // A non-finite knob would stay in the level smoother for good and make every later block NaN;
    // the last setting stays.
    if (!std::isfinite(knob)) {
        return;
    }
    const float level = t30Of(taper_, knob);
    level_.setTarget(level, immediate);
}

DrovinV3Bright::DrovinV3Bright(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), shelf_(12.0f, 2400.0f, 2.0f, sampleRate) {}

void DrovinV3Bright::process(float* block) {
    shelf_.process(block, block + blockSize_, block);
}

DrovinV3Voicing::DrovinV3Voicing(int blockSize, float lowDb, float midDb, float highDb, float lowCornerHz,
                                 float highCornerHz, float sampleRate)
    : blockSize_(validBlock(blockSize)), tonestack_(lowDb, midDb, highDb, lowCornerHz, highCornerHz, sampleRate) {}

DrovinV3Contour::DrovinV3Contour(int blockSize, float sampleRate)
    : enabled_(blockSize, -3.595397f, -44.9588f, 4.507132f, 151.0f, 4850.0f, sampleRate),
      notEnabled_(blockSize, -5.111854f, -11.582653f, 0.3f, 134.0f, 3870.0f, sampleRate),
      pair_(&enabled_, &notEnabled_, validBlock(blockSize), sampleRate) {}

void DrovinV3Contour::set(bool on, bool immediate) {
    if (immediate) {
        pair_.setEnabledImmediate(on);
    } else {
        pair_.setEnabled(on);
    }
}

DrovinV3FourBandEq::DrovinV3FourBandEq(int blockSize, float sampleRate, float bassHz, float initialAmplitude)
    : blockSize_(validBlock(blockSize)), peaks_{{0.0f, bassHz, 0.71f, sampleRate},
                                                {0.0f, 280.0f, 0.71f, sampleRate},
                                                {0.0f, 1300.0f, 0.71f, sampleRate}},
      shelf_(0.0f, 2500.0f, 2.3f, sampleRate), amplitudes_{SmoothedValue(sampleRate), SmoothedValue(sampleRate),
                                                           SmoothedValue(sampleRate), SmoothedValue(sampleRate)} {
    for (SmoothedValue& a : amplitudes_) {
        a.setImmediate(initialAmplitude);
    }
}

void DrovinV3FourBandEq::setBand(int band, float v, bool immediate) {
    // A band outside 0..3 names no smoother (it would index past the array); a non-finite gain
    // would stay in the band's smoother for good and make every later block NaN.
    if (band < 0 || band > 3 || !std::isfinite(v)) {
        return;
    }
    const float amplitude = amplitudeFor(v);
    amplitudes_[band].setTarget(amplitude, immediate);
}

void DrovinV3FourBandEq::process(float* block) {
    constexpr float kInputScale = 0.17782794f; // -15 dB
    for (int i = 0; i < blockSize_; ++i) {
        for (int b = 0; b < 3; ++b) {
            peaks_[b].setGainLinear(amplitudes_[b].process());
        }
        shelf_.setGainLinear(amplitudes_[3].process());
        float x = block[i] * kInputScale;
        for (BqPeakProportionalQ& peak : peaks_) {
            x = peak.processSample(x);
        }
        block[i] = shelf_.processSample(x);
    }
}

DrovinV3MasterStage::DrovinV3MasterStage(int blockSize, float sampleRate, float thresholdDb)
    : blockSize_(validBlock(blockSize)), taper_("t30"),
      master_(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
      limiter_(blockSize_, sampleRate, 0.03f, 0.1f, thresholdDb, 0.0001f) {}

void DrovinV3MasterStage::process(float* block) {
    const float gain = master_.process() * kToneBoost;
    for (int i = 0; i < blockSize_; ++i) {
        block[i] *= gain;
    }
    limiter_.processBlock(block, block);
}

void DrovinV3MasterStage::setMaster(float knob, bool immediate) {
    // A non-finite knob would stay in the master smoother for good and make every later block NaN;
    // the last setting stays.
    if (!std::isfinite(knob)) {
        return;
    }
    const float master = t30Of(taper_, knob);
    master_.setTarget(master, immediate);
}

float drovinV3PreampGain(const StandardTaper& t30, float knob) {
    constexpr float kLow = 1.9952623f;  // 10^0.3
    constexpr float kHigh = 14.125376f; // 10^1.15
    return kLow + t30Of(t30, knob) * (kHigh - kLow);
}
