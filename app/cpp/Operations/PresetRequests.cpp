// The real preset requests: one forwarding call per request to the connected core object's
// preset interface.

#include "Operations/PresetRequests.h"

#include "source/Interfaces/PresetInterface.h"

namespace {

// Translates between the adapters' plain interface and the SDK's types. It adds no checks, state
// or results of its own: arguments go on as given, and plain slot numbers are wrapped in the SDK's
// index types. Range checks therefore belong to the callers.
class SdkPresetRequests final : public PresetRequests {
public:
    explicit SdkPresetRequests(vlx::PresetInterface& preset) : preset_(preset) {}

    // `value` is taken by value and moved on, so a caller that passes a temporary pays for no
    // extra copy here.
    void changeParameter(vlx::GroupId group, const vlx::NodeId& node, const vlx::ParameterId& parameterId,
                         vlx::DisplayDataVariant value) override {
        preset_.changeParameter(group, node, parameterId, std::move(value));
    }
    void setFxLoop1Bypass(bool bypassed) override { preset_.setFxLoop1Bypass(bypassed); }
    void setFxLoop2Bypass(bool bypassed) override { preset_.setFxLoop2Bypass(bypassed); }
    // Enabling is separate from bypassing. In the chain the signal chain adapter builds, an
    // enabled loop gets a block, and the bypass state only sets the switch on that block.
    void enableFxLoop1(bool enabled) override { preset_.enableFxLoop1(enabled); }
    void enableFxLoop2(bool enabled) override { preset_.enableFxLoop2(enabled); }
    void insertNode(vlx::GroupId group, const vlx::NodeId& position, const vlx::VelmarId& modelId) override {
        preset_.insertNode(group, position, modelId);
    }
    // Carries both a position node and a block index; neither is derived from the other here, so
    // the caller must supply both.
    void insertNodeAtBlockIndex(vlx::GroupId group, const vlx::NodeId& position, const vlx::VelmarId& modelId,
                                unsigned int blockIndex) override {
        preset_.insertNodeAtBlockIndex(group, position, modelId, blockIndex);
    }
    void replaceNode(vlx::GroupId group, const vlx::NodeId& node, const vlx::VelmarId& modelId) override {
        preset_.replaceNode(group, node, modelId);
    }
    void replaceNodeWithBlock(vlx::GroupId group, const vlx::NodeId& node, const vlx::VelmarId& modelId,
                              unsigned int blockIndex) override {
        preset_.replaceNodeWithBlock(group, node, modelId, blockIndex);
    }
    void removeNode(vlx::GroupId group, const vlx::NodeId& node) override { preset_.removeNode(group, node); }
    // The two groups have the same type, and so do the two nodes, so swapped arguments would still
    // compile. The order is source group, destination group, moved node, position.
    void moveNode(vlx::GroupId sourceGroup, vlx::GroupId destinationGroup, const vlx::NodeId& node,
                  const vlx::NodeId& position) override {
        preset_.moveNode(sourceGroup, destinationGroup, node, position);
    }
    // Returns nothing, so the caller cannot take the JSON from this call.
    void getNodeJson(vlx::GroupId group, const vlx::NodeId& node) override { preset_.getNodeJson(group, node); }
    // The node's JSON comes first here, ahead of the group and node that the other requests start
    // with.
    void undoReplaceNode(const std::string& nodeJson, vlx::GroupId group, const vlx::NodeId& node) override {
        preset_.undoReplaceNode(nodeJson, group, node);
    }
    void getCurrentSignalChain() override { preset_.getCurrentSignalChain(); }
    // Callers pass a bare number, and the method chosen decides which list it counts in. The
    // distinct index types start here, so a slot of one list cannot slip into another list's SDK
    // call.
    void loadFactoryPreset(unsigned int slot) override {
        preset_.loadFactoryPreset(vlx::FactoryPresetSlotIndex{slot});
    }
    void loadUserPreset(unsigned int slot) override { preset_.loadUserPreset(vlx::UserPresetSlotIndex{slot}); }
    void loadFavoritePreset(unsigned int slot) override {
        preset_.loadFavoritePreset(vlx::FavoritePresetSlotIndex{slot});
    }
    void loadCloudPreset(unsigned int slot) override { preset_.loadCloudPreset(vlx::CloudPresetSlotIndex{slot}); }
    // All three arguments are plain unsigned numbers, so only their order tells them apart. A call
    // with (0, 0, 7) becomes song slot 0, song preset slot 0 and user preset slot 7.
    void loadSongPreset(unsigned int songSlot, unsigned int songPresetSlot, unsigned int presetSlot) override {
        preset_.loadSongPreset(vlx::SongSlotIndex{songSlot}, vlx::SongPresetSlotIndex{songPresetSlot},
                               vlx::UserPresetSlotIndex{presetSlot});
    }
    // Runs from the outermost place to the innermost: setlist, song within the setlist, song,
    // preset within the song, user preset. The last one is wrapped as a user preset slot, as in
    // loadSongPreset.
    void loadSetlistSongPreset(unsigned int setlistSlot, unsigned int setlistSongSlot, unsigned int songSlot,
                               unsigned int songPresetSlot, unsigned int presetSlot) override {
        preset_.loadSetlistSongPreset(vlx::SetlistSlotIndex{setlistSlot}, vlx::SetlistSongSlotIndex{setlistSongSlot},
                                      vlx::SongSlotIndex{songSlot}, vlx::SongPresetSlotIndex{songPresetSlot},
                                      vlx::UserPresetSlotIndex{presetSlot});
    }
    // The preset text is handed on unparsed; no slot is involved.
    void loadCloudPresetDetached(const std::string& presetText) override {
        preset_.loadCloudPresetDetached(presetText);
    }

private:
    // Not owned. A reference cannot be reseated, so another core object needs a new
    // SdkPresetRequests.
    vlx::PresetInterface& preset_;
};

} // namespace

// Each call makes a new object that the caller owns. SdkAttachment::attachCore keeps it as long as
// the attachment it was made for and drops it on the next change.
std::unique_ptr<PresetRequests> makeSdkPresetRequests(vlx::PresetInterface& preset) {
    return std::make_unique<SdkPresetRequests>(preset);
}
