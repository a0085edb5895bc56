#pragma once

// The effects-loop blocks' bypass switch as the adapters show it: two-position switch display
// data whose text is "On" (state true) or "Off" (state false), with an empty second text.

#include <string>
#include <variant>

#include "Core/FxLoopBlocks.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"

inline vlx::TwoPositionSwitchDisplayData loopSwitchDisplay(bool on) {
    return vlx::TwoPositionSwitchDisplayData{DisplayNames{on ? "On" : "Off", ""}, on};
}

// Puts a loop's bypass flag on a copy of its block data: only the entry whose control id is
// "bypass" changes; its switch takes the flag as its position and shows its last list item when
// the flag is true, its first when false. A switch without list items keeps the texts it has.
inline void setLoopBypass(vlx::NodeData& block, bool bypassed) {
    for (vlx::ParameterControlData& control : block.parameters) {
        if (control.first != "bypass") {
            continue;
        }
        if (auto* bypass = std::get_if<vlx::TwoPositionSwitchControlData>(&control.second)) {
            bypass->displayData.position = bypassed;
            if (!bypass->displayListItems.empty()) {
                bypass->displayData.displayValue =
                    bypassed ? bypass->displayListItems.back() : bypass->displayListItems.front();
            }
        }
    }
}

static inline bool isFxLoopModel(const std::string& modelId) {
    return modelId == FX_LOOP_1_BLOCK_ID.velmarId || modelId == FX_LOOP_2_BLOCK_ID.velmarId;
}
