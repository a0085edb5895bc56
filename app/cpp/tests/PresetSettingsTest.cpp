// The current preset's settings, its on-load MIDI messages and the tap tempo against a fake of
// their services, and the credits text.

#include "FakeSettingsServices.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "LogTestSupport.h"
#include "PresetSettings/CreditsProvider.h"
#include "PresetSettings/PresetMidiSettingsUiModel.h"
#include "PresetSettings/PresetSettingsUiModel.h"
#include "PresetSettings/TapTempoUiModel.h"

using Calls = FakeSettingsServices::Calls;

// ---- Preset settings ----

TEST(PresetSettingsUiModel, WritesFollowTheirSendRule) {
    // A setter's send rule decides whether an unchanged value still becomes a request. Nine setter
    // calls here leave six requests: the stored level, the stored impedance and the impedance
    // without a device text drop out.
    FakeSettingsServices fake;
    PresetSettingsUiModel model(&fake);
    EXPECT_EQ(model.presetFootswitchActiveColor(), FootswitchColors::Default);
    model.setPresetLevel(0.0f);                                    // the stored level: nothing
    model.setPresetLevel(std::numeric_limits<float>::quiet_NaN()); // NaN always differs
    model.setPresetSpillover(false);                               // always sent
    model.setInputImpedance(InputImpedance::Auto);                 // the stored value: nothing
    // The request carries the device's text for the enumerator, here 330k+330p, and not its
    // number.
    model.setInputImpedance(InputImpedance::Fixed330kPlusCap);
    model.setInputImpedance(InputImpedance::Unknown);                               // no device text: refused
    model.setPresetFootswitchActiveColor(FootswitchColors::Default);                // sent unchanged
    model.setPresetFootswitchInactiveColor(static_cast<FootswitchColors::Rgb>(21)); // no key: sent unchanged
    model.setSceneAmpControl2(true);
    const Calls calls = fake.takeCalls();
    ASSERT_EQ(calls.size(), 6u);
    // Only the start of the text is compared, because the way a NaN is printed can differ between
    // platforms. With position 0, rfind looks at the beginning only, so it works as a prefix test.
    EXPECT_EQ(calls[0].rfind("setPresetLevel ", 0), 0u);
    EXPECT_EQ(calls[1], "setPresetSpillover false");
    EXPECT_EQ(calls[2], "setPresetImpedanceMode \"330k+330p\"");
    // The request holds the colour's plain number. Default is 20, and the 21 of the next request
    // passes through although no key exists for it.
    EXPECT_EQ(calls[3], "setPresetFootswitchColorActive 20");
    EXPECT_EQ(calls[4], "setPresetFootswitchColorInactive 21");
    EXPECT_EQ(calls[5], "setSceneAmpControl2 true");
}

TEST(PresetSettingsUiModel, ColourReportsAnnounceTheColoursButARecordDoesNot) {
    FakeSettingsServices fake;
    PresetSettingsUiModel model(&fake);
    qRegisterMetaType<FootswitchColors::Rgb>(); // start-up registers the screens' enumerations
    // A spy stores signal arguments as QVariants and looks up their types when it is built, so the
    // registration has to come first.
    QSignalSpy active(&model, &PresetSettingsUiModel::presetFootswitchColorActiveChanged);
    QSignalSpy both(&model, &PresetSettingsUiModel::presetFootswitchColorsChanged);
    fake.subscribePresetFootswitchColorActiveChanged_(vlx::RgbColor::GreenFull);
    // The repeated report carries the stored colour, so both counts stay at 1.
    fake.subscribePresetFootswitchColorActiveChanged_(vlx::RgbColor::GreenFull);
    EXPECT_EQ(active.count(), 1);
    EXPECT_EQ(both.count(), 1);
    // A colour the enumeration has no key for is stored and announced as it came.
    QSignalSpy inactive(&model, &PresetSettingsUiModel::presetFootswitchColorInactiveChanged);
    // One changed colour raises its own signal and the combined one, which takes the combined
    // count from 1 to 2.
    fake.subscribePresetFootswitchColorInactiveChanged_(static_cast<vlx::RgbColor>(99));
    ASSERT_EQ(inactive.count(), 1);
    EXPECT_EQ(inactive.at(0).at(0).value<FootswitchColors::Rgb>(), static_cast<FootswitchColors::Rgb>(99));
    EXPECT_EQ(model.presetFootswitchInactiveColor(), static_cast<FootswitchColors::Rgb>(99));
    EXPECT_EQ(both.count(), 2);

    vlx::SignalChain chain;
    chain.presetFootswitchColorActive = vlx::RgbColor::CyanFull;
    chain.presetFootswitchColorInactive = vlx::RgbColor::Off;
    chain.inputImpedanceMode = "1M+330p";
    chain.presetLevel = 0.7f;
    // Taking over a whole record raises the active colour's own signal (1 to 2) but leaves the
    // combined signal at 2, even though both colours changed.
    model.updateFromPresetSettings(chain);
    EXPECT_EQ(active.count(), 2);
    EXPECT_EQ(both.count(), 2);
    EXPECT_EQ(model.presetFootswitchActiveColor(), FootswitchColors::CyanFull);
    EXPECT_EQ(model.inputImpedance(), InputImpedance::Fixed1mPlusCap);
    EXPECT_FLOAT_EQ(model.presetLevel(), 0.7f);

    for (const char* unknown : {"1m", ""}) {
        // The 22k report comes first in each round, so that Unknown has to be reached by the
        // second report and is not just left over from the round before.
        fake.subscribeInputImpedanceChanged_("22k");
        fake.subscribeInputImpedanceChanged_(unknown);
        EXPECT_EQ(model.inputImpedance(), InputImpedance::Unknown) << unknown;
    }
    // Neither the reports nor the record may be sent back to the device, which would otherwise get
    // its own values as new requests.
    EXPECT_EQ(fake.takeCalls(), Calls{});
}

// ---- On-load MIDI ----

namespace {

// The arguments come in the order in which the fake prints a message, so message(2, 5, 7, 100)
// reads {2 5 7 100} in the recorded calls.
vlx::OnLoadMidiMessageFunction message(uint32_t channel, uint32_t pc, uint32_t cc, uint32_t value) {
    vlx::OnLoadMidiMessageFunction m;
    m.channel = channel;
    m.pcValue = pc;
    m.ccNumber = cc;
    m.ccValue = value;
    return m;
}

// Asks through the role, as a view would, and looks at the shown rows only. It gives the first
// selected row, or -1 when there is none.
int selectedRow(const PresetMidiSettingsUiModel& model) {
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.data(model.index(row), PresetMidiSettingsUiModel::SelectedRole).toBool()) {
            return row;
        }
    }
    return -1;
}

// A model holding `count` messages (channels 1, 2, ...), reported by the device.
void fill(FakeSettingsServices& fake, int count) {
    // Goes through the device's report and not through addAssignment, so no request is recorded.
    // Numbering restarts at channel 1 on each call: fill(4) followed by fill(1) holds channel 1
    // twice.
    for (int index = 0; index < count; ++index) {
        fake.subscribeMidiMsgAssignmentAdded_(message(static_cast<uint32_t>(index + 1), 0, 128, 0));
    }
}

} // namespace

TEST(PresetMidiSettingsUiModel, AddingChecksTheLimitAndTheChannel) {
    FakeSettingsServices fake;
    PresetMidiSettingsUiModel model(&fake);
    // The tester follows the model's signals and aborts on an inconsistent change, so it has to be
    // attached before the first message arrives.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The row count is fixed at five, and rows without a message report themselves as empty;
    // size() gives the number of messages.
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_TRUE(model.data(model.index(0), PresetMidiSettingsUiModel::EmptyRole).toBool());

    fill(fake, 4);
    model.addAssignment(0);
    model.addAssignment(17);
    model.addAssignment(16);
    EXPECT_EQ(fake.takeCalls(), Calls{"addOnLoadMidiMsgAssignment {16 0 128 0}"});
    // Four messages plus this one make five, which shows that the request for channel 16 added no
    // row by itself. Only the device's report does.
    fill(fake, 1);
    EXPECT_EQ(model.size(), 5);
    // The line is counted before and after, so that the same text already in the log cannot
    // satisfy the check.
    const int before = logFileText().count(QStringLiteral("MIDI assignment limit has been reached"));
    model.addAssignment(1);
    EXPECT_EQ(logFileText().count(QStringLiteral("MIDI assignment limit has been reached")), before + 1);
    QSignalSpy size(&model, &PresetMidiSettingsUiModel::sizeChanged);
    fake.subscribeMidiMsgAssignmentAdded_(message(9, 0, 128, 0)); // a sixth: ignored
    EXPECT_EQ(size.count(), 0);
    EXPECT_EQ(fake.takeCalls(), Calls{});
}

TEST(PresetMidiSettingsUiModel, ChangesCarryTheSelectedMessageAndAreRangeChecked) {
    FakeSettingsServices fake;
    PresetMidiSettingsUiModel model(&fake);
    model.changeMidiChannel(3); // nothing selected: nothing sent
    model.removeCurrentAssignment();
    EXPECT_EQ(fake.takeCalls(), Calls{});

    fake.subscribeMidiMsgAssignmentAdded_(message(2, 5, 7, 100));
    EXPECT_EQ(selectedRow(model), 0); // a new message is selected
    // A change to the stored number is sent all the same. Each request is the stored message with
    // the change applied, and nothing adds up while the device stays silent: the 128 of the next
    // call is gone again in {2 127 7 100}.
    model.changeMidiCCNumber(7);
    // 128 is one past the MIDI data range of 0 to 127 but is accepted as a controller number, and
    // it also resets the value: {2 5 7 100} becomes {2 5 128 0}.
    model.changeMidiCCNumber(128);
    model.changeMidiPCNumber(127);
    model.changeMidiCCValue(64);
    model.changeMidiChannel(16);
    // Outside the MIDI ranges: refused.
    model.changeMidiChannel(0);
    model.changeMidiChannel(17);
    model.changeMidiPCNumber(128);
    model.changeMidiPCNumber(-1);
    // The controller number's upper limit is 128, one higher than that of the program number and
    // the controller value, so 129 is the first one refused.
    model.changeMidiCCNumber(129);
    model.changeMidiCCValue(128);
    model.removeCurrentAssignment();
    EXPECT_EQ(fake.takeCalls(),
              (Calls{"changeOnLoadMidiMsgAssignment 0 {2 5 7 100}", "changeOnLoadMidiMsgAssignment 0 {2 5 128 0}",
                     "changeOnLoadMidiMsgAssignment 0 {2 127 7 100}", "changeOnLoadMidiMsgAssignment 0 {2 5 7 64}",
                     "changeOnLoadMidiMsgAssignment 0 {16 5 7 100}", "removeOnLoadMidiMsgAssignment 0"}));
    // The list follows the device only.
    EXPECT_EQ(model.data(model.index(0), PresetMidiSettingsUiModel::ChannelRole).toInt(), 2);
    fake.subscribeMidiMsgAssignmentChanged_(0, message(16, 5, 7, 100));
    EXPECT_EQ(model.data(model.index(0), PresetMidiSettingsUiModel::ChannelRole).toInt(), 16);
    EXPECT_EQ(selectedRow(model), 0);
}

TEST(PresetMidiSettingsUiModel, RemovalsMoveTheSelection) {
    struct Case {
        const char* name;
        int selected;
        unsigned int removed;
        int expectedSelection;
    };
    // With channels 1, 2 and 3 in rows 0 to 2, removing selected row 0 leaves row 0 selected, now
    // channel 2. Removing selected row 2 steps back to row 1, since only two messages remain.
    const std::vector<Case> cases = {
        {"the selected first", 0, 0, 0},
        {"the selected last", 2, 2, 1},
        {"another one", 2, 0, 1}, // the same message, one row up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSettingsServices fake;
        PresetMidiSettingsUiModel model(&fake);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        fill(fake, 3);
        // Each reported message takes the selection, so row 2 holds it after the fill and the case
        // has to set its own start.
        model.select(c.selected);
        fake.subscribeMidiMsgAssignmentRemoved_(c.removed);
        EXPECT_EQ(model.size(), 2);
        EXPECT_EQ(selectedRow(model), c.expectedSelection);
        EXPECT_TRUE(model.data(model.index(2), PresetMidiSettingsUiModel::EmptyRole).toBool());
    }
}

TEST(PresetMidiSettingsUiModel, AWholeListReplacesTheMessagesAndSelectsTheFirst) {
    FakeSettingsServices fake;
    PresetMidiSettingsUiModel model(&fake);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    nlohmann::json document = nlohmann::json::array();
    // Six messages are one more than the model has rows.
    for (uint32_t channel = 1; channel <= 6; ++channel) {
        document.push_back({{"channel", channel}, {"pcValue", 0}, {"ccNumber", 128}, {"ccValue", 0}});
    }
    vlx::OnLoadMidiMsgAssignments messages;
    vlx::from_json(document, messages);
    fake.subscribeMidiMsgAssignmentsUpdated_(messages);
    // Unlike a sixth single message, which is ignored, a longer whole list is kept in full. Only
    // its first five messages can be seen, and row 5 gives no data.
    EXPECT_EQ(model.size(), 6);
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(selectedRow(model), 0);
    EXPECT_EQ(model.data(model.index(4), PresetMidiSettingsUiModel::ChannelRole).toInt(), 5);
    EXPECT_FALSE(model.data(model.index(5), PresetMidiSettingsUiModel::ChannelRole).isValid());
    EXPECT_FALSE(model.data(model.index(0), 6).isValid());

    model.select(7); // out of range: logged, and the selection is cleared
    EXPECT_EQ(selectedRow(model), -1);
}

// ---- Tap tempo and credits ----

TEST(TapTempoUiModel, SendsOnlyAClearlyNewTempo) {
    FakeSettingsServices fake;
    TapTempoUiModel model(&fake);
    // Zero is the tempo the model starts with, so it counts as unchanged.
    model.setTapTempoBpm(0.0f);
    model.setTapTempoBpm(90.0f);
    fake.subscribeTapTempoBpmChanged_(120.0f);
    model.setTapTempoBpm(120.0f);
    // A difference of 0.001 is within the tolerance and is not sent, while a full beat is.
    model.setTapTempoBpm(120.001f);
    model.setTapTempoBpm(121.0f);
    model.tempoButtonTap();
    EXPECT_EQ(fake.takeCalls(), (Calls{"setTapTempoBpm 90", "setTapTempoBpm 121", "tempoButtonTap"}));
    QSignalSpy changed(&model, &TapTempoUiModel::tapTempoBpmChanged);
    // Repeating 120 raises no signal, which also shows that the 121 sent above was not stored:
    // only the device's report changes the tempo.
    fake.subscribeTapTempoBpmChanged_(120.0f);
    EXPECT_EQ(changed.count(), 0);
}

TEST(TapTempoUiModel, ATempoThatIsNoNumberIsNotSent) {
    FakeSettingsServices fake;
    TapTempoUiModel model(&fake);
    fake.subscribeTapTempoBpmChanged_(120.0f);
    // A NaN differs from every number and infinity is far from 120, so a difference test alone
    // could let them through. The preset level, in contrast, does send its NaN.
    model.setTapTempoBpm(std::numeric_limits<float>::quiet_NaN());
    model.setTapTempoBpm(std::numeric_limits<float>::infinity());
    EXPECT_EQ(fake.takeCalls(), Calls{});
    EXPECT_FLOAT_EQ(model.tapTempoBpm(), 120.0f);
}

TEST(CreditsProvider, NamesEveryShippedLibraryWithItsLicence) {
    const QString credits = CreditsProvider::instance().credits();
    EXPECT_FALSE(credits.contains(QStringLiteral("Lorem ipsum")));
    // The licence is searched as part of the paragraph, so the shorter "BSD 3-Clause" also matches
    // an entry that goes on with "License".
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"Qt 5", "GNU Lesser General Public License v3.0"},
        {"Protocol Buffers", "BSD 3-Clause License"},
        {"HIDAPI", "BSD 3-Clause"},
        {"SQLite", "Public domain"},
        {"JSON for Modern C++", "MIT License"},
        {"spdlog", "MIT License"},
        {"{fmt}", "MIT License"},
        {"Botan", "BSD 2-Clause"},
        {"LZ4", "BSD 2-Clause License"},
        {"Boost", "Boost Software License"},
        {"FFTW", "GNU General Public License v2.0 or later"},
        {"libsndfile", "GNU Lesser General Public License v2.1 or later"},
        {"libsoxr", "GNU Lesser General Public License v2.1 or later"},
        {"libudev", "GNU Lesser General Public License v2.1 or later"},
        {"QtKeychain", "BSD 2-Clause"},
        {"readerwriterqueue", "BSD 2-Clause"},
        {"concurrentqueue", "BSD 2-Clause"},
    };
    for (const auto& [library, licence] : expected) {
        // A heading is the library's name alone on a line after a blank line. The line breaks on
        // both sides keep a mention in running text from matching.
        const int at = credits.indexOf(QLatin1String("\n\n") + QString::fromUtf8(library) + QLatin1Char('\n'));
        ASSERT_GE(at, 0) << library;
        // Searching from at + 2 skips the blank line in front of the heading itself. The last
        // entry has no blank line after it, and mid with -1 then takes the rest of the text.
        const int end = credits.indexOf(QLatin1String("\n\n"), at + 2);
        const QString paragraph = credits.mid(at, end < 0 ? -1 : end - at);
        EXPECT_TRUE(paragraph.contains(QStringLiteral("Copyright")) || paragraph.contains(QStringLiteral("copyright")))
            << library;
        EXPECT_TRUE(paragraph.contains(QString::fromUtf8(licence))) << library;
    }
    EXPECT_EQ(&CreditsProvider::instance(), &CreditsProvider::instance());
}
