// The front-panel handler: encoder push-button reports in, press / hold / release and dual
// events out, on an injected clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "FakeClock.h"
#include "FrontPanelMessageBVS.pb.h"
#include "source/Core/FrontPanel.h"

namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

// One step of a scenario: the clock moves on by `after`, the report is delivered, and the events
// raised must equal `raised`, in the same order. Only events caused by this report count, so a
// quiet step lists {}.
struct Report {
    std::chrono::milliseconds after; // since the previous report
    std::vector<int> pushed;         // addresses reported pushed
    Strings raised;
    int states = 12; // push states the report carries
};

struct Scenario {
    const char* name;
    std::vector<Report> reports;
};

// Push states are positional: entry n is true when n is in `pushed`. An address at or above
// `states` gets no entry, so {3} with 4 states gives false, false, false, true. The encoder states
// stay 0, which leaves the push states as the only input that varies.
FrontPanelMessageBVS boardReport(const std::vector<int>& pushed, int states) {
    FrontPanelMessageBVS message;
    FromFrontBoard* board = message.mutable_fromfrontboard();
    board->set_notempty(true);
    for (int address = 0; address < states; ++address) {
        board->add_buttonstates(std::find(pushed.begin(), pushed.end(), address) != pushed.end());
        board->add_encoderstates(0);
    }
    board->set_lightsensor(0.5f);
    return message;
}

// In the first scenario the second report comes 40 ms after the push, past the 30 ms limit, and
// raises the press; the third, at 800 ms, raises the hold, which is not repeated at 840 ms. A tap
// that ends before its press was raised still yields both events, one report apart. Dual events
// name the lower address first.
TEST(FrontPanelHandler, ReportsBecomeEncoderEvents) {
    const std::vector<Scenario> scenarios = {
        {"press, hold, release",
         {{0ms, {3}, {}},
          {40ms, {3}, {"encoderPressed(3)"}},
          {760ms, {3}, {"encoderHeld(3)"}},
          {40ms, {3}, {}},
          {10ms, {}, {"encoderReleased(3)"}},
          {10ms, {}, {}}}},
        {"30 ms exactly is not yet a press", {{0ms, {1}, {}}, {30ms, {1}, {}}, {1ms, {1}, {"encoderPressed(1)"}}}},
        {"a tap shorter than the report spacing",
         {{0ms, {5}, {}}, {20ms, {}, {"encoderPressed(5)"}}, {20ms, {}, {"encoderReleased(5)"}}}},
        {"two encoders in one report",
         {{0ms, {2, 5}, {"dualEncodersPressed(2, 5)"}},
          {20ms, {2, 5}, {}},
          {800ms, {2, 5}, {"dualEncodersHeld(2, 5)"}},
          {40ms, {2, 5}, {}},
          {10ms, {}, {"encoderReleased(2)", "encoderReleased(5)"}}}},
        {"two encoders within 30 ms", {{0ms, {7}, {}}, {20ms, {7, 2}, {"dualEncodersPressed(2, 7)"}}}},
        {"a second encoder after the first was pressed",
         {{0ms, {2}, {}},
          {40ms, {2}, {"encoderPressed(2)"}},
          {10ms, {2, 5}, {}},
          {40ms, {2, 5}, {"encoderPressed(5)"}}}},
        {"a short report: missing states read as released",
         {{0ms, {3}, {}, 4}, {40ms, {3}, {"encoderPressed(3)"}, 4}, {10ms, {}, {"encoderReleased(3)"}, 0}}},
        // A 13th state has no encoder behind it: dropped, never stored.
        {"states beyond the last encoder", {{0ms, {12}, {}, 13}, {40ms, {12}, {}, 13}, {800ms, {11, 12}, {}, 64}}},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // A new clock, panel and log for each scenario, so no encoder still pushed at the end of
        // one scenario leaks into the next.
        FakeClock clock;
        vlx::FrontPanel panel(clock);
        areatest::EventLog log;
        log.watch(panel.encoderPressed, "encoderPressed");
        log.watch(panel.encoderHeld, "encoderHeld");
        log.watch(panel.encoderReleased, "encoderReleased");
        log.watch(panel.dualEncodersPressed, "dualEncodersPressed");
        log.watch(panel.dualEncodersHeld, "dualEncodersHeld");
        for (std::size_t i = 0; i < scenario.reports.size(); ++i) {
            const Report& report = scenario.reports[i];
            // The clock has to move before the report is handled, as the panel judges the report
            // by the time it reads then.
            clock.advance(report.after);
            panel.handleMessage(boardReport(report.pushed, report.states));
            EXPECT_EQ(log.take(), report.raised) << "report " << i;
        }
    }
}

TEST(FrontPanelHandler, OtherLinkMessagesAreNotForIt) {
    FakeClock clock;
    vlx::FrontPanel panel(clock);
    areatest::EventLog log;
    log.watch(panel.encoderPressed, "encoderPressed");
    FrontPanelMessageBVS loopback;
    loopback.mutable_loopbacktest()->set_data("x");
    panel.handleMessage(boardReport({4}, 12));
    // 40 ms is past the press limit, so a board report with encoder 4 still pushed would raise the
    // press here. The empty log shows that a message without board data does not.
    clock.advance(40ms);
    panel.handleMessage(loopback);
    EXPECT_EQ(log.take(), Strings{});
}

} // namespace
