#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QMetaType>
#include <QString>

#include "Core/EnumWrappers.h"
#include "Core/NodeId.h"
#include "Core/SignalPathTemplate.h"
#include "source/Builders/SdkValueTypes.h"
#include "source/Shared/GlobalSettings.h"

// The fixed translations between the device's vocabulary (setting numbers, control ids, model
// ids, text codes) and what the screens show. Every table is one object for the whole program,
// built during static initialisation in the order of this file (a table built from another
// comes after it) and never changed afterwards: readers on any thread need no lock.

namespace constant_tables {

[[noreturn]] void throwNoKeyForValue(const char* valueTypeName);

// The refusal of a lookup by a key that no entry has, as the device's own tables word it.
inline constexpr const char* kNoEntryForKey = "invalid unordered_map<K, T> key";

// A small read-only map that keeps its entries in the order they were listed; where a key is
// listed twice the first entry wins. Lookups scan: the tables hold a few dozen entries at most,
// and the listing order makes a reverse lookup of a value that several keys share (Unknown)
// give the same key every time.
template <typename Key, typename Value> class ConstantMap {
public:
    using Entry = std::pair<Key, Value>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    ConstantMap(std::initializer_list<Entry> entries) { add(entries); }
    // `fallback` is the value of every key that is not listed.
    ConstantMap(std::initializer_list<Entry> entries, Value fallback) {
        add(entries);
        fallback_.emplace(std::move(fallback));
    }
    explicit ConstantMap(const std::vector<Entry>& entries) { add(entries); }

    // The value of `key`, else the fallback; without a fallback an unlisted key is a programming
    // error: std::out_of_range.
    const Value& at(const Key& key) const {
        if (const Value* value = find(key)) {
            return *value;
        }
        if (fallback_) {
            return *fallback_;
        }
        throw std::out_of_range(kNoEntryForKey);
    }

    // Null when `key` is not listed, whatever the fallback.
    const Value* find(const Key& key) const {
        for (const auto& entry : entries_) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }

    bool contains(const Key& key) const { return find(key) != nullptr; }

    // The key of the first listed entry whose value is `value`. The fallback is no entry: a value
    // that no entry has throws std::invalid_argument "Cannot retrieve map key for a given value of
    // type <T>", where <T> is the value's meta-type name ("TapLed::Value").
    const Key& keyOf(const Value& value) const {
        static_assert(QMetaTypeId2<Value>::Defined, "reverse lookups name the value's meta-type in their error");
        for (const auto& entry : entries_) {
            if (entry.second == value) {
                return entry.first;
            }
        }
        throwNoKeyForValue(QMetaType::typeName(qMetaTypeId<Value>()));
    }

    std::size_t size() const { return entries_.size(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    template <typename Entries>
    void add(const Entries& entries) {
        entries_.reserve(entries.size());
        for (const auto& entry : entries) {
            if (find(entry.first) == nullptr) {
                entries_.push_back(entry);
            }
        }
    }

    std::vector<Entry> entries_;
    std::optional<Value> fallback_;
};

namespace gs = vlx::GlobalSettings;

// ---- Signal chain and outputs ----

// Templates whose chain has neither splitters nor mixers.
inline const std::set<SignalPathTemplate::Type> templatesWithoutSplitMix{
    SignalPathTemplate::Type::GtrSeries,
    SignalPathTemplate::Type::GtrMicSeries,
    SignalPathTemplate::Type::MicSeries,
};

// The rows of the outputs list.
inline const std::vector<int> inputPaths{0, 1, 2};

inline const ConstantMap<int, QString> inputPathNames{
    {0, QStringLiteral("Upper Path")},
    {1, QStringLiteral("Lower Path")},
    {2, QStringLiteral("USB 1/2")},
};

// Whether each input path is in use, indexed by input path. The lower path exists only where a
// template has a second instrument or microphone input.
using InputPathFlags = std::array<bool, 3>;
inline const ConstantMap<SignalPathTemplate::Type, InputPathFlags> inputPathsEnabledByTemplate{
    {SignalPathTemplate::Type::GtrSeries, {true, false, true}},
    {SignalPathTemplate::Type::GtrParallel1, {true, false, true}},
    {SignalPathTemplate::Type::GtrParallel2, {true, false, true}},
    {SignalPathTemplate::Type::GtrMicSeries, {true, true, true}},
    {SignalPathTemplate::Type::MicSeries, {true, false, true}},
    {SignalPathTemplate::Type::MicParallel1, {true, false, true}},
    {SignalPathTemplate::Type::GtrMicParallel, {true, true, true}},
    {SignalPathTemplate::Type::GtrMicMix, {true, false, true}},
    {SignalPathTemplate::Type::GtrMicMix2, {true, false, true}},
    {SignalPathTemplate::Type::GtrMicMix3, {true, false, true}},
    {SignalPathTemplate::Type::GtrSplit, {true, true, true}},
    {SignalPathTemplate::Type::MicSplit, {true, true, true}},
};

// The keys under which the output mixer page lists its channels.
inline const ConstantMap<vlx::MixerOutputID, QString> outputChannelNames{
    {vlx::MixerOutputID{0}, QStringLiteral("output_1")},
    {vlx::MixerOutputID{1}, QStringLiteral("output_2")},
    {vlx::MixerOutputID{2}, QStringLiteral("headphones")},
    {vlx::MixerOutputID{3}, QStringLiteral("usb1_2")},
    {vlx::MixerOutputID{4}, QStringLiteral("usb_3")},
    {vlx::MixerOutputID{5}, QStringLiteral("usb_4")},
};

// ---- Global EQ ----

// Band index to label; 0 to 9 are the device's ten bands (Hz), 10 the volume slider beside them.
inline const ConstantMap<int, QString> globalEqBandLabels{
    {0, QStringLiteral("31")},  {1, QStringLiteral("62")},  {2, QStringLiteral("125")}, {3, QStringLiteral("250")},
    {4, QStringLiteral("500")}, {5, QStringLiteral("1k")},  {6, QStringLiteral("2k")},  {7, QStringLiteral("4k")},
    {8, QStringLiteral("8k")},  {9, QStringLiteral("16k")}, {10, QStringLiteral("VOL")},
};

// The band levels (0 to 1, 0.5 flat) of each EQ curve the page offers, by the number of the page's
// preset type: 1 flat, 2 high cut, 3 low cut. The custom type (0) has no curve.
using GlobalEqBandLevels = std::array<float, 10>;
inline const ConstantMap<int, GlobalEqBandLevels> globalEqPresetLevels{
    {1, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
    {2, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.25f, 0.0f}},
    {3, {0.0f, 0.25f, 0.375f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
};

// ---- Settings pages: device setting value to the screens' value ----
// Forward lookups turn what the device reports into what the screens show; reverse lookups
// (keyOf) turn what the user picks back into the device's value.

inline const ConstantMap<gs::DefaultFootswitchColorActive, FootswitchColors::Rgb> footswitchColorByDeviceValue{
    {gs::DefaultFootswitchColorActive::Off, FootswitchColors::Off},
    {gs::DefaultFootswitchColorActive::Dim, FootswitchColors::Dim},
    {gs::DefaultFootswitchColorActive::Pink, FootswitchColors::PinkFull},
    {gs::DefaultFootswitchColorActive::Red, FootswitchColors::RedFull},
    {gs::DefaultFootswitchColorActive::Orange, FootswitchColors::OrangeFull},
    {gs::DefaultFootswitchColorActive::Yellow, FootswitchColors::YellowFull},
    {gs::DefaultFootswitchColorActive::Green, FootswitchColors::GreenFull},
    {gs::DefaultFootswitchColorActive::Cyan, FootswitchColors::CyanFull},
    {gs::DefaultFootswitchColorActive::Blue, FootswitchColors::BlueFull},
    {gs::DefaultFootswitchColorActive::Purple, FootswitchColors::PurpleFull},
};

// The screens offer only the first three layouts; note the device numbers the two mixed layouts
// the other way round.
inline const ConstantMap<gs::PresetFootswitchModeLayout, PresetModeLayout::Layout> presetModeLayoutByDeviceValue{
    {gs::PresetFootswitchModeLayout::_6Presets, PresetModeLayout::SixPresets},
    {gs::PresetFootswitchModeLayout::_3Presets3Effects, PresetModeLayout::ThreePresetsThreeEffects},
    {gs::PresetFootswitchModeLayout::_3Effects3Presets, PresetModeLayout::ThreeEffectsThreePresets},
    {gs::PresetFootswitchModeLayout::_4Presets4Effects, PresetModeLayout::Unknown},
    {gs::PresetFootswitchModeLayout::_4Effects4Presets, PresetModeLayout::Unknown},
    {gs::PresetFootswitchModeLayout::_5Presets5Effects, PresetModeLayout::Unknown},
    {gs::PresetFootswitchModeLayout::_5Effects5Presets, PresetModeLayout::Unknown},
    {gs::PresetFootswitchModeLayout::_8Presets, PresetModeLayout::Unknown},
    {gs::PresetFootswitchModeLayout::_10Presets, PresetModeLayout::Unknown},
};

inline const ConstantMap<gs::SongsFootswitchModeLayoutAuto, SongsModeLayout::Layout> songsModeLayoutByDeviceValue{
    {gs::SongsFootswitchModeLayoutAuto::_6PresetsOff, SongsModeLayout::SixPresetsOff},
    {gs::SongsFootswitchModeLayoutAuto::_6PresetsLowerLeft, SongsModeLayout::SixPresetsLowerLeft},
    {gs::SongsFootswitchModeLayoutAuto::_6PresetsUpperLeft, SongsModeLayout::SixPresetsUpperLeft},
    {gs::SongsFootswitchModeLayoutAuto::_3Effects3PresetsOff, SongsModeLayout::ThreeEffectsThreePresetsOff},
    {gs::SongsFootswitchModeLayoutAuto::_3Effects3PresetsLowerLeft, SongsModeLayout::ThreeEffectsThreePresetsLowerLeft},
    {gs::SongsFootswitchModeLayoutAuto::_3Presets3EffectsOff, SongsModeLayout::ThreePresetsThreeEffectsOff},
    {gs::SongsFootswitchModeLayoutAuto::_3Presets3EffectsUpperLeft, SongsModeLayout::ThreePresetsThreeEffectsUpperLeft},
};

inline const ConstantMap<gs::SongsLabelDisplay, SongsLabelDisplay::Display> songsLabelDisplayByDeviceValue{
    {gs::SongsLabelDisplay::LabelAndPreset, SongsLabelDisplay::LabelAndPreset},
    {gs::SongsLabelDisplay::LabelOnly, SongsLabelDisplay::LabelOnly},
};

inline const ConstantMap<gs::EffectsFootswitchModeLayout, EffectsModeLayout::Layout> effectsModeLayoutByDeviceValue{
    {gs::EffectsFootswitchModeLayout::_8Effects, EffectsModeLayout::EightEffects},
    {gs::EffectsFootswitchModeLayout::_6Effects, EffectsModeLayout::SixEffects},
};

// Device to screens only: the screens never send the mode.
inline const ConstantMap<gs::ModeLayout, ModeLayout::Layout> modeLayoutByDeviceValue{
    {gs::ModeLayout::Preset, ModeLayout::Preset},
    {gs::ModeLayout::Effect, ModeLayout::Effect},
};

inline const ConstantMap<gs::TapLed, TapLed::Value> tapLedByDeviceValue{
    {gs::TapLed::On, TapLed::On},
    {gs::TapLed::Off, TapLed::Off},
    {gs::TapLed::Momentary, TapLed::Momentary},
};

inline const ConstantMap<gs::TapTempoMode, TapTempoMode::Mode> tapTempoModeByDeviceValue{
    {gs::TapTempoMode::Global, TapTempoMode::Global},
    {gs::TapTempoMode::Preset, TapTempoMode::Preset},
};

inline const ConstantMap<gs::SceneChangeBehavior, SceneChangeBehavior::Behavior> sceneChangeBehaviorByDeviceValue{
    {gs::SceneChangeBehavior::Retain, SceneChangeBehavior::Retain},
    {gs::SceneChangeBehavior::Revert, SceneChangeBehavior::Revert},
};

inline const ConstantMap<gs::ExpressionGlobalVolume, ExpGlobalVolume::Volume> expGlobalVolumeByDeviceValue{
    {gs::ExpressionGlobalVolume::Off, ExpGlobalVolume::Volume::Off},
    {gs::ExpressionGlobalVolume::ExpressionOne, ExpGlobalVolume::Volume::ExpressionOne},
    {gs::ExpressionGlobalVolume::ExpressionTwo, ExpGlobalVolume::Volume::ExpressionTwo},
};

inline const ConstantMap<gs::MidiOptions, MidiOptions::Value> midiOptionsByDeviceValue{
    {gs::MidiOptions::Off, MidiOptions::Value::Off},
    {gs::MidiOptions::MIDI, MidiOptions::Value::Midi},
    {gs::MidiOptions::USB, MidiOptions::Value::Usb},
    {gs::MidiOptions::MIDI_USB, MidiOptions::Value::Midi_Usb},
};

inline const ConstantMap<gs::MidiOutThruMerge, MidiOut::Value> midiOutByDeviceValue{
    {gs::MidiOutThruMerge::Out, MidiOut::Value::Out},
    {gs::MidiOutThruMerge::Thru, MidiOut::Value::Thru},
    {gs::MidiOutThruMerge::Merge, MidiOut::Value::Merge},
};

inline const ConstantMap<gs::MidiReceiveClock, MidiReceiveClock::Value> midiReceiveClockByDeviceValue{
    {gs::MidiReceiveClock::Off, MidiReceiveClock::Value::Off},
    {gs::MidiReceiveClock::MIDI, MidiReceiveClock::Value::Midi},
    {gs::MidiReceiveClock::USB, MidiReceiveClock::Value::Usb},
};

inline const ConstantMap<gs::SampleRate, SampleRate::Value> sampleRateByDeviceValue{
    {gs::SampleRate::_44100Hz, SampleRate::Value::Rate44100Hz},
    {gs::SampleRate::_48000Hz, SampleRate::Value::Rate48000Hz},
    {gs::SampleRate::_88200Hz, SampleRate::Value::Rate88200Hz},
    {gs::SampleRate::_96000Hz, SampleRate::Value::Rate96000Hz},
    {gs::SampleRate::_176400Hz, SampleRate::Value::Rate176400Hz},
    {gs::SampleRate::_192000Hz, SampleRate::Value::Rate192000Hz},
};

inline const ConstantMap<gs::LooperPosition, LooperPosition::Position> looperPositionByDeviceValue{
    {gs::LooperPosition::InstrumentPre, LooperPosition::Position::InstrumentPre},
    {gs::LooperPosition::InstrumentPost, LooperPosition::Position::InstrumentPost},
    {gs::LooperPosition::MicLinePre, LooperPosition::Position::MicLinePre},
    {gs::LooperPosition::MicLinePost, LooperPosition::Position::MicLinePost},
};

// The auto-on number of an expression-pedal parameter assignment. Assignments are stored on the
// device and may carry any number.
inline const ConstantMap<int, ExpAutoOn::Type> expAutoOnByDeviceValue(
    {
        {0, ExpAutoOn::Type::Off},
        {1, ExpAutoOn::Type::Heel},
        {2, ExpAutoOn::Type::Toe},
    },
    ExpAutoOn::Type::Unknown);

// ---- Presets and expression-pedal assignments: device texts ----

// A preset's input impedance text, exactly as the device writes it.
inline const ConstantMap<std::string, InputImpedance::Value> inputImpedanceByName(
    {
        {"auto", InputImpedance::Auto},
        {"22k", InputImpedance::Fixed22k},
        {"22k+330p", InputImpedance::Fixed22kPlusCap},
        {"330k", InputImpedance::Fixed330k},
        {"330k+330p", InputImpedance::Fixed330kPlusCap},
        {"1M", InputImpedance::Fixed1m},
        {"1M+330p", InputImpedance::Fixed1mPlusCap},
    },
    InputImpedance::Unknown);

// An expression-pedal assignment's taper text; "r" marks the reversed (faster) curves.
inline const ConstantMap<std::string, Taper::Type> taperByName(
    {
        {"t10", Taper::Type::Slower},
        {"t30", Taper::Type::Slow},
        {"t50", Taper::Type::Normal},
        {"t30r", Taper::Type::Fast},
        {"t10r", Taper::Type::Faster},
    },
    Taper::Type::Unknown);

// ---- Node library ----

// One category of the node library with the name it is shown under.
struct CategoryEntry {
    QString displayName;
    CategoryId id = CategoryId::Unknown;
};

// The entries of `ids` in that order, each with its category's display name.
std::vector<CategoryEntry> categoryEntries(std::initializer_list<CategoryId> ids);

// Every category the library shows, in the library's order. The split and mix blocks (16, 17)
// are no library category.
inline const std::vector<CategoryEntry> libraryCategories = categoryEntries({
    CategoryId::Combos,
    CategoryId::HalfStacks,
    CategoryId::BassAmps,
    CategoryId::Heads,
    CategoryId::Cabinets,
    CategoryId::ImpulseResponse,
    CategoryId::Stompbox,
    CategoryId::Modulation,
    CategoryId::Delay,
    CategoryId::Reverb,
    CategoryId::DynamicRange,
    CategoryId::Eq,
    CategoryId::Filter,
    CategoryId::Pitch,
    CategoryId::Synth,
    CategoryId::FxLoops,
});

// Models of no known category; not listed among the library's categories.
inline const CategoryEntry unknownCategory = categoryEntries({CategoryId::Unknown}).front();

inline const std::vector<CategoryEntry> ampCategories =
    categoryEntries({CategoryId::Combos, CategoryId::HalfStacks, CategoryId::BassAmps});

inline const std::vector<CategoryEntry> effectCategories = categoryEntries({
    CategoryId::Stompbox,
    CategoryId::Modulation,
    CategoryId::Delay,
    CategoryId::Reverb,
    CategoryId::DynamicRange,
    CategoryId::Eq,
    CategoryId::Filter,
    CategoryId::Pitch,
    CategoryId::Synth,
});

// `entries` keyed by one of their fields, in their order.
template <typename Key, typename Value>
ConstantMap<Key, Value> indexBy(const std::vector<Value>& entries, Key Value::*keyField) {
    std::vector<std::pair<Key, Value>> keyed;
    keyed.reserve(entries.size());
    for (const auto& entry : entries) {
        keyed.emplace_back(entry.*keyField, entry);
    }
    return ConstantMap<Key, Value>(keyed);
}

inline const ConstantMap<CategoryId, CategoryEntry> categoriesById = indexBy(libraryCategories, &CategoryEntry::id);
inline const ConstantMap<QString, CategoryEntry> categoriesByName =
    indexBy(libraryCategories, &CategoryEntry::displayName);

// ---- Parametric EQ blocks ----

// The control ids a band takes each of its properties from, most preferred first.
inline const std::vector<std::string> bypassControlIds{"bypass"};
inline const std::vector<std::string> filterTypeControlIds{"type"};
inline const std::vector<std::string> orderControlIds{"order"};
inline const std::vector<std::string> qControlIds{"q"};
inline const std::vector<std::string> frequencyControlIds{"frequency", "fc"};
inline const std::vector<std::string> gainControlIds{"gaindb", "gain", "cutdb"};

// How the band list splits an EQ or filter block into bands.
enum class ParametricEqKind {
    HighPass = 1,    // one high-pass band over all controls
    LowPass = 2,     // one low-pass band over all controls
    HighLowPass = 3, // a high-pass band over the "hpf" controls, a low-pass band over the "lpf" ones
    Notch = 4,       // one notch band over all controls
    FiveBand = 5,    // five bands, band n over the controls "filter<n>..."
};

inline const ConstantMap<std::string, ParametricEqKind> parametricEqKindByModel{
    {"ACD_HighPass", ParametricEqKind::HighPass},
    {"ACD_LowPass", ParametricEqKind::LowPass},
    {"ACD_HighLowPass", ParametricEqKind::HighLowPass},
    {"ACD_NotchFilter", ParametricEqKind::Notch},
    {"ACD_FiveBandParamEQ", ParametricEqKind::FiveBand},
};

// ---- Parameter pages ----

// A block's bypass control; shown as the block's bypass switch, never as a knob.
inline const std::string bypassControlId = "bypass";
// An amp's output level and noise-gate preset. With the bypass they are the amp's base controls,
// which the parameters page shows apart from the model's own parameters.
inline const std::string ampOutputLevelControlId = "outputLevel";
inline const std::string ampGatePresetControlId = "gatePreset";
inline const std::set<std::string> ampBaseControlIds{bypassControlId, ampOutputLevelControlId, ampGatePresetControlId};

// The controls published as the parameters page's output-level and EQ-level knobs. Not the same
// id as the amp base control above: the letter case differs.
inline const std::string outputLevelControlId = "outputlevel";
inline const std::string parametricEqLevelControlId = "leveldb";

// The cabinet-simulation selector of a cabinet block.
inline const std::string cabSimControlId = "cabsimid";

// The band filter-type selectors of the five-band EQ.
inline const std::set<std::string> bandFilterTypeControlIds{
    "filter1type", "filter2type", "filter3type", "filter4type", "filter5type",
};

// Controls that the parameters page lists apart from the knob pages, by model id.
inline const ConstantMap<std::string, std::set<std::string>> separateControlsByModel{
    {"ACD_GK800RB", {"locut", "midcontour", "hiboost"}},
    {"ACD_GK800RBCabIR", {"locut", "midcontour", "hiboost"}},
    {"ACD_BVDrovinV3", {"bright", "contour", "vintage", "overdrive"}},
    {"ACD_BVDrovinV3CabIR", {"bright", "contour", "vintage", "overdrive"}},
    {"ACD_GuitarSynth", {"preset"}},
    {"ACD_GuitarSynthLite", {"preset"}},
    {"ACD_WaveMorphSynth", {"preset"}},
    {"ACD_StepFilterDelay", {"pattern", "bypassType"}},
    {"ACD_UA1176", {"ratio", "metermode", "gainreductionactive"}},
};

// The speaker-impedance choices besides the built-in cabinets: a user impedance curve, and none.
inline const std::string sicUserChoice = "User";
inline const std::string sicNoneChoice = "None";

// ---- User impulse responses ----

// The control behind each property of the IR parameters page.
struct IrParameterControlIds {
    std::string cabinetResonance;
    std::string highCutFilter;
    std::string highFreq;
    std::string highFreqQ;
    std::string highFreqResonance;
    std::string lowCutFilter;
    std::string lowFreq;
    std::string lowFreqQ;
    std::string lowFreqResonance;
};
inline const IrParameterControlIds irParameterControlIds{
    "cabinetresonance", "lpf", "highfreq", "highfreqq", "highfreqresonance",
    "hpf",              "lowfreq", "lowfreqq", "lowfreqresonance",
};

// The selected file of a user-IR block; its value is the name the block is shown under.
inline const std::string userIrFileControlId = "file";

// The file types the user-IR import takes.
inline const std::vector<QString> userIrFileExtensions{QStringLiteral(".wav"), QStringLiteral(".aif")};

// Whether the import takes the file: its URL text ends with one of the extensions, in any letter
// case.
bool hasUserIrFileExtension(const QString& urlText);

// ---- Assignment operations ----

// The device files on-off assignments of the two FX-loop blocks under a group of their own; the
// application keeps the loops at the head of G1.
inline const std::string fxLoopDeviceGroupName = "FxLoop";
inline const std::string fxLoopAppGroupName = "G1";

// ---- Front panel ----

// Control index (0 to 9 the footswitches, 10 the left knob, 11 the right knob) to the number under
// which the front-panel connector addresses the control's screen. Every control has one.
inline const ConstantMap<int, int> screenByControl{
    {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {10, 10}, {11, 11}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9},
};

// Control index to the number of its LED ring. The knobs have none: look them up with find().
inline const ConstantMap<int, int> ledRingByControl{
    {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9},
};

} // namespace constant_tables
