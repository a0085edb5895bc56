#pragma once

// The one policy of the settings pages for values that cannot be sent or shown: a device value
// that a translation table lacks, a page value with no device counterpart, a number outside the
// protocol's range. Each is logged once as a warning on the Backend logger and yields nothing;
// the caller keeps its old value and sends nothing. Nothing here throws, so no exception can
// leave a QML write, an invokable or a queued report callback.
//
// GUI thread only, like the pages that call it (the logger itself may be called from any thread).

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <QMetaEnum>
#include <QString>

#include "Constants/AppConstantTables.h"

namespace settings_pages {

// Logs "<what>: <detail>" as a warning on the Backend logger.
void warnRefused(const std::string& what, const std::string& detail);
// Logs `message` as it stands as a warning on the Backend logger.
void warnRefused(const std::string& message);

template <typename T> std::string describeValue(const T& value) {
    if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<long long>(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_same_v<T, QString>) {
        return "\"" + value.toStdString() + "\"";
    } else {
        return "\"" + std::string(value) + "\"";
    }
}

// Device value to page value.
template <typename Key, typename Value>
std::optional<Value> pageValueOf(const constant_tables::ConstantMap<Key, Value>& table, const Key& deviceValue,
                                 const char* what) {
    if (const Value* value = table.find(deviceValue)) {
        return *value;
    }
    warnRefused(what, "the device reported " + describeValue(deviceValue) + ", which the page has no value for");
    return std::nullopt;
}

// Page value to device value: the key of the first listed entry that carries it. A value that
// no entry carries is logged with the table's own refusal, "Cannot retrieve map key for a given
// value of type <T>" (<T> the value's type name), and yields nothing.
template <typename Key, typename Value>
std::optional<Key> deviceValueOf(const constant_tables::ConstantMap<Key, Value>& table, const Value& pageValue) {
    try {
        return table.keyOf(pageValue);
    } catch (const std::invalid_argument& error) {
        warnRefused(error.what());
        return std::nullopt;
    }
}

// For settings whose page enumeration numbers its keys as the device does: the device number as
// the page value, when the page enumeration has a key for it.
template <typename Page, typename Device> std::optional<Page> pageValueByNumber(Device deviceValue, const char* what) {
    const int number = static_cast<int>(deviceValue);
    if (QMetaEnum::fromType<Page>().valueToKey(number) == nullptr) {
        warnRefused(what, "the device reported " + std::to_string(number) + ", which the page has no value for");
        return std::nullopt;
    }
    return static_cast<Page>(number);
}

// The reverse: a page value (QML may write any number) as the device number.
template <typename Device, typename Page> std::optional<Device> deviceValueByNumber(Page pageValue, const char* what) {
    const int number = static_cast<int>(pageValue);
    if (QMetaEnum::fromType<Page>().valueToKey(number) == nullptr) {
        warnRefused(what, "the page value " + std::to_string(number) + " is not one of its keys; nothing sent");
        return std::nullopt;
    }
    return static_cast<Device>(number);
}

// True when `value` lies in [first, last]; otherwise logs the refusal and returns false.
template <typename T> bool checkRange(T value, T first, T last, const char* what) {
    if (value >= first && value <= last) {
        return true;
    }
    warnRefused(what, describeValue(value) + " is outside " + describeValue(first) + " to " + describeValue(last) +
                          "; nothing sent");
    return false;
}

// Equal within one part in 100,000 of the smaller magnitude (so 0 equals only 0): what a slider's
// float must move by before a new value is worth a request.
inline bool fuzzyEqual(float a, float b) {
    return std::fabs(a - b) * 100000.0f <= std::min(std::fabs(a), std::fabs(b));
}

// Stores `value` in `member` and reports whether it changed.
template <typename T> bool assignIfChanged(T& member, const T& value) {
    if (member == value) {
        return false;
    }
    member = value;
    return true;
}

} // namespace settings_pages
