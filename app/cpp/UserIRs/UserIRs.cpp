/*
 * Selects, removes, moves and imports the device's user impulse responses. Changes go out as
 * requests through manager_, and the rows of model_ follow only when the matching event comes
 * back. Rows count from 0, slots from 1. An import runs on its own thread, which reads one file at
 * a time, queues the request to the GUI thread and waits for the answer, a timeout or a stop
 * before it goes on. The two threads meet in answeredRequest_ and stopRequested_, written under
 * replyMutex_ while an import runs; the model and the selection belong to the GUI thread.
 */
#include "UserIRs/UserIRs.h"

#include <algorithm>
#include <utility>

#include <QFileInfo>

#include "Core/NodeId.h"
#include "Logging/AppLogger.h"
#include "Logging/FileHelpers.h"

namespace {

void logGeneric(spdlog::level::level_enum level, const QString& text) {
    AppLogger::instance().log(LogCategory::Generic, level, text.toStdString());
}

// Only the end of the URL text is tested, so "room.WAV" passes and "room.aiff" does not.
bool isImportableFile(const QUrl& url) {
    const QString text = url.toString();
    return text.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive) ||
           text.endsWith(QStringLiteral(".aif"), Qt::CaseInsensitive);
}

} // namespace

// The manager is used at once, so it must not be null. The handlers change the model and import
// state that no lock guards, so they have to run on the GUI thread.
UserIRs::UserIRs(IUserIRsManager* manager, std::chrono::milliseconds replyTimeout)
    : manager_(manager), replyTimeout_(replyTimeout) {
    manager_->subscribeUserIRListReceived(&model_, [this](const vlx::UserIRList& list) { onListReceived(list); });
    manager_->subscribeUserIRAdded(&model_, [this](const std::string& name) { onAdded(name); });
    manager_->subscribeUserIRMoved(&model_, [this](unsigned int from, unsigned int to) { onMoved(from, to); });
    manager_->subscribeUserIRRemoved(&model_, [this](unsigned int slot) { onRemoved(slot); });
    manager_->subscribeAddUserIRFailed(&model_, [this](const std::string&) { onAddFailed(); });
    manager_->subscribeUserIRLimitReached(&model_, [this] { onLimitReached(); });
}

UserIRs::~UserIRs() {
    {
        const std::lock_guard<std::mutex> lock(replyMutex_);
        stopRequested_ = true;
    }
    replyArrived_.notify_all();
    // A std::thread destroyed while joinable ends the program, and this one uses members of the
    // object. Joining cannot deadlock, since the thread only queues tasks to the GUI and never
    // waits for them to run.
    if (importThread_.joinable()) {
        importThread_.join();
    }
}

QString UserIRs::getUserIRVelmarId() const {
    return USER_IR_VELMAR_ID;
}

// ---- Selection.

void UserIRs::resetSelectedIRs() {
    selectedRows_.clear();
    if (currentIndex_ >= 0) {
        selectedRows_.append(currentIndex_);
    }
    selectionAnchor_ = currentIndex_;
    Q_EMIT indicesOfSelectedIRsChanged(selectedRows_);
}

void UserIRs::selectIR(int index) {
    // Must come first: resetSelectedIRs() builds the selection and the anchor from currentIndex_.
    currentIndex_ = index;
    resetSelectedIRs();
    Q_EMIT currentIndexChanged(currentIndex_);
}

void UserIRs::addIRToSelection(int index) {
    const int position = selectedRows_.indexOf(index);
    if (position < 0) {
        selectedRows_.append(index);
        Q_EMIT indicesOfSelectedIRsChanged(selectedRows_);
    } else if (position > 0) {
        // The first element is the current IR, which stays selected.
        selectedRows_.removeAt(position);
        Q_EMIT indicesOfSelectedIRsChanged(selectedRows_);
    }
    selectionAnchor_ = selectedRows_.isEmpty() ? 0 : selectedRows_.last();
}

// Selects the range from the anchor to the given row in place of the previous range. With row 3 as
// anchor and current IR and rows 3 to 6 selected, choosing row 1 drops 4, 5 and 6 and adds 1 and
// 2. The anchor stays, so the next range starts from row 3 again.
void UserIRs::addManyIRsToSelection(int index) {
    const int anchor = selectionAnchor_;
    // Drop the run selected by the previous range on either side of the anchor.
    for (int row = anchor + 1; selectedRows_.contains(row); ++row) {
        if (row != currentIndex_) {
            selectedRows_.removeOne(row);
        }
    }
    for (int row = anchor - 1; row >= 0 && selectedRows_.contains(row); --row) {
        if (row != currentIndex_) {
            selectedRows_.removeOne(row);
        }
    }
    for (int row = std::min(anchor, index); row <= std::max(anchor, index); ++row) {
        if (!selectedRows_.contains(row)) {
            selectedRows_.append(row);
        }
    }
    Q_EMIT indicesOfSelectedIRsChanged(selectedRows_);
}

void UserIRs::setCurrentIndex(int index) {
    if (currentIndex_ != index) {
        currentIndex_ = index;
        Q_EMIT currentIndexChanged(currentIndex_);
    }
}

// ---- Removing and moving.

void UserIRs::removeSelected() {
    // Highest row first, so that a removal never shifts a slot still to be removed: rows 1 and 3
    // go out as slots 4 and 2. The copy keeps the selection's own order.
    QVector<int> rows = selectedRows_;
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : rows) {
        manager_->removeUserIR(static_cast<unsigned int>(row + 1));
    }
}

void UserIRs::onRemoved(unsigned int slot) {
    if (!model_.removeSlot(slot)) {
        return;
    }
    const int row = static_cast<int>(slot) - 1;
    if (!selectedRows_.removeOne(row)) {
        return;
    }
    Q_EMIT indicesOfSelectedIRsChanged(selectedRows_);
    if (selectedRows_.isEmpty()) {
        selectIR(std::min(currentIndex_, model_.rowCount() - 1));
    }
}

// Both arguments are used as slots, despite their names. With every row selected there is nothing
// to move past.
void UserIRs::move(uint sourceIndex, uint destinationIndex) {
    if (selectedRows_.size() == model_.rowCount()) {
        return;
    }
    unsigned int source = sourceIndex;
    if (selectedRows_.contains(static_cast<int>(sourceIndex) - 1)) {
        // List order lets the IRs go one by one. pendingMoves_ counts those not yet settled, so
        // after each decrement the next one sits at size - pendingMoves_: of three, the first
        // answer leaves 2 and picks element 1.
        std::sort(selectedRows_.begin(), selectedRows_.end());
        pendingMoves_ = selectedRows_.size();
        source = static_cast<unsigned int>(selectedRows_.first() + 1);
    }
    requestMoveStep(source, destinationIndex);
}

// Sends one move and relies on onMoved() to send the next. With A to E, moving D and E to
// destination 1 first asks for slot 4 to 2, giving A, D, B, C, E; the answer's slot 2 becomes the
// next destination, so E goes from 5 to 3, right behind D.
void UserIRs::requestMoveStep(unsigned int sourceSlot, unsigned int destinationSlot) {
    // Moving up, the IR lands after the destination, so consecutive IRs keep their order.
    const unsigned int target = destinationSlot < sourceSlot ? destinationSlot + 1 : destinationSlot;
    if (sourceSlot != target) {
        manager_->moveUserIR(sourceSlot, target);
        return;
    }
    // Already in place: no device answer will come, so go on with the next selected IR now.
    if (pendingMoves_ >= 1) {
        const bool wasLast = pendingMoves_ == 1;
        --pendingMoves_;
        if (!wasLast) {
            requestMoveStep(static_cast<unsigned int>(selectedRows_.at(selectedRows_.size() - pendingMoves_) + 1),
                            target);
        }
    }
}

void UserIRs::onMoved(unsigned int fromSlot, unsigned int toSlot) {
    if (!model_.moveSlot(fromSlot, toSlot)) {
        // The device's answer does not fit the list: a multiple move cannot go on from it.
        pendingMoves_ = 0;
        return;
    }
    const int from = static_cast<int>(fromSlot);
    const int targetRow = static_cast<int>(toSlot) - 1;
    for (int& row : selectedRows_) {
        int moved = row;
        // The moved row takes the target. Rows after the source move up by one as far as the
        // target, and rows before it move down by one from the target on; the others keep their
        // number.
        if (row + 1 == from) {
            moved = targetRow;
        } else if (row >= from) {
            moved = targetRow >= row ? row - 1 : row;
        } else {
            moved = row >= targetRow ? row + 1 : row;
        }
        if (row == currentIndex_) {
            setCurrentIndex(moved);
        }
        row = moved;
    }
    Q_EMIT indicesOfSelectedIRsChanged(selectedRows_);
    if (pendingMoves_ >= 1) {
        const bool wasLast = pendingMoves_ == 1;
        --pendingMoves_;
        if (!wasLast) {
            requestMoveStep(static_cast<unsigned int>(selectedRows_.at(selectedRows_.size() - pendingMoves_) + 1),
                            toSlot);
        }
    }
}

// ---- The list.

void UserIRs::onListReceived(const vlx::UserIRList& list) {
    model_.resetNames(list);
    selectIR(list.empty() ? -1 : 0);
}

void UserIRs::onAdded(const std::string& name) {
    onReplyStep();
    model_.appendName(QString::fromStdString(name));
    if (currentIndex_ < 0) {
        selectIR(0);
    }
}

void UserIRs::onAddFailed() {
    importFailed_ = true;
    onReplyStep();
}

void UserIRs::onLimitReached() {
    // Cleared so that finishImport() does not add an import-failed message for earlier files to
    // the list-full one.
    importFailed_ = false;
    stopImport();
    model_.postListFull();
}

void UserIRs::onIsDeviceConnectedChanged(bool isConnected) {
    // importRunning_ outlasts isLoading(): loading ends with the last counted file, the import
    // only when finishImport() has run.
    if (!isConnected && (importRunning_ || model_.isLoading())) {
        stopImport();
    }
}

// ---- Import, GUI side.

void UserIRs::import(QList<QUrl> fileUrls) {
    if (importRunning_ || model_.isLoading()) {
        logGeneric(spdlog::level::warn, QStringLiteral("User IR import refused: an import is already running"));
        return;
    }
    if (model_.maximumListSize() - model_.rowCount() < 1) {
        model_.requestEmptySlotsCheck();
        return;
    }
    QList<QUrl> kept;
    std::copy_if(fileUrls.cbegin(), fileUrls.cend(), std::back_inserter(kept), isImportableFile);
    // Files of another type count as failures but do not hold up the rest: of three files with one
    // .txt, two are imported and one message follows at the end.
    importFailed_ = kept.size() != fileUrls.size();
    if (kept.isEmpty()) {
        if (importFailed_) {
            model_.postImportFailed();
            importFailed_ = false;
        }
        return;
    }
    if (importThread_.joinable()) {
        importThread_.join(); // the previous import has ended: it posted finishImport last
    }
    // No import thread exists at this point, so the flag is reset without the lock.
    stopRequested_ = false;
    awaitedRequest_ = 0;
    importRunning_ = true;
    model_.startLoading(kept.size());
    importThread_ = std::thread(&UserIRs::importFiles, this, std::move(kept));
}

void UserIRs::requestAdd(std::uint64_t request, const QString& name, const QByteArray& data) {
    if (stopRequested_ || !model_.isLoading()) {
        return; // the thread was woken by the stop
    }
    // Noted before the call, so that even an answer delivered from inside it finds its request.
    awaitedRequest_ = request;
    manager_->addUserIR(name, data);
}

void UserIRs::onReplyStep() {
    if (!model_.isLoading() || awaitedRequest_ == 0) {
        return;
    }
    // Clearing the number makes a timeout already queued for this request do nothing, so the file
    // is not counted twice.
    const std::uint64_t request = std::exchange(awaitedRequest_, 0);
    countFileDone();
    {
        // Changed under the mutex, so the thread cannot miss the wake-up between testing its
        // condition and going to sleep.
        const std::lock_guard<std::mutex> lock(replyMutex_);
        answeredRequest_ = std::max(answeredRequest_, request);
    }
    replyArrived_.notify_all();
}

void UserIRs::onFileUnreadable() {
    importFailed_ = true;
    if (model_.isLoading()) {
        countFileDone();
    }
}

void UserIRs::onReplyTimedOut(std::uint64_t request) {
    if (awaitedRequest_ != request) {
        return; // answered after all, or stopped
    }
    logGeneric(spdlog::level::warn, QStringLiteral("User IR import: the device did not answer in %1 ms")
                                        .arg(static_cast<qint64>(replyTimeout_.count())));
    awaitedRequest_ = 0;
    importFailed_ = true;
    if (model_.isLoading()) {
        countFileDone();
    }
}

// Reached by answered, unreadable and timed-out files alike, so failures advance the progress too
// and the last file ends the loading.
void UserIRs::countFileDone() {
    model_.countLoaded();
    if (model_.loadedItemsCount() >= model_.itemsCountToLoad()) {
        model_.stopLoading();
    }
}

void UserIRs::finishImport() {
    importRunning_ = false;
    if (model_.isLoading()) {
        model_.stopLoading();
    }
    if (importFailed_) {
        model_.postImportFailed();
        importFailed_ = false;
    }
}

// Does not wait for the thread, which may still be reading a file. importRunning_ therefore stays
// set, and a new import is refused, until the thread's last task runs finishImport().
void UserIRs::stopImport() {
    awaitedRequest_ = 0;
    if (model_.isLoading()) {
        model_.stopLoading();
    }
    {
        const std::lock_guard<std::mutex> lock(replyMutex_);
        stopRequested_ = true;
    }
    replyArrived_.notify_all();
}

// ---- Import, thread side.

void UserIRs::postToGui(std::function<void()> task) {
    // The destructor joins this thread before the object goes, so `this` is alive here; a task
    // still queued when it goes is dropped with it.
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void UserIRs::importFiles(QList<QUrl> fileUrls) {
    for (const QUrl& url : fileUrls) {
        if (stopRequested_) {
            break;
        }
        const QString path = url.toLocalFile();
        // Only a regular file, read without waiting on it and only when it is small enough.
        LocalFileContents file = readLocalFile(path, static_cast<qint64>(vlx::kMaxUserIRFileBytes));
        if (file.status != LocalFileContents::Status::Read) {
            logGeneric(spdlog::level::err, QStringLiteral("Failed to open file: ") + path);
            logGeneric(spdlog::level::err, QStringLiteral("Error: ") + file.error);
            postToGui([this] { onFileUnreadable(); });
            continue;
        }
        QByteArray data = std::move(file.bytes);
        const std::uint64_t request = ++lastRequest_;
        // Only the last suffix is cut: "room.v2.wav" becomes "room.v2".
        const QString name = QFileInfo(path).completeBaseName();
        postToGui([this, request, name, data = std::move(data)] { requestAdd(request, name, data); });
        bool answered = false;
        {
            std::unique_lock<std::mutex> lock(replyMutex_);
            // The time runs from queueing the request, not from sending it. A stop also makes the
            // condition true, so it is not reported as a timeout.
            answered = replyArrived_.wait_for(lock, replyTimeout_,
                                              [&] { return answeredRequest_ >= request || stopRequested_; });
        }
        if (!answered) {
            // Queued tasks run in order, so this one is settled before the next file's
            // requestAdd() replaces awaitedRequest_.
            postToGui([this, request] { onReplyTimedOut(request); });
        }
    }
    postToGui([this] { finishImport(); });
}
