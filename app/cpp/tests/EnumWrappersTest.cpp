#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Core/EnumWrappers.h"
#include "Core/KeyboardMock.h"

namespace {

// QMetaEnum::fromType compiles only for enums registered with Qt's meta-object system, so a holder
// that loses its registration breaks the build rather than a test.
template <typename Enum> QMetaEnum metaEnum() {
    return QMetaEnum::fromType<Enum>();
}

// The keys QML sees for one holder: the holder's and the enumeration's names, whether the
// enumeration is scoped, and the last key with its number, which moves when a key is missing,
// added or out of place.
struct EnumShape {
    QMetaEnum meta;
    const char* holder;
    const char* enumeration;
    bool scoped;
    int keyCount;
    const char* lastKey;
    // Usually one less than keyCount, since numbering starts at 0. MusicalNote is the exception:
    // its 13 keys begin with Unknown at -1, so the last key, B, is 11.
    int lastValue;
};

TEST(EnumWrappers, EveryHolderShowsItsKeysInOrder) {
    // A key added to or removed from an enumeration needs its row changed here. For example, a new
    // last key in TapLed would make the count 4 and replace "Off" with 2 as the last entry.
    const EnumShape shapes[] = {
        {metaEnum<PresetSceneSlot::Slot>(), "PresetSceneSlot", "Slot", false, 9, "BaseScene", 8},
        {metaEnum<GroupType::Type>(), "GroupType", "Type", false, 4, "Mix", 3},
        {metaEnum<CloudCategory::Category>(), "CloudCategory", "Category", true, 9, "Undefined", 8},
        {metaEnum<TunerDisplay::Display>(), "TunerDisplay", "Display", true, 5, "StrobeBlue", 4},
        {metaEnum<LooperPosition::Position>(), "LooperPosition", "Position", true, 4, "MicLinePost", 3},
        {metaEnum<PresetModeLayout::Layout>(), "PresetModeLayout", "Layout", false, 4, "ThreePresetsThreeEffects", 3},
        {metaEnum<SongsModeLayout::Layout>(), "SongsModeLayout", "Layout", false, 8,
         "ThreePresetsThreeEffectsUpperLeft", 7},
        {metaEnum<SongsLabelDisplay::Display>(), "SongsLabelDisplay", "Display", false, 3, "LabelOnly", 2},
        {metaEnum<EffectsModeLayout::Layout>(), "EffectsModeLayout", "Layout", false, 3, "Unknown", 2},
        {metaEnum<ModeLayout::Layout>(), "ModeLayout", "Layout", false, 4, "Unknown", 3},
        {metaEnum<TapLed::Value>(), "TapLed", "Value", false, 3, "Off", 2},
        {metaEnum<TapTempoMode::Mode>(), "TapTempoMode", "Mode", false, 2, "Preset", 1},
        {metaEnum<IOLevel::Level>(), "IOLevel", "Level", true, 2, "Line", 1},
        {metaEnum<OutputType::Type>(), "OutputType", "Type", true, 2, "Mono", 1},
        {metaEnum<SampleRate::Value>(), "SampleRate", "Value", true, 6, "Rate192000Hz", 5},
        {metaEnum<MidiOut::Value>(), "MidiOut", "Value", true, 3, "Merge", 2},
        {metaEnum<MidiOptions::Value>(), "MidiOptions", "Value", true, 4, "Midi_Usb", 3},
        {metaEnum<MidiReceiveClock::Value>(), "MidiReceiveClock", "Value", true, 3, "Usb", 2},
        {metaEnum<ExpGlobalVolume::Volume>(), "ExpGlobalVolume", "Volume", true, 3, "ExpressionTwo", 2},
        {metaEnum<ExpToeSwitch::ToeSwitch>(), "ExpToeSwitch", "ToeSwitch", true, 2, "Latching", 1},
        {metaEnum<ExpPolarity::Polarity>(), "ExpPolarity", "Polarity", true, 2, "Reverse", 1},
        {metaEnum<ExpPedalAssignmentType::Type>(), "ExpPedalAssignmentType", "Type", true, 6, "Count", 5},
        {metaEnum<Taper::Type>(), "Taper", "Type", true, 6, "Unknown", 5},
        {metaEnum<ExpAutoOn::Type>(), "ExpAutoOn", "Type", true, 4, "Unknown", 3},
        {metaEnum<WifiSecurityQML::SecurityType>(), "WifiSecurityQML", "SecurityType", true, 5, "WPA_WPA2_EAP", 4},
        {metaEnum<MusicalNote::Note>(), "MusicalNote", "Note", true, 13, "B", 11},
        {metaEnum<ConnectionType::Type>(), "ConnectionType", "Type", false, 3, "Unknown", 2},
        {metaEnum<SceneChangeBehavior::Behavior>(), "SceneChangeBehavior", "Behavior", false, 2, "Revert", 1},
        {metaEnum<InputImpedance::Value>(), "InputImpedance", "Value", false, 8, "Unknown", 7},
        {metaEnum<FootswitchColors::Rgb>(), "FootswitchColors", "Rgb", false, 21, "Default", 20},
        {metaEnum<LooperFunctionTypes::Type>(), "LooperFunctionTypes", "Type", false, 7, "Reverse", 6},
        {metaEnum<SwitchTypes::ActivationMethod>(), "SwitchTypes", "ActivationMethod", false, 2, "Momentary", 1},
        {metaEnum<SwitchLink::Link>(), "SwitchLink", "Link", false, 5, "D", 4},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::string(shape.holder) + "::" + shape.enumeration);
        ASSERT_TRUE(shape.meta.isValid());
        // The scope is the name of the enclosing class or namespace, which is the part QML code
        // writes before the dot by default.
        EXPECT_STREQ(shape.meta.scope(), shape.holder);
        EXPECT_STREQ(shape.meta.enumName(), shape.enumeration);
        EXPECT_EQ(shape.meta.isScoped(), shape.scoped);
        // Stops this test on a wrong count, because the next lines use the expected count as an
        // index.
        ASSERT_EQ(shape.meta.keyCount(), shape.keyCount);
        EXPECT_STREQ(shape.meta.key(shape.keyCount - 1), shape.lastKey);
        EXPECT_EQ(shape.meta.value(shape.keyCount - 1), shape.lastValue);
    }
}

// Pins keys that a count and a last key cannot, such as those in the middle. Notes count semitones
// from C at 0, which puts Gb at 6. "Unknown" has no common number: it is -1 for MusicalNote and 0
// for PresetModeLayout, but the last key in several others.
TEST(EnumWrappers, KeysWithNumbersOfTheirOwn) {
    const struct {
        QMetaEnum meta;
        const char* key;
        int value;
    } cases[] = {
        {metaEnum<MusicalNote::Note>(), "Unknown", -1},
        {metaEnum<MusicalNote::Note>(), "C", 0},
        {metaEnum<MusicalNote::Note>(), "Gb", 6},
        {metaEnum<FootswitchColors::Rgb>(), "Off", 0},
        {metaEnum<FootswitchColors::Rgb>(), "WhiteDimmed", 18},
        {metaEnum<FootswitchColors::Rgb>(), "Dim", 19},
        {metaEnum<PresetModeLayout::Layout>(), "Unknown", 0},
        {metaEnum<SongsLabelDisplay::Display>(), "LabelAndPreset", 1},
        {metaEnum<EffectsModeLayout::Layout>(), "SixEffects", 0},
        {metaEnum<WifiSecurityQML::SecurityType>(), "None", 1},
        {metaEnum<InputImpedance::Value>(), "Fixed330kPlusCap", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.meta.scope()) + "." + c.key);
        // keyToValue returns -1 for a missing key, which is also the real value of MusicalNote's
        // Unknown. The found flag is what tells the two apart.
        bool found = false;
        EXPECT_EQ(c.meta.keyToValue(c.key, &found), c.value);
        EXPECT_TRUE(found);
    }
}

TEST(EnumWrappers, QmlReadsKeysThroughTheHolders) {
    // The static initialiser registers the types once per process, even if the test is repeated in
    // the same run.
    static const bool registered = [] {
        qmlRegisterType<TapLed>("EnumWrappersTest", 1, 0, "TapLed");
        qmlRegisterType<MusicalNote>("EnumWrappersTest", 1, 0, "MusicalNote");
        qmlRegisterType<WifiSecurityQML>("EnumWrappersTest", 1, 0, "WifiSecurity");
        // An uncreatable type still offers its keys to QML but cannot be instantiated, as the end
        // of this test checks.
        qmlRegisterUncreatableType<InputImpedance>("EnumWrappersTest", 1, 0, "InputImpedance", QString());
        // FootswitchColors is a namespace, not a class, so it is registered through its
        // meta-object instead of as a template argument.
        qmlRegisterUncreatableMetaObject(FootswitchColors::staticMetaObject, "EnumWrappersTest", 1, 0,
                                         "FootswitchColors", QString());
        return true;
    }();
    (void)registered;

    // Declared before the component and the root object so that it outlives both.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // Reads a scoped enum both ways, as MusicalNote.Unknown and as MusicalNote.Note.C. Two of the
    // holders are also created as objects, and one of those has a method called with an enum key
    // as its argument.
    component.setData(R"(
        import QtQuick 2.15
        import EnumWrappersTest 1.0
        Item {
            property TapLed tapLedObject: TapLed {}
            property QtObject security: WifiSecurity {}
            property int tapOff: TapLed.Off
            property int noteUnknown: MusicalNote.Unknown
            property int noteC: MusicalNote.Note.C
            property int colorDefault: FootswitchColors.Default
            property int impedanceUnknown: InputImpedance.Unknown
            property string eapName: security.toDisplayString(WifiSecurity.WPA_WPA2_EAP)
        }
    )",
                      QUrl());
    // create() hands the object to the caller, so the unique_ptr frees it, before the component
    // and the engine go.
    std::unique_ptr<QObject> root(component.create());
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    EXPECT_EQ(root->property("tapOff").toInt(), 2);
    EXPECT_EQ(root->property("noteUnknown").toInt(), -1);
    EXPECT_EQ(root->property("noteC").toInt(), 0);
    EXPECT_EQ(root->property("colorDefault").toInt(), 20);
    EXPECT_EQ(root->property("impedanceUnknown").toInt(), 7);
    // The text comes from a method call inside a binding, so this also proves that QML can invoke
    // toDisplayString and pass it a key.
    EXPECT_EQ(root->property("eapName").toString(), QStringLiteral("WPA/WPA2 EAP"));
    EXPECT_NE(root->property("tapLedObject").value<QObject*>(), nullptr);

    QQmlComponent uncreatable(&engine);
    uncreatable.setData("import EnumWrappersTest 1.0\nInputImpedance {}\n", QUrl());
    // The type error is found while the source is compiled, so it shows without a call to
    // create().
    ASSERT_TRUE(uncreatable.isError());
    EXPECT_TRUE(uncreatable.errorString().contains(QStringLiteral("not creatable")))
        << uncreatable.errorString().toStdString();
}

// Values from 1 to 4 keep their number on the device side. 0 and values outside the enumeration,
// here 5 and -1, must fall back to "Unsupported" and 0 instead of passing through.
TEST(EnumWrappers, WifiSecurityNamesAndDeviceNumbers) {
    const struct {
        int type;
        const char* displayName;
        unsigned sdkValue;
    } cases[] = {
        {0, "Unsupported", 0},  {1, "None", 1},        {2, "WEP", 2},          {3, "WPA/WPA2 PSK", 3},
        {4, "WPA/WPA2 EAP", 4}, {5, "Unsupported", 0}, {-1, "Unsupported", 0},
    };
    // Being const, it requires both conversions to be const methods.
    const WifiSecurityQML security;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const auto type = static_cast<WifiSecurityQML::SecurityType>(c.type);
        EXPECT_EQ(security.toDisplayString(type), QString::fromLatin1(c.displayName));
        EXPECT_EQ(static_cast<unsigned>(security.toSdkValue(type)), c.sdkValue);
    }
}

TEST(KeyboardMock, FlagsStartOffAndAnnounceOnlyChanges) {
    KeyboardMock keyboard;
    EXPECT_FALSE(keyboard.active());
    EXPECT_FALSE(keyboard.externalLanguageSwitchEnabled());
    QSignalSpy activeSpy(&keyboard, &KeyboardMock::activeChanged);
    QSignalSpy switchSpy(&keyboard, &KeyboardMock::langSwitchEnabledChanged);

    // Both flags are already false, so writing false again must stay silent.
    keyboard.setActive(false);
    keyboard.setExternalLanguageSwitchEnabled(false);
    EXPECT_EQ(activeSpy.count(), 0);
    EXPECT_EQ(switchSpy.count(), 0);

    // Writes through the property system, as QML does, and twice with the same value. With the
    // later setActive(false) that makes three writes but two signals, true and then false.
    keyboard.setProperty("active", true);
    keyboard.setProperty("active", true);
    keyboard.setExternalLanguageSwitchEnabled(true);
    keyboard.setActive(false);
    ASSERT_EQ(activeSpy.count(), 2);
    // The signal carries the new value as its first argument, so the order of the changes can be
    // checked too.
    EXPECT_TRUE(activeSpy.at(0).at(0).toBool());
    EXPECT_FALSE(activeSpy.at(1).at(0).toBool());
    ASSERT_EQ(switchSpy.count(), 1);
    EXPECT_TRUE(switchSpy.at(0).at(0).toBool());
    EXPECT_FALSE(keyboard.active());
    EXPECT_TRUE(keyboard.property("externalLanguageSwitchEnabled").toBool());
}

} // namespace
