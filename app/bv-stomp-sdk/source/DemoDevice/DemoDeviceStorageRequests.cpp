/*
 * Supplies the SQL, the parameters and the row decoding that DemoDeviceStorage::execute asks each
 * request for. Execute takes query, bindings and columns first, then calls step once per row, and
 * the request gathers the values its result returns. Three things must agree by position: the
 * SELECT list, the column template and the indexes used while decoding. Moves and renumbering are
 * done by single UPDATE statements whose parameters depend on the direction.
 */
#include "source/DemoDevice/DemoDeviceStorageRequests.h"

namespace vlx {
namespace {

using Value = DemoDeviceStorage::Value;

// Templates: the alternative held at each position says how that column is read.
const DemoStorageRow kPresetColumns{std::int32_t{}, std::int32_t{}, std::string(), bool{}, std::int32_t{}, bool{}};
const DemoStorageRow kFavoriteColumns{std::int32_t{}, std::int32_t{}, std::string(), std::int32_t{}, std::int32_t{}};
// Serves any query with a single integer column, so the favourite slot lookup uses it as well as
// the row count.
const DemoStorageRow kCountColumns{std::int32_t{}};

// The LEFT JOIN keeps presets that are no favourite; their fav.presetId is NULL, so the flag reads
// 0. Since presetId is UNIQUE among the favourites, the join cannot list a preset twice.
constexpr const char* kPresetSelect =
    "SELECT usr.id, usr.slot, displayName, fav.presetId IS NOT NULL, createdAt, isEmpty "
    "FROM UserPresets usr LEFT JOIN FavoritePresets fav ON usr.id = fav.presetId";
// The INNER JOIN leaves out a favourite whose preset row does not exist, which the unenforced
// foreign key would allow.
constexpr const char* kFavoriteSelect = "SELECT usr.id, fav.id, usr.displayName, usr.slot, fav.slot "
                                        "FROM FavoritePresets fav INNER JOIN UserPresets usr ON fav.presetId = usr.id";

// These accessors throw when the position is out of range or holds another alternative, so a
// template that disagrees with the decoding shows at the first row.
std::int32_t integer(const DemoStorageRow& row, std::size_t column) {
    return std::get<std::int32_t>(row.at(column));
}
bool boolean(const DemoStorageRow& row, std::size_t column) {
    return std::get<bool>(row.at(column));
}
const std::string& text(const DemoStorageRow& row, std::size_t column) {
    return std::get<std::string>(row.at(column));
}

// (id, slot, displayName, favourite, createdAt, isEmpty)
DemoPresetEntry presetFromRow(const DemoStorageRow& row) {
    DemoPresetEntry entry;
    entry.id = integer(row, 0);
    entry.slot = integer(row, 1);
    entry.displayName = text(row, 2);
    entry.isFavorite = boolean(row, 3);
    entry.createdAt = integer(row, 4);
    entry.isEmpty = boolean(row, 5);
    return entry;
}

// (usr.id, fav.id, displayName, usr.slot, fav.slot)
DemoFavoriteEntry favoriteFromRow(const DemoStorageRow& row) {
    DemoFavoriteEntry entry;
    // Both ids are plain integers, so swapping these two positions would raise no error; the
    // preset's id comes first in the SELECT.
    entry.presetId = integer(row, 0);
    entry.id = integer(row, 1);
    entry.displayName = text(row, 2);
    entry.presetSlot = integer(row, 3);
    entry.slot = integer(row, 4);
    return entry;
}

} // namespace

std::string NumOfTableRowsRequest::query() const {
    // A table name cannot be a bound parameter, so it is joined into the text from the fixed names
    // of to_string.
    return std::string("SELECT COUNT(*) FROM ") + to_string(table_) + ";";
}
DemoStorageRow NumOfTableRowsRequest::columns() const {
    return kCountColumns;
}
void NumOfTableRowsRequest::step(const DemoStorageRow& row) {
    count_ = integer(row, 0);
}

std::string UserPresetsRequest::query() const {
    return std::string(kPresetSelect) + " ORDER BY usr.slot ASC;";
}
DemoStorageRow UserPresetsRequest::columns() const {
    return kPresetColumns;
}
void UserPresetsRequest::step(const DemoStorageRow& row) {
    entries_.push_back(presetFromRow(row));
}

std::string UserPresetForSlotRequest::query() const {
    return std::string(kPresetSelect) + " WHERE usr.slot = ?1;";
}
DemoStorageBindings UserPresetForSlotRequest::bindings() const {
    return {{1, Value{slot_}}};
}
DemoStorageRow UserPresetForSlotRequest::columns() const {
    return kPresetColumns;
}
void UserPresetForSlotRequest::step(const DemoStorageRow& row) {
    // Slots carry no UNIQUE constraint; if several presets share the slot, the last row delivered
    // wins. Without a row the result stays empty.
    entry_ = presetFromRow(row);
}

std::string UpdateUserPresetRequest::query() const {
    // The row is found by id, so the slot itself can be changed. createdAt is left as stored, and
    // an id that matches nothing changes no row yet still counts as success.
    return "UPDATE UserPresets SET slot = ?1, displayName = ?2, isEmpty = ?3 WHERE id == ?4;";
}
DemoStorageBindings UpdateUserPresetRequest::bindings() const {
    return {{1, Value{entry_.slot}}, {2, Value{entry_.displayName}}, {3, Value{entry_.isEmpty}}, {4, Value{entry_.id}}};
}

std::string MoveUserPresetsRequest::query() const {
    // From 2 to 5, the presets in 3, 4 and 5 go to 2, 3 and 4; from 5 to 2, those in 2, 3 and 4 go
    // to 3, 4 and 5. Until the caller moves the preset of the starting slot, two presets share
    // that slot. Equal slots take the second form, whose range is then empty.
    return from_ < to_ ? "UPDATE UserPresets SET slot = slot-1 WHERE slot > ?1 AND slot <= ?2;"
                       : "UPDATE UserPresets SET slot = slot+1 WHERE slot < ?1 AND slot >= ?2;";
}
DemoStorageBindings MoveUserPresetsRequest::bindings() const {
    return {{1, Value{from_}}, {2, Value{to_}}};
}

std::string AddFavoriteRequest::query() const {
    // The new slot is the count plus one: the five seeded favourites give 6. This is the next free
    // slot only while the numbering has no gaps: with 1, 3, 4 and 5 left after a removal it would
    // give 5 again, so the renumbering belongs before the next insert. An empty user slot yields a
    // NULL presetId, which NOT NULL rejects.
    return "INSERT INTO FavoritePresets (presetId, slot) VALUES ("
           "(SELECT id FROM UserPresets WHERE slot = ?1), "
           "(SELECT COUNT(slot) + 1 FROM FavoritePresets));";
}
DemoStorageBindings AddFavoriteRequest::bindings() const {
    return {{1, Value{userSlot_}}};
}

std::string RemoveFavoriteRequest::query() const {
    // A slot without a preset makes the subquery NULL, which equals nothing, so no row is deleted
    // and the request still succeeds.
    return "DELETE FROM FavoritePresets WHERE presetId = (SELECT id FROM UserPresets WHERE slot = ?1);";
}
DemoStorageBindings RemoveFavoriteRequest::bindings() const {
    return {{1, Value{userSlot_}}};
}

// With slots 1, 3, 4 and 5 in id order, the favourite in 3 has two at or before it and gets 2; the
// next ones get 3 and 4. Two favourites in the same slot would be counted alike and not be
// separated.
std::string ValidateFavoriteSlotsRequest::query() const {
    // Each favourite's new slot is the number of favourites at or before its old slot.
    return "UPDATE FavoritePresets SET slot = ("
           "SELECT COUNT(helper.slot) FROM FavoritePresets AS origin "
           "JOIN FavoritePresets AS helper ON helper.slot <= origin.slot "
           "WHERE FavoritePresets.id = origin.id "
           "GROUP BY origin.slot ORDER BY origin.slot ASC);";
}

// CASE tests the slot a row had before the update, so the moved favourite and its neighbours
// change in one statement and no second step is needed.
std::string MoveFavoritePresetsRequest::query() const {
    return "UPDATE FavoritePresets SET slot = (CASE WHEN slot = ?1 THEN ?2 ELSE slot + ?3 END) "
           "WHERE slot BETWEEN ?4 AND ?5;";
}
DemoStorageBindings MoveFavoritePresetsRequest::bindings() const {
    // From 2 to 4 the range is 2 to 4 and the shift -1: 2 becomes 4, 3 becomes 2, 4 becomes 3.
    // From 4 to 2 the range is the same and the shift +1. The bounds are swapped for the upward
    // move because BETWEEN matches nothing when the larger one comes first.
    const bool down = from_ < to_;
    return {{1, Value{from_}},
            {2, Value{to_}},
            {3, Value{down ? std::int32_t{-1} : std::int32_t{1}}},
            {4, Value{down ? from_ : to_}},
            {5, Value{down ? to_ : from_}}};
}

std::string PresetToFavoriteSlotRequest::query() const {
    // No row comes back for an empty slot or a preset that is no favourite, so step is not called
    // and the initial -1 remains; the table's check keeps stored slots from being negative.
    return "SELECT fav.slot FROM FavoritePresets fav INNER JOIN UserPresets usr ON fav.presetId = usr.id "
           "WHERE usr.slot = ?1;";
}
DemoStorageBindings PresetToFavoriteSlotRequest::bindings() const {
    return {{1, Value{userSlot_}}};
}
DemoStorageRow PresetToFavoriteSlotRequest::columns() const {
    return kCountColumns;
}
void PresetToFavoriteSlotRequest::step(const DemoStorageRow& row) {
    favoriteSlot_ = integer(row, 0);
}

std::string FavoritePresetsRequest::query() const {
    return std::string(kFavoriteSelect) + " ORDER BY fav.slot ASC;";
}
DemoStorageRow FavoritePresetsRequest::columns() const {
    return kFavoriteColumns;
}
void FavoritePresetsRequest::step(const DemoStorageRow& row) {
    entries_.push_back(favoriteFromRow(row));
}

std::string GetFavoritePresetsRequest::query() const {
    // The id is that of the user preset, not of the favourite row; presetId is UNIQUE, so at most
    // one row matches.
    return std::string(kFavoriteSelect) + " WHERE usr.id = ?1;";
}
DemoStorageBindings GetFavoritePresetsRequest::bindings() const {
    return {{1, Value{presetId_}}};
}
DemoStorageRow GetFavoritePresetsRequest::columns() const {
    return kFavoriteColumns;
}
void GetFavoritePresetsRequest::step(const DemoStorageRow& row) {
    entry_ = favoriteFromRow(row);
}

std::string CurrentPresetRequest::query() const {
    // If the current row points to a preset that does not exist, the INNER JOIN yields nothing and
    // the result is empty, just as for an empty table.
    return "SELECT usr.slot, displayName, fav.presetId IS NOT NULL, createdAt, isEmpty, cur.presetId, name, isDirty, "
           "tabType FROM UserPresets usr INNER JOIN CurrentPreset cur ON usr.id = cur.presetId "
           "LEFT JOIN FavoritePresets fav ON usr.id = fav.presetId;";
}
DemoStorageRow CurrentPresetRequest::columns() const {
    // Nine columns in the order of the SELECT above, which starts with the slot; the preset's id
    // comes sixth, unlike in kPresetColumns.
    return {std::int32_t{}, std::string(), bool{}, std::int32_t{}, bool{},
            std::int32_t{}, std::string(), bool{}, std::int32_t{}};
}
void CurrentPresetRequest::step(const DemoStorageRow& row) {
    DemoCurrentPreset current;
    current.preset.slot = integer(row, 0);
    current.preset.displayName = text(row, 1);
    current.preset.isFavorite = boolean(row, 2);
    current.preset.createdAt = integer(row, 3);
    current.preset.isEmpty = boolean(row, 4);
    current.preset.id = integer(row, 5);
    current.name = text(row, 6);
    current.isDirty = boolean(row, 7);
    current.tabType = integer(row, 8);
    current_ = std::move(current);
}

std::string StoreCurrentPresetRequest::query() const {
    // No WHERE is needed as the table holds at most one row. Without that row nothing is written,
    // though the request succeeds; a tabType outside 0 to 6 violates the check and fails.
    return "UPDATE CurrentPreset SET presetId = ?1, name = ?2, isDirty = ?3, tabType = ?4;";
}
DemoStorageBindings StoreCurrentPresetRequest::bindings() const {
    return {{1, Value{presetId_}}, {2, Value{name_}}, {3, Value{isDirty_}}, {4, Value{tabType_}}};
}

} // namespace vlx
