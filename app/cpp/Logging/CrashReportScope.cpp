/*
 * Keeps the data that reports are built from behind one mutex. Setters and getters hold the lock
 * for their whole body, and the getters return copies, so no caller keeps a reference into guarded
 * state. Both adding a breadcrumb and changing the maximum end in trimLocked().
 */
#include "Logging/CrashReportScope.h"

#include <utility>

CrashReportScope& CrashReportScope::instance() {
    static CrashReportScope scope;
    return scope;
}

void CrashReportScope::addBreadcrumb(CrashReportBreadcrumb breadcrumb) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (maxBreadcrumbs_ == 0) {
        return;
    }
    breadcrumbs_.push_back(std::move(breadcrumb));
    trimLocked();
}

void CrashReportScope::setMaxBreadcrumbs(std::size_t maximum) {
    const std::lock_guard<std::mutex> lock(mutex_);
    maxBreadcrumbs_ = maximum;
    trimLocked();
}

std::size_t CrashReportScope::maxBreadcrumbs() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return maxBreadcrumbs_;
}

std::vector<CrashReportBreadcrumb> CrashReportScope::breadcrumbs() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return {breadcrumbs_.begin(), breadcrumbs_.end()};
}

void CrashReportScope::setUser(CrashReportUser user) {
    const std::lock_guard<std::mutex> lock(mutex_);
    user_ = std::move(user);
}

CrashReportUser CrashReportScope::user() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return user_;
}

void CrashReportScope::setTag(const std::string& key, std::string value) {
    const std::lock_guard<std::mutex> lock(mutex_);
    tags_[key] = std::move(value);
}

std::map<std::string, std::string> CrashReportScope::tags() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return tags_;
}

// The caller must already hold mutex_, which is not recursive and so must not be locked again
// here. With five entries and a maximum of 3, two pops from the front leave the newest three.
void CrashReportScope::trimLocked() {
    while (breadcrumbs_.size() > maxBreadcrumbs_) {
        breadcrumbs_.pop_front();
    }
}
