#pragma once

#include <cstddef>
#include <cstdint>

// The device frame: a type byte, a 16-bit big-endian payload length, then the payload.
// One encoded message travels as one 0x35 frame when it fits, otherwise as a 0x33 frame,
// any number of 0x34 frames and a closing 0x35 frame, never interleaved with another message.
namespace vlx::frame {

inline constexpr std::uint8_t kStartType = 0x33;
inline constexpr std::uint8_t kContinueType = 0x34;
inline constexpr std::uint8_t kEndType = 0x35;

inline constexpr std::size_t kHeaderSize = 3;

// The payload length field is 16 bits wide.
inline constexpr std::uint32_t kMaxPayloadField = 0xFFFF;

inline constexpr std::uint16_t payloadLength(const std::uint8_t* frame) {
    return static_cast<std::uint16_t>((frame[1] << 8) | frame[2]);
}

} // namespace vlx::frame
