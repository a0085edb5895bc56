// The USB hot-plug observer: its settling rule with a fake timer, the udev identity parsing, and
// the observer over a loopback event source of its own (a pipe that turns readable).

#include <unistd.h>

#include <deque>
#include <string>
#include <vector>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "MetaObjectSurface.h"
#include "connectivity/UsbEventSource.h"
#include "connectivity/UsbHotplugDebouncer.h"
#include "connectivity/UsbObserver.h"

namespace {

constexpr UsbIdValue kA = makeUsbId(0x1d50, 0x0001);
constexpr UsbIdValue kA2 = makeUsbId(0x1d50, 0x0002); // same vendor, another product
constexpr UsbIdValue kB = makeUsbId(0x1d50, 0x0003);
constexpr UsbIdValue kOther = makeUsbId(0x046d, 0xc52b);

std::string hex(UsbIdValue id) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", id);
    return text;
}

} // namespace

// The debouncer is driven by hand and its callbacks share one log, so a case checks the order of
// announcements and timer calls together. In the second case kA starts the timer, kB forces kA out
// and starts it again, and the timeout stops it and announces kB.
TEST(UsbHotplugDebouncer, ArrivalsSettleRemovalsDoNot) {
    enum Step { Arrive, Remove, Nodes, Timeout };
    const struct {
        const char* name;
        // Matching goes by vendor: the first five cases watch kA alone, yet kA2 and kB are
        // announced because they share 0x1d50, while kOther is dropped.
        std::vector<UsbIdValue> watched;
        std::vector<std::pair<Step, UsbIdValue>> steps;
        std::vector<std::string> expected;
    } cases[] = {
        {"two arrivals of one device give one announcement, after the second settles",
         {kA},
         {{Arrive, kA}, {Arrive, kA}, {Timeout, 0}},
         {"start", "start", "stop", "added " + hex(kA)}},
        {"an arrival of another device announces the settling one at once",
         {kA},
         {{Arrive, kA}, {Arrive, kB}, {Timeout, 0}},
         {"start", "added " + hex(kA), "start", "stop", "added " + hex(kB)}},
        {"a removal is announced at once and leaves the arrival settling",
         {kA},
         {{Arrive, kA}, {Remove, kA}, {Timeout, 0}},
         {"start", "removed " + hex(kA), "stop", "added " + hex(kA)}},
        {"node changes restart the settle time only while an arrival settles",
         {kA},
         {{Nodes, 0}, {Arrive, kA2}, {Nodes, 0}, {Timeout, 0}, {Timeout, 0}},
         {"start", "start", "stop", "added " + hex(kA2), "stop"}},
        {"other vendors are ignored",
         {kA},
         {{Arrive, kOther}, {Remove, kOther}, {Arrive, 0}, {Timeout, 0}},
         {"stop"}},
        {"a watched vendor 0 matches every device, identity 0 included",
         {makeUsbId(0, 0x0001)},
         {{Arrive, 0}, {Remove, kOther}, {Timeout, 0}},
         {"start", "removed " + hex(kOther), "stop", "added " + hex(0)}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;
        // Start and stop merely log; no clock runs, so settling ends when a Timeout step says so.
        // A timeout logs a stop even with nothing settling, which is why the ignored-vendor case
        // expects a lone stop.
        UsbHotplugDebouncer debouncer(c.watched, {
                                                     [&](UsbIdValue id) { log.push_back("added " + hex(id)); },
                                                     [&](UsbIdValue id) { log.push_back("removed " + hex(id)); },
                                                     [&] { log.push_back("start"); },
                                                     [&] { log.push_back("stop"); },
                                                 });
        for (const auto& [step, id] : c.steps) {
            switch (step) {
            case Arrive:
                debouncer.onArrival(id);
                break;
            case Remove:
                debouncer.onRemoval(id);
                break;
            case Nodes:
                debouncer.onNodesChanged();
                break;
            case Timeout:
                debouncer.onSettleTimeout();
                break;
            }
        }
        EXPECT_EQ(log, c.expected) << c.name;
        // Each case ends in a Timeout, after which no arrival may remain pending.
        EXPECT_FALSE(debouncer.settling()) << c.name;
    }
}

// The property is three hexadecimal fields split by slashes, and leading zeros may be missing: 46d
// reads as 0x046d. A missing field, a fifth vendor digit or a trailing letter rejects the whole
// text, and failure is reported as identity 0.
TEST(UsbHotplugDebouncer, TheUdevProductPropertyGivesTheIdentity) {
    const struct {
        const char* text;
        UsbIdValue expected;
    } cases[] = {
        {"1d50/6018/200", makeUsbId(0x1d50, 0x6018)},
        {"46d/c52b/1201", makeUsbId(0x046d, 0xc52b)},
        {"1d50/6018", 0},
        {"1d50-6018-200", 0},
        {"12345/1/1", 0},
        {"1d50/6018/200x", 0},
        {"", 0},
        {nullptr, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(usbIdFromProductProperty(c.text), c.expected) << (c.text ? c.text : "(null)");
    }
}

namespace {

// Events queued by the test; the pipe turns readable as the kernel's socket would.
class LoopbackSource : public UsbEventSource {
public:
    std::vector<UsbIdValue> present;
    std::deque<Event> pending;

    LoopbackSource() {
        if (pipe(fds_) != 0) {
            fds_[0] = fds_[1] = -1;
        }
    }
    ~LoopbackSource() override {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    // Queue first, then write: the byte is what wakes the reader, and the event has to be there by
    // then. One byte stands for one event.
    void push(Event event) {
        pending.push_back(event);
        const char byte = 1;
        EXPECT_EQ(::write(fds_[1], &byte, 1), 1);
    }
    int fileDescriptor() const override { return fds_[0]; }
    // Takes one byte and at most one event per call. After two pushes the first call leaves a byte
    // behind, so the descriptor stays readable and prompts another call. The pipe is blocking, so
    // a call with no byte waiting would hang.
    std::vector<Event> readEvents() override {
        char byte = 0;
        EXPECT_EQ(::read(fds_[0], &byte, 1), 1);
        std::vector<Event> events;
        if (!pending.empty()) {
            events.push_back(pending.front());
            pending.pop_front();
        }
        return events;
    }
    bool isPresent(UsbIdValue id) override {
        return std::find(present.begin(), present.end(), id) != present.end();
    }

private:
    int fds_[2] = {-1, -1};
};

} // namespace

TEST(UsbObserver, AnnouncesPresentDevicesThenArrivalsOnceSettledAndRemovalsAtOnce) {
    auto source = std::make_unique<LoopbackSource>();
    LoopbackSource& loopback = *source;
    // Listed opposite to the watched order, so the result shows which order counts; kA2 is watched
    // but absent and must not be announced.
    loopback.present = {kB, kA};
    UsbObserver observer({kA, kA2, kB}, std::move(source));
    // The spies attach after construction, so the first announcements have to come later, from the
    // event loop, to be counted.
    QSignalSpy added(&observer, &UsbObserver::deviceAdded);
    QSignalSpy removed(&observer, &UsbObserver::deviceRemoved);

    // In watched-list order, each asked for exactly.
    ASSERT_TRUE(added.wait(1000));
    // The wait ends on the first signal, so a count of 2 here means both came in the same pass of
    // the event loop.
    ASSERT_EQ(added.count(), 2);
    EXPECT_EQ(added[0][0].value<UsbObserver::UsbId>(), kA);
    EXPECT_EQ(added[1][0].value<UsbObserver::UsbId>(), kB);

    // The arrival goes in first but is reported last: the removal of kB overtakes kA2, which is
    // still settling and is not cancelled by it.
    loopback.push({UsbEventSource::Kind::Arrival, kA2});
    loopback.push({UsbEventSource::Kind::Removal, kB});
    ASSERT_TRUE(removed.wait(1000));
    EXPECT_EQ(removed[0][0].value<UsbObserver::UsbId>(), kB);
    EXPECT_EQ(added.count(), 2) << "the arrival is still settling";
    ASSERT_TRUE(added.wait(2000));
    EXPECT_EQ(added[2][0].value<UsbObserver::UsbId>(), kA2);
}

TEST(UsbObserver, TheUdevSourceStartsOrReportsThatItCannot) {
    // Whatever the machine offers (a container may have no udev): no exception, and a source
    // without a descriptor reads no events.
    const auto source = makeUdevEventSource();
    if (source->fileDescriptor() < 0) {
        EXPECT_TRUE(source->readEvents().empty());
    }
    EXPECT_FALSE(source->isPresent(makeUsbId(0xfffe, 0xfffe)));
}

TEST(UsbObserver, PublishesItsTwoSignals) {
    // The helper's result is compared as text, so a failure prints it.
    EXPECT_EQ(surfaceMismatch(UsbObserver::staticMetaObject, "QObject",
                              QStringLiteral("signal deviceAdded(UsbId)\nsignal deviceRemoved(UsbId)\n"))
                  .toStdString(),
              "");
}
