/*
 * Forwards log records of level warn and above to a CrashReportScope, which does its own locking
 * and limits the length of the trail.
 */
#include "Logging/BreadcrumbSink.h"

#include <string>
#include <utility>

#include "Logging/CrashReportScope.h"

namespace Sentry {

breadcrumb_sink::breadcrumb_sink(CrashReportScope& scope) : scope_(scope) {}

breadcrumb_sink::breadcrumb_sink() : breadcrumb_sink(CrashReportScope::instance()) {}

void breadcrumb_sink::sink_it_(const spdlog::details::log_msg& msg) {
    if (msg.level < spdlog::level::warn) {
        return;
    }
    CrashReportBreadcrumb breadcrumb;
    breadcrumb.type = "default";
    // The payload and the logger name are views without a guaranteed terminator, so they are
    // copied by pointer and size.
    breadcrumb.message.assign(msg.payload.data(), msg.payload.size());
    breadcrumb.data["category"].assign(msg.logger_name.data(), msg.logger_name.size());
    const spdlog::string_view_t levelName = spdlog::level::to_string_view(msg.level);
    breadcrumb.data["level"].assign(levelName.data(), levelName.size());
    scope_.addBreadcrumb(std::move(breadcrumb));
}

} // namespace Sentry
