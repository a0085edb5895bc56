#include "SdkEvents/SdkEnumForms.h"

#include "SdkEvents/SdkRecordForms.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <type_traits>
#include <vector>

namespace vlx {
namespace {

enum class Shape { Wrapped, Bare };

// What a value outside an enumeration's table is written as.
enum class Fallback {
    Unknown,    // "Unknown"
    SecondText, // two-valued settings: 0 is the first text, every other value the second
    Empty,      // the empty text
};

// One enumeration's readable form: its qualified name, its shape and its texts by value 0, 1, ...
struct EnumForm {
    const char* qualifiedName;
    Shape shape;
    Fallback fallback;
    std::vector<const char*> texts;

    std::string text(std::int64_t value) const {
        if (fallback == Fallback::SecondText) {
            return texts[value == 0 ? 0 : 1];
        }
        if (value >= 0 && static_cast<std::uint64_t>(value) < texts.size()) {
            return texts[static_cast<std::size_t>(value)];
        }
        return fallback == Fallback::Empty ? std::string() : std::string("Unknown");
    }
};

template <typename Enum> std::int64_t numberOf(Enum value) {
    return static_cast<std::int64_t>(static_cast<std::underlying_type_t<Enum>>(value));
}

std::ostream& write(std::ostream& out, const char* qualifiedName, Shape shape, const std::string& text) {
    if (shape == Shape::Wrapped) {
        return out << qualifiedName << " {" << text << '}';
    }
    return out << text;
}

} // namespace

// One row per enumeration: the type, its shape, its fallback and its texts in ascending value.
// Each row defines the enumeration's toString and operator<<.
#define VLX_ENUM_FORM(Type, QualifiedName, ShapeKind, FallbackKind, ...)                                               \
    namespace {                                                                                                        \
    const EnumForm& formOf(Type) {                                                                                     \
        static const EnumForm form{QualifiedName, Shape::ShapeKind, Fallback::FallbackKind, {__VA_ARGS__}};            \
        return form;                                                                                                   \
    }                                                                                                                  \
    }                                                                                                                  \
    std::string toString(Type value) {                                                                                 \
        return formOf(value).text(numberOf(value));                                                                    \
    }                                                                                                                  \
    std::ostream& operator<<(std::ostream& out, Type value) {                                                          \
        const EnumForm& form = formOf(value);                                                                          \
        return write(out, form.qualifiedName, form.shape, form.text(numberOf(value)));                                 \
    }

namespace GlobalSettings {

VLX_ENUM_FORM(AmpControl1Polarity, "vlx::GlobalSettings::AmpControl1Polarity", Wrapped, SecondText, "Normal", "Reverse")
VLX_ENUM_FORM(AmpControl2Polarity, "vlx::GlobalSettings::AmpControl2Polarity", Wrapped, SecondText, "Normal", "Reverse")
VLX_ENUM_FORM(DefaultFootswitchColorActive, "vlx::GlobalSettings::DefaultFootswitchColorActive", Wrapped, Unknown,
              "Off", "Dim", "Pink", "Red", "Orange", "Yellow", "Green", "Cyan", "Blue", "Purple")
VLX_ENUM_FORM(EffectsFootswitchModeLayout, "vlx::GlobalSettings::EffectsFootswitchModeLayout", Wrapped, Unknown,
              "_6Effects", "_8Effects")
VLX_ENUM_FORM(Expression1Polarity, "vlx::GlobalSettings::Expression1Polarity", Wrapped, SecondText, "Normal", "Reverse")
VLX_ENUM_FORM(Expression2Polarity, "vlx::GlobalSettings::Expression2Polarity", Wrapped, SecondText, "Normal", "Reverse")
VLX_ENUM_FORM(ExpressionGlobalVolume, "vlx::GlobalSettings::ExpressionGlobalVolume", Wrapped, Unknown, "Off",
              "ExpressionOne", "ExpressionTwo")
VLX_ENUM_FORM(ExpressionToeSwitch, "vlx::GlobalSettings::ExpressionToeSwitch", Wrapped, SecondText, "Momentary",
              "Latching")
VLX_ENUM_FORM(Loop3Level, "vlx::GlobalSettings::Loop3Level", Wrapped, SecondText, "Instrument", "Line")
VLX_ENUM_FORM(Loop4Level, "vlx::GlobalSettings::Loop4Level", Wrapped, SecondText, "Instrument", "Line")
VLX_ENUM_FORM(LooperPosition, "vlx::GlobalSettings::LooperPosition", Wrapped, Unknown, "InstrumentPre",
              "InstrumentPost", "MicLinePre", "MicLinePost")
VLX_ENUM_FORM(MidiOptions, "vlx::GlobalSettings::MidiOptions", Wrapped, Unknown, "Off", "MIDI", "USB", "MIDI + USB")
VLX_ENUM_FORM(MidiOutThruMerge, "vlx::GlobalSettings::MidiOutThruMerge", Wrapped, Unknown, "Out", "Thru", "Merge")
VLX_ENUM_FORM(MidiReceiveClock, "vlx::GlobalSettings::MidiReceiveClock", Wrapped, Unknown, "Off", "MIDI", "USB")
VLX_ENUM_FORM(ModeLayout, "vlx::GlobalSettings::ModeLayout", Wrapped, Unknown, "Preset", "Effect")
VLX_ENUM_FORM(Outputs1, "vlx::GlobalSettings::Outputs1", Wrapped, SecondText, "Stereo", "Mono")
VLX_ENUM_FORM(Outputs1Level, "vlx::GlobalSettings::Outputs1Level", Wrapped, SecondText, "Instrument", "Line")
VLX_ENUM_FORM(Outputs2, "vlx::GlobalSettings::Outputs2", Wrapped, SecondText, "Stereo", "Mono")
VLX_ENUM_FORM(Outputs2Level, "vlx::GlobalSettings::Outputs2Level", Wrapped, SecondText, "Instrument", "Line")
VLX_ENUM_FORM(PresetFootswitchModeLayout, "vlx::GlobalSettings::PresetFootswitchModeLayout", Wrapped, Unknown,
              "_6Presets", "_3Presets3Effects", "_3Effects3Presets", "_4Presets4Effects", "_4Effects4Presets",
              "_5Presets5Effects", "_5Effects5Presets", "_8Presets", "_10Presets")
VLX_ENUM_FORM(SampleRate, "vlx::GlobalSettings::SampleRate", Wrapped, Unknown, "_44100Hz", "_48000Hz", "_88200Hz",
              "_96000Hz", "_176400Hz", "_192000Hz")
// The one global setting written bare.
VLX_ENUM_FORM(SceneChangeBehavior, "vlx::GlobalSettings::SceneChangeBehavior", Bare, Unknown, "Retain", "Revert")
VLX_ENUM_FORM(SongsFootswitchModeLayoutAuto, "vlx::GlobalSettings::SongsFootswitchModeLayoutAuto", Wrapped, Unknown,
              "_6PresetsOff", "_6PresetsLowerLeft", "_6PresetsUpperLeft", "_3Effects3PresetsOff",
              "_3Effects3PresetsLowerLeft", "_3Presets3EffectsOff", "_3Presets3EffectsUpperLeft")
VLX_ENUM_FORM(SongsLabelDisplay, "vlx::GlobalSettings::SongsLabelDisplay", Wrapped, Unknown, "LabelAndPreset",
              "LabelOnly")
VLX_ENUM_FORM(TapLed, "vlx::GlobalSettings::TapLed", Wrapped, Unknown, "On", "Momentary", "Off")
VLX_ENUM_FORM(TapTempoMode, "vlx::GlobalSettings::TapTempoMode", Wrapped, Unknown, "Global", "Preset")
VLX_ENUM_FORM(TunerDisplay, "vlx::GlobalSettings::TunerDisplay", Wrapped, Unknown, "Needle", "StrobeRGB", "StrobeRed",
              "StrobeGreen", "StrobeBlue")

// Channels 1 to 16, and whatever number the device sends beyond them, are an underscore and the
// number: no table, so no "Unknown".
std::string toString(MidiReceiveChannel value) {
    const auto number = static_cast<std::uint32_t>(value);
    return number == 0 ? std::string("Omni") : "_" + std::to_string(number);
}
std::ostream& operator<<(std::ostream& out, MidiReceiveChannel value) {
    return write(out, "vlx::GlobalSettings::MidiReceiveChannel", Shape::Wrapped, toString(value));
}

} // namespace GlobalSettings

VLX_ENUM_FORM(BVSGlobalEQBands, "vlx::BVSGlobalEQBands", Bare, Unknown, "_31Hz", "_62Hz", "_125Hz", "_250Hz", "_500Hz",
              "_1kHz", "_2kHz", "_4kHz", "_8kHz", "_16kHz")
VLX_ENUM_FORM(BVSLooperPosition, "vlx::BVSLooperPosition", Wrapped, Unknown, "InstrumentPre", "InstrumentPost",
              "MicLinePre", "MicLinePost")
VLX_ENUM_FORM(ExpPedalType, "vlx::ExpPedalType", Wrapped, Unknown, "Exp1", "Exp2", "ExpMidi1", "ExpMidi2", "ToeSwitch")
VLX_ENUM_FORM(OutputType, "vlx::OutputType", Wrapped, Unknown, "InstrumentOutput", "ComboOutput", "USB12Input")
VLX_ENUM_FORM(PresetListType, "vlx::PresetListType", Wrapped, Empty, "NotSet", "UserPresets", "FavoritePresets",
              "CloudPresets", "FactoryPresets")
VLX_ENUM_FORM(RgbColor, "vlx::RgbColor", Wrapped, Unknown, "Off", "PinkFull", "PinkDimmed", "RedFull", "RedDimmed",
              "OrangeFull", "OrangeDimmed", "YellowFull", "YellowDimmed", "GreenFull", "GreenDimmed", "CyanFull",
              "CyanDimmed", "BlueFull", "BlueDimmed", "PurpleFull", "PurpleDimmed", "WhiteFull", "WhiteDimmed", "Dim",
              "NotSet")
VLX_ENUM_FORM(TabType, "vlx::TabType", Wrapped, Empty, "NotSet", "UserPresets", "FavoritePresets", "CloudPresets",
              "FactoryPresets", "Songs", "Setlists")
VLX_ENUM_FORM(TemplateType, "vlx::TemplateType", Bare, Unknown, "Guitar Series", "Guitar Parallel 1",
              "Guitar Parallel 2", "Guitar / Mic Series", "Mic Series", "Mic Parallel 1", "Guitar / Mic Parallel",
              "Guitar / Mic Mix", "Guitar / Mic Mix 2", "Guitar / Mic Mix 3", "Guitar Split", "Mic Split")
VLX_ENUM_FORM(WifiSecurity, "vlx::WifiSecurity", Bare, Empty, "Unsupported", "None", "WEP", "WPA/WPA2-Personal",
              "802.1x EAP")

#undef VLX_ENUM_FORM

// The scene names count from 1 while the slots count from 0; slot 8 is the preset's base state.
std::string toString(SceneSlot value) {
    static const std::array<const char*, 9> names = {"scene1", "scene2", "scene3", "scene4",   "scene5",
                                                     "scene6", "scene7", "scene8", "baseScene"};
    const auto slot = static_cast<std::int32_t>(value);
    return slot >= 0 && slot < static_cast<std::int32_t>(names.size()) ? names[static_cast<std::size_t>(slot)]
                                                                       : "Unknown";
}
std::ostream& operator<<(std::ostream& out, SceneSlot value) {
    return out << toString(value);
}

std::string toString(UserEq value) {
    return std::to_string(static_cast<std::uint32_t>(value));
}
std::ostream& operator<<(std::ostream& out, UserEq value) {
    return out << toString(value);
}

std::string toString(MixerOutputID value) {
    return std::to_string(static_cast<std::int32_t>(value));
}
std::ostream& operator<<(std::ostream& out, MixerOutputID value) {
    return out << toString(value);
}

std::ostream& operator<<(std::ostream& out, const WifiStatus& status) {
    // The parts follow what a reader looks for first, not the order of the fields.
    return out << "vlx::WifiStatus {" << (status.isEnabled ? "ON" : "OFF") << ", SSID: " << status.ssid << ", "
               << toString(status.security) << ", " << (status.isConnected ? "connected" : "not connected")
               << ", MAC: " << status.macAddress << ", IP: " << status.ipV4Address << '}';
}

std::ostream& operator<<(std::ostream& out, const UserIRList& list) {
    out << "vlx::UserIRList: [ ";
    for (const auto& entry : list) {
        out << entry.name << ", ";
    }
    return out << " ]";
}

std::ostream& operator<<(std::ostream& out, const OnLoadMidiMsgAssignments& assignments) {
    // Each message in the form that a single message of a notification has.
    for (const auto& message : assignments.messages()) {
        out << message;
    }
    return out;
}

} // namespace vlx
