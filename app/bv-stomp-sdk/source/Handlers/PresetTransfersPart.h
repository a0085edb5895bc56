#pragma once

#include "source/Handlers/PresetHandlerShared.h"

class ExportPresetResponse;
class ImportPresetResponse;

namespace vlx {

class PresetInterface;

// Import and export: decompresses the device's answers to the export and import requests and
// hands the preset texts on as they are.
//
// Threading: worker thread only.
class PresetTransfersPart {
public:
    PresetTransfersPart(PresetInterface& presetInterface, DocumentBuffer& decompressionBuffer)
        : presetInterface_(presetInterface), decompressionBuffer_(decompressionBuffer) {}

    void handleExportPresetResponse(const ExportPresetResponse& message);
    void handleImportPresetResponse(const ImportPresetResponse& message);

private:
    PresetInterface& presetInterface_;
    DocumentBuffer& decompressionBuffer_;
};

} // namespace vlx
