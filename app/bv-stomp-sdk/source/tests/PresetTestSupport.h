#pragma once

// Fixtures for the preset area, without threads.
//
// DescribedModel: a current-preset model whose translator knows the built-in models and, as the
// core object's does, the reserved split and mix nodes and the FX-loop blocks.
//
// PresetHandlerOverModel: the preset area's fixture (areatest::AreaFixture) over a
// DescribedModel: its handler translates with the model's translator and it and the interface
// see `model` as the current preset.

#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AreaTestSupport.h"
#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/DspUnitSystem/DspUnitHost.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "source/Handlers/PresetHandler.h"
#include "source/Interfaces/PresetInterface.h"
#include "source/Models/CurrentPresetModel.h"
#include "source/Shared/BuiltInModels.h"
#include "source/Shared/ModelRefs.h"

namespace presettest {

using json = nlohmann::json;

inline constexpr const char* kAmplifierId = "ACD_AC30Brilliant";

// A node record of the AC30 amplifier with its volume at 0.75.
inline json amplifierRecord(const std::string& nodeId = "amp") {
    return {{"nodeId", nodeId},
            {"nodeType", "dspUnit"},
            {"VelmarId", kAmplifierId},
            {"dspUnitParameters", {{"volume", 0.75}}}};
}

// A device preset's "audioGraph" in `templateName` with `guitarGroup1` as the node records of
// G1: preset level 0.5, spillover off, no split or mix points, no other nodes.
inline json audioGraph(const std::string& templateName, const json& guitarGroup1) {
    return {{"presetLevel", 0.5},
            {"template", templateName},
            {"spillover", false},
            {"splitMix", {{"splitPoints", json::array()}, {"mixPoints", json::array()}}},
            {"guitarNodes", {{"G1", guitarGroup1}}},
            {"micNodes", json::object()}};
}

// The same with one amplifier, node "amp", in G1.
inline json amplifierAudioGraph(const std::string& templateName = "gtrSeries") {
    return audioGraph(templateName, json::array({amplifierRecord()}));
}

// The built-in text (descriptor or control description) that names `modelId`, or "".
inline std::string builtInText(const std::vector<const char*>& texts, const char* modelId) {
    for (const char* text : texts) {
        if (std::strstr(text, modelId) != nullptr) {
            return text;
        }
    }
    return "";
}

struct DescribedModel {
    DescribedModel() { vlx::addNodeDescriptions(translator); }

    // A parameter of a loaded node: of a group member, or of a split or mix node when
    // `groupId` is "SplitMix".
    IParameter& parameter(const std::string& groupId, const std::string& nodeId, const std::string& parameterId) {
        IDspUnit* unit = groupId == "SplitMix"
                             ? model.host.getNode(nodeId)
                             : dynamic_cast<DspUnitHost&>(*model.host.getNode(groupId)).getNode(nodeId);
        return *unit->getParameter(parameterId);
    }

    CddAcdTranslator translator{vlx::builtInControlDescriptions(), vlx::builtInModelDescriptors()};
    vlx::CurrentPresetModel model{translator};
};

struct PresetHandlerOverModel : DescribedModel, areatest::AreaFixture<vlx::PresetInterface, vlx::PresetHandler> {
    PresetHandlerOverModel() : AreaFixture(/*connected=*/true, &translator, &model) {}

    vlx::PresetInterface& presets = interface;
};

} // namespace presettest
