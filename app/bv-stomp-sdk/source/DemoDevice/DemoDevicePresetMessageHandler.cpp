/*
 * Turns preset requests into store operations and answers. handle() looks the message kind up in a
 * static table and calls the matching step, which reads what it needs, gives up without an answer
 * at the first failure, writes its changes and only then sends. Steps that make several writes
 * hold a Transaction and send after commit(), so the application is not told of an edit that was
 * not kept. The current preset record in the store links the steps: load and save set it, rename
 * marks it dirty, and placeOf() turns it into the tab and slot reported to the SDK.
 */
#include "source/DemoDevice/DemoDevicePresetMessageHandler.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "VelmarMessageBVS.pb.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Builders/DebugString.h"
#include "source/Builders/PresetBuilders.h"
#include "source/DemoDevice/DemoDeviceStorageRequests.h"
#include "source/DemoDevice/DemoPresetDocument.h"
#include "source/DemoDevice/DemoProductProfile.h"

namespace vlx {
namespace {

constexpr const char* kTag = "DemoDevicePresetMessageHandler";
constexpr unsigned int kLogTextLength = 150;

// Preset list and browser tab numbers of the protocol.
constexpr std::uint32_t kUserPresets = 1;
constexpr std::uint32_t kFavoritePresets = 2;
constexpr std::uint32_t kCloudPresets = 3;
constexpr std::uint32_t kFactoryPresets = 4;

constexpr const char* kEmptyName = "Empty";

// Slots travel as unsigned numbers and are stored as signed ones; a number the store cannot
// hold names no slot.
std::optional<std::int32_t> storedSlot(std::uint32_t slot) {
    // The largest slot that passes is 2147483647; 2147483648 yields nullopt, where a plain cast
    // could have produced a negative slot.
    if (slot > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(slot);
}

PresetListEntry listEntry(const DemoPresetEntry& entry) {
    PresetListEntry out;
    out.slot = static_cast<std::uint32_t>(entry.slot);
    out.displayName = entry.displayName;
    out.activeColor = entry.activeColor;
    out.inactiveColor = entry.inactiveColor;
    return out;
}

FavoriteListEntry favoriteEntry(const DemoFavoriteEntry& entry) {
    FavoriteListEntry out;
    out.favoriteSlot = static_cast<std::uint32_t>(entry.slot);
    out.presetSlot = static_cast<std::uint32_t>(entry.presetSlot);
    return out;
}

// Both ends count and their order does not matter: between(3, 5, 2) and between(5, 5, 2) are both
// true, so one test serves moves up and down.
bool between(std::int32_t value, std::int32_t a, std::int32_t b) {
    return value >= std::min(a, b) && value <= std::max(a, b);
}

} // namespace

struct DemoDevicePresetMessageHandler::Route {
    int kind;
    Step step; // null: ignored without an answer
};

const DemoDevicePresetMessageHandler::Route* DemoDevicePresetMessageHandler::findRoute(int kind) {
    using Self = DemoDevicePresetMessageHandler;
    // The size must match the number of rows. A spare row would be {0, nullptr}, and 0 is what
    // type_case() returns for a message with nothing set, so such a message would be ignored
    // instead of logged as unexpected. Too small a size does not compile.
    static const std::array<Route, 17> routes{{
        {PresetMessage::kCurrentPresetInfoRequest, &Self::currentPresetInfo},
        {PresetMessage::kCurrentPresetDataRequest, &Self::currentPresetData},
        {PresetMessage::kPresetListRequest, &Self::presetList},
        {PresetMessage::kFavoriteListRequest, &Self::favoriteList},
        {PresetMessage::kPresetDataRequest, nullptr},
        {PresetMessage::kLoadPreset, &Self::load},
        {PresetMessage::kChangeParameter, nullptr},
        {PresetMessage::kRenameCurrentPreset, &Self::rename},
        {PresetMessage::kSaveCurrentPreset, &Self::save},
        {PresetMessage::kClearUserPreset, &Self::clear},
        {PresetMessage::kMoveUserPreset, &Self::moveUserPreset},
        {PresetMessage::kAddCloudPreset, nullptr},
        {PresetMessage::kRemoveCloudPreset, nullptr},
        {PresetMessage::kAddFavorite, &Self::addFavorite},
        {PresetMessage::kMoveFavorite, &Self::moveFavorite},
        {PresetMessage::kRemoveFavorite, &Self::removeFavorite},
        {PresetMessage::kProductProfileRequest, &Self::productProfile},
    }};
    const auto found =
        std::find_if(routes.begin(), routes.end(), [kind](const Route& route) { return route.kind == kind; });
    // The pointer leads into the static table, so it stays valid after the call. Null means the
    // kind is unknown, unlike a row whose step is null.
    return found != routes.end() ? &*found : nullptr;
}

DemoDevicePresetMessageHandler::DemoDevicePresetMessageHandler(MessageManager<VelmarMessageBVS>& messageManager,
                                                               DemoDeviceStorage& storage)
    : messageManager_(messageManager), storage_(storage) {}

void DemoDevicePresetMessageHandler::handle(const PresetMessage& message) {
    logReceivedText(kTag, message, kLogTextLength);
    const Route* route = findRoute(message.type_case());
    if (route == nullptr) {
        VLX_LOG_ERROR("Received unexpected message type while waiting for control message. Type: %u",
                      static_cast<unsigned int>(message.type_case()));
        return;
    }
    // Known kinds without a step end here with no error, which keeps the error above for kinds the
    // table does not list.
    if (route->step != nullptr) {
        (this->*route->step)(message);
    }
}

// ---- Answers ----------------------------------------------------------------------------

void DemoDevicePresetMessageHandler::currentPresetInfo(const PresetMessage&) {
    const std::optional<DemoCurrentPreset> current = readCurrentPreset();
    if (!current) {
        return;
    }
    // The place is worked out before anything goes out, because it can need a store read of its
    // own: either both messages are sent or neither is attempted.
    const std::optional<Place> place = placeOf(*current);
    if (!place) {
        return;
    }
    sendCurrentPresetInfo(*current);
    sendPresetLoaded(*place);
}

void DemoDevicePresetMessageHandler::currentPresetData(const PresetMessage&) {
    const std::string& document = demoPresetJsonCompressed();
    if (document.empty()) {
        VLX_LOG_ERROR("No preset data to send.");
        return;
    }
    send(buildCurrentPresetDataChanged(document, false));
}

// Answered like the real device does: without a product profile the application's model
// library would offer no model to insert while the simulated device is connected.
void DemoDevicePresetMessageHandler::productProfile(const PresetMessage&) {
    send(buildProductProfileResponse(demoProductProfileJson()));
}

void DemoDevicePresetMessageHandler::presetList(const PresetMessage& message) {
    // The demo keeps one list: the cloud and factory lists show the user presets as well.
    const std::uint32_t listType = message.presetlistrequest().listenum();
    // List 2, the favourites, is refused here; it has its own request, answered by favoriteList().
    if (listType != kUserPresets && listType != kCloudPresets && listType != kFactoryPresets) {
        VLX_LOG_ERROR("Received invalid list type.");
        return;
    }
    const std::optional<std::vector<DemoPresetEntry>> presets = storage_.execute(UserPresetsRequest());
    if (!presets) {
        return;
    }
    std::vector<PresetListEntry> entries;
    entries.reserve(presets->size());
    for (const DemoPresetEntry& preset : *presets) {
        entries.push_back(listEntry(preset));
    }
    send(buildPresetListResponse(listType, entries));
}

void DemoDevicePresetMessageHandler::favoriteList(const PresetMessage&) {
    const std::optional<std::vector<DemoFavoriteEntry>> favorites = storage_.execute(FavoritePresetsRequest());
    if (!favorites) {
        return;
    }
    std::vector<FavoriteListEntry> entries;
    entries.reserve(favorites->size());
    for (const DemoFavoriteEntry& favorite : *favorites) {
        entries.push_back(favoriteEntry(favorite));
    }
    send(buildFavoriteListResponse(entries));
}

void DemoDevicePresetMessageHandler::load(const PresetMessage& message) {
    const LoadPreset& request = message.loadpreset();
    // Repeats the request's own address fields, so a load from the favourites tab is confirmed
    // with the favourite slot and not with the user slot found below. It is a lambda because
    // several paths return without sending it.
    const auto echo = [&request] {
        return buildPresetLoaded(request.tabenum(), request.setlistslot(), request.setlistsongslot(),
                                 request.songslot(), request.songpresetslot(), request.presetslot(), true);
    };
    const std::uint32_t tab = request.tabenum();
    if (tab != kUserPresets && tab != kFavoritePresets) {
        // Songs, setlists, cloud and factory presets have no store here: the echo alone.
        send(echo());
        return;
    }

    // The favourites tab names a favourite slot; the preset is the one it points to.
    std::uint32_t userSlot = request.presetslot();
    if (tab == kFavoritePresets) {
        const std::optional<std::vector<DemoFavoriteEntry>> favorites = storage_.execute(FavoritePresetsRequest());
        if (!favorites) {
            return;
        }
        const auto favorite =
            std::find_if(favorites->begin(), favorites->end(), [&request](const DemoFavoriteEntry& entry) {
                return static_cast<std::uint32_t>(entry.slot) == request.presetslot();
            });
        if (favorite == favorites->end()) {
            VLX_LOG_ERROR("No favourite in slot %u.", request.presetslot());
            return;
        }
        // With favourite slot 2 pointing to user slot 7, a request for tab 2, slot 2 gives
        // userSlot 7, while the echo still says slot 2.
        userSlot = static_cast<std::uint32_t>(favorite->presetSlot);
    }
    const std::optional<DemoPresetEntry> entry = readUserPreset(userSlot);
    if (!entry) {
        return;
    }
    const std::string& document = demoPresetJsonCompressed();
    // Checked before the store is written, so a load without a document leaves the current preset
    // as it was.
    if (document.empty()) {
        VLX_LOG_ERROR("No preset data to send.");
        return;
    }
    // A single write needs no transaction. The tab is stored with the preset so that placeOf() can
    // later report a favourite slot for a preset loaded from tab 2; the dirty flag starts out
    // false.
    if (!storage_.execute(StoreCurrentPresetRequest(entry->id, entry->displayName, false, static_cast<int>(tab)))) {
        return;
    }
    send(echo());
    send(buildCurrentPresetInfoChanged(entry->displayName, false, entry->isFavorite));
    send(buildCurrentPresetDataChanged(document, false));
}

void DemoDevicePresetMessageHandler::rename(const PresetMessage& message) {
    const std::string& name = message.renamecurrentpreset().displayname();
    const std::optional<DemoCurrentPreset> current = readCurrentPreset();
    // Compared with the working name, not with the stored preset's, so repeating the same rename
    // writes and sends nothing.
    if (!current || name == current->name) {
        return;
    }
    // The stored preset keeps its name until it is saved.
    if (!storage_.execute(StoreCurrentPresetRequest(current->preset.id, name, true, current->tabType))) {
        return;
    }
    send(buildCurrentPresetInfoChanged(name, true, current->preset.isFavorite));
}

// Works out three facts first (other slot, new name, dirty) and derives the writes and messages
// from them. Example: the current preset "A" with unsaved changes is saved onto slot 5, which
// holds the favourite "B". The favourite is removed, slot 5 takes the name "A", and the current
// preset record points there with the dirty flag cleared. After the commit the SDK gets the
// favourite removal, the new place, the changed list entry and the current preset info, in that
// order.
void DemoDevicePresetMessageHandler::save(const PresetMessage& message) {
    const std::uint32_t slot = message.savecurrentpreset().userslot();
    // A return before commit() gives up the whole edit, including writes that have already
    // succeeded.
    DemoDeviceStorage::Transaction transaction(storage_);
    if (!transaction.isOpen()) {
        return;
    }
    const std::optional<DemoCurrentPreset> current = readCurrentPreset();
    std::optional<DemoPresetEntry> target = readUserPreset(slot);
    if (!current || !target) {
        return;
    }
    const bool toOtherSlot = target->id != current->preset.id;
    // current->name is the working name, which a rename may have changed; the target's displayName
    // is what the store holds for the slot.
    const bool nameChanges = target->displayName != current->name;
    if (!toOtherSlot && !nameChanges && !current->isDirty) {
        return; // the unchanged current preset onto its own slot
    }

    std::optional<std::int32_t> removedFavorite;
    if (toOtherSlot) {
        // The saved preset replaces the target, which stops being a favourite.
        if (target->isFavorite) {
            // Read before the removal below, since afterwards the preset has no favourite slot
            // left to report.
            removedFavorite = readFavoriteSlot(target->slot);
            if (!removedFavorite || !storage_.execute(RemoveFavoriteRequest(target->slot)) ||
                !storage_.execute(ValidateFavoriteSlotsRequest())) {
                return;
            }
            target->isFavorite = false;
        }
        // The target keeps its own id, slot and colours; these two fields come from the preset
        // being saved.
        target->createdAt = current->preset.createdAt;
        target->isEmpty = current->preset.isEmpty;
    }
    std::optional<DemoFavoriteEntry> changedFavorite;
    if (nameChanges) {
        target->displayName = current->name;
        // True only for a save onto the preset's own slot, because the branch above has cleared
        // the flag for another slot. The favourite is then announced as changed along with the
        // preset.
        if (target->isFavorite) {
            const std::optional<std::optional<DemoFavoriteEntry>> favorite =
                storage_.execute(GetFavoritePresetsRequest(target->id));
            // The outer optional is empty when the statement failed, the inner one when no
            // favourite was found; either way the save is dropped.
            if (!favorite || !*favorite) {
                return;
            }
            changedFavorite = **favorite;
        }
    }
    // When only the dirty flag is set, the preset row has nothing new to take, as the preset data
    // is the built-in document. Then just the current preset record below is written.
    if ((toOtherSlot || nameChanges) && !storage_.execute(UpdateUserPresetRequest(*target))) {
        return;
    }
    const bool storeCurrent = current->isDirty || toOtherSlot;
    if (storeCurrent &&
        !storage_.execute(StoreCurrentPresetRequest(target->id, target->displayName, false, kUserPresets))) {
        return;
    }
    if (!transaction.commit()) {
        return;
    }

    if (removedFavorite) {
        send(buildFavoriteRemoved(static_cast<std::uint32_t>(*removedFavorite), slot));
    }
    if (toOtherSlot) {
        sendPresetLoaded({kUserPresets, slot});
    }
    if (nameChanges) {
        send(buildPresetChanged(kUserPresets, {listEntry(*target)}));
        if (changedFavorite) {
            send(buildFavoriteChanged({favoriteEntry(*changedFavorite)}));
        }
    }
    if (storeCurrent) {
        send(buildCurrentPresetInfoChanged(target->displayName, false, target->isFavorite));
    }
}

void DemoDevicePresetMessageHandler::clear(const PresetMessage& message) {
    const std::uint32_t slot = message.clearuserpreset().userslot();
    DemoDeviceStorage::Transaction transaction(storage_);
    if (!transaction.isOpen()) {
        return;
    }
    std::optional<DemoPresetEntry> entry = readUserPreset(slot);
    const std::optional<DemoCurrentPreset> current = entry ? readCurrentPreset() : std::nullopt;
    if (!entry || !current) {
        return;
    }
    const bool wasFavorite = entry->isFavorite;
    std::optional<std::int32_t> favoriteSlot;
    if (wasFavorite) {
        // Has to be known before RemoveFavoriteRequest runs, as the removal message at the end
        // carries it.
        favoriteSlot = readFavoriteSlot(entry->slot);
        if (!favoriteSlot) {
            return;
        }
    }
    // The entry is overwritten, not deleted, so its slot still holds a preset for later loads,
    // saves and moves, which all need one there.
    entry->displayName = kEmptyName;
    entry->isFavorite = false;
    entry->isEmpty = true;
    if (!storage_.execute(UpdateUserPresetRequest(*entry))) {
        return;
    }
    if (wasFavorite &&
        (!storage_.execute(RemoveFavoriteRequest(entry->slot)) || !storage_.execute(ValidateFavoriteSlotsRequest()))) {
        return;
    }
    // Only clearing the current preset's own slot turns the current preset into "Empty"; its
    // unsaved changes go with it. Clearing another slot leaves the current preset as it is: an
    // "Empty" info for it would show the loaded preset under a name and flags it does not have.
    const bool isCurrent = entry->id == current->preset.id;
    // The tab type stays as it was. If the cleared preset had been loaded as a favourite,
    // placeOf() falls back to its user slot.
    if (isCurrent &&
        !storage_.execute(StoreCurrentPresetRequest(current->preset.id, kEmptyName, false, current->tabType))) {
        return;
    }
    if (!transaction.commit()) {
        return;
    }

    send(buildPresetChanged(kUserPresets, {listEntry(*entry)}));
    if (isCurrent) {
        send(buildCurrentPresetInfoChanged(kEmptyName, false, false));
    }
    if (wasFavorite) {
        send(buildFavoriteRemoved(static_cast<std::uint32_t>(*favoriteSlot), slot));
    }
}

void DemoDevicePresetMessageHandler::moveUserPreset(const PresetMessage& message) {
    const std::uint32_t from = message.moveuserpreset().oldslot();
    const std::uint32_t to = message.moveuserpreset().newslot();
    if (from == to) {
        return;
    }
    DemoDeviceStorage::Transaction transaction(storage_);
    if (!transaction.isOpen()) {
        return;
    }
    const std::optional<DemoCurrentPreset> current = readCurrentPreset();
    std::optional<DemoPresetEntry> moved = current ? readUserPreset(from) : std::nullopt;
    // The destination must hold a preset too, so that the slots stay a gapless range.
    if (!moved || !readUserPreset(to)) {
        return;
    }
    // Kept aside because moved->slot is overwritten just below, while the range move needs both
    // ends.
    const std::int32_t fromSlot = moved->slot;
    const std::int32_t toSlot = static_cast<std::int32_t>(to);
    moved->slot = toSlot;
    if (!storage_.execute(MoveUserPresetsRequest(fromSlot, toSlot)) ||
        !storage_.execute(UpdateUserPresetRequest(*moved))) {
        return;
    }
    std::optional<DemoCurrentPreset> movedCurrent;
    // current still holds the slot from before the move. Moving 2 to 5 touches a current preset in
    // slots 2 to 5, so it is read again to get its new slot; one in slot 6 keeps its place and no
    // new place is sent for it.
    if (between(current->preset.slot, fromSlot, toSlot)) {
        movedCurrent = readCurrentPreset();
        if (!movedCurrent) {
            return;
        }
    }
    commitAndAnnounce(transaction, movedCurrent ? &*movedCurrent : nullptr, buildUserPresetMoved(from, to));
}

void DemoDevicePresetMessageHandler::addFavorite(const PresetMessage& message) {
    const std::uint32_t slot = message.addfavorite().presetslot();
    DemoDeviceStorage::Transaction transaction(storage_);
    if (!transaction.isOpen()) {
        return;
    }
    const std::optional<DemoPresetEntry> entry = readUserPreset(slot);
    if (!entry) {
        return;
    }
    if (entry->isFavorite) {
        VLX_LOG_ERROR("User preset %u already is a favourite.", slot);
        return;
    }
    if (!storage_.execute(AddFavoriteRequest(entry->slot))) {
        return;
    }
    // Read after the insert, because the slot does not exist before it. A value below 1 means the
    // preset still counts as no favourite, and the edit is dropped.
    const std::optional<std::int32_t> favoriteSlot = readFavoriteSlot(entry->slot);
    // Also read after the insert, so that the favourite flag sent below is the updated one when
    // the added preset is the current one.
    const std::optional<DemoCurrentPreset> current = readCurrentPreset();
    if (!favoriteSlot || *favoriteSlot < 1 || !current) {
        return;
    }
    // Only the current preset's own favourite flag makes it worth announcing again; a location
    // naming the added slot would tell the application that preset had been loaded.
    if (commitAndAnnounce(transaction, current->preset.id == entry->id ? &*current : nullptr,
                          buildFavoriteAdded(static_cast<std::uint32_t>(*favoriteSlot), slot))) {
        sendCurrentPresetInfo(*current);
    }
}

void DemoDevicePresetMessageHandler::moveFavorite(const PresetMessage& message) {
    const std::uint32_t from = message.movefavorite().oldslot();
    const std::uint32_t to = message.movefavorite().newslot();
    if (from == to) {
        return;
    }
    DemoDeviceStorage::Transaction transaction(storage_);
    if (!transaction.isOpen()) {
        return;
    }
    const std::optional<std::int32_t> count = readFavoriteCount();
    if (!count) {
        return;
    }
    // Treats the favourites as filling slots 1 to count without gaps: with 3 favourites, 1 and 3
    // pass while 0 and 4 are refused. Passing this test also keeps the casts to int32 below in
    // range.
    const auto holdsFavorite = [&count](std::uint32_t slot) {
        return slot >= 1 && slot <= static_cast<std::uint32_t>(*count);
    };
    if (!holdsFavorite(from) || !holdsFavorite(to)) {
        VLX_LOG_ERROR("Cannot move favourite %u to %u: there are %d favourites.", from, to, *count);
        return;
    }
    const std::int32_t fromSlot = static_cast<std::int32_t>(from);
    const std::int32_t toSlot = static_cast<std::int32_t>(to);
    const std::optional<DemoCurrentPreset> current = readCurrentPreset();
    if (!current) {
        return;
    }
    // A preset loaded from the favourites tab is announced at its new favourite slot.
    bool currentMoved = false;
    if (current->tabType == static_cast<std::int32_t>(kFavoritePresets) && current->preset.isFavorite) {
        // This is the slot before the move. Moving favourite 1 to 3 touches a current preset at 2,
        // so its place is announced, while one at 4 is left out.
        const std::optional<std::int32_t> currentFavorite = readFavoriteSlot(current->preset.slot);
        if (!currentFavorite) {
            return;
        }
        currentMoved = between(*currentFavorite, fromSlot, toSlot);
    }
    if (!storage_.execute(MoveFavoritePresetsRequest(fromSlot, toSlot))) {
        return;
    }
    // current was read before the move, but placeOf() takes only its tab and user slot from it and
    // reads the favourite slot afresh, so the announced place is the new one.
    commitAndAnnounce(transaction, currentMoved ? &*current : nullptr, buildFavoriteMoved(from, to));
}

void DemoDevicePresetMessageHandler::removeFavorite(const PresetMessage& message) {
    const std::uint32_t slot = message.removefavorite().presetslot();
    DemoDeviceStorage::Transaction transaction(storage_);
    if (!transaction.isOpen()) {
        return;
    }
    const std::optional<DemoPresetEntry> entry = readUserPreset(slot);
    if (!entry) {
        return;
    }
    // A preset that is no favourite is answered all the same, with no favourite slot (-1, all
    // bits set on the wire): the store changes nothing, and the SDK reports the removal so the
    // application drops any favourite it still shows for that user slot.
    const std::optional<std::int32_t> favoriteSlot = readFavoriteSlot(entry->slot);
    if (!favoriteSlot) {
        return;
    }
    // For a preset that is no favourite the condition is false at once and nothing is removed. For
    // a favourite, a slot below 1 contradicts its flag, so the request is dropped like a failed
    // write.
    if (entry->isFavorite && (*favoriteSlot < 1 || !storage_.execute(RemoveFavoriteRequest(entry->slot)) ||
                              !storage_.execute(ValidateFavoriteSlotsRequest()))) {
        return;
    }
    const std::optional<DemoCurrentPreset> current = readCurrentPreset();
    if (!current) {
        return;
    }
    if (commitAndAnnounce(transaction, current->preset.id == entry->id ? &*current : nullptr,
                          buildFavoriteRemoved(static_cast<std::uint32_t>(*favoriteSlot), slot))) {
        sendCurrentPresetInfo(*current);
    }
}

bool DemoDevicePresetMessageHandler::commitAndAnnounce(DemoDeviceStorage::Transaction& transaction,
                                                       const DemoCurrentPreset* movedCurrent,
                                                       std::unique_ptr<VelmarMessageBVS> announcement) {
    // The place is worked out after the edit but before the commit, so it already shows the new
    // slot, and a failed read still leaves the edit uncommitted.
    std::optional<Place> place;
    if (movedCurrent != nullptr) {
        place = placeOf(*movedCurrent);
        if (!place) {
            return false;
        }
    }
    if (!transaction.commit()) {
        return false;
    }
    send(std::move(announcement));
    if (place) {
        sendPresetLoaded(*place);
    }
    return true;
}

// ---- Store reads --------------------------------------------------------------------------

std::optional<DemoCurrentPreset> DemoDevicePresetMessageHandler::readCurrentPreset() {
    const std::optional<std::optional<DemoCurrentPreset>> current = storage_.execute(CurrentPresetRequest());
    if (!current) {
        return std::nullopt; // the store logged why
    }
    if (!*current) {
        VLX_LOG_ERROR("The demo device has no current preset.");
        return std::nullopt;
    }
    return **current;
}

std::optional<DemoPresetEntry> DemoDevicePresetMessageHandler::readUserPreset(std::uint32_t slot) {
    // A number that does not fit is reported in the same way as an empty slot, so callers see a
    // single kind of miss.
    const std::optional<std::int32_t> stored = storedSlot(slot);
    if (!stored) {
        VLX_LOG_ERROR("No user preset in slot %u.", slot);
        return std::nullopt;
    }
    const std::optional<std::optional<DemoPresetEntry>> entry = storage_.execute(UserPresetForSlotRequest(*stored));
    if (!entry) {
        return std::nullopt;
    }
    if (!*entry) {
        VLX_LOG_ERROR("No user preset in slot %u.", slot);
        return std::nullopt;
    }
    return **entry;
}

std::optional<std::int32_t> DemoDevicePresetMessageHandler::readFavoriteSlot(std::int32_t userSlot) {
    // Callers have to tell three outcomes apart: nullopt for a failed read, -1 for a preset that
    // is no favourite, and 1 or more for a real slot.
    return storage_.execute(PresetToFavoriteSlotRequest(userSlot));
}

std::optional<std::int32_t> DemoDevicePresetMessageHandler::readFavoriteCount() {
    return storage_.execute(NumOfTableRowsRequest(DemoStorageTable::FavoritePresets));
}

std::optional<DemoDevicePresetMessageHandler::Place>
DemoDevicePresetMessageHandler::placeOf(const DemoCurrentPreset& current) {
    const auto userSlot = static_cast<std::uint32_t>(current.preset.slot);
    // Tab 2 with user slot 7 and favourite slot 3 gives {2, 3}; once that favourite is removed,
    // the same record gives {1, 7}. Other tabs need no store read and so cannot fail.
    if (current.tabType != static_cast<std::int32_t>(kFavoritePresets)) {
        return Place{static_cast<std::uint32_t>(current.tabType), userSlot};
    }
    const std::optional<std::int32_t> favoriteSlot = readFavoriteSlot(current.preset.slot);
    if (!favoriteSlot) {
        return std::nullopt;
    }
    if (*favoriteSlot < 1) {
        return Place{kUserPresets, userSlot};
    }
    return Place{kFavoritePresets, static_cast<std::uint32_t>(*favoriteSlot)};
}

// ---- Sending ----------------------------------------------------------------------------

void DemoDevicePresetMessageHandler::sendCurrentPresetInfo(const DemoCurrentPreset& current) {
    // The name stored for the current preset's user slot: a rename that is not saved yet shows only
    // in the dirty flag here (the rename's own answer carried the new name).
    send(buildCurrentPresetInfoChanged(current.preset.displayName, current.isDirty, current.preset.isFavorite));
}

void DemoDevicePresetMessageHandler::sendPresetLoaded(const Place& place) {
    // The zeros fill the setlist and song fields, which load() copies from the request instead.
    // The last flag is false here and true in that echo, which sets a reported place apart from
    // the answer to a load.
    send(buildPresetLoaded(place.tab, 0, 0, 0, 0, place.slot, false));
}

bool DemoDevicePresetMessageHandler::send(std::unique_ptr<VelmarMessageBVS> envelope) {
    // Logging has to come before the move below, after which envelope must not be used. The
    // envelope is dereferenced here, so it must not be null.
    logSendingText(kTag, envelope->presetmessage(), kLogTextLength);
    if (!messageManager_.send(std::move(envelope))) {
        // Nothing is retried or undone: the steps send after their store writes, so a lost answer
        // leaves the store changed.
        VLX_LOG_WARN("Failed to send message.");
        return false;
    }
    return true;
}

} // namespace vlx
