#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Core/ConnectionTypes.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "Core/Selection.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"

class IPresetsManager;
class PresetsProvider;

// Saves presets of the device as ".preset" files and sends such files back as new user
// presets. Each batch runs on a worker thread of its own that issues one request at a time and
// waits for its answer, so the device is never flooded; an export and an import may run side by
// side, each refusing a second batch of its own kind.
//
// Threading contract:
// - The QML calls, the disconnection slot, the answer handlers and every IPresetsManager request
//   run on the GUI thread (the SDK's request queue has the GUI thread as its only producer); a
//   worker posts its requests there (Application::postToGuiThread) and never touches the manager
//   interface, the provider or a property itself.
// - The properties change on the GUI thread only, so their notify signals are emitted there.
//   The in-progress flags are atomic because the workers read them to end their loops.
// - Each batch kind has its own reply state (awaited request, reply flag) under the one mutex; a
//   handler claims the awaited request under the mutex before it acts, and a worker whose wait
//   times out withdraws it under the mutex, so a late answer is ignored rather than counted twice.
// - The workers are owned: a new batch joins the finished worker of its kind, and the destructor
//   ends both batches and joins them. Tasks a worker posted check that the manager is still alive
//   and belong to their batch (a generation number), so a finished batch never alters a new one.
class PresetsManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool importInProgress READ importInProgress NOTIFY importInProgressChanged)
    Q_PROPERTY(bool exportInProgress READ exportInProgress NOTIFY exportInProgressChanged)
    Q_PROPERTY(int presetsProcessed READ presetsProcessed NOTIFY processedPresetsChanged)
    Q_PROPERTY(int presetsToProcess READ presetsToProcess NOTIFY presetsToProcessChanged)

public:
    // How long a worker waits for the device's answer to one request before it counts that preset
    // as failed and goes on with the next.
    static constexpr std::chrono::milliseconds kDefaultReplyTimeout{10000};

    // Neither dependency is owned; both must outlive the manager.
    PresetsManager(IPresetsManager* presetsManager, PresetsProvider* presetsProvider, QObject* parent = nullptr,
                   std::chrono::milliseconds replyTimeout = kDefaultReplyTimeout,
                   SnackbarMessageMailboxBackend& mailbox = SnackbarMessageMailboxBackend::instance());
    // Ends both batches after the request in flight and waits for their workers.
    ~PresetsManager() override;

    bool importInProgress() const { return import_.inProgress; }
    bool exportInProgress() const { return export_.inProgress; }
    int presetsProcessed() const { return presetsProcessed_; }
    int presetsToProcess() const { return presetsToProcess_; }

    // Sends every ".preset" file (the extension in lower case) to the device; other files are
    // dropped. Unreadable and oversized files are logged and skipped. After the batch the last
    // preset the device took is loaded.
    Q_INVOKABLE void importPresets(QList<QUrl> fileUrls);
    // Writes one file per slot of the factory, user or favourite list into the folder.
    Q_INVOKABLE void exportPresets(Selection::Choice presetsType, std::vector<int> presetSlots, QUrl folderUrl);

Q_SIGNALS:
    void importInProgressChanged(bool);
    void exportInProgressChanged(bool);
    void processedPresetsChanged(int);
    void presetsToProcessChanged(int);

public Q_SLOTS:
    // A disconnection ends both batches after the request in flight.
    void onDeviceConnectedChanged(bool connected);

private:
    struct Batch {
        std::thread worker;
        std::atomic<bool> inProgress{false};
        std::uint64_t generation = 0; // GUI thread only
        // Under mutex_:
        bool awaiting = false;        // a request is out and its answer not yet claimed
        bool replied = false;         // the awaited answer was claimed by a handler
        unsigned int awaitedSlot = 0; // export only
    };

    void exportWorker(std::uint64_t generation, vlx::PresetListType listType, std::vector<int> presetSlots);
    void importWorker(std::uint64_t generation, std::vector<QString> paths);
    // Worker side: marks the request as awaited, has `request` run on the GUI thread and waits for
    // the answer. False when no answer came in time (the request is then withdrawn).
    bool requestAndWait(Batch& batch, std::function<void(PresetsManager&)> request);
    // Worker side: runs `task` on the GUI thread if the manager and the batch still exist.
    void postToBatch(Batch& batch, std::uint64_t generation, std::function<void(PresetsManager&)> task);
    // GUI side: claims the awaited answer of the batch; false when none is awaited.
    bool claimReply(Batch& batch);
    void wakeWorkers();

    void onExportResponse(const std::string& presetJson, vlx::PresetListType listType, unsigned int presetSlot);
    void onImportResponse(unsigned int presetSlot);
    void onImportFailed();
    void onUserPresetLimitReached();
    void reportExportFailure(unsigned int presetSlot);
    void countProcessed();

    void setImportInProgress(bool value);
    void setExportInProgress(bool value);
    void setPresetsProcessed(int value);
    void setPresetsToProcess(int value);

    IPresetsManager* presetsManager_;
    PresetsProvider* presetsProvider_;
    const std::chrono::milliseconds replyTimeout_;
    const QPointer<PresetsManager> self_; // copied into posted tasks; read on the GUI thread only
    QString exportFolder_;                // GUI thread only
    int presetsProcessed_ = 0;            // GUI thread only
    int presetsToProcess_ = 0;            // GUI thread only
    int lastImportedSlot_ = -1;           // GUI thread only
    std::mutex mutex_;
    std::condition_variable replyArrived_;
    Batch export_;
    Batch import_;
    // The snackbar queue this object posts to and discards from (not owned; lives to exit).
    SnackbarMessageMailboxBackend& mailbox_;
};
