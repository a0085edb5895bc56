#include "reverb/BVReverbConvolver/BVReverbConvolver.h"

#include <utility>

#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr const char* kTag = "BVReverbConvolver";
}

BVReverbConvolver::BVReverbConvolver(int, float sampleRate, int setting, std::string label)
    : sampleRate(sampleRate), setting(setting), label(std::move(label)) {
    vlx::VelmarLogger::log(kTag, "constructor called");
}

BVReverbConvolver::~BVReverbConvolver() {
    signal();
    vlx::VelmarLogger::log(kTag, "destructor called");
}
