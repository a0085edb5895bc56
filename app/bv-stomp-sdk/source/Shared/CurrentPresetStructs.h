#pragma once

// Records of the current preset as the preset interface hands them to the application: the
// signal chain with each control's data, the chain templates, the active display parameters
// and the product profile.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bv-stomp-shared-cpp/source/AssignmentTypes.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"

namespace vlx {

// The id of a node within its group ("split1", "mix2" or a model node's id).
using NodeId = std::string;

// A preset's display name, in a record of its own so that it is not taken for another string.
struct DisplayName {
    std::string value;
};

// The twelve signal-chain layouts; the text forms are the template names of the wire and of
// the unit host.
enum class TemplateType : int32_t {
    gtrSeries = 0,
    gtrParallel1 = 1,
    gtrParallel2 = 2,
    gtrMicSeries = 3,
    micSeries = 4,
    micParallel1 = 5,
    gtrMicParallel = 6,
    gtrMicMix = 7,
    gtrMicMix2 = 8,
    gtrMicMix3 = 9,
    gtrSplit = 10,
    micSplit = 11,
};

// The template name; any other value logs an Error and gives "".
std::string templateTypeToString(TemplateType type);
// Exact, case-sensitive; any other text logs an Error and gives gtrSeries.
TemplateType templateTypeFromString(const std::string& text);

// 0 the split-and-mix level of the host, 1 to 7 the guitar groups, 8 to 11 the mic groups.
enum class GroupId : int32_t {
    SplitMix = 0,
    G1 = 1,
    G2 = 2,
    G3 = 3,
    G4 = 4,
    G5 = 5,
    G6 = 6,
    G7 = 7,
    M1 = 8,
    M2 = 9,
    M3 = 10,
    M4 = 11,
};

enum class OutputType : int32_t { InstrumentOutput = 0, ComboOutput = 1, USB12Input = 2 };

// Which outputs a preset's output type feeds.
struct OutputAssign {
    bool headphone = false;
    bool output1 = false;
    bool output2 = false;
};

// Three routing flags per OutputType, in OutputType order: flag 3 * type + k.
using OutputRouting = std::array<bool, 9>;

// One parameter of a chain node: its control id (first) and its control data (second). The
// effects-loop blocks know the element as a NodeParameter with the fields id and controlData; the
// node type's own form, a pair of the two in that order, holds, since the node signals carry it so
// and every reader of a chain node reads first and second. NodeParameter names the same type.
using ParameterControlData = std::pair<std::string, ControlDataVariant>;
using NodeParameter = ParameterControlData;

// One model node of a guitar or mic group, as the chain and the node signals carry it: its id
// in its group, its model id and the control data of its controls in the order of the model's
// user-interface controls.
struct NodeData {
    NodeId nodeId;
    VelmarId velmarId;
    std::vector<ParameterControlData> parameters;
};

// One of the host's split or mix nodes.
struct SplitMixNode {
    std::string nodeId;
    std::vector<ParameterControlData> parameters;
};

struct SignalChain {
    std::vector<std::vector<NodeData>> guitarGroups;
    std::vector<std::vector<NodeData>> micGroups;
    TemplateType templateType = TemplateType::gtrSeries;
    bool fxLoop1Enabled = false;
    bool fxLoop2Enabled = false;
    bool fxLoop1Bypassed = false;
    bool fxLoop2Bypassed = false;
    bool ampControl1 = false;
    bool ampControl2 = false;
    float presetLevel = 0.0f;
    bool spillover = false;
    std::string inputImpedanceMode;
    OutputRouting outputRouting{true, true, true, true, true, true, true, true, true};
    std::vector<SplitMixNode> splitNodes;
    std::vector<SplitMixNode> mixNodes;
    RgbColor presetFootswitchColorActive = RgbColor::Off;
    RgbColor presetFootswitchColorInactive = RgbColor::Off;
};

// One control the application shows outside the chain view.
struct DisplayParameterData {
    std::string parameterId;
    std::string nodeId;
    GroupId groupId = GroupId::SplitMix;
    DisplayDataVariant displayData;
};

// One block preset of a model. The cabinet ids are set for block presets of the cabinet unit
// only.
struct BlockPresetData {
    std::string name;
    bool dualCabEnabled = false;
    std::string cab1Id;
    std::string cab2Id;
    bool favorite = false;
};

// The device's effect categories, in the order of the device's JSON.
struct EffectCategory {
    std::string categoryName;
    std::vector<std::string> dspUnits;
};
struct ProductProfile {
    std::vector<EffectCategory> effectCategories;
};

} // namespace vlx
