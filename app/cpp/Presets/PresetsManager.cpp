/*
 * Runs batch exports and imports of presets, each on a worker thread that sends one request at a
 * time and waits for its answer. Workers do not call the device manager themselves: requestAndWait
 * and postToBatch post that work to the GUI thread, where the answers are handled too. The mutex
 * guards the request state shared by both sides (awaiting, replied, awaitedSlot), and
 * replyArrived_ wakes the worker. A batch ends when its list is done or its inProgress flag goes
 * down, and its generation number keeps leftover tasks away from the next batch.
 */
#include "Presets/PresetsManager.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ConnectionManager/ManagerInterfaces.h"
#include "Core/Application.h"
#include "Logging/AppLogger.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"
#include "Presets/PresetFiles.h"
#include "Presets/PresetListExchangeInfo.h"
#include "Presets/PresetsProvider.h"
#include "dsp4-core/DspUnitSystem/JsonInput.h"
#include "source/Models/OutsideValues.h"

namespace {

// The lists whose presets can be exported, and the device's name for each.
constexpr std::array<std::pair<Selection::Choice, vlx::PresetListType>, 3> kExportableLists{{
    {Selection::My, vlx::PresetListType::UserPresets},
    {Selection::Favorite, vlx::PresetListType::FavoritePresets},
    {Selection::Factory, vlx::PresetListType::FactoryPresets},
}};

// Gives nothing for a choice that is not in the table, the cloud list for one, and exportPresets
// then refuses the batch.
std::optional<vlx::PresetListType> listTypeOf(Selection::Choice choice) {
    for (const auto& [listChoice, listType] : kExportableLists) {
        if (listChoice == choice) {
            return listType;
        }
    }
    return std::nullopt;
}

std::optional<Selection::Choice> choiceOf(vlx::PresetListType listType) {
    for (const auto& [listChoice, type] : kExportableLists) {
        if (type == listType) {
            return listChoice;
        }
    }
    return std::nullopt;
}

void log(LogCategory category, spdlog::level::level_enum level, const QString& text) {
    AppLogger::instance().log(category, level, text.toStdString());
}

// joinable() is true for any thread not yet joined, running or finished, so this blocks until the
// worker returns. It must run before a new thread is assigned to the member, because assigning
// over a joinable std::thread terminates the program.
void joinIfDone(std::thread& worker) {
    if (worker.joinable()) {
        worker.join();
    }
}

} // namespace

// self_ is copied into the tasks posted to the GUI thread, which test it before they touch the
// manager, so a task that runs after destruction does nothing.
PresetsManager::PresetsManager(IPresetsManager* presetsManager, PresetsProvider* presetsProvider, QObject* parent,
                               std::chrono::milliseconds replyTimeout, SnackbarMessageMailboxBackend& mailbox)
    : QObject(parent), presetsManager_(presetsManager), presetsProvider_(presetsProvider), replyTimeout_(replyTimeout),
      self_(this), mailbox_(mailbox) {
    registerPresetMetaTypes();
    presetsManager_->subscribeUserPresetLimitReached(this, [this] { onUserPresetLimitReached(); });
    presetsManager_->subscribeImportPresetResponseReceived(
        this, [this](std::string, vlx::PresetListType, unsigned int slot) { onImportResponse(slot); });
    presetsManager_->subscribeImportPresetFailed(this, [this] { onImportFailed(); });
    presetsManager_->subscribeExportPresetResponseReceived(
        this, [this](std::string json, vlx::PresetListType listType, unsigned int slot) {
            onExportResponse(json, listType, slot);
        });
}

// The flags go down before the wake-up, or a waiting worker would find its condition still false
// and sleep on until the timeout. The joins come last because the workers use the mutex and the
// batches, which are members. The flags are set directly, so no signal is sent from here.
PresetsManager::~PresetsManager() {
    export_.inProgress = false;
    import_.inProgress = false;
    wakeWorkers();
    joinIfDone(export_.worker);
    joinIfDone(import_.worker);
}

void PresetsManager::exportPresets(Selection::Choice presetsType, std::vector<int> presetSlots, QUrl folderUrl) {
    if (export_.inProgress || presetSlots.empty()) {
        return;
    }
    if (!folderUrl.isLocalFile()) {
        // Without a local folder the files would land in the working directory.
        log(LogCategory::Backend, spdlog::level::err,
            QStringLiteral("Export folder is not a local folder: ") + folderUrl.toString());
        return;
    }
    // All checks come before the first change of state, so a refused call leaves the folder, the
    // counters and the previous worker untouched.
    const std::optional<vlx::PresetListType> listType = listTypeOf(presetsType);
    if (!listType) {
        log(LogCategory::Generic, spdlog::level::err,
            QStringLiteral("Unsupported preset type received for exporting: %1").arg(static_cast<int>(presetsType)));
        return;
    }
    // The previous export has ended its loop (its flag is down); it only has to return.
    joinIfDone(export_.worker);
    exportFolder_ = folderUrl.toLocalFile();
    // Must be set before the thread starts: the worker tests the flag ahead of each preset and
    // would stop at once.
    setExportInProgress(true);
    setPresetsProcessed(0);
    setPresetsToProcess(static_cast<int>(presetSlots.size()));
    log(LogCategory::Backend, spdlog::level::info,
        QStringLiteral("Exporting of %1 presets requested").arg(presetSlots.size()));
    // Tasks of the previous batch may still be queued. If batch 4 was cut off by a disconnect and
    // batch 5 starts before batch 4's closing task has run, that task carries 4, no longer
    // matches, and cannot end batch 5.
    const std::uint64_t generation = ++export_.generation;
    export_.worker = std::thread(&PresetsManager::exportWorker, this, generation, *listType, std::move(presetSlots));
}

void PresetsManager::importPresets(QList<QUrl> fileUrls) {
    if (import_.inProgress) {
        return;
    }
    std::vector<QString> paths;
    for (const QUrl& url : fileUrls) {
        // Files without this exact, case-sensitive ending are dropped without a message and are
        // not part of the total set below.
        if (url.toString().endsWith(QStringLiteral(".preset"))) {
            paths.push_back(url.toLocalFile());
        }
    }
    if (paths.empty()) {
        return;
    }
    joinIfDone(import_.worker);
    // -1 means that nothing has been stored yet; the closing task of the batch then loads no
    // preset.
    lastImportedSlot_ = -1;
    setImportInProgress(true);
    setPresetsProcessed(0);
    setPresetsToProcess(static_cast<int>(paths.size()));
    const std::uint64_t generation = ++import_.generation;
    import_.worker = std::thread(&PresetsManager::importWorker, this, generation, std::move(paths));
}

void PresetsManager::onDeviceConnectedChanged(bool connected) {
    if (connected) {
        return;
    }
    // Lowering the flags first lets the woken workers see that their batch is over, so they give
    // up the request in flight without reporting it as failed. A reconnect does not resume a
    // batch.
    setImportInProgress(false);
    setExportInProgress(false);
    wakeWorkers();
}

// Worker thread.
void PresetsManager::exportWorker(std::uint64_t generation, vlx::PresetListType listType,
                                  std::vector<int> presetSlots) {
    // An exception that left the thread function would terminate the program. It is caught here so
    // that the closing task below is still posted and the batch does not stay in progress.
    try {
        for (const int slot : presetSlots) {
            if (!export_.inProgress) {
                break;
            }
            // Device slots are unsigned, so a negative number is never requested. It is reported
            // and counted at once, which keeps the progress moving towards the total.
            if (slot < 0) {
                postToBatch(export_, generation, [slot](PresetsManager& self) {
                    self.reportExportFailure(static_cast<unsigned int>(slot));
                    self.countProcessed();
                });
                continue;
            }
            const auto presetSlot = static_cast<unsigned int>(slot);
            {
                // Set before the request goes out, because onExportResponse compares the slot of
                // an answer with this value.
                const std::lock_guard<std::mutex> lock(mutex_);
                export_.awaitedSlot = presetSlot;
            }
            const bool answered = requestAndWait(export_, [listType, presetSlot](PresetsManager& self) {
                self.presetsManager_->exportPreset(listType, presetSlot);
            });
            // With the flag still up, no answer means the timeout passed, which is a failure of
            // this preset. With the flag down the batch was ended from outside, and the loop stops
            // at its next check.
            if (!answered && export_.inProgress) {
                postToBatch(export_, generation, [presetSlot](PresetsManager& self) {
                    self.reportExportFailure(presetSlot);
                    self.countProcessed();
                });
            }
        }
    } catch (const std::exception& e) {
        log(LogCategory::Backend, spdlog::level::err, QStringLiteral("Preset export stopped: ") + e.what());
    }
    // Posted however the loop ended. If the flag is already down, the setter sends no second
    // signal.
    postToBatch(export_, generation, [](PresetsManager& self) { self.setExportInProgress(false); });
}

namespace {

// Why a preset file must not go to the device: a number that is not finite or does not fit a
// float. A file that does not parse goes as it is, and the device answers it as it answers any
// document it cannot read.
std::optional<std::string> refusalOfPresetFile(const QByteArray& bytes) {
    try {
        return vlx::outsidevalues::checkPresetNumbers(
                  vlx::parseJsonInput<nlohmann::json>(std::string_view(bytes.constData(), bytes.size())));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

// Worker thread.
void PresetsManager::importWorker(std::uint64_t generation, std::vector<QString> paths) {
    try {
        for (const QString& path : paths) {
            PresetFileContents contents = readPresetFile(path);
            if (contents.status != PresetFileContents::Status::Read) {
                log(LogCategory::Backend, spdlog::level::err, QStringLiteral("Failed to open file: ") + path);
                log(LogCategory::Backend, spdlog::level::err, QStringLiteral("Error: ") + contents.error);
                continue;
            }
            if (const std::optional<std::string> refusal = refusalOfPresetFile(contents.bytes)) {
                log(LogCategory::Backend, spdlog::level::err,
                    QStringLiteral("Preset file refused: ") + path + QStringLiteral(": ") +
                              QString::fromStdString(*refusal));
                continue;
            }
            // Tested after the file is read and checked, so a batch that ended in the meantime
            // sends nothing more to the device.
            if (!import_.inProgress) {
                break;
            }
            // The request owns its copy of the text, since it runs later on the GUI thread and may
            // do so after the wait has timed out and contents is gone.
            const bool answered = requestAndWait(import_, [json = contents.bytes.toStdString()](PresetsManager& self) {
                self.presetsManager_->importPreset(json);
            });
            if (!answered && import_.inProgress) {
                log(LogCategory::Backend, spdlog::level::err,
                    QStringLiteral("The device did not answer the import of ") + path);
                postToBatch(import_, generation, [](PresetsManager& self) { self.countProcessed(); });
            }
        }
    } catch (const std::exception& e) {
        log(LogCategory::Backend, spdlog::level::err, QStringLiteral("Preset import stopped: ") + e.what());
    }
    // Runs after the answers handled on the GUI thread, so lastImportedSlot_ is final. If three
    // files landed in slots 7, 8 and 9, only 9 is loaded, once, at the end. A batch cut short
    // still loads the last preset it stored, unless a newer batch has begun.
    postToBatch(import_, generation, [](PresetsManager& self) {
        self.setImportInProgress(false);
        if (self.lastImportedSlot_ != -1) {
            self.presetsManager_->loadPreset(Selection::My, self.lastImportedSlot_, false);
        }
    });
}

// Worker thread.
bool PresetsManager::requestAndWait(Batch& batch, std::function<void(PresetsManager&)> request) {
    {
        // awaiting goes up before the request is posted; a fast answer would otherwise find
        // nothing awaited and be turned away.
        const std::lock_guard<std::mutex> lock(mutex_);
        batch.awaiting = true;
        batch.replied = false;
    }
    // Requests go out whatever the generation: a batch that is still looping is the current one.
    Application::postToGuiThread([guard = self_, request = std::move(request)] {
        if (!guard.isNull()) {
            request(*guard);
        }
    });
    std::unique_lock<std::mutex> lock(mutex_);
    // The timeout applies to each request, not to the whole batch. The condition is tested again
    // on every wake-up, so a notification meant for the other batch does not end this wait.
    replyArrived_.wait_for(lock, replyTimeout_, [&] { return batch.replied || !batch.inProgress; });
    // Read under the same lock that withdraws the request, so an answer either counts here or is
    // refused later, never both. An answer that came in before the batch ended still gives true.
    const bool answered = batch.replied;
    batch.awaiting = false; // a late answer is not taken for the next request
    return answered;
}

// Worker thread.
void PresetsManager::postToBatch(Batch& batch, std::uint64_t generation, std::function<void(PresetsManager&)> task) {
    // The batch is captured by reference but is a member of the manager, so guard must be tested
    // before batch.generation is read.
    Application::postToGuiThread([guard = self_, &batch, generation, task = std::move(task)] {
        if (!guard.isNull() && batch.generation == generation) {
            task(*guard);
        }
    });
}

// Takes the answer for the request in flight; false means there is none, for instance after a
// timeout. Since testing and clearing happen under one lock, either the reply handler or the
// timed-out worker counts the preset, not both. The caller has to wake the worker itself once it
// has done its own part.
bool PresetsManager::claimReply(Batch& batch) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!batch.awaiting) {
        return false;
    }
    batch.awaiting = false;
    batch.replied = true;
    return true;
}

void PresetsManager::wakeWorkers() {
    // Taking the mutex orders this wake-up after a worker's check of its flag: it is either
    // before the check (the worker sees the new flag) or while the worker waits.
    { const std::lock_guard<std::mutex> lock(mutex_); }
    replyArrived_.notify_all();
}

void PresetsManager::onExportResponse(const std::string& presetJson, vlx::PresetListType listType,
                                      unsigned int presetSlot) {
    const std::optional<Selection::Choice> choice = choiceOf(listType);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // A batch exports from one list, so the slot tells the awaited answer from a late one. An
        // answer naming a list that cannot be exported still ends the request in flight.
        if (!export_.awaiting || (choice && presetSlot != export_.awaitedSlot)) {
            log(LogCategory::Backend, spdlog::level::warn,
                QStringLiteral("Export answer for preset %1 arrived after its request was given up").arg(presetSlot));
            return;
        }
        export_.awaiting = false;
        export_.replied = true;
    }
    // Stays false in three cases, all reported alike below: a list that cannot be exported, a slot
    // without a row in the list, and a file that could not be written.
    bool written = false;
    if (!choice) {
        log(LogCategory::Backend, spdlog::level::err,
            QStringLiteral("Cannot retrieve map key for a given value of type vlx::PresetListType"));
    } else {
        const QList<PresetListExchangeInfo> rows = presetsProvider_->getPresets(*choice);
        // The answer carries no name, so the file is named after the row that has this slot as its
        // display index.
        const auto row = std::find_if(rows.begin(), rows.end(), [presetSlot](const PresetListExchangeInfo& entry) {
            return entry.displayIndex == static_cast<int>(presetSlot);
        });
        if (row != rows.end()) {
            written = !writeNewPresetFile(exportFolder_, row->name, QByteArray::fromStdString(presetJson)).isEmpty();
        }
    }
    if (!written) {
        reportExportFailure(presetSlot);
    }
    // Failed presets count as well, so the progress can reach the total. The worker is notified
    // last, so that its next request normally goes out only after this file is dealt with.
    countProcessed();
    replyArrived_.notify_all();
}

void PresetsManager::onImportResponse(unsigned int presetSlot) {
    if (!claimReply(import_)) {
        return;
    }
    // Stored before the worker is woken, so the closing task of the batch sees the slot of the
    // last import.
    lastImportedSlot_ = static_cast<int>(presetSlot);
    countProcessed();
    replyArrived_.notify_all();
}

void PresetsManager::onImportFailed() {
    if (!claimReply(import_)) {
        return;
    }
    // A rejected file counts as processed but leaves lastImportedSlot_ alone, so the preset stored
    // before it is still the one loaded at the end.
    countProcessed();
    replyArrived_.notify_all();
}

// A full user list ends the whole import, not just the current file: the remaining files are not
// sent. Lowering the flag also makes a repeated event return at the first check, so the message is
// posted once per batch.
void PresetsManager::onUserPresetLimitReached() {
    if (!import_.inProgress) {
        return;
    }
    // Claim first: once the flag is down the worker may stop waiting and withdraw the request.
    if (claimReply(import_)) {
        countProcessed();
    }
    setImportInProgress(false);
    mailbox_.post(MailboxEventType::UserPresetsFull);
    wakeWorkers();
}

void PresetsManager::reportExportFailure(unsigned int presetSlot) {
    mailbox_.post(MailboxEventType::PresetsExportFailed);
    log(LogCategory::Backend, spdlog::level::err, QStringLiteral("Failed to export preset: %1").arg(presetSlot));
}

void PresetsManager::countProcessed() {
    setPresetsProcessed(presetsProcessed_ + 1);
}

void PresetsManager::setImportInProgress(bool value) {
    // exchange returns the old value in the same atomic step that sets the new one, as workers
    // read the flag meanwhile. The signal goes out only on a real change.
    if (import_.inProgress.exchange(value) != value) {
        Q_EMIT importInProgressChanged(value);
    }
}

void PresetsManager::setExportInProgress(bool value) {
    if (export_.inProgress.exchange(value) != value) {
        Q_EMIT exportInProgressChanged(value);
    }
}

void PresetsManager::setPresetsProcessed(int value) {
    if (presetsProcessed_ != value) {
        // Stored before the signal is sent, so a slot that reads the value back gets the new one.
        presetsProcessed_ = value;
        Q_EMIT processedPresetsChanged(value);
    }
}

void PresetsManager::setPresetsToProcess(int value) {
    if (presetsToProcess_ != value) {
        presetsToProcess_ = value;
        Q_EMIT presetsToProcessChanged(value);
    }
}
