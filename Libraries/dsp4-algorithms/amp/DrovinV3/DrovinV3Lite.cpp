#include "amp/DrovinV3/DrovinV3Lite.h"

#include "amp/common/StageHelpers.h"

#include <cmath>
#include <cstddef>

#include "dsp4-utility/VelmarLogger.h"

namespace {

using ampstage::validBlock;

constexpr const char* kPreampTag = "DrovinV3LitePreamp";
constexpr const char* kOverdriveTag = "DrovinV3LitePreampOverdrive";
// The vintage-boost shaper's input limit and curve scale.
constexpr float kVintageShaperLimit = 1.0f;
constexpr float kVintageShaperScale = 0.9999999f;

void setSwitch(PushbuttonFilter& button, bool on, bool immediate) {
    if (immediate) {
        button.setEnabledImmediate(on);
    } else {
        button.setEnabled(on);
    }
}

// The knob as the band's value: 0..1, -15 to +15 dB. Held within 0..1 (NaN as 0): a knob far
// outside would overflow the band's amplitude 10^((30 x - 15) / 40) and leave the filters NaN.
float bandValue(float knob) {
    return knob > 0.0f ? (knob < 1.0f ? knob : 1.0f) : 0.0f;
}

} // namespace

DrovinV3LitePreamp::DrovinV3LitePreamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), bright_(blockSize_, sampleRate), gainTaper_("t30"),
      gain_(0.0f, TimeConstantSec{0.0032f}, sampleRate),
      vintageBoost_(blockSize_, sampleRate, kVintageShaperLimit, kVintageShaperScale),
      overdrive_(blockSize_, sampleRate), contour_(blockSize_, sampleRate),
      dcBlocker_(10.0f, sampleRate, 0.0f) {}

void DrovinV3LitePreamp::process(float* block) {
    bright_.process(block);
    for (int i = 0; i < blockSize_; ++i) {
        block[i] *= gain_.process();
    }
    contour_.process(block);
    dcBlocker_.processHighPass(block, block + blockSize_, block);
}

void DrovinV3LitePreamp::setGain(float knob, bool immediate) {
    vlx::VelmarLogger::log(kOverdriveTag, "setGain(%2.2f, %d)", static_cast<double>(knob),
                           immediate ? 1 : 0);
    // A non-finite knob would stay in the gain smoother for good and make every later block NaN;
    // the last setting stays.
    if (!std::isfinite(knob)) {
        return;
    }
    const float gain = drovinV3PreampGain(gainTaper_, knob);
    gain_.setTarget(gain, immediate);
}

void DrovinV3LitePreamp::setBright(bool on, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setBright(%d, %d)", on ? 1 : 0, immediate ? 1 : 0);
    setSwitch(bright_, on, immediate);
}

void DrovinV3LitePreamp::setVintageBoost(bool on, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setVintageBoost(%d, %d)", on ? 1 : 0, immediate ? 1 : 0);
    setSwitch(vintageBoost_, on, immediate);
}

void DrovinV3LitePreamp::setOverdrive(bool on, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setOverdrive(%d, %d)", on ? 1 : 0, immediate ? 1 : 0);
    setSwitch(overdrive_, on, immediate);
}

void DrovinV3LitePreamp::setOverdriveDrive(float knob, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setOverdriveDrive(%f, %d)", static_cast<double>(knob), immediate ? 1 : 0);
    vlx::VelmarLogger::log(kOverdriveTag, "setDrive(%2.2f, %d)", static_cast<double>(knob), immediate ? 1 : 0);
    overdrive_.filter().setDrive(knob, immediate);
}

void DrovinV3LitePreamp::setOverdriveLevel(float knob, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setOverdriveLevel(%f, %d)", static_cast<double>(knob), immediate ? 1 : 0);
    vlx::VelmarLogger::log(kOverdriveTag, "setLevel(%2.2f, %d)", static_cast<double>(knob), immediate ? 1 : 0);
    overdrive_.filter().setLevel(knob, immediate);
}

void DrovinV3LitePreamp::setContour(bool on, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setContour(%d, %d)", on ? 1 : 0, immediate ? 1 : 0);
    contour_.set(on, immediate);
}

DrovinV3Lite::DrovinV3Lite(int blockSize, float sampleRate, float level)
    : blockSize_(validBlock(blockSize)), inputGain_(level / kLevelForUnitScale), preamp_(blockSize_, sampleRate),
      tonestack_(blockSize_, sampleRate, 50.0f, 0.0f), master_(blockSize_, sampleRate, -6.0f),
      work_(static_cast<std::size_t>(blockSize_), 0.0f) {
    for (int band = 0; band < 4; ++band) {
        tonestack_.setBand(band, 0.5f, false);
    }
    setMasterVolume(1.0f, false);
}

void DrovinV3Lite::setBass(float value, bool /*immediate*/) {
    tonestack_.setBand(0, bandValue(value), false);
}

void DrovinV3Lite::setMid(float value, bool /*immediate*/) {
    tonestack_.setBand(1, bandValue(value), false);
}

void DrovinV3Lite::setMidHi(float value, bool /*immediate*/) {
    tonestack_.setBand(2, bandValue(value), false);
}

void DrovinV3Lite::setTreb(float value, bool /*immediate*/) {
    tonestack_.setBand(3, bandValue(value), false);
}

void DrovinV3Lite::setMasterVolume(float value, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setMaster(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    master_.setMaster(value, immediate);
}

void DrovinV3Lite::processInPlace(float* block) {
    const float scale = 2.0f * inputGain_;
    for (int i = 0; i < blockSize_; ++i) {
        block[i] *= scale;
    }
    preamp_.process(block);
    tonestack_.process(block);
    master_.process(block);
    for (int i = 0; i < blockSize_; ++i) {
        block[i] *= kOutputGain;
    }
}

void DrovinV3Lite::process(const float* inL, const float* inR, float* outL, float* outR) {
    float* w = work_.data();
    for (int i = 0; i < blockSize_; ++i) {
        w[i] = 0.5f * (inL[i] + inR[i]);
    }
    processInPlace(w);
    for (int i = 0; i < blockSize_; ++i) {
        outL[i] = w[i];
        outR[i] = w[i];
    }
}
