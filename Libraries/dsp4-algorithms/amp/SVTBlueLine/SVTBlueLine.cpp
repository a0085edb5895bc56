/*
 * Runs a mono bass amp chain in place on one fixed-size block: preamp, tone stack, power amp, then
 * supply. The stereo input is averaged and scaled on the way in, and the result is copied to both
 * outputs with a sign and gain taken from the variant. Inside the preamp the signal is upsampled,
 * passed through two tube curves with the voicing filters and volume between them, and brought
 * back to the base rate. The control setters log their arguments and forward to the stage that
 * owns the setting, and the constructor sends its starting values through those same setters.
 */
#include "amp/SVTBlueLine/SVTBlueLine.h"

#include <cmath>
#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

using ampstage::validBlock;

// Applied twice per block, so the preamp loses about 1 dB in total: 0.944 * 0.944 is about 0.891.
constexpr float kStageTrim = 0.944f; // -0.5 dB, in and out of the preamp
// Lowest volume for a taper output of 0. With kVolumeDrive the second tube is then still fed at
// 0.001 * 4 = 0.004, not silence.
constexpr float kVolumeFloor = 0.001f;
constexpr float kVolumeDrive = 4.0f;
constexpr float kCurveScale = 0.9999999f;
constexpr const char* kPreampTag = "SVTPreamp";

constexpr float kMidLowHz = 220.0f;
constexpr float kMidMiddleHz = 800.0f;
constexpr float kMidHighHz = 3000.0f;

int flagOf(bool b) {
    return b ? 1 : 0;
}

} // namespace

SVTPreampTubeCurve::SVTPreampTubeCurve(const tables::SVTTubeCurve& curve, int count)
    : count_(validBlock(count)), outputOffset_(curve.restingOutput),
      curve_(curve.rows, curve.breakpoints, kCurveScale, 1.0f) {}

// Subtracting the table's resting output removes the curve's fixed offset, so a sample that lands
// on that value leaves as 0. The count is set at construction and here means oversampled samples,
// since SVTPreamp passes kFactor times its block.
void SVTPreampTubeCurve::process(float* block) {
    for (int i = 0; i < count_; ++i) {
        block[i] = curve_.calcPrecise(block[i]) - outputOffset_;
    }
}

SVTUltraLoPlusPushbuttonFilter::Filter::Filter(int blockSize, float sampleRate)
    : blockSize_(blockSize), highPass_(23.0f, 0.707f, sampleRate), cut_(-18.7f, 544.0f, 0.99f, sampleRate) {}

void SVTUltraLoPlusPushbuttonFilter::Filter::process(float* block) {
    SvfHighPass::process(highPass_, block, block + blockSize_, block);
    cut_.process(block, block + blockSize_, block);
}

// The base class is initialised before filter_, so its constructor receives the address of a
// member that is not yet constructed and may only store it.
SVTUltraLoPlusPushbuttonFilter::SVTUltraLoPlusPushbuttonFilter(int blockSize, float sampleRate)
    : PushbuttonFilter(&filter_, blockSize, sampleRate), filter_(blockSize, sampleRate) {}

// Later members are sized from blockSize_ and oversampledRate_, so both must stay declared ahead
// of them in the class. Everything between up- and downsampling gets the oversampled rate and
// block; dcBlocker_ gets the plain sample rate because it runs after downsampling.
SVTPreamp::SVTPreamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), oversampledRate_(kFactor * sampleRate),
      ultraLoPlus_(kFactor * blockSize_, oversampledRate_),
      ultraLoMinus_(kFactor * blockSize_, oversampledRate_, 111.0f, 0.48f),
      ultraHi_(kFactor * blockSize_, oversampledRate_, 12.0f, 1000.0f, 2.0f), volumeTaper_("t30"),
      volume_(oversampledRate_), sampler_(blockSize_, kFactor, 6),
      tube1_(tables::kSVTPreampTube1Curve, kFactor * blockSize_),
      tube2_(tables::kSVTPreampTube2Curve, kFactor * blockSize_), coupling_(15.0f, oversampledRate_, 0.0f),
      dcBlocker_(5.0f, sampleRate, 0.0f), oversampled_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {}

void SVTPreamp::setGain(float knob, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setGain(%2.2f, %d)", static_cast<double>(knob), flagOf(immediate));
    // Maps a taper output of 0..1 onto 0.001..1; an output of 0.5 gives 0.5 * 0.999 + 0.001 =
    // 0.5005, which process() turns into a factor of about 2.0.
    const float volume = volumeTaper_.calc(knob) * (1.0f - kVolumeFloor) + kVolumeFloor;
    // A non-finite Volume would turn every later sample into NaN: the last one stays.
    if (std::isfinite(volume)) {
        volume_.setTarget(volume, immediate);
    }
}

void SVTPreamp::setUltraHi(bool on, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setUltraHi(%d, %d)", flagOf(on), flagOf(immediate));
    if (immediate) {
        ultraHi_.setEnabledImmediate(on);
    } else {
        ultraHi_.setEnabled(on);
    }
}

// At most one of the two filters is on. Any string other than "+" or "-" switches both off, which
// is how the "0" sent by SVTBlueLineBase works.
void SVTPreamp::setUltraLo(const std::string& setting, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setUltraLo(%s, %d)", setting.c_str(), flagOf(immediate));
    const bool plus = setting == "+";
    const bool minus = setting == "-";
    if (immediate) {
        ultraLoPlus_.setEnabledImmediate(plus);
        ultraLoMinus_.setEnabledImmediate(minus);
    } else {
        ultraLoPlus_.setEnabled(plus);
        ultraLoMinus_.setEnabled(minus);
    }
}

// Works in place on exactly blockSize_ samples. The volume sits after the first tube, so it sets
// how hard the second one is driven and leaves the first one's distortion unchanged.
void SVTPreamp::process(float* block) {
    const int n = blockSize_;
    const int m = kFactor * n;
    float* o = oversampled_.data();
    ampstage::scale(block, n, kStageTrim);
    sampler_.getUpsampler().upsample(block, o, n, kFactor);
    sampler_.getUpFilter()->process(o, o + m, o);
    tube1_.process(o);
    coupling_.processHighPass(o, o + m, o);
    ultraLoMinus_.process(o);
    ultraLoPlus_.process(o);
    ultraHi_.process(o);
    // The smoother advances once per oversampled sample, matching the rate it was built with;
    // stepping it per base-rate sample would make glides kFactor times slower.
    for (int i = 0; i < m; ++i) {
        o[i] *= kVolumeDrive * volume_.process();
    }
    tube2_.process(o);
    // The low-pass must come before samples are dropped, or the harmonics made by the tubes would
    // fold back into the audible band.
    sampler_.getDownFilter()->process(o, o + m, o);
    sampler_.getDownsampler().downsample(o, block, n, kFactor);
    dcBlocker_.processHighPass(block, block + n, block);
    ampstage::scale(block, n, kStageTrim);
}

void SVTPreamp::reset() {
    ultraLoPlus_.reset();
    ultraLoMinus_.reset();
    ultraHi_.reset();
    // Ends a volume glide in progress by jumping to its target, so the knob setting survives the
    // reset.
    volume_.setImmediate(volume_.getTarget());
    sampler_.getUpFilter()->reset();
    sampler_.getDownFilter()->reset();
}

// A level equal to kLevelForUnitScale gives an input gain of 1. The stages take the checked
// blockSize_, not the raw argument.
SVTBlueLineBase::SVTBlueLineBase(int blockSize, float sampleRate, float level, const Variant& variant)
    : variant_(variant), blockSize_(validBlock(blockSize)), inputGain_(level / kLevelForUnitScale),
      mono_(static_cast<std::size_t>(blockSize_), 0.0f), preamp_(blockSize_, sampleRate),
      toneStack_(blockSize_, sampleRate), powerAmp_(blockSize_, sampleRate),
      supply_(blockSize_, sampleRate) {
    powerAmp_.setMasterVolume(1.0f, true);
    vlx::VelmarLogger::log(variant_.tag, "Constructor called");
    devSetSag(1);
    devSetBias(0.0f);
    // Overridden a few lines below: setMidFreqLowMidHi("1") runs later, so the amp starts with its
    // mid at 220 Hz, not 800 Hz.
    devSetMidfreq(kMidMiddleHz);
    setVolumeKnob("setVolume", 0.5f, true);
    setBass(0.5f, true);
    setMid(0.5f, true);
    setTreb(0.5f, true);
    setUltraLo("off", true);
    setMidFreqLowMidHi("1", true);
    setUltraHi(false, true);
}

// The immediate flag only reaches the log here, as it does for mid, treble and mid frequency; the
// tone stack setters take just the value.
void SVTBlueLineBase::setBass(float value, bool immediate) {
    vlx::VelmarLogger::log(variant_.tag, "setBass(%f, %d)", static_cast<double>(value), flagOf(immediate));
    toneStack_.setBass(value);
}

void SVTBlueLineBase::setMid(float value, bool immediate) {
    vlx::VelmarLogger::log(variant_.tag, "setMid(%f, %d)", static_cast<double>(value), flagOf(immediate));
    toneStack_.setMid(value);
}

void SVTBlueLineBase::setTreb(float value, bool immediate) {
    vlx::VelmarLogger::log(variant_.tag, "setTreb(%f, %d)", static_cast<double>(value), flagOf(immediate));
    toneStack_.setTreble(value);
}

// The name is used only for the log line, so callers can report the control under their own label.
void SVTBlueLineBase::setVolumeKnob(const char* name, float knob, bool immediate) {
    vlx::VelmarLogger::log(variant_.tag, "%s(%f, %d)", name, static_cast<double>(knob), flagOf(immediate));
    preamp_.setGain(knob, immediate);
}

// "1", "2" and "3" select 220, 800 and 3000 Hz. Anything else is logged as an error and still
// applied as 220 Hz, so a bad string does change the current setting.
void SVTBlueLineBase::setMidFreqLowMidHi(const std::string& setting, bool immediate) {
    vlx::VelmarLogger::log(variant_.tag, "setMidFreqLowMidHi(%s, %d)", setting.c_str(), flagOf(immediate));
    float hz = kMidLowHz;
    if (setting == "2") {
        hz = kMidMiddleHz;
    } else if (setting == "3") {
        hz = kMidHighHz;
    } else if (setting != "1") {
        // The logged source and line come from the variant, not from this place in the code.
        vlx::VelmarLogger::logAt("Error", variant_.source, variant_.invalidMidLine, "invalid mid setting = %s",
                                 setting.c_str());
        vlx::VelmarLogger::flushAfterError();
    }
    toneStack_.setMidFreq(hz);
}

// Translates "bass-cut" to "-", "ultra-lo" to "+" and "off" to "0" for the preamp. An unknown
// string is logged as an error and then acts like "off".
void SVTBlueLineBase::setUltraLo(const std::string& setting, bool immediate) {
    vlx::VelmarLogger::log(variant_.tag, "setUltraLo(%s, %d)", setting.c_str(), flagOf(immediate));
    const char* position = "0";
    if (setting == "bass-cut") {
        position = "-";
    } else if (setting == "ultra-lo") {
        position = "+";
    } else if (setting != "off") {
        vlx::VelmarLogger::logAt("Error", variant_.source, variant_.invalidUltraLoLine,
                                 "invalid setUltraLo setting = %s", setting.c_str());
        vlx::VelmarLogger::flushAfterError();
    }
    preamp_.setUltraLo(position, immediate);
}

void SVTBlueLineBase::setUltraHi(bool on, bool immediate) {
    vlx::VelmarLogger::log(variant_.tag, "setUltraHi(%d, %d)", flagOf(on), flagOf(immediate));
    preamp_.setUltraHi(on, immediate);
}

void SVTBlueLineBase::devSetSag(int setting) {
    // The trailing 0 fills the place of the immediate flag, which the devSet methods do not have.
    vlx::VelmarLogger::log(variant_.tag, "devSetSag(%d, %d)", setting, 0);
    supply_.setSag(setting);
}

void SVTBlueLineBase::devSetBias(float value) {
    vlx::VelmarLogger::log(variant_.tag, "devSetBias(%f, %d)", static_cast<double>(value), 0);
    powerAmp_.setBias(value);
}

// Accepts a free frequency in the same tone stack setting as the three-way switch, so whichever is
// called last wins.
void SVTBlueLineBase::devSetMidfreq(float hz) {
    vlx::VelmarLogger::log(variant_.tag, "devSetMidfreq(%f, %d)", static_cast<double>(hz), 0);
    toneStack_.setMidFreq(hz);
}

// All input is read into mono_ before any output is written, so the output buffers may be the
// input buffers. Inputs of 0.2 and 0.4 become 0.3 times the input gain.
void SVTBlueLineBase::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* x = mono_.data();
    for (int i = 0; i < n; ++i) {
        x[i] = 0.5f * (inL[i] + inR[i]) * inputGain_;
    }
    processBlock(x);
    const float gain = variant_.polarity * kOutputGain;
    for (int i = 0; i < n; ++i) {
        outL[i] = gain * x[i];
        outR[i] = gain * x[i];
    }
}

// Each stage overwrites the block for the next one, so the order of the calls is the signal path.
void SVTBlueLineBase::processBlock(float* block) {
    preamp_.process(block);
    toneStack_.process(block);
    powerAmp_.process(block);
    supply_.process(block);
}

// The last value is the polarity: -1 makes process() invert the output.
SVTBlueLine::SVTBlueLine(int blockSize, float sampleRate, float level)
    : SVTBlueLineBase(blockSize, sampleRate, level, Variant{"SVTBlueLine", VLX_SOURCE_PATH, 141, 110, -1.0f}) {}
