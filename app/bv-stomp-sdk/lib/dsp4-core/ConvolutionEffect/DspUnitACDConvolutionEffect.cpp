#include "dsp4-core/ConvolutionEffect/DspUnitACDConvolutionEffect.h"

#include <utility>

#include "dsp4-core/ConvolutionEffect/ReverbConvolverPool.h"
#include "reverb/BVReverbConvolver/BVReverbConvolver.h"

namespace {
constexpr const char* kWarnTag = "DspUnitACDConvolutionEffectWarn";
}

DspUnitACDConvolutionEffect::DspUnitACDConvolutionEffect(std::string unitName, int blockSize, float sampleRate)
    : DspUnitBypassStereo(std::move(unitName), blockSize, sampleRate), blockSize(blockSize), sampleRate(sampleRate) {
    reverbProc = borrowReverbConvolver(kWarnTag);
}

// The deriving unit, and with it every algorithm holding a copy of the engine, is gone by now.
DspUnitACDConvolutionEffect::~DspUnitACDConvolutionEffect() { returnReverbConvolver(reverbProc, kWarnTag); }
