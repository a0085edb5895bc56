#include "dsp4-utility/VelmarLogger.h"
#include "dsp4-utility/VelmarLoggerKeeps.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace vlx::VelmarLogger {
namespace {
std::atomic<bool> gLoggingEnabled{false};
std::atomic<bool> gExtendedLogs{false};
} // namespace

// The sinks are empty on purpose: records are formatted by nobody and stored nowhere.
void log(const char*, const char*, ...) noexcept {}
void logAt(const char*, const char*, int, const char*, ...) noexcept {}
void logStrings(std::string, std::string) noexcept {}
void logAtStrings(std::string, std::string, int, std::string) noexcept {}
void noteName(const char*) noexcept {}

// Must answer true for whatever a sink above keeps once one keeps anything.
bool willKeep(const char*, const char*) noexcept {
    return false;
}

void enable() noexcept {
    gExtendedLogs = true;
}

void enableAll() noexcept {
    gLoggingEnabled = true;
    gExtendedLogs = true;
}

void disableExtendedLogs() noexcept {
    gExtendedLogs = false;
}

void applyArguments(int argc, const char* const* argv) noexcept {
    for (int i = 0; i < argc; ++i) {
        if (argv[i] != nullptr && std::strcmp(argv[i], "--extended-logs") == 0) {
            enable();
            return;
        }
    }
}

bool loggingEnabled() noexcept {
    return gLoggingEnabled;
}
bool extendedLogs() noexcept {
    return gExtendedLogs;
}

void flushAfterError() noexcept {
    std::fflush(stdout);
}

} // namespace vlx::VelmarLogger
