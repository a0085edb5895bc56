// The global EQ and output mixer pages against a fake of their services: band levels and the
// overall gain, curve recognition, user userSlots, mixer strips with optimistic edits and the
// device's echo, meters, and the accelerated master volume knob with an injected clock.

#include "FakeSettingsServices.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "LogTestSupport.h"
#include "SettingsPages/GlobalEqUiSettings.h"
#include "SettingsPages/OutputMixerUiSettings.h"

using Calls = FakeSettingsServices::Calls;

namespace {

// The position in the list becomes the band key, so the first level belongs to band 0. A short
// list leaves the later bands out of the map instead of filling them in, which is how the
// nine-band case below gets an incomplete curve.
GlobalEqBandLevels bandLevels(std::vector<float> levels) {
    GlobalEqBandLevels map;
    for (std::size_t band = 0; band < levels.size(); ++band) {
        map[static_cast<vlx::BVSGlobalEQBands>(band)] = levels[band];
    }
    return map;
}

} // namespace

// ---- Global EQ ----

TEST(GlobalEqUiSettings, BandEditsBecomeBandOrGainRequests) {
    FakeSettingsServices fake;
    GlobalEqUiSettings page(&fake);
    GlobalEqBandsList& bands = *page.bands();
    // The tester watches the list for the whole test and aborts on a model signal or index that
    // breaks Qt's model rules, so the edits below check the notifications as well as the values.
    QAbstractItemModelTester tester(&bands, QAbstractItemModelTester::FailureReportingMode::Fatal);

    bands.setBandLevel(QStringLiteral("VOL"), 1.5f); // clamped
    // "1k" is looked up by name and leaves as band 5, while "VOL" is no band of the equaliser and
    // leaves as the overall gain request.
    bands.setBandLevel(QStringLiteral("1k"), 0.25f);
    const QString refused = QStringLiteral("Cannot retrieve map key for a given value of type QString");
    // The log may already hold this message, so the test compares the count before and after the
    // call instead of expecting a fixed number.
    const int refusals = logFileText().count(refused);
    // The lookup is case-sensitive: "1K" does not find "1k", one line goes to the log and no
    // request follows.
    bands.setBandLevel(QStringLiteral("1K"), 0.25f); // no such band: refused
    EXPECT_EQ(logFileText().count(refused), refusals + 1);
    EXPECT_EQ(fake.takeCalls(), (Calls{"setGlobalEqOverallGain 1", "setGlobalEqBandLevel 5 0.25"}));
    // No device report has been delivered, yet the overall level reads 1, the clamped value and
    // not the 1.5 passed in.
    EXPECT_FLOAT_EQ(bands.level(GlobalEqBandsList::Volume), 1.0f);

    // The list's own edit waits for the device's report.
    EXPECT_TRUE(bands.setData(bands.index(3), 0.7f, GlobalEqBandsList::LevelRole));
    EXPECT_EQ(fake.takeCalls(), Calls{"setGlobalEqBandLevel 3 0.7"});
    // The request for 0.7 has gone out, but the row still shows 0.5 because no report has come
    // back.
    EXPECT_FLOAT_EQ(bands.data(bands.index(3), GlobalEqBandsList::LevelRole).toFloat(), 0.5f);
    // The comparison is with the stored 0.5, not with the 0.7 just requested. The difference is
    // about 0.000001, below the threshold, so the edit is refused and sends nothing.
    EXPECT_FALSE(bands.setData(bands.index(3), 0.500001f, GlobalEqBandsList::LevelRole)); // within 1e-5
    EXPECT_FALSE(bands.setData(bands.index(3), 0.2f, GlobalEqBandsList::NameRole));
    EXPECT_EQ(fake.takeCalls(), Calls{});
}

TEST(GlobalEqUiSettings, DisplayInfoStoresLevelsAndRecognisesTheCurve) {
    struct Case {
        const char* name;
        std::vector<float> levels;
        GlobalEqUiSettings::EqPresetType expected;
    };
    // Each level may miss its curve by 0.004 but not by 0.005: a last band of 0.004 still counts
    // as the 0 of the high cut, while 0.005 turns the same levels into a custom curve. A map
    // without all ten bands is custom even when each level in it is flat.
    const std::vector<Case> cases = {
        {"flat within 0.004",
         {0.504f, 0.496f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
         GlobalEqUiSettings::EqPresetType::EqFlat},
        {"high cut",
         {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.25f, 0.004f},
         GlobalEqUiSettings::EqPresetType::EqHighCut},
        {"high cut just outside",
         {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.25f, 0.005f},
         GlobalEqUiSettings::EqPresetType::EqCustom},
        {"low cut",
         {0.0f, 0.25f, 0.375f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
         GlobalEqUiSettings::EqPresetType::EqLowCut},
        {"nine bands",
         {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
         GlobalEqUiSettings::EqPresetType::EqCustom},
    };
    for (const Case& c : cases) {
        // Recognition is a static function of the levels alone, so these cases need neither a page
        // nor a service.
        EXPECT_EQ(GlobalEqUiSettings::recogniseCurve(bandLevels(c.levels)), c.expected) << c.name;
    }

    FakeSettingsServices fake;
    GlobalEqUiSettings page(&fake);
    int typeChanges = 0;
    QObject::connect(&page, &GlobalEqUiSettings::presetTypeChanged, [&typeChanges] { ++typeChanges; });
    // Activating the slot sends a request of its own. The next line discards it, so that the final
    // check sees just what the device's report causes.
    page.userSlots()->setUser2(true);
    fake.takeCalls();
    // The report carries the ten band levels and, separately, the overall gain. Case 3 is the low
    // cut, so one report must update the levels, the gain, the curve type and the user slot.
    fake.subscribeGlobalEqDisplayInfoChanged_(bandLevels(cases[3].levels), 0.8f);
    EXPECT_EQ(page.presetType(), GlobalEqUiSettings::EqPresetType::EqLowCut);
    EXPECT_EQ(typeChanges, 1);
    EXPECT_FLOAT_EQ(page.bands()->level(1), 0.25f);
    EXPECT_FLOAT_EQ(page.bands()->level(GlobalEqBandsList::Volume), 0.8f);
    EXPECT_FALSE(page.userSlots()->user2()); // a new curve ends the user slot
    // A report must not be answered with requests, or the page and the device could keep sending
    // each other the same levels.
    EXPECT_EQ(fake.takeCalls(), Calls{});
}

TEST(GlobalEqUiSettings, ChoosingACurveSendsItsTenLevels) {
    FakeSettingsServices fake;
    GlobalEqUiSettings page(&fake);
    page.setPresetType(GlobalEqUiSettings::EqPresetType::EqLowCut);
    const Calls calls = fake.takeCalls();
    // The size is asserted before indexing. Ten calls also show that a curve leaves the overall
    // gain alone, since that would be an eleventh request.
    ASSERT_EQ(calls.size(), 10u);
    EXPECT_EQ(calls[0], "setGlobalEqBandLevel 0 0");
    EXPECT_EQ(calls[1], "setGlobalEqBandLevel 1 0.25");
    EXPECT_EQ(calls[2], "setGlobalEqBandLevel 2 0.375");
    EXPECT_EQ(calls[9], "setGlobalEqBandLevel 9 0.5");
    // The type still reads custom after the choice, because it follows the levels the device
    // reports and none has come yet.
    EXPECT_EQ(page.presetType(), GlobalEqUiSettings::EqPresetType::EqCustom);
    // Custom stands for no fixed set of levels, so choosing it has nothing to send.
    page.setPresetType(GlobalEqUiSettings::EqPresetType::EqCustom);
    EXPECT_EQ(fake.takeCalls(), Calls{});
}

TEST(GlobalEqUiSettings, UserSlotsKeepAtMostOneActive) {
    FakeSettingsServices fake;
    GlobalEqUiSettings page(&fake);
    GlobalEqUserSlots& userSlots = *page.userSlots();
    QSignalSpy user1(&userSlots, &GlobalEqUserSlots::user1StateChanged);
    QSignalSpy user2(&userSlots, &GlobalEqUserSlots::user2StateChanged);
    userSlots.setUser1(true);
    userSlots.setUser2(true);
    // The slot is already active, so the repeated call adds neither a request nor a signal.
    userSlots.setUser2(true);
    EXPECT_EQ(fake.takeCalls(), (Calls{"setGlobalUserEq 0", "setGlobalUserEq 1"}));
    EXPECT_FALSE(userSlots.user1());
    // The first slot changed twice, on by its own call and off when the second slot took over. The
    // second slot changed once.
    EXPECT_EQ(user1.count(), 2);
    EXPECT_EQ(user2.count(), 1);
    // Switching a slot off is a local change: the device gets no request for it.
    userSlots.setUser2(false);
    EXPECT_EQ(fake.takeCalls(), Calls{});

    // Slots are numbered from 0 in the service and from 1 in the property names, so slot 3 is
    // user4.
    fake.subscribeUserEqStateChanged_(vlx::UserEq{3});
    fake.subscribeUserEqStateChanged_(vlx::UserEq{7}); // no such slot: ignored
    EXPECT_TRUE(userSlots.user4());
    userSlots.saveToSlot(2);
    // Valid slots are 0 to 3. Saving to 4 is dropped, as is naming slot -1 below, so just one save
    // and one rename reach the service.
    userSlots.saveToSlot(4);
    page.setUserEqName(0, QStringLiteral("Club"));
    page.setUserEqName(-1, QStringLiteral("None"));
    EXPECT_EQ(fake.takeCalls(), (Calls{"saveGlobalUserEq 2", "setUserEqName 0 \"Club\""}));

    QSignalSpy names(&page, &GlobalEqUiSettings::userEqNamesChanged);
    EXPECT_EQ(page.userEq3Name(), QStringLiteral("USER 3"));
    fake.subscribeUserEqNamesChagned_("A", "B", "C", "D");
    fake.subscribeUserEqNamesChagned_("A", "B", "C", "D");
    // Each report of names raises the signal, even the second one, which repeats the same four
    // names.
    EXPECT_EQ(names.count(), 2);
    EXPECT_EQ(page.userEq4Name(), QStringLiteral("D"));
}

TEST(GlobalEqUiSettings, OutputsSubsetsAndFootswitches) {
    FakeSettingsServices fake;
    GlobalEqUiSettings page(&fake);
    page.setOutput1(true);
    // Setting the state the output already has sends nothing, so the two calls give one request.
    page.setOutput1(true);
    EXPECT_EQ(fake.takeCalls(), Calls{"setChannelGlobalEqState 0 true"});
    // A report sets the flag without sending a request back, unlike the setter above.
    fake.subscribeEqChannelStateChanged_(vlx::MixerOutputID{2}, true);
    EXPECT_TRUE(page.output2());
    EXPECT_EQ(fake.takeCalls(), Calls{});

    GlobalEqBandsList& bands = *page.bands();
    // Both ends of the range are included: 0 to 10 gives eleven entries, the ten bands and the
    // overall gain as the last one. A reversed range, or one that ends past row 10, gives an empty
    // list and is not cut to fit.
    const QVariantList all = bands.getSubset(0, 10);
    ASSERT_EQ(all.size(), 11);
    EXPECT_EQ(all.back().toMap().value(QStringLiteral("band")).toString(), QStringLiteral("VOL"));
    EXPECT_TRUE(bands.getSubset(3, 2).isEmpty());
    EXPECT_TRUE(bands.getSubset(0, 11).isEmpty());
    // Footswitch numbers do not rise with the index throughout: index 3 gives footswitch 6, while
    // the higher index 6 gives footswitch 1.
    EXPECT_EQ(bands.getFtswForIndex(3), AbstractFrontPanelItem::Identifier::Footswitch6);
    EXPECT_EQ(bands.getFtswForIndex(6), AbstractFrontPanelItem::Identifier::Footswitch1);

    // The page cannot work without its services, so a null pointer is refused in the constructor
    // instead of failing at the first request.
    EXPECT_THROW(GlobalEqUiSettings(nullptr), std::invalid_argument);
}

// ---- Output mixer ----

namespace {

// With the default argument the state lists no sources at all, which the mixer page treats
// differently from a state that names one.
OutputChannelState channelState(float fader, std::map<vlx::StereoOutputChannelSource, bool> sources = {}) {
    OutputChannelState state;
    state.faderLevel = fader;
    state.sourceActive = std::move(sources);
    return state;
}

// Reads a cell through the model's data() by role, the way a view does, so the tests check what
// the user interface would get.
QVariant role(OutputList& list, int row, OutputList::Roles r) {
    return list.data(list.index(row), r);
}

} // namespace

TEST(OutputMixerUiSettings, StripsAppearInReportOrderWithTheHeadphonesFirst) {
    FakeSettingsServices fake;
    OutputMixerUiSettings page(&fake);
    OutputList& list = *page.model();
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    page.onChannelStateChanged(vlx::MixerOutputID{0}, channelState(0.1f));
    page.onChannelStateChanged(vlx::MixerOutputID{1}, channelState(0.2f, {{vlx::StereoOutputChannelSource{2}, true}}));
    // The headphones are reported third and still take row 0. The other strips keep the order of
    // their first reports, and the unknown channel 9 below adds no row.
    page.onChannelStateChanged(vlx::MixerOutputID{2}, channelState(0.3f));
    page.onChannelStateChanged(vlx::MixerOutputID{4}, channelState(0.4f));
    page.onChannelStateChanged(vlx::MixerOutputID{9}, channelState(0.5f)); // no such channel
    ASSERT_EQ(list.rowCount(), 4);
    const std::vector<QString> names = {QStringLiteral("headphones"), QStringLiteral("output_1"),
                                        QStringLiteral("output_2"), QStringLiteral("usb_3")};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(role(list, row, OutputList::NameRole).toString(), names[static_cast<std::size_t>(row)]) << row;
    }
    // No sources: not processed; only the aux source: aux set, Bluetooth not.
    EXPECT_FALSE(role(list, 1, OutputList::ProcessedRole).toBool());
    EXPECT_TRUE(role(list, 1, OutputList::PreActiveRole).toBool());
    EXPECT_TRUE(role(list, 2, OutputList::AuxRole).toBool());
    EXPECT_FALSE(role(list, 2, OutputList::BluetoothRole).toBool());
    // The number of meters depends on the channel: the USB strip has one, the headphones have a
    // left and a right one.
    EXPECT_EQ(role(list, 3, OutputList::MetersRole).value<std::vector<OutputChannelMeter*>>().size(), 1u);
    EXPECT_EQ(role(list, 0, OutputList::MetersRole).value<std::vector<OutputChannelMeter*>>().size(), 2u);

    // The spy is created after the strips exist, so it counts just the second headphones report,
    // which must update row 0 in place and not insert another row.
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    page.onChannelStateChanged(vlx::MixerOutputID{2}, channelState(0.9f));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 0);
    // The roles are written as plain numbers, so a change that shifts the values of the role enum
    // makes this line fail although the model still works.
    EXPECT_EQ(changed.at(0).at(2).value<QVector<int>>(), (QVector<int>{259, 260, 261, 262, 263, 264, 266}));
    // The level is stored as a float and read as a double. The literal 0.9 as a double is a
    // different value from 0.9f, so the expected value takes the same conversion.
    EXPECT_DOUBLE_EQ(role(list, 0, OutputList::FaderLevelRole).toDouble(), static_cast<double>(0.9f));
}

TEST(OutputMixerUiSettings, EditsShowAtOnceAndLeaveAsRequestsUntilTheEcho) {
    FakeSettingsServices fake;
    OutputMixerUiSettings page(&fake);
    OutputList& list = *page.model();
    page.onChannelStateChanged(vlx::MixerOutputID{0}, channelState(0.1f));
    QSignalSpy source(&page, &OutputMixerUiSettings::channelSrcStateChanged);
    QSignalSpy fader(&page, &OutputMixerUiSettings::channelFaderLevelChanged);
    QSignalSpy mute(&page, &OutputMixerUiSettings::channelMuteStateChanged);

    EXPECT_TRUE(list.setData(list.index(0), true, OutputList::BluetoothRole));
    // The strip shows the edit before any report, unlike the equaliser list, which keeps the old
    // level until the device answers.
    EXPECT_TRUE(role(list, 0, OutputList::BluetoothRole).toBool());
    ASSERT_EQ(source.count(), 1);
    // The second signal argument names the source, and the Bluetooth role stands for source 3.
    EXPECT_EQ(source.at(0).at(1).value<vlx::StereoOutputChannelSource>(), vlx::StereoOutputChannelSource{3});
    EXPECT_TRUE(list.setData(list.index(0), 0.1f, OutputList::FaderLevelRole)); // unchanged: still sent
    EXPECT_EQ(fader.count(), 1);
    EXPECT_TRUE(list.setData(list.index(0), true, OutputList::MuteRole));
    EXPECT_EQ(mute.count(), 1);
    EXPECT_FALSE(list.setData(list.index(0), QStringLiteral("x"), OutputList::NameRole));
    // Only one strip exists, so index 5 is invalid and the edit must be refused without touching a
    // strip.
    EXPECT_FALSE(list.setData(list.index(5), true, OutputList::MuteRole));

    // The device's state is the truth again.
    page.onChannelStateChanged(vlx::MixerOutputID{0}, channelState(0.1f));
    // The report names no sources and sets no mute, so it overrides both earlier edits. An edit
    // the device did not take over thus disappears with its next report.
    EXPECT_FALSE(role(list, 0, OutputList::BluetoothRole).toBool());
    EXPECT_FALSE(role(list, 0, OutputList::MuteRole).toBool());
}

TEST(OutputMixerUiSettings, MetersComputeRmsFromAdvancingBlocks) {
    FakeSettingsServices fake;
    OutputMixerUiSettings page(&fake);
    page.onChannelStateChanged(vlx::MixerOutputID{0}, channelState(0.1f));
    page.onChannelStateChanged(vlx::MixerOutputID{5}, channelState(0.1f));
    OutputList& list = *page.model();
    // The first meter is the left side, the second the right. The test keeps these pointers
    // through all later updates, so it relies on the page changing the meters in place and not
    // replacing them.
    const auto meters = role(list, 0, OutputList::MetersRole).value<std::vector<OutputChannelMeter*>>();
    ASSERT_EQ(meters.size(), 2u);

    OutputChannelData data;
    data.numBlockTimestamp = 10;       // 320 samples since 0
    // A block is 32 samples, so 10 blocks are 320. The mean square is 3.2 / 320 = 0.01, its root
    // is 0.1, and 20 x log10(0.1) = -20 dB.
    data.sumSquaresL = 320.0f * 0.01f; // RMS 0.1: -20 dB
    data.sumSquaresR = 0.0f;           // silence: minus infinity
    data.clipStatusL = true;
    page.onChannelDataChanged(vlx::MixerOutputID{0}, data);
    EXPECT_NEAR(meters[0]->value(), -20.0f, 1e-4f);
    EXPECT_TRUE(meters[0]->clip());
    EXPECT_TRUE(std::isinf(meters[1]->value()));

    // With the same timestamp there are no new samples to divide the sum by, so the block is
    // skipped. The sum of 1000 would move the level visibly if it were used.
    OutputChannelData stale = data; // the counter did not advance
    stale.sumSquaresL = 1000.0f;
    page.onChannelDataChanged(vlx::MixerOutputID{0}, stale);
    EXPECT_NEAR(meters[0]->value(), -20.0f, 1e-4f);

    // After a reconnect the restarted counter is accepted.
    page.onDeviceConnectedChanged(true);
    OutputChannelData restarted;
    restarted.numBlockTimestamp = 1;
    restarted.sumSquaresL = 1.0f; // below the last sum (the device's sum restarted): the level stays
    // One block is 32 samples, so the right side has a mean square of 32 / 32 = 1, which is 0 dB.
    // The left sum of 1 is below the 3.2 kept from before the reconnect, and a negative difference
    // has no root.
    restarted.sumSquaresR = 32.0f;
    page.onChannelDataChanged(vlx::MixerOutputID{0}, restarted);
    EXPECT_NEAR(meters[0]->value(), -20.0f, 1e-4f);
    EXPECT_NEAR(meters[1]->value(), 0.0f, 1e-4f);
    // The clip flag goes off although the left level did not move.
    EXPECT_FALSE(meters[0]->clip());
}

TEST(OutputMixerUiSettings, MasterVolumeKnobAcceleratesWithQuickTurns) {
    FakeSettingsServices fake;
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    // The page reads the time through a reference to the local variable, so moving it forward
    // replaces real waiting. The variable is declared before the page and so outlives it.
    OutputMixerUiSettings page(&fake, [&now] { return now; });
    fake.subscribeMasterVolumeLevelChanged_(0.5f);

    now += std::chrono::seconds(1);
    // After a pause the turn counts as it is: 0.5 + 3/100 = 0.53. The next turn comes 50 ms later
    // and gains one step: 0.5 + 4/100 = 0.54. Both start from 0.5 because the device has reported
    // nothing newer.
    page.setMasterVolumeLevelWithAcceleration(3.0f);
    now += std::chrono::milliseconds(50);
    page.setMasterVolumeLevelWithAcceleration(3.0f);
    EXPECT_EQ(fake.takeCalls(), (Calls{"setMasterVolume 0.53", "setMasterVolume 0.54"}));
    EXPECT_FLOAT_EQ(page.masterVolumeLevel(), 0.5f); // follows the device only

    // Twelve quick turns are more than the acceleration needs to reach its limit, so the last
    // request shows the capped step.
    for (int turn = 0; turn < 12; ++turn) {
        now += std::chrono::milliseconds(50);
        page.setMasterVolumeLevelWithAcceleration(-3.0f);
    }
    EXPECT_EQ(fake.takeCalls().back(), "setMasterVolume 0.42"); // saturated at step 5: 0.5 - 8/100

    fake.subscribeMasterVolumeLevelChanged_(0.99f);
    now += std::chrono::seconds(1);
    // The pause has reset the acceleration, so the turn asks for 0.99 + 0.05 = 1.04, which is
    // limited to 1. The stored level stays 0.99, which is why setting 0.99 afterwards sends
    // nothing.
    page.setMasterVolumeLevelWithAcceleration(5.0f);
    page.setMasterVolumeLevel(0.99f); // the stored level: nothing
    EXPECT_EQ(fake.takeCalls(), Calls{"setMasterVolume 1"});
    EXPECT_EQ(page.getFtswForIndex(5), AbstractFrontPanelItem::Identifier::Footswitch8);
    EXPECT_EQ(page.getFtswForIndex(6), AbstractFrontPanelItem::Identifier::Footswitch1);
}

TEST(OutputMixerUiSettings, NoLevelThatIsNoNumberGoesToTheDevice) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    FakeSettingsServices fake;
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    OutputMixerUiSettings page(&fake, [&now] { return now; });
    // Both pages share one fake, so a single check of its calls covers the mixer and the
    // equaliser.
    GlobalEqUiSettings eq(&fake);

    fake.subscribeMasterVolumeLevelChanged_(nan); // a report the device should never send
    // A NaN passes through additions, and comparisons with it are false, so limiting to a range
    // does not reliably remove it. It needs a check of its own.
    page.setMasterVolumeLevelWithAcceleration(1.0f);
    fake.subscribeMasterVolumeLevelChanged_(0.5f);
    page.setMasterVolumeLevelWithAcceleration(nan);
    page.setMasterVolumeLevel(nan);
    // Infinity is refused and not limited to the nearest end, unlike the finite 1.5 that the
    // equaliser turns into 1.
    page.setMasterVolumeLevel(-inf);
    eq.bands()->setBandLevel(QStringLiteral("1k"), nan);
    eq.bands()->setBandLevel(QStringLiteral("VOL"), inf);
    EXPECT_EQ(fake.takeCalls(), Calls{});
    EXPECT_FLOAT_EQ(eq.bands()->level(5), 0.5f) << "the shown level stays";

    // The refused values leave nothing behind that blocks a later valid level.
    page.setMasterVolumeLevel(0.75f);
    EXPECT_EQ(fake.takeCalls(), Calls{"setMasterVolume 0.75"});
}
