#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// One crash-report breadcrumb: a short trail entry that a crash report carries to show what
// happened just before the crash.
struct CrashReportBreadcrumb {
    std::string type;
    std::string message;
    std::map<std::string, std::string> data;
};

// What a crash report carries besides the crash itself. For now only the trail of the most
// recent breadcrumbs: when the trail is full, adding one drops the oldest.
//
// Thread-safe: breadcrumbs arrive from whichever thread logs.
class CrashReportScope {
public:
    static constexpr std::size_t kDefaultMaxBreadcrumbs = 1000;

    // The process-wide scope that crash reports are built from.
    static CrashReportScope& instance();

    CrashReportScope() = default;
    CrashReportScope(const CrashReportScope&) = delete;
    CrashReportScope& operator=(const CrashReportScope&) = delete;

    void addBreadcrumb(CrashReportBreadcrumb breadcrumb);

    // Lowering the maximum drops the oldest breadcrumbs beyond it at once; 0 keeps none.
    void setMaxBreadcrumbs(std::size_t maximum);
    std::size_t maxBreadcrumbs() const;

    // A copy of the trail, oldest first.
    std::vector<CrashReportBreadcrumb> breadcrumbs() const;

private:
    void trimLocked();

    mutable std::mutex mutex_;
    std::deque<CrashReportBreadcrumb> breadcrumbs_;
    std::size_t maxBreadcrumbs_ = kDefaultMaxBreadcrumbs;
};
