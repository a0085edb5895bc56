// The parameter objects of a block's panel against a fake translation: knob quantisation,
// slider clamping, meter images, accelerated moves with an injected clock, lists, switches, the
// bypass, the cabinet choice and the speaker-impedance choice.

#include "ParameterTestSupport.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "Assets/AssetsProvider.h"
#include "LogTestSupport.h"
#include "Parameters/CabinetParameter.h"
#include "Parameters/ContinuousParameters.h"
#include "dsp4-core/CddAcdTranslator/CabinetLists.h"

namespace {

// The translator points at the fake translation, so the translation is declared first and exists
// before it. Parameters get pointers to the node, the assets and the translator, so a test
// declares its fixture before its parameters, which are then destroyed first.
struct ParameterFixture {
    ParametersNode node{NodeId("ACD_Chorus", "G2"), "ACD_Chorus"};
    FakeTranslation translation;
    Translator translator{&translation};
    AssetsProvider assets;

    ParameterContext context(const std::string& id) { return ParameterContext{&node, &assets, nullptr, id, false}; }

    // The range is registered under the knob's own id before the knob is built. An id without one
    // falls back to 0 to 1 in the fake, and the translated texts would then be off the knob's
    // scale. The start is given normalised: 0.4 on a range of 0 to 10 starts the knob at 4.
    std::unique_ptr<KnobParameter> knob(float min, float max, float step, float normalized = 0.0f,
                                        const std::string& id = "gain") {
        translation.ranges[id] = {min, max};
        return std::make_unique<KnobParameter>(context(id), knobDescription(min, max, step, normalized), nullptr,
                                               &translator, true);
    }
};

// Gives a number instead of a yes or no, so that a test can require a log message exactly once.
int occurrences(const QString& text, const QString& needle) {
    return text.count(needle);
}

// The value taken from the spy is a local variant, so the knob data is copied into a static to
// give the reference something to refer to. The next call overwrites it: finish with one result
// before asking for another. Data of another type comes back as a default knob, not as an
// exception. The spy must hold more than `at` signals, so check its count first.
const vlx::KnobDisplayData& requestedKnob(const QSignalSpy& spy, int at) {
    static vlx::KnobDisplayData none;
    const auto data = spy.at(at).at(0).value<vlx::DisplayDataVariant>();
    const auto* knob = std::get_if<vlx::KnobDisplayData>(&data);
    none = knob != nullptr ? *knob : vlx::KnobDisplayData{};
    return none;
}

} // namespace

// Written values go down to the grid point at or below them, counted from the minimum, with a
// tolerance of about 0.0001 for values just under a point. Each accepted write gives one request,
// one position signal and one value signal; a dropped write gives none of them.
TEST(KnobParameter, WritesSnapToTheStepGridAndRequestTheNormalisedValue) {
    struct Case {
        const char* name;
        float min, max, step, startNormalized, write;
        bool requests;
        float expected;
    };
    // The float quotient 1.3 / 0.1 falls just under 13, so plain rounding down would give 1.2. On
    // the grid from -12, the write of -11.7 is 0.6 of a step above the minimum and falls back to
    // it. In the last row the knob stands at 10 and 12 is written: a test for "no change" made
    // after clamping would compare 10 with 10 and lose the expected request.
    const Case cases[] = {
        {"1.3 on a 0.1 grid lands on index 13", 0, 10, 0.1f, 0, 1.3f, true, 1.3f},
        {"4.9 on a whole grid rounds down", 0, 10, 1, 0, 4.9f, true, 4},
        {"within 0.0001 of a step below a point", 0, 10, 1, 0, 4.99995f, true, 5},
        {"the grid starts at the minimum", -12, 12, 0.5f, 1, -11.7f, true, -12},
        {"1.26 on a 0.5 grid", 0, 10, 0.5f, 0, 1.26f, true, 1},
        {"a change below 0.0001 does nothing", 0, 10, 1, 0.4f, 4.00005f, false, 4},
        {"beyond the end while at the end re-requests it", 0, 10, 1, 1, 12, true, 10},
    };
    for (const Case& c : cases) {
        ParameterFixture f;
        auto knob = f.knob(c.min, c.max, c.step, c.startNormalized);
        // The spies are attached after construction, so they count only what the write causes.
        QSignalSpy requests(knob.get(), &AbstractParameter::updateRequested);
        QSignalSpy positions(knob.get(), &ContinuousParameter::positionChanged);
        QSignalSpy values(knob.get(), &AbstractRegularParameter::valueChanged);
        knob->setPosition(c.write);
        EXPECT_FLOAT_EQ(knob->position(), c.expected) << c.name;
        // Must stop the test on a mismatch, because the first request is read below and reading it
        // from an empty spy is invalid.
        ASSERT_EQ(requests.count(), c.requests ? 1 : 0) << c.name;
        EXPECT_EQ(positions.count(), requests.count()) << c.name;
        EXPECT_EQ(values.count(), requests.count()) << c.name;
        if (c.requests) {
            const vlx::KnobDisplayData& sent = requestedKnob(requests, 0);
            // The request carries the snapped value on the 0 to 1 scale, not the raw write: 4.9 on
            // a whole grid becomes 4, sent as 0.4.
            EXPECT_NEAR(sent.position, (c.expected - c.min) / (c.max - c.min), 1e-5) << c.name;
            EXPECT_TRUE(sent.displayValue.name32.empty() && sent.units.empty()) << c.name;
            // The knob shows its new text at once, although the request went out without one. With
            // the fake, 0.4 on 0 to 10 reads "4".
            EXPECT_EQ(knob->value(), QString::number(c.expected)) << c.name;
        }
    }
}

// A step of zero cannot be divided by, so the knob has to leave the grid out: it reports no steps
// and keeps a written value as it is.
TEST(KnobParameter, AStepOfZeroMeansNoGridAndIsLogged) {
    ParameterFixture f;
    auto knob = f.knob(0, 10, 0, 0, "zerostep");
    // The message is there before any write, so building the knob is what logs it. No other test
    // here uses this id, which lets the count be exact.
    EXPECT_EQ(occurrences(logFileText(), "\"zerostep\" has step 0"), 1);
    EXPECT_EQ(knob->stepCount(), 0.0f);
    knob->setPosition(3.3f);
    EXPECT_FLOAT_EQ(knob->position(), 3.3f);
    // Only a usable number is required here; where the knob ends up is left open.
    knob->setPositionWithAcceleration(5);
    EXPECT_FALSE(std::isnan(knob->position()));
}

TEST(KnobParameter, DeviceUpdatesMoveTheKnobUnlessLocalOrWithinTolerance) {
    ParameterFixture f;
    auto knob = f.knob(0, 10, 1, 0.5f);
    QSignalSpy positions(knob.get(), &ContinuousParameter::positionChanged);
    QSignalSpy values(knob.get(), &AbstractRegularParameter::valueChanged);

    // Normalised 0.8 on this range is position 8. The same data is sent twice below, first as a
    // local echo and then as a device update, so only the flag differs.
    const vlx::DisplayDataVariant echo = vlx::KnobDisplayData{DisplayNames{"8 dB", ""}, 0.8f, ""};
    knob->updateFromDisplayData(echo, true);
    EXPECT_FLOAT_EQ(knob->position(), 5);
    EXPECT_EQ(knob->currentDisplayData().index(), 0u);

    // About 5.000001 against the current 5 is within the tolerance. The whole update is then
    // passed over, its text included, so the value still reads "start" from the description.
    knob->updateFromDisplayData(vlx::KnobDisplayData{DisplayNames{"other text", ""}, 0.5000001f, ""}, false);
    EXPECT_EQ(positions.count(), 0);
    EXPECT_EQ(knob->value(), QStringLiteral("start"));

    knob->updateFromDisplayData(echo, false);
    EXPECT_FLOAT_EQ(knob->position(), 8);
    EXPECT_EQ(knob->value(), QStringLiteral("8 dB"));
    EXPECT_EQ(positions.count(), 1);
    EXPECT_EQ(values.count(), 1);

    // Data of the wrong type is stored all the same, which the index of 1 shows, but the knob
    // keeps the 8 of the update before and the mismatch is logged.
    const vlx::DisplayDataVariant wrong = vlx::MultiDisplayData{DisplayNames{"x", "x"}, 2};
    knob->updateFromDisplayData(wrong, false);
    EXPECT_EQ(knob->currentDisplayData().index(), 1u);
    EXPECT_FLOAT_EQ(knob->position(), 8);
    EXPECT_TRUE(logFileText().contains("Knob: The received update doesn't match the parameter type: "
                                       "vlx::DisplayDataVariant index is 1 but 0 is expected"));
}

TEST(SliderParameter, ClampsWithoutAGridAndIgnoresRepeats) {
    ParameterFixture f;
    f.translation.ranges["level"] = {0, 10};
    vlx::SliderControlData description;
    // The description has a step of 1, yet 2.25 below has to stay 2.25: a slider does not use the
    // step for its position.
    description.displayRange = DisplayRange{0, 10, 1};
    description.displayData = vlx::SliderDisplayData{DisplayNames{"0", "0"}, 0.0f, ""};
    SliderParameter slider(f.context("level"), description, nullptr, &f.translator, false);
    QSignalSpy requests(&slider, &AbstractParameter::updateRequested);

    slider.setPosition(2.25f);
    EXPECT_FLOAT_EQ(slider.position(), 2.25f);
    slider.setPosition(15);
    EXPECT_FLOAT_EQ(slider.position(), 10);
    // The slider already stands at 10, the clamped 15, so nothing is requested. This differs from
    // the knob, which asks again when it is written beyond its end.
    slider.setPosition(15);
    ASSERT_EQ(requests.count(), 2);
    // The index is the place of the slider's data in the variant. Reordering the variant's types
    // changes this number and the ones in the log texts.
    EXPECT_EQ(requests.at(1).at(0).value<vlx::DisplayDataVariant>().index(), 5u);

    slider.updateFromDisplayData(vlx::KnobDisplayData{}, false);
    EXPECT_TRUE(logFileText().contains("Slider: The received update doesn't match the parameter type: "
                                       "vlx::DisplayDataVariant index is 0 but 5 is expected"));
}

// The scale is not a straight line. Over -20 to 3 a line would put -8.5 at 50 percent and 0 at 87,
// where the table gives 23 and 72. Levels outside the ends stay at 0 or 100, and NaN needs its own
// answer because converting it to an integer is undefined.
TEST(MeterParameter, ImagePercentFollowsTheBreakpointTable) {
    const std::pair<float, int> cases[] = {{-8.5f, 23}, {-20, 0}, {-35, 0}, {3, 100}, {9, 100},
                                           {0.5f, 77},  {0, 72},  {-1, 62}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& [level, percent] : cases) {
        EXPECT_EQ(MeterParameter::imagePercent(level), percent) << level;
    }
}

TEST(MeterParameter, FollowsTheDeviceOnlyAndRefusesWrites) {
    ParameterFixture f;
    vlx::MeterControlData description;
    description.displayRange = DisplayRange{-20, 3, 0.1f};
    // A meter reads its level from the text, not from the numeric position beside it. Text that is
    // not a number counts as 0, which the table shows as image 72.
    description.displayData = vlx::MeterDisplayData{DisplayNames{"not a number", ""}, 0, "dB"};
    MeterParameter meter(f.context("meter"), description, nullptr, &f.translator, true);
    EXPECT_EQ(meter.position(), 0.0f);
    EXPECT_EQ(meter.control(), QUrl(f.assets.positionImage("ACD_Chorus", "meter", 72)));

    QSignalSpy positions(&meter, &ContinuousParameter::positionChanged);
    meter.setPosition(2);
    meter.setPositionWithAcceleration(2);
    EXPECT_EQ(positions.count(), 0);
    const QString log = logFileText();
    EXPECT_TRUE(log.contains("MeterParameter::setPosition should not be called."));
    EXPECT_TRUE(log.contains("MeterParameter::setPositionWithAcceleration should not be called."));

    // The text "-8.5" decides although the numeric field is 0. The local flag is set, but unlike a
    // knob the meter still follows, since it has no written value of its own to protect.
    meter.updateFromDisplayData(vlx::MeterDisplayData{DisplayNames{"-8.5", ""}, 0, "dB"}, true);
    EXPECT_FLOAT_EQ(meter.position(), -8.5f);
    EXPECT_EQ(meter.control(), QUrl(f.assets.positionImage("ACD_Chorus", "meter", 23)));
}

// The time between detents sets the factor, so the test supplies the clock and nothing depends on
// how fast it runs. With a minimum of 0 and a step of 1, a case's maximum is also its number of
// steps.
TEST(ContinuousParameter, AcceleratedMovesScaleWithTheSpeedOfTheDetents) {
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        float max;
        std::chrono::microseconds gap;
        float steps;
        float expectedMove;
    };
    // From 500, a factor of 7.37 moves 7 whole steps either way. Backwards that is not plain
    // snapping: 492.63 rounded down would be 492, a move of -8. A gap of zero gives no finite
    // speed, so it takes the maximum factor of 10. With 100 steps, three detents stay three even
    // without any gap.
    const Case cases[] = {
        {"1000 steps, one detent after 2 ms: factor 7.37", 1000, 2000us, 1, 7},
        {"1000 steps, one detent after 20 ms: factor 1", 1000, 20000us, 1, 1},
        {"1000 steps, backwards fast", 1000, 2000us, -1, -7},
        {"1000 steps, no time between: the maximum factor", 1000, 0us, 1, 10},
        {"100 steps never accelerate", 100, 0us, 3, 3},
    };
    for (const Case& c : cases) {
        ParameterFixture f;
        // The knob starts in the middle, so clamping at an end cannot cut a move short.
        auto knob = f.knob(0, c.max, 1, 0.5f);
        ContinuousParameter::TimePoint now{};
        knob->setClock([&now] { return now; });
        // The clock is moved on after it is handed over and before the detent, so the knob sees
        // exactly this gap.
        now += c.gap;
        const float start = knob->position();
        knob->setPositionWithAcceleration(c.steps);
        EXPECT_FLOAT_EQ(knob->position() - start, c.expectedMove) << c.name;
    }
}

TEST(MultiParameter, SelectionsAreClampedRequestedAndShownAsTheModelAsks) {
    struct Case {
        const char* name;
        const char* modelId;
        int current, write;
        int expectedRequest; // -1: none
        int shownAfterWrite;
    };
    // The lists have five entries, so 9 becomes 4 and -3 becomes 0. Writing the current entry asks
    // for nothing. The last two rows differ in the model alone: the request goes out, but the list
    // keeps showing 0 until the device answers.
    const Case cases[] = {
        {"above the list", "ACD_Chorus", 0, 9, 4, 4},
        {"below the list", "ACD_Chorus", 2, -3, 0, 0},
        {"the current entry", "ACD_Chorus", 2, 2, -1, 2},
        {"a user IR waits for the echo", "ACD_UserIRBVS", 0, 3, 3, 0},
        {"an external cabinet waits too", "ACD_ExternalCab", 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        ParameterFixture f;
        // Set before the list is built, because the parameter takes its model from this node.
        f.node.modelId = c.modelId;
        f.translation.entries["type"] = {"A", "B", "C", "D", "E"};
        MultiParameter list(f.context("type"), multiDescription({"A", "B", "C", "D", "E"}, c.current), &f.translator,
                            false);
        QSignalSpy requests(&list, &AbstractParameter::updateRequested);
        list.setSelectedIndex(c.write);
        ASSERT_EQ(requests.count(), c.expectedRequest < 0 ? 0 : 1) << c.name;
        if (c.expectedRequest >= 0) {
            const auto sent = requests.at(0).at(0).value<vlx::DisplayDataVariant>();
            ASSERT_EQ(sent.index(), 1u) << c.name;
            EXPECT_EQ(std::get<vlx::MultiDisplayData>(sent).index, c.expectedRequest) << c.name;
        }
        EXPECT_EQ(list.selectedIndex(), c.shownAfterWrite) << c.name;
    }
}

TEST(MultiParameter, EchoesAndUpdatesFollowTheLocalPreviewRule) {
    ParameterFixture f;
    f.translation.entries["type"] = {"A", "B", "C"};
    MultiParameter chorus(f.context("type"), multiDescription({"A", "B", "C"}), &f.translator, false);
    chorus.setSelectedIndex(1);
    EXPECT_EQ(chorus.value(), QStringLiteral("B"));
    QSignalSpy selections(&chorus, &MultiParameter::selectedIndexChanged);
    // The chorus has already shown its own choice, so a local echo, even one naming another entry,
    // does not move it.
    chorus.updateFromDisplayData(vlx::MultiDisplayData{DisplayNames{"C", "C"}, 2}, true);
    EXPECT_EQ(selections.count(), 0);
    // The index is the current one, so the update changes nothing and its new text is not taken
    // over.
    chorus.updateFromDisplayData(vlx::MultiDisplayData{DisplayNames{"B changed", "B"}, 1}, false);
    EXPECT_EQ(chorus.value(), QStringLiteral("B"));

    // The chorus list points at this same node, so all of its checks come before the model
    // changes.
    f.node.modelId = "ACD_UserIRBVS";
    MultiParameter userIr(f.context("type"), multiDescription({"A", "B", "C"}), &f.translator, false);
    userIr.setSelectedIndex(2);
    EXPECT_EQ(userIr.selectedIndex(), 0);
    // The kind of echo the chorus ignored has to move this list, since the write itself left it at
    // 0.
    userIr.updateFromDisplayData(vlx::MultiDisplayData{DisplayNames{"C", "C"}, 2}, true);
    EXPECT_EQ(userIr.selectedIndex(), 2);
    EXPECT_EQ(userIr.value(), QStringLiteral("C"));
}

TEST(MultiParameter, ValueMatchesIgnoreCaseAndAnEmptyListSendsNothing) {
    ParameterFixture f;
    // The fake has no entries for "mode", so the match has to be made against the description's
    // own list.
    MultiParameter list(f.context("mode"), multiDescription({"Slow", "Fast"}), &f.translator, false);
    QSignalSpy requests(&list, &AbstractParameter::updateRequested);
    EXPECT_TRUE(list.setSelectedIndexByValue(QStringLiteral("FAST")));
    EXPECT_FALSE(list.setSelectedIndexByValue(QStringLiteral("medium")));
    EXPECT_EQ(requests.count(), 1);

    // An empty list has no valid index to clamp to, so the write is logged and dropped.
    MultiParameter empty(f.context("nothing"), multiDescription({}, 0), &f.translator, false);
    QSignalSpy emptyRequests(&empty, &AbstractParameter::updateRequested);
    empty.setSelectedIndex(3);
    EXPECT_EQ(emptyRequests.count(), 0);
    EXPECT_TRUE(logFileText().contains("Multi: \"nothing\" has no entries; nothing is requested."));
}

TEST(MultiParameter, ListImagePercentSpreadsTheEntriesOverTheArtwork) {
    struct Case {
        std::vector<std::string> entries;
        int index;
        int percent;
    };
    // The percentage is the index over the last index: entry 1 of four gives 1 / 3, cut to 33, and
    // entry 1 of three gives 50. A single entry would divide by zero, so it is fixed at 0.
    const Case cases[] = {{{"a", "b", "c", "d"}, 1, 33}, {{"a", "b", "c"}, 1, 50}, {{"a"}, 0, 0}};
    for (const Case& c : cases) {
        ParameterFixture f;
        MultiParameter list(f.context("type"), multiDescription(c.entries, c.index), &f.translator, true);
        EXPECT_EQ(list.control(), QUrl(f.assets.positionImageForValue("ACD_Chorus", "type", c.percent, c.index)))
            << c.entries.size();
    }
}

TEST(SwitchParameter, RequestsClampedPositionsAndMovesOnlyWithTheDevice) {
    ParameterFixture f;
    vlx::TwoPositionSwitchControlData two;
    two.displayListItems = listItems({"Off", "On"});
    two.displayData = vlx::TwoPositionSwitchDisplayData{DisplayNames{"Off", "Off"}, false};
    SwitchParameter toggle(f.context("boost"), two, false);
    QSignalSpy requests(&toggle, &AbstractParameter::updateRequested);
    // 5 is clamped to 1 and sent as true, but the switch stays at 0 until the device reports a
    // position.
    toggle.setPosition(5);
    ASSERT_EQ(requests.count(), 1);
    EXPECT_TRUE(std::get<vlx::TwoPositionSwitchDisplayData>(requests.at(0).at(0).value<vlx::DisplayDataVariant>())
                    .position);
    EXPECT_EQ(toggle.position(), 0);

    QSignalSpy positions(&toggle, &SwitchParameter::positionChanged);
    // A switch built from a two-position description also takes three-position data, and shows
    // position 2 as received.
    toggle.updateFromDisplayData(vlx::ThreePositionSwitchDisplayData{DisplayNames{"Mid", "Mid"}, 2}, false);
    ASSERT_EQ(positions.count(), 1);
    EXPECT_EQ(positions.at(0).at(0).toInt(), 2);
    EXPECT_EQ(toggle.value(), QStringLiteral("Mid"));
}

TEST(BypassParameter, ShowsAtOnceAndRequestsOncePerChange) {
    ParameterFixture f;
    vlx::TwoPositionSwitchControlData description;
    description.displayData.position = false;
    BypassParameter bypass(f.context("bypass"), description);
    QSignalSpy toggles(&bypass, &BypassParameter::toggledChanged);
    QSignalSpy requests(&bypass, &AbstractParameter::updateRequested);
    bypass.setToggledState(true);
    // Repeating the state gives neither a signal nor a request. The device's confirmation below is
    // also no change, so the toggle count stays at one.
    bypass.setToggledState(true);
    EXPECT_EQ(toggles.count(), 1);
    EXPECT_EQ(requests.count(), 1);
    bypass.updateFromDisplayData(vlx::TwoPositionSwitchDisplayData{DisplayNames{"On", "On"}, true}, false);
    EXPECT_EQ(toggles.count(), 1);
    bypass.updateFromDisplayData(vlx::KnobDisplayData{}, false);
    EXPECT_TRUE(logFileText().contains("Bypass: The received update doesn't match the parameter type: "
                                       "vlx::DisplayDataVariant index is 0 but 3 is expected"));
}

TEST(CabinetParameter, FollowsTheDeviceAndRequestsOtherCabinetsOnly) {
    ParameterFixture f;
    vlx::CabControlData description;
    description.cabIds = {"Vel57Wrennet", "VelKelderanGB"};
    description.displayData = vlx::CabDisplayData{DisplayNames{"1x8 '57 Wrennet", "1x8 57"}, "Vel57Wrennet"};
    CabinetParameter cabinet(f.context("cabsimid"), description);
    // Keeps checking the list against Qt's model rules as long as it lives, and aborts the test
    // run on a breach.
    QAbstractItemModelTester tester(cabinet.supportedCabinets(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(cabinet.supportedCabinets()->rowCount(), 2);
    // The node library's list class, so that the screens bind it like any other list of models.
    NodeListModel* const cabinets = cabinet.supportedCabinets();
    EXPECT_EQ(cabinets->data(cabinets->index(1), NodeListModel::VelmarIdRole).toString(),
              QStringLiteral("VelKelderanGB"));
    EXPECT_EQ(cabinets->data(cabinets->index(1), NodeListModel::NodeNameRole).toString(),
              QStringLiteral("?")); // no device names
    EXPECT_EQ(cabinets->rows()[1].node.presetIndex, -1);
    EXPECT_EQ(cabinet.property("currentCabinetParallelImage"), cabinet.property("currentCabinetImage"));

    QSignalSpy requests(&cabinet, &AbstractParameter::updateRequested);
    // Asking for the cabinet already in use sends nothing, so the single request below belongs to
    // the second call. Even then the current id stays the old one until the device reports the
    // change.
    cabinet.changeCabinet(QStringLiteral("Vel57Wrennet"));
    cabinet.changeCabinet(QStringLiteral("VelKelderanGB"));
    ASSERT_EQ(requests.count(), 1);
    const auto sent = std::get<vlx::CabDisplayData>(requests.at(0).at(0).value<vlx::DisplayDataVariant>());
    EXPECT_EQ(sent.cabId, "VelKelderanGB");
    EXPECT_EQ(cabinet.currentCabinetId(), QStringLiteral("Vel57Wrennet"));

    QSignalSpy ids(&cabinet, &CabinetParameter::currentCabinetIdChanged);
    QSignalSpy names(&cabinet, &CabinetParameter::currentCabinetNameChanged);
    QSignalSpy images(&cabinet, &CabinetParameter::currentCabinetImageChanged);
    // Only the short name differs from the current data. The name signal covers both names, while
    // the id and the image, being unchanged, stay silent.
    cabinet.updateFromDisplayData(vlx::CabDisplayData{DisplayNames{"1x8 '57 Wrennet", "short"}, "Vel57Wrennet"}, false);
    EXPECT_EQ(ids.count(), 0);
    EXPECT_EQ(names.count(), 1);
    EXPECT_EQ(images.count(), 0);
}

TEST(SicParameter, KnowsTheCurveOfTheSelectedEntry) {
    EXPECT_EQ(SicParameter::curveNameOf(QStringLiteral("1x8 '57 Wrennet")), "Vel57Wrennet");
    EXPECT_EQ(SicParameter::curveNameOf(QStringLiteral("1x10 Kelderan GB")), "VelKelderanGB"); // short name
    EXPECT_EQ(SicParameter::curveNameOf(QStringLiteral("User")), "User");
    EXPECT_EQ(SicParameter::curveNameOf(QStringLiteral("4x10 Dorrick")), "VelDorrick_Jensen_Special"); // first of two
    // The match is case-sensitive: "User" is the user curve, "user" is unknown.
    EXPECT_EQ(SicParameter::curveNameOf(QStringLiteral("user")), "None");
    EXPECT_EQ(SicParameter::curveNameOf(QStringLiteral("nothing known")), "None");

    ParameterFixture f;
    // One cabinet is listed twice, so going from entry 1 to 2 changes the index but not the curve.
    f.translation.entries["sicid"] = {"User", "1x8 '57 Wrennet", "1x8 '57 Wrennet", "1x10 Kelderan GB"};
    SicParameter sic(f.context("sicid"), multiDescription(f.translation.entries["sicid"], 0), &f.translator, false);
    EXPECT_TRUE(sic.isUserSic());
    QSignalSpy userChanges(&sic, &SicParameter::isUserSicChanged);
    sic.setSelectedIndex(1); // user to a cabinet
    sic.setSelectedIndex(2); // the same curve
    sic.setSelectedIndex(3); // another cabinet
    sic.setSelectedIndex(0); // back to the user curve
    // Four selections, two signals: only leaving and re-entering the user curve count, not moves
    // between cabinets.
    ASSERT_EQ(userChanges.count(), 2);
    EXPECT_FALSE(userChanges.at(0).at(0).toBool());
    EXPECT_TRUE(userChanges.at(1).at(0).toBool());

    sic.setSelectedIndex(3);
    // Below 20 Hz and above 20000 Hz the response keeps its end value. The last check shows that
    // the curve is not flat, without which the first two would prove little.
    EXPECT_EQ(sic.getResponseAt(5.0f), sic.getResponseAt(20.0f));
    EXPECT_EQ(sic.getResponseAt(30000.0f), sic.getResponseAt(20000.0f));
    EXPECT_NE(sic.getResponseAt(20.0f), sic.getResponseAt(1000.0f));

    // A device index outside the entries stands for no curve.
    sic.updateFromDisplayData(vlx::MultiDisplayData{DisplayNames{"?", "?"}, 9}, false);
    // The curve of entry 3 was selected before, so it has to be dropped and not kept.
    EXPECT_EQ(sic.currentCurveName(), "None");
}

// The choice lists the cabinets by their long names, so every cabinet reaches its own curve through
// the selection, both of the two that share the short name "4x10 Dorrick" among them.
TEST(SicParameter, EveryCabinetOfTheChoiceSelectsItsOwnCurve) {
    ParameterFixture f;
    vlx::MultiControlData description = multiDescription({"User"}, 0);
    description.displayListItems.clear();
    // Cabinets go in first and in list order, so an entry's index is also its index in the cabinet
    // list. The loop below relies on this.
    for (const CabinetListEntry& entry : cabinetList) {
        description.displayListItems.push_back(entry.displayNames);
    }
    description.displayListItems.push_back(DisplayNames{"User", "User"});
    description.displayListItems.push_back(DisplayNames{"None", "None"});
    // 63 is the place of "None" and 62 that of "User", which fits a list of 62 cabinets. Adding or
    // removing a cabinet moves both numbers.
    description.displayData = vlx::MultiDisplayData{DisplayNames{"None", "None"}, 63};
    SicParameter sic(f.context("sicid"), description, &f.translator, false);
    EXPECT_EQ(sic.currentCurveName(), "None");
    for (std::size_t i = 0; i < cabinetList.size(); ++i) {
        // The fake has no entries for this id, so its text would be empty; the curve has to come
        // from the description's entries.
        sic.setSelectedIndexLocally(static_cast<int>(i));
        EXPECT_EQ(sic.currentCurveName(), cabinetList[i].cabId) << "entry " << i;
    }
    sic.setSelectedIndexLocally(62);
    EXPECT_TRUE(sic.isUserSic());
    // A fixed name checks one entry independently of the cabinet list, which the loop uses for
    // both sides of its comparison.
    sic.setSelectedIndexLocally(55);
    EXPECT_EQ(sic.currentCurveName(), "VelDorrick410Neo");
}

TEST(AbstractRegularParameter, LegendsComeFromTheCatalogueOrTheBlendArtwork) {
    ParameterFixture f;
    KnobParameter plain(f.context("rate"), knobDescription(0, 1, 0.1f), nullptr, &f.translator, false);
    EXPECT_TRUE(plain.legend().isEmpty());
    EXPECT_TRUE(plain.shadow().isEmpty());
    EXPECT_FALSE(plain.isLabelHidden());
    EXPECT_EQ(plain.name(), QStringLiteral("Gain"));

    // Works on a copy of the context, so the flag applies to this knob only.
    ParameterContext placeholder = f.context("pancab1");
    placeholder.usesPlaceholder = true;
    KnobParameter pan(placeholder, knobDescription(0, 1, 0.1f, 0.5f), nullptr, &f.translator, false);
    // With the placeholder set, the legend is looked up under "param" and not under the knob's own
    // id. The image number 50 is the normalised 0.5 as a percentage.
    EXPECT_EQ(pan.legend(), QUrl(AssetsProvider::blendKnobLegendImage(QStringLiteral("param"))));
    EXPECT_EQ(pan.control(), QUrl(AssetsProvider::mixerKnobImage(50)));

    vlx::KnobControlData unnamed = knobDescription(0, 1, 0.1f);
    // Empty names are shown as "?", the long and the short one alike.
    unnamed.displayNames = DisplayNames{"", ""};
    KnobParameter anonymous(f.context("x"), unnamed, nullptr, &f.translator, false);
    EXPECT_EQ(anonymous.name(), QStringLiteral("?"));
    EXPECT_EQ(anonymous.shortName(), QStringLiteral("?"));
    EXPECT_EQ(anonymous.parameterValueTypeName(), "float");
}
