#include "dsp4-core/ConvolutionEffect/ReverbConvolverPool.h"

#include <utility>

#include "dsp4-utility/VelmarLogger.h"
#include "reverb/BVReverbConvolver/BVReverbConvolver.h"

std::shared_ptr<BVReverbConvolver> ReverbConvolverPool::take() {
    if (convolvers.empty()) {
        return nullptr;
    }
    std::shared_ptr<BVReverbConvolver> convolver = std::move(convolvers.back());
    convolvers.pop_back();
    return convolver;
}

void ReverbConvolverPool::giveBack(std::shared_ptr<BVReverbConvolver> convolver) {
    convolvers.push_back(std::move(convolver));
}

std::size_t ReverbConvolverPool::size() const {
    return convolvers.size();
}

ReverbConvolverPool& reverbConvolverPool() {
    static ReverbConvolverPool pool;
    return pool;
}

void releaseReverbConvolver(std::shared_ptr<BVReverbConvolver>& handle) {
    reverbConvolverPool().giveBack(handle);
    handle.reset();
}

std::shared_ptr<BVReverbConvolver> borrowReverbConvolver(const char* logTag) {
    std::shared_ptr<BVReverbConvolver> convolver = reverbConvolverPool().take();
    if (!convolver) {
        vlx::VelmarLogger::log(logTag, "ReverbConvolver pointer not available");
        vlx::VelmarLogger::log(logTag, "Failed to create ReverbConvolver object");
    }
    return convolver;
}

void returnReverbConvolver(std::shared_ptr<BVReverbConvolver>& handle, const char* logTag) {
    if (handle) {
        releaseReverbConvolver(handle);
    } else {
        vlx::VelmarLogger::log(logTag, "Tried to release null reverbProc object");
    }
}
