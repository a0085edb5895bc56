// The expression-pedal function objects and the five assignment lists: edits leave as copies and
// show only when the device's record comes back, against a fake of the assignments service.

#include "FakeAssignmentServices.h"
#include "ParameterTestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "Assets/AssetsProvider.h"
#include "ExpressionPedals/ExpPedalAssignments.h"
#include "Parameters/ContinuousParameters.h"
#include "Parameters/DiscreteParameters.h"
#include "LogTestSupport.h"
#include "MetaObjectSurface.h"

namespace {

// Heel and toe both get the one value passed in, so a test picks the variant alternative that both
// ends hold. The valueType stays "float" even for a bool, int or string heel. The heel test
// further down relies on this: a held bool still takes a bool, so the alternative decides the
// conversion and not this text.
vlx::ExpParamFunction paramRecord(vlx::FtswParameterValue heel, ExpAutoOn::Type autoOn = ExpAutoOn::Type::Off,
                                  bool liveMode = false) {
    vlx::ExpParamFunction r;
    r.nodeId = "ACD_Wah";
    r.groupId = "G2";
    r.paramId = "position";
    r.valueType = "float";
    r.heel = heel;
    r.toe = heel;
    // Device records carry auto-on as a number. The tests below pin Heel to 1 and Toe to 2 and
    // expect 0 for a record with no auto-on.
    r.expAutoOn = autoOnToDevice(autoOn);
    r.liveMode = liveMode;
    return r;
}

// Only the controller number and live mode are set. The other fields keep the record's own
// defaults, such as the channel that reads as 0 in the write test.
vlx::ExpMidiFunction midiRecord(int cc, bool liveMode = false) {
    vlx::ExpMidiFunction r;
    r.cc = cc;
    r.liveMode = liveMode;
    return r;
}

// The model takes a pointer to the service in its initializer, so the service must stay declared
// first: it is then built before the model and destroyed after it. The translator is null, so
// tests that add parameter assignments build their own model with a real one.
struct PedalFixture {
    FakeExpPedalAssignments service;
    ExpPedalAssignments model{nullptr, &service};

    // Plays a complete set as the device's report. Entries for the same pedal become rows in the
    // order given, and that order is what the index checks rely on. A report replaces what the
    // lists held: a second one-row report leaves one row, not two.
    void report(std::vector<std::pair<vlx::ExpPedalType, vlx::ExpressionPedalFunction>> functions) {
        vlx::ExpPedalAssignments all;
        for (const auto& [pedal, function] : functions) {
            all.addFunction(pedal, function);
        }
        service.reportUpdated(all);
    }
};

// A chorus block with one control of each kind whose heel and toe a new parameter record takes.
struct ControlsFixture {
    // The controls' own node differs from the "ACD_Wah" of paramRecord, which lets a test tell
    // whether an id came from the old record, from the control's node or from an argument.
    ParametersNode node{NodeId("ACD_Chorus", "G2"), "ACD_Chorus"};
    FakeTranslation translation;
    Translator translator{&translation};
    AssetsProvider assets;

    // Hands the addresses of the fixture's own node and assets to the parameter, so a control made
    // here must not be used after the fixture is gone.
    ParameterContext context(const std::string& id) { return ParameterContext{&node, &assets, nullptr, id, false}; }
    // The range is 0 to 10, yet the tests expect 0.0 and 1.0 as the ends. Heel and toe of a knob
    // are sent as normalized values, not in display units.
    std::unique_ptr<AbstractParameter> knob() {
        return std::make_unique<KnobParameter>(context("rate"), knobDescription(0, 10, 0.1f), nullptr, &translator,
                                               false);
    }
    std::unique_ptr<AbstractParameter> toggle() {
        vlx::TwoPositionSwitchControlData two;
        two.displayListItems = listItems({"Off", "On"});
        two.displayData = vlx::TwoPositionSwitchDisplayData{DisplayNames{"Off", "Off"}, false};
        return std::make_unique<SwitchParameter>(context("boost"), two, false);
    }
    // Entries are numbered from zero, so list(12) holds "entry 0" to "entry 11" and its last valid
    // value is 11, the toe expected below.
    std::unique_ptr<AbstractParameter> list(int entries) {
        std::vector<std::string> texts;
        for (int i = 0; i < entries; ++i) {
            texts.push_back("entry " + std::to_string(i));
        }
        return std::make_unique<MultiParameter>(context("type"), multiDescription(texts), &translator, false);
    }
};

} // namespace

// A new parameter replaces the id, the value type and both ends, while taper, auto-on and live
// mode come over from the current record. The node stays too unless changeNode names another one.
TEST(ExpPedalParamFunction, ChangeParameterTakesTheControlsEndsAndKeepsTheSweepSettings) {
    ControlsFixture controls;
    struct Case {
        const char* name;
        std::unique_ptr<AbstractParameter> parameter;
        std::string valueType;
        vlx::FtswParameterValue heel;
        vlx::FtswParameterValue toe;
    };
    // One case for each way the ends are derived: a switch runs from false to true, a list from
    // its first index to its last (twelve entries give 0 and 11), and a knob from 0.0 to 1.0. The
    // heel and toe columns hold different variant alternatives, so the comparison checks the kind
    // as well as the number.
    Case cases[] = {
        {"two-position switch", controls.toggle(), "bool", false, true},
        {"list of twelve", controls.list(12), "int", 0, 11},
        {"knob", controls.knob(), "float", 0.0f, 1.0f},
    };
    for (Case& c : cases) {
        // The starting values are picked to stand out: 0.5 is not an end of any control in the
        // table, and auto-on at heel with live mode on differs from paramRecord's defaults. A
        // field that was not rewritten, or not carried over, therefore shows up in the checks.
        vlx::ExpParamFunction current = paramRecord(0.5f, ExpAutoOn::Type::Heel, true);
        current.taper = "t30r";
        // Starts as false while the record sent is expected to hold true, so this field is set by
        // the change of parameter and not copied from the current record.
        current.expAutoOff = false;
        ExpPedalParamFunction function(&controls.translator, current);
        QSignalSpy edited(&function, &AbstractExpPedalFunction::functionChanged);
        function.changeParameter(c.parameter.get());
        ASSERT_EQ(edited.count(), 1) << c.name;
        // The first at(0) picks the emission and the second its first argument, which QSignalSpy
        // keeps as a QVariant. std::get throws if the record inside is of another kind, so this
        // line also checks that a parameter record was sent.
        const auto sent = std::get<vlx::ExpParamFunction>(edited.at(0).at(0).value<vlx::ExpressionPedalFunction>());
        EXPECT_EQ(sent.nodeId, "ACD_Wah") << c.name;
        EXPECT_EQ(sent.groupId, "G2") << c.name;
        EXPECT_EQ(sent.paramId, c.parameter->id()) << c.name;
        EXPECT_EQ(sent.valueType, c.valueType) << c.name;
        EXPECT_EQ(sent.heel, c.heel) << c.name;
        EXPECT_EQ(sent.toe, c.toe) << c.name;
        EXPECT_EQ(sent.taper, "t30r") << c.name;
        EXPECT_EQ(sent.expAutoOn, 1) << c.name;
        EXPECT_TRUE(sent.liveMode) << c.name;
        EXPECT_TRUE(sent.expAutoOff) << c.name;
        EXPECT_EQ(function.parameterId(), "position") << c.name << ": unchanged until the device reports";
    }

    ExpPedalParamFunction function(&controls.translator, paramRecord(0.5f));
    QSignalSpy edited(&function, &AbstractExpPedalFunction::functionChanged);
    // The node id comes from the first argument and not from the control: the knob belongs to
    // "ACD_Chorus" in "G2", yet the record must say "ACD_Flanger" in "M1". The knob is a temporary
    // that dies at the end of this statement, so only the emitted record is examined afterwards.
    function.changeNode(NodeId("ACD_Flanger", "M1"), controls.knob().get());
    ASSERT_EQ(edited.count(), 1);
    const auto moved = std::get<vlx::ExpParamFunction>(edited.at(0).at(0).value<vlx::ExpressionPedalFunction>());
    EXPECT_EQ(moved.nodeId, "ACD_Flanger");
    EXPECT_EQ(moved.groupId, "M1");
}

// A null pointer and a meter, which has no heel and toe defaults, are refused on separate paths,
// each with its own log text. Neither may emit functionChanged, because an emission is what turns
// into a request to the device.
TEST(ExpPedalParamFunction, AParameterWithoutEndsIsLoggedAndSendsNothing) {
    ControlsFixture controls;
    vlx::MeterControlData meter;
    MeterParameter level(controls.context("level"), meter, nullptr, &controls.translator, false);
    ExpPedalParamFunction function(&controls.translator, paramRecord(0.5f));
    QSignalSpy edited(&function, &AbstractExpPedalFunction::functionChanged);
    function.changeParameter(nullptr);
    function.changeParameter(&level);
    EXPECT_EQ(edited.count(), 0);
    const QString log = logFileText();
    EXPECT_TRUE(log.contains("Trying to build Exp assignment with null parameter"));
    EXPECT_TRUE(log.contains("Unable to set default heel and toe values"));
}

// A new assignment takes its sweep mode from the list it joins, so the rows of one pedal agree. A
// parameter row passes on auto-on and live mode. A MIDI row passes on live mode only, and auto-on
// is then sent as 0.
TEST(ExpPedalAssignments, AddExpAssignmentJoinsTheListsSweepMode) {
    ControlsFixture controls;
    FakeExpPedalAssignments service;
    ExpPedalAssignments model{&controls.translator, &service};
    struct Case {
        const char* name;
        vlx::ExpressionPedalFunction firstRow;
        int expAutoOn;
        bool liveMode;
    };
    const Case cases[] = {
        {"parameter row, heel, live", paramRecord(0.5f, ExpAutoOn::Type::Heel, true), 1, true},
        {"MIDI row, live", midiRecord(4, true), 0, true},
    };
    for (const Case& c : cases) {
        vlx::ExpPedalAssignments all;
        all.addFunction(vlx::ExpPedalType::Exp1, c.firstRow);
        // Each pass replaces the whole set, so the list holds just this case's row when the
        // assignment is added.
        service.reportUpdated(all);
        const auto knob = controls.knob();
        model.addExpAssignment(ExpPedalAssignmentType::Type::Exp1, NodeId("ACD_Chorus", "G2"), knob.get());
        // Taking the requests also empties the fake, so each case counts its own request and the
        // closing check sees only what the last two calls sent.
        const auto requests = service.take();
        ASSERT_EQ(requests.size(), 1u) << c.name;
        EXPECT_EQ(requests[0].pedal, vlx::ExpPedalType::Exp1) << c.name;
        const auto sent = std::get<vlx::ExpParamFunction>(*requests[0].function);
        EXPECT_EQ(sent.expAutoOn, c.expAutoOn) << c.name;
        EXPECT_EQ(sent.liveMode, c.liveMode) << c.name;
        EXPECT_EQ(sent.taper, "t50") << c.name;
        EXPECT_EQ(model.exp1Assignments()->rowCount(), 1) << c.name << ": no row before the device's report";
    }
    // Two calls that must send nothing: one has no parameter to build a record from, the other
    // names Count, which stands for no list. One empty result covers both.
    model.addExpAssignment(ExpPedalAssignmentType::Type::Exp1, NodeId("ACD_Chorus", "G2"), nullptr);
    model.addExpAssignment(ExpPedalAssignmentType::Type::Count, NodeId("ACD_Chorus", "G2"), controls.knob().get());
    EXPECT_TRUE(service.take().empty());
}

// Setters do not store anything. They copy the held record, change one field and emit the copy,
// while getters go on reading the old record until setFunction brings a new one.
TEST(ExpPedalFunction, AWriteEmitsAnEditedCopyAndChangesNothing) {
    ExpPedalMidiFunction midi(midiRecord(7));
    QSignalSpy edited(&midi, &AbstractExpPedalFunction::functionChanged);
    QSignalSpy channel(&midi, &ExpPedalMidiFunction::channelChanged);
    midi.setChannel(5);
    EXPECT_EQ(midi.channel(), 0);
    EXPECT_EQ(channel.count(), 0);
    ASSERT_EQ(edited.count(), 1);
    // The copy must be complete, not just the changed field: channel is the new 5 and cc is still
    // the 7 from the held record.
    const auto copy = std::get<vlx::ExpMidiFunction>(edited.at(0).at(0).value<vlx::ExpressionPedalFunction>());
    EXPECT_EQ(copy.channel, 5);
    EXPECT_EQ(copy.cc, 7);

    // All six handlers append to one vector, which shows the order between different signals; a
    // separate spy for each signal would only give counts. The expected order has toe before heel.
    std::vector<std::string> order;
    QObject::connect(&midi, &ExpPedalMidiFunction::channelChanged, [&] { order.push_back("channel"); });
    QObject::connect(&midi, &ExpPedalMidiFunction::ccChanged, [&] { order.push_back("cc"); });
    QObject::connect(&midi, &ExpPedalMidiFunction::toeChanged, [&] { order.push_back("toe"); });
    QObject::connect(&midi, &ExpPedalMidiFunction::heelChanged, [&] { order.push_back("heel"); });
    QObject::connect(&midi, &ExpPedalMidiFunction::taperChanged, [&] { order.push_back("taper"); });
    QObject::connect(&midi, &ExpPedalMidiFunction::liveModeChanged, [&] { order.push_back("liveMode"); });
    midi.setFunction(midiRecord(7)); // equal values: announced all the same
    EXPECT_EQ(order, (std::vector<std::string>{"channel", "cc", "toe", "heel", "taper", "liveMode"}));
}

// Taper texts and auto-on numbers are translated through tables in both directions. Reading an
// entry that is not in the table, such as "t70" or auto-on 3, gives Unknown instead of failing.
TEST(ExpPedalFunction, TapersAndAutoOnReadThroughTheirTables) {
    const std::vector<std::pair<const char*, Taper::Type>> tapers{
        {"t10", Taper::Type::Slower}, {"t30", Taper::Type::Slow},   {"t50", Taper::Type::Normal},
        {"t30r", Taper::Type::Fast},  {"t10r", Taper::Type::Faster}, {"t70", Taper::Type::Unknown},
        {"", Taper::Type::Unknown}};
    for (const auto& [text, taper] : tapers) {
        EXPECT_EQ(taperFromName(text), taper) << text;
    }
    EXPECT_EQ(autoOnFromDevice(2), ExpAutoOn::Type::Toe);
    EXPECT_EQ(autoOnFromDevice(3), ExpAutoOn::Type::Unknown);

    ExpPedalMidiFunction midi(midiRecord(1));
    QSignalSpy edited(&midi, &AbstractExpPedalFunction::functionChanged);
    // The log may already hold this message from earlier work, so the test notes the count first
    // and then expects exactly one more.
    const int refused = logFileText().count("Cannot retrieve map key for a given value of type Taper::Type");
    // Unknown has no text to send, so the write is dropped with a log line and no edit is emitted.
    // Fast, written next, maps back to "t30r".
    midi.setTaper(Taper::Type::Unknown);
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(logFileText().count("Cannot retrieve map key for a given value of type Taper::Type"), refused + 1);
    midi.setTaper(Taper::Type::Fast);
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(std::get<vlx::ExpMidiFunction>(edited.at(0).at(0).value<vlx::ExpressionPedalFunction>()).taper, "t30r");
}

// A written QVariant is converted to the alternative the record already holds, so whatever type
// QML delivers, the kind of the value sent to the device does not change.
TEST(ExpPedalParamFunction, HeelAndToeKeepTheKindTheyHold) {
    struct Case {
        const char* name;
        vlx::FtswParameterValue held;
        QVariant written;
        vlx::FtswParameterValue sent;
    };
    // The text "0.5" becomes the float 0.5, and text that is no number becomes 0.0 instead of
    // being refused. The double 7.0 becomes the int 7, and 1 becomes true. An unset value has no
    // kind to convert to, so writing 4 leaves it unset, though the edit is still emitted.
    const std::vector<Case> cases{
        {"float from text", 0.1f, QVariant(QString("0.5")), 0.5f},
        {"float from non-number", 0.1f, QVariant(QString("loud")), 0.0f},
        {"int from double", 3, QVariant(7.0), 7},
        {"bool from int", false, QVariant(1), true},
        {"text from QString", std::string("a"), QVariant(QString("Green")), std::string("Green")},
        {"unset stays unset", std::monostate{}, QVariant(4), std::monostate{}},
    };
    for (const Case& c : cases) {
        // The translator is null because writing a heel value does not need one in these cases.
        ExpPedalParamFunction param(nullptr, paramRecord(c.held));
        QSignalSpy edited(&param, &AbstractExpPedalFunction::functionChanged);
        param.setHeel(c.written);
        ASSERT_EQ(edited.count(), 1) << c.name;
        const auto copy = std::get<vlx::ExpParamFunction>(edited.at(0).at(0).value<vlx::ExpressionPedalFunction>());
        EXPECT_EQ(copy.heel, c.sent) << c.name;
        // Unchanged until the device answers.
        EXPECT_EQ(std::get<vlx::ExpParamFunction>(param.function()).heel, c.held) << c.name;
    }
    // The alternative is wrapped in the QVariant under its own C++ type. A text value therefore
    // arrives as std::string and not as QString, and an unset one is a valid variant of type
    // std::monostate.
    EXPECT_STREQ(expValueToVariant(std::monostate{}).typeName(), "std::monostate");
    EXPECT_STREQ(expValueToVariant(std::string("x")).typeName(), "std::string");
}

// New MIDI rows start from fixed defaults and take live mode from the list they join: off for the
// empty list, on once the list's row has it on. Here too no row appears until a report is played.
TEST(ExpPedalAssignments, AddRequestsTakeTheListsSettingsAndChangeNothing) {
    PedalFixture f;
    f.model.addMidiCCMessageAssignment(ExpPedalAssignmentType::Type::MidiExp1, 3);
    auto requests = f.service.take();
    ASSERT_EQ(requests.size(), 1u);
    // The two enumerations spell the same pedal differently, MidiExp1 in the model and ExpMidi1 in
    // the device's type, so this checks the translation between them.
    EXPECT_EQ(requests[0].pedal, vlx::ExpPedalType::ExpMidi1);
    const auto midi = std::get<vlx::ExpMidiFunction>(*requests[0].function);
    EXPECT_EQ(midi.channel, 3);
    EXPECT_EQ(midi.cc, 0);
    // 127 is the highest value a MIDI controller can carry, so the default toe reaches the top of
    // the sweep.
    EXPECT_EQ(midi.toe, 127);
    EXPECT_EQ(midi.taper, "t50");
    EXPECT_FALSE(midi.liveMode);
    EXPECT_EQ(f.model.midiExp1Assignments()->rowCount(), 0);

    f.report({{vlx::ExpPedalType::Exp2, midiRecord(1, true)}});
    f.model.addMidiCCMessageAssignment(ExpPedalAssignmentType::Type::Exp2, 1);
    EXPECT_TRUE(std::get<vlx::ExpMidiFunction>(*f.service.take()[0].function).liveMode);

    // The toe switch has a request of its own, which needs only a node and sends an on/off record
    // for it.
    f.model.addToeSwitchAssignment(NodeId("ACD_Drive", "G3"));
    requests = f.service.take();
    EXPECT_EQ(requests[0].pedal, vlx::ExpPedalType::ToeSwitch);
    EXPECT_EQ(std::get<vlx::ExpOnOffFunction>(*requests[0].function).groupId, "G3");

    f.model.addMidiCCMessageAssignment(ExpPedalAssignmentType::Type::Count, 1); // no such list
    EXPECT_TRUE(f.service.take().empty());
}

// Only three of the five pedals are used, and with different numbers of rows, so a record placed
// in the wrong list changes a count. The kind of record does not choose the list: a parameter
// record is accepted in the second MIDI list.
TEST(ExpPedalAssignments, TheWholeSetIsMappedToTheListsByName) {
    PedalFixture f;
    f.report({{vlx::ExpPedalType::ToeSwitch, vlx::ExpOnOffFunction{}},
              {vlx::ExpPedalType::Exp1, midiRecord(1)},
              {vlx::ExpPedalType::Exp1, midiRecord(2)},
              {vlx::ExpPedalType::ExpMidi2, paramRecord(0.5f)}});
    EXPECT_EQ(f.model.toeSwitchAssignments()->rowCount(), 1);
    EXPECT_EQ(f.model.exp1Assignments()->rowCount(), 2);
    EXPECT_EQ(f.model.exp2Assignments()->rowCount(), 0);
    EXPECT_EQ(f.model.midiExp1Assignments()->rowCount(), 0);
    EXPECT_EQ(f.model.midiExp2Assignments()->rowCount(), 1);
    // The class of the row object follows the kind of record, so an on/off record yields an
    // ExpPedalOnOffFunction.
    EXPECT_NE(qobject_cast<ExpPedalOnOffFunction*>(f.model.toeSwitchAssignments()->functions()[0].get()), nullptr);
}

// An edit must go out under the row's position at the time of the edit. An index remembered from
// when the row was added would address the wrong assignment after a removal.
TEST(ExpPedalAssignments, EditsAreSentForTheRowsCurrentIndex) {
    PedalFixture f;
    auto* list = f.model.exp1Assignments();
    // Attached before the first report so that it watches both the filling and the removal. In
    // Fatal mode an inconsistent row signal or index ends the test run at once.
    QAbstractItemModelTester tester(list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    f.report({{vlx::ExpPedalType::Exp1, midiRecord(1)},
              {vlx::ExpPedalType::Exp1, midiRecord(2)},
              {vlx::ExpPedalType::Exp1, midiRecord(3)}});
    QSignalSpy removed(list, &ExpPedalAssignmentFunctionsList::assignmentFunctionRemoved);
    // Rows with cc 1, 2 and 3 lose the middle one, so the cc 3 row moves from index 2 to index 1.
    // Setting its cc to 9 must then request a change at index 1.
    f.service.reportRemoved({vlx::ExpPedalType::Exp1, 1});
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toInt(), 1);
    qobject_cast<ExpPedalMidiFunction*>(list->functions()[1].get())->setCc(9);
    auto requests = f.service.take();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, "change");
    EXPECT_EQ(requests[0].pedal, vlx::ExpPedalType::Exp1);
    EXPECT_EQ(requests[0].index, 1);
    EXPECT_EQ(std::get<vlx::ExpMidiFunction>(*requests[0].function).cc, 9);

    f.service.reportRemoved({vlx::ExpPedalType::Exp1, 7}); // no such row: ignored
    EXPECT_EQ(list->rowCount(), 2);
    // 256 is the value of Qt::UserRole, the first role free for a model's own use. QML delegates
    // reach the row object by the name given here, and the display role yields nothing.
    EXPECT_EQ(list->roleNames().value(256), "assignmentFunction");
    EXPECT_FALSE(list->data(list->index(0), Qt::DisplayRole).isValid());
}

// A changed record of the same kind is put into the existing row object, so QML bindings to that
// object stay alive. A record of another kind needs another class, so the row gets a new object.
TEST(ExpPedalAssignments, DeviceChangesReplaceTheRecordOrTheObject) {
    PedalFixture f;
    f.report({{vlx::ExpPedalType::Exp2, midiRecord(1)}});
    auto* list = f.model.exp2Assignments();
    // A raw pointer into a row the list owns. It is good for the first change only; the second
    // replaces the object and may destroy it, so the pointer is not used after that.
    auto* held = qobject_cast<ExpPedalMidiFunction*>(list->functions()[0].get());
    QSignalSpy cc(held, &ExpPedalMidiFunction::ccChanged);
    QSignalSpy changed(&f.model, &ExpPedalAssignments::assignmentChanged);
    f.service.reportChanged({vlx::ExpPedalType::Exp2, 0}, midiRecord(4));
    EXPECT_EQ(list->functions()[0].get(), held);
    EXPECT_EQ(cc.count(), 1);
    EXPECT_EQ(changed.count(), 1);

    f.service.reportChanged({vlx::ExpPedalType::Exp2, 0}, paramRecord(1.0f));
    EXPECT_NE(qobject_cast<ExpPedalParamFunction*>(list->functions()[0].get()), nullptr);
}

// Settings for a whole list have no request of their own. The list sends one change for each row
// concerned, and each carries the complete record of that row.
TEST(ExpPedalAssignments, ListWideSettingsAskOncePerRow) {
    PedalFixture f;
    // Only row 0 has auto-on at heel and live mode, yet the list reports both as its own values.
    // The MIDI row is there to show which setting reaches it.
    f.report({{vlx::ExpPedalType::Exp1, paramRecord(0.0f, ExpAutoOn::Type::Heel, true)},
              {vlx::ExpPedalType::Exp1, paramRecord(0.0f)},
              {vlx::ExpPedalType::Exp1, midiRecord(5)}});
    auto* list = qobject_cast<ExpPedalAssignmentParamFunctionsList*>(f.model.exp1Assignments());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->autoOn(), ExpAutoOn::Type::Heel);
    EXPECT_TRUE(list->liveMode());
    // The list already reads as live, but the write is not skipped: the other rows may differ from
    // row 0, so all three are asked, in row order.
    list->setLiveMode(true);
    auto requests = f.service.take();
    ASSERT_EQ(requests.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(requests[static_cast<std::size_t>(i)].index, i);
    }
    // Auto-on goes to parameter rows only, so three rows give two requests. The second is for row
    // 1 and carries 2, the device's number for Toe.
    list->setAutoOn(ExpAutoOn::Type::Toe);
    requests = f.service.take();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(std::get<vlx::ExpParamFunction>(*requests[1].function).expAutoOn, 2);
}

// The QML surfaces, against golden texts of what the screens bind to, written by hand.
TEST(ExpPedalSurface, EveryClassPublishesItsTable) {
    // Each golden text lists only what the class itself declares, and the base is named
    // separately. That is why functionChanged appears once, under AbstractExpPedalFunction, and
    // not under its subclasses.
    struct Surface {
        const QMetaObject* meta;
        const char* base;
        const char* golden;
    };
    // Renaming or retyping a property, signal or invokable breaks QML bindings only at run time,
    // so such a change must be made here too. For a parameter function, nodeId, parameterId and
    // valueType have no write access; QML changes them through changeNode and changeParameter,
    // which keep id, type and ends together.
    const std::vector<Surface> surfaces{
        {&AbstractExpPedalFunction::staticMetaObject, "QObject",
         "signal functionChanged(vlx::ExpressionPedalFunction function)\n"},
        {&ExpPedalMidiFunction::staticMetaObject, "AbstractExpPedalFunction",
         "property int channel read write notify channelChanged\n"
         "property int cc read write notify ccChanged\n"
         "property int heel read write notify heelChanged\n"
         "property int toe read write notify toeChanged\n"
         "property Taper::Type taper read write notify taperChanged\n"
         "property bool liveMode read write notify liveModeChanged\n"
         "signal channelChanged(int)\n"
         "signal ccChanged(int)\n"
         "signal heelChanged(int)\n"
         "signal toeChanged(int)\n"
         "signal taperChanged(Taper::Type)\n"
         "signal liveModeChanged(bool)\n"},
        {&ExpPedalOnOffFunction::staticMetaObject, "AbstractExpPedalFunction",
         "property NodeId nodeId read write notify nodeIdChanged\n"
         "signal nodeIdChanged(NodeId)\n"},
        {&ExpPedalParamFunction::staticMetaObject, "AbstractExpPedalFunction",
         "property NodeId nodeId read notify nodeIdChanged\n"
         "property vlx::ParameterId parameterId read notify parameterIdChanged\n"
         "property QString valueType read notify valueTypeChanged\n"
         "property QVariant heel read write notify heelChanged\n"
         "property QVariant toe read write notify toeChanged\n"
         "property Taper::Type taper read write notify taperChanged\n"
         "property ExpAutoOn::Type autoOn read write notify autoOnChanged\n"
         "property bool liveMode read write notify liveModeChanged\n"
         "signal nodeIdChanged(NodeId)\n"
         "signal parameterIdChanged(vlx::ParameterId)\n"
         "signal valueTypeChanged(QString)\n"
         "signal heelChanged(QVariant)\n"
         "signal toeChanged(QVariant)\n"
         "signal taperChanged(Taper::Type)\n"
         "signal autoOnChanged(ExpAutoOn::Type)\n"
         "signal liveModeChanged(bool)\n"
         "invokable void changeNode(NodeId nodeId, AbstractParameter* parameter)\n"
         "invokable void changeParameter(AbstractParameter* parameter)\n"},
        {&ExpPedalAssignmentFunctionsList::staticMetaObject, "QAbstractListModel",
         "signal assignmentFunctionsChanged(std::vector<std::shared_ptr<AbstractExpPedalFunction> >)\n"
         "signal assignmentFunctionRemoved(int index)\n"
         "signal functionChanged(vlx::ExpressionPedalFunction function, int functionIndex)\n"
         "enum AssignmentRole: AssignmentFunctionRole=256\n"},
        {&ExpPedalAssignmentParamFunctionsList::staticMetaObject, "ExpPedalAssignmentFunctionsList",
         "invokable void setAutoOn(ExpAutoOn::Type autoOn)\n"
         "invokable void setLiveMode(bool active)\n"},
        {&ExpPedalAssignments::staticMetaObject, "QObject",
         "property ExpPedalAssignmentFunctionsList* toeSwitchAssignments read constant\n"
         "property ExpPedalAssignmentFunctionsList* exp1Assignments read constant\n"
         "property ExpPedalAssignmentFunctionsList* exp2Assignments read constant\n"
         "property ExpPedalAssignmentFunctionsList* midiExp1Assignments read constant\n"
         "property ExpPedalAssignmentFunctionsList* midiExp2Assignments read constant\n"
         "signal assignmentAdded(vlx::ExpPedalType pedalType, vlx::ExpressionPedalFunction function)\n"
         "signal assignmentChanged(ExpPedalAssignmentSlot slot, vlx::ExpressionPedalFunction function)\n"
         "signal assignmentRemoved(ExpPedalAssignmentSlot slot)\n"
         "signal assignmentsModifiedFromAnotherDevice()\n"
         "invokable void removeAssignment(ExpPedalAssignmentType::Type assignmentType, int assignmentIndex)\n"
         "invokable void addToeSwitchAssignment(NodeId nodeId)\n"
         "invokable void addExpAssignment(ExpPedalAssignmentType::Type assignmentType, NodeId nodeId, "
         "AbstractParameter* parameter)\n"
         "invokable void addMidiCCMessageAssignment(ExpPedalAssignmentType::Type assignmentType, int channel)\n"},
    };
    for (const Surface& surface : surfaces) {
        // The mismatch is compared as text, so a failure prints what the helper found, and the
        // class name tells which entry it belongs to.
        EXPECT_EQ(surfaceMismatch(*surface.meta, surface.base, QString::fromUtf8(surface.golden)).toStdString(), "")
            << surface.meta->className();
    }
}
