// The mixer area: MixerInterface requests through the task queue into MixerHandler and out as
// envelopes, the device's mixer messages into signals, and the handler's assumed channel and
// global-EQ states with their echo suppression. Handler-level tests run without threads; the
// last test runs the whole core object over the in-memory pipes.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "MixerMessage.pb.h"
#include "VelmarMessageBVS.pb.h"
#include "source/Handlers/MixerHandler.h"
#include "source/Interfaces/MixerInterface.h"

namespace {

using areatest::Envelope;
using vlx::BVSGlobalEQBands;
using vlx::MixerOutputID;
using vlx::StereoOutputChannelSource;
using vlx::UserEq;

// The cast is unchecked on purpose of use here: tests also pass ids beyond the six channels, such
// as 6 and 0xFFFFFFFF, which must reach the handler unchanged.
MixerOutputID channel(std::uint32_t id) {
    return static_cast<MixerOutputID>(id);
}
StereoOutputChannelSource source(std::uint32_t id) {
    return static_cast<StereoOutputChannelSource>(id);
}

// A size above 1 means that an entry already follows the opening brace, so a comma is due.
// std::map iterates in key order, which makes the text independent of the order of insertion:
// sources 3 and 2 come out as "{2:false, 3:true}", and an empty map as "{}".
template <typename Key, typename Value> std::string mapText(const std::map<Key, Value>& entries) {
    std::string text = "{";
    for (const auto& [key, value] : entries) {
        text += (text.size() > 1 ? ", " : "") + areatest::toText(key) + ":" + areatest::toText(value);
    }
    return text + "}";
}

// Records every mixer signal into `log` as a line "name(arg, ...)", maps as {key:value, ...}.
void watchMixerSignals(areatest::EventLog& log, vlx::MixerInterface& mixer) {
    // This signal and the global-EQ one are formatted by hand so that their maps go through
    // mapText. The lambda holds a reference to the log, so the log must stay alive and in place
    // for as long as the signal can fire. The argument order here is the one that stateLine
    // reproduces.
    log.connections.emplace_back(mixer.channelDisplayStateChanged.connect(
        [&log](MixerOutputID id, bool isStereo, float faderLevel, bool linkToMasterLvl, bool muteActive,
               bool soloActive, bool cutActive, bool monoOutActive, bool globalEqActive,
               const vlx::MixerInterface::SourceStates& sourceActive, bool preEnabled) {
            using areatest::toText;
            log.events.push_back("channelDisplayStateChanged(" + toText(id) + ", " + toText(isStereo) + ", " +
                                 toText(faderLevel) + ", " + toText(linkToMasterLvl) + ", " + toText(muteActive) +
                                 ", " + toText(soloActive) + ", " + toText(cutActive) + ", " + toText(monoOutActive) +
                                 ", " + toText(globalEqActive) + ", " + mapText(sourceActive) + ", " +
                                 toText(preEnabled) + ")");
        }));
    log.connections.emplace_back(
        mixer.globalEqDisplayInfoChanged.connect([&log](const vlx::MixerInterface::BandLevels& bands, float gain) {
            log.events.push_back("globalEqDisplayInfoChanged(" + mapText(bands) + ", " + areatest::toText(gain) + ")");
        }));
    // The quoted name, not the signal, is what the tests compare. It must match the strings in the
    // expectation tables, including the failure names looked up by error code.
    log.watch(mixer.channelDisplayDataChanged, "channelDisplayDataChanged");
    log.watch(mixer.globalUserEqSet, "globalUserEqSet");
    log.watch(mixer.globalUserEqSaved, "globalUserEqSaved");
    log.watch(mixer.reAmpModeChanged, "reAmpModeChanged");
    log.watch(mixer.masterVolumeLevelChanged, "masterVolumeLevelChanged");
    log.watch(mixer.userEqNamesChanged, "userEqNamesChanged");
    log.watch(mixer.clearMutesFailed, "clearMutesFailed");
    log.watch(mixer.clearSolosFailed, "clearSolosFailed");
    log.watch(mixer.resetChannelClippingFailed, "resetChannelClippingFailed");
    log.watch(mixer.setChannelFaderLevelFailed, "setChannelFaderLevelFailed");
    log.watch(mixer.setChannelGlobalEqStateFailed, "setChannelGlobalEqStateFailed");
    log.watch(mixer.setChannelMonoMixdownFailed, "setChannelMonoMixdownFailed");
    log.watch(mixer.setChannelMuteStateFailed, "setChannelMuteStateFailed");
    log.watch(mixer.setChannelSoloStateFailed, "setChannelSoloStateFailed");
    log.watch(mixer.setChannelPreEnabledFailed, "setChannelPreEnabledFailed");
    log.watch(mixer.setChannelSourceStateFailed, "setChannelSourceStateFailed");
    log.watch(mixer.setGlobalEqBandLevelFailed, "setGlobalEqBandLevelFailed");
    log.watch(mixer.setGlobalEqOverallGainFailed, "setGlobalEqOverallGainFailed");
    log.watch(mixer.setReampModeFailed, "setReampModeFailed");
    log.watch(mixer.mixerFailure13, "mixerFailure13");
    log.watch(mixer.mixerFailure14, "mixerFailure14");
    log.watch(mixer.mixerFailure15, "mixerFailure15");
    log.watch(mixer.mixerFailure16, "mixerFailure16");
}

// Joins interface and handler under a chosen client id, 1 unless a test says otherwise. Reports
// carrying that id can be recognised as echoes of this client's own changes; the tests use 0 and 2
// for reports from elsewhere. Passing connected as false gives the area a link that refuses to
// send.
struct MixerArea : areatest::AreaFixture<vlx::MixerInterface, vlx::MixerHandler> {
    explicit MixerArea(int ownOriginatorId = 1, bool connected = true) : AreaFixture(connected) {
        link.currentPresetModel.clientId = ownOriginatorId;
        watchMixerSignals(log, interface);
    }
};

// A ChannelDisplayStateChanged of one record.
MixerMessage stateReport(std::uint32_t originatorId, std::uint32_t id, float fader, bool linked = false,
                         bool globalEq = false) {
    // The fields that aren't parameters keep their defaults: mono, mute, solo, cut and pre are
    // false and there are no sources. A report built here can thus match an assumed state only if
    // that state has the same values, which holds for channels on which a test changed nothing but
    // fader and link.
    MixerMessage message;
    ChannelDisplayStateChanged* report = message.mutable_channeldisplaystatechanged();
    report->set_originatorid(originatorId);
    ChannelDisplayState* record = report->add_record();
    record->set_idenum(id);
    record->set_faderlevel(fader);
    record->set_linktomasterlvl(linked);
    record->set_globaleqactive(globalEq);
    return message;
}

// Carries just the bands it is given, without filling up to ten, so that tests can check how the
// handler treats a partial EQ.
MixerMessage eqReport(std::uint32_t originatorId, const std::map<std::uint32_t, float>& bands, float gain) {
    MixerMessage message;
    GlobalEqDisplayInfoChanged* report = message.mutable_globaleqdisplayinfochanged();
    report->set_originatorid(originatorId);
    for (const auto& [band, level] : bands)
        (*report->mutable_bandlevels())[band] = level;
    report->set_overallgain(gain);
    return message;
}

// The log line that stateReport with the same values leads to. For example, stateLine(2, 0.3f) is
// "channelDisplayStateChanged(2, false, 0.3, false, false, false, false, false, false, {},
// false)". The fixed parts stand for the fields that stateReport leaves at their defaults, so the
// two helpers must change together.
std::string stateLine(std::uint32_t id, float fader, bool linked = false, bool globalEq = false) {
    return "channelDisplayStateChanged(" + std::to_string(id) + ", false, " + areatest::toText(fader) + ", " +
           areatest::toText(linked) + ", false, false, false, false, " + areatest::toText(globalEq) + ", {}, false)";
}

TEST(MixerArea, EveryRequestSendsOneEnvelopeWithItsMemberAndFields) {
    struct Case {
        const char* name;
        std::function<void(vlx::MixerInterface&)> call;
        // The protobuf field number of the member, which is what type_case returns for a oneof.
        // Checking it beside the text catches a renumbered member whose name stayed the same.
        int member;
        std::string body; // the member's text form
    };
    // Arguments are non-zero or true so that they show up in the text form; channel 0 would leave
    // no idEnum to compare. The names on the right are those of the message schema and can differ
    // from the method: setMasterVolume sends SetMasterLevel, and setMasterLvlLinkState sends
    // setChannelMasterLvlLinkState. Requests without arguments carry dummy set to true.
    const std::vector<Case> cases = {
        {"requestAllChannelsDisplayData", [](auto& m) { m.requestAllChannelsDisplayData(); }, 1,
         "allChannelsDisplayDataRequest { dummy: true }"},
        {"requestAllChannelsDisplayState", [](auto& m) { m.requestAllChannelsDisplayState(); }, 2,
         "allChannelsDisplayStateRequest { dummy: true }"},
        {"requestGlobalEqDisplayInfo", [](auto& m) { m.requestGlobalEqDisplayInfo(); }, 3,
         "globalEqDisplayInfoRequest { dummy: true }"},
        {"requestReAmpMode", [](auto& m) { m.requestReAmpMode(); }, 4, "reAmpModeRequest { dummy: true }"},
        {"requestMasterVolumeLevel", [](auto& m) { m.requestMasterVolumeLevel(); }, 5,
         "masterLevelInfoRequest { dummy: true }"},
        {"clearMutes", [](auto& m) { m.clearMutes(); }, 11, "clearMutes { dummy: true }"},
        {"clearSolos", [](auto& m) { m.clearSolos(); }, 12, "clearSolos { dummy: true }"},
        {"setGlobalEqBandLevel", [](auto& m) { m.setGlobalEqBandLevel(BVSGlobalEQBands::_250Hz, 0.75f); }, 13,
         "setGlobalEqBandLevel { bandEnum: 3 level: 0.75 }"},
        {"setGlobalEqOverallGain", [](auto& m) { m.setGlobalEqOverallGain(0.25f); }, 14,
         "setGlobalEqOverallGain { level: 0.25 }"},
        {"setReAmpMode", [](auto& m) { m.setReAmpMode(true); }, 15, "setReAmpMode { isActive: true }"},
        {"setMasterVolume", [](auto& m) { m.setMasterVolume(0.5f); }, 16, "SetMasterLevel { masterLevel: 0.5 }"},
        {"resetChannelClipping", [](auto& m) { m.resetChannelClipping(channel(2)); }, 17,
         "resetChannelClipping { idEnum: 2 }"},
        {"setChannelFaderLevel", [](auto& m) { m.setChannelFaderLevel(channel(1), 0.5f); }, 18,
         "setChannelFaderLevel { idEnum: 1 level: 0.5 }"},
        {"setChannelMuteState", [](auto& m) { m.setChannelMuteState(channel(2), true); }, 19,
         "setChannelMuteState { idEnum: 2 mute: true }"},
        {"setChannelSoloState", [](auto& m) { m.setChannelSoloState(channel(3), true); }, 20,
         "setChannelSoloState { idEnum: 3 solo: true }"},
        {"setChannelGlobalEqState", [](auto& m) { m.setChannelGlobalEqState(channel(4), true); }, 21,
         "setChannelGlobalEqState { idEnum: 4 globalEqActive: true }"},
        {"setChannelMonoMixdown", [](auto& m) { m.setChannelMonoMixdown(channel(5), true); }, 22,
         "setChannelMonoMixdown { idEnum: 5 monoOutActive: true }"},
        // Three arguments through the queue, in order.
        {"setChannelSourceState", [](auto& m) { m.setChannelSourceState(channel(1), source(3), true); }, 23,
         "setChannelSourceState { idEnum: 1 sourceEnum: 3 isActive: true }"},
        {"setMasterLvlLinkState", [](auto& m) { m.setMasterLvlLinkState(channel(1), true); }, 24,
         "setChannelMasterLvlLinkState { idEnum: 1 isActive: true }"},
        {"saveGlobalUserEq", [](auto& m) { m.saveGlobalUserEq(static_cast<UserEq>(2)); }, 26,
         "saveUserEq { userEqEnum: 2 }"},
        {"setGlobalUserEq", [](auto& m) { m.setGlobalUserEq(static_cast<UserEq>(3)); }, 28,
         "setUserEq { userEqEnum: 3 }"},
        {"setChannelPreEnabled", [](auto& m) { m.setChannelPreEnabled(channel(5), true); }, 30,
         "setChannelPreEnabled { idEnum: 5 enabled: true }"},
        // The caller's string is gone before the task runs.
        {"setUserEqName",
         [](auto& m) {
             std::string name = "Live room";
             m.setUserEqName(static_cast<UserEq>(1), name);
             // Overwriting makes a kept reference show as wrong text; the destroyed string alone
             // might still hold the old characters when the task runs.
             name.assign("overwritten");
         },
         31, "setUserEqName { userEqEnum: 1 name: \"Live room\" }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixerArea area;
        const MixerMessage sent = area.requestSent(c.call);
        EXPECT_EQ(static_cast<int>(sent.type_case()), c.member);
        EXPECT_EQ(sent.ShortDebugString(), c.body);
    }
}

TEST(MixerArea, DeviceMessagesRaiseTheirSignals) {
    struct Case {
        const char* name;
        // Fills an empty message in place. A filler that does nothing leaves it without a member,
        // which is the last case of the table.
        std::function<void(MixerMessage&)> fill;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"two meter readings, in record order",
         [](MixerMessage& m) {
             // One message with two records raises the signal twice, in the order of the records
             // and not of the channel ids: 3 comes before 0. The right sum of the first record and
             // the left sum of the second are unset and arrive as 0.
             ChannelDisplayDataChanged* data = m.mutable_channeldisplaydatachanged();
             ChannelDisplayData* first = data->add_record();
             first->set_idenum(3);
             first->set_numblocktimestamp(1000);
             first->set_sumsquaresl(2.5f);
             first->set_clipstatusl(true);
             ChannelDisplayData* second = data->add_record();
             second->set_idenum(0);
             second->set_numblocktimestamp(7);
             second->set_sumsquaresr(0.5f);
             second->set_clipstatusr(true);
         },
         {"channelDisplayDataChanged(3, 1000, 2.5, 0, true, false)",
          "channelDisplayDataChanged(0, 7, 0, 0.5, false, true)"}},
        {"a channel state from another client",
         [](MixerMessage& m) {
             // Originator 2 isn't this client's id, which is 1 in the default fixture, so the
             // report is shown. A source reported as false stays in the map and is passed on as
             // "2:false", not left out.
             ChannelDisplayStateChanged* report = m.mutable_channeldisplaystatechanged();
             report->set_originatorid(2);
             ChannelDisplayState* record = report->add_record();
             record->set_idenum(4);
             record->set_isstereo(true);
             record->set_faderlevel(0.8f);
             record->set_muteactive(true);
             record->set_cutactive(true);
             (*record->mutable_sourceactive())[2] = false;
             (*record->mutable_sourceactive())[3] = true;
             record->set_preenabled(true);
         },
         {"channelDisplayStateChanged(4, true, 0.8, false, true, false, true, false, false, {2:false, 3:true}, "
          "true)"}},
        {"a global EQ with bands 0 and 5 only is completed with the rest at 0",
         [](MixerMessage& m) {
             // Bands 0 and 5 keep their levels and the other eight are added at 0, so listeners
             // get ten entries whatever the device left out.
             m = eqReport(0, {{0, 0.5f}, {5, 0.25f}}, 0.75f);
         },
         {"globalEqDisplayInfoChanged({0:0.5, 1:0, 2:0, 3:0, 4:0, 5:0.25, 6:0, 7:0, 8:0, 9:0}, 0.75)"}},
        {"re-amp mode",
         [](MixerMessage& m) { m.mutable_reampmodechanged()->set_isactive(true); },
         {"reAmpModeChanged(true)"}},
        {"master level",
         [](MixerMessage& m) { m.mutable_masterlevelinfochanged()->set_masterlevel(1.0f); },
         {"masterVolumeLevelChanged(1)"}},
        {"user EQ saved",
         [](MixerMessage& m) { m.mutable_usereqsaved()->set_usereqenum(2); },
         {"globalUserEqSaved(2)"}},
        {"user EQ set", [](MixerMessage& m) { m.mutable_usereqset()->set_usereqenum(0); }, {"globalUserEqSet(0)"}},
        {"user EQ names",
         [](MixerMessage& m) {
             UserEqNamesChanged* names = m.mutable_usereqnameschanged();
             // The second name is left unset and must arrive as an empty string in its own place,
             // without moving the later names up.
             names->set_usereq1name("Warm");
             names->set_usereq3name("Bright");
             names->set_usereq4name("Flat");
         },
         {"userEqNamesChanged(\"Warm\", \"\", \"Bright\", \"Flat\")"}},
        {"a request member from the device is ignored",
         [](MixerMessage& m) { m.mutable_clearmutes()->set_dummy(true); },
         {}},
        {"no member at all is ignored", [](MixerMessage&) {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixerArea area;
        MixerMessage message;
        c.fill(message);
        area.receive(message);
        EXPECT_EQ(area.log.take(), c.expected);
        // Messages from the device are not answered: receiving one must leave the send path empty.
        EXPECT_TRUE(area.sent().empty());
    }
}

// The handler keeps channels 0 to 5: a reading of another is dropped. Source keys and user EQ
// slots are the device's and pass through: it may add sources, and it names the slots.
TEST(MixerArea, ReadingsOfNoChannelAreDroppedWhileSourcesAndUserEqSlotsPass) {
    // The largest 32-bit id. Narrowed to a signed int it would become -1 and could slip past a
    // check that tests only the upper bound.
    constexpr std::uint32_t kAll = 0xFFFFFFFF;
    struct Case {
        const char* name;
        std::function<void(MixerMessage&)> fill;
        std::vector<std::string> expected;
    };
    // The parameter hides the channel() helper inside this lambda. The inner lambda captures it by
    // value because it runs later, from the case table, when the parameter is gone.
    const auto reading = [](std::uint32_t channel) {
        return [=](MixerMessage& m) {
            ChannelDisplayData* record = m.mutable_channeldisplaydatachanged()->add_record();
            record->set_idenum(channel);
            record->set_numblocktimestamp(9);
        };
    };
    const auto saved = [](std::uint32_t slot) {
        return [=](MixerMessage& m) { m.mutable_usereqsaved()->set_usereqenum(slot); };
    };
    const auto set = [](std::uint32_t slot) {
        return [=](MixerMessage& m) { m.mutable_usereqset()->set_usereqenum(slot); };
    };
    // The pairs 5 and 6 for channels and 3 and 4 for user EQ slots stand on both sides of a
    // boundary. For channels the second is dropped; for slots both pass with their number
    // unchanged, so no range check may be added there.
    const std::vector<Case> cases = {
        {"a reading of channel 5", reading(5), {"channelDisplayDataChanged(5, 9, 0, 0, false, false)"}},
        {"a reading of channel 6", reading(6), {}},
        {"a reading of channel 2^32-1", reading(kAll), {}},
        {"user EQ 3 saved", saved(3), {"globalUserEqSaved(3)"}},
        {"user EQ 4 saved", saved(4), {"globalUserEqSaved(4)"}},
        {"user EQ 3 set", set(3), {"globalUserEqSet(3)"}},
        {"user EQ 4 set", set(4), {"globalUserEqSet(4)"}},
        {"user EQ 2^32-1 set", set(kAll), {"globalUserEqSet(4294967295)"}},
        {"an unknown source is kept",
         [](MixerMessage& m) {
             // No originator is set, so the report carries id 0 and isn't taken for this client's
             // own. Source 9 then appears in the signal under its plain number.
             ChannelDisplayState* record = m.mutable_channeldisplaystatechanged()->add_record();
             record->set_idenum(1);
             (*record->mutable_sourceactive())[9] = true;
         },
         {"channelDisplayStateChanged(1, false, 0, false, false, false, false, false, false, {9:true}, false)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixerArea area;
        MixerMessage message;
        c.fill(message);
        area.receive(message);
        EXPECT_EQ(area.log.take(), c.expected);
    }
}

TEST(MixerArea, ErrorCodesRaiseTheirFailureSignalsAndOtherCodesNothing) {
    // Codes missing from this map are expected to raise nothing. The order differs from that of
    // the watch list: setChannelPreEnabledFailed is code 17, after the numbered failures 13 to 16.
    const std::map<std::uint32_t, std::string> signals = {
        {1, "clearMutesFailed"},
        {2, "clearSolosFailed"},
        {3, "resetChannelClippingFailed"},
        {4, "setChannelFaderLevelFailed"},
        {5, "setChannelGlobalEqStateFailed"},
        {6, "setChannelMonoMixdownFailed"},
        {7, "setChannelMuteStateFailed"},
        {8, "setChannelSoloStateFailed"},
        {9, "setChannelSourceStateFailed"},
        {10, "setGlobalEqBandLevelFailed"},
        {11, "setGlobalEqOverallGainFailed"},
        {12, "setReampModeFailed"},
        {13, "mixerFailure13"},
        {14, "mixerFailure14"},
        {15, "mixerFailure15"},
        {16, "mixerFailure16"},
        {17, "setChannelPreEnabledFailed"},
    };
    // One area serves the whole loop. That works because take() empties the log after each code,
    // so a signal can't be counted for the next one.
    MixerArea area;
    // Covers the 17 known codes, their neighbours 0 and 18, and the largest value. Code 0 is what
    // an error message holds when its field was not set.
    for (std::uint32_t code :
         {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u, 0xFFFFFFFFu}) {
        SCOPED_TRACE("code " + std::to_string(code));
        MixerMessage message;
        message.mutable_mixererror()->set_error(code);
        area.receive(message);
        const auto signal = signals.find(code);
        EXPECT_EQ(area.log.take(), signal == signals.end() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{signal->second + "()"});
    }
}

// Which steps show their assumed state at once, by this client's own originator id: the fader,
// global-EQ, mono and link switches and the EQ for 1 and 3; mute, solo and source for 3 only;
// nothing for any other id. The local record changes whatever the id (the pre switch keeps
// none).
TEST(MixerArea, AssumedStatesDependOnTheStepAndTheOwnOriginatorId) {
    struct Case {
        const char* name;
        // Called on the handler itself, so no queue is involved and the results can be checked
        // right after the step.
        std::function<void(vlx::MixerHandler&)> step;
        // Tells whether the handler's own record shows the change. It is checked for each own id,
        // since recording doesn't depend on announcing.
        std::function<bool(const vlx::MixerHandler&)> recorded;
        bool announcedFor1;
        bool announcedFor3;
    };
    const std::vector<Case> cases = {
        {"setChannelFaderLevel", [](auto& h) { h.setChannelFaderLevel(channel(2), 0.3f); },
         [](const auto& h) { return h.channel(2).faderLevel == 0.3f; }, true, true},
        {"setChannelGlobalEqState", [](auto& h) { h.setChannelGlobalEqState(channel(2), true); },
         [](const auto& h) { return h.channel(2).globalEqActive; }, true, true},
        {"setChannelMonoMixdown", [](auto& h) { h.setChannelMonoMixdown(channel(2), true); },
         [](const auto& h) { return h.channel(2).monoOutActive; }, true, true},
        {"setMasterLvlLinkState", [](auto& h) { h.setMasterLvlLinkState(channel(2), true); },
         [](const auto& h) { return h.channel(2).linkToMasterLvl; }, true, true},
        {"setChannelMuteState", [](auto& h) { h.setChannelMuteState(channel(2), true); },
         [](const auto& h) { return h.channel(2).muteActive; }, false, true},
        {"setChannelSoloState", [](auto& h) { h.setChannelSoloState(channel(2), true); },
         [](const auto& h) { return h.channel(2).soloActive; }, false, true},
        {"setChannelSourceState", [](auto& h) { h.setChannelSourceState(channel(2), source(3), true); },
         [](const auto& h) {
             // Compares the whole map, so the step must have added source 3 and nothing else.
             return h.channel(2).sourceActive == vlx::MixerInterface::SourceStates{{source(3), true}};
         },
         false, true},
        {"setGlobalEqBandLevel", [](auto& h) { h.setGlobalEqBandLevel(BVSGlobalEQBands::_2kHz, 0.6f); },
         [](const auto& h) { return h.globalEq().bandLevels.at(BVSGlobalEQBands::_2kHz) == 0.6f; }, true, true},
        {"setGlobalEqOverallGain", [](auto& h) { h.setGlobalEqOverallGain(0.4f); },
         [](const auto& h) { return h.globalEq().overallGain == 0.4f; }, true, true},
        {"setChannelPreEnabled", [](auto& h) { h.setChannelPreEnabled(channel(2), true); },
         [](const auto& h) { return !h.channel(2).preEnabled; }, false, false},
    };
    for (const Case& c : cases) {
        // Id 2 stands for the ids other than 1 and 3, for which no step is announced.
        for (int ownId : {1, 2, 3}) {
            SCOPED_TRACE(std::string(c.name) + " with own id " + std::to_string(ownId));
            MixerArea area(ownId);
            c.step(area.handler);
            const bool announced = ownId == 1 ? c.announcedFor1 : ownId == 3 ? c.announcedFor3 : false;
            EXPECT_EQ(area.log.take().size(), announced ? 1u : 0u);
            // A step touches either a channel or the EQ, so the sum of the two counters covers
            // both kinds. An announced state must leave one pending echo, and an unannounced one
            // must leave none; otherwise a later report could be dropped although its state was
            // never shown.
            EXPECT_EQ(area.handler.pendingChannelStateCount() + area.handler.pendingGlobalEqCount(),
                      announced ? 1u : 0u);
            // For the pre switch this predicate is negated: it holds when the record was left
            // alone.
            EXPECT_TRUE(c.recorded(area.handler));
            // The request goes to the device whether or not the state was announced.
            EXPECT_EQ(area.sent().size(), 1u);
        }
    }
}

TEST(MixerArea, OwnFaderEchoIsDroppedOnceAndOtherReportsPass) {
    MixerArea area;
    // Records the level, raises the signal at once and leaves one pending echo, which the reports
    // below are compared with.
    area.handler.setChannelFaderLevel(channel(2), 0.3f);
    EXPECT_EQ(area.log.take(), std::vector<std::string>{stateLine(2, 0.3f)});

    // Another client's report of the same state, or this client's report of another level.
    area.receive(stateReport(2, 2, 0.3f));
    // The right id with the wrong level, 0.31 instead of 0.3, is no match. Both reports are shown
    // and the pending echo stays, because neither was the answer to this client's request.
    // Originator and state must agree before a report is dropped.
    area.receive(stateReport(1, 2, 0.31f));
    EXPECT_EQ(area.log.take(), (std::vector<std::string>{stateLine(2, 0.3f), stateLine(2, 0.31f)}));
    EXPECT_EQ(area.handler.pendingChannelStateCount(), 1u);

    // The echo differs only in globalEqActive, which the device reports on its own: still ours.
    area.handler.setChannelFaderLevel(channel(2), 0.3f);
    // Discards the line of the second fader call. The first echo is still outstanding, so two are
    // pending now and the two reports below use up one each.
    area.log.take();
    area.receive(stateReport(1, 2, 0.3f, false, true));
    area.receive(stateReport(1, 2, 0.3f));
    EXPECT_TRUE(area.log.take().empty());
    EXPECT_EQ(area.handler.pendingChannelStateCount(), 0u);

    // Nothing pending any more: the same report is applied.
    area.receive(stateReport(1, 2, 0.3f));
    EXPECT_EQ(area.log.take(), std::vector<std::string>{stateLine(2, 0.3f)});
}

TEST(MixerArea, FaderOfALinkedChannelMovesEveryLinkedChannelInChannelOrder) {
    MixerArea area;
    // Reports from originator 0 set the scene: channels 0, 1 and 3 are linked at 0.1. They are
    // applied, not taken for echoes, and leave nothing pending.
    for (std::uint32_t id : {0u, 1u, 3u})
        area.receive(stateReport(0, id, 0.1f, true));
    area.receive(stateReport(0, 2, 0.1f, false));
    area.log.take();

    area.handler.setChannelFaderLevel(channel(1), 0.7f);
    // The channel that was moved is announced first, then the other linked ones by rising number:
    // 1, 0, 3. Channel 2 is unlinked and doesn't appear.
    EXPECT_EQ(area.log.take(),
              (std::vector<std::string>{stateLine(1, 0.7f, true), stateLine(0, 0.7f, true), stateLine(3, 0.7f, true)}));
    // One request leaves three pending echoes, one for each channel whose state was assumed.
    EXPECT_EQ(area.handler.pendingChannelStateCount(), 3u);
    const std::vector<Envelope> sent = area.sent();
    ASSERT_EQ(sent.size(), 1u) << "the linked channels are not requested";
    // The unlinked channel keeps its level from the report.
    EXPECT_EQ(area.handler.channel(2).faderLevel, 0.1f);

    // The device's reports of the three channels are all echoes.
    MixerMessage echo = stateReport(1, 0, 0.7f, true);
    // Appends the records of channels 1 and 3, giving one message with three records in the order
    // 0, 1, 3. The states were assumed in the order 1, 0, 3, so the handler must match records by
    // their content and not by their position.
    for (std::uint32_t id : {1u, 3u}) {
        *echo.mutable_channeldisplaystatechanged()->add_record() =
            stateReport(1, id, 0.7f, true).channeldisplaystatechanged().record(0);
    }
    area.receive(echo);
    EXPECT_TRUE(area.log.take().empty());
    EXPECT_EQ(area.handler.pendingChannelStateCount(), 0u);

    // An unlinked channel moves alone.
    area.handler.setChannelFaderLevel(channel(2), 0.2f);
    EXPECT_EQ(area.log.take(), std::vector<std::string>{stateLine(2, 0.2f)});
}

TEST(MixerArea, GlobalEqShowsAtOnceAndItsEchoIsDropped) {
    MixerArea area;
    area.handler.setGlobalEqBandLevel(BVSGlobalEQBands::_125Hz, 0.3f);
    // The handler's EQ starts without bands, so the assumed state holds just band 2 and a gain of
    // 0. It is filled up to ten when a report is applied, not when a local change is made.
    EXPECT_EQ(area.log.take(), std::vector<std::string>{"globalEqDisplayInfoChanged({2:0.3}, 0)"});

    // Another client's identical report is shown, completed to ten bands.
    area.receive(eqReport(2, {{2, 0.3f}}, 0.0f));
    EXPECT_EQ(area.log.take(),
              std::vector<std::string>{"globalEqDisplayInfoChanged({0:0, 1:0, 2:0.3, 3:0, 4:0, 5:0, 6:0, 7:0, 8:0, "
                                       "9:0}, 0)"});
    EXPECT_EQ(area.handler.globalEq().bandLevels.size(), 10u);

    // Now the handler's EQ has ten bands; the next change is assumed on top of them.
    area.handler.setGlobalEqOverallGain(0.5f);
    area.log.take();
    // Two different states are pending: band 2 alone with gain 0, and ten bands with gain 0.5. The
    // identical report from client 2 did not use up the first one.
    EXPECT_EQ(area.handler.pendingGlobalEqCount(), 2u);
    area.receive(eqReport(1, {{2, 0.3f}}, 0.0f)); // the first request's echo
    // Matches the second pending state, which was built on the ten bands left by the other
    // client's report.
    area.receive(
        eqReport(1, {{0, 0}, {1, 0}, {2, 0.3f}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}}, 0.5f));
    EXPECT_TRUE(area.log.take().empty());
    EXPECT_EQ(area.handler.pendingGlobalEqCount(), 0u);
    // The first echo carried gain 0. Had it been applied, the gain would have jumped back from 0.5
    // before the second echo arrived; dropping both keeps the newest local value.
    EXPECT_EQ(area.handler.globalEq().overallGain, 0.5f);
}

TEST(MixerArea, RefusedSendKeepsTheLocalChangeAndItsPendingEcho) {
    MixerArea area(1, /*connected=*/false);
    // The return value is what reveals the refused send. The signal, the record and the pending
    // count checked below are the same as after a successful one.
    EXPECT_FALSE(area.handler.setChannelFaderLevel(channel(0), 0.9f));
    EXPECT_TRUE(area.sent().empty());
    EXPECT_EQ(area.log.take(), std::vector<std::string>{stateLine(0, 0.9f)});
    EXPECT_EQ(area.handler.channel(0).faderLevel, 0.9f);
    EXPECT_EQ(area.handler.pendingChannelStateCount(), 1u);
}

TEST(MixerArea, ChannelIdsBeyondTheSixChannelsTouchNoRecord) {
    MixerArea area;
    // The request still goes to the device, which decides; nothing is assumed.
    area.handler.setChannelFaderLevel(channel(6), 0.5f);
    // Mute isn't announced for own id 1 even on a valid channel, so this call tests the record
    // access with the largest id. The fader call above is the one that would raise a signal if
    // channel 6 were accepted.
    area.handler.setChannelMuteState(channel(0xFFFFFFFF), true);
    const std::vector<Envelope> sent = area.sent();
    // Must hold before sent[0] is read. Both requests leave although their channels are unknown to
    // the handler.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].mixermessage().ShortDebugString(), "setChannelFaderLevel { idEnum: 6 level: 0.5 }");
    EXPECT_TRUE(area.log.take().empty());
    EXPECT_EQ(area.handler.pendingChannelStateCount(), 0u);

    // A report naming channel 6 is dropped; the valid record beside it is applied.
    MixerMessage message;
    ChannelDisplayStateChanged* report = message.mutable_channeldisplaystatechanged();
    // The unknown record comes first, so the test fails if the handler gives up on the whole
    // message at a bad id instead of skipping that record.
    report->add_record()->set_idenum(6);
    ChannelDisplayState* valid = report->add_record();
    valid->set_idenum(5);
    valid->set_faderlevel(0.25f);
    area.receive(message);
    EXPECT_EQ(area.log.take(), std::vector<std::string>{stateLine(5, 0.25f)});
    // Looks at each of the kept records: the id must still equal the index and the level must be 0
    // except for channel 5 at 0.25. This would show a stray write into a neighbouring channel.
    for (std::size_t index = 0; index < vlx::MixerHandler::kChannelCount; ++index) {
        EXPECT_EQ(static_cast<std::size_t>(area.handler.channel(index).id), index);
        EXPECT_EQ(area.handler.channel(index).faderLevel, index == 5 ? 0.25f : 0.0f) << "channel " << index;
    }
}

// A peer that never echoes: the pending lists stop growing, forgetting the oldest first.
TEST(MixerArea, PendingEchoesAreBoundedOldestFirst) {
    MixerArea area;
    constexpr std::size_t kLimit = vlx::MixerHandler::kMaxPendingEchoes;
    // Gives each step its own level, 0 for step 0 and 0.001 for step 1, so that a pending echo can
    // be told from the others.
    const auto level = [](std::size_t i) { return static_cast<float>(i) / 1000.0f; };
    // Goes ten steps past the limit. Each of the two lists then has to forget the states of steps
    // 0 to 9 and keep those of steps 10 to kLimit + 9.
    for (std::size_t i = 0; i < kLimit + 10; ++i) {
        area.handler.setChannelFaderLevel(channel(0), level(i));
        area.handler.setGlobalEqOverallGain(level(i));
    }
    // Clears the lines of the steps, so that the check below sees just what the two reports raise.
    area.log.take();
    area.sent();
    EXPECT_EQ(area.handler.pendingChannelStateCount(), kLimit);
    EXPECT_EQ(area.handler.pendingGlobalEqCount(), kLimit);

    // The oldest echo was forgotten and so is shown; the newest is still recognised.
    area.receive(stateReport(1, 0, level(0)));
    // Still pending, so it is dropped, even though the report before it has just set the record to
    // level 0. A match is made against the pending list and not against the current record.
    area.receive(stateReport(1, 0, level(kLimit + 9)));
    EXPECT_EQ(area.log.take(), std::vector<std::string>{stateLine(0, level(0))});
    // No bands are needed here: this handler never received an EQ report or a band change, so its
    // pending EQ states hold no bands either.
    area.receive(eqReport(1, {}, level(kLimit + 9)));
    EXPECT_TRUE(area.log.take().empty());
}

TEST(MixerArea, CoreCarriesRequestsAndReportsOverThePipes) {
    // Declared before the event log, so it is destroyed after it and the interface still exists
    // while the log and its connections are torn down.
    areatest::PipeCore link;
    link.connect();
    areatest::EventLog events;
    watchMixerSignals(events, link.core->mixerInterface);

    // Through the core the call only queues a task. The state assumed for the fader shows when the
    // worker has run it, unlike in the tests that call the handler directly.
    link.core->mixerInterface.setChannelFaderLevel(channel(1), 0.5f);
    link.core->mixerInterface.requestAllChannelsDisplayState();
    EXPECT_TRUE(events.take().empty()) << "nothing runs before the worker's turn";
    // Two turns are enough for the two queued requests, which must leave in the order in which
    // they were made.
    link.turns(2);
    std::vector<Envelope> sent = link.takeSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].mixermessage().ShortDebugString(), "setChannelFaderLevel { idEnum: 1 level: 0.5 }");
    // Checks just the kind of member; its text is compared in the request table above.
    EXPECT_EQ(sent[1].mixermessage().type_case(), MixerMessage::kAllChannelsDisplayStateRequest);
    // The fader request contributes the single line. Asking for the channel states raises nothing
    // until the device answers.
    EXPECT_EQ(events.take(), std::vector<std::string>{stateLine(1, 0.5f)});

    // The device answers with the echo and a second client's change.
    Envelope echo;
    *echo.mutable_mixermessage() = stateReport(1, 1, 0.5f);
    Envelope other;
    *other.mutable_mixermessage() = stateReport(2, 1, 0.6f);
    // The echo is delivered before the other client's change, so it meets the pending state of 0.5
    // first.
    link.deliver(echo);
    link.deliver(other);
    link.turns(2);
    // Two reports give one line: the echo of 0.5 is dropped and the 0.6 of client 2 is shown.
    // Without the suppression stateLine(1, 0.5f) would appear a second time.
    EXPECT_EQ(events.take(), std::vector<std::string>{stateLine(1, 0.6f)});
}

} // namespace
