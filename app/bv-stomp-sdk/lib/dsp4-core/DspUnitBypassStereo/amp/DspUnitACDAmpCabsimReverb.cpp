/*
 * Keeps a pooled reverb engine for the life of an amp unit and turns the amp-cabinet hooks into a
 * second set of hooks with Reverb in their names, which the deriving unit implements.
 */
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpCabsimReverb.h"

#include <utility>

#include "dsp4-core/ConvolutionEffect/ReverbConvolverPool.h"
#include "reverb/BVReverbConvolver/BVReverbConvolver.h"

namespace {
constexpr const char* kWarnTag = "DspUnitACDAmpCabsimReverbWarn";
}

DspUnitACDAmpCabsimReverb::DspUnitACDAmpCabsimReverb(std::string unitName, int blockSize, float sampleRate)
    : DspUnitACDAmpCabsim(std::move(unitName), blockSize, sampleRate), blockSize(blockSize), sampleRate(sampleRate) {
    // Asked for once, here: a unit built while the pool was empty gets no second try from this
    // class when an engine is returned later.
    reverbProc = borrowReverbConvolver(kWarnTag);
}

// The deriving unit, and with it every algorithm holding a copy of the engine, is gone by now.
DspUnitACDAmpCabsimReverb::~DspUnitACDAmpCabsimReverb() { returnReverbConvolver(reverbProc, kWarnTag); }

void DspUnitACDAmpCabsimReverb::processAmpCabsim(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    processAmpCabsimReverb(inLeft, inRight, outLeft, outRight);
}

void DspUnitACDAmpCabsimReverb::setAmpCabsimArchive(DspArchive& archive) { setAmpCabsimReverbArchive(archive); }

void DspUnitACDAmpCabsimReverb::getAmpCabsimArchive(DspArchive& archive) { getAmpCabsimReverbArchive(archive); }
