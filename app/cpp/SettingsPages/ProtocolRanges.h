#pragma once

// The number ranges of the device's MIDI and tuner settings, checked before a request is sent.
// The protocol carries every one of these numbers as an unsigned 32-bit field and the device
// does not answer a refused value, so a number outside its range would be sent and silently
// lost (or, for a negative number, wrapped into a huge one).

#include <cstdint>

#include "source/Shared/GlobalSettings.h"

namespace protocol_ranges {

// MIDI channels as the device numbers them in messages and channel names: 1 to 16.
inline constexpr int kFirstMidiChannel = 1;
inline constexpr int kLastMidiChannel = static_cast<int>(vlx::GlobalSettings::NUM_MIDI_CHANNELS) - 1;

// Program numbers, controller numbers and controller values are 7-bit MIDI data bytes.
inline constexpr int kLastMidiDataValue = 127;
// An on-load MIDI message with this controller number sends no control change.
inline constexpr int kNoControlChange = 128;

// The receive-channel setting: Omni (0) and the channels 1 to 16.
inline constexpr std::uint32_t kFirstReceiveChannel = validRange(vlx::GlobalSettings::MidiReceiveChannel{}).first;
inline constexpr std::uint32_t kLastReceiveChannel = validRange(vlx::GlobalSettings::MidiReceiveChannel{}).second;

// The tuner's reference frequency travels as an unsigned number of whole hertz; the SDK call takes
// a signed int, so zero and negative numbers are the only ones the protocol cannot carry
// meaningfully. The device states no narrower range.
inline constexpr int kMinReferenceFrequencyHz = 1;

} // namespace protocol_ranges
