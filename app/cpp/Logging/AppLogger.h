#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include <QString>
#include <spdlog/common.h>

namespace spdlog {
class logger;
}

// The log categories of the application; each selects the logger of the same name.
enum class LogCategory : unsigned {
    Cloud = 0,
    Backend = 1,
    QML = 2,
    Server = 3,
    Generic = 4,
    Input = 5,
    Infrastructure = 6,
};

// The application's one logging object: seven named loggers that all write to standard output
// and to a rotating log file in the per-user data directory; every logger but Infrastructure
// also turns warnings and worse into crash-report breadcrumbs.
//
// Any thread may log. The first call of instance() creates the loggers; if that fails, the
// failure goes to Qt's critical message channel and records of the loggers that were not
// created are dropped.
class AppLogger {
public:
    static constexpr std::size_t kLogFileCount = 5; // the current file and four rotated ones

    static AppLogger& instance();

    // Hands `text` (UTF-8) to the category's logger at `level`. A category or level that is
    // none of the defined ones is ignored.
    void log(LogCategory category, spdlog::level::level_enum level, const std::string& text);

    // The current log file: the application name and ".log" in the per-user data directory.
    static QString logFilePath();
    // The current log file (index 0) and the rotated ones (1 to 4), in UTF-8, whether or not
    // they exist.
    static std::array<std::string, kLogFileCount> logFileNames();

    AppLogger(const AppLogger&) = delete;
    AppLogger& operator=(const AppLogger&) = delete;

private:
    static constexpr std::size_t kCategoryCount = 7;

    AppLogger();
    ~AppLogger();

    std::array<std::shared_ptr<spdlog::logger>, kCategoryCount> loggers_;
};
