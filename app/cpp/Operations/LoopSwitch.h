#pragma once

// The effects-loop blocks' bypass switch as the adapters show it: two-position switch display
// data whose text is "On" (state true) or "Off" (state false), with an empty second text.

#include <string>

#include "Core/FxLoopBlocks.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"

inline vlx::TwoPositionSwitchDisplayData loopSwitchDisplay(bool on) {
    return vlx::TwoPositionSwitchDisplayData{DisplayNames{on ? "On" : "Off", ""}, on};
}

inline bool isFxLoopModel(const std::string& modelId) {
    return modelId == FX_LOOP_1_BLOCK_ID.velmarId || modelId == FX_LOOP_2_BLOCK_ID.velmarId;
}
