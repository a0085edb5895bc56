#pragma once

#include <QMetaType>
#include <QString>

#include <any>
#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

// One queued message of the snackbar back end, always held by shared pointer (the removal timer
// holds it weakly). The back end is the only producer, and its payload is always a
// SnackbarMessage.
struct Envelope {
    std::any payload;
    // Copied from the snackbar table: the smaller number is more important.
    std::int32_t priority = 0;
    std::chrono::steady_clock::time_point created;
    std::set<QString> tags;

    // a < b when a is less important: a greater priority number or, at equal numbers, made earlier.
    bool operator<(const Envelope& other) const {
        if (priority != other.priority) {
            return priority > other.priority;
        }
        return created < other.created;
    }
};

Q_DECLARE_METATYPE(std::vector<std::shared_ptr<Envelope>>)
