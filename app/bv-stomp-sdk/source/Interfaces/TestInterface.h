#pragma once

#include <string>

#include "dsp4-utility/Signal.h"

namespace vlx {

class TestHandler;
class TaskQueue;

// The factory-test area as far as this program uses it: the loopback test.
//
// Built by the core object before its handler exists: the pointers are only stored here and
// used from queued tasks, which run once the core object is complete.
class TestInterface {
public:
    // The device's echo of a loopback text; raised on the worker thread.
    Signal<void(std::string)> loopbackReceived;

    TestInterface(TestHandler* handler, TaskQueue* taskQueue);

    ~TestInterface();
    TestInterface(const TestInterface&) = delete;
    TestInterface& operator=(const TestInterface&) = delete;

    // Queues the text for the device, which echoes it; returns at once, reporting nothing.
    void loopback(std::string data);

private:
    TestHandler* handler_;
    TaskQueue* taskQueue_;
};

} // namespace vlx
