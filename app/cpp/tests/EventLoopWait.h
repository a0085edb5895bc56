#pragma once

// Waiting in tests that run the SDK's worker or the simulated device beside the GUI thread: the
// GUI thread's events are processed while the test waits.

#include "RecordingDemoDevice.h"

#include <cstddef>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

// Processes events until `done` holds or `timeoutMs` has passed (long enough for sanitizer
// builds); whether it holds.
template <typename Done> bool waitFor(Done done, int timeoutMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return done();
}

// Lets the SDK worker send what was queued: waits until the device has seen `count` more
// requests than `from`, or two seconds, then a little longer, so that anything beyond the
// expected count shows up too.
inline std::vector<std::string> requestsAfter(const DeviceInbox& inbox, std::size_t from, std::size_t count) {
    waitFor([&] { return inbox.requestsSince(from).size() >= count; }, 2000);
    QThread::msleep(20);
    return inbox.requestsSince(from);
}
