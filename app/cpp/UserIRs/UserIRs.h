#pragma once

#include "ConnectionManager/ManagerInterfaces.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include <QList>
#include <QObject>
#include <QUrl>
#include <QVector>

#include "UserIRs/UserIRListModel.h"

// The user impulse responses for the screens: the list, the current IR and a multiple
// selection, the import of audio files and the batch moves and removals of the selection. The
// list changes only when the device's events come back; slots are the device's (row + 1).
//
// Threading. Everything but the import runs on the GUI thread. An import runs on one thread of
// the manager's own, which reads the files and nothing else: each add request, each count of a
// finished file and the end of the import are posted to the GUI thread (the SDK's request queue
// has the GUI thread as its only producer). The thread then waits for the device's answer to the
// file in flight, at most `replyTimeout`; a file that gets no answer in time counts as done and
// failed. A disconnect, a full list and the destructor stop the import after the file in flight;
// the destructor joins the thread, so nothing posted by it outlives the manager. One import at a
// time: `import` refuses a second one while the first runs.
//
// Lock order: replyMutex_ is a leaf; nothing else is locked while it is held.
class UserIRs : public QObject {
    Q_OBJECT
    Q_PROPERTY(UserIRListModel* model READ model CONSTANT)
    Q_PROPERTY(QVector<int> indicesOfSelectedIRs READ indicesOfSelectedIRs NOTIFY indicesOfSelectedIRsChanged)
    Q_PROPERTY(int currentIndex MEMBER currentIndex_ WRITE selectIR NOTIFY currentIndexChanged)
    Q_PROPERTY(QString irVelmarId READ getUserIRVelmarId CONSTANT)

public:
    static constexpr std::chrono::milliseconds kDefaultReplyTimeout{30000};

    // `manager` is not owned and must outlive this object.
    explicit UserIRs(IUserIRsManager* manager, std::chrono::milliseconds replyTimeout = kDefaultReplyTimeout);
    ~UserIRs() override;

    UserIRListModel* model() { return &model_; }
    const QVector<int>& indicesOfSelectedIRs() const { return selectedRows_; }
    int currentIndex() const { return currentIndex_; }

    // Keeps the ".wav" and ".aif" files (any case) and imports them in order; anything else
    // counts as failed.
    Q_INVOKABLE void import(QList<QUrl> fileUrls);
    // Highest slot first, so that no removal shifts a slot still to be removed.
    Q_INVOKABLE void removeSelected();
    // Both arguments are slots. A selected source moves the whole selection, one IR per device
    // answer, each placed after the previous one.
    Q_INVOKABLE void move(uint sourceIndex, uint destinationIndex);
    Q_INVOKABLE void resetSelectedIRs();
    Q_INVOKABLE void addIRToSelection(int index);
    Q_INVOKABLE void addManyIRsToSelection(int index);
    Q_INVOKABLE void selectIR(int index);
    Q_INVOKABLE QString getUserIRVelmarId() const;

public Q_SLOTS:
    void onIsDeviceConnectedChanged(bool isConnected);

Q_SIGNALS:
    void currentIndexChanged(int index);
    void indicesOfSelectedIRsChanged(QVector<int> indices);

private:
    // Device events (GUI thread).
    void onListReceived(const vlx::UserIRList& list);
    void onAdded(const std::string& name);
    void onAddFailed();
    void onLimitReached();
    void onMoved(unsigned int fromSlot, unsigned int toSlot);
    void onRemoved(unsigned int slot);

    // Import steps (GUI thread).
    void requestAdd(std::uint64_t request, const QString& name, const QByteArray& data);
    void onReplyStep();
    void onFileUnreadable();
    void onReplyTimedOut(std::uint64_t request);
    void countFileDone();
    void finishImport();
    void stopImport();

    // The import thread's body.
    void importFiles(QList<QUrl> fileUrls);
    // Import thread: has `task` run on the GUI thread.
    void postToGui(std::function<void()> task);

    void requestMoveStep(unsigned int sourceSlot, unsigned int destinationSlot);
    void setCurrentIndex(int index);

    IUserIRsManager* manager_;
    const std::chrono::milliseconds replyTimeout_;
    UserIRListModel model_;

    // GUI thread only.
    QVector<int> selectedRows_;
    int currentIndex_ = -1;
    int selectionAnchor_ = -1;
    int pendingMoves_ = 0;
    bool importFailed_ = false;
    std::uint64_t awaitedRequest_ = 0; // the add request in flight; 0 for none

    std::thread importThread_;   // started and joined on the GUI thread
    bool importRunning_ = false; // GUI thread: from import() until finishImport()
    std::atomic<bool> stopRequested_{false};
    std::uint64_t lastRequest_ = 0; // import thread only (threads run one after another)
    std::mutex replyMutex_;
    std::condition_variable replyArrived_;
    std::uint64_t answeredRequest_ = 0; // guarded by replyMutex_
};
