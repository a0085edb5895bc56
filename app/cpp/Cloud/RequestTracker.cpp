/*
 * Ends a request tracker once, setting the matching flag before its change signal goes out, so a
 * slot that reads the getters sees the new value.
 */
#include "Cloud/RequestTracker.h"

#include "Logging/AppLogger.h"

RequestTracker::RequestTracker(QObject* parent) : QObject(parent) {}

bool RequestTracker::complete(bool failed) {
    if (completed()) {
        AppLogger::instance().log(LogCategory::Cloud, spdlog::level::err, "Request tracker is already completed");
        return false;
    }
    if (failed) {
        failed_ = true;
        Q_EMIT failedChanged(true);
    } else {
        finished_ = true;
        Q_EMIT finishedChanged(true);
    }
    return true;
}
