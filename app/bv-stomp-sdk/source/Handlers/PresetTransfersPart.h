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
    PresetTransfersPart(PresetInterface& presetInterface, DocumentBuffer& documents)
        : presetInterface_(presetInterface), documents_(documents) {}

    void handleExportPresetResponse(const ExportPresetResponse& message);
    void handleImportPresetResponse(const ImportPresetResponse& message);

private:
    PresetInterface& presetInterface_;
    DocumentBuffer& documents_;
};

} // namespace vlx
