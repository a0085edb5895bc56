/*
 * Holds the two process-wide logging flags as atomics, so threads set and read them without a
 * lock; both start out false.
 */
#include "dsp4-utility/VelmarLogger.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace vlx::VelmarLogger {
namespace {
std::atomic<bool> gLoggingEnabled{false};
std::atomic<bool> gExtendedLogs{false};
} // namespace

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

// The scan includes argv[0], passes over null entries and stops at the first match; without a
// match the flag keeps its value.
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
