#pragma once

#include <mutex>

#include <spdlog/sinks/base_sink.h>

class CrashReportScope;

namespace Sentry {

// Turns every record of level warning and above into a crash-report breadcrumb, so that a crash
// report carries the last warnings and errors before the crash. The breadcrumb holds the bare
// message text, not the formatted line; its data names the logger ("category") and the level.
class breadcrumb_sink : public spdlog::sinks::base_sink<std::mutex> {
public:
    // `scope` must outlive the sink; taking the process-wide one here also makes sure it is
    // constructed before, and so destroyed after, any logger that holds this sink.
    explicit breadcrumb_sink(CrashReportScope& scope);
    breadcrumb_sink();

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    // Breadcrumbs are in the scope as soon as they are added; there is nothing to flush.
    void flush_() override {}

private:
    CrashReportScope& scope_;
};

} // namespace Sentry
