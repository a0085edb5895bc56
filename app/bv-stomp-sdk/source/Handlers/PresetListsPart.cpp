// The preset handler's part that keeps the SDK's copy of the device's
// preset lists and favourites, plus the load, next-free-slot and error reports.
//
// Slot numbers from the device index the lists directly: index 0 of every list is a
// placeholder. A slot the SDK's copy does not hold, and slot 0 wherever an entry would be
// moved, removed or overwritten, is refused with an Error record, so a device whose lists
// have drifted from ours can neither read past an end nor disturb the placeholder.

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "PresetMessage.pb.h"
#include "source/Handlers/HandlerFrame.h"
#include "source/Handlers/PresetListsPart.h"
#include "source/Interfaces/PresetInterface.h"
#include "dsp4-utility/VelmarLogger.h"

namespace vlx {
namespace {

constexpr const char* kUnexpectedListType = "Received unexpected PresetListType: %u";

// The device's preset error codes, in code order.
constexpr FailureSignalEntry<PresetInterface> kFailureSignals[] = {
    {1, &PresetInterface::addCloudPresetFailed},
    {2, &PresetInterface::addFavoritePresetFailed},
    {3, &PresetInterface::changeParameterFailed},
    {4, &PresetInterface::clearUserPresetFailed},
    {5, &PresetInterface::insertNodeFailed},
    {6, &PresetInterface::loadPresetFailed},
    {7, &PresetInterface::moveFavoritePresetFailed},
    {8, &PresetInterface::moveNodeFailed},
    {9, &PresetInterface::moveUserPresetFailed},
    {10, &PresetInterface::removeCloudPresetFailed},
    {11, &PresetInterface::removeFavoritePresetFailed},
    {12, &PresetInterface::removeNodeFailed},
    {13, &PresetInterface::renameCurrentPresetFailed},
    {14, &PresetInterface::replaceNodeFailed},
    {15, &PresetInterface::saveCurrentPresetFailed},
    {16, &PresetInterface::switchTemplateFailed},
    {17, &PresetInterface::presetError17},
    {18, &PresetInterface::presetError18},
    {19, &PresetInterface::presetError19},
    {20, &PresetInterface::presetError20},
    {21, &PresetInterface::presetError21},
    {22, &PresetInterface::addOnLoadMidiMsgAssignmentFailed},
    {23, &PresetInterface::removeOnLoadMidiMsgAssignmentFailed},
    {24, &PresetInterface::changeOnLoadMidiMsgAssignmentFailed},
    {25, &PresetInterface::importPresetFailed},
    {26, &PresetInterface::presetLimitReached},
    {27, &PresetInterface::presetError27},
    {28, &PresetInterface::presetError28},
};

// One of the three preset lists, chosen by the wire's list number.
struct PresetListRef {
    std::vector<PresetDisplayData>* entries;
    bool* received;
};

// The arrival flags are named after the lists as this handler keeps them (userListReceived,
// factoryListReceived, cloudListReceived; not userPresetsReceived and the like): the handler is
// their only writer and the data-sync check only reads them through isComplete.
std::optional<PresetListRef> presetList(PresetLists& lists, std::uint32_t listEnum) {
    switch (static_cast<PresetListType>(listEnum)) {
    case PresetListType::UserPresets:
        return PresetListRef{&lists.userPresets, &lists.userListReceived};
    case PresetListType::CloudPresets:
        return PresetListRef{&lists.cloudPresets, &lists.cloudListReceived};
    case PresetListType::FactoryPresets:
        return PresetListRef{&lists.factoryPresets, &lists.factoryListReceived};
    default:
        return std::nullopt;
    }
}

// A slot that names a real entry: not the placeholder, not past the end.
bool isDeviceSlot(std::size_t listSize, std::uint32_t slot) {
    return slot >= 1 && slot < listSize;
}

// Lists that have not arrived yet have no placeholder; give them one before the first entry
// goes in, so that entry does not become index 0.
void ensurePlaceholder(std::vector<PresetDisplayData>& list) {
    if (list.empty()) {
        list.emplace_back();
    }
}
void ensurePlaceholder(std::vector<std::uint32_t>& favorites) {
    if (favorites.empty()) {
        favorites.push_back(0);
    }
}

FavoriteSlot favoriteSlot(std::uint32_t favorite, std::uint32_t userSlot, const PresetDisplayData& entry) {
    return {favorite, userSlot, entry.displayName, entry.activeColor, entry.inactiveColor};
}

// Takes the entry at `oldSlot` out and puts it back at `newSlot`; the entries between shift
// one place towards the old one. Both slots are valid indexes.
template <typename Entry> void moveEntry(std::vector<Entry>& list, std::uint32_t oldSlot, std::uint32_t newSlot) {
    const auto from = list.begin() + oldSlot;
    const auto to = list.begin() + newSlot;
    if (oldSlot < newSlot) {
        std::rotate(from, from + 1, to + 1);
    } else if (newSlot < oldSlot) {
        std::rotate(to, from, from + 1);
    }
}

} // namespace

void PresetListsPart::handlePresetListResponse(const PresetListResponse& message) {
    const auto list = presetList(*modelRefs_.dataSyncStatus, message.listenum());
    if (!list) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, kUnexpectedListType, message.listenum());
        return;
    }
    std::vector<PresetDisplayData> entries(1); // the placeholder
    entries.reserve(static_cast<std::size_t>(message.record_size()) + 1);
    for (const PresetListRecord& record : message.record()) {
        entries.push_back({record.displayname(), record.activecolor(), record.inactivecolor()});
    }
    *list->entries = std::move(entries);
    *list->received = true;

    switch (static_cast<PresetListType>(message.listenum())) {
    case PresetListType::UserPresets:
        presetInterface_.userPresetListUpdate(*list->entries);
        break;
    case PresetListType::CloudPresets:
        presetInterface_.cloudPresetListUpdate(*list->entries);
        break;
    default:
        presetInterface_.factoryPresetListUpdate(*list->entries);
        break;
    }
}

void PresetListsPart::handlePresetChanged(const PresetChanged& message) {
    const auto list = presetList(*modelRefs_.dataSyncStatus, message.listenum());
    if (!list) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, kUnexpectedListType, message.listenum());
        return;
    }
    std::vector<PresetDisplayData>& entries = *list->entries;
    std::vector<PresetSlot> changes;
    for (const PresetChangedRecord& record : message.record()) {
        if (!isDeviceSlot(entries.size(), record.slot())) {
            VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to handle PresetChanged. List: %u, slot: %u",
                             message.listenum(), record.slot());
            continue;
        }
        entries[record.slot()] = {record.displayname(), record.activecolor(), record.inactivecolor()};
        changes.push_back({static_cast<PresetListType>(message.listenum()), record.slot(), record.displayname(),
                           record.activecolor(), record.inactivecolor()});
    }
    presetInterface_.presetListEntriesChanged(changes);
}

void PresetListsPart::handleFavoriteListResponse(const FavoriteListResponse& message) {
    PresetLists& lists = *modelRefs_.dataSyncStatus;
    std::vector<std::uint32_t> favorites(1, 0); // the placeholder
    favorites.reserve(static_cast<std::size_t>(message.record_size()) + 1);
    for (const FavoriteListRecord& record : message.record()) {
        favorites.push_back(record.presetslot());
    }
    lists.favorites = std::move(favorites);
    lists.favoritesReceived = true;
    presetInterface_.favoritePresetListUpdate(std::vector<unsigned int>(lists.favorites.begin(), lists.favorites.end()));
}

void PresetListsPart::handleFavoriteAdded(const FavoriteAdded& message) {
    PresetLists& lists = *modelRefs_.dataSyncStatus;
    if (!isDeviceSlot(lists.userPresets.size(), message.presetslot())) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to handle FavoriteAdded. Favorite slot: %u, User slot: %u",
                         message.favoriteslot(), message.presetslot());
        return;
    }
    const PresetDisplayData entry = lists.userPresets[message.presetslot()];
    // The device appends a new favourite; its favourite slot is reported but not used here.
    ensurePlaceholder(lists.favorites);
    lists.favorites.push_back(message.presetslot());
    presetInterface_.favoritePresetAdded(message.favoriteslot(), message.presetslot(), entry);
}

void PresetListsPart::handleFavoriteChanged(const FavoriteChanged& message) {
    PresetLists& lists = *modelRefs_.dataSyncStatus;
    std::vector<FavoriteSlot> changes;
    for (const FavoriteChangedRecord& record : message.record()) {
        // The first bad record ends the message; the records before it stay applied. The
        // favourite is re-pointed before its user entry is looked up, so a record whose user
        // slot is missing has already re-pointed it.
        const bool favoriteHeld = isDeviceSlot(lists.favorites.size(), record.favoriteslot());
        if (favoriteHeld) {
            lists.favorites[record.favoriteslot()] = record.presetslot();
        }
        if (!favoriteHeld || !isDeviceSlot(lists.userPresets.size(), record.presetslot())) {
            VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to handle FavoriteChanged. Favorite slot: %d, User slot: %d",
                             static_cast<int>(record.favoriteslot()), static_cast<int>(record.presetslot()));
            break;
        }
        changes.push_back(
            favoriteSlot(record.favoriteslot(), record.presetslot(), lists.userPresets[record.presetslot()]));
    }
    presetInterface_.favoriteListEntriesChanged(changes);
}

void PresetListsPart::handleFavoriteRemoved(const FavoriteRemoved& message) {
    std::vector<std::uint32_t>& favorites = modelRefs_.dataSyncStatus->favorites;
    if (isDeviceSlot(favorites.size(), message.favoriteslot())) {
        favorites.erase(favorites.begin() + message.favoriteslot());
    } else {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to handle FavoriteRemoved. Favorite slot: %u",
                         message.favoriteslot());
    }
    presetInterface_.favoritePresetRemoved(message.favoriteslot(), message.presetslot());
}

void PresetListsPart::handleFavoriteMoved(const FavoriteMoved& message) {
    PresetLists& lists = *modelRefs_.dataSyncStatus;
    const std::uint32_t oldSlot = message.oldslot();
    const std::uint32_t newSlot = message.newslot();
    if (!isDeviceSlot(lists.favorites.size(), oldSlot) || !isDeviceSlot(lists.favorites.size(), newSlot)) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to handle FavoriteMoved oldSlot %d, newSlot %d",
                         static_cast<int>(oldSlot), static_cast<int>(newSlot));
        presetInterface_.moveFavoritePresetFailed();
        return;
    }
    moveEntry(lists.favorites, oldSlot, newSlot);

    std::vector<FavoriteSlot> changes;
    for (std::uint32_t slot = std::min(oldSlot, newSlot); slot <= std::max(oldSlot, newSlot); ++slot) {
        const std::uint32_t userSlot = lists.favorites[slot];
        if (isDeviceSlot(lists.userPresets.size(), userSlot)) {
            changes.push_back(favoriteSlot(slot, userSlot, lists.userPresets[userSlot]));
        } else {
            // The favourite moved all the same; only its user preset's name is unknown here.
            VLX_LOG_ERROR_AT(kPresetHandlerSource,
                             "Favorite slot %u shows user slot %u, which the user list does not hold.", slot, userSlot);
            changes.push_back(favoriteSlot(slot, userSlot, PresetDisplayData{}));
        }
    }
    presetInterface_.favoritePresetMoved(oldSlot, newSlot);
    presetInterface_.favoriteListEntriesChanged(changes);
}

void PresetListsPart::handleUserPresetMoved(const UserPresetMoved& message) {
    std::vector<PresetDisplayData>& userPresets = modelRefs_.dataSyncStatus->userPresets;
    const std::uint32_t oldSlot = message.oldslot();
    const std::uint32_t newSlot = message.newslot();
    if (!isDeviceSlot(userPresets.size(), oldSlot) || !isDeviceSlot(userPresets.size(), newSlot)) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to handle UserPresetMoved oldSlot %d, newSlot %d",
                         static_cast<int>(oldSlot), static_cast<int>(newSlot));
        presetInterface_.moveUserPresetFailed();
        return;
    }
    // The user slots stored in the favourites are the device's to renumber, not ours.
    moveEntry(userPresets, oldSlot, newSlot);

    std::vector<PresetSlot> changes;
    for (std::uint32_t slot = std::min(oldSlot, newSlot); slot <= std::max(oldSlot, newSlot); ++slot) {
        const PresetDisplayData& entry = userPresets[slot];
        changes.push_back(
            {PresetListType::UserPresets, slot, entry.displayName, entry.activeColor, entry.inactiveColor});
    }
    presetInterface_.presetMoved(oldSlot, newSlot);
    presetInterface_.presetListEntriesChanged(changes);
}

void PresetListsPart::handleCloudPresetAdded(const CloudPresetAdded& message) {
    const PresetDisplayData entry{message.displayname(), message.activecolor(), message.inactivecolor()};
    std::vector<PresetDisplayData>& cloudPresets = modelRefs_.dataSyncStatus->cloudPresets;
    try {
        // The newest cloud preset is slot 1; the earlier ones move down one slot.
        ensurePlaceholder(cloudPresets);
        cloudPresets.insert(cloudPresets.begin() + 1, entry);
    } catch (const std::bad_alloc&) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to handle CloudPresetAdded %s", message.displayname().c_str());
    }
    presetInterface_.cloudPresetAdded(entry);
}

void PresetListsPart::handleCloudPresetRemoved(const CloudPresetRemoved& message) {
    std::vector<PresetDisplayData>& cloudPresets = modelRefs_.dataSyncStatus->cloudPresets;
    if (isDeviceSlot(cloudPresets.size(), message.cloudslot())) {
        cloudPresets.erase(cloudPresets.begin() + message.cloudslot());
    } else {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to handle CloudPresetRemoved slot %d",
                         static_cast<int>(message.cloudslot()));
    }
    presetInterface_.cloudPresetRemoved(message.cloudslot());
}

void PresetListsPart::handlePresetLoaded(const PresetLoaded& message) {
    // The load location as the device reports it: a tab above Setlists is passed on unchanged.
    presetInterface_.presetLoaded(static_cast<TabType>(message.tabenum()), message.setlistslot(),
                                  message.setlistsongslot(), message.songslot(), message.songpresetslot(),
                                  message.presetslot(), message.sync());
}

void PresetListsPart::handleNextEmptyPresetSlotResponse(const NextEmptyPresetSlotResponse& message) {
    presetInterface_.nextEmptyPresetSlotReceived(message.presetslot());
}

void PresetListsPart::handlePresetErrorMessage(const PresetErrorMessage& message) {
    if (message.error() == 3) {
        // The device refused a parameter change: no echo will come for any pending change.
        echoes_.parameterChanges.clear();
    }
    emitFailureSignal(presetInterface_, message.error(), kFailureSignals);
}

} // namespace vlx
