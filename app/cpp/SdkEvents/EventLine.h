#pragma once

// The SDK event log's line: the event's name, " called", and for an event with printed
// arguments " with parameters: " and each argument's form between "[" and "] " (a blank after
// the last bracket too). The line goes to the application log's Generic logger at debug level,
// as the record's text and never as a format string.
//
// Bools are written "true"/"false", floats with two fixed decimals, integers in decimal, texts
// as they are; every other argument by its readable form (SdkEnumForms.h, SdkRecordForms.h),
// written into the same stream, so records inherit the line's number formats. Where an event
// writes a list inside a named wrapper ("vlx::SongList {...}"), the wrapper is added here.
//
// No state: any thread may build and log lines; the application logger takes concurrent
// records.

#include <cstdint>
#include <iomanip>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Logging/AppLogger.h"
#include "SdkEvents/SdkEnumForms.h"
#include "SdkEvents/SdkRecordForms.h"

namespace vlx::eventline {

// Written in place of a secret argument (the Bluetooth pairing PIN), so the value never
// reaches the log.
struct Masked {};

inline void writeArgument(std::ostream& out, bool value) {
    out << value;
}
inline void writeArgument(std::ostream& out, float value) {
    out << value;
}
inline void writeArgument(std::ostream& out, int value) {
    out << value;
}
inline void writeArgument(std::ostream& out, unsigned int value) {
    out << value;
}
inline void writeArgument(std::ostream& out, std::uint64_t value) {
    out << value;
}
inline void writeArgument(std::ostream& out, const std::string& value) {
    out << value;
}
inline void writeArgument(std::ostream& out, Masked) {
    out << "***";
}

inline void writeArgument(std::ostream& out, const std::vector<unsigned int>& slots) {
    out << toString(slots);
}
inline void writeArgument(std::ostream& out, const std::vector<PresetDisplayData>& presets) {
    out << toString(presets);
}
inline void writeArgument(std::ostream& out, const std::vector<std::string>& texts) {
    out << toString(texts);
}
inline void writeArgument(std::ostream& out, const std::vector<BlockPresetData>& blockPresets) {
    out << "std::vector<vlx::BlockPresetData> {size=" << blockPresets.size() << ", slots: " << toString(blockPresets)
        << '}';
}
inline void writeArgument(std::ostream& out, const std::vector<FavoriteSlot>& slots) {
    out << "std::vector<vlx::FavoriteSlot> {size=" << slots.size() << ", slots: " << toString(slots) << '}';
}
inline void writeArgument(std::ostream& out, const std::vector<PresetSlot>& slots) {
    out << "std::vector<vlx::PresetSlot> {size=" << slots.size() << ", slots: " << toString(slots) << '}';
}
inline void writeArgument(std::ostream& out, const NodeData& node) {
    out << "vlx::NodeData = " << toString(node);
}
inline void writeArgument(std::ostream& out, const std::map<StereoOutputChannelSource, bool>& sources) {
    out << toString(sources);
}
inline void writeArgument(std::ostream& out, const std::map<BVSGlobalEQBands, float>& bandLevels) {
    out << toString(bandLevels);
}
inline void writeArgument(std::ostream& out, const SetlistList& list) {
    out << "vlx::SetlistList {" << toString(list) << '}';
}
inline void writeArgument(std::ostream& out, const SetlistChangedList& list) {
    out << "vlx::SetlistChangedList {" << toString(list) << '}';
}
inline void writeArgument(std::ostream& out, const SetlistSongList& list) {
    out << "vlx::SetlistSongList {" << toString(list) << '}';
}
inline void writeArgument(std::ostream& out, const SetlistSongChangedList& list) {
    out << "vlx::SetlistSongChangedList {" << toString(list) << '}';
}
inline void writeArgument(std::ostream& out, const SetlistSongRemovedList& list) {
    out << "vlx::SetlistSongRemovedList {" << toString(list) << '}';
}
inline void writeArgument(std::ostream& out, const SongList& list) {
    out << "vlx::SongList {" << toString(list) << '}';
}
inline void writeArgument(std::ostream& out, const SongChangedList& list) {
    out << "vlx::SongChangedList {" << toString(list) << '}';
}
inline void writeArgument(std::ostream& out, const SongPresetChangedList& list) {
    out << "vlx::SongPresetChangedList {" << toString(list) << '}';
}

// Enumerations and the remaining records: their readable form.
template <typename Value> void writeArgument(std::ostream& out, const Value& value) {
    out << value;
}

template <typename... Args> std::string eventLine(const std::string& name, const Args&... args) {
    std::ostringstream out;
    out << std::boolalpha << std::fixed << std::setprecision(2);
    out << name << " called";
    if constexpr (sizeof...(Args) > 0) {
        out << " with parameters: ";
        ((out << '[', writeArgument(out, args), out << "] "), ...);
    }
    return out.str();
}

} // namespace vlx::eventline

// One debug line in the Generic log per call; every slot of the event logger calls it exactly
// once per emission. Never throws: a slot runs on an SDK thread that must go on.
template <typename... Args> void logEvent(const std::string& name, const Args&... args) noexcept {
    try {
        AppLogger::instance().log(LogCategory::Generic, spdlog::level::debug, vlx::eventline::eventLine(name, args...));
    } catch (...) {
        // Out of memory while building the line: the event goes unlogged, the SDK goes on.
    }
}
