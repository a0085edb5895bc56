/*
 * Supplies the data and doubles that the node library tests share, tied together by model ids that
 * recur in the profile and the catalogue. Code under test subscribes to the block-preset fake, a
 * test then calls a report method, and the stored callback runs before that call returns. Requests
 * going the other way are appended to a list for the test to compare. deviceList builds the
 * payload of a report.
 */
#pragma once

// Test doubles for the node library: the product profile, the block-preset service (which
// records every request and hands the device's reports straight to the subscribers) and a small
// assets catalogue.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ConnectionManager/ManagerInterfaces.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "Assets/AssetsProvider.h"
#include "TempDir.h"

// Answers from two public tables that a test may fill or change after construction; lookups read
// them afresh on each call.
class FakeNodeInfoProvider : public INodeInfoProvider {
public:
    NodeCategoryTable categories;
    std::map<std::string, std::string> names; // a model missing here has no name yet

    // Hands out a reference to the member, so it is valid only as long as this object lives.
    const NodeCategoryTable& getNodeCategories() const override { return categories; }
    CategoryId getNodeCategory(const std::string& modelId) const override {
        // A linear search in which the first category holding the id wins. An id that is in no
        // list gives Unknown, the same answer as for one listed under Unknown.
        for (const auto& [category, ids] : categories) {
            for (const auto& id : ids) {
                if (id == modelId) {
                    return category;
                }
            }
        }
        return CategoryId::Unknown;
    }
    NodeDisplayNames getNodeInfo(const std::string& modelId) const override {
        const auto found = names.find(modelId);
        // One text fills both names. An id without an entry gives a default NodeDisplayNames,
        // which lets a test cover models that have no name.
        return found == names.end() ? NodeDisplayNames{} : NodeDisplayNames{found->second, found->second};
    }
};

// A profile with models in both groups and in standalone categories; one model without a name.
inline FakeNodeInfoProvider fixtureProfile() {
    FakeNodeInfoProvider profile;
    // The counts matter to the offset tests: 2 combos and 1 half stack put the bass amps at offset
    // 3. Heads is present with an empty list while Modulation has no entry at all, which are two
    // different ways to have no models.
    profile.categories = {
        {CategoryId::Combos, {"ACD_ComboA", "ACD_ComboB"}},
        {CategoryId::HalfStacks, {"ACD_HalfA"}},
        {CategoryId::BassAmps, {"ACD_BassCombo", "ACD_BassHead"}},
        {CategoryId::Heads, {}},
        {CategoryId::Stompbox, {"ACD_Fuzz", "ACD_Drive"}},
        {CategoryId::Delay, {"ACD_Tape", "ACD_Digital"}},
        {CategoryId::Reverb, {"ACD_Hall"}},
        {CategoryId::Synth, {"ACD_Synth"}},
        {CategoryId::Cabinets, {"ACD_Cab1", "ACD_ExternalCab"}},
        {CategoryId::ImpulseResponse, {"ACD_UserIRBVS"}},
        {CategoryId::FxLoops, {"ACD_FxLoop1", "ACD_FxLoop2"}},
        {CategoryId::Unknown, {"RUVO_Unknown"}},
    };
    profile.names = {
        {"ACD_ComboA", "Combo A"},   {"ACD_ComboB", "Combo B"},     {"ACD_HalfA", "Half A"},
        {"ACD_BassCombo", "Bass Combo"}, {"ACD_BassHead", "Bass Head"}, {"ACD_Fuzz", "Fuzz Face"},
        {"ACD_Drive", "Overdrive"},  {"ACD_Tape", "Tape Echo"},     {"ACD_Digital", "Digital Delay"},
        {"ACD_Hall", "Hall"},        {"ACD_Cab1", "Cab One"},       {"ACD_ExternalCab", "External Cab"},
        {"ACD_FxLoop1", "FX Loop 1"}, {"ACD_FxLoop2", "FX Loop 2"},
        // ACD_Synth has no name: no device connected when the profile was read
    };
    return profile;
}

// Tags for the search, a default cabinet for every amp, and a combo picture for one bass amp.
inline const char* const kNodeLibraryCatalogue = R"json({
  "modules": {
    "ACD_ComboA": {"static": "combo_a_combo", "defaultCab": "ACD_Cab1"},
    "ACD_ComboB": {"static": "combo_b_combo", "defaultCab": "ACD_Cab1"},
    "ACD_HalfA": {"static": "half_a", "defaultCab": "ACD_Cab1"},
    "ACD_BassCombo": {"static": "bass_combo", "defaultCab": "ACD_Cab1"},
    "ACD_BassHead": {"static": "bass_head", "defaultCab": "ACD_Cab1"},
    "ACD_Fuzz": {"static": "fuzz", "tags": ["Germanium", "Silicon"]},
    "ACD_Drive": {"static": "drive", "tags": ["Overdrive"]},
    "ACD_Tape": {"static": "tape", "tags": ["Echo", "Vintage"]},
    "ACD_Digital": {"static": "digital"},
    "ACD_Hall": {"static": "hall"},
    "ACD_Synth": {"static": "synth"},
    "ACD_Cab1": {"static": "cab1"},
    "ACD_ExternalCab": {"static": "external_cab"},
    "ACD_FxLoop1": {"static": "fx_loop_1"},
    "ACD_FxLoop2": {"static": "fx_loop_2"},
    "ACD_PlaceholderBlock": {"static": "placeholder_block"}
  }
})json";

class FixtureAssets {
public:
    // The catalogue is written to a real file first, and the provider is built from the result of
    // that write.
    FixtureAssets()
        : provider(QFileInfo(QString::fromStdString(dir_.write("catalogue.json", kNodeLibraryCatalogue)))) {}

private:
    TempDir dir_; // first: the provider reads the file in its constructor

public:
    // Declared after dir_, so it is built after the directory and destroyed before it.
    AssetsProvider provider;
};

// Records the requests; the tests play the device's reports through report*().
class FakeBlockPresetManager : public IBlockPresetManager {
public:
    // One shape for all recorded calls. "remove" puts the index in first, "move" the old and new
    // index in first and second, "favorite" the index in first and the value in flag, and
    // "showFavorites" uses flag alone.
    struct Request {
        std::string what;
        QString modelId;
        unsigned first = 0;
        unsigned second = 0;
        bool flag = false;
        // Lets a test compare whole request vectors, which also checks the order and that nothing
        // extra was sent.
        bool operator==(const Request& other) const {
            return what == other.what && modelId == other.modelId && first == other.first &&
                   second == other.second && flag == other.flag;
        }
    };
    // Grows in call order and is not emptied here; a test that wants only later requests clears it
    // first.
    std::vector<Request> requests;

    void requestAllBlockPresets() override { requests.push_back({"all", {}, 0, 0, false}); }
    // Does nothing, like the save, update and rename overrides below: such calls leave no entry in
    // requests, so a test cannot assert on them through that list.
    void getNodeDefaultDisplayNames(const QString&) override {}
    void saveBlockPreset(const NodeId&, const QString&) override {}
    void updateBlockPreset(const NodeId&, unsigned int) override {}
    void removeBlockPreset(const QString& modelId, unsigned int index) override {
        requests.push_back({"remove", modelId, index, 0, false});
    }
    void renameBlockPreset(const QString&, unsigned int, const QString&) override {}
    void moveBlockPreset(const QString& modelId, unsigned int oldIndex, unsigned int newIndex) override {
        requests.push_back({"move", modelId, oldIndex, newIndex, false});
    }
    void setBlockPresetFavorite(const QString& modelId, unsigned int index, bool favorite) override {
        requests.push_back({"favorite", modelId, index, 0, favorite});
    }
    void setShowFavoriteBlockPresets(bool value) override { requests.push_back({"showFavorites", {}, 0, 0, value}); }

    QMetaObject::Connection subscribeAllBlockPresetsReceived(QObject*,
                                                             std::function<void(BlockPresetsByModel)> callback) override {
        // There is one slot per kind of report, so a second subscriber replaces the first. The
        // receiver object is ignored and the returned connection is a default one, which means
        // that nothing ends the subscription when the receiver goes away: do not report after the
        // subscriber is destroyed.
        allReceived_ = std::move(callback);
        return {};
    }
    QMetaObject::Connection
    subscribeBlockPresetUpdated(QObject*, std::function<void(QString, std::vector<vlx::BlockPresetData>)> callback) override {
        updated_ = std::move(callback);
        return {};
    }
    QMetaObject::Connection subscribeShowOnlyFavoriteBlocksChanged(QObject*, std::function<void(bool)> callback) override {
        favoritesOnly_ = std::move(callback);
        return {};
    }

    // Calls the stored function directly, so its effects can be checked on the next line. Before
    // anyone has subscribed the std::function is empty and the call throws std::bad_function_call.
    void reportAll(const BlockPresetsByModel& presets) { allReceived_(presets); }
    void reportUpdated(const QString& modelId, const std::vector<vlx::BlockPresetData>& list) { updated_(modelId, list); }
    void reportShowOnlyFavorites(bool value) { favoritesOnly_(value); }

private:
    std::function<void(BlockPresetsByModel)> allReceived_;
    std::function<void(QString, std::vector<vlx::BlockPresetData>)> updated_;
    std::function<void(bool)> favoritesOnly_;
};

// The device's list for one model: entry 0 the model itself, then its block presets.
inline std::vector<vlx::BlockPresetData> deviceList(bool modelFavorite, const std::vector<std::pair<std::string, bool>>& presets) {
    std::vector<vlx::BlockPresetData> list;
    // The model's entry carries only the favourite flag; its name stays at the default.
    vlx::BlockPresetData model;
    model.favorite = modelFavorite;
    list.push_back(model);
    // Presets follow the model, so their indexes start at 1: for Growl and Thump the list has 3
    // entries, with Growl at 1 and Thump at 2. Requests that carry an index count the same way.
    for (const auto& [name, favorite] : presets) {
        vlx::BlockPresetData preset;
        preset.name = name;
        preset.favorite = favorite;
        list.push_back(preset);
    }
    return list;
}
