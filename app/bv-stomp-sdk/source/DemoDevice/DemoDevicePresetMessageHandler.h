#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "dsp4-core/Messaging/MessageManager.h"
#include "source/DemoDevice/DemoDeviceStorage.h"

class VelmarMessageBVS;
class PresetMessage;

namespace vlx {

// The preset area of the simulated device: answers the preset-list, favourite and
// current-preset requests from the store and applies load, rename, save, clear and the moves
// of presets and favourites to it. The current preset's data is always the built-in demo
// document. No signal-chain, node, scene or block-preset request is answered.
//
// A request is answered only when everything it needs succeeded: a slot that holds no preset
// (or no favourite), or a store failure, is logged and gets no answer, and the store changes
// of one request are written together or not at all. Device thread only.
class DemoDevicePresetMessageHandler {
public:
    // `messageManager` and `storage` must outlive the handler.
    DemoDevicePresetMessageHandler(MessageManager<VelmarMessageBVS>& messageManager, DemoDeviceStorage& storage);

    void handle(const PresetMessage& message);

private:
    using Step = void (DemoDevicePresetMessageHandler::*)(const PresetMessage&);
    struct Route;
    static const Route* findRoute(int kind);

    void currentPresetInfo(const PresetMessage& message);
    void currentPresetData(const PresetMessage& message);
    void productProfile(const PresetMessage&);
    void presetList(const PresetMessage& message);
    void favoriteList(const PresetMessage& message);
    void load(const PresetMessage& message);
    void rename(const PresetMessage& message);
    void save(const PresetMessage& message);
    void clear(const PresetMessage& message);
    void moveUserPreset(const PresetMessage& message);
    void addFavorite(const PresetMessage& message);
    void moveFavorite(const PresetMessage& message);
    void removeFavorite(const PresetMessage& message);

    // Store reads that log why they yield nothing: a failed statement, or nothing there.
    std::optional<DemoCurrentPreset> readCurrentPreset();
    std::optional<DemoPresetEntry> readUserPreset(std::uint32_t slot);
    // The favourite slot of the preset in a user slot, -1 when it is none.
    std::optional<std::int32_t> readFavoriteSlot(std::int32_t userSlot);
    std::optional<std::int32_t> readFavoriteCount();

    // Where the current preset sits in the tab it was loaded from: its favourite slot for
    // the favourites tab (the user-presets tab once it stopped being a favourite), its user
    // slot otherwise.
    struct Place {
        std::uint32_t tab;
        std::uint32_t slot;
    };
    std::optional<Place> placeOf(const DemoCurrentPreset& current);

    void sendCurrentPresetInfo(const DemoCurrentPreset& current);
    void sendPresetLoaded(const Place& place);
    // Commits an edit and sends its announcement; where the edit moved the current preset (given),
    // its new place follows. Nothing is committed when that place cannot be read, and nothing is
    // sent when the commit fails (the transaction then takes the edit back). True when sent.
    bool commitAndAnnounce(DemoDeviceStorage::Transaction& transaction, const DemoCurrentPreset* movedCurrent,
                           std::unique_ptr<VelmarMessageBVS> announcement);
    // Logs and queues one answer; false (logged) when the send ring is full.
    bool send(std::unique_ptr<VelmarMessageBVS> envelope);

    MessageManager<VelmarMessageBVS>& messageManager_;
    DemoDeviceStorage& storage_;
};

} // namespace vlx
