/*
 * Builds the log text of SDK records in layers. The stream operators write a record's outer form
 * onto the caller's stream and mostly hand lists, entries and enumeration fields to toString
 * overloads. Those overloads run through a few templates that fix the punctuation of sequences,
 * maps and slot lists and call back for each element's own text. Because toString returns finished
 * strings, the caller's number and bool settings reach just the values an operator streams itself.
 * The name tables are indexed by enumeration value or variant position, so they must keep the
 * order of the types they describe.
 */
#include "SdkEvents/SdkRecordForms.h"

#include <cstdint>
#include <cstdio>
#include <iomanip>
#include <iterator>
#include <ostream>
#include <sstream>
#include <unordered_map>
#include <variant>

#include "SdkEvents/SdkEnumForms.h"

namespace vlx {
namespace {

// "std::vector {size=N, elements=[e1, e2, ..., eN]}": the first, the second and the last element
// only, so the text has a bound whatever the list's length.
template <typename List, typename ElementForm> std::string sequenceForm(const List& list, ElementForm elementForm) {
    // A fresh stream keeps the caller's flags out of the text. The list type needs size() and
    // operator[], and elementForm must return something a stream can write.
    std::ostringstream out;
    const std::size_t count = list.size();
    out << "std::vector {size=" << count << ", elements=[";
    if (count > 0) {
        out << elementForm(list[0]);
    }
    if (count > 1) {
        out << ", " << elementForm(list[1]);
    }
    // With three elements the third is also the last and directly follows the second, so no dots
    // are written. Two elements give "[a, b]", three give "[a, b, c]" and five give "[a, b, ...,
    // e]". An empty list gives "size=0, elements=[]".
    if (count == 3) {
        out << ", " << elementForm(list[2]);
    } else if (count > 3) {
        out << ", ..., " << elementForm(list[count - 1]);
    }
    out << "]}";
    return out.str();
}

// The entry's type selects the toString overload at compile time, so this serves lists whose
// entries have an overload of their own. Other lists call sequenceForm with a lambda.
template <typename List> std::string sequenceOfEntries(const List& list) {
    return sequenceForm(list, [](const auto& entry) { return toString(entry); });
}

// "std::map {size=N, elements={key: value, ...}}": every entry ends with ", ", the last too.
template <typename Map, typename EntryForm> std::string mapForm(const Map& map, EntryForm entryForm) {
    std::ostringstream out;
    out << "std::map {size=" << map.size() << ", elements={";
    // The separator is written without looking ahead: two entries end as "a: 1, b: 2, }}", while
    // an empty map gives "std::map {size=0, elements={}}".
    for (const auto& [key, value] : map) {
        out << entryForm(key, value) << ", ";
    }
    out << "}}";
    return out.str();
}

// The line writer is a plain function pointer, so a lambda passed here must not capture anything.
// Callers have to name Entry explicitly, because the compiler can't deduce it from a lambda. An
// empty list gives "[", a line feed and "]".
template <typename Entry>
std::string slotLines(const std::vector<Entry>& slots, void (*line)(std::ostream&, const Entry&)) {
    std::ostringstream out;
    out << "[\n";
    for (const auto& slot : slots) {
        out << '\t';
        line(out, slot);
        out << '\n';
    }
    out << ']';
    return out.str();
}

// Reads the func member of whichever alternative the variant holds. Every alternative must have a
// std::string member of that name, otherwise this doesn't compile or would return a reference to a
// temporary. The reference points into the variant, so it must not outlive it.
template <typename Function> const std::string& funcOf(const Function& function) {
    return std::visit([](const auto& alternative) -> const std::string& { return alternative.func; }, function);
}

const char* looperStateName(LooperState state) {
    static const char* const names[] = {"S_INIT", "S_RECORD",   "S_PLAY",      "S_DUB",
                                        "S_STOP", "S_ONE_SHOT", "S_NUM_STATES"};
    // The cast to unsigned turns a negative value into a very large one, so a single comparison
    // rejects both ends of the range. Value 3 gives "S_DUB" and value 7 gives "Unknown".
    const auto index = static_cast<std::uint32_t>(state);
    return index < std::size(names) ? names[index] : "Unknown";
}

// Takes the variant's index(), not an enumeration value. Adding or moving an alternative of
// DisplayDataVariant needs the same change here, or the printed name no longer matches the
// content.
const char* displayDataName(std::size_t index) {
    static const char* const names[] = {"KnobDisplayData",
                                        "MultiDisplayData",
                                        "MultiPositionKnobDisplayData",
                                        "TwoPositionSwitchDisplayData",
                                        "ThreePositionSwitchDisplayData",
                                        "SliderDisplayData",
                                        "CabDisplayData",
                                        "MeterDisplayData"};
    return index < std::size(names) ? names[index] : "Unknown";
}

const char* channelSourceName(StereoOutputChannelSource source) {
    static const char* const names[] = {"Instrument", "Mic", "Aux", "BT"};
    const auto index = static_cast<std::uint32_t>(source);
    return index < std::size(names) ? names[index] : "Unknown";
}

// The second value is written with default stream settings, whatever the event line uses. A text
// "Room" with the number 2 gives "Room, 2".
template <typename Data, typename Second> std::string displayTextAnd(const Data& data, const Second& second) {
    std::ostringstream out;
    out << data.displayValue.name32 << ", " << second;
    return out.str();
}

} // namespace

// --- Stream operators ---

std::ostream& operator<<(std::ostream& out, const LooperData& data) {
    // The three numbers take the caller's precision. The position goes through toString for its
    // bare text, since an enumeration's operator<< may wrap it in the qualified name.
    return out << "vlx::LooperData {volume=" << data.volume << ", highPassFc=" << data.highPassFc
               << ", lowPassFc=" << data.lowPassFc << ", position=" << toString(data.position)
               << ", state=" << looperStateName(data.state) << '}';
}

std::ostream& operator<<(std::ostream& out, const OnLoadMidiMessageFunction& message) {
    // The line feed comes first, so messages written one after another each start their own line
    // and the last leaves no empty line behind.
    return out << "\n\tchannel: " << message.channel << "; pc value: " << message.pcValue
               << "; cc number: " << message.ccNumber << "; cc value: " << message.ccValue;
}

std::ostream& operator<<(std::ostream& out, const PresetDisplayData& preset) {
    return out << preset.displayName;
}

std::ostream& operator<<(std::ostream& out, const ProductProfile& profile) {
    out << "Categories: " << profile.effectCategories.size() << '\n';
    for (const auto& category : profile.effectCategories) {
        out << "\tcategory: '" << category.categoryName << "', effects: " << toString(category.dspUnits) << '\n';
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, const SignalChain& chain) {
    out << "vlx::SignalChain {type='" << toString(chain.templateType) << "', guitarGroups=" << chain.guitarGroups.size()
        << ", micGroups=" << chain.micGroups.size();
    // An empty group prints nothing but keeps its number, so the numbers may have gaps.
    const auto groupLines = [&out](const std::vector<std::vector<NodeData>>& groups, char letter) {
        // Addition binds tighter than <<, so the printed number is index + 1. If the first and
        // third guitar groups have nodes and the second is empty, the lines are G1 and G3. The
        // counts in the heading include the empty groups.
        for (std::size_t index = 0; index < groups.size(); ++index) {
            if (!groups[index].empty()) {
                out << "\n\t" << letter << index + 1 << ": " << toString(groups[index]);
            }
        }
    };
    groupLines(chain.guitarGroups, 'G');
    groupLines(chain.micGroups, 'M');
    return out << "\n}";
}

std::ostream& operator<<(std::ostream& out, const SongPresetList& list) {
    out << "vlx::SongPresetList {\n";
    // Entries are built by toString, so their bools print as 1 or 0 even when the caller's stream
    // writes "true" and "false".
    for (const auto& entry : list) {
        out << '\t' << toString(entry) << '\n';
    }
    return out << '}';
}

std::ostream& operator<<(std::ostream& out, const ExpressionPedalFunction& function) {
    return out << "vlx::ExpressionPedalFunction {" << funcOf(function) << '}';
}

std::ostream& operator<<(std::ostream& out, const FootswitchFunction& function) {
    return out << funcOf(function);
}

std::ostream& operator<<(std::ostream& out, const DisplayDataVariant& displayData) {
    out << displayDataName(displayData.index()) << " { ";
    // The visit picks the toString overload of the alternative held, so a new alternative needs an
    // overload before this compiles.
    std::visit([&out](const auto& alternative) { out << toString(alternative); }, displayData);
    return out << " }";
}

std::ostream& operator<<(std::ostream& out, const WifiNetworkList& networks) {
    out << "vlx::WifiNetworkList {[";
    for (const auto& network : networks) {
        // The cast makes the signal value print as a number even if its type is character-sized,
        // which a stream would write as a character.
        out << "\n\tvlx::WifiNetworkInfo {SSID: " << network.ssid << ", " << toString(network.security) << ", "
            << (network.isSaved ? "saved" : "not saved") << ", "
            << (network.isConnected ? "connected" : "not connected")
            << ", RSSI: " << static_cast<std::uint32_t>(network.rss) << "%}";
    }
    // The closing bracket gets its own line when networks were printed; an empty list stays on one
    // line as "vlx::WifiNetworkList {[]}".
    if (!networks.empty()) {
        out << '\n';
    }
    return out << "]}";
}

std::ostream& operator<<(std::ostream& out, const ExpPedalAssignments& assignments) {
    struct PedalLine {
        const char* label;
        ExpPedalType type;
    };
    // This table fixes both the order of the lines and which pedal types appear: a type without a
    // row here is not printed.
    static const PedalLine lines[] = {
        {"    ToeSwitch: ", ExpPedalType::ToeSwitch}, {"    Exp1: ", ExpPedalType::Exp1},
        {"    Exp2: ", ExpPedalType::Exp2},           {"    MidiExp1: ", ExpPedalType::ExpMidi1},
        {"    MidiExp2: ", ExpPedalType::ExpMidi2},
    };
    out << "vlx::ExpPedalAssignments {\n";
    for (const auto& line : lines) {
        std::vector<ExpressionPedalFunction> functions;
        const std::size_t count = assignments.getFunctionCount(line.type);
        for (std::size_t index = 0; index < count; ++index) {
            // An index that yields no function is skipped, so the printed size counts the
            // functions found and can be lower than getFunctionCount reports.
            if (auto function = assignments.getFunction(line.type, static_cast<unsigned int>(index))) {
                functions.push_back(std::move(*function));
            }
        }
        out << line.label << toString(functions) << '\n';
    }
    return out << '}';
}

std::ostream& operator<<(std::ostream& out, const FootswitchAssignments& assignments) {
    out << "vlx::FootswitchAssignments {\n";
    const auto& lists = assignments.getAssignments();
    // The position in the outer list is the footswitch address, so list 12 is headed "Footswitch 2
    // (A)". An address without functions still gets its line, ending in "[ ],".
    for (std::size_t address = 0; address < lists.size(); ++address) {
        out << "    " << FootswitchAddress(static_cast<std::int32_t>(address)) << ": [ ";
        for (const auto& function : lists[address]) {
            out << funcOf(function) << ", ";
        }
        out << "],\n";
    }
    return out << '}';
}

std::ostream& operator<<(std::ostream& out, FootswitchAddress address) {
    // Keys 0 to 9 are the plain footswitches and 10 to 19 the same ones with "(A)": 7 gives
    // "Footswitch 7" and 17 gives "Footswitch 7 (A)". The table is const once built, and find adds
    // nothing for an unknown address.
    static const std::unordered_map<std::int32_t, std::string> names = [] {
        std::unordered_map<std::int32_t, std::string> table;
        for (std::int32_t footswitch = 0; footswitch < 10; ++footswitch) {
            table[footswitch] = "Footswitch " + std::to_string(footswitch);
            table[10 + footswitch] = "Footswitch " + std::to_string(footswitch) + " (A)";
        }
        return table;
    }();
    const auto found = names.find(static_cast<std::int32_t>(address));
    return out << (found != names.end() ? found->second : std::string("Unknown"));
}

// --- Sequence forms ---

std::string toString(const std::vector<unsigned int>& slots) {
    // Slots 4, 8, 15 and 16 give "std::vector {size=4, elements=[4, 8, ..., 16]}".
    return sequenceForm(slots, [](unsigned int slot) { return std::to_string(slot); });
}

std::string toString(const std::vector<PresetDisplayData>& presets) {
    return sequenceForm(presets, [](const PresetDisplayData& preset) { return preset.displayName; });
}

std::string toString(const std::vector<std::string>& texts) {
    return sequenceForm(texts, [](const std::string& text) { return text; });
}

std::string toString(const std::vector<BlockPresetData>& blockPresets) {
    return sequenceOfEntries(blockPresets);
}

std::string toString(const std::vector<NodeData>& group) {
    return sequenceOfEntries(group);
}

std::string toString(const std::vector<ExpressionPedalFunction>& functions) {
    // The lambda's deduced return type is std::string, so the reference from funcOf is copied
    // before it is used.
    return sequenceForm(functions, [](const ExpressionPedalFunction& function) { return funcOf(function); });
}

std::string toString(const SetlistList& list) {
    // This overload and the list overloads after it differ just in the entry type, which decides
    // how much of an element prints: a bare name, a bare number or a full record.
    return sequenceOfEntries(list);
}
std::string toString(const SetlistChangedList& list) {
    return sequenceOfEntries(list);
}
std::string toString(const SetlistSongList& list) {
    return sequenceOfEntries(list);
}
std::string toString(const SetlistSongChangedList& list) {
    return sequenceOfEntries(list);
}
std::string toString(const SetlistSongRemovedList& list) {
    return sequenceOfEntries(list);
}
std::string toString(const SongList& list) {
    return sequenceOfEntries(list);
}
std::string toString(const SongChangedList& list) {
    return sequenceOfEntries(list);
}
std::string toString(const SongPresetChangedList& list) {
    return sequenceOfEntries(list);
}

// --- List entries ---

std::string toString(const BlockPresetData& blockPreset) {
    std::ostringstream out;
    out << "BlockPreset {name=" << blockPreset.name << ", dualCabEnabled=" << blockPreset.dualCabEnabled
        << ", favorite=" << blockPreset.favorite << '}';
    return out.str();
}

std::string toString(const NodeData& node) {
    return "(*" + node.nodeId + ", '" + node.velmarId + "')";
}

std::string toString(const SetlistListEntry& entry) {
    return entry.setlistName;
}

// The changed setlist's number only; its name does not print.
std::string toString(const SetlistChangedListEntry& entry) {
    return std::to_string(entry.setlistSlot);
}

std::string toString(const SetlistSongListEntry& entry) {
    // Prints the song's slot number alone, whereas the changed entry below also names the setlist
    // and the place within it.
    return std::to_string(entry.songSlot);
}

std::string toString(const SetlistSongChangedListEntry& entry) {
    std::ostringstream out;
    out << "SetlistSongChangedListEntry {setlistSlot=" << entry.setlistSlot
        << ", setlistSongSlot=" << entry.setlistSongSlot << ", songSlot=" << entry.songSlot << '}';
    return out.str();
}

std::string toString(const SetlistSongRemovedListEntry& entry) {
    std::ostringstream out;
    out << "SetlistSongRemovedListEntry {setlistSlot=" << entry.setlistSlot
        << ", setlistSongSlot=" << entry.setlistSongSlot << '}';
    return out.str();
}

std::string toString(const SongListEntry& entry) {
    return entry.songName;
}

std::string toString(const SongChangedListEntry& entry) {
    std::ostringstream out;
    // Quoting keeps a comma or an equals sign inside the name or notes from looking like the next
    // field. std::quoted leaves line feeds as they are, so notes with several lines still spread
    // over several lines.
    out << "SongChangedListEntry {songSlot=" << entry.songSlot << ", songName=" << std::quoted(entry.songName)
        << ", songNotes=" << std::quoted(entry.songNotes) << ", songBpm=" << entry.songBpm
        << ", songBpmActive=" << entry.songBpmActive << '}';
    return out.str();
}

std::string toString(const SongPresetListEntry& entry) {
    std::ostringstream out;
    // No field is dropped for an empty entry; the empty flag at the front tells the reader how to
    // take the rest.
    out << "SongPresetListEntry {empty=" << entry.empty << ", userPresetSlot=" << entry.userPresetSlot
        << ", presetSceneSlot=" << toString(entry.presetSceneSlot) << ", footswitchLabel=" << entry.footswitchLabel
        << ", footswitchColor=" << toString(entry.footswitchColor) << '}';
    return out.str();
}

std::string toString(const SongPresetChangedListEntry& entry) {
    std::ostringstream out;
    out << "SongPresetChangedListEntry {empty=" << entry.empty << ", songSlot=" << entry.songSlot
        << ", songPresetSlot=" << entry.songPresetSlot << ", userPresetSlot=" << entry.userPresetSlot
        << ", presetSceneSlot=" << toString(entry.presetSceneSlot) << ", footswitchLabel=" << entry.footswitchLabel
        << ", footswitchColor=" << toString(entry.footswitchColor) << '}';
    return out.str();
}

// --- Display data ---

std::string toString(const KnobDisplayData& data) {
    return data.displayValue.name32;
}
std::string toString(const MultiDisplayData& data) {
    return displayTextAnd(data, data.index);
}
std::string toString(const MultiPositionKnobDisplayData& data) {
    return displayTextAnd(data, data.index);
}
std::string toString(const TwoPositionSwitchDisplayData& data) {
    return displayTextAnd(data, data.position);
}
std::string toString(const ThreePositionSwitchDisplayData& data) {
    return displayTextAnd(data, data.position);
}
std::string toString(const SliderDisplayData& data) {
    return data.displayValue.name32;
}
std::string toString(const CabDisplayData& data) {
    return displayTextAnd(data, data.cabId);
}
std::string toString(const MeterDisplayData& data) {
    return displayTextAnd(data, data.position);
}

// --- Maps ---

std::string toString(const std::map<StereoOutputChannelSource, bool>& sources) {
    return mapForm(sources, [](StereoOutputChannelSource source, bool active) {
        // The explicit std::string is needed because two character pointers can't be joined with
        // +. An active instrument and an inactive mic give "Instrument: 1, Mic: 0, ".
        return std::string(channelSourceName(source)) + ": " + std::to_string(static_cast<int>(active));
    });
}

std::string toString(const std::map<BVSGlobalEQBands, float>& bandLevels) {
    return mapForm(bandLevels, [](BVSGlobalEQBands band, float level) {
        // "%f" writes six decimals, not six significant digits, so -3.5 becomes "-3.500000". The
        // longest finite float needs a sign, 39 digits, a point and six decimals, 47 characters
        // plus the terminator, which fits in 64.
        char number[64];
        std::snprintf(number, sizeof number, "%f", static_cast<double>(level));
        return toString(band) + ": " + number;
    });
}

// --- Slot lists ---

std::string toString(const std::vector<FavoriteSlot>& slots) {
    return slotLines<FavoriteSlot>(slots, [](std::ostream& out, const FavoriteSlot& slot) {
        out << "vlx::FavoriteSlot {favoriteSlot=" << slot.favoriteSlot << ", userSlot=" << slot.userSlot
            << ", displayName='" << slot.displayName << "'}";
    });
}

std::string toString(const std::vector<PresetSlot>& slots) {
    return slotLines<PresetSlot>(slots, [](std::ostream& out, const PresetSlot& slot) {
        // The list type is its bare text in single quotes. The display name is quoted the same way
        // but not escaped, so an apostrophe in it appears unchanged.
        out << "vlx::PresetSlot {listType='" << toString(slot.listType) << "', slot=" << slot.slot << ", displayName='"
            << slot.displayName << "'}";
    });
}

} // namespace vlx
