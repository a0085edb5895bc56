#include "SettingsPages/CheckedLookup.h"

#include "Logging/AppLogger.h"

namespace settings_pages {

void warnRefused(const std::string& what, const std::string& detail) {
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn, what + ": " + detail);
}

} // namespace settings_pages
