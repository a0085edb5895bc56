/*
 * Each assignment fake has two halves that do not touch each other. Overrides for outgoing calls
 * append to a request list, which a test drains with take(), while the subscribe overrides
 * register callbacks with event members that a test calls like functions. Recording a request
 * never triggers a report, so a test can look at a model between asking and being answered.
 * Footswitch requests are kept as short text and pedal requests as structs with the full record.
 * The scenes fake only fills in names and gives inherited events a second name.
 */
#pragma once

// Fakes of the assignment and scene services that the footswitch models use. Requests are
// recorded as text ("set 3.1 midi swap", "clear 3.0", "loadScene 8"); subscriptions keep their
// callbacks, and a test plays the device's report by calling the matching `report...`. The real
// services deliver queued on the GUI thread; here the test calls on that thread directly. A
// callback whose receiver has been destroyed is skipped.

#include "ConnectionManager/ManagerInterfaces.h"

#include "FakeScenesService.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QPointer>
#include <QString>

// The type arguments are the parameters of the callback, so calling the event with the wrong kinds
// of values does not compile.
template <typename... Args> using FakeSubscribers = FakeEvent<Args...>;

// The variant's index picks the text, so the keys must stand in the order of the variant's
// alternatives: index 2 gives "midi". An alternative that is added or moved needs the same change
// here. The array is static, so the returned pointer stays valid.
inline const char* functionKey(const vlx::FootswitchFunction& function) {
    static const char* const keys[] = {"ampcontrol1", "ampcontrol2", "midi",  "midiPC", "on-off", "param",
                                       "tap",         "tap-tuner",   "tuner", "mode",   "scene",  "looper"};
    return keys[function.index()];
}

class FakeFootswitchAssignments : public IPresetFootswitchAssignmentsManager {
public:
    ~FakeFootswitchAssignments() override; // in FakeServices.cpp, with the virtual table

    std::vector<std::string> requests;
    // Holds the full records behind the "set" texts, which name only the kind of function. Clear
    // and MIDI requests add nothing here and take() does not empty it, so its positions do not
    // match those in requests.
    std::vector<vlx::FootswitchFunction> sentRecords;
    FakeSubscribers<vlx::FootswitchAssignments> reportAll;
    FakeSubscribers<AssignmentSlot, vlx::FootswitchFunction> reportChanged;
    FakeSubscribers<AssignmentSlot> reportCleared;
    FakeSubscribers<> reportFromAnotherDevice;

    // Returns what was recorded since the last call and leaves the list empty, so a test can check
    // each step by itself.
    std::vector<std::string> take() { return std::exchange(requests, {}); }

    void setFootswitchAssignment(AssignmentSlot slot, const vlx::FootswitchFunction& function, bool swap) override {
        requests.push_back("set " + place(slot) + " " + functionKey(function) + (swap ? " swap" : ""));
        sentRecords.push_back(function);
    }
    void clearFootswitchAssignment(AssignmentSlot slot) override { requests.push_back("clear " + place(slot)); }
    // The numbers are written in argument order: channel 1, controller 7 and value 127 give "cc 1
    // 7 127". A program change has no controller and gives "pc" with two numbers.
    void sendMidiCCMessage(unsigned int channel, unsigned int cc, unsigned int value) override {
        requests.push_back("cc " + std::to_string(channel) + " " + std::to_string(cc) + " " + std::to_string(value));
    }
    void sendMidiPCMessage(unsigned int channel, unsigned int value) override {
        requests.push_back("pc " + std::to_string(channel) + " " + std::to_string(value));
    }
    QMetaObject::Connection subscribeAssignmentsModifiedFromAnotherDevice(QObject* receiver,
                                                                          std::function<void()> callback) override {
        return reportFromAnotherDevice.add(receiver, std::move(callback));
    }
    QMetaObject::Connection
    subscribePresetFootswitchAssignmentsChanged(QObject* receiver,
                                                std::function<void(vlx::FootswitchAssignments)> callback) override {
        return reportAll.add(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribePresetFootswitchAssignmentChanged(
        QObject* receiver, std::function<void(AssignmentSlot, vlx::FootswitchFunction)> callback) override {
        return reportChanged.add(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribePresetFootswitchAssignmentCleared(
        QObject* receiver, std::function<void(AssignmentSlot)> callback) override {
        return reportCleared.add(receiver, std::move(callback));
    }

private:
    // The address is cast to a number because std::to_string does not accept a scoped enumeration.
    // Address 3 with function index 1 gives "3.1".
    static std::string place(AssignmentSlot slot) {
        return std::to_string(static_cast<unsigned>(slot.footswitchAddress)) + "." +
               std::to_string(slot.functionIndex);
    }
};

// Keeps whole records instead of text, because the pedal tests compare single fields such as heel,
// taper and live mode.
class FakeExpPedalAssignments : public IExpPedalAssignmentsManager {
public:
    ~FakeExpPedalAssignments() override; // in FakeServices.cpp, with the virtual table

    // One shape serves all three kinds, so some fields are empty for some of them: an "add" has no
    // row yet and carries index -1, and a "remove" has no function. Check the kind before reading
    // the optional.
    struct Request {
        std::string kind; // "add", "change", "remove"
        vlx::ExpPedalType pedal;
        int index;
        std::optional<vlx::ExpressionPedalFunction> function;
    };
    std::vector<Request> requests;
    FakeSubscribers<vlx::ExpPedalAssignments> reportUpdated;
    // An added record comes with its pedal alone, whereas changes and removals name a slot, which
    // is a pedal and a row index.
    FakeSubscribers<vlx::ExpPedalType, vlx::ExpressionPedalFunction> reportAdded;
    FakeSubscribers<ExpPedalAssignmentSlot, vlx::ExpressionPedalFunction> reportChanged;
    FakeSubscribers<ExpPedalAssignmentSlot> reportRemoved;
    FakeSubscribers<> reportFromAnotherDevice;

    std::vector<Request> take() { return std::exchange(requests, {}); }

    void addExpPedalAssignment(vlx::ExpPedalType pedal, const vlx::ExpressionPedalFunction& function) override {
        requests.push_back({"add", pedal, -1, function});
    }
    void changeExpPedalAssignment(ExpPedalAssignmentSlot slot, const vlx::ExpressionPedalFunction& function) override {
        requests.push_back({"change", slot.expPedalType, slot.functionIndex, function});
    }
    void removeExpPedalAssignment(ExpPedalAssignmentSlot slot) override {
        requests.push_back({"remove", slot.expPedalType, slot.functionIndex, std::nullopt});
    }
    QMetaObject::Connection subscribeAssignmentsModifiedFromAnotherDevice(QObject* receiver,
                                                                          std::function<void()> callback) override {
        return reportFromAnotherDevice.add(receiver, std::move(callback));
    }
    QMetaObject::Connection
    subscribeExpPedalAssignmentsUpdated(QObject* receiver,
                                        std::function<void(vlx::ExpPedalAssignments)> callback) override {
        return reportUpdated.add(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeExpPedalAssignmentAdded(
        QObject* receiver, std::function<void(vlx::ExpPedalType, vlx::ExpressionPedalFunction)> callback) override {
        return reportAdded.add(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeExpPedalAssignmentChanged(
        QObject* receiver, std::function<void(ExpPedalAssignmentSlot, vlx::ExpressionPedalFunction)> callback) override {
        return reportChanged.add(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeExpPedalAssignmentRemoved(
        QObject* receiver, std::function<void(ExpPedalAssignmentSlot)> callback) override {
        return reportRemoved.add(receiver, std::move(callback));
    }
};

// The shared scenes fake with eight named scenes, under the report names these tests use.
class FakeScenes : public FakeScenesService {
public:
    // The names belong to the base class, so they are assigned in the body; a constructor's
    // initializer list can only name its own members and bases.
    FakeScenes() { names = {"Intro", "Verse", "Chorus", "Bridge", "Solo", "Outro", "Tag", "Coda"}; }

    // These are references to the inherited events, not events of their own. Calling reportCreated
    // therefore runs the callbacks subscribed to sceneCreated.
    FakeEvent<vlx::SceneSlot, QString>& reportCreated = sceneCreated;
    FakeEvent<vlx::SceneSlot>& reportDeleted = sceneDeleted;
    FakeEvent<vlx::SceneSlot, QString>& reportLoaded = sceneLoaded;
    FakeEvent<vlx::SceneSlot, QString>& reportNameChanged = sceneNameChanged;
    FakeEvent<vlx::SceneSlot, vlx::SceneSlot>& reportMoved = sceneMoved;
};
