// The LED colour rule with its dimming table, the LED data base, and the active data of a
// footswitch button, against fakes of the assignment and scene services.

#include "FootswitchTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "FootswitchFunctions/BlockFootswitchFunctions.h"
#include "Footswitches/FootswitchActiveData.h"
#include "FootswitchFunctions/FootswitchFunctionsList.h"
#include "Footswitches/FootswitchLedData.h"

using namespace FootswitchColors;

// Dim is an instruction, not a shade: the state that has it shows the dimmed shade of the other
// state's colour.
TEST(FootswitchLedColor, DimMeansTheOtherStatesDimmedShade) {
    struct Case {
        Rgb active;
        Rgb inactive;
        bool isActive;
        Rgb expected;
    };
    // In the first row the state is inactive and its colour is Dim, so the active RedFull is
    // dimmed to RedDimmed. Dim on both sides leaves nothing to derive from and gives Off. Default
    // is shown as it is when it is the state's own colour, but has no dimmed shade and gives Off
    // as the source.
    const std::vector<Case> cases{
        {RedFull, Dim, false, RedDimmed},
        {Dim, BlueFull, true, BlueDimmed},
        {Dim, Dim, true, Off},
        {WhiteFull, Dim, false, WhiteDimmed}, // full white dims to dimmed white
        {Default, Off, true, Default},
        {GreenFull, CyanFull, false, CyanFull},
        {Dim, Default, true, Off},
        {Dim, PurpleDimmed, true, PurpleDimmed}, // a dimmed shade dims to itself
        {YellowDimmed, Dim, false, YellowDimmed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(footswitchLedColor(c.active, c.inactive, c.isActive), c.expected)
            << c.active << " " << c.inactive << " " << c.isActive;
    }
    // Over the whole numeric range from Off to Default, dimming a result once more must return the
    // same result.
    for (int colour = Off; colour <= Default; ++colour) {
        const auto dimmed = dimmedFootswitchColor(static_cast<Rgb>(colour));
        EXPECT_EQ(dimmedFootswitchColor(dimmed), dimmed == Off ? Off : dimmed) << colour; // dimming settles
    }
}

namespace {

// The smallest concrete LED: a fixed red and Dim pair, with ready standing in for whether a
// function is assigned. Setting ready is a plain write and announces nothing itself.
class FixedLed : public FootswitchLedData {
public:
    bool ready = false;
    Rgb color() const override { return footswitchLedColor(RedFull, Dim, active()); }
    bool hasFunction() const override { return ready; }
};

} // namespace

TEST(FootswitchLedData, AStateChangeRecolorsOnlyWithItsInputsSet) {
    FixedLed led;
    QSignalSpy colour(&led, &FootswitchLedData::colorChanged);
    // The state is stored although no colour is announced. That is why setActive(false) below
    // counts as a change and gives the single signal, with RedDimmed for the inactive state.
    led.setActive(true);
    EXPECT_EQ(colour.count(), 0);
    led.ready = true;
    led.setActive(false);
    led.setActive(false); // unchanged: nothing
    ASSERT_EQ(colour.count(), 1);
    EXPECT_EQ(colour.at(0).at(0).value<Rgb>(), RedDimmed);
    // This call uses its three arguments alone; the LED itself is red and inactive at this point.
    EXPECT_EQ(led.getFootswitchLedColor(Dim, BlueFull, true), BlueDimmed);
}

namespace {

// The data object follows the list it is pointed at, so it is declared after the list and
// destroyed before it. The list's address 2 leads the request texts, as in "set 2.0 midi".
struct ActiveFixture {
    FakeFootswitchAssignments service;
    FakeScenes scenes;
    FootswitchFunctionsList list{&service, &scenes, nullptr, vlx::FootswitchAddress{2}};
    FootswitchActiveData data;

    static vlx::FtswOnOffFunction onOff(std::size_t nodes) {
        vlx::FtswOnOffFunction r;
        for (std::size_t i = 0; i < nodes; ++i) {
            r.nodes.push_back({"G1", "ACD_Node" + std::to_string(i)});
        }
        return r;
    }
};

} // namespace

TEST(FootswitchActiveData, MirrorsTheFirstFunction) {
    ActiveFixture f;
    auto record = midiRecord(1);
    record.isActive = false;
    record.switchType = vlx::SwitchType::Momentary;
    f.list.setAssignments({record});
    QSignalSpy list(&f.data, &FootswitchActiveData::assignmentsChanged);
    f.data.setAssignments(&f.list);
    f.data.setAssignments(&f.list); // the same list: nothing
    EXPECT_EQ(list.count(), 1);
    EXPECT_FALSE(f.data.active());
    EXPECT_EQ(f.data.activationMethod(), SwitchTypes::Momentary);

    // Place 0 keeps its object here, so the data must also listen to changes inside the first
    // function, not just to a new one.
    f.service.reportChanged({vlx::FootswitchAddress{2}, 0}, midiRecord(1)); // active again
    EXPECT_TRUE(f.data.active());
    // The state was true a moment ago and a looper function is not active, so false shows that the
    // data has moved on to the new object.
    f.list.setAssignments({vlx::FtswLooperFunction{}}); // a reset: the new first function is heard
    EXPECT_FALSE(f.data.active());
}

TEST(FootswitchActiveData, ToggleWritesTheNegatedStateToEveryFunction) {
    using R = std::vector<std::string>;
    // An on/off function sends only when it covers more than one block, and a looper in the list
    // stops the toggle for the others too, here the MIDI function at place 1.
    const std::vector<std::tuple<const char*, std::vector<vlx::FootswitchFunction>, R>> cases{
        {"two MIDI functions", {midiRecord(1), midiRecord(2)}, R{"set 2.0 midi", "set 2.1 midi"}},
        {"one on/off of one block", {ActiveFixture::onOff(1)}, R{}},
        {"one on/off of two blocks", {ActiveFixture::onOff(2)}, R{"set 2.0 on-off"}},
        {"a looper function", {vlx::FtswLooperFunction{}, midiRecord(1)}, R{}},
    };
    for (const auto& [name, records, expected] : cases) {
        ActiveFixture f;
        f.list.setAssignments(records);
        f.data.setAssignments(&f.list);
        // Requests made while setting up are dropped, so the comparison sees the toggle alone.
        f.service.take();
        f.data.toggleActive();
        EXPECT_EQ(f.service.take(), expected) << name;
        // The functions start active, so the negated state in each sent record is false. Where
        // nothing is expected, the loop has nothing to check.
        for (const auto& record : f.service.sentRecords) {
            EXPECT_FALSE(std::visit([](const auto& r) { return r.isActive; }, record)) << name;
        }
    }
    FootswitchActiveData unset;
    unset.toggleActive(); // no list: nothing to do, nothing to fail
}
