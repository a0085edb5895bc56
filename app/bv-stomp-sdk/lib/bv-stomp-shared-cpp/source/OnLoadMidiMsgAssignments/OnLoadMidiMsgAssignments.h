#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vlx {

// One MIDI message a preset sends when it is loaded. The numbers are stored as given; no MIDI
// range is checked.
struct OnLoadMidiMessageFunction {
    uint32_t channel = 0;
    uint32_t pcValue = 0;
    uint32_t ccNumber = 0;
    uint32_t ccValue = 0;
};

void to_json(nlohmann::json& json, const OnLoadMidiMessageFunction& message);
// All four keys are required.
void from_json(const nlohmann::json& json, OnLoadMidiMessageFunction& message);

// The on-load MIDI messages of a preset, in send order. add() keeps the list at five messages;
// a list read from a document may hold more.
class OnLoadMidiMsgAssignments {
public:
    static constexpr std::size_t maxMessages = 5;

    std::size_t size() const { return messages_.size(); }
    const std::vector<OnLoadMidiMessageFunction>& messages() const { return messages_; }

    bool add(const OnLoadMidiMessageFunction& message);
    bool change(unsigned int index, const OnLoadMidiMessageFunction& message);
    bool remove(unsigned int index);
    bool clear();

private:
    friend void from_json(const nlohmann::json& json, OnLoadMidiMsgAssignments& assignments);

    std::vector<OnLoadMidiMessageFunction> messages_;
};

// Appends the messages to the target, which becomes an array; an empty list leaves it null.
void to_json(nlohmann::json& json, const OnLoadMidiMsgAssignments& assignments);
// Appends every element of the document; null, empty objects and empty arrays are skipped. An
// error leaves the messages read before it in the list.
void from_json(const nlohmann::json& json, OnLoadMidiMsgAssignments& assignments);

} // namespace vlx
