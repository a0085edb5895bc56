#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dsp4-utility/Exception.h"
#include "source/DemoDevice/DemoDeviceStorage.h"

// The statements of the simulated device's store, one request class each. Every value from
// outside is bound as a parameter; no SQL text is built from input. Slots count from 1.
// A request object runs once through DemoDeviceStorage::execute and is then discarded.

namespace vlx {

using DemoStorageRow = DemoDeviceStorage::Row;
using DemoStorageBindings = DemoDeviceStorage::Bindings;

// The write requests select nothing; a row would mean the statement is not the one intended,
// so their step throws vlx::Exception naming the class.
template <typename Derived> class DemoWriteRequest : public DemoDeviceStorage::BaseRequest<void> {
public:
    void step(const DemoStorageRow&) override { VLX_THROW("%s::step() should not be called", Derived::kName); }
    void result() override {}
};

// Number of rows of one of the store's tables.
class NumOfTableRowsRequest : public DemoDeviceStorage::BaseRequest<std::int32_t> {
public:
    explicit NumOfTableRowsRequest(DemoStorageTable table) : table_(table) {}
    std::string query() const override;
    DemoStorageRow columns() const override;
    void step(const DemoStorageRow& row) override;
    std::int32_t result() override { return count_; }

private:
    DemoStorageTable table_;
    std::int32_t count_ = 0;
};

// Every user preset, in user-slot order, with its favourite flag.
class UserPresetsRequest : public DemoDeviceStorage::BaseRequest<std::vector<DemoPresetEntry>> {
public:
    std::string query() const override;
    DemoStorageRow columns() const override;
    void step(const DemoStorageRow& row) override;
    std::vector<DemoPresetEntry> result() override { return entries_; }

private:
    std::vector<DemoPresetEntry> entries_;
};

// The user preset in one slot; empty when the slot holds none.
class UserPresetForSlotRequest : public DemoDeviceStorage::BaseRequest<std::optional<DemoPresetEntry>> {
public:
    explicit UserPresetForSlotRequest(std::int32_t slot) : slot_(slot) {}
    std::string query() const override;
    DemoStorageBindings bindings() const override;
    DemoStorageRow columns() const override;
    void step(const DemoStorageRow& row) override;
    std::optional<DemoPresetEntry> result() override { return entry_; }

private:
    std::int32_t slot_;
    std::optional<DemoPresetEntry> entry_;
};

// Writes slot, display name and empty flag of the preset with the entry's id.
class UpdateUserPresetRequest : public DemoWriteRequest<UpdateUserPresetRequest> {
public:
    static constexpr const char* kName = "UpdateUserPresetRequest";
    explicit UpdateUserPresetRequest(DemoPresetEntry entry) : entry_(std::move(entry)) {}
    std::string query() const override;
    DemoStorageBindings bindings() const override;

private:
    DemoPresetEntry entry_;
};

// Shifts the presets between `from` (excluded) and `to` (included) one slot toward `from`;
// the caller then moves the preset of `from` itself by its id.
class MoveUserPresetsRequest : public DemoWriteRequest<MoveUserPresetsRequest> {
public:
    static constexpr const char* kName = "MoveUserPresetsRequest";
    MoveUserPresetsRequest(std::int32_t from, std::int32_t to) : from_(from), to_(to) {}
    std::string query() const override;
    DemoStorageBindings bindings() const override;

private:
    std::int32_t from_;
    std::int32_t to_;
};

// Appends the preset of a user slot as the last favourite. A preset that already is one, or
// a slot without a preset, violates a constraint and fails.
class AddFavoriteRequest : public DemoWriteRequest<AddFavoriteRequest> {
public:
    static constexpr const char* kName = "AddFavoriteRequest";
    explicit AddFavoriteRequest(std::int32_t userSlot) : userSlot_(userSlot) {}
    std::string query() const override;
    DemoStorageBindings bindings() const override;

private:
    std::int32_t userSlot_;
};

// Removes the favourite of the preset in a user slot; leaves a gap that
// ValidateFavoriteSlotsRequest closes.
class RemoveFavoriteRequest : public DemoWriteRequest<RemoveFavoriteRequest> {
public:
    static constexpr const char* kName = "RemoveFavoriteRequest";
    explicit RemoveFavoriteRequest(std::int32_t userSlot) : userSlot_(userSlot) {}
    std::string query() const override;
    DemoStorageBindings bindings() const override;

private:
    std::int32_t userSlot_;
};

// Renumbers the favourites 1, 2, 3 ... in the order of their slots.
class ValidateFavoriteSlotsRequest : public DemoWriteRequest<ValidateFavoriteSlotsRequest> {
public:
    static constexpr const char* kName = "ValidateFavoriteSlotsRequest";
    std::string query() const override;
};

// Moves the favourite of slot `from` to slot `to`; those between shift one toward `from`.
class MoveFavoritePresetsRequest : public DemoWriteRequest<MoveFavoritePresetsRequest> {
public:
    static constexpr const char* kName = "MoveFavoritePresetsRequest";
    MoveFavoritePresetsRequest(std::int32_t from, std::int32_t to) : from_(from), to_(to) {}
    std::string query() const override;
    DemoStorageBindings bindings() const override;

private:
    std::int32_t from_;
    std::int32_t to_;
};

// The favourite slot of the preset in a user slot; -1 when it is no favourite.
class PresetToFavoriteSlotRequest : public DemoDeviceStorage::BaseRequest<std::int32_t> {
public:
    explicit PresetToFavoriteSlotRequest(std::int32_t userSlot) : userSlot_(userSlot) {}
    std::string query() const override;
    DemoStorageBindings bindings() const override;
    DemoStorageRow columns() const override;
    void step(const DemoStorageRow& row) override;
    std::int32_t result() override { return favoriteSlot_; }

private:
    std::int32_t userSlot_;
    std::int32_t favoriteSlot_ = -1;
};

// Every favourite, in favourite-slot order.
class FavoritePresetsRequest : public DemoDeviceStorage::BaseRequest<std::vector<DemoFavoriteEntry>> {
public:
    std::string query() const override;
    DemoStorageRow columns() const override;
    void step(const DemoStorageRow& row) override;
    std::vector<DemoFavoriteEntry> result() override { return entries_; }

private:
    std::vector<DemoFavoriteEntry> entries_;
};

// The favourite of the user preset with the given id; empty when it is none.
class GetFavoritePresetsRequest : public DemoDeviceStorage::BaseRequest<std::optional<DemoFavoriteEntry>> {
public:
    explicit GetFavoritePresetsRequest(std::int32_t presetId) : presetId_(presetId) {}
    std::string query() const override;
    DemoStorageBindings bindings() const override;
    DemoStorageRow columns() const override;
    void step(const DemoStorageRow& row) override;
    std::optional<DemoFavoriteEntry> result() override { return entry_; }

private:
    std::int32_t presetId_;
    std::optional<DemoFavoriteEntry> entry_;
};

// The current preset; empty when the table holds no row.
class CurrentPresetRequest : public DemoDeviceStorage::BaseRequest<std::optional<DemoCurrentPreset>> {
public:
    std::string query() const override;
    DemoStorageRow columns() const override;
    void step(const DemoStorageRow& row) override;
    std::optional<DemoCurrentPreset> result() override { return current_; }

private:
    std::optional<DemoCurrentPreset> current_;
};

// Makes the preset with the given id current, under `name`.
class StoreCurrentPresetRequest : public DemoWriteRequest<StoreCurrentPresetRequest> {
public:
    static constexpr const char* kName = "StoreCurrentPresetRequest";
    StoreCurrentPresetRequest(std::int32_t presetId, std::string name, bool isDirty, std::int32_t tabType)
        : presetId_(presetId), name_(std::move(name)), isDirty_(isDirty), tabType_(tabType) {}
    std::string query() const override;
    DemoStorageBindings bindings() const override;

private:
    std::int32_t presetId_;
    std::string name_;
    bool isDirty_;
    std::int32_t tabType_;
};

} // namespace vlx
