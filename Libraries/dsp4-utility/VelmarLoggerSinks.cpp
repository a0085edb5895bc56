#include "dsp4-utility/VelmarLogger.h"
#include "dsp4-utility/VelmarLoggerKeeps.h"

namespace vlx::VelmarLogger {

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

} // namespace vlx::VelmarLogger
