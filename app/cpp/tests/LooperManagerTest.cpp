/*
 * Drives a LooperManager against a fake looper service and checks traffic both ways: commands must
 * reach the service as named requests, and reports delivered through the fake subscription must
 * update the manager's state, signals and snackbar messages. State such as volume and position
 * moves only on a report, so a test delivers one before it reads a value back. The snackbar queue
 * outlives a single test, so the tests that look at it empty it first and run the event loop after
 * each report before asking what is queued.
 */
#include "Looper/LooperManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <QSignalSpy>

#include "FakeSubscription.h"
#include "SnackbarTestSupport.h"

namespace {

using LooperData = vlx::LooperData;
using Position = vlx::BVSLooperPosition;

// Records every request by name; the device's reports are fired by the test.
class FakeLooperService : public ILooperManager {
public:
    // Requests in call order. setVolume and setPosition append their argument, so a single vector
    // comparison checks names, values and order together.
    std::vector<std::string> requests;
    FakeSubscription<LooperData> looperData;

    void requestData() override { requests.push_back("requestData"); }
    void setPosition(Position position) override {
        // The enumerator is recorded by its number, so MicLinePre appears as "setPosition 2".
        // Renumbering the enum changes the expected text.
        requests.push_back("setPosition " + std::to_string(static_cast<int>(position)));
    }
    // std::to_string writes six decimals, so 0.25f becomes "setVolume 0.250000". Expectations
    // build their text with the same call.
    void setVolume(float value) override { requests.push_back("setVolume " + std::to_string(value)); }
    void incrementVolume() override { requests.push_back("incrementVolume"); }
    void decrementVolume() override { requests.push_back("decrementVolume"); }
    void setHighPassFc(float) override { requests.push_back("setHighPassFc"); }
    void setLowPassFc(float) override { requests.push_back("setLowPassFc"); }
    void recDub() override { requests.push_back("recDub"); }
    void playStop() override { requests.push_back("playStop"); }
    void oneShot() override { requests.push_back("oneShot"); }
    void undo() override { requests.push_back("undo"); }
    void halfSpeedToggle() override { requests.push_back("halfSpeedToggle"); }
    void fwdRwdToggle() override { requests.push_back("fwdRwdToggle"); }
    QMetaObject::Connection subscribeLooperDataChanged(QObject* receiver,
                                                       std::function<void(LooperData)> callback) override {
        return looperData.subscribe(receiver, std::move(callback));
    }
    // The callback is dropped and an unconnected handle returned, so a position can reach the
    // manager only inside a LooperData report.
    QMetaObject::Connection subscribeBvsLooperPositionChanged(QObject*, std::function<void(Position)>) override {
        return {};
    }
};

// Fields other than volume and position keep the defaults of LooperData; a test that needs another
// one sets it on the result.
LooperData report(float volume, Position position) {
    LooperData data;
    data.volume = volume;
    data.position = position;
    return data;
}

TEST(LooperManager, StartsAtFullVolumeBehindTheChain) {
    FakeLooperService service;
    LooperManager looper(&service);
    EXPECT_EQ(looper.volume(), 1.0f);
    EXPECT_EQ(looper.volumePct(), 100.0f);
    EXPECT_FALSE(looper.isActive());
    EXPECT_FALSE(looper.isPrePosition());
    // Before the first report the stored data and the manager's own volume disagree: looperData()
    // holds 0.0 while volume() answers 1.0. Code that wants the volume must not take it from
    // looperData() at that stage.
    EXPECT_EQ(looper.looperData().position, Position::InstrumentPost);
    EXPECT_EQ(looper.looperData().volume, 0.0f);
}

TEST(LooperManager, VolumePercentageTruncatesInSinglePrecision) {
    struct Case {
        float volume;
        float percent;
    };
    // Cutting volume * 100 to a whole number would give 50 for 0.5f and 25 for 0.25f, but the
    // table demands 49 and 24, while 1.0f must still reach 100. Rounding or simplifying the
    // conversion breaks these rows.
    const std::vector<Case> cases{{1.0f, 100.0f}, {0.000001f, 0.0f},  {0.5f, 49.0f},
                                  {0.25f, 24.0f}, {0.999999f, 99.0f}, {0.01f, 0.0f}};
    FakeLooperService service;
    LooperManager looper(&service);
    for (const auto& c : cases) {
        service.looperData.deliver(report(c.volume, Position::InstrumentPost));
        EXPECT_EQ(looper.volumePct(), c.percent) << "volume " << c.volume;
        // Exact comparison is intended: the reported value is kept as it came, and only the
        // percentage is converted.
        EXPECT_EQ(looper.volume(), c.volume);
    }
}

TEST(LooperManager, VolumeSignalOnlyOnChangeDataSignalOnEveryReport) {
    FakeLooperService service;
    LooperManager looper(&service);
    QSignalSpy volumeSpy(&looper, &LooperManager::looperVolumeChanged);
    QSignalSpy dataSpy(&looper, &LooperManager::looperDataChanged);

    LooperData data = report(1.0f, Position::InstrumentPost); // the initial volume
    data.speed = 2;
    // The volume equals the one the manager started with and only the speed is new, so the data
    // signal fires alone.
    service.looperData.deliver(data);
    EXPECT_EQ(volumeSpy.count(), 0);
    EXPECT_EQ(dataSpy.count(), 1);
    EXPECT_EQ(looper.looperData().speed, 2u);

    service.looperData.deliver(report(0.5f, Position::InstrumentPost));
    ASSERT_EQ(volumeSpy.count(), 1);
    EXPECT_EQ(volumeSpy.at(0).at(0).toFloat(), 0.5f);

    // A NaN compares unequal to everything, itself included: each such report is announced.
    service.looperData.deliver(report(std::numeric_limits<float>::quiet_NaN(), Position::InstrumentPost));
    service.looperData.deliver(report(std::numeric_limits<float>::quiet_NaN(), Position::InstrumentPost));
    // One signal for the step from 1.0 to 0.5 and one for each of the two NaN reports.
    EXPECT_EQ(volumeSpy.count(), 3);
    EXPECT_TRUE(std::isnan(looper.volume()));
    EXPECT_EQ(dataSpy.count(), 4);
}

// The snackbar shows the side of the chain the looper is on; only a change of side posts.
TEST(LooperManager, PositionMessagesFollowChangesOfSide) {
    struct Step {
        Position position;
        bool prePosted;  // LooperPositionPre queued after the step
        bool postPosted; // LooperPositionPost queued after the step
        bool pre;
    };
    // The manager starts behind the chain, so the first step already counts as a change of side.
    // Moving between Instrument and MicLine on one side does not.
    const std::vector<Step> steps{
        {Position::InstrumentPre, true, false, true},
        {Position::MicLinePre, false, false, true}, // same side: nothing new
        {Position::InstrumentPre, false, false, true},
        {Position::MicLinePost, false, true, false}, // Pre discarded, Post posted
        {Position::InstrumentPost, false, false, false},
        {Position::MicLinePre, true, false, true}, // Post discarded, Pre posted
    };
    FakeLooperService service;
    LooperManager looper(&service);
    clearSnackbarQueue();
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const Step& step = steps[index];
        // With the queue emptied before a step that keeps its side, anything found afterwards can
        // only come from that step.
        if (index > 0 && steps[index - 1].pre == step.pre) {
            clearSnackbarQueue(); // shows that an unchanged side posts nothing
        }
        service.looperData.deliver(report(1.0f, step.position));
        // Runs whatever the report left in the event queue before the snackbar queue is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(snackbarQueued(MailboxEventType::LooperPositionPre), step.prePosted) << "step " << index;
        EXPECT_EQ(snackbarQueued(MailboxEventType::LooperPositionPost), step.postPosted) << "step " << index;
        EXPECT_EQ(looper.isPrePosition(), step.pre) << "step " << index;
        EXPECT_EQ(looper.looperData().position, step.position) << "step " << index;
    }
    clearSnackbarQueue();
}

// MicLinePost is a different enumerator from the initial InstrumentPost but lies on the same side,
// so even the first report must stay silent.
TEST(LooperManager, FirstReportBehindTheChainPostsNothing) {
    FakeLooperService service;
    LooperManager looper(&service);
    clearSnackbarQueue();
    service.looperData.deliver(report(1.0f, Position::MicLinePost));
    QCoreApplication::processEvents();
    EXPECT_FALSE(snackbarQueued(MailboxEventType::LooperPositionPre));
    EXPECT_FALSE(snackbarQueued(MailboxEventType::LooperPositionPost));
}

TEST(LooperManager, CommandsGoToTheLooperServiceUnchanged) {
    FakeLooperService service;
    LooperManager looper(&service);
    looper.setVolume(0.25f);
    looper.incrementVolume();
    looper.decrementVolume();
    looper.recDub();
    looper.playStop();
    looper.oneShot();
    looper.undo();
    looper.halfSpeedToggle();
    looper.fwdRwdToggle();
    looper.setPosition(Position::MicLinePre);
    EXPECT_EQ(service.requests, (std::vector<std::string>{"setVolume " + std::to_string(0.25f), "incrementVolume",
                                                          "decrementVolume", "recDub", "playStop", "oneShot", "undo",
                                                          "halfSpeedToggle", "fwdRwdToggle", "setPosition 2"}));
    // Requests never change the state: only the device's report does.
    EXPECT_EQ(looper.volume(), 1.0f);
}

// There is no comparison with the current value: the repeated true is announced too, which makes
// three signals for three calls.
TEST(LooperManager, SetActiveAnnouncesEveryCall) {
    FakeLooperService service;
    LooperManager looper(&service);
    QSignalSpy spy(&looper, &LooperManager::looperActiveChanged);
    looper.setActive(true);
    looper.setActive(true);
    EXPECT_TRUE(looper.isActive());
    looper.setActive(false);
    EXPECT_FALSE(looper.isActive());
    EXPECT_EQ(spy.count(), 3);
}

} // namespace
