/*
 * Converts between the unit host's state and what the application and the device exchange. Reading
 * goes from the host's groups to their nodes, then through the translator's UI elements to each
 * parameter's current value, and ends in a SignalChain. Writing goes the other way: a
 * ParameterChanged becomes a WireValueVariant, findUnit locates the unit, and the value is set
 * only when its type is exactly the parameter's. Both directions work on the same host, so a value
 * that was applied shows up in the next chain that is built.
 */
#include "source/Models/CurrentPresetModel.h"

#include "dsp4-core/CddAcdTranslator/CabinetLists.h" // holds one of the unread instances of the lists

#include <array>
#include <chrono>
#include <exception>
#include <typeinfo>
#include <variant>

#include "ParameterChanged.pb.h"
#include "bv-stomp-shared-cpp/source/EffectsLoops/FxLoopUnits.h"
#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/DspUnitSystem/UtilizationProfiles.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-utility/Exception.h"
#include "dsp4-utility/VelmarLogger.h"

namespace vlx {

namespace {

// A group id that names no group node: findUnit takes it to mean that the node sits directly in
// the outer host.
constexpr const char* kSplitMix = "SplitMix";

// The order here is the order of the groups in the chain, so index 0 of guitarGroups is G1 and
// index 6 is G7. The host must hold each of these ids, because one failed lookup makes
// getSignalChain return the empty chain.
constexpr std::array<const char*, 7> kGuitarGroups{"G1", "G2", "G3", "G4", "G5", "G6", "G7"};
constexpr std::array<const char*, 4> kMicGroups{"M1", "M2", "M3", "M4"};
// These ids serve twice: as node ids in the host and as the model ids under which the translator
// is asked for their controls.
constexpr std::array<const char*, 3> kSplitNodes{"split1", "split2", "split3"};
constexpr std::array<const char*, 3> kMixNodes{"mix1", "mix2", "mix3"};

// Sets the value only on an exact type match and converts nothing: an int 3 offered to a float
// parameter gives false and leaves the parameter as it was. The typeid test is also what makes the
// static_cast below valid.
template <typename T> bool setTyped(IParameter& parameter, T value) {
    if (parameter.getType() != typeid(T)) {
        return false;
    }
    static_cast<Parameter<T>&>(parameter).set(std::move(value));
    return true;
}

// Fails in two ways, both caught by getSignalChain: an unknown id throws from the host's own
// lookup, and a node that is a plain unit fails the dynamic_cast and throws here.
DspUnitHost& groupOf(DspUnitHostBVS& host, const char* groupId) {
    auto* group = dynamic_cast<DspUnitHost*>(host.getNode(groupId));
    if (group == nullptr) {
        VLX_THROW("Node %s of the unit host is not a group", groupId);
    }
    return *group;
}

} // namespace

// Members are built in declaration order, so database and archive exist before the host that
// receives them. The effects-loop factories are added after the host is built but still reach it,
// since it works on this same database. The translator is kept as a pointer and must outlive the
// model.
CurrentPresetModel::CurrentPresetModel(CddAcdTranslator& translatorRef)
    : archive(UTILIZATION_PROFILE_BVSTOMP),
      host("DspUnitHost", 512, 44100.0f, &database, archive),
      translator(&translatorRef),
      createdAt(std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::steady_clock::now().time_since_epoch())
                    .count()) {
    // The effects-loop blocks are units of the shared library, not built-in models.
    database.addFactory(ACD_FxLoop3::databaseEntry());
    database.addFactory(ACD_FxLoop4::databaseEntry());
    database.addFactory(ACD_FxLoop3_4::databaseEntry());
}

ControlDataVariant CurrentPresetModel::defaultControlData() {
    KnobControlData knob;
    knob.displayRange = DisplayRange{0.0f, 100.0f, 1.0f};
    knob.displayNames = DisplayNames{"?", "?"};
    return knob;
}

ControlDataVariant CurrentPresetModel::makeDisplayParameterData(IDspUnit& unit, const std::string& parameterId,
                                                                const std::string& velmarId) {
    IParameter* parameter = unit.getParameter(parameterId);
    WireValueVariant value;
    const std::type_info& type = parameter->getType();
    if (type == typeid(int)) {
        value = static_cast<Parameter<int>*>(parameter)->get();
    } else if (type == typeid(float)) {
        value = static_cast<Parameter<float>*>(parameter)->get();
    } else if (type == typeid(std::string)) {
        value = static_cast<Parameter<std::string>*>(parameter)->get();
    } else if (type == typeid(bool)) {
        value = static_cast<Parameter<bool>*>(parameter)->get();
    } else {
        VLX_LOG_ERROR("no matching type for parameter value");
        // A parameter of a fifth type stays in the list with a placeholder knob, unlike an unknown
        // control, which throws and is left out by describeParameters.
        return defaultControlData();
    }
    return translator->getParameterControlData(velmarId, parameterId, value);
}

// Keeps the translator's element order, but the result can be shorter than the element list
// because failing controls are skipped one by one. skipFormat is used as a format string with the
// control id as its single argument, so it needs exactly one %s.
std::vector<ParameterControlData> CurrentPresetModel::describeParameters(IDspUnit& unit, const std::string& velmarId,
                                                                         const char* skipFormat) {
    std::vector<ParameterControlData> parameters;
    for (const UiElement& element : translator->getUiElements(velmarId)) {
        try {
            // The control data is computed before the vector grows, so a throw leaves no half-made
            // entry behind.
            parameters.emplace_back(element.controlId,
                                    makeDisplayParameterData(unit, element.controlId, velmarId));
        } catch (const std::exception&) {
            // The translator or the unit does not know this control: leave it out.
            VLX_LOG_WARN(skipFormat, element.controlId.c_str());
        }
    }
    return parameters;
}

// All or nothing: the chain is filled in a local object, and an exception from a group or node
// lookup discards it. A single bad control does not get that far, since describeParameters handles
// it.
SignalChain CurrentPresetModel::getSignalChain() {
    SignalChain chain;
    try {
        // Generic because the two id arrays differ in length (7 and 4) and are therefore different
        // types.
        const auto describeGroups = [this](const auto& groupIds, const char* skipFormat) {
            std::vector<std::vector<NodeData>> groups;
            for (const char* groupId : groupIds) {
                DspUnitHost& group = groupOf(host, groupId);
                std::vector<NodeData> nodes;
                for (const std::string& nodeId : group.getNodeIds()) {
                    IDspUnit& unit = *group.getNode(nodeId);
                    // The unit's name is its model id, the same text getVelmarId returns, and
                    // selects the controls to describe.
                    NodeData node{nodeId, unit.getName(), {}};
                    node.parameters = describeParameters(unit, node.velmarId, skipFormat);
                    nodes.push_back(std::move(node));
                }
                groups.push_back(std::move(nodes));
            }
            return groups;
        };
        chain.guitarGroups = describeGroups(kGuitarGroups, "UI parameter is not in CDD file: %s");
        chain.micGroups = describeGroups(kMicGroups, "Not a UI parameter: %s");
        chain.templateType = templateTypeFromString(host.getTemplateId());
        // The loop flags, amp controls, routing and colors come from this model's own fields,
        // whereas template, preset level and spillover are read from the host.
        chain.fxLoop1Enabled = fxLoopState.fxLoop1Enabled;
        chain.fxLoop2Enabled = fxLoopState.fxLoop2Enabled;
        chain.fxLoop1Bypassed = fxLoopState.fxLoop1Bypassed;
        chain.fxLoop2Bypassed = fxLoopState.fxLoop2Bypassed;
        chain.ampControl1 = ampControl1;
        chain.ampControl2 = ampControl2;
        chain.presetLevel = host.getPresetLevel();
        chain.spillover = host.getSpillover();
        chain.inputImpedanceMode = inputImpedanceMode;
        chain.outputRouting = outputRouting;
        chain.presetFootswitchColorActive = presetFootswitchColorActive;
        chain.presetFootswitchColorInactive = presetFootswitchColorInactive;
        const auto describeSplitMix = [this](const auto& nodeIds) {
            std::vector<SplitMixNode> nodes;
            for (const char* nodeId : nodeIds) {
                IDspUnit& unit = *host.getNode(nodeId);
                nodes.push_back(SplitMixNode{nodeId, describeParameters(unit, nodeId, "Not a UI parameter: %s")});
            }
            return nodes;
        };
        chain.splitNodes = describeSplitMix(kSplitNodes);
        chain.mixNodes = describeSplitMix(kMixNodes);
    } catch (const std::exception& error) {
        // Besides the SDK's own exception, a failed host lookup (std::out_of_range) must not
        // leave this call either.
        VLX_LOG_WARN("Failed to get current signal chain data. %s", error.what());
        // Returns a fresh chain rather than the partly filled one, so the caller does not see some
        // groups without the others.
        return SignalChain{};
    }
    return chain;
}

// For example, ("SplitMix", "mix1") is looked up in the host itself, while ("G1", id) is looked up
// inside group G1. Only std::out_of_range is turned into null; another exception would reach the
// caller.
IDspUnit* CurrentPresetModel::findUnit(const std::string& groupId, const std::string& nodeId) {
    try {
        if (groupId == kSplitMix) {
            return host.getNode(nodeId);
        }
        auto* group = dynamic_cast<DspUnitHost*>(host.getNode(groupId));
        if (group == nullptr) {
            return nullptr;
        }
        return group->getNode(nodeId);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

void CurrentPresetModel::setParameterValue(const ParameterChanged& change) {
    WireValueVariant value;
    switch (change.value_case()) {
    case ParameterChanged::kIntVal:
        value.emplace<int>(change.intval());
        break;
    case ParameterChanged::kFloatVal:
        value.emplace<float>(change.floatval());
        break;
    case ParameterChanged::kStringVal:
        value.emplace<std::string>(change.stringval());
        break;
    case ParameterChanged::kBoolVal:
        value.emplace<bool>(change.boolval());
        break;
    case ParameterChanged::VALUE_NOT_SET:
        // Must return here: the variant starts out holding its first alternative, an int 0, which
        // would otherwise be applied as if it had been sent.
        return;
    }
    setParameterValue(findUnit(change.groupid(), change.nodeid()), change.groupid(), change.nodeid(),
                      change.parameterid(), value);
}

// A null unit, a null parameter and a throwing lookup all end in the same log record and false, so
// callers can pass findUnit's result on untested.
bool CurrentPresetModel::setParameterValue(IDspUnit* unit, const std::string& groupId, const std::string& nodeId,
                                           const std::string& parameterId, const WireValueVariant& value) {
    IParameter* parameter = nullptr;
    if (unit != nullptr) {
        try {
            parameter = unit->getParameter(parameterId);
        } catch (const std::exception&) {
            parameter = nullptr;
        }
    }
    if (parameter == nullptr) {
        VLX_LOG_ERROR("Parameter out of range. GroupID: %s, NodeID: %s, ParameterID: %s", groupId.c_str(),
                      nodeId.c_str(), parameterId.c_str());
        return false;
    }
    // The alternative held by the variant picks the setTyped instance. An int 1 sent to a bool
    // parameter runs setTyped<int>, fails the type test and is logged as type 5; a float, at index
    // 1, would be logged as 5 + 1 = 6.
    const bool matched = std::visit([&](const auto& typed) { return setTyped(*parameter, typed); }, value);
    if (!matched) {
        // The number is the field number of the value's member in ParameterChanged: 5 (int),
        // 6 (float), 7 (text) or 8 (bool), the order of WireValueVariant's alternatives.
        VLX_LOG_ERROR("Parameter did not match given type. GroupID: %s, NodeID: %s, ParameterID: %s, Type: %d",
                      groupId.c_str(), nodeId.c_str(), parameterId.c_str(),
                      static_cast<int>(ParameterChanged::kIntVal + value.index()));
    }
    return matched;
}

std::string CurrentPresetModel::getVelmarId(const std::string& groupId, const std::string& nodeId) {
    // Going through findUnit means split and mix nodes are found here too, under the group id
    // "SplitMix".
    if (IDspUnit* unit = findUnit(groupId, nodeId)) {
        return unit->getName();
    }
    VLX_LOG_ERROR("Failed to get velmarId. groupId: %s, nodeId: %s", groupId.c_str(), nodeId.c_str());
    return "";
}

} // namespace vlx
