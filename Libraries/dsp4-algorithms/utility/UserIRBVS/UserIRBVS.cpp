/*
 * Takes one convolution processor from the shared pool for the object's lifetime and runs each
 * block through it, then through the base's chain and impedance model. That path needs both the
 * processor and a successful setFile; until then blocks pass in stereo. The two overrides log
 * under this stage's tag before handing over to the base.
 */
#include "utility/UserIRBVS/UserIRBVS.h"

#include <algorithm>
#include <cstddef>

#include "common/ObjPoolManager.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "UserIRBVS";
// The lines the stage's warnings name.
constexpr int kEmptyPoolLine = 32;
constexpr int kNoProcessorLine = 38;
constexpr int kNothingToReleaseLine = 23;

} // namespace

UserIRBVS::UserIRBVS(int blockSize, float sampleRate) : IRBase(kTag, blockSize, sampleRate) {
    ObjPoolManager& pool = ObjPoolManager::instance();
    if (pool.size() == 0) {
        vlx::VelmarLogger::logAt("Warn", VLX_SOURCE_PATH, kEmptyPoolLine, "UserIRBVS: pointer not available");
    }
    irProcessor_ = pool.acquire();
    if (!irProcessor_) {
        vlx::VelmarLogger::logAt("Warn", VLX_SOURCE_PATH, kNoProcessorLine,
                                 "UserIRBVS: Failed to create IRProcessor object");
    }
}

UserIRBVS::~UserIRBVS() {
    // The base's members outlive this destructor body, so irProcessor_ is still valid here.
    if (irProcessor_) {
        ObjPoolManager::instance().release(std::move(irProcessor_));
    } else {
        vlx::VelmarLogger::logAt("Warn", VLX_SOURCE_PATH, kNothingToReleaseLine,
                                 "UserIRBVS: Tried to release null IRProcessor object");
    }
}

bool UserIRBVS::setFile(const std::string& name) {
    vlx::VelmarLogger::log(kTag, "%s(%s)", "setFile", name.c_str());
    return IRBase::setFile(name);
}

void UserIRBVS::setSICID(const std::string& id) {
    vlx::VelmarLogger::log(kTag, "%s(%s)", "setSICID", id.c_str());
    IRBase::setSICID(id);
}

void UserIRBVS::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    for (int i = 0; i < n; ++i) {
        mono_[static_cast<std::size_t>(i)] = (inL[i] + inR[i]) * 0.5f;
    }
    // A failed setFile clears irLoaded_, so a bad name after a working file also ends up here.
    if (!irProcessor_ || !irLoaded_) {
        for (int i = 0; i < n; ++i) {
            // Only the two frequency glides advance; a pending level glide waits until a file
            // plays.
            stepFilters();
        }
        if (outL != inL) {
            std::copy(inL, inL + n, outL);
        }
        if (outR != inR) {
            std::copy(inR, inR + n, outR);
        }
        return;
    }
    // The mix is already in mono_, so outL can be overwritten even when it is inL.
    irProcessor_->process(mono_.data(), outL, n);
    for (int i = 0; i < n; ++i) {
        outL[i] = chain(outL[i]);
    }
    sic_.process(outL, outL, outL, outR);
    std::copy(outL, outL + n, outR);
}
