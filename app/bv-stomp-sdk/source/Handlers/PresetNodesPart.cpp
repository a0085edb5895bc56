#include "source/Handlers/PresetNodesPart.h"
#include "source/Handlers/PresetParametersPart.h"

#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "PresetMessage.pb.h"
#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/DspUnitHost.h"
#include "dsp4-utility/Exception.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Interfaces/PresetInterface.h"
#include "source/Models/CurrentPresetModel.h"

namespace vlx {
namespace {

// The group unit `groupId` of the host; throws std::out_of_range for a name that is not a group.
DspUnitHost& groupOf(DspUnitHostBVS& host, const std::string& groupId) {
    auto* group = dynamic_cast<DspUnitHost*>(host.getNode(groupId));
    if (group == nullptr) {
        throw std::out_of_range("not a group: " + groupId);
    }
    return *group;
}

// The id of the node inserted before `insertLocation` (at the end when it is empty): the id just
// before the last place of the insert location, nothing when that is the first place.
std::optional<std::string> insertedNodeId(const std::vector<std::string>& ids, const std::string& insertLocation) {
    if (insertLocation.empty()) {
        if (ids.empty()) {
            return std::nullopt;
        }
        return ids.back();
    }
    std::optional<std::string> found;
    for (std::size_t i = 1; i < ids.size(); ++i) {
        if (ids[i] == insertLocation) {
            found = ids[i - 1];
        }
    }
    return found;
}

} // namespace

std::string PresetNodesPart::displayNameOf(const std::string& velmarId) const {
    return translator_.getDisplayNames(velmarId).name32;
}

NodeData PresetNodesPart::describeNode(DspUnitHost& group, const std::string& nodeId, std::string& displayName) {
    IDspUnit& unit = *group.getNode(nodeId);
    const std::string velmarId = unit.getName();
    displayName = displayNameOf(velmarId);
    std::vector<std::string> controlIds;
    for (const UiElement& element : translator_.getUiElements(velmarId)) {
        controlIds.push_back(element.controlId);
    }
    NodeData node{nodeId, velmarId, {}};
    for (const std::string& controlId : PresetParametersPart::removeIgnoredParameters(controlIds)) {
        try {
            node.parameters.emplace_back(
                controlId, modelRefs_.currentPresetModel->makeDisplayParameterData(unit, controlId, velmarId));
        } catch (const Exception&) {
            VLX_LOG_WARN_AT(kPresetHandlerSource, "UI parameter is not in CDD file: %s", controlId.c_str());
        }
    }
    return node;
}

void PresetNodesPart::handleNodeInserted(const NodeInserted& message) {
    const std::string& groupId = message.groupid();
    const std::string& insertLocation = message.nodeidinsertlocation();
    std::string displayName;
    NodeData node;
    CurrentPresetModel& model = *modelRefs_.currentPresetModel;
    try {
        std::lock_guard<std::mutex> lock(model.mutex);
        DspArchive record(message.nodejson());
        model.host.insertNode(groupId, insertLocation, record);
        DspUnitHost& group = groupOf(model.host, groupId);
        const std::optional<std::string> nodeId = insertedNodeId(group.getNodeIds(), insertLocation);
        if (!nodeId) {
            VLX_LOG_ERROR_AT(kPresetHandlerSource, "Node Id not found");
            displayName = "?";
        } else {
            node = describeNode(group, *nodeId, displayName);
        }
    } catch (const std::exception&) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to handle NodeInserted message.");
    }
    presetInterface_.nodeInserted(groupId, insertLocation, displayName, node);
}

void PresetNodesPart::handleNodeReplaced(const NodeReplaced& message) {
    const std::string& groupId = message.destgroup();
    const std::string& replacedNodeId = message.replacednodeid();
    std::string reportedId;
    std::string displayName;
    NodeData node;
    CurrentPresetModel& model = *modelRefs_.currentPresetModel;
    try {
        std::lock_guard<std::mutex> lock(model.mutex);
        DspUnitHost& group = groupOf(model.host, groupId);
        const std::vector<std::string> before = group.getNodeIds();
        std::size_t position = 0;
        while (position < before.size() && before[position] != replacedNodeId) {
            ++position;
        }
        if (position == before.size()) {
            VLX_LOG_ERROR_AT(kPresetHandlerSource, "Can't find replaced node.");
            displayName = "?";
        } else {
            reportedId = replacedNodeId;
            DspArchive record(message.nodejson());
            model.host.replaceNode(groupId, replacedNodeId, record);
            const std::vector<std::string> after = group.getNodeIds();
            node = describeNode(group, after.at(position), displayName);
        }
    } catch (const std::exception&) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to handle NodeReplaced message.");
    }
    presetInterface_.nodeReplaced(groupId, reportedId, displayName, node);
}

void PresetNodesPart::handleNodeRemoved(const NodeRemoved& message) {
    const std::string& groupId = message.destgroup();
    const std::string& nodeId = message.removednode();
    std::string displayName;
    CurrentPresetModel& model = *modelRefs_.currentPresetModel;
    try {
        std::lock_guard<std::mutex> lock(model.mutex);
        const std::string velmarId = groupOf(model.host, groupId).getNode(nodeId)->getName();
        model.host.removeNode(groupId, nodeId);
        displayName = displayNameOf(velmarId);
    } catch (const std::exception&) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to handle NodeRemoved messages.");
    }
    presetInterface_.nodeRemoved(groupId, nodeId, displayName);
}

void PresetNodesPart::handleNodeMoved(const NodeMoved& message) {
    const std::string& sourceGroup = message.sourcegroup();
    const std::string& destGroup = message.destgroup();
    const std::string& movedNodeId = message.movednodeid();
    const std::string& insertLocation = message.nodeidinsertlocation();
    std::string newNodeId;
    std::string displayName;
    CurrentPresetModel& model = *modelRefs_.currentPresetModel;
    try {
        std::lock_guard<std::mutex> lock(model.mutex);
        const std::string velmarId = groupOf(model.host, sourceGroup).getNode(movedNodeId)->getName();
        newNodeId = model.host.moveNode(sourceGroup, destGroup, movedNodeId, insertLocation);
        displayName = displayNameOf(velmarId);
    } catch (const std::exception&) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to handle Node Moved message.");
    }
    presetInterface_.nodeMoved(destGroup, sourceGroup, movedNodeId, insertLocation, newNodeId, displayName);
}

void PresetNodesPart::handleTemplateSwitched(const TemplateSwitched& message) {
    CurrentPresetModel& model = *modelRefs_.currentPresetModel;
    SignalChain chain;
    {
        std::lock_guard<std::mutex> lock(model.mutex);
        try {
            model.host.switchTemplate(message.templatetype());
        } catch (const Exception& error) {
            VLX_LOG_ERROR_AT(kPresetHandlerSource, "%s", error.what());
        }
        chain = model.getSignalChain();
    }
    presetInterface_.signalChainUpdated(std::move(chain), false);
}

void PresetNodesPart::handleNodeJsonResponse(const NodeJsonResponse& message) {
    presetInterface_.nodeJsonResponse(message.nodejsonstring(), message.groupid(), message.nodeid());
}

void PresetNodesPart::handleUndoReplaceNodeResponse(const UndoReplaceNodeResponse& message) {
    presetInterface_.undoReplaceNodeResponse(message.replacednodeid(), message.originalnodeid(), message.groupid());
}

} // namespace vlx
