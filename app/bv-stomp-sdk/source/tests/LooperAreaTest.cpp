// The looper area: LooperInterface requests through the task queue into LooperHandler and out as
// envelopes, the volume position <-> decibel conversions, and the device's looper messages into
// signals. Without threads except where the core object runs over the in-memory pipes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "LooperMessage.pb.h"
#include "VelmarMessageBVS.pb.h"
#include "source/Handlers/LooperHandler.h"
#include "source/Interfaces/LooperInterface.h"

namespace {

using areatest::Envelope;
using vlx::BVSLooperPosition;
using LooperData = vlx::LooperInterface::LooperData;

// Wires the interface's signals to recorders, so a test can check both directions: what a request
// sends and what a device message raises. Looper data is kept as values in `received`, the other
// signals as text in the log.
struct LooperArea : areatest::AreaFixture<vlx::LooperInterface, vlx::LooperHandler> {
    LooperArea() {
        dataConnection = interface.looperDataChanged.connect([this](LooperData data) { received.push_back(data); });
        log.watch(interface.bvsLooperPositionChanged, "bvsLooperPositionChanged");
        // The order matters: the index gives the logged name, so entry 0 is logged as
        // looperFailure1, the signal expected for error code 1.
        vlx::Signal<void()>* failures[] = {
            &interface.looperFailure1,  &interface.looperFailure2,  &interface.looperFailure3,
            &interface.looperFailure4,  &interface.looperFailure5,  &interface.looperFailure6,
            &interface.looperFailure7,  &interface.looperFailure8,  &interface.looperFailure9,
            &interface.looperFailure10, &interface.looperFailure11, &interface.looperFailure12,
        };
        for (int k = 0; k < 12; ++k)
            log.watch(*failures[k], "looperFailure" + std::to_string(k + 1));
    }

    // The dB of the one SetLooperVolumedB that `position` sends.
    float decibelsSentFor(float position) {
        // Calls the handler directly, without the interface. The count is checked with EXPECT
        // because gtest's ASSERT macros need a function returning void; if nothing was sent, the
        // NaN result makes the caller's comparison fail too.
        handler.setVolume(position);
        const std::vector<Envelope> envelopes = sent();
        EXPECT_EQ(envelopes.size(), 1u);
        return envelopes.empty() ? std::nanf("") : envelopes[0].loopermessage().setloopervolumedb().db();
    }
    // Wraps the report as the device would send it and returns what the signal delivered.
    // `received` is not emptied here, so the count of 1 holds for one call per LooperArea; callers
    // build a new one for each report.
    LooperData dataFor(const LooperDataChanged& report) {
        LooperMessage message;
        *message.mutable_looperdatachanged() = report;
        receive(message);
        EXPECT_EQ(received.size(), 1u);
        return received.empty() ? LooperData{} : received.back();
    }

    std::vector<LooperData> received;
    // Declared after `received`, so it is destroyed before the vector its callback writes to.
    vlx::ScopedConnection dataConnection;
};

// `member` is the field number protobuf reports for the set member of the message, and `body` is
// the text of the whole message, so an extra or missing field fails as well.
TEST(LooperArea, EveryRequestSendsOneEnvelopeWithItsMemberAndFields) {
    struct Case {
        const char* name;
        std::function<void(vlx::LooperInterface&)> call;
        int member;
        std::string body;
    };
    // Fields at their default value are not printed: position 1.0 becomes 0 dB, so the full-volume
    // case expects an empty setLooperVolumedB.
    const std::vector<Case> cases = {
        {"requestData", [](auto& l) { l.requestData(); }, 1, "looperDataRequest { dummy: true }"},
        {"setPosition", [](auto& l) { l.setPosition(BVSLooperPosition::MicLinePre); }, 3,
         "setLooperPosition { positionEnum: 2 }"},
        {"setVolume at full", [](auto& l) { l.setVolume(1.0f); }, 4, "setLooperVolumedB { }"},
        {"incrementVolume", [](auto& l) { l.incrementVolume(); }, 5, "incrementLooperVolume { dummy: true }"},
        {"decrementVolume", [](auto& l) { l.decrementVolume(); }, 6, "decrementLooperVolume { dummy: true }"},
        {"setHighPassFc", [](auto& l) { l.setHighPassFc(80.5f); }, 7, "setLooperHighPassFc { Hz: 80.5 }"},
        {"setLowPassFc", [](auto& l) { l.setLowPassFc(12000.0f); }, 8, "setLooperLowPassFc { Hz: 12000 }"},
        {"recDub", [](auto& l) { l.recDub(); }, 9, "looperRecDub { dummy: true }"},
        {"playStop", [](auto& l) { l.playStop(); }, 10, "looperPlayStop { dummy: true }"},
        {"oneShot", [](auto& l) { l.oneShot(); }, 11, "looperOneShot { dummy: true }"},
        {"undo", [](auto& l) { l.undo(); }, 12, "looperUndo { dummy: true }"},
        {"halfSpeedToggle", [](auto& l) { l.halfSpeedToggle(); }, 13, "looperHalfSpeedToggle { dummy: true }"},
        {"fwdRwdToggle", [](auto& l) { l.fwdRwdToggle(); }, 14, "looperFwdRwdToggle { dummy: true }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LooperArea area;
        const LooperMessage sent = area.requestSent(c.call);
        EXPECT_EQ(static_cast<int>(sent.type_case()), c.member);
        EXPECT_EQ(sent.ShortDebugString(), c.body);
        // A request alone raises nothing locally; the interface's signals wait for the device's
        // messages.
        EXPECT_TRUE(area.received.empty());
        EXPECT_TRUE(area.log.take().empty());
    }
}

// gain = (81^p - 1) / 80 in decibels; positions clamped to 0.000001 .. 1.
TEST(LooperArea, VolumePositionsAreSentInDecibels) {
    // Computed in float on purpose: 81^0.000001 is only about 37 float steps above 1, and one step
    // more or less would shift the result by some 0.2 dB, far beyond the 0.01 dB allowed below.
    const float smallest = 20.0f * std::log10((std::pow(81.0f, 0.000001f) - 1.0f) / 80.0f);
    EXPECT_NEAR(smallest, -145.2f, 0.1f);
    struct Case {
        float position;
        float decibels;
    };
    // Position 0.5 gives 81^0.5 = 9, then (9 - 1) / 80 = 0.1, which is -20 dB. Position 2 is
    // clamped to full volume; 0, -3 and NaN all end at the lower limit. NaN needs its own case
    // because it compares false with both limits, so a plain range check can let it through.
    const std::vector<Case> cases = {
        {1.0f, 0.0f},     {2.0f, 0.0f},          {0.75f, -9.76f},  {0.5f, -20.0f},    {0.25f, -32.04f},
        {0.02f, -58.80f}, {0.000001f, smallest}, {0.0f, smallest}, {-3.0f, smallest}, {std::nanf(""), smallest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("position " + std::to_string(c.position));
        LooperArea area;
        const float decibels = area.decibelsSentFor(c.position);
        EXPECT_TRUE(std::isfinite(decibels));
        EXPECT_NEAR(decibels, c.decibels, 0.01f);
    }
}

// The inverse of the curve above: -20 dB is a gain of 0.1, 1 + 80 * 0.1 = 9, and the base-81
// logarithm of 9 is 0.5. At +6 dB the same sum gives about 1.16, hence the clamp to 1. The
// infinities check that the logarithm's extreme results are clamped as well.
TEST(LooperArea, ReportedDecibelsBecomeClampedPositions) {
    struct Case {
        float decibels;
        float position;
    };
    const std::vector<Case> cases = {
        {0.0f, 1.0f},
        {6.0f, 1.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
        {-20.0f, 0.5f},
        {-9.76f, 0.75f},
        {-58.80f, 0.02f},
        {-200.0f, 0.000001f},
        {-std::numeric_limits<float>::infinity(), 0.000001f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("voldB " + std::to_string(c.decibels));
        LooperArea area;
        LooperDataChanged report;
        report.set_voldb(c.decibels);
        EXPECT_NEAR(area.dataFor(report).volume, c.position, 0.0005f);
    }
}

// Only the volume is converted. State 7 and direction 5 show that the enum numbers are neither
// checked nor clamped on the way, so a listener has to cope with values it does not know.
TEST(LooperArea, LooperDataPassesEveryOtherFieldUnchanged) {
    LooperArea area;
    LooperDataChanged report;
    report.set_voldb(-20.0f);
    report.set_hpffc(120.0f);
    report.set_lpffc(8000.0f);
    report.set_positionenum(3);
    report.set_stateenum(7); // beyond S_NUM_STATES: passed on as it is
    report.set_speedenum(1);
    report.set_directionenum(5);
    const LooperData data = area.dataFor(report);
    EXPECT_NEAR(data.volume, 0.5f, 0.0005f);
    EXPECT_EQ(data.highPassFc, 120.0f);
    EXPECT_EQ(data.lowPassFc, 8000.0f);
    EXPECT_EQ(data.position, BVSLooperPosition::MicLinePost);
    EXPECT_EQ(static_cast<std::uint32_t>(data.state), 7u);
    EXPECT_EQ(data.speed, 1u);
    EXPECT_EQ(data.direction, 5u);

    // All fields absent: full volume, zeros elsewhere.
    LooperArea empty;
    // An absent number reads as 0 in protobuf, and 0 dB is position 1.0, so an empty report means
    // full volume, not silence.
    const LooperData defaults = empty.dataFor(LooperDataChanged());
    EXPECT_EQ(defaults.volume, 1.0f);
    EXPECT_EQ(defaults.position, BVSLooperPosition::InstrumentPre);
    EXPECT_EQ(defaults.state, vlx::LooperInterface::LooperState::S_INIT);
}

// Codes 1 to 12 each raise the failure signal of the same number; 0 and 13 sit just outside that
// range and raise nothing. Requests coming from the device and messages with no member set are
// ignored, while a position is passed on even when out of range.
TEST(LooperArea, PositionAndErrorMessagesRaiseTheirSignals) {
    struct Case {
        const char* name;
        std::function<void(LooperMessage&)> fill;
        std::vector<std::string> expected;
    };
    std::vector<Case> cases = {
        {"position",
         [](LooperMessage& m) { m.mutable_looperpositionchanged()->set_position(3); },
         {"bvsLooperPositionChanged(3)"}},
        {"position out of range, unchecked",
         [](LooperMessage& m) { m.mutable_looperpositionchanged()->set_position(9); },
         {"bvsLooperPositionChanged(9)"}},
        {"error 0", [](LooperMessage& m) { m.mutable_loopererror(); }, {}},
        {"error 13", [](LooperMessage& m) { m.mutable_loopererror()->set_error(13); }, {}},
        {"a request from the device", [](LooperMessage& m) { m.mutable_looperplaystop()->set_dummy(true); }, {}},
        {"no member", [](LooperMessage&) {}, {}},
    };
    for (std::uint32_t code = 1; code <= 12; ++code) {
        // `code` is captured by value, since the case runs after this loop has ended.
        cases.push_back({"error",
                         [code](LooperMessage& m) { m.mutable_loopererror()->set_error(code); },
                         {"looperFailure" + std::to_string(code) + "()"}});
    }
    for (const Case& c : cases) {
        // The generated cases share the name "error", so the expected event is added to tell them
        // apart in a failure message.
        SCOPED_TRACE(c.name + (c.expected.empty() ? std::string() : " " + c.expected[0]));
        LooperArea area;
        LooperMessage message;
        c.fill(message);
        area.handler.handleMessage(message);
        EXPECT_EQ(area.log.take(), c.expected);
        EXPECT_TRUE(area.received.empty());
    }
}

// The same volume conversion as above, but through the whole core: out as a request, then back in
// as a report.
TEST(LooperArea, CoreCarriesRequestsAndReportsOverThePipes) {
    areatest::PipeCore link;
    link.connect();
    std::vector<LooperData> received;
    vlx::ScopedConnection connection =
        link.core->looperInterface.looperDataChanged.connect([&](LooperData data) { received.push_back(data); });

    link.core->looperInterface.setVolume(0.5f);
    // The request is looked for only after the core has had its turns; the incoming report below
    // needs them too before its signal is expected.
    link.turns();
    const std::vector<Envelope> sent = link.takeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(sent[0].loopermessage().setloopervolumedb().db(), -20.0f, 0.01f);

    Envelope report;
    report.mutable_loopermessage()->mutable_looperdatachanged()->set_voldb(-20.0f);
    // The mutable_ accessors return the same submessage again, so both values travel in one report
    // and raise one signal.
    report.mutable_loopermessage()->mutable_looperdatachanged()->set_stateenum(2);
    link.deliver(report);
    link.turns();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_NEAR(received[0].volume, 0.5f, 0.0005f);
    EXPECT_EQ(received[0].state, vlx::LooperInterface::LooperState::S_PLAY);
}

} // namespace
