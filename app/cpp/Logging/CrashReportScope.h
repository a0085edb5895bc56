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

// The crash-report user: an anonymous per-user id; name and e-mail only when known.
struct CrashReportUser {
    std::string id;
    std::string username;
    std::string email;
};

// What a crash report carries besides the crash itself: the trail of the most recent breadcrumbs
// (when the trail is full, adding one drops the oldest), the user and the tags.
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

    void setUser(CrashReportUser user);
    CrashReportUser user() const;

    // Setting a tag again replaces its value.
    void setTag(const std::string& key, std::string value);
    std::map<std::string, std::string> tags() const;

private:
    void trimLocked();

    mutable std::mutex mutex_;
    std::deque<CrashReportBreadcrumb> breadcrumbs_;
    std::size_t maxBreadcrumbs_ = kDefaultMaxBreadcrumbs;
    CrashReportUser user_;
    std::map<std::string, std::string> tags_;
};
