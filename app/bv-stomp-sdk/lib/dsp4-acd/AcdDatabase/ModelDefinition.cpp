/*
 * Builds the control and display tables of a model, and turns a finished ModelDefinition into its
 * two published forms. Small builders make single controls and screen entries; larger ones join
 * them into the tail of controls that a base class contributes, which baseControlsOf picks by
 * category and appendTail or selectControls fits to a model. From the finished model, the text
 * functions go through a JSON tree, while the record functions fill AcdData and CddData directly.
 * The two routes must agree, so a field or number rule changed in one usually needs the same
 * change in the other. The long lists and the tails are function-local statics, built on first use
 * and then copied out.
 */
#include "dsp4-acd/AcdDatabase/ModelDefinition.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "dsp4-core/CddAcdTranslator/CabinetLists.h"
#include "dsp4-core/DspUnitBypassStereo/amp/CabinetTypeControl.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmp.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpKV.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpRW.h"
#include "dsp4-core/DspUnitBypassStereo/amp/GatePresetNames.h"

namespace acd {

namespace {

using Json = nlohmann::ordered_json;

// Whole numbers as integers ("min":0), others in the shortest form that reads back the same.
template <typename J = Json> J number(double value) {
    // modf leaves a zero fraction for whole values and for infinities; the 1e15 bound then turns
    // infinities away and keeps the cast well inside int64. A NaN fails the first test. So 20.0
    // becomes 20, while 0.5 stays a double.
    double whole = 0.0;
    if (std::modf(value, &whole) == 0.0 && std::fabs(value) < 1e15) {
        // The integer type is what makes the dump write 20 rather than 20.0. A negative zero also
        // lands here and is written as 0.
        return static_cast<std::int64_t>(value);
    }
    return value;
}

// A display map holds floats: write the shortest decimal that reads back as the same float
// ("step":0.05), not the float's exact binary value.
template <typename J = Json> J number(float value) {
    // to_chars writes no terminator, and strtod needs one. The length passed is one less than the
    // buffer, so the write through result.ptr stays inside it even if the text fills the whole
    // range.
    char text[32] = {};
    const auto result = std::to_chars(text, text + sizeof(text) - 1, value);
    *result.ptr = '\0';
    // Widening 0.05f directly would give 0.05000000074505806 in the text. Going through "0.05"
    // gives the double nearest to 0.05, which dumps as 0.05. The double overload then still turns
    // whole values such as 20000.0f into integers.
    return number<J>(std::strtod(text, nullptr));
}

// The braces hold pairs whose first element is a string, which the JSON library reads as an object
// and not as an array of arrays. The two key names are part of the published format.
template <typename J = Json> J names(const DisplayNames& displayNames) {
    return J{{"name32", displayNames.name32}, {"name8", displayNames.name8}};
}

// Makes display entries that carry only the long name. The short name is left empty, unlike knob
// and its relatives, which put the same text in both.
std::vector<DisplayNames> entries(const std::vector<std::string>& texts) {
    std::vector<DisplayNames> result;
    for (const std::string& text : texts) {
        result.push_back({text, ""});
    }
    return result;
}

} // namespace

// The four control builders fill ControlDefinition by position, so a field added or moved in that
// struct must be matched in all of them. None of them checks that the default lies inside the
// range.
ControlDefinition continuous(std::string controlId, std::string name, double min, double max, float defaultValue) {
    return {std::move(controlId), std::move(name), "continuous", min, max, {}, defaultValue, false, {}};
}

// The bounds are widened to the same type as a continuous control's, and number() writes them back
// as integers: a range of 0 to 3 reads "min":0,"max":3. The default is handed over as an int, not
// a float.
ControlDefinition discrete(std::string controlId, std::string name, int min, int max, int defaultValue) {
    return {std::move(controlId), std::move(name), "discrete", min, max, {}, defaultValue, false, {}};
}

// A toggle has no bounds, so its descriptor entry gets no "min" or "max" key, and no "listItems"
// either.
ControlDefinition toggle(std::string controlId, std::string name, bool defaultValue) {
    return {std::move(controlId), std::move(name), "bool", std::nullopt, std::nullopt, {}, defaultValue, false, {}};
}

// The default is one of the item texts, not an index. It is not compared with the items here, so a
// caller that renames or removes an item has to keep the default in step.
ControlDefinition list(std::string controlId, std::string name, std::vector<std::string> items,
                       std::string defaultValue) {
    return {std::move(controlId),    std::move(name), "list", std::nullopt, std::nullopt, std::move(items),
            std::move(defaultValue), false,           {}};
}

// The general form: it takes separate long and short names and any display type. The display map,
// list texts and ACD maps stay unset for the caller to fill, and the unset ones are left out of
// the description text.
UiDefinition shown(std::string controlId, DisplayNames displayNames, std::string displayType) {
    UiDefinition element;
    element.controlId = std::move(controlId);
    element.displayNames = std::move(displayNames);
    element.displayType = std::move(displayType);
    return element;
}

// One name serves as both the long and the short one, without being shortened to fit. No display
// map is set, so a knob with units or a taper needs one added afterwards, as cutKnob does.
UiDefinition knob(std::string controlId, std::string name) {
    UiDefinition element;
    element.controlId = std::move(controlId);
    element.displayNames = {name, name};
    element.displayType = "knob";
    return element;
}

// The on-screen form of a toggle. The texts belong to the display entry alone; the control made by
// toggle() holds a bool and no list.
UiDefinition switchOffOn(std::string controlId, std::string name) {
    UiDefinition element;
    element.controlId = std::move(controlId);
    element.displayNames = {name, name};
    element.displayType = "2PositionToggle";
    element.displayListItems = entries({"Off", "On"});
    return element;
}

// The texts are what the screen shows, while the values they stand for live in the control's own
// listItems. The two are tied by position, so they need the same length and order; nothing here
// compares them.
UiDefinition choice(std::string controlId, std::string name, std::vector<std::string> texts) {
    UiDefinition element;
    element.controlId = std::move(controlId);
    element.displayNames = {name, name};
    element.displayType = "multi";
    element.displayListItems = entries(texts);
    return element;
}

namespace {

// Marks a whole group as belonging to the base class, so the single builders need no extra
// argument. The vector is taken by value and handed back, which lets callers pass a braced list
// and loop over the result.
std::vector<ControlDefinition> ofTheBase(std::vector<ControlDefinition> controls) {
    for (ControlDefinition& control : controls) {
        control.ownedByBase = true;
    }
    return controls;
}

} // namespace

// The five controls that the other tails are built on. ampVariantControls removes two of them by
// comparing id strings, so renaming "bypass" or "bypassType" here must be repeated there.
std::vector<ControlDefinition> bypassStereoControls() {
    return ofTheBase({
        toggle("bypass", "Bypass", false),
        list("bypassType", "BypassType", {"Pre", "Post", "PostNoPreKill"}, "Post"),
        toggle("clipState", "ClipState", false),
        toggle("muteInput", "MuteInput", false),
        toggle("muteOutput", "MuteOutput", false),
    });
}

// The default and the gate's names are the base's own, so a table cannot drift from the unit.
std::vector<ControlDefinition> ampControls() {
    // The amp's own two controls come first and the five bypass controls follow, seven in all.
    // This order is the order in which a descriptor lists them.
    std::vector<ControlDefinition> controls = ofTheBase({
        continuous("outputLevel", "OutputLevel", 0, 1, DspUnitACDAmp::kDefaultOutputLevel),
        list("gatePreset", "GatePreset", {gatepreset::kListItems.begin(), gatepreset::kListItems.end()},
             gatepreset::kDefault),
    });
    // The loop keeps the returned temporary alive until it ends, so moving the elements out of it
    // is valid and saves copying their strings and lists.
    for (ControlDefinition& control : bypassStereoControls()) {
        controls.push_back(std::move(control));
    }
    return controls;
}

namespace {

// The list items below are function-local: the tables may be built during another translation
// unit's static initialisation (the SDK's built-in lists are), before namespace-scope objects
// of this one exist.
//
// The cabinet selectors' items: the cabinet units' ids without "ACD_", in the order the
// descriptors list them (the cabinet table's descriptorIndex, cabsim/CabinetTable.h).
const std::vector<std::string>& cabinetIds() {
    // Built on the first call and shared after that; both cabinet selectors copy from it. The
    // order is published as it stands in the descriptor's "listItems", so a new id belongs at its
    // descriptor position and not simply at the end.
    static const std::vector<std::string> items{"Ampeg810E",
                                                "DorrickTV115",
                                                "PellumIV_CelestionTypeA",
                                                "PellumIV_Jensen_C12N",
                                                "Bogner_412STU_Celestion_G12H",
                                                "Bogner_412STU_Celestion_G12_V30",
                                                "British212AlnicoBlue",
                                                "British212Greenback",
                                                "Diezel412FV",
                                                "Kdz412G12H30",
                                                "Kdz6240iii_412st",
                                                "Kdz6240iii_4x12_Celestion_G12_KDZ",
                                                "Vel57Wrennet",
                                                "Vel57CustomSablin_eminence",
                                                "Vel57SablinBlue",
                                                "Vel65SablinGB",
                                                "Vel65SablinJBLD120f",
                                                "Vel65MorvelJBLD120f",
                                                "Vel68SablinG12V70",
                                                "Vel68KelderanG10R30",
                                                "VelGrindel412V30",
                                                "VelDorrick115Neo",
                                                "VelDorrick410Neo",
                                                "VelDorrick610Neo",
                                                "VelDorrick810Neo",
                                                "VelDorrickGB",
                                                "VelDorrick_Jensen_Special",
                                                "VelPellumZUV_JensenSpecial",
                                                "VelSeprenKelderanCS12",
                                                "VelSeprenKelderanJenC10R",
                                                "VelSablinRvbBVCream_g12neo",
                                                "VelSablinRvb_c12k",
                                                "VelKelderanGB",
                                                "VelKelderanRvb_jensen",
                                                "VelAlcorn_p10r",
                                                "VelQuenby100_412SLST_v30",
                                                "VelMorvelRvbBVCream_g12neo",
                                                "VelMorvelRvb_Jensen_C12K",
                                                "VelMorvelEmi15",
                                                "VelHalvard_p10rf",
                                                "VelHalvard_2x12_v30",
                                                "Vel_Grindel_Celestion_G12V_70",
                                                "FlipTop",
                                                "Fried_BE4x12_Greenback_V30",
                                                "Fried_BE4x12_V30_Greenback",
                                                "GKCX410",
                                                "Hiwatt412Fane",
                                                "Corvint_112",
                                                "Kasino_CTS_137_7014",
                                                "Mar1960aV30",
                                                "Mar1960aV30Alt",
                                                "Mar1960tvGB",
                                                "Mar212Cent100",
                                                "Mar412Cent100",
                                                "Mar412G1265",
                                                "MarG12H30BB",
                                                "Marshall_JCM800_1960A",
                                                "Mbg412HBBSClosed",
                                                "Mbg_MkIICPlus_EVM12L",
                                                "Mbg_RectifierTrad_CelestionV30",
                                                "Msh_Jubilee_Slant_Celestion_G12Vintage",
                                                "OrangePPC412",
                                                "Peavey6240_4x12_Sheffield_1200",
                                                "Ochrel210",
                                                "RolJazzChorus_JC120",
                                                "Sol_4x12_Slant_G12H",
                                                "TwoRock2x12Vertical",
                                                "VoxAC30_Celestion_G12_Alinco_Blue",
                                                "VoxAC30_Celestion_Greenback"};
    return items;
}

// The "cabsimType" items of the KV and RW bases, in descriptor order (the bases' cabinet list
// knows them all).
const std::vector<std::string>& ampCabinetTypes() {
    // The default comes from CabinetTypeControl and not from this list, so the text it names has
    // to stay among these items.
    static const std::vector<std::string> items{"none",
                                                "57wrennet",
                                                "65kelderan",
                                                "57sablin",
                                                "65sablin",
                                                "65morvel",
                                                "1x12qb",
                                                "2x12qb",
                                                "2x12c",
                                                "59dorrick",
                                                "4x12m",
                                                "4x12m2",
                                                "4x12v",
                                                "4x12v2",
                                                "4x12r",
                                                "4x12sld",
                                                "4x12g",
                                                "4x12g2",
                                                "3x10tl",
                                                "umbrin",
                                                "ga15rvt",
                                                "61sepren",
                                                "1x12ev",
                                                "1x12grindel15",
                                                "4x12frd",
                                                "4x12frd2",
                                                "2x12Jub",
                                                "pellum",
                                                "2x12jzz",
                                                "pellumzuv",
                                                "4x12ubr",
                                                "4x10alcorn",
                                                "3x10hv",
                                                "cabSimAmpegSVT8x10",
                                                "cabSimBass1x18",
                                                "cabSimDorrickTV1x15",
                                                "cabSimVelmarPro2x15",
                                                "cabSimVelmarPro4x10",
                                                "cabSimVelmarPro8x10",
                                                "cabSimDrovin1x10",
                                                "cabSimDrovin1x12",
                                                "cabSimDrovin1x15",
                                                "cabSimPLNBrisa4x10",
                                                "cabSimPLNOchrel2x10",
                                                "cabSimDualPeregal2xD130",
                                                "cabSimDrovinV3_1x10",
                                                "cabSimDrovinV3_2x10",
                                                "cabSimNeo8x10",
                                                "cabSimAmpeg66B15"};
    return items;
}

const std::vector<std::string>& mics() {
    // The first item doubles as the default of both microphone controls, through front(). Putting
    // another microphone first would change the default of new units as well as the list order.
    // The position, distance and axis lists below follow the same rule.
    static const std::vector<std::string> items{"c414", "m23", "re20", "r121", "md421", "sm7b", "sm57"};
    return items;
}
const std::vector<std::string>& micPositions() {
    static const std::vector<std::string> items{"cap", "capEdge", "cone", "coneEdge"};
    return items;
}
const std::vector<std::string>& micDistances() {
    // The leading zero in "05inch" stands in for a decimal point: it is the half-inch step between
    // 0 and 1. These are identifiers, so the spelling has to match exactly.
    static const std::vector<std::string> items{"0inch", "05inch", "1inch", "2inch",
                                                "3inch", "4inch",  "5inch", "6inch"};
    return items;
}
const std::vector<std::string>& micAxes() {
    static const std::vector<std::string> items{"on_axis", "off_axis"};
    return items;
}

// The defaults are the cabinet base's: both cabinets "PellumIV_CelestionTypeA" with a c414 on
// axis at the cap, no distance, cuts wide open, the second cabinet off, pans and blend centred.
constexpr const char* kDefaultCabinetId = "PellumIV_CelestionTypeA";
// The cuts are wide open because each default sits at the outer end of its range: 20 for a low cut
// that runs from 20 to 500, and 20000 for a high cut that runs from 1000 to 20000. Being
// constexpr, they have their values before any static initialisation runs, so unlike the lists
// they can stand at namespace scope.
constexpr float kLowCutDefaultHz = 20.0f;
constexpr float kHighCutDefaultHz = 20000.0f;

// A knob with a display map in hertz and no decimals. The range is given again here and not taken
// from the control, so it has to be kept equal to the one in ampCabinetControls by hand.
UiDefinition cutKnob(std::string controlId, std::string name, float minHz, float maxHz, float stepHz) {
    UiDefinition element = knob(std::move(controlId), std::move(name));
    element.displayMap = DisplayMap{minHz, maxHz, stepHz, "t50", "Hz", 0};
    return element;
}

// Starts from a knob for the doubled name and then replaces the display type. It sets no list
// texts, so for the "cab" and "multi" entries made with it the description text has no
// "displayListItems" key.
UiDefinition shownAs(std::string controlId, std::string name, std::string displayType) {
    UiDefinition element = knob(std::move(controlId), std::move(name));
    element.displayType = std::move(displayType);
    return element;
}

} // namespace

// The amp's seven controls followed by the eighteen of the cabinet stage, twenty-five in all. The
// bypass controls therefore sit in the middle of the list and not at its end.
std::vector<ControlDefinition> ampCabinetControls() {
    std::vector<ControlDefinition> controls = ampControls();
    // The cabinet stage's own names, the ones the cabinet units publish for the same controls;
    // each still lower-cases, every letter, to its control id.
    for (ControlDefinition& control : ofTheBase({
             list("cabsimid", "CabSimID", cabinetIds(), kDefaultCabinetId),
             toggle("cabsim2enabled", "CabSim2Enabled", false),
             list("cab2simid", "Cab2SimID", cabinetIds(), kDefaultCabinetId),
             list("mic", "Mic", mics(), mics().front()),
             list("miccab2", "MicCab2", mics(), mics().front()),
             list("micposition", "MicPosition", micPositions(), micPositions().front()),
             list("micpositioncab2", "MicPositionCab2", micPositions(), micPositions().front()),
             list("micdistance", "MicDistance", micDistances(), micDistances().front()),
             list("micdistancecab2", "MicDistanceCab2", micDistances(), micDistances().front()),
             list("micaxis", "MicAxis", micAxes(), micAxes().front()),
             list("micaxiscab2", "MicAxisCab2", micAxes(), micAxes().front()),
             continuous("hpf", "HPF", 20, 500, kLowCutDefaultHz),
             continuous("hpfcab2", "HPFCab2", 20, 500, kLowCutDefaultHz),
             continuous("lpf", "LPF", 1000, 20000, kHighCutDefaultHz),
             continuous("lpfcab2", "LPFCab2", 1000, 20000, kHighCutDefaultHz),
             continuous("pancab1", "PanCab1", 0, 1, 0.5f),
             continuous("pancab2", "PanCab2", 0, 1, 0.5f),
             continuous("dualcabblend", "DualCabBlend", 0, 1, 0.5f),
         })) {
        // The elements come from the temporary that ofTheBase returned, which the loop keeps
        // alive, so they can be moved and not copied. That matters most for the two selectors,
        // which each carry the full cabinet list.
        controls.push_back(std::move(control));
    }
    return controls;
}

// Both tails publish "volume" as -60 to 0, the range the KV and RW descriptors give it. The KV
// base reads that value as a level in dB and starts below the range, at -80. The RW base takes
// the value as a position on its own "t30" taper, unchecked, and starts at 0: a law the
// descriptors' dB range does not describe, which the descriptors keep all the same. Each
// tail starts where its base's parameter starts, so a new unit reads its table's default. The
// descriptors name "cabsimType" "CabSimType", as the amp descriptors' tail lists it; the base's
// own handlers keep their CabsimType names.
std::vector<ControlDefinition> ampVariantControls(float defaultVolume) {
    // The default volume may lie outside the published range, as the KV start of -80 does against
    // -60 to 0. It must not be clamped here, or a new unit would start at a different value from
    // its table.
    std::vector<ControlDefinition> controls = ofTheBase({
        continuous("volume", "Volume", -60, 0, defaultVolume),
        list("gatePreset", "GatePreset", {gatepreset::kListItems.begin(), gatepreset::kListItems.end()},
             gatepreset::kDefault),
        list("cabsimType", "CabSimType", ampCabinetTypes(), CabinetTypeControl::kDefaultCabinet),
    });
    for (ControlDefinition& control : bypassStereoControls()) {
        // Leaves out the two bypass selectors and keeps clipState, muteInput and muteOutput, so
        // this tail has six controls: three of its own and three shared.
        if (control.controlId != "bypass" && control.controlId != "bypassType") {
            controls.push_back(std::move(control));
        }
    }
    // Nothing marks the shared controls again here: they already carry the base mark from
    // bypassStereoControls, and moving them keeps it.
    return controls;
}

// Each tail is built once and copied into every model of its family (hundreds of tables share
// five tails, and the cabinet tail carries both cabinet lists).
std::vector<ControlDefinition> baseControlsOf(const std::string& acdCategory) {
    // An empty category and "na" are valid and mean the plain bypass base. The comparison is
    // exact, including case.
    if (acdCategory.empty() || acdCategory == "na" || acdCategory == "DspUnitACDConvEffect") {
        static const std::vector<ControlDefinition> tail = bypassStereoControls();
        // The static is const, so the return makes a copy. The caller may change or move from its
        // own copy without touching the tail that later models receive.
        return tail;
    }
    if (acdCategory == "DspUnitACDAmp") {
        static const std::vector<ControlDefinition> tail = ampControls();
        return tail;
    }
    if (acdCategory == "DspUnitACDAmpCabsim" || acdCategory == "DspUnitACDAmpCabsimReverb") {
        static const std::vector<ControlDefinition> tail = ampCabinetControls();
        return tail;
    }
    if (acdCategory == "DspUnitACDAmpKV") {
        static const std::vector<ControlDefinition> tail = ampVariantControls(DspUnitACDAmpKV::kDefaultVolume);
        return tail;
    }
    if (acdCategory == "DspUnitACDAmpRW") {
        static const std::vector<ControlDefinition> tail = ampVariantControls(DspUnitACDAmpRW::kDefaultVolume);
        return tail;
    }
    // An unknown category stops the build of the table with an exception, so a new base class
    // needs a branch here before any model can name it.
    throw std::invalid_argument("no base controls for the category \"" + acdCategory + "\"");
}

// Adds the base's controls after the model's own, skipping those the model defines itself. With
// own controls "volume" and "gain" and a tail of "volume" and "clipState", the result is "volume",
// "gain", "clipState", and "volume" is the model's version with its own range and default.
void appendTail(std::vector<ControlDefinition>& controls, std::vector<ControlDefinition> tail) {
    // The count is taken before anything is added, so tail controls are compared with the model's
    // own and not with each other. Two tail entries with the same id would both be added.
    const std::size_t own = controls.size();
    for (ControlDefinition& control : tail) {
        bool shadowed = false;
        // Indexing and not iterators, because push_back in the outer loop may move the vector's
        // storage. The first own positions keep the same controls throughout.
        for (std::size_t i = 0; i < own; ++i) {
            shadowed = shadowed || controls[i].controlId == control.controlId;
        }
        if (!shadowed) {
            controls.push_back(std::move(control));
        }
    }
}

// The opposite approach to appendTail: a model names the base controls it wants. The result
// follows the order of controlIds and not that of the tail, and an id given twice is copied twice.
std::vector<ControlDefinition> selectControls(const std::vector<ControlDefinition>& tail,
                                              const std::vector<std::string>& controlIds) {
    std::vector<ControlDefinition> selected;
    for (const std::string& id : controlIds) {
        const auto found = std::find_if(tail.begin(), tail.end(),
                                        [&](const ControlDefinition& control) { return control.controlId == id; });
        // A misspelt or foreign id throws at once and does not silently leave the control out of
        // the model.
        if (found == tail.end()) {
            throw std::invalid_argument("the base has no control \"" + id + "\"");
        }
        // A copy, because the tail is const and may be used again. The base mark goes with it.
        selected.push_back(*found);
    }
    return selected;
}

// The ids must match those in ampCabinetControls, while the names are free display text. The cuts
// cross over: "High Cut" drives lpf, which removes what is above it, and "Low Cut" drives hpf.
std::vector<UiDefinition> firstCabinetEntries() {
    return {
        shownAs("cabsimid", "Cabinet", "cab"),           shownAs("mic", "Mic", "multi"),
        shownAs("micposition", "Mic Position", "multi"), shownAs("micdistance", "Mic Distance", "multi"),
        shownAs("micaxis", "Mic Axis", "multi"),         cutKnob("lpf", "High Cut", 1000, 20000, 100),
        cutKnob("hpf", "Low Cut", 20, 500, 1),
    };
}

// Besides the second cabinet's own entries, this group holds the switch that enables it and the
// controls that place the two cabinets against each other. Pan 1 is therefore listed here and not
// with the first cabinet.
std::vector<UiDefinition> secondCabinetEntries() {
    return {
        shownAs("cab2simid", "Cabinet2", "cab"),
        shownAs("miccab2", "Mic 2", "multi"),
        shownAs("micpositioncab2", "Mic 2 Position", "multi"),
        shownAs("micdistancecab2", "Mic 2 Distance", "multi"),
        shownAs("micaxiscab2", "Mic 2 Axis", "multi"),
        cutKnob("lpfcab2", "High Cut 2", 1000, 20000, 100),
        cutKnob("hpfcab2", "Low Cut 2", 20, 500, 1),
        switchOffOn("cabsim2enabled", "Enable Mic 2"),
        knob("pancab1", "Pan 1"),
        knob("pancab2", "Pan 2"),
        knob("dualcabblend", "Blend"),
    };
}

UiDefinition bypassSwitch() {
    return switchOffOn("bypass", "Bypass");
}

UiDefinition ampLevelKnob() {
    return knob("outputLevel", "Amp Level");
}

// Shown for the list values "off", "low", "mid", "high", "super".
UiDefinition noiseGateChoice() {
    // The texts follow the order of the gate's own list, so "MED" in third place stands for "mid".
    // Reordering either side alone would make the screen show the wrong setting.
    return choice("gatePreset", "Noise Gate", {"OFF", "LOW", "MED", "HIGH", "MAX"});
}

namespace {

// The documents as JSON trees: keys in the format's order for the texts (ordered_json), or
// in a plain tree that the records read straight from, with no text between.
template <typename Json> Json descriptorDocument(const ModelDefinition& model) {
    // In the ordered tree the keys are written in the order they are assigned, so moving a
    // statement below changes the published text.
    Json info = Json::object();
    info["algoName"] = model.algoName;
    info["algoCategory"] = model.algoCategory;
    info["acdCategory"] = model.acdCategory;
    // An unset optional leaves its key out entirely, which differs from writing false or null. The
    // other optional fields below follow the same rule.
    if (model.bypassForwarding) {
        info["bypassForwarding"] = *model.bypassForwarding;
    }
    info["tapTempo"] = model.tapTempo;
    info["tapTempoParam"] = model.tapTempoParam;
    info["tapTempoParam2"] = model.tapTempoParam2;
    if (model.tapTempoParam3) {
        info["tapTempoParam3"] = *model.tapTempoParam3;
    }
    info["algoRootFolder"] = model.algoRootFolder;
    if (model.seamless) {
        info["seamless"] = *model.seamless;
    }
    if (model.impedance) {
        info["impedance"] = *model.impedance;
    }
    if (model.capacitance) {
        info["capacitance"] = *model.capacitance;
    }
    info["comments"] = model.comments;

    // Created as an array up front, so that a model without controls publishes an empty list and
    // not null.
    Json parameters = Json::array();
    for (const ControlDefinition& control : model.controls) {
        // The default value and the base mark are not written, so neither can be recovered from
        // the text.
        Json parameter = Json::object();
        parameter["name"] = control.name;
        parameter["controlId"] = control.controlId;
        parameter["controlType"] = control.controlType;
        if (control.min) {
            parameter["min"] = number<Json>(*control.min);
        }
        if (control.max) {
            parameter["max"] = number<Json>(*control.max);
        }
        // An empty list counts as no list: the key is left out and not written as an empty array.
        if (!control.listItems.empty()) {
            parameter["listItems"] = control.listItems;
        }
        parameters.push_back(std::move(parameter));
    }

    Json document = Json::object();
    // The key has a capital V here, but the description document spells it "velmarId". JSON keys
    // are case-sensitive, so the two spellings cannot be swapped.
    document["VelmarId"] = model.modelId;
    document["info"] = std::move(info);
    document["io"] = Json{{"hasBypass", model.hasBypass}, {"inputs", model.inputs}, {"outputs", model.outputs}};
    if (model.dependentParams) {
        document["additionalInfo"] = Json{{"dependentParams", *model.dependentParams}};
    }
    document["parameters"] = std::move(parameters);
    return document;
}

template <typename Json> Json controlDescriptionDocument(const ModelDefinition& model) {
    Json ui = Json::array();
    for (const UiDefinition& element : model.ui) {
        Json shown = Json::object();
        shown["controlId"] = element.controlId;
        shown["displayNames"] = names<Json>(element.displayNames);
        shown["displayType"] = element.displayType;
        // The map's key order is max before min, the reverse of the order in which cutKnob
        // supplies them. For the high cut knob this gives max 20000, min 1000, step 100.
        if (element.displayMap) {
            const DisplayMap& map = *element.displayMap;
            shown["displayMap"] =
                Json{{"max", number<Json>(map.max)}, {"min", number<Json>(map.min)}, {"step", number<Json>(map.step)},
                     {"taper", map.taper},           {"units", map.units},           {"precision", map.precision}};
        }
        // The optional is tested and not the length, so a list that is set but empty is written as
        // an empty array. The acdListMap below works the other way and is dropped when empty.
        if (element.displayListItems) {
            Json items = Json::array();
            for (const DisplayNames& item : *element.displayListItems) {
                items.push_back(names<Json>(item));
            }
            shown["displayListItems"] = std::move(items);
        }
        if (!element.acdListMap.empty()) {
            shown["acdListMap"] = element.acdListMap;
        }
        // The pair holds the minimum first and the maximum second, and controlDescriptionRecord
        // reads it in the same way.
        if (element.acdMap) {
            shown["acdMap"] =
                Json{{"min", number<Json>(element.acdMap->first)}, {"max", number<Json>(element.acdMap->second)}};
        }
        ui.push_back(std::move(shown));
    }
    Json document = Json::object();
    document["velmarId"] = model.modelId;
    // The value() call throws std::bad_optional_access for a model without display names, so such
    // a model can give a descriptor but not a description. The model's own comments go into the
    // descriptor only.
    document["info"] = Json{{"comments", ""}, {"displayNames", names<Json>(model.displayNames.value())}};
    document["ui"] = std::move(ui);
    return document;
}

} // namespace

std::string descriptorText(const ModelDefinition& model) {
    // dump() without arguments writes compact text on one line. It throws if a string is not valid
    // UTF-8, so names with special characters have to be stored in that encoding.
    return descriptorDocument<Json>(model).dump();
}

std::string controlDescriptionText(const ModelDefinition& model) {
    return controlDescriptionDocument<Json>(model).dump();
}

namespace {

// A number as the records read it back from the texts: a float of the value the text gives.
float recordNumber(double value) {
    // The bounds are doubles in the table but floats in the record, so a value such as 0.1 is
    // rounded to the nearest float here.
    return static_cast<float>(value);
}

// Takes the same route as the text: 0.05f becomes "0.05", is read as a double and is then rounded
// to float. Repeating those steps keeps the record tied to what a reader of the text would get.
float recordNumber(float value) {
    char text[32] = {};
    const auto result = std::to_chars(text, text + sizeof(text) - 1, value);
    *result.ptr = '\0';
    return static_cast<float>(std::strtod(text, nullptr));
}

} // namespace

// Built straight from the table, field by field as reading the texts fills them.
AcdData descriptorRecord(const ModelDefinition& model) {
    // Only part of the model is carried over: the categories, the algorithm name, the second and
    // third tap parameters and the optional electrical fields appear in the text but not in this
    // record.
    AcdData record;
    record.velmarId = model.modelId;
    record.info.tapTempo = model.tapTempo;
    record.info.tapTempoParam = model.tapTempoParam;
    record.info.algoRootFolder = model.algoRootFolder;
    record.info.comments = model.comments;
    record.hasBypass = model.hasBypass;
    record.inputs = model.inputs;
    record.outputs = model.outputs;
    record.parameters.reserve(model.controls.size());
    for (const ControlDefinition& control : model.controls) {
        // The control's name is not copied, so users of the record have to identify a parameter by
        // its controlId.
        AcdParameter parameter;
        parameter.controlId = control.controlId;
        parameter.controlType = control.controlType;
        // Without a bound the field keeps whatever AcdParameter starts with. The record itself is
        // not told that the bound was absent.
        if (control.min) {
            parameter.min = recordNumber(*control.min);
        }
        if (control.max) {
            parameter.max = recordNumber(*control.max);
        }
        parameter.listItems = control.listItems;
        record.parameters.push_back(std::move(parameter));
    }
    return record;
}

CddData controlDescriptionRecord(const ModelDefinition& model) {
    CddData record;
    record.velmarId = model.modelId;
    // As in the description text, this throws when the model has no display names, so both forms
    // refuse the same models.
    record.info.displayNames = model.displayNames.value();
    record.info.comments = std::string();
    record.ui.reserve(model.ui.size());
    for (const UiDefinition& shownControl : model.ui) {
        UiElement element;
        element.controlId = shownControl.controlId;
        element.displayNames = shownControl.displayNames;
        element.displayType = shownControl.displayType;
        // An entry without a map keeps UiElement's initial values, since the record's displayMap
        // is a plain member and not an optional.
        if (shownControl.displayMap) {
            const DisplayMap& map = *shownControl.displayMap;
            element.displayMap.max = recordNumber(map.max);
            element.displayMap.min = recordNumber(map.min);
            element.displayMap.step = recordNumber(map.step);
            element.displayMap.taper = map.taper;
            element.displayMap.units = map.units;
            element.displayMap.precision = map.precision;
        }
        // An unset list and an empty one both end up as an empty vector, a difference that only
        // the text keeps. This assignment has to come before the two list calls below, or it would
        // replace anything they put into displayListItems.
        element.displayListItems = shownControl.displayListItems.value_or(std::vector<DisplayNames>{});
        // Copied as a range, so the two containers need not be of the same type as long as their
        // elements convert. The order of the entries is kept.
        element.acdListMap.assign(shownControl.acdListMap.begin(), shownControl.acdListMap.end());
        if (shownControl.acdMap) {
            element.acdMap.min = recordNumber(shownControl.acdMap->first);
            element.acdMap.max = recordNumber(shownControl.acdMap->second);
        }
        // The texts give no cabinet ids: the lists come from the catalogue's own.
        appendCabinetLists(element);
        // Runs once the element's id, type and lists are in place and before it is moved into the
        // record, because after the move the local element no longer holds usable content.
        putInMicrophoneLists(element);
        record.ui.push_back(std::move(element));
    }
    return record;
}

} // namespace acd
