/*
 * Lets the song and setlist models run without a device. In the two services a request only adds a
 * line of text to a log and changes nothing else, so a model sees an effect only when the test
 * calls a stored callback. A model therefore has to be constructed, and so subscribed, before its
 * events are played. Reading the log also empties it, so each check covers the requests since the
 * previous one. The wait timer follows the same idea: the model starts it and the test decides
 * when it expires.
 */
#pragma once

// Fakes of the songs and setlists services, the preset lists and the wait timer, for the tests
// of the song and setlist models; the songs fake is the scenes service too, through the shared
// scenes fake. Every request is recorded as "<operation> <arguments>" (numbers, texts quoted);
// every subscription keeps its callback in the member named after it with a trailing underscore,
// so a test plays the device's event by calling it on the GUI thread, as the real service
// delivers it.

#include "FakeSettingsServices.h"

#include "FakeCallbackSubscription.h"
#include "FakeScenesService.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include "Presets/PresetsProvider.h"
#include "SettingsPages/FootswitchUiSettings.h"
#include "Songs/LoadWaitTimer.h"

namespace songs_fake {

// The overloads turn one argument into text and are picked by its exact type. A plain int fits
// both this one and the bool one equally well and does not compile, so pass unsigned values such
// as 5u.
inline std::string arg(unsigned int value) {
    return std::to_string(value);
}
// A plain C string would land here, since pointer to bool is preferred over a conversion to
// QString; texts must arrive as QString.
inline std::string arg(bool value) {
    return value ? "true" : "false";
}
inline std::string arg(const QString& value) {
    // The quotes keep an empty text visible in the log, as a pair of quotes, so the fields after
    // it cannot be misread.
    return "\"" + value.toStdString() + "\"";
}
inline std::string arg(vlx::SceneSlot value) {
    // Scenes are logged by their number, so a place on the base scene shows 8 in the expected
    // calls.
    return std::to_string(static_cast<int>(value));
}
inline std::string arg(vlx::RgbColor value) {
    return std::to_string(static_cast<int>(value));
}
// Unwraps a typed slot index, so that requests with typed and with plain slots read the same in
// the log.
template <typename List> std::string arg(vlx::SlotIndex<List> value) {
    return std::to_string(value.value);
}

// Joins the name and the arguments with single spaces: swapSongPreset with 5, 1 and 3 gives
// "swapSongPreset 5 1 3", and no arguments give the bare name. The arg overloads have to stand
// above this template, because built-in types are not looked up again when it is used.
template <typename... Args> std::string call(const char* name, const Args&... args) {
    std::string text = name;
    ((text += " " + arg(args)), ...);
    return text;
}

} // namespace songs_fake

// Subscriptions with several callbacks (a manager and its models both subscribe to one event)
// keep them all, in subscription order, and the test calls them through `fire`.
#define SONGS_FAKE_MULTI_SUBSCRIPTION(name, ...)                                                                       \
    QMetaObject::Connection name(QObject*, std::function<void(__VA_ARGS__)> callback) override {                       \
        name##_.push_back(std::move(callback));                                                                        \
        return {};                                                                                                     \
    }                                                                                                                  \
    std::vector<std::function<void(__VA_ARGS__)>> name##_;

// Does nothing when nobody has subscribed. A callback must not subscribe to the same event during
// the loop, as the vector may then move its elements.
template <typename Callbacks, typename... Args> void fire(const Callbacks& callbacks, const Args&... args) {
    for (const auto& callback : callbacks) {
        callback(args...);
    }
}

// One object serves as both services, so a test passes the same pointer for each and plays song
// and scene events on it.
class FakeSongsService : public ISongsManager, public FakeScenesService {
public:
    ~FakeSongsService() override; // in FakeServices.cpp, with the virtual table

    using Calls = std::vector<std::string>;
    // Hands over the log and leaves it empty, so a second call in a row returns an empty list.
    Calls takeCalls() { return std::exchange(calls_, {}); }

    void addSong(const QString& name) override { record("addSong", name); }
    void removeSong(unsigned int slot) override { record("removeSong", slot); }
    void renameSong(unsigned int slot, const QString& name) override { record("renameSong", slot, name); }
    void setSongNotes(unsigned int slot, const QString& notes) override { record("setSongNotes", slot, notes); }
    void setSongBpmActive(unsigned int slot, bool active) override { record("setSongBpmActive", slot, active); }
    void getSongPresetList(unsigned int slot) override { record("getSongPresetList", slot); }
    void getSongBpm(unsigned int slot) override { record("getSongBpm", slot); }
    void assignSongPreset(unsigned int songSlot, unsigned int place, unsigned int userPresetSlot, vlx::SceneSlot scene,
                          const QString& label, vlx::RgbColor active, vlx::RgbColor inactive) override {
        // The argument order here fixes the text that tests compare with: assignSongPreset 5 2 8 1
        // "" 20 20 is song, place, preset, scene, label, active and inactive colour.
        record("assignSongPreset", songSlot, place, userPresetSlot, scene, label, active, inactive);
    }
    void clearSongPreset(unsigned int songSlot, unsigned int place) override {
        record("clearSongPreset", songSlot, place);
    }
    void swapSongPreset(unsigned int songSlot, unsigned int a, unsigned int b) override {
        record("swapSongPreset", songSlot, a, b);
    }
    void loadSongPreset(vlx::SongSlotIndex song, vlx::SongPresetSlotIndex place, vlx::UserPresetSlotIndex user) override {
        record("loadSongPreset", song, place, user);
    }
    void loadSetlistSongPreset(vlx::SetlistSlotIndex setlist, vlx::SetlistSongSlotIndex setlistSong,
                               vlx::SongSlotIndex song, vlx::SongPresetSlotIndex place,
                               vlx::UserPresetSlotIndex user) override {
        record("loadSetlistSongPreset", setlist, setlistSong, song, place, user);
    }
    // Events declared with the multi macro, here subscribeSongsChanged and
    // subscribeSongBpmReceived, hold a list of callbacks and need fire; tests call the others
    // directly.
    FAKE_SUBSCRIPTION(subscribeSongsListReceived, vlx::SongList)
    FAKE_SUBSCRIPTION(subscribeSongAdded, QString)
    FAKE_SUBSCRIPTION(subscribeSongRemoved, unsigned int)
    SONGS_FAKE_MULTI_SUBSCRIPTION(subscribeSongsChanged, vlx::SongChangedList)
    FAKE_SUBSCRIPTION(subscribeSongPresetListReceived, unsigned int, vlx::SongPresetList)
    SONGS_FAKE_MULTI_SUBSCRIPTION(subscribeSongBpmReceived, unsigned int, float)
    FAKE_SUBSCRIPTION(subscribeSongPresetAssigned, unsigned int, unsigned int, unsigned int, vlx::SceneSlot, QString,
                      QString, vlx::RgbColor, vlx::RgbColor)
    FAKE_SUBSCRIPTION(subscribeSongPresetsChanged, vlx::SongPresetChangedList)
    FAKE_SUBSCRIPTION(subscribeSongPresetSwapped, unsigned int, unsigned int, unsigned int)

private:
    // Every request of this class passes through here, so the log keeps the order in which the
    // model sent them.
    template <typename... Args> void record(const char* name, const Args&... args) {
        calls_.push_back(songs_fake::call(name, args...));
    }

    Calls calls_;
};

// Keeps its own log, separate from the songs fake, so the order between requests to the two
// services is not recorded.
class FakeSetlistsService : public ISetlistsManager {
public:
    // In FakeServices.cpp, with the virtual table (the interface's destructor is not virtual).
    virtual ~FakeSetlistsService();

    using Calls = std::vector<std::string>;
    Calls takeCalls() { return std::exchange(calls_, {}); }

    void getSetlistList() override { record("getSetlistList"); }
    void addSetlist(const QString& name) override { record("addSetlist", name); }
    void moveSetlist(unsigned int from, unsigned int to) override { record("moveSetlist", from, to); }
    void removeSetlist(unsigned int slot) override { record("removeSetlist", slot); }
    void renameSetlist(unsigned int slot, const QString& name) override { record("renameSetlist", slot, name); }
    void getSetlistSongList(unsigned int slot) override { record("getSetlistSongList", slot); }
    void addSetlistSong(unsigned int setlist, unsigned int song) override { record("addSetlistSong", setlist, song); }
    void moveSetlistSong(unsigned int setlist, unsigned int from, unsigned int to) override {
        record("moveSetlistSong", setlist, from, to);
    }
    void removeSetlistSong(unsigned int setlist, unsigned int slot) override {
        record("removeSetlistSong", setlist, slot);
    }
    // All events of this service keep a list of callbacks, so tests play each of them through
    // fire.
    SONGS_FAKE_MULTI_SUBSCRIPTION(subscribeSetlistsReceived, vlx::SetlistList)
    SONGS_FAKE_MULTI_SUBSCRIPTION(subscribeSetlistAdded, QString)
    SONGS_FAKE_MULTI_SUBSCRIPTION(subscribeSetlistMoved, SlotNumber, SlotNumber)
    SONGS_FAKE_MULTI_SUBSCRIPTION(subscribeSetlistRemoved, SlotNumber)
    SONGS_FAKE_MULTI_SUBSCRIPTION(subscribeSetlistChanged, vlx::SetlistChangedList)
    SONGS_FAKE_MULTI_SUBSCRIPTION(subscribeSetlistSongsReceived, SlotNumber, vlx::SetlistSongList)
    SONGS_FAKE_MULTI_SUBSCRIPTION(subscribeSetlistSongAdded, SlotNumber, SlotNumber)
    SONGS_FAKE_MULTI_SUBSCRIPTION(subscribeSetlistSongMoved, SlotNumber, SlotNumber, SlotNumber)
    SONGS_FAKE_MULTI_SUBSCRIPTION(subscribeSetlistSongChanged, vlx::SetlistSongChangedList)
    SONGS_FAKE_MULTI_SUBSCRIPTION(subscribeSetlistSongRemoved, vlx::SetlistSongRemovedList)

private:
    template <typename... Args> void record(const char* name, const Args&... args) {
        calls_.push_back(songs_fake::call(name, args...));
    }

    Calls calls_;
};

// The user presets "User 1" ... "User <count>" at display indexes 1 ... count.
class FakeUserPresetList : public PresetsProvider {
public:
    explicit FakeUserPresetList(int count = 10) {
        for (int index = 1; index <= count; ++index) {
            PresetListExchangeInfo preset;
            preset.name = QStringLiteral("User %1").arg(index);
            // The list index counts from 0 and the display index from 1: "User 3" has 2 and 3.
            preset.listIndex = index - 1;
            preset.displayIndex = index;
            userPresets_.append(preset);
        }
    }
    QList<PresetListExchangeInfo> getPresets(Selection::Choice choice) override {
        // Any choice other than the user's own presets gets an empty list.
        return choice == Selection::My ? userPresets_ : QList<PresetListExchangeInfo>();
    }
    PresetsModel* myDownloadsList() override { return nullptr; }

private:
    QList<PresetListExchangeInfo> userPresets_;
};

// A wait timer the test expires by a call. The state outlives the timer, which its owner keeps.
struct FakeWaitState {
    bool running = false;
    int starts = 0;
    std::function<void()> expired;

    void expire() {
        // A failed assertion returns from this function only; the test itself goes on, with the
        // callback not called.
        ASSERT_TRUE(running) << "no wait is running";
        running = false;
        // The callback is moved out and running is cleared before the call, so the callback may
        // start a new wait without that wait being overwritten afterwards.
        auto callback = std::exchange(expired, nullptr);
        callback();
    }
};

class FakeLoadWaitTimer : public LoadWaitTimer {
public:
    explicit FakeLoadWaitTimer(std::shared_ptr<FakeWaitState> state) : state_(std::move(state)) {}
    // Starting again while a wait runs replaces its callback, and starts counts both.
    void start(std::function<void()> expired) override {
        state_->running = true;
        ++state_->starts;
        state_->expired = std::move(expired);
    }
    // Drops the callback as well, so a later expire fails its assertion; starts keeps its count.
    void stop() override {
        state_->running = false;
        state_->expired = nullptr;
    }

private:
    std::shared_ptr<FakeWaitState> state_;
};

// The footswitch settings page, with its songs layout set the way the device reports it.
struct FootswitchSettingsFixture {
    FakeSettingsServices service;
    // Declared after the service because it takes its address and subscribes to it on
    // construction.
    FootswitchUiSettings settings{&service};

    void setSongsLayout(vlx::GlobalSettings::SongsFootswitchModeLayoutAuto layout) {
        // Calls the callback the settings registered, so they take in the layout as they would a
        // device report.
        service.subscribeSongsModeLayoutChanged_(layout);
    }
};

// A song preset list whose places 1 to 6 hold the user presets given (0: an empty place), on the
// base scene.
inline vlx::SongPresetList songPlaces(unsigned int songSlot, std::array<unsigned int, 6> userPresets) {
    vlx::SongPresetList places;
    for (unsigned int index = 0; index < 6; ++index) {
        // The list must have its six entries from the start, as nothing here adds any.
        places[index].songSlot = songSlot;
        places[index].songPresetSlot = index + 1;
        // Number 0 marks a place as empty: {3, 0, 0, 0, 0, 0} gives preset 3 at place 1 and five
        // empty places. Scene, label and colours keep their defaults.
        places[index].empty = userPresets[index] == 0;
        places[index].userPresetSlot = userPresets[index];
    }
    return places;
}

// An entry holds only its name; its slot is its position counted from 1, so {"B", "A", "C"} puts A
// at slot 2.
inline vlx::SongList songList(std::initializer_list<const char*> names) {
    vlx::SongList list;
    for (const char* name : names) {
        vlx::SongListEntry entry;
        entry.songName = name;
        list.push_back(entry);
    }
    return list;
}
