/*
 * Stands in for preset import, export and loading by logging requests and holding the callbacks
 * that carry the replies. The code under test subscribes first, which fills the callback members;
 * a later import or export is logged and then handed to its answer hook, which may call one of
 * those members as the reply. The other requests are only logged or counted. The provider supplies
 * list rows independently of the manager.
 */
#pragma once

#include "ConnectionManager/ManagerInterfaces.h"

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Presets/PresetsProvider.h"

// IPresetsManager without a device: records the requests (GUI thread) and lets the test answer
// them, at once from inside a request or later, through the subscribed callbacks.
class FakePresetsManager : public IPresetsManager {
public:
    // In FakeServices.cpp, with the virtual table (the interface's destructor is not virtual).
    virtual ~FakePresetsManager();

    struct Load {
        int list;
        int presetSlot;
        bool partially;
        // All three fields count, so {0, 3, true} and {0, 3, false} are different loads, and a
        // test can compare the whole vector with an expected one.
        bool operator==(const Load& other) const {
            return std::tie(list, presetSlot, partially) == std::tie(other.list, other.presetSlot, other.partially);
        }
    };

    std::vector<std::pair<vlx::PresetListType, unsigned int>> exports;
    std::vector<std::string> imports;
    std::vector<Load> loads;
    std::vector<unsigned int> emptySlotQueries;
    int presetListRequests = 0;

    // Called from inside the request when set.
    std::function<void(vlx::PresetListType, unsigned int)> answerExport;
    std::function<void(const std::string&)> answerImport;

    void importPreset(const std::string& presetJson) override {
        imports.push_back(presetJson);
        // The request is logged before the hook runs, so a hook that reads imports finds this one
        // last. Without a hook the request stays unanswered until the test calls a response
        // member.
        if (answerImport) {
            answerImport(presetJson);
        }
    }
    void exportPreset(vlx::PresetListType list, unsigned int presetSlot) override {
        exports.emplace_back(list, presetSlot);
        if (answerExport) {
            answerExport(list, presetSlot);
        }
    }
    void loadPreset(Selection::Choice list, int presetSlot, bool partially) override {
        loads.push_back({list, presetSlot, partially});
    }
    void getNextEmptyPresetSlot(unsigned int afterSlot) override { emptySlotQueries.push_back(afterSlot); }
    void requestPresetLists() override { ++presetListRequests; }

    QMetaObject::Connection subscribeImportPresetResponseReceived(
        QObject*, std::function<void(std::string, vlx::PresetListType, unsigned int)> callback) override {
        // There is one slot per event: a second subscription replaces the first. The receiver is
        // not tracked, so what the callback captured must still be alive when the test calls it.
        importResponse = std::move(callback);
        return {};
    }
    QMetaObject::Connection subscribeExportPresetResponseReceived(
        QObject*, std::function<void(std::string, vlx::PresetListType, unsigned int)> callback) override {
        exportResponse = std::move(callback);
        return {};
    }
    QMetaObject::Connection subscribeImportPresetFailed(QObject*, std::function<void()> callback) override {
        importFailed = std::move(callback);
        return {};
    }
    QMetaObject::Connection subscribeNextEmptyPresetSlotReceived(QObject*, std::function<void(int)> callback) override {
        nextEmptySlot = std::move(callback);
        return {};
    }
    QMetaObject::Connection subscribeUserPresetLimitReached(QObject*, std::function<void()> callback) override {
        userPresetLimitReached = std::move(callback);
        return {};
    }

    // These are empty until the matching subscription is made; calling an empty std::function
    // throws std::bad_function_call.
    std::function<void(std::string, vlx::PresetListType, unsigned int)> importResponse;
    std::function<void(std::string, vlx::PresetListType, unsigned int)> exportResponse;
    std::function<void()> importFailed;
    std::function<void(int)> nextEmptySlot;
    std::function<void()> userPresetLimitReached;
};

// The rows of each preset list, set by the test.
class FakePresetsProvider : public PresetsProvider {
public:
    std::map<Selection::Choice, QList<PresetListExchangeInfo>> lists;

    // operator[] inserts an empty list for a choice the test has not set, so such a choice simply
    // has no rows.
    QList<PresetListExchangeInfo> getPresets(Selection::Choice choice) override { return lists[choice]; }
    PresetsModel* myDownloadsList() override { return nullptr; }
};

// List indices run one below display indices: presetRow(1, name) gets listIndex 0 and presetRow(5,
// name) gets 4.
inline PresetListExchangeInfo presetRow(int displayIndex, const QString& name) {
    PresetListExchangeInfo row;
    row.name = name;
    row.listIndex = displayIndex - 1;
    row.displayIndex = displayIndex;
    return row;
}
