/*
 * Convolves a block with the loaded microphone recording, runs the result through the cabinet's
 * impedance model and mixes the two. The microphone setters record a value and go through loadIR,
 * which builds the file name from the stored strings and hands it to the shared processor. That
 * processor and the folder have to be set before a load can succeed. Both stages work in the
 * object's own buffers, sized once at construction.
 */
#include "cabsim/CabSimBVS/CabSimBVSBase.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/CabinetCatalogue.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "CabSimBVSBase";

bool isConePosition(const std::string& position) {
    return position == "cone" || position == "coneEdge";
}

} // namespace

// The level comes in decibels and is kept as a linear factor: -6 dB gives 10^(-0.3), about 0.5.
// The mix smoother runs at the sample rate because process steps it once per sample.
CabSimBVSBase::CabSimBVSBase(int blockSize, float sampleRate, float levelDb, std::string cabinetName)
    : blockSize_(std::max(blockSize, 0)), level_(std::pow(10.0f, levelDb / 20.0f)),
      cabinetName_(std::move(cabinetName)), mic_(cabinet::kDefaultMicrophone), micPosition_(cabinet::kDefaultPosition),
      micDistance_(cabinet::kDefaultDistance), micAxis_(cabinet::kOnAxis), irFolder_(cabinet::kDefaultIRFolder),
      impedanceMix_(1.0f, TimeConstantSec{0.01f}, sampleRate),
      impedanceBuffer_(static_cast<std::size_t>(blockSize_), 0.0f),
      irBuffer_(static_cast<std::size_t>(blockSize_), 0.0f) {}

// The message does not stop the call: the microphone is stored and micAxis_ stays off-axis.
// Choosing a microphone that has an off-axis recording afterwards therefore brings the off-axis
// file back without another setMicAxis.
bool CabSimBVSBase::setMic(const std::string& mic) {
    if (micAxis_ == cabinet::kOffAxis && mic == "m23") {
        vlx::VelmarLogger::log(kTag,
                               "CabSimBVSBase: Invalid Mic Setting. Can't set mic to \"m23\" when mic axis is set "
                               "to \"%s\".",
                               micAxis_.c_str());
    }
    mic_ = mic;
    return loadIR();
}

bool CabSimBVSBase::setMicPosition(const std::string& position) {
    if (micAxis_ == cabinet::kOffAxis && isConePosition(position)) {
        vlx::VelmarLogger::log(kTag,
                               "CabSimBVSBase: Invalid Mic Position Setting. Can't set mic position to \"%s\" when "
                               "mic axis is set to \"%s\".",
                               position.c_str(), micAxis_.c_str());
    }
    micPosition_ = position;
    return loadIR();
}

bool CabSimBVSBase::setMicDistance(const std::string& distance) {
    micDistance_ = distance;
    return loadIR();
}

// A refused axis leaves micAxis_ as it was, yet the file is loaded again; the result then tells
// whether that load worked, not whether the axis was accepted.
bool CabSimBVSBase::setMicAxis(const std::string& axis) {
    if (axis == cabinet::kOffAxis && mic_ == "m23") {
        vlx::VelmarLogger::log(kTag,
                               "CabSimBVSBase: Invalid Mic Axis Setting. Can't set mic axis to \"%s\" when "
                               "mic is set to \"m23\".",
                               axis.c_str());
    } else if (axis == cabinet::kOffAxis && isConePosition(micPosition_)) {
        vlx::VelmarLogger::log(kTag,
                               "CabSimBVSBase: Invalid Mic Axis Setting. Can't set mic axis to \"%s\" when mic "
                               "position is set to \"%s\".",
                               axis.c_str(), micPosition_.c_str());
    } else {
        micAxis_ = axis;
    }
    return loadIR();
}

// Loading once after all four are stored avoids opening files for half-changed set-ups. An
// off-axis value is accepted here even with "m23" or a cone position.
bool CabSimBVSBase::setMicSettings(const std::string& mic, const std::string& position, const std::string& distance,
                                   const std::string& axis) {
    mic_ = mic;
    micPosition_ = position;
    micDistance_ = distance;
    micAxis_ = axis;
    return loadIR();
}

std::string CabSimBVSBase::irFileName() const {
    return cabinet::irFileName(irFolder_, cabinetName_, mic_, micPosition_, micAxis_, micDistance_);
}

bool CabSimBVSBase::loadIR() {
    const std::string name = irFileName();
    // Only reports the fallback; micAxis_ keeps its off-axis value.
    if (micAxis_ == cabinet::kOffAxis && !cabinet::offAxisRecorded(mic_, micPosition_)) {
        vlx::VelmarLogger::log(kTag, "Axis reverted to \"On\"");
    }
    if (!irProcessor_) {
        VLX_LOG_WARN("CabSimBVSBase: Null IRProcessor and attempted to load IR");
        return false;
    }
    // The name is built here without the folder, so only the parts made from the cabinet and
    // microphone strings are judged, and separators in the folder's own path do not count against
    // it.
    if (!cabinet::staysInFolder(cabinet::irFileName("", cabinetName_, mic_, micPosition_, micAxis_, micDistance_))) {
        VLX_LOG_WARN("CabSimBVSBase: IR name refused, it leaves the folder: %s\n", name.c_str());
        return false;
    }
    // Without a folder the name is relative: nothing on this machine is opened for it.
    if (irFolder_.empty() || !irProcessor_->loadFile(name)) {
        VLX_LOG_WARN("CabSimBVSBase: No IR found: %s\n", name.c_str());
        return false;
    }
    vlx::VelmarLogger::log(kTag, "Successfully Loaded: %s\n", name.c_str());
    return true;
}

void CabSimBVSBase::setImpedanceMix(float mix, bool init) {
    // A NaN passes the hold below and would stay in the mix smoother for good.
    if (std::isnan(mix)) {
        return;
    }
    const float clamped = std::clamp(mix, 0.0f, 1.0f);
    impedanceMix_.setTarget(clamped, init);
}

void CabSimBVSBase::process(const float* src, float* dst) {
    if (!irProcessor_) {
        VLX_LOG_WARN("CabSimBVSBase: null IRProcessor object");
        return;
    }
    irProcessor_->process(src, irBuffer_.data(), blockSize_);
    // The convolved block is both the input of the model and the unprocessed share of the mix, so
    // irBuffer_ has to survive this call.
    processImpedance(irBuffer_.data(), impedanceBuffer_.data());
    for (int i = 0; i < blockSize_; ++i) {
        const float m = impedanceMix_.process();
        // The level scales the impedance share alone. With m 0.25, level 0.5, a convolved sample
        // of 0.4 and a model output of 0.8, the result is 0.75 * 0.4 + 0.8 * 0.5 * 0.25 = 0.4.
        dst[i] = (1.0f - m) * irBuffer_[static_cast<std::size_t>(i)] +
                 impedanceBuffer_[static_cast<std::size_t>(i)] * level_ * m;
    }
}
