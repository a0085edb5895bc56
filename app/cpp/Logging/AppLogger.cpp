#include "Logging/AppLogger.h"

#include <chrono>
#include <exception>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QtGlobal>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "Logging/BreadcrumbSink.h"

namespace {

constexpr std::size_t kMaxLogFileBytes = 1024 * 1024;
constexpr std::size_t kRotatedLogFiles = 4;

std::size_t indexOf(LogCategory category) {
    return static_cast<std::size_t>(category);
}

} // namespace

AppLogger& AppLogger::instance() {
    static AppLogger logger;
    return logger;
}

AppLogger::AppLogger() {
    try {
        // Every logger takes these from the registry when it is created, so they come first.
        spdlog::set_level(spdlog::level::debug);
        spdlog::flush_every(std::chrono::seconds(1));
        spdlog::flush_on(spdlog::level::err);
        spdlog::set_formatter(
            std::make_unique<spdlog::pattern_formatter>(spdlog::pattern_time_type::local, std::string("\r\n")));

        const auto console = std::make_shared<spdlog::sinks::stdout_sink_mt>();
        // Rotating on open starts every run with an empty file and keeps the earlier runs' logs,
        // which crash reports attach.
        const auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            logFilePath().toStdString(), kMaxLogFileBytes, kRotatedLogFiles, true);
        const auto breadcrumbs = std::make_shared<Sentry::breadcrumb_sink>();

        const auto create = [](const char* name, std::vector<spdlog::sink_ptr> sinks) {
            auto logger =
                std::make_shared<spdlog::logger>(name, std::make_shared<spdlog::sinks::dist_sink_mt>(std::move(sinks)));
            spdlog::initialize_logger(logger);
            return logger;
        };
        loggers_[indexOf(LogCategory::Backend)] = create("Backend", {console, file, breadcrumbs});
        loggers_[indexOf(LogCategory::Cloud)] = create("Cloud", {console, file, breadcrumbs});
        loggers_[indexOf(LogCategory::QML)] = create("QML", {console, file, breadcrumbs});
        loggers_[indexOf(LogCategory::Server)] = create("Server", {console, file, breadcrumbs});
        loggers_[indexOf(LogCategory::Generic)] = create("Generic", {console, file, breadcrumbs});
        loggers_[indexOf(LogCategory::Input)] = create("Input", {console, file, breadcrumbs});
        // The crash-report layer logs its own diagnostics here; as breadcrumbs they would feed
        // back into the reports they are about.
        loggers_[indexOf(LogCategory::Infrastructure)] = create("Infrastructure", {console, file});
    } catch (const std::exception& e) {
        qCritical("Failed to initialize loggers: %s", e.what());
    } catch (...) {
        qCritical("Failed to initialize loggers.");
    }
}

AppLogger::~AppLogger() {
    // Stops the flusher thread before the loggers it flushes go away.
    spdlog::shutdown();
}

void AppLogger::log(LogCategory category, spdlog::level::level_enum level, const std::string& text) {
    const std::size_t index = indexOf(category);
    const int levelNumber = static_cast<int>(level);
    if (index >= loggers_.size() || levelNumber < spdlog::level::trace || levelNumber > spdlog::level::critical) {
        return;
    }
    // Empty only when creating the loggers failed; such records are dropped.
    if (const auto& logger = loggers_[index]) {
        // As a plain view, so braces in the text stay text rather than format fields.
        logger->log(level, spdlog::string_view_t(text));
    }
}

QString AppLogger::logFilePath() {
    const QDir dataDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return dataDir.filePath(QCoreApplication::applicationName() + QStringLiteral(".log"));
}

std::array<std::string, AppLogger::kLogFileCount> AppLogger::logFileNames() {
    const std::string current = logFilePath().toStdString();
    std::array<std::string, kLogFileCount> names;
    for (std::size_t index = 0; index < names.size(); ++index) {
        // The file sink's own naming rule, so the names always match the files it rotates to.
        names[index] = spdlog::sinks::rotating_file_sink_mt::calc_filename(current, index);
    }
    return names;
}
