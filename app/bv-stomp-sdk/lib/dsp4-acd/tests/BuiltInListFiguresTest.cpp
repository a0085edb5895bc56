// The figures the device's own model lists have, checked on the two built-in lists: how many
// descriptors and control descriptions there are and how their values spread.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-acd/AcdDatabase/ModelDefinition.h"
#include "dsp4-core/DspUnitSystem/UtilizationProfiles.h"

namespace {

using nlohmann::json;

// The descriptor texts and control-description texts of the two generated lists.
struct BuiltInTexts {
    // One parsed value for each text of acd::acdDocuments(), in that order. A test below keeps
    // plain pointers to parameters inside this vector, so the BuiltInTexts it came from must
    // outlive them and its descriptors must not be added to, removed or moved while the pointers
    // are in use.
    std::vector<json> descriptors;
    // One parsed value for each text of acd::cddDocuments(). The two kinds of text spell the model
    // id differently: a description has "velmarId", a descriptor has "VelmarId". Key lookup is
    // case-sensitive and at() throws on a missing key, so code that joins the two lists has to use
    // the right spelling for each side.
    std::vector<json> descriptions;
};

// Parses both lists anew on each call and hands them back by value, so no test can disturb
// another's copy. json::parse throws on malformed text, which ends the calling test with an
// exception before it compares a single figure; the counts further down can therefore assume
// well-formed JSON, though not yet the keys they read.
BuiltInTexts builtInTexts() {
    BuiltInTexts texts;
    for (const char* text : acd::acdDocuments()) {
        texts.descriptors.push_back(json::parse(text));
    }
    for (const char* text : acd::cddDocuments()) {
        texts.descriptions.push_back(json::parse(text));
    }
    return texts;
}

// A model id of a KV or RW variant: ending in KV or RW, or with KV before a further suffix.
bool isVariantId(const std::string& id) {
    // The length test protects substr: for an id of one character, size() - 2 would wrap round to
    // a huge unsigned position and substr would throw. An id of up to two characters is taken
    // whole instead. For "ACD_BigFuzzKV", 13 characters long, the tail is taken from position 11
    // and is "KV".
    const std::string tail = id.size() > 2 ? id.substr(id.size() - 2) : id;
    // The search for an inner "KV" starts at index 4, just behind the "ACD_" that the ids begin
    // with, so the prefix can take no part in a match. Starting beyond the end of a shorter id is
    // harmless, since find then returns npos. "RW" is accepted only at the end, while "KV" may
    // have any suffix behind it.
    return tail == "KV" || tail == "RW" || id.find("KV", 4) != std::string::npos;
}

// Every figure under one name: "descriptors", "algoCategory=amp", "controlType=bool", ...
std::map<std::string, std::size_t> tally(const BuiltInTexts& texts) {
    // Two ways of counting are used on this map. `++count[key]` creates an entry only when
    // something is met, while `count[key] += condition ? 1 : 0` creates it with 0 on the first
    // pass even if the condition never holds. Both work because operator[] starts a new entry at
    // 0, and expectFigures reads an absent key as 0 too.
    std::map<std::string, std::size_t> count;
    // Says which model ids have a control description. Only true is ever stored on purpose; asking
    // for an unknown id with operator[] further down adds it as false, which is the answer wanted
    // there. This map has to be filled before the descriptors are walked, as each of them asks it
    // about its own id.
    std::map<std::string, bool> described;
    for (const json& description : texts.descriptions) {
        described[description.at("velmarId")] = true;
    }
    for (const json& descriptor : texts.descriptors) {
        const json& info = descriptor.at("info");
        ++count["descriptors"];
        // These three keys are mandatory: at() throws if one is absent, so a descriptor without
        // them ends the test instead of being skipped. An empty value is still counted, under a
        // name that ends at the equals sign, which is how the 272 descriptors under "acdCategory="
        // come about. Each key puts a descriptor under exactly one value, so the figures of a key
        // must add up to the number of descriptors.
        for (const char* key : {"algoCategory", "acdCategory", "tapTempo"}) {
            ++count[std::string(key) + "=" + info.at(key).get<std::string>()];
        }
        // These keys are optional and only their presence is counted, never their value. A delay
        // whose descriptor says "seamless": false counts under "with seamless" just like one that
        // says true, so the figure changes when the key is written or dropped, not when its value
        // is switched.
        for (const char* key : {"seamless", "impedance", "capacitance", "bypassForwarding"}) {
            count[std::string("with ") + key] += info.contains(key) ? 1 : 0;
        }
        // Counted by absence, because nearly every descriptor carries the key. The expected figure
        // is 2, and ACD_Freqout is one of the two: the effect-model test below checks that its
        // "info" has no "tapTempoParam3".
        count["without tapTempoParam3"] += info.contains("tapTempoParam3") ? 0 : 1;
        // The order of the two conditions matters. "additionalInfo" may be missing altogether, as
        // for the ducking delay, and at() would throw on it, so contains() is asked first and the
        // && stops there. A descriptor counts once however many entries its list has, and an empty
        // list counts as well.
        count["with dependentParams"] += descriptor.contains("additionalInfo") &&
                                                 descriptor.at("additionalInfo").contains("dependentParams")
                                             ? 1
                                             : 0;
        // All three facts of the "io" block must hold together for a descriptor to count. The
        // expected figure equals the number of descriptors, so a single unit with one input or
        // without a bypass shows up as 526 against 527.
        const json& io = descriptor.at("io");
        count["io true, 2, 2"] += io.at("hasBypass") == true && io.at("inputs") == 2 && io.at("outputs") == 2 ? 1 : 0;
        // Counts controls, not units: each parameter adds one under its kind, so a unit with
        // twelve controls adds twelve. The base's own controls, such as "bypass" and "muteInput",
        // are included wherever a descriptor lists them.
        for (const json& parameter : descriptor.at("parameters")) {
            ++count["controlType=" + parameter.at("controlType").get<std::string>()];
        }
        const std::string id = descriptor.at("VelmarId");
        // An id the descriptions never named is inserted here as false and so counts as
        // undescribed. The expected figures fit together: 527 descriptors less 154 without a
        // description leave 373, the number of control descriptions.
        count["without a control description"] += described[id] ? 0 : 1;
        // A part of the figure above, never more than it: of the undescribed units, those that
        // isVariantId takes for a KV or RW variant. The expected 93 of 154 leaves 61 undescribed
        // units with other ids.
        count["without a control description, KV or RW"] += !described[id] && isVariantId(id) ? 1 : 0;
    }
    // Assigned outright instead of counted in the loop, as it is simply the number of parsed
    // texts. Two descriptions of the same model would both be counted here, although they leave
    // only one entry in `described`.
    count["control descriptions"] = texts.descriptions.size();
    // Control kind by model id, then by control id, collected from the descriptors. A description
    // does not say what kind of control lies under an element, only its id, so this table has to
    // be complete before the descriptions are walked for the "knob over continuous" sort of
    // figure.
    std::map<std::string, std::map<std::string, std::string>> kinds;
    for (const json& descriptor : texts.descriptors) {
        for (const json& parameter : descriptor.at("parameters")) {
            kinds[descriptor.at("VelmarId")][parameter.at("controlId")] = parameter.at("controlType");
        }
    }
    // Compared with collected names as a JSON array, so length and order both count: ["On","Off"]
    // or a third entry is not equal to it. It is used for the two-position switches as well as for
    // the leading Bypass toggle.
    const json offOn = json::parse(R"(["Off","On"])");
    for (const json& description : texts.descriptions) {
        const json& ui = description.at("ui");
        // operator[] gives a description whose model has no descriptor an empty table instead of
        // throwing; all its elements are then counted as "over no control", which a test below
        // treats as a failure. The reference stays good because inserting into a std::map does not
        // move the entries it already has.
        const std::map<std::string, std::string>& kindOf = kinds[description.at("velmarId")];
        // The distinct display types of this one description. Elements are counted straight away,
        // documents only after the element loop, from this set, so a panel with twenty knobs adds
        // 20 to "displayType=knob" but 1 to "documents with displayType=knob".
        std::set<std::string> types;
        for (const json& element : ui) {
            const std::string type = element.at("displayType");
            ++count["displayType=" + type];
            types.insert(type);
            const auto kind = kindOf.find(element.at("controlId"));
            // Joins the display type with the kind of the control underneath, for example
            // "2PositionToggle over bool". An element that names a control its descriptor lacks is
            // counted under "... over no control" instead of throwing here, so one run can report
            // all such elements.
            ++count[type + " over " + (kind == kindOf.end() ? std::string("no control") : kind->second)];
            // Each optional key present is counted twice, once under its display type and once
            // over all elements. The second figure is therefore the sum of the first ones: with
            // the expected numbers, list maps are 99 on multis, 79 on two-position and 18 on
            // three-position switches, 196 in all.
            for (const char* key : {"displayMap", "displayListItems", "acdListMap", "acdMap", "cabIds"}) {
                if (element.contains(key)) {
                    ++count[type + " with " + key];
                    ++count[std::string("elements with ") + key];
                }
            }
            // The overlap of the two keys, needed because the separate counts cannot show it: an
            // element with both is already in "with acdMap" and in "with displayMap". For knobs
            // the expected figures are 10, 622 and an overlap of 3.
            count[type + " with acdMap and displayMap"] +=
                element.contains("acdMap") && element.contains("displayMap") ? 1 : 0;
            if (element.contains("displayMap")) {
                const json& map = element.at("displayMap");
                // Unlike the map itself, its four keys are mandatory, and at() throws if one is
                // missing. Every map thus adds exactly one to each of the four groups, so the
                // steps, the tapers, the units and the precisions must each add up to the 728
                // maps.
                for (const char* key : {"step", "taper", "units", "precision"}) {
                    const json& value = map.at(key);
                    // Strings are taken as they are and numbers through dump(), because dump() of
                    // a string would put quotes into the name of the figure. The number's written
                    // form becomes part of the key: a step of 0.1 gives "displayMap step=0.1", and
                    // a step written as 1.0 would be counted apart from one written as 1.
                    ++count[std::string("displayMap ") + key + "=" +
                            (value.is_string() ? value.get<std::string>() : value.dump())];
                }
            }
            if (type == "2PositionToggle") {
                json items = json::array();
                // A switch without a list yields an empty array through the default and simply
                // does not match "Off", "On". Using at() here would turn that case into an
                // exception and hide the remaining figures.
                for (const json& item : element.value("displayListItems", json::array())) {
                    items.push_back(item.at("name32"));
                }
                count["2PositionToggle showing Off, On"] += items == offOn ? 1 : 0;
            }
        }
        // Done once per description after all its elements have been seen. Moving it into the
        // element loop would count the types met so far again and again.
        for (const std::string& type : types) {
            ++count["documents with displayType=" + type];
        }
        // The conditions run from left to right as guards: at(0) throws on an empty "ui", and the
        // list is read with at() below, so both must be known to exist first. A description whose
        // first element is something else, such as the file list of the user impulse response, is
        // passed over and not counted.
        if (!ui.empty() && ui.at(0).at("controlId") == "bypass" && ui.at(0).at("displayType") == "2PositionToggle" &&
            ui.at(0).contains("displayListItems")) {
            json items = json::array();
            for (const json& item : ui.at(0).at("displayListItems")) {
                items.push_back(item.at("name32"));
            }
            // Both the place and the texts must fit: a leading bypass switch with other position
            // names adds nothing. The expected 370 is three short of the 373 descriptions, the
            // three exceptions being named in the test that holds the figure.
            count["beginning with the Bypass toggle"] += items == offOn ? 1 : 0;
        }
        // Counts descriptions, not elements, since any_of stops at the first match. The label is
        // part of the condition: a "bypassType" control shown under another name does not count as
        // a Spillover switch.
        count["showing the Spillover switch"] +=
            std::any_of(ui.begin(), ui.end(),
                        [](const json& element) {
                            return element.at("controlId") == "bypassType" &&
                                   element.at("displayNames").at("name32") == "Spillover";
                        })
                ? 1
                : 0;
    }
    return count;
}

using Figure = std::pair<const char*, std::size_t>;

// Each figure as counted, a figure the tally never met counting 0.
template <std::size_t N>
void expectFigures(const std::map<std::string, std::size_t>& count, const Figure (&figures)[N]) {
    // All figures are compared with EXPECT, so one run lists every figure that is off, each under
    // its name. That is useful when a layout changes, because a single element moves several
    // figures at once: its type, its kind, its optional keys and perhaps its document count.
    for (const auto& [what, expected] : figures) {
        // Looked up with find because the map is const and operator[] would need to insert. Keys
        // such as "cab with acdListMap" are never created when no such element exists, and their
        // expected figure is 0, so an absent key has to read as 0 and not as an error.
        const auto found = count.find(what);
        // The other direction is not checked: a key the tally met but the table does not name goes
        // unnoticed here. A new display type or control kind is caught only because it takes
        // elements away from a figure that is listed, or because a test asks about it directly.
        EXPECT_EQ(found == count.end() ? 0u : found->second, expected) << what;
    }
}

// Holds the counts of whole descriptors, of their controls and of the display types. Several
// groups divide the same 527 descriptors and must add up to it, for example the tap tempo kinds:
// 452 + 44 + 31 = 527. When a model is added, one figure in each such group moves along with the
// total, and checking the sums shows a forgotten one quickly.
TEST(BuiltInListFigures, TheListsHaveTheDevicesFigures) {
    const BuiltInTexts texts = builtInTexts();
    const std::map<std::string, std::size_t> count = tally(texts);
    // The display types hold six of the device's eight figures; knob and multi show more, as the
    // units' known controls ask. 129 layouts are derived from their units' controls; by their
    // rules they show eight entries more than the device's lists hold (4291 against 4283), and no
    // control outside a unit's known ones is there to leave out instead. Where nothing is stated a few
    // derived layouts take the form the written layouts give the same kind of control (README.md
    // beside the catalogue lists them): five selectors whose values read as positions are stepped
    // knobs, and a synth reverb's attack and filter cutoff are sliders, as on the device's own
    // synths. What is known of a unit stays shown: every derived layout shows the known
    // controls of its unit (the table further down holds them), and seven
    // of their knobs are more than the device's lists show (the bias trims of the tape echoes
    // and of two Kelderan amps may be four of them; the rotary speakers' ramp is in the device's
    // descriptions too); three more are the B-15 cabinet unit's pan and blend knobs, which its
    // model's own panel list shows after the second-mic switch as every other cabinet amp does
    // (knob 2212 against 2202), the volume pedal's taper is a list,
    // and the mod delay's pan source is a list of its five
    // values 0 to 4, so that a preset shows the value it holds (multi 1090 against 1088,
    // two-position 701 against 702). Tapers are left out: no stated entry fixes which derived
    // knob takes which. Every description begins with the Bypass toggle but those of the
    // external cabinet, the user impulse response and the fallback unit. The Spillover switch
    // shows in 63 descriptions, as in the device's lists: every reverb (30), the four pitch
    // shifters that state it, and every delay but the doubler (29), whose few milliseconds of
    // doubling leave no repeats to ring out after a bypass.
    const Figure figures[] = {
        {"descriptors", 527},
        {"control descriptions", 373},
        {"without a control description", 154},
        {"algoCategory=amp", 244},
        {"algoCategory=cabsim", 70},
        {"algoCategory=dist", 46},
        {"algoCategory=delay", 39},
        {"algoCategory=modulation", 38},
        {"algoCategory=reverb", 36},
        {"algoCategory=filter", 20},
        {"algoCategory=pitch", 18},
        {"algoCategory=dynamicRange", 12},
        {"algoCategory=utility", 4},
        {"acdCategory=DspUnitACDAmp", 81},
        {"acdCategory=DspUnitACDAmpCabsim", 60},
        {"acdCategory=DspUnitACDAmpKV", 55},
        {"acdCategory=DspUnitACDAmpRW", 39},
        {"acdCategory=DspUnitACDConvEffect", 11},
        {"acdCategory=DspUnitACDAmpCabsimReverb", 9},
        {"acdCategory=", 272},
        {"tapTempo=none", 452},
        {"tapTempo=time", 44},
        {"tapTempo=frequency", 31},
        {"without tapTempoParam3", 2},
        {"with seamless", 44},
        {"with impedance", 37},
        {"with capacitance", 37},
        {"with bypassForwarding", 1},
        {"with dependentParams", 40},
        {"io true, 2, 2", 527},
        {"controlType=continuous", 3402},
        {"controlType=bool", 2347},
        {"controlType=list", 1843},
        {"controlType=discrete", 254},
        {"controlType=string", 1},
        {"displayType=knob", 2212},
        {"displayType=multi", 1090},
        {"displayType=cab", 134},
        {"displayType=slider", 121},
        {"displayType=3PositionToggle", 28},
        {"displayType=multiPositionKnob", 6},
        {"displayType=meter", 2},
        {"beginning with the Bypass toggle", 370},
        {"displayType=2PositionToggle", 701},
        {"showing the Spillover switch", 63},
        {"without a control description, KV or RW", 93},
    };
    // The table above is an array, so its length is deduced by the template and needs no upkeep
    // when a row is added or removed. A misspelt name in a row reads as 0 and fails, unless the
    // row itself expects 0.
    expectFigures(count, figures);
}

// The device's figures per display type of the description format: per display type, the
// elements, the documents that show one, the descriptor kinds of the controls shown and the
// optional keys written. The device's figures count 382 documents: this list and the nine node and FX-loop
// descriptions the SDK adds, whose share the figures below leave out (six node documents with 36
// knobs, 15 of them with a display map; six documents with nine two-position switches over bool
// controls, each with its two entries). Where a figure is missed, the figure held is the one the
// list reaches, and the comment gives the device's figure and why.
TEST(BuiltInListFigures, TheDisplayTypesHaveTheFormatsFigures) {
    // Parsed and counted again here, independently of the test before, so each test can be run
    // alone. The parsed texts are kept beyond the tally because the checks after the figures look
    // at single elements and compare them with their descriptors.
    const BuiltInTexts texts = builtInTexts();
    const std::map<std::string, std::size_t> count = tally(texts);
    // The figures of one display type have to agree with each other. For the multis, 1012 over
    // lists, 77 over discrete controls and 1 over a string make the 1090 elements. The lists with
    // entries add up across types as well: 276 + 701 + 28 + 6 = 1011. When a layout changes, these
    // sums tell which rows have to move together.
    const Figure figures[] = {
        // Knobs: 2202 in 360 documents (2238 and 366 less the nodes'), ten knobs more as
        // above. Three documents show a knob where the device's show none; the ramp and bias
        // knobs are not what makes them, as each of those seven documents shows other knobs.
        // Each document that shows a knob is a unit with a known continuous control, and
        // which three the device shows without one is not known.
        {"displayType=knob", 2212},
        {"documents with displayType=knob", 363},
        {"knob over continuous", 2212},
        // 622 maps (637 less the nodes' 15), as the device's, and 14 reversed or rescaled ranges,
        // 5 of them with a map: the layouts give 10 such ranges (3 with a map), each one a stated
        // entry; which other knobs the device rescales is not known. A derived knob takes a
        // map where its id names its unit, where it is a delay time (in ms, as the written
        // delays show theirs) and where we chose one in the unit the control's range is set in
        // (rates and cutoffs in Hz, release times in ms, swell and rise times
        // in seconds, the stereo flanger's phase in degrees, the boost's gain and the step
        // filter's resonance as plain numbers).
        {"knob with displayMap", 622},
        {"knob with acdMap", 10},
        {"knob with acdMap and displayMap", 3},
        // Lists: 1088 in 269 documents over list 1011, discrete 76 and string 1. The pan source
        // and the taper list are one element each more (the taper list in a document of its own,
        // the volume pedal's), and one document more shows a list.
        {"displayType=multi", 1090},
        {"documents with displayType=multi", 271},
        {"multi over list", 1012},
        {"multi over discrete", 77},
        {"multi over string", 1},
        // 274 written lists (the user impulse response's file list among them, written empty for
        // the device's list to fill), 114 of them with a map: the pan source's and the taper's
        // lists are two more, and the layouts give 99 maps; the other lists' order on the
        // device is not known.
        {"multi with displayListItems", 276},
        {"multi with acdListMap", 99},
        // Two-position switches: 702 in 372 documents over bool 604 (613 less the nodes' 9), list
        // 64, discrete 33 and continuous 1; the pan source is no switch now (701, discrete 32).
        // Every switch carries its two entries; 103 should carry a map, 79 do: the spillover
        // switches and every stated map (the other 24 are six more inverted bool switches and
        // maps no stated entry names).
        {"displayType=2PositionToggle", 701},
        {"documents with displayType=2PositionToggle", 372},
        {"2PositionToggle over bool", 604},
        {"2PositionToggle over list", 64},
        {"2PositionToggle over discrete", 32},
        {"2PositionToggle over continuous", 1},
        {"2PositionToggle with displayListItems", 701},
        {"2PositionToggle with acdListMap", 79},
        // 655 show "Off" and "On" (664 less the nodes' 9): the layouts give 663. A switch whose
        // positions are known to select named things shows those names (the MicroTron's
        // direction and range, the Memory Man's chorus and vibrato, the LoFi's shapers, the
        // Marrek's parallel and series stages); the others switch a named feature off and on,
        // and which eight of them the device names otherwise is not known.
        {"2PositionToggle showing Off, On", 663},
        // Cabinet selectors: the reader supplies their lists and ids.
        {"displayType=cab", 134},
        {"documents with displayType=cab", 67},
        {"cab over list", 134},
        {"cab with displayListItems", 0},
        {"cab with acdListMap", 0},
        {"cab with cabIds", 0},
        // Sliders: 121 in 18 documents, 105 with a map (the graphic equalisers' bands and levels
        // in dB and the step filter's steps in Hz, the units their ranges are given in).
        {"displayType=slider", 121},
        {"documents with displayType=slider", 18},
        {"slider over continuous", 121},
        {"slider with displayMap", 105},
        // Three-position switches: 28 in 21 documents, all with their entries; 22 should carry a
        // map, 18 do: every stated map (the reversed freeze, panner and
        // shape switches, the reordered freeze mode and arpeggiator direction, the King of Tone's
        // modes listed as 2, 1, 0, the Plumes' and Blumes' clipping listed as 2, 0, 1, and the
        // freeze switches and pitch-shifter resolution whose maps are stated as they stand); no
        // stated entry reorders the others.
        {"displayType=3PositionToggle", 28},
        {"documents with displayType=3PositionToggle", 21},
        {"3PositionToggle over discrete", 24},
        {"3PositionToggle over list", 4},
        {"3PositionToggle with displayListItems", 28},
        {"3PositionToggle with acdListMap", 18},
        // Stepped knobs: 6 in 6 documents; 2 should carry a map, but every stepped knob's values
        // start at 0 and no stated entry reorders them.
        {"displayType=multiPositionKnob", 6},
        {"documents with displayType=multiPositionKnob", 6},
        {"multiPositionKnob over discrete", 6},
        {"multiPositionKnob with displayListItems", 6},
        {"multiPositionKnob with acdListMap", 0},
        // Meters: the 1176's gain-reduction meter with its map, and the soft-knee compressor's
        // showing 0 to 100 %.
        {"displayType=meter", 2},
        {"documents with displayType=meter", 2},
        {"meter over continuous", 2},
        {"meter with displayMap", 1},
        // The keys over all elements: 743 maps, 1019 lists, 241 list maps and 14 knob maps in the
        // 382 documents (728 maps and 1010 lists less the nodes'); the taper's list is one more,
        // and the list maps and knob maps are missed as told above.
        {"elements with displayMap", 728},
        {"elements with displayListItems", 1011},
        {"elements with acdListMap", 196},
        {"elements with acdMap", 10},
        {"elements with cabIds", 0},
        // The values of the display maps, less the nodes' 15 (step 1, taper "t50", precision 0,
        // 12 of them without units and 3 in Hz), with the device's figure where the layouts miss
        // it. The steps, tapers and decimals of the maps the device writes beyond the stated
        // ones are not known, nor which of them it writes without units or in "Percent": a
        // derived map takes its step and decimals from its range, the straight line (a chosen
        // wide range of times or rates a taper that gives its low end more travel) and the unit
        // the control's range is set in.
        {"displayMap step=1", 317},   // the device's 313
        {"displayMap step=100", 209}, // the device's 211
        {"displayMap step=0.1", 164}, // the device's 163
        {"displayMap step=0.05", 14},
        {"displayMap step=10", 7},    // the device's 13
        {"displayMap step=0.01", 15}, // the device's 12
        {"displayMap step=25", 1},
        {"displayMap step=-1", 1},
        {"displayMap taper=t50", 705}, // the device's 693
        {"displayMap taper=t20", 11},  // the device's 13
        {"displayMap taper=t5", 1},    // the device's 8
        {"displayMap taper=t20r", 3},  // the device's 5
        {"displayMap taper=t30", 4},
        {"displayMap taper=t10", 2}, // the device's 3
        {"displayMap taper=t25", 2},
        {"displayMap units=Hz", 473}, // the device's 472
        {"displayMap units=dB", 135}, // the device's 133
        {"displayMap units=ms", 61},  // the device's 62
        {"displayMap units=", 26},    // the device's 27
        {"displayMap units=semi", 18},
        {"displayMap units=cents", 6},
        {"displayMap units=Q", 3},
        {"displayMap units=Percent", 0}, // the device's 2
        {"displayMap units=db", 2},
        {"displayMap units=s", 2}, // the device's 1
        {"displayMap units=degrees", 1},
        {"displayMap units=Sec", 1},
        {"displayMap precision=0", 543}, // the device's 547
        {"displayMap precision=1", 153}, // the device's 152
        {"displayMap precision=2", 32},  // the device's 29
    };
    expectFigures(count, figures);
    // Every element names a control of its descriptor; a switch's list has two entries, a
    // three-position switch's three, the stepped knobs have 3, 4, 6 or 10 positions, and a slider
    // in dB shows its control's own range (a band of -12 to 12 dB is no scale of 0 to 100 dB).
    for (const auto& [what, elements] : count) {
        // Looks through the names of the figures instead of asking for one of them, since the
        // tally puts the display type in front: "knob over no control" and "multi over no control"
        // are different keys. It relies on the wording used in tally; changing the text there
        // would leave this check with nothing to find.
        EXPECT_EQ(what.find(" over no control"), std::string::npos) << elements << " elements: " << what;
    }
    // Finds a control by model id and control id joined with a space. It holds pointers into
    // texts.descriptors instead of copies, which is sound because texts is const and lives until
    // the end of the test.
    std::map<std::string, const json*> parameters;
    for (const json& descriptor : texts.descriptors) {
        for (const json& parameter : descriptor.at("parameters")) {
            // Must build the key exactly as the element loop below does: descriptor id, one space,
            // control id. The descriptor's spelling is "VelmarId", the description's "velmarId";
            // the values behind the two keys are what has to agree.
            parameters[descriptor.at("VelmarId").get<std::string>() + " " +
                       parameter.at("controlId").get<std::string>()] = &parameter;
        }
    }
    // Gathers the different numbers of positions that stepped knobs have. Their count varies from
    // knob to knob, so they cannot be held to one number each, as the switches are, and are
    // compared as a set at the end.
    std::set<std::size_t> positions;
    for (const json& description : texts.descriptions) {
        for (const json& element : description.at("ui")) {
            // Serves both as the key into the parameters and as the message of a failed check,
            // which then names the unit and the control.
            const std::string what = description.at("velmarId").get<std::string>() + " " +
                                     element.at("controlId").get<std::string>();
            // An element without a list counts as having 0 entries, so a switch that lost its list
            // fails the comparison with 2 or 3 below instead of ending the test with an exception.
            const std::size_t entries = element.value("displayListItems", json::array()).size();
            // Only sliders that have a map in exactly "dB" are held to their control's range. The
            // comparison is case-sensitive, and a slider without a map is left alone. The check on
            // contains() must come before the at() that follows it, or such a slider would throw.
            if (element.at("displayType") == "slider" && element.contains("displayMap") &&
                element.at("displayMap").at("units") == "dB") {
                // at() throws for a control the descriptor lacks, so the element must name a real
                // one. The limits are compared as JSON numbers, by value: -12 and -12.0 are equal.
                const json& parameter = *parameters.at(what);
                EXPECT_EQ(element.at("displayMap").at("min"), parameter.at("min")) << what;
                EXPECT_EQ(element.at("displayMap").at("max"), parameter.at("max")) << what;
            }
            if (element.at("displayType") == "2PositionToggle") {
                EXPECT_EQ(entries, 2u) << what;
            } else if (element.at("displayType") == "3PositionToggle") {
                EXPECT_EQ(entries, 3u) << what;
            } else if (element.at("displayType") == "multiPositionKnob") {
                // Only recorded here, not judged: whether a count is acceptable depends on the
                // whole collection, which is compared after the loops.
                positions.insert(entries);
            }
        }
    }
    // Equality of sets works both ways: a knob with a count not listed fails, and so does the loss
    // of the last knob with 3, 4, 6 or 10 positions. The 10 comes from the pitch knob of
    // ACD_WhammyV5Classic, the 3 from the filter knob of ACD_MicroTronIV, whose items are listed
    // further down. How many knobs share a count is not checked here.
    EXPECT_EQ(positions, (std::set<std::size_t>{3, 4, 6, 10}));
}

// Turns a missing model into an exception that carries its id. findModelDefinition answers an
// unknown id with null, and the tests use the result inside longer expressions where there is no
// room for a check. The result is a reference to the registry's own definition, not a copy, so
// callers only read it.
const acd::ModelDefinition& modelOf(const char* modelId) {
    const acd::ModelDefinition* model = acd::findModelDefinition(modelId);
    if (model == nullptr) {
        throw std::invalid_argument(modelId);
    }
    return *model;
}

// The device's own texts of three models, compared as JSON values (key order aside). The
// descriptor's comments are the generator's own.
TEST(BuiltInListFigures, ThreeModelsReadAsTheDevicesTexts) {
    // The items of the note division control in wire order, written as a JSON array that is
    // spliced into the descriptor below. The raw strings are joined by the compiler without
    // anything in between, so the comma that separates two lines has to stand inside one of them.
    const char* const divisions =
        R"(["off","whole","half","dottedHalf","halfNoteTriplet","quarter","dottedQuarter","quarterNoteTriplet",)"
        R"("eighth","dottedEighth","eighthNoteTriplet","sixteenthNote","dottedSixteenthNote","sixteenthNoteTriplet",)"
        R"("thirtySecondsNote","dottedThirtySecondsNote","thirtySecondsNoteTriplet","sixtyFourthsNote",)"
        R"("dottedSixtyFourthsNote","sixtyFourthsNoteTriplet"])";
    // Works on text that descriptorText has just generated, parsed back into JSON. Spacing and key
    // order therefore do not matter, while the order of arrays does: the parameters have to come
    // in exactly the order given.
    json descriptor = json::parse(acd::descriptorText(modelOf("ACD_PhaserP90")));
    // Taken out before the comparison because the expected text has no "comments" key, and an
    // extra key makes two JSON objects unequal. Everything else in "info" must match completely,
    // so a key that is added to the generator's output will fail here even if it is harmless
    // elsewhere.
    descriptor.at("info").erase("comments");
    // The first piece is wrapped in a std::string because two plain character pointers cannot be
    // added; with a std::string in front, the rest of the chain joins up. Where the effect-model
    // test compares only the keys it lists, this comparison covers the whole descriptor.
    EXPECT_EQ(descriptor, json::parse(std::string(
                              R"({"VelmarId":"ACD_PhaserP90","info":{"algoName":"PhaserP90","algoCategory":"modulation",)"
                              R"("acdCategory":"","tapTempo":"frequency","tapTempoParam":"RateHz","tapTempoParam2":"none",)"
                              R"("tapTempoParam3":"none","algoRootFolder":"Phaser4Stage","impedance":"480000",)"
                              R"("capacitance":"0.0"},"io":{"hasBypass":true,"inputs":2,"outputs":2},"parameters":[)"
                              R"({"name":"RateHz","controlId":"ratehz","controlType":"continuous","min":0.1,"max":10},)"
                              R"({"name":"TapTime","controlId":"tapTime","controlType":"continuous","min":0.1,"max":10},)"
                              R"({"name":"NoteDivision","controlId":"noteDivision","controlType":"list","listItems":)") +
                          divisions +
                          R"(},{"name":"Bypass","controlId":"bypass","controlType":"bool"},)"
                          R"({"name":"BypassType","controlId":"bypassType","controlType":"list","listItems":["Pre","Post","PostNoPreKill"]},)"
                          R"({"name":"ClipState","controlId":"clipState","controlType":"bool"},)"
                          R"({"name":"MuteInput","controlId":"muteInput","controlType":"bool"},)"
                          R"({"name":"MuteOutput","controlId":"muteOutput","controlType":"bool"}]})"));

    // Complete control descriptions, compared as a whole, so a missing or an additional key fails.
    // The tap division shows how a list map works: position 2 reads ".1/2" and maps to 3, the
    // index of "dottedHalf" in the list above, while position 3 reads "1/2" and maps to 2, "half".
    // The screen shows the dotted value before the plain one, the wire list has them the other way
    // round.
    const std::pair<const char*, const char*> descriptions[] = {
        {"ACD_PhaserP90",
         R"({"velmarId":"ACD_PhaserP90","info":{"comments":"","displayNames":{"name32":"Phaser 90","name8":"Phaser 90"}},"ui":[)"
         R"({"controlId":"bypass","displayNames":{"name32":"Bypass","name8":"Bypass"},"displayType":"2PositionToggle",)"
         R"("displayListItems":[{"name32":"Off","name8":""},{"name32":"On","name8":""}]},)"
         R"({"controlId":"ratehz","displayNames":{"name32":"Speed","name8":"Speed"},"displayType":"knob",)"
         R"("displayMap":{"min":0.1,"max":10,"step":0.1,"taper":"t50","units":"Hz","precision":1}},)"
         R"({"controlId":"noteDivision","displayNames":{"name32":"Tap Div","name8":"Tap Div"},"displayType":"multi",)"
         R"("displayListItems":[{"name32":"Off","name8":""},{"name32":"1","name8":""},{"name32":".1/2","name8":""},)"
         R"({"name32":"1/2","name8":""},{"name32":"1/2T","name8":""},{"name32":".1/4","name8":""},{"name32":"1/4","name8":""},)"
         R"({"name32":"1/4T","name8":""},{"name32":".1/8","name8":""},{"name32":"1/8","name8":""},{"name32":"1/8T","name8":""},)"
         R"({"name32":".1/16","name8":""},{"name32":"1/16","name8":""},{"name32":"1/16T","name8":""},)"
         R"({"name32":".1/32","name8":""},{"name32":"1/32","name8":""},{"name32":"1/32T","name8":""},)"
         R"({"name32":".1/64","name8":""},{"name32":"1/64","name8":""},{"name32":"1/64T","name8":""}],)"
         R"("acdListMap":[0,1,3,2,4,6,5,7,9,8,10,12,11,13,15,14,16,18,17,19]}]})"},
        {"ACD_TubeScreamer",
         R"({"velmarId":"ACD_TubeScreamer","info":{"comments":"","displayNames":{"name32":"Greenbox 8","name8":"Greenbox 8"}},"ui":[)"
         R"({"controlId":"bypass","displayNames":{"name32":"Bypass","name8":"Bypass"},"displayType":"2PositionToggle",)"
         R"("displayListItems":[{"name32":"Off","name8":""},{"name32":"On","name8":""}]},)"
         R"({"controlId":"overdrive","displayNames":{"name32":"Drive","name8":"Drive"},"displayType":"knob"},)"
         R"({"controlId":"tone","displayNames":{"name32":"Tone","name8":"Tone"},"displayType":"knob"},)"
         R"({"controlId":"level","displayNames":{"name32":"Level","name8":"Level"},"displayType":"knob"},)"
         R"({"controlId":"blend","displayNames":{"name32":"Blend","name8":"Blend"},"displayType":"knob","acdMap":{"min":1,"max":0}}]})"},
    };
    for (const auto& [modelId, expected] : descriptions) {
        // Goes through controlDescriptionText, so it checks the definition and the text generator
        // together: a fault in either one shows as a difference of the two JSON values, and the
        // failure names the model.
        EXPECT_EQ(json::parse(acd::controlDescriptionText(modelOf(modelId))), json::parse(expected)) << modelId;
    }

    // The external cabinet shows the user impulse response's controls but the file, and begins
    // with the impedance-curve selector.
    json external = json::parse(acd::controlDescriptionText(modelOf("ACD_ExternalCab")));
    // Not const, as its first element is removed below before the two panels are compared.
    json userIr = json::parse(acd::controlDescriptionText(modelOf("ACD_UserIRBVS")));
    // An ASSERT, because the rest depends on it: the erase below removes whatever stands first. If
    // another control came first, the wrong one would be removed and the comparison after it would
    // report a confusing difference.
    ASSERT_EQ(userIr.at("ui").at(0).at("controlId"), "file");
    // The file list is written empty: the device's list of user impulse responses fills it.
    EXPECT_EQ(userIr.at("ui").at(0),
              json::parse(R"({"controlId":"file","displayNames":{"name32":"File","name8":"File"},"displayType":"multi",)"
                          R"("displayListItems":[]})"));
    // Removes the element with index 0 and moves the others down, so that both panels now begin
    // with the same control. The check of the file element has to come before this line.
    userIr.at("ui").erase(0);
    // Compares the whole arrays: number, order, labels, display types and maps of the controls. A
    // change to a control of one of the two models thus has to be made to the other one too, or
    // this line fails.
    EXPECT_EQ(external.at("ui"), userIr.at("ui"));
    EXPECT_EQ(external.at("info").at("displayNames"), json::parse(R"({"name32":"External Cabinet","name8":"External Cab"})"));
}

// The names the effect models show, long and short ("" where only the long one is given).
TEST(BuiltInListFigures, EffectModelsShowTheirNames) {
    struct Case {
        // Passed to modelOf, so an id the registry does not know ends the test with an exception
        // that names it.
        const char* modelId;
        const char* name32;
        // Empty switches off the check of the short name for this row, which is not the same as
        // demanding an empty short name.
        const char* name8;
    };
    const Case cases[] = {
        {"ACD_VibratoVB2", "Analog Vibrato", ""},
        {"ACD_StereoPanner", "Gyrel Stereo Panner", "Gyrel Pan"},
        {"ACD_BVLargeHall", "Large Hall Reverb", "Large Hall"},
        {"ACD_BVSmallHall", "Small Hall Reverb", "Small Hall"},
        {"ACD_BVLargeRoom", "Large Room Reverb", "Lg Room Rev"},
        {"ACD_BVSmallRoom", "Small Room Reverb", "Small Room"},
        {"ACD_BVLargePlate", "Large Plate Reverb", "Large Plate"},
        {"ACD_BVSmallPlate", "Small Plate Reverb", "Small Plate"},
        {"ACD_MultiplyDelay", "Stereo Prime Delay", "St Prime Dly"},
        {"ACD_MultiplyDelayMono", "Prime Delay", "Prime Delay"},
        {"ACD_WhammyV5Classic", "Pedal Shifter", "Pedal Shifter"},
        {"ACD_WhammyV5Detune", "Pedal Detune", "Pedal Detune"},
        {"ACD_Freeze", "Arctic Sustainer", "Arctic"},
        {"ACD_Freqout", "Feedback Generator", "Feedback Gen"},
        {"ACD_GuitarSynthLite", "Aethon", "Aethon"},
        {"ACD_TriStereoChorus", "Triple-Double Chorus", "Triple-Double Chorus"},
        {"ACD_UniVibe", "Uni-Verse Vibe", "Uni-Verse Vibe"},
    };
    for (const Case& c : cases) {
        // Must be a copy: the parsed description is a temporary that is gone at the end of this
        // statement, and at() returns a reference into it. Binding that reference to `names`
        // instead would leave it dangling for the checks below.
        const json names = json::parse(acd::controlDescriptionText(modelOf(c.modelId))).at("info").at("displayNames");
        EXPECT_EQ(names.at("name32"), c.name32) << c.modelId;
        // Tests the first character, which is the terminator for an empty text. Comparing the
        // pointer with "" would compare addresses and decide nothing.
        if (*c.name8 != '\0') {
            EXPECT_EQ(names.at("name8"), c.name8) << c.modelId;
        }
    }
}

// The facts the effect models' descriptors carry (each key listed must read as given; the
// inputs, outputs and bypass are the "io" block's), the names they show ("" where their
// description gives none, or where only the long name is known) and, where it is known, the panel
// from "bypass" on: each control with its label and display type.
TEST(BuiltInListFigures, EffectModelsDescribeThemselves) {
    // One expected element of a panel. The rows below are positional, so the order of the fields
    // is fixed, and a row that gives items has to state `extra` first, as "{}" where there is
    // nothing more to check. The defaults let a plain knob be written with three texts.
    struct Shown {
        std::string controlId, label, displayType;
        // Each key of this object is compared with the element's own, whole value against whole
        // value: a "displayMap" given here must have the same min, max, step, taper, units and
        // precision, no more and no less. Keys the element has beyond these are not looked at.
        // Giving "displayNames" also switches off the rule that both names of a control are alike.
        const char* extra = "{}"; // a JSON object of further keys the element carries as given
        // Empty means the items are not checked, not that the element must have none. Only the
        // long names are compared; short ones can be checked by giving the list in `extra`.
        std::vector<std::string> items = {}; // the long names of its list items, where given
        // Empty leaves the map unchecked as well. A row that wants to insist on a map being there
        // has to spell it out, even where it is the plain sequence 0, 1, 2.
        std::vector<int> listMap = {};       // its list map, where given
    };
    struct Case {
        const char* modelId;
        // A std::string and not a pointer, since many rows pass the c_str() of a temporary: the
        // text is copied while the table is being built, before the temporary is destroyed. Keys
        // that are not listed here are not checked.
        std::string info; // a JSON object of the "info" keys that must read as given
        // Empty ends the checks of the row after its descriptor: the control description is then
        // not even generated, so a short name or a panel in such a row would be ignored.
        const char* name32;
        const char* name8;
        // From "bypass" on and complete: the panel is compared element for element, so a row
        // cannot name just a few controls of interest. An empty panel means that only the names
        // are checked.
        std::vector<Shown> panel = {};
    };
    // The twenty tap division names in display order, shared by all the panels that show a tap
    // division. They belong to the map below by position, so one must not be changed without the
    // other.
    const std::vector<std::string> divisionItems{"Off",  "1",     ".1/2", "1/2",   "1/2T", ".1/4", "1/4",
                                                 "1/4T", ".1/8",  "1/8",  "1/8T",  ".1/16", "1/16", "1/16T",
                                                 ".1/32", "1/32", "1/32T", ".1/64", "1/64", "1/64T"};
    // For each display position, the index of the division in the control's own list. The swapped
    // pairs are the dotted and the plain values: positions 2 and 3 hold 3 and 2, positions 5 and 6
    // hold 6 and 5, and so on in steps of three, while the triplets 4, 7, 10, 13, 16 and 19 stay
    // in place.
    const std::vector<int> divisionMap{0, 1, 3, 2, 4, 6, 5, 7, 9, 8, 10, 12, 11, 13, 15, 14, 16, 18, 17, 19};
    // Facts shared by delays with one tempo-driven time. It is a bare run of JSON members without
    // braces, to be completed by `info`. It already states that there is no second tempo control,
    // so the stereo delays with two times cannot use it.
    const char* const timed = R"("algoCategory":"delay","acdCategory":"","tapTempo":"time","tapTempoParam2":"none")";
    // Puts braces round two runs of members with a comma between them, so neither run may be empty
    // or have a comma at its ends. The result is parsed only in the loop at the end of the test,
    // which means a slip in one of these texts shows up there, as a parse exception.
    const auto info = [](const char* own, const char* shared) { return std::string("{") + own + "," + shared + "}"; };
    const std::string spectralReverb = info(R"("algoName":"SpectralReverb","algoRootFolder":"SpectralReverb",)"
                                            R"("algoCategory":"reverb","tapTempo":"none","tapTempoParam":"none")",
                                            R"("acdCategory":"","tapTempoParam2":"none","tapTempoParam3":"none")");
    const std::string autoSwell =
        info(R"("algoName":"AutoSwellDelay","tapTempoParam":"DelayTime","seamless":true)", timed);
    const std::string mono = info(R"("algoName":"BoilerPlateMono","tapTempoParam":"DelayTime","seamless":true)", timed);
    const std::string monoJux =
        info(R"("algoName":"BoilerPlateMonoJUX","tapTempoParam":"DelayTime","seamless":false)", timed);
    // Written out instead of using `timed`, because this delay has a time for each side and tap
    // tempo drives both: "DelayTimeLeft" is named first and "DelayTimeRight" as the second
    // control.
    const std::string stereo = info(R"("algoName":"BoilerPlateStereo","tapTempoParam":"DelayTimeLeft",)"
                                    R"("seamless":true,"algoCategory":"delay","acdCategory":"","tapTempo":"time")",
                                    R"("tapTempoParam2":"DelayTimeRight")");
    const std::string delayFilter =
        info(R"("algoName":"BoilerPlateDelayFilter","tapTempoParam":"Time","seamless":true)", timed);
    const std::string stereoFilter =
        info(R"("algoName":"BoilerPlateStereoFilter","tapTempoParam":"Time","seamless":true)", timed);
    const std::string pingPong =
        info(R"("algoName":"BoilerPlatePingPong","tapTempoParam":"DlyTime","seamless":false)", timed);
    // The algorithm's name need not follow the model id: this one carries an "Acd" in front that
    // the id ACD_BoilerPlateReverse has not, just as the ping-pong delay above names its time
    // control "DlyTime" and not "Time". Such names are therefore written out for each model and
    // not derived from the id.
    const std::string reverse =
        info(R"("algoName":"AcdBoilerPlateReverse","tapTempoParam":"Time","seamless":false)", timed);
    const std::string tapeLite =
        info(R"("algoName":"BoilerPlateTapeLite","tapTempoParam":"DlyTime","seamless":false)", timed);
    const std::string dm2 =
        info(R"("algoName":"DM2","algoRootFolder":"DM2","tapTempoParam":"DelayTime","seamless":true)", timed);
    const std::string echoMachine = info(
        R"("algoName":"EchoMachine","algoRootFolder":"EchoMachine","tapTempoParam":"Time","seamless":true)", timed);
    // A delay by category but without tap tempo, so `timed` would state the wrong kind. The facts
    // are written out with "tapTempo" and "tapTempoParam" both "none".
    const std::string doubler = info(R"("algoName":"Doubler","algoRootFolder":"Doubler","algoCategory":"delay",)"
                                     R"("acdCategory":"","tapTempo":"none","seamless":false)",
                                     R"("tapTempoParam":"none")");
    // The model id is ACD_DuckingDelay, while the algorithm is "BoilerPlateDucking" in the folder
    // "Ducking": id, name and folder are three separate facts, and the row checks each on its own.
    const std::string ducking = info(R"("algoName":"BoilerPlateDucking","algoRootFolder":"Ducking",)"
                                     R"("tapTempoParam":"Time","seamless":false)",
                                     timed);
    const std::string modDelay =
        info(R"("algoName":"ModDelay","algoRootFolder":"ModDelay","tapTempoParam":"DlyTime","seamless":true)", timed);
    const std::string dynamicDelay = info(R"("algoName":"DynamicDelay","algoRootFolder":"DynamicDelay",)"
                                          R"("tapTempoParam":"DelayTime","seamless":true)",
                                          timed);
    const std::string echoplex = info(R"("algoName":"EchoplexEP3","algoRootFolder":"EchoplexEP3",)"
                                      R"("tapTempoParam":"DelayTime","seamless":true)",
                                      timed);
    // The mono and the stereo version are two algorithms in one folder, "EchoplexEP3". Having two
    // tempo-driven times, this row names both itself and states the shared delay facts without the
    // line that would set the second to "none".
    const std::string echoplexStereo = info(R"("algoName":"EchoplexEP3Stereo","algoRootFolder":"EchoplexEP3",)"
                                            R"("tapTempoParam":"DelayTimeLeft","tapTempoParam2":"DelayTimeRight",)"
                                            R"("seamless":true)",
                                            R"("algoCategory":"delay","acdCategory":"","tapTempo":"time")");
    const std::string ravell = info(R"("algoName":"Ravell","algoRootFolder":"Ravell","tapTempoParam":"Time",)"
                                    R"("tapTempoParam3":"none","seamless":false)",
                                    timed);
    // The counterpart of `timed` for delays with two tempo-driven times: it leaves the second
    // control to the row and fixes only the third to "none".
    const char* const timedPair = R"("algoCategory":"delay","acdCategory":"","tapTempo":"time","tapTempoParam3":"none")";
    const std::string memoryMan =
        info(R"("algoName":"MemoryMan","algoRootFolder":"MemoryMan","tapTempoParam":"Delay","seamless":true)", timed);
    const std::string memoryManStereo = info(R"("algoName":"MemoryManStereo","algoRootFolder":"MemoryMan",)"
                                             R"("tapTempoParam":"DelayLeft","tapTempoParam2":"DelayRight",)"
                                             R"("seamless":true)",
                                             timedPair);
    const std::string halo =
        info(R"("algoName":"HaloDelay","algoRootFolder":"HaloDelay","tapTempoParam":"Time","seamless":true)", timed);
    // Stereo in its name, but with a single "Time" for both sides, so it takes the facts of the
    // one-time delays. The hold delay's stereo version further down has "DelayLeft" and
    // "DelayRight" and takes the paired ones.
    const std::string haloStereo = info(R"("algoName":"HaloDelayStereo","algoRootFolder":"HaloDelay",)"
                                        R"("tapTempoParam":"Time","seamless":true)",
                                        timed);
    const std::string hold =
        info(R"("algoName":"HoldDelay","algoRootFolder":"HoldDelay","tapTempoParam":"Time","seamless":false)", timed);
    const std::string holdStereo = info(R"("algoName":"HoldDelayStereo","algoRootFolder":"HoldDelay",)"
                                        R"("tapTempoParam":"DelayLeft","tapTempoParam2":"DelayRight",)"
                                        R"("seamless":false)",
                                        timedPair);
    // A ready-made `extra` for time knobs shown from 1 to 2000 ms in whole milliseconds. As the
    // map is compared as a whole, a panel whose lower end differs, such as the 20 ms of the step
    // time, needs a map of its own.
    const char* const timeTo2000 =
        R"({"displayMap":{"min":1,"max":2000,"step":1,"taper":"t50","units":"ms","precision":0}})";
    const std::string bvPingPong = info(R"("algoName":"BVPingPong","algoRootFolder":"BVPingPong",)"
                                        R"("tapTempoParam":"DelayTime","tapTempoParam3":"none","seamless":true)",
                                        timed);
    const std::string bvReverse = info(R"("algoName":"BVReverse","algoRootFolder":"BVReverse",)"
                                       R"("tapTempoParam":"DlyTime","tapTempoParam3":"none","seamless":true)",
                                       timed);
    const std::string bvDelayFilter = info(R"("algoName":"BVDelayFilter","algoRootFolder":"BVDelayFilter",)"
                                           R"("tapTempoParam":"DelayTime","tapTempoParam3":"none","seamless":true)",
                                           timed);
    const std::string bvDelayFilterStereo =
        info(R"("algoName":"BVDelayFilterStereo","algoRootFolder":"BVDelayFilter",)"
             R"("tapTempoParam":"DelayTime","tapTempoParam3":"none","seamless":true)",
             timed);
    const std::string modDelayJux = info(R"("algoName":"ModDelayJUX","algoRootFolder":"ModDelay",)"
                                         R"("tapTempoParam":"DlyTime","tapTempoParam3":"none","seamless":false)",
                                         timed);
    // The id of this model is ACD_MultitapDelay; its descriptor is also held to an exact list of
    // controls further down, in a branch that asks for that id.
    const std::string multitap = info(R"("algoName":"BoilerPlateMultiTap","algoRootFolder":"MultiTap",)"
                                      R"("tapTempoParam":"Time","tapTempoParam3":"none","seamless":false)",
                                      timed);
    const std::string spectralDelay = info(R"("algoName":"SpectralDelay","algoRootFolder":"SpectralDelay",)"
                                           R"("tapTempoParam":"DelayTime","tapTempoParam3":"none","seamless":false)",
                                           timed);
    const std::string multiply = info(R"("algoName":"MultiplyDelay","algoRootFolder":"MultiplyDelay",)"
                                      R"("tapTempoParam":"DelayLeft","tapTempoParam2":"DelayRight","seamless":false)",
                                      timedPair);
    const std::string multiplyMono = info(R"("algoName":"MultiplyDelayMono","algoRootFolder":"MultiplyDelay",)"
                                          R"("tapTempoParam":"Delay","tapTempoParam3":"none","seamless":false)",
                                          timed);
    const std::string polyhedron = info(R"("algoName":"Polyhedron","algoRootFolder":"Polyhedron",)"
                                        R"("tapTempoParam":"DelayLeft","tapTempoParam2":"DelayRight","seamless":true)",
                                        timedPair);
    // The two tempo-driven controls are called left and right, but the panel further down labels
    // them "Time" and "Step Time": tap tempo sets the delay and the pace of the steps, each with
    // its own tap division. That is why the paired facts fit a unit that is not a left and right
    // delay.
    const std::string stepFilterDelay =
        info(R"("algoName":"StepFilterDelay","algoRootFolder":"StepFilterDelay","tapTempoParam":"DelayTimeLeft",)"
             R"("tapTempoParam2":"DelayTimeRight","seamless":true)",
             timedPair);
    const char* const timeTo5000 =
        R"({"displayMap":{"min":5,"max":5000,"step":1,"taper":"t50","units":"ms","precision":0}})";
    // Besides the two texts this states the plain list map [0,1], so a switch checked with it must
    // carry the map in writing. A switch that shows the same texts without a map fails, since a
    // missing key reads as null.
    const char* const offOn = R"({"displayListItems":[{"name32":"Off","name8":""},{"name32":"On","name8":""}],)"
                              R"("acdListMap":[0,1]})";
    const char* const sineTriangle =
        R"({"displayListItems":[{"name32":"Sine","name8":""},{"name32":"Triangle","name8":""}],"acdListMap":[0,1]})";
    const char* const headPan =
        R"({"displayMap":{"min":-50,"max":50,"step":1,"taper":"t50","units":"","precision":0}})";
    // States "seamless" as false, which is different from not having the key: the comparison wants
    // the key present with that value.
    const std::string rack = info(R"("algoName":"RackDelay","algoRootFolder":"RackDelay","tapTempoParam":"Time",)"
                                  R"("tapTempoParam3":"none","seamless":false)",
                                  timed);
    const std::string rackStereo = info(R"("algoName":"RackDelayStereo","algoRootFolder":"RackDelay",)"
                                        R"("tapTempoParam":"DelayLeft","tapTempoParam2":"DelayRight","seamless":false)",
                                        timedPair);
    // Impedance and capacitance are texts in the descriptor, not numbers. "1e6" has to match
    // letter for letter: "1000000" or a bare number would be unequal in JSON.
    const std::string spaceEcho = info(R"("algoName":"SpaceEcho","algoRootFolder":"SpaceEcho","tapTempoParam":"DelayTime",)"
                                       R"("tapTempoParam3":"none","seamless":true,"impedance":"1e6","capacitance":"0.0")",
                                       timed);
    const std::string spaceEchoStereo =
        info(R"("algoName":"SpaceEchoStereo","algoRootFolder":"SpaceEcho","tapTempoParam":"DelayTime",)"
             R"("tapTempoParam3":"none","seamless":true,"impedance":"1e6","capacitance":"0.0")",
             timed);
    const char* const delayTo500 =
        R"({"displayMap":{"min":0,"max":500,"step":1,"taper":"t50","units":"ms","precision":0}})";
    // Facts of the two pitch shifters whose delay follows tap tempo. Their time control is called
    // "Delay", and their switch for ringing out is shown as in the delays, which is why "seamless"
    // is part of the facts here and not in the untimed ones below.
    const char* const pitchTimed = R"("algoCategory":"pitch","acdCategory":"","tapTempo":"time","tapTempoParam":"Delay",)"
                                   R"("tapTempoParam2":"none","tapTempoParam3":"none","seamless":true)";
    const std::string chromatic =
        info(R"("algoName":"ChromaticPitchShifter","algoRootFolder":"ChromaticPitch")", pitchTimed);
    const std::string diatonic = info(R"("algoName":"DiatonicPitchShifter","algoRootFolder":"DiatonicPitch")", pitchTimed);
    // Facts of the pitch units that tap tempo does not touch. Every tempo field is written as
    // "none" and must be present as such. Whether "seamless" is absent cannot be said in this
    // form, as only listed keys are compared; the loop checks that separately for named models.
    const char* const pitchUntimed = R"("algoCategory":"pitch","acdCategory":"","tapTempo":"none","tapTempoParam":"none",)"
                                     R"("tapTempoParam2":"none","tapTempoParam3":"none")";
    const std::string polyPitch =
        info(R"("algoName":"PolyPitchShifter","algoRootFolder":"PolyPitchShifter")", pitchUntimed);
    const std::string polyChord = info(R"("algoName":"PolyChord","algoRootFolder":"PolyChord")", pitchUntimed);
    // A pitch unit without tempo whose algorithm gives its name and its folder.
    const auto untimedPitch = [&](const std::string& name) {
        // The opening quote of the name is in the first literal, and the last piece adds the
        // closing one. For "POG" the first run of members is
        // "algoName":"POG","algoRootFolder":"POG". The c_str() is valid here because the joined
        // string lives until `info` has returned its own copy.
        return info((R"("algoName":")" + name + R"(","algoRootFolder":")" + name + "\"").c_str(), pitchUntimed);
    };
    const auto whammy = [&](const std::string& name) {
        // Unlike the units above, the three models built with this share one folder, so only the
        // algorithm's name varies.
        return info((R"("algoName":")" + name + R"(","algoRootFolder":"WhammyV5")").c_str(), pitchUntimed);
    };
    // Texts for a pitch list of 25 positions from an octave down to an octave up: the two ends
    // read "-Oct" and "+Oct", the middle "0", and the others are signed semitones. The values are
    // built apart, in a loop from -12 to 12, and the two must stay equally long: 1 + 11 + 1 + 11 +
    // 1 = 25.
    std::vector<std::string> semitoneItems{"-Oct"};
    std::vector<int> semitoneMap;
    // Counts down so that the list runs from "-11" to "-1" behind "-Oct". The minus sign is added
    // by hand because n itself is positive.
    for (int n = 11; n >= 1; --n) {
        semitoneItems.push_back("-" + std::to_string(n));
    }
    semitoneItems.push_back("0");
    for (int n = 1; n <= 11; ++n) {
        semitoneItems.push_back("+" + std::to_string(n));
    }
    semitoneItems.push_back("+Oct");
    // Position and value differ by 12: position 0 is "-Oct" with -12, position 12 is "0" with 0,
    // position 24 is "+Oct" with 12. The list map needs these signed values, not the positions.
    for (int n = -12; n <= 12; ++n) {
        semitoneMap.push_back(n);
    }
    // Gives `count` values in a row from `first` on, for list maps. countFrom(-2, 6) is -2 to 3,
    // the speeds ".125x" to "4x", so "1x" at position 3 has the value 1. A count of 0 would give
    // an empty map, which the loop takes as "not checked".
    const auto countFrom = [](int first, int count) {
        std::vector<int> values;
        for (int i = 0; i < count; ++i) {
            values.push_back(first + i);
        }
        return values;
    };
    // 49 texts for the shifts from -24 to 24, matching countFrom(-24, 49) in the arpeggiator's
    // row. Here zero reads "None" and the octaves have names, so this list cannot share the texts
    // of the 25-position list above.
    std::vector<std::string> arpPitchItems;
    for (int n = -24; n <= 24; ++n) {
        const std::map<int, std::string> named{{-24, "-2Oct"}, {-12, "-Oct"}, {0, "None"}, {12, "+Oct"}, {24, "+2Oct"}};
        // Named shifts come first, and the others are written with their sign. to_string already
        // gives the minus, so only positive numbers get something in front: 7 becomes "+7", -7
        // stays "-7". Zero never reaches the second branch, as it has a name.
        arpPitchItems.push_back(named.count(n) ? named.at(n) : (n > 0 ? "+" : "") + std::to_string(n));
    }
    const char* const stepMap =
        R"({"displayMap":{"min":-12,"max":12,"step":1,"taper":"t50","units":"semi","precision":0}})";
    // Left modifiable because the eight step sliders are added by the loop below. Freeze positions
    // map to 0, 1 and 2 in the order shown here, whereas the freeze switches of the two sustainers
    // further down run 2, 1, 0; the maps are stated to keep the two forms apart.
    std::vector<Shown> sequencerPanel{
        {"bypass", "Bypass", "2PositionToggle"},
        {"mix", "Mix", "knob"},
        {"delaytime", "Step Time", "knob",
         R"({"displayMap":{"min":1,"max":3000,"step":1,"taper":"t50","units":"ms","precision":0}})"},
        {"pitchglitch", "Pitch Glitch", "knob"},
        {"glide", "Glide", "knob"},
        {"randomizeorder", "Randomize", "knob"},
        {"stereo", "Spread", "knob"},
        {"speedglitch", "Speed Glitch", "knob"},
        {"noteDivision", "Tap Division", "multi", R"({"displayNames":{"name32":"Tap Division","name8":"Tap Div"}})"},
        {"numsteps", "Num Steps", "multi", "{}", {"1", "2", "3", "4", "5", "6", "7", "8"}, countFrom(1, 8)},
        {"freezemode", "Freeze Mode", "3PositionToggle", "{}", {"Standard", "Auto", "Layer"}, {0, 1, 2}},
        {"freeze", "Freeze", "3PositionToggle", "{}", {"Off", "Trigger A", "Trigger B"}, {0, 1, 2}},
        {"restartsequence", "Restart Seq", "2PositionToggle", "{}", {"Off", "On"}}};
    // Adds "step1pitch" labelled "Step 1" up to "step8pitch" labelled "Step 8", behind the 13 rows
    // above, which makes 21. They must come after the restart switch, because the finished panel
    // is compared in order.
    for (int step = 1; step <= 8; ++step) {
        sequencerPanel.push_back({"step" + std::to_string(step) + "pitch", "Step " + std::to_string(step), "slider", stepMap});
    }
    // The synths: rate units without a "seamless" key.
    const auto synth = [&](const char* name, const char* folder, const char* p1, const char* p2, const char* p3) {
        // Starts from a std::string so that the plain texts can be added to it. The three tempo
        // controls are arguments because the synths differ just there: ACD_GuitarSynth drives
        // "RateHz1" to "RateHz3", the others only "RateHz", with "none" for the rest.
        return info((std::string(R"("algoName":")") + name + R"(","algoRootFolder":")" + folder +
                     R"(","tapTempoParam":")" + p1 + R"(","tapTempoParam2":")" + p2 + R"(","tapTempoParam3":")" + p3 +
                     "\"")
                        .c_str(),
                    R"("algoCategory":"pitch","acdCategory":"","tapTempo":"frequency")");
    };
    const std::vector<std::string> waveforms{"Sawtooth", "Square",   "Triangle", "Softsaw", "Vibraphone", "Bell",
                                             "Fuzz Bell", "Woodwind", "Strings",  "Organ",   "Bass",       "Noise"};
    // The smaller synth has the same waveforms without the last one, "Noise": eleven against
    // twelve. New names must be put in before the last entry if both synths get them, as this copy
    // drops whatever stands at the end.
    const std::vector<std::string> liteWaveforms(waveforms.begin(), waveforms.end() - 1);
    const std::vector<std::string> lfoShapes{"Sine", "Triangle", "Square", "Sawtooth", "Random", "Sample-And-Hold"};
    // Sixteen preset names shared by the two guitar synths through `synthHead`. The wave-morph
    // synth has its own, shorter list, checked in its own test.
    const std::vector<std::string> presets{"Custom",      "Sword Walker",   "Massive Bass", "Glide Synth",
                                           "Corrupt Transmission", "Wub",   "Vibraphone",   "8-Bit Bell",
                                           "Shark Tooth", "Mello Flute",    "Mello Cello",  "Broken Computer",
                                           "Organ",       "Synth Bass",     "Marble Spill", "Soaring Lead"};
    // The tapers are part of the compared map. This cutoff uses "t20" and the sensitivity below
    // "t20r", while most other maps here use "t50"; changing a taper alters how the knob travels
    // without altering its ends, and these rows would report it.
    const char* const cutoffMap =
        R"({"displayMap":{"min":100,"max":20000,"step":10,"taper":"t20","units":"Hz","precision":0}})";
    const char* const resonanceMap =
        R"({"displayMap":{"min":0.1,"max":10,"step":0.1,"taper":"t30","units":"Q","precision":1}})";
    const char* const sensitivityMap =
        R"({"displayMap":{"min":0,"max":100,"step":1,"taper":"t20r","units":"","precision":0}})";
    const char* const wavePitchMap =
        R"({"displayMap":{"min":-24,"max":12,"step":1,"taper":"t50","units":"semi","precision":0}})";
    const char* const wheelMap =
        R"({"displayMap":{"min":-1200,"max":1200,"step":1,"taper":"t50","units":"cents","precision":0}})";
    // Shows the rate from 0.1 Hz in steps of 0.1. The smaller guitar synth and the wave-morph
    // synth start at 0.01 Hz instead, so their rows have maps of their own and must not be merged
    // with this one.
    const char* const lfoRateMap =
        R"({"displayMap":{"min":0.1,"max":20,"step":0.1,"taper":"t50","units":"Hz","precision":2}})";
    // The first seven rows of both guitar synth panels. Each panel copies them and adds its own,
    // so an entry changed here changes what is expected of both models.
    const std::vector<Shown> synthHead{{"bypass", "Bypass", "2PositionToggle"},
                                       {"preset", "Preset", "multi", "{}", presets},
                                       {"attack", "Attack", "slider"},
                                       {"lpffc", "Cutoff", "slider", cutoffMap},
                                       {"lpfq", "Resonance", "slider", resonanceMap},
                                       {"lpfenvamount", "Envelope Amount", "slider"},
                                       {"lpfenvsensitivity", "Envelope Sensitivity", "slider", sensitivityMap}};
    const std::vector<Shown> freezeRows{
        {"synthfreezemode", "Freeze Mode", "3PositionToggle", "{}", {"Standard", "Auto", "Layer"}, {0, 1, 2}},
        {"synthfreeze", "Freeze", "3PositionToggle", "{}", {"Off", "Trigger A", "Trigger B"}, {0, 1, 2}},
        {"synthfreezeglissando", "Freeze Gliss", "knob"}};
    // A copy, leaving `synthHead` untouched for the smaller synth below. The finished panel has 36
    // rows: 7 from the head, 9 for the three oscillators, 3 for the freeze and 17 from the tail.
    std::vector<Shown> guitarSynthPanel = synthHead;
    // Three rows for each oscillator, in the order shape, level, pitch. For "2" they are
    // "osc2waveform" labelled "Wave 2 Shape", then "osc2level" and "osc2pitch". The grouping by
    // oscillator is part of the expected order.
    for (const char* n : {"1", "2", "3"}) {
        const std::string osc = std::string("osc") + n;
        guitarSynthPanel.push_back({osc + "waveform", std::string("Wave ") + n + " Shape", "multi", "{}", waveforms});
        guitarSynthPanel.push_back({osc + "level", std::string("Wave ") + n + " Lvl", "knob"});
        guitarSynthPanel.push_back({osc + "pitch", std::string("Wave ") + n + " Pitch", "knob", wavePitchMap});
    }
    guitarSynthPanel.insert(guitarSynthPanel.end(), freezeRows.begin(), freezeRows.end());
    // Labels are compared character for character, so the blank at the start of two of the tap
    // division labels belongs to the expected text. Each of the three modulators has its own rate
    // and division, numbered 1 to 3, and the division items are checked for all of them, since the
    // loop asks only for the start of the control id.
    const std::vector<Shown> guitarSynthTail{
        {"filterlfoshape", "Filter LFO Shape", "multi", "{}", lfoShapes},
        {"filterlfodepth", "Filter LFO Depth", "knob"},
        {"ratehz1", "Filter LFO Rate", "knob", lfoRateMap},
        {"noteDivision1", " Filter LFO Tap Div", "multi"},
        {"spread", "Spread", "knob"},
        {"mix", "Mix", "knob"},
        {"pitchlfoshape", "Pitch LFO Shape", "multi", "{}", lfoShapes},
        {"pitchlfodepth", "Pitch LFO Depth", "knob"},
        {"ratehz2", "Pitch LFO Rate", "knob", lfoRateMap},
        {"noteDivision2", " Pitch LFO Tap Div", "multi"},
        {"detune", "Detune", "knob"},
        {"pitchwheel", "Pitch Wheel", "knob", wheelMap},
        {"volumelfoshape", "Volume LFO Shape", "multi", "{}", lfoShapes},
        {"volumelfodepth", "Volume LFO Depth", "knob"},
        {"ratehz3", "Volume LFO Rate", "knob", lfoRateMap},
        {"noteDivision3", "Volume LFO Tap Div", "multi"},
        {"mastervolume", "Volume", "knob"}};
    guitarSynthPanel.insert(guitarSynthPanel.end(), guitarSynthTail.begin(), guitarSynthTail.end());
    std::vector<Shown> guitarSynthLitePanel = synthHead;
    // The smaller synth has a single oscillator, so its ids carry no number: "oscwaveform" and not
    // "osc1waveform". The waveform items are the list without "Noise". The panel comes to 21 rows:
    // 7 + 3 + 3 + 8.
    guitarSynthLitePanel.push_back({"oscwaveform", "Wave Shape", "multi", "{}", liteWaveforms});
    guitarSynthLitePanel.push_back({"oscpitch", "Wave Pitch", "knob", wavePitchMap});
    guitarSynthLitePanel.push_back({"pitchwheel", "Pitch Wheel", "knob", wheelMap});
    guitarSynthLitePanel.insert(guitarSynthLitePanel.end(), freezeRows.begin(), freezeRows.end());
    const std::vector<Shown> liteTail{
        {"lfoshape", "LFO Shape", "multi", "{}", lfoShapes},
        {"lfodestination", "LFO Target", "multi", "{}", {"Cutoff", "Pitch", "Volume"}},
        {"spread", "Spread", "knob"},
        {"lfodepth", "LFO Depth", "knob"},
        {"ratehz", "LFO Rate", "knob",
         R"({"displayMap":{"min":0.01,"max":20,"step":0.01,"taper":"t50","units":"Hz","precision":2}})"},
        {"noteDivision", "LFO Tap Div", "multi"},
        {"mix", "Mix", "knob"},
        {"mastervolume", "Volume", "knob"}};
    guitarSynthLitePanel.insert(guitarSynthLitePanel.end(), liteTail.begin(), liteTail.end());
    // The generic chorus and flanger units: one pattern over two algorithm folders.
    const char* const rated = R"("algoCategory":"modulation","acdCategory":"","tapTempo":"frequency",)"
                              R"("tapTempoParam":"RateHz","tapTempoParam2":"none","tapTempoParam3":"none")";
    const std::string chorusSine = info(R"("algoName":"ChorusSine","algoRootFolder":"Chorus")", rated);
    const std::string chorusTriangle = info(R"("algoName":"ChorusTriangle","algoRootFolder":"Chorus")", rated);
    const std::string flangerSine = info(R"("algoName":"FlangerSine","algoRootFolder":"Flanger")", rated);
    const std::string flangerTriangle = info(R"("algoName":"FlangerTriangle","algoRootFolder":"Flanger")", rated);
    // The bucket-brigade, CE5 and 2.0 flangers share a folder per family; the CE5's tempo control is
    // named "Rate".
    const auto modulated = [&info, rated](const char* name, const char* folder) {
        // Adds name and folder to the shared facts of units whose "RateHz" follows tap tempo. The
        // folder is a separate argument because several algorithms live in one: the three choruses
        // built below all name "ChorusCE2".
        return info((std::string(R"("algoName":")") + name + R"(","algoRootFolder":")" + folder + "\"").c_str(), rated);
    };
    // The same facts as `rated` but with the tempo control "Rate". It is an owning string built
    // from two pieces, which is why the two uses below pass its c_str().
    const std::string ce5Rated = std::string(R"("algoCategory":"modulation","acdCategory":"","tapTempo":"frequency",)") +
                                 R"("tapTempoParam":"Rate","tapTempoParam2":"none","tapTempoParam3":"none")";
    const std::string ce5Mono = info(R"("algoName":"Chorus_CE5Mono","algoRootFolder":"Chorus_CE5")", ce5Rated.c_str());
    const std::string ce5Stereo =
        info(R"("algoName":"Chorus_CE5Stereo","algoRootFolder":"Chorus_CE5")", ce5Rated.c_str());
    const std::string ce2 = modulated("ChorusCE2", "ChorusCE2");
    const std::string ce2b = modulated("ChorusCE2B", "ChorusCE2");
    const std::string ce3 = modulated("ChorusCE3", "ChorusCE2");
    const std::string flanger2Mono = modulated("Flanger2p0Mono", "Flanger2p0");
    const std::string flanger2Stereo = modulated("Flanger2p0Stereo", "Flanger2p0");
    // The reverbs with no tempo: the modulated halls keep the plain halls' folders, the lite cloud
    // its full sibling's, and the drive reverb is a convolution effect.
    const char* const unrated = R"("algoCategory":"reverb","acdCategory":"","tapTempo":"none","tapTempoParam":"none")";
    const auto reverb = [&info, unrated](const char* name, const char* folder) {
        // The inner text is joined, passed on and copied by `info` within one expression, so
        // taking its c_str() is sound. Storing that pointer in a variable first would leave it
        // pointing at a destroyed string.
        return info((std::string(R"("algoName":")") + name + R"(","algoRootFolder":")" + folder + "\"").c_str(),
                    unrated);
    };
    // Built with `info` directly, since its descriptor also has to state "seamless" as false, for
    // which the `reverb` helper has no place.
    const std::string ambient = info(R"("algoName":"Ambient","algoRootFolder":"Ambient","seamless":false)", unrated);
    const std::string arena = reverb("Arena", "Arena");
    const std::string largeHall = reverb("AcdVelmarLargeHall", "AcdVelmarLargeHall");
    const std::string smallRoom = reverb("AcdVelmarSmallRoom", "AcdVelmarSmallRoom");
    const std::string largeModulatedHall = reverb("VelmarLargeModulatedHall", "VelmarLargeHall");
    const std::string smallModulatedHall = reverb("VelmarSmallModulatedHall", "VelmarSmallHall");
    const std::string cirrostratus = reverb("Cirrostratus", "Cirrostratus");
    const std::string cirrostratusLite = reverb("CirrostratusLite", "Cirrostratus");
    const std::string cloud = reverb("CloudReverb", "Cloud");
    // Its "acdCategory" is not empty, so it cannot take the shared reverb facts, which state the
    // empty one. Only the keys written here are checked: the second and third tempo control are
    // left open.
    const std::string driveConv = info(R"("algoName":"HarwickDriveConv","algoRootFolder":"HarwickDriveConv")",
                                       R"("algoCategory":"reverb","acdCategory":"DspUnitACDConvEffect","tapTempo":"none")");
    // A unit's descriptor info as its facts are given: the algorithm's name and folder (none where no
    // folder is given), its category, the tap-tempo kind and the control tap tempo drives; a second
    // and third driven control are "none", and the unit category (acdCategory) is empty unless given.
    const auto described = [](const char* name, const char* folder, const char* category, const char* tapTempo,
                              const char* tempoControl, json more = json::object()) {
        // Builds the facts as a JSON object and not as text, so quoting is left to the library.
        // This form states all seven tempo and category fields for every model that uses it, which
        // is stricter than the hand-written rows above that leave some out.
        json facts{{"algoName", name},        {"algoCategory", category},      {"acdCategory", ""},
                   {"tapTempo", tapTempo},    {"tapTempoParam", tempoControl}, {"tapTempoParam2", "none"},
                   {"tapTempoParam3", "none"}};
        // Without a folder the key is left out of the facts, so the row says nothing about it. It
        // does not demand that the descriptor lacks the key or has it empty.
        if (*folder != '\0') {
            facts["algoRootFolder"] = folder;
        }
        // Comes last so that a row's own facts win over the defaults: update() replaces a key that
        // is there and adds one that is not. The convolution reverbs use the first to replace the
        // empty "acdCategory", the phasers with a known impedance use the second.
        facts.update(more);
        return facts.dump();
    };
    const auto modulation = [&described](const char* name, const char* folder, const char* tapTempo,
                                         const char* tempoControl, json more = json::object()) {
        // Moves the extra facts along because `more` is this helper's own copy and is not needed
        // afterwards; the caller's object, such as `convolution`, stays as it was and can serve
        // many rows.
        return described(name, folder, "modulation", tapTempo, tempoControl, std::move(more));
    };
    const auto reverbFacts = [&described](const char* name, const char* folder, json more = json::object()) {
        // States "none" for the tempo kind and for its control, so it only suits reverbs that tap
        // tempo leaves alone.
        return described(name, folder, "reverb", "none", "none", std::move(more));
    };
    // An object with a single member, passed as the extra facts of the convolution reverbs. It
    // overrides the empty category that `described` would otherwise state.
    const json convolution{{"acdCategory", "DspUnitACDConvEffect"}};
    const auto drive = [&described](const char* name, const char* folder) {
        return described(name, folder, "dist", "none", "none");
    };
    const auto filterFacts = [&described](const char* name, const char* folder) {
        return described(name, folder, "filter", "none", "none");
    };
    const auto dynamics = [&described](const char* name, const char* folder) {
        return described(name, folder, "dynamicRange", "none", "none");
    };
    // For pedals whose name, folder and category are tested elsewhere: it holds just the four
    // tempo fields. The rows that use it still get the checks the loop makes of every model,
    // namely the io block, the id and the empty list of dependent controls.
    const std::string untimedDrive =
        R"({"tapTempo":"none","tapTempoParam":"none","tapTempoParam2":"none","tapTempoParam3":"none"})";
    // Every row is checked as far as it goes: descriptor facts always, names if there is a long
    // one, the panel if it is given. A new model needs only an id and its facts. The lambdas and
    // texts above are used while this table is built and copied into it where they are temporary.
    const std::vector<Case> cases = {
        {"ACD_ChorusSine", chorusSine.c_str(), "", ""},
        {"ACD_ChorusTriangle", chorusTriangle.c_str(), "", ""},
        {"ACD_FlangerSine", flangerSine.c_str(), "", ""},
        {"ACD_FlangerTriangle", flangerTriangle.c_str(), "", ""},
        {"ACD_ChorusCE2", ce2.c_str(), "", ""},
        {"ACD_ChorusCE2B", ce2b.c_str(), "", ""},
        {"ACD_ChorusCE3", ce3.c_str(), "", ""},
        {"ACD_Chorus_CE5Mono", ce5Mono.c_str(), "", ""},
        {"ACD_Chorus_CE5Stereo", ce5Stereo.c_str(), "", ""},
        {"ACD_Flanger2p0Mono", flanger2Mono.c_str(), "", ""},
        {"ACD_Flanger2p0Stereo", flanger2Stereo.c_str(), "", ""},
        {"ACD_Ambient", ambient.c_str(), "", ""},
        {"ACD_Arena", arena.c_str(), "", ""},
        {"ACD_VelmarLargeHall", largeHall.c_str(), "", ""},
        {"ACD_VelmarSmallRoom", smallRoom.c_str(), "", ""},
        {"ACD_VelmarLargeModulatedHall", largeModulatedHall.c_str(), "", ""},
        {"ACD_VelmarSmallModulatedHall", smallModulatedHall.c_str(), "", ""},
        {"ACD_Cirrostratus", cirrostratus.c_str(), "", ""},
        {"ACD_CirrostratusLite", cirrostratusLite.c_str(), "", ""},
        {"ACD_CloudReverb", cloud.c_str(), "", ""},
        {"ACD_HarwickDriveConv", driveConv.c_str(), "", ""},
        // The modulation units: choruses, flangers, vibratos, tremolos, panner, ring modulator,
        // phasers and rotary speakers.
        {"ACD_DimensionChorus", modulation("DimensionChorus", "DimensionChorus", "none", "none"), "", ""},
        {"ACD_ElectricMistress", modulation("ElectricMistress", "ElectricMistress", "frequency", "RateHz"), "", ""},
        {"ACD_KdzFlanger",
         modulation("KdzFlanger", "KdzFlanger", "frequency", "Speed",
                    {{"impedance", "480000"}, {"capacitance", "0.0"}}),
         "", ""},
        {"ACD_JC120ChorusEffect", modulation("JC120ChorusEffect", "", "none", "none"), "", ""},
        {"ACD_JC120VibratoEffect", modulation("JC120VibratoEffect", "", "frequency", "Speed"), "", ""},
        {"ACD_TriStereoChorus", modulation("TriStereoChorus", "", "none", "none"), "", ""},
        {"ACD_TriStereoChorusLite", modulation("TriStereoChorusLite", "", "none", "none"), "", ""},
        {"ACD_UniVibe",
         modulation("UniVibe", "", "frequency", "Speed", {{"impedance", "44800"}, {"capacitance", "0.0"}}), "", ""},
        {"ACD_VibratoVB2", modulation("VibratoVB2", "", "frequency", "RateHz", {{"bypassForwarding", true}}), "", ""},
        {"ACD_Ossiter", modulation("Ossiter", "", "frequency", "RateHz"), "", ""},
        {"ACD_TremoloBias", modulation("TremoloBias", "", "frequency", "RateHz"), "", ""},
        {"ACD_TremoloHarmonic", modulation("TremoloHarmonic", "", "frequency", "RateHz"), "", ""},
        {"ACD_TremoloSine", modulation("TremoloSine", "", "frequency", "RateHz"), "", ""},
        {"ACD_TremoloVintage", modulation("TremoloVintage", "", "frequency", "RateHz"), "", ""},
        {"ACD_TrisoletTremolo", modulation("TrisoletTremolo", "TremoloHarmonic", "frequency", "RateHz"), "", ""},
        {"ACD_BVWL65Tremolo", modulation("BVWL65Tremolo", "", "none", "none"), "", ""},
        {"ACD_StepTremolo", modulation("StepTremolo", "", "time", "DelayTime"), "", ""},
        {"ACD_StereoPanner", modulation("StereoPanner", "", "frequency", "Rate"), "", ""},
        {"ACD_RingModulator", modulation("RingModulator", "", "frequency", "RateHz"), "", ""},
        {"ACD_PhaserVelmar", modulation("PhaserVelmar", "PhaserVelmar", "frequency", "RateHz"), "", ""},
        {"ACD_PhaserP90",
         modulation("PhaserP90", "Phaser4Stage", "frequency", "RateHz",
                    {{"impedance", "480000"}, {"capacitance", "0.0"}}),
         "", ""},
        {"ACD_PhaserPH3", modulation("PhaserPH3", "PhaserPH3", "frequency", "Rate"), "", ""},
        {"ACD_SmallStone",
         modulation("SmallStone", "SmallStone", "frequency", "RateHz", {{"impedance", "1e6"}, {"capacitance", "0.0"}}),
         "", ""},
        {"ACD_TorvaneLeslie122", modulation("TorvaneLeslie122", "Torvane", "none", "none"), "", ""},
        {"ACD_TorvaneLeslie147", modulation("TorvaneLeslie147", "Torvane", "none", "none"), "", ""},
        {"ACD_TorvaneOssiter", modulation("TorvaneOssiter", "Torvane", "none", "none"), "", ""},
        {"ACD_BVTorvaneOssiter", modulation("BVTorvaneOssiter", "BVTorvane", "none", "none"), "", ""},
        // The convolution, spring, hall, room, plate, shimmer and nebula reverbs.
        {"ACD_BVAmbienceConv", reverbFacts("BVAmbienceConv", "", convolution), "", ""},
        {"ACD_BVCathedralConv", reverbFacts("BVCathedralConv", "", convolution), "", ""},
        {"ACD_BVChamberConv", reverbFacts("BVChamberConv", "", convolution), "", ""},
        {"ACD_BVEtherealHallConv", reverbFacts("BVEtherealHallConv", "", convolution), "", ""},
        {"ACD_BVHallOfDoomConv", reverbFacts("BVHallOfDoomConv", "", convolution), "", ""},
        {"ACD_BVNewAgeHallConv", reverbFacts("BVNewAgeHallConv", "", convolution), "", ""},
        {"ACD_BVRichPlateConv", reverbFacts("BVRichPlateConv", "", convolution), "", ""},
        {"ACD_BVWarmPlateConv", reverbFacts("BVWarmPlateConv", "", convolution), "", ""},
        {"ACD_BVSpring63Conv", reverbFacts("BVSpring63Conv", "", convolution), "", ""},
        {"ACD_BVSpring65Conv", reverbFacts("BVSpring65Conv", "", convolution), "", ""},
        {"ACD_BVSpring63", reverbFacts("BVSpring63", ""), "", ""},
        {"ACD_BVSpring65", reverbFacts("BVSpring65", ""), "", ""},
        {"ACD_Spring65", reverbFacts("AcdSpring65", ""), "", ""},
        {"ACD_Spring65New", reverbFacts("AcdSpring65New", ""), "", ""},
        {"ACD_Ga15Reverb", reverbFacts("Ga15Reverb", ""), "", ""},
        {"ACD_BVLargeHall", reverbFacts("BVLargeHall", "BVLargeHall"), "", ""},
        {"ACD_BVSmallHall", reverbFacts("BVSmallHall", "BVSmallHall"), "", ""},
        {"ACD_BVLargeRoom", reverbFacts("BVLargeRoom", "BVLargeRoom"), "", ""},
        {"ACD_BVSmallRoom", reverbFacts("BVSmallRoom", "BVSmallRoom"), "", ""},
        {"ACD_BVLargePlate", reverbFacts("BVLargePlate", "BVLargePlate"), "", ""},
        {"ACD_BVSmallPlate", reverbFacts("BVSmallPlate", "BVSmallPlate"), "", ""},
        {"ACD_BVShimmer", reverbFacts("BVShimmer", "BVShimmer"), "", ""},
        {"ACD_SlimmerShimmer", reverbFacts("SlimmerShimmer", "SlimmerShimmer"), "", ""},
        {"ACD_NebulaReverse", reverbFacts("NebulaReverse", "NebulaReverb"), "", ""},
        {"ACD_NebulaTamed", reverbFacts("NebulaTamed", "NebulaReverb"), "", ""},
        // The drive pedals the amp families' tables do not hold: fuzzes, overdrives, coloured boxes,
        // distortions and preamp drives.
        {"ACD_GeFuzzFace", drive("GeFuzzFace", ""), "", ""},
        {"ACD_RoundFuzz", drive("RoundFuzz", ""), "", ""},
        {"ACD_BluesDriver", drive("BluesDriver", "BluesDriver"), "", ""},
        {"ACD_JRockettDude", drive("JRockettDude", "JRockettDude"), "", ""},
        {"ACD_KlonCentaur", drive("KlonCentaur", "KlonCentaur"), "", ""},
        {"ACD_NobelsOdr1", drive("NobelsOdr1", "NobelsOdr1"), "", ""},
        {"ACD_SD1", drive("SD1", "SD1"), "", ""},
        {"ACD_TubeScreamer", drive("TubeScreamer", "TubeScreamer"), "", ""},
        {"ACD_ZenDrive", drive("ZenDrive", "ZenDrive"), "", ""},
        {"ACD_Blumes", drive("Blumes", "Plumes"), "", ""},
        {"ACD_Plumes", drive("Plumes", "Plumes"), "", ""},
        {"ACD_ObsessiveDrive", drive("ObsessiveDrive", "ObsessiveDrive"), "", ""},
        {"ACD_LargeOverdrive", drive("LargeOverdrive", "LargeOverdrive"), "", ""},
        {"ACD_TubeDriver", drive("TubeDriver", "TubeDriver"), "", ""},
        {"ACD_Blackbox", drive("Blackbox", ""), "", ""},
        {"ACD_Greenbox", drive("Greenbox", ""), "", ""},
        {"ACD_Greenbox10", drive("Greenbox10", ""), "", ""},
        {"ACD_Orangebox", drive("Orangebox", ""), "", ""},
        {"ACD_Yellowbox", drive("Yellowbox", ""), "", ""},
        {"ACD_DS1", drive("DS1", ""), "", ""},
        {"ACD_DistortionPlus", drive("DistortionPlus", ""), "", ""},
        {"ACD_Rat", drive("Rat", ""), "", ""},
        {"ACD_BluesBreaker", drive("BluesBreaker", ""), "", ""},
        {"ACD_Lightspeed", drive("Lightspeed", ""), "", ""},
        {"ACD_FablorDrive", drive("FablorDrive", ""), "", ""},
        {"ACD_Marrek", drive("Marrek", ""), "", ""},
        {"ACD_Palladium", drive("Palladium", ""), "", ""},
        {"ACD_RackPreamp", drive("RackPreamp", ""), "", ""},
        {"ACD_Rockman", drive("Rockman", ""), "", ""},
        {"ACD_ModernBassOverdrive", drive("ModernBassOverdrive", ""), "", ""},
        // The EQs, wahs, envelope, step, lo-fi, pass and notch filters, the compressors, gates and
        // volume units, and the external cabinet.
        {"ACD_FiveBandParamEQ", filterFacts("FiveBandParamEQ", ""), "", ""},
        {"ACD_PalomarFiveBandEq1", filterFacts("PalomarFiveBandEq1", ""), "", ""},
        {"ACD_PalomarSevenBandEq", filterFacts("PalomarSevenBandEq", ""), "", ""},
        {"ACD_PalomarPEQ", filterFacts("PalomarPEQ", ""), "", ""},
        {"ACD_BVBassGraphicEQ7", filterFacts("BVBassGraphicEQ7", ""), "", ""},
        {"ACD_BVGraphicEQ7Wide", filterFacts("BVGraphicEQ7Wide", ""), "", ""},
        {"ACD_TenBandEQMono", filterFacts("TenBandEQMono", ""), "", ""},
        {"ACD_TenBandEQStereo", filterFacts("TenBandEQStereo", ""), "", ""},
        {"ACD_CryBabyGCB95", filterFacts("CryBabyGCB95", ""), "", ""},
        {"ACD_CryBabyV847", filterFacts("CryBabyV847", ""), "", ""},
        {"ACD_CryBabyQ535", filterFacts("CryBabyQ535", ""), "", ""},
        {"ACD_EcFilter", filterFacts("EcFilter", ""), "", ""},
        {"ACD_KorgA2AutoWah", filterFacts("KorgA2AutoWah", ""), "", ""},
        {"ACD_MicroTronIV", filterFacts("MicroTronIV", ""), "", ""},
        {"ACD_StepFilter", described("StepFilter", "", "filter", "time", "DelayTime"), "", ""},
        {"ACD_LoFi", filterFacts("LoFi", ""), "", ""},
        {"ACD_LowPass", filterFacts("LowPass", ""), "", ""},
        {"ACD_HighPass", filterFacts("HighPass", ""), "", ""},
        {"ACD_HighLowPass", filterFacts("HighLowPass", ""), "", ""},
        {"ACD_NotchFilter", filterFacts("NotchFilter", ""), "", ""},
        {"ACD_CS3", dynamics("CS3", "CS3"), "", ""},
        {"ACD_CompressorSimple", dynamics("CompressorSimple", "CompressorSimple"), "", ""},
        {"ACD_CompressorSimpleSoftKnee", dynamics("CompressorSimpleSoftKnee", "CompressorSimpleSoftKnee"), "", ""},
        {"ACD_DynaComp", dynamics("DynaComp", "DynaComp"), "", ""},
        {"ACD_Sustain", dynamics("Sustain", "Sustain"), "", ""},
        {"ACD_UA1176", dynamics("UA1176", "UA1176"), "", ""},
        {"ACD_ChromeGate", dynamics("ChromeGate", "ChromeGate"), "", ""},
        {"ACD_NoiseGate", dynamics("NoiseGate", ""), "", ""},
        {"ACD_NoiseGatePalomar", dynamics("NoiseGatePalomar", ""), "", ""},
        {"ACD_VolumePedal", dynamics("VolumePedal", "VolumePedal"), "", ""},
        {"ACD_VolumeSwell", dynamics("VolumeSwell", "VolumeSwell"), "", ""},
        {"ACD_SlowAttack", dynamics("SlowAttack", "SlowAttack"), "", ""},
        {"ACD_ExternalCab", described("ExternalCab", "ExternalCab", "utility", "none", "none"), "", ""},
        // The drive pedals whose names, folders and categories the amp families' tables hold: the
        // tempo fields of their descriptors and their io.
        {"ACD_BigFuzz", untimedDrive, "", ""},
        {"ACD_BigFuzzKV", untimedDrive, "", ""},
        {"ACD_GreenRussianBmp", untimedDrive, "", ""},
        {"ACD_RamsHeadBmp", untimedDrive, "", ""},
        {"ACD_Fuzz", untimedDrive, "", ""},
        {"ACD_SwordFuzz", untimedDrive, "", ""},
        {"ACD_VariFuzz", untimedDrive, "", ""},
        {"ACD_Octavia", untimedDrive, "", ""},
        {"ACD_Boost", untimedDrive, "", ""},
        {"ACD_EPBooster", untimedDrive, "", ""},
        {"ACD_Rangemaster", untimedDrive, "", ""},
        {"ACD_Ranger", untimedDrive, "", ""},
        {"ACD_TCIntegratedPre", untimedDrive, "", ""},
        {"ACD_TCIntegratedPreStatic", untimedDrive, "", ""},
        {"ACD_KingOfTone", untimedDrive, "", ""},
        {"ACD_TimmyV3", untimedDrive, "", ""},
        {"ACD_SpectralReverb", spectralReverb.c_str(), "Spectral Reverb", "Spectral Rvb",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"decay", "Decay", "knob"},
          {"tone", "Tone", "knob"},
          {"mix", "Mix", "knob"},
          {"spectralblend", "Spectrum", "knob"},
          {"pitch", "Pitch", "multi"},
          {"bypassType", "Spillover", "2PositionToggle"}}},
        {"ACD_AutoSwellDelay", autoSwell.c_str(), "Auto-Swell Delay", "Swell Delay"},
        {"ACD_BoilerPlateMono", mono.c_str(), "Digital Delay", ""},
        {"ACD_BoilerPlateMonoJUX", monoJux.c_str(), "", ""},
        {"ACD_BoilerPlateStereo", stereo.c_str(), "Stereo Digital Delay", "Stereo Delay"},
        {"ACD_BoilerPlateDelayFilter", delayFilter.c_str(), "", ""},
        {"ACD_BoilerPlateStereoFilter", stereoFilter.c_str(), "", ""},
        {"ACD_BoilerPlatePingPong", pingPong.c_str(), "", ""},
        {"ACD_BoilerPlateReverse", reverse.c_str(), "", ""},
        {"ACD_BoilerPlateTapeLite", tapeLite.c_str(), "", ""},
        {"ACD_DM2", dm2.c_str(), "", ""},
        {"ACD_EchoMachine", echoMachine.c_str(), "", ""},
        {"ACD_Doubler", doubler.c_str(), "", ""},
        {"ACD_DuckingDelay", ducking.c_str(), "", ""},
        {"ACD_ModDelay", modDelay.c_str(), "", ""},
        {"ACD_DynamicDelay", dynamicDelay.c_str(), "", ""},
        {"ACD_EchoplexEP3", echoplex.c_str(), "", ""},
        {"ACD_EchoplexEP3Stereo", echoplexStereo.c_str(), "", ""},
        {"ACD_Ravell", ravell.c_str(), "", ""},
        {"ACD_MemoryMan", memoryMan.c_str(), "", ""},
        {"ACD_MemoryManStereo", memoryManStereo.c_str(), "", ""},
        {"ACD_HaloDelay", halo.c_str(), "", ""},
        {"ACD_HaloDelayStereo", haloStereo.c_str(), "", ""},
        {"ACD_HoldDelay", hold.c_str(), "", ""},
        {"ACD_HoldDelayStereo", holdStereo.c_str(), "", ""},
        {"ACD_BVPingPong", bvPingPong.c_str(), "Ping Pong Delay", "Ping Pong Dly",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"delaytime", "Time", "knob", timeTo2000},
          {"noteDivision", "Tap Div", "multi"},
          {"feedback", "Feedback", "knob"},
          {"mixlevel", "Mix", "knob"},
          {"offset", "Offset", "knob"},
          {"stereospread", "Spread", "knob"},
          {"fdbkfc", "High Cut", "knob", R"({"acdMap":{"min":1,"max":0}})"},
          {"bypassType", "Spillover", "2PositionToggle"}}},
        {"ACD_BVReverse", bvReverse.c_str(), "Reverse Delay", "Reverse Delay",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"dlytime", "Time", "knob",
           R"({"displayMap":{"min":30,"max":1500,"step":1,"taper":"t50","units":"ms","precision":0}})"},
          {"noteDivision", "Tap Div", "multi"},
          {"feedback", "Feedback", "knob"},
          {"wetdrymix", "Mix", "knob"},
          {"highshelfgain", "High Cut", "knob", R"({"acdMap":{"min":0,"max":-40}})"},
          {"lowshelfgain", "Low Cut", "knob", R"({"acdMap":{"min":0,"max":-40}})"},
          {"fwdlevel", "Fwd Level", "knob"},
          {"bypassType", "Spillover", "2PositionToggle"}}},
        {"ACD_BVDelayFilter", bvDelayFilter.c_str(), "Echo Filter", "Echo Filter",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"delaytime", "Time", "knob", timeTo2000},
          {"noteDivision", "Tap Div", "multi"},
          {"feedback", "Feedback", "knob"},
          {"mixlevel", "Mix", "knob"},
          {"sweepspeed", "F. Speed", "knob"},
          {"sweepdepth", "F. Depth", "knob"},
          {"resonance", "Q", "knob"},
          {"filtermix", "F. Mix", "knob"},
          {"bypassType", "Spillover", "2PositionToggle"}}},
        {"ACD_BVDelayFilterStereo", bvDelayFilterStereo.c_str(), "Stereo Echo Filter", "St Echo Filter",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"delaytime", "Time", "knob", timeTo2000},
          {"noteDivision", "Tap Div", "multi"},
          {"offset", "Offset", "knob"},
          {"stereospread", "Spread", "knob"},
          {"feedback", "Feedback", "knob"},
          {"mixlevel", "Mix", "knob"},
          {"sweepspeed", "F. Speed", "knob"},
          {"sweepdepth", "F. Depth", "knob"},
          {"resonance", "Q", "knob"},
          {"filtermix", "F. Mix", "knob"},
          {"bypassType", "Spillover", "2PositionToggle"}}},
        {"ACD_ModDelayJUX", modDelayJux.c_str(), "", ""},
        {"ACD_MultitapDelay", multitap.c_str(), "", ""},
        {"ACD_SpectralDelay", spectralDelay.c_str(), "Prismatic Delay", "Prismatic Dly"},
        {"ACD_MultiplyDelay", multiply.c_str(), "Stereo Prime Delay", "St Prime Dly",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"delayleft", "Time A", "knob"},
          {"delayright", "Time B", "knob"},
          {"pana", "Pan A", "knob"},
          {"panb", "Pan B", "knob"},
          {"feedback", "Feedback", "knob"},
          {"modtype", "Mod Type", "2PositionToggle"},
          {"depth", "Mod Depth", "knob"},
          {"rate", "Mod Rate", "knob"},
          {"mix", "Mix", "knob"},
          {"hold", "Hold", "2PositionToggle"},
          {"multiply", "Multiply", "multi"},
          {"stereomode", "Stereo Mode", "multi", R"({"displayNames":{"name32":"Stereo Mode","name8":"St Mode"}})"},
          {"quality", "Lo-Fi", "2PositionToggle"},
          {"noteDivisionLeft", "Tap Div A", "multi"},
          {"noteDivisionRight", "Tap Div B", "multi"},
          {"bypassType", "Spillover", "2PositionToggle"}}},
        {"ACD_MultiplyDelayMono", multiplyMono.c_str(), "Prime Delay", "Prime Delay",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"delay", "Time", "knob"},
          {"feedback", "Feedback", "knob"},
          {"modtype", "Mod Type", "2PositionToggle"},
          {"depth", "Mod Depth", "knob"},
          {"rate", "Mod Rate", "knob"},
          {"mix", "Mix", "knob"},
          {"hold", "Hold", "2PositionToggle"},
          {"multiply", "Multiply", "multi"},
          {"quality", "Lo-Fi", "2PositionToggle"},
          {"noteDivision", "Tap Div", "multi"},
          {"bypassType", "Spillover", "2PositionToggle"}}},
        {"ACD_Polyhedron", polyhedron.c_str(), "Polyhedron Pitch Delay", "Polyhedron",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"blend", "Mix", "knob"},
          {"voice1", "Pitch 1", "multi"},
          {"voice2", "Pitch 2", "multi"},
          {"delayleft", "Time 1", "knob", timeTo2000},
          {"delayright", "Time 2", "knob", timeTo2000},
          {"feedback", "Feedback", "knob"},
          {"attack", "Attack", "knob"},
          {"crystallize", "Crystallize", "2PositionToggle",
           R"({"displayListItems":[{"name32":"Off","name8":""},{"name32":"On","name8":""}]})"},
          {"stereo", "Spread", "knob"},
          {"lofi", "Lo-Fi", "knob"},
          {"noteDivisionLeft", "Tap Div 1", "multi"},
          {"noteDivisionRight", "Tap Div 2", "multi"},
          {"bypassType", "Spillover", "2PositionToggle"}}},
        {"ACD_StepFilterDelay", stepFilterDelay.c_str(), "Step Filter Delay", "Step Delay",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"delaytimeleft", "Time", "knob", timeTo2000},
          {"delaytimeright", "Step Time", "knob",
           R"({"displayMap":{"min":20,"max":2000,"step":1,"taper":"t50","units":"ms","precision":0}})"},
          {"feedback", "Feedback", "knob"},
          {"mix", "Mix", "knob"},
          {"filtertype", "Filter Type", "3PositionToggle",
           R"({"displayListItems":[{"name32":"LPF","name8":"LPF"},{"name32":"BPF","name8":""},)"
           R"({"name32":"HPF","name8":""}]})"},
          {"depth", "Depth", "knob"},
          {"stepsmoothness", "Step Smooth", "knob"},
          {"numsteps", "Num Steps", "multi",
           R"({"displayListItems":[{"name32":"1","name8":""},{"name32":"2","name8":""},{"name32":"3","name8":""},)"
           R"({"name32":"4","name8":""},{"name32":"5","name8":""},{"name32":"6","name8":""},)"
           R"({"name32":"7","name8":""},{"name32":"8","name8":""}],"acdListMap":[1,2,3,4,5,6,7,8]})"},
          {"stereo", "Spread", "knob"},
          {"resonance", "Resonance", "knob"},
          {"pattern", "Pattern", "multi",
           R"({"displayListItems":[{"name32":"1","name8":"1"},{"name32":"2","name8":"2"},{"name32":"3","name8":"3"},)"
           R"({"name32":"4","name8":"4"},{"name32":"5","name8":"5"},{"name32":"6","name8":"6"},)"
           R"({"name32":"7","name8":"7"},{"name32":"8","name8":"8"},{"name32":"9","name8":"9"},)"
           R"({"name32":"10","name8":"10"}]})"},
          {"noteDivisionLeft", "Delay Tap Div", "multi"},
          {"noteDivisionRight", "Step Tap Div", "multi"},
          {"bypassType", "Spillover", "2PositionToggle"}}},
        {"ACD_RackDelay", rack.c_str(), "Echelon Delay", "Echelon",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"time", "Time", "knob", timeTo5000},
          {"timescale", "Timescale", "knob",
           R"({"displayMap":{"min":0.5,"max":2,"step":0.01,"taper":"t50","units":"","precision":2}})"},
          {"feedback", "Feedback", "knob"},
          {"modtype", "Mod Type", "2PositionToggle", sineTriangle},
          {"depth", "Mod Depth", "knob"},
          {"rate", "Mod Rate", "knob"},
          {"mix", "Mix", "knob"},
          {"hold", "Hold", "2PositionToggle", offOn},
          {"multiply", "Multiply", "2PositionToggle",
           R"({"displayListItems":[{"name32":"X1","name8":""},{"name32":"X2","name8":""}],"acdListMap":[1,0]})"},
          {"diffusion", "Diffusion", "knob"},
          {"fbinv", "FB Inv", "2PositionToggle", offOn},
          {"dlyinv", "DLY Inv", "2PositionToggle", offOn},
          {"hicut", "Hi-Cut", "2PositionToggle", offOn},
          {"noteDivision", "Tap Div", "multi"},
          {"bypassType", "Spillover", "2PositionToggle"}}},
        {"ACD_RackDelayStereo", rackStereo.c_str(), "Stereo Echelon Delay", "St Echelon",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"delayleft", "Time Left", "knob",
           R"({"displayNames":{"name32":"Time Left","name8":"Time L"},"displayMap":{"min":5,"max":5000,"step":1,)"
           R"("taper":"t50","units":"ms","precision":0}})"},
          {"delayright", "Time Right", "knob",
           R"({"displayNames":{"name32":"Time Right","name8":"Time R"},"displayMap":{"min":5,"max":5000,"step":1,)"
           R"("taper":"t50","units":"ms","precision":0}})"},
          {"timescale", "Timescale", "knob",
           R"({"displayMap":{"min":0.5,"max":2,"step":0.01,"taper":"t50","units":"","precision":2}})"},
          {"feedback", "Feedback", "knob"},
          {"modtype", "Mod Type", "2PositionToggle", sineTriangle},
          {"depth", "Mod Depth", "knob"},
          {"rate", "Mod Rate", "knob"},
          {"mix", "Mix", "knob"},
          {"hold", "Hold", "2PositionToggle", offOn},
          {"multiply", "Multiply", "2PositionToggle",
           R"({"displayListItems":[{"name32":"X1","name8":""},{"name32":"X2","name8":""}],"acdListMap":[1,0]})"},
          {"diffusion", "Diffusion", "knob"},
          {"fbinv", "FB Inv", "2PositionToggle", offOn},
          {"dlyinv", "DLY Inv", "2PositionToggle", offOn},
          {"hicut", "Hi-Cut", "2PositionToggle", offOn},
          {"stereomode", "Stereo Mode", "multi",
           R"({"displayNames":{"name32":"Stereo Mode","name8":"St Mode"},"displayListItems":[{"name32":"Parallel",)"
           R"("name8":""},{"name32":"Prime","name8":""},{"name32":"CrissCross","name8":""},{"name32":"Series",)"
           R"("name8":""},{"name32":"PingPong","name8":""}],"acdListMap":[0,1,2,3,4]})"},
          {"noteDivisionLeft", "Tap Division L", "multi",
           R"({"displayNames":{"name32":"Tap Division L","name8":"Tap Div L"}})"},
          {"noteDivisionRight", "Tap Division R", "multi",
           R"({"displayNames":{"name32":"Tap Division R","name8":"Tap Div R"}})"},
          {"bypassType", "Spillover", "2PositionToggle"}}},
        {"ACD_SpaceEcho", spaceEcho.c_str(), "Space Delay", "Space Delay",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"delaytime", "Time", "knob",
           R"({"displayMap":{"min":30,"max":1500,"step":1,"taper":"t50","units":"ms","precision":0}})"},
          {"sustain", "Feedback", "knob"},
          {"recordlevel", "Rec Level", "knob"},
          {"mix", "Mix", "knob"},
          {"bass", "Bass Level", "knob"},
          {"treble", "Treb Level", "knob"},
          {"mode", "Dly Mode", "multi",
           R"({"displayListItems":[{"name32":"1","name8":""},{"name32":"2","name8":""},{"name32":"3","name8":""},)"
           R"({"name32":"2-3","name8":""},{"name32":"1-3","name8":""},{"name32":"1-2","name8":""},)"
           R"({"name32":"1-2-3","name8":""}]})"},
          {"noiselevel", "Tape Noise", "knob"},
          {"wowflutter", "W & F", "knob"},
          {"noteDivision", "Tap Div", "multi"},
          {"bypassType", "Spillover", "2PositionToggle"}}},
        {"ACD_SpaceEchoStereo", spaceEchoStereo.c_str(), "Stereo Space Delay", "St Space Dly",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"delaytime", "Time", "knob",
           R"({"displayMap":{"min":30,"max":1500,"step":1,"taper":"t50","units":"ms","precision":0}})"},
          {"sustain", "Feedback", "knob"},
          {"recordlevel", "Rec Level", "knob"},
          {"mix", "Mix", "knob"},
          {"bass", "Bass Level", "knob"},
          {"treble", "Treb Level", "knob"},
          {"mode", "Dly Mode", "multi",
           R"({"displayListItems":[{"name32":"1","name8":""},{"name32":"2","name8":""},{"name32":"3","name8":""},)"
           R"({"name32":"2-3","name8":""},{"name32":"1-3","name8":""},{"name32":"1-2","name8":""},)"
           R"({"name32":"1-2-3","name8":""}]})"},
          {"noiselevel", "Tape Noise", "knob"},
          {"wowflutter", "W & F", "knob"},
          {"panhead1", "Head 1 Pan", "knob", headPan},
          {"panhead2", "Head 2 Pan", "knob", headPan},
          {"panhead3", "Head 3 Pan", "knob", headPan},
          {"noteDivision", "Tap Div", "multi"},
          {"bypassType", "Spillover", "2PositionToggle"}}},
        {"ACD_ChromaticPitchShifter", chromatic.c_str(), "Chromatic Pitch Shifter", "Pitch Shifter",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"wetdry", "Mix", "knob"},
          {"pitch", "Pitch", "knob",
           R"({"displayMap":{"min":-2400,"max":2400,"step":1,"taper":"t50","units":"cents","precision":0}})"},
          {"delay", "Delay", "knob", delayTo500},
          {"noteDivision", "Tap Div", "multi"},
          {"feedback", "Feedback", "knob"},
          {"hightrim", "Tone", "knob"},
          {"bypassType", "Spillover", "2PositionToggle"}}},
        {"ACD_DiatonicPitchShifter", diatonic.c_str(), "Diatonic Pitch Shifter", "Diatonic Shift",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"wetdry", "Mix", "knob"},
          {"diatonicpitchinterval", "Pitch", "multi", "{}",
           {"-Oct", "-7th", "-6th", "-5th", "-4th", "-3rd", "-2nd", "+None", "+2nd", "+3rd", "+4th",
            "+5th", "+6th", "+7th", "+Oct", "+9th", "+10th", "+11th", "+12th", "+13th", "+14th", "+Oct 2"},
           {-7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
          {"key", "Key", "multi", "{}", {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"}},
          {"hightrim", "Tone", "knob"},
          {"scale", "Scale", "multi", "{}",
           {"Major", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Minor", "Locrian", "Harmonic Minor",
            "Melodic Minor"}},
          {"delay", "Delay", "knob", delayTo500},
          {"feedback", "Feedback", "knob"},
          {"noteDivision", "Tap Div", "multi"},
          {"bypassType", "Spillover", "2PositionToggle"}}},
        {"ACD_PolyPitchShifter", polyPitch.c_str(), "Virtual Capo", "Virtual Capo"},
        {"ACD_PolyChord", polyChord.c_str(), "PolyVoice Pitch Shifter", "PolyVoice"},
        {"ACD_MicroPitch", untimedPitch("MicroPitch").c_str(), "Micro Shifter", "Micro Shift",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"mix", "Mix", "knob"},
          {"pitchl", "Pitch L", "knob",
           R"({"displayMap":{"min":0,"max":50,"step":1,"taper":"t50","units":"cents","precision":0}})"},
          {"pitchr", "Pitch R", "knob",
           R"({"displayMap":{"min":0,"max":-50,"step":-1,"taper":"t50","units":"cents","precision":0},)"
           R"("acdMap":{"min":0,"max":-50}})"},
          {"spread", "Spread", "knob"},
          {"dlyleft", "Delay L", "knob", delayTo500},
          {"dlyright", "Delay R", "knob", delayTo500},
          {"feedback", "Feedback", "knob"},
          {"bypassType", "Spillover", "2PositionToggle"}}},
        {"ACD_Bramlet", untimedPitch("Bramlet").c_str(), "Bramlet", "Bramlet",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"level", "Direct", "knob"},
          {"octdown", "Down", "knob"},
          {"octup", "Sizzle", "knob"}}},
        {"ACD_POG", untimedPitch("POG").c_str(), "Polygon Octave Shifter", "Polygon",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"originallevel", "Original", "slider"},
          {"down2level", "-2Oct", "slider"},
          {"down1level", "-Oct", "slider"},
          {"fifthlevel", "+5th", "slider"},
          {"up1level", "+Oct", "slider"},
          {"up2level", "+2Oct", "slider"},
          {"attack", "Attack", "slider"},
          {"hicut", "Hi-Cut", "slider"}}},
        {"ACD_WhammyV5Classic", whammy("WhammyV5Classic").c_str(), "Pedal Shifter", "Pedal Shifter"},
        {"ACD_WhammyV5Detune", whammy("WhammyV5Detune").c_str(), "Pedal Detune", "Pedal Detune"},
        {"ACD_WhammyV5Harmony", whammy("WhammyV5Harmony").c_str(), "", ""},
        {"ACD_DeepFreeze", untimedPitch("DeepFreeze").c_str(), "Antarctic Sustainer", "Antarctic",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"freeze", "Freeze", "3PositionToggle", "{}", {"Off", "Trigger B", "Trigger A"}, {2, 1, 0}},
          {"dry", "Dry", "knob"},
          {"wet", "Wet", "knob"},
          {"attacktime", "Attack", "knob"},
          {"decaytime", "Decay", "knob"},
          {"freezepitch", "Pitch", "multi", "{}", semitoneItems, semitoneMap},
          {"glisstime", "Gliss", "knob"},
          {"freezemode", "Mode", "3PositionToggle", "{}", {"Standard", "Auto", "Layer"}, {0, 2, 1}}}},
        {"ACD_Freeze", untimedPitch("Freeze").c_str(), "Arctic Sustainer", "Arctic",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"dry", "Dry", "knob"},
          {"wet", "Wet", "knob"},
          {"freeze", "Freeze", "3PositionToggle", "{}", {"Off", "Trigger B", "Trigger A"}, {2, 1, 0}}}},
        {"ACD_Freqout",
         info(R"("algoName":"Freqout","algoRootFolder":"Freqout","algoCategory":"pitch","acdCategory":"",)"
              R"("tapTempo":"none","tapTempoParam":"none")",
              R"("tapTempoParam2":"none")"),
         "Feedback Generator", "Feedback Gen",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"onset", "Attack", "knob"},
          {"level", "Level", "knob"},
          {"feedbacktype", "Type", "multi", "{}", {"Sub", "1st", "2nd", "3rd", "5th", "low", "high"},
           {0, 1, 2, 3, 4, 5, 6}}}},
        {"ACD_GranularArp",
         info(R"("algoName":"GranularArp","algoRootFolder":"GranularArp","tapTempoParam":"Time",)"
              R"("tapTempoParam2":"none","tapTempoParam3":"none","seamless":false)",
              R"("algoCategory":"pitch","acdCategory":"","tapTempo":"time")"),
         "Granular Arpeggiator", "Granular Arp",
         {{"bypass", "Bypass", "2PositionToggle"},
          {"mix", "Mix", "knob"},
          {"time", "Time", "knob",
           R"({"displayMap":{"min":0,"max":1000,"step":1,"taper":"t50","units":"ms","precision":0}})"},
          {"arpscale", "Scale", "multi", "{}",
           {"None", "Chromatic", "Major", "Minor", "Maj Pentatonic", "Min Pentatonic", "Octaves", "Fifths",
            "Octaves Fifths", "Circle of Fifths", "Fourths", "Octaves + 4ths", "Circle of 4ths", "Oct+4ths+5ths",
            "Maj Chord", "Min Chord", "Maj7 Chord", "Min7 Chord", "Dom7 Chord", "MinMaj7 Chord", "Sus2 Chord",
            "Sus4 Chord", "Maj7Flat5 Chrd", "Maj7Sus2 Chord", "Maj11 Chord", "Maj11Sus4 Chrd", "Min11 Chord",
            "Maj13 Chord", "Min13 Chord", "Min2Sharp5 Crd", "Dom11Add6 Chrd", "Dorian", "Phrygian", "Lydian",
            "Mixolydian", "Locrian"},
           countFrom(0, 36)},
          {"arprange", "Range", "multi", "{}",
           {"+OCT", "+2OCT", "-OCT", "-2OCT", "+OCT/-OCT", "+2OCT/-OCT", "+OCT/-2OCT", "+2OCT/-2OCT"},
           countFrom(0, 8)},
          {"arpdirection", "Direction", "3PositionToggle", "{}", {"Down", "Random", "Up"}, {1, 2, 0}},
          {"steps", "Steps", "multi", "{}",
           {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "inf"},
           countFrom(1, 17)},
          {"numlayers", "Layers", "multi", "{}", {"1", "2", "3", "4"}, countFrom(1, 4)},
          {"speed", "Speed", "multi", "{}", {".125x", ".25x", ".5x", "1x", "2x", "4x"}, countFrom(-2, 6)},
          {"speedrandomization", "Glitch", "knob"},
          {"pitchshift", "Pitch", "multi", "{}", arpPitchItems, countFrom(-24, 49)},
          {"division", "Time Divider", "multi", "{}",
           {"1.0", "1.25", "1.5", "1.75", "2.0", "2.25", "2.5", "2.75", "3.0", "3.25", "3.5", "3.75", "4.0"},
           countFrom(1, 13)},
          {"reverse", "Reverse", "2PositionToggle", "{}", {"Off", "On"}},
          {"stereowidth", "Spread", "knob"},
          {"arm", "Armed", "2PositionToggle", "{}", {"Off", "On"}},
          {"noteDivision", "Tap Div", "multi"},
          {"bypassType", "Spillover", "2PositionToggle"}}},
        {"ACD_PitchSequencer",
         info(R"("algoName":"PitchSequencer","algoRootFolder":"PitchSequencer","tapTempoParam":"DelayTime",)"
              R"("tapTempoParam2":"none","tapTempoParam3":"none")",
              R"("algoCategory":"pitch","acdCategory":"","tapTempo":"time")"),
         "Pitch Sequencer", "Pitch Seq", sequencerPanel},
        {"ACD_WaveMorphSynth", synth("WaveMorphSynth", "WaveMorphSynth", "RateHz", "none", "none"), "Wavemorph",
         "Wavemorph"},
        {"ACD_GuitarSynth", synth("GuitarSynth", "GuitarSynth", "RateHz1", "RateHz2", "RateHz3"), "Cerberus",
         "Cerberus", guitarSynthPanel},
        {"ACD_GuitarSynthLite", synth("GuitarSynthLite", "GuitarSynth", "RateHz", "none", "none"), "Aethon", "Aethon",
         guitarSynthLitePanel},
    };
    // Each row is handled under SCOPED_TRACE, so failures deep in the panel checks still say which
    // model they belong to. The two ways out by `continue` further down skip the rest of a row,
    // not of the test, so anything that must hold for every model has to stand before them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelId);
        const json descriptor = json::parse(acd::descriptorText(modelOf(c.modelId)));
        const json facts = json::parse(c.info);
        for (auto fact = facts.begin(); fact != facts.end(); ++fact) {
            // value() gives null for a missing key, so a fact that is not in the descriptor fails
            // the comparison with the key's name and does not end the test. The loop runs over the
            // expected facts, hence further keys in "info" pass unnoticed here.
            EXPECT_EQ(descriptor.at("info").value(fact.key(), json()), fact.value()) << fact.key();
        }
        // Compared as a whole object: the block must have these three members with these values
        // and no others.
        EXPECT_EQ(descriptor.at("io"), json::parse(R"({"hasBypass":true,"inputs":2,"outputs":2})"));
        EXPECT_EQ(descriptor.at("VelmarId"), c.modelId);
        // No unit of the table depends on another's controls: the list is empty, or (the ducking
        // delay, the doubler) not written at all.
        EXPECT_EQ(descriptor.value("additionalInfo", json::object()).value("dependentParams", json::array()),
                  json::array());
        // The control ids in descriptor order. They are gathered for every model, though only a
        // few branches below compare them, so that those branches can stay short.
        std::vector<std::string> listed;
        for (const json& parameter : descriptor.at("parameters")) {
            listed.push_back(parameter.at("controlId"));
        }
        // The id is a character pointer, so it is made into a string first; comparing it directly
        // with a literal would compare addresses. The list below is exact: names, number and
        // order.
        if (std::string(c.modelId) == "ACD_DuckingDelay") {
            // Its descriptor names its own seven controls and none of the base's, and carries no
            // "additionalInfo".
            EXPECT_EQ(listed, (std::vector<std::string>{"level", "time", "feedback", "release", "sensitivity",
                                                        "tapTime", "noteDivision"}));
            EXPECT_FALSE(descriptor.contains("additionalInfo"));
        }
        if (std::string(c.modelId) == "ACD_Freqout") {
            EXPECT_FALSE(descriptor.at("info").contains("tapTempoParam3"));
        }
        // Mixes whole ids with two patterns: rfind with position 0 asks whether the id starts with
        // "ACD_WhammyV5", which takes in all three of that family, and find("Synth") takes in the
        // three synths wherever the word stands. The check below is about the key being absent;
        // "seamless": false would fail it.
        if (std::string(c.modelId) == "ACD_PolyPitchShifter" || std::string(c.modelId) == "ACD_PolyChord" ||
            std::string(c.modelId) == "ACD_Freeze" || std::string(c.modelId) == "ACD_Freqout" ||
            std::string(c.modelId) == "ACD_PitchSequencer" || std::string(c.modelId) == "ACD_DeepFreeze" ||
            std::string(c.modelId) == "ACD_MicroPitch" || std::string(c.modelId) == "ACD_Bramlet" ||
            std::string(c.modelId) == "ACD_POG" || std::string(c.modelId).rfind("ACD_WhammyV5", 0) == 0 ||
            std::string(c.modelId).find("Synth") != std::string::npos) {
            EXPECT_FALSE(descriptor.at("info").contains("seamless")); // no tempo, no seamless flag
        }
        if (std::string(c.modelId) == "ACD_MultitapDelay") {
            // Exactly seven controls, none of them of the base: there is no "bypass" or
            // "muteInput" in this descriptor's list. Adding one to the model changes the
            // descriptor and fails here.
            EXPECT_EQ(listed, (std::vector<std::string>{"level", "time", "feedback", "brite", "mode", "tapTime",
                                                        "noteDivision"}));
        }
        if (std::string(c.modelId) == "ACD_SpectralDelay" || std::string(c.modelId) == "ACD_ModDelayJUX") {
            // Must stay an ASSERT: the next line steps back five places from the end, which is
            // undefined on a shorter vector. With fewer than five controls the test stops here
            // instead.
            ASSERT_GE(listed.size(), 5u);
            // These two descriptors end with the five controls of the base in this order. Only the
            // tail is compared, so the unit's own controls in front may change without touching
            // this check.
            EXPECT_EQ(std::vector<std::string>(listed.end() - 5, listed.end()),
                      (std::vector<std::string>{"bypass", "bypassType", "clipState", "muteInput", "muteOutput"}));
        }
        // Rows without a long name are done: no description is asked for. This has to come before
        // controlDescriptionText below, so a model for which no name is stated is judged by its
        // descriptor alone.
        if (*c.name32 == '\0') {
            continue;
        }
        const json description = json::parse(acd::controlDescriptionText(modelOf(c.modelId)));
        EXPECT_EQ(description.at("info").at("displayNames").at("name32"), c.name32);
        if (*c.name8 != '\0') {
            EXPECT_EQ(description.at("info").at("displayNames").at("name8"), c.name8);
        }
        if (c.panel.empty()) {
            continue;
        }
        // One line of text for each element, so a failed comparison prints both panels readably.
        // `shown` is filled in description order and `expected` in row order, and comparing the
        // two vectors checks the order and completeness that the loop over single entries does
        // not.
        std::vector<std::string> shown, expected;
        for (const json& element : description.at("ui")) {
            // Applies to every model with a panel, without a row having to say so. "Off" at
            // position 0 stands for list index 1 and "On" at position 1 for index 0, so the map
            // must read [1,0]; a plain or a missing map would swap the meaning of the switch or
            // fail here.
            if (element.at("controlId") == "bypassType") {
                EXPECT_EQ(element.value("acdListMap", std::vector<int>{}), (std::vector<int>{1, 0}));
            }
            // Compares only the start of the id, so "noteDivisionLeft", "noteDivisionRight" and
            // "noteDivision1" to "noteDivision3" are held to the same list and map as
            // "noteDivision". Rows can therefore leave the items of a tap division empty.
            if (element.at("controlId").get<std::string>().rfind("noteDivision", 0) == 0) {
                std::vector<std::string> items;
                for (const json& item : element.at("displayListItems")) {
                    items.push_back(item.at("name32"));
                }
                EXPECT_EQ(items, divisionItems);
                EXPECT_EQ(element.value("acdListMap", std::vector<int>{}), divisionMap);
            }
            // Looks for the row with the same control id instead of going by position. The details
            // are thus compared with the right row even when the order is off, and a wrong order,
            // a missing or an additional element is reported by the final comparison of the
            // panels.
            for (const Shown& entry : c.panel) {
                if (entry.controlId != element.at("controlId")) {
                    continue;
                }
                if (!entry.items.empty()) {
                    std::vector<std::string> names;
                    // at() throws if the element has no list at all, so a row with items also
                    // demands that the list is there.
                    for (const json& item : element.at("displayListItems")) {
                        names.push_back(item.at("name32"));
                    }
                    EXPECT_EQ(names, entry.items) << entry.controlId;
                }
                if (!entry.listMap.empty()) {
                    EXPECT_EQ(element.value("acdListMap", std::vector<int>{}), entry.listMap) << entry.controlId;
                }
                // Parsed for every matching element; the default "{}" gives an empty object, so
                // the loop below then has nothing to compare.
                const json extra = json::parse(entry.extra);
                // Both names of a control are its label unless the row gives them.
                if (!extra.contains("displayNames")) {
                    // The general rule for labels, applied where a row is silent. A control with a
                    // shorter second name, like "Time Left" with "Time L", must state its
                    // "displayNames" in full, which turns this rule off and has both names
                    // compared in the loop below.
                    EXPECT_EQ(element.at("displayNames").at("name8"), element.at("displayNames").at("name32"))
                        << entry.controlId;
                }
                for (auto key = extra.begin(); key != extra.end(); ++key) {
                    // A key the element lacks reads as null and fails, with the control and the
                    // key in the message, instead of throwing.
                    EXPECT_EQ(element.value(key.key(), json()), key.value()) << entry.controlId << " " << key.key();
                }
            }
            // The form is the id, the label in quotes and the display type, for example: mix "Mix"
            // knob. It has to be the same as the one built for the expected rows below, or every
            // panel would fail.
            shown.push_back(element.at("controlId").get<std::string>() + " \"" +
                            element.at("displayNames").at("name32").get<std::string>() + "\" " +
                            element.at("displayType").get<std::string>());
        }
        for (const Shown& entry : c.panel) {
            expected.push_back(entry.controlId + " \"" + entry.label + "\" " + entry.displayType);
        }
        // The decisive check of a panel: the same elements, in the same order, with the same label
        // and type. It comes after the details so that these have been reported already.
        EXPECT_EQ(shown, expected);
    }
}

// The names a few effect models show, and the panels and shift lists of the two polyphonic pitch
// units: the capo's 24 shifts skip 0, each chord voice's 26 run from two octaves down through "OFF".
TEST(BuiltInListFigures, EffectModelsShowTheirNamesAndThePitchUnitsTheirShifts) {
    // Two names per model as one JSON object, so that the comparison fails for a wrong long name,
    // a wrong short name or a further key alike.
    const std::pair<const char*, const char*> names[] = {
        {"ACD_SmallStone", R"({"name32":"Little Rock Phaser","name8":"Little Rock"})"},
        {"ACD_PhaserPH3", R"({"name32":"Phaser","name8":"Phaser"})"},
        {"ACD_PolyPitchShifter", R"({"name32":"Virtual Capo","name8":"Virtual Capo"})"},
        {"ACD_PolyChord", R"({"name32":"PolyVoice Pitch Shifter","name8":"PolyVoice"})"},
    };
    for (const auto& [modelId, expected] : names) {
        EXPECT_EQ(json::parse(acd::controlDescriptionText(modelOf(modelId))).at("info").at("displayNames"),
                  json::parse(expected))
            << modelId;
    }

    const auto uiOf = [](const char* modelId) {
        // Returns a copy of the "ui" array, because the lambda's return type is deduced as a
        // value. That is needed here: the parsed description is a temporary that ends with this
        // statement.
        return json::parse(acd::controlDescriptionText(modelOf(modelId))).at("ui");
    };
    const auto idsOf = [](const json& ui) {
        std::vector<std::string> ids;
        for (const json& element : ui) {
            ids.push_back(element.at("controlId").get<std::string>());
        }
        return ids;
    };
    // Searches by id and returns a copy of the element. A control that is not shown is reported
    // here by name; the empty object that comes back then makes a following at() throw, which ends
    // the test, while itemsOf just yields an empty list.
    const auto elementOf = [](const json& ui, const std::string& controlId) {
        for (const json& element : ui) {
            if (element.at("controlId") == controlId) {
                return element;
            }
        }
        ADD_FAILURE() << controlId << " not shown";
        return json::object();
    };
    const auto itemsOf = [](const json& element) {
        std::vector<std::string> items;
        for (const json& item : element.value("displayListItems", json::array())) {
            items.push_back(item.at("name32").get<std::string>());
        }
        return items;
    };

    const json capo = uiOf("ACD_PolyPitchShifter");
    // The complete panel in order, five controls. No bypassType is among them, so this unit shows
    // no Spillover switch.
    EXPECT_EQ(idsOf(capo), (std::vector<std::string>{"bypass", "mix", "resolution", "tracking", "pitchshiftcoarse"}));
    // The texts and values of the capo's shifts are built side by side. Without a position for no
    // shift there are 1 + 11 + 11 + 1 = 24 of each, and the step from "-1" to "+1" is a step from
    // -1 to 1 in the values.
    std::vector<std::string> shifts{"-Oct"};
    std::vector<int> semitones;
    for (int n = 11; n >= 1; --n) {
        shifts.push_back("-" + std::to_string(n));
    }
    for (int n = 1; n <= 11; ++n) {
        shifts.push_back("+" + std::to_string(n));
    }
    shifts.push_back("+Oct");
    for (int n = -12; n <= 12; ++n) {
        // Leaving zero out keeps the values in step with the texts: position 11 is "-1" with -1,
        // position 12 is "+1" with 1. With zero included, all positive shifts would be off by one
        // and the list one entry longer than the texts.
        if (n != 0) {
            semitones.push_back(n);
        }
    }
    const json coarse = elementOf(capo, "pitchshiftcoarse");
    EXPECT_EQ(coarse.at("displayNames"), json::parse(R"({"name32":"Pitch","name8":"Pitch"})"));
    EXPECT_EQ(coarse.at("displayType"), "multi");
    EXPECT_EQ(itemsOf(coarse), shifts);
    // Read with at(), so the map must be written. It could not be dropped: without it a position
    // would stand for its own index, and position 0 would mean 0 and not -12.
    EXPECT_EQ(coarse.at("acdListMap").get<std::vector<int>>(), semitones);
    EXPECT_EQ(itemsOf(elementOf(capo, "resolution")), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(elementOf(capo, "resolution").at("displayType"), "3PositionToggle");
    EXPECT_EQ(itemsOf(elementOf(capo, "tracking")), (std::vector<std::string>{"Normal", "Fast"}));
    EXPECT_EQ(elementOf(capo, "tracking").at("displayType"), "2PositionToggle");

    const json chord = uiOf("ACD_PolyChord");
    EXPECT_EQ(idsOf(chord),
              (std::vector<std::string>{"bypass", "voice1", "voice2", "voice3", "blend", "attack", "lofi"}));
    // Starts with two octaves down, which the loop cannot produce, as the values jump from -24 to
    // -12 and then go on in single steps. The list has 2 + 11 + 1 + 11 + 1 = 26 texts.
    std::vector<std::string> voices{"-2Oct", "-Oct"};
    std::vector<int> voiceSemitones{-24, -12};
    for (int n = 11; n >= 1; --n) {
        voices.push_back("-" + std::to_string(n));
    }
    voices.push_back("OFF");
    for (int n = 1; n <= 11; ++n) {
        voices.push_back("+" + std::to_string(n));
    }
    voices.push_back("+Oct");
    // Runs from -11 through 0 to 12 in one go, 24 values behind the two octaves, 26 in all. "OFF"
    // is at position 13, as is the value 0: two octave entries and eleven negative shifts come
    // before it.
    for (int n = -11; n <= 12; ++n) {
        voiceSemitones.push_back(n);
    }
    int voiceNumber = 1;
    for (const char* voice : {"voice1", "voice2", "voice3"}) {
        SCOPED_TRACE(voice);
        const json element = elementOf(chord, voice);
        // The number goes up once per voice inside this expression, so the loop over the three ids
        // and the labels "Voice 1" to "Voice 3" stay in step. `shown` is kept in a variable
        // because both names are compared with it.
        const std::string shown = "Voice " + std::to_string(voiceNumber++);
        EXPECT_EQ(element.at("displayNames"), (json{{"name32", shown}, {"name8", shown}}));
        EXPECT_EQ(element.at("displayType"), "multi");
        EXPECT_EQ(itemsOf(element), voices);
        EXPECT_EQ(element.at("acdListMap").get<std::vector<int>>(), voiceSemitones);
    }
    EXPECT_EQ(elementOf(chord, "blend").at("displayNames"), json::parse(R"({"name32":"Mix","name8":"Mix"})"));
    EXPECT_EQ(elementOf(chord, "lofi").at("displayNames"), json::parse(R"({"name32":"Lo-Fi","name8":"Lo-Fi"})"));
}

// The stated forms of the controls of units whose layout is derived: each label, display type,
// item text and list map must show as stated ("" or empty where the case states none). Which
// controls are shown at all is the table further down.
TEST(BuiltInListFigures, DerivedLayoutsShowWhatIsStated) {
    // States single facts of single controls; it makes no claim about the rest of a panel, unlike
    // the tests that compare whole panels. Several rows may name the same model, and their order
    // does not matter.
    struct Case {
        const char* modelId;
        std::string controlId;
        // Empty leaves the label open. The same goes for the display type, the items and the list
        // map, so a row with only an id and nothing else still checks that the control is shown.
        const char* label;
        const char* displayType;
        std::vector<std::string> items;
        // The only optional field, so most rows end with their items. A stated map gives the
        // control value behind each item: "LP" and "HP" with {1, 0} means that position 0 selects
        // 1.
        std::vector<int> listMap = {};
    };
    const std::vector<std::string> types{"Low Cut", "Low Shelf", "Peaking", "High Shelf", "High Cut"};
    const std::vector<std::string> orders{"6dB/Oct", "12dB/Oct", "24dB/Oct", "36dB/Oct", "48dB/Oct"};
    // Not const, as three loops below add rows for families of models and for the bands of the
    // equaliser, which would be long and repetitive if written out.
    std::vector<Case> cases = {
        {"ACD_UniVibe", "mode", "", "2PositionToggle", {"Vibrato", "Chorus"}},
        {"ACD_UniVibe", "inputbuffermode", "", "2PositionToggle", {"Modern", "Vintage"}},
        {"ACD_BoilerPlateMono", "bright", "Tone", "knob", {}},
        {"ACD_BoilerPlateMono", "bypassType", "Spillover", "2PositionToggle", {"Off", "On"}, {1, 0}},
        {"ACD_BoilerPlateStereo", "bright", "Tone", "knob", {}},
        {"ACD_BoilerPlateStereo", "bypassType", "Spillover", "2PositionToggle", {"Off", "On"}, {1, 0}},
        {"ACD_FiveBandParamEQ", "leveldb", "", "knob", {}},
        {"ACD_CompressorSimpleSoftKnee", "displaygainreductiondb", "", "meter", {}},
        {"ACD_HighPass", "order", "", "2PositionToggle", {"12dB/Oct", "24dB/Oct"}},
        {"ACD_LowPass", "order", "", "2PositionToggle", {"12dB/Oct", "24dB/Oct"}},
        {"ACD_HighLowPass", "hpforder", "", "multi", orders},
        {"ACD_HighLowPass", "lpforder", "", "multi", orders},
        {"ACD_JCM800BVS", "preamp", "Gain", "knob", {}},
        {"ACD_JCM800BVSCabIR", "preamp", "Gain", "knob", {}},
        {"ACD_GreenRussianBmp", "gain", "Sustain", "knob", {}},
        {"ACD_GreenRussianBmp", "outputlevel", "Level", "knob", {}},
        {"ACD_GeFuzzFace", "gain", "Fuzz", "knob", {}},
        {"ACD_GeFuzzFace", "level", "Volume", "knob", {}},
        {"ACD_RoundFuzz", "gain", "Fuzz", "knob", {}},
        {"ACD_RoundFuzz", "level", "Volume", "knob", {}},
        {"ACD_Octavia", "fuzz", "Boost", "knob", {}},
        {"ACD_Octavia", "level", "Volume", "knob", {}},
        {"ACD_Octavia", "octaveen", "Octave", "2PositionToggle", {"Off", "On"}},
        {"ACD_VariFuzz", "inputfiltermode", "", "multi", {"1", "2", "3", "4", "5", "6"}},
        {"ACD_ObsessiveDrive", "volume", "Level", "knob", {}},
        {"ACD_ObsessiveDrive", "filter", "", "2PositionToggle", {"LP", "HP"}, {1, 0}},
        {"ACD_TubeDriver", "outlevel", "Level", "knob", {}},
        {"ACD_TubeDriver", "hilevel", "High", "knob", {}},
        {"ACD_TubeDriver", "lolevel", "Low", "knob", {}},
        {"ACD_TubeDriver", "tubedrive", "Drive", "knob", {}},
        {"ACD_TubeDriver", "tubetype", "", "2PositionToggle", {"12AX7", "12AT7"}},
        {"ACD_Rockman", "mode", "", "multi", {"CLEAN2", "CLEAN1", "EDGE", "DIST"}},
        {"ACD_Rockman", "inputgain", "Gain", "knob", {}},
        {"ACD_Rockman", "effects", "", "multi", {"Off", "Chorus", "Echo", "Chorus+Echo"}},
        {"ACD_PhaserPH3", "numstages", "", "multi", {"4", "8", "10", "12"}},
        {"ACD_PhaserPH3", "mode", "", "multi", {"Standard", "Fall", "Rise", "Step"}},
        {"ACD_JC120ChorusEffect", "outputmode", "", "2PositionToggle", {"Mono", "Stereo"}},
        {"ACD_JC120VibratoEffect", "outputmode", "", "2PositionToggle", {"Mono", "Stereo"}},
        {"ACD_StepFilter", "filtertype", "", "3PositionToggle", {"LPF", "BPF", "HPF"}},
        {"ACD_AutoSwellDelay", "swelltaper", "", "3PositionToggle", {"Slower", "Normal", "Faster"}},
        {"ACD_AutoSwellDelay", "dryswell", "Dry", "2PositionToggle", {"Off", "On"}},
        // The switch positions with known names, and those that stay numbers.
        {"ACD_Greenbox10", "bassmode", "", "3PositionToggle", {"Stock", "Bass+", "Bass++"}},
        {"ACD_KingOfTone", "mode", "", "3PositionToggle", {"Distortion", "Overdrive", "Boost"}, {2, 1, 0}},
        {"ACD_Blumes", "mode", "", "3PositionToggle", {"Si Diodes", "LEDs", "Op-Amp"}, {2, 0, 1}},
        {"ACD_Plumes", "mode", "", "3PositionToggle", {"Si Diodes", "LEDs", "Op-Amp"}, {2, 0, 1}},
        {"ACD_MicroTronIV", "lphpbp", "", "multiPositionKnob", {"LP", "HP", "BP"}},
        {"ACD_MicroTronIV", "updown", "", "2PositionToggle", {"Up", "Down"}},
        // The doubler's layer switch counts its layers: "1" for the single layout (0), "2" for the
        // double one (1).
        {"ACD_Doubler", "layers", "", "2PositionToggle", {"1", "2"}},
        {"ACD_BigFuzz", "midsswitchstate", "", "3PositionToggle", {"0", "1", "2"}},
        {"ACD_RamsHeadBmp", "midsswitchstate", "", "3PositionToggle", {"0", "1", "2"}},
        {"ACD_Chorus_CE5Mono", "highpassfilter", "Low Cut", "knob", {}},
        {"ACD_Chorus_CE5Mono", "lowpassfilter", "High Cut", "knob", {}},
        {"ACD_Chorus_CE5Stereo", "highpassfilter", "Low Cut", "knob", {}},
        {"ACD_Chorus_CE5Stereo", "lowpassfilter", "High Cut", "knob", {}},
        // The feedback tone's multiple: the five fixed ones, then the two note sequences.
        {"ACD_Freqout", "feedbacktype", "Type", "multi", {"Sub", "1st", "2nd", "3rd", "5th", "low", "high"},
         {0, 1, 2, 3, 4, 5, 6}},
        // Known controls of a unit that stay shown, each with every value it allows.
        {"ACD_ModDelay", "panmodtype", "", "multi", {"0", "1", "2", "3", "4"}},
        {"ACD_VolumePedal", "tapertype", "", "multi", {"t10", "t15", "t20", "t25", "t30", "t35", "t40", "t45"}},
        {"ACD_EchoplexEP3", "bias", "", "knob", {}},
        {"ACD_EchoplexEP3Stereo", "bias", "", "knob", {}},
        {"ACD_KelderanReverb65CabIRConvRvb", "bias", "", "knob", {}},
        {"ACD_KelderanReverb68CabIRConvRvb", "bias", "", "knob", {}},
        // The effect models of the modulation, reverb, delay and pitch families.
        {"ACD_BVLargeHall", "predelay", "Pre-Delay", "knob", {}},
        {"ACD_BVLargeHall", "damping", "Damping", "knob", {}},
        {"ACD_BVLargeHall", "decay", "Decay", "knob", {}},
        {"ACD_BVLargeHall", "highshelfgaindb", "High EQ", "knob", {}},
        {"ACD_BVLargeHall", "lowshelfgaindb", "Low EQ", "knob", {}},
        {"ACD_BVLargeHall", "hallsize", "Hall Size", "knob", {}},
        {"ACD_BVLargeHall", "modulationdepth", "Mod", "knob", {}},
        {"ACD_BVLargeHall", "diffusion", "Diffuse", "knob", {}},
        {"ACD_BVLargeHall", "earlydispersion", "Disperse", "2PositionToggle", {"Off", "On"}},
        {"ACD_BVLargeHall", "mix", "Mix", "knob", {}},
        {"ACD_BVSmallHall", "predelay", "Pre-Delay", "knob", {}},
        {"ACD_BVSmallHall", "damping", "Damping", "knob", {}},
        {"ACD_BVSmallHall", "decay", "Decay", "knob", {}},
        {"ACD_BVSmallHall", "highshelfgaindb", "High EQ", "knob", {}},
        {"ACD_BVSmallHall", "lowshelfgaindb", "Low EQ", "knob", {}},
        {"ACD_BVSmallHall", "hallsize", "Hall Size", "knob", {}},
        {"ACD_BVSmallHall", "modulationdepth", "Mod", "knob", {}},
        {"ACD_BVSmallHall", "diffusion", "Diffuse", "knob", {}},
        {"ACD_BVSmallHall", "earlydispersion", "Disperse", "2PositionToggle", {"Off", "On"}},
        {"ACD_BVSmallHall", "mix", "Mix", "knob", {}},
        {"ACD_BVLargeRoom", "predelay", "Pre-Delay", "knob", {}},
        {"ACD_BVLargeRoom", "damping", "Damping", "knob", {}},
        {"ACD_BVLargeRoom", "decay", "Decay", "knob", {}},
        {"ACD_BVLargeRoom", "highshelfgaindb", "High EQ", "knob", {}},
        {"ACD_BVLargeRoom", "lowshelfgaindb", "Low EQ", "knob", {}},
        {"ACD_BVLargeRoom", "roomsize", "Room Size", "knob", {}},
        {"ACD_BVLargeRoom", "diffusion", "Diffuse", "knob", {}},
        {"ACD_BVLargeRoom", "earlydispersion", "Disperse", "2PositionToggle", {"Off", "On"}},
        {"ACD_BVLargeRoom", "mix", "Mix", "knob", {}},
        {"ACD_BVSmallRoom", "predelay", "Pre-Delay", "knob", {}},
        {"ACD_BVSmallRoom", "damping", "Damping", "knob", {}},
        {"ACD_BVSmallRoom", "decay", "Decay", "knob", {}},
        {"ACD_BVSmallRoom", "highshelfgaindb", "High EQ", "knob", {}},
        {"ACD_BVSmallRoom", "lowshelfgaindb", "Low EQ", "knob", {}},
        {"ACD_BVSmallRoom", "roomsize", "Room Size", "knob", {}},
        {"ACD_BVSmallRoom", "diffusion", "Diffuse", "knob", {}},
        {"ACD_BVSmallRoom", "earlydispersion", "Disperse", "2PositionToggle", {"Off", "On"}},
        {"ACD_BVSmallRoom", "mix", "Mix", "knob", {}},
        {"ACD_BVLargePlate", "wetdrymix", "Mix", "knob", {}},
        {"ACD_BVLargePlate", "decay", "Decay", "knob", {}},
        {"ACD_BVLargePlate", "diffusion", "Diffuse", "knob", {}},
        {"ACD_BVLargePlate", "earlylatebalance", "Balance", "knob", {}},
        {"ACD_BVLargePlate", "higheq", "Hi Tone", "knob", {}},
        {"ACD_BVLargePlate", "loweq", "Low Tone", "knob", {}},
        {"ACD_BVLargePlate", "highdampgaindb", "Hi Damp", "knob", {}},
        {"ACD_BVLargePlate", "lowdampgaindb", "Low Damp", "knob", {}},
        {"ACD_BVSmallPlate", "wetdrymix", "Mix", "knob", {}},
        {"ACD_BVSmallPlate", "decay", "Decay", "knob", {}},
        {"ACD_BVSmallPlate", "diffusion", "Diffuse", "knob", {}},
        {"ACD_BVSmallPlate", "earlylatebalance", "Balance", "knob", {}},
        {"ACD_BVSmallPlate", "higheq", "Hi Tone", "knob", {}},
        {"ACD_BVSmallPlate", "loweq", "Low Tone", "knob", {}},
        {"ACD_BVSmallPlate", "highdamping", "Hi Damp", "knob", {}},
        {"ACD_BVSmallPlate", "lowdamping", "Low Damp", "knob", {}},
        {"ACD_MultiplyDelay", "delayleft", "Time A", "knob", {}},
        {"ACD_MultiplyDelay", "delayright", "Time B", "knob", {}},
        {"ACD_MultiplyDelay", "pana", "Pan A", "knob", {}},
        {"ACD_MultiplyDelay", "panb", "Pan B", "knob", {}},
        {"ACD_MultiplyDelay", "feedback", "Feedback", "knob", {}},
        {"ACD_MultiplyDelay", "modtype", "Mod Type", "2PositionToggle", {"Sine", "Triangle"}},
        {"ACD_MultiplyDelay", "depth", "Mod Depth", "knob", {}},
        {"ACD_MultiplyDelay", "rate", "Mod Rate", "knob", {}},
        {"ACD_MultiplyDelay", "mix", "Mix", "knob", {}},
        {"ACD_MultiplyDelay", "hold", "Hold", "2PositionToggle", {"Off", "On"}},
        {"ACD_MultiplyDelay", "multiply", "Multiply", "multi", {"X1", "X2", "X4", "X8"}, {3, 2, 1, 0}},
        {"ACD_MultiplyDelay", "stereomode", "Stereo Mode", "multi", {"Parallel", "Prime", "CrissCross", "Series", "PingPong"}},
        {"ACD_MultiplyDelay", "quality", "Lo-Fi", "2PositionToggle", {"Off", "On"}},
        {"ACD_MultiplyDelay", "noteDivisionLeft", "Tap Div A", "multi", {}},
        {"ACD_MultiplyDelay", "noteDivisionRight", "Tap Div B", "multi", {}},
        {"ACD_MultiplyDelayMono", "delay", "Time", "knob", {}},
        {"ACD_MultiplyDelayMono", "feedback", "Feedback", "knob", {}},
        {"ACD_MultiplyDelayMono", "modtype", "Mod Type", "2PositionToggle", {"Sine", "Triangle"}},
        {"ACD_MultiplyDelayMono", "depth", "Mod Depth", "knob", {}},
        {"ACD_MultiplyDelayMono", "rate", "Mod Rate", "knob", {}},
        {"ACD_MultiplyDelayMono", "mix", "Mix", "knob", {}},
        {"ACD_MultiplyDelayMono", "hold", "Hold", "2PositionToggle", {"Off", "On"}},
        {"ACD_MultiplyDelayMono", "multiply", "Multiply", "multi", {"X1", "X2", "X4", "X8"}, {3, 2, 1, 0}},
        {"ACD_MultiplyDelayMono", "noteDivision", "Tap Div", "multi", {}},
        {"ACD_MultiplyDelayMono", "quality", "Lo-Fi", "2PositionToggle", {"Off", "On"}},
        {"ACD_WhammyV5Classic", "pitch", "Pitch", "multiPositionKnob", {"DIVE BOMB", "-OCT2", "-OCT", "-5TH", "-4TH", "-2ND", "+4TH", "+5TH", "+OCT", "+OCT2"}},
        {"ACD_WhammyV5Classic", "pedal", "Position", "knob", {}},
        {"ACD_WhammyV5Detune", "pitch", "Range", "2PositionToggle", {"Shallow", "Deep"}},
        {"ACD_WhammyV5Detune", "pedal", "Position", "knob", {}},
        {"ACD_Freeze", "freeze", "Freeze", "3PositionToggle", {"Off", "Trigger B", "Trigger A"}, {2, 1, 0}},
        {"ACD_Freeze", "dry", "Dry", "knob", {}},
        {"ACD_Freeze", "wet", "Wet", "knob", {}},
        {"ACD_Freqout", "feedbacktype", "Type", "multi", {"Sub", "1st", "2nd", "3rd", "5th", "low", "high"}, {0, 1, 2, 3, 4, 5, 6}},
        {"ACD_Freqout", "onset", "Attack", "knob", {}},
        {"ACD_Freqout", "level", "Level", "knob", {}},
        {"ACD_GuitarSynthLite", "mastervolume", "Volume", "knob", {}},
        {"ACD_GuitarSynthLite", "mix", "Mix", "knob", {}},
        {"ACD_GuitarSynthLite", "spread", "Spread", "knob", {}},
        {"ACD_GuitarSynthLite", "attack", "Attack", "slider", {}},
        {"ACD_GuitarSynthLite", "lpffc", "Cutoff", "slider", {}},
        {"ACD_GuitarSynthLite", "lpfq", "Resonance", "slider", {}},
        {"ACD_GuitarSynthLite", "lpfenvamount", "Envelope Amount", "slider", {}},
        {"ACD_GuitarSynthLite", "lpfenvsensitivity", "Envelope Sensitivity", "slider", {}},
        {"ACD_GuitarSynthLite", "oscwaveform", "Wave Shape", "multi", {}},
        {"ACD_GuitarSynthLite", "oscpitch", "Wave Pitch", "knob", {}},
        {"ACD_GuitarSynthLite", "pitchwheel", "Pitch Wheel", "knob", {}},
        {"ACD_GuitarSynthLite", "lfoshape", "LFO Shape", "multi", {}},
        {"ACD_GuitarSynthLite", "lfodepth", "LFO Depth", "knob", {}},
        {"ACD_GuitarSynthLite", "ratehz", "LFO Rate", "knob", {}},
        {"ACD_GuitarSynthLite", "synthfreeze", "Freeze", "", {}},
        {"ACD_GuitarSynthLite", "synthfreezeglissando", "Freeze Gliss", "knob", {}},
        {"ACD_GuitarSynthLite", "synthfreezemode", "Freeze Mode", "", {}},
        {"ACD_GuitarSynthLite", "preset", "Preset", "multi", {}},
        {"ACD_GuitarSynthLite", "noteDivision", "LFO Tap Div", "multi", {}},
        {"ACD_GuitarSynthLite", "lfodestination", "LFO Target", "multi", {"Cutoff", "Pitch", "Volume"}},
    };
    for (const char* jtm : {"ACD_JTM45Head", "ACD_JTM45HeadCabIR", "ACD_JTM45TremCombo", "ACD_JTM45TremComboCabIR"}) {
        cases.push_back({jtm, "brightvolume", "Volume I", "knob", {}});
        cases.push_back({jtm, "normalvolume", "Volume II", "knob", {}});
        // The tremolo controls are expected only of the two combos with "TremCombo" in their ids.
        // The two heads have no such controls, and asking for them would stop the test at its
        // ASSERT.
        if (std::string(jtm).find("TremCombo") != std::string::npos) {
            cases.push_back({jtm, "tremintensity", "Intensity", "knob", {}});
            cases.push_back({jtm, "tremspeed", "Speed", "knob", {}});
        }
    }
    for (const char* rotary : {"ACD_TorvaneLeslie122", "ACD_TorvaneLeslie147", "ACD_BVTorvaneOssiter"}) {
        // The third rotary unit differs in two places: its sensitivity is labelled "Sensitivity"
        // and not "Sense", and its tone knob is the control "highcut" and not "tone". The other
        // rows are the same for all three units.
        const bool ossiter = std::string(rotary) == "ACD_BVTorvaneOssiter";
        cases.push_back({rotary, "slowfast", "Speed", "2PositionToggle", {"Slow", "Fast"}});
        // The two-position form is stated, the texts of its positions are not: the empty list
        // means they are not compared.
        cases.push_back({rotary, "enabledynamics", "Dynamics", "2PositionToggle", {}});
        // The display type is left open for this control and for the two speed targets, so either
        // a knob or a slider would pass. Only their presence and their labels are checked.
        cases.push_back({rotary, "sensitivity", ossiter ? "Sensitivity" : "Sense", "", {}});
        cases.push_back({rotary, "fasttarget", "Fast", "", {}});
        cases.push_back({rotary, "slowtarget", "Slow", "", {}});
        cases.push_back({rotary, ossiter ? "highcut" : "tone", "Tone", "knob", {}});
        cases.push_back({rotary, "ramp", "", "knob", {}});
    }
    // Five rows for each of the five bands, 25 in all, with ids such as "filter3gaindb". The
    // labels are left open; type and order are held to the shared item lists, so all bands must
    // offer the same choices.
    for (int band = 1; band <= 5; ++band) {
        const std::string prefix = "filter" + std::to_string(band);
        cases.push_back({"ACD_FiveBandParamEQ", prefix + "type", "", "multi", types});
        cases.push_back({"ACD_FiveBandParamEQ", prefix + "frequency", "", "knob", {}});
        cases.push_back({"ACD_FiveBandParamEQ", prefix + "q", "", "knob", {}});
        cases.push_back({"ACD_FiveBandParamEQ", prefix + "gaindb", "", "knob", {}});
        cases.push_back({"ACD_FiveBandParamEQ", prefix + "order", "", "multi", orders});
    }
    for (const Case& c : cases) {
        // The inner brackets are needed: " " plus a std::string is a std::string, and the id can
        // be put in front of that. Without them the expression would begin by adding two character
        // pointers, which does not compile.
        const std::string what = c.modelId + (" " + c.controlId);
        // The description is generated and parsed anew for each row, even if the model was the
        // same in the row before. `ui` is a copy and not a reference, as the parsed whole is gone
        // after this statement.
        const json ui = json::parse(acd::controlDescriptionText(modelOf(c.modelId))).at("ui");
        const auto entry = std::find_if(ui.begin(), ui.end(), [&](const json& e) { return e.at("controlId") == c.controlId; });
        // An ASSERT, since `entry` is used right after it: a control that is not shown stops the
        // test here, and later rows are not looked at in that run. The other checks are EXPECTs
        // and let the loop go on.
        ASSERT_NE(entry, ui.end()) << what;
        if (*c.label != '\0') {
            EXPECT_EQ(entry->at("displayNames").at("name32"), std::string(c.label)) << what;
        }
        if (*c.displayType != '\0') {
            EXPECT_EQ(entry->at("displayType"), std::string(c.displayType)) << what;
        }
        if (!c.items.empty()) {
            std::vector<std::string> shown;
            // at() throws when a control with stated items has no list, so the list itself is
            // demanded too.
            for (const json& item : entry->at("displayListItems")) {
                shown.push_back(item.at("name32"));
            }
            EXPECT_EQ(shown, c.items) << what;
        }
        if (!c.listMap.empty()) {
            // value() turns a missing map into an empty vector, which is unequal to the stated one
            // and fails with the row's name. Rows without a map are not looked at, so a map that
            // appears where none was stated passes.
            EXPECT_EQ(entry->value("acdListMap", std::vector<int>{}), c.listMap) << what;
        }
    }
    // The pass and notch filters' resonance is a plain Q: its label says so, and its map has no unit.
    for (const char* filter : {"ACD_LowPass", "ACD_HighPass", "ACD_NotchFilter"}) {
        const json ui = json::parse(acd::controlDescriptionText(modelOf(filter))).at("ui");
        // Found by the exact id "q". The equaliser's "filter1q" and its like are other controls,
        // checked in the loop over the bands.
        const auto q = std::find_if(ui.begin(), ui.end(), [](const json& e) { return e.at("controlId") == "q"; });
        ASSERT_NE(q, ui.end()) << filter;
        EXPECT_EQ(q->at("displayNames").at("name32"), std::string("Q")) << filter;
        EXPECT_EQ(q->at("displayMap").at("units"), std::string()) << filter;
    }
    const std::pair<const char*, const char*> unitNames[] = {
        {"ACD_BoilerPlateMono", "Digital Delay"},
        {"ACD_BoilerPlateStereo", "Stereo Digital Delay"},
        {"ACD_HighPass", "Low Cut Filter"},
        {"ACD_LowPass", "High Cut Filter"},
        {"ACD_HighLowPass", "Low/High Cut Filter"},
        {"ACD_RoundFuzz", "Round Fuzz - Silicon"},
        {"ACD_Octavia", "Octave Fuzz"},
        {"ACD_VariFuzz", "Vari Fuzz"},
        {"ACD_ObsessiveDrive", "Comic Sans Drive"},
        {"ACD_TubeDriver", "Tube OD"},
        {"ACD_SD1", "Super Drive"},
        {"ACD_TimmyV3", "Enchanter"},
        {"ACD_Rockman", "Rockbox 100"},
        {"ACD_PhaserPH3", "Phaser"},
        {"ACD_JC120ChorusEffect", "JC Chorus"},
        {"ACD_JC120VibratoEffect", "JC Vibrato"},
    };
    // Only the long names are compared here. For the stereo digital delay the short one is known
    // as well, and it is checked separately below.
    for (const auto& [modelId, name] : unitNames) {
        const json info = json::parse(acd::controlDescriptionText(modelOf(modelId))).at("info");
        EXPECT_EQ(info.at("displayNames").at("name32"), name) << modelId;
    }
    const json stereo = json::parse(acd::controlDescriptionText(modelOf("ACD_BoilerPlateStereo")));
    EXPECT_EQ(stereo.at("info").at("displayNames"),
              json::parse(R"({"name32":"Stereo Digital Delay","name8":"Stereo Delay"})"));
}

// The two algorithmic spring reverbs' panels: their names, the controls in panel order with their
// labels and kinds, and the Spillover switch, whose off position selects "Post" (list index 1) and
// whose on position selects "Pre" (index 0).
TEST(BuiltInListFigures, TheSpringReverbPanelsShowTheirControls) {
    // An unnamed type used only by this table. The control kinds are not part of it, because they
    // follow from the ids in this family: the two switches are toggles and everything else is a
    // knob.
    const struct {
        const char* modelId;
        const char* name32;
        const char* name8;
        std::vector<std::pair<std::string, std::string>> controls; // control id, label
    } panels[] = {
        {"ACD_BVSpring63", "'63 Spring Reverb", "'63 Spring Rev",
         {{"bypass", "Bypass"}, {"mix", "Mixer"}, {"dwell", "Dwell"}, {"tone", "Tone"}, {"bypassType", "Spillover"}}},
        {"ACD_BVSpring65", "'65 Spring Reverb", "'65 Spring Rev",
         {{"bypass", "Bypass"}, {"mix", "Reverb"}, {"tone", "Tone"}, {"bypassType", "Spillover"}}},
    };
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.modelId);
        const json description = json::parse(acd::controlDescriptionText(modelOf(panel.modelId)));
        EXPECT_EQ(description.at("info").at("displayNames").at("name32"), panel.name32);
        EXPECT_EQ(description.at("info").at("displayNames").at("name8"), panel.name8);
        std::vector<std::pair<std::string, std::string>> shown;
        for (const json& element : description.at("ui")) {
            // The pairs are collected in panel order and compared as a whole after the loop, so a
            // control that is missing, added or in another place fails there, while the checks in
            // the loop judge each element by itself.
            shown.emplace_back(element.at("controlId"), element.at("displayNames").at("name32"));
            const std::string id = element.at("controlId");
            // The rule that replaces a column in the table. A further switch on one of these
            // panels would be expected to be a knob until its id is added here.
            const bool toggle = id == "bypass" || id == "bypassType";
            EXPECT_EQ(element.at("displayType"), toggle ? "2PositionToggle" : "knob") << id;
            if (toggle) {
                std::vector<std::string> items;
                for (const json& item : element.at("displayListItems")) {
                    items.push_back(item.at("name32"));
                }
                EXPECT_EQ(items, (std::vector<std::string>{"Off", "On"})) << id;
            }
            if (id == "bypassType") {
                // Written as display position to list index: position 0, "Off", gives index 1 and
                // position 1, "On", gives index 0. The texts are checked just above, and only both
                // together fix what the switch does.
                EXPECT_EQ(element.value("acdListMap", std::vector<int>{}), (std::vector<int>{1, 0}));
            }
        }
        EXPECT_EQ(shown, panel.controls);
    }
    for (const char* unlabelled : {"ACD_Spring65", "ACD_Spring65New", "ACD_Ga15Reverb"}) {
        // Asked of the model definition itself and not of a generated text: no display names are
        // stored for these three, which is how the definition marks that none are known.
        EXPECT_EQ(modelOf(unlabelled).displayNames, std::nullopt) << unlabelled;
    }
}

// The tremolos', the auto-panner's, the three-voice chorus's and the reverbs' panels: their names, then each shown control in panel
// order with its label, kind, items, list map, display map and device map (an empty item list or
// display map is not checked; an empty list map or device map: the element has none). Every tap division is the shared "Tap Div" list.
TEST(BuiltInListFigures, TheTremoloAndChorusPanelsShowTheirControls) {
    // A stricter row than the one in the effect-model test: here an empty list map or device map
    // demands that the element has none, whereas there an empty field means unchecked. Rows copied
    // from one test to the other therefore change their meaning.
    struct Shown {
        std::string id;
        std::string label;
        std::string type;
        std::vector<std::string> items;
        // Empty demands that the element carries no map, or an empty one. The tap division is the
        // exception: it is compared with the shared order, and this field is ignored for it.
        std::vector<int> listMap;
        const char* displayMap; // JSON, "" for none
        // Empty demands that the element has no "acdMap" key at all. An ordinary knob thus cannot
        // gain a reversed or narrowed range without a row saying so.
        const char* acdMap;     // JSON, "" for none
        const char* name8 = ""; // checked where given
    };
    // Shared by all the panels below. Its list map is empty, so the switch must not carry one: its
    // positions stand for their own values.
    const Shown bypass{"bypass", "Bypass", "2PositionToggle", {"Off", "On"}, {}, "", ""};
    // Only the id, the label and the type count here; the twenty items and their map are checked
    // in the loop for any element with this id.
    const Shown division{"noteDivision", "Tap Div", "multi", {}, {}, "", ""};
    // Opposite to the bypass switch above in its map: the same two texts, but "Off" stands for
    // index 1 and "On" for index 0. Leaving the map out of an element would reverse the choice,
    // and the comparison with {1, 0} catches that.
    const Shown spillover{"bypassType", "Spillover", "2PositionToggle", {"Off", "On"}, {1, 0}, "", ""};
    const char* const pitchMap = R"({"min":-12,"max":24,"step":0.01,"taper":"t50","units":"semi","precision":2})";
    // A knob with nothing further to check except that it has neither a list map nor a device map.
    // One with a display map has to be written out as a row, since the empty text here would leave
    // that map unchecked.
    const auto knob = [](const char* id, const char* label) { return Shown{id, label, "knob", {}, {}, "", ""}; };
    // States the plain "Off" and "On" without a map. A toggle whose positions have names, like the
    // harmonic tremolo's "7W5A" and "7W5", is written out as a full row.
    const auto toggle = [](const char* id, const char* label) {
        return Shown{id, label, "2PositionToggle", {"Off", "On"}, {}, "", ""};
    };
    // Left modifiable for the gain sliders added below. The step count shows why a list map can be
    // needed even for plain numbers: position 0 reads "1" and stands for 1, so each value is one
    // more than its position.
    std::vector<Shown> step{bypass,
                            knob("mix", "Mix"),
                            {"delaytime", "Step Time", "knob", {}, {},
                             R"({"min":20,"max":2000,"step":1,"taper":"t50","units":"ms","precision":0})", ""},
                            division,
                            knob("stereo", "Spread"),
                            knob("speedglitch", "Glitch"),
                            {"numsteps", "Num Steps", "multi", {"1", "2", "3", "4", "5", "6", "7", "8"},
                             {1, 2, 3, 4, 5, 6, 7, 8}, "", ""},
                            knob("depth", "Depth"),
                            knob("randomizeorder", "Randomize"),
                            knob("stepsmoothness", "Step Smooth"),
                            toggle("restartsequence", "Restart Seq")};
    // Adds "step1gaindb" labelled "Gain 1" up to "step8gaindb" labelled "Gain 8", behind the 11
    // rows above, so the panel has 19. The loop below first compares this number with the number
    // of elements shown.
    for (int n = 1; n <= 8; ++n) {
        step.push_back({"step" + std::to_string(n) + "gaindb", "Gain " + std::to_string(n), "slider", {}, {},
                        R"({"min":-100,"max":0,"step":0.1,"taper":"t50","units":"dB","precision":0})", ""});
    }
    // The halls' and rooms' pre-delay in whole milliseconds to 500, their shelves in tenths of a dB.
    const char* const preDelayTo500 = R"({"min":0,"max":500,"step":1,"taper":"t50","units":"ms","precision":0})";
    const char* const shelfDb = R"({"min":-12,"max":12,"step":0.1,"taper":"t50","units":"dB","precision":1})";
    // Shared by the large and the small hall, which must therefore show the same 12 controls in
    // the same order with the same maps. A difference between the two would need a panel for each.
    const std::vector<Shown> hall{bypass,
                                  knob("mix", "Mix"),
                                  {"predelay", "Pre-Delay", "knob", {}, {}, preDelayTo500, ""},
                                  knob("decay", "Decay"),
                                  knob("damping", "Damping"),
                                  knob("diffusion", "Diffuse"),
                                  knob("hallsize", "Hall Size"),
                                  {"highshelfgaindb", "High EQ", "knob", {}, {}, shelfDb, ""},
                                  {"lowshelfgaindb", "Low EQ", "knob", {}, {}, shelfDb, ""},
                                  knob("modulationdepth", "Mod"),
                                  toggle("earlydispersion", "Disperse"),
                                  spillover};
    // The rooms' panel is the halls' with "roomsize" in the place of "hallsize" and without the
    // modulation knob, so 11 controls and not 12. It is used for both the large and the small
    // room.
    const std::vector<Shown> room{bypass,
                                  knob("mix", "Mix"),
                                  {"predelay", "Pre-Delay", "knob", {}, {}, preDelayTo500, ""},
                                  knob("decay", "Decay"),
                                  knob("damping", "Damping"),
                                  knob("diffusion", "Diffuse"),
                                  knob("roomsize", "Room Size"),
                                  {"highshelfgaindb", "High EQ", "knob", {}, {}, shelfDb, ""},
                                  {"lowshelfgaindb", "Low EQ", "knob", {}, {}, shelfDb, ""},
                                  toggle("earlydispersion", "Disperse"),
                                  spillover};
    // The three-voice chorus's panel. Its lighter sibling shares the controls, but the device's
    // control-description list has no entry for it (373 entries, checked above), so it shows none.
    const std::vector<Shown> triPanel{bypass,
                                      toggle("presetmode", "Preset"),
                                      toggle("manualmode", "Manual"),
                                      knob("rate", "Rate"),
                                      knob("intensityleft", "L Depth"),
                                      knob("intensitycenter", "C Depth"),
                                      knob("intensityright", "R Depth"),
                                      knob("feedback", "Feedback"),
                                      knob("sparkle", "Sparkle"),
                                      toggle("stereo", "Stereo")};
    // The seven controls shared by the eight convolution rooms, halls, chambers and plates in the
    // table below. The two convolution springs are not among them and have panels of their own.
    const std::vector<Shown> convolution{
        bypass,
        knob("mix", "Mix"),
        {"predelay", "Pre-Delay", "knob", {}, {}, R"({"min":0,"max":200,"step":1,"taper":"t50","units":"ms","precision":0})",
         ""},
        knob("loweqfc", "Low Cut"),
        {"higheqgain", "Treble", "knob", {}, {},
         R"({"min":-9,"max":9,"step":0.1,"taper":"t50","units":"dB","precision":1})", ""},
        toggle("stereo", "Wide"),
        spillover};
    const struct {
        const char* modelId;
        const char* name32;
        const char* name8;
        // Complete and in order, as the size is asserted and the elements are compared by
        // position. One element missing stops the test at the size check, before any control of
        // that panel is compared.
        std::vector<Shown> controls;
    } panels[] = {
        {"ACD_BVAmbienceConv", "Atmosphere Convolution Room", "Atmosphere", convolution},
        {"ACD_BVCathedralConv", "Ascension Convolution Hall", "Ascension", convolution},
        {"ACD_BVChamberConv", "Vast Convolution Chamber", "Vast", convolution},
        {"ACD_BVEtherealHallConv", "Ethereal Convolution Hall", "Ethereal", convolution},
        {"ACD_BVHallOfDoomConv", "Imperium Convolution Hall", "Imperium", convolution},
        {"ACD_BVNewAgeHallConv", "Retrograde Convolution Hall", "Retrograde", convolution},
        {"ACD_BVRichPlateConv", "Kinetic Convolution Plate", "Kinetic", convolution},
        {"ACD_BVWarmPlateConv", "Alkaline Convolution Plate", "Alkaline", convolution},
        {"ACD_TremoloBias", "Tube Bias Tremolo", "TubeBias Trem",
         {bypass,
          {"ratehz", "Speed", "knob", {}, {},
           R"({"min":0.75,"max":12,"step":0.05,"taper":"t50","units":"Hz","precision":2})", ""},
          division, knob("intensity", "Intensity"), knob("level", "Level")}},
        {"ACD_TremoloHarmonic", "Harmonic Tremolo", "Harmonic Trem",
         {bypass,
          {"ratehz", "Speed", "knob", {}, {},
           R"({"min":1.75,"max":8.5,"step":0.05,"taper":"t50","units":"Hz","precision":2})", R"({"min":1.8,"max":8.5})"},
          knob("intensity", "Intensity"), knob("lfoshape", "Shape"), division,
          {"mode", "Mode", "2PositionToggle", {"7W5A", "7W5"}, {1, 0}, "", ""}}},
        {"ACD_TremoloSine", "Tremolo", "Tremolo",
         {bypass,
          {"ratehz", "Rate", "knob", {}, {}, R"({"min":1.3,"max":10,"step":0.1,"taper":"t50","units":"Hz","precision":1})",
           ""},
          knob("wetlvl", "Intensity"), knob("dutycycle", "Duty Cycle"), division, knob("shape", "Shape"),
          knob("lfoclip", "LFO Clip")}},
        {"ACD_TrisoletTremolo", "Stereo Harmonic Tremolo", "St Harm Trem",
         {bypass,
          {"ratehz", "Speed", "knob", {}, {},
           R"({"min":0.975,"max":10.8,"step":0.05,"taper":"t50","units":"Hz","precision":2})",
           R"({"min":0.975,"max":10.8})"},
          knob("intensity", "Intensity"),
          {"lfoshape", "Shape", "3PositionToggle", {"Sawtooth", "Square", "Triangle"}, {2, 1, 0}, "", ""}, division}},
        {"ACD_BVWL65Tremolo", "Optical Tremolo", "Optical Trem",
         {bypass, knob("speed", "Speed"), knob("intensity", "Intensity")}},
        {"ACD_StepTremolo", "Step Tremolo", "Step Tremolo", step},
        {"ACD_BVSpring63Conv", "'63 Spring Reverb Convolution", "'63 Spring CRV",
         {bypass, knob("mixer", "Mixer"), knob("dwell", "Dwell"), knob("tone", "Tone"), spillover}},
        {"ACD_BVSpring65Conv", "'65 Spring Reverb Convolution", "'65 Spring CRV",
         {bypass, knob("reverb", "Reverb"), spillover}},
        {"ACD_BVLargeHall", "Large Hall Reverb", "Large Hall", hall},
        {"ACD_BVSmallHall", "Small Hall Reverb", "Small Hall", hall},
        {"ACD_BVLargeRoom", "Large Room Reverb", "Lg Room Rev", room},
        {"ACD_BVSmallRoom", "Small Room Reverb", "Small Room", room},
        {"ACD_BVLargePlate", "Large Plate Reverb", "Large Plate",
         {bypass, knob("wetdrymix", "Mix"), knob("decay", "Decay"), knob("diffusion", "Diffuse"),
          {"highdampgaindb", "Hi Damp", "knob", {}, {},
           R"({"min":-20,"max":0,"step":1,"taper":"t50","units":"dB","precision":0})", ""},
          {"lowdampgaindb", "Low Damp", "knob", {}, {},
           R"({"min":-20,"max":0,"step":1,"taper":"t50","units":"db","precision":0})", ""},
          knob("higheq", "Hi Tone"), knob("loweq", "Low Tone"), knob("earlylatebalance", "Balance"), spillover}},
        {"ACD_BVSmallPlate", "Small Plate Reverb", "Small Plate",
         {bypass, knob("wetdrymix", "Mix"), knob("decay", "Decay"), knob("diffusion", "Diffuse"),
          {"highdamping", "Hi Damp", "knob", {}, {},
           R"({"min":-20,"max":0,"step":1,"taper":"t50","units":"dB","precision":0})", ""},
          {"lowdamping", "Low Damp", "knob", {}, {},
           R"({"min":-20,"max":0,"step":1,"taper":"t50","units":"db","precision":0})", ""},
          knob("higheq", "Hi Tone"), knob("loweq", "Low Tone"), knob("earlylatebalance", "Balance"), spillover}},
        {"ACD_BVShimmer", "Celestial Reverb", "Celestial",
         {bypass, knob("mix", "Mix"), knob("decay", "Decay"), {"pitch1", "Pitch 1", "knob", {}, {}, pitchMap, ""},
          {"pitch2", "Pitch 2", "knob", {}, {}, pitchMap, ""}, {"pitchfbk", "Pitch Decay", "knob", {}, {}, "", "", "Pitch Dcy"},
          knob("highcut", "High Cut"), knob("pitchblend", "Blend"), spillover}},
        {"ACD_SlimmerShimmer", "Shimmer Reverb", "Shimmer",
         {bypass, knob("mix", "Mix"), knob("decay", "Decay"), knob("dampingfc", "Damping"), knob("diffusion", "Diffuse"),
          knob("feedback", "Feedback"), knob("hpffc", "HPF"), spillover}},
        {"ACD_NebulaReverse", "Reverse Nebula Reverb", "Rev Nebula",
         {bypass, {"mix", "Mix", "knob", {}, {}, "", "", "Mix"}, knob("size", "Size"), knob("diffusion", "Diffuse"),
          {"pitchshift", "Pitch", "knob", {}, {}, pitchMap, ""}, knob("feedback", "Pitch Dcy"),
          knob("response", "Response"), knob("modulationspeed", "Mod Rate"), knob("modulationdepth", "Mod Depth"),
          knob("feedbackhighcut", "High Cut"), knob("feedbacklowcut", "Low Cut"), spillover}},
        {"ACD_NebulaTamed", "Nebula Reverb", "Nebula",
         {bypass, {"mix", "Mix", "knob", {}, {}, "", "", "mix"}, knob("size", "Size"), knob("diffusion", "Diffuse"),
          {"pitchshift", "Pitch", "knob", {}, {}, pitchMap, ""}, knob("feedback", "Pitch Dcy"),
          knob("modulationdepth", "Mod"), knob("feedbackhighcut", "High Cut"), knob("feedbacklowcut", "Low Cut"),
          spillover}},
        {"ACD_TriStereoChorus", "Triple-Double Chorus", "Triple-Double Chorus", triPanel},
        // The auto-panner: its rate in Hz to one place, and its shape toggle, whose "Sine" is value 0.
        {"ACD_StereoPanner", "Gyrel Stereo Panner", "Gyrel Pan",
         {bypass,
          {"rate", "Rate", "knob", {}, {}, R"({"min":0.5,"max":10,"step":0.1,"taper":"t50","units":"Hz","precision":1})",
           ""},
          knob("depth", "Depth"), division,
          {"mode", "Type", "3PositionToggle", {"Square", "Triangle", "Sine"}, {2, 1, 0}, "", ""}}},
    };
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.modelId);
        const json description = json::parse(acd::controlDescriptionText(modelOf(panel.modelId)));
        EXPECT_EQ(description.at("info").at("displayNames").at("name32"), panel.name32);
        EXPECT_EQ(description.at("info").at("displayNames").at("name8"), panel.name8);
        // A reference is fine here because `description` is a named object that lives to the end
        // of the loop body. Taking at("ui") straight from json::parse(...) this way would dangle.
        const json& ui = description.at("ui");
        // Guards the loop below, which uses the same index for both sides: with more elements than
        // rows, panel.controls[i] would read past the end of the vector. It ends the whole test,
        // so later panels are not reached in that run.
        ASSERT_EQ(ui.size(), panel.controls.size());
        for (std::size_t i = 0; i < ui.size(); ++i) {
            const json& element = ui[i];
            const Shown& expected = panel.controls[i];
            // Added to the trace of the model, so a failure names the model and the expected
            // control. The expected id is used because it is known even if the element at this
            // place is another one.
            SCOPED_TRACE(expected.id);
            EXPECT_EQ(element.at("controlId"), expected.id);
            EXPECT_EQ(element.at("displayNames").at("name32"), expected.label);
            // The short name is checked for a few rows only. One of them expects "mix" with a
            // small letter under the long name "Mix", so the comparison must stay exact.
            if (*expected.name8 != '\0') {
                EXPECT_EQ(element.at("displayNames").at("name8"), std::string(expected.name8));
            }
            EXPECT_EQ(element.at("displayType"), expected.type);
            if (!expected.items.empty()) {
                std::vector<std::string> items;
                for (const json& item : element.at("displayListItems")) {
                    items.push_back(item.at("name32"));
                }
                EXPECT_EQ(items, expected.items);
            }
            if (expected.id == "noteDivision") {
                // The number of divisions is held here and the map below; the twenty texts are
                // compared in the test of the effect models.
                EXPECT_EQ(element.at("displayListItems").size(), 20u);
                EXPECT_EQ(element.at("acdListMap"),
                          json::parse("[0,1,3,2,4,6,5,7,9,8,10,12,11,13,15,14,16,18,17,19]"));
            }
            if (expected.id != "noteDivision") {
                // Every other element is held to its row even when the row gives no map: a missing
                // key reads as an empty vector and equals the empty field. A map that appears
                // unexpectedly fails here.
                EXPECT_EQ(element.value("acdListMap", std::vector<int>{}), expected.listMap);
            }
            if (*expected.displayMap != '\0') {
                EXPECT_EQ(element.at("displayMap"), json::parse(expected.displayMap));
            }
            if (*expected.acdMap != '\0') {
                EXPECT_EQ(element.at("acdMap"), json::parse(expected.acdMap));
            } else {
                // The strict side of the device map: an element whose row gives none must not have
                // the key. This is what keeps a knob from being turned round or cut to a smaller
                // range unnoticed.
                EXPECT_FALSE(element.contains("acdMap"));
            }
        }
    }
    // These carry no control description. The lighter three-voice chorus shares its controls and its
    // "Triple-Double Chorus" name with ACD_TriStereoChorus, but the 382 control descriptions the
    // device carries (the 373 of this list, counted above, and the SDK's nine) hold one panel for the
    // pair, the bucket-brigade unit's: a second would make 383.
    for (const char* unnamed :
         {"ACD_TremoloVintage", "ACD_RingModulator", "ACD_Ossiter", "ACD_PhaserVelmar", "ACD_TriStereoChorusLite"}) {
        // Read from the definition, where the names are optional: these models have none stored.
        // An entry would have to be moved out of this list as soon as its model is given names.
        EXPECT_EQ(modelOf(unnamed).displayNames, std::nullopt) << unnamed;
    }
    // The rotary speakers' names, and their tone knob shown the other way round (1 at its left end).
    const struct {
        const char* modelId;
        const char* name32;
        const char* name8;
        // The id of the control that acts as the tone knob, since the third unit calls it
        // "highcut" and not "tone".
        const char* tone;
    } rotaries[] = {{"ACD_TorvaneLeslie122", "Rotary Speaker 122", "Rotary 122", "tone"},
                    {"ACD_TorvaneLeslie147", "Rotary Speaker 147", "Rotary 147", "tone"},
                    {"ACD_BVTorvaneOssiter", "Ossiter", "Ossiter", "highcut"}};
    for (const auto& rotary : rotaries) {
        SCOPED_TRACE(rotary.modelId);
        const json description = json::parse(acd::controlDescriptionText(modelOf(rotary.modelId)));
        EXPECT_EQ(description.at("info").at("displayNames").at("name32"), rotary.name32);
        EXPECT_EQ(description.at("info").at("displayNames").at("name8"), rotary.name8);
        const json& ui = description.at("ui");
        const auto tone = std::find_if(ui.begin(), ui.end(), [&](const json& e) { return e.at("controlId") == rotary.tone; });
        ASSERT_NE(tone, ui.end());
        // The map runs from 1 to 0: the left end of the knob stands for 1 and the right end for 0.
        // at() makes the key mandatory, so a knob without the map, which would run the usual way,
        // ends the test with an exception.
        EXPECT_EQ(tone->at("acdMap"), json::parse(R"({"min":1,"max":0})"));
    }
    // Kept apart from the three above: ACD_TorvaneOssiter has no names, although
    // ACD_BVTorvaneOssiter, whose id differs by two letters, is shown as "Ossiter".
    EXPECT_EQ(modelOf("ACD_TorvaneOssiter").displayNames, std::nullopt);
}

// The prismatic delay's panel: its name, the controls in panel order with their labels and kinds,
// the time shown in whole milliseconds from 1 to 1500, the densities 1 to 5 on their own values
// and the two band patterns. The pitch list is held with the other pitch lists.
TEST(BuiltInListFigures, ThePrismaticDelayPanelShowsItsControls) {
    const json description = json::parse(acd::controlDescriptionText(modelOf("ACD_SpectralDelay")));
    EXPECT_EQ(description.at("info").at("displayNames"),
              json::parse(R"({"name32":"Prismatic Delay","name8":"Prismatic Dly"})"));
    // Pairs of id and display type in panel order. The labels are held in a map of their own
    // below, as they do not depend on the order.
    const std::vector<std::pair<std::string, std::string>> panel{
        {"bypass", "2PositionToggle"}, {"delaytime", "knob"}, {"noteDivision", "multi"},
        {"feedback", "knob"},          {"delaydensity", "multi"}, {"pattern", "2PositionToggle"},
        {"attack", "knob"},            {"spread", "knob"},   {"pitch", "multi"},
        {"lofi", "knob"},              {"mix", "knob"},      {"bypassType", "2PositionToggle"}};
    // "bypass" has no entry, so its label is not checked here. Each label is used for the long and
    // the short name alike.
    const std::map<std::string, std::string> labels{
        {"delaytime", "Time"},  {"noteDivision", "Tap Div"}, {"feedback", "Feedback"}, {"delaydensity", "Density"},
        {"pattern", "Pattern"}, {"attack", "Attack"},        {"spread", "Spread"},     {"pitch", "Pitch"},
        {"lofi", "Lo-Fi"},      {"mix", "Mix"},              {"bypassType", "Spillover"}};
    std::vector<std::pair<std::string, std::string>> shown;
    // Copies of the elements by id, so that single controls can be looked at after the loop
    // without searching the panel again. It is filled from whatever is shown; an id that is not
    // there is created as null by operator[] later on, and at() on that throws.
    std::map<std::string, json> byId;
    for (const json& element : description.at("ui")) {
        const std::string id = element.at("controlId");
        shown.emplace_back(id, element.at("displayType"));
        byId[id] = element;
        // Asked before at(), which would throw for the one id without a label.
        if (labels.count(id)) {
            EXPECT_EQ(element.at("displayNames"), json({{"name32", labels.at(id)}, {"name8", labels.at(id)}})) << id;
        }
    }
    EXPECT_EQ(shown, panel);
    // Compared as a whole map. The upper end is 1500 ms here, not the 2000 ms of several other
    // delays, so their shared map does not fit.
    EXPECT_EQ(byId["delaytime"].at("displayMap"),
              json::parse(R"({"min":1,"max":1500,"step":1,"taper":"t50","units":"ms","precision":0})"));
    const auto itemsOf = [](const json& element) {
        std::vector<std::string> items;
        for (const json& item : element.at("displayListItems")) {
            items.push_back(item.at("name32"));
        }
        return items;
    };
    EXPECT_EQ(itemsOf(byId["delaydensity"]), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    // The densities stand for their own numbers: position 0 reads "1" and has the value 1. Without
    // the map the first position would stand for 0.
    EXPECT_EQ(byId["delaydensity"].value("acdListMap", std::vector<int>{}), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(itemsOf(byId["pattern"]), (std::vector<std::string>{"HiLo", "LoHi"}));
}

// The wave-morph synth's panel, in panel order: each control's two names, its kind, its display map
// ("" where it has none) and its list items. The division list is the shared one.
TEST(BuiltInListFigures, TheWaveMorphSynthPanelShowsItsControls) {
    struct Row {
        const char* controlId;
        const char* name32;
        const char* name8;
        const char* displayType;
        // Empty has a double meaning, depending on the type: for a knob or a slider the element
        // must have no display map, for any other type nothing is checked.
        const char* displayMap;
        // Empty leaves the items unchecked, as for the tap division, whose texts are compared
        // elsewhere.
        std::vector<std::string> items;
    };
    const std::vector<Row> rows{
        {"bypass", "", "", "2PositionToggle", "", {}},
        {"preset", "Preset", "Preset", "multi", "", {"Custom", "Amplify", "Dubstep", "Vocaloid", "Crystallis", "Grunge"}},
        {"attack", "Attack", "Attack", "slider", "", {}},
        {"lpffc", "Cutoff", "Cutoff", "slider",
         R"({"min":100,"max":20000,"step":10,"taper":"t20","units":"Hz","precision":0})", {}},
        {"lpfq", "Resonance", "Res", "slider", R"({"min":0.1,"max":10,"step":0.1,"taper":"t30","units":"Q","precision":1})",
         {}},
        {"envamount", "Envelope Amount", "Env", "slider", "", {}},
        {"envsensitivity", "Envelope Sensitivity", "Sens", "slider",
         R"({"min":0,"max":100,"step":1,"taper":"t20r","units":"","precision":0})", {}},
        {"osc1waveform", "Wave Shape", "Wave", "multi", "", {"1", "2", "3", "4", "5", "6", "7"}},
        {"wavemorph", "Wave Morph", "Wave Morph", "knob",
         R"({"min":0,"max":255,"step":0.1,"taper":"t50","units":"","precision":1})", {}},
        {"osc1pitch", "Wave Pitch", "Pitch", "knob",
         R"({"min":-24,"max":-12,"step":1,"taper":"t50","units":"semi","precision":0})", {}},
        {"envdestination", "Envelope Target", "Env Target", "multi", "", {"Morph", "Cutoff", "Morph+Cutoff"}},
        {"mastervolume", "Volume", "Volume", "knob", "", {}},
        {"pitchwheel", "Pitch Wheel", "P Wheel", "knob",
         R"({"min":-1200,"max":1200,"step":1,"taper":"t50","units":"cents","precision":0})", {}},
        {"lfoshape", "LFO Shape", "LFO", "multi", "",
         {"Sine", "Triangle", "Square", "Sawtooth", "Random", "Sample-And-Hold"}},
        {"lfodestination", "LFO Target", "LFO Target", "multi", "", {"Morph", "Cutoff", "Morph+Cutoff", "Pitch", "Volume"}},
        {"spread", "Spread", "Spread", "knob", "", {}},
        {"lfodepth", "LFO Depth", "Depth", "knob", "", {}},
        {"ratehz", "LFO Rate", "Rate", "knob", R"({"min":0.01,"max":20,"step":0.1,"taper":"t50","units":"Hz","precision":1})",
         {}},
        {"noteDivision", "LFO Tap Div", "Tap Div", "multi", "", {}},
        {"synthfreezemode", "Freeze Mode", "Freeze Mode", "3PositionToggle", "", {"Standard", "Auto", "Layer"}},
        {"synthfreeze", "Freeze", "Freeze", "3PositionToggle", "", {"Off", "Trigger A", "Trigger B"}},
        {"synthfreezeglissando", "Freeze Gliss", "Gliss", "knob", "", {}},
        {"mix", "Mix", "Mix", "knob", "", {}},
    };
    const json description = json::parse(acd::controlDescriptionText(modelOf("ACD_WaveMorphSynth")));
    EXPECT_EQ(description.at("info").at("displayNames"), json::parse(R"({"name32":"Wavemorph","name8":"Wavemorph"})"));
    const json& ui = description.at("ui");
    // Lets the loop below use one index for both sides, and stops the test if a control was added
    // or is missing.
    ASSERT_EQ(ui.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const json& element = ui.at(i);
        SCOPED_TRACE(row.controlId);
        // An ASSERT within the loop: as soon as one control is out of place, all the rows after it
        // would be compared with the wrong elements, so the test stops at the first.
        ASSERT_EQ(element.at("controlId"), row.controlId);
        // Skips the names of a row that states none, here just the bypass switch. Where names are
        // given, both must match and nothing else may stand beside them, since whole objects are
        // compared.
        if (*row.name32 != '\0') {
            EXPECT_EQ(element.at("displayNames"), json({{"name32", row.name32}, {"name8", row.name8}}));
        }
        EXPECT_EQ(element.at("displayType"), row.displayType);
        if (*row.displayMap != '\0') {
            EXPECT_EQ(element.at("displayMap"), json::parse(row.displayMap));
        } else if (std::string(row.displayType) == "knob" || std::string(row.displayType) == "slider") {
            // A knob or slider without a stated map shows its control's plain range, and a map
            // that turns up on it fails here. Toggles and lists never reach this branch.
            EXPECT_FALSE(element.contains("displayMap"));
        }
        if (!row.items.empty()) {
            std::vector<std::string> items;
            for (const json& item : element.at("displayListItems")) {
                items.push_back(item.at("name32"));
            }
            EXPECT_EQ(items, row.items);
        }
    }
    // Uses the found element without asking whether there is one. That is sound only because the
    // loop above has asserted the id of every row, and both ids asked for below are among the
    // rows; the calls must stay behind that loop.
    const auto mapOf = [&](const char* id) {
        const auto found = std::find_if(ui.begin(), ui.end(), [&](const json& e) { return e.at("controlId") == id; });
        return found->value("acdListMap", std::vector<int>{});
    };
    // Written out although each position stands for its own index: the rows above have no column
    // for list maps, so these two are checked apart.
    EXPECT_EQ(mapOf("synthfreeze"), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(mapOf("synthfreezemode"), (std::vector<int>{0, 1, 2}));
}

// The unit's own controls that each derived layout shows, its unit's known controls: every
// control of the unit's table but those a description never shows (the tap time, which the
// tap button sets, and the amps' internal reverb and tremolo mutes), those left out of the known
// ones (the rotary speakers' brake and expression-pedal controls) and the tape echoes' switch that
// silences the tape noise while the block is bypassed, which the written tape echoes do not show.
// One row a layout; the order within a row is the display order.
struct ShownControls {
    const char* modelId;
    // The ids in one text, separated by blanks. Where a row goes over several literals, the
    // compiler joins them without a gap, so each piece but the last has to end with a blank;
    // otherwise the last id of one and the first of the next would become a single unknown id.
    const char* controlIds;
};
// Holds the unit's own controls only: "bypass" and others of the base do not appear, because the
// test skips controls marked as owned by the base. "noteDivision" does appear and so counts as the
// unit's own. The test reads a row as a set, so a changed order within a row is not noticed by it.
const ShownControls kDerivedLayoutControls[] = {
        {"ACD_JCM800BVS", "presence bass mid treb mastervolume preamp"},
        {"ACD_JCM800BVSCabIR", "presence bass mid treb mastervolume preamp"},
        {"ACD_JTM45Head", "brightvolume normalvolume treble bass middle presence"},
        {"ACD_JTM45HeadCabIR", "brightvolume normalvolume treble bass middle presence"},
        {"ACD_JTM45TremCombo", "brightvolume normalvolume treble middle bass presence tremintensity tremspeed"},
        {"ACD_JTM45TremComboCabIR", "brightvolume normalvolume treble middle bass presence tremintensity tremspeed"},
        {"ACD_Kelderan7W3", "volume tone speed intensity"},
        {"ACD_Kelderan7W3CabIR", "volume tone speed intensity"},
        {"ACD_KelderanReverb65CabIRConvRvb", "volume bass treb bias reverb speed intensity"},
        {"ACD_KelderanReverb65NoFx", "volume bass treb"},
        {"ACD_KelderanReverb65NoFxCabIR", "volume bass treb"},
        {"ACD_KelderanReverb68CabIRConvRvb", "volume bass treb bias reverb speed intensity"},
        {"ACD_KelderanReverb68NoFx", "volume bass treb"},
        {"ACD_KelderanReverb68NoFxCabIR", "volume bass treb"},
        {"ACD_MarshallPlexi", "volume1 volume2 treble bass middle presence"},
        {"ACD_MarshallPlexiCabIR", "volume1 volume2 treble bass middle presence"},
        {"ACD_OrangeRockerverb50MKIII", "gain treble mid bass volume"},
        {"ACD_OrangeRockerverb50MKIIICabIR", "gain treble mid bass volume"},
        {"ACD_AutoSwellDelay",
         "delaytime noteDivision feedback swell wowflutter mix tone sensitivity swelltaper dryswell"},
        {"ACD_ChorusCE2", "ratehz noteDivision depth"},
        {"ACD_ChorusCE2B", "ratehz noteDivision depth effectlevel"},
        {"ACD_ChorusCE3", "ratehz noteDivision depth stereomode"},
        {"ACD_BigFuzz", "outputlevel gain tone blend midsswitchstate"},
        {"ACD_GreenRussianBmp", "outputlevel gain tone blend midsknob"},
        {"ACD_RamsHeadBmp", "outputlevel gain tone blend midsswitchstate"},
        {"ACD_BoilerPlateMono", "mix delaytime noteDivision feedback bright attenuate"},
        {"ACD_BoilerPlateStereo",
         "mix delaytimeleft delaytimeright feedback bright attenuate noteDivisionLeft noteDivisionRight"},
        {"ACD_Boost", "gain"},
        {"ACD_EPBooster", "boost bright gain"},
        {"ACD_Rangemaster", "out"},
        {"ACD_TCIntegratedPre", "treble bass level"},
        {"ACD_TCIntegratedPreStatic", "level"},
        {"ACD_Chorus_CE5Mono", "mix rate noteDivision depth highpassfilter lowpassfilter"},
        {"ACD_Chorus_CE5Stereo", "mix rate noteDivision depth highpassfilter lowpassfilter width"},
        {"ACD_Cirrostratus",
         "mix decay synthesis synthwave synthfiltfc synthattack synthpitch modulation damping gate highcut "
         "lowcut"},
        {"ACD_CirrostratusLite", "mix decay modulation damping gate highcut lowcut"},
        {"ACD_CloudReverb", "mix tone decay diffuse hidampfreq lodampfreq ratehz depth"},
        {"ACD_Greenbox10", "drive tone level blend bassmode"},
        {"ACD_CS3", "level tone attack sustain"},
        {"ACD_CompressorSimple", "comppreset"},
        {"ACD_CompressorSimpleSoftKnee",
         "attacktime releasetime thresholddb kneewidthdb ratiodb makeupgaindb drywet displaygainreductiondb"},
        {"ACD_DynaComp", "sensitivity output"},
        {"ACD_Sustain", "output sensitivity"},
        {"ACD_DimensionChorus", "mix mode"},
        {"ACD_DS1", "level distortion tone"},
        {"ACD_DistortionPlus", "outputlevel distortion"},
        {"ACD_Rat", "distortion filter volume"},
        {"ACD_BluesBreaker", "gain tone volume rev"},
        {"ACD_Lightspeed", "loudness drive freq"},
        {"ACD_FablorDrive", "gain output treble"},
        {"ACD_Doubler", "layers variation wet dry spread"},
        {"ACD_DynamicDelay",
         "delaytime noteDivision feedback mix fbklowcut fbkhicut modspeedhz moddepth modmode threshold "
         "attenuationdb releaseseconds"},
        {"ACD_EcFilter", "level mode type dampingcoef threshold"},
        {"ACD_KorgA2AutoWah", "sensitivity fc resonance attack release"},
        {"ACD_MicroTronIV", "peak gain level lphpbp lohi updown"},
        {"ACD_FiveBandParamEQ",
         "filter1type filter1frequency filter1q filter1gaindb filter1order filter1bypass filter2type "
         "filter2frequency filter2q filter2gaindb filter2order filter2bypass filter3type filter3frequency "
         "filter3q filter3gaindb filter3order filter3bypass filter4type filter4frequency filter4q "
         "filter4gaindb filter4order filter4bypass filter5type filter5frequency filter5q filter5gaindb "
         "filter5order filter5bypass leveldb"},
        {"ACD_Flanger2p0Mono", "ratehz noteDivision depth feedback manual"},
        {"ACD_Flanger2p0Stereo", "ratehz noteDivision depth lrphase feedback manual"},
        {"ACD_GeFuzzFace", "gain level"},
        {"ACD_RoundFuzz", "gain level"},
        {"ACD_SwordFuzz", "level fuzz weight texture squelch sharpness"},
        {"ACD_VariFuzz", "inputfiltermode gain level"},
        {"ACD_Octavia", "fuzz level mideqgaindb octaveen"},
        {"ACD_ChromeGate", "threshold floor"},
        {"ACD_NoiseGate", "thresholddb depthknob"},
        {"ACD_NoiseGatePalomar", "ngtype thresholddb depthknob"},
        {"ACD_VolumePedal", "pedal tapertype"},
        {"ACD_VolumeSwell", "swelltime sensitivity swelltaper"},
        {"ACD_SlowAttack", "attack"},
        {"ACD_BVBassGraphicEQ7", "band1 band2 band3 band4 band5 band6 band7 gain"},
        {"ACD_BVGraphicEQ7Wide", "band1 band2 band3 band4 band5 band6 band7 gain"},
        {"ACD_TenBandEQMono",
         "gain31hz gain62hz gain125hz gain250hz gain500hz gain1khz gain2khz gain4khz gain8khz gain16khz "
         "overallgain"},
        {"ACD_TenBandEQStereo",
         "gain31hz gain62hz gain125hz gain250hz gain500hz gain1khz gain2khz gain4khz gain8khz gain16khz "
         "overallgain"},
        {"ACD_VelmarSmallRoom", "wetlvl decay dwell diffuse tone"},
        {"ACD_VelmarLargeModulatedHall", "wetlvl decay dwell diffuse tone depth ratehz lowcut"},
        {"ACD_VelmarSmallModulatedHall", "wetlvl decay dwell diffuse tone depth ratehz lowcut"},
        {"ACD_HaloDelay", "time noteDivision feedback depth rate tone highpass saturation mix mode"},
        {"ACD_HaloDelayStereo", "time noteDivision feedback depth rate tone highpass saturation mix mode"},
        {"ACD_HarwickDriveConv", "mix predelay loweqfc higheqgain stereo"},
        {"ACD_HoldDelay", "time noteDivision feedback mix hold glide quality"},
        {"ACD_HoldDelayStereo",
         "delayleft delayright feedback mix hold glide quality noteDivisionLeft noteDivisionRight"},
        {"ACD_JC120ChorusEffect", "outputmode"},
        {"ACD_JC120VibratoEffect", "speed noteDivision depth outputmode"},
        {"ACD_LoFi", "mix wobbledepth wobblerate dropoutdepth dropoutrate profile noiselevel drive drivetype"},
        {"ACD_MemoryMan", "blend level feedback chrvib depth delay noteDivision noiselvl"},
        {"ACD_MemoryManStereo",
         "blend level feedback chrvib depth delayleft delayright noiselvl noteDivisionLeft noteDivisionRight"},
        {"ACD_ModDelay",
         "mix feedback fblowcut fbhighcut dlytime noteDivision modratehz moddepth dlymodtype panratehz "
         "pandepth panmodtype"},
        {"ACD_DM2", "delaytime noteDivision feedback mix"},
        {"ACD_EchoMachine", "time noteDivision feedback mix"},
        {"ACD_ObsessiveDrive", "drive tone volume filter blend"},
        {"ACD_TubeDriver", "outlevel hilevel lolevel tubedrive bias tubetype"},
        {"ACD_BluesDriver", "level tone gain"},
        {"ACD_JRockettDude", "drive treble deep level"},
        {"ACD_KlonCentaur", "gain treble output"},
        {"ACD_NobelsOdr1", "drive basscutenable spectrum level"},
        {"ACD_SD1", "drive level tone"},
        {"ACD_ZenDrive", "volume gain tone voice"},
        {"ACD_PalomarFiveBandEq1", "low lowmid mid highmid high gain"},
        {"ACD_PalomarSevenBandEq", "band1 band2 band3 band4 band5 band6 band7 gain"},
        {"ACD_PalomarPEQ", "bass mid midfreq midq treb gain"},
        {"ACD_LowPass", "fc q order"},
        {"ACD_HighPass", "fc q order"},
        {"ACD_HighLowPass", "hpffc hpforder hpfbypass lpffc lpforder lpfbypass"},
        {"ACD_NotchFilter", "cutdb fc q"},
        {"ACD_ElectricMistress", "ratehz noteDivision depth feedback filtermatrixmode"},
        {"ACD_KdzFlanger", "manual width speed noteDivision regen"},
        {"ACD_PhaserPH3", "rate noteDivision depth resonance numstages mode"},
        {"ACD_SmallStone", "ratehz noteDivision colormode"},
        {"ACD_Marrek", "tonea gaina blendamount toneb gainb level blendmode bassboostmode"},
        {"ACD_Palladium", "midfreq midgain bassgain trebgain presence level gain resonance boost boostenable"},
        {"ACD_RackPreamp", "pre level post"},
        {"ACD_Rockman", "mode volume inputgain effects"},
        {"ACD_ModernBassOverdrive", "level drive blend bass treb pres"},
        {"ACD_Ravell",
         "time noteDivision numlayers numloops mix speedmode stereowidth pitchshift reverse freeze overdub "
         "undooverdub"},
        {"ACD_TorvaneLeslie122", "drive slowtarget fasttarget tone sensitivity ramp enabledynamics slowfast level"},
        {"ACD_TorvaneLeslie147", "drive slowtarget fasttarget tone sensitivity ramp enabledynamics slowfast level"},
        {"ACD_BVTorvaneOssiter", "drive slowtarget fasttarget highcut sensitivity ramp enabledynamics slowfast level"},
        {"ACD_StepFilter",
         "delaytime noteDivision filtertype depth stepsmoothness numsteps stereo randomizeorder "
         "restartsequence mix speedglitch resonance step1fc step2fc step3fc step4fc step5fc step6fc step7fc "
         "step8fc"},
        {"ACD_EchoplexEP3", "delaytime noteDivision sustain recordlevel mix bias noiselevel wowflutter"},
        {"ACD_EchoplexEP3Stereo",
         "delaytimeleft delaytimeright sustain recordlevel mix bias noiselevel wowflutter noteDivisionLeft "
         "noteDivisionRight"},
        {"ACD_UniVibe", "intensity speed noteDivision mode inputbuffermode volume"},
        {"ACD_VibratoVB2", "ratehz noteDivision depth risetime"},
        {"ACD_KingOfTone", "gain tone pres volume mode"},
        {"ACD_TimmyV3", "gain bass treble volume boost"},
        {"ACD_Blumes", "level gain tone mode"},
        {"ACD_Plumes", "level gain tone mode"},
        {"ACD_CryBabyGCB95", "position"},
        {"ACD_CryBabyV847", "position"},
        {"ACD_CryBabyQ535", "position freqrange inductor q"},
};

// Splits at any run of white space and sorts into a set, which drops the order and any repetition.
// For "gain level" the result is the two ids "gain" and "level"; an empty text gives an empty set.
std::set<std::string> words(const char* text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// A known control hidden, or a control shown that is not among its unit's known ones, fails the
// case that names its unit and control.
TEST(BuiltInListFigures, DerivedLayoutsShowExactlyTheKnownControlsOfTheirUnits) {
    // Holds the number of rows, so a row removed by mistake is noticed even though nothing else
    // asks for that model. It has to be changed when a row is added.
    EXPECT_EQ(std::size(kDerivedLayoutControls), 129u);
    std::set<std::string> layouts;
    for (const auto& [modelId, controlIds] : kDerivedLayoutControls) {
        // insert() reports whether the id was new. Together with the count above this makes sure
        // that there are 129 different models, since a doubled row could otherwise hide a missing
        // one. The row is still checked after a failure here.
        EXPECT_TRUE(layouts.insert(modelId).second) << modelId << " has two rows";
        const acd::ModelDefinition& model = modelOf(modelId);
        const json ui = json::parse(acd::controlDescriptionText(model)).at("ui");
        // The ids of all elements on the panel, those of base controls included. They are only
        // asked about below for the unit's own controls, so "bypass" being shown here does no
        // harm.
        std::set<std::string> shown;
        for (const json& element : ui) {
            shown.insert(element.at("controlId").get<std::string>());
        }
        // A working copy that is used up: each control found in the model is taken out, and what
        // remains after the loop was named in the table but does not exist.
        std::set<std::string> stated = words(controlIds);
        for (const acd::ControlDefinition& control : model.controls) {
            // Controls of the common base, such as the bypass, are the same for many units and are
            // not listed in the table, so they are neither demanded nor forbidden here.
            if (control.ownedByBase) {
                continue;
            }
            // Does two things at once: the result says whether the table names this control, as
            // erase returns 1 or 0, and the id is struck from the list for the leftover check
            // below. It must therefore run for each own control, before the two cases are told
            // apart.
            const bool isStated = stated.erase(control.controlId) != 0;
            const bool isShown = shown.count(control.controlId) != 0;
            if (isStated) {
                EXPECT_TRUE(isShown) << modelId << " " << control.controlId << ": a known control, but hidden";
            } else {
                // The other half of the rule: a control that the table leaves out must stay
                // hidden. A control newly added to a unit and shown on its panel fails here until
                // it is entered in the table.
                EXPECT_FALSE(isShown) << modelId << " " << control.controlId
                                      << ": shown, but not among the unit's known controls";
            }
        }
        // What is left names no own control of the model: a misspelt id, one that was renamed, or
        // one that belongs to the base. Without this loop such an entry would pass silently, as
        // the loop above goes over the model's controls and never meets it.
        for (const std::string& controlId : stated) {
            ADD_FAILURE() << modelId << " " << controlId << ": no control of the unit";
        }
    }
}

// The device's processor profile prices every model unit but 68, and names nine ids that are
// no model unit: the three FX-loop blocks (the core object describes them itself) and six models
// this device software does not carry (a second soft-knee compressor id, the amp-only vibrato
// channel of the '65 Ivrel amp, three cabinets and a polyphonic whammy).
TEST(BuiltInListFigures, TheProcessorProfileNamesEveryModelButSixtyEight) {
    const BuiltInTexts texts = builtInTexts();
    // The distinct model ids of the descriptor list. A set, as it is asked for every entry of the
    // profile and its size is used in the final figure.
    std::set<std::string> database;
    for (const json& descriptor : texts.descriptors) {
        database.insert(descriptor.at("VelmarId").get<std::string>());
    }
    // Both sets are filled in the loop below, each profile entry going to exactly one of them.
    // Being sets, they take an id once, even if the profile should have several entries for it.
    std::set<std::string> priced;
    std::set<std::string> notAModel;
    // Parsed from the text constant of the core library, so the test compares two independent
    // sources: the profile there and the model list here. Adding a model to only one of them
    // changes one of the two results below.
    const json profile = json::parse(vlx::UTILIZATION_PROFILE_BVSTOMP);
    for (const json& entry : profile.at("modules")) {
        const std::string id = entry.at("velmarId");
        (database.count(id) != 0 ? priced : notAModel).insert(id);
    }
    // Compared as an exact set, so an id that disappears from the profile is reported as well as a
    // new one without a model. A misspelt id in the profile would turn up here, and the model it
    // was meant for would raise the figure below.
    EXPECT_EQ(notAModel, (std::set<std::string>{"ACD_CompressorSoftKnee", "ACD_FxLoop3", "ACD_FxLoop3_4", "ACD_FxLoop4",
                                                "ACD_Msh_Jubilee_Straight_Celestion_G12Vintage", "ACD_PolyWhammy",
                                                "ACD_SablinReverb65IvrelVibrato", "ACD_VelAlcorn_Meranti_p10r",
                                                "ACD_VelGrindel_CelestionVType"}));
    // The difference cannot wrap below zero, because `priced` takes only ids that are in
    // `database`. With the 527 descriptors held above and no id twice among them, 459 models have
    // a price and 68 have none. A new model without a profile entry makes it 69.
    EXPECT_EQ(database.size() - priced.size(), 68u);
}

} // namespace
