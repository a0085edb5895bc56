#pragma once

#include <string>
#include <vector>

#include "Core/NodeId.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"
#include "source/Shared/CurrentPresetStructs.h"

// The two effects loops the device switches through messages of their own (enable, bypass and
// scene edit per loop) rather than as model units of the preset. The application still shows
// each enabled loop as a block at the head of guitar group G1, with one control: its bypass
// switch. These constants give those two blocks their identity and their block data; readers
// recognise a loop by comparing with them (whole node id, node name or model id, as each needs)
// and build a loop's block by copying them.
//
// Every source file that includes this header holds copies of its own (internal linkage), built
// during that file's static initialisation as one block in the order below (the control list
// copies the bypass switch, and the block data copy the identities and the control list, so those
// come first) and never changed: a reader that needs a loop's block with its current bypass state
// copies its file's block data and changes the copy.

// The loop's bypass flag as a two-position switch: "Off" (state false) is the first list item,
// "On" (bypassed) the second. Unlike a model unit's bypass control, its own display texts are
// empty. The switch's fields carry the names its record has wherever it is used
// (`displayListItems`, `displayData.displayValue` for the shown item, `displayData.position` for
// the state), so a loop's block reads like any other two-position control.
static const vlx::TwoPositionSwitchControlData FX_LOOP_BYPASS_CONTROL{
    {DisplayNames{"Off", ""}, DisplayNames{"On", ""}},
    vlx::TwoPositionSwitchDisplayData{DisplayNames{"Off", ""}, false},
    DisplayNames{"", ""},
};

// The one control of an effects-loop block.
static const std::vector<vlx::NodeParameter> FX_LOOP_PARAMETERS{
    {"bypass", vlx::ControlDataVariant{FX_LOOP_BYPASS_CONTROL}},
};

// The two identities of one effects-loop block: its node in the application's chain and its
// model id. The node name equals the model id.
struct FxLoopBlockId {
    NodeId nodeId;
    vlx::VelmarId velmarId;
};

static const FxLoopBlockId FX_LOOP_1_BLOCK_ID{NodeId{"ACD_FxLoop1", makeNodeGroup(false, 0)}, "ACD_FxLoop1"};
static const FxLoopBlockId FX_LOOP_2_BLOCK_ID{NodeId{"ACD_FxLoop2", makeNodeGroup(false, 0)}, "ACD_FxLoop2"};

static const vlx::NodeData FX_LOOP_1_NODE_DATA{FX_LOOP_1_BLOCK_ID.nodeId.name, FX_LOOP_1_BLOCK_ID.velmarId,
                                               FX_LOOP_PARAMETERS};
static const vlx::NodeData FX_LOOP_2_NODE_DATA{FX_LOOP_2_BLOCK_ID.nodeId.name, FX_LOOP_2_BLOCK_ID.velmarId,
                                               FX_LOOP_PARAMETERS};

// The same record and constants under their second names.
using FxLoopInfo = FxLoopBlockId;
static const auto& fxLoopBypassSwitch = FX_LOOP_BYPASS_CONTROL;
static const auto& fxLoopControls = FX_LOOP_PARAMETERS;
static const auto& fxLoop1 = FX_LOOP_1_BLOCK_ID;
static const auto& fxLoop2 = FX_LOOP_2_BLOCK_ID;
static const auto& fxLoop1NodeData = FX_LOOP_1_NODE_DATA;
static const auto& fxLoop2NodeData = FX_LOOP_2_NODE_DATA;
