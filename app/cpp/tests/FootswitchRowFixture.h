#pragma once

// The footswitch row model with every collaborator it reads, each against a fake service: the
// footswitch and tuner settings pages, the preset lists, the signal chain with its footswitch
// assignments, the songs and setlists managers and the looper reports. Device reports are played
// by calling the fakes' stored callbacks on the GUI thread.

#include "FakeAssignmentServices.h"

#include <memory>
#include <string>
#include <vector>

#include "FakeLooperReports.h"
#include "FakePresetsManager.h"
#include "Footswitches/FootswitchUiModel.h"
#include "FootswitchFunctions/PresetFootswitchAssignments.h"
#include "Presets/PresetListSelector.h"
#include "SettingsPages/TunerSettingsUiModel.h"
#include "SignalChain/SignalChainUiModel.h"
#include "Songs/SetlistsUiManager.h"
#include "Songs/SongsManager.h"
#include "SongsFakes.h"

// Built and torn down in FootswitchRowFixture.cpp: the construction of the whole graph (and the
// fakes' virtual tables it references) is compiled once for the tests that use the fixture.
struct FootswitchRowFixture {
    FootswitchRowFixture();
    ~FootswitchRowFixture();
    FootswitchRowFixture(const FootswitchRowFixture&) = delete;
    FootswitchRowFixture& operator=(const FootswitchRowFixture&) = delete;

    FakeSettingsServices settingsService;
    FootswitchUiSettings footswitchSettings{&settingsService};
    TunerSettingsUiModel tuner{&settingsService};
    FakePresetsManager presetsManager;
    FakeSongsService songsService; // also the scenes service
    PresetListSelector selector{&presetsManager, &songsService};
    FakeFootswitchAssignments assignmentsService;
    FakeExpPedalAssignments expPedalService;
    SignalChainUiModel chain{nullptr,          nullptr,          nullptr,          &expPedalService,
                             &assignmentsService, &settingsService, &settingsService, &settingsService,
                             nullptr,          &songsService,    nullptr,          nullptr};
    std::shared_ptr<FakeWaitState> songsWait = std::make_shared<FakeWaitState>();
    SongsManager songs{&songsService, &songsService, &selector, &footswitchSettings,
                       std::make_unique<FakeLoadWaitTimer>(songsWait)};
    FakeSetlistsService setlistsService;
    std::shared_ptr<FakeWaitState> setlistsWait = std::make_shared<FakeWaitState>();
    SetlistsUiManager setlists{&setlistsService, &songs, std::make_unique<FakeLoadWaitTimer>(setlistsWait)};
    FakeLooperReports looperService;
    FootswitchUiModel model{&footswitchSettings,
                            &tuner,
                            &selector,
                            chain.assignments(),
                            songs.activeSongModel(),
                            &setlists,
                            FootswitchUiModel::Services{&settingsService, &settingsService, &looperService,
                                                        &songsService},
                            &songs,
                            &chain};

    // The user list "P1" ... "P<count>" at display indexes 1 ... count (list indexes 0 ...).
    void userPresets(int count) {
        std::vector<vlx::PresetDisplayData> list{{"header", 0, 0}};
        for (int index = 1; index <= count; ++index) {
            list.push_back({"P" + std::to_string(index), 3, 4});
        }
        selector.onUserPresetListUpdated(list);
    }

    static LoadedPresetInfo loaded(vlx::TabType tab, unsigned int presetSlot) {
        LoadedPresetInfo info;
        info.tabType = tab;
        info.presetSlot = presetSlot;
        return info;
    }

    // The ten types as numbers, for readable failure messages.
    std::vector<int> types() const {
        std::vector<int> numbers;
        for (std::size_t index = 0; index < FootswitchUiModel::kFootswitches; ++index) {
            numbers.push_back(static_cast<int>(model.footswitchType(index)));
        }
        return numbers;
    }
};
