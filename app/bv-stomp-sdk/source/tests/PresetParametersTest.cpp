// The parameter road of the preset area (changeParameter, changeParameterWire and the device's
// ParameterChanged reports with their echo suppression) and the preset interface's direct
// queries. The handler works on a real current-preset model holding the AC30 amplifier in G1
// and the split and mix nodes, with the built-in control descriptions; no threads.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "AreaTestSupport.h"
#include "ParameterChanged.pb.h"
#include "PresetMessage.pb.h"
#include "RequestDisplayParameter.pb.h"
#include "PresetTestSupport.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "source/Handlers/PresetHandler.h"
#include "source/Interfaces/PresetInterface.h"
#include "source/Models/CurrentPresetModel.h"
#include "source/Shared/BuiltInModels.h"

namespace {

using json = nlohmann::json;
using vlx::GroupId;

// This is the model id, by which the translator finds a control description. The node id of the
// same amplifier in the preset is "amp"; changes and reports use that one.
constexpr const char* kAmp = presettest::kAmplifierId;

// One parameterChanged signal as it arrived. The fields stand in the order of the signal's
// arguments, because the fixture fills them by position. isLocal is true for a change made through
// the handler and false for one reported by the device.
struct Report {
    std::string groupId;
    std::string nodeId;
    std::string parameterId;
    vlx::DisplayDataVariant display;
    bool isLocal;
};

struct PresetParameters : ::testing::Test, presettest::PresetHandlerOverModel {
    // The AC30 in G1 with its volume at 0.75, in the gtrMicMix template (so mix1 exists).
    PresetParameters() { model.host.loadPreset(presettest::amplifierAudioGraph("gtrMicMix"), model.tempoBpm); }

    // Replaces the amplifier's control description and descriptor by edited copies.
    void editAmplifier(const std::function<void(json& description, json& descriptor)>& edit) {
        // Both texts are parsed afresh from the built-in ones on every call, so the edits of two
        // calls do not add up and the built-in texts stay as they are. The pair is registered with
        // this fixture's translator under the same model.
        json description = json::parse(presettest::builtInText(vlx::builtInControlDescriptions(), kAmp));
        json descriptor = json::parse(presettest::builtInText(vlx::builtInModelDescriptors(), kAmp));
        edit(description, descriptor);
        translator.addCddAcdPair(description.dump(), descriptor.dump());
    }

    // The cast is unchecked, so this works only while the volume is a float control. It reads the
    // unit in the model, which is how the tests tell an applied change from one that was merely
    // sent or shown.
    float volume() { return static_cast<Parameter<float>&>(parameter("G1", "amp", "volume")).get(); }

    // The ChangeParameter members of everything sent since the last call; any other envelope
    // fails the test.
    std::vector<ChangeParameter> sentChanges() {
        // Taking the messages also empties the outbox, so some tests call this only to clear it
        // before the next step. The check inside is an EXPECT, as an ASSERT cannot be used in a
        // function that returns a value; a wrong envelope thus still adds an empty entry.
        std::vector<ChangeParameter> changes;
        for (const auto& envelope : link.takeSent()) {
            EXPECT_TRUE(envelope.presetmessage().has_changeparameter()) << envelope.ShortDebugString();
            changes.push_back(envelope.presetmessage().changeparameter());
        }
        return changes;
    }

    // This refers to the handler's live queue, oldest record first, so a later call to the handler
    // changes what it shows.
    const std::deque<vlx::PendingParameterChange>& pending() const { return handler.pendingParameterChanges(); }

    std::vector<Report> reports;
    // Declared after the vector it fills, so that it is destroyed first and no signal can reach a
    // vector that is gone.
    vlx::ScopedConnection watching = presets.parameterChanged.connect(
        [this](std::string group, std::string node, std::string id, vlx::DisplayDataVariant display, bool isLocal) {
            reports.push_back({group, node, id, display, isLocal});
        });
};

// The value is left unset on purpose: the caller adds the kind it needs, and one case sends the
// report without any.
ParameterChanged report(int originatorId, const char* groupId, const char* nodeId, const char* parameterId) {
    ParameterChanged message;
    message.set_originatorid(originatorId);
    message.set_groupid(groupId);
    message.set_nodeid(nodeId);
    message.set_parameterid(parameterId);
    return message;
}

ParameterChanged floatReport(int originatorId, const char* parameterId, float value) {
    // The block is fixed to the amplifier in G1; a report for another node has to be built with
    // report().
    ParameterChanged message = report(originatorId, "G1", "amp", parameterId);
    message.set_floatval(value);
    return message;
}

vlx::KnobDisplayData knobAt(float position) {
    // The names are left empty because a change is translated from the position alone. It also
    // lets a test tell the caller's display data from what the handler shows in its place.
    return vlx::KnobDisplayData{{"", ""}, position, ""};
}

// Stands for another originator, so it must differ from the model's own client id; otherwise these
// reports would be matched against the pending changes as echoes.
constexpr int kForeign = 7;

// --- The outward road ---------------------------------------------------------------------

TEST_F(PresetParameters, LocalChangeIsAppliedReportedOnceSentTranslatedAndRecorded) {
    struct Case {
        const char* parameterId;
        vlx::DisplayDataVariant display;
        ChangeParameter::ValueCase sentCase;
        // The index within the display variant: 0 for the knob, 1 for the list and 3 for the
        // switch. Reordering the variant's alternatives breaks these numbers.
        std::size_t shownAlternative;
        // The signal shows the value as the device will, named by the control description,
        // not the caller's nameless display data.
        const char* shownName;
    };
    const Case cases[] = {
        {"volume", knobAt(0.25f), ChangeParameter::kFloatVal, 0, "25"},
        {"bypass", vlx::TwoPositionSwitchDisplayData{{"", ""}, true}, ChangeParameter::kBoolVal, 3, "On"},
        {"gatePreset", vlx::MultiDisplayData{{"", ""}, 2}, ChangeParameter::kStringVal, 1, "MED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameterId);
        // The expected wire value is asked of the translator directly, so the test proves that the
        // handler sends what the translator makes of the display data.
        const vlx::WireValueVariant expected = translator.getParameterWireValue(kAmp, c.parameterId, c.display);
        // Only the reports are cleared between cases. The pending records pile up, which is why
        // each case looks at the last one and the end of the test expects three.
        reports.clear();
        handler.changeParameter(GroupId::G1, "amp", c.parameterId, c.display);

        const auto sent = sentChanges();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].groupid(), "G1");
        EXPECT_EQ(sent[0].nodeid(), "amp");
        EXPECT_EQ(sent[0].parameterid(), c.parameterId);
        // An ASSERT, because the switch below reads the member that belongs to this case; any
        // other would just give its default.
        ASSERT_EQ(sent[0].value_case(), c.sentCase);
        IParameter& applied = parameter("G1", "amp", c.parameterId);
        // Each branch compares what was sent with what the unit now holds. The two must be equal
        // exactly, or the device and the local model would drift apart with every change.
        switch (c.sentCase) {
        case ChangeParameter::kFloatVal:
            EXPECT_EQ(sent[0].floatval(), std::get<float>(expected));
            EXPECT_EQ(static_cast<Parameter<float>&>(applied).get(), sent[0].floatval());
            break;
        case ChangeParameter::kBoolVal:
            EXPECT_EQ(sent[0].boolval(), std::get<bool>(expected));
            EXPECT_EQ(static_cast<Parameter<bool>&>(applied).get(), sent[0].boolval());
            break;
        default:
            // One list entry has two texts: position 2 is sent and stored as "mid" but shown as
            // "MED".
            EXPECT_EQ(sent[0].stringval(), "mid");
            EXPECT_EQ(static_cast<Parameter<std::string>&>(applied).get(), "mid");
            break;
        }

        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].groupId, "G1");
        EXPECT_EQ(reports[0].parameterId, c.parameterId);
        EXPECT_TRUE(reports[0].isLocal);
        EXPECT_EQ(reports[0].display.index(), c.shownAlternative);
        // The alternatives are different types that share displayValue, so a visitor reads the
        // name without a branch for each kind.
        std::visit([&](const auto& shown) { EXPECT_EQ(shown.displayValue.name32, c.shownName); }, reports[0].display);
        ASSERT_FALSE(pending().empty());
        EXPECT_EQ(pending().back(), (vlx::PendingParameterChange{"G1", "amp", c.parameterId}));
    }
    // No echo was delivered, so there is still one record for each of the three changes.
    EXPECT_EQ(pending().size(), 3u);
}

TEST_F(PresetParameters, RefusedChangesSendEmitApplyAndRecordNothing) {
    struct Case {
        const char* what;
        GroupId groupId;
        const char* nodeId;
        const char* parameterId;
    };
    // The group has to be a known one and the node has to sit in that very group. The two cast
    // numbers show that an enum value outside the range is refused and not used as an index. The
    // node mix1 exists in the loaded preset, but it cannot be reached through G1.
    const Case cases[] = {
        {"node in another group", GroupId::G2, "amp", "volume"},
        {"unknown node", GroupId::G1, "nope", "volume"},
        {"group out of range", static_cast<GroupId>(12), "amp", "volume"},
        {"negative group", static_cast<GroupId>(-1), "amp", "volume"},
        {"control the description lacks", GroupId::G1, "amp", "nope"},
        {"split node named as a group member", GroupId::G1, "mix1", "panA"},
    };
    for (const Case& c : cases) {
        // The position 0.1 is far from the loaded 0.75, so a change that slipped through to the
        // volume would be seen. One fixture serves all cases, since a refused change must leave
        // nothing behind.
        handler.changeParameter(c.groupId, c.nodeId, c.parameterId, knobAt(0.1f));
        EXPECT_TRUE(sentChanges().empty()) << c.what;
        EXPECT_TRUE(reports.empty()) << c.what;
        EXPECT_TRUE(pending().empty()) << c.what;
        EXPECT_EQ(volume(), 0.75f) << c.what;
    }
    // A display position the translator cannot send (beyond the list) is refused too.
    handler.changeParameter(GroupId::G1, "amp", "gatePreset", vlx::MultiDisplayData{{"", ""}, 9});
    EXPECT_TRUE(sentChanges().empty());
    EXPECT_TRUE(pending().empty());
}

// The display-parameter request is addressed and translated as a change, but it applies,
// records and signals nothing.
TEST_F(PresetParameters, DisplayParameterRequestIsFilledLikeAChangeAndChangesNothing) {
    // The same three controls and display values as in the test of local changes, so that both
    // roads are held to the same kind of wire value.
    const struct {
        const char* parameterId;
        vlx::DisplayDataVariant display;
        RequestDisplayParameter::ValueCase sentCase;
    } cases[] = {
        {"volume", knobAt(0.25f), RequestDisplayParameter::kFloatVal},
        {"bypass", vlx::TwoPositionSwitchDisplayData{{"", ""}, true}, RequestDisplayParameter::kBoolVal},
        {"gatePreset", vlx::MultiDisplayData{{"", ""}, 2}, RequestDisplayParameter::kStringVal},
    };
    for (const auto& c : cases) {
        handler.requestDisplayParameter(GroupId::G1, "amp", c.parameterId, c.display);
        // The outbox is read directly here, because sentChanges() would fail the test on any
        // envelope that is not a parameter change.
        const auto sent = link.takeSent();
        ASSERT_EQ(sent.size(), 1u) << c.parameterId;
        ASSERT_TRUE(sent[0].presetmessage().has_requestdisplayparameter()) << sent[0].ShortDebugString();
        const RequestDisplayParameter& request = sent[0].presetmessage().requestdisplayparameter();
        EXPECT_EQ(request.groupid(), "G1");
        EXPECT_EQ(request.nodeid(), "amp");
        EXPECT_EQ(request.parameterid(), c.parameterId);
        EXPECT_EQ(request.value_case(), c.sentCase) << c.parameterId;
    }
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(pending().empty());
    // The request asked about 0.25, yet the volume is still the loaded 0.75: asking how a value
    // would be shown must not set it.
    EXPECT_EQ(volume(), 0.75f);

    // A block the model does not hold, or a value the translator refuses: nothing is sent.
    handler.requestDisplayParameter(GroupId::G2, "amp", "volume", knobAt(0.1f));
    handler.requestDisplayParameter(GroupId::G1, "amp", "gatePreset", vlx::MultiDisplayData{{"", ""}, 9});
    EXPECT_TRUE(link.takeSent().empty());
}

TEST_F(PresetParameters, SplitMixNodeIsLookedUpInTheHostItself) {
    // The same node that is refused as a member of G1 is accepted under SplitMix. The loaded pan
    // is 0.5, so 1.0 is a real change.
    handler.changeParameter(GroupId::SplitMix, "mix1", "panA", knobAt(1.0f));
    const auto sent = sentChanges();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].groupid(), "SplitMix");
    EXPECT_EQ(sent[0].nodeid(), "mix1");
    EXPECT_EQ(sent[0].floatval(), 1.0f);
    EXPECT_EQ(static_cast<Parameter<float>&>(parameter("SplitMix", "mix1", "panA")).get(), 1.0f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].groupId, "SplitMix");
    // The record keeps the group as the text "SplitMix", the form in which a device report names
    // it, so an echo can be matched against it.
    EXPECT_EQ(pending().front(), (vlx::PendingParameterChange{"SplitMix", "mix1", "panA"}));
}

TEST_F(PresetParameters, PendingListStaysBoundedWhenTheDeviceNeverEchoes) {
    const std::size_t extra = 10;
    // The first ten changes are for the treble and all later ones for the volume. With ten more
    // than the limit, dropping the oldest leaves only volume records; dropping the newest would
    // leave a treble record in front.
    for (std::size_t i = 0; i < vlx::PresetHandler::kMaxPendingEchoes + extra; ++i) {
        handler.changeParameter(GroupId::G1, "amp", i < extra ? "treble" : "volume", knobAt(0.5f));
    }
    EXPECT_EQ(pending().size(), vlx::PresetHandler::kMaxPendingEchoes);
    // The oldest records (the treble changes) fell out first.
    EXPECT_EQ(pending().front().parameterId, "volume");
    sentChanges();
}

TEST_F(PresetParameters, WireChangeDropsItsPendingRecordsAndAppliesNothingUntilTheDeviceReports) {
    // The queue becomes volume, treble, volume. With a record on each side of the treble, a search
    // that stops at the first match, or looks at one end only, would leave one behind.
    handler.changeParameter(GroupId::G1, "amp", "volume", knobAt(0.5f));
    handler.changeParameter(GroupId::G1, "amp", "treble", knobAt(0.5f));
    handler.changeParameter(GroupId::G1, "amp", "volume", knobAt(0.5f));
    sentChanges();
    // Clears the three local reports, so that any entry found below comes from the wire change
    // itself.
    reports.clear();
    const float before = volume();

    struct Case {
        const char* what;
        std::function<void()> call;
        ChangeParameter::ValueCase sentCase;
    };
    // The value goes out in the type it was given, even an int or a string for a float control:
    // this road does not check it against the control. The cases share one handler, so only the
    // first call finds volume records to drop.
    const Case cases[] = {
        {"float", [&] { handler.changeParameterWire("G1", "amp", "volume", 0.125f); }, ChangeParameter::kFloatVal},
        {"int", [&] { handler.changeParameterWire("G1", "amp", "volume", 3); }, ChangeParameter::kIntVal},
        {"string", [&] { handler.changeParameterWire("G1", "amp", "volume", std::string("x")); },
         ChangeParameter::kStringVal},
        {"bool", [&] { handler.changeParameterWire("G1", "amp", "volume", true); }, ChangeParameter::kBoolVal},
    };
    for (const Case& c : cases) {
        c.call();
        const auto sent = sentChanges();
        ASSERT_EQ(sent.size(), 1u) << c.what;
        EXPECT_EQ(sent[0].groupid(), "G1") << c.what;
        EXPECT_EQ(sent[0].value_case(), c.sentCase) << c.what;
        // Both volume records went at the first call; the treble record stays.
        ASSERT_EQ(pending().size(), 1u) << c.what;
        EXPECT_EQ(pending().front().parameterId, "treble") << c.what;
        EXPECT_TRUE(reports.empty()) << c.what;
        EXPECT_EQ(volume(), before) << c.what;
    }

    // The device's report carries our own id but finds no pending record: it takes the inward
    // road like any other change.
    handler.handleParameterChanged(floatReport(model.clientId, "volume", 0.125f));
    // Only now does the unit take the value: a wire change relies on the device's report to reach
    // the model, and that is why its pending records had to go first.
    EXPECT_EQ(volume(), 0.125f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].isLocal);
    // The treble record survives. A report with our own id that matches no record leaves the queue
    // alone, whereas one from another originator empties it.
    EXPECT_EQ(pending().size(), 1u);
}

// --- The inward road ----------------------------------------------------------------------

TEST_F(PresetParameters, EchoesOfAKnobTurnedTwiceAreDropped) {
    // Two changes of one control leave two records, one for each echo to come. With a single
    // record for both, the second echo would be taken for a new change.
    handler.changeParameter(GroupId::G1, "amp", "volume", knobAt(0.25f));
    handler.changeParameter(GroupId::G1, "amp", "volume", knobAt(0.5f));
    const float local = volume();
    reports.clear();
    ASSERT_EQ(pending().size(), 2u);

    // The first echo still carries the first value: applying it would move the knob back.
    handler.handleParameterChanged(floatReport(model.clientId, "volume", 0.25f));
    EXPECT_EQ(pending().size(), 1u);
    handler.handleParameterChanged(floatReport(model.clientId, "volume", 0.5f));
    EXPECT_TRUE(pending().empty());
    EXPECT_TRUE(reports.empty());
    // Neither echo was applied, so the knob is where the last local change put it.
    EXPECT_EQ(volume(), local);
}

TEST_F(PresetParameters, ForeignChangeIsAppliedReportedAndEmptiesThePendingList) {
    handler.changeParameter(GroupId::G1, "amp", "volume", knobAt(0.25f));
    handler.changeParameter(GroupId::G1, "amp", "treble", knobAt(0.25f));
    reports.clear();

    // The report is for the bass, of which nothing is pending, yet the volume and treble records
    // go as well: the whole queue is emptied, not just the records of the reported control.
    handler.handleParameterChanged(floatReport(kForeign, "bass", 0.5f));
    EXPECT_TRUE(pending().empty());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].parameterId, "bass");
    EXPECT_FALSE(reports[0].isLocal);
    EXPECT_EQ(static_cast<Parameter<float>&>(parameter("G1", "amp", "bass")).get(), 0.5f);
    // The wire value 0.5 is turned back into display data: position 0.5 and, by the control's
    // description, the name "50".
    const auto& shown = std::get<vlx::KnobDisplayData>(reports[0].display);
    EXPECT_EQ(shown.displayValue.name32, "50");
    EXPECT_EQ(shown.position, 0.5f);

    // The late echo of our volume change now finds no record and is applied again.
    handler.handleParameterChanged(floatReport(model.clientId, "volume", 0.0f));
    // The price of emptying the queue: the echo moves the volume from 0.25 to 0.0 and is reported
    // as a change from outside.
    EXPECT_EQ(volume(), 0.0f);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FALSE(reports[1].isLocal);
}

// A report's value passes its control's check before it is stored: one that is not finite is
// refused (nothing stored, nothing shown, and why is raised for the application's log), one
// outside the control's 0..1 is clamped and shown at the end of the range.
TEST_F(PresetParameters, ReportedValuesAreCheckedAgainstTheControlsRange) {
    std::vector<std::string> refusals;
    presets.deviceDataRefused.connect([&refusals](const std::string& why) { refusals.push_back(why); });
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float reported;
        bool refused;
        float stored;
    };
    // Infinity is refused like NaN and not clamped to the end of the range. A finite number,
    // however large, is clamped: 1e9 is stored as 1 and -1e9 as 0.
    const Case cases[] = {
        {"NaN", std::numeric_limits<float>::quiet_NaN(), true, 0.75f},
        {"+inf", kInf, true, 0.75f},
        {"-inf", -kInf, true, 0.75f},
        {"+1e9", 1e9f, false, 1.0f},
        {"-1e9", -1e9f, false, 0.0f},
        {"3.4e38", 3.4e38f, false, 1.0f},
        {"inside the range", 0.25f, false, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reloading puts the volume back to 0.75. The clamped cases change it, so without this the
        // refused ones could not be seen to keep it, whatever the order of the cases.
        model.host.loadPreset(presettest::amplifierAudioGraph("gtrMicMix"), model.tempoBpm);
        reports.clear();
        refusals.clear();
        handler.handleParameterChanged(floatReport(kForeign, "volume", c.reported));
        EXPECT_EQ(volume(), c.stored);
        if (c.refused) {
            EXPECT_TRUE(reports.empty());
            // The text is compared in full, since it is what tells the application's log which
            // control was hit; it names the group, the node and the parameter.
            EXPECT_EQ(refusals, std::vector<std::string>{"Parameter value refused, not a finite number. GroupID: G1, "
                                                         "NodeID: amp, ParameterID: volume"});
            // A refused value raises no change signal, so there is no report for the checks below
            // to look at.
            continue;
        }
        EXPECT_TRUE(refusals.empty());
        ASSERT_EQ(reports.size(), 1u);
        const auto& shown = std::get<vlx::KnobDisplayData>(reports[0].display);
        // The display has to show the stored value and not the reported one, or the knob would
        // stand beyond its range while the unit is at the end of it.
        EXPECT_EQ(shown.position, c.stored);
        EXPECT_TRUE(std::isfinite(shown.position));
    }
    // A split or mix node's control is held to its range the same way.
    reports.clear();
    ParameterChanged pan = report(kForeign, "SplitMix", "mix1", "panA");
    pan.set_floatval(std::numeric_limits<float>::quiet_NaN());
    handler.handleParameterChanged(pan);
    EXPECT_TRUE(reports.empty());
    // The pan keeps the 0.5 it had after the last reload.
    EXPECT_EQ(static_cast<Parameter<float>&>(parameter("SplitMix", "mix1", "panA")).get(), 0.5f);
}

TEST_F(PresetParameters, IgnoredParameterIdsAreNeverReported) {
    // Leaves one pending record as a witness for the loop below.
    handler.changeParameter(GroupId::G1, "amp", "volume", knobAt(0.25f));
    reports.clear();
    for (const char* id : {"clipState", "muteInput", "muteOutput", "tapTime", "tapTimeBPM", "tapTimeBPMSeamless"}) {
        ParameterChanged message = report(kForeign, "G1", "amp", id);
        message.set_boolval(true);
        handler.handleParameterChanged(message);
        EXPECT_TRUE(reports.empty()) << id;
        // These reports come from another originator, which would normally empty the queue. That
        // the record stays shows that the ignored ids are sorted out before the pending list is
        // touched.
        EXPECT_EQ(pending().size(), 1u) << id;
    }
    // The filter keeps the order of the remaining ids and compares them exactly: "tapTime" is
    // dropped, while "TapTime", with a capital, stays.
    EXPECT_EQ(vlx::PresetHandler::removeIgnoredParameters(
                  {"tapTime", "volume", "clipState", "bypass", "muteInput", "tapTimeBPMSeamless", "TapTime"}),
              (std::vector<std::string>{"volume", "bypass", "TapTime"}));
}

TEST_F(PresetParameters, ReportsThatCannotBeShownCarryTheDefaultDisplayValue) {
    struct Case {
        const char* what;
        ParameterChanged message;
    };
    ParameterChanged unknownNode = report(kForeign, "G1", "nope", "volume");
    // A valid value is set so that the node, and not an empty report, is the reason why nothing
    // can be shown. The same goes for the unknown group below.
    unknownNode.set_floatval(0.5f);
    ParameterChanged unknownGroup = report(kForeign, "G9", "amp", "volume");
    unknownGroup.set_floatval(0.5f);
    ParameterChanged undescribed = report(kForeign, "G1", "amp", "bypassType");
    undescribed.set_stringval("Pre");
    const Case cases[] = {
        {"no value", report(kForeign, "G1", "amp", "volume")},
        {"unknown node", unknownNode},
        {"unknown group", unknownGroup},
        {"control without description", undescribed},
    };
    for (const Case& c : cases) {
        reports.clear();
        handler.handleParameterChanged(c.message);
        // The signal is still raised once for each of these reports, so a listener has to cope
        // with a value shown as "?" for a node it may not know.
        ASSERT_EQ(reports.size(), 1u) << c.what;
        // get_if gives a null pointer for another alternative, so the ASSERT can name the case,
        // where std::get would throw.
        const auto* shown = std::get_if<vlx::KnobDisplayData>(&reports[0].display);
        ASSERT_NE(shown, nullptr) << c.what;
        EXPECT_EQ(shown->displayValue, (DisplayNames{"?", "?"})) << c.what;
        EXPECT_EQ(shown->position, 0.0f) << c.what;
        EXPECT_FALSE(reports[0].isLocal) << c.what;
        // None of the cases may touch the volume of the real amplifier, although three of them
        // name that parameter.
        EXPECT_EQ(volume(), 0.75f) << c.what;
    }
    // The undescribed control is still applied to the unit.
    EXPECT_EQ(static_cast<Parameter<std::string>&>(parameter("G1", "amp", "bypassType")).get(), "Pre");
}

TEST_F(PresetParameters, MeterReportRefreshesItsActiveDisplayParameterAndAKnobReportDoesNot) {
    // The amplifier's "cut" control is turned into a meter by editing its display type, so a
    // report for it becomes meter display data.
    editAmplifier([](json& description, json&) {
        for (json& element : description["ui"]) {
            if (element["controlId"] == "cut") {
                element["displayType"] = "meter";
            }
        }
    });
    const vlx::DisplayParameterData idle{"cut", "amp", GroupId::G1, vlx::KnobDisplayData{}};
    // All three entries start as knob data. The first differs from the second only in its group,
    // so it catches a match made on node and parameter alone; the third belongs to a control that
    // stays a knob.
    model.activeDisplayParameters = {
        {"cut", "amp", GroupId::G2, vlx::KnobDisplayData{}}, // same node id, other group
        idle,
        {"volume", "amp", GroupId::G1, vlx::KnobDisplayData{}},
    };

    handler.handleParameterChanged(floatReport(kForeign, "cut", 0.5f));
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<vlx::MeterDisplayData>(reports[0].display));
    // Kept as a local copy, so it shows the state after the first report only; the later check
    // asks the interface again.
    const auto active = presets.getActiveDisplayParameters();
    EXPECT_TRUE(std::holds_alternative<vlx::KnobDisplayData>(active[0].displayData));
    const auto* meter = std::get_if<vlx::MeterDisplayData>(&active[1].displayData);
    ASSERT_NE(meter, nullptr);
    // The stored entry must hold the same position that listeners were given, so that asking for
    // the entry and listening to the signal agree.
    EXPECT_EQ(meter->position, std::get<vlx::MeterDisplayData>(reports[0].display).position);

    handler.handleParameterChanged(floatReport(kForeign, "volume", 0.5f));
    // The report said 0.5, but the entry still holds the default position 0: an active display
    // parameter is refreshed by a meter only. The change itself was signalled, as the count of two
    // shows.
    EXPECT_EQ(std::get<vlx::KnobDisplayData>(presets.getActiveDisplayParameters()[2].displayData).position, 0.0f);
    EXPECT_EQ(reports.size(), 2u);
}

// --- Direct queries -----------------------------------------------------------------------

TEST_F(PresetParameters, NodeDisplayNames) {
    struct Case {
        const char* velmarId;
        // A pair of two names. They differ in capitals for the FX loops and are equal for the
        // amplifier. An unknown or empty id gives two empty names and no exception.
        std::pair<std::string, std::string> expected;
    };
    const Case cases[] = {
        {"ACD_FxLoop1", {"FX Loop 1", "FX LOOP 1"}},
        {"ACD_FxLoop2", {"FX Loop 2", "FX LOOP 2"}},
        {kAmp, {"UK30 Brilliant", "UK30 Brilliant"}},
        {"ACD_NoSuchModel", {"", ""}},
        {"", {"", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(presets.getNodeDisplayNames(c.velmarId), c.expected) << c.velmarId;
    }
    // The FX loops are named without the translator: the link's own translator is empty.
    vlx::PresetInterface bare{nullptr, nullptr, &link.modelRefs};
    EXPECT_EQ(bare.getNodeDisplayNames("ACD_FxLoop1"), (std::pair<std::string, std::string>{"FX Loop 1", "FX LOOP 1"}));
    // The amplifier is used as the counter-check: its name does come from the translator, so
    // through this interface it is empty.
    EXPECT_EQ(bare.getNodeDisplayNames(kAmp), (std::pair<std::string, std::string>{"", ""}));
}

TEST_F(PresetParameters, ParameterValuesOfWireValues) {
    using Value = vlx::PresetInterface::ParameterValue;
    struct Case {
        const char* what;
        std::function<Value()> query;
        Value expected;
    };
    // The type of the argument picks the meaning: an int is a position in the list, a string a
    // display name, a bool a switch state and a float a knob position. The answer is the wire
    // value, so "MAX" gives "super". The name is wrapped in std::string because a bare literal
    // would sooner convert to bool.
    const Case cases[] = {
        {"list by index", [&] { return presets.getDisplayData(kAmp, "gatePreset", 2); }, Value{std::string("mid")}},
        {"list by display name", [&] { return presets.getDisplayData(kAmp, "gatePreset", std::string("MAX")); },
         Value{std::string("super")}},
        {"switch by index", [&] { return presets.getDisplayData(kAmp, "bypass", 1); }, Value{true}},
        {"switch by state", [&] { return presets.getDisplayData(kAmp, "bypass", false); }, Value{false}},
        {"knob by position", [&] { return presets.getDisplayData(kAmp, "volume", 1.0f); }, Value{1.0f}},
        // Failures answer with the default parameter value.
        {"index out of the list", [&] { return presets.getDisplayData(kAmp, "gatePreset", 9); }, Value{}},
        {"unknown control", [&] { return presets.getDisplayData(kAmp, "nope", 1.0f); }, Value{}},
        {"unknown model", [&] { return presets.getDisplayData("ACD_NoSuchModel", "volume", true); }, Value{}},
    };
    for (const Case& c : cases) {
        // Declared outside the macro, so that the value can still be compared after the check that
        // nothing was thrown.
        Value result;
        ASSERT_NO_THROW(result = c.query()) << c.what;
        EXPECT_EQ(result, c.expected) << c.what;
    }

    // The opposite direction: given a ParameterValue, the call returns display data, here "high"
    // shown as "HIGH". When it fails, the answer is the "?" knob and not an exception.
    const vlx::DisplayDataVariant shown = presets.getDisplayData(kAmp, "gatePreset", Value{std::string("high")});
    EXPECT_EQ(std::get<vlx::MultiDisplayData>(shown).displayValue.name32, "HIGH");
    const vlx::DisplayDataVariant unknown = presets.getDisplayData("ACD_NoSuchModel", "volume", Value{0.5f});
    ASSERT_TRUE(std::holds_alternative<vlx::KnobDisplayData>(unknown));
    EXPECT_EQ(std::get<vlx::KnobDisplayData>(unknown).displayValue, (DisplayNames{"?", "?"}));
}

TEST_F(PresetParameters, PositionFromDisplayValue) {
    // Each edit prepares one case below. The display range comes from the description's displayMap
    // and the value range from the descriptor's min and max, so both have to be edited.
    editAmplifier([](json& description, json& descriptor) {
        for (json& element : description["ui"]) {
            if (element["controlId"] == "treble") {
                // Equal bounds give a display range of zero width. The conversion may not divide
                // by it and has to answer 0.
                element["displayMap"] = {{"min", 5},       {"max", 5},    {"step", 1},
                                         {"taper", "t50"}, {"units", ""}, {"precision", 0}};
            }
            if (element["controlId"] == "cut") {
                // A range that begins below zero shows that the display minimum is taken into
                // account: -10 must give 0 and 10 must give 1.
                element["displayMap"] = {{"min", -10},     {"max", 10},     {"step", 1},
                                         {"taper", "t50"}, {"units", "dB"}, {"precision", 0}};
            }
            if (element["controlId"] == "outputLevel") {
                element["displayType"] = "slider";
            }
        }
        for (json& parameter : descriptor["parameters"]) {
            if (parameter["controlId"] == "bass") {
                // Without these two the control has a display range but no value range to map it
                // to, and the answer is 0.
                parameter.erase("min");
                parameter.erase("max");
            }
            // A range, so that the switch reaches the display conversion.
            if (parameter["controlId"] == "bypass") {
                parameter["min"] = 0;
                parameter["max"] = 1;
            }
        }
    });
    struct Case {
        const char* what;
        const char* velmarId;
        const char* parameterId;
        float displayValue;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The ends of the display range map to 0 and 1: on the volume 0 gives 0 and 100 gives 1, and
    // 150 is held at 1. For the mix node its node id takes the place of the model id. A control
    // that is no knob or slider, NaN or an unknown id gives 0, so a result of 0 does not tell a
    // failure from the minimum.
    const Case cases[] = {
        {"display minimum is the value minimum", kAmp, "volume", 0.0f, 0.0f},
        {"display maximum is the value maximum", kAmp, "volume", 100.0f, 1.0f},
        {"negative display minimum", kAmp, "cut", -10.0f, 0.0f},
        {"negative display range, maximum", kAmp, "cut", 10.0f, 1.0f},
        {"split node pan", "mix1", "panA", 50.0f, 1.0f},
        {"slider", kAmp, "outputLevel", 100.0f, 1.0f},
        {"above the display range is held at the end", kAmp, "volume", 150.0f, 1.0f},
        {"switch control", kAmp, "bypass", 1.0f, 0.0f},
        {"equal display bounds", kAmp, "treble", 5.0f, 0.0f},
        {"no value range", kAmp, "bass", 50.0f, 0.0f},
        {"not a number", kAmp, "volume", nan, 0.0f},
        {"unknown control", kAmp, "nope", 50.0f, 0.0f},
        {"unknown model", "ACD_NoSuchModel", "volume", 50.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // Starts as NaN, which equals nothing, not even itself. A call that left the variable
        // unset would therefore fail the comparison and not pass as 0.
        float position = nan;
        ASSERT_NO_THROW(position = presets.getPositionFromDisplayValue(c.velmarId, c.parameterId, c.displayValue))
            << c.what;
        EXPECT_EQ(position, c.expected) << c.what;
    }
}

TEST_F(PresetParameters, NodeSceneEdit) {
    // Entries of the first list pair a node with its group; split and mix nodes are kept in a list
    // of their own, without a group.
    model.nodeSceneEdits = {{"amp", "G1"}, {"drive", "G2"}};
    model.splitMixSceneEdits = {"mix1"};
    struct Case {
        const char* what;
        int scene;
        const char* groupId;
        const char* nodeId;
        bool expected;
    };
    // Scene 8 is the base scene, where the answer is false even for listed nodes. In the others
    // node and group must match within one entry: G2 and "amp" both occur in the list, but not
    // together, so the answer is false. The group SplitMix looks only in its own list, and the
    // other groups never look there.
    const Case cases[] = {
        {"base scene, node listed", 8, "G1", "amp", false},
        {"base scene, split-and-mix node listed", 8, "SplitMix", "mix1", false},
        {"node and group listed", 0, "G1", "amp", true},
        {"node listed in another group", 0, "G2", "amp", false},
        {"split-and-mix node", 3, "SplitMix", "mix1", true},
        {"split-and-mix group ignores the node list", 3, "SplitMix", "amp", false},
        {"split-and-mix node is not a group member", 3, "G1", "mix1", false},
        {"group compared exactly", 7, "g1", "amp", false},
    };
    for (const Case& c : cases) {
        // The scene is the only part of the model that changes between cases; the two lists stay
        // as set above.
        model.currentScene = static_cast<vlx::SceneSlot>(c.scene);
        EXPECT_EQ(presets.getNodeSceneEdit(c.groupId, c.nodeId), c.expected) << c.what;
    }
}

TEST(PresetQueriesBeforeAnyPreset, AnswerTheirDefaultsWithoutThrowing) {
    areatest::HandlerLink link;
    // The first two pointers are null, so the queries tried here have to manage with the model
    // references alone.
    vlx::PresetInterface preset{nullptr, nullptr, &link.modelRefs};
    EXPECT_NO_THROW({
        EXPECT_EQ(preset.getNodeDisplayNames(kAmp), (std::pair<std::string, std::string>{"", ""}));
        EXPECT_TRUE(std::holds_alternative<vlx::KnobDisplayData>(
            preset.getDisplayData(kAmp, "volume", vlx::PresetInterface::ParameterValue{0.5f})));
        EXPECT_EQ(preset.getDisplayData(kAmp, "volume", 0.5f), vlx::PresetInterface::ParameterValue{});
        EXPECT_EQ(preset.getDisplayData(kAmp, "volume", std::string("x")), vlx::PresetInterface::ParameterValue{});
        EXPECT_EQ(preset.getPositionFromDisplayValue(kAmp, "volume", 50.0f), 0.0f);
        EXPECT_FALSE(preset.getNodeSceneEdit("G1", "amp"));
        EXPECT_FALSE(preset.getFxLoop1SceneEdit());
        EXPECT_FALSE(preset.getFxLoop2SceneEdit());
        EXPECT_TRUE(preset.getSceneList().empty());
        EXPECT_TRUE(preset.getActiveDisplayParameters().empty());
    });
    // Written straight into the model after the interface was made. The interface must read it at
    // the time of each query and not keep what it found at the start.
    link.currentPresetModel.fxLoop2SceneEdit = true;
    link.currentPresetModel.sceneNames = {"Verse", "Chorus"};
    // Still false while loop 2 is set, which shows that the two loops have separate flags.
    EXPECT_FALSE(preset.getFxLoop1SceneEdit());
    EXPECT_TRUE(preset.getFxLoop2SceneEdit());
    EXPECT_EQ(preset.getSceneList(), (std::vector<std::string>{"Verse", "Chorus"}));
}

} // namespace
