#include "SettingsPages/CheckedLookup.h"

#include "Logging/AppLogger.h"

namespace settings_pages {

void warnRefused(const std::string& what, const std::string& detail) {
    warnRefused(what + ": " + detail);
}

void warnRefused(const std::string& message) {
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn, message);
}

} // namespace settings_pages
