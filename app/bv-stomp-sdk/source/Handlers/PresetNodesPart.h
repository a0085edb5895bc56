#pragma once

#include <string>

#include "source/Shared/CurrentPresetStructs.h"
#include "source/Shared/ModelRefs.h"

class CddAcdTranslator;
class DspUnitHost;
class NodeInserted;
class NodeJsonResponse;
class NodeMoved;
class NodeRemoved;
class NodeReplaced;
class TemplateSwitched;
class UndoReplaceNodeResponse;

namespace vlx {

class PresetInterface;

// The nodes of the current preset: applies the device's node events to the signal chain in
// the current-preset model and reports each node with its described controls.
//
// Threading: worker thread only. Lock order: the model's mutex, then the translator's.
class PresetNodesPart {
public:
    PresetNodesPart(PresetInterface& presetInterface, ModelRefs modelRefs, CddAcdTranslator& translator)
        : presetInterface_(presetInterface), modelRefs_(modelRefs), translator_(translator) {}

    void handleNodeInserted(const NodeInserted& message);
    void handleNodeRemoved(const NodeRemoved& message);
    void handleNodeMoved(const NodeMoved& message);
    void handleNodeReplaced(const NodeReplaced& message);
    void handleTemplateSwitched(const TemplateSwitched& message);
    void handleNodeJsonResponse(const NodeJsonResponse& message);
    void handleUndoReplaceNodeResponse(const UndoReplaceNodeResponse& message);

private:
    // The node `nodeId` of `group` with the control data of its described controls; sets
    // `displayName` to its model's first display name on the way. The caller holds the model's
    // mutex. Throws for an unknown node or model.
    NodeData describeNode(DspUnitHost& group, const std::string& nodeId, std::string& displayName);
    // The first display name of a model; throws vlx::Exception for an unknown model.
    std::string displayNameOf(const std::string& velmarId) const;

    PresetInterface& presetInterface_;
    ModelRefs modelRefs_;
    CddAcdTranslator& translator_;
};

} // namespace vlx
