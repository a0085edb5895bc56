#pragma once

#include "source/Shared/ModelRefs.h"

class CddAcdTranslator;
class FavoriteListResponse;
class PresetListResponse;
class PresetMessage;

namespace vlx {

class PresetInterface;
class ServerComm;

// The worker-side half of the preset area.
//
// This form takes what the start-up data synchronisation waits for: the preset lists and the
// favourites (stored in PresetLists with their arrival flags) and the arrival of the current
// preset's information and data (marked in the current-preset model). Worker thread only.
class PresetHandler {
public:
    PresetHandler(ServerComm& serverComm, CddAcdTranslator& translator, PresetInterface& presetInterface,
                  ModelRefs modelRefs);

    PresetHandler(const PresetHandler&) = delete;
    PresetHandler& operator=(const PresetHandler&) = delete;

    // Called by the router; the router keeps the envelope and frees it afterwards.
    void handleMessage(const PresetMessage& message);

private:
    void handlePresetListResponse(const PresetListResponse& response);
    void handleFavoriteListResponse(const FavoriteListResponse& response);

    [[maybe_unused]] ServerComm& serverComm_;
    [[maybe_unused]] CddAcdTranslator& translator_;
    [[maybe_unused]] PresetInterface& presetInterface_;
    ModelRefs modelRefs_;
};

} // namespace vlx
