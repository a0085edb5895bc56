// The road of one control value between the editor and the device: changeParameter (display
// value out, applied and reported at once, its echo suppressed), changeParameterWire (wire
// value out, applied only when the device reports it) and handleParameterChanged (the device's
// report in). Each road looks its unit up once in the current-preset model, translates once
// and applies the typed wire value to the model directly; no message is built for the apply.

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <typeinfo>
#include <utility>
#include <variant>

#include "ParameterChanged.pb.h"
#include "PresetMessage.pb.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-utility/Exception.h"
#include "dsp4-utility/StringFormat.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Builders/PresetBuilders.h"
#include "source/Handlers/PresetParametersPart.h"
#include "source/Interfaces/PresetInterface.h"
#include "source/Models/CurrentPresetModel.h"
#include "source/Models/OutsideValues.h"

namespace vlx {
namespace {

constexpr const char* kParametersTag = "PresetHandler";

// Registered by the stereo unit bases in every model unit; never reported to the application.
constexpr std::array<const char*, 6> kIgnoredParameterIds{"clipState", "muteInput",  "muteOutput",
                                                          "tapTime",   "tapTimeBPM", "tapTimeBPMSeamless"};

bool isIgnoredParameter(const std::string& parameterId) {
    return std::any_of(kIgnoredParameterIds.begin(), kIgnoredParameterIds.end(),
                       [&](const char* ignored) { return parameterId == ignored; });
}

// The node's unit, or nullptr after the "Failed to get node" record. The model's mutex is held.
IDspUnit* findUnitOrLog(CurrentPresetModel& model, const std::string& group, const NodeId& nodeId,
                        const ParameterId& parameterId) {
    IDspUnit* unit = model.findUnit(group, nodeId);
    if (unit == nullptr) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource,
                         "Failed to get node. groupId: %s, nodeId: %s, velmarId: %s, parameterId: %s", group.c_str(),
                         nodeId.c_str(), "", parameterId.c_str());
    }
    return unit;
}

void logTranslationFailure(const std::string& group, const NodeId& nodeId, const std::string& velmarId,
                           const ParameterId& parameterId, const std::exception& error) {
    VLX_LOG_ERROR_AT(kPresetHandlerSource,
                     "Failed to translate display value to wire value. groupId: %s, nodeId: %s, velmarId: %s, "
                     "parameterId: %s. %s",
                     group.c_str(), nodeId.c_str(), velmarId.c_str(), parameterId.c_str(), error.what());
}

// The value of a device report as a wire value; nothing when the report carries none.
std::optional<WireValueVariant> wireValueOf(const ParameterChanged& message) {
    switch (message.value_case()) {
    case ParameterChanged::kIntVal:
        return WireValueVariant{message.intval()};
    case ParameterChanged::kFloatVal:
        return WireValueVariant{message.floatval()};
    case ParameterChanged::kStringVal:
        return WireValueVariant{message.stringval()};
    case ParameterChanged::kBoolVal:
        return WireValueVariant{message.boolval()};
    case ParameterChanged::VALUE_NOT_SET:
        break;
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> PresetParametersPart::removeIgnoredParameters(const std::vector<std::string>& parameterIds) {
    std::vector<std::string> reported;
    reported.reserve(parameterIds.size());
    for (const std::string& id : parameterIds) {
        if (!isIgnoredParameter(id)) {
            reported.push_back(id);
        }
    }
    return reported;
}

void PresetParametersPart::changeParameter(GroupId groupId, NodeId nodeId, ParameterId parameterId,
                                    DisplayDataVariant displayData) {
    // A group outside 0 to 11 is refused (wireGroupId logs it) rather than sent as G1: the
    // change would land on another node.
    const std::optional<std::string> group = wireGroupId(groupId);
    if (!group) {
        return;
    }
    CurrentPresetModel& model = *modelRefs_.currentPresetModel;
    WireValueVariant wireValue;
    DisplayDataVariant shown; // the default display value unless the translation gives one
    {
        // Lock order: the model's mutex, then the translator's (taken inside its call).
        std::lock_guard lock(model.mutex);
        // The one lookup of the unit: its model id for the translation, the unit for the apply.
        IDspUnit* unit = findUnitOrLog(model, *group, nodeId, parameterId);
        if (unit == nullptr) {
            return;
        }
        const std::string velmarId = unit->getName();
        CddAcdTranslator::WireAndDisplayValue values;
        try {
            values = translator_.getParameterWireAndDisplayValue(velmarId, parameterId, std::move(displayData));
        } catch (const std::exception& error) {
            logTranslationFailure(*group, nodeId, velmarId, parameterId, error);
            return;
        }
        wireValue = std::move(values.wireValue);
        // The one record of the send, by the wire value's alternative.
        static constexpr std::array<const char*, std::variant_size_v<WireValueVariant>> kSendingRecords{
            "Sending parameter with int value", "Sending parameter with float value",
            "Sending parameter with string value", "Sending parameter with bool value"};
        VelmarLogger::log(kParametersTag, "%s", kSendingRecords[wireValue.index()]);
        // The signal carries the value as the device will show it, not the caller's.
        if (values.displayValue) {
            shown = std::move(*values.displayValue);
        } else {
            // The wire value is good, so the change still goes out; the screens get the default.
            VLX_LOG_WARN_AT(kPresetHandlerSource, "Parameter %s not in CDD.", parameterId.c_str());
        }
        model.setParameterValue(unit, *group, nodeId, parameterId, wireValue);
    }
    presetInterface_.parameterChanged(*group, nodeId, parameterId, shown, true);
    sender_.send(std::visit([&](const auto& value) { return buildChangeParameter(*group, nodeId, parameterId, value); },
                    wireValue));
    // Recorded whether or not the connection took the message: a refused send is cleared by
    // the next change from another originator.
    echoes_.addParameterChange({*group, nodeId, parameterId});
}

void PresetParametersPart::requestDisplayParameter(GroupId groupId, NodeId nodeId, ParameterId parameterId,
                                                   DisplayDataVariant displayData) {
    const std::optional<std::string> group = wireGroupId(groupId);
    if (!group) {
        return;
    }
    CurrentPresetModel& model = *modelRefs_.currentPresetModel;
    WireValueVariant wireValue;
    {
        std::lock_guard lock(model.mutex);
        IDspUnit* unit = findUnitOrLog(model, *group, nodeId, parameterId);
        if (unit == nullptr) {
            return;
        }
        const std::string velmarId = unit->getName();
        try {
            wireValue = translator_.getParameterWireValue(velmarId, parameterId, std::move(displayData));
        } catch (const std::exception& error) {
            logTranslationFailure(*group, nodeId, velmarId, parameterId, error);
            return;
        }
    }
    static constexpr std::array<const char*, std::variant_size_v<WireValueVariant>> kRequestingRecords{
        "Requesting parameter with int value", "Requesting parameter with float value",
        "Requesting parameter with string value", "Requesting parameter with bool value"};
    VelmarLogger::log(kParametersTag, "%s", kRequestingRecords[wireValue.index()]);
    sender_.send(std::visit(
        [&](const auto& value) { return buildRequestDisplayParameter(*group, nodeId, parameterId, value); },
        wireValue));
}

namespace {

template <typename Value>
void sendWire(PresetSender& sender, std::deque<PendingParameterChange>& pending, const std::string& groupId,
              const NodeId& nodeId, const ParameterId& parameterId, const Value& value) {
    const PendingParameterChange change{groupId, nodeId, parameterId};
    pending.erase(std::remove(pending.begin(), pending.end(), change), pending.end());
    sender.send(buildChangeParameter(groupId, nodeId, parameterId, value));
}

} // namespace

// Nothing is applied or recorded here: the device's report of this change finds no pending
// record and takes the inward road.
void PresetParametersPart::changeParameterWire(std::string groupId, NodeId nodeId, ParameterId parameterId,
                                        std::string value) {
    sendWire(sender_, echoes_.parameterChanges, groupId, nodeId, parameterId, value);
}
void PresetParametersPart::changeParameterWire(std::string groupId, NodeId nodeId, ParameterId parameterId, int value) {
    sendWire(sender_, echoes_.parameterChanges, groupId, nodeId, parameterId, value);
}
void PresetParametersPart::changeParameterWire(std::string groupId, NodeId nodeId, ParameterId parameterId, float value) {
    sendWire(sender_, echoes_.parameterChanges, groupId, nodeId, parameterId, value);
}
void PresetParametersPart::changeParameterWire(std::string groupId, NodeId nodeId, ParameterId parameterId, bool value) {
    sendWire(sender_, echoes_.parameterChanges, groupId, nodeId, parameterId, value);
}

void PresetParametersPart::handleParameterChanged(const ParameterChanged& message) {
    VelmarLogger::log(kParametersTag, "Handling ParameterChanged message.");
    const std::string& groupId = message.groupid();
    const std::string& nodeId = message.nodeid();
    const std::string& parameterId = message.parameterid();
    if (isIgnoredParameter(parameterId)) {
        return;
    }
    CurrentPresetModel& model = *modelRefs_.currentPresetModel;
    DisplayDataVariant shown; // the default display value
    {
        std::unique_lock lock(model.mutex);
        if (message.originatorid() == model.clientId) {
            const PendingParameterChange change{groupId, nodeId, parameterId};
            const auto echo = std::find(echoes_.parameterChanges.begin(), echoes_.parameterChanges.end(), change);
            if (echo != echoes_.parameterChanges.end()) {
                // Our own change, already applied and reported.
                echoes_.parameterChanges.erase(echo);
                return;
            }
        } else {
            // Another client (or the device's own controls) moved something: the echoes we
            // still wait for may never match what the device now holds.
            echoes_.parameterChanges.clear();
        }

        // One lookup of the unit serves the value check, the apply and the model id of the
        // translation.
        IDspUnit* unit = model.findUnit(groupId, nodeId);
        std::optional<WireValueVariant> value = wireValueOf(message);
        if (value) {
            const std::optional<AcdParameter> control =
                      unit != nullptr ? outsidevalues::describedControl(translator_, unit->getName(), parameterId)
                                      : std::nullopt;
            const outsidevalues::Verdict verdict = outsidevalues::checkWireValue(control, *value);
            if (verdict == outsidevalues::Verdict::Refused) {
                // Nothing is stored and nothing is shown: the screens keep the value they have.
                lock.unlock();
                const std::string refusal = formatString(
                    "Parameter value refused, not a finite number. GroupID: %s, NodeID: %s, ParameterID: %s",
                    groupId.c_str(), nodeId.c_str(), parameterId.c_str());
                VLX_LOG_ERROR_AT(kPresetHandlerSource, "%s", refusal.c_str());
                presetInterface_.deviceDataRefused(refusal);
                return;
            }
            if (verdict == outsidevalues::Verdict::Clamped) {
                VLX_LOG_WARN_AT(kPresetHandlerSource,
                                "Parameter value outside its range, clamped. GroupID: %s, NodeID: %s, ParameterID: %s",
                                groupId.c_str(), nodeId.c_str(), parameterId.c_str());
            }
        }
        try {
            if (value) {
                model.setParameterValue(unit, groupId, nodeId, parameterId, *value);
            }
            if (unit == nullptr) {
                VLX_LOG_ERROR_AT(kPresetHandlerSource,
                                 "Error setting parameter. GroupID: %s, NodeID: %s, ParameterID: %s", groupId.c_str(),
                                 nodeId.c_str(), parameterId.c_str());
            } else if (value) {
                shown = translator_.getParameterDisplayValue(unit->getName(), parameterId, *value);
            }
        } catch (const std::out_of_range&) {
            VLX_LOG_ERROR_AT(kPresetHandlerSource, "Error setting parameter. GroupID: %s, NodeID: %s, ParameterID: %s",
                             groupId.c_str(), nodeId.c_str(), parameterId.c_str());
        } catch (const std::bad_cast&) {
            VLX_LOG_ERROR_AT(kPresetHandlerSource,
                             "Parameter did not match given type. GroupID: %s, NodeID: %s, ParameterID: %s, Type: %d",
                             groupId.c_str(), nodeId.c_str(), parameterId.c_str(),
                             static_cast<int>(message.value_case()));
        } catch (const Exception&) {
            VLX_LOG_WARN_AT(kPresetHandlerSource, "Parameter %s not in CDD.", parameterId.c_str());
        } catch (const std::exception& error) {
            // Any other fault of the control data (a range the description lacks) must not end
            // the worker either; the report still reaches the screens.
            VLX_LOG_WARN_AT(kPresetHandlerSource, "Parameter %s could not be shown: %s", parameterId.c_str(),
                            error.what());
        }

        // Meters are the only active display parameters that follow the device's reports.
        if (std::holds_alternative<MeterDisplayData>(shown)) {
            if (const std::optional<GroupId> group = knownGroupId(groupId)) {
                auto& active = model.activeDisplayParameters;
                const auto entry = std::find_if(active.begin(), active.end(), [&](const DisplayParameterData& d) {
                    return d.groupId == *group && d.nodeId == nodeId && d.parameterId == parameterId;
                });
                if (entry != active.end()) {
                    entry->displayData = shown;
                }
            } else {
                VLX_LOG_ERROR_AT(kPresetHandlerSource, "Invalid group ID string: %s", groupId.c_str());
            }
        }
    }
    presetInterface_.parameterChanged(groupId, nodeId, parameterId, shown, false);
}

} // namespace vlx
