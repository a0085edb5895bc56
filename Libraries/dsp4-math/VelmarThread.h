#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

// Worker-thread base of the convolution processors: the state through which an audio thread
// hands a block of work to a background worker without ever waiting for it.
//
// workReady is written under the mutex and waited for on the condition variable; workPending is
// atomic so the audio thread can see, without locking, that the previous hand-over is still being
// worked on. The three thread operations are empty: no worker thread runs them here; owners drive
// their worker pass explicitly.

class IVelmarThread {
public:
    virtual ~IVelmarThread();
    virtual void workerStarted() = 0;
    virtual void workQueued() = 0;
    virtual void workerStopped() = 0;

protected:
    IVelmarThread() = default;
    IVelmarThread(const IVelmarThread&) = default;
    IVelmarThread& operator=(const IVelmarThread&) = default;
};

class VelmarThread : public IVelmarThread {
public:
    void workerStarted() override {}
    void workQueued() override {}
    void workerStopped() override {}
};

template <typename Base>
class Flaggable : public Base {
public:
    // Raises workReady and wakes the worker. The mutex is held only to write the flag; a failure
    // to lock it throws std::system_error.
    void signal() {
        {
            std::lock_guard<std::mutex> lock(this->workMutex_);
            this->workReady = true;
        }
        this->workPending.exchange(true);
        this->workCondition_.notify_one();
    }

protected:
    std::condition_variable workCondition_;
    std::mutex workMutex_;
    bool workReady = false; // guarded by workMutex_
    std::atomic<bool> workPending{false};
};
