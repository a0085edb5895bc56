// The user-IR import end to end: real WAV and AIFF files through the manager, the connection
// manager and the SDK's pre-processor to the simulated device. The simulated device keeps no
// impulse responses, so the test answers each addition the device receives the way the device
// would (userIRAdded); the SDK itself refuses what it cannot convert.

#include "RecordingDemoDevice.h"
#include "source/Core/ConnectionManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <QSignalSpy>
#include <QUrl>

#include <sndfile.h>

#include "ConnectionManager/ConnectionManager.h"
#include "FakeHidApi.h"
#include "FakeUserIRsService.h"
#include "SnackbarTestSupport.h"
#include "TempDir.h"
#include "TextPatterns.h"
#include "UserIRs/UserIRs.h"

namespace {

using namespace std::chrono_literals;

// Writes interleaved frames; false when libsndfile refuses.
bool writeAudio(const std::string& path, int format, int sampleRate, int channels, const std::vector<float>& samples) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

// A cabinet-like response: an impulse followed by a decaying ring, per channel.
std::vector<float> cabinetResponse(int frames, int channels, int sampleRate) {
    std::vector<float> samples(static_cast<std::size_t>(frames * channels));
    for (int frame = 0; frame < frames; ++frame) {
        const double t = static_cast<double>(frame) / sampleRate;
        const float value = static_cast<float>(std::exp(-t * 400.0) * std::cos(2.0 * M_PI * 2500.0 * t));
        for (int channel = 0; channel < channels; ++channel) {
            samples[static_cast<std::size_t>(frame * channels + channel)] = value * 0.8f;
        }
    }
    return samples;
}

struct DeviceFixture {
    FakeHidApi hid;
    DeviceInbox inbox;
    ConnectionManager manager{hid, RecordingDemoDevice::factory(inbox)};
    std::size_t answered = 0; // the device's additions the test has answered

    bool connect() {
        QSignalSpy established(&manager, &ConnectionManager::deviceConnectionEstablished);
        manager.onConnectDevice(vlx::makeDemoDeviceInfo());
        return established.wait(10000) && manager.isDeviceConnected();
    }

    // Answers every addition that reached the device since the last call, in order; returns the
    // names of all additions answered so far.
    std::vector<std::string> answerAdditions() {
        const std::string name = R"re(^userIRMessage\.addUserIR \{ name: "([^"]*)" irData: ")re";
        std::vector<std::string> found;
        for (const auto& request : inbox.requestsSince(0)) {
            std::string captured;
            if (firstCapture(request, name, captured)) {
                found.push_back(captured);
            }
        }
        while (answered < found.size()) {
            Q_EMIT manager.userIRAdded(found[answered++]);
        }
        return found;
    }
};

TEST(UserIRImportDevice, RealFilesReachTheDeviceAndFailuresEndTheImport) {
    TempDir dir;
    ASSERT_TRUE(writeAudio(dir.file("Mesa 4x12.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 1,
                           cabinetResponse(2048, 1, 48000)));
    ASSERT_TRUE(writeAudio(dir.file("greenback.AIF"), SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, 2,
                           cabinetResponse(1024, 2, 44100)));
    ASSERT_TRUE(
        writeAudio(dir.file("silent.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, std::vector<float>(1024, 0.0f)));

    DeviceFixture fixture;
    ASSERT_TRUE(fixture.connect());
    clearSnackbarQueue();
    UserIRs irs(&fixture.manager, 10s);
    UserIRListModel* model = irs.model();

    QList<QUrl> files;
    for (const char* name : {"Mesa 4x12.wav", "missing.wav", "silent.wav", "greenback.AIF"}) {
        files.append(QUrl::fromLocalFile(QString::fromStdString(dir.file(name))));
    }
    irs.import(files);
    EXPECT_EQ(model->itemsCountToLoad(), 4);

    std::vector<std::string> sent;
    ASSERT_TRUE(runEventsUntil(
        [&] {
            sent = fixture.answerAdditions();
            return snackbarQueued(MailboxEventType::IRImportFailed);
        },
        20000));
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(model->loadedItemsCount(), 4);
    // The silent file never leaves the SDK: its pre-processor refuses it.
    EXPECT_EQ(sent, (std::vector<std::string>{"Mesa 4x12", "greenback"}));
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->getListItemName(0), QStringLiteral("Mesa 4x12"));
    EXPECT_EQ(model->getListItemName(1), QStringLiteral("greenback"));
    EXPECT_EQ(irs.currentIndex(), 0);
}

} // namespace
