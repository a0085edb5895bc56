// The presets manager against the simulated device, through the real connection manager. The
// simulated device keeps its presets in its own store and does not answer preset export or import
// requests, which makes it the device that never answers: each request must time out on its own
// and the batch must still end.

#include "RecordingDemoDevice.h"
#include "source/Core/ConnectionManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ConnectionManager/ConnectionManager.h"
#include "FakeHidApi.h"
#include "FakePresetsManager.h"
#include "Presets/PresetsManager.h"
#include "SnackbarTestSupport.h"

namespace {

using namespace std::chrono_literals;

bool processUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

std::size_t countContaining(const std::vector<std::string>& requests, const std::string& text) {
    std::size_t count = 0;
    for (const std::string& request : requests) {
        count += request.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

TEST(PresetsManagerOnTheSimulatedDevice, UnansweredRequestsTimeOutOneByOneAndTheBatchesEnd) {
    FakeHidApi hid;
    DeviceInbox inbox;
    ConnectionManager connection{hid, RecordingDemoDevice::factory(inbox)};
    QSignalSpy established(&connection, &ConnectionManager::deviceConnectionEstablished);
    connection.onConnectDevice(vlx::makeDemoDeviceInfo());
    ASSERT_TRUE(established.wait(10000));
    clearSnackbarQueue();

    FakePresetsProvider provider;
    provider.lists[Selection::Factory] = {presetRow(1, "One"), presetRow(2, "Two")};
    PresetsManager manager(&connection, &provider, nullptr, 200ms);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    const std::size_t mark = inbox.all().size();
    manager.exportPresets(Selection::Factory, {1, 2}, QUrl::fromLocalFile(folder.path()));
    ASSERT_TRUE(processUntil([&] { return !manager.exportInProgress(); }));
    EXPECT_EQ(manager.presetsProcessed(), 2);
    EXPECT_TRUE(snackbarQueued(MailboxEventType::PresetsExportFailed));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    const QString file = folder.filePath("a.preset");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("{\"name\":\"A\"}");
    }
    manager.importPresets({QUrl::fromLocalFile(file)});
    ASSERT_TRUE(processUntil([&] { return !manager.importInProgress(); }));
    EXPECT_EQ(manager.presetsProcessed(), 1);

    // The status requests of the connection may still be arriving; only the preset requests count.
    const std::vector<std::string> sent = inbox.requestsSince(mark);
    std::vector<std::string> exports;
    for (const std::string& request : sent) {
        if (request.find("exportPresetRequest") != std::string::npos) {
            exports.push_back(request);
        }
    }
    EXPECT_EQ(exports, (std::vector<std::string>{"presetMessage.exportPresetRequest { listEnum: 4 presetSlot: 1 }",
                                                 "presetMessage.exportPresetRequest { listEnum: 4 presetSlot: 2 }"}));
    EXPECT_EQ(countContaining(sent, "importPresetRequest"), 1U);
}

} // namespace
