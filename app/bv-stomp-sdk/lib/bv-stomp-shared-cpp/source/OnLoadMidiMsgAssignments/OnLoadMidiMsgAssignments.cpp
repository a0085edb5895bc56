/*
 * Keeps the list of MIDI messages sent on load and converts it to and from JSON. Edits go through
 * bounds-checked methods that report refusal by returning false, while malformed documents raise
 * errors. Reading appends to the list and does not apply the limit that add() enforces, so the
 * other methods must cope with longer lists.
 */
#include "bv-stomp-shared-cpp/source/OnLoadMidiMsgAssignments/OnLoadMidiMsgAssignments.h"

#include <nlohmann/json.hpp>

#include "dsp4-core/DspUnitSystem/JsonNumbers.h"
#include "dsp4-utility/VelmarLogger.h"

namespace vlx {

void to_json(nlohmann::json& json, const OnLoadMidiMessageFunction& message) {
    json["channel"] = message.channel;
    json["pcValue"] = message.pcValue;
    json["ccNumber"] = message.ccNumber;
    json["ccValue"] = message.ccValue;
}

void from_json(const nlohmann::json& json, OnLoadMidiMessageFunction& message) {
    // Read into a copy so that a failed read leaves the target as it was. Each value is a number
    // or a boolean (0 or 1).
    OnLoadMidiMessageFunction read;
    read.channel = jsonnumbers::readOrBoolean<uint32_t>(json.at("channel"));
    read.pcValue = jsonnumbers::readOrBoolean<uint32_t>(json.at("pcValue"));
    read.ccNumber = jsonnumbers::readOrBoolean<uint32_t>(json.at("ccNumber"));
    read.ccValue = jsonnumbers::readOrBoolean<uint32_t>(json.at("ccValue"));
    message = read;
}

bool OnLoadMidiMsgAssignments::add(const OnLoadMidiMessageFunction& message) {
    // The test is >= because a list read from a document can exceed the limit: with seven
    // messages, add() refuses until three have been removed.
    if (messages_.size() >= maxMessages) {
        return false;
    }
    messages_.push_back(message);
    return true;
}

bool OnLoadMidiMsgAssignments::change(unsigned int index, const OnLoadMidiMessageFunction& message) {
    if (index >= messages_.size()) {
        VLX_LOG_WARN("Attempting to change assignment index %u, but size is %zu.", index, messages_.size());
        return false;
    }
    messages_[index] = message;
    return true;
}

bool OnLoadMidiMsgAssignments::remove(unsigned int index) {
    if (index >= messages_.size()) {
        VLX_LOG_WARN("Attempting to remove assignment index %u, but size is %zu.", index, messages_.size());
        return false;
    }
    // Later messages move down by one, so indices a caller holds beyond this one no longer fit.
    messages_.erase(messages_.begin() + index);
    return true;
}

bool OnLoadMidiMsgAssignments::clear() {
    messages_.clear();
    return true;
}

void to_json(nlohmann::json& json, const OnLoadMidiMsgAssignments& assignments) {
    // push_back turns a null target into an array at the first message.
    for (const auto& message : assignments.messages()) {
        json.push_back(message);
    }
}

void from_json(const nlohmann::json& json, OnLoadMidiMsgAssignments& assignments) {
    // Null passes here and then gives the loop nothing to visit.
    if (!json.is_null() && !json.is_array()) {
        VLX_THROW("On-load MIDI messages are not an array: %s", json.type_name());
    }
    for (const auto& element : json) {
        // empty() is true for null, {} and [], but false for numbers and strings; those go on to
        // the reader, where at() raises a type error.
        if (element.empty()) {
            continue;
        }
        OnLoadMidiMessageFunction message;
        from_json(element, message);
        // The list read from a document is kept whole, beyond the five that add() allows.
        assignments.messages_.push_back(message);
    }
}

} // namespace vlx
