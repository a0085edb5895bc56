#pragma once

#include "source/Handlers/PresetHandlerShared.h"
#include "source/Shared/ModelRefs.h"

class CloudPresetAdded;
class CloudPresetRemoved;
class FavoriteAdded;
class FavoriteChanged;
class FavoriteListResponse;
class FavoriteMoved;
class FavoriteRemoved;
class NextEmptyPresetSlotResponse;
class PresetChanged;
class PresetErrorMessage;
class PresetListResponse;
class PresetLoaded;
class UserPresetMoved;

namespace vlx {

class PresetInterface;

// The preset lists and favourites: keeps the SDK's copy of the device's user, factory and
// cloud lists and of the favourites (in the data-sync record of ModelRefs) in step with the
// device's reports, and passes on the load, next-free-slot and error reports. A refused
// parameter change (error 3) also ends every pending parameter echo.
//
// Threading: worker thread only.
class PresetListsPart {
public:
    PresetListsPart(PresetInterface& presetInterface, ModelRefs modelRefs, PresetEchoes& echoes)
        : presetInterface_(presetInterface), modelRefs_(modelRefs), echoes_(echoes) {}

    void handlePresetListResponse(const PresetListResponse& message);
    void handlePresetChanged(const PresetChanged& message);
    void handleFavoriteListResponse(const FavoriteListResponse& message);
    void handleFavoriteAdded(const FavoriteAdded& message);
    void handleFavoriteChanged(const FavoriteChanged& message);
    void handleFavoriteRemoved(const FavoriteRemoved& message);
    void handleFavoriteMoved(const FavoriteMoved& message);
    void handleUserPresetMoved(const UserPresetMoved& message);
    void handleCloudPresetAdded(const CloudPresetAdded& message);
    void handleCloudPresetRemoved(const CloudPresetRemoved& message);
    void handlePresetLoaded(const PresetLoaded& message);
    void handleNextEmptyPresetSlotResponse(const NextEmptyPresetSlotResponse& message);
    void handlePresetErrorMessage(const PresetErrorMessage& message);

private:
    PresetInterface& presetInterface_;
    ModelRefs modelRefs_;
    PresetEchoes& echoes_;
};

} // namespace vlx
