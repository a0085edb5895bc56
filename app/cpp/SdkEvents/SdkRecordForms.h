#pragma once

// Readable forms of the SDK's records, lists, maps and variants, as the SDK event log writes
// them. The enumeration fields inside them use the bare texts of SdkEnumForms.h.
//
// Two kinds of printer, and the kind decides the number formats:
// - operator<< writes onto the caller's stream and inherits its settings: inside an event line
//   bools are "true"/"false" and floats have two fixed decimals;
// - toString builds its text in a fresh stream with the default settings: bools are 1/0 and
//   floats have six significant digits in general notation.
//
// A list in the sequence form ("std::vector {size=N, elements=[...]}") shows at most its first,
// second and last element, so a line stays short whatever the list's length; the favourite and
// preset slot lists, the Wi-Fi networks, a song's six presets, the assignments and the maps
// print every element.
//
// Stateless apart from the footswitch-address name table, built once under the thread-safe
// initialisation of a function-local static: any thread may call these.

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "bv-stomp-shared-cpp/source/ExpPedalAssignments/ExpPedalAssignments.h"
#include "bv-stomp-shared-cpp/source/FootswitchAssignments/FootswitchAssignments.h"
#include "bv-stomp-shared-cpp/source/OnLoadMidiMsgAssignments/OnLoadMidiMsgAssignments.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"
#include "source/Builders/SdkValueTypes.h"
#include "source/Shared/CurrentPresetStructs.h"
#include "source/Shared/PresetLists.h"

namespace vlx {

// --- Stream operators ---

// "vlx::LooperData {volume=..., highPassFc=..., lowPassFc=..., position=..., state=...}".
std::ostream& operator<<(std::ostream& out, const LooperData& data);
// A line feed and a tab, then "channel: c; pc value: p; cc number: n; cc value: v", nothing after.
std::ostream& operator<<(std::ostream& out, const OnLoadMidiMessageFunction& message);
// The display name alone.
std::ostream& operator<<(std::ostream& out, const PresetDisplayData& preset);
// "Categories: N", then one tab-indented line per category with its effects' sequence form.
std::ostream& operator<<(std::ostream& out, const ProductProfile& profile);
// The template and group counts, then one line per non-empty group ("G1", "M2", ...).
std::ostream& operator<<(std::ostream& out, const SignalChain& chain);
// The six entries, one per tab-indented line.
std::ostream& operator<<(std::ostream& out, const SongPresetList& list);
// "vlx::ExpressionPedalFunction {<func>}".
std::ostream& operator<<(std::ostream& out, const ExpressionPedalFunction& function);
// Its func alone.
std::ostream& operator<<(std::ostream& out, const FootswitchFunction& function);
// The alternative's class name and its content: "KnobDisplayData { Drive }".
std::ostream& operator<<(std::ostream& out, const DisplayDataVariant& displayData);
// Every network on a tab-indented line of its own.
std::ostream& operator<<(std::ostream& out, const WifiNetworkList& networks);
// One line per pedal list (toe switch, exp1, exp2, MIDI exp1, MIDI exp2).
std::ostream& operator<<(std::ostream& out, const ExpPedalAssignments& assignments);
// One line per footswitch address 0 to 19 with every function's func.
std::ostream& operator<<(std::ostream& out, const FootswitchAssignments& assignments);
// "Footswitch 0" to "Footswitch 9", "Footswitch 0 (A)" to "Footswitch 9 (A)"; "Unknown" beyond.
std::ostream& operator<<(std::ostream& out, FootswitchAddress address);

// --- Texts of their own ---

// Sequence forms.
std::string toString(const std::vector<unsigned int>& slots);
std::string toString(const std::vector<PresetDisplayData>& presets);
std::string toString(const std::vector<std::string>& texts);
std::string toString(const std::vector<BlockPresetData>& blockPresets);
std::string toString(const std::vector<NodeData>& group);
std::string toString(const std::vector<ExpressionPedalFunction>& functions);
std::string toString(const SetlistList& list);
std::string toString(const SetlistChangedList& list);
std::string toString(const SetlistSongList& list);
std::string toString(const SetlistSongChangedList& list);
std::string toString(const SetlistSongRemovedList& list);
std::string toString(const SongList& list);
std::string toString(const SongChangedList& list);
std::string toString(const SongPresetChangedList& list);

// List entries.
std::string toString(const BlockPresetData& blockPreset);
// "(*<nodeId>, '<velmarId>')".
std::string toString(const NodeData& node);
std::string toString(const SetlistListEntry& entry);
std::string toString(const SetlistChangedListEntry& entry);
std::string toString(const SetlistSongListEntry& entry);
std::string toString(const SetlistSongChangedListEntry& entry);
std::string toString(const SetlistSongRemovedListEntry& entry);
std::string toString(const SongListEntry& entry);
// The song's name and notes are quoted (backslash before every quote and backslash).
std::string toString(const SongChangedListEntry& entry);
std::string toString(const SongPresetListEntry& entry);
std::string toString(const SongPresetChangedListEntry& entry);

// The content of a display-data alternative: its display text, and after ", " the second value
// for every alternative but the knob and the slider.
std::string toString(const KnobDisplayData& data);
std::string toString(const MultiDisplayData& data);
std::string toString(const MultiPositionKnobDisplayData& data);
std::string toString(const TwoPositionSwitchDisplayData& data);
std::string toString(const ThreePositionSwitchDisplayData& data);
std::string toString(const SliderDisplayData& data);
std::string toString(const CabDisplayData& data);
std::string toString(const MeterDisplayData& data);

// Map forms: "std::map {size=N, elements={key: value, ...}}" in ascending key order.
std::string toString(const std::map<StereoOutputChannelSource, bool>& sources);
std::string toString(const std::map<BVSGlobalEQBands, float>& bandLevels);

// Every slot on a tab-indented line of its own, between "[" LF and "]".
std::string toString(const std::vector<FavoriteSlot>& slots);
std::string toString(const std::vector<PresetSlot>& slots);

} // namespace vlx
