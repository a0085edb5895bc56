#pragma once

#include "dsp4-utility/Signal.h"
#include "source/Builders/SdkValueTypes.h"

namespace vlx {

class LooperHandler;
class TaskQueue;

// The application's entry to the device's looper: transport commands, volume, filters, its
// place in the signal path and a request for its full state. The device owns the looper's
// state; the SDK keeps none and reports what the device sends.
//
// Every request posts one task on the worker queue and returns at once; the task runs the
// LooperHandler step of the same name. The signals are raised on the worker thread. Requests
// may be called from any producer thread of the queue.
//
// Built by the core object before its handler exists: the pointers are only stored here and
// used from queued tasks, which run once the core object is complete.
class LooperInterface {
public:
    // The looper's state and its report (beside the SDK's other value types).
    using LooperState = vlx::LooperState;
    using LooperData = vlx::LooperData;

    Signal<void(LooperData)> looperDataChanged;
    Signal<void(BVSLooperPosition)> bvsLooperPositionChanged;
    // The device's looper error codes 1 to 12, in code order.
    Signal<void()> looperFailure1;
    Signal<void()> looperFailure2;
    Signal<void()> looperFailure3;
    Signal<void()> looperFailure4;
    Signal<void()> looperFailure5;
    Signal<void()> looperFailure6;
    Signal<void()> looperFailure7;
    Signal<void()> looperFailure8;
    Signal<void()> looperFailure9;
    Signal<void()> looperFailure10;
    Signal<void()> looperFailure11;
    Signal<void()> looperFailure12;

    LooperInterface(LooperHandler* handler, TaskQueue* taskQueue);
    ~LooperInterface();

    LooperInterface(const LooperInterface&) = delete;
    LooperInterface& operator=(const LooperInterface&) = delete;

    void requestData();
    void setPosition(BVSLooperPosition position);
    // `position` is a control position from 0 to 1; it is sent in decibels.
    void setVolume(float position);
    void incrementVolume();
    void decrementVolume();
    void setHighPassFc(float hertz);
    void setLowPassFc(float hertz);
    void recDub();
    void playStop();
    void oneShot();
    void undo();
    void halfSpeedToggle();
    void fwdRwdToggle();

private:
    LooperHandler* handler_;
    TaskQueue* taskQueue_;
};

} // namespace vlx
