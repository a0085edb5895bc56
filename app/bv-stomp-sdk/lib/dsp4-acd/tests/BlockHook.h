#pragma once

// Opens a unit's block hook to a test: inside a class template deriving from `Unit`, declares
// runBlockHook, which runs one block through the hook by the name the unit's base gives it
// (processStereo, processAmp, processAmpCabsim or processAmpCabsimReverb).

#include <type_traits>

#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmp.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpCabsim.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpCabsimReverb.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDMonoAmp.h"

#define ACD_TEST_OPEN_BLOCK_HOOK(Unit)                                                                                 \
    void runBlockHook(float* inL, float* inR, float* outL, float* outR) {                                              \
        if constexpr (std::is_base_of_v<DspUnitACDAmpCabsimReverb, Unit>) {                                            \
            this->processAmpCabsimReverb(inL, inR, outL, outR);                                                        \
        } else if constexpr (std::is_base_of_v<DspUnitACDAmpCabsim, Unit>) {                                          \
            this->processAmpCabsim(inL, inR, outL, outR);                                                              \
        } else if constexpr (std::is_base_of_v<DspUnitACDAmp, Unit> || std::is_base_of_v<DspUnitACDMonoAmp, Unit>) {   \
            this->processAmp(inL, inR, outL, outR);                                                                    \
        } else {                                                                                                       \
            this->processStereo(inL, inR, outL, outR);                                                                 \
        }                                                                                                              \
    }
