#include "source/Handlers/PresetTransfersPart.h"

#include <optional>
#include <string>

#include "PresetMessage.pb.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Handlers/HandlerFrame.h"
#include "source/Interfaces/PresetInterface.h"

namespace vlx {

// Exported and imported preset texts are handed on exactly as they decompress: nothing here
// parses them, and the preset names inside are the device's, unchecked.

void PresetTransfersPart::handleExportPresetResponse(const ExportPresetResponse& message) {
    const std::optional<std::string> text = documents_.decompress(message.presetjson());
    if (!text) {
        VLX_LOG_ERROR("Failed to decompress exported preset json.");
        return;
    }
    const std::optional<PresetListType> list = wireEnum<PresetListType>(message.listenum());
    if (!list) {
        VLX_LOG_ERROR("Preset list type %u out of range; ExportPresetResponse dropped.", message.listenum());
        return;
    }
    presetInterface_.exportPresetResponse(*text, *list, message.presetslot());
}

void PresetTransfersPart::handleImportPresetResponse(const ImportPresetResponse& message) {
    const std::optional<std::string> text = documents_.decompress(message.presetjson());
    if (!text) {
        // The importing side waits for an answer: end its transfer with the import failure.
        VLX_LOG_ERROR("Failed to decompress imported preset json.");
        presetInterface_.importPresetFailed();
        return;
    }
    const std::optional<PresetListType> list = wireEnum<PresetListType>(message.listenum());
    if (!list) {
        // The import did not land anywhere the application can name: end its transfer as failed.
        VLX_LOG_ERROR("Preset list type %u out of range; ImportPresetResponse dropped.", message.listenum());
        presetInterface_.importPresetFailed();
        return;
    }
    presetInterface_.importPresetResponse(*text, *list, message.presetslot());
}

} // namespace vlx
