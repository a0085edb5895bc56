#pragma once

// The requests of the SDK's preset interface that the operations adapters make, behind one small
// interface: the real one forwards to vlx::PresetInterface of the connected core object, and the
// adapters' tests put a recording fake in its place. Each request only queues a task for the SDK
// worker and returns at once; nothing here waits for the device.
//
// Threading: called on the GUI thread only (the SDK's task queue has a single producer).

#include <memory>
#include <string>

#include "dsp4-core/CddAcdTranslator/DisplayData.h"
#include "source/Shared/CurrentPresetStructs.h"
#include "source/Shared/PresetTabListTypes.h"

namespace vlx {
class PresetInterface;
}

class PresetRequests {
public:
    virtual ~PresetRequests() = default;

    virtual void changeParameter(vlx::GroupId group, const vlx::NodeId& node, const vlx::ParameterId& parameterId,
                                 vlx::DisplayDataVariant value) = 0;
    virtual void setFxLoop1Bypass(bool bypassed) = 0;
    virtual void setFxLoop2Bypass(bool bypassed) = 0;
    virtual void enableFxLoop1(bool enabled) = 0;
    virtual void enableFxLoop2(bool enabled) = 0;
    virtual void insertNode(vlx::GroupId group, const vlx::NodeId& position, const vlx::VelmarId& modelId) = 0;
    virtual void insertNodeAtBlockIndex(vlx::GroupId group, const vlx::NodeId& position,
                                        const vlx::VelmarId& modelId, unsigned int blockIndex) = 0;
    virtual void replaceNode(vlx::GroupId group, const vlx::NodeId& node, const vlx::VelmarId& modelId) = 0;
    virtual void replaceNodeWithBlock(vlx::GroupId group, const vlx::NodeId& node, const vlx::VelmarId& modelId,
                                      unsigned int blockIndex) = 0;
    virtual void removeNode(vlx::GroupId group, const vlx::NodeId& node) = 0;
    virtual void moveNode(vlx::GroupId sourceGroup, vlx::GroupId destinationGroup, const vlx::NodeId& node,
                          const vlx::NodeId& position) = 0;
    virtual void getNodeJson(vlx::GroupId group, const vlx::NodeId& node) = 0;
    virtual void undoReplaceNode(const std::string& nodeJson, vlx::GroupId group, const vlx::NodeId& node) = 0;
    virtual void getCurrentSignalChain() = 0;
    virtual void loadFactoryPreset(unsigned int slot) = 0;
    virtual void loadUserPreset(unsigned int slot) = 0;
    virtual void loadFavoritePreset(unsigned int slot) = 0;
    virtual void loadCloudPreset(unsigned int slot) = 0;
    virtual void loadSongPreset(unsigned int songSlot, unsigned int songPresetSlot, unsigned int presetSlot) = 0;
    virtual void loadSetlistSongPreset(unsigned int setlistSlot, unsigned int setlistSongSlot, unsigned int songSlot,
                                       unsigned int songPresetSlot, unsigned int presetSlot) = 0;
    virtual void loadCloudPresetDetached(const std::string& presetText) = 0;
};

// The requests of one connected core object's preset interface, which must outlive this object
// (the connection manager detaches every adapter before it releases the core object).
std::unique_ptr<PresetRequests> makeSdkPresetRequests(vlx::PresetInterface& preset);
