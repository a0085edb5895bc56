#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// Worker-thread base of the convolution processors: the state through which an audio thread
// hands a block of work to a background worker without ever waiting for it.
//
// The work flag is written under the mutex and waited for on the condition variable; the
// worker-busy flag is atomic so the audio thread can see, without locking, that the previous
// hand-over is still being worked on. The three hooks are empty: no worker thread runs them
// here; owners drive their worker pass explicitly.

class IVelmarThread {
public:
    virtual ~IVelmarThread();

protected:
    IVelmarThread() = default;
    IVelmarThread(const IVelmarThread&) = default;
    IVelmarThread& operator=(const IVelmarThread&) = default;
};

class VelmarThread : public IVelmarThread {
public:
    virtual void workerStarted() {}
    virtual void workPending() {}
    virtual void workerStopped() {}

protected:
    std::condition_variable workCondition_;
    std::mutex workMutex_;
    std::uint8_t workFlag_ = 0; // guarded by workMutex_
    std::atomic<std::uint8_t> workerBusy_{0};
};

template <typename Base>
class Flaggable : public Base {
public:
    // Raises the work flag and wakes the worker. The mutex is held only to write the flag;
    // a failure to lock it throws std::system_error.
    void signal() {
        {
            std::lock_guard<std::mutex> lock(this->workMutex_);
            this->workFlag_ = 1;
        }
        this->workerBusy_.exchange(1);
        this->workCondition_.notify_one();
    }
};
