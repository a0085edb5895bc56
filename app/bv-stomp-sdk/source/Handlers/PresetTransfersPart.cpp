#include "source/Handlers/PresetTransfersPart.h"

#include <optional>
#include <string>

#include "PresetMessage.pb.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Interfaces/PresetInterface.h"

namespace vlx {

// Exported and imported preset texts are handed on exactly as they decompress: nothing here
// parses them, and the preset names inside are the device's, unchecked. The list and the slot
// of an answer are passed on as the device sends them.

void PresetTransfersPart::handleExportPresetResponse(const ExportPresetResponse& message) {
    const std::optional<std::string> text = decompressionBuffer_.decompress(message.presetjson());
    if (!text) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to decompress exported preset json.");
        return;
    }
    presetInterface_.exportPresetResponse(*text, static_cast<PresetListType>(message.listenum()),
                                          message.presetslot());
}

void PresetTransfersPart::handleImportPresetResponse(const ImportPresetResponse& message) {
    const std::optional<std::string> text = decompressionBuffer_.decompress(message.presetjson());
    if (!text) {
        // The importing side waits for an answer: end its transfer with the import failure.
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to decompress imported preset json.");
        presetInterface_.importPresetFailed();
        return;
    }
    presetInterface_.importPresetResponse(*text, static_cast<PresetListType>(message.listenum()),
                                          message.presetslot());
}

} // namespace vlx
