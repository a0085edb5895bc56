#pragma once

#include <memory>
#include <string>

#include "dsp4-utility/Signal.h"
#include "source/Builders/SdkValueTypes.h"

namespace vlx {

class UserIRHandler;
class TaskQueue;

// One addition of a user IR, shared between the queued task and the handler until the handler
// has sent it or given up.
struct UserIRData {
    std::string name;   // the name under which the device stores the IR
    bool exists = true; // not read
    std::string irData; // the complete contents of the WAV or AIFF file
};

// The application's entry to the user impulse responses stored on the device: lists them, adds
// one from an audio file, moves and removes them. Slots are the device's, counted from 1.
//
// Requests post one task on the worker queue and return at once; setAppDataPath is a direct
// call and may come from any thread. The signals are raised on the worker thread, except the
// outcome of an addition (addUserIRFailed for a file the SDK cannot convert), which the
// handler's import thread raises.
//
// Built by the core object before its handler exists: the pointers are only stored here and
// used from queued tasks, which run once the core object is complete.
class UserIRInterface {
public:
    Signal<void(const UserIRList&)> userIRListReceived; // the handler's whole list
    Signal<void(std::string)> userIRAdded;
    Signal<void(unsigned int, unsigned int)> userIRMoved; // old slot, new slot
    Signal<void(unsigned int)> userIRRemoved;
    Signal<void(std::string)> addUserIRFailed; // the IR's name
    Signal<void()> userIRLimitReached;         // error 2
    Signal<void()> moveUserIRFailed;           // error 3
    Signal<void()> removeUserIRFailed;         // error 4

    UserIRInterface(UserIRHandler* handler, TaskQueue* taskQueue);
    ~UserIRInterface();

    UserIRInterface(const UserIRInterface&) = delete;
    UserIRInterface& operator=(const UserIRInterface&) = delete;

    void getUserIRList();
    // `data` is the complete contents of a WAV or AIFF file.
    void addUserIR(std::string name, std::string data);
    void moveUserIR(unsigned int oldSlot, unsigned int newSlot);
    void removeUserIR(unsigned int slot);
    // The folder in which additions keep their temporary files; direct, on the caller's thread.
    void setAppDataPath(std::string directory);

private:
    UserIRHandler* handler_;
    TaskQueue* taskQueue_;
};

} // namespace vlx
