#pragma once

class CddAcdTranslator;

namespace vlx {

// The SDK's picture of the preset loaded on the device. Owned by the core object and handed
// to the handlers through ModelRefs.
//
// This form carries what the start-up data synchronisation waits for: whether the current
// preset's information and its data have arrived. The preset handler writes the fields and
// the worker's data-sync check reads them, both on the worker thread.
class CurrentPresetModel {
public:
    explicit CurrentPresetModel(CddAcdTranslator& translator) : translator_(&translator) {}

    CurrentPresetModel(const CurrentPresetModel&) = delete;
    CurrentPresetModel& operator=(const CurrentPresetModel&) = delete;

    bool presetInfoReceived = false;
    bool presetDataReceived = false;
    // This client's own originator id, compared with the originator id of device events.
    int clientId = 1;
    // The global tap tempo: the last tempo the settings handler reported. Worker thread only.
    float tempoBpm = 120.0f;

    bool isReady() const { return presetInfoReceived && presetDataReceived; }

private:
    [[maybe_unused]] CddAcdTranslator* translator_;
};

} // namespace vlx
