/*
 * Sends request envelopes to the simulated device through a DeviceLink and compares its replies,
 * described as one-line texts, with expected texts. Small helpers compose those texts, and a
 * scenario table pairs each request with its complete, ordered list of answers, so a missing,
 * extra or reordered reply fails. The steps of a scenario share one device and build on each
 * other, while each scenario begins with a new one. Separate tests cover a batch of requests, a
 * database that is locked or refuses a write, and the product profile.
 */
#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "DemoDeviceTestSupport.h"
#include "TempDir.h"
#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-acd/AcdDatabase/ModelDefinition.h"
#include "source/Builders/PresetBuilders.h"
#include "source/DemoDevice/DemoProductProfile.h"

namespace {

using demotest::DeviceLink;
using demotest::Envelope;
using demotest::take;
using Texts = std::vector<std::string>;

// The seeded user presets, slots 1 to 10.
const std::array<const char*, 10> kSeedNames{
    "Guitar Mic Parallel", "Guitar Series", "Guitar Parallel 1", "Guitar Parallel 2", "Guitar Split",
    "Mic Split",           "Mic Series",    "Guitar Mic Mix V1", "Guitar Mic Mix V2", "Guitar Mic Mix V3"};

// ---- Expected answers, as the area message's one-line text (default values print nothing) --

std::string quoted(const std::string& text) {
    // Adds no escapes, which is enough for the plain names used in these tests.
    return "\"" + text + "\"";
}

// A false flag is left out altogether. info("Crunch", true, true) gives currentPresetInfoChanged {
// displayName: "Crunch" isDirty: true isFavorite: true }, and with two false flags only the name
// remains.
std::string info(const std::string& name, bool dirty, bool favorite) {
    return "currentPresetInfoChanged { displayName: " + quoted(name) + (dirty ? " isDirty: true" : "") +
           (favorite ? " isFavorite: true" : "") + " }";
}

// Tab 1 counts slots in the user presets and tab 2 in the favourites, so loaded(2, 3) means the
// third favourite, which is user slot 4 in a new store. The sync flag is expected only in the
// direct answer to a load request; an info request, a move or a save announces the slot without
// it.
std::string loaded(int tab, int slot, bool sync = false) {
    return "presetLoaded { tabEnum: " + std::to_string(tab) + " presetSlot: " + std::to_string(slot) +
           (sync ? " sync: true" : "") + " }";
}

// A short marker in place of the full document text. It is the same after every load, because the
// device reports one document whatever preset is current.
const std::string kData = "currentPresetDataChanged { demo document }";

// The records carry no slot number, so the order of the names is what is checked: the first name
// is slot 1. The same names are expected under list types 1, 3 and 4, and only listEnum differs.
std::string presetList(int listType, const std::vector<std::string>& names) {
    std::string text = "presetListResponse { listEnum: " + std::to_string(listType);
    for (const std::string& name : names) {
        text += " record { displayName: " + quoted(name) + " activeColor: 20 inactiveColor: 20 }";
    }
    return text + " }";
}

// Made with the same builder and JSON text that the SDK offers, so a match shows that the profile
// arrives unchanged. Whether its content is right is checked by the last test.
std::string profileAnswer() {
    return demotest::describe(take(vlx::buildProductProfileResponse(vlx::demoProductProfileJson())));
}

std::vector<std::string> seedNames() {
    return {kSeedNames.begin(), kSeedNames.end()};
}

// A record's position is its favourite slot and its value is the user slot. In {1, 2, 4, 6, 7} the
// third favourite is therefore user slot 4.
std::string favoriteList(const std::vector<int>& userSlots) {
    std::string text = "favoriteListResponse { dummy: true";
    for (const int slot : userSlots) {
        text += " record { presetSlot: " + std::to_string(slot) + " }";
    }
    return text + " }";
}

// Expected when a slot's content changes through a save or a clear; a cleared slot is named
// "Empty". A rename alone does not produce it, since the stored preset keeps its name until it is
// saved.
std::string presetChanged(int slot, const std::string& name) {
    return "presetChanged { listEnum: 1 record { slot: " + std::to_string(slot) + " displayName: " + quoted(name) +
           " activeColor: 20 inactiveColor: 20 } }";
}

// Expected when the current preset is saved onto its own slot and that slot is a favourite: the
// favourite stays where it is but its preset has changed. Saving a different preset onto a
// favourite's slot removes the favourite instead.
std::string favoriteChanged(int favoriteSlot, int userSlot) {
    return "favoriteChanged { dummy: true record { favoriteSlot: " + std::to_string(favoriteSlot) +
           " presetSlot: " + std::to_string(userSlot) + " } }";
}

// Each number comes before its field name in the arguments, but the name is printed first:
// pair("favoriteMoved", 1, "oldSlot", 3, "newSlot") gives favoriteMoved { oldSlot: 1 newSlot: 3 }.
// A zero would be printed here although real messages leave it out, so this suits nonzero slots
// only.
std::string pair(const char* kind, int first, const char* firstName, int second, const char* secondName) {
    return std::string(kind) + " { " + firstName + ": " + std::to_string(first) + " " + secondName + ": " +
           std::to_string(second) + " }";
}
// A new favourite goes to the end of the list. With five favourites in a new store, adding user
// slot 3 is answered with favourite slot 6.
std::string favoriteAdded(int favoriteSlot, int userSlot) {
    return pair("favoriteAdded", favoriteSlot, "favoriteSlot", userSlot, "presetSlot");
}
// The first number is the slot the favourite had before its removal; later favourites then move up
// by one. Removing user slot 4 reports favourite slot 3 and leaves {1, 2, 6, 7}.
std::string favoriteRemoved(int favoriteSlot, int userSlot) {
    return pair("favoriteRemoved", favoriteSlot, "favoriteSlot", userSlot, "presetSlot");
}
// Both numbers are favourite slots, not user slots. Moving 1 to 3 turns {1, 2, 4, 6, 7} into {2,
// 4, 1, 6, 7}, and moving 3 to 1 restores it.
std::string favoriteMoved(int from, int to) {
    return pair("favoriteMoved", from, "oldSlot", to, "newSlot");
}
// The presets in between shift by one to close the gap. Moving 1 to 3 puts the old slots 2 and 3
// at 1 and 2; moving 7 to 5 puts the old 5 and 6 at 6 and 7. A loaded message follows only if the
// current preset was the one moved.
std::string userPresetMoved(int from, int to) {
    return pair("userPresetMoved", from, "oldSlot", to, "newSlot");
}

// ---- Requests ----------------------------------------------------------------------------

Envelope infoRequest() {
    return take(vlx::buildCurrentPresetInfoRequest());
}
Envelope listRequest(std::uint32_t listType) {
    return take(vlx::buildPresetListRequest(listType));
}
Envelope favoritesRequest() {
    return take(vlx::buildFavoriteListRequest());
}
// The last two of the zeros are the song slot and the song preset slot, as the scenario for tab 5
// shows. They play no part for user presets and favourites.
Envelope loadRequest(std::uint32_t tab, std::uint32_t slot) {
    return take(vlx::buildLoadPreset(tab, 0, 0, 0, 0, slot));
}

// The answers are the full reply in order. An empty list means that the device must stay silent,
// which is how refused and ignored requests are expected to behave.
struct Step {
    Envelope request;
    Texts answers;
};

// The name appears in failure messages, together with the number of the step.
struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

// Each scenario starts from a new store: ten presets, favourites at user slots 1, 2, 4, 6
// and 7, slot 1 current from the user-presets tab, not dirty.
const std::vector<Scenario>& scenarios() {
    // Many scenarios end with an info or list request, because the direct answers show only what
    // was announced, while the follow-up shows what the store now holds. The refused requests are
    // followed by all three queries to show that nothing moved. To add a case, list every answer
    // of every step, and remember that a step starts from the state its predecessors left.
    static const std::vector<Scenario> all{
        {"current preset info", {{infoRequest(), {info("Guitar Mic Parallel", false, true), loaded(1, 1)}}}},
        {"current preset data", {{take(vlx::buildCurrentPresetDataRequest()), {kData}}}},
        {"user, cloud and factory lists all show the user presets",
         {{listRequest(1), {presetList(1, seedNames())}},
          {listRequest(3), {presetList(3, seedNames())}},
          {listRequest(4), {presetList(4, seedNames())}}}},
        {"other list types get no answer", {{listRequest(0), {}}, {listRequest(2), {}}, {listRequest(5), {}}}},
        {"favourites list", {{favoritesRequest(), {favoriteList({1, 2, 4, 6, 7})}}}},
        {"load a user preset",
         {{loadRequest(1, 3), {loaded(1, 3, true), info("Guitar Parallel 1", false, false), kData}},
          {infoRequest(), {info("Guitar Parallel 1", false, false), loaded(1, 3)}}}},
        {"load a favourite by its favourite slot",
         {{loadRequest(2, 3), {loaded(2, 3, true), info("Guitar Parallel 2", false, true), kData}},
          {infoRequest(), {info("Guitar Parallel 2", false, true), loaded(2, 3)}}}},
        {"load from a tab without a store echoes only",
         {{take(vlx::buildLoadPreset(5, 0, 0, 2, 4, 3)),
           {"presetLoaded { tabEnum: 5 songSlot: 2 songPresetSlot: 4 presetSlot: 3 sync: true }"}},
          {infoRequest(), {info("Guitar Mic Parallel", false, true), loaded(1, 1)}}}},
        {"rename",
         {{take(vlx::buildRenameCurrentPreset("Guitar Mic Parallel")), {}},
          {take(vlx::buildRenameCurrentPreset("Crunch")), {info("Crunch", true, true)}},
          // The stored preset keeps its name until it is saved; the info answer names it.
          {infoRequest(), {info("Guitar Mic Parallel", true, true), loaded(1, 1)}},
          {listRequest(1), {presetList(1, seedNames())}}}},
        {"save a renamed favourite onto its own slot",
         {{take(vlx::buildRenameCurrentPreset("Crunch")), {info("Crunch", true, true)}},
          {take(vlx::buildSaveCurrentPreset(1)),
           {presetChanged(1, "Crunch"), favoriteChanged(1, 1), info("Crunch", false, true)}},
          {infoRequest(), {info("Crunch", false, true), loaded(1, 1)}}}},
        {"save onto another slot that is a favourite",
         {{take(vlx::buildSaveCurrentPreset(4)),
           {favoriteRemoved(3, 4), loaded(1, 4), presetChanged(4, "Guitar Mic Parallel"),
            info("Guitar Mic Parallel", false, false)}},
          {favoritesRequest(), {favoriteList({1, 2, 6, 7})}},
          {infoRequest(), {info("Guitar Mic Parallel", false, false), loaded(1, 4)}}}},
        {"save the unchanged current preset onto its own slot", {{take(vlx::buildSaveCurrentPreset(1)), {}}}},
        {"clear a favourite that is not current",
         {{take(vlx::buildClearUserPreset(2)), {presetChanged(2, "Empty"), favoriteRemoved(2, 2)}},
          {favoritesRequest(), {favoriteList({1, 4, 6, 7})}},
          {infoRequest(), {info("Guitar Mic Parallel", false, true), loaded(1, 1)}}}},
        {"clearing another slot keeps the current preset's unsaved changes",
         {{take(vlx::buildRenameCurrentPreset("Crunch")), {info("Crunch", true, true)}},
          {take(vlx::buildClearUserPreset(3)), {presetChanged(3, "Empty")}},
          {infoRequest(), {info("Guitar Mic Parallel", true, true), loaded(1, 1)}}}},
        {"clear the current preset's slot",
         {{take(vlx::buildRenameCurrentPreset("Crunch")), {info("Crunch", true, true)}},
          {take(vlx::buildClearUserPreset(1)),
           {presetChanged(1, "Empty"), info("Empty", false, false), favoriteRemoved(1, 1)}},
          {infoRequest(), {info("Empty", false, false), loaded(1, 1)}}}},
        {"move the current user preset",
         {{take(vlx::buildMoveUserPreset(1, 3)), {userPresetMoved(1, 3), loaded(1, 3)}},
          {listRequest(1),
           {presetList(1, {"Guitar Series", "Guitar Parallel 1", "Guitar Mic Parallel", "Guitar Parallel 2",
                           "Guitar Split", "Mic Split", "Mic Series", "Guitar Mic Mix V1", "Guitar Mic Mix V2",
                           "Guitar Mic Mix V3"})}}}},
        {"move user presets past the current one, and onto themselves",
         {{take(vlx::buildMoveUserPreset(7, 5)), {userPresetMoved(7, 5)}},
          {take(vlx::buildMoveUserPreset(2, 2)), {}},
          {listRequest(1),
           {presetList(1, {"Guitar Mic Parallel", "Guitar Series", "Guitar Parallel 1", "Guitar Parallel 2",
                           "Mic Series", "Guitar Split", "Mic Split", "Guitar Mic Mix V1", "Guitar Mic Mix V2",
                           "Guitar Mic Mix V3"})}}}},
        {"add a favourite that is not current",
         {{take(vlx::buildAddFavorite(3)), {favoriteAdded(6, 3), info("Guitar Mic Parallel", false, true)}},
          {favoritesRequest(), {favoriteList({1, 2, 4, 6, 7, 3})}}}},
        {"add the current preset as a favourite",
         {{loadRequest(1, 3), {loaded(1, 3, true), info("Guitar Parallel 1", false, false), kData}},
          {take(vlx::buildAddFavorite(3)),
           {favoriteAdded(6, 3), loaded(1, 3), info("Guitar Parallel 1", false, true)}}}},
        {"remove a favourite that is not current",
         {{take(vlx::buildRemoveFavorite(4)), {favoriteRemoved(3, 4), info("Guitar Mic Parallel", false, true)}},
          {favoritesRequest(), {favoriteList({1, 2, 6, 7})}}}},
        {"remove the current preset's favourite",
         {{take(vlx::buildRemoveFavorite(1)),
           {favoriteRemoved(1, 1), loaded(1, 1), info("Guitar Mic Parallel", false, false)}}}},
        {"move favourites",
         {{take(vlx::buildMoveFavorite(1, 3)), {favoriteMoved(1, 3)}},
          {favoritesRequest(), {favoriteList({2, 4, 1, 6, 7})}},
          {take(vlx::buildMoveFavorite(3, 1)), {favoriteMoved(3, 1)}},
          {favoritesRequest(), {favoriteList({1, 2, 4, 6, 7})}},
          {take(vlx::buildMoveFavorite(2, 2)), {}}}},
        {"a preset loaded from the favourites is announced at its new favourite slot",
         {{loadRequest(2, 1), {loaded(2, 1, true), info("Guitar Mic Parallel", false, true), kData}},
          {take(vlx::buildMoveFavorite(1, 3)), {favoriteMoved(1, 3), loaded(2, 3)}},
          {take(vlx::buildMoveFavorite(4, 5)), {favoriteMoved(4, 5)}}}},
        {"slots without a preset or favourite are refused",
         {{loadRequest(1, 11), {}},
          {loadRequest(2, 6), {}},
          {take(vlx::buildSaveCurrentPreset(11)), {}},
          {take(vlx::buildClearUserPreset(0)), {}},
          {take(vlx::buildMoveUserPreset(1, 11)), {}},
          {take(vlx::buildMoveUserPreset(4000000000u, 1)), {}},
          {take(vlx::buildAddFavorite(11)), {}},
          {take(vlx::buildAddFavorite(1)), {}}, // already a favourite
          {take(vlx::buildRemoveFavorite(11)), {}},
          // No favourite: answered with no favourite slot, and nothing changes.
          {take(vlx::buildRemoveFavorite(3)),
           {"favoriteRemoved { favoriteSlot: 4294967295 presetSlot: 3 }", info("Guitar Mic Parallel", false, true)}},
          {take(vlx::buildMoveFavorite(1, 6)), {}},
          {take(vlx::buildMoveFavorite(0, 2)), {}},
          {listRequest(1), {presetList(1, seedNames())}},
          {favoritesRequest(), {favoriteList({1, 2, 4, 6, 7})}},
          {infoRequest(), {info("Guitar Mic Parallel", false, true), loaded(1, 1)}}}},
        {"ignored and unanswered kinds",
         {{take(vlx::buildPresetDataRequest(1, 1)), {}},
          {take(vlx::buildChangeParameter("G1", "ACD_AC30Brilliant", "volume", 0.3f)), {}},
          {take(vlx::buildAddCloudPreset("{}")), {}},
          {take(vlx::buildRemoveCloudPreset(1)), {}},
          {take(vlx::buildSwitchTemplate("gtrSeries")), {}}}},
    };
    return all;
}

TEST(DemoDevicePresetAnswers, AnswerEachRequestKindOnANewStore) {
    for (const Scenario& scenario : scenarios()) {
        // Created inside the loop so that each scenario gets its own new store; changes made by
        // one scenario cannot reach the next.
        DeviceLink link;
        for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
            const Step& step = scenario.steps[i];
            // A mismatch does not stop the scenario. Since later steps build on earlier ones, the
            // first reported step is the one to look at.
            EXPECT_EQ(link.exchange(step.request), step.answers)
                << scenario.name << ", step " << i + 1 << ": " << step.request.ShortDebugString();
        }
    }
}

TEST(DemoDevicePresetAnswers, TheDataSyncBatchIsAnsweredInOrder) {
    DeviceLink link;
    const std::vector<Envelope> batch{listRequest(1),
                                      favoritesRequest(),
                                      listRequest(4),
                                      listRequest(3),
                                      take(vlx::buildProductProfileRequest()),
                                      infoRequest(),
                                      take(vlx::buildCurrentPresetDataRequest())};
    for (std::size_t i = 0; i < batch.size(); ++i) {
        Envelope member = batch[i];
        // Marks the first request with 1, the last with 3 and those between with 2, so these seven
        // carry 1, 2, 2, 2, 2, 2, 3.
        member.set_batchstatus(i == 0 ? 1 : i + 1 == batch.size() ? 3 : 2);
        // Only delivers; the answers are collected after the whole batch, so their order across
        // requests is checked too.
        link.deliver(member);
    }
    // Seven requests give eight answers, because the info request is answered with two messages.
    EXPECT_EQ(link.answers(),
              (Texts{presetList(1, seedNames()), favoriteList({1, 2, 4, 6, 7}), presetList(4, seedNames()),
                     presetList(3, seedNames()), profileAnswer(), info("Guitar Mic Parallel", false, true),
                     loaded(1, 1), kData}));
}

// A second connection to the store's file, to make SQLite fail under the device.
struct Saboteur {
    // Uses EXPECT because the fatal ASSERT form returns from the function, which a constructor
    // does not allow.
    explicit Saboteur(const std::string& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK); }
    // Closing the connection also rolls back a transaction that is still open, so a lock does not
    // outlive this object.
    ~Saboteur() { sqlite3_close(database); }
    // A failed ASSERT leaves only this function; the calling test goes on.
    void run(const char* sql) { ASSERT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    sqlite3* database = nullptr;
};

TEST(DemoDevicePresetAnswers, AStoreThatCannotBeReadOrWrittenGetsNoAnswer) {
    // Declared first and so destroyed last, after both connections to the file in it have been
    // closed.
    TempDir dir;
    const std::string path = dir.file("demo.sqlite");
    // The device opens the file before the second connection does, so its store is in place when
    // the lock or the triggers arrive.
    DeviceLink link(path);
    Saboteur other(path);
    // Holds the database exclusively, so that the device's own connection can neither read nor
    // write until the rollback below.
    other.run("BEGIN EXCLUSIVE;");
    // Mixes pure queries with requests that change the store, since both kinds must stay silent
    // when the database is out of reach.
    const std::vector<Envelope> requests{infoRequest(),
                                         listRequest(1),
                                         favoritesRequest(),
                                         loadRequest(1, 3),
                                         take(vlx::buildRenameCurrentPreset("Crunch")),
                                         take(vlx::buildSaveCurrentPreset(4)),
                                         take(vlx::buildClearUserPreset(2)),
                                         take(vlx::buildMoveUserPreset(1, 3)),
                                         take(vlx::buildAddFavorite(3)),
                                         take(vlx::buildMoveFavorite(1, 3)),
                                         take(vlx::buildRemoveFavorite(4))};
    for (const Envelope& request : requests) {
        // Not even part of an answer may come out. A load, for instance, must not announce its
        // slot when the preset cannot be read.
        EXPECT_EQ(link.exchange(request), Texts{}) << request.ShortDebugString();
    }
    // Releases the lock without having written anything, so whatever differs afterwards would come
    // from the device.
    other.run("ROLLBACK;");

    // Slot 1 is still current and not dirty, although a load and a rename were among the requests.
    // A failed request must therefore leave the device's idea of the current preset alone as well
    // as the tables.
    EXPECT_EQ(link.exchange(infoRequest()), (Texts{info("Guitar Mic Parallel", false, true), loaded(1, 1)}));
    EXPECT_EQ(link.exchange(listRequest(1)), Texts{presetList(1, seedNames())});
    EXPECT_EQ(link.exchange(favoritesRequest()), Texts{favoriteList({1, 2, 4, 6, 7})});
}

TEST(DemoDevicePresetAnswers, ARequestThatFailsHalfwayLeavesTheStoreAsItWas) {
    TempDir dir;
    const std::string path = dir.file("demo.sqlite");
    DeviceLink link(path);
    Saboteur other(path);
    // Clearing a favourite writes the preset, then removes the favourite: the second fails.
    other.run("CREATE TRIGGER refuse BEFORE DELETE ON FavoritePresets BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // The cleared preset had already been written when the delete was refused, yet no
    // presetChanged may be sent. ABORT undoes only the statement that failed, so the earlier write
    // has to be rolled back by the device.
    EXPECT_EQ(link.exchange(take(vlx::buildClearUserPreset(2))), Texts{});
    // Moving a user preset shifts the others, then writes the moved one: the second fails.
    other.run("CREATE TRIGGER refuseMove BEFORE UPDATE OF slot ON UserPresets WHEN NEW.slot = 3 AND OLD.slot = 1 "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // The trigger's condition lets the shifting updates pass and refuses just the row that goes
    // from slot 1 to slot 3, so the failure comes after other rows have changed.
    EXPECT_EQ(link.exchange(take(vlx::buildMoveUserPreset(1, 3))), Texts{});
    // Triggers are part of the shared file's schema, so they apply to the device's connection
    // until they are dropped.
    other.run("DROP TRIGGER refuse; DROP TRIGGER refuseMove;");

    // Slot 2 still has its name and its favourite, and the order of the slots is unchanged, so
    // neither request left half of its work behind.
    EXPECT_EQ(link.exchange(listRequest(1)), Texts{presetList(1, seedNames())});
    EXPECT_EQ(link.exchange(favoritesRequest()), Texts{favoriteList({1, 2, 4, 6, 7})});
    EXPECT_EQ(link.exchange(infoRequest()), (Texts{info("Guitar Mic Parallel", false, true), loaded(1, 1)}));
}

} // namespace

// The device lists every model of the model database exactly once, under the category names the
// application knows, so the chain shown keeps every block a preset holds; the fallback unit that
// stands in for unknown ids is no model it offers.
TEST(DemoDevicePresetAnswers, TheProductProfileListsEveryModelOnceByCategory) {
    DeviceLink link;
    EXPECT_EQ(link.exchange(take(vlx::buildProductProfileRequest())), Texts{profileAnswer()});

    const nlohmann::json profile = nlohmann::json::parse(vlx::demoProductProfileJson());
    // Repeats the category order of the profile code, whose own table is private to its source
    // file. A new or moved category must be entered in both places.
    const std::vector<std::string> known{"combos", "halfstacks", "bassAmps", "head",   "stompbox", "modulation",
                                         "delay",  "reverb",     "dynamicRange", "eq", "filter",   "pitch",
                                         "synth",  "cabinets",   "IR",     "fxLoops"};
    // Model id to the category it was found under; filled by the loop and used by all the checks
    // after it.
    std::map<std::string, std::string> categoryOfModel;
    std::size_t lastCategory = 0;
    for (const nlohmann::json& category : profile.at("effectCategories")) {
        const std::string name = category.at("categoryName").get<std::string>();
        const auto at = std::find(known.begin(), known.end(), name);
        // Fatal, because the position of an unknown name would mean nothing in the order check
        // that follows.
        ASSERT_NE(at, known.end()) << name;
        // Compares positions in the known list, which may have gaps because empty categories are
        // left out. Going from combos at 0 to bassAmps at 2 passes; going back from 2 to 0 fails.
        EXPECT_GE(static_cast<std::size_t>(at - known.begin()), lastCategory) << name << " out of order";
        lastCategory = static_cast<std::size_t>(at - known.begin());
        EXPECT_FALSE(category.at("dspUnits").empty()) << name;
        for (const nlohmann::json& unit : category.at("dspUnits")) {
            const std::string id = unit.at("VelmarId").get<std::string>();
            // emplace() inserts nothing and returns false when the id is already there, which
            // catches a model listed twice in one category or in two.
            EXPECT_TRUE(categoryOfModel.emplace(id, name).second) << id << " listed twice";
        }
    }
    const auto& models = acd::builtInModelDefinitions();
    // One less than the database holds, for the fallback unit. Together with the check of each
    // model below, this also rules out ids that the database does not know.
    EXPECT_EQ(categoryOfModel.size(), models.size() - 1);
    for (const acd::ModelDefinition* model : models) {
        EXPECT_EQ(categoryOfModel.count(model->modelId), model->modelId == "RUVO_Unknown" ? 0U : 1U) << model->modelId;
    }
    // Fixed examples that pin the sorting rules. Both of the first two ids contain "Bass", but
    // only the first is filed under bassAmps: that word counts only within the amp family, so the
    // overdrive goes to stompbox.
    const std::vector<std::pair<std::string, std::string>> anchors{
        {"ACD_DualPeregalBassKV", "bassAmps"}, {"ACD_ModernBassOverdrive", "stompbox"}, {"ACD_SICBVS", "cabinets"},
        {"ACD_MicroPitch", "pitch"},           {"ACD_BVLargeHall", "reverb"},           {"ACD_MemoryMan", "delay"}};
    for (const auto& [id, category] : anchors) {
        // The index operator adds an empty entry for a missing id, which then fails the
        // comparison. It can change the map, so this loop has to stay after the size check.
        EXPECT_EQ(categoryOfModel[id], category) << id;
    }
}
