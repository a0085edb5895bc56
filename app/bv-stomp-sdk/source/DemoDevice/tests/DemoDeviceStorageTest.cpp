/*
 * Runs requests against a demo store and compares what comes back, or what a later request reads,
 * with the seeded contents of ten user presets and five favourites. Tests that change the store
 * build their own instance first, so the expected strings are all worked out from the same seed.
 * Two helpers flatten query results into text, which lets one comparison cover slots, order and
 * count together. The file-backed tests close a store by leaving a scope before they reopen the
 * path or read its bytes. The later tests cover rollback, replacement of a damaged file, and
 * failures.
 */
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "dsp4-utility/Exception.h"
#include "source/DemoDevice/DemoDeviceStorage.h"
#include "source/DemoDevice/DemoDeviceStorageRequests.h"

namespace {

using vlx::DemoDeviceStorage;

// "user slot -> favourite slot" for every favourite, in favourite order.
std::string favorites(DemoDeviceStorage& storage) {
    // The result is empty when the request failed, which is different from a successful request
    // that found no favourites. The first gives "failed" and the second an empty string, so a
    // comparison cannot mistake one for the other.
    const auto entries = storage.execute(vlx::FavoritePresetsRequest());
    if (!entries) {
        return "failed";
    }
    std::string text;
    for (const auto& entry : *entries) {
        text += (text.empty() ? "" : " ") + std::to_string(entry.presetSlot) + "->" + std::to_string(entry.slot);
    }
    return text;
}

// The display names in user-slot order.
std::vector<std::string> presetNames(DemoDeviceStorage& storage) {
    std::vector<std::string> names;
    const auto entries = storage.execute(vlx::UserPresetsRequest());
    // A failed request leaves the list empty here, so it reads the same as a table without rows;
    // comparing with a non-empty list still catches it.
    if (entries) {
        for (const auto& entry : *entries) {
            names.push_back(std::to_string(entry.slot) + " " + entry.displayName);
        }
    }
    return names;
}

TEST(DemoDeviceStorage, ANewStoreHoldsTheSeed) {
    DemoDeviceStorage storage("");
    const auto presets = storage.execute(vlx::UserPresetsRequest());
    ASSERT_TRUE(presets);
    // This has to stop the test on a mismatch, because the loop indexes two ten-element vectors by
    // the preset count and would read past their ends with more rows.
    ASSERT_EQ(presets->size(), 10u);
    // Index 0 stands for slot 1. The true entries fall on slots 1, 2, 4, 6 and 7, the same user
    // slots that the favourites string below lists on the left of its arrows.
    const std::vector<bool> favorite{true, true, false, true, false, true, true, false, false, false};
    const std::vector<bool> empty{false, false, true, false, true, false, false, false, true, false};
    for (std::size_t i = 0; i < presets->size(); ++i) {
        const vlx::DemoPresetEntry& entry = (*presets)[i];
        EXPECT_EQ(entry.id, static_cast<int>(i + 1));
        EXPECT_EQ(entry.slot, static_cast<int>(i + 1));
        EXPECT_EQ(entry.createdAt, static_cast<int>(i + 1));
        EXPECT_EQ(entry.isFavorite, favorite[i]) << "slot " << i + 1;
        EXPECT_EQ(entry.isEmpty, empty[i]) << "slot " << i + 1;
        EXPECT_EQ(entry.activeColor, 20u);
        EXPECT_EQ(entry.inactiveColor, 20u);
    }
    EXPECT_EQ(presets->front().displayName, "Guitar Mic Parallel");
    EXPECT_EQ(presets->back().displayName, "Guitar Mic Mix V3");
    EXPECT_EQ(favorites(storage), "1->1 2->2 4->3 6->4 7->5");

    const auto current = storage.execute(vlx::CurrentPresetRequest());
    // Two levels are checked before the access: the outer value tells whether the request
    // succeeded, the inner one whether there was a row.
    ASSERT_TRUE(current && *current);
    EXPECT_EQ((*current)->preset.id, 1);
    EXPECT_EQ((*current)->name, "Guitar Mic Parallel");
    EXPECT_FALSE((*current)->isDirty);
    EXPECT_EQ((*current)->tabType, 1);
    EXPECT_EQ(storage.execute(vlx::NumOfTableRowsRequest(vlx::DemoStorageTable::CurrentPreset)), 1);
}

TEST(DemoDeviceStorage, AFileIsSeededOnceAndKeepsItsChanges) {
    TempDir dir;
    const std::string path = dir.file("demo.sqlite");
    {
        // The inner scope destroys this store before the path is opened again, so the values read
        // below come from the file and not from a live object.
        DemoDeviceStorage storage(path);
        ASSERT_TRUE(storage.execute(vlx::RemoveFavoriteRequest(1)));
        ASSERT_TRUE(storage.execute(vlx::StoreCurrentPresetRequest(5, "Renamed", true, 2)));
    }
    DemoDeviceStorage reopened(path);
    // Seeding again on reopening would show up as extra rows here, or as favourite 1 coming back
    // in the next check.
    EXPECT_EQ(reopened.execute(vlx::NumOfTableRowsRequest(vlx::DemoStorageTable::UserPresets)), 10);
    // Removing a favourite does not renumber the rest: the list now starts at favourite slot 2.
    EXPECT_EQ(favorites(reopened), "2->2 4->3 6->4 7->5");
    const auto current = reopened.execute(vlx::CurrentPresetRequest());
    ASSERT_TRUE(current && *current);
    EXPECT_EQ((*current)->preset.slot, 5);
    EXPECT_EQ((*current)->name, "Renamed");
    EXPECT_TRUE((*current)->isDirty);
    EXPECT_EQ((*current)->tabType, 2);
}

TEST(DemoDeviceStorage, FavouriteRequests) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain pointer. It returns void because ASSERT
        // macros need that; a failed one leaves only the lambda, so the comparison in the loop
        // still runs.
        void (*change)(DemoDeviceStorage&);
        std::string favorites;
    };
    // Moves take favourite slots, not user slots. Moving 3 to 1 picks up user preset 4, which sits
    // in favourite slot 3, and pushes favourites 1 and 2 up by one.
    const std::vector<Case> cases{
        {"move 1 to 3", [](DemoDeviceStorage& s) { ASSERT_TRUE(s.execute(vlx::MoveFavoritePresetsRequest(1, 3))); },
         "2->1 4->2 1->3 6->4 7->5"},
        {"move 3 to 1", [](DemoDeviceStorage& s) { ASSERT_TRUE(s.execute(vlx::MoveFavoritePresetsRequest(3, 1))); },
         "4->1 1->2 2->3 6->4 7->5"},
        {"remove slot 2, then renumber",
         [](DemoDeviceStorage& s) {
             ASSERT_TRUE(s.execute(vlx::RemoveFavoriteRequest(2)));
             // The removal leaves a gap at favourite slot 2; this request closes it, so user
             // presets 4, 6 and 7 go from 3, 4, 5 to 2, 3, 4.
             ASSERT_TRUE(s.execute(vlx::ValidateFavoriteSlotsRequest()));
         },
         "1->1 4->2 6->3 7->4"},
        {"add one at the end", [](DemoDeviceStorage& s) { ASSERT_TRUE(s.execute(vlx::AddFavoriteRequest(9))); },
         "1->1 2->2 4->3 6->4 7->5 9->6"},
        // Constraint violations are failures that change nothing.
        {"add one twice", [](DemoDeviceStorage& s) { EXPECT_FALSE(s.execute(vlx::AddFavoriteRequest(4))); },
         "1->1 2->2 4->3 6->4 7->5"},
        {"add an empty slot", [](DemoDeviceStorage& s) { EXPECT_FALSE(s.execute(vlx::AddFavoriteRequest(42))); },
         "1->1 2->2 4->3 6->4 7->5"},
    };
    for (const Case& c : cases) {
        // A new store for each case keeps one case's change out of the next.
        DemoDeviceStorage storage("");
        c.change(storage);
        EXPECT_EQ(favorites(storage), c.favorites) << c.name;
    }

    DemoDeviceStorage storage("");
    // A user slot that is not a favourite answers -1, while user slot 4 answers its favourite
    // slot, 3.
    EXPECT_EQ(storage.execute(vlx::PresetToFavoriteSlotRequest(3)), -1);
    EXPECT_EQ(storage.execute(vlx::PresetToFavoriteSlotRequest(4)), 3);
    const auto favorite = storage.execute(vlx::GetFavoritePresetsRequest(6));
    ASSERT_TRUE(favorite && *favorite);
    EXPECT_EQ((*favorite)->slot, 4);
    EXPECT_EQ((*favorite)->presetSlot, 6);
    EXPECT_EQ((*favorite)->displayName, "Mic Split");
    const auto none = storage.execute(vlx::GetFavoritePresetsRequest(3));
    // Finding no favourite is a successful request with an empty inner value, not a failure.
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->has_value());
}

TEST(DemoDeviceStorage, MovingUserPresetsShiftsTheOnesBetween) {
    DemoDeviceStorage storage("");
    ASSERT_TRUE(storage.execute(vlx::MoveUserPresetsRequest(2, 5)));
    EXPECT_EQ(presetNames(storage),
              (std::vector<std::string>{"1 Guitar Mic Parallel", "2 Guitar Series", "2 Guitar Parallel 1",
                                        "3 Guitar Parallel 2", "4 Guitar Split", "6 Mic Split", "7 Mic Series",
                                        "8 Guitar Mic Mix V1", "9 Guitar Mic Mix V2", "10 Guitar Mic Mix V3"}));
}

TEST(DemoDeviceStorage, TextIsBoundNotSpliced) {
    DemoDeviceStorage storage("");
    // Pasted into an SQL string literal, the single quote would end the literal and the rest would
    // run as a statement. Bound as a parameter, the text must come back unchanged and the table
    // must keep its ten rows.
    const std::string name = "x'); DROP TABLE UserPresets; --\"";
    ASSERT_TRUE(storage.execute(vlx::StoreCurrentPresetRequest(2, name, true, 1)));
    const auto current = storage.execute(vlx::CurrentPresetRequest());
    ASSERT_TRUE(current && *current);
    EXPECT_EQ((*current)->name, name);
    EXPECT_EQ(storage.execute(vlx::NumOfTableRowsRequest(vlx::DemoStorageTable::UserPresets)), 10);
}

TEST(DemoDeviceStorage, ATransactionRollsBackUnlessCommitted) {
    DemoDeviceStorage storage("");
    {
        DemoDeviceStorage::Transaction transaction(storage);
        ASSERT_TRUE(transaction.isOpen());
        ASSERT_TRUE(storage.execute(vlx::RemoveFavoriteRequest(1)));
        // The removal is already visible through the same store while the transaction is open.
        // Leaving the scope without a commit undoes it, as the check after the block shows.
        EXPECT_EQ(favorites(storage), "2->2 4->3 6->4 7->5");
    }
    EXPECT_EQ(favorites(storage), "1->1 2->2 4->3 6->4 7->5");
    {
        DemoDeviceStorage::Transaction transaction(storage);
        ASSERT_TRUE(storage.execute(vlx::RemoveFavoriteRequest(1)));
        EXPECT_TRUE(transaction.commit());
    }
    EXPECT_EQ(favorites(storage), "2->2 4->3 6->4 7->5");
}

// A store SQLite finds damaged is set aside under a dated name with its bytes as they were, and
// a fresh store with the seed takes its place; a sound store is kept as it is.
TEST(DemoDeviceStorage, ADamagedStoreIsKeptAsideAndReplacedByAFreshOne) {
    // Binary mode keeps the bytes exact for the comparison at the end. A file that cannot be
    // opened reads as an empty string.
    const auto readAll = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage; // on the file's bytes; nothing: sound
    };
    const Case cases[] = {
        {"sound", nullptr},
        {"first page damaged", [](std::string& b) { b.replace(0, 100, std::string(100, '\xA5')); }},
        {"second page damaged", [](std::string& b) { b.replace(4096, 4096, std::string(4096, '\xA5')); }},
        {"truncated", [](std::string& b) { b.resize(b.size() / 2 + 100); }},
        {"no database at all", [](std::string& b) { b.assign(4096, 'x'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("demo.sqlite");
        {
            DemoDeviceStorage storage(path);
            // This change sets the stored state apart from the seed, so the current preset's name
            // later tells whether the old store was kept or a fresh one was made.
            ASSERT_TRUE(storage.execute(vlx::StoreCurrentPresetRequest(5, "Renamed", true, 2)));
        }
        std::string bytes = readAll(path);
        // The second-page case overwrites bytes 4096 to 8191, so the file must reach beyond them.
        // The truncated case keeps half plus 100 bytes: 12288 would become 6244, which ends inside
        // a page.
        ASSERT_GT(bytes.size(), 8192u);
        if (c.damage) {
            c.damage(bytes);
            // The temporary stream closes at the end of this statement, so the bytes are written
            // out before the store opens the path. Truncating matters where the damaged content is
            // shorter than the file.
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        }

        DemoDeviceStorage storage(path);
        const auto current = storage.execute(vlx::CurrentPresetRequest());
        ASSERT_TRUE(current && *current);
        EXPECT_EQ(storage.execute(vlx::NumOfTableRowsRequest(vlx::DemoStorageTable::UserPresets)), 10);
        if (!c.damage) {
            EXPECT_FALSE(storage.damagedStoreKeptAs().has_value());
            EXPECT_EQ((*current)->name, "Renamed");
            continue;
        }
        EXPECT_EQ((*current)->name, "Guitar Mic Parallel"); // the seed's
        EXPECT_EQ(favorites(storage), "1->1 2->2 4->3 6->4 7->5");
        ASSERT_TRUE(storage.damagedStoreKeptAs().has_value());
        const std::string kept = *storage.damagedStoreKeptAs();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix check.
        EXPECT_EQ(kept.rfind(path + ".damaged-", 0), 0u) << kept;
        // The suffix is 24 characters, 9 for ".damaged-" and 15 for the date and time; only its
        // length is compared, since the time varies.
        EXPECT_EQ(kept.size(), path.size() + std::string(".damaged-YYYYMMDD-HHMMSS").size()) << kept;
        // The comparison is with the bytes after the damage was done, so the store must not have
        // altered them before setting the file aside.
        EXPECT_EQ(readAll(kept), bytes);
    }
}

TEST(DemoDeviceStorage, FailuresAreReported) {
    TempDir dir;
    EXPECT_THROW(DemoDeviceStorage(dir.file("no/such/folder/demo.sqlite")), vlx::Exception);

    DemoDeviceStorage storage("");
    // Once closed, the store reports requests as failed through their results, whereas a failed
    // opening throws from the constructor.
    storage.closeDatabase();
    EXPECT_FALSE(storage.execute(vlx::UserPresetsRequest()).has_value());
    EXPECT_FALSE(storage.execute(vlx::ValidateFavoriteSlotsRequest()));
}

} // namespace
