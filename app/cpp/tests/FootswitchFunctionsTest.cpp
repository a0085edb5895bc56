// The footswitch function objects: the shared edit protocol, the kinds that refuse edits, the
// MIDI, block and scene functions, against fakes of the scene service.

#include "FootswitchTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "FootswitchFunctions/BlockFootswitchFunctions.h"
#include "Scenes/CurrentSceneInfo.h"
#include "FootswitchFunctions/FixedFootswitchFunctions.h"
#include "FootswitchFunctions/FootswitchSceneFunction.h"
#include "FootswitchFunctions/MidiFootswitchFunctions.h"
#include "LogTestSupport.h"

using Log = std::vector<std::string>;

namespace {

// The log keeps growing over the run and may hold lines from earlier tests, so callers take a
// count first and compare the difference, not the absolute number.
int logCount(const char* text) {
    return logFileText().count(QString::fromLatin1(text));
}

// std::get throws std::bad_variant_access when the record is of another kind, which fails the test
// instead of reading wrong fields.
const vlx::FtswAmpControl1Function& amp(const vlx::FootswitchFunction& record) {
    return std::get<vlx::FtswAmpControl1Function>(record);
}

} // namespace

// ---- The shared edit protocol ----

TEST(FootswitchFunction, AUserEditSendsTheWholeRecordBeforeItsOwnSignal) {
    // One row per common field: the write, the text its own signal leaves in the log, and a check
    // that the sent record already carries the new value.
    struct Case {
        const char* name;
        std::function<void(AbstractFootswitchFunction&)> write;
        std::string notify;
        std::function<bool(const vlx::FtswAmpControl1Function&)> recordHoldsIt;
    };
    // The numbers in the notify texts are enum values, for example 9 for GreenFull and 3 for link
    // C. The label is upper-cased on writing, in the signal as well as in the record.
    const std::vector<Case> cases{
        {"label", [](auto& f) { f.setLabel("lead boost"); }, "labelChanged LEAD BOOST",
         [](const auto& r) { return r.customLabel == "LEAD BOOST"; }},
        {"colorA", [](auto& f) { f.setColorA(FootswitchColors::GreenFull); }, "colorAChanged 9",
         [](const auto& r) { return r.colorA == vlx::RgbColor::GreenFull; }},
        {"colorB", [](auto& f) { f.setColorB(FootswitchColors::WhiteDimmed); }, "colorBChanged 18",
         [](const auto& r) { return r.colorB == vlx::RgbColor::WhiteDimmed; }},
        {"switchType", [](auto& f) { f.setSwitchType(SwitchTypes::Momentary); }, "switchTypeChanged 1",
         [](const auto& r) { return r.switchType == vlx::SwitchType::Momentary; }},
        {"switchLink", [](auto& f) { f.setSwitchLink(SwitchLink::C); }, "switchLinkChanged 3",
         [](const auto& r) { return r.linkGroup == vlx::LinkGroup{3}; }},
        {"active", [](auto& f) { f.setActive(false); }, "activeChanged false",
         [](const auto& r) { return !r.isActive; }},
    };
    for (const Case& c : cases) {
        // A new object for each row keeps the edits apart, so each row starts from the default
        // record.
        FootswitchAmpControl1Function function;
        FunctionSignalLog log(function);
        c.write(function);
        EXPECT_EQ(log.take(), (Log{"dataChanged", c.notify})) << c.name;
        // This has to be an ASSERT, because the next line indexes records[0].
        ASSERT_EQ(log.records.size(), 1u) << c.name;
        EXPECT_TRUE(c.recordHoldsIt(amp(log.records[0]))) << c.name;
        // For the label this writes "lead boost" over the held "LEAD BOOST". It counts as
        // unchanged, so the comparison must be made after upper-casing; comparing the raw text
        // would send the record again on each write.
        c.write(function); // the value it now holds
        EXPECT_EQ(log.take(), Log{}) << c.name;
    }
}

TEST(FootswitchFunction, DeviceUpdatesAreAppliedWithoutBeingSentBack) {
    FootswitchAmpControl1Function function;
    FunctionSignalLog log(function);
    // A function's own record read back differs in nothing, so no signal at all may come out.
    function.updateFrom(*function.toFootswitchFunction());
    EXPECT_EQ(log.take(), Log{});

    vlx::FtswAmpControl1Function update;
    update.customLabel = "verse";
    update.colorB = vlx::RgbColor::BlueFull;
    function.updateFrom(update);
    // Only the two fields that differ from the defaults are announced. There is no dataChanged,
    // the signal that asks for sending; with it each device report would be answered by a request.
    EXPECT_EQ(log.take(), (Log{"labelChanged VERSE", "colorBChanged 13"}));
    EXPECT_EQ(function.label(), "VERSE");
}

TEST(FootswitchFunction, CommonFieldsAreSetOneByOneColourAFirstActiveLast) {
    FootswitchAmpControl2Function function;
    FunctionSignalLog log(function);
    // Six fields changed one by one give six pairs of signals and six complete records. The order
    // matters to the receiver, since each record is sent before the later fields are set.
    function.setCommonFields(FootswitchColors::CyanFull, FootswitchColors::CyanDimmed, "x", SwitchTypes::Momentary,
                             SwitchLink::A, false);
    EXPECT_EQ(log.take(), (Log{"dataChanged", "colorAChanged 11", "dataChanged", "colorBChanged 12", "dataChanged",
                               "labelChanged X", "dataChanged", "switchTypeChanged 1", "dataChanged",
                               "switchLinkChanged 1", "dataChanged", "activeChanged false"}));
    // Each record carries the fields set so far.
    const auto& second = std::get<vlx::FtswAmpControl2Function>(log.records[1]);
    // The second record was sent after both colours and before the label, so the new colour B sits
    // beside a label that is still empty.
    EXPECT_EQ(second.colorB, vlx::RgbColor::CyanDimmed);
    EXPECT_EQ(second.customLabel, "");
}

TEST(FootswitchFunction, ARecordOfAnotherKindIsRefusedAsEachKindSays) {
    const vlx::FootswitchFunction looper = vlx::FtswLooperFunction{};
    // The mismatch text comes from the base class. A kind that checks the record itself returns
    // before reaching it, so the count tells which of the two refused.
    const int mismatches = logCount("AbstractFootswitchFunction update type mismatch");

    FootswitchMidiFunction midi; // checks the kind itself: silent
    FunctionSignalLog midiLog(midi);
    midi.updateFrom(looper);
    EXPECT_EQ(midiLog.take(), Log{});
    EXPECT_EQ(logCount("AbstractFootswitchFunction update type mismatch"), mismatches);

    FootswitchAmpControl1Function ampControl; // the base: a warning
    FunctionSignalLog ampLog(ampControl);
    ampControl.updateFrom(looper);
    EXPECT_EQ(ampLog.take(), Log{});
    EXPECT_EQ(logCount("AbstractFootswitchFunction update type mismatch"), mismatches + 1);
}

// ---- Placeholder, unsupported, looper ----

TEST(PlaceholderFootswitchFunction, ShowsNothingAndRefusesAllButItsLink) {
    // The argument is the initial frozen state; false makes an open placeholder.
    PlaceholderFootswitchFunction placeholder(false);
    EXPECT_EQ(placeholder.name(), "");
    EXPECT_EQ(placeholder.shortName(), "");
    EXPECT_EQ(placeholder.label(), "");
    EXPECT_EQ(placeholder.colorA(), FootswitchColors::Off);
    EXPECT_EQ(placeholder.colorB(), FootswitchColors::Off);
    EXPECT_EQ(placeholder.switchType(), SwitchTypes::Latching);
    EXPECT_FALSE(placeholder.active());
    // A placeholder has no record to send and returns an empty optional, so a caller has to test
    // the result before dereferencing it.
    EXPECT_FALSE(placeholder.toFootswitchFunction().has_value());

    FunctionSignalLog log(placeholder);
    // Each refused write leaves one log line and no signal, so the two writes below raise the
    // count by 2.
    const int before = logCount("Placeholder function is immutable");
    placeholder.setLabel("x");
    placeholder.setActive(true);
    EXPECT_EQ(log.take(), Log{});
    EXPECT_EQ(logCount("Placeholder function is immutable"), before + 2);
    // The link is the one edit shown here that goes through, with the usual dataChanged first,
    // although a placeholder has no record for a receiver to send.
    placeholder.setSwitchLink(SwitchLink::B);
    EXPECT_EQ(log.take(), (Log{"dataChanged", "switchLinkChanged 2"}));

    QSignalSpy frozen(&placeholder, &PlaceholderFootswitchFunction::frozenChanged);
    // The first call repeats the state given to the constructor and stays quiet; the second is the
    // one change.
    placeholder.setFrozen(false);
    placeholder.setFrozen(true);
    EXPECT_EQ(frozen.count(), 1);
}

TEST(UnsupportedFootswitchFunction, KeepsTheDevicesLookButFollowsLinkAndActive) {
    vlx::FtswTunerFunction tuner;
    tuner.customLabel = "TUNE";
    tuner.isActive = false;
    UnsupportedFootswitchFunction function(tuner);
    EXPECT_EQ(function.name(), "TUNER");
    FunctionSignalLog log(function);
    // Label and colour writes are refused and logged, one line each, and the device's own label
    // stays. Link and active state are not part of that refusal.
    const int before = logCount("Unsupported function is immutable");
    function.setLabel("other");
    function.setColorA(FootswitchColors::PinkFull);
    EXPECT_EQ(logCount("Unsupported function is immutable"), before + 2);
    EXPECT_EQ(function.label(), "TUNE");
    function.setActive(true);
    EXPECT_EQ(log.take(), (Log{"dataChanged", "activeChanged true"}));
    // Eight is the variant index of the tuner record, so the kind the device sent survives the
    // round trip through the shared class.
    EXPECT_EQ(function.toFootswitchFunction()->index(), std::size_t{8});
}

TEST(FootswitchLooperFunction, IsNeverActiveAndSaysSoEveryTime) {
    FootswitchLooperFunction looper;
    EXPECT_EQ(looper.looperType(), LooperFunctionTypes::Single);
    EXPECT_EQ(looper.colorA(), FootswitchColors::PurpleFull);
    FunctionSignalLog log(looper);
    looper.setActive(true);
    looper.setActive(false);
    // Both writes answer with false though the state did not change, which corrects a listener
    // that had already shown itself as active. Nothing is sent, as there is no dataChanged.
    EXPECT_EQ(log.take(), (Log{"activeChanged false", "activeChanged false"}));

    vlx::FtswLooperFunction update;
    update.looperType = vlx::LooperFunctionType::Undo;
    // The update claims an active looper on purpose: its type is taken over, while the active flag
    // is dropped and answered with false.
    update.isActive = true;
    QSignalSpy type(&looper, &FootswitchLooperFunction::looperTypeChanged);
    looper.updateFrom(update);
    EXPECT_EQ(type.count(), 1);
    EXPECT_EQ(looper.looperType(), LooperFunctionTypes::Undo);
    EXPECT_EQ(log.take(), (Log{"activeChanged false"}));
}

TEST(FootswitchFunction, DefaultConstructedKindsHoldTheirDefaultRecords) {
    FootswitchAmpControl1Function ampControl;
    EXPECT_EQ(ampControl.colorA(), FootswitchColors::RedFull);
    EXPECT_TRUE(ampControl.active());
    FootswitchMidiPCFunction programChange;
    EXPECT_EQ(programChange.number(), 1);
    EXPECT_EQ(programChange.channel(), 0);
    FootswitchMidiFunction controlChange;
    EXPECT_EQ(controlChange.channel() + controlChange.number() + controlChange.activeValue() +
                  controlChange.inactiveValue(),
              0);
    FootswitchParamChangeFunction parameter;
    EXPECT_EQ(parameter.node(), NodeId{});
    EXPECT_EQ(parameter.parameter(), "");
    // An unset value reads as this text and not as an invalid QVariant, so code that tests for "no
    // value" has to compare with it.
    EXPECT_EQ(parameter.activeValue(), QVariant("Uninitialized Variant"));
    EXPECT_EQ(parameter.name(), "PARAMETER CHANGE");
    EXPECT_EQ(parameter.shortName(), "PARAMETER");
}

// ---- MIDI ----

TEST(FootswitchMidiFunction, AnUpdateAnnouncesOnlyTheFieldsThatDiffer) {
    FootswitchMidiFunction midi(midiRecord(20));
    QSignalSpy number(&midi, &FootswitchMidiFunction::numberChanged);
    QSignalSpy inactive(&midi, &FootswitchMidiFunction::inactiveValueChanged);
    FunctionSignalLog log(midi);
    auto update = midiRecord(20);
    // valueB is the inactive value and valueA the active one. As the rest of the record equals the
    // first, inactiveValueChanged is the only field signal expected.
    update.valueB = 64;
    midi.updateFrom(update);
    EXPECT_EQ(number.count(), 0);
    ASSERT_EQ(inactive.count(), 1);
    EXPECT_EQ(inactive.at(0).at(0).toInt(), 64);
    EXPECT_EQ(log.take(), Log{});

    // The same kind of change made by the user does send a record, unlike the device update above.
    midi.setActiveValue(127);
    EXPECT_EQ(log.take(), Log{"dataChanged"});
    EXPECT_EQ(std::get<vlx::FtswMidiFunction>(log.records.back()).valueA, 127u);

    FootswitchMidiPCFunction programChange;
    FunctionSignalLog pcLog(programChange);
    // Program change and control change are separate kinds. The control change record is ignored
    // as a whole and the number keeps its default of 1.
    programChange.updateFrom(update);
    EXPECT_EQ(pcLog.take(), Log{});
    EXPECT_EQ(programChange.number(), 1);
}

// ---- On/off and parameter change ----

TEST(FootswitchOnOffFunction, ANewListAnnouncesItselfBeforeItIsSent) {
    FootswitchOnOffFunction onOff;
    FunctionSignalLog log(onOff);
    // nodesChanged is added by hand to the same log so that its place relative to dataChanged can
    // be checked. Here the field's signal comes first, the reverse of the common fields.
    QObject::connect(&onOff, &FootswitchOnOffFunction::nodesChanged, [&](const std::vector<NodeId>& nodes) {
        log.add("nodesChanged " + std::to_string(nodes.size()));
    });
    // NodeId takes the node name first and the group second, so "mix2" must come back as nodeId
    // and "SplitMix" as groupId; swapping them would still compile.
    const std::vector<NodeId> nodes{NodeId("ACD_Drive", "G1"), NodeId("mix2", "SplitMix")};
    onOff.setNodes(nodes);
    EXPECT_EQ(log.take(), (Log{"nodesChanged 2", "dataChanged"}));
    // The lists are compared by content, so writing an equal one sends nothing.
    onOff.setNodes(nodes);
    EXPECT_EQ(log.take(), Log{});
    const auto& sent = std::get<vlx::FtswOnOffFunction>(log.records[0]).nodes;
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].groupId, "SplitMix");
    EXPECT_EQ(sent[1].nodeId, "mix2");
    EXPECT_EQ(onOff.nodes(), nodes);
}

TEST(FootswitchParamChangeFunction, ValueKindsAreTakenFromWhatQmlWrites) {
    vlx::FtswParameterChangeFunction record;
    record.valueA = 3.0f;
    FootswitchParamChangeFunction param(record);
    FunctionSignalLog log(param);
    // The held value is the float 3.0 and the new one the int 3. They are equal as numbers but are
    // different alternatives of the variant, and the record takes over the type that was written.
    param.setActiveValue(QVariant(3)); // an int where a float was: a change
    EXPECT_EQ(log.take(), Log{"dataChanged"});
    EXPECT_TRUE(std::holds_alternative<int>(std::get<vlx::FtswParameterChangeFunction>(log.records[0]).valueA));

    const int refused = logCount("An unsupported QVariant type was provided");
    // A string list fits no alternative of the value type. The write is logged and dropped, and
    // the earlier 3 stays.
    param.setActiveValue(QVariant(QStringList{"a"}));
    EXPECT_EQ(logCount("An unsupported QVariant type was provided"), refused + 1);
    EXPECT_EQ(param.activeValue(), QVariant(3));

    // NaN is unequal to itself, so a held NaN counts as changed on each comparison. Two default
    // values and two equal strings do not differ.
    EXPECT_TRUE(parameterValuesDiffer(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(parameterValuesDiffer(vlx::FtswParameterValue{}, vlx::FtswParameterValue{}));
    EXPECT_FALSE(parameterValuesDiffer(std::string("a"), std::string("a")));
}

TEST(FootswitchParamChangeFunction, UnsynchronisedEditsAreHeldUntilSynchronised) {
    FootswitchParamChangeFunction param;
    FunctionSignalLog log(param);
    QSignalSpy active(&param, &FootswitchParamChangeFunction::activeValueChanged);
    // While this property is false, edits change the object but give no dataChanged. Setting it
    // back to true sends them together in one record, so the value and the node below go out as a
    // single request.
    param.setProperty("synchronized", false);
    param.setActiveValue(0.5);
    param.setNode(NodeId("ACD_Delay", "G2"));
    EXPECT_EQ(log.take(), Log{});
    EXPECT_EQ(active.count(), 0); // posted, not yet emitted
    // The field signals are posted to the event loop, so a spy counts nothing until the pending
    // events have run.
    runPostedEvents();
    ASSERT_EQ(active.count(), 1);
    EXPECT_EQ(active.at(0).at(0), QVariant(0.5)); // the value as written

    param.setProperty("synchronized", false); // unchanged: nothing
    EXPECT_EQ(log.take(), Log{});
    param.setProperty("synchronized", true);
    EXPECT_EQ(log.take(), Log{"dataChanged"});
    const auto& sent = std::get<vlx::FtswParameterChangeFunction>(log.records.back());
    EXPECT_EQ(sent.groupId, "G2");
    EXPECT_EQ(sent.nodeId, "ACD_Delay");
}

TEST(FootswitchParamChangeFunction, NodesCompareByNameAndGroup) {
    vlx::FtswParameterChangeFunction record;
    record.groupId = "G1";
    record.nodeId = "ACD_Drive";
    FootswitchParamChangeFunction param(record);
    QSignalSpy node(&param, &FootswitchParamChangeFunction::nodeChanged);
    // The first call names the node already held and is ignored. The second keeps the name and
    // changes the group from G1 to G3, which is enough to make it another node.
    param.setNode(NodeId("ACD_Drive", "G1"), false);
    param.setNode(NodeId("ACD_Drive", "G3"), false);
    runPostedEvents();
    EXPECT_EQ(node.count(), 1);

    // Unset values come back from the device as the placeholder text, which is a change.
    QSignalSpy active(&param, &FootswitchParamChangeFunction::activeValueChanged);
    FunctionSignalLog log(param);
    param.updateFrom(*param.toFootswitchFunction());
    runPostedEvents();
    EXPECT_EQ(active.count(), 1);
    EXPECT_EQ(log.take(), Log{});
    EXPECT_EQ(std::get<std::string>(std::get<vlx::FtswParameterChangeFunction>(*param.toFootswitchFunction()).valueA),
              "Uninitialized Variant");

    // This kind logs a mismatch under its own text, so the base class text would not be found
    // here.
    const int mismatches = logCount("FootswitchParamChangeFunction update type mismatch");
    param.updateFrom(midiRecord(1));
    EXPECT_EQ(logCount("FootswitchParamChangeFunction update type mismatch"), mismatches + 1);
}

// ---- Scene ----

namespace {

// The function points at both objects above it, so it is declared last and destroyed first.
struct SceneFixture {
    FakeScenes scenes;
    CurrentSceneInfo current{&scenes};
    FootswitchSceneFunction function{sceneRecord(1)};

    SceneFixture() {
        function.setCurrentSceneInfo(&current);
        function.setScenesManager(&scenes);
    }
};

} // namespace

TEST(FootswitchSceneFunction, TakesItsSceneNameAndItsSceneState) {
    SceneFixture f;
    EXPECT_EQ(f.function.name(), "Verse");
    EXPECT_FALSE(f.function.active());
    FunctionSignalLog log(f.function);
    QSignalSpy name(&f.function, &FootswitchSceneFunction::nameChanged);
    // The load report sets the active state and the label. Neither gives a dataChanged, as the
    // state comes from the device and must not be sent back to it.
    f.scenes.reportLoaded(vlx::SceneSlot{1}, "Verse");
    EXPECT_TRUE(f.function.active());
    EXPECT_EQ(f.function.label(), "VERSE");
    EXPECT_EQ(log.take(), (Log{"labelChanged VERSE", "activeChanged true"}));
    // The label is upper-cased, so it never equals the name: every refresh announces it again.
    f.function.refresh();
    EXPECT_EQ(name.count(), 2);
    // activeChanged is repeated by a refresh even when the state is the same, while labelChanged
    // is not, since the upper-cased label is already held.
    EXPECT_EQ(log.take(), Log{"activeChanged true"});

    auto sent = std::get<vlx::FtswSceneFunction>(*f.function.toFootswitchFunction());
    EXPECT_TRUE(sent.isActive);
    // The record carries the scene name as written, "Verse", and not the upper-cased label that is
    // displayed.
    EXPECT_EQ(sent.customLabel, "Verse");
}

TEST(FootswitchSceneFunction, ActiveWritesLoadAndUnloadTheScene) {
    SceneFixture f;
    // The write only asks the scene service to load slot 1; the function counts as active once the
    // load is reported.
    f.function.setActive(true);
    EXPECT_EQ(f.scenes.take(), (std::vector<std::string>{"loadScene 1"}));
    f.scenes.reportLoaded(vlx::SceneSlot{1}, "Verse");
    f.function.setActive(true);
    EXPECT_EQ(f.scenes.take(), std::vector<std::string>{});
    f.function.setActive(false);
    // There is no separate unload request. Leaving a scene means loading the base scene, slot 8,
    // the number PresetSceneSlot::BaseScene also gives in the create request of the next test.
    EXPECT_EQ(f.scenes.take(), (std::vector<std::string>{"loadScene 8"}));
}

TEST(FootswitchSceneFunction, AdoptsOnlyTheSceneItAskedFor) {
    SceneFixture f;
    QSignalSpy created(&f.function, &FootswitchSceneFunction::sceneCreated);
    // An empty name is dropped before any request is made, so the one createScene belongs to the
    // second call.
    f.function.createAssociatedScene("", PresetSceneSlot::BaseScene);
    f.function.createAssociatedScene("Chorus", PresetSceneSlot::BaseScene);
    EXPECT_EQ(f.scenes.take(), (std::vector<std::string>{"createScene Chorus 8"}));
    // Names are compared with case, so "chorus" counts as another scene and the function keeps
    // slot 1. The exact name that follows moves it to slot 3 and announces sceneCreated once.
    f.scenes.reportCreated(vlx::SceneSlot{3}, "chorus");
    EXPECT_EQ(f.function.sceneSlot(), vlx::SceneSlot{1});
    f.scenes.reportCreated(vlx::SceneSlot{3}, "Chorus");
    EXPECT_EQ(f.function.sceneSlot(), vlx::SceneSlot{3});
    EXPECT_EQ(created.count(), 1);
}

TEST(FootswitchSceneFunction, FallsSilentWhenItsSceneIsDeleted) {
    SceneFixture f;
    FunctionSignalLog log(f.function);
    f.scenes.reportDeleted(vlx::SceneSlot{1});
    f.function.midiList()->append(1, 2, 3, 4);
    EXPECT_EQ(log.take(), Log{}); // not even the MIDI edit
    // A deletion report for a slot other than its own ends the silence: the same append now gets
    // through. Other signals may come before it, so only the last entry is compared.
    f.scenes.reportDeleted(vlx::SceneSlot{5});
    f.function.midiList()->append(1, 2, 3, 4);
    EXPECT_EQ(log.take().back(), "dataChanged");
}

TEST(SceneMIDIList, FieldEditsShowAtOnceWhileAddingWaitsForTheDevice) {
    SceneMIDIList list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy wanted(&list, &SceneMIDIList::listChanged);
    QSignalSpy rows(&list, &QAbstractItemModel::dataChanged);
    QSignalSpy empty(&list, &SceneMIDIList::emptyChanged);
    // append() announces the list it would like to have and leaves the rows alone, so the row
    // count is still 0 afterwards.
    list.append(1, 129, 7, 100);
    EXPECT_EQ(list.rowCount(), 0);
    ASSERT_EQ(wanted.count(), 1);
    // This plays the device's part by handing the announced list back. Only now does the row
    // exist, and emptyChanged fires for the step from 0 to 1 row.
    list.setMessages(wanted.at(0).at(0).value<std::vector<vlx::OnLoadMidiMessageFunction>>());
    EXPECT_EQ(empty.count(), 1);
    // An edit of an existing row does both at once: it changes the row with one dataChanged and
    // announces the wanted list a second time.
    list.updateCC(0, 64);
    EXPECT_EQ(list.data(list.index(0), SceneMIDIList::CcNumberRole).toUInt(), 64u);
    EXPECT_EQ(wanted.count(), 2);
    EXPECT_EQ(rows.count(), 1);
    list.updateCC(0, 64); // unchanged
    list.remove(3);       // no such row
    EXPECT_EQ(wanted.count(), 2);
    // 129 and 128 lie above the MIDI data range of 0 to 127, so "off" cannot collide with a real
    // number. The 129 in the append above is this value.
    EXPECT_EQ(list.pcOffValue(), 129);
    EXPECT_EQ(list.ccOffValue(), 128);
}
