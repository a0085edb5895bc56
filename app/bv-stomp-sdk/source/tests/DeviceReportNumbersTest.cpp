// The number check every device report passes on its way to the handlers, end to end through a
// core object: what the device sends is delivered over the in-memory pipe and the notifications
// (which feed the models and the screens) are read back.

#include <gtest/gtest.h>

#include <google/protobuf/text_format.h>

#include <map>
#include <string>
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
            [this](vlx::MixerOutputID id, bool, float faderLevel, bool, bool, bool, bool, bool, bool,
                   const vlx::MixerInterface::SourceStates&,
                   bool) { log.events.push_back("fader(" + toText(id) + ", " + toText(faderLevel) + ")"); }));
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
        log.connections.emplace_back(core.looperInterface.looperDataChanged.connect(
            [this](vlx::LooperData data) { log.events.push_back("looper(" + toText(data.highPassFc) + ")"); }));
    }

    Strings receive(const std::string& text) {
        link.deliver(envelopeOf(text));
        link.turns(2);
        return log.take();
    }

    areatest::PipeCore link;
    areatest::EventLog log;
};

// Each report kind with one number in it ('@'): what an in-range value, 1e30 and -5 raise (none
// for a report that is refused). A non-number (NaN, +inf, -inf) raises nothing: the report is
// refused and every model keeps what it had.
struct ReportCase {
    const char* name;
    const char* text;
    const char* inRange;
    Strings inRangeRaises;
    Strings hugeRaises;
    Strings negativeRaises;
};

const std::vector<ReportCase>& reportCases() {
    // One report kind per row reads better than one field per line.
    // clang-format off
    static const std::vector<ReportCase> cases = {
        {"master level", "mixerMessage { masterLevelInfoChanged { masterLevel: @ } }", "0.25",
         {"masterLevel(0.25)"}, {"masterLevel(1)"}, {"masterLevel(0)"}},
        {"fader level", "mixerMessage { channelDisplayStateChanged { record { idEnum: 1 faderLevel: @ } } }", "0.5",
         {"fader(1, 0.5)"}, {"fader(1, 100)"}, {"fader(1, -5)"}},
        {"meter sums",
         "mixerMessage { channelDisplayDataChanged { record { idEnum: 2 numBlockTimestamp: 7 sumSquaresL: @ "
         "sumSquaresR: 2 } } }",
         "12.5", {"meters(2, 7, 12.5, 2, false, false)"}, {"meters(2, 7, 1e+14, 2, false, false)"},
         {"meters(2, 7, 0, 2, false, false)"}},
        {"global EQ band level",
         "mixerMessage { globalEqDisplayInfoChanged { bandLevels { key: 3 value: @ } overallGain: 0.5 } }", "0.75",
         {"globalEq({0:0, 1:0, 2:0, 3:0.75, 4:0, 5:0, 6:0, 7:0, 8:0, 9:0}, 0.5)"},
         {"globalEq({0:0, 1:0, 2:0, 3:1, 4:0, 5:0, 6:0, 7:0, 8:0, 9:0}, 0.5)"},
         {"globalEq({0:0, 1:0, 2:0, 3:0, 4:0, 5:0, 6:0, 7:0, 8:0, 9:0}, 0.5)"}},
        {"global EQ overall gain", "mixerMessage { globalEqDisplayInfoChanged { overallGain: @ } }", "0.625",
         {"globalEq({0:0, 1:0, 2:0, 3:0, 4:0, 5:0, 6:0, 7:0, 8:0, 9:0}, 0.625)"},
         {"globalEq({0:0, 1:0, 2:0, 3:0, 4:0, 5:0, 6:0, 7:0, 8:0, 9:0}, 1)"},
         {"globalEq({0:0, 1:0, 2:0, 3:0, 4:0, 5:0, 6:0, 7:0, 8:0, 9:0}, 0)"}},
        {"tap tempo", "settingsMessage { tapTempoBpm { value: @ originatorId: 2 } }", "96", {"tapTempo(96)"},
         {"tapTempo(300)"}, {"tapTempo(40)"}},
        {"footswitch settings tap tempo",
         "settingsMessage { footswitchSettingsResponse { tapTempoBpm { value: @ } } }", "133", {"tapTempo(133)"},
         {"tapTempo(300)"}, {"tapTempo(40)"}},
        {"current tempo", "settingsMessage { currentBPMResponse { bpm: @ } }", "72.5", {"currentBpm(72.5)"},
         {"currentBpm(300)"}, {"currentBpm(40)"}},
        {"display brightness", "settingsMessage { displayBrightnessLevel { value: @ } }", "0.5", {"brightness(0.5)"},
         {"brightness(1)"}, {"brightness(0)"}},
        {"song tempo", "songMessage { songBpmResponse { songSlot: 2 songBpm: @ } }", "121.5", {"songBpm(2, 121.5)"},
         {"songBpm(2, 1000)"}, {"songBpm(2, 0)"}},
        {"tuner cents", "tunerMessage { tunerNoteStatus { midiNoteNumber: 69 midiCents: @ } }", "12.5",
         {"tunerNote(69, 12.5)"}, {"tunerNote(69, 100)"}, {"tunerNote(69, -5)"}},
        {"pedal auto-off time", "presetMessage { expAutoOffTimeSet { expAutoOffTimeMS: @ } }", "450",
         {"expAutoOff(450)"}, {"expAutoOff(3.6e+06)"}, {"expAutoOff(0)"}},
        // The preset level keeps its own rule: a level outside 0 to +12 dB is refused, not clamped.
        {"preset level", "presetMessage { presetLevelChanged { presetLevel: @ originatorId: 2 } }", "0.5",
         {"presetLevel(0.5)"}, {}, {}},
        // A field without a range of its own must still be a number.
        {"looper filter", "looperMessage { LooperDataChanged { hpfFc: @ } }", "80", {"looper(80)"},
         {"looper(1e+30)"}, {"looper(-5)"}},
    };
    // clang-format on
    return cases;
}

TEST(DeviceReportNumbers, EveryReportKindHoldsItsNumbersToTheirRange) {
    ConnectedCore device;
    for (const ReportCase& report : reportCases()) {
        SCOPED_TRACE(report.name);
        EXPECT_EQ(device.receive(replaced(report.text, report.inRange)), report.inRangeRaises);
        for (const char* notANumber : {"nan", "inf", "-inf"}) {
            EXPECT_EQ(device.receive(replaced(report.text, notANumber)), Strings{}) << notANumber;
        }
        EXPECT_EQ(device.receive(replaced(report.text, "1e30")), report.hugeRaises);
        EXPECT_EQ(device.receive(replaced(report.text, "-5")), report.negativeRaises);
    }
}

TEST(DeviceReportNumbers, SongRecordTemposAreHeldToTheSongTempoRange) {
    ConnectedCore device;
    EXPECT_EQ(device.receive("songMessage { songListResponse { record { songBpm: 4294967295 } record { songBpm: 96 } "
                             "} }"),
              (Strings{"listedSongBpm(1000)", "listedSongBpm(96)"}));
    EXPECT_EQ(device.receive("songMessage { songChanged { record { songSlot: 3 songBpm: 1001 } } }"),
              Strings{"changedSongBpm(3, 1000)"});
}

TEST(DeviceReportNumbers, ARecordWithANonNumberIsDroppedAlone) {
    ConnectedCore device;
    EXPECT_EQ(device.receive("mixerMessage { channelDisplayStateChanged { record { idEnum: 0 faderLevel: 0.25 } "
                             "record { idEnum: 1 faderLevel: nan } record { idEnum: 2 faderLevel: 0.75 } } }"),
              (Strings{"fader(0, 0.25)", "fader(2, 0.75)"}));
    EXPECT_EQ(device.receive("mixerMessage { channelDisplayDataChanged { record { idEnum: 0 sumSquaresL: inf } "
                             "record { idEnum: 1 numBlockTimestamp: 3 sumSquaresL: 1 sumSquaresR: 1 } } }"),
              Strings{"meters(1, 3, 1, 1, false, false)"});
}

TEST(DeviceReportNumbers, AnAbsentTempoReadsAsTheSlowestTempo) {
    // The wire leaves out a tempo of 0 and a missing group alike; both read as 0, below the
    // device's range.
    ConnectedCore device;
    EXPECT_EQ(device.receive("settingsMessage { footswitchSettingsResponse { tapLed { value: 1 } } }"),
              Strings{"tapTempo(40)"});
    EXPECT_EQ(device.receive("settingsMessage { tapTempoBpm { originatorId: 2 } }"), Strings{"tapTempo(40)"});
    // A report without the member keeps the others at their defaults: an empty preferences group
    // stays empty and reports brightness 0.
    EXPECT_EQ(device.receive("settingsMessage { userPreferencesResponse { } }"), Strings{"brightness(0)"});
}

} // namespace
