#include "utility/IRBase/IRBase.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/CabinetCatalogue.h"
#include "common/SmoothedSetting.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kSource = "Libraries/dsp4-algorithms/utility/IRBase";
constexpr const char* kBaseTag = "IRBase";
// The lines the base's warnings name, as the stage reports them.
constexpr int kFailedLoadLine = 33;
constexpr int kNoProcessorLine = 104;
constexpr int kNoFileLine = 114;
constexpr TimeConstantSec kSmoothing{0.01f};
constexpr float kQ = 0.707f;

} // namespace

IRBase::IRBase(const char* tag, int blockSize, float sampleRate)
    : tag_(tag), blockSize_(std::max(blockSize, 0)), sampleRate_(sampleRate),
      mono_(static_cast<std::size_t>(blockSize_), 0.0f), hpfHz_(20.0f, kSmoothing, sampleRate),
      lpfHz_(20000.0f, kSmoothing, sampleRate), outputGain_(std::pow(10.0f, -12.0f / 20.0f), kSmoothing, sampleRate),
      hpf_(0.0f, 20.0f, kQ, sampleRate), lpf_(0.0f, 20000.0f, kQ, sampleRate), sic_(blockSize_, sampleRate) {}

// The three setters clamp, as the stage owns its limits, and drop a NaN: it passes the clamp
// unchanged and would stay in the glide for good. A NaN frequency is not read as the bottom of its
// range (20 Hz, 1,000 Hz): the limits are the stage's, and it only clamps; dropping the NaN keeps
// the last setting.
void IRBase::setHPF(float hz, bool init) {
    // The stage's record, then the base's.
    vlx::VelmarLogger::log(tag_, "%s(%f, %s)", "setHPF", static_cast<double>(hz), cabsim::flagText(init));
    vlx::VelmarLogger::log(kBaseTag, "%s(%f, %s)", "setHPF", static_cast<double>(hz), cabsim::flagText(init));
    if (!std::isnan(hz)) {
        hpfHz_.setTarget(std::clamp(hz, 20.0f, 500.0f), init);
    }
}

void IRBase::setLPF(float hz, bool init) {
    // The stage's record, then the base's.
    vlx::VelmarLogger::log(tag_, "%s(%f, %s)", "setLPF", static_cast<double>(hz), cabsim::flagText(init));
    vlx::VelmarLogger::log(kBaseTag, "%s(%f, %s)", "setLPF", static_cast<double>(hz), cabsim::flagText(init));
    if (!std::isnan(hz)) {
        lpfHz_.setTarget(std::clamp(hz, 1000.0f, 20000.0f), init);
    }
}

void IRBase::setOutputLevel(float db, bool init) {
    // The stage's record, then the base's.
    vlx::VelmarLogger::log(tag_, "%s(%f, %s)", "setOutputLevel", static_cast<double>(db), cabsim::flagText(init));
    vlx::VelmarLogger::log(kBaseTag, "%s(%f, %s)", "setOutputLevel", static_cast<double>(db), cabsim::flagText(init));
    if (!std::isnan(db)) {
        outputGain_.setTarget(std::pow(10.0f, std::clamp(db, -36.0f, 0.0f) / 20.0f), init);
    }
}

void IRBase::setSICID(const std::string& id) {
    vlx::VelmarLogger::log(kBaseTag, "%s(%s)", "setSICID", id.c_str());
    sic_.setSICID(id);
}

bool IRBase::setFile(const std::string& name) {
    vlx::VelmarLogger::log(kBaseTag, "%s(%s)", "setFile", name.c_str());
    irName_ = name;
    irLoaded_ = loadIR();
    if (!irLoaded_) {
        vlx::VelmarLogger::logAt("Warn", kSource, kFailedLoadLine, "IRBase: Failed to load IR");
    }
    return irLoaded_;
}

bool IRBase::loadIR() {
    const std::string path = irFolder_ + irName_ + ".wav";
    if (!irProcessor_) {
        vlx::VelmarLogger::logAt("Warn", kSource, kNoProcessorLine, "IRBase: irProc not initialized");
        return false;
    }
    if (irName_.empty()) {
        vlx::VelmarLogger::log(kBaseTag, "Loading empty Ir file. \n");
        return false;
    }
    if (!cabinet::staysInFolder(irName_)) {
        VLX_LOG_WARN_AT(kSource, "IRBase: IR name refused, it leaves the folder: %s\n", path.c_str());
        return false;
    }
    // Without a folder the path is relative: nothing on this machine is opened for it.
    if (irFolder_.empty() || !irProcessor_->loadFile(path)) {
        vlx::VelmarLogger::logAt("Warn", kSource, kNoFileLine, "IRBase: No IR found: %s\n", path.c_str());
        return false;
    }
    vlx::VelmarLogger::log(kBaseTag, "Successfully Loaded: %s\n", path.c_str());
    return true;
}

void IRBase::forwardToUserModel(const char* name, void (UserImpedance::*setter)(float, bool), float value, bool init) {
    vlx::VelmarLogger::log(tag_, "%s(%f, %s)", name, static_cast<double>(value), cabsim::flagText(init));
    (sic_.getUserImpedance().*setter)(value, init);
}

void IRBase::setLowFreq(float hz, bool init) {
    forwardToUserModel("setLowFreq", &UserImpedance::setLowFreq, hz, init);
}
void IRBase::setLowFreqResonance(float db, bool init) {
    forwardToUserModel("setLowFreqResonance", &UserImpedance::setLowFreqResonance, db, init);
}
void IRBase::setLowFreqQ(float q, bool init) {
    forwardToUserModel("setLowFreqQ", &UserImpedance::setLowFreqQ, q, init);
}
void IRBase::setCabinetResonance(float db, bool init) {
    forwardToUserModel("setCabinetResonance", &UserImpedance::setCabinetResonance, db, init);
}
void IRBase::setHighFreq(float hz, bool init) {
    forwardToUserModel("setHighFreq", &UserImpedance::setHighFreq, hz, init);
}
void IRBase::setHighFreqResonance(float db, bool init) {
    forwardToUserModel("setHighFreqResonance", &UserImpedance::setHighFreqResonance, db, init);
}
void IRBase::setHighFreqQ(float q, bool init) {
    forwardToUserModel("setHighFreqQ", &UserImpedance::setHighFreqQ, q, init);
}
