// The footswitch gesture executor and effect-footswitch execution: presses, holds, releases and
// two-footswitch gestures per footswitch type, bank paging, song and setlist navigation, the
// looper page, the functions of each kind with link groups, the single-footswitch looper and the
// index refusals. Timers and the clock are fakes the test drives.

#include "FootswitchRowFixture.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "Device/DawModeManager.h"
#include "Device/ScenesManager.h"
#include "FakeDawModeService.h"
#include "Footswitches/FootswitchFunctionExecutor.h"
#include "FootswitchFunctions/FootswitchFunctionsList.h"
#include "LogTestSupport.h"
#include "Looper/LooperManager.h"
#include "MetaObjectSurface.h"
#include "Parameters/DiscreteParameters.h"
#include "Parameters/ParametersModel.h"
#include "Presets/PresetListNavigator.h"
#include "Songs/SetlistModels.h"
#include "SignalChain/NodeUiModel.h"

namespace {

using namespace std::chrono_literals;
using T = FootswitchType;
using Calls = std::vector<std::string>;
using LooperState = vlx::LooperState;

// Commands to the looper, recorded; its reports are the base's.
class RecordingLooper : public FakeLooperReports {
public:
    // Tests compare the whole list, so the order and number of commands matter as well as their
    // names.
    Calls calls;
    void setPosition(vlx::BVSLooperPosition p) override { calls.push_back("setPosition " + std::to_string(int(p))); }
    // QString::number prints the shortest form up to six significant digits, so 0.25 is recorded
    // as "0.25" where std::to_string would give "0.250000".
    void setVolume(float v) override { calls.push_back("setVolume " + QString::number(double(v)).toStdString()); }
    void recDub() override { calls.push_back("recDub"); }
    void playStop() override { calls.push_back("playStop"); }
    void oneShot() override { calls.push_back("oneShot"); }
    void undo() override { calls.push_back("undo"); }
    void halfSpeedToggle() override { calls.push_back("halfSpeedToggle"); }
    void fwdRwdToggle() override { calls.push_back("fwdRwdToggle"); }
    // Hands over the recorded commands and leaves the list empty, so each expectation sees just
    // what happened since the previous take(). Calling it and ignoring the result discards setup
    // noise.
    Calls take() { return std::exchange(calls, {}); }
};


// Parameter writes as "<group> <node> <parameter> <value>"; everything else is dropped.
class RecordingChainService : public ISignalChainManager {
public:
    Calls calls;
    void auditionNode(const NodeAuditionData&) override {}
    void cancelNodeAudition() override {}
    void commitNodeAudition() override {}
    void removeNode(const NodeId&) override {}
    void replaceNode(const NodeId&, const std::string&) override {}
    void moveNode(const NodeId&, const NodeId&, QVariant) override {}
    // Not recorded: a write that took this route would be missing from calls, and a test expecting
    // it would fail.
    void changeParameter(const NodeId&, const vlx::ParameterId&, vlx::DisplayDataVariant) override {}
    // The overloads differ in the type of the value, and each one writes it in its own form:
    // unset, "text" in quotes, 0.25f, 3, or true. An expectation therefore checks the type that
    // was sent as well as the value.
    void changeParameterWire(const std::string& g, const vlx::NodeId& n, const vlx::ParameterId& p,
                             std::monostate) override {
        calls.push_back(g + " " + n + " " + p + " unset");
    }
    void changeParameterWire(const std::string& g, const vlx::NodeId& n, const vlx::ParameterId& p,
                             const std::string& v) override {
        calls.push_back(g + " " + n + " " + p + " \"" + v + "\"");
    }
    void changeParameterWire(const std::string& g, const vlx::NodeId& n, const vlx::ParameterId& p, float v) override {
        calls.push_back(g + " " + n + " " + p + " " + QString::number(double(v)).toStdString() + "f");
    }
    void changeParameterWire(const std::string& g, const vlx::NodeId& n, const vlx::ParameterId& p, int v) override {
        calls.push_back(g + " " + n + " " + p + " " + std::to_string(v));
    }
    void changeParameterWire(const std::string& g, const vlx::NodeId& n, const vlx::ParameterId& p, bool v) override {
        calls.push_back(g + " " + n + " " + p + (v ? " true" : " false"));
    }
    // Returns an empty connection and drops the callback, so no parameter update comes back
    // through this fake.
    QMetaObject::Connection subscribeParameterUpdateReceived(
        QObject*, std::function<void(NodeId, vlx::ParameterId, vlx::DisplayDataVariant, bool)>) override {
        return {};
    }
    void unusedParameterChange(const NodeId&, const vlx::ParameterId&, const std::string&,
                               vlx::DisplayDataVariant) override {}
    void unusedRequest() override {}
    std::vector<std::string> unusedListQuery() override { return {}; }
    Calls take() { return std::exchange(calls, {}); }
};

// A timer the test fires by a call.
class FakeTimer : public GestureTimer {
public:
    // The executor decides at creation whether the timer repeats; fire() relies on that to choose
    // the state after an expiry.
    FakeTimer(bool repeating, std::function<void()> fired) : repeating_(repeating), fired_(std::move(fired)) {}
    // No real time passes. Starting a running timer just replaces its interval, and the expiry
    // still waits for fire().
    void start(int intervalMs) override {
        active_ = true;
        intervalMs_ = intervalMs;
    }
    // The interval is kept, so intervalMs() still gives the last one asked for after a stop.
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }
    int intervalMs() const { return intervalMs_; }
    // One expiry: runs the callback if the timer runs.
    void fire() {
        // Firing a stopped timer does nothing, so an effect seen after fire() also proves that the
        // executor had started the timer.
        if (!active_) {
            return;
        }
        // Set before the callback runs, so that a start() or stop() made inside the callback is
        // what remains. Assigned afterwards, it would overwrite that choice. A single-shot timer
        // already counts as stopped while its callback runs.
        active_ = repeating_;
        fired_();
    }

private:
    bool repeating_;
    std::function<void()> fired_;
    bool active_ = false;
    int intervalMs_ = 0;
};

// The executor's timers in the order it makes them.
enum TimerIndex { BankUp, BankDown, VolumeUp, VolumeDown, SongLoad, SetlistSongLoad, UndoAfterHold, StopAfterHold };

// The order of the members is a rule here. Building the executor calls services() and timing() and
// fills timers, so the fakes, timers and now must be declared before it. Destruction runs in
// reverse, so the executor goes before the objects it points to.
struct ExecutorFixture : FootswitchRowFixture {
    PresetListNavigator navigator{&presetsManager};
    RecordingLooper looperCommands;
    LooperManager looper{&looperCommands};
    FakeScenes scenes;
    ScenesManager scenesManager{&scenes};
    FakeDawModeService daw;
    DawModeManager dawManager{&daw};
    RecordingChainService chainService;
    Calls fxLoops;
    // Borrowed pointers: the executor receives the owning unique_ptr for each timer, so an entry
    // is valid only as long as the executor keeps that timer.
    std::vector<FakeTimer*> timers;
    // Time stands still unless a test calls advance(), so every time window is measured exactly.
    GestureTiming::Clock::time_point now{std::chrono::seconds(100)};

    FootswitchFunctionExecutor executor{&model,
                                        &navigator,
                                        &selector,
                                        chain.assignments(),
                                        &chain,
                                        &songs,
                                        &looper,
                                        &setlists,
                                        services(),
                                        &scenesManager,
                                        &dawManager,
                                        timing()};
    // Declared after the executor because it connects to it on construction. The count grows
    // through the whole test and is not reset between steps.
    QSignalSpy tuner{&executor, &FootswitchFunctionExecutor::tunerFunctionTriggered};

    // Runs while the executor member is being initialised, so it may use only members declared
    // above it. settingsService stands for both preset settings and tap tempo, so the calls of
    // both land in one list.
    FootswitchFunctionExecutor::Services services() {
        FootswitchFunctionExecutor::Services s;
        s.assignments = &assignmentsService;
        s.presetSettings = &settingsService;
        s.scenes = &scenes;
        s.signalChain = &chainService;
        s.tapTempo = &settingsService;
        s.songs = &songsService;
        // The FX loop bypasses are plain callbacks rather than parameter writes, so they are
        // logged in fxLoops and do not show up in chainService.
        s.setFxLoop1Bypass = [this](bool b) { fxLoops.push_back(std::string("fx1 ") + (b ? "true" : "false")); };
        s.setFxLoop2Bypass = [this](bool b) { fxLoops.push_back(std::string("fx2 ") + (b ? "true" : "false")); };
        return s;
    }
    GestureTiming timing() {
        GestureTiming t;
        // Keeps a raw pointer before ownership passes to the executor. The position in timers is
        // the order of creation, so a timer added or moved in the executor needs the same change
        // in TimerIndex, or the tests would fire the wrong one.
        t.makeTimer = [this](bool repeating, std::function<void()> fired) -> std::unique_ptr<GestureTimer> {
            auto timer = std::make_unique<FakeTimer>(repeating, std::move(fired));
            timers.push_back(timer.get());
            return timer;
        };
        // Reads the member at each call, so an advance() made after construction is seen.
        t.now = [this] { return now; };
        return t;
    }
    // at() throws std::out_of_range if the executor made fewer timers than the enum names, instead
    // of reading past the end.
    FakeTimer& timer(TimerIndex index) { return *timers.at(index); }
    // Moves the clock alone. Timers do not expire by it; a test has to fire them separately.
    void advance(std::chrono::milliseconds by) { now += by; }

    // Plays the device's report of what a footswitch does: the position in the vector becomes the
    // place within the address. Addresses run on across pages, ten to a page, so footswitch 1 on
    // page index 1 is address 11.
    void assign(unsigned address, std::vector<vlx::FootswitchFunction> records) {
        for (unsigned place = 0; place < records.size(); ++place) {
            assignmentsService.reportChanged({vlx::FootswitchAddress{static_cast<int>(address)}, place},
                                             records[place]);
        }
    }
    // The other fields of the report keep their defaults on every call; the state is the one thing
    // a test varies.
    void looperState(LooperState state) {
        vlx::LooperData data;
        data.state = state;
        looperService.looperData.deliver(data);
    }
    // "set <address>.<place> <kind> <active>" for every assignment sent, then the other requests.
    Calls sent() {
        Calls out;
        const auto requests = assignmentsService.take();
        // Counts "set" requests separately from the loop, because sentRecords has entries for
        // those alone. With "set 1.0 ...", "cc ...", "set 1.1 ...", the third request belongs to
        // record 1.
        std::size_t record = 0;
        for (const std::string& request : requests) {
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test.
            if (request.rfind("set ", 0) == 0) {
                const auto& r = assignmentsService.sentRecords.at(record++);
                // The generic lambda compiles only if every kind of footswitch function has an
                // isActive field.
                const bool active = std::visit([](const auto& f) { return f.isActive; }, r);
                out.push_back(request + (active ? " on" : " off"));
            } else {
                out.push_back(request);
            }
        }
        // The requests were taken above, so the records must go too. Left in place, the next call
        // would pair its first request with an old record.
        assignmentsService.sentRecords.clear();
        return out;
    }
};

// Switched on, this record sends "cc 1 7 100" (valueA); switched off, "cc 1 7 0" (valueB). Those
// strings recur in the expectations below.
vlx::FtswMidiFunction cc(bool active, vlx::LinkGroup group = vlx::LinkGroup::Off) {
    vlx::FtswMidiFunction r;
    r.channel = 1;
    r.cc = 7;
    r.valueA = 100;
    r.valueB = 0;
    r.isActive = active;
    r.linkGroup = group;
    return r;
}

// Switched on, program 5 goes out as "pc 2 4", one lower than the stored number; switched off, it
// goes out as "pc 2 128".
vlx::FtswMidiPCFunction program(bool active, vlx::LinkGroup group = vlx::LinkGroup::Off) {
    vlx::FtswMidiPCFunction r;
    r.channel = 2;
    r.pc = 5;
    r.isActive = active;
    r.linkGroup = group;
    return r;
}

vlx::FtswSceneFunction scene(int slot, bool active) {
    vlx::FtswSceneFunction r;
    r.sceneSlot = static_cast<vlx::SceneSlot>(slot);
    r.isActive = active;
    return r;
}

vlx::FtswLooperFunction looperFunction(vlx::LooperFunctionType type) {
    vlx::FtswLooperFunction r;
    r.looperType = type;
    return r;
}

// Past the preset-load guard that starts with the executor.
struct ExecutorTest : ::testing::Test, ExecutorFixture {
    // The executor is built with the clock at 100 s and the tests begin at 101 s, beyond the 0.5 s
    // in which effect presses are ignored after a load.
    ExecutorTest() { advance(std::chrono::seconds(1)); }
};

TEST_F(ExecutorTest, IndexOfTenOrMoreIsRefusedByEveryEntryPoint) {
    // On the DAW page a press sends a command, so an empty daw.sent shows that the refused calls
    // did nothing.
    model.onModeLayoutChanged(ModeLayout::Daw);
    executor.footswitchPressed(10);
    executor.footswitchHeld(11);
    executor.footswitchReleased(12);
    executor.footswitchTurned(13, 5);
    // The two dual calls put the bad index first and then second: one index out of range is enough
    // to refuse the pair.
    executor.dualFootswitchPressed(14, 0);
    executor.dualFootswitchHeld(0, 15);
    EXPECT_TRUE(daw.sent.empty());
    const QString log = logFileText();
    for (const char* line :
         {"Unexpected index (10) given to footswitchPressed()", "Unexpected index (11) given to footswitchHeld()",
          "Unexpected index (12) given to footswitchReleased()", "Unexpected index (13) given to footswitchTurned()",
          "Unexpected index (14) given to dualFootswitchPressed()",
          "Unexpected index (15) given to dualFootswitchHeld()"}) {
        EXPECT_EQ(log.count(QString::fromLatin1(line)), 1) << line;
    }
}

TEST_F(ExecutorTest, BankPagesWrapAndRepeatWhileHeld) {
    userPresets(13); // pages 0, 1, 2 of six
    model.setSelectedPresetType(Selection::My);
    model.onPresetModeLayoutChanged(PresetModeLayout::SixPresets);
    model.setPresetsPageIndex(2);
    executor.footswitchPressed(0); // bank up on the last page
    EXPECT_EQ(model.presetsPageIndex(), 0);
    executor.footswitchPressed(5); // bank down on the first page
    EXPECT_EQ(model.presetsPageIndex(), 2);

    // The hold itself moves no page, it starts the repeat. From page 2 the two expiries give 1 and
    // then 0; a step at the hold as well would have wrapped back to 2.
    executor.footswitchHeld(5);
    EXPECT_EQ(timer(BankDown).intervalMs(), 250);
    timer(BankDown).fire();
    timer(BankDown).fire();
    EXPECT_EQ(model.presetsPageIndex(), 0);
    executor.footswitchReleased(5);
    EXPECT_FALSE(timer(BankDown).isActive());
    EXPECT_TRUE(presetsManager.loads.empty()) << "paging loads nothing";
}

TEST_F(ExecutorTest, BankWithoutPageGeometryOrInEffectMode) {
    userPresets(13);
    model.setSelectedPresetType(Selection::My);
    model.onModeLayoutChanged(ModeLayout::Unknown); // bank footswitches, no page geometry yet
    // Checks the premise: if footswitch 0 were not a bank footswitch here, the unchanged page
    // index below would prove nothing.
    ASSERT_EQ(model.footswitchType(0), T::BankUp);
    executor.footswitchPressed(0);
    executor.footswitchPressed(5);
    EXPECT_EQ(model.presetsPageIndex(), 0);

    // In effect mode the first bank press shows the presets; the next load returns.
    model.onEffectsModeLayoutChanged(EffectsModeLayout::SixEffects);
    model.onModeLayoutChanged(ModeLayout::Effect);
    // This press changes the mode, which leaves the user looking at presets until one is loaded.
    executor.footswitchPressed(0);
    EXPECT_EQ(model.modeLayout(), ModeLayout::Preset);
    model.onPresetLoaded(loaded(vlx::TabType::UserPresets, 2));
    EXPECT_EQ(model.modeLayout(), ModeLayout::Effect);
}

TEST_F(ExecutorTest, PresetPlaceLoadsItsPresetAndGuardsEffectPresses) {
    // Eight presets fill list indexes 0 to 7, so the last page of three is one short.
    userPresets(8);
    model.setSelectedPresetType(Selection::My);
    model.onPresetModeLayoutChanged(PresetModeLayout::ThreePresetsThreeEffects);
    model.setPresetsPageIndex(2); // places 6, 7, 8 of the list
    // Page 2 starts at 2 * 3 = 6, and footswitch 2 is place 1, giving index 7. Slots count from
    // one, hence the expected slot 8. The next footswitch gives index 8, which has no preset and
    // must load nothing.
    executor.footswitchPressed(2); // place 1: list index 7
    executor.footswitchPressed(3); // place 2: list index 8, beyond the list
    ASSERT_EQ(presetsManager.loads.size(), 1u);
    EXPECT_EQ(presetsManager.loads[0].presetSlot, 8);

    assign(6, {cc(true)});
    // 300 ms after the load the press is refused; another 300 ms makes 600 ms, and it works. The
    // refused press neither extends the wait nor changes the state, so the later one still
    // switches the active function off.
    advance(300ms);
    executor.footswitchPressed(6);
    EXPECT_TRUE(sent().empty()) << "within 0.5 s of the preset load";
    advance(300ms);
    executor.footswitchPressed(6);
    EXPECT_EQ(sent(), (Calls{"set 6.0 midi off", "cc 1 7 0"}));
}

TEST_F(ExecutorTest, EffectPressSwitchesEveryFunctionAndPerformsIt) {
    model.onModeLayoutChanged(ModeLayout::Effect);
    assign(1, {cc(true), program(true)});
    executor.footswitchPressed(1);
    // Functions run in order of place, and for each the new state is sent before the function is
    // performed. Both were on, so both send their off value.
    EXPECT_EQ(sent(), (Calls{"set 1.0 midi off", "cc 1 7 0", "set 1.1 midiPC off", "pc 2 128"}));

    // Page 2 of the assignments: footswitch 1 is address 11. A scene function's state follows
    // its scene: not loaded, it is switched on and loads it; off, it loads the base scene.
    assign(11, {scene(2, false)});
    chain.assignments()->setPageIndex(1);
    advance(1s);
    executor.footswitchPressed(1);
    EXPECT_EQ(sent(), (Calls{"set 11.0 scene on"}));
    EXPECT_EQ(scenes.take(), (Calls{"loadScene 2"}));
    // executeFunction performs the record by its own isActive, without toggling it first. An
    // inactive scene record therefore asks for slot 8, the base scene.
    executor.executeFunction(scene(2, false));
    EXPECT_EQ(scenes.take(), (Calls{"loadScene 8"}));

    // Two footswitches at once: only effect footswitches act (9 is the tap footswitch).
    assign(12, {cc(false)});
    advance(1s);
    // Footswitch 2 is still read on page index 1, so it reaches address 12 and switches it on,
    // while footswitch 9 adds nothing.
    executor.dualFootswitchPressed(9, 2);
    EXPECT_EQ(sent(), (Calls{"set 12.0 midi on", "cc 1 7 100"}));
}

TEST_F(ExecutorTest, FunctionsOfEachKind) {
    vlx::FtswMidiPCFunction pc;
    pc.channel = 2;
    pc.pc = 1;
    // Numbers 1 and 0 both have to send program 0: the usual step down by one stops at zero.
    vlx::FtswMidiPCFunction pcZero = pc;
    pcZero.pc = 0;
    vlx::FtswParameterChangeFunction param;
    param.groupId = "G1";
    param.nodeId = "ACD_Delay";
    param.parameterId = "time";
    param.valueA = 0.25f;
    param.valueB = std::monostate{};
    vlx::FtswParameterChangeFunction text = param;
    text.valueA = std::string("fast");
    // The two values of one function may have different types, here text when on and an integer
    // when off, and each must reach the overload for its own type.
    text.valueB = 3;
    struct Case {
        const char* name;
        vlx::FootswitchFunction record;
        Calls assignments;
        Calls other;
    };
    // These records leave isActive at its default, which counts as on. MIDI goes out through the
    // assignments service, so it is expected in the first list; parameter writes and amp controls
    // are expected in the second.
    const std::vector<Case> cases{
        {"program change on", pc, {"pc 2 0"}, {}},
        {"program number 0 on: the lowest program, not a wrapped number", pcZero, {"pc 2 0"}, {}},
        {"parameter change, float then unset", param, {}, {"G1 ACD_Delay time 0.25f"}},
        {"parameter change, text", text, {}, {"G1 ACD_Delay time \"fast\""}},
        {"amp control 1 on the base scene", vlx::FtswAmpControl1Function{}, {}, {"setAmpControl1 true"}},
        {"amp control 2 on the base scene", vlx::FtswAmpControl2Function{}, {}, {"setAmpControl2 true"}},
        {"tap does nothing", vlx::FtswTapFunction{}, {}, {}},
    };
    for (const Case& c : cases) {
        // Drops settings calls from setup or the previous case, so that a case is judged on its
        // own calls.
        settingsService.takeCalls();
        executor.executeFunction(c.record);
        EXPECT_EQ(sent(), c.assignments) << c.name;
        Calls other = chainService.take();
        for (const std::string& call : settingsService.takeCalls()) {
            other.push_back(call);
        }
        EXPECT_EQ(other, c.other) << c.name;
    }

    // Switched off: program 128, the inactive values.
    pc.isActive = false;
    executor.executeFunction(pc);
    EXPECT_EQ(sent(), (Calls{"pc 2 128"}));
    param.isActive = false;
    executor.executeFunction(param);
    text.isActive = false;
    executor.executeFunction(text);
    EXPECT_EQ(chainService.take(), (Calls{"G1 ACD_Delay time unset", "G1 ACD_Delay time 3"}));

    // On a scene, the amp controls go to the scene.
    scenes.reportLoaded(static_cast<vlx::SceneSlot>(2), QStringLiteral("Chorus"));
    // Without a scene loaded, the amp control would take the base scene route already covered by
    // the table.
    ASSERT_NE(scenesManager.currentSceneSlot(), PresetSceneSlot::BaseScene);
    settingsService.takeCalls();
    executor.executeFunction(vlx::FtswAmpControl1Function{});
    EXPECT_EQ(settingsService.takeCalls(), (Calls{"setSceneAmpControl1 true"}));

    // Looper kinds other than the single footswitch.
    const std::map<vlx::LooperFunctionType, std::string> looperCases{
        {vlx::LooperFunctionType::PlayStop, "playStop"},         {vlx::LooperFunctionType::RecDub, "recDub"},
        {vlx::LooperFunctionType::OneShot, "oneShot"},           {vlx::LooperFunctionType::Undo, "undo"},
        {vlx::LooperFunctionType::HalfSpeed, "halfSpeedToggle"}, {vlx::LooperFunctionType::Reverse, "fwdRwdToggle"}};
    for (const auto& [type, call] : looperCases) {
        executor.executeFunction(looperFunction(type));
        EXPECT_EQ(looperCommands.take(), Calls{call}) << call;
    }
}

TEST_F(ExecutorTest, LinkGroupSwitchesTheOtherMemberOffAndDebounces) {
    model.onModeLayoutChanged(ModeLayout::Effect);
    assign(1, {cc(true, vlx::LinkGroup{1})});
    assign(2, {program(false, vlx::LinkGroup{1})});
    // The mode footswitch's address is never switched off by a group.
    assign(4, {cc(true, vlx::LinkGroup{1})});

    // The other active member goes first: its off value is performed and its state sent, and then
    // the pressed footswitch is switched on. Address 4 is active in the same group, yet no request
    // for it appears.
    executor.footswitchPressed(2);
    EXPECT_EQ(sent(), (Calls{"cc 1 7 0", "set 1.0 midi off", "set 2.0 midiPC on", "pc 2 4"}));

    // The device reports both; a second press of a member within 0.05 s is ignored.
    assign(1, {cc(false, vlx::LinkGroup{1})});
    assign(2, {program(true, vlx::LinkGroup{1})});
    // 30 ms after the first press is inside the 50 ms window, so nothing is sent. Another 60 ms
    // makes 90 ms, and the same press then swaps the two members back.
    advance(30ms);
    executor.footswitchPressed(1);
    EXPECT_TRUE(sent().empty());
    advance(60ms);
    executor.footswitchPressed(1);
    EXPECT_EQ(sent(), (Calls{"pc 2 128", "set 2.0 midiPC off", "set 1.0 midi on", "cc 1 7 100"}));
}

vlx::FtswOnOffFunction onOff(std::vector<vlx::FtswOnOffNode> nodes, bool active, int group) {
    vlx::FtswOnOffFunction r;
    r.nodes = std::move(nodes);
    r.isActive = active;
    r.linkGroup = static_cast<vlx::LinkGroup>(group);
    return r;
}

// Builds a block whose sole parameter is a bypass switch, which is what the on/off function flips.
// The name serves as both ids.
vlx::NodeData bypassable(const std::string& name) {
    vlx::NodeData data;
    data.nodeId = name;
    data.velmarId = name;
    data.parameters.push_back({"bypass", vlx::TwoPositionSwitchControlData{}});
    return data;
}

TEST_F(ExecutorTest, OnOffFlipsBlocksAndLeavesABlockSharedInOneLinkedPressAlone) {
    vlx::SignalChain signalChain;
    signalChain.guitarGroups = {{bypassable("ACD_Fuzz"), bypassable("ACD_FxLoop1")}};
    chain.onCurrentSignalChainChanged(signalChain, false);
    // NodeId takes the block first and the group second, the reverse of the group and block pairs
    // given to onOff() below.
    NodeUiModel* fuzz = chain.nodeModelForId(NodeId("ACD_Fuzz", "G1"));
    ASSERT_NE(fuzz, nullptr);
    ASSERT_NE(fuzz->parametersModel()->bypass(), nullptr);
    // Works out the expected value from the current state before anything runs, so the test does
    // not depend on which way the switch starts.
    const bool flipped = !fuzz->parametersModel()->bypass()->toggled();
    const std::string expected = flipped ? "true" : "false";

    // Unknown blocks and groups are skipped; the FX loop goes through its own request.
    executor.executeFunction(onOff({{"G1", "ACD_Fuzz"}, {"G1", "ACD_FxLoop1"}, {"G2", "ACD_Fuzz"}, {"Bogus", "X"}},
                                   true, 0));
    EXPECT_EQ(chainService.take(), (Calls{"G1 ACD_Fuzz bypass " + expected}));
    EXPECT_EQ(fxLoops, (Calls{"fx1 " + expected}));

    // Both members of group B name the fuzz: one switched on, the other off, the block stays.
    model.onModeLayoutChanged(ModeLayout::Effect);
    assign(1, {onOff({{"G1", "ACD_Fuzz"}}, true, 2)});
    assign(2, {onOff({{"G1", "ACD_Fuzz"}}, false, 2)});
    // Pressing 2 switches 1 off and 2 on. Each change would flip the fuzz, and two flips cancel
    // out, so both states are sent but no bypass write.
    executor.footswitchPressed(2);
    EXPECT_EQ(sent(), (Calls{"set 1.0 on-off off", "set 2.0 on-off on"}));
    EXPECT_TRUE(chainService.take().empty());
}

TEST_F(ExecutorTest, MomentaryToggleOnReleaseAndDeviceReportedState) {
    model.onModeLayoutChanged(ModeLayout::Effect);
    auto momentary = cc(false);
    momentary.switchType = vlx::SwitchType::Momentary;
    assign(3, {momentary});
    assign(6, {cc(false)});

    // The press switches the momentary function on and the release switches it off again. The test
    // delivers the device's report in between, so that the release starts from the active state.
    executor.footswitchPressed(3);
    momentary.isActive = true; // the device's report of the press
    assign(3, {momentary});
    executor.footswitchReleased(3);
    EXPECT_EQ(sent(), (Calls{"set 3.0 midi on", "cc 1 7 100", "set 3.0 midi off", "cc 1 7 0"}));
    executor.footswitchPressed(6);
    // Footswitch 6 keeps the default switch type, so its release adds nothing to what the press
    // sent.
    executor.footswitchReleased(6);
    EXPECT_EQ(sent(), (Calls{"set 6.0 midi on", "cc 1 7 100"}));

    executor.onFootswitchEffectsStateChanged(vlx::FootswitchAddress{6}, false); // as the app has it
    EXPECT_TRUE(sent().empty());
    // A reported state that differs from the app's acts like a switch: the new state is sent and
    // the function performed. An equal state, as above, is ignored.
    executor.onFootswitchEffectsStateChanged(vlx::FootswitchAddress{6}, true);
    EXPECT_EQ(sent(), (Calls{"set 6.0 midi on", "cc 1 7 100"}));
}

TEST_F(ExecutorTest, SingleFootswitchLooperTapsDoubleTapsAndHolds) {
    const auto single = looperFunction(vlx::LooperFunctionType::Single);
    model.onModeLayoutChanged(ModeLayout::Effect);
    assign(1, {single});

    looperState(LooperState::S_INIT);
    executor.footswitchPressed(1);
    EXPECT_EQ(looperCommands.take(), (Calls{"recDub"}));
    EXPECT_TRUE(sent().empty()) << "a looper function sends no assignment";

    looperState(LooperState::S_PLAY);
    // A second between taps keeps this one from counting as the second half of a double tap; the
    // 100 ms used below does count.
    advance(1s);
    // The first tap acts at once rather than waiting to see whether a second follows, so a double
    // tap while playing gives recDub and then playStop.
    executor.footswitchPressed(1);
    advance(100ms);
    executor.footswitchPressed(1);
    EXPECT_EQ(looperCommands.take(), (Calls{"recDub", "playStop"}));

    looperState(LooperState::S_RECORD);
    advance(1s);
    executor.footswitchPressed(1);
    advance(100ms);
    executor.footswitchPressed(1);
    EXPECT_EQ(looperCommands.take(), (Calls{"playStop"})) << "a double tap while recording does nothing";

    // A tap in overdub, then a hold while playing: undo 750 ms later unless released first.
    looperState(LooperState::S_DUB);
    advance(1s);
    executor.footswitchPressed(1);
    EXPECT_EQ(looperCommands.take(), (Calls{"playStop"}));
    looperState(LooperState::S_PLAY);
    QSignalSpy effectHeld(&executor, &FootswitchFunctionExecutor::effectFootswitchHeld);
    // The hold arms the undo timer because the tap before it came in overdub, although the looper
    // now reports that it plays.
    executor.footswitchHeld(1);
    EXPECT_EQ(effectHeld.count(), 1);
    EXPECT_EQ(timer(UndoAfterHold).intervalMs(), 750);
    timer(UndoAfterHold).fire();
    EXPECT_EQ(looperCommands.take(), (Calls{"undo"}));

    // A hold while playing stops the looper; the next tap records.
    executor.footswitchHeld(1);
    executor.footswitchReleased(1);
    EXPECT_FALSE(timer(StopAfterHold).isActive()) << "released before the hold time";
    // After the undo, the same hold arms the stop timer instead. Firing it sends playStop and
    // marks the single looper as stopped, a mark the next tap clears.
    executor.footswitchHeld(1);
    timer(StopAfterHold).fire();
    EXPECT_TRUE(model.singleLooperStopped());
    EXPECT_EQ(looperCommands.take(), (Calls{"playStop"}));
    advance(1s);
    executor.footswitchPressed(1);
    EXPECT_FALSE(model.singleLooperStopped());
    EXPECT_EQ(looperCommands.take(), (Calls{"recDub"}));
}

TEST_F(ExecutorTest, ModeFootswitchCyclesPagesAndOpensTheLooper) {
    model.onPresetModeLayoutChanged(PresetModeLayout::SixPresets);
    // The mode footswitch acts on release, which leaves room for a hold to mean something else.
    executor.footswitchReleased(4);
    EXPECT_EQ(model.modeLayout(), ModeLayout::Effect);
    EXPECT_EQ(chain.assignments()->pageIndex(), 0u);
    executor.footswitchReleased(4); // page 2 is empty
    EXPECT_EQ(model.modeLayout(), ModeLayout::Preset);

    // Address 12 lies on page index 1. With that page in use the cycle has three steps: effects
    // page 0, effects page 1, presets.
    assign(12, {cc(true)});
    executor.footswitchReleased(4);
    executor.footswitchReleased(4);
    EXPECT_EQ(model.modeLayout(), ModeLayout::Effect);
    EXPECT_EQ(chain.assignments()->pageIndex(), 1u);
    executor.footswitchReleased(4);
    EXPECT_EQ(model.modeLayout(), ModeLayout::Preset);

    // Hold: the looper page; its release does nothing.
    executor.footswitchHeld(4);
    EXPECT_TRUE(model.looperActivated());
    EXPECT_TRUE(looper.isActive());
    // This release ends the hold that opened the looper. Acted upon, it would close the page again
    // at once.
    executor.footswitchReleased(4);
    EXPECT_EQ(model.modeLayout(), ModeLayout::Preset);

    // Looper page: volume with repeat, commands with the tuner check, exit.
    model.onTunerActiveChanged(true);
    // The command still goes to the looper while the tuner is on, and the tuner signal is emitted
    // alongside it.
    executor.footswitchPressed(1);
    EXPECT_EQ(looperCommands.take(), (Calls{"undo"}));
    EXPECT_EQ(tuner.count(), 1);
    executor.footswitchHeld(0);
    timer(VolumeUp).fire();
    EXPECT_EQ(tuner.count(), 2) << "each volume step leaves the tuner too";
    executor.footswitchReleased(0);
    EXPECT_FALSE(timer(VolumeUp).isActive());
    // Discards the volume commands of the step above, so that the next comparison starts empty.
    looperCommands.take();
    // Deliberately not followed by a release, so the repeat is still running when the page closes
    // at the end of the test.
    executor.footswitchHeld(5);
    EXPECT_TRUE(timer(VolumeDown).isActive());

    executor.footswitchHeld(4); // exit held: switches the looper position
    EXPECT_EQ(looperCommands.take(), (Calls{"setPosition 0"}));
    // The first release belongs to the exit hold and leaves the page open; the second is a plain
    // release and closes it.
    executor.footswitchReleased(4);
    EXPECT_TRUE(model.looperActivated());
    executor.footswitchReleased(4);
    EXPECT_FALSE(model.looperActivated());
    EXPECT_FALSE(looper.isActive());
    EXPECT_FALSE(timer(VolumeDown).isActive()) << "closing the looper page ends the repeat";
}

TEST_F(ExecutorTest, TapTunerAndDawPage) {
    model.onPresetModeLayoutChanged(PresetModeLayout::SixPresets);
    settingsService.takeCalls();
    executor.footswitchReleased(9);
    EXPECT_EQ(settingsService.takeCalls(), (Calls{"tempoButtonTap"}));
    executor.footswitchHeld(9);
    EXPECT_EQ(tuner.count(), 1);
    executor.footswitchReleased(9); // swallowed after the hold
    model.onTunerActiveChanged(true);
    // With the tuner on, the tap footswitch emits the tuner signal instead of sending a tap, so
    // the list of settings calls stays empty.
    executor.footswitchReleased(9);
    EXPECT_EQ(tuner.count(), 2);
    EXPECT_TRUE(settingsService.takeCalls().empty());

    executor.dualFootswitchHeld(9, 4);
    EXPECT_EQ(model.modeLayout(), ModeLayout::Daw);
    // Index 4 is left out because it exits the DAW page. The rest are in the order of the commands
    // expected below.
    for (uint index : {0u, 1u, 2u, 3u, 5u, 6u, 7u, 8u}) {
        executor.footswitchPressed(index);
    }
    // Return to zero has an on and an off part, so footswitch 5 sends on press and again on
    // release.
    executor.footswitchReleased(5);
    EXPECT_EQ(daw.sent, (Calls{"click", "preRoll", "punchIn", "loop", "rtz on", "stop", "play", "record", "rtz off"}));

    // The exit acts on press, so the release that follows arrives with the presets already
    // showing. It has to be swallowed, or it would switch on to the effects.
    executor.footswitchPressed(4); // DAW exit
    EXPECT_EQ(model.modeLayout(), ModeLayout::Preset);
    executor.footswitchReleased(4); // reaches the mode footswitch and is swallowed
    EXPECT_EQ(model.modeLayout(), ModeLayout::Preset);
    executor.footswitchTurned(4, 30);
}

TEST_F(ExecutorTest, SongNavigationLoadsOnlyTheLastSongStepped) {
    vlx::SongList list = songList({"A", "B", "C", "D"});
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i].songSlot = static_cast<uint32_t>(i + 1);
    }
    songsService.subscribeSongsListReceived_(list);
    // Starts from slot 1, so the three presses below show slots 2, 3 and 4 in turn.
    ASSERT_TRUE(songs.loadSongPartially(1));
    model.onPresetModeLayoutChanged(PresetModeLayout::SixPresets);
    model.setSongsModeActive(true);
    songsService.takeCalls();
    for (int press = 0; press < 3; ++press) {
        executor.footswitchPressed(5);
        EXPECT_EQ(songs.activeSongModel()->slot(), static_cast<uint>(press + 2)) << "shown at once, partially";
    }
    // Stepping sends nothing to the device; the requests wait for the single timer, which is what
    // keeps songs 2 and 3 from being loaded on the way.
    EXPECT_TRUE(songsService.takeCalls().empty());
    ASSERT_TRUE(timer(SongLoad).isActive());
    EXPECT_EQ(timer(SongLoad).intervalMs(), 250);
    timer(SongLoad).fire();
    const Calls calls = songsService.takeCalls();
    // Only slot 4, where the stepping ended, is requested, and just once.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "getSongPresetList 4"), 1);
    EXPECT_EQ(calls.size(), 2u) << "the song's preset list and tempo, nothing else";

    // The last song has no next one.
    executor.footswitchPressed(5);
    EXPECT_FALSE(timer(SongLoad).isActive());
}

TEST_F(ExecutorTest, SetlistNavigationStepsPartiallyAndLoadsTheLastStep) {
    vlx::SongList list = songList({"A", "B", "C"});
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i].songSlot = static_cast<uint32_t>(i + 1);
    }
    songsService.subscribeSongsListReceived_(list);
    vlx::SetlistList setlistList(1);
    setlistList[0].setlistSlot = 1;
    setlistList[0].setlistName = "Gig";
    fire(setlistsService.subscribeSetlistsReceived_, setlistList);
    setlists.setCurrSetlistIndex(0);
    vlx::SetlistSongList setlistSongs(3);
    // Song slots count from one, while indexes in the setlist count from zero.
    for (uint32_t i = 0; i < 3; ++i) {
        setlistSongs[i].songSlot = i + 1;
    }
    fire(setlistsService.subscribeSetlistSongsReceived_, 1u, setlistSongs);
    SetlistModel* setlist = setlists.currSetlist();
    ASSERT_NE(setlist, nullptr);
    ASSERT_EQ(setlist->songsModel()->rowCount(), 3);
    // The start may be 0 or below (no current song), so the test counts from it. At most 0 + 2 = 2
    // is still inside the three songs.
    const int start = setlist->currSongIndex();
    ASSERT_LE(start, 0);

    model.onPresetModeLayoutChanged(PresetModeLayout::SixPresets);
    model.setSetlistSongsModeActive(true);
    ASSERT_EQ(model.footswitchType(5), T::NextSetlistSong);
    executor.footswitchPressed(5);
    // A request from the device takes the same step as the footswitch, so the two together move
    // the index by two.
    executor.onLoadNextSongReceived(); // the device asks for the next song too
    EXPECT_EQ(setlist->currSongIndex(), start + 2);
    EXPECT_TRUE(setlist->songPartiallyLoaded());
    ASSERT_TRUE(timer(SetlistSongLoad).isActive());
    for (int press = 0; press < 3; ++press) {
        executor.footswitchPressed(5); // up to the last song, then past the end: nothing moves
    }
    EXPECT_EQ(setlist->currSongIndex(), 2);

    // The expiry keeps the song reached and completes its load, which clears the partially loaded
    // mark.
    timer(SetlistSongLoad).fire();
    EXPECT_EQ(setlist->currSongIndex(), 2);
    EXPECT_FALSE(setlist->songPartiallyLoaded());
}

TEST_F(ExecutorTest, SongPresetPlaceLoadsTheActiveSongsAssignment) {
    model.onSongsModeLayoutChanged(SongsModeLayout::SixPresetsOff);
    model.setSongsModeActive(true);
    // A preset number of 0 marks an empty place, here place 1. Place 4 holds 15.
    songs.activeSongModel()->setSongData(2, songPlaces(2, {11, 0, 13, 14, 15, 16}), {}, false, 120.0f);
    songsService.takeCalls();
    executor.footswitchPressed(7); // place 4
    executor.footswitchPressed(2); // place 1: empty
    // Song slot 2, place 4 sent as 5 because places count from one on the wire, and preset 15. The
    // empty place sends no request.
    EXPECT_EQ(songsService.takeCalls(), (Calls{"loadSongPreset 2 5 15"}));
    QSignalSpy held(&executor, &FootswitchFunctionExecutor::songPresetFootswitchHeld);
    executor.footswitchHeld(7);
    EXPECT_EQ(held.count(), 1);
}

TEST(FootswitchFunctionExecutorSurface, MatchesItsPublishedTable) {
    const char* golden = "signal tunerFunctionTriggered()\n"
                         "signal effectFootswitchHeld(uint index)\n"
                         "signal songPresetFootswitchHeld(uint index)\n"
                         "invokable void footswitchPressed(uint index)\n"
                         "invokable void footswitchHeld(uint index)\n"
                         "invokable void footswitchReleased(uint index)\n"
                         "invokable void footswitchTurned(uint index, int encoderAngle)\n"
                         "invokable void dualFootswitchPressed(uint index1, uint index2)\n"
                         "invokable void dualFootswitchHeld(uint index1, uint index2)\n";
    // An empty result means the signals and invokable methods match the text exactly. Parameter
    // names are part of it, so renaming one fails the test just as changing a type does.
    EXPECT_EQ(
        surfaceMismatch(FootswitchFunctionExecutor::staticMetaObject, "QObject", QString::fromUtf8(golden)).toStdString(),
        "");
}

} // namespace
