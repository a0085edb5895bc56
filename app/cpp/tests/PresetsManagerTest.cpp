/*
 * Runs export and import batches of PresetsManager against a fake device that answers at once,
 * wrongly, late or not at all, and checks the files, requests, counters, snackbar events and log
 * lines that result. A batch is started on the test's thread, its worker sends one request at a
 * time and waits for the reply, and progress comes back through the event loop. Most tests
 * therefore run processUntil between starting a batch and checking its outcome. The fixture shares
 * one folder, device and preset provider with the manager, and clears the snackbar queue before
 * and after each test because it outlives them.
 */
#include "Presets/PresetsManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "FakePresetsManager.h"
#include "LogTestSupport.h"
#include "Presets/PresetFiles.h"
#include "MetaObjectSurface.h"
#include "SnackbarTestSupport.h"

namespace {

using namespace std::chrono_literals;

// Delivers the GUI thread's events until `done` holds; false when it did not within 10 s.
bool processUntil(const std::function<bool()>& done) {
    // The steady clock keeps the limit right when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // The 5 ms cap keeps a long run of events from delaying the next look at the condition and
        // the deadline.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // One more pass delivers what was already queued when the condition became true, such as
    // signals posted next to the last one.
    QCoreApplication::processEvents();
    return true;
}

// The slot in the text ties a written file to its request, and the name holds two-byte UTF-8
// characters to show that the bytes arrive unchanged. The letter after the escape \xA9 is no
// hexadecimal digit; one from a to f would be read as part of it.
std::string exportedJson(unsigned int slot) {
    return "{\"preset\":" + std::to_string(slot) + ",\"name\":\"\xC3\xA9t\xC3\xA9\"}";
}

// The marker keeps a file that cannot be opened apart from an empty one.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Sorted by name, so the expected lists do not depend on the order of writing.
QStringList presetFiles(const QTemporaryDir& folder) {
    return QDir(folder.path()).entryList({QStringLiteral("*.preset")}, QDir::Files, QDir::Name);
}

QUrl urlOf(const QString& path) {
    return QUrl::fromLocalFile(path);
}

// The file is closed when the function returns, so its bytes are written before the path is used.
// An existing file of that name is emptied first, which lets a loop reuse its names.
QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

class PresetsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running without a folder.
        ASSERT_TRUE(folder.isValid());
        clearSnackbarQueue();
        // The third name holds a path step and a control character. Its export must end up as
        // Crunch.preset inside the folder.
        provider.lists[Selection::My] = {presetRow(1, "Clean"), presetRow(2, "Lead"), presetRow(3, "../Crunch\x01")};
        // Answers every export at once, from inside the request, as a fast device would.
        device.answerExport = [this](vlx::PresetListType list, unsigned int slot) {
            device.exportResponse(exportedJson(slot), list, slot);
        };
    }
    void TearDown() override { clearSnackbarQueue(); }

    // A test that keeps the default time-out relies on an answer, a disconnection or the manager's
    // destruction to end a wait; only tests that wait one out pass a short value.
    std::unique_ptr<PresetsManager>
    makeManager(std::chrono::milliseconds timeout = PresetsManager::kDefaultReplyTimeout) {
        return std::make_unique<PresetsManager>(&device, &provider, nullptr, timeout);
    }

    // The manager keeps pointers to the device and the provider. Tests hold it as a local, so it
    // is destroyed before these members.
    QTemporaryDir folder;
    FakePresetsManager device;
    FakePresetsProvider provider;
};

TEST_F(PresetsManagerTest, ExportWritesOneNewFilePerPresetAndNeverOverwrites) {
    const auto manager = makeManager();
    // The notify signals are emitted on the GUI thread.
    std::vector<QThread*> signalThreads;
    // Connected without a receiver object, the lambda runs directly in the emitting thread, so it
    // records the thread that really emitted the signal.
    const auto record = [&] { signalThreads.push_back(QThread::currentThread()); };
    QObject::connect(manager.get(), &PresetsManager::exportInProgressChanged, record);
    QObject::connect(manager.get(), &PresetsManager::processedPresetsChanged, record);
    QSignalSpy processed(manager.get(), &PresetsManager::processedPresetsChanged);
    // Takes the name that preset 2 would get, so its export has to move on to "Lead (1)".
    const QString kept = writeFile(folder, "Lead.preset", "keep me");

    manager->exportPresets(Selection::My, {1, 2, 3}, urlOf(folder.path()));
    EXPECT_TRUE(manager->exportInProgress()); // set before the worker starts
    EXPECT_EQ(manager->presetsToProcess(), 3);
    ASSERT_TRUE(processUntil([&] { return !manager->exportInProgress(); }));
    EXPECT_EQ(manager->presetsProcessed(), 3);
    EXPECT_EQ(processed.count(), 3);
    // A space sorts before a dot, which puts "Lead (1).preset" ahead of "Lead.preset".
    EXPECT_EQ(presetFiles(folder), (QStringList{"Clean.preset", "Crunch.preset", "Lead (1).preset", "Lead.preset"}));
    EXPECT_EQ(readAll(kept), "keep me");
    EXPECT_EQ(readAll(folder.filePath("Lead (1).preset")), QByteArray::fromStdString(exportedJson(2)));
    EXPECT_EQ(device.exports.front(), std::make_pair(vlx::PresetListType::UserPresets, 1U));

    // The same manager takes a second batch after the first, and the file of its own earlier
    // export is not overwritten either.
    manager->exportPresets(Selection::My, {1}, urlOf(folder.path()));
    ASSERT_TRUE(processUntil([&] { return !manager->exportInProgress(); }));
    EXPECT_TRUE(presetFiles(folder).contains("Clean (1).preset"));
    EXPECT_FALSE(snackbarQueued(MailboxEventType::PresetsExportFailed));
    for (QThread* thread : signalThreads) {
        EXPECT_EQ(thread, QThread::currentThread());
    }
    EXPECT_TRUE(logFileText().contains("[Backend] [info] Exporting of 3 presets requested"));
}

TEST_F(PresetsManagerTest, APresetWithoutARowOrWithoutAnAnswerFailsAndTheBatchGoesOn) {
    device.answerExport = [this](vlx::PresetListType list, unsigned int slot) {
        if (slot != 2) { // slot 2 is never answered
            device.exportResponse(exportedJson(slot), list, slot);
        }
    };
    // Long enough for the answered requests under the sanitizers on a busy machine (the event loop
    // was seen to stall for most of a second), short enough to wait out once.
    const auto manager = makeManager(2000ms);
    // The two failures come first: 9 has no row and 2 gets no answer. Only a batch that goes on
    // reaches 1, and the failed ones count as processed too, which makes 3.
    manager->exportPresets(Selection::My, {9, 2, 1}, urlOf(folder.path()));
    ASSERT_TRUE(processUntil([&] { return !manager->exportInProgress(); }));
    EXPECT_EQ(manager->presetsProcessed(), 3);
    EXPECT_EQ(presetFiles(folder), QStringList{"Clean.preset"});
    EXPECT_TRUE(snackbarQueued(MailboxEventType::PresetsExportFailed));
    const QString log = logFileText();
    EXPECT_TRUE(log.contains("[Backend] [error] Failed to export preset: 9"));
    EXPECT_TRUE(log.contains("[Backend] [error] Failed to export preset: 2"));

    // The late answer is not counted again and writes nothing.
    device.exportResponse(exportedJson(2), vlx::PresetListType::UserPresets, 2);
    EXPECT_EQ(manager->presetsProcessed(), 3);
    EXPECT_EQ(presetFiles(folder), QStringList{"Clean.preset"});
}

TEST_F(PresetsManagerTest, AnAnswerOfAListThatCannotBeExportedEndsItsRequestAsFailed) {
    // The answer names the cloud list and not the one asked for. It must still settle the request
    // as failed and not leave the worker waiting.
    device.answerExport = [this](vlx::PresetListType, unsigned int slot) {
        device.exportResponse(exportedJson(slot), vlx::PresetListType::CloudPresets, slot);
    };
    const auto manager = makeManager();
    manager->exportPresets(Selection::Favorite, {1}, urlOf(folder.path()));
    ASSERT_TRUE(processUntil([&] { return !manager->exportInProgress(); }));
    EXPECT_EQ(manager->presetsProcessed(), 1);
    EXPECT_TRUE(snackbarQueued(MailboxEventType::PresetsExportFailed));
    // The request itself named the right list, so the mismatch comes from the answer alone.
    EXPECT_EQ(device.exports.front().first, vlx::PresetListType::FavoritePresets);
}

TEST_F(PresetsManagerTest, UnsupportedListsAndEmptyBatchesStartNothing) {
    const auto manager = makeManager();
    QSignalSpy started(manager.get(), &PresetsManager::exportInProgressChanged);
    QSignalSpy toProcess(manager.get(), &PresetsManager::presetsToProcessChanged);
    // Four refusals for four reasons: a list without export, no slots, a folder that is not local,
    // and no preset file among the URLs.
    manager->exportPresets(Selection::Cloud, {1}, urlOf(folder.path()));
    manager->exportPresets(Selection::My, {}, urlOf(folder.path()));
    manager->exportPresets(Selection::My, {1}, QUrl(QStringLiteral("https://example.invalid/presets")));
    manager->importPresets({urlOf(folder.filePath("notes.txt"))});
    // Events of a batch started by mistake would be delivered here, so the zero counts below mean
    // that nothing began.
    QCoreApplication::processEvents();
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(toProcess.count(), 0);
    EXPECT_FALSE(manager->importInProgress());
    EXPECT_TRUE(device.exports.empty());
    const QString log = logFileText();
    // The 4 is the number of Selection::Cloud.
    EXPECT_TRUE(log.contains("[Generic] [error] Unsupported preset type received for exporting: 4"));
    EXPECT_TRUE(log.contains("[Backend] [error] Export folder is not a local folder: https://example.invalid/presets"));
}

TEST_F(PresetsManagerTest, DisconnectingEndsAWaitingBatchAtOnceAndASecondBatchIsRefusedMeanwhile) {
    device.answerExport = nullptr;      // the device never answers
    const auto manager = makeManager(); // a long time-out: only the disconnection can end the wait
    QSignalSpy inProgress(manager.get(), &PresetsManager::exportInProgressChanged);
    manager->exportPresets(Selection::My, {1, 2, 3}, urlOf(folder.path()));
    // Waits until the worker has asked for slot 1, so that the disconnection meets a batch that is
    // really waiting.
    ASSERT_TRUE(processUntil([&] { return device.exports.size() == 1; }));
    manager->exportPresets(Selection::Factory, {1}, urlOf(folder.path()));
    // Still 3 and not 1: the refused batch left the running one's numbers alone.
    EXPECT_EQ(manager->presetsToProcess(), 3);

    const auto start = std::chrono::steady_clock::now();
    // A report of being connected must not end the batch; only the change to false does.
    manager->onDeviceConnectedChanged(true);
    EXPECT_TRUE(manager->exportInProgress());
    manager->onDeviceConnectedChanged(false);
    // No events are processed in between, so the flag has to fall inside the call itself.
    EXPECT_FALSE(manager->exportInProgress());
    // A new batch joins the ended worker, which must have woken up well before its time-out.
    manager->exportPresets(Selection::My, {1}, urlOf(folder.path()));
    // A worker left asleep would hold up the join for the whole time-out; half of it leaves room
    // for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, PresetsManager::kDefaultReplyTimeout / 2);
    // Two requests in all: slot 1 of the first batch and slot 1 of the new one. Slots 2 and 3 were
    // dropped with the ended batch.
    ASSERT_TRUE(processUntil([&] { return device.exports.size() == 2; }));
    EXPECT_EQ(device.exports.back(), std::make_pair(vlx::PresetListType::UserPresets, 1U));
    // The first batch's end does not end the second one.
    EXPECT_TRUE(manager->exportInProgress());
    EXPECT_EQ(inProgress.count(), 3); // on, off, on
    // Ends the second batch too, as the device does not answer that one either.
    manager->onDeviceConnectedChanged(false);
}

TEST_F(PresetsManagerTest, ImportSendsPresetFilesAndLoadsTheLastOneTheDeviceTook) {
    struct Case {
        const char* name;
        std::vector<int> answers; // the slot the device gives each file; -1 refuses it
        std::vector<FakePresetsManager::Load> loads;
    };
    // At most one preset is loaded, after the last accepted file: answers 4, refused, 6 load slot
    // 6 and never 4, while 4, 5, refused load slot 5.
    const std::vector<Case> cases{
        {"last success loaded", {4, -1, 6}, {{Selection::My, 6, false}}},
        {"success before a refusal loaded", {4, 5, -1}, {{Selection::My, 5, false}}},
        {"all refused, nothing loaded", {-1, -1, -1}, {}},
    };
    for (const Case& c : cases) {
        // A new device for each case starts with empty request and load lists.
        FakePresetsManager fresh;
        std::size_t next = 0;
        fresh.answerImport = [&](const std::string&) {
            // at() throws when more files are sent than the case has answers for.
            const int slot = c.answers.at(next++);
            if (slot < 0) {
                fresh.importFailed();
            } else {
                fresh.importResponse("{}", vlx::PresetListType::UserPresets, static_cast<unsigned int>(slot));
            }
        };
        // Declared after the device, the counter and the lambda's other captures, so it is
        // destroyed first and its worker has ended before they go.
        PresetsManager manager(&fresh, &provider);
        // Three of the five files count. notes.txt has another suffix, and UPPER.PRESET is left
        // out because the suffix is compared with its case.
        const QList<QUrl> urls{
            urlOf(writeFile(folder, "a.preset", "{\"a\":1}")), urlOf(writeFile(folder, "notes.txt", "x")),
            urlOf(writeFile(folder, "b.preset", "{\"b\":2}")), urlOf(writeFile(folder, "UPPER.PRESET", "{}")),
            urlOf(writeFile(folder, "c.preset", "{\"c\":3}"))};
        manager.importPresets(urls);
        EXPECT_TRUE(manager.importInProgress()) << c.name;
        EXPECT_EQ(manager.presetsToProcess(), 3) << c.name;
        ASSERT_TRUE(processUntil([&] { return !manager.importInProgress(); })) << c.name;
        EXPECT_EQ(fresh.imports, (std::vector<std::string>{"{\"a\":1}", "{\"b\":2}", "{\"c\":3}"})) << c.name;
        // A file the device refused counts as processed as well.
        EXPECT_EQ(manager.presetsProcessed(), 3) << c.name;
        EXPECT_EQ(fresh.loads, c.loads) << c.name;
    }
}

TEST_F(PresetsManagerTest, UnreadableAndOversizedFilesAreLoggedAndSkipped) {
    device.answerImport = [this](const std::string&) {
        device.importResponse("{}", vlx::PresetListType::UserPresets, 8);
    };
    const auto manager = makeManager();
    const QString missing = folder.filePath("missing.preset");
    // One byte over the limit of 4194304 bytes, the smallest size that has to be refused.
    const QString huge = writeFile(folder, "huge.preset", QByteArray(kMaxPresetFileBytes + 1, 'x'));
    const QString fine = writeFile(folder, "fine.preset", "{}");
    // A FIFO without a writer and an endless device end at once as failures.
    const QString pipe = folder.filePath("pipe.preset");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = folder.filePath("zero.preset");
    // The link has a preset's name but leads to a device without an end, so the check must look at
    // the target and not at the name.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    // The good file comes last, so its import shows that the four before it were skipped without
    // ending the batch.
    manager->importPresets({urlOf(missing), urlOf(pipe), urlOf(zero), urlOf(huge), urlOf(fine)});
    ASSERT_TRUE(processUntil([&] { return !manager->importInProgress(); }));
    EXPECT_EQ(device.imports, std::vector<std::string>{"{}"});
    // Files that fail before reaching the device are not counted, unlike those the device refuses.
    EXPECT_EQ(manager->presetsProcessed(), 1);
    const QString log = logFileText();
    EXPECT_TRUE(log.contains("[Backend] [error] Failed to open file: " + missing));
    EXPECT_TRUE(log.contains("[Backend] [error] Failed to open file: " + huge));
    EXPECT_TRUE(log.contains("[Backend] [error] Error: larger than 4194304 bytes"));
    for (const QString& special : {pipe, zero}) {
        EXPECT_TRUE(log.contains("[Backend] [error] Failed to open file: " + special)) << special.toStdString();
    }
    EXPECT_TRUE(log.contains("[Backend] [error] Error: not a regular file"));
}

// A preset file with a number no control can hold is refused before it reaches the device; a
// preset level has no bound, so a large or negative one goes like any other.
TEST_F(PresetsManagerTest, AFileWithAnImpossibleNumberIsRefusedAndTheRestImported) {
    device.answerImport = [this](const std::string&) {
        device.importResponse("{}", vlx::PresetListType::UserPresets, 8);
    };
    const auto manager = makeManager();
    // 1e30 still fits a float, whose limit is about 3.4e38, while the 1e300 in the refused file
    // does not.
    const char* const loud = R"({"audioGraph": {"presetLevel": 1e30}})";
    const char* const negative = R"({"audioGraph": {"presetLevel": -5}})";
    const char* const fine = R"({"audioGraph": {"presetLevel": 0.75}})";
    const QString huge = writeFile(folder, "huge.preset", R"({"audioGraph": {"splitMix": {"x": 1e300}}})");
    manager->importPresets({urlOf(writeFile(folder, "loud.preset", loud)),
                            urlOf(writeFile(folder, "negative.preset", negative)), urlOf(huge),
                            urlOf(writeFile(folder, "fine.preset", fine))});
    ASSERT_TRUE(processUntil([&] { return !manager->importInProgress(); }));
    // The three accepted texts reach the device exactly as they stand in the files, in the order
    // of the URLs.
    EXPECT_EQ(device.imports, (std::vector<std::string>{loud, negative, fine}));
    const QString log = logFileText();
    EXPECT_EQ(log.count("Preset file refused"), 1) << log.toStdString();
    // The message gives the file, the number and its place in the document, so a user can find the
    // entry.
    EXPECT_TRUE(log.contains("[Backend] [error] Preset file refused: " + huge +
                             ": Number out of range: 1e+300 at /audioGraph/splitMix/x"));
}

TEST_F(PresetsManagerTest, AFullUserListEndsTheImport) {
    // The device reports a full list in place of an answer, and that report alone has to end the
    // wait.
    device.answerImport = [this](const std::string&) { device.userPresetLimitReached(); };
    const auto manager = makeManager();
    manager->importPresets({urlOf(writeFile(folder, "a.preset", "1")), urlOf(writeFile(folder, "b.preset", "2"))});
    ASSERT_TRUE(processUntil([&] { return !manager->importInProgress(); }));
    QCoreApplication::processEvents();
    // The second file is not sent, since a full list would refuse it as well. The first counts as
    // processed, though nothing is loaded.
    EXPECT_EQ(device.imports.size(), 1U);
    EXPECT_EQ(manager->presetsProcessed(), 1);
    EXPECT_TRUE(snackbarQueued(MailboxEventType::UserPresetsFull));
    EXPECT_TRUE(device.loads.empty());
    // Outside an import the report changes nothing.
    device.userPresetLimitReached();
    EXPECT_EQ(manager->presetsProcessed(), 1);
}

TEST_F(PresetsManagerTest, DestroyingTheManagerEndsAndJoinsItsWaitingWorkers) {
    device.answerExport = nullptr;
    auto manager = makeManager();
    manager->exportPresets(Selection::My, {1, 2}, urlOf(folder.path()));
    // An import may run beside an export. The fixture sets no import answer, so both workers are
    // waiting when the manager goes.
    manager->importPresets({urlOf(writeFile(folder, "a.preset", "1"))});
    ASSERT_TRUE(processUntil([&] { return device.exports.size() == 1 && device.imports.size() == 1; }));
    const auto start = std::chrono::steady_clock::now();
    manager.reset();
    // The destructor has to wake both workers before joining them; otherwise it would last as long
    // as their time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, PresetsManager::kDefaultReplyTimeout / 2);
    QCoreApplication::processEvents(); // the workers' last posted tasks find no manager
    // Slot 2 was not asked for after the wake-up, so the worker ended its batch and did not move
    // on to the next preset.
    EXPECT_EQ(device.exports.size(), 1U);
    EXPECT_TRUE(device.loads.empty());
}

TEST(PresetsManagerSurface, MatchesTheScreensContract) {
    // Screens find these members by name at run time, so a renamed property or changed signature
    // would still compile and fail only in use. An empty result means no difference; note that
    // presetsProcessed is announced by processedPresetsChanged, with the words the other way
    // round.
    EXPECT_EQ(surfaceMismatch(PresetsManager::staticMetaObject, "QObject",
                              "property bool importInProgress read notify importInProgressChanged\n"
                              "property bool exportInProgress read notify exportInProgressChanged\n"
                              "property int presetsProcessed read notify processedPresetsChanged\n"
                              "property int presetsToProcess read notify presetsToProcessChanged\n"
                              "signal importInProgressChanged(bool)\n"
                              "signal exportInProgressChanged(bool)\n"
                              "signal processedPresetsChanged(int)\n"
                              "signal presetsToProcessChanged(int)\n"
                              "slot onDeviceConnectedChanged(bool connected)\n"
                              "invokable void importPresets(QList<QUrl> fileUrls)\n"
                              "invokable void exportPresets(Selection::Choice presetsType, std::vector<int> "
                              "presetSlots, QUrl folderUrl)\n")
                  .toStdString(),
              "");
}

} // namespace
