#pragma once

// The device's global settings as the settings interface carries them. Each enumeration travels
// on the wire as its number (an unsigned 32-bit value) and is passed through in both directions
// without a range check: a number without a named enumerator still reaches the other side.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace vlx::GlobalSettings {

enum class LooperPosition : std::uint32_t { InstrumentPre = 0, InstrumentPost = 1, MicLinePre = 2, MicLinePost = 3 };

enum class TunerDisplay : std::uint32_t { Needle = 0, StrobeRGB = 1, StrobeRed = 2, StrobeGreen = 3, StrobeBlue = 4 };

enum class PresetFootswitchModeLayout : std::uint32_t {
    _6Presets = 0,
    _3Presets3Effects = 1,
    _3Effects3Presets = 2,
    _4Presets4Effects = 3,
    _4Effects4Presets = 4,
    _5Presets5Effects = 5,
    _5Effects5Presets = 6,
    _8Presets = 7,
    _10Presets = 8,
};

enum class SongsFootswitchModeLayoutAuto : std::uint32_t {
    _6PresetsOff = 0,
    _6PresetsLowerLeft = 1,
    _6PresetsUpperLeft = 2,
    _3Effects3PresetsOff = 3,
    _3Effects3PresetsLowerLeft = 4,
    _3Presets3EffectsOff = 5,
    _3Presets3EffectsUpperLeft = 6,
};

enum class EffectsFootswitchModeLayout : std::uint32_t { _6Effects = 0, _8Effects = 1 };
enum class ModeLayout : std::uint32_t { Preset = 0, Effect = 1 };
enum class SongsLabelDisplay : std::uint32_t { LabelAndPreset = 0, LabelOnly = 1 };
enum class TapLed : std::uint32_t { On = 0, Momentary = 1, Off = 2 };
enum class TapTempoMode : std::uint32_t { Global = 0, Preset = 1 };
enum class SceneChangeBehavior : std::uint32_t { Retain = 0, Revert = 1 };

// The type of all four default footswitch colours (active, inactive, preset, preset inactive).
enum class DefaultFootswitchColorActive : std::uint32_t {
    Off = 0,
    Dim = 1,
    Pink = 2,
    Red = 3,
    Orange = 4,
    Yellow = 5,
    Green = 6,
    Cyan = 7,
    Blue = 8,
    Purple = 9,
};

enum class Loop3Level : std::uint32_t { Instrument = 0, Line = 1 };
enum class Loop4Level : std::uint32_t { Instrument = 0, Line = 1 };
enum class Outputs1Level : std::uint32_t { Instrument = 0, Line = 1 };
enum class Outputs2Level : std::uint32_t { Instrument = 0, Line = 1 };
enum class Outputs1 : std::uint32_t { Stereo = 0, Mono = 1 };
enum class Outputs2 : std::uint32_t { Stereo = 0, Mono = 1 };

enum class ExpressionGlobalVolume : std::uint32_t { Off = 0, ExpressionOne = 1, ExpressionTwo = 2 };
enum class Expression1Polarity : std::uint32_t { Normal = 0, Reverse = 1 };
enum class Expression2Polarity : std::uint32_t { Normal = 0, Reverse = 1 };
enum class AmpControl1Polarity : std::uint32_t { Normal = 0, Reverse = 1 };
enum class AmpControl2Polarity : std::uint32_t { Normal = 0, Reverse = 1 };
enum class ExpressionToeSwitch : std::uint32_t { Momentary = 0, Latching = 1 };

enum class SampleRate : std::uint32_t {
    _44100Hz = 0,
    _48000Hz = 1,
    _88200Hz = 2,
    _96000Hz = 3,
    _176400Hz = 4,
    _192000Hz = 5,
};

enum class MidiOutThruMerge : std::uint32_t { Out = 0, Thru = 1, Merge = 2 };

// 0 Omni (every channel), 1 to 16 that MIDI channel.
enum class MidiReceiveChannel : std::uint32_t {
    Omni = 0,
    _1 = 1,
    _2 = 2,
    _3 = 3,
    _4 = 4,
    _5 = 5,
    _6 = 6,
    _7 = 7,
    _8 = 8,
    _9 = 9,
    _10 = 10,
    _11 = 11,
    _12 = 12,
    _13 = 13,
    _14 = 14,
    _15 = 15,
    _16 = 16,
};

// The receive-channel options: Omni and the MIDI channels 1 to 16, one entry each in the channel
// names table. A channel number outside them names no channel; the SDK passes it on all the
// same.
constexpr std::pair<std::uint32_t, std::uint32_t> validRange(MidiReceiveChannel) {
    return {0, 16};
}

enum class MidiReceiveClock : std::uint32_t { Off = 0, MIDI = 1, USB = 2 };

// The type of the MIDI send-clock, send-preset-change, receive-preset-change and
// receive-control-change settings.
enum class MidiOptions : std::uint32_t { Off = 0, MIDI = 1, USB = 2, MIDI_USB = 3 };

// Numbers the device gives meaning to; carried without named values.
enum class FootswitchLeds : std::uint32_t {};
enum class MidiMapping : std::uint32_t {};
enum class ProductId : std::uint32_t {};

// The Omni option and the channels 1 to 16: the channel-name table has one name for each.
inline constexpr std::size_t NUM_MIDI_CHANNELS = 17;
using MidiChannelNames = std::array<std::string, NUM_MIDI_CHANNELS>;

} // namespace vlx::GlobalSettings
