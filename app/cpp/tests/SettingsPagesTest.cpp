// The device-wide settings pages against a fake of their services: what each write sends (or
// refuses), how each report translates into the page's value, and the refusals of values that
// the device or the screens could send but the other side has no value for.

#include "FakeSettingsServices.h"

#include <functional>
#include <string>
#include <vector>

#include <QSignalSpy>
#include <QVariant>

#include <gtest/gtest.h>

#include "LogTestSupport.h"
#include "PresetSettings/PresetSettingsUiModel.h"
#include "SettingsPages/BluetoothSettingsUiModel.h"
#include "SettingsPages/FootswitchUiSettings.h"
#include "SettingsPages/InputOutputUiSettings.h"
#include "SettingsPages/TunerSettingsUiModel.h"
#include "SettingsPages/UserPreferencesUiModel.h"

#include <QAbstractItemModelTester>

namespace gs = vlx::GlobalSettings;
using Calls = FakeSettingsServices::Calls;

namespace {

// How many lines of the log so far carry `text`.
int logCount(const QString& text) {
    // The count covers the whole log text, which may already hold the same message from an earlier
    // test, so callers read it before the step and compare the difference instead of expecting a
    // fixed number.
    return logFileText().count(text);
}

} // namespace

// ---- Footswitch settings ----

TEST(FootswitchUiSettings, WritesSendTheDeviceValueOfAChangedPageValueOnly) {
    // One write through the Qt property and the service calls it must cause. An empty `expected`
    // means that nothing may be sent, whether the value was unchanged or refused.
    struct Case {
        const char* property;
        QVariant value;
        Calls expected;
    };
    // The rows run in order against one page and no report arrives in between, so each is judged
    // against the initial values. The first row sends Momentary, yet the second still finds On
    // stored and sends nothing.
    const std::vector<Case> cases = {
        {"tapLed", QVariant::fromValue(TapLed::Momentary), {"setTapLed 1"}},
        {"tapLed", QVariant::fromValue(TapLed::On), {}}, // the stored initial value
        {"songsModeLayout",
         QVariant::fromValue(SongsModeLayout::SixPresetsOff),
         {"setSongsFootswitchModeLayoutAuto 0"}},
        {"presetModeLayout",
         QVariant::fromValue(PresetModeLayout::ThreePresetsThreeEffects),
         {"setPresetFootswitchModeLayout 1"}},
        // Several device layouts read as Unknown; the first listed one is sent.
        {"presetModeLayout", QVariant::fromValue(PresetModeLayout::SixPresets), {"setPresetFootswitchModeLayout 0"}},
        {"defaultActiveColor",
         QVariant::fromValue(FootswitchColors::PurpleFull),
         {"setDefaultFootswitchColorActive 9"}},
        {"defaultActiveColor", QVariant::fromValue(FootswitchColors::RedFull), {}},
        {"defaultPresetColor", QVariant::fromValue(FootswitchColors::BlueFull), {}},
        {"defaultPresetColorInactive",
         QVariant::fromValue(FootswitchColors::Dim),
         {"setDefaultPresetFootswitchColorInactive 1"}},
        {"sceneChangeBehavior", QVariant::fromValue(SceneChangeBehavior::Revert), {"setSceneChangeBehavior 1"}},
        {"closeTunerOnPresetLoad", QVariant(true), {}},
        {"closeTunerOnPresetLoad", QVariant(false), {"setCloseTunerOnPresetLoad false"}},
        // No device colour for these: refused, nothing sent.
        {"defaultActiveColor", QVariant::fromValue(FootswitchColors::WhiteFull), {}},
        {"defaultInactiveColor", QVariant::fromValue(FootswitchColors::Default), {}},
        {"effectsModeLayout", QVariant::fromValue(EffectsModeLayout::Unknown), {}},
    };
    FakeSettingsServices fake;
    FootswitchUiSettings page(&fake);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " = " + c.value.toString().toStdString());
        // `setProperty` returns true once the setter has been called, even if the setter then
        // refuses the value. False points to a misspelled property or an unconvertible type, which
        // would otherwise pass unnoticed in the rows that expect no calls.
        ASSERT_TRUE(page.setProperty(c.property, c.value));
        // Taking the calls also empties the record, so a row sees only what its own write sent.
        EXPECT_EQ(fake.takeCalls(), c.expected);
    }
    // Nothing changed locally: the device's report brings the value.
    EXPECT_EQ(page.tapLed(), TapLed::On);
    EXPECT_EQ(page.defaultActiveColor(), FootswitchColors::RedFull);
}

// Invoking a `subscribe..._` member of the fake plays a device report: it runs the handler that
// the page registered for it. The page therefore has to exist before the first report is fired.
TEST(FootswitchUiSettings, ReportsTranslateAndAnnounceOnlyChanges) {
    FakeSettingsServices fake;
    FootswitchUiSettings page(&fake);
    QSignalSpy tapLed(&page, &FootswitchUiSettings::tapLedChanged);
    fake.subscribeTapLedChanged_(gs::TapLed::Momentary);
    fake.subscribeTapLedChanged_(gs::TapLed::Momentary);
    EXPECT_EQ(page.tapLed(), TapLed::Momentary);
    EXPECT_EQ(tapLed.count(), 1);

    fake.subscribePresetModeLayoutChanged_(gs::PresetFootswitchModeLayout::_3Effects3Presets);
    EXPECT_EQ(page.presetModeLayout(), PresetModeLayout::ThreeEffectsThreePresets);
    // This report follows one that the page can show, so reading Unknown afterwards is a real
    // change of value and not merely the state the page started in.
    fake.subscribePresetModeLayoutChanged_(gs::PresetFootswitchModeLayout::_8Presets);
    EXPECT_EQ(page.presetModeLayout(), PresetModeLayout::Unknown);
    fake.subscribeSongsModeLayoutChanged_(gs::SongsFootswitchModeLayoutAuto::_3Presets3EffectsUpperLeft);
    EXPECT_EQ(page.songsModeLayout(), SongsModeLayout::ThreePresetsThreeEffectsUpperLeft);
    fake.subscribeDefaultFootswitchColorActiveChanged_(gs::DefaultFootswitchColorActive::Dim);
    EXPECT_EQ(page.defaultActiveColor(), FootswitchColors::Dim);
    fake.subscribeModeLayoutChanged_(gs::ModeLayout::Effect);
    EXPECT_EQ(page.modeLayout(), ModeLayout::Effect);
    // Taking in a report must not send anything back, or a value coming from the device would
    // return to it as a write.
    EXPECT_EQ(fake.takeCalls(), Calls{});
}

TEST(FootswitchUiSettings, ADeviceValueWithoutAPageValueIsLoggedAndKeepsTheOldValue) {
    FakeSettingsServices fake;
    FootswitchUiSettings page(&fake);
    // The page starts with blue here, so green is reported first. Finding green at the end shows
    // that the old value was kept, where a reset to the initial colour would give blue.
    fake.subscribeDefaultPresetFootswitchColorChanged_(gs::DefaultFootswitchColorActive::Green);
    // The spy is attached after the valid report, so its count covers only the reports that have
    // to be ignored.
    QSignalSpy changed(&page, &FootswitchUiSettings::defaultPresetColorChanged);
    const int before = logCount(QStringLiteral("Default preset footswitch colour: the device reported 10"));
    fake.subscribeDefaultPresetFootswitchColorChanged_(static_cast<gs::DefaultFootswitchColorActive>(10));
    fake.subscribePresetModeLayoutChanged_(static_cast<gs::PresetFootswitchModeLayout>(9));
    EXPECT_EQ(page.defaultPresetColor(), FootswitchColors::GreenFull);
    EXPECT_EQ(page.presetModeLayout(), PresetModeLayout::Unknown);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(logCount(QStringLiteral("Default preset footswitch colour: the device reported 10")), before + 1);
}

TEST(SettingsPages, APageValueWithoutADeviceValueIsLoggedByItsTypeAndSendsNothing) {
    // One fake serves all four pages, so an empty call list after a write shows that none of them
    // sent anything.
    FakeSettingsServices fake;
    FootswitchUiSettings footswitches(&fake);
    InputOutputUiSettings io(&fake);
    UserPreferencesUiModel preferences(&fake);
    PresetSettingsUiModel presetSettings(&fake);
    // Two kinds of value are covered: real enumerators that have no device counterpart, such as
    // WhiteFull or Unknown, and numbers cast to an enumeration that has no entry for them. Both
    // must end in the same log message, which names the enumeration's type.
    const struct {
        QObject* page;
        const char* property;
        QVariant value;
        const char* logged;
    } cases[] = {
        {&footswitches, "defaultActiveColor", QVariant::fromValue(FootswitchColors::WhiteFull),
         "Cannot retrieve map key for a given value of type FootswitchColors::Rgb"},
        {&footswitches, "effectsModeLayout", QVariant::fromValue(EffectsModeLayout::Unknown),
         "Cannot retrieve map key for a given value of type EffectsModeLayout::Layout"},
        {&io, "sampleRate", QVariant::fromValue(static_cast<SampleRate::Value>(9)),
         "Cannot retrieve map key for a given value of type SampleRate::Value"},
        {&preferences, "looperPosition", QVariant::fromValue(static_cast<LooperPosition::Position>(9)),
         "Cannot retrieve map key for a given value of type LooperPosition::Position"},
        {&presetSettings, "inputImpedance", QVariant::fromValue(InputImpedance::Unknown),
         "Cannot retrieve map key for a given value of type InputImpedance::Value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        // The count is read anew for each row, since the footswitch write test above provokes some
        // of the same messages when it runs in the same process.
        const int before = logCount(QString::fromLatin1(c.logged));
        ASSERT_TRUE(c.page->setProperty(c.property, c.value));
        EXPECT_EQ(fake.takeCalls(), Calls{});
        EXPECT_EQ(logCount(QString::fromLatin1(c.logged)), before + 1);
    }
}

TEST(FootswitchUiSettings, TheModeLayoutIsSetLocallyAndSendsNothing) {
    FakeSettingsServices fake;
    FootswitchUiSettings page(&fake);
    // The registration comes before the spy because the spy looks up the signal's argument types
    // when it is constructed, and the layout is read back from the recorded argument further down.
    qRegisterMetaType<ModeLayout::Layout>(); // start-up registers the screens' enumerations
    QSignalSpy changed(&page, &FootswitchUiSettings::modeLayoutChanged);
    ASSERT_TRUE(page.setProperty("modeLayout", QVariant::fromValue(ModeLayout::Daw)));
    // The first write has already changed the stored layout without waiting for a report, so
    // repeating it is no change and the signal count stays at one.
    ASSERT_TRUE(page.setProperty("modeLayout", QVariant::fromValue(ModeLayout::Daw)));
    EXPECT_EQ(page.modeLayout(), ModeLayout::Daw);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<ModeLayout::Layout>(), ModeLayout::Daw);
    EXPECT_EQ(fake.takeCalls(), Calls{});
}

// ---- Tuner ----

TEST(TunerSettingsUiModel, NeverAsksToSwitchOffTheLastInput) {
    FakeSettingsServices fake;
    TunerSettingsUiModel tuner(&fake);
    // Instrument on, mic/line off at first.
    tuner.setInstrumentInputActive(false);
    // The instrument input is the only active one at this point, so the request to switch it off
    // is dropped.
    EXPECT_EQ(fake.takeCalls(), Calls{});
    tuner.setMicLineInputActive(true);
    EXPECT_EQ(fake.takeCalls(), Calls{"setTunerMicInputEnabled true"});

    // Asking for the mic/line input did not change the page; the report does. Mic/line goes from
    // off to on and is announced, while the instrument input was on already and stays silent.
    QSignalSpy mic(&tuner, &TunerSettingsUiModel::micLineInputActiveChanged);
    QSignalSpy instrument(&tuner, &TunerSettingsUiModel::instrumentInputActiveChanged);
    fake.subscribeTunerInputsChanged_(true, true);
    EXPECT_EQ(mic.count(), 1);
    EXPECT_EQ(instrument.count(), 0);
    // Each request is checked against the last report, in which both inputs are on. No report
    // arrives between the two, so both are sent.
    tuner.setInstrumentInputActive(false);
    tuner.setMicLineInputActive(false);
    // The instrument input is sent through the call named after the line input, and the mic/line
    // input through the one named after the mic.
    EXPECT_EQ(fake.takeCalls(), (Calls{"setTunerLineInputEnabled false", "setTunerMicInputEnabled false"}));
}

TEST(TunerSettingsUiModel, ReportsAndLocalValues) {
    FakeSettingsServices fake;
    TunerSettingsUiModel tuner(&fake);
    qRegisterMetaType<MusicalNote::Note>(); // start-up registers the screens' enumerations
    QSignalSpy cents(&tuner, &TunerSettingsUiModel::centsChanged);
    QSignalSpy note(&tuner, &TunerSettingsUiModel::noteChanged);
    QSignalSpy display(&tuner, &TunerSettingsUiModel::updateTunerDisplay);
    EXPECT_EQ(tuner.note(), MusicalNote::Note::Unknown);
    // Cents and note arrive in one report but are compared separately. The first report changes
    // both; the second repeats 3.5 and changes only the note, which gives one cents signal and two
    // note signals.
    fake.subscribeTunerNoteStatusUpdated_(9, 3.5f);
    fake.subscribeTunerNoteStatusUpdated_(10, 3.5f); // same cents, new note
    EXPECT_EQ(cents.count(), 1);
    EXPECT_EQ(note.count(), 2);
    EXPECT_EQ(tuner.note(), MusicalNote::Note::Bb);
    fake.subscribeUpdateTunerDisplay_(true);
    // Unlike cents and note, this report is passed on without comparing it to the previous one, so
    // two equal reports give two signals.
    fake.subscribeUpdateTunerDisplay_(true);
    EXPECT_EQ(display.count(), 2);
    // Cents can also be written locally. Writing the value already held announces nothing, and no
    // call reaches the device.
    ASSERT_TRUE(tuner.setProperty("cents", 3.5f));
    EXPECT_EQ(cents.count(), 1);
    EXPECT_EQ(fake.takeCalls(), Calls{});
}

TEST(TunerSettingsUiModel, ReferenceFrequencyIsSentUnlessTheProtocolCannotCarryIt) {
    FakeSettingsServices fake;
    TunerSettingsUiModel tuner(&fake);
    tuner.setReferenceFrequency(440); // the stored value: still sent
    tuner.setReferenceFrequency(432);
    // Zero and negative frequencies are dropped before the service is called, so just the two
    // positive values show up in the record.
    tuner.setReferenceFrequency(0);
    tuner.setReferenceFrequency(-440);
    EXPECT_EQ(fake.takeCalls(), (Calls{"setTunerReferenceFrequency 440", "setTunerReferenceFrequency 432"}));
    // 432 was sent but not stored: the page keeps showing 440 until the device reports otherwise.
    EXPECT_EQ(tuner.referenceFrequency(), 440);
}

// ---- Bluetooth ----

TEST(BluetoothSettingsUiModel, WritesAlwaysSendAndReportsAnnounceChanges) {
    FakeSettingsServices fake;
    BluetoothSettingsUiModel page(&fake);
    // None of these writes is compared with the stored state first, so each one reaches the
    // service in the order it was made.
    page.setEnabled(false);
    page.setDeviceName(QStringLiteral("Stage rig"));
    page.unpairDevices();
    page.acceptPairRequest();
    page.rejectPairRequest();
    EXPECT_EQ(fake.takeCalls(),
              (Calls{"setBluetoothEnabled false", "setBluetoothDeviceName \"Stage rig\"",
                     "requestBluetoothUnpairAllDevices", "acceptBluetoothPairRequest", "rejectBluetoothPairRequest"}));

    QSignalSpy name(&page, &BluetoothSettingsUiModel::deviceNameChanged);
    fake.subscribeBluetoothDeviceNameChanged_(QStringLiteral("Brevik Pro"));
    fake.subscribeBluetoothDeviceNameChanged_(QStringLiteral("Stage rig"));
    // The first name reported equals the page's starting name and is not announced. A count of one
    // also shows that the earlier `setDeviceName` stored nothing, because otherwise both reports
    // would have been changes.
    EXPECT_EQ(name.count(), 1);
    EXPECT_EQ(page.deviceName(), QStringLiteral("Stage rig"));
}

TEST(BluetoothSettingsUiModel, PassKeysShowAtLeastSixDigits) {
    // Six digits is a minimum and not a fixed width: 7 is padded to 000007, while the seven digits
    // of 1234567 are kept whole.
    const std::vector<std::pair<unsigned int, const char*>> cases = {
        {7, "000007"}, {1234, "001234"}, {123456, "123456"}, {1234567, "1234567"}, {0, "000000"}};
    FakeSettingsServices fake;
    BluetoothSettingsUiModel page(&fake);
    QSignalSpy pairing(&page, &BluetoothSettingsUiModel::pairingRequested);
    for (const auto& [passKey, text] : cases) {
        fake.subscribeBluetoothPairRequested_(passKey);
        // `takeLast` removes the record it returns, so a filled spy here proves that this pass key
        // raised its own signal. The check must come first, as taking from an empty list is
        // invalid.
        ASSERT_FALSE(pairing.isEmpty());
        EXPECT_EQ(pairing.takeLast().at(0).toString().toStdString(), text) << passKey;
    }
}

// ---- User preferences ----

TEST(UserPreferencesUiModel, BrightnessConvertsBothWays) {
    // The pairs fit a straight line, 0.02 + level × 0.0098, with the device value rounded to two
    // decimals. Level 1 gives 0.0298, sent as 0.03; reading 0.03 back gives about 1.02, shown as
    // 1.
    const std::vector<std::pair<int, float>> levels = {{0, 0.02f}, {1, 0.03f}, {50, 0.51f}, {100, 1.0f}};
    for (const auto& [level, normalised] : levels) {
        EXPECT_FLOAT_EQ(UserPreferencesUiModel::brightnessLevelToDevice(level), normalised) << level;
        EXPECT_EQ(UserPreferencesUiModel::brightnessLevelFromDevice(normalised), level) << level;
    }
    // The device's level is shown as sent: past the scale, and far past it without overflow.
    EXPECT_EQ(UserPreferencesUiModel::brightnessLevelFromDevice(1.5f), 151);
    // On the same line, (-0.5 - 0.02) / 0.0098 is about -53.06, which becomes -53.
    EXPECT_EQ(UserPreferencesUiModel::brightnessLevelFromDevice(-0.5f), -53);
    // 2147483520 is 2^31 - 128, the largest float that still fits a 32-bit int. Converting a
    // larger float to int is undefined in C++, so the value has to be limited before the
    // conversion.
    EXPECT_EQ(UserPreferencesUiModel::brightnessLevelFromDevice(1e30f), 2147483520);
    // The lower limit, -2^31, is exactly representable as a float. It is written as a subtraction
    // because 2147483648 does not fit an int literal.
    EXPECT_EQ(UserPreferencesUiModel::brightnessLevelFromDevice(-1e30f), -2147483647 - 1);
    FakeSettingsServices fake;
    UserPreferencesUiModel page(&fake);
    EXPECT_EQ(page.brightnessLevel(), -2); // nothing reported yet: 0.0 reads below the scale
    QSignalSpy changed(&page, &UserPreferencesUiModel::brightnessLevelChanged);
    fake.subscribeDisplayBrightnessLevelChanged_(0.51f);
    fake.subscribeDisplayBrightnessLevelChanged_(0.51f);
    EXPECT_EQ(changed.count(), 2); // announced on every report
    EXPECT_EQ(page.brightnessLevel(), 50);
    page.setBrightnessLevel(100);
    EXPECT_EQ(fake.takeCalls(), Calls{"setDisplayBrightnessLevel 1"});
}

TEST(UserPreferencesUiModel, WritesAndReports) {
    FakeSettingsServices fake;
    UserPreferencesUiModel page(&fake);
    page.setEnableSwipeToLoadPreset(true); // equal to the stored value: still sent
    // InstrumentPre and Needle are what the page already holds, so neither is sent. Looper
    // position and tuner display go out only on a change, unlike the swipe setting.
    page.setLooperPosition(LooperPosition::Position::InstrumentPre);
    page.setTunerDisplay(TunerDisplay::Display::Needle);
    page.setLooperPosition(LooperPosition::Position::MicLinePost);
    page.setTunerDisplay(TunerDisplay::Display::StrobeBlue);
    page.setTunerDisplay(static_cast<TunerDisplay::Display>(9));
    EXPECT_EQ(fake.takeCalls(), (Calls{"setSwipeToLoadPreset true", "setLooperPosition 3", "setTunerDisplay 4"}));

    fake.subscribeLooperPositionChanged_(gs::LooperPosition::MicLinePre);
    fake.subscribeLooperPositionChanged_(static_cast<gs::LooperPosition>(4)); // no such position: kept
    fake.subscribeTunerDisplayChanged_(static_cast<gs::TunerDisplay>(7));
    EXPECT_EQ(page.looperPosition(), LooperPosition::Position::MicLinePre);
    // Needle is still shown for two reasons: StrobeBlue was only sent and not stored, and the
    // reported 7 matches no display.
    EXPECT_EQ(page.tunerDisplay(), TunerDisplay::Display::Needle);
    fake.subscribeSwipeToLoadPresetChanged_(false);
    EXPECT_FALSE(page.enableSwipeToLoadPreset());

    // The null service has to be tolerated at construction, where the page would register for
    // reports, as well as in the setter.
    UserPreferencesUiModel withoutService(nullptr);
    withoutService.setRetainGlobalEQ(true); // nothing to send to, and nothing breaks
}

// ---- Inputs, outputs and MIDI ----

TEST(InputOutputUiSettings, WritesFollowTheirSendRule) {
    struct Case {
        const char* property;
        QVariant value;
        Calls expected;
    };
    // Two send rules are mixed here. The mic gain is sent even when unchanged, whereas the output
    // type and the receive channel are sent only when they differ from the stored value, so Stereo
    // sends nothing and Mono does.
    const std::vector<Case> cases = {
        {"micInputGain", 0, {"setMicInputGain 0"}}, // equal to the stored value: still sent
        {"output1", QVariant::fromValue(OutputType::Type::Stereo), {}},
        {"output1", QVariant::fromValue(OutputType::Type::Mono), {"setOutputs1 1"}},
        {"loop4level", QVariant::fromValue(IOLevel::Level::Line), {"setLoop4Level 1"}},
        {"sendMidiClock", QVariant::fromValue(MidiOptions::Value::Off), {"setMidiSendClock 0"}},
        {"sendMidiClock", QVariant::fromValue(MidiOptions::Value::Midi_Usb), {"setMidiSendClock 3"}},
        {"receiveMidiControlChange", QVariant::fromValue(MidiOptions::Value::Usb), {"setMidiReceiveControlChange 2"}},
        {"sampleRate", QVariant::fromValue(SampleRate::Value::Rate96000Hz), {"setSampleRate 3"}},
        {"expGlobalVolume",
         QVariant::fromValue(ExpGlobalVolume::Volume::ExpressionTwo),
         {"setExpressionGlobalVolume 2"}},
        {"midiReceiveChannel", 16u, {"setMidiReceiveChannel 16"}},
        {"midiReceiveChannel", 0u, {}},  // Omni, the stored value
        {"midiReceiveChannel", 17u, {}}, // no such channel: refused
        {"reampMode", false, {"setReampModeActive false"}},
    };
    FakeSettingsServices fake;
    InputOutputUiSettings page(&fake);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " = " + c.value.toString().toStdString());
        ASSERT_TRUE(page.setProperty(c.property, c.value));
        EXPECT_EQ(fake.takeCalls(), c.expected);
    }
}

TEST(InputOutputUiSettings, ReportsTranslateCheckAndAnnounce) {
    FakeSettingsServices fake;
    InputOutputUiSettings page(&fake);
    QSignalSpy gain(&page, &InputOutputUiSettings::lineInputGainChanged);
    QSignalSpy phantom(&page, &InputOutputUiSettings::plus45PhantomPowerChanged);
    fake.subscribeLineInputGainChanged_(3);
    fake.subscribeLineInputGainChanged_(3);
    fake.subscribePlus45PhantomPowerChanged_(true);
    fake.subscribePlus45PhantomPowerChanged_(true);
    // Gain reports are announced each time, phantom power only when it changes, so the same pair
    // of equal reports gives two signals for one and one for the other.
    EXPECT_EQ(gain.count(), 2);
    EXPECT_EQ(phantom.count(), 1);

    fake.subscribeSampleRateChanged_(gs::SampleRate::_192000Hz);
    fake.subscribeSampleRateChanged_(static_cast<gs::SampleRate>(6)); // no such rate: kept
    EXPECT_EQ(page.sampleRate(), SampleRate::Value::Rate192000Hz);
    fake.subscribeOutput2Changed_(gs::Outputs2::Mono);
    // The invalid value comes after a valid one, so the check below shows that Mono survived it.
    fake.subscribeOutput2Changed_(static_cast<gs::Outputs2>(2));
    EXPECT_EQ(page.output2(), OutputType::Type::Mono);
    fake.subscribeMidiReceivePCsChanged_(gs::MidiOptions::MIDI);
    EXPECT_EQ(page.receiveMidiPresetChange(), MidiOptions::Value::Midi);
}

TEST(MidiChannelsModel, NamesFollowTheDeviceAndRenamesAreChecked) {
    FakeSettingsServices fake;
    InputOutputUiSettings page(&fake);
    MidiChannelsModel& channels = *page.midiChannels();
    // The tester watches the model's signals and contents for the rest of the test and aborts on
    // an inconsistency, so it is attached before any name changes.
    QAbstractItemModelTester tester(&channels, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(channels.rowCount(), 16);
    // Rows count from 0 and channels from 1, so row 0 is channel 1 and row 15 is channel 16.
    EXPECT_EQ(channels.data(channels.index(0), MidiChannelsModel::NumberRole).toUInt(), 1u);

    gs::MidiChannelNames names;
    // Each text carries its own array index, which exposes a shift by one: channel 1 has to read
    // "name 1", not "name 0".
    for (std::size_t index = 0; index < names.size(); ++index) {
        names[index] = "name " + std::to_string(index);
    }
    QSignalSpy updated(&channels, &MidiChannelsModel::channelsUpdated);
    fake.subscribeAllMidiChannelNamesChanged_(names);
    EXPECT_EQ(channels.getChannelName(1), QStringLiteral("name 1")); // index 0 (Omni) is not a channel
    EXPECT_EQ(channels.getChannelName(16), QStringLiteral("name 16"));
    EXPECT_EQ(channels.getChannelName(0), QString());
    EXPECT_EQ(channels.getChannelName(17), QString());

    fake.subscribeMidiChannelNameChanged_(16, "Synth");
    EXPECT_EQ(channels.data(channels.index(15), MidiChannelsModel::NameRole).toString(), QStringLiteral("Synth"));
    const int before = logCount(QStringLiteral("Unable to rename channel 17"));
    fake.subscribeMidiChannelNameChanged_(17, "Nowhere");
    EXPECT_EQ(logCount(QStringLiteral("Unable to rename channel 17")), before + 1);
    // The full list and the rename of channel 16 account for the two signals; the refused rename
    // of channel 17 adds none.
    EXPECT_EQ(updated.count(), 2);

    channels.setNames(channels.names()); // the same names: nothing to announce
    EXPECT_EQ(updated.count(), 2);

    channels.renameChannel(1, QStringLiteral("Bass"));
    // Channels 0 and 17 lie just outside the valid range of 1 to 16, so only the rename to Bass
    // reaches the service.
    channels.renameChannel(0, QStringLiteral("Omni"));
    channels.renameChannel(17, QStringLiteral("Beyond"));
    EXPECT_EQ(fake.takeCalls(), Calls{"setMidiChannelName 1 \"Bass\""});
    EXPECT_EQ(channels.getChannelNumbers().size(), 16);
    EXPECT_EQ(channels.getChannelNumbers().back(), 16);
}
