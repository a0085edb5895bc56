// The LED colour of an effect footswitch button: the first function's colours by the button's
// state, and a looper function lit by the looper's own state, against fakes of the assignment,
// scene and looper services.

#include "FootswitchTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "FakeLooperReports.h"
#include "Footswitches/EffectFootswitchLedData.h"
#include "FootswitchFunctions/FootswitchFunctionsList.h"
#include "Looper/LooperManager.h"

using namespace FootswitchColors;

namespace {

using LooperState = vlx::LooperState;

// The LED data is declared last and so destroyed first, before the list and the looper manager it
// is pointed at. The manager in turn comes after the service it listens to.
struct LedFixture {
    FakeFootswitchAssignments service;
    FakeScenes scenes;
    FakeLooperReports looperService;
    LooperManager looper{&looperService};
    FootswitchFunctionsList list{&service, &scenes, nullptr, vlx::FootswitchAddress{3}};
    EffectFootswitchLedData led;

    // Green with Dim keeps three results apart: lit is GreenFull, unlit is GreenDimmed, and Off
    // means that the function gives no light at all.
    static vlx::FtswLooperFunction looperRecord(vlx::LooperFunctionType type) {
        vlx::FtswLooperFunction r;
        r.looperType = type;
        r.colorA = vlx::RgbColor::GreenFull;
        r.colorB = vlx::RgbColor::Dim;
        return r;
    }
    // Enters at the fake service, so a report passes through the real LooperManager before it
    // reaches the LED.
    void report(LooperState state, std::uint32_t speed = 0, std::uint32_t direction = 0) {
        vlx::LooperData data;
        data.state = state;
        data.speed = speed;
        data.direction = direction;
        looperService.looperData.deliver(data);
    }
};

} // namespace

TEST(EffectFootswitchLedData, TheFirstFunctionsColoursFollowTheButtonsState) {
    LedFixture f;
    EXPECT_EQ(f.led.color(), Off);
    EXPECT_FALSE(f.led.hasFunction());

    auto record = midiRecord(1);
    record.colorA = vlx::RgbColor::RedFull;
    record.colorB = vlx::RgbColor::Dim;
    f.list.setAssignments({record});
    QSignalSpy colour(&f.led, &FootswitchLedData::colorChanged);
    QSignalSpy list(&f.led, &EffectFootswitchLedData::assignmentsChanged);
    f.led.setAssignments(&f.list);
    // Setting the same pointer again must emit neither signal, hence the counts of one below.
    f.led.setAssignments(&f.list); // the same list: nothing
    EXPECT_EQ(list.count(), 1);
    ASSERT_EQ(colour.count(), 1);
    // The button is still off, so red with Dim arrives as RedDimmed. takeFirst also empties the
    // spy, which lets the next count start from zero.
    EXPECT_EQ(colour.takeFirst().at(0).value<Rgb>(), RedDimmed);

    f.led.setActive(true);
    ASSERT_EQ(colour.count(), 1);
    EXPECT_EQ(colour.takeFirst().at(0).value<Rgb>(), RedFull);

    record.colorA = vlx::RgbColor::BlueFull;
    // The address matches the fixture's list. The button is still active from the step above, so
    // the new colour arrives as BlueFull, not dimmed.
    f.service.reportChanged({vlx::FootswitchAddress{3}, 0}, record); // the device's new colour recolours
    // More than one signal is allowed for one change, so the last one is compared.
    ASSERT_GE(colour.count(), 1);
    EXPECT_EQ(colour.last().at(0).value<Rgb>(), BlueFull);
}

TEST(EffectFootswitchLedData, ALooperFunctionIsLitByTheLoopersState) {
    struct Case {
        const char* name;
        vlx::LooperFunctionType type;
        LooperState state;
        std::uint32_t speed;
        std::uint32_t direction;
        Rgb expected; // with the button off
    };
    // Undo and single get speed 1 and direction 1 while playing, so neither value can light them.
    // They expect Off, where an unlit function of another type expects GreenDimmed.
    const std::vector<Case> cases{
        {"play/stop playing", vlx::LooperFunctionType::PlayStop, LooperState::S_PLAY, 0, 0, GreenFull},
        {"play/stop stopped", vlx::LooperFunctionType::PlayStop, LooperState::S_STOP, 0, 0, GreenDimmed},
        {"rec/dub overdubbing", vlx::LooperFunctionType::RecDub, LooperState::S_DUB, 0, 0, GreenFull},
        {"rec/dub playing", vlx::LooperFunctionType::RecDub, LooperState::S_PLAY, 0, 0, GreenDimmed},
        {"one shot", vlx::LooperFunctionType::OneShot, LooperState::S_ONE_SHOT, 0, 0, GreenFull},
        {"half speed on", vlx::LooperFunctionType::HalfSpeed, LooperState::S_PLAY, 1, 0, GreenFull},
        {"half speed off", vlx::LooperFunctionType::HalfSpeed, LooperState::S_PLAY, 0, 0, GreenDimmed},
        {"reverse", vlx::LooperFunctionType::Reverse, LooperState::S_PLAY, 0, 1, GreenFull},
        {"undo is never lit", vlx::LooperFunctionType::Undo, LooperState::S_PLAY, 1, 1, Off},
        {"single is never lit", vlx::LooperFunctionType::Single, LooperState::S_PLAY, 1, 1, Off},
    };
    for (const Case& c : cases) {
        LedFixture f;
        f.list.setAssignments({LedFixture::looperRecord(c.type)});
        f.led.setAssignments(&f.list);
        EXPECT_EQ(f.led.color(), Off) << c.name << ": no looper manager, no light";
        // The spy starts after the assignments are set, so it sees just what the manager and the
        // report cause.
        QSignalSpy colour(&f.led, &FootswitchLedData::colorChanged);
        f.led.setLooperManager(&f.looper);
        EXPECT_EQ(colour.count(), 0) << c.name << ": setting the manager emits no colour";
        f.report(c.state, c.speed, c.direction);
        // Exactly one signal is expected even for undo and single, whose colour is Off both before
        // and after the report.
        ASSERT_EQ(colour.count(), 1) << c.name << ": a looper report recolours";
        EXPECT_EQ(colour.at(0).at(0).value<Rgb>(), c.expected) << c.name;
    }
}
