#pragma once

#include <cstdint>

#include <QObject>
#include <QString>

#include "source/Builders/SdkValueTypes.h"

// Holders of the enumerations that the screens name by key ("TapLed.Off"). Each class carries one
// enumeration and nothing else; QML sees the enumeration through the class's meta-object, so the
// keys and their numbers below are what the screens compare against and must not be renumbered.
// Where the screens' values differ from the device's, the constant tables translate.
//
// The enumerations that carry the device's own numbers unchanged (scene slots, footswitch colours,
// looper functions, switch types and link groups) have the fixed underlying type of the SDK's
// enumerations they mirror: a number the device sends that has no key here is still a value of the
// enumeration, shown as its number, and whatever uses one as a table index checks it there.

// The eight scenes of a preset and the preset's own base state.
class PresetSceneSlot : public QObject {
    Q_OBJECT

public:
    enum Slot : std::int32_t { Scene1, Scene2, Scene3, Scene4, Scene5, Scene6, Scene7, Scene8, BaseScene };
    Q_ENUM(Slot)

    using QObject::QObject;
};

class GroupType : public QObject {
    Q_OBJECT

public:
    enum Type { Guitar, Mic, Split, Mix };
    Q_ENUM(Type)

    using QObject::QObject;
};

// The tabs of the cloud preset browser.
class CloudCategory : public QObject {
    Q_OBJECT

public:
    enum class Category { MyDownloads, MyUploads, Featured, Artist, Popular, Genres, Recent, Following, Undefined };
    Q_ENUM(Category)

    using QObject::QObject;
};

class TunerDisplay : public QObject {
    Q_OBJECT

public:
    enum class Display { Needle, StrobeRGB, StrobeRed, StrobeGreen, StrobeBlue };
    Q_ENUM(Display)

    using QObject::QObject;
};

class LooperPosition : public QObject {
    Q_OBJECT

public:
    enum class Position { InstrumentPre, InstrumentPost, MicLinePre, MicLinePost };
    Q_ENUM(Position)

    using QObject::QObject;
};

// Only three of the device's nine preset-mode layouts are offered; the others show as Unknown.
class PresetModeLayout : public QObject {
    Q_OBJECT

public:
    enum Layout { Unknown, SixPresets, ThreeEffectsThreePresets, ThreePresetsThreeEffects };
    Q_ENUM(Layout)

    using QObject::QObject;
};

class SongsModeLayout : public QObject {
    Q_OBJECT

public:
    enum Layout {
        Unknown,
        SixPresetsOff,
        SixPresetsLowerLeft,
        SixPresetsUpperLeft,
        ThreeEffectsThreePresetsOff,
        ThreeEffectsThreePresetsLowerLeft,
        ThreePresetsThreeEffectsOff,
        ThreePresetsThreeEffectsUpperLeft,
    };
    Q_ENUM(Layout)

    using QObject::QObject;
};

class SongsLabelDisplay : public QObject {
    Q_OBJECT

public:
    enum Display { Unknown, LabelAndPreset, LabelOnly };
    Q_ENUM(Display)

    using QObject::QObject;
};

// Unknown comes last here, unlike the other layout holders.
class EffectsModeLayout : public QObject {
    Q_OBJECT

public:
    enum Layout { SixEffects, EightEffects, Unknown };
    Q_ENUM(Layout)

    using QObject::QObject;
};

// The footswitch mode the device is in. The device reports only Preset and Effect; Daw and
// Unknown exist for the screens alone.
class ModeLayout : public QObject {
    Q_OBJECT

public:
    enum Layout { Preset, Effect, Daw, Unknown };
    Q_ENUM(Layout)

    using QObject::QObject;
};

class TapLed : public QObject {
    Q_OBJECT

public:
    enum Value { On, Momentary, Off };
    Q_ENUM(Value)

    using QObject::QObject;
};

class TapTempoMode : public QObject {
    Q_OBJECT

public:
    enum Mode { Global, Preset };
    Q_ENUM(Mode)

    using QObject::QObject;
};

class IOLevel : public QObject {
    Q_OBJECT

public:
    enum class Level { Instrument, Line };
    Q_ENUM(Level)

    using QObject::QObject;
};

class OutputType : public QObject {
    Q_OBJECT

public:
    enum class Type { Stereo, Mono };
    Q_ENUM(Type)

    using QObject::QObject;
};

class SampleRate : public QObject {
    Q_OBJECT

public:
    enum class Value { Rate44100Hz, Rate48000Hz, Rate88200Hz, Rate96000Hz, Rate176400Hz, Rate192000Hz };
    Q_ENUM(Value)

    using QObject::QObject;
};

class MidiOut : public QObject {
    Q_OBJECT

public:
    enum class Value { Out, Thru, Merge };
    Q_ENUM(Value)

    using QObject::QObject;
};

class MidiOptions : public QObject {
    Q_OBJECT

public:
    enum class Value { Off, Midi, Usb, Midi_Usb };
    Q_ENUM(Value)

    using QObject::QObject;
};

class MidiReceiveClock : public QObject {
    Q_OBJECT

public:
    enum class Value { Off, Midi, Usb };
    Q_ENUM(Value)

    using QObject::QObject;
};

class ExpGlobalVolume : public QObject {
    Q_OBJECT

public:
    enum class Volume { Off, ExpressionOne, ExpressionTwo };
    Q_ENUM(Volume)

    using QObject::QObject;
};

class ExpToeSwitch : public QObject {
    Q_OBJECT

public:
    enum class ToeSwitch { Momentary, Latching };
    Q_ENUM(ToeSwitch)

    using QObject::QObject;
};

class ExpPolarity : public QObject {
    Q_OBJECT

public:
    enum class Polarity { Normal, Reverse };
    Q_ENUM(Polarity)

    using QObject::QObject;
};

// Count is the number of pedal kinds, not a pedal.
class ExpPedalAssignmentType : public QObject {
    Q_OBJECT

public:
    enum class Type { Exp1, Exp2, MidiExp1, MidiExp2, ToeSwitch, Count };
    Q_ENUM(Type)

    using QObject::QObject;
};

class Taper : public QObject {
    Q_OBJECT

public:
    enum class Type { Slower, Slow, Normal, Fast, Faster, Unknown };
    Q_ENUM(Type)

    using QObject::QObject;
};

class ExpAutoOn : public QObject {
    Q_OBJECT

public:
    enum class Type { Off, Heel, Toe, Unknown };
    Q_ENUM(Type)

    using QObject::QObject;
};

// The screens know this holder as "WifiSecurity". Its numbers equal the device's security
// numbers for None to WPA_WPA2_EAP.
class WifiSecurityQML : public QObject {
    Q_OBJECT

public:
    enum class SecurityType { Unsupported, None, WEP, WPA_WPA2_PSK, WPA_WPA2_EAP };
    Q_ENUM(SecurityType)

    using QObject::QObject;

    // "Unsupported" for any value that is not one of the four known securities.
    Q_INVOKABLE QString toDisplayString(WifiSecurityQML::SecurityType type) const;
    // The device's number; 0 (unsupported) for any value that is not one of the four known
    // securities.
    Q_INVOKABLE vlx::WifiSecurity toSdkValue(WifiSecurityQML::SecurityType type) const;
};

// Unknown is -1 so that C to B keep the pitch-class numbers 0 to 11.
class MusicalNote : public QObject {
    Q_OBJECT

public:
    enum class Note { Unknown = -1, C = 0, Db, D, Eb, E, F, Gb, G, Ab, A, Bb, B };
    Q_ENUM(Note)

    using QObject::QObject;
};

class ConnectionType : public QObject {
    Q_OBJECT

public:
    enum Type { USB, Bluetooth, Unknown };
    Q_ENUM(Type)

    using QObject::QObject;
};

class SceneChangeBehavior : public QObject {
    Q_OBJECT

public:
    enum Behavior { Retain, Revert };
    Q_ENUM(Behavior)

    using QObject::QObject;
};

// The load of the instrument input: automatic, or a fixed resistance with or without the added
// capacitance.
class InputImpedance : public QObject {
    Q_OBJECT

public:
    enum Value { Auto, Fixed22k, Fixed22kPlusCap, Fixed330k, Fixed330kPlusCap, Fixed1m, Fixed1mPlusCap, Unknown };
    Q_ENUM(Value)

    using QObject::QObject;
};

// The footswitch LED colours of the screens: each colour at full and dimmed brightness, then Dim
// and Default.
namespace FootswitchColors {
Q_NAMESPACE

enum Rgb : std::int32_t {
    Off,
    PinkFull,
    PinkDimmed,
    RedFull,
    RedDimmed,
    OrangeFull,
    OrangeDimmed,
    YellowFull,
    YellowDimmed,
    GreenFull,
    GreenDimmed,
    CyanFull,
    CyanDimmed,
    BlueFull,
    BlueDimmed,
    PurpleFull,
    PurpleDimmed,
    WhiteFull,
    WhiteDimmed,
    Dim,
    Default,
};
Q_ENUM_NS(Rgb)

} // namespace FootswitchColors

namespace LooperFunctionTypes {
Q_NAMESPACE

enum Type : std::int32_t { Single, PlayStop, RecDub, OneShot, Undo, HalfSpeed, Reverse };
Q_ENUM_NS(Type)

} // namespace LooperFunctionTypes

namespace SwitchTypes {
Q_NAMESPACE

enum ActivationMethod : std::int32_t { Latching, Momentary };
Q_ENUM_NS(ActivationMethod)

} // namespace SwitchTypes

namespace SwitchLink {
Q_NAMESPACE

enum Link : std::int32_t { Off, A, B, C, D };
Q_ENUM_NS(Link)

} // namespace SwitchLink
