#include "utility/UserIRBVS/UserIRBVS.h"

#include <algorithm>
#include <cstddef>

#include "common/ObjPoolManager.h"
#include "dsp4-utility/VelmarLogger.h"

UserIRBVS::UserIRBVS(int blockSize, float sampleRate) : IRBase("UserIRBVS", blockSize, sampleRate) {
    ObjPoolManager& pool = ObjPoolManager::instance();
    if (pool.size() == 0) {
        VLX_LOG_WARN("UserIRBVS: pointer not available");
    }
    irProcessor_ = pool.acquire();
    if (!irProcessor_) {
        VLX_LOG_WARN("UserIRBVS: Failed to create IRProcessor object");
    }
}

UserIRBVS::~UserIRBVS() {
    if (irProcessor_) {
        ObjPoolManager::instance().release(std::move(irProcessor_));
    } else {
        VLX_LOG_WARN("UserIRBVS: Tried to release null IRProcessor object");
    }
}

void UserIRBVS::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    for (int i = 0; i < n; ++i) {
        mono_[static_cast<std::size_t>(i)] = (inL[i] + inR[i]) * 0.5f;
    }
    if (!irProcessor_ || !irLoaded_) {
        for (int i = 0; i < n; ++i) {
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
    irProcessor_->process(mono_.data(), outL, n);
    for (int i = 0; i < n; ++i) {
        outL[i] = chain(outL[i]);
    }
    sic_.process(outL, outL, outL, outR);
    std::copy(outL, outL + n, outR);
}
