#include "source/Handlers/PresetHandler.h"

#include "PresetMessage.pb.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Builders/DebugString.h"
#include "source/Models/CurrentPresetModel.h"

namespace vlx {

void PresetHandler::handleMessage(const PresetMessage& message) {
    VelmarLogger::log("PresetHandler", "Received %s", truncatedDebugString(message, 150).c_str());
    switch (message.type_case()) {
    case PresetMessage::kPresetListResponse:
        handlePresetListResponse(message.presetlistresponse());
        break;
    case PresetMessage::kFavoriteListResponse:
        handleFavoriteListResponse(message.favoritelistresponse());
        break;
    case PresetMessage::kCurrentPresetInfoChanged:
        modelRefs_.currentPresetModel->presetInfoReceived = true;
        break;
    case PresetMessage::kCurrentPresetDataChanged:
        modelRefs_.currentPresetModel->presetDataReceived = true;
        break;
    default:
        break;
    }
}

void PresetHandler::handlePresetListResponse(const PresetListResponse& response) {
    PresetLists& lists = *modelRefs_.dataSyncStatus;
    std::vector<PresetDisplayData>* list = nullptr;
    bool* received = nullptr;
    switch (static_cast<PresetListType>(response.listenum())) {
    case PresetListType::UserPresets:
        list = &lists.userPresets;
        received = &lists.userListReceived;
        break;
    case PresetListType::FactoryPresets:
        list = &lists.factoryPresets;
        received = &lists.factoryListReceived;
        break;
    case PresetListType::CloudPresets:
        list = &lists.cloudPresets;
        received = &lists.cloudListReceived;
        break;
    default:
        VLX_LOG_ERROR("Received preset list response for an unsupported list type: %u", response.listenum());
        return;
    }
    // Index 0 is the placeholder, so slot numbers index the list directly.
    std::vector<PresetDisplayData> entries(1);
    entries.reserve(static_cast<std::size_t>(response.record_size()) + 1);
    for (const auto& record : response.record()) {
        entries.push_back({record.displayname(), record.activecolor(), record.inactivecolor()});
    }
    *list = std::move(entries);
    *received = true;
}

void PresetHandler::handleFavoriteListResponse(const FavoriteListResponse& response) {
    PresetLists& lists = *modelRefs_.dataSyncStatus;
    std::vector<std::uint32_t> favorites(1, 0);
    for (const auto& record : response.record()) {
        favorites.push_back(record.presetslot());
    }
    lists.favorites = std::move(favorites);
    lists.favoritesReceived = true;
}

void PresetHandler::handlePresetChanged(const PresetChanged&) {}
void PresetHandler::handleFavoriteAdded(const FavoriteAdded&) {}
void PresetHandler::handleFavoriteChanged(const FavoriteChanged&) {}
void PresetHandler::handleFavoriteRemoved(const FavoriteRemoved&) {}
void PresetHandler::handleFavoriteMoved(const FavoriteMoved&) {}
void PresetHandler::handleUserPresetMoved(const UserPresetMoved&) {}
void PresetHandler::handleCloudPresetAdded(const CloudPresetAdded&) {}
void PresetHandler::handleCloudPresetRemoved(const CloudPresetRemoved&) {}
void PresetHandler::handlePresetLoaded(const PresetLoaded&) {}
void PresetHandler::handleNextEmptyPresetSlotResponse(const NextEmptyPresetSlotResponse&) {}
void PresetHandler::handlePresetErrorMessage(const PresetErrorMessage&) {}

} // namespace vlx
