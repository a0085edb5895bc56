#pragma once

#include <QFile>
#include <QString>
#include <spdlog/spdlog.h>

#include <memory>

#include "Logging/AppLogger.h"

// Records below error level reach the log file only at the next periodic flush; tests flush
// every logger themselves before reading the file.
inline void flushAllLoggers() {
    spdlog::apply_all([](const std::shared_ptr<spdlog::logger>& logger) { logger->flush(); });
}

// The whole current log file of this test process, after a flush.
inline QString logFileText() {
    flushAllLoggers();
    QFile file(AppLogger::logFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
