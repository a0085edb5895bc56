// The footswitch and expression-pedal assignment adapter against the simulated device: what its
// requests send, how it tells its own changes from another device's, the silent refresh, the
// FX-loop group mapping, the reset when the device changes, and the rewrite after a node id
// change. The simulated device does not answer assignment requests, so the tests raise the SDK's
// assignment notifications themselves, on the GUI thread, where the handlers then run at once.

#include "RecordingDemoDevice.h"
#include "source/Core/BrevikStomp.h"
#include "source/Core/ConnectionManager.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaMethod>
#include <QThread>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "ConnectionManager/ConnectionManager.h"
#include "Operations/ExpFtswAssignmentOperationsAdapter.h"
#include "EventLoopWait.h"
#include "FakeHidApi.h"
#include "TextPatterns.h"

namespace {

// An upper limit, not a delay: QTest::qWaitFor returns as soon as its condition holds, so only a
// failing run takes this long.
constexpr int kWaitMs = 10000;

// The cast has no range check. The tests use addresses from 0 to 19, and the same plain number
// appears in the expected texts, as in "set 3/0".
vlx::FootswitchAddress footswitch(int address) {
    return static_cast<vlx::FootswitchAddress>(address);
}

// The nodes keep the order given, which matters where a test expects only the first match to
// change. Each inner pair is a group id followed by a node id.
vlx::FtswOnOffFunction onOff(std::vector<vlx::FtswOnOffNode> nodes) {
    vlx::FtswOnOffFunction function;
    function.nodes = std::move(nodes);
    return function;
}

// Parameter and values are fixed because the tests look only at the group and node ids of such a
// function.
vlx::FtswParameterChangeFunction parameterChange(const std::string& groupId, const std::string& nodeId) {
    vlx::FtswParameterChangeFunction function;
    function.groupId = groupId;
    function.nodeId = nodeId;
    function.parameterId = "gain";
    function.valueA = 1;
    function.valueB = 2;
    return function;
}

// A pedal's on/off function names a single node directly, unlike the footswitch one, which holds a
// list.
vlx::ExpOnOffFunction pedalOnOff(const std::string& groupId, const std::string& nodeId) {
    vlx::ExpOnOffFunction function;
    function.groupId = groupId;
    function.nodeId = nodeId;
    return function;
}

// The node ids a recorded function names, in order: what the assertions below compare.
std::string nodeIdsIn(const std::string& text) {
    // In the recorded text the quotes of the function's JSON are preceded by backslashes, so the
    // pattern looks for those too, and the capture ends at the next backslash: nodeId\":\"New\"
    // yields New. A function without a node gives an empty string, which is why a tap or MIDI
    // function shows up as "[]".
    std::string ids;
    for (const std::string& id : allCaptures(text, R"re(nodeId\\":\\"([^\\]*))re")) {
        ids += (ids.empty() ? "" : ",") + id;
    }
    return ids;
}

// The field name goes into the pattern as it is, so it must not contain characters with a meaning
// in a regular expression. Only the first occurrence counts, and a message without the field reads
// as 0, so "remove 4/0" can come from a message that carries no functionIndex at all.
long fieldIn(const std::string& text, const std::string& field) {
    std::string value;
    return firstCapture(text, field + ": (\\d+)", value) ? std::stol(value) : 0; // proto3 omits zeros
}

// A recorded assignment request in short: "set 3/1 [ids]", "clear 3/1", "add 4 [ids]",
// "change 4/1 [ids]", "remove 4/0".
std::string summary(const std::string& message) {
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // A request whose body merely mentions the name is not taken for one.
    if (message.rfind("presetMessage.setFootswitchAssignment", 0) == 0) {
        // The swap suffix is added only when the message carries a true flag, so an expected text
        // without it also asserts that no swap was requested.
        return "set " + std::to_string(fieldIn(message, "footswitchAddress")) + "/" +
               std::to_string(fieldIn(message, "functionIndex")) + " [" + nodeIdsIn(message) + "]" +
               (message.find("swap: true") != std::string::npos ? " swap" : "");
    }
    if (message.rfind("presetMessage.removeExpPedalAssignment", 0) == 0) {
        return "remove " + std::to_string(fieldIn(message, "expPedalTypeEnum")) + "/" +
               std::to_string(fieldIn(message, "functionIndex"));
    }
    if (message.rfind("presetMessage.addExpPedalAssignment", 0) == 0) {
        return "add " + std::to_string(fieldIn(message, "expPedalTypeEnum")) + " [" + nodeIdsIn(message) + "]";
    }
    // Any other request is passed on in full, so an unexpected one makes the comparison fail with
    // its whole text visible.
    return message;
}

// Members are initialised in the order of declaration: hid and inbox come before manager because
// its initialiser uses them. The adapter under test is separate from the one the manager owns, and
// both listen to the same core once connect() has succeeded. Being declared after manager, it is
// also destroyed before it.
struct AdapterFixture {
    FakeHidApi hid;
    DeviceInbox inbox;
    ConnectionManager manager{hid, RecordingDemoDevice::factory(inbox), ConnectionNotices{}};
    ExpFtswAssignmentOperationsAdapter adapter;
    QObject receiver;
    std::vector<std::string> events; // the adapter's signals, in order

    // Each handler records only a short name, so a test can compare the whole sequence with one
    // vector. Tests that need the payload connect a second handler of their own. The receiver
    // belongs to the test's thread, so a signal emitted on another thread is recorded only once
    // events are processed.
    AdapterFixture() {
        QObject::connect(&adapter, &ExpFtswAssignmentOperationsAdapter::assignmentsModifiedFromAnotherDevice, &receiver,
                         [this] { events.push_back("foreign"); });
        QObject::connect(&adapter, &ExpFtswAssignmentOperationsAdapter::expPedalAssignmentsUpdated, &receiver,
                         [this](const vlx::ExpPedalAssignments&) { events.push_back("pedals"); });
        QObject::connect(
            &adapter, &ExpFtswAssignmentOperationsAdapter::expPedalAssignmentChanged, &receiver,
            [this](ExpPedalAssignmentSlot, const vlx::ExpressionPedalFunction&) { events.push_back("pedal changed"); });
        QObject::connect(
            &adapter, &ExpFtswAssignmentOperationsAdapter::expPedalAssignmentAdded, &receiver,
            [this](vlx::ExpPedalType, const vlx::ExpressionPedalFunction&) { events.push_back("pedal added"); });
        QObject::connect(&adapter, &ExpFtswAssignmentOperationsAdapter::expPedalAssignmentRemoved, &receiver,
                         [this](ExpPedalAssignmentSlot) { events.push_back("pedal removed"); });
        QObject::connect(&adapter, &ExpFtswAssignmentOperationsAdapter::presetFootswitchAssignmentsChanged, &receiver,
                         [this](const vlx::FootswitchAssignments&) { events.push_back("footswitches"); });
        QObject::connect(
            &adapter, &ExpFtswAssignmentOperationsAdapter::presetFootswitchAssignmentChanged, &receiver,
            [this](AssignmentSlot, const vlx::FootswitchFunction&) { events.push_back("footswitch changed"); });
        QObject::connect(&adapter, &ExpFtswAssignmentOperationsAdapter::presetFootswitchAssignmentCleared, &receiver,
                         [this](AssignmentSlot) { events.push_back("footswitch cleared"); });
    }

    // Connects the manager and waits for the answers to its own two assignment refreshes, so that
    // nothing of the connect reaches the adapter under test; then binds that adapter.
    bool connect() {
        // The counter is declared before the context object, so it outlives the context when the
        // function returns; the handlers capture it by reference.
        int refreshes = 0;
        QObject context;
        manager.subscribeExpPedalAssignmentsUpdated(&context, [&](const vlx::ExpPedalAssignments&) { ++refreshes; });
        manager.subscribePresetFootswitchAssignmentsChanged(&context,
                                                            [&](const vlx::FootswitchAssignments&) { ++refreshes; });
        // Both subscriptions have to be in place before this call, otherwise an early answer would
        // be missed and the wait below would run into its limit.
        manager.onConnectDevice(vlx::makeDemoDeviceInfo());
        // Callers wrap connect() in ASSERT_TRUE, so a timeout ends the test before preset()
        // follows a core that may not be there.
        if (!QTest::qWaitFor([&] { return refreshes == 2; }, kWaitMs)) {
            return false;
        }
        // The result is ignored and a shortfall is no failure; the call only lets the connect's
        // traffic settle. Tests later take inbox.size() as their starting point, and a late
        // request of the connect would then be counted as one of theirs.
        requestsAfter(0, 35); // the data synchronisation and the status requests
        // Binding comes last, so events is still empty when the first test step runs.
        adapter.setDevice(manager.core());
        return true;
    }

    // Usable only after a successful connect(). The core is looked up on every call rather than
    // stored, so after a reconnect the notifications are raised on the manager's current one.
    vlx::PresetInterface& preset() { return manager.core()->presetInterface; }

    // The assignment requests that reached the device from `from` on, in short; waits for `count`.
    std::vector<std::string> sentAfter(std::size_t from, std::size_t count) {
        // Take `from` from inbox.size() just before the action under test. The result may hold
        // more than `count` entries, so comparing it with the expected list also catches surplus
        // requests.
        std::vector<std::string> sent;
        for (const std::string& message : requestsAfter(from, count)) {
            sent.push_back(summary(message));
        }
        return sent;
    }

    // The leading :: is required: inside the class the plain name finds this member, not the free
    // function. With a count of 0 the condition holds at once, so only the short final pause
    // remains in which an unwanted request can show up.
    std::vector<std::string> requestsAfter(std::size_t from, std::size_t count) {
        return ::requestsAfter(inbox, from, count);
    }
};

} // namespace

// A queued connection has to copy its arguments through Qt's meta type system, so each parameter
// type must be known there. No signal is emitted in this test, so deleteLater never runs on the
// receiver, which lives on the stack. That slot serves as the target because it takes no arguments
// and therefore fits every signal.
TEST(ExpFtswAssignmentAdapter, SignalsCanBeQueuedAcrossThreads) {
    ExpFtswAssignmentOperationsAdapter adapter;
    QObject receiver;
    const QMetaMethod target = receiver.metaObject()->method(receiver.metaObject()->indexOfSlot("deleteLater()"));
    const QMetaObject& meta = *adapter.metaObject();
    std::vector<std::string> signatures;
    // Starting at methodOffset() leaves out the methods inherited from QObject.
    for (int index = meta.methodOffset(); index < meta.methodCount(); ++index) {
        const QMetaMethod method = meta.method(index);
        // The adapter is expected to expose nothing but signals to the meta object system; a slot
        // or invokable method added to it stops the test here.
        ASSERT_EQ(method.methodType(), QMetaMethod::Signal) << method.methodSignature().toStdString();
        signatures.push_back(method.methodSignature().toStdString());
        for (int parameter = 0; parameter < method.parameterCount(); ++parameter) {
            EXPECT_NE(method.parameterType(parameter), QMetaType::UnknownType)
                << signatures.back() << " parameter " << parameter;
        }
        // For a queued connection Qt checks the argument types when connecting and returns an
        // invalid connection if one of them is unknown.
        EXPECT_TRUE(QObject::connect(&adapter, method, &receiver, target, Qt::QueuedConnection));
    }
    // The comparison fixes names, parameter types and declaration order, so adding, renaming or
    // reordering a signal means changing this list as well.
    EXPECT_EQ(signatures, (std::vector<std::string>{
                              "expPedalAssignmentsUpdated(vlx::ExpPedalAssignments)",
                              "expPedalAssignmentChanged(ExpPedalAssignmentSlot,vlx::ExpressionPedalFunction)",
                              "expPedalAssignmentAdded(vlx::ExpPedalType,vlx::ExpressionPedalFunction)",
                              "expPedalAssignmentRemoved(ExpPedalAssignmentSlot)",
                              "presetFootswitchAssignmentsChanged(vlx::FootswitchAssignments)",
                              "presetFootswitchAssignmentChanged(AssignmentSlot,vlx::FootswitchFunction)",
                              "presetFootswitchAssignmentCleared(AssignmentSlot)",
                              "assignmentsModifiedFromAnotherDevice()",
                          }));
}

TEST(ExpFtswAssignmentAdapter, WithoutDeviceRequestsDoNothing) {
    AdapterFixture fixture;
    ExpFtswAssignmentOperationsAdapter& adapter = fixture.adapter;
    adapter.setFootswitchAssignment({footswitch(1), 0}, onOff({{"G1", "ACD_FxLoop1"}}), false);
    adapter.clearFootswitchAssignment({footswitch(1), 0});
    adapter.addExpPedalAssignment(vlx::ExpPedalType::ToeSwitch, pedalOnOff("G2", "A"));
    adapter.changeExpPedalAssignment({vlx::ExpPedalType::Exp1, 0}, pedalOnOff("G2", "A"));
    adapter.removeExpPedalAssignment({vlx::ExpPedalType::Exp1, 0});
    adapter.requestFootswitchAssignments(false);
    adapter.requestExpPedalAssignments(false);
    // An entry recorded without a device would never be answered. It would stay and later make
    // another device's change pass for the adapter's own.
    EXPECT_EQ(adapter.pendingRequestCount(), 0u);
    ASSERT_TRUE(fixture.connect());
    // Neither was a refresh request kept for later: the next full update is announced.
    fixture.preset().footswitchAssignmentsChanged(vlx::FootswitchAssignments{});
    EXPECT_EQ(fixture.events, std::vector<std::string>{"footswitches"});
    // This goes through everything recorded since the start, the connect included. The manager's
    // own two refreshes do not appear because the SDK answers them from its own state.
    for (const std::string& request : fixture.inbox.all()) {
        EXPECT_EQ(request.find("Assignment"), std::string::npos) << request;
    }
}

// Each case runs its steps on a freshly bound adapter and lists the signals in their order.
TEST(ExpFtswAssignmentAdapter, TellsOwnChangesFromAnotherDevices) {
    using Step = std::function<void(AdapterFixture&)>;
    // The steps come in pairs of a request and the notification that would answer it. As the
    // simulated device stays silent, a case decides itself when, and whether, an answer arrives.
    const Step changeRequest = [](AdapterFixture& f) {
        f.adapter.changeExpPedalAssignment({vlx::ExpPedalType::Exp1, 0}, pedalOnOff("G2", "A"));
    };
    const Step clearRequest = [](AdapterFixture& f) { f.adapter.clearFootswitchAssignment({footswitch(2), 0}); };
    const Step addRequest = [](AdapterFixture& f) {
        f.adapter.addExpPedalAssignment(vlx::ExpPedalType::Exp2, pedalOnOff("G2", "A"));
    };
    const Step changedEvent = [](AdapterFixture& f) {
        f.preset().expPedalAssignmentChanged(vlx::ExpPedalType::Exp1, 0, pedalOnOff("G2", "A"));
    };
    const Step addedEvent = [](AdapterFixture& f) {
        f.preset().expPedalAssignmentAdded(vlx::ExpPedalType::Exp2, pedalOnOff("G2", "A"));
    };
    const Step removedEvent = [](AdapterFixture& f) {
        f.preset().expPedalAssignmentRemoved(vlx::ExpPedalType::Exp2, 0);
    };
    const Step clearedEvent = [](AdapterFixture& f) { f.preset().footswitchAssignmentCleared(footswitch(2), 0); };
    // No step sends a matching set request, so this notification can only be matched with a
    // pending request of another kind.
    const Step setEvent = [](AdapterFixture& f) {
        f.preset().footswitchAssignmentChanged(footswitch(2), 0, vlx::FtswTapFunction{});
    };
    // A change to the signal chain starts the hold. While it lasts, an assignment notification
    // that no request accounts for is still passed on, but not reported as foreign.
    const Step nodeRemoved = [](AdapterFixture& f) { f.preset().nodeRemoved("G2", "A", "{}"); };
    const Step presetLoaded = [](AdapterFixture& f) {
        f.preset().presetLoaded(vlx::TabType::NotSet, 0, 0, 0, 0, 1, false);
    };
    const Step fullUpdates = [](AdapterFixture& f) {
        f.preset().footswitchAssignmentsChanged(vlx::FootswitchAssignments{});
        f.preset().expPedalAssignmentsUpdated(vlx::ExpPedalAssignments{});
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> emitted;
        std::size_t pendingAfter;
    };
    // Pending requests are counted, not matched by kind or slot. In the third case three requests
    // make the count 3; the cleared, added and set notifications bring it to 2, 1 and 0, although
    // the set one answers none of them. The removed notification finds 0 and is reported as
    // foreign. Where "foreign" occurs it comes before the signal for the change itself. A full
    // update leaves the count alone, hence the 1 in the last case.
    const std::vector<Case> cases = {
        {"own change", {changeRequest, changedEvent}, {"pedal changed"}, 0},
        {"foreign change, reported first", {changedEvent}, {"foreign", "pedal changed"}, 0},
        {"three own of any kinds, then a fourth",
         {changeRequest, clearRequest, addRequest, clearedEvent, addedEvent, setEvent, removedEvent},
         {"footswitch cleared", "pedal added", "footswitch changed", "foreign", "pedal removed"},
         0},
        {"held by a chain change", {nodeRemoved, clearedEvent}, {"footswitch cleared"}, 0},
        {"hold ended by a preset load",
         {nodeRemoved, presetLoaded, clearedEvent},
         {"foreign", "footswitch cleared"},
         0},
        {"full updates take no entry", {clearRequest, fullUpdates}, {"footswitches", "pedals"}, 1},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new fixture for every case keeps pending requests, a running hold and recorded events
        // from leaking into the next one.
        AdapterFixture fixture;
        ASSERT_TRUE(fixture.connect());
        for (const Step& step : testCase.steps) {
            step(fixture);
        }
        EXPECT_EQ(fixture.events, testCase.emitted);
        EXPECT_EQ(fixture.adapter.pendingRequestCount(), testCase.pendingAfter);
    }
}

TEST(ExpFtswAssignmentAdapter, HoldEndsWithTheTimersTick) {
    AdapterFixture fixture;
    ASSERT_TRUE(fixture.connect());
    // Switching an FX loop starts the hold just as removing or moving a node does.
    fixture.preset().fxLoop2EnableChanged(false);
    EXPECT_TRUE(fixture.adapter.isHoldingForeignChanges());
    // The wait has to process events, since the hold's timer cannot tick otherwise. The 3000 ms
    // are only the upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fixture.adapter.isHoldingForeignChanges(); }, 3000));
    // No request is pending here, so once the hold is over nothing keeps this change from being
    // reported as foreign.
    fixture.preset().footswitchAssignmentCleared(footswitch(0), 0);
    EXPECT_EQ(fixture.events, (std::vector<std::string>{"foreign", "footswitch cleared"}));
}

// Answered by the SDK from its own state, on its worker thread: the silent refresh updates the
// snapshot without a signal, and the next full update is announced again.
TEST(ExpFtswAssignmentAdapter, SilentRefreshUpdatesTheSnapshotOnly) {
    AdapterFixture fixture;
    ASSERT_TRUE(fixture.connect());
    vlx::FootswitchAssignments marked;
    // The marker sits on a footswitch the device's preset leaves empty. Its disappearance from the
    // snapshot later proves that the refresh replaced the content.
    marked.setFunction(footswitch(19), 0, onOff({{"G7", "Marker"}}));
    fixture.preset().footswitchAssignmentsChanged(marked);
    // Drops the "footswitches" signal raised by the marker update, so that whatever is recorded
    // from here on belongs to the refresh.
    fixture.events.clear();

    // The adapter under test is meant to stay silent, so it cannot show when the answer has come.
    // The manager's signal serves as that cue.
    int managerRefreshes = 0;
    vlx::FootswitchAssignments fromDevice;
    QObject context;
    fixture.manager.subscribePresetFootswitchAssignmentsChanged(&context,
                                                                [&](const vlx::FootswitchAssignments& assignments) {
                                                                    fromDevice = assignments;
                                                                    ++managerRefreshes;
                                                                });
    fixture.adapter.requestFootswitchAssignments(false);
    // The manager's own adapter hears the same answer and announces it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return managerRefreshes == 1; }, kWaitMs));
    // A signal the adapter might have emitted wrongly could still be queued; without this call the
    // check for no events could pass too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(fixture.events.empty());
    // Guards the premise of the next check: if the device's preset did use this footswitch, a
    // count other than 0 would say nothing about the refresh.
    ASSERT_EQ(fromDevice.getFunctionCount(footswitch(19)), 0u) << "the seeded preset uses footswitch 19";
    EXPECT_EQ(fixture.adapter.footswitchSnapshot().getFunctionCount(footswitch(19)), 0u);

    // The request for silence covers one answer only. The same update as before is now announced,
    // and the snapshot has the marker again.
    fixture.preset().footswitchAssignmentsChanged(marked);
    EXPECT_EQ(fixture.events, std::vector<std::string>{"footswitches"});
    EXPECT_EQ(fixture.adapter.footswitchSnapshot().getFunctionCount(footswitch(19)), 1u);
}

// On/off functions on an FX-loop block carry the device's group "FxLoop" in and the application's
// "G1" out; every other function keeps its group.
TEST(ExpFtswAssignmentAdapter, MapsTheFxLoopGroupInbound) {
    AdapterFixture fixture;
    ASSERT_TRUE(fixture.connect());
    std::vector<vlx::FootswitchFunction> footswitchFunctions;
    std::vector<vlx::ExpressionPedalFunction> pedalFunctions;
    QObject::connect(
        &fixture.adapter, &ExpFtswAssignmentOperationsAdapter::presetFootswitchAssignmentChanged, &fixture.receiver,
        [&](AssignmentSlot, const vlx::FootswitchFunction& function) { footswitchFunctions.push_back(function); });
    QObject::connect(
        &fixture.adapter, &ExpFtswAssignmentOperationsAdapter::expPedalAssignmentAdded, &fixture.receiver,
        [&](vlx::ExpPedalType, const vlx::ExpressionPedalFunction& function) { pedalFunctions.push_back(function); });

    // The node id decides, not the incoming group: ACD_FxLoop1 ends up in G1 even though it
    // arrives in G3, while ACD_Chorus stays in FxLoop.
    fixture.preset().footswitchAssignmentChanged(
        footswitch(4), 0, onOff({{"FxLoop", "ACD_FxLoop2"}, {"FxLoop", "ACD_Chorus"}, {"G3", "ACD_FxLoop1"}}));
    // This has the same block and group as a mapped on/off entry, but as a parameter change it
    // must come through untouched.
    fixture.preset().footswitchAssignmentChanged(footswitch(4), 1, parameterChange("FxLoop", "ACD_FxLoop1"));
    fixture.preset().expPedalAssignmentAdded(vlx::ExpPedalType::Exp2, pedalOnOff("FxLoop", "ACD_FxLoop1"));

    ASSERT_EQ(footswitchFunctions.size(), 2u);
    const auto& nodes = std::get<vlx::FtswOnOffFunction>(footswitchFunctions[0]).nodes;
    EXPECT_EQ(nodes[0].groupId, "G1");
    EXPECT_EQ(nodes[1].groupId, "FxLoop"); // not an FX-loop block
    EXPECT_EQ(nodes[2].groupId, "G1");
    EXPECT_EQ(std::get<vlx::FtswParameterChangeFunction>(footswitchFunctions[1]).groupId, "FxLoop");
    ASSERT_EQ(pedalFunctions.size(), 1u);
    EXPECT_EQ(std::get<vlx::ExpOnOffFunction>(pedalFunctions[0]).groupId, "G1");

    // A full update maps every pedal's list, not only the toe switch's.
    vlx::ExpPedalAssignments update;
    for (vlx::ExpPedalType pedal : {vlx::ExpPedalType::Exp1, vlx::ExpPedalType::Exp2, vlx::ExpPedalType::ExpMidi1,
                                    vlx::ExpPedalType::ExpMidi2, vlx::ExpPedalType::ToeSwitch}) {
        update.addFunction(pedal, pedalOnOff("FxLoop", "ACD_FxLoop1"));
        // The MIDI function has no group to map; it makes sure the mapping copes with a list of
        // mixed function types.
        update.addFunction(pedal, vlx::ExpMidiFunction{});
    }
    fixture.preset().expPedalAssignmentsUpdated(update);
    const vlx::ExpPedalAssignments snapshot = fixture.adapter.expPedalSnapshot();
    // The adapter keeps the last full update and the current state apart, so the mapping is
    // checked in both.
    const vlx::ExpPedalAssignments current = fixture.adapter.expPedalAssignments();
    for (int pedal = 0; pedal < 5; ++pedal) {
        SCOPED_TRACE("pedal " + std::to_string(pedal));
        const auto type = static_cast<vlx::ExpPedalType>(pedal);
        EXPECT_EQ(std::get<vlx::ExpOnOffFunction>(*snapshot.getFunction(type, 0)).groupId, "G1");
        EXPECT_EQ(std::get<vlx::ExpOnOffFunction>(*current.getFunction(type, 0)).groupId, "G1");
    }
}

// Own requests owed by the old device and the refresh and hold flags do not carry over into the
// next connection, where they would swallow genuine changes; the snapshots do.
TEST(ExpFtswAssignmentAdapter, DeviceChangeStartsTheAccountingAfresh) {
    AdapterFixture fixture;
    ASSERT_TRUE(fixture.connect());
    // The pointer is kept because the adapter alone is unbound below. The manager stays connected,
    // so the core remains valid and can still raise notifications.
    vlx::BrevikStomp* core = fixture.manager.core();
    vlx::FootswitchAssignments assignments;
    assignments.setFunction(footswitch(0), 0, vlx::FtswTapFunction{});
    fixture.preset().footswitchAssignmentsChanged(assignments);
    // These calls build up all the state that must be dropped: two counted requests, a silent
    // pedal refresh, which is not counted, and the hold started by the moved node. Events are not
    // processed before the device changes, so neither the hold's timer nor a queued answer can
    // clear any of it beforehand.
    fixture.adapter.setFootswitchAssignment({footswitch(0), 0}, vlx::FtswTapFunction{}, false);
    fixture.adapter.clearFootswitchAssignment({footswitch(0), 1});
    fixture.adapter.requestExpPedalAssignments(false);
    fixture.preset().nodeMoved("G1", "a", "G1", "b", "c", "{}");
    ASSERT_EQ(fixture.adapter.pendingRequestCount(), 2u);

    fixture.adapter.setDevice(core); // the same core object again changes nothing
    EXPECT_EQ(fixture.adapter.pendingRequestCount(), 2u);
    EXPECT_TRUE(fixture.adapter.isHoldingForeignChanges());

    fixture.adapter.setDevice(nullptr);
    EXPECT_EQ(fixture.adapter.pendingRequestCount(), 0u);
    EXPECT_FALSE(fixture.adapter.isHoldingForeignChanges());
    // The snapshot outlives the device, because a node id may still be rewritten in it while
    // nothing is connected.
    EXPECT_EQ(fixture.adapter.footswitchSnapshot().getFunctionCount(footswitch(0)), 1u);
    fixture.events.clear();
    core->presetInterface.footswitchAssignmentCleared(footswitch(0), 0); // no longer subscribed
    EXPECT_TRUE(fixture.events.empty());

    // Each expected signal below proves that something was dropped. "foreign" appears only with no
    // request pending and no hold running, and "pedals" only if the silent refresh was forgotten.
    fixture.adapter.setDevice(core);
    fixture.preset().footswitchAssignmentCleared(footswitch(0), 0);
    fixture.preset().expPedalAssignmentsUpdated(vlx::ExpPedalAssignments{});
    EXPECT_EQ(fixture.events, (std::vector<std::string>{"foreign", "footswitch cleared", "pedals"}));
}

// Through the connection manager: a real disconnect and reconnect leave nothing pending, and the
// next connection's foreign change reaches a subscriber on the GUI thread.
TEST(ExpFtswAssignmentAdapter, ConnectionManagerReportsForeignChangesAfterReconnect) {
    AdapterFixture fixture;
    ASSERT_TRUE(fixture.connect());
    int foreign = 0;
    QObject context;
    static_cast<IPresetFootswitchAssignmentsManager&>(fixture.manager)
        .subscribeAssignmentsModifiedFromAnotherDevice(&context, [&] { ++foreign; });
    // This goes through the manager's own adapter, not the fixture's, and leaves one request
    // pending there.
    fixture.manager.clearFootswitchAssignment({footswitch(3), 0}); // never answered
    fixture.manager.onDisconnect();
    ASSERT_TRUE(fixture.connect());
    // Had the old request survived the reconnect, this notification would be taken for its answer
    // and the counter would stay at 0 until the wait gives up.
    fixture.preset().footswitchAssignmentCleared(footswitch(3), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return foreign == 1; }, kWaitMs));
}

TEST(ExpFtswAssignmentAdapter, RewriteSendsEveryAffectedAssignmentAgain) {
    using Setup = std::function<void(AdapterFixture&)>;
    struct Case {
        const char* name;
        Setup setup;
        const char* groupId;
        const char* oldNodeId;
        const char* newNodeId;
        std::vector<std::string> sent;
    };
    // Returns a setup step that holds the lists by value, since it runs long after this call has
    // ended. A function's position in its list becomes its function index: the second function for
    // address 3 is expected as "3/1".
    const auto footswitches = [](std::vector<std::pair<int, std::vector<vlx::FootswitchFunction>>> lists) {
        return [lists](AdapterFixture& f) {
            vlx::FootswitchAssignments assignments;
            for (const auto& [address, functions] : lists) {
                for (std::size_t index = 0; index < functions.size(); ++index) {
                    assignments.setFunction(footswitch(address), static_cast<unsigned int>(index), functions[index]);
                }
            }
            f.preset().footswitchAssignmentsChanged(assignments);
        };
    };
    // The snapshot of one pedal, then `extra` functions added on the device after it.
    const auto pedal = [](vlx::ExpPedalType type, std::vector<vlx::ExpressionPedalFunction> functions, int extra) {
        return [type, functions, extra](AdapterFixture& f) {
            vlx::ExpPedalAssignments assignments;
            for (const auto& function : functions) {
                assignments.addFunction(type, function);
            }
            f.preset().expPedalAssignmentsUpdated(assignments);
            // These raise the number of functions on the pedal without entering the snapshot, so
            // the rewrite has to remove more than it adds. With two functions in the snapshot and
            // one extra, three removals are followed by two additions.
            for (int added = 0; added < extra; ++added) {
                f.preset().expPedalAssignmentAdded(type, vlx::ExpMidiFunction{});
            }
        };
    };
    // Matching needs both group and node id: "Old" in G3 does not make footswitch 5 affected, and
    // "Old" in G4 keeps its id. An affected footswitch or pedal is sent in full, including
    // functions that do not refer to the node. Each removal names index 0, so emptying a pedal
    // relies on the remaining functions moving down.
    const std::vector<Case> cases = {
        {"no reference", footswitches({{3, {onOff({{"G2", "Other"}})}}}), "G2", "Old", "New", {}},
        {"every function of an affected footswitch, in order",
         footswitches({{3, {vlx::FtswTapFunction{}, onOff({{"G2", "Old"}})}}, {5, {onOff({{"G3", "Old"}})}}}),
         "G2",
         "Old",
         "New",
         {"set 3/0 []", "set 3/1 [New]"}},
        {"only the first matching entry of an on/off function",
         footswitches({{0, {onOff({{"G2", "Old"}, {"G2", "Old"}})}}}),
         "G2",
         "Old",
         "New",
         {"set 0/0 [New,Old]"}},
        {"parameter functions of another group keep their id",
         footswitches({{7, {parameterChange("G2", "Old"), parameterChange("G4", "Old")}}}),
         "G2",
         "Old",
         "New",
         {"set 7/0 [New]", "set 7/1 [Old]"}},
        {"a pedal is emptied, then refilled from its snapshot",
         pedal(vlx::ExpPedalType::ToeSwitch, {vlx::ExpMidiFunction{}, pedalOnOff("G2", "Old")}, 1),
         "G2",
         "Old",
         "New",
         {"remove 4/0", "remove 4/0", "remove 4/0", "add 4 []", "add 4 [New]"}},
        {"footswitches before pedals",
         [&](AdapterFixture& f) {
             // The pedal is filled before the footswitch here, so the expected order can only come
             // from the rewrite itself.
             pedal(vlx::ExpPedalType::Exp2, {pedalOnOff("G2", "Old")}, 0)(f);
             footswitches({{12, {parameterChange("G2", "Old")}}})(f);
         },
         "G2",
         "Old",
         "New",
         {"set 12/0 [New]", "remove 1/0", "add 1 [New]"}},
        {"equal ids put the snapshot back",
         pedal(vlx::ExpPedalType::ToeSwitch, {pedalOnOff("G2", "Same")}, 1),
         "G2",
         "Same",
         "Same",
         {"remove 4/0", "remove 4/0", "add 4 [Same]"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        AdapterFixture fixture;
        ASSERT_TRUE(fixture.connect());
        testCase.setup(fixture);
        // Taken after the setup, so that only requests of the rewrite are compared.
        const std::size_t from = fixture.inbox.size();
        fixture.adapter.replaceNodeIdInAssignments(testCase.groupId, testCase.oldNodeId, testCase.newNodeId);
        EXPECT_EQ(fixture.sentAfter(from, testCase.sent.size()), testCase.sent);
        // None of the requests is answered, so each one sent, removals included, must still be
        // pending.
        EXPECT_EQ(fixture.adapter.pendingRequestCount(), testCase.sent.size());
    }
}

TEST(ExpFtswAssignmentAdapter, RewriteWithoutDeviceChangesTheSnapshotsOnly) {
    AdapterFixture fixture;
    ASSERT_TRUE(fixture.connect());
    vlx::FootswitchAssignments footswitches;
    footswitches.setFunction(footswitch(2), 0, onOff({{"G1", "Old"}}));
    fixture.preset().footswitchAssignmentsChanged(footswitches);
    vlx::ExpPedalAssignments pedals;
    pedals.addFunction(vlx::ExpPedalType::Exp1, pedalOnOff("G1", "Old"));
    fixture.preset().expPedalAssignmentsUpdated(pedals);
    // Unbinding keeps both snapshots, which is what the rewrite below works on.
    fixture.adapter.setDevice(nullptr);

    const std::size_t from = fixture.inbox.size();
    fixture.adapter.replaceNodeIdInAssignments("G1", "Old", "New");
    // With a count of 0 this is a short pause, after which the device must not have received
    // anything.
    EXPECT_TRUE(fixture.requestsAfter(from, 0).empty());
    EXPECT_EQ(fixture.adapter.pendingRequestCount(), 0u);
    // The snapshots are copies: keep them while their functions are read.
    const vlx::FootswitchAssignments footswitchSnapshot = fixture.adapter.footswitchSnapshot();
    const auto footswitchFunction = footswitchSnapshot.getFunction(footswitch(2), 0);
    EXPECT_EQ(std::get<vlx::FtswOnOffFunction>(footswitchFunction->get()).nodes[0].nodeId, "New");
    const vlx::ExpPedalAssignments pedalSnapshot = fixture.adapter.expPedalSnapshot();
    EXPECT_EQ(std::get<vlx::ExpOnOffFunction>(*pedalSnapshot.getFunction(vlx::ExpPedalType::Exp1, 0)).nodeId, "New");
}

// Called on the SDK worker thread, as the node operations do from their notification handlers:
// the requests are issued on the GUI thread, in the rewrite's order.
TEST(ExpFtswAssignmentAdapter, RewriteFromAnotherThreadIsIssuedOnTheGuiThread) {
    AdapterFixture fixture;
    ASSERT_TRUE(fixture.connect());
    vlx::FootswitchAssignments footswitches;
    // Two functions are needed to show that the order is kept when the requests are handed to the
    // other thread.
    footswitches.setFunction(footswitch(1), 0, onOff({{"G1", "Old"}}));
    footswitches.setFunction(footswitch(1), 1, parameterChange("G1", "Old"));
    fixture.preset().footswitchAssignmentsChanged(footswitches);

    const std::size_t from = fixture.inbox.size();
    std::thread worker([&] { fixture.adapter.replaceNodeIdInAssignments("G1", "Old", "New"); });
    // The GUI thread processes no events while it waits here, so the rewrite must return without
    // waiting for that thread; otherwise the two would block each other.
    worker.join();
    EXPECT_EQ(fixture.adapter.pendingRequestCount(), 0u); // nothing issued on the worker
    // Waiting for the requests runs the event loop, and only then are the handed-over requests
    // issued.
    EXPECT_EQ(fixture.sentAfter(from, 2), (std::vector<std::string>{"set 1/0 [New]", "set 1/1 [New]"}));
}
