#include "amp/BVDrovinV3/BVDrovinV3.h"

#include "amp/common/StageHelpers.h"

#include <cmath>
#include <cstddef>

#include "dsp4-utility/VelmarLogger.h"
#include "tables/BVDrovinV3Tables.h"
#include "tables/EndpointList.h"

namespace {

using ampstage::taperOf;
using ampstage::validBlock;

constexpr const char* kPreampTag = "BVDrovinV3Preamp";
constexpr const char* kOverdriveTag = "BVDrovinV3PreampOverdrive";

// The knob taper of each EQ band and the range its mapped value is held in.
struct BandTaper {
    const std::array<float, 5>& list;
};
const BandTaper kBandTapers[4] = {{tables::kBVDrovinV3BassTaper},
                                  {tables::kBVDrovinV3MidLoTaper},
                                  {tables::kBVDrovinV3MidHiTaper},
                                  {tables::kBVDrovinV3TrebTaper}};

// The voicing sections in chain order, with the band whose value moves them and their gain lists.
struct VoicingSection {
    int band;
    const std::vector<float>& gainDb; // bound, not read, before the program entry
};
const VoicingSection kVoicingSections[8] = {
    {0, tables::kBVDrovinV3BassSubTaper},    {0, tables::kBVDrovinV3BassLowTaper},
    {0, tables::kBVDrovinV3BassShelfTaper},  {1, tables::kBVDrovinV3MidLoPeakTaper},
    {1, tables::kBVDrovinV3MidLoShelfTaper}, {2, tables::kBVDrovinV3MidHiPeakTaper},
    {2, tables::kBVDrovinV3MidHiShelfTaper}, {3, tables::kBVDrovinV3TrebPeakTaper}};

void setSwitch(PushbuttonFilter& button, bool on, bool immediate) {
    if (immediate) {
        button.setEnabledImmediate(on);
    } else {
        button.setEnabled(on);
    }
}

} // namespace

BVDrovinV3Preamp::BVDrovinV3Preamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), bright_(blockSize_, sampleRate), gainTaper_("t30"),
      gain_(0.5f, TimeConstantSec{0.0032f}, sampleRate), vintage_(blockSize_, sampleRate, 0.9999999f, 1.0f),
      overdrive_(blockSize_, sampleRate), contour_(blockSize_, sampleRate), dcBlocker_(10.0f, sampleRate, 0.0f) {
    gain_.setImmediate(0.5f);
}

void BVDrovinV3Preamp::process(float* block) {
    bright_.process(block);
    for (int i = 0; i < blockSize_; ++i) {
        block[i] *= gain_.process();
    }
    vintage_.process(block);
    overdrive_.process(block);
    contour_.process(block);
    dcBlocker_.processHighPass(block, block + blockSize_, block);
}

void BVDrovinV3Preamp::setGain(float knob, bool immediate) {
    vlx::VelmarLogger::log(kOverdriveTag, "setGain(%2.2f, %d)", static_cast<double>(knob), immediate ? 1 : 0);
    // A non-finite knob would stay in the gain smoother for good and make every later block NaN;
    // the last setting stays.
    if (!std::isfinite(knob)) {
        return;
    }
    gain_.setTarget(drovinV3PreampGain(gainTaper_, knob), immediate);
}

void BVDrovinV3Preamp::setBright(bool on, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setBright(%d, %d)", on ? 1 : 0, immediate ? 1 : 0);
    setSwitch(bright_, on, immediate);
}

void BVDrovinV3Preamp::setContour(bool on, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setContour(%d, %d)", on ? 1 : 0, immediate ? 1 : 0);
    contour_.set(on, immediate);
}

void BVDrovinV3Preamp::setVintage(bool on, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setVintage(%d, %d)", on ? 1 : 0, immediate ? 1 : 0);
    setSwitch(vintage_, on, immediate);
}

void BVDrovinV3Preamp::setOverdrive(bool on, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setOverdrive(%d, %d)", on ? 1 : 0, immediate ? 1 : 0);
    setSwitch(overdrive_, on, immediate);
}

BVDrovinV3EqVoicing::BVDrovinV3EqVoicing(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), highPass_(0.0f, 45.0f, 0.707f, sampleRate),
      fixedShelf_(-4.0f, 12500.0f, 1.5f, sampleRate), fixedPeak_(-0.37f, 2500.0f, 0.707f, sampleRate),
      gainTapers_{taperOf(kVoicingSections[0].gainDb), taperOf(kVoicingSections[1].gainDb),
                  taperOf(kVoicingSections[2].gainDb), taperOf(kVoicingSections[3].gainDb),
                  taperOf(kVoicingSections[4].gainDb), taperOf(kVoicingSections[5].gainDb),
                  taperOf(kVoicingSections[6].gainDb), taperOf(kVoicingSections[7].gainDb)},
      gains_{SmoothedValue(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
             SmoothedValue(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
             SmoothedValue(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
             SmoothedValue(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
             SmoothedValue(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
             SmoothedValue(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
             SmoothedValue(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
             SmoothedValue(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1))},
      bassSub_(0.0f, 31.5f, 0.9f, sampleRate), bassLow_(0.0f, 150.0f, 1.5f, sampleRate),
      bassShelf_(0.0f, 900.0f, 1.0f, sampleRate), midLoPeak_(0.0f, 37.0f, 1.0f, sampleRate),
      midLoShelf_(0.0f, 1050.0f, 1.5f, sampleRate), midHiPeak_(0.0f, 47.5f, 0.707f, sampleRate),
      midHiShelf_(0.0f, 6250.0f, 3.25f, sampleRate), trebPeak_(0.0f, 10250.0f, 0.5f, sampleRate) {
    // Knob value 0.5 everywhere: every section at 0 dB.
    for (std::size_t s = 0; s < gains_.size(); ++s) {
        gains_[s].setImmediate(gainTapers_[s].calc(0.5f));
    }
}

void BVDrovinV3EqVoicing::setBand(int band, float v, bool immediate) {
    for (std::size_t s = 0; s < gains_.size(); ++s) {
        if (kVoicingSections[s].band == band) {
            gains_[s].setTarget(gainTapers_[s].calc(v), immediate);
        }
    }
}

void BVDrovinV3EqVoicing::process(float* block) {
    bassSub_.setGain(gains_[0].process());
    bassLow_.setGain(gains_[1].process());
    bassShelf_.setGain(gains_[2].process());
    midLoPeak_.setGain(gains_[3].process());
    midLoShelf_.setGain(gains_[4].process());
    midHiPeak_.setGain(gains_[5].process());
    midHiShelf_.setGain(gains_[6].process());
    trebPeak_.setGain(gains_[7].process());
    float* end = block + blockSize_;
    highPass_.process(block, end, block);
    fixedShelf_.process(block, end, block);
    fixedPeak_.process(block, end, block);
    bassSub_.process(block, end, block);
    bassLow_.process(block, end, block);
    bassShelf_.process(block, end, block);
    midLoPeak_.process(block, end, block);
    midLoShelf_.process(block, end, block);
    midHiPeak_.process(block, end, block);
    midHiShelf_.process(block, end, block);
    trebPeak_.process(block, end, block);
}

BVDrovinV3::BVDrovinV3(int blockSize, float sampleRate, float level)
    : blockSize_(validBlock(blockSize)), inputGain_(level / kLevelForUnitScale), preamp_(blockSize_, sampleRate),
      eq_(blockSize_, sampleRate, 72.5f, 1.0f), voicing_(blockSize_, sampleRate),
      master_(blockSize_, sampleRate, -15.0f),
      work_(static_cast<std::size_t>(blockSize_), 0.0f), knobTapers_{taperOf(kBandTapers[0].list),
                                                                     taperOf(kBandTapers[1].list),
                                                                     taperOf(kBandTapers[2].list),
                                                                     taperOf(kBandTapers[3].list)} {
    setMasterVolume(0.5f, true);
    preamp_.setGain(0.5f, true);
    for (int band = 0; band < 4; ++band) {
        setBand(band, 0.5f, true);
    }
    preamp_.setBright(false, true);
    preamp_.setVintage(false, true);
    preamp_.setOverdrive(false, true);
    setDrive(0.5f, true);
    setLevel(0.5f, true);
    preamp_.setContour(false, true);
}

float BVDrovinV3::mappedValue(int band, float knob) const {
    const std::array<float, 5>& list = kBandTapers[band].list;
    const float v = knobTapers_[static_cast<std::size_t>(band)].calc(knob);
    return v < list.front() ? list.front() : (v > list.back() ? list.back() : v);
}

void BVDrovinV3::setBand(int band, float knob, bool immediate) {
    const float v = mappedValue(band, knob);
    eq_.setBand(band, v, immediate);
    voicing_.setBand(band, v, immediate);
}

void BVDrovinV3::setMasterVolume(float value, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setMaster(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    master_.setMaster(value, immediate);
}

void BVDrovinV3::setDrive(float value, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setDrive(%f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    vlx::VelmarLogger::log(kOverdriveTag, "setDrive(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    preamp_.setDrive(value, immediate);
}

void BVDrovinV3::setLevel(float value, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setLevel(%f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    vlx::VelmarLogger::log(kOverdriveTag, "setLevel(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    preamp_.setLevel(value, immediate);
}

void BVDrovinV3::processMono(float* block) {
    const float scale = 2.0f * inputGain_;
    for (int i = 0; i < blockSize_; ++i) {
        block[i] *= scale;
    }
    preamp_.process(block);
    eq_.process(block);
    voicing_.process(block);
    master_.process(block);
}

void BVDrovinV3::process(const float* inL, const float* inR, float* outL, float* outR) {
    float* w = work_.data();
    for (int i = 0; i < blockSize_; ++i) {
        w[i] = (inL[i] + inR[i]) * 0.5f;
    }
    processMono(w);
    for (int i = 0; i < blockSize_; ++i) {
        const float y = -w[i] * kOutputGain;
        outL[i] = y;
        outR[i] = y;
    }
}
