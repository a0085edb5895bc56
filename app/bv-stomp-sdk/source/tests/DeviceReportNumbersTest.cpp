// The number check every device report passes on its way to the handlers, end to end through a
// core object: what the device sends is delivered over the in-memory pipe and the notifications
// (which feed the models and the screens) are read back.

#include <gtest/gtest.h>

#include <google/protobuf/text_format.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AreaTestSupport.h"
#include "source/Core/BrevikStomp.h"

namespace {

using areatest::Envelope;
using areatest::toText;
using Strings = std::vector<std::string>;

Envelope envelopeOf(const std::string& text) {
    Envelope envelope;
    EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &envelope)) << text;
    return envelope;
}

std::string replaced(std::string text, const std::string& value) {
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + value.size())) {
        text.replace(at, 1, value);
    }
    return text;
}

template <typename Key> std::string mapText(const std::map<Key, float>& entries) {
    std::string text = "{";
    for (const auto& [key, value] : entries) {
        text += (text.size() > 1 ? ", " : "") + toText(key) + ":" + toText(value);
    }
    return text + "}";
}

struct ConnectedCore {
    ConnectedCore() {
        link.connect();
        vlx::BrevikStomp& core = *link.core;
        vlx::MixerInterface& mixer = core.mixerInterface;
        log.watch(mixer.masterVolumeLevelChanged, "masterLevel");
        log.watch(mixer.channelDisplayDataChanged, "meters");
        log.connections.emplace_back(mixer.channelDisplayStateChanged.connect(
            [this](vlx::MixerOutputID id, bool, float faderLevel, bool, bool muteActive, bool, bool, bool, bool,
                   const vlx::MixerInterface::SourceStates&, bool) {
                log.events.push_back("fader(" + toText(id) + ", " + toText(faderLevel) + ", " + toText(muteActive) +
                                     ")");
            }));
        log.connections.emplace_back(
            mixer.globalEqDisplayInfoChanged.connect([this](const vlx::MixerInterface::BandLevels& bands, float gain) {
                log.events.push_back("globalEq(" + mapText(bands) + ", " + toText(gain) + ")");
            }));
        log.watch(core.settingsInterface.tapTempoBpmChanged, "tapTempo");
        log.watch(core.settingsInterface.currentBPMRequestReceived, "currentBpm");
        log.watch(core.settingsInterface.displayBrightnessLevelChanged, "brightness");
        log.watch(core.songsInterface.songBpmReceived, "songBpm");
        log.connections.emplace_back(core.songsInterface.songListReceived.connect([this](const vlx::SongList& songs) {
            for (const vlx::SongListEntry& song : songs) {
                log.events.push_back("listedSongBpm(" + toText(song.songBpm) + ")");
            }
        }));
        log.connections.emplace_back(core.songsInterface.songChanged.connect([this](const vlx::SongChangedList& songs) {
            for (const vlx::SongChangedListEntry& song : songs) {
                log.events.push_back("changedSongBpm(" + toText(song.songSlot) + ", " + toText(song.songBpm) + ")");
            }
        }));
        log.watch(core.tunerInterface.tunerNoteStatusUpdated, "tunerNote");
        log.watch(core.presetInterface.expAutoOffTimeSet, "expAutoOff");
        log.watch(core.presetInterface.presetLevelChanged, "presetLevel");
        log.watch(core.settingsInterface.tapLedChanged, "tapLed");
        log.watch(core.settingsInterface.seamlessDelayChanged, "seamlessDelay");
        log.connections.emplace_back(core.looperInterface.looperDataChanged.connect([this](vlx::LooperData data) {
            log.events.push_back("looper(" + toText(data.volume) + ", " + toText(data.highPassFc) + ", " +
                                 toText(data.lowPassFc) + ", " + toText(data.position) + ", " + toText(data.state) +
                                 ", " + toText(data.speed) + ", " + toText(data.direction) + ")");
        }));
        // What the check writes to the application's log.
        log.connections.emplace_back(core.presetInterface.deviceDataRefused.connect(
            [this](const std::string& line) { logged.push_back(line); }));
    }

    Strings receive(const std::string& text) {
        link.deliver(envelopeOf(text));
        link.turns(2);
        return log.take();
    }

    Strings takeLogged() { return std::exchange(logged, {}); }

    areatest::PipeCore link;
    areatest::EventLog log;
    Strings logged;
};

// Each report kind with one number in it ('@'): what an in-range value, 1e30 and -5 raise (none
// for a report that is refused). A non-number (NaN, +inf, -inf) raises nothing unless the row
// says otherwise: the report is refused and every model keeps what it had.
struct ReportCase {
    const char* name;
    const char* text;
    const char* inRange;
    Strings inRangeRaises;
    Strings hugeRaises;
    Strings negativeRaises;
    Strings nonNumberRaises = {};
};

const std::vector<ReportCase>& reportCases() {
    // One report kind per row reads better than one field per line.
    // clang-format off
    static const std::vector<ReportCase> cases = {
        // Passed on as the device sends them: no range of the SDK's own.
        {"master level", "mixerMessage { masterLevelInfoChanged { masterLevel: @ } }", "0.25",
         {"masterLevel(0.25)"}, {"masterLevel(1e+30)"}, {"masterLevel(-5)"}},
        // A fader level that is no number keeps the channel's last one (-5).
        {"fader level", "mixerMessage { channelDisplayStateChanged { record { idEnum: 1 faderLevel: @ } } }", "0.5",
         {"fader(1, 0.5, false)"}, {"fader(1, 1e+30, false)"}, {"fader(1, -5, false)"}, {"fader(1, -5, false)"}},
        {"meter sums",
         "mixerMessage { channelDisplayDataChanged { record { idEnum: 2 numBlockTimestamp: 7 sumSquaresL: @ "
         "sumSquaresR: 2 } } }",
         "12.5", {"meters(2, 7, 12.5, 2, false, false)"}, {"meters(2, 7, 1e+30, 2, false, false)"},
         {"meters(2, 7, -5, 2, false, false)"}},
        // Normalised levels, held to 0 .. 1; a band or gain that is no number keeps its last
        // level (the band's 0 after -5, the gain's 0 after -5), the rest of the report applies.
        {"global EQ band level",
         "mixerMessage { globalEqDisplayInfoChanged { bandLevels { key: 3 value: @ } overallGain: 0.5 } }", "0.75",
         {"globalEq({0:0, 1:0, 2:0, 3:0.75, 4:0, 5:0, 6:0, 7:0, 8:0, 9:0}, 0.5)"},
         {"globalEq({0:0, 1:0, 2:0, 3:1, 4:0, 5:0, 6:0, 7:0, 8:0, 9:0}, 0.5)"},
         {"globalEq({0:0, 1:0, 2:0, 3:0, 4:0, 5:0, 6:0, 7:0, 8:0, 9:0}, 0.5)"},
         {"globalEq({0:0, 1:0, 2:0, 3:0, 4:0, 5:0, 6:0, 7:0, 8:0, 9:0}, 0.5)"}},
        {"global EQ overall gain", "mixerMessage { globalEqDisplayInfoChanged { overallGain: @ } }", "0.625",
         {"globalEq({0:0, 1:0, 2:0, 3:0, 4:0, 5:0, 6:0, 7:0, 8:0, 9:0}, 0.625)"},
         {"globalEq({0:0, 1:0, 2:0, 3:0, 4:0, 5:0, 6:0, 7:0, 8:0, 9:0}, 1)"},
         {"globalEq({0:0, 1:0, 2:0, 3:0, 4:0, 5:0, 6:0, 7:0, 8:0, 9:0}, 0)"},
         {"globalEq({0:0, 1:0, 2:0, 3:0, 4:0, 5:0, 6:0, 7:0, 8:0, 9:0}, 0)"}},
        // A tempo is any number: 40 .. 300 holds for a tapped tempo only.
        {"tap tempo", "settingsMessage { tapTempoBpm { value: @ originatorId: 2 } }", "96", {"tapTempo(96)"},
         {"tapTempo(1e+30)"}, {"tapTempo(-5)"}},
        // In a group a non-number costs the tempo alone: the other settings (all at their
        // defaults here) are reported.
        {"footswitch settings tap tempo",
         "settingsMessage { footswitchSettingsResponse { tapTempoBpm { value: @ } } }", "133",
         {"tapLed(0)", "tapTempo(133)"}, {"tapLed(0)", "tapTempo(1e+30)"}, {"tapLed(0)", "tapTempo(-5)"},
         {"tapLed(0)"}},
        {"current tempo", "settingsMessage { currentBPMResponse { bpm: @ } }", "72.5", {"currentBpm(72.5)"},
         {"currentBpm(1e+30)"}, {"currentBpm(-5)"}},
        {"display brightness", "settingsMessage { displayBrightnessLevel { value: @ } }", "0.5", {"brightness(0.5)"},
         {"brightness(1e+30)"}, {"brightness(-5)"}},
        {"song tempo", "songMessage { songBpmResponse { songSlot: 2 songBpm: @ } }", "121.5", {"songBpm(2, 121.5)"},
         {"songBpm(2, 1e+30)"}, {"songBpm(2, -5)"}},
        {"tuner cents", "tunerMessage { tunerNoteStatus { midiNoteNumber: 69 midiCents: @ } }", "12.5",
         {"tunerNote(69, 12.5)"}, {"tunerNote(69, 1e+30)"}, {"tunerNote(69, -5)"}},
        {"pedal auto-off time", "presetMessage { expAutoOffTimeSet { expAutoOffTimeMS: @ } }", "450",
         {"expAutoOff(450)"}, {"expAutoOff(1e+30)"}, {"expAutoOff(-5)"}},
        // A preset level is any finite gain, negative and large ones included.
        {"preset level", "presetMessage { presetLevelChanged { presetLevel: @ originatorId: 2 } }", "0.5",
         {"presetLevel(0.5)"}, {"presetLevel(1e+30)"}, {"presetLevel(-5)"}},
        // A cut-off is passed on as it is; one that is no number keeps the last one reported
        // (80), and the rest of the looper data applies.
        {"looper filter", "looperMessage { LooperDataChanged { hpfFc: @ } }", "80", {"looper(1, 80, 0, 0, 0, 0, 0)"},
         {"looper(1, 1e+30, 0, 0, 0, 0, 0)"}, {"looper(1, -5, 0, 0, 0, 0, 0)"}, {"looper(1, -5, 0, 0, 0, 0, 0)"}},
    };
    // clang-format on
    return cases;
}

TEST(DeviceReportNumbers, EveryReportKindRefusesNonNumbersAndReadsTheRestAsItsReceiverDoes) {
    ConnectedCore device;
    for (const ReportCase& report : reportCases()) {
        SCOPED_TRACE(report.name);
        EXPECT_EQ(device.receive(replaced(report.text, report.inRange)), report.inRangeRaises);
        EXPECT_EQ(device.receive(replaced(report.text, "1e30")), report.hugeRaises);
        EXPECT_EQ(device.receive(replaced(report.text, "-5")), report.negativeRaises);
        for (const char* notANumber : {"nan", "inf", "-inf"}) {
            EXPECT_EQ(device.receive(replaced(report.text, notANumber)), report.nonNumberRaises) << notANumber;
        }
    }
}

TEST(DeviceReportNumbers, SongRecordTemposAreTakenOverAsSent) {
    ConnectedCore device;
    EXPECT_EQ(device.receive("songMessage { songListResponse { record { songBpm: 4294967295 } record { songBpm: 96 } "
                             "} }"),
              (Strings{"listedSongBpm(4.29497e+09)", "listedSongBpm(96)"}));
    EXPECT_EQ(device.receive("songMessage { songChanged { record { songSlot: 3 songBpm: 1001 } } }"),
              Strings{"changedSongBpm(3, 1001)"});
}

TEST(DeviceReportNumbers, ANonNumberCostsItsValueOrItsRecordAlone) {
    ConnectedCore device;
    device.receive("mixerMessage { channelDisplayStateChanged { record { idEnum: 1 faderLevel: 0.5 } } }");
    // A channel's state holds values of their own: the fader keeps its level, the mute applies,
    // and the other channels are reported.
    EXPECT_EQ(device.receive("mixerMessage { channelDisplayStateChanged { record { idEnum: 0 faderLevel: 0.25 } "
                             "record { idEnum: 1 faderLevel: nan muteActive: true } record { idEnum: 2 faderLevel: "
                             "0.75 } } }"),
              (Strings{"fader(0, 0.25, false)", "fader(1, 0.5, true)", "fader(2, 0.75, false)"}));
    // A meter record is one reading: it goes, the others stay.
    EXPECT_EQ(device.receive("mixerMessage { channelDisplayDataChanged { record { idEnum: 0 sumSquaresL: inf } "
                             "record { idEnum: 1 numBlockTimestamp: 3 sumSquaresL: 1 sumSquaresR: 1 } } }"),
              Strings{"meters(1, 3, 1, 1, false, false)"});
}

TEST(DeviceReportNumbers, AnAbsentTempoReadsAsZero) {
    // The wire leaves out a tempo of 0 and a missing member alike; both read as 0.
    ConnectedCore device;
    EXPECT_EQ(device.receive("settingsMessage { footswitchSettingsResponse { tapLed { value: 1 } } }"),
              (Strings{"tapLed(1)", "tapTempo(0)"}));
    EXPECT_EQ(device.receive("settingsMessage { tapTempoBpm { originatorId: 2 } }"), Strings{"tapTempo(0)"});
    EXPECT_EQ(device.receive("settingsMessage { currentBPMResponse { } }"), Strings{"currentBpm(0)"});
    // A report without the member keeps the others at their defaults: an empty preferences group
    // stays empty and reports brightness 0.
    EXPECT_EQ(device.receive("settingsMessage { userPreferencesResponse { } }"),
              (Strings{"brightness(0)", "seamlessDelay(false)"}));
}

TEST(DeviceReportNumbers, ATempoSetFromTheScreensIsItsOwnEcho) {
    // 30 BPM is below a tapped tempo's range: its echo still matches it and raises nothing.
    ConnectedCore device;
    device.link.core->settingsInterface.setTapTempoBpm(30.0f);
    device.link.turns(2);
    EXPECT_EQ(device.log.take(), Strings{"tapTempo(30)"});
    EXPECT_EQ(device.receive("settingsMessage { tapTempoBpm { value: 30 originatorId: 1 } }"), Strings{});
}

TEST(DeviceReportNumbers, TheLooperVolumeIsReadThroughItsTaper) {
    ConnectedCore device;
    const std::string rest = " hpfFc: 80 LpfFc: 9000 positionEnum: 1 stateEnum: 2 speedEnum: 1 directionEnum: 1 } } ";
    // Silence is the lowest position, +inf the highest, -20 dB half travel.
    EXPECT_EQ(device.receive("looperMessage { LooperDataChanged { voldB: -inf" + rest),
              Strings{"looper(1e-06, 80, 9000, 1, 2, 1, 1)"});
    EXPECT_EQ(device.receive("looperMessage { LooperDataChanged { voldB: inf" + rest),
              Strings{"looper(1, 80, 9000, 1, 2, 1, 1)"});
    EXPECT_EQ(device.receive("looperMessage { LooperDataChanged { voldB: -20" + rest),
              Strings{"looper(0.5, 80, 9000, 1, 2, 1, 1)"});
    // A volume that is no number keeps the last one; the state, place, speed, direction and the
    // filters of the same report apply.
    EXPECT_EQ(device.receive("looperMessage { LooperDataChanged { voldB: nan hpfFc: 90 LpfFc: 8000 positionEnum: 3 "
                             "stateEnum: 4 } }"),
              Strings{"looper(0.5, 90, 8000, 3, 4, 0, 0)"});
    EXPECT_EQ(device.takeLogged(),
              Strings{"Reported number refused, not a number: looperMessage.LooperDataChanged.voldB = nan; that value "
                      "is dropped, the rest of the report applies."});
    // Before any report the volume that stands is full volume.
    ConnectedCore fresh;
    EXPECT_EQ(fresh.receive("looperMessage { LooperDataChanged { voldB: nan stateEnum: 1 } }"),
              Strings{"looper(1, 0, 0, 0, 1, 0, 0)"});
}

// The ten bands and the overall gain are values of their own: one that is no number keeps the
// level the SDK's global-EQ state holds for it (the device's last report, or what the screens set
// since), and the others of the report apply.
TEST(DeviceReportNumbers, ANonNumberInTheGlobalEqKeepsThatLevelAndTheOthersApply) {
    ConnectedCore device;
    EXPECT_EQ(device.receive("mixerMessage { globalEqDisplayInfoChanged { bandLevels { key: 0 value: 0.25 } "
                             "bandLevels { key: 3 value: 0.5 } overallGain: 0.75 } }"),
              Strings{"globalEq({0:0.25, 1:0, 2:0, 3:0.5, 4:0, 5:0, 6:0, 7:0, 8:0, 9:0}, 0.75)"});
    // A band the report leaves out is 0, as ever; the band that is no number keeps its 0.5.
    EXPECT_EQ(device.receive("mixerMessage { globalEqDisplayInfoChanged { bandLevels { key: 3 value: nan } "
                             "bandLevels { key: 5 value: 0.625 } overallGain: 0.125 } }"),
              Strings{"globalEq({0:0, 1:0, 2:0, 3:0.5, 4:0, 5:0.625, 6:0, 7:0, 8:0, 9:0}, 0.125)"});
    // The gain keeps its 0.125; a band above 1 is still held to 1.
    EXPECT_EQ(device.receive("mixerMessage { globalEqDisplayInfoChanged { bandLevels { key: 0 value: 0.375 } "
                             "bandLevels { key: 3 value: 2 } overallGain: nan } }"),
              Strings{"globalEq({0:0.375, 1:0, 2:0, 3:1, 4:0, 5:0, 6:0, 7:0, 8:0, 9:0}, 0.125)"});
    // A level the screens set stands as the state a later non-number keeps.
    device.link.core->mixerInterface.setGlobalEqBandLevel(vlx::BVSGlobalEQBands::_4kHz, 0.875f);
    device.link.turns(2);
    EXPECT_EQ(device.log.take(), Strings{"globalEq({0:0.375, 1:0, 2:0, 3:1, 4:0, 5:0, 6:0, 7:0.875, 8:0, 9:0}, 0.125)"});
    EXPECT_EQ(device.receive("mixerMessage { globalEqDisplayInfoChanged { bandLevels { key: 7 value: inf } "
                             "bandLevels { key: 0 value: 0.0625 } overallGain: -inf } }"),
              Strings{"globalEq({0:0.0625, 1:0, 2:0, 3:0, 4:0, 5:0, 6:0, 7:0.875, 8:0, 9:0}, 0.125)"});
    // The place of a band level in the log is the entry's place on the wire, which the sender's
    // map order decides: it is left out here.
    Strings logged = device.takeLogged();
    for (std::string& line : logged) {
        const std::size_t open = line.find("bandLevels[");
        if (open != std::string::npos) {
            const std::size_t first = open + std::string("bandLevels[").size();
            line.erase(first, line.find(']', first) - first);
        }
    }
    EXPECT_EQ(logged,
              (Strings{"Reported number refused, not a finite number: "
                       "mixerMessage.globalEqDisplayInfoChanged.bandLevels[].value = nan; that value is dropped, the "
                       "rest of the report applies.",
                       "Reported number outside its range, clamped: "
                       "mixerMessage.globalEqDisplayInfoChanged.bandLevels[].value = 2, kept as 1",
                       "Reported number refused, not a finite number: mixerMessage.globalEqDisplayInfoChanged."
                       "overallGain = nan; that value is dropped, the rest of the report applies.",
                       "Reported number refused, not a finite number: "
                       "mixerMessage.globalEqDisplayInfoChanged.bandLevels[].value = inf; that value is dropped, the "
                       "rest of the report applies.",
                       "Reported number refused, not a finite number: mixerMessage.globalEqDisplayInfoChanged."
                       "overallGain = -inf; that value is dropped, the rest of the report applies."}));
}

TEST(DeviceReportNumbers, ANonNumberInASettingsGroupCostsThatSettingAlone) {
    ConnectedCore device;
    EXPECT_EQ(device.receive("settingsMessage { userPreferencesResponse { displayBrightnessLevel { value: 0.5 } "
                             "seamlessDelay { value: true } } }"),
              (Strings{"brightness(0.5)", "seamlessDelay(true)"}));
    EXPECT_EQ(device.receive("settingsMessage { userPreferencesResponse { displayBrightnessLevel { value: nan } "
                             "seamlessDelay { value: false } } }"),
              Strings{"seamlessDelay(false)"});
    EXPECT_EQ(device.receive("settingsMessage { footswitchSettingsResponse { tapLed { value: 2 } tapTempoBpm { "
                             "value: -inf } } }"),
              Strings{"tapLed(2)"});
    EXPECT_EQ(
        device.takeLogged(),
        (Strings{"Reported number refused, not a finite number: "
                 "settingsMessage.userPreferencesResponse.displayBrightnessLevel.value = nan; that value is "
                 "dropped, the rest of the report applies.",
                 "Reported number refused, not a finite number: "
                 "settingsMessage.footswitchSettingsResponse.tapTempoBpm.value = -inf; that value is dropped, the "
                 "rest of the report applies."}));
    // A report that is one value is refused whole.
    EXPECT_EQ(device.receive("settingsMessage { displayBrightnessLevel { value: nan } }"), Strings{});
    EXPECT_EQ(device.takeLogged(),
              Strings{"Reported number refused, not a finite number: "
                      "settingsMessage.displayBrightnessLevel.value = nan; the report is dropped."});
}

// Every refusal and clamp of the check is one line for the application's log, naming the report
// and the field.
TEST(DeviceReportNumbers, RefusalsAndClampsReachTheApplicationsLog) {
    ConnectedCore device;
    EXPECT_EQ(device.receive("mixerMessage { masterLevelInfoChanged { masterLevel: nan } }"), Strings{});
    device.receive("mixerMessage { globalEqDisplayInfoChanged { overallGain: 2 } }");
    device.receive("mixerMessage { channelDisplayDataChanged { record { idEnum: 0 sumSquaresL: inf } } }");
    EXPECT_EQ(
        device.takeLogged(),
        (Strings{"Reported number refused, not a finite number: mixerMessage.masterLevelInfoChanged.masterLevel = "
                 "nan; the report is dropped.",
                 "Reported number outside its range, clamped: mixerMessage.globalEqDisplayInfoChanged.overallGain "
                 "= 2, kept as 1",
                 "Reported number refused, not a finite number: "
                 "mixerMessage.channelDisplayDataChanged.record[0].sumSquaresL = inf; the record is dropped."}));
}

} // namespace
