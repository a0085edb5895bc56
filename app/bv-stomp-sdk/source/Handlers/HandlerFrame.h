#pragma once

// What every area handler shares: the "Received %s" / "Sending %s" records, the text of the
// unexpected-member record, and the mapping of a device error code to a failure signal.
//
// A handler is a plain class that runs on the SDK worker thread only. Its receive dispatch
// logs the area message with logReceived, switches on the message's member and, for a member
// it does not take, logs kUnexpectedMessageType with VLX_LOG_ERROR at its own call site. Its
// send function logs the envelope's area member with logSending (protobuf's getter yields the
// empty message of the area when the envelope holds another one) and hands the envelope to
// ServerComm::send.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "dsp4-utility/Signal.h"

namespace google {
namespace protobuf {
class Message;
} // namespace protobuf
} // namespace google

namespace vlx {

// Log lines show at most this many characters of a message's text.
inline constexpr unsigned kHandlerLogTextLength = 150;

inline constexpr const char* kUnexpectedMessageType =
    "Received unexpected message type while waiting for control message. Type: %u";

// "Received %s" under `tag` with the area message's text; the text is built only when a log
// sink will keep the record, and so for logSending.
void logReceived(const char* tag, const google::protobuf::Message& areaMessage);
// "Sending %s" under `tag` with the area message's text.
void logSending(const char* tag, const google::protobuf::Message& areaMessage);

// One row of an area's error table: the device's error code and the interface's failure
// signal for it.
template <typename Interface> struct FailureSignalEntry {
    std::uint32_t code;
    Signal<void()> Interface::*signal;
};

// Raises the failure signal that `table` gives for `code`. A code without a row (0 among
// them) raises nothing and logs nothing; the return value says whether a signal was raised.
template <typename Interface, std::size_t N>
bool emitFailureSignal(Interface& interface, std::uint32_t code, const FailureSignalEntry<Interface> (&table)[N]) {
    for (const FailureSignalEntry<Interface>& entry : table) {
        if (entry.code == code) {
            (interface.*entry.signal)();
            return true;
        }
    }
    return false;
}

// The enumeration value a device message carries as its number, or nothing when the number lies
// outside the enumeration's valid range (`validRange`, declared beside the enumeration and found
// by argument-dependent lookup). Only for a number that indexes a table of the SDK, checked where
// it indexes it; every other number the device sends is passed on as it comes.
template <typename Enum> std::optional<Enum> wireEnum(std::uint32_t wire) {
    const auto range = validRange(Enum{});
    const auto value = static_cast<std::int64_t>(wire);
    if (value < static_cast<std::int64_t>(range.first) || value > static_cast<std::int64_t>(range.second)) {
        return std::nullopt;
    }
    return static_cast<Enum>(wire);
}

} // namespace vlx
