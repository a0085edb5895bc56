#pragma once

#include "source/Handlers/PresetHandlerShared.h"

class AllBlockPresetsResponse;
class BlockPresetUpdated;
class OnLoadDefaultChanged;

namespace vlx {

class PresetInterface;

// The block presets: reads the device's compressed map of every model's block presets and its
// one-model updates, and passes them on; it keeps no copy of its own.
//
// Threading: worker thread only.
class BlockPresetsPart {
public:
    BlockPresetsPart(PresetInterface& presetInterface, DocumentBuffer& decompressionBuffer)
        : presetInterface_(presetInterface), decompressionBuffer_(decompressionBuffer) {}

    void handleAllBlockPresetsResponse(const AllBlockPresetsResponse& message);
    void handleBlockPresetUpdated(const BlockPresetUpdated& message);
    void handleOnLoadDefaultChanged(const OnLoadDefaultChanged& message);

private:
    PresetInterface& presetInterface_;
    DocumentBuffer& decompressionBuffer_;
};

} // namespace vlx
