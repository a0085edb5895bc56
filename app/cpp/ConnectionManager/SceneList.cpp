/*
 * Edits and reads one shared vector of names, with the mutex held for a single call at a time.
 * Indexes are checked under that lock, because the list may have shrunk since the caller last read
 * it.
 */
#include "ConnectionManager/SceneList.h"

#include <algorithm>
#include <cstddef>

void SceneList::append(const QString& name) {
    const std::lock_guard<std::mutex> lock(mutex_);
    names_.push_back(name);
}

void SceneList::removeAt(unsigned int index) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (index < names_.size()) {
        names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

QString SceneList::nameAt(unsigned int index) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return index < names_.size() ? names_[index] : QString();
}

void SceneList::move(unsigned int from, unsigned int to) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (from >= names_.size() || to >= names_.size() || from == to) {
        return;
    }
    const auto first = names_.begin();
    if (from < to) {
        // The moved name leaves the front of the range and lands at its end: with from 1 and to 3,
        // A B C D becomes A C D B.
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        // The range's last name becomes its first: with from 3 and to 1, A B C D becomes A D B C.
        std::rotate(first + to, first + from, first + from + 1);
    }
}

void SceneList::reset(const std::vector<std::string>& names) {
    // Converted before locking, so other threads wait only for the assignment.
    std::vector<QString> converted;
    converted.reserve(names.size());
    for (const std::string& name : names) {
        converted.push_back(QString::fromStdString(name));
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    names_ = std::move(converted);
}

void SceneList::rename(unsigned int index, const QString& name) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (index < names_.size()) {
        names_[index] = name;
    }
}

std::vector<QString> SceneList::names() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return names_;
}
