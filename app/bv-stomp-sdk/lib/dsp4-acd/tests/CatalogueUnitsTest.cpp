// The units generated from the model catalogue: one table-driven test over every registered
// unit (so a family added to the catalogue is covered as it lands), then the facts of single
// model families, written here by hand, and the counts the complete amp catalogue must reach.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "AmpControlLabels.h"
#include "LogCapture.h"
#include "NotifiedOrder.h"
#include "CatalogueFamilies.h"
#include "dsp4-acd/AcdDatabase/AcdUnitParts.h"
#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-acd/Catalogue/amps/ac30.h"
#include "dsp4-acd/Catalogue/amps/ac30tb.h"
#include "dsp4-acd/Catalogue/twins/TwinUnits.h"
#include "dsp4-core/CddAcdTranslator/CddAcdData.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/DspUnitBypassStereo/DspUnitBypassStereo.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDMonoAmp.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/Parameter/Parameter.h"

namespace {

using nlohmann::json;

constexpr int kBlockSize = 512;
constexpr float kSampleRate = 44100.0f;

// The controls each base family lists after the model's own, in descriptor order.
const std::vector<std::string> kBypassTail{"bypass", "bypassType", "clipState", "muteInput", "muteOutput"};
const std::vector<std::string> kAmpTail{"outputLevel", "gatePreset", "bypass",    "bypassType",
                                        "clipState",   "muteInput",  "muteOutput"};
const std::vector<std::string> kCabinetBlock{
    "cabsimid",    "cabsim2enabled",  "cab2simid", "mic",         "miccab2", "micposition", "micpositioncab2",
    "micdistance", "micdistancecab2", "micaxis",   "micaxiscab2", "hpf",     "hpfcab2",     "lpf",
    "lpfcab2",     "pancab1",         "pancab2",   "dualcabblend"};
const std::vector<std::string> kVariantTail{"volume",    "gatePreset", "cabsimType",
                                            "clipState", "muteInput",  "muteOutput"};
// Parameters a base registers that no descriptor lists.
const std::set<std::string> kUnlisted{"fxLoopConnected", "tapTime", "tapTimeBPM", "tapTimeBPMSeamless"};

// Controls whose handlers do more than store and forward, by hand, on the twins as on the units:
// a synth's preset rewrites every sound control (SynthAndModulationUnitsTest covers it).
const std::set<std::string> kHandWrittenControls{"ACD_GuitarSynthLite.preset", "ACD_WaveMorphSynth.preset",
                                                 "ACD_GuitarSynth.preset"};
// Units whose archive holds preset first, so that a load applies the preset's sound before the
// stored values.
const std::set<std::string> kPresetFirstArchives{"ACD_GuitarSynthLite", "ACD_WaveMorphSynth", "ACD_GuitarSynth"};
// Controls the archive leaves out, as "<model id>.<control id>": none; every own control is saved
// (a tempo unit's time or rate with them, since a free one cannot come back from the tempo).
const std::set<std::string> kUnarchivedControls{};

std::vector<std::string> tailOf(const std::string& acdCategory) {
    if (acdCategory == "DspUnitACDAmp") {
        return kAmpTail;
    }
    if (acdCategory == "DspUnitACDAmpCabsim" || acdCategory == "DspUnitACDAmpCabsimReverb") {
        std::vector<std::string> tail = kAmpTail;
        tail.insert(tail.end(), kCabinetBlock.begin(), kCabinetBlock.end());
        return tail;
    }
    if (acdCategory == "DspUnitACDAmpKV" || acdCategory == "DspUnitACDAmpRW") {
        return kVariantTail;
    }
    return kBypassTail;
}

// One model's documents, parsed, with the carried "info" keys the records drop.
struct Documents {
    AcdData descriptor;
    json descriptorInfo;
    std::optional<CddData> description;
};

const std::map<std::string, Documents>& documents() {
    static const std::map<std::string, Documents> all = [] {
        std::map<std::string, Documents> parsed;
        for (const char* text : acd::acdDocuments()) {
            const json document = json::parse(text);
            Documents entry{document.get<AcdData>(), document.at("info"), std::nullopt};
            parsed.emplace(entry.descriptor.velmarId, std::move(entry));
        }
        for (const char* text : acd::cddDocuments()) {
            CddData description = json::parse(text).get<CddData>();
            parsed.at(description.velmarId).description = std::move(description);
        }
        return parsed;
    }();
    return all;
}

// The model's own controls: the descriptor's controls before its base's tail. A tail control
// whose id the model uses itself is the model's, listed once among its own; a descriptor that
// lists none of its base's controls has no tail.
std::vector<AcdParameter> ownControls(const AcdData& descriptor, const std::string& acdCategory, std::string& failure) {
    std::vector<AcdParameter> own = descriptor.parameters;
    const std::vector<std::string> tail = tailOf(acdCategory);
    const bool listsTail = std::any_of(own.begin(), own.end(), [&](const AcdParameter& p) {
        return std::find(tail.begin(), tail.end(), p.controlId) != tail.end();
    });
    if (!listsTail) {
        return own;
    }
    for (auto id = tail.rbegin(); id != tail.rend(); ++id) {
        if (!own.empty() && own.back().controlId == *id) {
            own.pop_back();
            continue;
        }
        const bool shadowed =
            std::any_of(own.begin(), own.end(), [&](const AcdParameter& p) { return p.controlId == *id; });
        if (!shadowed) {
            failure = "the descriptor does not end in its base's control \"" + *id + "\"";
            return {};
        }
    }
    return own;
}

// Every control's catalogue entry, by model id and control id.
const std::map<std::string, std::map<std::string, json>>& catalogueControls() {
    static const auto controls = [] {
        std::map<std::string, std::map<std::string, json>> all;
        for (const json& family : catalogueFamilies()) {
            for (const json& unit : family.at("units")) {
                const json& controls =
                    unit.at("controls").is_string()
                        ? family.at("controlSets").at(unit.at("controls").get<std::string>().substr(1))
                        : unit.at("controls");
                auto& byControl = all[unit.at("id").get<std::string>()];
                for (const json& control : controls) {
                    byControl[control.at("id").get<std::string>()] = control;
                }
            }
        }
        return all;
    }();
    return controls;
}

// What the control's handlers pass beside the value: "initTrue", "true", "false" or "none".
std::string catalogueFlag(const std::string& modelId, const std::string& controlId) {
    return catalogueControls().at(modelId).at(controlId).at("flag").get<std::string>();
}

// Whether the control's table entry names an algorithm setter.
bool forwards(const std::string& modelId, const std::string& controlId) {
    return !catalogueControls().at(modelId).at(controlId).at("setter").is_null();
}

// A display or meter control whose getter returns the algorithm's reading, not the stored value.
bool readsTheAlgorithm(const std::string& modelId, const std::string& controlId) {
    const auto model = catalogueControls().find(modelId);
    return model != catalogueControls().end() && model->second.count(controlId) != 0 &&
           model->second.at(controlId).contains("reads");
}

// A control whose getter reads the algorithm and whose handlers also call a setter: the reading is
// what the algorithm made of the value (which its own tests check), not necessarily the value.
bool setsWhatItReads(const std::string& modelId, const std::string& controlId) {
    return readsTheAlgorithm(modelId, controlId) &&
           !catalogueControls().at(modelId).at(controlId).at("setter").is_null();
}

const std::type_info& typeOfKind(const std::string& controlType) {
    if (controlType == "continuous") {
        return typeid(float);
    }
    if (controlType == "discrete") {
        return typeid(int);
    }
    if (controlType == "bool") {
        return typeid(bool);
    }
    return typeid(std::string);
}

using Value = std::variant<float, int, bool, std::string>;

Value valueOf(IParameter& parameter) {
    if (auto* number = dynamic_cast<Parameter<float>*>(&parameter)) {
        return number->get();
    }
    if (auto* whole = dynamic_cast<Parameter<int>*>(&parameter)) {
        return whole->get();
    }
    if (auto* flag = dynamic_cast<Parameter<bool>*>(&parameter)) {
        return flag->get();
    }
    return dynamic_cast<Parameter<std::string>&>(parameter).get();
}

// Through the parameter's init (init true) or set path.
void apply(IParameter& parameter, const Value& value, bool init) {
    std::visit(
        [&](const auto& v) {
            auto& typed = dynamic_cast<Parameter<std::decay_t<decltype(v)>>&>(parameter);
            init ? typed.init(v) : typed.set(v);
        },
        value);
}

// A value of the control's kind that is not `current`: a quarter into a range, the other end of
// a whole-number range, the other state of a switch, another item of a list.
Value otherValue(const AcdParameter& control, const Value& current) {
    if (control.controlType == "continuous") {
        const float value = *control.min + (*control.max - *control.min) * 0.25f;
        return value == std::get<float>(current) ? *control.max : value;
    }
    if (control.controlType == "discrete") {
        const int high = static_cast<int>(*control.max);
        return high == std::get<int>(current) ? static_cast<int>(*control.min) : high;
    }
    if (control.controlType == "bool") {
        return !std::get<bool>(current);
    }
    for (const std::string& item : control.listItems) {
        if (item != std::get<std::string>(current)) {
            return item;
        }
    }
    return std::get<std::string>(current) + "-changed";
}

bool sameValue(const amp::SetterValue& received, const Value& sent) {
    return std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            return std::holds_alternative<T>(received) && std::get<T>(received) == v;
        },
        sent);
}

std::unique_ptr<IDspUnit> create(const std::string& modelId) {
    static AcdDspUnitDatabase database;
    return std::unique_ptr<IDspUnit>(database.create(modelId, kBlockSize, kSampleRate));
}

// The unit over a recording twin of its algorithm: what it hands the algorithm is logged whatever
// the class's status.
std::unique_ptr<IDspUnit> createTwin(const std::string& modelId) {
    return acd::twins::create(modelId, kBlockSize, kSampleRate);
}

const amp::SetterLog* setterLogOf(IDspUnit& unit) {
    const auto* source = dynamic_cast<const acd::AlgorithmSetterLogSource*>(&unit);
    return source == nullptr ? nullptr : source->algorithmSetterLog();
}

std::vector<std::string> catalogueModelIds() {
    std::vector<std::string> ids;
    for (const DspUnitRegistration* record : acd::builtInRegistrations()) {
        if (record->name != "RUVO_Unknown") {
            ids.push_back(record->name);
        }
    }
    return ids;
}

class CatalogueUnit : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        const auto found = documents().find(GetParam());
        ASSERT_NE(found, documents().end()) << "no descriptor";
        docs = &found->second;
        acdCategory = docs->descriptorInfo.at("acdCategory").get<std::string>();
        std::string failure;
        own = ownControls(docs->descriptor, acdCategory, failure);
        ASSERT_EQ(failure, "");
        unit = create(GetParam());
        ASSERT_EQ(unit->getName(), GetParam()) << "the database fell back to another unit";
        twin = acd::twins::create(GetParam(), kBlockSize, kSampleRate);
        const acd::ModelDefinition* model = acd::findModelDefinition(GetParam());
        if (model != nullptr && model->tempo) {
            tempoHeld = {"noteDivision",  "noteDivisionLeft", "noteDivisionRight", "noteDivision1", "noteDivision2",
                         "noteDivision3", "tapTime"};
            for (const acd::ControlDefinition& control : model->controls) {
                if (control.name == model->tapTempoParam || control.name == model->tapTempoParam2 ||
                    control.name == model->tapTempoParam3.value_or("none")) {
                    tempoHeld.insert(control.controlId);
                }
            }
        }
    }

    // The controls a tap-tempo unit's tempo object holds: they clamp, lock to the tempo and reach
    // the algorithm as a time or rate (TempoUnitsTest covers them).
    bool heldByTempo(const AcdParameter& control) const { return tempoHeld.count(control.controlId) != 0; }

    std::set<std::string> tempoHeld;
    const Documents* docs = nullptr;
    std::string acdCategory;
    std::vector<AcdParameter> own;
    std::unique_ptr<IDspUnit> unit;
    // The unit over a recording twin of its algorithm, which logs what it receives whatever the
    // class's status; empty for ACD_CabSimBVS, a class of the unit system without an algorithm of
    // the catalogue.
    std::unique_ptr<IDspUnit> twin;
};

// Every descriptor control is a parameter of the unit with the value type of its kind, every
// parameter is in the descriptor (or is one no descriptor lists), and the own controls start at
// a default within their range while the algorithm has been told nothing.
TEST_P(CatalogueUnit, ParametersAndDefaultsAgreeWithTheDescriptor) {
    for (const AcdParameter& control : docs->descriptor.parameters) {
        IParameter* parameter = nullptr;
        ASSERT_NO_THROW(parameter = unit->getParameter(control.controlId)) << control.controlId;
        EXPECT_EQ(parameter->getType(), typeOfKind(control.controlType)) << control.controlId;
    }
    std::set<std::string> listed;
    for (const AcdParameter& control : docs->descriptor.parameters) {
        EXPECT_TRUE(listed.insert(control.controlId).second) << control.controlId << " listed twice";
    }
    // A descriptor that lists none of its base's controls leaves the base's parameters unlisted.
    const std::vector<std::string> tail = tailOf(acdCategory);
    const bool tailListed =
        std::any_of(tail.begin(), tail.end(), [&](const std::string& id) { return listed.count(id); });
    for (const std::string& name : unit->getParameterList()) {
        const bool unlistedTail = !tailListed && std::find(tail.begin(), tail.end(), name) != tail.end();
        EXPECT_TRUE(listed.count(name) != 0 || kUnlisted.count(name) != 0 || unlistedTail)
            << name << " is in no descriptor";
    }
    for (const AcdParameter& control : own) {
        if (heldByTempo(control)) {
            continue;
        }
        SCOPED_TRACE(control.controlId);
        const Value value = valueOf(*unit->getParameter(control.controlId));
        if (control.controlType == "continuous") {
            EXPECT_GE(std::get<float>(value), *control.min);
            EXPECT_LE(std::get<float>(value), *control.max);
        } else if (control.controlType == "discrete") {
            EXPECT_GE(std::get<int>(value), *control.min);
            EXPECT_LE(std::get<int>(value), *control.max);
        } else if (control.controlType == "list") {
            const std::string& item = std::get<std::string>(value);
            EXPECT_NE(std::find(control.listItems.begin(), control.listItems.end(), item), control.listItems.end())
                << item;
        }
    }
    // The unit's twin is built by the same constructor over a recording algorithm.
    if (const amp::SetterLog* log = twin != nullptr ? setterLogOf(*twin) : nullptr) {
        EXPECT_EQ(log->callCount(), 0) << "the constructor passed values to the algorithm";
    }
}

// Each handler stores the value as received and passes it to exactly one setter, with the flag
// its catalogue entry gives: "initTrue" true from init and false from set, "true" and "false" the
// same from both (none for a setter that takes the value alone).
TEST_P(CatalogueUnit, EveryControlIsStoredAndForwardedWithItsFlag) {
    IDspUnit& subject = twin != nullptr ? *twin : *unit;
    const amp::SetterLog* log = setterLogOf(subject);
    ASSERT_EQ(log != nullptr, twin != nullptr) << "a twin logs what it receives";
    for (const AcdParameter& control : own) {
        if (heldByTempo(control) || kHandWrittenControls.count(GetParam() + "." + control.controlId) != 0) {
            continue;
        }
        SCOPED_TRACE(control.controlId);
        IParameter& parameter = *subject.getParameter(control.controlId);
        const Value initial = valueOf(parameter);
        const Value changed = otherValue(control, initial);
        const bool readBack = !readsTheAlgorithm(GetParam(), control.controlId);
        if (!readBack && !setsWhatItReads(GetParam(), control.controlId)) {
            // Stored but never read back: the parameter keeps reporting the algorithm's reading.
            const long before = log != nullptr ? log->callCount() : 0;
            for (const bool init : {true, false}) {
                apply(parameter, changed, init);
                EXPECT_EQ(valueOf(parameter), initial) << (init ? "init" : "set");
            }
            EXPECT_EQ(log != nullptr ? log->callCount() : 0, before) << "a display value reached a setter";
            continue;
        }
        for (const bool init : {true, false}) {
            const Value value = init ? changed : initial;
            const long before = log != nullptr ? log->callCount() : 0;
            apply(parameter, value, init);
            if (readBack) {
                EXPECT_EQ(valueOf(parameter), value) << (init ? "init" : "set");
            }
            if (log == nullptr) {
                continue; // ACD_CabSimBVS: its own class takes the values
            }
            if (!forwards(GetParam(), control.controlId)) {
                // A control the table forwards nothing for (a hand-written unit class may take it
                // itself: SynthAndModulationUnitsTest covers those).
                EXPECT_EQ(log->callCount(), before) << (init ? "init" : "set") << " reached a setter";
                continue;
            }
            ASSERT_EQ(log->callCount(), before + 1) << (init ? "init" : "set") << " did not reach one setter";
            const amp::SetterCall& call = *log->lastCall();
            EXPECT_TRUE(sameValue(call.value, value)) << call.setter << " received another value";
            const std::string flag = catalogueFlag(GetParam(), control.controlId);
            if (flag == "none") {
                EXPECT_EQ(call.flag, amp::SetterFlag::none) << call.setter;
            } else {
                const bool expected = flag == "true" || (flag == "initTrue" && init);
                EXPECT_EQ(call.flag, expected ? amp::SetterFlag::set : amp::SetterFlag::cleared)
                    << call.setter << (init ? " on init" : " on set");
            }
        }
    }
}

// The handlers convert nothing: a NaN or infinite float is stored and forwarded as received (the
// algorithm setters limit their values), never turned into a whole number on the way.
TEST_P(CatalogueUnit, NonFiniteFloatsPassTheHandlersUnchanged) {
    IDspUnit& subject = twin != nullptr ? *twin : *unit;
    const amp::SetterLog* log = setterLogOf(subject);
    const float nonFinite[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity()};
    for (const AcdParameter& control : own) {
        if (control.controlType != "continuous" || heldByTempo(control) ||
            readsTheAlgorithm(GetParam(), control.controlId)) {
            continue;
        }
        SCOPED_TRACE(control.controlId);
        auto& parameter = dynamic_cast<Parameter<float>&>(*subject.getParameter(control.controlId));
        for (const float value : nonFinite) {
            parameter.set(value);
            const float stored = parameter.get();
            EXPECT_TRUE(std::isnan(value) ? std::isnan(stored) : stored == value) << stored;
            if (log != nullptr && log->lastCall() != nullptr) {
                const float received = std::get<float>(log->lastCall()->value);
                EXPECT_TRUE(std::isnan(value) ? std::isnan(received) : received == value) << received;
            }
        }
    }
}

// The amp and effect units convert and limit nothing: a number past either end of a control's
// range (a knob at max + 1 and min - 1, a selector at max + 5 and min - 1: Cirrostratus's synth wave
// 15 past its 10), or a list text that is none of its items, is stored, read back and forwarded as
// received on both paths; the algorithm setters hold the ranges.
TEST_P(CatalogueUnit, ControlsPastTheirRangesPassTheHandlersUnchanged) {
    IDspUnit& subject = twin != nullptr ? *twin : *unit;
    const amp::SetterLog* log = setterLogOf(subject);
    for (const AcdParameter& control : own) {
        const bool list = control.controlType == "list";
        if ((control.controlType != "continuous" && control.controlType != "discrete" && !list) ||
            heldByTempo(control) || readsTheAlgorithm(GetParam(), control.controlId) ||
            (!list && (!control.min || !control.max)) ||
            kHandWrittenControls.count(GetParam() + "." + control.controlId) != 0) {
            continue;
        }
        SCOPED_TRACE(control.controlId);
        IParameter& parameter = *subject.getParameter(control.controlId);
        std::vector<Value> past;
        if (list) {
            // A text that names none of the items (the volume pedal's taper, the 1176's ratio): the
            // algorithm falls back to its own choice, the unit keeps the text.
            past = {std::string("none of the items"), std::string()};
        } else if (control.controlType == "continuous") {
            past = {static_cast<float>(*control.max + 1.0), static_cast<float>(*control.min - 1.0)};
        } else {
            past = {static_cast<int>(*control.max) + 5, static_cast<int>(*control.min) - 1};
        }
        for (const Value& value : past) {
            for (const bool init : {true, false}) {
                apply(parameter, value, init);
                EXPECT_TRUE(valueOf(parameter) == value) << (init ? "init" : "set");
                if (log != nullptr && log->lastCall() != nullptr && forwards(GetParam(), control.controlId)) {
                    EXPECT_TRUE(sameValue(log->lastCall()->value, value)) << log->lastCall()->setter;
                }
            }
        }
    }
}

// The delay units hold no range of their own either: a value past a control's range is stored,
// read back and handed to its setter as given, from init and from set, and the algorithm holds
// its range (the doubler's wet, dry and variation, the looper's layers, speed mode and pitch,
// the halo's mode, the hold delay's switches, the dynamic delay's mix).
TEST(CatalogueUnits, DelayControlsPastTheirRangesAreStoredAndForwardedAsGiven) {
    const struct {
        const char* unit;
        const char* control;
        const char* setter;
        Value value;
    } rows[] = {
        {"ACD_Doubler", "wet", "setWet", 1.5f},
        {"ACD_Doubler", "dry", "setDry", -0.5f},
        {"ACD_Doubler", "variation", "setVariation", 2.0f},
        {"ACD_Doubler", "layers", "setLayers", 3},
        {"ACD_Ravell", "numlayers", "setNumLayers", 9},
        {"ACD_Ravell", "speedmode", "setSpeedMode", -5},
        {"ACD_Ravell", "pitchshift", "setPitchShift", 20},
        {"ACD_Ravell", "numloops", "setNumLoops", 0},
        {"ACD_Ravell", "mix", "setMix", 1.5f},
        {"ACD_HaloDelay", "mode", "setMode", 7},
        {"ACD_HaloDelayStereo", "mode", "setMode", 7},
        {"ACD_HoldDelay", "hold", "setHold", 2},
        {"ACD_HoldDelay", "quality", "setQuality", 5},
        {"ACD_HoldDelay", "glide", "setGlide", 3},
        {"ACD_HoldDelayStereo", "hold", "setHold", 2},
        {"ACD_HoldDelayStereo", "glide", "setGlide", 3},
        {"ACD_HoldDelayStereo", "quality", "setQuality", 5},
        {"ACD_DynamicDelay", "mix", "setMix", 1.5f},
        {"ACD_DynamicDelay", "threshold", "setThreshold", -0.5f},
    };
    for (const auto& row : rows) {
        for (const bool init : {true, false}) {
            SCOPED_TRACE(std::string(row.unit) + " " + row.control + (init ? " init" : " set"));
            const std::unique_ptr<IDspUnit> unit = createTwin(row.unit);
            ASSERT_NE(unit, nullptr);
            const amp::SetterLog* log = setterLogOf(*unit);
            ASSERT_NE(log, nullptr);
            IParameter& parameter = *unit->getParameter(row.control);
            apply(parameter, row.value, init);
            EXPECT_TRUE(valueOf(parameter) == row.value);
            const amp::SetterCall* call = log->lastCallOf(row.setter);
            ASSERT_NE(call, nullptr);
            EXPECT_TRUE(sameValue(call->value, row.value));
        }
    }
}

// The archive holds every own control in registration order after the base's, and a fresh
// unit given it takes every value.
TEST_P(CatalogueUnit, ArchiveRoundTripIntoAFreshUnit) {
    for (const AcdParameter& control : own) {
        IParameter& parameter = *unit->getParameter(control.controlId);
        apply(parameter, otherValue(control, valueOf(parameter)), false);
    }
    DspArchive written;
    unit->getArchive(written);
    const std::string text = written.toString();

    // Registration order: the order of the own controls the base does not write first; a
    // tap-tempo unit writes the tempo in place of its tap time. A control that shadows one of the
    // base's (the KV "volume" knobs) keeps the base's place: the base writes the key first and
    // the model's value replaces it there.
    std::vector<std::string> keys;
    const nlohmann::ordered_json archived = nlohmann::ordered_json::parse(text);
    for (const auto& entry : archived.items()) {
        keys.push_back(entry.key());
    }
    std::vector<std::string> expected;
    for (const AcdParameter& control : own) {
        if (kUnarchivedControls.count(GetParam() + "." + control.controlId) == 0) {
            expected.push_back(heldByTempo(control) && control.controlId == "tapTime" ? "tapTimeBPM"
                                                                                      : control.controlId);
        }
    }
    if (kPresetFirstArchives.count(GetParam()) != 0) {
        std::stable_partition(expected.begin(), expected.end(), [](const std::string& key) { return key == "preset"; });
    }
    if (acdCategory == "DspUnitACDAmpKV" || acdCategory == "DspUnitACDAmpRW") {
        std::stable_partition(expected.begin(), expected.end(), [](const std::string& key) { return key == "volume"; });
    }
    std::vector<std::string> ownKeys;
    for (const std::string& key : keys) {
        if (std::find(expected.begin(), expected.end(), key) != expected.end()) {
            ownKeys.push_back(key);
        }
    }
    EXPECT_EQ(ownKeys, expected) << text;
    // Each own control is archived in its own type: a switch as a boolean, a selector (Cirrostratus's
    // synth wave, the panner's mode) as a whole number, a knob as a number with a fraction.
    for (const std::string& key : ownKeys) {
        const IParameter& parameter = *unit->getParameter(key);
        if (dynamic_cast<const Parameter<bool>*>(&parameter) != nullptr) {
            EXPECT_TRUE(archived.at(key).is_boolean()) << key << " in " << text;
        } else if (dynamic_cast<const Parameter<int>*>(&parameter) != nullptr) {
            EXPECT_TRUE(archived.at(key).is_number_integer()) << key << " in " << text;
        } else if (dynamic_cast<const Parameter<float>*>(&parameter) != nullptr) {
            EXPECT_TRUE(archived.at(key).is_number_float()) << key << " in " << text;
        }
    }
    // An effect unit's archive opens with the base's bypass and its type, and holds neither the
    // tap time, nor the seamless tempo, nor the clip and mute states.
    if (acdCategory.empty() && dynamic_cast<DspUnitBypassStereo*>(unit.get()) != nullptr) {
        ASSERT_GE(keys.size(), 2u) << text;
        EXPECT_EQ(keys[0], "bypass") << text;
        EXPECT_EQ(keys[1], "bypassType") << text;
        for (const char* left : {"tapTime", "tapTimeBPMSeamless", "clipState", "muteInput", "muteOutput"}) {
            EXPECT_EQ(archived.count(left), 0u) << left << " in " << text;
        }
    }

    const std::unique_ptr<IDspUnit> fresh = create(GetParam());
    DspArchive read{text};
    fresh->setArchive(read);
    for (const std::string& name : unit->getParameterList()) {
        EXPECT_EQ(valueOf(*fresh->getParameter(name)), valueOf(*unit->getParameter(name))) << name;
    }
}

// Each unit of the group writes its archive with every own control moved off its start; the own
// controls close the archive in registration order, and every unit of the group reads them back.
void expectArchivesLoadAcross(const std::vector<std::string>& group) {
    for (const std::string& writerId : group) {
        SCOPED_TRACE(writerId);
        const Documents& docs = documents().at(writerId);
        std::string failure;
        const std::vector<AcdParameter> own =
            ownControls(docs.descriptor, docs.descriptorInfo.at("acdCategory").get<std::string>(), failure);
        ASSERT_EQ(failure, "");
        ASSERT_FALSE(own.empty());
        const std::unique_ptr<IDspUnit> writer = create(writerId);
        ASSERT_EQ(writer->getName(), writerId);
        std::vector<std::string> ownIds;
        for (const AcdParameter& control : own) {
            IParameter& parameter = *writer->getParameter(control.controlId);
            apply(parameter, otherValue(control, valueOf(parameter)), false);
            ownIds.push_back(control.controlId);
        }
        DspArchive written;
        writer->getArchive(written);
        const std::string text = written.toString();
        std::vector<std::string> keys;
        const nlohmann::ordered_json archived = nlohmann::ordered_json::parse(text);
        for (const auto& entry : archived.items()) {
            keys.push_back(entry.key());
        }
        // A KV model knob that shadows the base's decibel "volume" (the AC30 channels') keeps the
        // base's place in the archive, as in the round trip above; the other own controls close it.
        const std::string category = docs.descriptorInfo.at("acdCategory").get<std::string>();
        std::vector<std::string> closing = ownIds;
        if (category == "DspUnitACDAmpKV" || category == "DspUnitACDAmpRW") {
            closing.erase(std::remove(closing.begin(), closing.end(), "volume"), closing.end());
        }
        ASSERT_GT(keys.size(), closing.size()) << text;
        EXPECT_EQ(std::vector<std::string>(keys.end() - static_cast<std::ptrdiff_t>(closing.size()), keys.end()),
                  closing)
            << "the own controls close the archive, in registration order: " << text;
        for (const std::string& readerId : group) {
            SCOPED_TRACE("read into " + readerId);
            const std::unique_ptr<IDspUnit> reader = create(readerId);
            ASSERT_EQ(reader->getName(), readerId);
            DspArchive read{text};
            reader->setArchive(read);
            for (const std::string& id : ownIds) {
                EXPECT_EQ(valueOf(*reader->getParameter(id)), valueOf(*writer->getParameter(id))) << id;
            }
        }
    }
}

// The variants of one model (and the models of a family that share one control table) keep their
// own controls under the same keys, after their base's: a preset stored from one variant loads into
// every other, each own control taking the stored value.
TEST(CatalogueUnits, AnArchiveLoadsIntoEveryVariantSharingItsControls) {
    const std::vector<std::vector<std::string>> groups{
        {"ACD_HarwickDrive", "ACD_HarwickDriveCabIR"},
        {"ACD_AC30Brilliant", "ACD_AC30BrilliantCabIR", "ACD_AC30BrilliantKV"},
        {"ACD_AC30Normal", "ACD_AC30NormalCabIR", "ACD_AC30NormalKV"},
        {"ACD_Ac30Tb", "ACD_Ac30TbKV", "ACD_Ac30TbRW"},
        {"ACD_Ampeg66B15", "ACD_Ampeg66B15CabIR"},
        {"ACD_Dorrick59", "ACD_Dorrick59KV", "ACD_Dorrick59RW"},
        {"ACD_DR103", "ACD_DR103KV", "ACD_DR103RW"},
        {"ACD_Umbrin", "ACD_UmbrinKV", "ACD_UmbrinRW"},
        {"ACD_Morvel65", "ACD_Morvel65KV", "ACD_Morvel65RW"},
        {"ACD_BV59Dorrick", "ACD_BV59DorrickCabIR"},
        // Each Corvint channel as the combo and the head, with and without the cabinet.
        {"ACD_CorvintAmp6L6Blue", "ACD_CorvintAmp6L6BlueCabIR", "ACD_CorvintAmp6L6BlueHalf",
         "ACD_CorvintAmp6L6BlueHalfCabIR"},
        {"ACD_CorvintAmp6L6Green", "ACD_CorvintAmp6L6GreenCabIR", "ACD_CorvintAmp6L6GreenHalf",
         "ACD_CorvintAmp6L6GreenHalfCabIR"},
        {"ACD_CorvintAmp6L6Red", "ACD_CorvintAmp6L6RedCabIR", "ACD_CorvintAmp6L6RedHalf",
         "ACD_CorvintAmp6L6RedHalfCabIR"},
        {"ACD_JC120", "ACD_JC120CabIR", "ACD_JC120KV", "ACD_JC120RW"},
        {"ACD_Sablin57", "ACD_Sablin57KV", "ACD_Sablin57RW", "ACD_Sablin65", "ACD_Sablin65KV", "ACD_Sablin65RW"},
        {"ACD_Lirrow", "ACD_LirrowKV", "ACD_LirrowRW"},
        {"ACD_AcousticSim", "ACD_AcousticSimKV", "ACD_AcousticSimRW"},
        {"ACD_Grindel15", "ACD_Grindel15CabIR", "ACD_Grindel15KV", "ACD_Grindel15RW", "ACD_Grindel15Med",
         "ACD_Grindel15MedCabIR", "ACD_Grindel15MedKV", "ACD_Grindel15MedRW", "ACD_Grindel15High",
         "ACD_Grindel15HighCabIR", "ACD_Grindel15HighKV", "ACD_Grindel15HighRW"},
        {"ACD_SablinReverb65VibratoCabIRConvRvb", "ACD_SablinReverb65IvrelVibratoCabIRConvRvb",
         "ACD_SablinReverb68CustomCabIRConvRvb"},
        // The '65 and '68 KelderanReverb models share their tables, variant for variant.
        {"ACD_KelderanReverb65CabIRConvRvb", "ACD_KelderanReverb68CabIRConvRvb"},
        {"ACD_KelderanReverb65NoFx", "ACD_KelderanReverb65NoFxCabIR", "ACD_KelderanReverb68NoFx",
         "ACD_KelderanReverb68NoFxCabIR"},
        {"ACD_Ochrel", "ACD_OchrelCabIR"},
        {"ACD_StudioPreamp", "ACD_StudioPreampKV"},
        {"ACD_SuperDorrick", "ACD_SuperDorrickCabIR"},
        {"ACD_BVWrennet57", "ACD_BVWrennet57CabIR"},
        {"ACD_BVCust59Dorrick", "ACD_BVCust59DorrickCabIR"},
        {"ACD_BVAlcornNoFx", "ACD_BVAlcornNoFxCabIR", "ACD_BVAlcornNoFxKV"},
        {"ACD_BVAlcornNormal", "ACD_BVAlcornNormalCabIR"},
        {"ACD_MorvelReverb65NoFx", "ACD_MorvelReverb65NoFxCabIR", "ACD_MorvelReverb65NoFxKV",
         "ACD_MorvelReverb65IvrelNoFx", "ACD_MorvelReverb65IvrelNoFxCabIR", "ACD_MorvelReverbCustom15NoFxCabIR"},
        {"ACD_MorvelReverb65VibratoCabIRConvRvb", "ACD_MorvelReverb65IvrelVibratoCabIRConvRvb",
         "ACD_MorvelReverbCustom15VibratoCabIRConvRvb"},
        {"ACD_Halvard", "ACD_HalvardCabIR", "ACD_HalvardKV", "ACD_HalvardRW"},
        {"ACD_Kdz3", "ACD_Kdz3KV", "ACD_Kdz3RW"},
        {"ACD_HiwattDR103CanMod", "ACD_HiwattDR103CanModCabIR"},
        {"ACD_Silvertone", "ACD_SilvertoneKV", "ACD_SilvertoneRW"},
        // The KV Blueline's own volume is "vol", beside its base's "volume": its presets are its own.
        {"ACD_SVTBlueLine", "ACD_SVTBlueLineCabIR"},
        {"ACD_BVDrovinV3", "ACD_BVDrovinV3CabIR"},
        // The KV unit runs its own class over the same seven controls.
        {"ACD_Uberschall", "ACD_UberschallCabIR", "ACD_UberschallKV", "ACD_UberschallRW"},
        // The effect families that share one control table: the two switched overdrives, the legacy
        // hall and room, the two modulated halls, the two BV halls and the two BV rooms.
        {"ACD_Blumes", "ACD_Plumes"},
        {"ACD_VelmarLargeHall", "ACD_VelmarSmallRoom"},
        {"ACD_VelmarLargeModulatedHall", "ACD_VelmarSmallModulatedHall"},
        {"ACD_BVLargeHall", "ACD_BVSmallHall"},
        {"ACD_BVLargeRoom", "ACD_BVSmallRoom"},
    };
    for (const std::vector<std::string>& group : groups) {
        expectArchivesLoadAcross(group);
    }
}

// Every set of units whose own controls are alike (the same ids, kinds, ranges and lists, in the
// same order) reads each other's archives as the families above do, so a family that list leaves
// out is held all the same. The preset-first synths, whose archive rewrites their sound controls
// from the preset as it loads, are their own, and so are the tap-tempo units, whose archives carry
// the tap time where the tempo control stands (their archives are held by the tempo units' tests).
TEST(CatalogueUnits, UnitsWithAlikeOwnControlsReadEachOthersArchives) {
    // A family's key: each own control's id, kind, range and list, in order.
    const auto keyOf = [](const std::vector<AcdParameter>& controls) {
        std::ostringstream key;
        for (const AcdParameter& c : controls) {
            key << c.controlId << '|' << c.controlType << '|' << (c.min ? std::to_string(*c.min) : "-") << '|'
                << (c.max ? std::to_string(*c.max) : "-");
            for (const std::string& item : c.listItems) {
                key << '|' << item;
            }
            key << '\n';
        }
        return key.str();
    };
    std::map<std::string, std::vector<std::string>> families;
    for (const auto& [id, docs] : documents()) {
        if (kPresetFirstArchives.count(id) != 0) {
            continue;
        }
        const acd::ModelDefinition* model = acd::findModelDefinition(id);
        if (model != nullptr && model->tempo) {
            continue;
        }
        std::string failure;
        const std::vector<AcdParameter> own =
            ownControls(docs.descriptor, docs.descriptorInfo.at("acdCategory").get<std::string>(), failure);
        ASSERT_EQ(failure, "") << id;
        if (!own.empty()) {
            families[keyOf(own)].push_back(id);
        }
    }
    int held = 0;
    for (const auto& [controls, group] : families) {
        if (group.size() > 1) {
            expectArchivesLoadAcross(group);
            ++held;
        }
    }
    EXPECT_GT(held, 0);
}

// Loads a preset of none of the unit's keys and holds each own control to the value listed for it
// (left alone where the unit reads it from the algorithm), and each setter that only that control
// names to one more call with that value and the init path's flag.
void expectKeylessLoadResends(IDspUnit& unit, const amp::SetterLog& log, const std::string& id,
                              const std::vector<std::pair<const AcdParameter*, Value>>& values,
                              const std::map<std::string, int>& users) {
    const long before = log.callCount();
    DspArchive lacking{std::string("{}")};
    unit.setArchive(lacking);
    // The load's own calls, where the log still holds them all.
    const long made = log.callCount() - before;
    const bool heldWhole = made <= static_cast<long>(amp::SetterLog::kRecentCalls);
    const std::vector<std::string> loadCalls(log.recentCalls().end() - (heldWhole ? made : 0), log.recentCalls().end());
    std::vector<std::string> ownOrder; // the setters named by one control each, in member order
    for (const auto& [control, value] : values) {
        SCOPED_TRACE(control->controlId);
        if (!readsTheAlgorithm(id, control->controlId)) {
            EXPECT_TRUE(valueOf(*unit.getParameter(control->controlId)) == value) << "the load changed the value";
        }
        if (!forwards(id, control->controlId)) {
            continue;
        }
        const std::string setter =
            catalogueControls().at(id).at(control->controlId).at("setter").get<std::string>();
        if (users.at(setter) != 1) {
            continue;
        }
        ownOrder.push_back(setter);
        // Each init handler runs once per load: its setter is told once, not again after it.
        if (heldWhole) {
            EXPECT_EQ(std::count(loadCalls.begin(), loadCalls.end(), setter), 1) << setter << " calls in one load";
        }
        const amp::SetterCall* call = log.lastCallOf(setter);
        ASSERT_NE(call, nullptr) << setter << " was not called";
        EXPECT_TRUE(sameValue(call->value, value)) << setter << " received another value";
        const std::string flag = catalogueFlag(id, control->controlId);
        const amp::SetterFlag expected = flag == "none"    ? amp::SetterFlag::none
                                         : flag == "false" ? amp::SetterFlag::cleared
                                                           : amp::SetterFlag::set;
        EXPECT_EQ(call->flag, expected) << setter;
    }
    // The archive hook reads the own controls in member order, so their setters are told in it.
    if (heldWhole) {
        std::vector<std::string> told;
        std::copy_if(loadCalls.begin(), loadCalls.end(), std::back_inserter(told), [&](const std::string& setter) {
            return std::find(ownOrder.begin(), ownOrder.end(), setter) != ownOrder.end();
        });
        EXPECT_EQ(told, ownOrder) << "the load's order";
    }
    EXPECT_GT(log.callCount(), before) << "the load reached no setter";
}

// A preset without any of the unit's keys still initialises every own control, each with the
// value it holds (a fresh unit's start): every setter a control names receives that value once,
// with the flag the init path passes ("initTrue" and "true" set, "false" cleared). Controls that
// share one setter (a tap index beside the value) are told apart by the log's order alone, which
// the round trip above covers; the synths' presets rewrite the sound controls as they load.
TEST_P(CatalogueUnit, AnArchiveWithoutItsKeysInitialisesEveryControlWithItsStart) {
    if (twin == nullptr || kPresetFirstArchives.count(GetParam()) != 0) {
        return;
    }
    const amp::SetterLog* log = setterLogOf(*twin);
    ASSERT_NE(log, nullptr);
    std::map<std::string, int> users;
    for (const AcdParameter& control : own) {
        if (!heldByTempo(control) && forwards(GetParam(), control.controlId)) {
            ++users[catalogueControls().at(GetParam()).at(control.controlId).at("setter").get<std::string>()];
        }
    }
    std::vector<std::pair<const AcdParameter*, Value>> starts;
    for (const AcdParameter& control : own) {
        if (!heldByTempo(control)) {
            starts.emplace_back(&control, valueOf(*twin->getParameter(control.controlId)));
        }
    }
    expectKeylessLoadResends(*twin, *log, GetParam(), starts, users);
}

// A key the preset lacks re-applies the value the control holds when the load reaches it, not its
// start: on a unit whose own controls were all turned away from their starts, a load of none of its
// keys keeps each value and hands it to the control's setter again, with the init path's flag.
TEST_P(CatalogueUnit, AnArchiveWithoutItsKeysReappliesTheValuesTheControlsHoldNow) {
    if (twin == nullptr || kPresetFirstArchives.count(GetParam()) != 0) {
        return;
    }
    const amp::SetterLog* log = setterLogOf(*twin);
    ASSERT_NE(log, nullptr);
    std::map<std::string, int> users;
    std::vector<std::pair<const AcdParameter*, Value>> held;
    for (const AcdParameter& control : own) {
        if (heldByTempo(control) || kHandWrittenControls.count(GetParam() + "." + control.controlId) != 0 ||
            readsTheAlgorithm(GetParam(), control.controlId)) {
            continue;
        }
        IParameter& parameter = *twin->getParameter(control.controlId);
        const Value value = otherValue(control, valueOf(parameter));
        apply(parameter, value, false);
        held.emplace_back(&control, value);
        if (forwards(GetParam(), control.controlId)) {
            ++users[catalogueControls().at(GetParam()).at(control.controlId).at("setter").get<std::string>()];
        }
    }
    if (held.empty()) {
        return;
    }
    expectKeylessLoadResends(*twin, *log, GetParam(), held, users);
}

// A handler has no memory of the last value: the same value set twice is traced, stored and handed
// to the control's setter twice, with the set path's flag both times.
TEST_P(CatalogueUnit, TheSameValueSetTwiceReachesItsSetterTwice) {
    if (twin == nullptr) {
        return;
    }
    const amp::SetterLog* log = setterLogOf(*twin);
    ASSERT_NE(log, nullptr);
    for (const AcdParameter& control : own) {
        if (heldByTempo(control) || kHandWrittenControls.count(GetParam() + "." + control.controlId) != 0 ||
            !forwards(GetParam(), control.controlId)) {
            continue;
        }
        SCOPED_TRACE(control.controlId);
        IParameter& parameter = *twin->getParameter(control.controlId);
        const Value value = otherValue(control, valueOf(parameter));
        const long before = log->callCount();
        vlx::testing::LogCapture capture;
        apply(parameter, value, false);
        apply(parameter, value, false);
        EXPECT_EQ(log->callCount(), before + 2);
        const amp::SetterCall* call = log->lastCall();
        ASSERT_NE(call, nullptr);
        EXPECT_TRUE(sameValue(call->value, value)) << call->setter;
        if (!readsTheAlgorithm(GetParam(), control.controlId)) {
            EXPECT_TRUE(valueOf(parameter) == value);
        }
        const std::vector<vlx::testing::LogRecord> records = capture.records();
        const auto traces = std::count_if(records.begin(), records.end(), [&](const vlx::testing::LogRecord& r) {
            return r.level == "Debug" && r.source == GetParam() && r.text.find(" set, ") != std::string::npos;
        });
        EXPECT_EQ(traces, 2);
    }
}

// The descriptor carries the unit's facts and the control description shows only its controls;
// the KV and RW variants have no control description.
TEST_P(CatalogueUnit, DescriptorAndControlDescriptionAgreeWithTheUnit) {
    const AcdData& descriptor = docs->descriptor;
    EXPECT_EQ(descriptor.inputs, 2);
    EXPECT_EQ(descriptor.outputs, 2);
    EXPECT_TRUE(descriptor.hasBypass);
    EXPECT_FALSE(descriptor.info.algoRootFolder.empty());
    EXPECT_EQ(descriptor.info.comments, std::vector<std::string>{"This file is auto generated"});
    EXPECT_FALSE(docs->descriptorInfo.at("algoName").get<std::string>().empty());
    if (acdCategory == "DspUnitACDAmpKV" || acdCategory == "DspUnitACDAmpRW") {
        EXPECT_FALSE(docs->description.has_value()) << "a KV or RW variant with a control description";
    }
    // An effect unit answers the host with the input load its descriptor states; an amp unit keeps
    // the base's 1e6 and 0.01 also where its descriptor carries a load, which it never reads (the KV
    // and RW amp variants have no bypass base and are asked for none).
    if (auto* bypassable = dynamic_cast<DspUnitBypassStereo*>(unit.get())) {
        const json& info = docs->descriptorInfo;
        const bool statesLoad = acdCategory.rfind("DspUnitACDAmp", 0) != 0;
        EXPECT_EQ(bypassable->getDspUnitImpedance(),
                  statesLoad && info.contains("impedance") ? std::stof(info.at("impedance").get<std::string>()) : 1e6f);
        EXPECT_EQ(bypassable->getDspUnitCapacitance(), statesLoad && info.contains("capacitance")
                                                           ? std::stof(info.at("capacitance").get<std::string>())
                                                           : 0.01f);
    }
    if (!docs->description) {
        return;
    }
    const CddData& description = *docs->description;
    EXPECT_FALSE(description.info.displayNames.name32.empty());
    EXPECT_FALSE(description.info.displayNames.name8.empty());
    std::set<std::string> shown;
    for (const UiElement& element : description.ui) {
        SCOPED_TRACE(element.controlId);
        EXPECT_TRUE(shown.insert(element.controlId).second) << "shown twice";
        const auto control = std::find_if(descriptor.parameters.begin(), descriptor.parameters.end(),
                                          [&](const AcdParameter& p) { return p.controlId == element.controlId; });
        ASSERT_NE(control, descriptor.parameters.end()) << "shown but not in the descriptor";
        EXPECT_FALSE(element.displayNames.name32.empty());
        if (element.displayType == "knob" || element.displayType == "slider") {
            EXPECT_EQ(control->controlType, "continuous");
        }
        if (element.displayType == "cab") {
            EXPECT_EQ(control->controlType, "list");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Registry, CatalogueUnit, testing::ValuesIn(catalogueModelIds()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// The tests above run every unit of the catalogue, and every unit but the cabinet the unit system
// defines by hand has a twin to check its forwarding on.
TEST(CatalogueUnits, EveryUnitIsRunAndEveryAlgorithmUnitHasATwin) {
    const std::vector<std::string> ids = catalogueModelIds();
    EXPECT_EQ(ids.size(), 526u);
    EXPECT_EQ(acd::twins::all().size(), 525u);
    for (const std::string& id : ids) {
        EXPECT_EQ(acd::twins::create(id, kBlockSize, kSampleRate) != nullptr, id != "ACD_CabSimBVS") << id;
    }
}

// The effect models' own controls as their descriptors name them (the name their log records
// carry), the algorithm setter each one's handlers call and what they pass beside the value:
// "initTrue" (true from init, false from set) or "none" (the value alone). The test above holds
// the units to these catalogue entries. Rows "id Name setter flag", in descriptor order.
TEST(CatalogueUnits, EffectControlsCarryTheirNamesSettersAndFlags) {
    const std::pair<const char*, const char*> models[] = {
        {"ACD_Cirrostratus",
         "mix Mix setMix initTrue, decay Decay setDecay none, synthesis Synthesis setSynthesis initTrue,"
         "synthwave SynthWave setSynthWave none, synthfiltfc SynthFiltFc setSynthFiltFc none,"
         "synthattack SynthAttack setSynthAttack none, synthpitch SynthPitch setSynthPitch none,"
         "modulation Modulation setModulation none, damping Damping setDamping none, gate Gate setGate none,"
         "highcut HighCut setHighCut none, lowcut LowCut setLowCut none"},
        {"ACD_CirrostratusLite",
         "mix Mix setMix initTrue, decay Decay setDecay none, modulation Modulation setModulation none,"
         "damping Damping setDamping none, gate Gate setGate none, highcut HighCut setHighCut none,"
         "lowcut LowCut setLowCut none"},
        {"ACD_CloudReverb",
         "mix Mix setMix initTrue, tone Tone setTone none, decay Decay setDecay none, diffuse Diffuse setDiffuse none,"
         "hidampfreq HiDampFreq setHiDampFreq none, lodampfreq LoDampFreq setLoDampFreq none,"
         "ratehz RateHz setRateHz initTrue, depth Depth setDepth initTrue"},
        {"ACD_HarwickDriveConv",
         "predelay PreDelay setPreDelay initTrue, loweqfc LowEqFc setLowEqFc initTrue,"
         "higheqgain HighEqGain setHighEqGain initTrue, mix Mix setMix initTrue, stereo Stereo setStereo none"},
        {"ACD_Flanger2p0Mono",
         "ratehz RateHz setRate initTrue, depth Depth setDepth initTrue, feedback Feedback setFeedback initTrue,"
         "manual Manual setManual initTrue, tapTime TapTime - -, noteDivision NoteDivision setRate initTrue"},
        {"ACD_Flanger2p0Stereo",
         "ratehz RateHz setRate initTrue, depth Depth setDepth initTrue, lrphase LRPhase setLRPhase initTrue,"
         "feedback Feedback setFeedback initTrue, manual Manual setManual initTrue, tapTime TapTime - -,"
         "noteDivision NoteDivision setRate initTrue"},
        {"ACD_ElectricMistress",
         "ratehz RateHz setRate initTrue, depth Depth setDepth initTrue, feedback Feedback setFeedback initTrue,"
         "filtermatrixmode FilterMatrixMode setFilterMatrixMode none, tapTime TapTime - -,"
         "noteDivision NoteDivision setRate initTrue"},
        {"ACD_KdzFlanger",
         "manual Manual setManual initTrue, width Width setWidth initTrue, speed Speed setRate initTrue,"
         "regen Regen setRegen initTrue, tapTime TapTime - -, noteDivision NoteDivision setRate initTrue"},
        {"ACD_JC120ChorusEffect", "outputmode OutputMode setOutputMode none"},
        {"ACD_JC120VibratoEffect",
         "speed Speed setRate initTrue, depth Depth setDepth initTrue, outputmode OutputMode setOutputMode none,"
         "tapTime TapTime - -, noteDivision NoteDivision setRate initTrue"},
        {"ACD_TriStereoChorus ACD_TriStereoChorusLite",
         "rate Rate setRate none, intensityleft IntensityLeft setIntensityLeft none,"
         "intensitycenter IntensityCenter setIntensityCenter none, intensityright IntensityRight setIntensityRight none,"
         "sparkle Sparkle setSparkle none, feedback Feedback setFeedback initTrue, stereo Stereo setStereo none,"
         "presetmode PresetMode setPresetMode none, manualmode ManualMode setManualMode none"},
        {"ACD_UniVibe",
         "intensity Intensity setIntensity initTrue, speed Speed setRate initTrue, mode Mode setMode none,"
         "inputbuffermode InputBufferMode setInputBufferMode none, volume Volume setVolume initTrue,"
         "tapTime TapTime - -, noteDivision NoteDivision setRate initTrue"},
        {"ACD_VibratoVB2",
         "ratehz RateHz setRate initTrue, depth Depth setDepth initTrue, risetime RiseTime setRiseTime initTrue,"
         "tapTime TapTime - -, noteDivision NoteDivision setRate initTrue"},
        {"ACD_Ossiter",
         "ratehz RateHz setRate initTrue, depth Depth setDepth initTrue, lrphase LRPhase setLRPhase initTrue,"
         "fdbklvl FdbkLvl setFdbkLvl initTrue, wetlvl WetLvl setWetLvl initTrue, tapTime TapTime - -,"
         "noteDivision NoteDivision setRate initTrue"},
        {"ACD_TremoloBias",
         "ratehz RateHz setRate initTrue, intensity Intensity setIntensity initTrue, level Level setLevel initTrue,"
         "tapTime TapTime - -, noteDivision NoteDivision setRate initTrue"},
        {"ACD_TremoloHarmonic",
         "ratehz RateHz setRate initTrue, intensity Intensity setIntensity initTrue,"
         "lfoshape LfoShape setLfoShape initTrue, mode Mode setMode initTrue, tapTime TapTime - -,"
         "noteDivision NoteDivision setRate initTrue"},
        {"ACD_TremoloSine",
         "ratehz RateHz setRate initTrue, dutycycle DutyCycle setDutyCycle initTrue, lfoclip LfoClip setLfoClip initTrue,"
         "shape Shape setShape initTrue, wetlvl WetLvl setWetLvl initTrue, tapTime TapTime - -,"
         "noteDivision NoteDivision setRate initTrue"},
        {"ACD_TremoloVintage",
         "ratehz RateHz setRate initTrue, dutycycle DutyCycle setDutyCycle initTrue,"
         "attackratio AttackRatio setAttackRatio initTrue, releaseratio ReleaseRatio setReleaseRatio initTrue,"
         "wetlvl WetLvl setWetLvl initTrue, tapTime TapTime - -, noteDivision NoteDivision setRate initTrue"},
        {"ACD_TrisoletTremolo",
         "ratehz RateHz setRate initTrue, intensity Intensity setIntensity initTrue, lfoshape LfoShape setLfoShape none,"
         "tapTime TapTime - -, noteDivision NoteDivision setRate initTrue"},
        {"ACD_BVWL65Tremolo", "speed Speed setSpeed initTrue, intensity Intensity setIntensity initTrue"},
        {"ACD_GuitarSynth",
         "mastervolume MasterVolume setMasterVolume initTrue, mix Mix setMix initTrue, spread Spread setSpread initTrue,"
         "attack Attack setAttack none, lpffc LpfFc setLpfFc none, lpfq LpfQ setLpfQ none,"
         "lpfenvamount LpfEnvAmount setLpfEnvAmount none,"
         "lpfenvsensitivity LpfEnvSensitivity setLpfEnvSensitivity none,"
         "osc1waveform Osc1Waveform setOsc1Waveform none, osc2waveform Osc2Waveform setOsc2Waveform none,"
         "osc3waveform Osc3Waveform setOsc3Waveform none, osc1level Osc1Level setOsc1Level none,"
         "osc2level Osc2Level setOsc2Level none, osc3level Osc3Level setOsc3Level none,"
         "osc1pitch Osc1Pitch setOsc1Pitch none, osc2pitch Osc2Pitch setOsc2Pitch none,"
         "osc3pitch Osc3Pitch setOsc3Pitch none, detune Detune setDetune none,"
         "pitchwheel PitchWheel setPitchWheel initTrue, filterlfoshape FilterLfoShape setFilterLfoShape none,"
         "filterlfodepth FilterLfoDepth setFilterLfoDepth none, ratehz1 RateHz1 setRateHz1 initTrue,"
         "pitchlfoshape PitchLfoShape setPitchLfoShape none, pitchlfodepth PitchLfoDepth setPitchLfoDepth none,"
         "ratehz2 RateHz2 setRateHz2 initTrue, volumelfoshape VolumeLfoShape setVolumeLfoShape none,"
         "volumelfodepth VolumeLfoDepth setVolumeLfoDepth none, ratehz3 RateHz3 setRateHz3 initTrue,"
         "synthfreeze SynthFreeze setSynthFreeze none,"
         "synthfreezeglissando SynthFreezeGlissando setSynthFreezeGlissando none,"
         "synthfreezemode SynthFreezeMode setSynthFreezeMode none, preset Preset - -, tapTime TapTime - -,"
         "noteDivision1 NoteDivision1 setRateHz1 initTrue, noteDivision2 NoteDivision2 setRateHz2 initTrue,"
         "noteDivision3 NoteDivision3 setRateHz3 initTrue"},
        {"ACD_GuitarSynthLite",
         "mastervolume MasterVolume setMasterVolume initTrue, mix Mix setMix initTrue, spread Spread setSpread initTrue,"
         "attack Attack setAttack none, lpffc LpfFc setLpfFc none, lpfq LpfQ setLpfQ none,"
         "lpfenvamount LpfEnvAmount setLpfEnvAmount none,"
         "lpfenvsensitivity LpfEnvSensitivity setLpfEnvSensitivity none,"
         "oscwaveform OscWaveform setOscWaveform none, oscpitch OscPitch setOscPitch none,"
         "pitchwheel PitchWheel setPitchWheel initTrue, lfodestination LfoDestination setLfoDestination none,"
         "lfoshape LfoShape setLfoShape none, lfodepth LfoDepth setLfoDepth none, ratehz RateHz setRateHz initTrue,"
         "synthfreeze SynthFreeze setSynthFreeze none,"
         "synthfreezeglissando SynthFreezeGlissando setSynthFreezeGlissando none,"
         "synthfreezemode SynthFreezeMode setSynthFreezeMode none, preset Preset - -, tapTime TapTime - -,"
         "noteDivision NoteDivision setRateHz initTrue"},
        {"ACD_MicroPitch",
         "mix Mix setMix initTrue, pitchl PitchL setPitchL initTrue, pitchr PitchR setPitchR initTrue,"
         "dlyleft DlyLeft setDlyLeft initTrue, dlyright DlyRight setDlyRight initTrue,"
         "feedback Feedback setFeedback initTrue, spread Spread setSpread initTrue"},
        {"ACD_Bramlet", "level Level setLevel initTrue, octdown Octdown setOctdown initTrue, octup Octup setOctup initTrue"},
        {"ACD_POG",
         "originallevel OriginalLevel setOriginalLevel initTrue, down2level Down2Level setDown2Level initTrue,"
         "down1level Down1Level setDown1Level initTrue, fifthlevel FifthLevel setFifthLevel initTrue,"
         "up1level Up1Level setUp1Level initTrue, up2level Up2Level setUp2Level initTrue,"
         "attack Attack setAttack none, hicut HiCut setHiCut initTrue"},
        {"ACD_StepTremolo",
         "delaytime DelayTime setSyncTime initTrue, depth Depth setDepth none,"
         "stepsmoothness StepSmoothness setStepSmoothness none, numsteps NumSteps setNumSteps none,"
         "stereo Stereo setStereo none, randomizeorder RandomizeOrder setRandomizeOrder none,"
         "restartsequence RestartSequence setRestartSequence none, mix Mix setMix none,"
         "speedglitch SpeedGlitch setSpeedGlitch none, step1gaindb Step1GainDB setStep1GainDB none,"
         "step2gaindb Step2GainDB setStep2GainDB none, step3gaindb Step3GainDB setStep3GainDB none,"
         "step4gaindb Step4GainDB setStep4GainDB none, step5gaindb Step5GainDB setStep5GainDB none,"
         "step6gaindb Step6GainDB setStep6GainDB none, step7gaindb Step7GainDB setStep7GainDB none,"
         "step8gaindb Step8GainDB setStep8GainDB none, tapTime TapTime - -, noteDivision NoteDivision setSyncTime false"},
        {"ACD_StereoPanner",
         "rate Rate setRate initTrue, secondaryrt SecondaryRt setSecondaryRt initTrue, depth Depth setDepth initTrue,"
         "sensitivity Sensitivity setSensitivity initTrue, ramp Ramp setRamp initTrue, mode Mode setMode none,"
         "rtoneortwo RtOneOrTwo setRtOneOrTwo none, enabledynamics EnableDynamics setEnableDynamics none,"
         "tapTime TapTime - -, noteDivision NoteDivision setRate initTrue"},
        {"ACD_AutoSwellDelay",
         "delaytime DelayTime setDelayTime initTrue, feedback Feedback setFeedback initTrue, swell Swell setSwell none,"
         "wowflutter WowFlutter setWowFlutter initTrue, mix Mix setMix initTrue, tone Tone setTone none,"
         "sensitivity Sensitivity setSensitivity none, swelltaper SwellTaper setSwellTaper none,"
         "dryswell DrySwell setDrySwell none, tapTime TapTime - -, noteDivision NoteDivision setDelayTime false"},
        {"ACD_TorvaneLeslie122",
         "drive Drive setDrive initTrue, slowtarget SlowTarget setSlowTarget none, fasttarget FastTarget setFastTarget none,"
         "tone Tone setTone initTrue, sensitivity Sensitivity setSensitivity none, ramp Ramp setRamp none,"
         "enabledynamics EnableDynamics setEnableDynamics none, slowfast SlowFast setSlowFast initTrue,"
         "brake Brake setBrake none, expressionpedalenabled ExpressionPedalEnabled setExpressionPedalEnabled none,"
         "expressionpedal ExpressionPedal setExpressionPedal initTrue, level Level setLevel initTrue"},
        {"ACD_TorvaneLeslie147",
         "drive Drive setDrive initTrue, slowtarget SlowTarget setSlowTarget none, fasttarget FastTarget setFastTarget none,"
         "tone Tone setTone initTrue, sensitivity Sensitivity setSensitivity none, ramp Ramp setRamp none,"
         "enabledynamics EnableDynamics setEnableDynamics none, slowfast SlowFast setSlowFast initTrue,"
         "brake Brake setBrake none, expressionpedalenabled ExpressionPedalEnabled setExpressionPedalEnabled none,"
         "expressionpedal ExpressionPedal setExpressionPedal initTrue, level Level setLevel initTrue"},
        {"ACD_TorvaneOssiter",
         "drive Drive setDrive initTrue, slowtarget SlowTarget setSlowTarget none, fasttarget FastTarget setFastTarget none,"
         "tone Tone setTone initTrue, sensitivity Sensitivity setSensitivity none, ramp Ramp setRamp none,"
         "slowfast SlowFast setSlowFast initTrue, brake Brake setBrake none,"
         "expressionpedalenabled ExpressionPedalEnabled setExpressionPedalEnabled none,"
         "expressionpedal ExpressionPedal setExpressionPedal initTrue, level Level setLevel initTrue,"
         "voicing Voicing setVoicing none"},
        {"ACD_BVTorvaneOssiter",
         "drive Drive setDrive initTrue, slowtarget SlowTarget setSlowTarget none,"
         "fasttarget FastTarget setFastTarget none, highcut HighCut setHighCut initTrue,"
         "sensitivity Sensitivity setSensitivity none, ramp Ramp setRamp none,"
         "enabledynamics EnableDynamics setEnableDynamics none, slowfast SlowFast setSlowFast initTrue,"
         "brake Brake setBrake none, level Level setLevel initTrue"},
        {"ACD_RingModulator",
         "ratehz RateHz setRate initTrue, depth Depth setDepth initTrue, balance Balance setBalance initTrue,"
         "dutycycle DutyCycle setDutyCycle initTrue, modshape ModShape setModShape initTrue,"
         "wetlvl WetLvl setWetLvl initTrue, tapTime TapTime - -, noteDivision NoteDivision setRate initTrue"},
        {"ACD_PhaserVelmar",
         "ratehz RateHz setRate initTrue, depth Depth setDepth initTrue, feedbacklvl FeedbackLvl setFeedbackLvl initTrue,"
         "dutycycle DutyCycle setDutyCycle initTrue, modshape ModShape setModShape initTrue,"
         "wetlvl WetLvl setWetLvl initTrue, tapTime TapTime - -, noteDivision NoteDivision setRate initTrue"},
        {"ACD_PhaserP90", "ratehz RateHz setRate initTrue, tapTime TapTime - -, noteDivision NoteDivision setRate initTrue"},
        {"ACD_PhaserPH3",
         "rate Rate setRate initTrue, depth Depth setDepth initTrue, resonance Resonance setResonance initTrue,"
         "numstages NumStages setNumStages none, mode Mode setMode none, tapTime TapTime - -,"
         "noteDivision NoteDivision setRate initTrue"},
        {"ACD_SmallStone",
         "ratehz RateHz setRate initTrue, colormode ColorMode setColorMode none, tapTime TapTime - -,"
         "noteDivision NoteDivision setRate initTrue"},
        {"ACD_BoilerPlateMono ACD_BoilerPlateMonoJUX",
         "mix Mix setMix initTrue, delaytime DelayTime setDelayTime initTrue, feedback Feedback setFeedback initTrue,"
         "bright Bright setBright none, attenuate Attenuate setAttenuate initTrue, tapTime TapTime - -,"
         "noteDivision NoteDivision setDelayTime false"},
        {"ACD_BoilerPlateStereo",
         "mix Mix setMix initTrue, delaytimeleft DelayTimeLeft setDelayTimeLeft initTrue,"
         "delaytimeright DelayTimeRight setDelayTimeRight initTrue, feedback Feedback setFeedback initTrue,"
         "bright Bright setBright none, attenuate Attenuate setAttenuate initTrue, tapTime TapTime - -,"
         "noteDivisionLeft NoteDivisionLeft setDelayTimeLeft false, noteDivisionRight NoteDivisionRight setDelayTimeRight false"},
        {"ACD_BVAmbienceConv ACD_BVCathedralConv ACD_BVChamberConv ACD_BVEtherealHallConv ACD_BVHallOfDoomConv "
         "ACD_BVNewAgeHallConv ACD_BVRichPlateConv ACD_BVWarmPlateConv",
         "predelay PreDelay setPreDelay initTrue, loweqfc LowEqFc setLowEqFc initTrue,"
         "higheqgain HighEqGain setHighEqGain initTrue, mix Mix setMix initTrue, stereo Stereo setStereo none"},
        {"ACD_BVSpring63Conv", "dwell Dwell setDwell initTrue, mixer Mixer setMixer initTrue, tone Tone setTone initTrue"},
        {"ACD_BVSpring65Conv", "reverb Reverb setReverb initTrue"},
        {"ACD_BVSpring63", "mix Mix setMix initTrue, dwell Dwell setDwell none, tone Tone setTone none"},
        {"ACD_BVSpring65", "mix Mix setMix initTrue, tone Tone setTone none"},
        {"ACD_Spring65 ACD_Spring65New",
         "wetlvl WetLvl setWetLvl initTrue, decay Decay setDecay none, dwell Dwell setDwell none,"
         "diffuse Diffuse setDiffuse none, tone Tone setTone none"},
        {"ACD_Ga15Reverb",
         "drylevel DryLevel setDryLevel initTrue, level Level setLevel initTrue, decay Decay setDecay initTrue,"
         "dwell Dwell setDwell initTrue, diffuse Diffuse setDiffuse initTrue, tone Tone setTone initTrue"},
        {"ACD_BVLargeHall ACD_BVSmallHall",
         "predelay PreDelay setPreDelay none, damping Damping setDamping none, decay Decay setDecay none,highshelfgaindb HighShelfGaindB setHighShelfGaindB none, lowshelfgaindb LowShelfGaindB setLowShelfGaindB none,"
         "hallsize HallSize setHallSize none, diffusion Diffusion setDiffusion none,"
         "earlydispersion EarlyDispersion setEarlyDispersion none, mix Mix setMix none,"
         "modulationdepth ModulationDepth setModulationDepth none"},
        {"ACD_BVLargeRoom ACD_BVSmallRoom",
         "predelay PreDelay setPreDelay none, damping Damping setDamping none, decay Decay setDecay none,highshelfgaindb HighShelfGaindB setHighShelfGaindB none, lowshelfgaindb LowShelfGaindB setLowShelfGaindB none,"
         "roomsize RoomSize setRoomSize none, diffusion Diffusion setDiffusion none,"
         "earlydispersion EarlyDispersion setEarlyDispersion none, mix Mix setMix none"},
        {"ACD_BVLargePlate",
         "wetdrymix WetDryMix setWetDryMix none, decay Decay setDecay none, diffusion Diffusion setDiffusion none,earlylatebalance EarlyLateBalance setEarlyLateBalance none, higheq HighEq setHighEq none, loweq LowEq setLowEq none,"
         "highdampgaindb HighDampGaindB setHighDampGaindB none, lowdampgaindb LowDampGaindB setLowDampGaindB none"},
        {"ACD_BVSmallPlate",
         "wetdrymix WetDryMix setWetDryMix none, decay Decay setDecay none, diffusion Diffusion setDiffusion none,earlylatebalance EarlyLateBalance setEarlyLateBalance none, higheq HighEq setHighEq none, loweq LowEq setLowEq none,"
         "highdamping HighDamping setHighDamping none, lowdamping LowDamping setLowDamping none"},
        {"ACD_BVShimmer",
         "decay Decay setDecay initTrue, highcut HighCut setHighCut initTrue, pitch1 Pitch1 setPitch1 initTrue,"
         "pitch2 Pitch2 setPitch2 initTrue, mix Mix setMix initTrue, pitchfbk PitchFbk setPitchFbk initTrue,"
         "pitchblend PitchBlend setPitchBlend initTrue"},
        {"ACD_SlimmerShimmer",
         "mix Mix setMix initTrue, decay Decay setDecay none, dampingfc DampingFc setDampingFc none,"
         "diffusion Diffusion setDiffusion none, feedback Feedback setFeedback none, hpffc HpfFc setHpfFc none"},
        {"ACD_NebulaReverse",
         "diffusion Diffusion setDiffusion initTrue, size Size setSize initTrue, response Response setResponse initTrue,"
         "mix Mix setMix initTrue, pitchshift PitchShift setPitchShift initTrue, feedback Feedback setFeedback initTrue,"
         "feedbacklowcut FeedbackLowCut setFeedbackLowCut initTrue,"
         "feedbackhighcut FeedbackHighCut setFeedbackHighCut initTrue,"
         "modulationdepth ModulationDepth setModulationDepth initTrue,"
         "modulationspeed ModulationSpeed setModulationSpeed initTrue"},
        {"ACD_NebulaTamed",
         "diffusion Diffusion setDiffusion initTrue, size Size setSize initTrue, mix Mix setMix initTrue,"
         "pitchshift PitchShift setPitchShift initTrue, feedback Feedback setFeedback initTrue,"
         "feedbacklowcut FeedbackLowCut setFeedbackLowCut initTrue,"
         "feedbackhighcut FeedbackHighCut setFeedbackHighCut initTrue,"
         "modulationdepth ModulationDepth setModulationDepth initTrue"},
        {"ACD_SpectralReverb",
         "decay Decay setDecay none, spectralblend SpectralBlend setSpectralBlend initTrue, pitch Pitch setPitch none,"
         "tone Tone setTone none, mix Mix setMix initTrue"},
        {"ACD_Doubler",
         "layers Layers setLayers initTrue, variation Variation setVariation initTrue, wet Wet setWet initTrue,"
         "dry Dry setDry initTrue, spread Spread setSpread initTrue"},
        {"ACD_DuckingDelay",
         "level Level setLevel initTrue, time Time setDelayTime initTrue, feedback Feedback setFeedback initTrue,"
         "release Release setRelease none, sensitivity Sensitivity setSensitivity none, tapTime TapTime - -,"
         "noteDivision NoteDivision setDelayTime false"},
        {"ACD_DM2",
         "delaytime DelayTime setDelayTime initTrue, feedback Feedback setFeedback initTrue, mix Mix setMix initTrue,"
         "tapTime TapTime - -, noteDivision NoteDivision setDelayTime false"},
        {"ACD_EchoMachine",
         "time Time setDelayTime initTrue, feedback Feedback setFeedback initTrue, mix Mix setMix initTrue,"
         "tapTime TapTime - -, noteDivision NoteDivision setDelayTime false"},
        {"ACD_ModDelay ACD_ModDelayJUX",
         "mix Mix setMix initTrue, feedback Feedback setFeedback initTrue, fblowcut FBLowCut setFBLowCut initTrue,"
         "fbhighcut FBHighCut setFBHighCut initTrue, dlytime DlyTime setDelayTime initTrue,"
         "modratehz ModRateHz setModRateHz initTrue, moddepth ModDepth setModDepth initTrue,"
         "dlymodtype DlyModType setDlyModType none, panratehz PanRateHz setPanRateHz initTrue,"
         "pandepth PanDepth setPanDepth initTrue, panmodtype PanModType setPanModType none, tapTime TapTime - -,"
         "noteDivision NoteDivision setDelayTime false"},
        {"ACD_DynamicDelay",
         "delaytime DelayTime setDelayTime initTrue, feedback Feedback setFeedback initTrue, mix Mix setMix initTrue,"
         "fbklowcut FbkLowCut setFbkLowCut initTrue, fbkhicut FbkHiCut setFbkHiCut initTrue,"
         "modspeedhz ModSpeedHz setModSpeedHz initTrue, moddepth ModDepth setModDepth initTrue,"
         "modmode ModMode setModMode none, threshold Threshold setThreshold none,"
         "attenuationdb AttenuationDB setAttenuationDB none, releaseseconds ReleaseSeconds setReleaseSeconds none,"
         "tapTime TapTime - -, noteDivision NoteDivision setDelayTime false"},
        {"ACD_BVPingPong",
         "delaytime DelayTime setDelayTime initTrue, mixlevel MixLevel setMixLevel initTrue,"
         "feedback Feedback setFeedback initTrue, fdbkfc FdbkFc setFdbkFc none,"
         "stereospread StereoSpread setStereoSpread initTrue, offset Offset setOffset initTrue,"
         "tapTime TapTime - -, noteDivision NoteDivision setDelayTime false"},
        {"ACD_BVReverse",
         "dlytime DlyTime setDelayTime initTrue, wetdrymix WetDryMix setWetDryMix initTrue,"
         "fwdlevel FwdLevel setFwdLevel initTrue, inputlevel InputLevel setInputLevel initTrue,"
         "feedback Feedback setFeedback initTrue, lowshelfgain LowShelfGain setLowShelfGain none,"
         "highshelfgain HighShelfGain setHighShelfGain none, tapTime TapTime - -,"
         "noteDivision NoteDivision setDelayTime false"},
        {"ACD_BVDelayFilter",
         "delaytime DelayTime setDelayTime initTrue, mixlevel MixLevel setMixLevel initTrue,"
         "feedback Feedback setFeedback initTrue, sweepspeed SweepSpeed setSweepSpeed initTrue,"
         "sweepdepth SweepDepth setSweepDepth initTrue, resonance Resonance setResonance initTrue,"
         "filtermix FilterMix setFilterMix initTrue, tapTime TapTime - -,"
         "noteDivision NoteDivision setDelayTime false"},
        {"ACD_BVDelayFilterStereo",
         "delaytime DelayTime setDelayTime initTrue, mixlevel MixLevel setMixLevel initTrue,"
         "feedback Feedback setFeedback initTrue, stereospread StereoSpread setStereoSpread initTrue,"
         "offset Offset setOffset initTrue, filtermix FilterMix setFilterMix initTrue,"
         "sweepspeed SweepSpeed setSweepSpeed initTrue, sweepdepth SweepDepth setSweepDepth initTrue,"
         "resonance Resonance setResonance initTrue, tapTime TapTime - -,"
         "noteDivision NoteDivision setDelayTime false"},
        {"ACD_MultitapDelay",
         "level Level setLevel initTrue, time Time setDelayTime initTrue,"
         "feedback Feedback setFeedback initTrue, brite Brite setBrite initTrue, mode Mode setMode none,"
         "tapTime TapTime - -, noteDivision NoteDivision setDelayTime false"},
        {"ACD_SpectralDelay",
         "delaytime DelayTime setDelayTime none, feedback Feedback setFeedback none,"
         "delaydensity DelayDensity setDelayDensity none, pattern Pattern setPattern none,"
         "attack Attack setAttack none, spread Spread setSpread initTrue, pitch Pitch setPitch none,"
         "lofi Lofi setLofi none, mix Mix setMix initTrue, tapTime TapTime - -,"
         "noteDivision NoteDivision setDelayTime -"},
        {"ACD_MultiplyDelay",
         "delayleft DelayLeft setDelayTimeLeft initTrue, delayright DelayRight setDelayTimeRight initTrue,"
         "pana PanA setPanA initTrue, panb PanB setPanB initTrue, feedback Feedback setFeedback initTrue,"
         "modtype ModType setModType none, depth Depth setDepth initTrue, rate Rate setRate initTrue,"
         "mix Mix setMix initTrue, hold Hold setHold none, multiply Multiply setMultiply none,"
         "stereomode StereoMode setStereoMode none, quality Quality setQuality none, tapTime TapTime - -,"
         "noteDivisionLeft NoteDivisionLeft setDelayTimeLeft false,"
         "noteDivisionRight NoteDivisionRight setDelayTimeRight false"},
        {"ACD_MultiplyDelayMono",
         "delay Delay setDelayTime initTrue, feedback Feedback setFeedback initTrue,"
         "modtype ModType setModType none, depth Depth setDepth initTrue, rate Rate setRate initTrue,"
         "mix Mix setMix initTrue, hold Hold setHold none, multiply Multiply setMultiply none,"
         "quality Quality setQuality none, tapTime TapTime - -, noteDivision NoteDivision setDelayTime false"},
        {"ACD_Polyhedron",
         "blend Blend setBlend initTrue, voice1 Voice1 setVoice1 none, voice2 Voice2 setVoice2 none,"
         "delayleft DelayLeft setDelayTimeLeft initTrue, delayright DelayRight setDelayTimeRight initTrue,"
         "feedback Feedback setFeedback initTrue, attack Attack setAttack none,"
         "crystallize Crystallize setCrystallize none, stereo Stereo setStereo initTrue,"
         "lofi LoFi setLoFi none, tapTime TapTime - -,"
         "noteDivisionLeft NoteDivisionLeft setDelayTimeLeft false,"
         "noteDivisionRight NoteDivisionRight setDelayTimeRight false"},
        {"ACD_StepFilterDelay",
         "delaytimeleft DelayTimeLeft setDelayTimeLeft initTrue, delaytimeright DelayTimeRight setDelayTimeRight initTrue,"
         "feedback Feedback setFeedback none, mix Mix setMix none, filtertype FilterType setFilterType none,"
         "depth Depth setDepth none, stepsmoothness StepSmoothness setStepSmoothness none,"
         "numsteps NumSteps setNumSteps none, stereo Stereo setStereo none, resonance Resonance setResonance none,"
         "pattern Pattern setPattern none, tapTime TapTime - -,"
         "noteDivisionLeft NoteDivisionLeft setDelayTimeLeft false, noteDivisionRight NoteDivisionRight setDelayTimeRight false"},
        {"ACD_Ravell",
         "time Time setDelayTime initTrue, numlayers NumLayers setNumLayers initTrue, numloops NumLoops setNumLoops none,"
         "mix Mix setMix initTrue, speedmode SpeedMode setSpeedMode none, stereowidth StereoWidth setStereoWidth initTrue,"
         "pitchshift PitchShift setPitchShift none, reverse Reverse setReverse none, freeze Freeze setFreeze none,"
         "overdub Overdub setOverdub none, undooverdub UndoOverdub setUndoOverdub none, tapTime TapTime - -,"
         "noteDivision NoteDivision setDelayTime false"},
        {"ACD_MemoryMan",
         "blend Blend setBlend initTrue, level Level setLevel initTrue, feedback Feedback setFeedback initTrue,"
         "chrvib ChrVib setChrVib initTrue, depth Depth setDepth initTrue, delay Delay setDelayTime initTrue,"
         "noiselvl NoiseLvl setNoiseLvl initTrue, tapTime TapTime - -, noteDivision NoteDivision setDelayTime false"},
        {"ACD_HaloDelay ACD_HaloDelayStereo",
         "time Time setDelayTime initTrue, feedback Feedback setFeedback initTrue, depth Depth setDepth initTrue,"
         "rate Rate setRate initTrue, tone Tone setTone initTrue, highpass Highpass setHighpass initTrue,"
         "saturation Saturation setSaturation initTrue, mix Mix setMix initTrue, mode Mode setMode none,"
         "tapTime TapTime - -, noteDivision NoteDivision setDelayTime false"},
        {"ACD_HoldDelay",
         "time Time setDelayTime initTrue, feedback Feedback setFeedback initTrue, mix Mix setMix initTrue,"
         "hold Hold setHold none, glide Glide setGlide none, quality Quality setQuality none, tapTime TapTime - -,"
         "noteDivision NoteDivision setDelayTime false"},
        // The rack delays: the switches and the stereo mode take the value alone.
        {"ACD_RackDelay",
         "time Time setDelayTime initTrue, timescale TimeScale setTimeScale initTrue,"
         "feedback Feedback setFeedback initTrue, modtype ModType setModType none, depth Depth setDepth initTrue,"
         "rate Rate setRate initTrue, mix Mix setMix initTrue, hold Hold setHold none,"
         "multiply Multiply setMultiply none, diffusion Diffusion setDiffusion initTrue, fbinv FBInv setFBInv none,"
         "dlyinv DlyInv setDlyInv none, hicut HiCut setHiCut none, tapTime TapTime - -,"
         "noteDivision NoteDivision setDelayTime false"},
        {"ACD_RackDelayStereo",
         "delayleft DelayLeft setDelayTimeLeft initTrue, delayright DelayRight setDelayTimeRight initTrue,"
         "timescale TimeScale setTimeScale initTrue, feedback Feedback setFeedback initTrue,"
         "modtype ModType setModType none, depth Depth setDepth initTrue, rate Rate setRate initTrue,"
         "mix Mix setMix initTrue, hold Hold setHold none, multiply Multiply setMultiply none,"
         "diffusion Diffusion setDiffusion initTrue, fbinv FBInv setFBInv none, dlyinv DlyInv setDlyInv none,"
         "hicut HiCut setHiCut none, stereomode StereoMode setStereoMode none, tapTime TapTime - -,"
         "noteDivisionLeft NoteDivisionLeft setDelayTimeLeft false,"
         "noteDivisionRight NoteDivisionRight setDelayTimeRight false"},
        // The pitch shifters: the pitch, the mix and the delay take the flag, the tone, the
        // feedback, the steps, the key and the scale the value alone.
        {"ACD_ChromaticPitchShifter",
         "pitch Pitch setPitch initTrue, hightrim HighTrim setHighTrim none, wetdry WetDry setWetDry initTrue,"
         "delay Delay setSyncTime initTrue, feedback Feedback setFeedback none, tapTime TapTime - -,"
         "noteDivision NoteDivision setSyncTime false"},
        {"ACD_DiatonicPitchShifter",
         "diatonicpitchinterval DiatonicPitchInterval setDiatonicPitchInterval none,"
         "hightrim HighTrim setHighTrim none, wetdry WetDry setWetDry initTrue, key Key setKey none,"
         "scale Scale setScale none, delay Delay setSyncTime initTrue, feedback Feedback setFeedback none,"
         "tapTime TapTime - -, noteDivision NoteDivision setSyncTime false"},
        // The granular arpeggiator: the layers, divider, mix and spread take the flag; the glitch
        // weight takes the value alone, as its setter does (see GranularArp.h).
        {"ACD_GranularArp",
         "time Time setSyncTime initTrue, numlayers NumLayers setNumLayers initTrue,"
         "division Division setDivision initTrue, steps Steps setSteps none, mix Mix setMix initTrue,"
         "arpscale ArpScale setArpScale none, arpdirection ArpDirection setArpDirection none,"
         "arprange ArpRange setArpRange none, stereowidth StereoWidth setStereoWidth initTrue,"
         "pitchshift PitchShift setPitchShift none, speed Speed setSpeed none,"
         "speedrandomization SpeedRandomization setSpeedRandomization none, reverse Reverse setReverse none,"
         "arm Arm setArm none, tapTime TapTime - -, noteDivision NoteDivision setSyncTime false"},
        // The filtered, ping-pong, reverse and tape BoilerPlate delays: the filter's frequency and resonance,
        // the ping-pong's feedback cutoff and stereo depth and the reverse's chase take the value alone, as
        // their algorithms' setters do.
        {"ACD_BoilerPlateDelayFilter ACD_BoilerPlateStereoFilter",
         "level Level setLevel initTrue, time Time setDelayTime initTrue, feedback Feedback setFeedback initTrue,"
         "frequency Frequency setFrequency none, resonance Resonance setResonance none, tapTime TapTime - -,"
         "noteDivision NoteDivision setDelayTime false"},
        {"ACD_BoilerPlatePingPong",
         "dlytime DlyTime setDelayTime initTrue, wetlvl WetLvl setWetLvl initTrue,"
         "feedback Feedback setFeedback initTrue, fdbkfc FdbkFc setFdbkFc none,"
         "stereodepth StereoDepth setStereoDepth none, tapTime TapTime - -,"
         "noteDivision NoteDivision setDelayTime false"},
        {"ACD_BoilerPlateReverse",
         "level Level setLevel initTrue, time Time setDelayTime initTrue, feedback Feedback setFeedback initTrue,"
         "attenuate Attenuate setAttenuate initTrue, chase Chase setChase none, tapTime TapTime - -,"
         "noteDivision NoteDivision setDelayTime false"},
        {"ACD_BoilerPlateTapeLite",
         "wetlvl WetLvl setWetLvl initTrue, dlytime DlyTime setDelayTime initTrue,"
         "feedback Feedback setFeedback initTrue, stereospread StereoSpread setStereoSpread initTrue,"
         "wowlevel WowLevel setWowLevel initTrue, tapTime TapTime - -,"
         "noteDivision NoteDivision setDelayTime false"},
        // The freezes and the feedback generator: the positions, modes, pitch and type take the value alone;
        // the deep freeze's attack, decay and glide too, as its algorithm's setters do.
        {"ACD_Freeze",
         "freeze Freeze setFreeze none, dry Dry setDry initTrue, wet Wet setWet initTrue"},
        {"ACD_DeepFreeze",
         "freeze Freeze setFreeze none, dry Dry setDry initTrue, wet Wet setWet initTrue,"
         "attacktime AttackTime setAttackTime none, decaytime DecayTime setDecayTime none,"
         "glisstime GlissTime setGlissTime none, freezemode FreezeMode setFreezeMode none,"
         "freezepitch FreezePitch setFreezePitch none"},
        {"ACD_Freqout",
         "feedbacktype FeedbackType setFeedbackType none, onset Onset setOnset initTrue,"
         "level Level setLevel initTrue"},
        // The bucket-brigade choruses (the CE3's stereo mode is written straight into its algorithm, no setter).
        {"ACD_ChorusCE2",
         "ratehz RateHz setRate initTrue, depth Depth setDepth initTrue, tapTime TapTime - -,"
         "noteDivision NoteDivision setRate initTrue"},
        {"ACD_ChorusCE2B",
         "ratehz RateHz setRate initTrue, depth Depth setDepth initTrue,"
         "effectlevel EffectLevel setEffectLevel initTrue, tapTime TapTime - -,"
         "noteDivision NoteDivision setRate initTrue"},
        {"ACD_ChorusCE3",
         "ratehz RateHz setRate initTrue, depth Depth setDepth initTrue, stereomode StereoMode - -,"
         "tapTime TapTime - -, noteDivision NoteDivision setRate initTrue"},
        // The compact choruses.
        {"ACD_Chorus_CE5Mono",
         "mix Mix setMix initTrue, rate Rate setRate initTrue, depth Depth setDepth initTrue,"
         "highpassfilter HighpassFilter setHighpassFilter initTrue,"
         "lowpassfilter LowpassFilter setLowpassFilter initTrue, tapTime TapTime - -,"
         "noteDivision NoteDivision setRate initTrue"},
        {"ACD_Chorus_CE5Stereo",
         "mix Mix setMix initTrue, rate Rate setRate initTrue, depth Depth setDepth initTrue,"
         "highpassfilter HighpassFilter setHighpassFilter initTrue,"
         "lowpassfilter LowpassFilter setLowpassFilter initTrue, width Width setWidth initTrue,"
         "tapTime TapTime - -, noteDivision NoteDivision setRate initTrue"},
        // The coloured-box distortions (the Greenbox10's bass mode takes the value alone).
        {"ACD_Blackbox ACD_Orangebox",
         "outputlevel OutputLevel setOutputLevel initTrue, gain Gain setGain initTrue, tone Tone setTone initTrue"},
        {"ACD_Yellowbox",
         "outputlevel OutputLevel setOutputLevel initTrue, gain Gain setGain initTrue"},
        {"ACD_Greenbox",
         "outputlevel OutputLevel setOutputLevel initTrue, gain Gain setGain initTrue,"
         "tone Tone setTone initTrue, mix Mix setMix initTrue"},
        {"ACD_Greenbox10",
         "drive Drive setDrive initTrue, tone Tone setTone initTrue, level Level setLevel initTrue,"
         "blend Blend setBlend initTrue, bassmode BassMode setBassMode none"},
        // The compressors and the sustainer (the meters have no setter).
        {"ACD_CS3",
         "level Level setLevel initTrue, tone Tone setTone none, attack Attack setAttack none,"
         "sustain Sustain setSustain none"},
        {"ACD_CompressorSimple",
         "comppreset CompPreset setCompPreset none"},
        {"ACD_CompressorSimpleSoftKnee",
         "attacktime AttackTime setAttackTime none, releasetime ReleaseTime setReleaseTime none,"
         "thresholddb ThresholdDB setThresholdDB none, kneewidthdb KneeWidthDB setKneeWidthDB none,"
         "ratiodb RatioDB setRatioDB none, makeupgaindb MakeupGainDB setMakeupGainDB initTrue,"
         "drywet DryWet setDryWet initTrue, displaygainreductiondb DisplayGainReductionDB - -"},
        {"ACD_DynaComp",
         "sensitivity Sensitivity setSensitivity initTrue, output Output setOutput initTrue"},
        {"ACD_Sustain",
         "output Output setOutput initTrue, sensitivity Sensitivity setSensitivity initTrue"},
        {"ACD_UA1176",
         "input Input setInput none, output Output setOutput none, blend Blend setBlend none,"
         "ratio Ratio setRatio none, attack Attack setAttack none, release Release setRelease none,"
         "metermode MeterMode setMeterMode none,"
         "gainreductionactive GainReductionActive setGainReductionActive none,"
         "displaymetervalue DisplayMeterValue - -"},
        // The dimension chorus: its mode takes the value alone.
        {"ACD_DimensionChorus",
         "mix Mix setMix initTrue, mode Mode setMode none"},
        // The distortions.
        {"ACD_DS1",
         "level Level setLevel initTrue, distortion Distortion setDistortion initTrue, tone Tone setTone initTrue"},
        {"ACD_DistortionPlus",
         "outputlevel OutputLevel setOutputLevel initTrue, distortion Distortion setDistortion initTrue"},
        {"ACD_Rat",
         "distortion Distortion setDistortion initTrue, filter Filter setFilter initTrue,"
         "volume Volume setVolume initTrue"},
        {"ACD_BluesBreaker",
         "gain Gain setGain initTrue, tone Tone setTone initTrue, volume Volume setVolume initTrue,"
         "rev Rev setRev none"},
        {"ACD_Lightspeed",
         "loudness Loudness setLoudness initTrue, drive Drive setDrive initTrue, freq Freq setFreq initTrue"},
        {"ACD_FablorDrive",
         "gain Gain setGain initTrue, output Output setOutput initTrue, treble Treble setTreble initTrue"},
        // The envelope filters.
        {"ACD_EcFilter",
         "level Level setLevel initTrue, mode Mode setMode none, type Type setType none,"
         "dampingcoef DampingCoef setDampingCoef initTrue, threshold Threshold setThreshold initTrue"},
        {"ACD_KorgA2AutoWah",
         "sensitivity Sensitivity setSensitivity none, fc Fc setFc none, resonance Resonance setResonance none,"
         "attack Attack setAttack none, release Release setRelease none"},
        {"ACD_MicroTronIV",
         "peak Peak setPeak none, gain Gain setGain initTrue, level Level setLevel initTrue,"
         "lphpbp LpHpBp setLpHpBp none, lohi LoHi setLoHi none, updown UpDown setUpDown none"},
        // The external cabinet.
        {"ACD_ExternalCab",
         "sicid SICID setSICID none, hpf HPF setHPF initTrue, lowfreq LowFreq setLowFreq initTrue,"
         "lowfreqresonance LowFreqResonance setLowFreqResonance initTrue, lowfreqq LowFreqQ setLowFreqQ initTrue,"
         "cabinetresonance CabinetResonance setCabinetResonance initTrue, highfreq HighFreq setHighFreq initTrue,"
         "highfreqresonance HighFreqResonance setHighFreqResonance initTrue,"
         "highfreqq HighFreqQ setHighFreqQ initTrue, lpf LPF setLPF initTrue,"
         "outputlevel OutputLevel setOutputLevel initTrue"},
        // The five-band parametric equaliser: the types and orders take the value alone.
        {"ACD_FiveBandParamEQ",
         "filter1type Filter1Type setFilter1Type none,"
         "filter1frequency Filter1Frequency setFilter1Frequency initTrue, filter1q Filter1Q setFilter1Q initTrue,"
         "filter1gaindb Filter1GainDB setFilter1GainDB initTrue, filter1order Filter1Order setFilter1Order none,"
         "filter1bypass Filter1Bypass setFilter1Bypass initTrue, filter2type Filter2Type setFilter2Type none,"
         "filter2frequency Filter2Frequency setFilter2Frequency initTrue, filter2q Filter2Q setFilter2Q initTrue,"
         "filter2gaindb Filter2GainDB setFilter2GainDB initTrue, filter2order Filter2Order setFilter2Order none,"
         "filter2bypass Filter2Bypass setFilter2Bypass initTrue, filter3type Filter3Type setFilter3Type none,"
         "filter3frequency Filter3Frequency setFilter3Frequency initTrue, filter3q Filter3Q setFilter3Q initTrue,"
         "filter3gaindb Filter3GainDB setFilter3GainDB initTrue, filter3order Filter3Order setFilter3Order none,"
         "filter3bypass Filter3Bypass setFilter3Bypass initTrue, filter4type Filter4Type setFilter4Type none,"
         "filter4frequency Filter4Frequency setFilter4Frequency initTrue, filter4q Filter4Q setFilter4Q initTrue,"
         "filter4gaindb Filter4GainDB setFilter4GainDB initTrue, filter4order Filter4Order setFilter4Order none,"
         "filter4bypass Filter4Bypass setFilter4Bypass initTrue, filter5type Filter5Type setFilter5Type none,"
         "filter5frequency Filter5Frequency setFilter5Frequency initTrue, filter5q Filter5Q setFilter5Q initTrue,"
         "filter5gaindb Filter5GainDB setFilter5GainDB initTrue, filter5order Filter5Order setFilter5Order none,"
         "filter5bypass Filter5Bypass setFilter5Bypass initTrue, leveldb LevelDB setLevelDB initTrue"},
        // The gates, the volume pedal and swell, and the slow attack.
        {"ACD_ChromeGate",
         "threshold Threshold setThreshold none, floor Floor setFloor none"},
        {"ACD_NoiseGate",
         "thresholddb ThresholdDB setThresholdDB none, depthknob DepthKnob setDepth none"},
        {"ACD_NoiseGatePalomar",
         "ngtype NGType setPreset none, thresholddb ThresholdDB setThresholdDB none,"
         "depthknob DepthKnob setDepthKnob none"},
        {"ACD_VolumePedal",
         "pedal Pedal setPedal initTrue, tapertype TaperType setTaperType none"},
        {"ACD_VolumeSwell",
         "swelltime SwellTime setSwellTime none, sensitivity Sensitivity setSensitivity none,"
         "swelltaper SwellTaper setSwellTaper none"},
        {"ACD_SlowAttack",
         "attack Attack setAttack none"},
        // The graphic equalisers.
        {"ACD_BVBassGraphicEQ7 ACD_BVGraphicEQ7Wide",
         "band1 Band1 setBand1 initTrue, band2 Band2 setBand2 initTrue, band3 Band3 setBand3 initTrue,"
         "band4 Band4 setBand4 initTrue, band5 Band5 setBand5 initTrue, band6 Band6 setBand6 initTrue,"
         "band7 Band7 setBand7 initTrue, gain Gain setGain initTrue"},
        {"ACD_TenBandEQMono ACD_TenBandEQStereo",
         "gain31hz Gain31Hz setGain31Hz initTrue, gain62hz Gain62Hz setGain62Hz initTrue,"
         "gain125hz Gain125Hz setGain125Hz initTrue, gain250hz Gain250Hz setGain250Hz initTrue,"
         "gain500hz Gain500Hz setGain500Hz initTrue, gain1khz Gain1kHz setGain1kHz initTrue,"
         "gain2khz Gain2kHz setGain2kHz initTrue, gain4khz Gain4kHz setGain4kHz initTrue,"
         "gain8khz Gain8kHz setGain8kHz initTrue, gain16khz Gain16kHz setGain16kHz initTrue,"
         "overallgain OverallGain setOverallGain initTrue"},
        // The hall and room reverbs: only the level takes the flag.
        {"ACD_Ambient",
         "level Level setLevel initTrue, decay Decay setDecay none, dwell Dwell setDwell none,"
         "diffuse Diffuse setDiffuse none, tone Tone setTone none"},
        {"ACD_Arena ACD_VelmarLargeHall ACD_VelmarSmallRoom",
         "wetlvl WetLvl setWetLvl initTrue, decay Decay setDecay none, dwell Dwell setDwell none,"
         "diffuse Diffuse setDiffuse none, tone Tone setTone none"},
        {"ACD_VelmarLargeModulatedHall ACD_VelmarSmallModulatedHall",
         "wetlvl WetLvl setWetLevelDb initTrue, decay Decay setDecay none, dwell Dwell setDwell none,"
         "diffuse Diffuse setDiffuse none, tone Tone setTone none, depth Depth setDepth none,"
         "ratehz RateHz setRateHz none, lowcut LowCut setLowCut none"},
        // The stereo hold delay.
        {"ACD_HoldDelayStereo",
         "delayleft DelayLeft setDelayTimeLeft initTrue, delayright DelayRight setDelayTimeRight initTrue,"
         "feedback Feedback setFeedback initTrue, mix Mix setMix initTrue, hold Hold setHold none,"
         "glide Glide setGlide none, quality Quality setQuality none, tapTime TapTime - -,"
         "noteDivisionLeft NoteDivisionLeft setDelayTimeLeft false,"
         "noteDivisionRight NoteDivisionRight setDelayTimeRight false"},
        // The LFO choruses and flangers.
        {"ACD_ChorusSine ACD_ChorusTriangle",
         "ratehz RateHz setRate initTrue, depth Depth setDepth initTrue, lrphase LRPhase setLRPhase initTrue,"
         "avgdelay AvgDelay setDelay initTrue, wetlvl WetLvl setWetLvl initTrue, tapTime TapTime - -,"
         "noteDivision NoteDivision setRate initTrue"},
        {"ACD_FlangerSine ACD_FlangerTriangle",
         "ratehz RateHz setRate initTrue, depth Depth setDepth initTrue, lrphase LRPhase setLRPhase initTrue,"
         "fdbklvl FdbkLvl setFdbkLvl initTrue, wetlvl WetLvl setWetLvl initTrue, tapTime TapTime - -,"
         "noteDivision NoteDivision setRate initTrue"},
        // The lo-fi filter: the wobble and dropout rates and the drive type take the value alone.
        {"ACD_LoFi",
         "mix Mix setMix initTrue, wobbledepth WobbleDepth setWobbleDepth initTrue,"
         "wobblerate WobbleRate setWobbleRate none, dropoutdepth DropoutDepth setDropoutDepth initTrue,"
         "dropoutrate DropoutRate setDropoutRate none, profile Profile setProfile initTrue,"
         "noiselevel NoiseLevel setNoiseLevel initTrue, drive Drive setDrive initTrue,"
         "drivetype DriveType setDriveType none"},
        // The stereo analogue delay.
        {"ACD_MemoryManStereo",
         "blend Blend setBlend initTrue, level Level setLevel initTrue, feedback Feedback setFeedback initTrue,"
         "chrvib ChrVib setChrVib initTrue, depth Depth setDepth initTrue,"
         "delayleft DelayLeft setDelayTimeLeft initTrue, delayright DelayRight setDelayTimeRight initTrue,"
         "noiselvl NoiseLvl setNoiseLvl initTrue, tapTime TapTime - -,"
         "noteDivisionLeft NoteDivisionLeft setDelayTimeLeft false,"
         "noteDivisionRight NoteDivisionRight setDelayTimeRight false"},
        // The multi-stage overdrives.
        {"ACD_ObsessiveDrive",
         "drive Drive setDrive initTrue, tone Tone setTone initTrue, volume Volume setVolume initTrue,"
         "filter Filter setFilter none, blend Blend setBlend initTrue"},
        {"ACD_LargeOverdrive",
         "level Level setLevel initTrue, gain Gain setGain initTrue, lowtone LowTone setLowTone initTrue,"
         "midtone MidTone setMidTone initTrue, hightone HighTone setHighTone initTrue"},
        {"ACD_TubeDriver",
         "outlevel OutLevel setOutLevel initTrue, hilevel HiLevel setHiLevel initTrue,"
         "lolevel LoLevel setLoLevel initTrue, tubedrive TubeDrive setTubeDrive initTrue,"
         "bias Bias setBias initTrue, tubetype TubeType setTubeType none"},
        // The Palomar equalisers.
        {"ACD_PalomarFiveBandEq1",
         "low Low setLow none, lowmid LowMid setLowMid none, mid Mid setMid none,"
         "highmid HighMid setHighMid none, high High setHigh none, gain Gain setGain none"},
        {"ACD_PalomarSevenBandEq",
         "band1 Band1 setBand1 initTrue, band2 Band2 setBand2 initTrue, band3 Band3 setBand3 initTrue,"
         "band4 Band4 setBand4 initTrue, band5 Band5 setBand5 initTrue, band6 Band6 setBand6 initTrue,"
         "band7 Band7 setBand7 initTrue, gain Gain setGain none"},
        {"ACD_PalomarPEQ",
         "bass Bass setBass none, mid Mid setMid none, midfreq MidFreq setMidFreq none, midq MidQ setMidQ none,"
         "treb Treb setTreb none, gain Gain setGain none"},
        // The pass and notch filters.
        {"ACD_LowPass ACD_HighPass",
         "fc Fc setCutoff initTrue, q Q setQ initTrue, order Order setOrder initTrue"},
        {"ACD_HighLowPass",
         "hpffc HpfFc setHpfFc initTrue, hpforder HpfOrder setHpfOrder none,"
         "hpfbypass HpfBypass setHpfBypass none, lpffc LpfFc setLpfFc initTrue,"
         "lpforder LpfOrder setLpfOrder none, lpfbypass LpfBypass setLpfBypass none"},
        {"ACD_NotchFilter",
         "cutdb CutDB setCutDB initTrue, fc Fc setFc initTrue, q Q setQ initTrue"},
        // The pitch sequencer.
        {"ACD_PitchSequencer",
         "delaytime DelayTime setSyncTime initTrue, glide Glide setGlide none,"
         "numsteps NumSteps setNumSteps none, speedglitch SpeedGlitch setSpeedGlitch none,"
         "pitchglitch PitchGlitch setPitchGlitch none, stereo Stereo setStereo none,"
         "randomizeorder RandomizeOrder setRandomizeOrder none,"
         "restartsequence RestartSequence setRestartSequence none, mix Mix setMix initTrue,"
         "freeze Freeze setFreeze none, freezemode FreezeMode setFreezeMode none,"
         "step1pitch Step1Pitch setStep1Pitch none, step2pitch Step2Pitch setStep2Pitch none,"
         "step3pitch Step3Pitch setStep3Pitch none, step4pitch Step4Pitch setStep4Pitch none,"
         "step5pitch Step5Pitch setStep5Pitch none, step6pitch Step6Pitch setStep6Pitch none,"
         "step7pitch Step7Pitch setStep7Pitch none, step8pitch Step8Pitch setStep8Pitch none,"
         "tapTime TapTime - -, noteDivision NoteDivision setSyncTime false"},
        // The polyphonic shifter and the chord unit.
        {"ACD_PolyPitchShifter",
         "pitchshiftcoarse PitchShiftCoarse setPitchShiftCoarse none, resolution Resolution setResolution none,"
         "tracking Tracking setTracking none, mix Mix setMix initTrue"},
        {"ACD_PolyChord",
         "blend Blend setBlend initTrue, voice1 Voice1 setVoice1 none, voice2 Voice2 setVoice2 none,"
         "voice3 Voice3 setVoice3 none, attack Attack setAttack none, lofi LoFi setLoFi none"},
        // The preamp drives.
        {"ACD_Marrek",
         "tonea ToneA setToneA initTrue, gaina GainA setGainA initTrue,"
         "blendamount BlendAmount setBlendAmount initTrue, toneb ToneB setToneB initTrue,"
         "gainb GainB setGainB initTrue, level Level setLevel initTrue, blendmode BlendMode setBlendMode none,"
         "bassboostmode BassBoostMode setBassBoostMode none"},
        {"ACD_Palladium",
         "midfreq MidFreq setMidFreq initTrue, midgain MidGain setMidGain initTrue,"
         "bassgain BassGain setBassGain initTrue, trebgain TrebGain setTrebGain initTrue,"
         "presence Presence setPresence initTrue, level Level setLevel initTrue, gain Gain setGain initTrue,"
         "resonance Resonance setResonance initTrue, boost Boost setBoost initTrue,"
         "boostenable BoostEnable setBoostEnable none"},
        {"ACD_RackPreamp",
         "pre Pre setPre initTrue, level Level setLevel initTrue, post Post setPost initTrue"},
        {"ACD_Rockman",
         "mode Mode setMode initTrue, volume Volume setVolume initTrue,"
         "inputgain InputGain setInputGain initTrue, effects Effects setEffects none"},
        {"ACD_ModernBassOverdrive",
         "level Level setLevel initTrue, drive Drive setDrive initTrue, blend Blend setBlend initTrue,"
         "bass Bass setBass initTrue, treb Treb setTreb initTrue, pres Pres setPres initTrue"},
        // The tape echoes with three heads.
        {"ACD_SpaceEcho",
         "delaytime DelayTime setDelayTime initTrue, sustain Sustain setSustain initTrue,"
         "recordlevel RecordLevel setRecordLevel initTrue, mix Mix setMix initTrue, bass Bass setBass initTrue,"
         "treble Treble setTreble initTrue, mode Mode setMode none, noiselevel NoiseLevel setNoiseLevel initTrue,"
         "wowflutter WowFlutter setWowFlutter initTrue, bypassed Bypassed setBypassed none, tapTime TapTime - -,"
         "noteDivision NoteDivision setDelayTime false"},
        {"ACD_SpaceEchoStereo",
         "delaytime DelayTime setDelayTime initTrue, sustain Sustain setSustain initTrue,"
         "recordlevel RecordLevel setRecordLevel initTrue, mix Mix setMix initTrue, bass Bass setBass initTrue,"
         "treble Treble setTreble initTrue, mode Mode setMode none, noiselevel NoiseLevel setNoiseLevel initTrue,"
         "wowflutter WowFlutter setWowFlutter initTrue, bypassed Bypassed setBypassed none,"
         "panhead1 PanHead1 setPanHead1 initTrue, panhead2 PanHead2 setPanHead2 initTrue,"
         "panhead3 PanHead3 setPanHead3 initTrue, tapTime TapTime - -,"
         "noteDivision NoteDivision setDelayTime false"},
        // The step filter: only its step time takes the flag.
        {"ACD_StepFilter",
         "delaytime DelayTime setStepTime initTrue, filtertype FilterType setFilterType none,"
         "depth Depth setDepth none, stepsmoothness StepSmoothness setStepSmoothness none,"
         "numsteps NumSteps setNumSteps none, stereo Stereo setStereo none,"
         "randomizeorder RandomizeOrder setRandomizeOrder none,"
         "restartsequence RestartSequence setRestartSequence none, mix Mix setMix none,"
         "speedglitch SpeedGlitch setSpeedGlitch none, resonance Resonance setResonance none,"
         "step1fc Step1Fc setStep1Fc none, step2fc Step2Fc setStep2Fc none, step3fc Step3Fc setStep3Fc none,"
         "step4fc Step4Fc setStep4Fc none, step5fc Step5Fc setStep5Fc none, step6fc Step6Fc setStep6Fc none,"
         "step7fc Step7Fc setStep7Fc none, step8fc Step8Fc setStep8Fc none, tapTime TapTime - -,"
         "noteDivision NoteDivision setStepTime false"},
        // The Echoplex echoes.
        {"ACD_EchoplexEP3",
         "delaytime DelayTime setDelayTime initTrue, sustain Sustain setSustain initTrue,"
         "recordlevel RecordLevel setRecordLevel initTrue, mix Mix setMix initTrue, bias Bias setBias initTrue,"
         "noiselevel NoiseLevel setNoiseLevel initTrue, wowflutter WowFlutter setWowFlutter initTrue,"
         "bypassed Bypassed setBypassed none, tapTime TapTime - -, noteDivision NoteDivision setDelayTime false"},
        {"ACD_EchoplexEP3Stereo",
         "delaytimeleft DelayTimeLeft setDelayTimeLeft initTrue,"
         "delaytimeright DelayTimeRight setDelayTimeRight initTrue, sustain Sustain setSustain initTrue,"
         "recordlevel RecordLevel setRecordLevel initTrue, mix Mix setMix initTrue, bias Bias setBias initTrue,"
         "noiselevel NoiseLevel setNoiseLevel initTrue, wowflutter WowFlutter setWowFlutter initTrue,"
         "bypassed Bypassed setBypassed none, tapTime TapTime - -,"
         "noteDivisionLeft NoteDivisionLeft setDelayTimeLeft false,"
         "noteDivisionRight NoteDivisionRight setDelayTimeRight false"},
        // The wahs: the Q535's range, inductor and Q take the value alone.
        {"ACD_CryBabyGCB95 ACD_CryBabyV847",
         "position Position setPosition initTrue"},
        {"ACD_CryBabyQ535",
         "position Position setPosition initTrue, freqrange FreqRange setFreqRange none,"
         "inductor Inductor setInductor none, q Q setQ none"},
        // The wave-morph synth.
        {"ACD_WaveMorphSynth",
         "wavemorph WaveMorph setWaveMorph initTrue, spread Spread setSpread initTrue,"
         "attack Attack setAttack none, lpffc LpfFc setLpfFc none, lpfq LpfQ setLpfQ none,"
         "envamount EnvAmount setEnvAmount none, envsensitivity EnvSensitivity setEnvSensitivity none,"
         "envdestination EnvDestination setEnvDestination none, osc1waveform Osc1Waveform setOsc1Waveform none,"
         "osc1pitch Osc1Pitch setOsc1Pitch none, pitchwheel PitchWheel setPitchWheel initTrue,"
         "lfoshape LfoShape setLfoShape none, lfodepth LfoDepth setLfoDepth none,"
         "ratehz RateHz setRateHz initTrue, lfodestination LfoDestination setLfoDestination none,"
         "synthfreeze SynthFreeze setSynthFreeze none,"
         "synthfreezeglissando SynthFreezeGlissando setSynthFreezeGlissando none,"
         "synthfreezemode SynthFreezeMode setSynthFreezeMode none,"
         "mastervolume MasterVolume setMasterVolume initTrue, mix Mix setMix initTrue,"
         "preset Preset setPreset none, tapTime TapTime - -, noteDivision NoteDivision setRateHz initTrue"},
        // The whammies.
        {"ACD_WhammyV5Classic",
         "pitch Pitch setPitch none, pedal Pedal setPedal none"},
        {"ACD_WhammyV5Detune",
         "pitch Pitch setPitch none, pedal Pedal setPedal initTrue"},
        {"ACD_WhammyV5Harmony",
         "mix Mix setMix initTrue, pitch Pitch setPitch initTrue, pedal Pedal setPedal initTrue"},
    };
    for (const auto& [ids, rows] : models) {
        std::istringstream idWords(ids);
        for (std::string modelId; idWords >> modelId;) {
            SCOPED_TRACE(modelId);
            const acd::ModelDefinition* model = acd::findModelDefinition(modelId);
            ASSERT_NE(model, nullptr);
            std::vector<std::string> named;
            for (const acd::ControlDefinition& control : model->controls) {
                if (!control.ownedByBase) {
                    named.push_back(control.controlId + " " + control.name);
                }
            }
            std::vector<std::string> listed;
            std::istringstream entries(rows);
            for (std::string entry; std::getline(entries, entry, ',');) {
                std::istringstream fields(entry);
                std::string id, name, setter, flag;
                fields >> id >> name >> setter >> flag;
                listed.push_back(id + " " + name);
                if (setter != "-") {
                    SCOPED_TRACE(id);
                    EXPECT_EQ(catalogueControls().at(modelId).at(id).at("setter"), setter);
                    if (flag != "-") {
                        EXPECT_EQ(catalogueFlag(modelId, id), flag);
                    }
                }
            }
            EXPECT_EQ(named, listed);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The AC30 channels.

namespace {

// What each unit builds its algorithm with after the block size and the sample rate, as one text.
std::map<std::string, std::string> algorithmArgumentsOfUnits() {
    std::map<std::string, std::string> given;
    for (const json& family : catalogueFamilies()) {
        for (const json& unit : family.at("units")) {
            std::string& text = given[unit.at("id").get<std::string>()];
            for (const json& argument : unit.at("algorithm").at("args")) {
                text += (text.empty() ? "" : " ") + argument.get<std::string>();
            }
        }
    }
    return given;
}

} // namespace

std::vector<std::string> idsOf(const std::vector<UiElement>& ui) {
    std::vector<std::string> ids;
    for (const UiElement& element : ui) {
        ids.push_back(element.controlId);
    }
    return ids;
}

TEST(Ac30Units, ModelsControlsAndSetters) {
    struct Model {
        const char* id;
        const char* displayName; // null: no control description
        const char* acdCategory;
        const char* algoName;
        std::vector<std::pair<std::string, std::string>> controls; // id, setter
    };
    const std::vector<std::pair<std::string, std::string>> brilliant{
        {"volume", "setVolume"}, {"treble", "setTreble"}, {"bass", "setBass"}, {"cut", "setCut"}};
    const std::vector<std::pair<std::string, std::string>> normal{{"volume", "setVolume"}, {"cut", "setCut"}};
    const Model models[] = {
        {"ACD_AC30Brilliant", "UK30 Brilliant", "DspUnitACDAmp", "AC30Brilliant", brilliant},
        {"ACD_AC30BrilliantCabIR", "UK30 Brilliant", "DspUnitACDAmpCabsim", "AC30Brilliant", brilliant},
        {"ACD_AC30BrilliantKV", nullptr, "DspUnitACDAmpKV", "AC30Brilliant", brilliant},
        {"ACD_AC30Normal", "UK30 Normal", "DspUnitACDAmp", "AC30Normal", normal},
        {"ACD_AC30NormalCabIR", "UK30 Normal", "DspUnitACDAmpCabsim", "AC30Normal", normal},
        {"ACD_AC30NormalKV", nullptr, "DspUnitACDAmpKV", "AC30Normal", normal},
    };
    for (const Model& model : models) {
        SCOPED_TRACE(model.id);
        const auto found = documents().find(model.id);
        ASSERT_NE(found, documents().end());
        const Documents& docs = found->second;
        EXPECT_EQ(docs.descriptorInfo.at("algoName"), model.algoName);
        EXPECT_EQ(docs.descriptorInfo.at("acdCategory"), model.acdCategory);
        EXPECT_EQ(docs.descriptor.info.algoRootFolder, "AC30");
        // The channel algorithms are built with the block size and the sample rate alone.
        EXPECT_EQ(algorithmArgumentsOfUnits().at(model.id), "");
        for (const char* key : {"tapTempo", "tapTempoParam", "tapTempoParam2", "tapTempoParam3"}) {
            EXPECT_EQ(docs.descriptorInfo.at(key), "none") << key;
        }
        ASSERT_EQ(docs.description.has_value(), model.displayName != nullptr);
        if (model.displayName != nullptr) {
            EXPECT_EQ(docs.description->info.displayNames, (DisplayNames{model.displayName, model.displayName}));
        }
        std::string failure;
        const std::vector<AcdParameter> own = ownControls(docs.descriptor, model.acdCategory, failure);
        ASSERT_EQ(failure, "");
        ASSERT_EQ(own.size(), model.controls.size());

        const std::unique_ptr<IDspUnit> unit = createTwin(model.id);
        const amp::SetterLog* log = setterLogOf(*unit);
        ASSERT_NE(log, nullptr);
        for (std::size_t i = 0; i < own.size(); ++i) {
            const auto& [id, setter] = model.controls[i];
            SCOPED_TRACE(id);
            EXPECT_EQ(own[i].controlId, id);
            EXPECT_EQ(own[i].controlType, "continuous");
            EXPECT_EQ(own[i].min, 0.0f);
            EXPECT_EQ(own[i].max, 1.0f);
            auto& parameter = dynamic_cast<Parameter<float>&>(*unit->getParameter(id));
            EXPECT_EQ(parameter.get(), 0.5f);
            // Values outside 0 to 1 are stored and forwarded unchanged; the setter clamps.
            parameter.init(1.5f);
            ASSERT_NE(log->lastCallOf(setter), nullptr);
            EXPECT_EQ(log->lastCallOf(setter)->value, amp::SetterValue(1.5f));
            EXPECT_EQ(log->lastCallOf(setter)->flag, amp::SetterFlag::set);
            parameter.set(-0.25f);
            EXPECT_EQ(parameter.get(), -0.25f);
            EXPECT_EQ(log->lastCallOf(setter)->value, amp::SetterValue(-0.25f));
            EXPECT_EQ(log->lastCallOf(setter)->flag, amp::SetterFlag::cleared);
        }
    }
}

TEST(Ac30Units, ControlDescriptionsListTheCabinetEntriesAfterCut) {
    const std::vector<std::string> plain{"bypass", "volume", "treble", "bass", "cut", "outputLevel", "gatePreset"};
    const std::vector<std::string> cabinet{"bypass",
                                           "volume",
                                           "treble",
                                           "bass",
                                           "cut",
                                           "cabsimid",
                                           "mic",
                                           "micposition",
                                           "micdistance",
                                           "micaxis",
                                           "lpf",
                                           "hpf",
                                           "outputLevel",
                                           "gatePreset",
                                           "cab2simid",
                                           "miccab2",
                                           "micpositioncab2",
                                           "micdistancecab2",
                                           "micaxiscab2",
                                           "lpfcab2",
                                           "hpfcab2",
                                           "cabsim2enabled",
                                           "pancab1",
                                           "pancab2",
                                           "dualcabblend"};
    EXPECT_EQ(idsOf(documents().at("ACD_AC30Brilliant").description->ui), plain);
    const std::vector<UiElement>& ui = documents().at("ACD_AC30BrilliantCabIR").description->ui;
    ASSERT_EQ(idsOf(ui), cabinet);
    EXPECT_EQ(idsOf(documents().at("ACD_AC30Normal").description->ui),
              (std::vector<std::string>{"bypass", "volume", "cut", "outputLevel", "gatePreset"}));
    // The normal channel's cabinet panel is its plain one with the same cabinet entries after "cut".
    std::vector<std::string> normalCabinet = cabinet;
    normalCabinet.erase(std::find(normalCabinet.begin(), normalCabinet.end(), "treble"),
                        std::find(normalCabinet.begin(), normalCabinet.end(), "cut"));
    EXPECT_EQ(idsOf(documents().at("ACD_AC30NormalCabIR").description->ui), normalCabinet);

    struct Shown {
        const char* id;
        const char* name;
        const char* displayType;
    } rows[] = {
        {"cabsimid", "Cabinet", "cab"},
        {"mic", "Mic", "multi"},
        {"micaxis", "Mic Axis", "multi"},
        {"lpf", "High Cut", "knob"},
        {"hpf", "Low Cut", "knob"},
        {"cab2simid", "Cabinet2", "cab"},
        {"miccab2", "Mic 2", "multi"},
        {"hpfcab2", "Low Cut 2", "knob"},
        {"cabsim2enabled", "Enable Mic 2", "2PositionToggle"},
        {"dualcabblend", "Blend", "knob"},
        {"outputLevel", "Amp Level", "knob"},
        {"gatePreset", "Noise Gate", "multi"},
    };
    for (const Shown& row : rows) {
        SCOPED_TRACE(row.id);
        const auto element =
            std::find_if(ui.begin(), ui.end(), [&](const UiElement& e) { return e.controlId == row.id; });
        ASSERT_NE(element, ui.end());
        EXPECT_EQ(element->displayNames, (DisplayNames{row.name, row.name}));
        EXPECT_EQ(element->displayType, row.displayType);
    }
    const auto lpf = std::find_if(ui.begin(), ui.end(), [](const UiElement& e) { return e.controlId == "lpfcab2"; });
    EXPECT_EQ(lpf->displayMap, (DisplayMap{1000, 20000, 100, "t50", "Hz", 0}));
    const auto hpf = std::find_if(ui.begin(), ui.end(), [](const UiElement& e) { return e.controlId == "hpf"; });
    EXPECT_EQ(hpf->displayMap, (DisplayMap{20, 500, 1, "t50", "Hz", 0}));
}

// In the KV variants the model's 0 to 1 "volume" is the one found by name and the one an
// archive's "volume" sets (the AC30 and Kdz 100S channels shadow the base's decibel volume); the
// base reads the same key into its own volume first, so both hold the archive's value.
TEST(Ac30Units, TheKvVariantsVolumeIsTheModels) {
    for (const char* id :
         {"ACD_AC30BrilliantKV", "ACD_AC30NormalKV", "ACD_Kdz100SBlueKV", "ACD_Kdz100SGreenKV", "ACD_Kdz100SRedKV"}) {
        SCOPED_TRACE(id);
        const std::unique_ptr<IDspUnit> unit = createTwin(id);
        auto& volume = dynamic_cast<Parameter<float>&>(*unit->getParameter("volume"));
        EXPECT_EQ(volume.get(), 0.5f);
        DspArchive archive{std::string(R"({"volume":0.3})")};
        unit->setArchive(archive);
        EXPECT_EQ(volume.get(), 0.3f);
        EXPECT_EQ(setterLogOf(*unit)->lastCallOf("setVolume")->value, amp::SetterValue(0.3f));
        EXPECT_EQ(dynamic_cast<DspUnitACDMonoAmp&>(*unit).getVolume(), 0.3f);
        // Written back, the key holds the model's value: the base writes its decibel volume under
        // "volume" first and the model's own control then overwrites it.
        volume.set(0.75f);
        DspArchive written;
        unit->getArchive(written);
        EXPECT_EQ(json::parse(written.toString()).at("volume").get<float>(), 0.75f) << written.toString();
    }
}

// The JC120's bright switch in an archive is a boolean: a number under "bright" is not taken, and the
// switch keeps its stored state and sends it to the algorithm again, as for a missing key.
TEST(JC120Units, AnArchivedBrightThatIsANumberLeavesTheSwitchAsItWas) {
    for (const char* id : {"ACD_JC120KV", "ACD_JC120RW"}) {
        SCOPED_TRACE(id);
        const std::unique_ptr<IDspUnit> unit = createTwin(id);
        auto& bright = dynamic_cast<Parameter<bool>&>(*unit->getParameter("bright"));
        bright.set(true);
        DspArchive archive{std::string(R"({"bright":0,"treb":0.25})")};
        unit->setArchive(archive);
        EXPECT_TRUE(bright.get());
        EXPECT_EQ(setterLogOf(*unit)->lastCallOf("setBright")->value, amp::SetterValue(true));
        EXPECT_EQ(setterLogOf(*unit)->lastCallOf("setTreb")->value, amp::SetterValue(0.25f));
        // A preset without the key: the stored state is sent again, through both handlers alike.
        const long before = setterLogOf(*unit)->callCount();
        DspArchive lacking{std::string(R"({"treb":0.75})")};
        unit->setArchive(lacking);
        EXPECT_TRUE(bright.get());
        const std::vector<std::string>& recent = setterLogOf(*unit)->recentCalls();
        const long during = setterLogOf(*unit)->callCount() - before;
        ASSERT_GE(static_cast<long>(recent.size()), during);
        EXPECT_EQ(std::count(recent.end() - during, recent.end(), std::string("setBright")), 1) << "sent in the load";
        EXPECT_EQ(setterLogOf(*unit)->lastCallOf("setBright")->value, amp::SetterValue(true));
        EXPECT_EQ(setterLogOf(*unit)->lastCallOf("setBright")->flag, amp::SetterFlag::none);
        EXPECT_EQ(setterLogOf(*unit)->lastCallOf("setTreb")->value, amp::SetterValue(0.75f));
    }
}

// The Q535 wah's range and inductor missing from an archive are sent to the algorithm again as the
// unit holds them: "Low" and "Standard" on a fresh unit, the last text set once one was; the Q the
// archive gives arrives as it stands.
TEST(CryBabyUnits, TheQ535SendsItsHeldRangeAndInductorForKeysAnArchiveLacks) {
    const std::unique_ptr<IDspUnit> unit = createTwin("ACD_CryBabyQ535");
    const amp::SetterLog* log = setterLogOf(*unit);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->lastCallOf("setFreqRange"), nullptr);
    EXPECT_EQ(log->lastCallOf("setInductor"), nullptr);
    DspArchive fresh{std::string(R"({"q":0.0})")};
    unit->setArchive(fresh);
    ASSERT_NE(log->lastCallOf("setFreqRange"), nullptr);
    ASSERT_NE(log->lastCallOf("setInductor"), nullptr);
    EXPECT_EQ(log->lastCallOf("setFreqRange")->value, amp::SetterValue(std::string("Low")));
    EXPECT_EQ(log->lastCallOf("setInductor")->value, amp::SetterValue(std::string("Standard")));
    EXPECT_EQ(log->lastCallOf("setQ")->value, amp::SetterValue(0.0f));
    dynamic_cast<Parameter<std::string>&>(*unit->getParameter("freqrange")).set("High Mid");
    dynamic_cast<Parameter<std::string>&>(*unit->getParameter("inductor")).set("Purple");
    DspArchive lacking{std::string("{}")};
    unit->setArchive(lacking);
    EXPECT_EQ(log->lastCallOf("setFreqRange")->value, amp::SetterValue(std::string("High Mid")));
    EXPECT_EQ(log->lastCallOf("setInductor")->value, amp::SetterValue(std::string("Purple")));
    EXPECT_EQ(dynamic_cast<Parameter<std::string>&>(*unit->getParameter("inductor")).get(), "Purple");
}

// A big-fuzz preset loads into every unit of the family: each control the reader shares with the
// writer takes the stored value, and the reader's own control that the preset lacks (the Green
// Russian's mids knob) keeps the value it held and is sent to its setter again with it, with
// the flag its setter takes. The reduced unit takes the stored level as it stands, outside its
// -80..0 dB travel.
TEST(BigFuzzUnits, APresetOfOneLoadsIntoTheOthersKeepingWhatItLacks) {
    const std::unique_ptr<IDspUnit> writer = create("ACD_BigFuzz");
    const std::vector<std::pair<const char*, Value>> stored{
        {"outputlevel", 0.125f}, {"gain", 0.25f}, {"tone", 0.375f}, {"blend", 0.625f}, {"midsswitchstate", 2}};
    for (const auto& [id, value] : stored) {
        apply(*writer->getParameter(id), value, false);
    }
    DspArchive written;
    writer->getArchive(written);
    const std::string text = written.toString();
    struct Reader {
        const char* modelId;
        std::vector<std::tuple<const char*, const char*, Value, amp::SetterFlag>> calls;
    };
    const std::vector<Reader> readers{
        {"ACD_GreenRussianBmp",
         {{"outputlevel", "setOutputLevel", 0.125f, amp::SetterFlag::set},
          {"gain", "setGain", 0.25f, amp::SetterFlag::set},
          {"tone", "setTone", 0.375f, amp::SetterFlag::set},
          {"blend", "setBlend", 0.625f, amp::SetterFlag::set},
          {"midsknob", "setMidsKnob", 0.875f, amp::SetterFlag::none}}},
        {"ACD_RamsHeadBmp",
         {{"outputlevel", "setOutputLevel", 0.125f, amp::SetterFlag::set},
          {"gain", "setGain", 0.25f, amp::SetterFlag::set},
          {"tone", "setTone", 0.375f, amp::SetterFlag::set},
          {"blend", "setBlend", 0.625f, amp::SetterFlag::set},
          {"midsswitchstate", "setMidsSwitchState", 2, amp::SetterFlag::none}}},
        {"ACD_BigFuzzKV",
         {{"outputlevel", "setOutputLevel", 0.125f, amp::SetterFlag::set},
          {"gain", "setGain", 0.25f, amp::SetterFlag::set},
          {"tone", "setTone", 0.375f, amp::SetterFlag::set}}},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.modelId);
        const std::unique_ptr<IDspUnit> unit = createTwin(reader.modelId);
        ASSERT_EQ(unit->getName(), reader.modelId);
        if (std::string(reader.modelId) == "ACD_GreenRussianBmp") {
            apply(*unit->getParameter("midsknob"), 0.875f, false);
        }
        const amp::SetterLog* log = setterLogOf(*unit);
        ASSERT_NE(log, nullptr);
        DspArchive read{text};
        unit->setArchive(read);
        // The load's own calls close the log, one a control in member order.
        const std::vector<std::string>& recent = log->recentCalls();
        ASSERT_GE(recent.size(), reader.calls.size());
        std::vector<std::string> loaded(recent.end() - static_cast<std::ptrdiff_t>(reader.calls.size()), recent.end());
        std::vector<std::string> expected;
        for (const auto& call : reader.calls) {
            expected.emplace_back(std::get<1>(call));
        }
        EXPECT_EQ(loaded, expected);
        for (const auto& [id, setter, value, flag] : reader.calls) {
            SCOPED_TRACE(id);
            EXPECT_TRUE(valueOf(*unit->getParameter(id)) == value);
            const amp::SetterCall* call = log->lastCallOf(setter);
            ASSERT_NE(call, nullptr);
            EXPECT_TRUE(sameValue(call->value, value));
            EXPECT_EQ(call->flag, flag);
        }
    }
}

// The custom '59 Dorrick is the '59 Dorrick's unit over another algorithm: the same control changes,
// edits, initialisations and preset loads (one lacking keys among them), reach both algorithms as
// the same calls, setter for setter, value for value and flag for flag, on each base.
TEST(Dorrick59CustomUnits, MakeTheSameAlgorithmCallsAsTheDorrick59Units) {
    const std::pair<const char*, const char*> pairs[] = {{"ACD_BVCust59Dorrick", "ACD_BV59Dorrick"},
                                                         {"ACD_BVCust59DorrickCabIR", "ACD_BV59DorrickCabIR"}};
    struct Step {
        const char* id; // null: a preset load of `archive`
        float value;
        bool init;
        const char* archive;
    };
    const Step steps[] = {
        {"normalvolume", 0.25f, true, nullptr},
        {"brightvolume", 0.8f, false, nullptr},
        {"treble", 1.5f, false, nullptr},
        {"presence", -0.25f, true, nullptr},
        {nullptr, 0.0f, false, R"({"bass":0.125,"middle":0.875,"treble":0.375})"},
        {"middle", 0.5f, false, nullptr},
        {nullptr, 0.0f, false, R"({"brightvolume":0.0,"normalvolume":1.0,"treble":0.0,"bass":1.0,)"
                               R"("middle":0.0,"presence":1.0})"},
    };
    for (const auto& [customId, plainId] : pairs) {
        SCOPED_TRACE(customId);
        const std::unique_ptr<IDspUnit> custom = createTwin(customId);
        const std::unique_ptr<IDspUnit> plain = createTwin(plainId);
        ASSERT_EQ(custom->getName(), customId);
        ASSERT_EQ(plain->getName(), plainId);
        const amp::SetterLog* customLog = setterLogOf(*custom);
        const amp::SetterLog* plainLog = setterLogOf(*plain);
        ASSERT_NE(customLog, nullptr);
        ASSERT_NE(plainLog, nullptr);
        for (std::size_t s = 0; s < std::size(steps); ++s) {
            SCOPED_TRACE("step " + std::to_string(s));
            const long before = customLog->callCount();
            if (steps[s].id != nullptr) {
                apply(*custom->getParameter(steps[s].id), steps[s].value, steps[s].init);
                apply(*plain->getParameter(steps[s].id), steps[s].value, steps[s].init);
            } else {
                DspArchive forCustom{std::string(steps[s].archive)};
                DspArchive forPlain{std::string(steps[s].archive)};
                custom->setArchive(forCustom);
                plain->setArchive(forPlain);
            }
            ASSERT_GT(customLog->callCount(), before) << "the step reached the algorithm";
            ASSERT_EQ(customLog->callCount(), plainLog->callCount());
            EXPECT_EQ(customLog->recentCalls(), plainLog->recentCalls());
            for (const char* setter :
                 {"setBrightVolume", "setNormalVolume", "setTreble", "setBass", "setMiddle", "setPresence"}) {
                const amp::SetterCall* a = customLog->lastCallOf(setter);
                const amp::SetterCall* b = plainLog->lastCallOf(setter);
                ASSERT_EQ(a == nullptr, b == nullptr) << setter;
                if (a != nullptr) {
                    EXPECT_EQ(a->value, b->value) << setter;
                    EXPECT_EQ(a->flag, b->flag) << setter;
                }
            }
        }
    }
}

// A preset of one family member loaded into another whose controls differ: each control the two
// share takes the stored value, a key the reader does not know is passed over, and the reader's own
// control that the preset lacks keeps its value and is still handed to its setter once by the load.
using Kept = std::tuple<const char*, const char*, Value, amp::SetterFlag>;
struct CrossLoad {
    const char* writer;
    const char* reader;
    std::vector<std::pair<const char*, Value>> stored; // the writer's, shared ones first
    std::size_t shared;                                 // how many of them the reader has
    std::vector<Kept> kept;                             // the reader's own, with their starts
};

void expectPresetsLoadAcross(const std::vector<CrossLoad>& rows) {
    for (const CrossLoad& row : rows) {
        SCOPED_TRACE(std::string(row.writer) + " into " + row.reader);
        const std::unique_ptr<IDspUnit> writer = create(row.writer);
        ASSERT_EQ(writer->getName(), row.writer);
        for (const auto& [id, value] : row.stored) {
            apply(*writer->getParameter(id), value, false);
        }
        DspArchive written;
        writer->getArchive(written);

        const std::unique_ptr<IDspUnit> reader = createTwin(row.reader);
        ASSERT_EQ(reader->getName(), row.reader);
        const amp::SetterLog* log = setterLogOf(*reader);
        ASSERT_NE(log, nullptr);
        const std::vector<std::string> names = reader->getParameterList();
        for (std::size_t i = row.shared; i < row.stored.size(); ++i) {
            ASSERT_EQ(std::count(names.begin(), names.end(), row.stored[i].first), 0) << row.stored[i].first;
        }
        const long before = log->callCount();
        DspArchive read{written.toString()};
        reader->setArchive(read);
        for (std::size_t i = 0; i < row.shared; ++i) {
            EXPECT_TRUE(valueOf(*reader->getParameter(row.stored[i].first)) == row.stored[i].second)
                << row.stored[i].first;
        }
        for (const auto& [id, setter, start, flag] : row.kept) {
            SCOPED_TRACE(id);
            EXPECT_TRUE(valueOf(*reader->getParameter(id)) == start);
            const std::vector<std::string>& recent = log->recentCalls();
            ASSERT_GE(static_cast<long>(recent.size()), log->callCount() - before);
            EXPECT_EQ(std::count(recent.end() - (log->callCount() - before), recent.end(), setter), 1);
            const amp::SetterCall* call = log->lastCallOf(setter);
            ASSERT_NE(call, nullptr);
            EXPECT_TRUE(sameValue(call->value, start));
            EXPECT_EQ(call->flag, flag);
        }
    }
}

// The reverbs and flangers whose family members differ: the plates' damping in dB and as a
// position, the halls' size and modulation depth against the rooms' size, the stereo flanger's phase,
// the ambience's level against the arena's wet level, the modulated halls' depth, rate and low cut
// beside the legacy hall and room (the wet level passes as stored, a linear level or decibels
// alike), and the LFO choruses' centre delay against the flangers' feedback.
TEST(ReverbAndFlangerUnits, APresetOfOneLoadsIntoAFamilyMemberWithOtherControls) {
    const std::vector<std::pair<const char*, Value>> plateShared{{"wetdrymix", 0.125f}, {"decay", 0.25f},
                                                                 {"diffusion", 0.375f}, {"earlylatebalance", 0.625f},
                                                                 {"higheq", 0.75f},     {"loweq", 0.875f}};
    const std::vector<std::pair<const char*, Value>> tankShared{
        {"predelay", 120.0f}, {"damping", 0.25f}, {"decay", 0.375f}, {"highshelfgaindb", -3.0f},
        {"lowshelfgaindb", 6.0f}, {"diffusion", 0.625f}, {"earlydispersion", true}, {"mix", 0.75f}};
    // The decay, dwell, diffusion and tone that the ambience, arena and Velmar halls all have.
    const std::vector<std::pair<const char*, Value>> roomShared{
        {"decay", 0.25f}, {"dwell", 0.375f}, {"diffuse", 0.625f}, {"tone", 0.75f}};
    const std::vector<std::pair<const char*, Value>> sweepShared{
        {"ratehz", 4.0f}, {"depth", 0.25f}, {"lrphase", 0.375f}, {"wetlvl", 0.75f}};
    const auto with = [](std::vector<std::pair<const char*, Value>> shared,
                         std::vector<std::pair<const char*, Value>> own) {
        shared.insert(shared.end(), own.begin(), own.end());
        return shared;
    };
    expectPresetsLoadAcross({
        {"ACD_BVLargePlate", "ACD_BVSmallPlate",
         with(plateShared, {{"highdampgaindb", -4.0f}, {"lowdampgaindb", -16.0f}}), plateShared.size(),
         {Kept{"highdamping", "setHighDamping", 0.5f, amp::SetterFlag::none},
          Kept{"lowdamping", "setLowDamping", 0.5f, amp::SetterFlag::none}}},
        {"ACD_BVSmallPlate", "ACD_BVLargePlate", with(plateShared, {{"highdamping", 0.25f}, {"lowdamping", 0.75f}}),
         plateShared.size(),
         {Kept{"highdampgaindb", "setHighDampGaindB", -10.0f, amp::SetterFlag::none},
          Kept{"lowdampgaindb", "setLowDampGaindB", -10.0f, amp::SetterFlag::none}}},
        {"ACD_BVLargeHall", "ACD_BVLargeRoom", with(tankShared, {{"hallsize", 80.0f}, {"modulationdepth", 20.0f}}),
         tankShared.size(), {Kept{"roomsize", "setRoomSize", 50.0f, amp::SetterFlag::none}}},
        {"ACD_BVSmallRoom", "ACD_BVSmallHall", with(tankShared, {{"roomsize", 20.0f}}), tankShared.size(),
         {Kept{"hallsize", "setHallSize", 50.0f, amp::SetterFlag::none},
          Kept{"modulationdepth", "setModulationDepth", 50.0f, amp::SetterFlag::none}}},
        {"ACD_Flanger2p0Mono", "ACD_Flanger2p0Stereo", {{"depth", 0.25f}, {"feedback", 0.75f}, {"manual", 0.125f}}, 3,
         {Kept{"lrphase", "setLRPhase", 90.0f, amp::SetterFlag::set}}},
        {"ACD_Flanger2p0Stereo", "ACD_Flanger2p0Mono",
         {{"depth", 0.25f}, {"feedback", 0.75f}, {"manual", 0.125f}, {"lrphase", 45.0f}}, 3, {}},
        {"ACD_Ambient", "ACD_Arena", with(roomShared, {{"level", -12.0f}}), roomShared.size(),
         {Kept{"wetlvl", "setWetLvl", -30.0f, amp::SetterFlag::set}}},
        {"ACD_Arena", "ACD_Ambient", with(roomShared, {{"wetlvl", -12.0f}}), roomShared.size(),
         {Kept{"level", "setLevel", -30.0f, amp::SetterFlag::set}}},
        {"ACD_VelmarLargeHall", "ACD_VelmarLargeModulatedHall", with(roomShared, {{"wetlvl", 0.25f}}),
         roomShared.size() + 1,
         {Kept{"depth", "setDepth", 0.5f, amp::SetterFlag::none},
          Kept{"ratehz", "setRateHz", 4.05f, amp::SetterFlag::none},
          Kept{"lowcut", "setLowCut", 0.5f, amp::SetterFlag::none}}},
        {"ACD_VelmarSmallModulatedHall", "ACD_VelmarSmallRoom",
         with(roomShared, {{"wetlvl", -12.0f}, {"depth", 0.25f}, {"ratehz", 2.0f}, {"lowcut", 0.75f}}),
         roomShared.size() + 1, {}},
        {"ACD_ChorusSine", "ACD_FlangerSine", with(sweepShared, {{"avgdelay", 0.125f}}), sweepShared.size(),
         {Kept{"fdbklvl", "setFdbkLvl", 0.5f, amp::SetterFlag::set}}},
        {"ACD_FlangerTriangle", "ACD_ChorusTriangle", with(sweepShared, {{"fdbklvl", 0.125f}}), sweepShared.size(),
         {Kept{"avgdelay", "setDelay", 0.5f, amp::SetterFlag::set}}},
    });
}

// The spring reverbs and the two modulated delays, each read with a preset of a sibling: the '63
// spring's dwell, which the '65 spring lacks; the legacy springs' five knobs, which the two versions
// share; the Ga15's decay, dwell, diffuse and tone beside the legacy springs' wet level against its
// dry and wet levels (each stored value passes as it is, whatever scale the reader reads it on); and
// the full and the compact modulated delay, whose controls are the same (the types as ints).
TEST(SpringReverbAndModDelayUnits, APresetOfOneLoadsIntoAFamilyMemberWithOtherControls) {
    using Stored = std::vector<std::pair<const char*, Value>>;
    const Stored legacy{{"decay", 0.75f}, {"dwell", 0.125f}, {"diffuse", 0.625f}, {"tone", 0.375f}};
    const Stored modulated{{"mix", 0.25f},       {"feedback", 0.75f},  {"fblowcut", 0.125f}, {"fbhighcut", 0.875f},
                           {"dlytime", 0.5f},    {"modratehz", 2.5f},  {"moddepth", 0.375f}, {"dlymodtype", 3},
                           {"panratehz", 7.5f},  {"pandepth", 0.625f}, {"panmodtype", 4}};
    const auto with = [](Stored shared, const Stored& own) {
        shared.insert(shared.end(), own.begin(), own.end());
        return shared;
    };
    expectPresetsLoadAcross({
        {"ACD_BVSpring63", "ACD_BVSpring65", {{"mix", 0.25f}, {"tone", 0.75f}, {"dwell", 0.125f}}, 2, {}},
        {"ACD_BVSpring65", "ACD_BVSpring63", {{"mix", 0.25f}, {"tone", 0.75f}}, 2,
         {Kept{"dwell", "setDwell", 0.5f, amp::SetterFlag::none}}},
        {"ACD_Spring65", "ACD_Spring65New", with(legacy, {{"wetlvl", 0.25f}}), legacy.size() + 1, {}},
        {"ACD_Spring65New", "ACD_Spring65", with(legacy, {{"wetlvl", 0.875f}}), legacy.size() + 1, {}},
        {"ACD_Spring65", "ACD_Ga15Reverb", with(legacy, {{"wetlvl", 0.25f}}), legacy.size(),
         {Kept{"drylevel", "setDryLevel", -30.0f, amp::SetterFlag::set},
          Kept{"level", "setLevel", -30.0f, amp::SetterFlag::set}}},
        {"ACD_Ga15Reverb", "ACD_Spring65New",
         {{"decay", 5000.0f}, {"dwell", 0.125f}, {"diffuse", 0.625f}, {"tone", 6000.0f}, {"drylevel", -12.0f},
          {"level", -6.0f}},
         4, {Kept{"wetlvl", "setWetLvl", 0.5f, amp::SetterFlag::set}}},
        {"ACD_ModDelay", "ACD_ModDelayJUX", modulated, modulated.size(), {}},
        {"ACD_ModDelayJUX", "ACD_ModDelay", modulated, modulated.size(), {}},
    });
}

// The reverbs without tap tempo link no parameter to another: a change of one of their own controls,
// or of the base's tap time or tempos, is heard by that parameter's observers once and by no other
// parameter's (a link made by mistake, say from the mix to the decay or from the tempo to a control,
// would tell a second one).
TEST(ReverbUnits, ThoseWithoutTapTempoLinkNoParameterToAnother) {
    const std::set<std::string> untouched{"bypass", "bypassType", "clipState", "muteInput", "muteOutput"};
    for (const char* id : {"ACD_BVSpring63", "ACD_BVSpring65", "ACD_Spring65", "ACD_Spring65New", "ACD_Ga15Reverb",
                           "ACD_BVLargeHall", "ACD_BVSmallHall", "ACD_BVLargeRoom", "ACD_BVSmallRoom", "ACD_BVShimmer",
                           "ACD_SlimmerShimmer", "ACD_NebulaReverse", "ACD_NebulaTamed", "ACD_SpectralReverb"}) {
        SCOPED_TRACE(id);
        const std::unique_ptr<IDspUnit> unit = acd::twins::create(id, 512, 44100.0f);
        ASSERT_NE(unit, nullptr);
        NotifiedOrder heard(*unit);
        const std::vector<std::string> names = unit->getParameterList();
        int changed = 0;
        for (const std::string& name : names) {
            if (untouched.count(name) != 0) {
                continue;
            }
            heard.names.clear();
            IParameter* p = unit->getParameter(name);
            if (auto* f = dynamic_cast<Parameter<float>*>(p)) {
                f->set(0.25f);
            } else if (auto* b = dynamic_cast<Parameter<bool>*>(p)) {
                b->set(true);
            } else if (auto* i = dynamic_cast<Parameter<int>*>(p)) {
                i->set(3);
            } else {
                ADD_FAILURE() << name << " is not a float, bool or int control";
                continue;
            }
            EXPECT_EQ(heard.names, std::vector<std::string>{name}) << name;
            ++changed;
        }
        // The own controls and the base's tapTime, tapTimeBPM and tapTimeBPMSeamless.
        EXPECT_EQ(changed, static_cast<int>(names.size() - untouched.size())) << "controls changed";
        EXPECT_GE(changed, 5);
    }
}

// The ambient reverbs, the shimmers, the bucket-brigade, compact and three-voice choruses and the
// mono echoes, each read with a preset of a sibling: the shared controls take the stored values and
// the reader's own controls are still handed to their setters once, from their starts (flag as their
// init gives it).
TEST(AmbientChorusAndEchoUnits, APresetOfOneLoadsIntoAFamilyMemberWithOtherControls) {
    using Stored = std::vector<std::pair<const char*, Value>>;
    const Stored cloud{{"mix", 0.25f},   {"decay", 0.75f},    {"modulation", 0.125f}, {"damping", 0.875f},
                       {"gate", 0.375f}, {"highcut", 0.625f}, {"lowcut", 0.0625f}};
    // The compact choruses' knobs and rate (the stereo one adds the width).
    const Stored ce5{{"mix", 0.25f}, {"rate", 4.0f}, {"depth", 0.75f}, {"highpassfilter", 0.125f},
                     {"lowpassfilter", 0.625f}};
    // The three-voice choruses' nine controls, which the bucket-brigade and the lighter voices share,
    // each away from its default.
    const Stored tri{{"rate", 0.25f},
                     {"intensityleft", 0.75f},
                     {"intensitycenter", 0.125f},
                     {"intensityright", 0.875f},
                     {"sparkle", 0.375f},
                     {"feedback", 0.625f},
                     {"stereo", true},
                     {"presetmode", true},
                     {"manualmode", true}};
    const auto with = [](Stored shared, const Stored& own) {
        shared.insert(shared.end(), own.begin(), own.end());
        return shared;
    };
    expectPresetsLoadAcross({
        {"ACD_Cirrostratus",
         "ACD_CirrostratusLite",
         with(cloud, {{"synthesis", 0.25f},
                      {"synthwave", 7},
                      {"synthfiltfc", 3000.0f},
                      {"synthattack", 0.125f},
                      {"synthpitch", 5.0f}}),
         cloud.size(),
         {}},
        {"ACD_CirrostratusLite",
         "ACD_Cirrostratus",
         cloud,
         cloud.size(),
         {Kept{"synthesis", "setSynthesis", 0.5f, amp::SetterFlag::set},
          Kept{"synthwave", "setSynthWave", 0, amp::SetterFlag::none},
          Kept{"synthfiltfc", "setSynthFiltFc", 11500.0f, amp::SetterFlag::none},
          Kept{"synthattack", "setSynthAttack", 0.5f, amp::SetterFlag::none},
          Kept{"synthpitch", "setSynthPitch", -6.0f, amp::SetterFlag::none}}},
        {"ACD_BVShimmer",
         "ACD_SlimmerShimmer",
         {{"mix", 0.25f}, {"decay", 0.75f}, {"pitch1", 12.0f}, {"highcut", 0.125f}},
         2,
         {Kept{"dampingfc", "setDampingFc", 9000.0f, amp::SetterFlag::none},
          Kept{"diffusion", "setDiffusion", 0.5f, amp::SetterFlag::none},
          Kept{"feedback", "setFeedback", 0.5f, amp::SetterFlag::none},
          Kept{"hpffc", "setHpfFc", 610.0f, amp::SetterFlag::none}}},
        {"ACD_SlimmerShimmer",
         "ACD_BVShimmer",
         {{"mix", 0.25f}, {"decay", 0.75f}, {"dampingfc", 4000.0f}, {"hpffc", 100.0f}},
         2,
         {Kept{"highcut", "setHighCut", 0.5f, amp::SetterFlag::set},
          Kept{"pitch1", "setPitch1", 6.0f, amp::SetterFlag::set},
          Kept{"pitch2", "setPitch2", 6.0f, amp::SetterFlag::set},
          Kept{"pitchfbk", "setPitchFbk", 0.5f, amp::SetterFlag::set},
          Kept{"pitchblend", "setPitchBlend", 0.5f, amp::SetterFlag::set}}},
        {"ACD_ChorusCE2",
         "ACD_ChorusCE2B",
         {{"depth", 0.25f}},
         1,
         {Kept{"effectlevel", "setEffectLevel", 0.5f, amp::SetterFlag::set}}},
        {"ACD_ChorusCE3",
         "ACD_ChorusCE2B",
         {{"depth", 0.25f}, {"stereomode", true}},
         1,
         {Kept{"effectlevel", "setEffectLevel", 0.5f, amp::SetterFlag::set}}},
        {"ACD_ChorusCE2B", "ACD_ChorusCE2", {{"depth", 0.25f}, {"effectlevel", 0.75f}}, 1, {}},
        {"ACD_DM2", "ACD_EchoMachine", {{"feedback", 0.25f}, {"mix", 0.75f}, {"delaytime", 0.5f}}, 2, {}},
        {"ACD_EchoMachine", "ACD_DM2", {{"feedback", 0.25f}, {"mix", 0.75f}, {"time", 0.5f}}, 2, {}},
        {"ACD_Chorus_CE5Mono", "ACD_Chorus_CE5Stereo", ce5, ce5.size(),
         {Kept{"width", "setWidth", 0.5f, amp::SetterFlag::set}}},
        {"ACD_Chorus_CE5Stereo", "ACD_Chorus_CE5Mono", with(ce5, {{"width", 0.875f}}), ce5.size(), {}},
        {"ACD_TriStereoChorus", "ACD_TriStereoChorusLite", tri, tri.size(), {}},
        {"ACD_TriStereoChorusLite", "ACD_TriStereoChorus", tri, tri.size(), {}},
    });
}

// The drives, the JC120 effects and the two envelope compressors whose family members differ: the
// coloured boxes' tone and mix, the VariFuzz's input filter and the six-knob fuzz's own knobs, the JC120
// vibrato's depth (its speed is the tempo object's, which the tempo units' tests hold), and the order
// in which the OTA compressor and the sustainer list their knobs (read by key, not by place).
TEST(DriveAndJC120EffectUnits, APresetOfOneLoadsIntoAFamilyMemberWithOtherControls) {
    expectPresetsLoadAcross({
        {"ACD_Orangebox", "ACD_Yellowbox", {{"outputlevel", -30.0f}, {"gain", 0.25f}, {"tone", 0.75f}}, 2, {}},
        {"ACD_Yellowbox", "ACD_Greenbox", {{"outputlevel", -12.0f}, {"gain", 0.25f}}, 2,
         {Kept{"tone", "setTone", 0.5f, amp::SetterFlag::set}, Kept{"mix", "setMix", 0.5f, amp::SetterFlag::set}}},
        {"ACD_Greenbox", "ACD_Blackbox", {{"outputlevel", -20.0f}, {"gain", 0.25f}, {"tone", 0.75f}, {"mix", 0.125f}}, 3,
         {}},
        {"ACD_VariFuzz", "ACD_GeFuzzFace", {{"gain", 0.25f}, {"level", 0.75f}, {"inputfiltermode", 3}}, 2, {}},
        {"ACD_GeFuzzFace", "ACD_VariFuzz", {{"gain", 0.25f}, {"level", 0.75f}}, 2,
         {Kept{"inputfiltermode", "setInputFilterMode", 0, amp::SetterFlag::none}}},
        {"ACD_Octavia", "ACD_SwordFuzz", {{"fuzz", 0.25f}, {"level", 0.75f}, {"mideqgaindb", 3.0f}, {"octaveen", true}},
         2,
         {Kept{"weight", "setWeight", 0.5f, amp::SetterFlag::set},
          Kept{"sharpness", "setSharpness", 0.5f, amp::SetterFlag::set}}},
        {"ACD_JC120ChorusEffect", "ACD_JC120VibratoEffect", {{"outputmode", true}}, 1,
         {Kept{"depth", "setDepth", 0.5f, amp::SetterFlag::set}}},
        {"ACD_JC120VibratoEffect", "ACD_JC120ChorusEffect", {{"outputmode", true}, {"speed", 4.0f}, {"depth", 0.25f}},
         1, {}},
        // The OTA compressor and the sustainer list the same two knobs in the other order.
        {"ACD_DynaComp", "ACD_Sustain", {{"sensitivity", 0.25f}, {"output", 0.75f}}, 2, {}},
        {"ACD_Sustain", "ACD_DynaComp", {{"output", 0.125f}, {"sensitivity", 0.875f}}, 2, {}},
    });
}

// The rotary cabinets and the two bucket-brigade delays, whose family members differ: the 147
// has the 122's twelve controls, the single-rotor Ossiter lacks the dynamics switch and adds the
// voicing, the BV Ossiter has a high cut for the tone and no pedal, and the stereo delay has a time
// and a division a side where the mono one has one of each (their times are the tempo units').
TEST(RotaryAndBucketBrigadeUnits, APresetOfOneLoadsIntoAFamilyMemberWithOtherControls) {
    using Stored = std::vector<std::pair<const char*, Value>>;
    static const Stored rotary{{"drive", 0.25f},
                               {"slowtarget", 0.125f},
                               {"fasttarget", 0.75f},
                               {"tone", 0.375f},
                               {"highcut", 0.375f},
                               {"sensitivity", 0.625f},
                               {"ramp", 0.875f},
                               {"enabledynamics", true},
                               {"slowfast", true},
                               {"brake", true},
                               {"expressionpedalenabled", true},
                               {"expressionpedal", 0.25f},
                               {"level", -12.0f},
                               {"voicing", true}};
    static const Stored echo{{"blend", 0.25f}, {"level", 0.75f},    {"feedback", 0.125f},
                             {"chrvib", true}, {"depth", 0.875f},   {"noiselvl", 0.375f},
                             {"delay", 0.5f},  {"delayleft", 0.5f}, {"delayright", 0.25f}};
    // The named controls of a table in the order given, the ones the reader shares first.
    const auto pick = [](const Stored& table, const std::string& ids) {
        Stored picked;
        std::istringstream words(ids);
        for (std::string id; words >> id;) {
            const auto found = std::find_if(table.begin(), table.end(), [&](const auto& v) { return id == v.first; });
            EXPECT_NE(found, table.end()) << id;
            if (found != table.end()) {
                picked.push_back(*found);
            }
        }
        return picked;
    };
    const std::string echoShared = "blend level feedback chrvib depth noiselvl";
    expectPresetsLoadAcross({
        {"ACD_TorvaneLeslie122",
         "ACD_TorvaneLeslie147",
         pick(rotary, "drive slowtarget fasttarget tone sensitivity ramp enabledynamics slowfast brake "
                      "expressionpedalenabled expressionpedal level"),
         12,
         {}},
        {"ACD_TorvaneLeslie147",
         "ACD_TorvaneOssiter",
         pick(rotary, "drive slowtarget fasttarget tone sensitivity ramp slowfast brake expressionpedalenabled "
                      "expressionpedal level enabledynamics"),
         11,
         {Kept{"voicing", "setVoicing", false, amp::SetterFlag::none}}},
        {"ACD_TorvaneOssiter",
         "ACD_BVTorvaneOssiter",
         pick(rotary, "drive slowtarget fasttarget sensitivity ramp slowfast brake level tone expressionpedalenabled "
                      "expressionpedal voicing"),
         8,
         {Kept{"highcut", "setHighCut", 0.5f, amp::SetterFlag::set},
          Kept{"enabledynamics", "setEnableDynamics", false, amp::SetterFlag::none}}},
        {"ACD_BVTorvaneOssiter",
         "ACD_TorvaneLeslie122",
         pick(rotary, "drive slowtarget fasttarget sensitivity ramp enabledynamics slowfast brake level highcut"),
         9,
         {Kept{"tone", "setTone", 0.5f, amp::SetterFlag::set},
          Kept{"expressionpedalenabled", "setExpressionPedalEnabled", false, amp::SetterFlag::none},
          Kept{"expressionpedal", "setExpressionPedal", 0.5f, amp::SetterFlag::set}}},
        {"ACD_MemoryMan", "ACD_MemoryManStereo", pick(echo, echoShared + " delay"), 6, {}},
        {"ACD_MemoryManStereo", "ACD_MemoryMan", pick(echo, echoShared + " delayleft delayright"), 6, {}},
    });
}

// The phasers that name their rate "ratehz" share it across their presets (with the tempo and the
// division), and the PH3's "rate" crosses to none of them; each reader passes over the writer's
// other knobs, and its own that the preset lacks keep their starts and are handed to their setters
// once, the Velmar phaser's shape with its init flag like its knobs. (The three-voice choruses' loads into each other are held by AmbientChorusAndEchoUnits.)
TEST(PhaserUnits, APresetOfOneLoadsIntoAFamilyMember) {
    using Stored = std::vector<std::pair<const char*, Value>>;
    const Stored velmar{{"ratehz", 4.0f},    {"depth", 0.25f},  {"feedbacklvl", 0.75f},
                        {"dutycycle", 0.125f}, {"modshape", 1}, {"wetlvl", 0.875f}};
    expectPresetsLoadAcross({
        {"ACD_PhaserVelmar", "ACD_PhaserP90", velmar, 1, {}},
        {"ACD_PhaserVelmar", "ACD_SmallStone", velmar, 1,
         {Kept{"colormode", "setColorMode", false, amp::SetterFlag::none}}},
        {"ACD_SmallStone",
         "ACD_PhaserVelmar",
         {{"ratehz", 4.0f}, {"colormode", true}},
         1,
         {Kept{"depth", "setDepth", 0.5f, amp::SetterFlag::set},
          Kept{"feedbacklvl", "setFeedbackLvl", 0.5f, amp::SetterFlag::set},
          Kept{"dutycycle", "setDutyCycle", 0.5f, amp::SetterFlag::set},
          Kept{"modshape", "setModShape", 0, amp::SetterFlag::set},
          Kept{"wetlvl", "setWetLvl", 0.5f, amp::SetterFlag::set}}},
        {"ACD_PhaserP90", "ACD_SmallStone", {{"ratehz", 4.0f}}, 1,
         {Kept{"colormode", "setColorMode", false, amp::SetterFlag::none}}},
        // The stage-count phaser names its rate "rate": only the depth crosses, and the two index
        // controls it lacks in a Velmar preset go to their setters without a flag.
        {"ACD_PhaserPH3",
         "ACD_PhaserVelmar",
         {{"depth", 0.25f}, {"rate", 4.0f}, {"resonance", 0.75f}, {"numstages", 2}, {"mode", 3}},
         1,
         {Kept{"feedbacklvl", "setFeedbackLvl", 0.5f, amp::SetterFlag::set},
          Kept{"dutycycle", "setDutyCycle", 0.5f, amp::SetterFlag::set},
          Kept{"modshape", "setModShape", 0, amp::SetterFlag::set},
          Kept{"wetlvl", "setWetLvl", 0.5f, amp::SetterFlag::set}}},
        {"ACD_PhaserVelmar",
         "ACD_PhaserPH3",
         {{"depth", 0.25f}, {"ratehz", 4.0f}, {"feedbacklvl", 0.75f}, {"dutycycle", 0.125f}, {"modshape", 1},
          {"wetlvl", 0.875f}},
         1,
         {Kept{"resonance", "setResonance", 0.5f, amp::SetterFlag::set},
          Kept{"numstages", "setNumStages", 0, amp::SetterFlag::none},
          Kept{"mode", "setMode", 0, amp::SetterFlag::none}}},
    });
}

// The three wahs share only the pedal position: a plain wah's preset loads into the Q535, whose
// range, inductor and Q keep their starts and are handed to their setters once (none takes a flag);
// the Q535's preset loads into a plain wah with its position, passing over the rest.
TEST(WahUnits, APresetOfOneLoadsIntoAFamilyMember) {
    expectPresetsLoadAcross({
        {"ACD_CryBabyGCB95",
         "ACD_CryBabyQ535",
         {{"position", 0.25f}},
         1,
         {Kept{"freqrange", "setFreqRange", std::string("Low"), amp::SetterFlag::none},
          Kept{"inductor", "setInductor", std::string("Standard"), amp::SetterFlag::none},
          Kept{"q", "setQ", 0.5f, amp::SetterFlag::none}}},
        {"ACD_CryBabyQ535",
         "ACD_CryBabyV847",
         {{"position", 0.75f}, {"freqrange", std::string("High")}, {"inductor", std::string("Red")}, {"q", 0.125f}},
         1,
         {}},
        {"ACD_CryBabyV847", "ACD_CryBabyGCB95", {{"position", 0.375f}}, 1, {}},
    });
}

// The tremolos that share their rate and knobs load each other's presets: the sine and vintage
// tremolos their rate, duty cycle and wet level, the harmonic and stereo harmonic ones their rate,
// intensity and shape. Each reader passes over the writer's other knobs, and its own that the
// preset lacks keep their starts and are handed to their setters once with the init flag. The
// shape is a knob on the harmonic tremolo and a whole-number selector on the stereo one: a whole
// position stored by either is taken by the other as that number, and the selector's setter takes
// it alone.
TEST(TremoloUnits, APresetOfOneLoadsIntoAFamilyMember) {
    using Stored = std::vector<std::pair<const char*, Value>>;
    const Stored sine{
        {"ratehz", 4.0f}, {"dutycycle", 0.25f}, {"wetlvl", 0.875f}, {"lfoclip", 0.75f}, {"shape", 0.125f}};
    const Stored vintage{
        {"ratehz", 4.0f}, {"dutycycle", 0.25f}, {"wetlvl", 0.875f}, {"attackratio", 0.75f}, {"releaseratio", 0.125f}};
    expectPresetsLoadAcross({
        {"ACD_TremoloSine",
         "ACD_TremoloVintage",
         sine,
         3,
         {Kept{"attackratio", "setAttackRatio", 0.5f, amp::SetterFlag::set},
          Kept{"releaseratio", "setReleaseRatio", 0.5f, amp::SetterFlag::set}}},
        {"ACD_TremoloVintage",
         "ACD_TremoloSine",
         vintage,
         3,
         {Kept{"lfoclip", "setLfoClip", 0.5f, amp::SetterFlag::set},
          Kept{"shape", "setShape", 0.5f, amp::SetterFlag::set}}},
        {"ACD_TremoloHarmonic",
         "ACD_TrisoletTremolo",
         {{"ratehz", 4.0f}, {"intensity", 0.25f}, {"mode", 0.75f}},
         2,
         {}},
        {"ACD_TrisoletTremolo",
         "ACD_TremoloHarmonic",
         {{"ratehz", 4.0f}, {"intensity", 0.25f}},
         2,
         {Kept{"mode", "setMode", 0.5f, amp::SetterFlag::set}}},
    });

    const auto loadShape = [](const char* writerId, const Value& shape, const char* readerId) {
        const std::unique_ptr<IDspUnit> writer = create(writerId);
        apply(*writer->getParameter("lfoshape"), shape, false);
        DspArchive written;
        writer->getArchive(written);
        std::unique_ptr<IDspUnit> reader = createTwin(readerId);
        DspArchive read{written.toString()};
        reader->setArchive(read);
        return reader;
    };
    {
        SCOPED_TRACE("the harmonic tremolo's shape 1 into the stereo one");
        const std::unique_ptr<IDspUnit> reader = loadShape("ACD_TremoloHarmonic", 1.0f, "ACD_TrisoletTremolo");
        EXPECT_TRUE(valueOf(*reader->getParameter("lfoshape")) == Value{1});
        const amp::SetterCall* call = setterLogOf(*reader)->lastCallOf("setLfoShape");
        ASSERT_NE(call, nullptr);
        EXPECT_TRUE(sameValue(call->value, Value{1}));
        EXPECT_EQ(call->flag, amp::SetterFlag::none);
    }
    {
        SCOPED_TRACE("the stereo harmonic tremolo's sawtooth 2 into the harmonic one");
        const std::unique_ptr<IDspUnit> reader = loadShape("ACD_TrisoletTremolo", 2, "ACD_TremoloHarmonic");
        EXPECT_TRUE(valueOf(*reader->getParameter("lfoshape")) == Value{2.0f});
        const amp::SetterCall* call = setterLogOf(*reader)->lastCallOf("setLfoShape");
        ASSERT_NE(call, nullptr);
        EXPECT_TRUE(sameValue(call->value, Value{2.0f}));
        EXPECT_EQ(call->flag, amp::SetterFlag::set);
    }
}

// The two multiply delays keep their shared controls under the same keys: the stereo form's preset
// loads into the one-line form with every shared control, which passes over the pans and the stereo
// mode; the one-line form's preset loads into the stereo form, whose pans and stereo mode keep their
// starts and are still handed to their setters once (their times are the tempo units').
TEST(MultiplyDelayUnits, APresetOfOneFormLoadsIntoTheOther) {
    const std::vector<std::pair<const char*, Value>> shared{{"feedback", 0.25f}, {"modtype", 1},   {"depth", 0.75f},
                                                            {"rate", 0.125f},    {"mix", 0.875f}, {"hold", 1},
                                                            {"multiply", 2},     {"quality", 1}};
    std::vector<std::pair<const char*, Value>> stereo = shared;
    stereo.insert(stereo.end(), {{"pana", 0.375f}, {"panb", 0.625f}, {"stereomode", 3}});
    expectPresetsLoadAcross({
        {"ACD_MultiplyDelay", "ACD_MultiplyDelayMono", stereo, shared.size(), {}},
        {"ACD_MultiplyDelayMono",
         "ACD_MultiplyDelay",
         shared,
         shared.size(),
         {Kept{"pana", "setPanA", 0.5f, amp::SetterFlag::set}, Kept{"panb", "setPanB", 0.5f, amp::SetterFlag::set},
          Kept{"stereomode", "setStereoMode", 0, amp::SetterFlag::none}}},
    });
}

// The mono form: the inputs' average runs through the algorithm into the left output and is
// copied to the right.
class MonoProbe : public ACD_AC30Brilliant {
public:
    using ACD_AC30Brilliant::ACD_AC30Brilliant;
    using ACD_AC30Brilliant::processAmp;
};

TEST(Ac30Units, TheBlockHookRunsTheAlgorithmOnTheInputsAverage) {
    // A twin unit's algorithm, run directly on the inputs' average, gives the block the unit writes to
    // both outputs; a right input that is the negated left one feeds the amp what silence does.
    MonoProbe unit("ACD_AC30Brilliant", 8, kSampleRate);
    MonoProbe twin("ACD_AC30Brilliant", 8, kSampleRate);
    std::vector<float> left{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<float> right{3, 2, 1, 0, -1, -2, -3, -4};
    std::vector<float> outLeft(8);
    std::vector<float> outRight(8);
    const std::vector<float> average{2, 2, 2, 2, 2, 2, 2, 2};
    std::vector<float> direct(8);
    for (int block = 0; block < 3; ++block) {
        unit.processAmp(left.data(), right.data(), outLeft.data(), outRight.data());
        twin.getAlgorithm().process(average.data(), average.data() + 8, direct.data());
        EXPECT_EQ(outLeft, direct);
        EXPECT_EQ(outRight, direct);
    }
    EXPECT_NE(outLeft, average) << "the finished algorithm shapes the mix";
    MonoProbe quiet("ACD_AC30Brilliant", 8, kSampleRate);
    std::vector<float> negated(8);
    for (int i = 0; i < 8; ++i) {
        negated[static_cast<std::size_t>(i)] = -left[static_cast<std::size_t>(i)];
    }
    MonoProbe silent("ACD_AC30Brilliant", 8, kSampleRate);
    std::vector<float> zeros(8, 0.0f);
    std::vector<float> silentLeft(8);
    std::vector<float> silentRight(8);
    quiet.processAmp(left.data(), negated.data(), outLeft.data(), outRight.data());
    silent.processAmp(zeros.data(), zeros.data(), silentLeft.data(), silentRight.data());
    EXPECT_EQ(outLeft, silentLeft);
}

// The top-boost units hand their two inputs and two outputs to the algorithm as they come: on each
// base the hook's block is what the algorithm gives from the same two inputs, apart (the algorithm
// mixes them itself), so a hook that fed it one side on both inputs fails.
template <typename Unit> class StereoHookProbe : public Unit {
public:
    StereoHookProbe() : Unit(Unit::definition().modelId, 8, kSampleRate) {}
    using Unit::processAmp;
};

template <typename Unit> void expectTheHookHandsOnBothSides() {
    SCOPED_TRACE(Unit::definition().modelId);
    StereoHookProbe<Unit> unit;
    Ac30Tb direct(8, kSampleRate, 1.0f);
    for (Ac30Tb* amp : {&unit.getAlgorithm(), &direct}) {
        amp->setGain(0.8f, true);
        amp->setMasterVolume(0.7f, true);
    }
    const std::vector<float> left{0.5f, -0.25f, 0.125f, 0.75f, -0.5f, 0.25f, 0.0f, -0.125f};
    const std::vector<float> right{-0.125f, 0.375f, 0.25f, -0.5f, 0.625f, 0.0f, -0.25f, 0.5f};
    std::vector<float> outL(8), outR(8), directL(8), directR(8), onlyLeft(8), onlyLeftR(8);
    Ac30Tb leftTwice(8, kSampleRate, 1.0f);
    leftTwice.setGain(0.8f, true);
    leftTwice.setMasterVolume(0.7f, true);
    for (int block = 0; block < 4; ++block) {
        std::vector<float> inL = left, inR = right;
        unit.processAmp(inL.data(), inR.data(), outL.data(), outR.data());
        direct.process(left.data(), right.data(), directL.data(), directR.data());
        leftTwice.process(left.data(), left.data(), onlyLeft.data(), onlyLeftR.data());
        EXPECT_EQ(outL, directL) << "block " << block;
        EXPECT_EQ(outR, directR) << "block " << block;
    }
    EXPECT_NE(outL, onlyLeft) << "the right input is heard";
}

TEST(Ac30TbUnits, TheBlockHookHandsBothInputsAndOutputsToTheAlgorithm) {
    expectTheHookHandsOnBothSides<ACD_Ac30Tb>();
    expectTheHookHandsOnBothSides<ACD_Ac30TbKV>();
    expectTheHookHandsOnBothSides<ACD_Ac30TbRW>();
}

// ---------------------------------------------------------------------------------------------
// Models whose algorithm classes share one folder name that folder in their descriptors (the
// units' includes are made from it too).
TEST(SharedAlgorithmFolders, TheDescriptorsNameTheSharedFolder) {
    const std::pair<const char*, const char*> rows[] = {
        {"ACD_TenBandEQMono", "TenBandEQ"},
        {"ACD_TenBandEQStereo", "TenBandEQ"},
        {"ACD_CryBabyGCB95", "CryBaby"},
        {"ACD_CryBabyQ535", "CryBaby"},
        {"ACD_CryBabyV847", "CryBaby"},
        {"ACD_NoiseGate", "NoiseGate"},
        {"ACD_NoiseGatePalomar", "NoiseGate"},
        {"ACD_TCIntegratedPreStatic", "TCIntegratedPre"},
        {"ACD_MonsterLite", "Monster"},
        {"ACD_DrovinV3Lite", "DrovinV3"},
        {"ACD_SVTBlueLineKV", "SVTBlueLine"},
        {"ACD_SuperDorrickKVVintageACD", "SuperDorrickKV"},
        {"ACD_SuperDorrickVintage", "SuperDorrick"},
        {"ACD_SuperDorrickVintageCabIR", "SuperDorrick"},
        {"ACD_MarkIICClassA", "MarkIIC"},
        {"ACD_MarkIICClassACabIR", "MarkIIC"},
        {"ACD_MarkIICClassAKV", "MarkIIC"},
        {"ACD_MarkIICClassARW", "MarkIIC"},
        {"ACD_MarkIICClassAB", "MarkIIC"},
        {"ACD_MarkIICClassABCabIR", "MarkIIC"},
        {"ACD_MarkIICClassABKV", "MarkIIC"},
        {"ACD_MarkIICClassABRW", "MarkIIC"},
    };
    for (const auto& [id, folder] : rows) {
        const auto found = documents().find(id);
        ASSERT_NE(found, documents().end()) << id;
        EXPECT_EQ(found->second.descriptor.info.algoRootFolder, folder) << id;
    }
}

// The amps and drive pedals whose descriptors carry an input load in their "info" block, as the
// texts it is written with; the amps never read it and keep the base's, the pedals report the same
// figures (the registry-wide test above holds that).
TEST(AmpDescriptors, CarryTheirLoadTexts) {
    const struct {
        const char* id;
        const char* impedance;
        const char* capacitance;
    } rows[] = {
        {"ACD_OrangeRockerverb50MKIII", "12.6e9", "110.0"},
        {"ACD_OrangeRockerverb50MKIIICabIR", "12.6e9", "110.0"},
        {"ACD_Kelderan7W3", "12.6e9", "110.0"},
        {"ACD_Kelderan7W3CabIR", "12.6e9", "110.0"},
        {"ACD_SLO100", "1e6", "0.0"},
        {"ACD_SLO100CabIR", "1e6", "0.0"},
        {"ACD_CorlanSablin", "530.0e3", "3.3"},
        {"ACD_CorlanSablinCabIR", "530.0e3", "3.3"},
        {"ACD_KlonCentaur", "1e6", "0.0"},
        {"ACD_SD1", "322.0e3", "47000.0"},
        {"ACD_TubeScreamer", "287000", "2.5"},
        {"ACD_ZenDrive", "1e6", "0.0"},
        {"ACD_KingOfTone", "500000", "2.0"},
        {"ACD_TimmyV3", "580000", "110.0"},
        {"ACD_Blumes", "1e6", "0.0"},
        {"ACD_Plumes", "1e6", "0.0"},
        {"ACD_Greenbox10", "420000", "0.0"},
        {"ACD_DS1", "401000", "3.5"},
        {"ACD_DistortionPlus", "1e6", "60.0"},
        {"ACD_Rat", "540000", "1000.0"},
        {"ACD_BluesBreaker", "687500", "0.0"},
        {"ACD_Lightspeed", "1e6", "0.0"},
        {"ACD_FablorDrive", "1e6", "0.0"},
        {"ACD_Marrek", "824500", "0.0"},
        {"ACD_Palladium", "993400", "220.0"},
        {"ACD_TubeDriver", "1e6", "47.0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const auto found = documents().find(row.id);
        ASSERT_NE(found, documents().end());
        EXPECT_EQ(found->second.descriptorInfo.at("impedance"), row.impedance);
        EXPECT_EQ(found->second.descriptorInfo.at("capacitance"), row.capacitance);
    }
    // The coloured boxes that keep the base's load carry none in their descriptors.
    for (const char* id : {"ACD_Blackbox", "ACD_Greenbox", "ACD_Orangebox", "ACD_Yellowbox"}) {
        SCOPED_TRACE(id);
        const auto found = documents().find(id);
        ASSERT_NE(found, documents().end());
        EXPECT_EQ(found->second.descriptorInfo.count("impedance"), 0u);
        EXPECT_EQ(found->second.descriptorInfo.count("capacitance"), 0u);
    }
}

// The preamp and drive pedals without a load of their own, the external cabinet and the compressors,
// gates, volume and swell units carry no load in their descriptors at all: the host takes the base's
// 1e6 and 0.01 for them.
TEST(EffectDescriptors, ThoseKeepingTheBaseLoadCarryNoLoadEntries) {
    for (const char* id : {"ACD_RackPreamp", "ACD_Rockman", "ACD_ModernBassOverdrive", "ACD_ObsessiveDrive",
                           "ACD_LargeOverdrive", "ACD_BluesDriver", "ACD_JRockettDude", "ACD_NobelsOdr1",
                           "ACD_ExternalCab", "ACD_CS3",
                           "ACD_CompressorSimple", "ACD_CompressorSimpleSoftKnee", "ACD_DynaComp", "ACD_Sustain",
                           "ACD_UA1176", "ACD_ChromeGate", "ACD_NoiseGate", "ACD_NoiseGatePalomar",
                           "ACD_VolumePedal", "ACD_VolumeSwell", "ACD_SlowAttack"}) {
        SCOPED_TRACE(id);
        const auto found = documents().find(id);
        ASSERT_NE(found, documents().end());
        EXPECT_FALSE(found->second.descriptorInfo.contains("impedance"));
        EXPECT_FALSE(found->second.descriptorInfo.contains("capacitance"));
    }
}

// The shown forms of the amp base's entries and of the own controls that carry a display map or
// position names: the bypass toggle naming its positions in both names on nine models, the gate's
// five settings in mixed case with both names on three, three cabinet models showing the amp level
// and the gate ahead of the cabinets (the others after the first cabinet), and the knobs and
// switches whose figures the panel shows.
TEST(AmpControlDescriptions, BaseVariantsMapsAndPositionsAsTheModelsShowThem) {
    // A missing model, description or entry throws, which fails the test with its name.
    const auto elementOf = [](const std::string& id, const std::string& control) -> const UiElement& {
        const std::vector<UiElement>& ui = documents().at(id).description.value().ui;
        const auto element =
            std::find_if(ui.begin(), ui.end(), [&](const UiElement& e) { return e.controlId == control; });
        if (element == ui.end()) {
            throw std::runtime_error(id + " shows no " + control);
        }
        return *element;
    };
    const std::vector<DisplayNames> offOnBoth{{"Off", "Off"}, {"On", "On"}}, offOnShort{{"Off", ""}, {"On", ""}};
    const std::set<std::string> bypassNamedTwice{
        "ACD_Ochrel",          "ACD_OchrelCabIR",       "ACD_SVTBlueLine",         "ACD_SVTBlueLineCabIR",
        "ACD_SuperDorrick",    "ACD_SuperDorrickCabIR", "ACD_SuperDorrickVintage", "ACD_SuperDorrickVintageCabIR",
        "ACD_BVDorrickTVCabIR"};
    const std::set<std::string> gateNamedTwice{"ACD_Ochrel", "ACD_OchrelCabIR", "ACD_BVDorrickTVCabIR"};
    const std::vector<DisplayNames> gateBoth{
        {"Off", "Off"}, {"Low", "Low"}, {"Med", "Med"}, {"High", "High"}, {"Max", "Max"}};
    const std::vector<DisplayNames> gateShort{{"OFF", ""}, {"LOW", ""}, {"MED", ""}, {"HIGH", ""}, {"MAX", ""}};
    for (const char* id :
         {"ACD_Ochrel", "ACD_OchrelCabIR", "ACD_SVTBlueLine", "ACD_SVTBlueLineCabIR", "ACD_SuperDorrick",
          "ACD_SuperDorrickCabIR", "ACD_SuperDorrickVintage", "ACD_SuperDorrickVintageCabIR", "ACD_BVDorrickTV",
          "ACD_BVDorrickTVCabIR", "ACD_SLO100", "ACD_SLO100CabIR", "ACD_StudioPreamp", "ACD_StudioTubePreamp",
          "ACD_BV59Dorrick", "ACD_BV59DorrickCabIR", "ACD_BVDrovinV3CabIR", "ACD_AC30Brilliant",
          "ACD_AC30Normal", "ACD_AC30BrilliantCabIR", "ACD_AC30NormalCabIR", "ACD_Lirrow", "ACD_BE100", "ACD_BE100CabIR", "ACD_Grindel15",
          "ACD_Grindel15CabIR", "ACD_Grindel15Med", "ACD_Grindel15MedCabIR", "ACD_Grindel15High",
          "ACD_Grindel15HighCabIR", "ACD_BVCust59Dorrick", "ACD_BVCust59DorrickCabIR", "ACD_BVDrovinV3",
          "ACD_BVAlcornNoFx", "ACD_BVAlcornNoFxCabIR", "ACD_MorvelReverb65NoFx", "ACD_MorvelReverb65NoFxCabIR",
          "ACD_MorvelReverb65IvrelNoFx", "ACD_MorvelReverb65IvrelNoFxCabIR", "ACD_MorvelReverbCustom15NoFxCabIR",
          "ACD_MorvelReverb65VibratoCabIRConvRvb", "ACD_MorvelReverb65IvrelVibratoCabIRConvRvb",
          "ACD_MorvelReverbCustom15VibratoCabIRConvRvb", "ACD_Uberschall", "ACD_UberschallCabIR", "ACD_CorlanSablin",
          "ACD_CorlanSablinCabIR", "ACD_BVWrennet57", "ACD_BVWrennet57CabIR"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(elementOf(id, "bypass").displayListItems, bypassNamedTwice.count(id) ? offOnBoth : offOnShort);
        EXPECT_EQ(elementOf(id, "gatePreset").displayListItems, gateNamedTwice.count(id) ? gateBoth : gateShort);
    }

    // After the own controls: the cabinet first (order 1), or the amp level and the gate first
    // (order 2: the Ochrel, Dorrick TV and Drovin 800 cabinet units).
    const std::vector<std::string> cabinet{"cabsimid", "mic", "micposition", "micdistance", "micaxis", "lpf", "hpf"};
    const std::vector<std::string> ampLevelAndGate{"outputLevel", "gatePreset"};
    const std::vector<std::string> secondCabinet{"cab2simid",   "miccab2", "micpositioncab2", "micdistancecab2",
                                                 "micaxiscab2", "lpfcab2", "hpfcab2",         "cabsim2enabled",
                                                 "pancab1",     "pancab2", "dualcabblend"};
    const auto tail = [&](bool ampFirst) {
        std::vector<std::string> ids = ampFirst ? ampLevelAndGate : cabinet;
        const std::vector<std::string>& then = ampFirst ? cabinet : ampLevelAndGate;
        ids.insert(ids.end(), then.begin(), then.end());
        ids.insert(ids.end(), secondCabinet.begin(), secondCabinet.end());
        return ids;
    };
    for (const auto& [id, ampFirst] :
         std::vector<std::pair<std::string, bool>>{{"ACD_OchrelCabIR", true},
                                                   {"ACD_BVDorrickTVCabIR", true},
                                                   {"ACD_BVDrovinV3CabIR", true},
                                                   {"ACD_SLO100CabIR", false},
                                                   {"ACD_SVTBlueLineCabIR", false},
                                                   {"ACD_SuperDorrickCabIR", false},
                                                   {"ACD_SuperDorrickVintageCabIR", false},
                                                   {"ACD_BV59DorrickCabIR", false},
                                                   {"ACD_BVCust59DorrickCabIR", false},
                                                   {"ACD_BVAlcornNoFxCabIR", false},
                                                   {"ACD_MorvelReverb65NoFxCabIR", false},
                                                   {"ACD_MorvelReverb65IvrelNoFxCabIR", false},
                                                   {"ACD_MorvelReverbCustom15NoFxCabIR", false},
                                                   // The vibrato combos take the base's pooled reverb convolver as their third.
                         {"ACD_MorvelReverb65VibratoCabIRConvRvb", false},
                                                   {"ACD_MorvelReverb65IvrelVibratoCabIRConvRvb", false},
                                                   {"ACD_MorvelReverbCustom15VibratoCabIRConvRvb", false},
                                                   {"ACD_BVAlcornVibratoCabIRConRvb", false},
                                                   {"ACD_BVWrennet57CabIR", false},
                                                   {"ACD_HalvardCabIR", false},
                                                   {"ACD_UberschallCabIR", false},
                                                   {"ACD_CorlanSablinCabIR", false}}) {
        const std::vector<std::string> ids = idsOf(documents().at(id).description->ui);
        const std::vector<std::string> expected = tail(ampFirst);
        ASSERT_GE(ids.size(), expected.size()) << id;
        EXPECT_EQ(std::vector<std::string>(ids.end() - static_cast<std::ptrdiff_t>(expected.size()), ids.end()),
                  expected)
            << id;
        EXPECT_EQ(ids.front(), "bypass") << id;
    }
    // The plain amp base's panels open with the bypass and close on the amp level and the gate.
    for (const char* id : {"ACD_Ochrel", "ACD_SLO100", "ACD_SVTBlueLine", "ACD_StudioPreamp", "ACD_StudioTubePreamp",
                           "ACD_SuperDorrick", "ACD_SuperDorrickVintage", "ACD_BV59Dorrick", "ACD_BVDorrickTV",
                           "ACD_BVWrennet57", "ACD_BVCust59Dorrick", "ACD_BVDrovinV3", "ACD_BVAlcornNoFx",
                           "ACD_CorlanSablin", "ACD_MorvelReverb65NoFx", "ACD_MorvelReverb65IvrelNoFx",
                           "ACD_Uberschall", "ACD_Halvard"}) {
        const std::vector<std::string> ids = idsOf(documents().at(id).description->ui);
        ASSERT_GE(ids.size(), 3u) << id;
        EXPECT_EQ(ids.front(), "bypass") << id;
        EXPECT_EQ(std::vector<std::string>(ids.end() - 2, ids.end()), ampLevelAndGate) << id;
    }

    // Own controls with a display map (the Ochrel, Blueline and tube preamp panels are in
    // AmpControlTablesTest): the Mark IIC's graphic-EQ bands are sliders in dB.
    const DisplayMap bandDb{-12, 12, 0.1f, "t50", "dB", 1};
    const std::pair<const char*, const char*> bands[] = {
        {"lowgeq", "80"}, {"lowmidgeq", "240"}, {"midgeq", "750"}, {"highmidgeq", "2.2K"}, {"highgeq", "6.6K"}};
    for (const char* id :
         {"ACD_MarkIICClassA", "ACD_MarkIICClassACabIR", "ACD_MarkIICClassAB", "ACD_MarkIICClassABCabIR"}) {
        for (const auto& [control, name] : bands) {
            const UiElement& band = elementOf(id, control);
            EXPECT_EQ(band.displayNames, (DisplayNames{name, name})) << id << "." << control;
            EXPECT_EQ(band.displayType, "slider") << id << "." << control;
            EXPECT_EQ(band.displayMap, bandDb) << id << "." << control;
        }
        EXPECT_EQ(elementOf(id, "enablegeq").displayNames, (DisplayNames{"GEQ", "GEQ"})) << id;
    }
    // One control id, two labels: channel 1's gain is its volume knob, channel 2's the lead gain.
    const std::pair<const char*, const char*> gainLabels[] = {{"ACD_MarkIICClassA", "Volume"},
                                                              {"ACD_MarkIICClassACabIR", "Volume"},
                                                              {"ACD_MarkIICClassAB", "Gain"},
                                                              {"ACD_MarkIICClassABCabIR", "Gain"}};
    for (const auto& [id, label] : gainLabels) {
        EXPECT_EQ(elementOf(id, "gain").displayNames, (DisplayNames{label, label})) << id;
        EXPECT_EQ(elementOf(id, "gain").displayType, "knob") << id;
    }

}

// ---------------------------------------------------------------------------------------------
// Facts of families other engineers extract: these fail until the family is in the catalogue.

struct ControlFact {
    const char* id;
    const char* controlType;
    Value defaultValue;
    const char* setter;
    bool flagOnInit; // ignored for a setter that takes the value alone
};

void expectFacts(const char* modelId, const std::vector<ControlFact>& facts, const char* acdCategory) {
    SCOPED_TRACE(modelId);
    const auto found = documents().find(modelId);
    ASSERT_TRUE(found != documents().end()) << modelId << " is not in the catalogue yet";
    EXPECT_EQ(found->second.descriptorInfo.at("acdCategory"), acdCategory);
    std::string failure;
    const std::vector<AcdParameter> own = ownControls(found->second.descriptor, acdCategory, failure);
    ASSERT_EQ(failure, "");
    ASSERT_EQ(own.size(), facts.size());
    const std::unique_ptr<IDspUnit> unit = createTwin(modelId);
    const amp::SetterLog* log = setterLogOf(*unit);
    ASSERT_NE(log, nullptr);
    for (std::size_t i = 0; i < facts.size(); ++i) {
        const ControlFact& fact = facts[i];
        SCOPED_TRACE(fact.id);
        EXPECT_EQ(own[i].controlId, fact.id);
        EXPECT_EQ(own[i].controlType, fact.controlType);
        IParameter& parameter = *unit->getParameter(fact.id);
        EXPECT_EQ(valueOf(parameter), fact.defaultValue);
        apply(parameter, fact.defaultValue, true);
        const amp::SetterCall* call = log->lastCallOf(fact.setter);
        ASSERT_NE(call, nullptr) << fact.setter << " not called";
        if (call->flag != amp::SetterFlag::none) {
            EXPECT_EQ(call->flag, fact.flagOnInit ? amp::SetterFlag::set : amp::SetterFlag::cleared);
        }
        apply(parameter, fact.defaultValue, false);
        EXPECT_NE(log->lastCallOf(fact.setter)->flag, amp::SetterFlag::set);
    }
}

// The effect units' algorithms as each unit builds them: the class, the arguments after the block
// size and the sample rate, and the block form that runs it ("stereo" hands the four buffers on,
// "bufferedPerSample" folds the inputs to mono and runs one sample at a time, "custom" is a hook of
// its own); and the tempo object of a tap-tempo unit, as its bpm, time and bounds in seconds, or,
// for a unit whose tempo drives a rate, its bpm, rate and bounds in Hz.
TEST(EffectAlgorithms, EachUnitBuildsItsAlgorithmAndTempoObjectAsGiven) {
    struct Case {
        const char* id;
        const char* algorithm; // "class form arguments..."
        const char* tempo;     // "bpm initial lower upper", " Hz" after a rate; "" for none
    };
    const Case cases[] = {
        {"ACD_SpectralReverb", "SpectralReverb stereo", ""},
        {"ACD_AutoSwellDelay", "AutoSwellDelay stereo", "120 1 0.03 1.5"},
        {"ACD_BoilerPlateMono", "BoilerPlateMono stereo", "120 1 0.001 2"},
        {"ACD_BoilerPlateMonoJUX", "BoilerPlateMonoJUX stereo", "120 1 0.03 1.5"},
        {"ACD_BoilerPlateStereo", "BoilerPlateStereo stereo", "120 1 0.001 2"},
        {"ACD_BoilerPlateDelayFilter", "BoilerPlateDelayFilter stereo 1.11f", "120 1 0.03 1.11"},
        {"ACD_BoilerPlateStereoFilter", "BoilerPlateStereoFilter stereo 1.11f", "120 1 0.03 1.11"},
        {"ACD_BoilerPlatePingPong", "BoilerPlatePingPong custom 1.5f", "120 1 0.03 1.5"},
        {"ACD_BoilerPlateReverse", "AcdBoilerPlateReverse stereo", "120 1 0.03 0.8"},
        {"ACD_BoilerPlateTapeLite", "BoilerPlateTapeLite stereo 1.5f", "120 1 0.03 1.5"},
        {"ACD_DM2", "DM2 bufferedPerSample", "120 1 0.03 1.5"},
        {"ACD_EchoMachine", "EchoMachine bufferedPerSample", "120 1 0.03 1.5"},
        {"ACD_Doubler", "Doubler stereo 0.01f", ""},
        {"ACD_DuckingDelay", "BoilerPlateDucking stereo 2.0f", "120 1 0.03 2"},
        {"ACD_ModDelay", "ModDelay custom", "120 1 0.03 2"},
        {"ACD_DynamicDelay", "DynamicDelay stereo", "120 1 0.03 2"},
        {"ACD_EchoplexEP3", "EchoplexEP3 monoInto", "120 1 0.03 1.5"},
        {"ACD_EchoplexEP3Stereo", "EchoplexEP3Stereo stereo", "120 1 0.03 1.5"},
        {"ACD_Ravell", "Ravell stereo 3.0f", "120 1 0 3"},
        {"ACD_MemoryMan", "MemoryMan monoInto", "120 1 0.03 1"},
        {"ACD_MemoryManStereo", "MemoryManStereo stereo", "120 1 0.03 1"},
        {"ACD_HaloDelay", "HaloDelay stereo 90.0f 0.0f 0.0f 90.0f 256", "120 1 0.001 2"},
        {"ACD_HaloDelayStereo", "HaloDelayStereo stereo", "120 1 0.001 2"},
        {"ACD_HoldDelay", "HoldDelay stereo", "120 1 0.005 2"},
        {"ACD_HoldDelayStereo", "HoldDelayStereo stereo", "120 1 0.005 2"},
        {"ACD_BVPingPong", "BVPingPong stereo", "120 1 0.001 2"},
        {"ACD_BVReverse", "BVReverse stereo", "120 1 0.03 1.5"},
        {"ACD_BVDelayFilter", "BVDelayFilter stereo", "120 1 0.001 2"},
        {"ACD_BVDelayFilterStereo", "BVDelayFilterStereo stereo", "120 1 0.001 2"},
        {"ACD_ModDelayJUX", "ModDelayJUX custom", "120 1 0.03 1.5"},
        {"ACD_MultitapDelay", "BoilerPlateMultiTap stereo 1", "120 1 0.03 0.5"},
        {"ACD_SpectralDelay", "SpectralDelay stereo", "120 1 0 1.5"},
        {"ACD_MultiplyDelay", "MultiplyDelay stereo", "120 1 0.005 2"},
        {"ACD_MultiplyDelayMono", "MultiplyDelayMono monoInto", "120 1 0.005 2"},
        {"ACD_Polyhedron", "Polyhedron stereo", "120 1 0.001 2"},
        {"ACD_StepFilterDelay", "StepFilterDelay stereo", "120 1 0.001 2"},
        {"ACD_RackDelay", "RackDelay monoInto", "120 1 0.005 5"},
        {"ACD_RackDelayStereo", "RackDelayStereo stereo", "120 1 0.005 5"},
        {"ACD_SpaceEcho", "SpaceEcho custom", "120 1 0.03 1.5"},
        {"ACD_SpaceEchoStereo", "SpaceEchoStereo custom", "120 1 0.03 1.5"},
        {"ACD_ChromaticPitchShifter", "ChromaticPitchShifter stereo 0.5f", "120 1 0 0.5"},
        {"ACD_DiatonicPitchShifter", "DiatonicPitchShifter custom 0.5f", "120 1 0 0.5"},
        {"ACD_PolyPitchShifter", "PolyPitchShifter perSampleMono 8000.0f", ""},
        {"ACD_PolyChord", "PolyChord perSampleMono", ""},
        {"ACD_MicroPitch", "MicroPitch stereo", ""},
        {"ACD_Bramlet", "Bramlet inPlaceMono", ""},
        {"ACD_POG", "POG perSampleMono", ""},
        {"ACD_WhammyV5Classic", "WhammyV5Classic stereo", ""},
        {"ACD_WhammyV5Detune", "WhammyV5Detune stereo", ""},
        {"ACD_WhammyV5Harmony", "WhammyV5Harmony stereo", ""},
        {"ACD_DeepFreeze", "DeepFreeze custom 8.0f", ""},
        {"ACD_Freeze", "Freeze custom 8", ""},
        {"ACD_Freqout", "Freqout stereo", ""},
        {"ACD_GranularArp", "GranularArp stereo 1.0f", "120 1 0 1"},
        {"ACD_PitchSequencer", "PitchSequencer custom", "120 1 0.001 3"},
        {"ACD_WaveMorphSynth", "WaveMorphSynth stereo", "120 1 0.01 20 Hz"},
        {"ACD_GuitarSynth", "GuitarSynth stereo", "120 1 0.01 20 Hz"},
        {"ACD_GuitarSynthLite", "GuitarSynthLite stereo", "120 1 0.01 20 Hz"},
        // The boosts, fuzzes, overdrives and coloured boxes: the mono hooks sum into the algorithm's
        // own buffer (then into the left output, or in place), the others forward the four buffers;
        // the fuzz with octave, the green Russian fuzz, the ram's head, the Ranger, the tube driver and
        // four of the boxes take an input scale of 1.
        {"ACD_BigFuzz", "BigFuzz stereo", ""},
        {"ACD_BigFuzzKV", "BigFuzzKV stereo", ""},
        {"ACD_GreenRussianBmp", "GreenRussianBmp monoInto 1.0f", ""},
        {"ACD_RamsHeadBmp", "RamsHeadBmp monoInto 1.0f", ""},
        {"ACD_Fuzz", "Fuzz stereo 1.0f", ""},
        {"ACD_GeFuzzFace", "GeFuzzFace custom", ""},
        {"ACD_RoundFuzz", "RoundFuzz custom", ""},
        {"ACD_SwordFuzz", "SwordFuzz stereo", ""},
        {"ACD_VariFuzz", "VariFuzz mono", ""},
        {"ACD_Octavia", "Octavia stereo", ""},
        {"ACD_Boost", "Boost stereo", ""},
        {"ACD_EPBooster", "EPBooster stereo", ""},
        {"ACD_Rangemaster", "Rangemaster monoInto", ""},
        {"ACD_Ranger", "Ranger stereo 1.0f", ""},
        {"ACD_TCIntegratedPre", "TCIntegratedPre stereo", ""},
        {"ACD_TCIntegratedPreStatic", "TCIntegratedPreStatic stereo", ""},
        {"ACD_BluesDriver", "BluesDriver stereo", ""},
        {"ACD_JRockettDude", "JRockettDude stereo", ""},
        {"ACD_KlonCentaur", "KlonCentaur inPlaceMono", ""},
        {"ACD_NobelsOdr1", "NobelsOdr1 stereo", ""},
        {"ACD_SD1", "SD1 mono", ""},
        {"ACD_TubeScreamer", "TubeScreamer stereo", ""},
        {"ACD_ZenDrive", "ZenDrive inPlaceMono", ""},
        {"ACD_KingOfTone", "KingOfTone monoInto", ""},
        {"ACD_TimmyV3", "TimmyV3 monoInto", ""},
        {"ACD_Blumes", "Blumes stereo", ""},
        {"ACD_Plumes", "Plumes stereo", ""},
        {"ACD_ObsessiveDrive", "ObsessiveDrive stereo", ""},
        {"ACD_LargeOverdrive", "LargeOverdrive mono 1.0f", ""},
        {"ACD_TubeDriver", "TubeDriver monoInto 1.0f", ""},
        {"ACD_Blackbox", "Blackbox inPlaceMono 1.0f", ""},
        {"ACD_Orangebox", "Orangebox stereo 1.0f", ""},
        {"ACD_Yellowbox", "Yellowbox stereo 1.0f", ""},
        {"ACD_Greenbox", "Greenbox monoInto 1.0f", ""},
        {"ACD_Greenbox10", "Greenbox10 stereo", ""},
        // The distortion and preamp pedals: DS1 and DistortionPlus oversample three times with
        // anti-aliasing filter 10, DistortionPlus, FablorDrive and ModernBassOverdrive take an input
        // scale of 1.
        {"ACD_DS1", "DS1 stereo 3 10", ""},
        {"ACD_DistortionPlus", "DistortionPlus monoInto 1.0f 3 10", ""},
        {"ACD_Rat", "Rat monoInto", ""},
        {"ACD_BluesBreaker", "BluesBreaker monoInto", ""},
        {"ACD_Lightspeed", "Lightspeed custom", ""},
        {"ACD_FablorDrive", "FablorDrive monoInto 1.0f", ""},
        {"ACD_Marrek", "Marrek monoInto", ""},
        {"ACD_Palladium", "Palladium stereo", ""},
        {"ACD_RackPreamp", "RackPreamp stereo", ""},
        {"ACD_Rockman", "Rockman stereo", ""},
        {"ACD_ModernBassOverdrive", "ModernBassOverdrive stereo 1.0f", ""},
        // The step filter's step time: 120 bpm, 1 s, held within 0.02..2 s.
        {"ACD_StepFilter", "StepFilter custom", "120 1 0.02 2"},
        // The equalisers and the wahs take only the block size and the sample rate: the five-band
        // parametric hands the four buffers on, the mono ten-band runs its own buffer in place, the
        // graphic ones and the Palomar parametric run in hooks of their own (the left input as a
        // range), and the wahs run their core from its own input block into its output block.
        {"ACD_FiveBandParamEQ", "FiveBandParamEQ stereo", ""},
        {"ACD_PalomarFiveBandEq1", "PalomarFiveBandEq1 custom", ""},
        {"ACD_PalomarSevenBandEq", "PalomarSevenBandEq custom", ""},
        {"ACD_PalomarPEQ", "PalomarPEQ custom", ""},
        {"ACD_BVBassGraphicEQ7", "BVBassGraphicEQ7 custom", ""},
        {"ACD_BVGraphicEQ7Wide", "BVGraphicEQ7Wide custom", ""},
        {"ACD_TenBandEQMono", "TenBandEQMono inPlaceMono", ""},
        {"ACD_TenBandEQStereo", "TenBandEQStereo custom", ""},
        {"ACD_CryBabyGCB95", "CryBabyGCB95 bufferedMono", ""},
        {"ACD_CryBabyV847", "CryBabyV847 bufferedMono", ""},
        {"ACD_CryBabyQ535", "CryBabyQ535 bufferedMono", ""},
        // The dynamics units: the soft-knee compressor starts at 0.5 s attack and release, 0 dB
        // threshold, 2:1 and a 6 dB knee until its first init or set; the simple compressor and the
        // sustainer take an input scale of 1.
        {"ACD_CS3", "CS3 stereo", ""},
        {"ACD_CompressorSimple", "CompressorSimple mono 1.0f", ""},
        {"ACD_CompressorSimpleSoftKnee", "CompressorSimpleSoftKnee monoInto 0.5f 0.5f 0.0f \"2:1\" 6.0f", ""},
        {"ACD_DynaComp", "DynaComp stereo", ""},
        {"ACD_Sustain", "Sustain monoInto 1.0f", ""},
        {"ACD_UA1176", "UA1176 stereo", ""},
        // The network reverbs take a third argument of 1; the room, hall and modulated hall
        // reverbs only the block size and the sample rate.
        // The two-rotor cabinets take an input gain of 1 on their mono sum; the single rotors none.
        {"ACD_TorvaneLeslie122", "TorvaneLeslie122 stereo 1.0f", ""},
        {"ACD_TorvaneLeslie147", "TorvaneLeslie147 stereo 1.0f", ""},
        {"ACD_TorvaneOssiter", "TorvaneOssiter stereo", ""},
        {"ACD_BVTorvaneOssiter", "BVTorvaneOssiter stereo", ""},
        {"ACD_Ambient", "Ambient stereo 1.0f", ""},
        {"ACD_Arena", "Arena stereo 1.0f", ""},
        {"ACD_VelmarLargeHall", "AcdVelmarLargeHall custom", ""},
        {"ACD_VelmarSmallRoom", "AcdVelmarSmallRoom custom", ""},
        {"ACD_VelmarLargeModulatedHall", "VelmarLargeModulatedHall custom", ""},
        {"ACD_VelmarSmallModulatedHall", "VelmarSmallModulatedHall custom", ""},
        // The modulation units: a rate-based tempo object holds its rate in Hz, starting at 1 Hz
        // within the rate knob's range; the step tremolo holds its step time in seconds.
        {"ACD_ChorusCE2", "ChorusCE2 inPlaceMono", "120 1 0.3 4 Hz"},
        {"ACD_ChorusCE2B", "ChorusCE2B inPlaceMono", "120 1 0.3 4 Hz"},
        {"ACD_ChorusCE3", "ChorusCE3 stereo", "120 1 0.3 4 Hz"},
        {"ACD_Chorus_CE5Mono", "Chorus_CE5Mono monoInto", "120 1 0.257 8.747 Hz"},
        {"ACD_Chorus_CE5Stereo", "Chorus_CE5Stereo stereo", "120 1 0.257 8.747 Hz"},
        {"ACD_DimensionChorus", "DimensionChorus custom", ""},
        {"ACD_ChorusSine", "ChorusSine stereo", "120 1 0.08 10 Hz"},
        {"ACD_ChorusTriangle", "ChorusTriangle stereo", "120 1 0.08 10 Hz"},
        {"ACD_FlangerSine", "FlangerSine stereo", "120 1 0.08 10 Hz"},
        {"ACD_FlangerTriangle", "FlangerTriangle stereo", "120 1 0.08 10 Hz"},
        {"ACD_Flanger2p0Mono", "Flanger2p0Mono monoInto", "120 1 0.1 12 Hz"},
        {"ACD_Flanger2p0Stereo", "Flanger2p0Stereo stereo", "120 1 0.1 12 Hz"},
        {"ACD_ElectricMistress", "ElectricMistress perSampleMono", "120 1 0.0455 11.5 Hz"},
        {"ACD_KdzFlanger", "KdzFlanger mono 1.0f", "120 1 0.078 8.26 Hz"},
        {"ACD_JC120ChorusEffect", "JC120ChorusEffect stereo", ""},
        {"ACD_JC120VibratoEffect", "JC120VibratoEffect stereo", "120 1 0.958 8.26 Hz"},
        {"ACD_TriStereoChorus", "TriStereoChorus custom", ""},
        {"ACD_TriStereoChorusLite", "TriStereoChorusLite custom", ""},
        {"ACD_UniVibe", "UniVibe stereo", "120 1 0 8.3 Hz"},
        {"ACD_VibratoVB2", "VibratoVB2 stereo", "120 1 2.4 15 Hz"},
        {"ACD_Ossiter", "Ossiter stereo", "120 1 0.67 5.67 Hz"},
        {"ACD_TremoloBias", "TremoloBias stereo", "120 1 0.75 12 Hz"},
        {"ACD_TremoloHarmonic", "TremoloHarmonic stereo", "120 1 1.75 8.5 Hz"},
        {"ACD_TremoloSine", "TremoloSine stereo", "120 1 1.3 10 Hz"},
        {"ACD_TremoloVintage", "TremoloVintage stereo", "120 1 1.3 10 Hz"},
        {"ACD_TrisoletTremolo", "TrisoletTremolo stereo", "120 1 0.975 10.8 Hz"},
        {"ACD_BVWL65Tremolo", "BVWL65Tremolo stereo", ""},
        {"ACD_StepTremolo", "StepTremolo custom", "120 1 0.02 2"},
        {"ACD_StereoPanner", "StereoPanner custom", "120 1 0.5 10 Hz"},
        // The ring modulator's algorithm takes a third argument that it does not use; the unit passes 1.
        {"ACD_RingModulator", "RingModulator stereo 1.0f", "120 1 0.1 1000 Hz"},
        {"ACD_PhaserVelmar", "PhaserVelmar monoInto", "120 1 0.08 10 Hz"},
        {"ACD_PhaserP90", "PhaserP90 monoInto", "120 1 0.1 10 Hz"},
        {"ACD_PhaserPH3", "PhaserPH3 inPlaceMono", "120 1 0.1 22 Hz"},
        {"ACD_SmallStone", "SmallStone stereo", "120 1 0.15 16 Hz"},
        // The reverbs: the convolution units hand the shared reverb convolver to their algorithm.
        {"ACD_BVLargeHall", "BVLargeHall stereo", ""},
        {"ACD_BVSmallHall", "BVSmallHall stereo", ""},
        {"ACD_BVLargeRoom", "BVLargeRoom stereo", ""},
        {"ACD_BVSmallRoom", "BVSmallRoom stereo", ""},
        {"ACD_Cirrostratus", "Cirrostratus stereo", ""},
        {"ACD_CirrostratusLite", "CirrostratusLite stereo", ""},
        {"ACD_CloudReverb", "CloudReverb stereo", ""},
        {"ACD_HarwickDriveConv", "HarwickDriveConv stereo @reverbConvolver", ""},
        {"ACD_BVAmbienceConv", "BVAmbienceConv stereo @reverbConvolver", ""},
        {"ACD_BVCathedralConv", "BVCathedralConv stereo @reverbConvolver", ""},
        {"ACD_BVChamberConv", "BVChamberConv stereo @reverbConvolver", ""},
        {"ACD_BVEtherealHallConv", "BVEtherealHallConv stereo @reverbConvolver", ""},
        {"ACD_BVHallOfDoomConv", "BVHallOfDoomConv stereo @reverbConvolver", ""},
        {"ACD_BVNewAgeHallConv", "BVNewAgeHallConv stereo @reverbConvolver", ""},
        {"ACD_BVRichPlateConv", "BVRichPlateConv stereo @reverbConvolver", ""},
        {"ACD_BVWarmPlateConv", "BVWarmPlateConv stereo @reverbConvolver", ""},
        {"ACD_BVSpring63Conv", "BVSpring63Conv stereo @reverbConvolver", ""},
        {"ACD_BVSpring65Conv", "BVSpring65Conv stereo @reverbConvolver", ""},
        {"ACD_BVSpring63", "BVSpring63 stereo", ""},
        {"ACD_BVSpring65", "BVSpring65 stereo", ""},
        {"ACD_Spring65", "AcdSpring65 custom", ""},
        {"ACD_Spring65New", "AcdSpring65New custom", ""},
        {"ACD_Ga15Reverb", "Ga15Reverb stereo", ""},
        {"ACD_BVLargePlate", "BVLargePlate stereo", ""},
        {"ACD_BVSmallPlate", "BVSmallPlate stereo", ""},
        {"ACD_BVShimmer", "BVShimmer stereo", ""},
        {"ACD_SlimmerShimmer", "SlimmerShimmer stereo", ""},
        // The nebula reverbs: stage coefficient magnitude 1, size factor 1, 50 active stages of 50 built.
        {"ACD_NebulaReverse", "NebulaReverse custom 1.0f 1.0f 50 50", ""},
        {"ACD_NebulaTamed", "NebulaTamed custom 1.0f 1.0f 50 50", ""},
    };
    std::map<std::string, json> units;
    for (const json& family : catalogueFamilies()) {
        for (const json& unit : family.at("units")) {
            units[unit.at("id").get<std::string>()] = unit;
        }
    }
    const auto number = [](const json& value) {
        std::ostringstream text;
        text << value.get<double>();
        return text.str();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_EQ(units.count(c.id), 1u);
        const json& unit = units.at(c.id);
        std::string algorithm = unit.at("algorithm").at("class").get<std::string>() + " " +
                                unit.at("algorithm").at("form").get<std::string>();
        for (const json& argument : unit.at("algorithm").at("args")) {
            algorithm += " " + argument.get<std::string>();
        }
        EXPECT_EQ(algorithm, c.algorithm);
        std::string tempo;
        if (unit.contains("tempo") && !unit.at("tempo").is_null()) {
            const json& t = unit.at("tempo");
            tempo = number(t.at("bpm")) + " " + number(t.at("initial")) + " " + number(t.at("lower")) + " " +
                    number(t.at("upper"));
            if (unit.at("descriptor").at("tapTempo") == "frequency") {
                tempo += " Hz";
            }
        }
        EXPECT_EQ(tempo, c.tempo);
    }
}

// The effect models' knob and slider maps: range, step, taper, units and precision as shown.
TEST(EffectControlDescriptions, KnobsShowTheirMaps) {
    struct Case {
        const char* id;
        const char* control;
        DisplayMap map;
    };
    const DisplayMap shelfDb{-12, 12, 0.1f, "t50", "dB", 1}, timeMs{5, 2000, 1, "t50", "ms", 0};
    const Case cases[] = {
        {"ACD_StereoPanner", "rate", {0.5f, 10, 0.1f, "t50", "Hz", 1}},
        {"ACD_BVLargeHall", "predelay", {0, 500, 1, "t50", "ms", 0}},
        {"ACD_BVSmallRoom", "predelay", {0, 500, 1, "t50", "ms", 0}},
        {"ACD_BVLargeHall", "highshelfgaindb", shelfDb},
        {"ACD_BVSmallHall", "lowshelfgaindb", shelfDb},
        {"ACD_BVLargeRoom", "highshelfgaindb", shelfDb},
        {"ACD_BVSmallRoom", "lowshelfgaindb", shelfDb},
        {"ACD_BVLargePlate", "highdampgaindb", {-20, 0, 1, "t50", "dB", 0}},
        {"ACD_BVLargePlate", "lowdampgaindb", {-20, 0, 1, "t50", "db", 0}},
        {"ACD_BVSmallPlate", "highdamping", {-20, 0, 1, "t50", "dB", 0}},
        {"ACD_BVSmallPlate", "lowdamping", {-20, 0, 1, "t50", "db", 0}},
        {"ACD_MultiplyDelay", "delayleft", timeMs},
        {"ACD_MultiplyDelay", "delayright", timeMs},
        {"ACD_MultiplyDelayMono", "delay", timeMs},
        {"ACD_GuitarSynthLite", "oscpitch", {-24, 12, 1, "t50", "semi", 0}},
        {"ACD_GuitarSynthLite", "pitchwheel", {-1200, 1200, 1, "t50", "cents", 0}},
        {"ACD_GuitarSynthLite", "ratehz", {0.01f, 20, 0.01f, "t50", "Hz", 2}},
    };
    for (const Case& c : cases) {
        const std::vector<UiElement>& ui = documents().at(c.id).description.value().ui;
        const auto element =
            std::find_if(ui.begin(), ui.end(), [&](const UiElement& e) { return e.controlId == c.control; });
        ASSERT_NE(element, ui.end()) << c.id << "." << c.control;
        EXPECT_EQ(element->displayMap, c.map) << c.id << "." << c.control;
    }
}

TEST(ExtractedAmpFacts, Ac30TopBoostUnits) {
    const std::vector<ControlFact> facts{
        {"gain", "continuous", 0.5f, "setGain", true},
        {"bass", "continuous", 0.5f, "setBass", true},
        {"mid", "continuous", 0.5f, "setMid", true},
        {"treb", "continuous", 0.5f, "setTreb", true},
        {"bias", "continuous", 0.5f, "setBias", true},
        {"sag", "discrete", 0, "setSag", false},
        {"mastervolume", "continuous", 0.5f, "setMasterVolume", true},
        {"brightsw", "bool", false, "setBrightSw", false},
        {"cut", "continuous", 0.5f, "setCut", true},
    };
    expectFacts("ACD_Ac30Tb", facts, "DspUnitACDAmp");
    expectFacts("ACD_Ac30TbKV", facts, "DspUnitACDAmpKV");
    expectFacts("ACD_Ac30TbRW", facts, "DspUnitACDAmpRW");
}

// The Dorrick units: on the 59 the sag sits between the bias and the presence; on the TV it comes
// last, after the two switches and the bias.
TEST(ExtractedAmpFacts, DorrickUnits) {
    const std::vector<ControlFact> dorrick59{
        {"gain", "continuous", 0.5f, "setGain", true},         {"bass", "continuous", 0.5f, "setBass", true},
        {"mid", "continuous", 0.5f, "setMid", true},           {"treb", "continuous", 0.5f, "setTreb", true},
        {"bias", "continuous", 0.5f, "setBias", true},         {"sag", "discrete", 0, "setSag", false},
        {"presence", "continuous", 0.5f, "setPresence", true}, {"blend", "continuous", 0.5f, "setBlend", true},
    };
    expectFacts("ACD_Dorrick59", dorrick59, "DspUnitACDAmp");
    expectFacts("ACD_Dorrick59KV", dorrick59, "DspUnitACDAmpKV");
    expectFacts("ACD_Dorrick59RW", dorrick59, "DspUnitACDAmpRW");
    expectFacts("ACD_DorrickTVKV",
                {
                    {"gain", "continuous", 0.5f, "setGain", true},
                    {"bass", "continuous", 0.5f, "setBass", true},
                    {"mid", "continuous", 0.5f, "setMid", true},
                    {"treb", "continuous", 0.5f, "setTreb", true},
                    {"deep", "bool", false, "setDeep", false},
                    {"bright", "bool", false, "setBright", false},
                    {"bias", "continuous", 0.5f, "setBias", true},
                    {"sag", "discrete", 0, "setSag", false},
                },
                "DspUnitACDAmpKV");
}

// The Rectifier registers master first and gain last, the reverse of its panel.
TEST(ExtractedAmpFacts, DualRectifierUnits) {
    const std::vector<ControlFact> facts{
        {"master", "continuous", 0.5f, "setMaster", true}, {"presence", "continuous", 0.5f, "setPresence", true},
        {"bass", "continuous", 0.5f, "setBass", true},     {"mid", "continuous", 0.5f, "setMid", true},
        {"treb", "continuous", 0.5f, "setTreb", true},     {"gain", "continuous", 0.5f, "setGain", true},
    };
    expectFacts("ACD_DualRectifier", facts, "DspUnitACDAmp");
    expectFacts("ACD_DualRectifierCabIR", facts, "DspUnitACDAmpCabsim");
}

// The Rock-Bottom head's eleven controls; its KV unit's ten, whose mid frequency starts at 1575 Hz
// and whose hi boost is a 0.5 knob. The switches go without the init flag from both handlers.
TEST(ExtractedAmpFacts, GK800RBUnits) {
    const std::vector<ControlFact> head{
        {"volume", "continuous", 0.5f, "setVolume", true},
        {"bass", "continuous", 0.5f, "setBass", true},
        {"midlo", "continuous", 0.5f, "setMidLo", true},
        {"midhi", "continuous", 0.5f, "setMidHi", true},
        {"treb", "continuous", 0.5f, "setTreb", true},
        {"boostenable", "bool", false, "setBoostEnable", false},
        {"boost", "continuous", 0.5f, "setBoost", true},
        {"locut", "bool", false, "setLoCut", false},
        {"midcontour", "bool", false, "setMidContour", false},
        {"hiboost", "bool", false, "setHiBoost", false},
        {"mastervolume", "continuous", 0.5f, "setMasterVolume", true},
    };
    expectFacts("ACD_GK800RB", head, "DspUnitACDAmp");
    expectFacts("ACD_GK800RBCabIR", head, "DspUnitACDAmpCabsim");
    expectFacts("ACD_GK800RBKV",
                {
                    {"gain", "continuous", 0.5f, "setGain", true},
                    {"bass", "continuous", 0.5f, "setBass", true},
                    {"mid", "continuous", 0.5f, "setMid", true},
                    {"midfreq", "continuous", 1575.0f, "setMidfreq", true},
                    {"treb", "continuous", 0.5f, "setTreb", true},
                    {"bias", "continuous", 0.5f, "setBias", true},
                    {"boost", "continuous", 0.5f, "setBoost", true},
                    {"locut", "bool", false, "setLoCut", false},
                    {"midcontour", "bool", false, "setMidContour", false},
                    {"hiboost", "continuous", 0.5f, "setHiBoost", true},
                },
                "DspUnitACDAmpKV");
}

// Each amp control reaches the algorithm setter named after its label with the value as it came: a
// knob with the init flag from its init handler and without it from its set handler, a switch, a
// sag or a text never with the flag.
TEST(ExtractedAmpFacts, EachControlReachesTheSetterOfItsLabel) {
    for (const LabelledUnit& each : labelledAmpUnits()) {
        const std::unique_ptr<IDspUnit> unit = createTwin(each.unit);
        ASSERT_NE(unit, nullptr) << each.unit;
        const amp::SetterLog* log = setterLogOf(*unit);
        ASSERT_NE(log, nullptr) << each.unit;
        for (const auto& [control, label] : each.labels) {
            const std::string name = std::string(each.unit) + "." + control;
            const std::string setter = std::string("set") + label;
            IParameter& parameter = *unit->getParameter(control);
            const bool knob = dynamic_cast<Parameter<float>*>(&parameter) != nullptr;
            Value value;
            if (knob) {
                value = 0.25f;
            } else if (dynamic_cast<Parameter<int>*>(&parameter) != nullptr) {
                value = 2;
            } else if (dynamic_cast<Parameter<bool>*>(&parameter) != nullptr) {
                value = true;
            } else {
                value = std::string("bass");
            }
            for (const bool init : {true, false}) {
                apply(parameter, value, init);
                const amp::SetterCall* call = log->lastCallOf(setter);
                ASSERT_NE(call, nullptr) << name << " reaches no " << setter;
                EXPECT_TRUE(sameValue(call->value, value)) << name;
                if (knob) {
                    EXPECT_EQ(call->flag, init ? amp::SetterFlag::set : amp::SetterFlag::cleared) << name;
                } else {
                    EXPECT_NE(call->flag, amp::SetterFlag::set) << name;
                }
            }
        }
    }
}

// The bass amp over the Morvel65 algorithm: its bright switch goes without the init flag from both
// handlers.
TEST(ExtractedAmpFacts, DualPeregalBassUnit) {
    expectFacts("ACD_DualPeregalBassKV",
                {
                    {"gain", "continuous", 0.5f, "setGain", true},
                    {"bass", "continuous", 0.5f, "setBass", true},
                    {"mid", "continuous", 0.5f, "setMid", true},
                    {"treb", "continuous", 0.5f, "setTreb", true},
                    {"bias", "continuous", 0.5f, "setBias", true},
                    {"sag", "discrete", 0, "setSag", false},
                    {"brightsw", "bool", false, "setBrightSw", false},
                },
                "DspUnitACDAmpKV");
}

TEST(ExtractedAmpFacts, Kdz100SUnits) {
    const std::vector<ControlFact> facts{
        {"gain", "continuous", 0.5f, "setGain", true},
        {"volume", "continuous", 0.5f, "setVolume", true},
        {"bass", "continuous", 0.5f, "setBass", true},
        {"mid", "continuous", 0.5f, "setMid", true},
        {"treb", "continuous", 0.5f, "setTreb", true},
        {"presence", "continuous", 0.5f, "setPresence", true},
        {"resonance", "continuous", 0.5f, "setResonance", true},
        {"speakerimpedanceenable", "bool", false, "setSpeakerImpedanceEnable", false},
    };
    for (const char* channel : {"Blue", "Green", "Red"}) {
        const std::string id = std::string("ACD_Kdz100S") + channel;
        expectFacts(id.c_str(), facts, "DspUnitACDAmp");
        expectFacts((id + "CabIR").c_str(), facts, "DspUnitACDAmpCabsim");
        expectFacts((id + "KV").c_str(), facts, "DspUnitACDAmpKV");
    }
    const auto blue = documents().find("ACD_Kdz100SBlue");
    ASSERT_TRUE(blue != documents().end()) << "ACD_Kdz100SBlue is not in the catalogue yet";
    ASSERT_TRUE(blue->second.description.has_value());
    EXPECT_EQ(blue->second.description->info.displayNames, (DisplayNames{"KDZ 6240 IIIS 6L6 Blue", "6240 IIIS Blue"}));
    // The speaker-impedance switch takes its value alone, from both paths.
    const std::unique_ptr<IDspUnit> unit = createTwin("ACD_Kdz100SRedKV");
    dynamic_cast<Parameter<bool>&>(*unit->getParameter("speakerimpedanceenable")).init(true);
    EXPECT_EQ(setterLogOf(*unit)->lastCallOf("setSpeakerImpedanceEnable")->flag, amp::SetterFlag::none);
}

// ---------------------------------------------------------------------------------------------
// The complete amp catalogue: these counts are reached only once every amp family is extracted.

TEST(CompleteAmpCatalogue, Has244AmpUnitsOnTheirBases) {
    std::map<std::string, int> byBase;
    int amps = 0;
    for (const auto& [id, docs] : documents()) {
        if (docs.descriptorInfo.at("algoCategory") == "amp") {
            ++amps;
            ++byBase[docs.descriptorInfo.at("acdCategory").get<std::string>()];
        }
    }
    EXPECT_EQ(amps, 244);
    EXPECT_EQ(byBase["DspUnitACDAmp"], 81);
    EXPECT_EQ(byBase["DspUnitACDAmpCabsim"], 60);
    EXPECT_EQ(byBase["DspUnitACDAmpKV"], 55);
    EXPECT_EQ(byBase["DspUnitACDAmpRW"], 39);
    EXPECT_EQ(byBase["DspUnitACDAmpCabsimReverb"], 9);
}

// Every amp whose panel shows a second cabinet shows the whole second-cabinet group, from the
// cabinet to its pans and the blend, in the base's order (the B-15's cabinet unit once stopped at
// "cabsim2enabled").
TEST(CompleteAmpCatalogue, EverySecondCabinetShowsItsPansAndBlend) {
    const std::vector<std::string> group{"cab2simid",   "miccab2", "micpositioncab2", "micdistancecab2",
                                         "micaxiscab2", "lpfcab2", "hpfcab2",         "cabsim2enabled",
                                         "pancab1",     "pancab2", "dualcabblend"};
    int shown = 0;
    for (const auto& [id, docs] : documents()) {
        if (docs.descriptorInfo.at("algoCategory") != "amp" || !docs.description) {
            continue;
        }
        const std::vector<std::string> ids = idsOf(docs.description->ui);
        const auto first = std::find(ids.begin(), ids.end(), "cab2simid");
        if (first == ids.end()) {
            continue;
        }
        ++shown;
        SCOPED_TRACE(id);
        ASSERT_GE(ids.end() - first, static_cast<std::ptrdiff_t>(group.size()));
        EXPECT_EQ(std::vector<std::string>(first, first + static_cast<std::ptrdiff_t>(group.size())), group);
    }
    EXPECT_GT(shown, 0);
}

// Every amp panel that shows the cabinet shows each cabinet entry under the cabinet base's names
// and display types, the four cut filters with their hertz maps.
TEST(CompleteAmpCatalogue, EveryCabinetEntryShowsTheCabinetBasesNames) {
    const DisplayMap highCut{1000, 20000, 100, "t50", "Hz", 0};
    const DisplayMap lowCut{20, 500, 1, "t50", "Hz", 0};
    struct Entry {
        const char* id;
        const char* name;
        const char* displayType;
        std::optional<DisplayMap> map;
    };
    const Entry entries[] = {
        {"cabsimid", "Cabinet", "cab", std::nullopt},
        {"mic", "Mic", "multi", std::nullopt},
        {"micposition", "Mic Position", "multi", std::nullopt},
        {"micdistance", "Mic Distance", "multi", std::nullopt},
        {"micaxis", "Mic Axis", "multi", std::nullopt},
        {"lpf", "High Cut", "knob", highCut},
        {"hpf", "Low Cut", "knob", lowCut},
        {"cab2simid", "Cabinet2", "cab", std::nullopt},
        {"miccab2", "Mic 2", "multi", std::nullopt},
        {"micpositioncab2", "Mic 2 Position", "multi", std::nullopt},
        {"micdistancecab2", "Mic 2 Distance", "multi", std::nullopt},
        {"micaxiscab2", "Mic 2 Axis", "multi", std::nullopt},
        {"lpfcab2", "High Cut 2", "knob", highCut},
        {"hpfcab2", "Low Cut 2", "knob", lowCut},
        {"cabsim2enabled", "Enable Mic 2", "2PositionToggle", std::nullopt},
        {"pancab1", "Pan 1", "knob", std::nullopt},
        {"pancab2", "Pan 2", "knob", std::nullopt},
        {"dualcabblend", "Blend", "knob", std::nullopt},
    };
    int shown = 0;
    for (const auto& [id, docs] : documents()) {
        if (docs.descriptorInfo.at("algoCategory") != "amp" ||
            docs.descriptorInfo.at("acdCategory") != "DspUnitACDAmpCabsim" || !docs.description) {
            continue;
        }
        const std::vector<UiElement>& ui = docs.description->ui;
        ++shown;
        for (const Entry& entry : entries) {
            const auto element =
                std::find_if(ui.begin(), ui.end(), [&](const UiElement& e) { return e.controlId == entry.id; });
            ASSERT_NE(element, ui.end()) << id << "." << entry.id;
            EXPECT_EQ(element->displayNames, (DisplayNames{entry.name, entry.name})) << id << "." << entry.id;
            EXPECT_EQ(element->displayType, entry.displayType) << id << "." << entry.id;
            if (entry.map) {
                EXPECT_EQ(element->displayMap, *entry.map) << id << "." << entry.id;
            }
        }
    }
    EXPECT_GT(shown, 0);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Meter controls: the getter reports the algorithm's reading (0 before any block), so a value the
// host writes is stored but never read back, and the archive saves the reading.

TEST(MeterControls, ReportTheAlgorithmsReadingNotTheStoredValue) {
    const std::pair<const char*, const char*> meters[] = {{"ACD_UA1176", "displaymetervalue"},
                                                          {"ACD_CompressorSimpleSoftKnee", "displaygainreductiondb"}};
    for (const auto& [modelId, controlId] : meters) {
        SCOPED_TRACE(modelId);
        const std::unique_ptr<IDspUnit> unit = create(modelId);
        auto& meter = dynamic_cast<Parameter<float>&>(*unit->getParameter(controlId));
        EXPECT_EQ(meter.get(), 0.0f);
        meter.set(-20.0f);
        meter.init(-5.0f);
        EXPECT_EQ(meter.get(), 0.0f);
        DspArchive written;
        unit->getArchive(written);
        EXPECT_EQ(nlohmann::json::parse(written.toString()).at(controlId).get<float>(), 0.0f) << written.toString();
    }
}

// The dynamics units start at the midpoints of their continuous ranges (the soft-knee
// compressor's times as the floats nearest 0.500005 and 1.5005), the first list item, false and
// the preset minimum, before the algorithm has been told anything.
TEST(DynamicsUnits, StartAtTheMidpointsOfTheirRanges) {
    struct Start {
        const char* modelId;
        const char* controlId;
        Value value;
    };
    const Start starts[] = {
        {"ACD_CS3", "level", 0.5f},
        {"ACD_CS3", "sustain", 0.5f},
        {"ACD_CompressorSimple", "comppreset", 0},
        {"ACD_CompressorSimpleSoftKnee", "attacktime", 0.500005f},
        {"ACD_CompressorSimpleSoftKnee", "releasetime", 1.5005f},
        {"ACD_CompressorSimpleSoftKnee", "thresholddb", -37.0f},
        {"ACD_CompressorSimpleSoftKnee", "kneewidthdb", 9.0f},
        {"ACD_CompressorSimpleSoftKnee", "ratiodb", std::string("1:1")},
        {"ACD_CompressorSimpleSoftKnee", "makeupgaindb", 0.0f},
        {"ACD_CompressorSimpleSoftKnee", "drywet", 0.5f},
        {"ACD_DynaComp", "output", 0.5f},
        {"ACD_Sustain", "sensitivity", 0.5f},
        {"ACD_UA1176", "ratio", std::string("none")},
        {"ACD_UA1176", "metermode", false},
        {"ACD_UA1176", "gainreductionactive", false},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(std::string(start.modelId) + "." + start.controlId);
        const std::unique_ptr<IDspUnit> unit = create(start.modelId);
        EXPECT_EQ(valueOf(*unit->getParameter(start.controlId)), start.value);
    }
}

// The amp controls whose start or travel is not the knob's 0.5 in 0 to 1: the mid frequency in
// hertz, the Mark IIC's graphic-EQ bands in decibels, and the three-step power-supply sag. Each unit reports its
// start before the algorithm has been told anything, and its descriptor gives the travel.
TEST(AmpUnits, ControlsThatStartOrTravelOffTheKnobsMiddle) {
    struct Start {
        std::string modelId;
        const char* controlId;
        Value value;
        std::optional<float> min, max;
        std::vector<std::string> listItems;
    };
    // The units of the families with a control table in AmpControlTablesTest have their starts and
    // travels there.
    std::vector<Start> starts{
    };
    for (const char* id : {"ACD_Jcm800", "ACD_Jcm800KV", "ACD_Jcm800RW", "ACD_MonsterLite", "ACD_Plexi87",
                           "ACD_Plexi87KV", "ACD_Plexi87RW"}) {
        starts.push_back({id, "sag", 0, 0.0f, 2.0f, {}});
    }
    starts.push_back({"ACD_MonsterLite", "midfreq", 1575.0f, 150.0f, 3000.0f, {}});
    starts.push_back({"ACD_GK800RBKV", "midfreq", 1575.0f, 150.0f, 3000.0f, {}});
    for (const char* channel : {"Jubilee", "JubileeClip", "JubileeLead", "MarkIICClassA", "MarkIICClassAB"}) {
        for (const char* variant : {"", "CabIR", "KV", "RW"}) {
            const std::string id = std::string("ACD_") + channel + variant;
            starts.push_back({id, "sag", 0, 0.0f, 2.0f, {}});
            if (std::string(channel).rfind("MarkIIC", 0) == 0) {
                for (const char* band : {"lowgeq", "lowmidgeq", "midgeq", "highmidgeq", "highgeq"}) {
                    starts.push_back({id, band, 0.0f, -12.0f, 12.0f, {}});
                }
            }
        }
    }
    // The three-step sag of the other amp families with one, each starting on step 0.
    const std::vector<std::string> withSag{
        "ACD_Ac30Tb",     "ACD_Ac30TbKV",    "ACD_Ac30TbRW",    "ACD_Tolliver57RW",
        "ACD_BE100",      "ACD_BE100CabIR",  "ACD_BE100KV",     "ACD_BE100RW",
        "ACD_Dorrick59",  "ACD_Dorrick59KV", "ACD_Dorrick59RW", "ACD_DorrickTVKV",
        "ACD_Wrennet57",  "ACD_Wrennet57KV", "ACD_Wrennet57RW", "ACD_Sablin57",
        "ACD_Sablin57KV", "ACD_Sablin57RW",  "ACD_Sablin65",    "ACD_Sablin65KV",
        "ACD_Sablin65RW", "ACD_DR103",       "ACD_DR103KV",     "ACD_DR103RW",
        "ACD_Ga15RvtRW",  "ACD_Kdz3",        "ACD_Kdz3KV",      "ACD_Kdz3RW",
        "ACD_Umbrin",     "ACD_UmbrinKV",    "ACD_UmbrinRW",    "ACD_DualPeregalBassKV"};
    for (const std::string& id : withSag) {
        starts.push_back({id, "sag", 0, 0.0f, 2.0f, {}});
    }
    for (const char* channel : {"Grindel15", "Grindel15Med", "Grindel15High"}) {
        for (const char* variant : {"", "CabIR", "KV", "RW"}) {
            starts.push_back({std::string("ACD_") + channel + variant, "sag", 0, 0.0f, 2.0f, {}});
        }
    }
    // The Lirrow's string-dynamics frequency in hertz, the simulator's six pre-filters, the B-15's
    // input jack.
    for (const char* id : {"ACD_Lirrow", "ACD_LirrowKV", "ACD_LirrowRW"}) {
        starts.push_back({id, "strdynfreq", 5500.0f, 5000.0f, 6000.0f, {}});
    }
    for (const char* id : {"ACD_AcousticSim", "ACD_AcousticSimKV", "ACD_AcousticSimRW"}) {
        starts.push_back({id, "prefilttype", 0, 0.0f, 5.0f, {}});
    }
    for (const char* id : {"ACD_Ampeg66B15", "ACD_Ampeg66B15CabIR", "ACD_Ampeg66B15KVACD"}) {
        starts.push_back({id, "inputjack", std::string("guitar"), std::nullopt, std::nullopt, {"guitar", "bass"}});
    }
    for (const Start& start : starts) {
        SCOPED_TRACE(std::string(start.modelId) + "." + start.controlId);
        const std::unique_ptr<IDspUnit> unit = create(start.modelId);
        ASSERT_NE(unit->getParameter(start.controlId), nullptr);
        EXPECT_EQ(valueOf(*unit->getParameter(start.controlId)), start.value);
        const auto found = documents().find(start.modelId);
        ASSERT_TRUE(found != documents().end());
        const auto& parameters = found->second.descriptor.parameters;
        const auto parameter = std::find_if(parameters.begin(), parameters.end(),
                                            [&](const AcdParameter& p) { return p.controlId == start.controlId; });
        ASSERT_TRUE(parameter != parameters.end());
        EXPECT_EQ(parameter->min, start.min);
        EXPECT_EQ(parameter->max, start.max);
        EXPECT_EQ(parameter->listItems, start.listItems);
    }
}

// ---------------------------------------------------------------------------------------------
// The amp families of the second amp catalogue and the acoustic, B-15, BE100, Grindel, Harwick,
// Pellum, Diezel, Sablin, Kdz, Rectifier, Corvint, Hiwatt and JC families: what the descriptors
// name and what the panels show, as the models have them.

// The first amp catalogue's families after the AC30 channels: each unit's base, the algorithm
// class it is generated over (which its descriptor names too) and, where the family gives one,
// the root folder. The acoustic simulator's KV unit alone runs the KV algorithm; its RW unit runs
// the plain one.
TEST(AmpCatalogue, TheFirstFamiliesUnitsBasesAndAlgorithms) {
    struct Unit {
        const char* id;
        const char* acdCategory;
        const char* algorithm;
        const char* rootFolder; // null where the family leaves it
        const char* arguments;  // what the algorithm is built with after the block size and rate
    };
    const Unit units[] = {
        {"ACD_Ac30Tb", "DspUnitACDAmp", "Ac30Tb", "Ac30Tb", "1.0f"},
        {"ACD_Ac30TbKV", "DspUnitACDAmpKV", "Ac30Tb", "Ac30Tb", "1.0f"},
        {"ACD_Ac30TbRW", "DspUnitACDAmpRW", "Ac30Tb", "Ac30Tb", "1.0f"},
        {"ACD_Lirrow", "DspUnitACDAmp", "Lirrow", nullptr, "1.0f"},
        {"ACD_LirrowKV", "DspUnitACDAmpKV", "Lirrow", nullptr, "1.0f"},
        {"ACD_LirrowRW", "DspUnitACDAmpRW", "Lirrow", nullptr, "1.0f"},
        {"ACD_AcousticSim", "DspUnitACDAmp", "AcousticSim", nullptr, "1.0f"},
        {"ACD_AcousticSimKV", "DspUnitACDAmpKV", "AcousticSimKV", nullptr, "1.0f"},
        {"ACD_AcousticSimRW", "DspUnitACDAmpRW", "AcousticSim", nullptr, "1.0f"},
        {"ACD_Ampeg66B15", "DspUnitACDAmp", "Ampeg66B15", nullptr, "1.0f"},
        {"ACD_Ampeg66B15CabIR", "DspUnitACDAmpCabsim", "Ampeg66B15", nullptr, "1.0f"},
        {"ACD_Ampeg66B15KVACD", "DspUnitACDAmpKV", "Ampeg66B15KVACD", nullptr, "1.0f"},
        {"ACD_Tolliver57RW", "DspUnitACDAmpRW", "Tolliver57", nullptr, "1.0f"},
        {"ACD_BE100", "DspUnitACDAmp", "BE100", "BE100", "1.0f"},
        {"ACD_BE100CabIR", "DspUnitACDAmpCabsim", "BE100", "BE100", "1.0f"},
        {"ACD_BE100KV", "DspUnitACDAmpKV", "BE100", "BE100", "1.0f"},
        {"ACD_BE100RW", "DspUnitACDAmpRW", "BE100", "BE100", "1.0f"},
        {"ACD_Dorrick59", "DspUnitACDAmp", "Dorrick59", "Dorrick59", "1.0f"},
        {"ACD_Dorrick59KV", "DspUnitACDAmpKV", "Dorrick59", "Dorrick59", "1.0f"},
        {"ACD_Dorrick59RW", "DspUnitACDAmpRW", "Dorrick59", "Dorrick59", "1.0f"},
        {"ACD_DorrickTVKV", "DspUnitACDAmpKV", "DorrickTVKV", "DorrickTVKV", "1.0f"},
        {"ACD_Grindel15", "DspUnitACDAmp", "Grindel15", nullptr, "1.0f"},
        {"ACD_Grindel15CabIR", "DspUnitACDAmpCabsim", "Grindel15", nullptr, "1.0f"},
        {"ACD_Grindel15KV", "DspUnitACDAmpKV", "Grindel15", nullptr, "1.0f"},
        {"ACD_Grindel15RW", "DspUnitACDAmpRW", "Grindel15", nullptr, "1.0f"},
        {"ACD_Grindel15Med", "DspUnitACDAmp", "Grindel15Med", nullptr, "1.0f"},
        {"ACD_Grindel15MedCabIR", "DspUnitACDAmpCabsim", "Grindel15Med", nullptr, "1.0f"},
        {"ACD_Grindel15MedKV", "DspUnitACDAmpKV", "Grindel15Med", nullptr, "1.0f"},
        {"ACD_Grindel15MedRW", "DspUnitACDAmpRW", "Grindel15Med", nullptr, "1.0f"},
        {"ACD_Grindel15High", "DspUnitACDAmp", "Grindel15High", nullptr, "1.0f"},
        {"ACD_Grindel15HighCabIR", "DspUnitACDAmpCabsim", "Grindel15High", nullptr, "1.0f"},
        {"ACD_Grindel15HighKV", "DspUnitACDAmpKV", "Grindel15High", nullptr, "1.0f"},
        {"ACD_Grindel15HighRW", "DspUnitACDAmpRW", "Grindel15High", nullptr, "1.0f"},
    };
    std::map<std::string, std::string> generatedOver;
    for (const json& family : catalogueFamilies()) {
        for (const json& unit : family.at("units")) {
            generatedOver[unit.at("id").get<std::string>()] = unit.at("algorithm").at("class").get<std::string>();
        }
    }
    const std::map<std::string, std::string> argumentsGiven = algorithmArgumentsOfUnits();
    for (const Unit& unit : units) {
        SCOPED_TRACE(unit.id);
        const auto found = documents().find(unit.id);
        ASSERT_NE(found, documents().end());
        EXPECT_EQ(found->second.descriptorInfo.at("acdCategory"), unit.acdCategory);
        EXPECT_EQ(found->second.descriptorInfo.at("algoName"), unit.algorithm);
        EXPECT_EQ(found->second.descriptorInfo.at("algoCategory"), "amp");
        EXPECT_EQ(generatedOver[unit.id], unit.algorithm);
        EXPECT_EQ(argumentsGiven.at(unit.id), unit.arguments);
        if (unit.rootFolder != nullptr) {
            EXPECT_EQ(found->second.descriptor.info.algoRootFolder, unit.rootFolder);
        }
    }
}

// Each unit's base and the algorithm class it is generated over, which its descriptor names too.
TEST(AmpCatalogue, TheSecondFamiliesUnitsBasesAndAlgorithms) {
    struct Unit {
        const char* id;
        const char* acdCategory;
        const char* algorithm;
    };
    const Unit units[] = {
        {"ACD_HarwickDrive", "DspUnitACDAmp", "HarwickDrive"},
        {"ACD_HarwickDriveCabIR", "DspUnitACDAmpCabsim", "HarwickDrive"},
        {"ACD_PellumIV", "DspUnitACDAmp", "PellumIV"},
        {"ACD_PellumIVCabIR", "DspUnitACDAmpCabsim", "PellumIV"},
        {"ACD_PellumIVKV", "DspUnitACDAmpKV", "PellumIV"},
        {"ACD_PellumIVZUV", "DspUnitACDAmp", "PellumIVZUV"},
        {"ACD_PellumIVZUVCabIR", "DspUnitACDAmpCabsim", "PellumIVZUV"},
        {"ACD_PellumIVRW", "DspUnitACDAmpRW", "PellumIV"},
        {"ACD_SeprenSablin61RW", "DspUnitACDAmpRW", "SeprenSablin61"},
        {"ACD_Wrennet57", "DspUnitACDAmp", "Wrennet57"},
        {"ACD_Wrennet57KV", "DspUnitACDAmpKV", "Wrennet57"},
        {"ACD_Wrennet57RW", "DspUnitACDAmpRW", "Wrennet57"},
        {"ACD_DR103", "DspUnitACDAmp", "DR103"},
        {"ACD_DR103KV", "DspUnitACDAmpKV", "DR103"},
        {"ACD_DR103RW", "DspUnitACDAmpRW", "DR103"},
        {"ACD_Sablin57", "DspUnitACDAmp", "Sablin57"},
        {"ACD_Sablin57KV", "DspUnitACDAmpKV", "Sablin57"},
        {"ACD_Sablin57RW", "DspUnitACDAmpRW", "Sablin57"},
        {"ACD_Sablin65", "DspUnitACDAmp", "Sablin65"},
        {"ACD_Sablin65KV", "DspUnitACDAmpKV", "Sablin65"},
        {"ACD_Sablin65RW", "DspUnitACDAmpRW", "Sablin65"},
        {"ACD_SablinReverb65IvrelVibratoCabIRConvRvb", "DspUnitACDAmpCabsimReverb", "SablinReverb65IvrelVibratoBVS"},
        {"ACD_SablinReverb65IvrelVibratoNoFx", "DspUnitACDAmp", "SablinReverb65IvrelVibratoBVSNoFx"},
        {"ACD_SablinReverb65IvrelVibratoNoFxCabIR", "DspUnitACDAmpCabsim", "SablinReverb65IvrelVibratoBVSNoFx"},
        {"ACD_SablinReverb65NoFx", "DspUnitACDAmp", "SablinReverb65NoFx"},
        {"ACD_SablinReverb65NoFxCabIR", "DspUnitACDAmpCabsim", "SablinReverb65NoFx"},
        {"ACD_SablinReverb65NoFxKV", "DspUnitACDAmpKV", "SablinReverb65NoFx"},
        {"ACD_SablinReverb65Normal", "DspUnitACDAmp", "SablinReverb65Normal"},
        {"ACD_SablinReverb65NormalCabIR", "DspUnitACDAmpCabsim", "SablinReverb65Normal"},
        {"ACD_SablinReverb65VibratoCabIRConvRvb", "DspUnitACDAmpCabsimReverb", "SablinReverb65VibratoBVS"},
        {"ACD_SablinReverb68CustomCabIRConvRvb", "DspUnitACDAmpCabsimReverb", "SablinReverb68CustomBVS"},
        {"ACD_SablinReverb68CustomNoFx", "DspUnitACDAmp", "SablinReverb68CustomBVSNoFx"},
        {"ACD_SablinReverb68CustomNoFxCabIR", "DspUnitACDAmpCabsim", "SablinReverb68CustomBVSNoFx"},
        {"ACD_DiezelVh4Ch3", "DspUnitACDAmp", "DiezelVh4Ch3"},
        {"ACD_DiezelVh4Ch3CabIR", "DspUnitACDAmpCabsim", "DiezelVh4Ch3"},
        {"ACD_DualRectifier", "DspUnitACDAmp", "DualRectifier"},
        {"ACD_DualRectifierCabIR", "DspUnitACDAmpCabsim", "DualRectifier"},
        {"ACD_DualPeregalBassKV", "DspUnitACDAmpKV", "Morvel65"},
        {"ACD_Kdz100SBlue", "DspUnitACDAmp", "Kdz100SBlue"},
        {"ACD_Kdz100SBlueCabIR", "DspUnitACDAmpCabsim", "Kdz100SBlue"},
        {"ACD_Kdz100SBlueKV", "DspUnitACDAmpKV", "Kdz100SBlue"},
        {"ACD_Kdz100SGreen", "DspUnitACDAmp", "Kdz100SGreen"},
        {"ACD_Kdz100SGreenCabIR", "DspUnitACDAmpCabsim", "Kdz100SGreen"},
        {"ACD_Kdz100SGreenKV", "DspUnitACDAmpKV", "Kdz100SGreen"},
        {"ACD_Kdz100SRed", "DspUnitACDAmp", "Kdz100SRed"},
        {"ACD_Kdz100SRedCabIR", "DspUnitACDAmpCabsim", "Kdz100SRed"},
        {"ACD_Kdz100SRedKV", "DspUnitACDAmpKV", "Kdz100SRed"},
        {"ACD_Kdz3", "DspUnitACDAmp", "Kdz3"},
        {"ACD_Kdz3KV", "DspUnitACDAmpKV", "Kdz3"},
        {"ACD_Kdz3RW", "DspUnitACDAmpRW", "Kdz3"},
        {"ACD_Umbrin", "DspUnitACDAmp", "Umbrin"},
        {"ACD_UmbrinKV", "DspUnitACDAmpKV", "Umbrin"},
        {"ACD_UmbrinRW", "DspUnitACDAmpRW", "Umbrin"},
        {"ACD_GK800RB", "DspUnitACDAmp", "GK800RB"},
        {"ACD_GK800RBCabIR", "DspUnitACDAmpCabsim", "GK800RB"},
        {"ACD_GK800RBKV", "DspUnitACDAmpKV", "GK800RBKV"},
        {"ACD_Ga15RvtRW", "DspUnitACDAmpRW", "Ga15Rvt"},
        {"ACD_HiwattDR103CanMod", "DspUnitACDAmp", "HiwattDR103CanMod"},
        {"ACD_HiwattDR103CanModCabIR", "DspUnitACDAmpCabsim", "HiwattDR103CanMod"},
        {"ACD_CorvintAmp6L6Blue", "DspUnitACDAmp", "CorvintAmp6L6Blue"},
        {"ACD_CorvintAmp6L6BlueCabIR", "DspUnitACDAmpCabsim", "CorvintAmp6L6Blue"},
        {"ACD_CorvintAmp6L6BlueHalf", "DspUnitACDAmp", "CorvintAmp6L6BlueHalf"},
        {"ACD_CorvintAmp6L6BlueHalfCabIR", "DspUnitACDAmpCabsim", "CorvintAmp6L6BlueHalf"},
        {"ACD_CorvintAmp6L6Green", "DspUnitACDAmp", "CorvintAmp6L6Green"},
        {"ACD_CorvintAmp6L6GreenCabIR", "DspUnitACDAmpCabsim", "CorvintAmp6L6Green"},
        {"ACD_CorvintAmp6L6GreenHalf", "DspUnitACDAmp", "CorvintAmp6L6GreenHalf"},
        {"ACD_CorvintAmp6L6GreenHalfCabIR", "DspUnitACDAmpCabsim", "CorvintAmp6L6GreenHalf"},
        {"ACD_CorvintAmp6L6Red", "DspUnitACDAmp", "CorvintAmp6L6Red"},
        {"ACD_CorvintAmp6L6RedCabIR", "DspUnitACDAmpCabsim", "CorvintAmp6L6Red"},
        {"ACD_CorvintAmp6L6RedHalf", "DspUnitACDAmp", "CorvintAmp6L6RedHalf"},
        {"ACD_CorvintAmp6L6RedHalfCabIR", "DspUnitACDAmpCabsim", "CorvintAmp6L6RedHalf"},
        {"ACD_JC120", "DspUnitACDAmp", "JC120"},
        {"ACD_JC120CabIR", "DspUnitACDAmpCabsim", "JC120"},
        {"ACD_JC120KV", "DspUnitACDAmpKV", "JC120"},
    };
    std::map<std::string, std::string> generatedOver;
    for (const json& family : catalogueFamilies()) {
        for (const json& unit : family.at("units")) {
            generatedOver[unit.at("id").get<std::string>()] = unit.at("algorithm").at("class").get<std::string>();
        }
    }
    const std::map<std::string, std::string> argumentsGiven = algorithmArgumentsOfUnits();
    // What the algorithm is built with after the block size and the sample rate: an input level of 1
    // for these classes, the base's convolver for the three combos with their effects, and nothing
    // for the others.
    const std::map<std::string, std::string> argumentsOf{{"Wrennet57", "1.0f"},
                                                         {"SeprenSablin61", "1.0f"},
                                                         {"DR103", "1.0f"},
                                                         {"Sablin57", "1.0f"},
                                                         {"Sablin65", "1.0f"},
                                                         {"Kdz3", "1.0f"},
                                                         {"Umbrin", "1.0f"},
                                                         {"Morvel65", "1.0f"},
                                                         {"GK800RB", "1.0f"},
                                                         {"GK800RBKV", "1.0f"},
                                                         {"Ga15Rvt", "1.0f"},
                                                         {"JC120", "1.0f"},
                                                         {"SablinReverb65VibratoBVS", "@reverbConvolver"},
                                                         {"SablinReverb65IvrelVibratoBVS", "@reverbConvolver"},
                                                         {"SablinReverb68CustomBVS", "@reverbConvolver"}};
    // The root folder, for the families that give one: the algorithm's name, but the Kdz 100S
    // channels share one.
    const std::map<std::string, std::string> rootOf{
        {"HarwickDrive", "HarwickDrive"}, {"Wrennet57", "Wrennet57"},       {"SeprenSablin61", "SeprenSablin61"},
        {"PellumIV", "PellumIV"},         {"PellumIVZUV", "PellumIVZUV"},   {"DiezelVh4Ch3", "DiezelVh4Ch3"},
        {"Sablin57", "Sablin57"},         {"Sablin65", "Sablin65"},         {"DR103", "DR103"},
        {"Kdz100SBlue", "Kdz100S"},       {"Kdz100SGreen", "Kdz100S"},      {"Kdz100SRed", "Kdz100S"}};
    EXPECT_EQ(std::size(units), 74u);
    for (const Unit& unit : units) {
        SCOPED_TRACE(unit.id);
        const auto found = documents().find(unit.id);
        ASSERT_NE(found, documents().end());
        EXPECT_EQ(found->second.descriptorInfo.at("acdCategory"), unit.acdCategory);
        EXPECT_EQ(found->second.descriptorInfo.at("algoName"), unit.algorithm);
        EXPECT_EQ(generatedOver[unit.id], unit.algorithm);
        const auto arguments = argumentsOf.find(unit.algorithm);
        EXPECT_EQ(argumentsGiven.at(unit.id), arguments == argumentsOf.end() ? "" : arguments->second);
        if (const auto root = rootOf.find(unit.algorithm); root != rootOf.end()) {
            EXPECT_EQ(found->second.descriptor.info.algoRootFolder, root->second);
        }
    }
}

// The third range of amp units, from the JC120's cabinet-list units to the Rect2: each unit's base
// and algorithm, and how many stand on each base.
TEST(AmpCatalogue, TheThirdRangesUnitsBasesAndAlgorithms) {
    struct Unit {
        const char* id;
        const char* acdCategory;
        const char* algorithm;
    };
    const Unit units[] = {
        {"ACD_JC120KV", "DspUnitACDAmpKV", "JC120"},
        {"ACD_JC120RW", "DspUnitACDAmpRW", "JC120"},
        {"ACD_JCM800BVS", "DspUnitACDAmp", "JCM800BVS"},
        {"ACD_JCM800BVSCabIR", "DspUnitACDAmpCabsim", "JCM800BVS"},
        {"ACD_JCM800BVSKV", "DspUnitACDAmpKV", "JCM800BVS"},
        {"ACD_JTM45Head", "DspUnitACDAmp", "JTM45Head"},
        {"ACD_JTM45HeadCabIR", "DspUnitACDAmpCabsim", "JTM45Head"},
        {"ACD_JTM45TremCombo", "DspUnitACDAmp", "JTM45TremCombo"},
        {"ACD_JTM45TremComboCabIR", "DspUnitACDAmpCabsim", "JTM45TremCombo"},
        {"ACD_Jcm800", "DspUnitACDAmp", "Jcm800"},
        {"ACD_Jcm800KV", "DspUnitACDAmpKV", "Jcm800"},
        {"ACD_Jcm800RW", "DspUnitACDAmpRW", "Jcm800"},
        {"ACD_Jubilee", "DspUnitACDAmp", "Jubilee"},
        {"ACD_JubileeCabIR", "DspUnitACDAmpCabsim", "Jubilee"},
        {"ACD_JubileeClip", "DspUnitACDAmp", "JubileeClip"},
        {"ACD_JubileeClipCabIR", "DspUnitACDAmpCabsim", "JubileeClip"},
        {"ACD_JubileeClipKV", "DspUnitACDAmpKV", "JubileeClip"},
        {"ACD_JubileeClipRW", "DspUnitACDAmpRW", "JubileeClip"},
        {"ACD_JubileeKV", "DspUnitACDAmpKV", "Jubilee"},
        {"ACD_JubileeLead", "DspUnitACDAmp", "JubileeLead"},
        {"ACD_JubileeLeadCabIR", "DspUnitACDAmpCabsim", "JubileeLead"},
        {"ACD_JubileeLeadKV", "DspUnitACDAmpKV", "JubileeLead"},
        {"ACD_JubileeLeadRW", "DspUnitACDAmpRW", "JubileeLead"},
        {"ACD_JubileeRW", "DspUnitACDAmpRW", "Jubilee"},
        {"ACD_LinearGain", "DspUnitACDAmp", "LinearGain"},
        {"ACD_LinearGainKV", "DspUnitACDAmpKV", "LinearGain"},
        {"ACD_LinearGainRW", "DspUnitACDAmpRW", "LinearGain"},
        {"ACD_MarkIICClassA", "DspUnitACDAmp", "MarkIICClassA"},
        {"ACD_MarkIICClassAB", "DspUnitACDAmp", "MarkIICClassAB"},
        {"ACD_MarkIICClassABCabIR", "DspUnitACDAmpCabsim", "MarkIICClassAB"},
        {"ACD_MarkIICClassABKV", "DspUnitACDAmpKV", "MarkIICClassAB"},
        {"ACD_MarkIICClassABRW", "DspUnitACDAmpRW", "MarkIICClassAB"},
        {"ACD_MarkIICClassACabIR", "DspUnitACDAmpCabsim", "MarkIICClassA"},
        {"ACD_MarkIICClassAKV", "DspUnitACDAmpKV", "MarkIICClassA"},
        {"ACD_MarkIICClassARW", "DspUnitACDAmpRW", "MarkIICClassA"},
        {"ACD_MarshallPlexi", "DspUnitACDAmp", "MarshallPlexi"},
        {"ACD_MarshallPlexiCabIR", "DspUnitACDAmpCabsim", "MarshallPlexi"},
        {"ACD_MarshallPlexiKV", "DspUnitACDAmpKV", "MarshallPlexi"},
        {"ACD_MonsterLite", "DspUnitACDAmpKV", "MonsterLite"},
        {"ACD_Or120", "DspUnitACDAmp", "Or120"},
        {"ACD_Or120KV", "DspUnitACDAmpKV", "Or120"},
        {"ACD_Or120RW", "DspUnitACDAmpRW", "Or120"},
        {"ACD_OrangeRockerverb50MKIII", "DspUnitACDAmp", "OrangeRockerverb50MKIII"},
        {"ACD_OrangeRockerverb50MKIIICabIR", "DspUnitACDAmpCabsim", "OrangeRockerverb50MKIII"},
        {"ACD_Plexi87", "DspUnitACDAmp", "Plexi87"},
        {"ACD_Plexi87KV", "DspUnitACDAmpKV", "Plexi87"},
        {"ACD_Plexi87RW", "DspUnitACDAmpRW", "Plexi87"},
        {"ACD_Kelderan65", "DspUnitACDAmp", "Kelderan65"},
        {"ACD_Kelderan65KV", "DspUnitACDAmpKV", "Kelderan65"},
        {"ACD_Kelderan65RW", "DspUnitACDAmpRW", "Kelderan65"},
        {"ACD_Kelderan7W3", "DspUnitACDAmp", "Kelderan7W3"},
        {"ACD_Kelderan7W3CabIR", "DspUnitACDAmpCabsim", "Kelderan7W3"},
        {"ACD_KelderanReverb65CabIRConvRvb", "DspUnitACDAmpCabsimReverb", "KelderanReverb65BVS"},
        {"ACD_KelderanReverb65NoFx", "DspUnitACDAmp", "KelderanReverb65NoFx"},
        {"ACD_KelderanReverb65NoFxCabIR", "DspUnitACDAmpCabsim", "KelderanReverb65NoFx"},
        {"ACD_KelderanReverb68CabIRConvRvb", "DspUnitACDAmpCabsimReverb", "KelderanReverb68BVS"},
        {"ACD_KelderanReverb68NoFx", "DspUnitACDAmp", "KelderanReverb68NoFx"},
        {"ACD_KelderanReverb68NoFxCabIR", "DspUnitACDAmpCabsim", "KelderanReverb68NoFx"},
        {"ACD_Rect2", "DspUnitACDAmp", "Rect2"},
        {"ACD_Rect2KV", "DspUnitACDAmpKV", "Rect2"},
        {"ACD_Rect2RW", "DspUnitACDAmpRW", "Rect2"},
    };
    std::map<std::string, std::string> generatedOver;
    for (const json& family : catalogueFamilies()) {
        for (const json& unit : family.at("units")) {
            generatedOver[unit.at("id").get<std::string>()] = unit.at("algorithm").at("class").get<std::string>();
        }
    }
    // What the algorithm is built with after the block size and the sample rate: an input level of 1
    // for these classes, the base's convolver for the two Kelderan combos with their effects, and
    // nothing for the others.
    const std::map<std::string, std::string> argumentsOf{{"JC120", "1.0f"},
                                                         {"Jcm800", "1.0f"},
                                                         {"Jubilee", "1.0f"},
                                                         {"JubileeClip", "1.0f"},
                                                         {"JubileeLead", "1.0f"},
                                                         {"LinearGain", "1.0f"},
                                                         {"MarkIICClassA", "1.0f"},
                                                         {"MarkIICClassAB", "1.0f"},
                                                         {"MonsterLite", "1.0f"},
                                                         {"Or120", "1.0f"},
                                                         {"Plexi87", "1.0f"},
                                                         {"Kelderan65", "1.0f"},
                                                         {"Rect2", "1.0f"},
                                                         {"KelderanReverb65BVS", "@reverbConvolver"},
                                                         {"KelderanReverb68BVS", "@reverbConvolver"}};
    const std::map<std::string, std::string> argumentsGiven = algorithmArgumentsOfUnits();
    // How the block hook runs the algorithm: "stereo" hands the four buffers on unchanged, "mono"
    // runs the inputs' mean over the algorithm's block range into the left output and copies it
    // right, "monoInto" the same through the one-block call, and "custom" is the unit's own hook
    // (the 7W3 runs its amp's stages itself, the JCM800BVS its buffer in place).
    const std::map<std::string, std::string> formOf{
        {"JC120", "monoInto"},      {"JCM800BVS", "custom"},     {"Jubilee", "monoInto"},
        {"JubileeClip", "monoInto"}, {"JubileeLead", "monoInto"}, {"MarkIICClassA", "mono"},
        {"MarkIICClassAB", "mono"},  {"OrangeRockerverb50MKIII", "mono"}, {"Kelderan7W3", "custom"}};
    std::map<std::string, std::string> formGiven;
    for (const json& family : catalogueFamilies()) {
        for (const json& unit : family.at("units")) {
            formGiven[unit.at("id").get<std::string>()] = unit.at("algorithm").at("form").get<std::string>();
        }
    }
    EXPECT_EQ(std::size(units), 61u);
    std::map<std::string, int> byBase;
    for (const Unit& unit : units) {
        SCOPED_TRACE(unit.id);
        ++byBase[unit.acdCategory];
        const auto found = documents().find(unit.id);
        ASSERT_NE(found, documents().end());
        EXPECT_EQ(found->second.descriptorInfo.at("acdCategory"), unit.acdCategory);
        EXPECT_EQ(found->second.descriptorInfo.at("algoName"), unit.algorithm);
        EXPECT_EQ(generatedOver[unit.id], unit.algorithm);
        const auto arguments = argumentsOf.find(unit.algorithm);
        EXPECT_EQ(argumentsGiven.at(unit.id), arguments == argumentsOf.end() ? "" : arguments->second);
        const auto form = formOf.find(unit.algorithm);
        EXPECT_EQ(formGiven[unit.id], form == formOf.end() ? "stereo" : form->second);
    }
    EXPECT_EQ(byBase["DspUnitACDAmp"], 19);
    EXPECT_EQ(byBase["DspUnitACDAmpCabsim"], 13);
    EXPECT_EQ(byBase["DspUnitACDAmpCabsimReverb"], 2);
    EXPECT_EQ(byBase["DspUnitACDAmpKV"], 15);
    EXPECT_EQ(byBase["DspUnitACDAmpRW"], 12);
}

// The bass, Drovin, SLO, Silvertone, studio preamp, SuperDorrick, Alcorn, Quenby and Dorrick units:
// the algorithm class each builds and what it builds it with after the block size and the sample
// rate (an input level of 1, or nothing), and their tap-tempo keys.
TEST(AmpCatalogue, TheFourthRangesAlgorithmArguments) {
    struct Row {
        const char* id;
        const char* algorithm;
        const char* arguments;
    };
    const Row units[] = {{"ACD_Ochrel", "Ochrel", ""},
                         {"ACD_OchrelCabIR", "Ochrel", ""},
                         {"ACD_OchrelKV", "OchrelKV", "1.0f"},
                         {"ACD_DrovinV2KV", "DrovinV2KV", "1.0f"},
                         {"ACD_DrovinV3Lite", "DrovinV3Lite", "1.0f"},
                         {"ACD_SLO100", "SLO100", ""},
                         {"ACD_SLO100CabIR", "SLO100", ""},
                         {"ACD_SVTBlueLine", "SVTBlueLine", "1.0f"},
                         {"ACD_SVTBlueLineCabIR", "SVTBlueLine", "1.0f"},
                         {"ACD_SVTBlueLineKV", "SVTBlueLineKV", "1.0f"},
                         {"ACD_PeregalRW", "Peregal", "1.0f"},
                         {"ACD_Silvertone", "Silvertone", "1.0f"},
                         {"ACD_SilvertoneKV", "Silvertone", "1.0f"},
                         {"ACD_SilvertoneRW", "Silvertone", "1.0f"},
                         {"ACD_StudioPreamp", "StudioPreamp", ""},
                         {"ACD_StudioPreampKV", "StudioPreamp", ""},
                         {"ACD_StudioTubePreamp", "StudioTubePreamp", "1.0f"},
                         {"ACD_StudioTubePreampKV", "StudioTubePreamp", "1.0f"},
                         {"ACD_StudioTubePreampRW", "StudioTubePreamp", "1.0f"},
                         {"ACD_SuperDorrick", "SuperDorrick", "1.0f"},
                         {"ACD_SuperDorrickCabIR", "SuperDorrick", "1.0f"},
                         {"ACD_SuperDorrickKVVintageACD", "SuperDorrickKVVintageACD", "1.0f"},
                         {"ACD_SuperDorrickVintage", "SuperDorrickVintage", "1.0f"},
                         {"ACD_SuperDorrickVintageCabIR", "SuperDorrickVintage", "1.0f"},
                         {"ACD_AlcornRW", "Alcorn", "1.0f"},
                         {"ACD_Quenby", "Quenby", "1.0f"},
                         {"ACD_QuenbyKV", "Quenby", "1.0f"},
                         {"ACD_QuenbyRW", "Quenby", "1.0f"},
                         {"ACD_BV59Dorrick", "BV59Dorrick", ""},
                         {"ACD_BV59DorrickCabIR", "BV59Dorrick", ""},
                         {"ACD_BVDorrickTV", "BVDorrickTV", "1.0f"},
                         {"ACD_BVDorrickTVCabIR", "BVDorrickTV", "1.0f"},
                         {"ACD_BVCust59Dorrick", "BVCust59Dorrick", ""},
                         {"ACD_BVCust59DorrickCabIR", "BVCust59Dorrick", ""},
                         {"ACD_BVDrovinV3", "BVDrovinV3", "1.0f"},
                         {"ACD_BVDrovinV3CabIR", "BVDrovinV3", "1.0f"},
                         {"ACD_BVAlcornNoFx", "BVAlcornNoFx", ""},
                         {"ACD_BVAlcornNoFxCabIR", "BVAlcornNoFx", ""},
                         {"ACD_BVAlcornNoFxKV", "BVAlcornNoFx", ""},
                         {"ACD_BVAlcornNormal", "BVAlcornNormal", ""},
                         {"ACD_BVAlcornNormalCabIR", "BVAlcornNormal", ""},
                         {"ACD_Morvel57", "Morvel57", "1.0f"},
                         {"ACD_Morvel57KV", "Morvel57", "1.0f"},
                         {"ACD_Morvel57RW", "Morvel57", "1.0f"},
                         {"ACD_MorvelReverb65NoFx", "MorvelReverb65NoFx", ""},
                         {"ACD_MorvelReverb65NoFxCabIR", "MorvelReverb65NoFx", ""},
                         {"ACD_MorvelReverb65NoFxKV", "MorvelReverb65NoFx", ""},
                         {"ACD_MorvelReverb65IvrelNoFx", "MorvelReverb65NoFx", ""},
                         {"ACD_MorvelReverb65IvrelNoFxCabIR", "MorvelReverb65NoFx", ""},
                         {"ACD_MorvelReverbCustom15NoFxCabIR", "MorvelReverb65NoFx", ""},
                         {"ACD_MorvelReverb65Normal", "MorvelReverb65Normal", ""},
                         {"ACD_MorvelReverb65NormalCabIR", "MorvelReverb65Normal", ""},
                         {"ACD_MorvelReverb65VibratoCabIRConvRvb", "MorvelReverb65VibratoBVS", "@reverbConvolver"},
                         {"ACD_MorvelReverb65IvrelVibratoCabIRConvRvb", "MorvelReverb65VibratoBVS", "@reverbConvolver"},
                         {"ACD_MorvelReverbCustom15VibratoCabIRConvRvb", "MorvelReverb65VibratoBVS", "@reverbConvolver"},
                         {"ACD_Uberschall", "Uberschall", "1.0f"},
                         {"ACD_UberschallCabIR", "Uberschall", "1.0f"},
                         {"ACD_UberschallKV", "UberschallKV", "1.0f"},
                         {"ACD_UberschallRW", "Uberschall", "1.0f"}};
    std::map<std::string, std::string> generatedOver;
    for (const json& family : catalogueFamilies()) {
        for (const json& unit : family.at("units")) {
            generatedOver[unit.at("id").get<std::string>()] = unit.at("algorithm").at("class").get<std::string>();
        }
    }
    const std::map<std::string, std::string> given = algorithmArgumentsOfUnits();
    for (const Row& unit : units) {
        SCOPED_TRACE(unit.id);
        ASSERT_EQ(given.count(unit.id), 1u);
        EXPECT_EQ(given.at(unit.id), unit.arguments);
        EXPECT_EQ(generatedOver.at(unit.id), unit.algorithm);
        // No amp of these ranges follows the tempo.
        const auto found = documents().find(unit.id);
        ASSERT_NE(found, documents().end());
        for (const char* key : {"tapTempo", "tapTempoParam", "tapTempoParam2", "tapTempoParam3"}) {
            EXPECT_EQ(found->second.descriptorInfo.at(key), "none") << key;
        }
    }
}

// The models' display names; the units without a control description show none.
TEST(AmpControlDescriptions, DisplayNamesOfTheModels) {
    const std::pair<std::vector<std::string>, DisplayNames> named[] = {
        {{"ACD_Lirrow"}, {"Lirrow", "Lirrow"}},
        {{"ACD_Ampeg66B15", "ACD_Ampeg66B15CabIR"}, {"'66 Flip-Top", "'66 Flip-Top"}},
        {{"ACD_BE100", "ACD_BE100CabIR"}, {"FBE-100", "FBE-100"}},
        {{"ACD_Grindel15", "ACD_Grindel15CabIR"}, {"Grindel Low", "Grindel Low"}},
        {{"ACD_Grindel15Med", "ACD_Grindel15MedCabIR"}, {"Grindel Med", "Grindel Med"}},
        {{"ACD_Grindel15High", "ACD_Grindel15HighCabIR"}, {"Grindel High", "Grindel High"}},
        {{"ACD_HarwickDrive", "ACD_HarwickDriveCabIR"}, {"Harwick Drive", "HWD"}},
        {{"ACD_PellumIV", "ACD_PellumIVCabIR"}, {"Pellum", "Pellum"}},
        {{"ACD_PellumIVZUV", "ACD_PellumIVZUVCabIR"}, {"Pellum ZUV", "Pellum ZUV"}},
        {{"ACD_DiezelVh4Ch3", "ACD_DiezelVh4Ch3CabIR"}, {"Petrol", "Petrol"}},
        {{"ACD_SablinReverb65VibratoCabIRConvRvb"}, {"'65 Sablin Reverb", "'65 Sablin Rev"}},
        {{"ACD_SablinReverb65IvrelVibratoCabIRConvRvb"}, {"'65 Sablin Reverb Ivrel YOV", "'65 Sablin Ivrel"}},
        {{"ACD_SablinReverb68CustomCabIRConvRvb"}, {"'68 Custom Sablin Reverb", "'68 Sablin Rvb"}},
        {{"ACD_SablinReverb65NoFx", "ACD_SablinReverb65NoFxCabIR"}, {"'65 Sablin Reverb (Amp Only)", "'65 Sablin"}},
        {{"ACD_SablinReverb65IvrelVibratoNoFx", "ACD_SablinReverb65IvrelVibratoNoFxCabIR"},
         {"'65 Sablin Reverb Ivrel YOV (Amp Only)", "'65 Sablin Ivrel"}},
        {{"ACD_SablinReverb68CustomNoFx", "ACD_SablinReverb68CustomNoFxCabIR"},
         {"'68 Custom Sablin Reverb (Amp Only)", "'68 Sablin"}},
        {{"ACD_Kdz100SBlueCabIR"}, {"KDZ 6240 IIIS 6L6 Blue", "6240 IIIS Blue"}},
        {{"ACD_Kdz100SGreen", "ACD_Kdz100SGreenCabIR"}, {"KDZ 6240 IIIS 6L6 Green", "6240 IIIS Green"}},
        {{"ACD_Kdz100SRed", "ACD_Kdz100SRedCabIR"}, {"KDZ 6240 IIIS 6L6 Red", "6240 IIIS Red"}},
        {{"ACD_DualRectifier", "ACD_DualRectifierCabIR"}, {"Double Wreck", "Double Wreck"}},
        {{"ACD_CorvintAmp6L6Blue", "ACD_CorvintAmp6L6BlueCabIR"}, {"KDZ 6240 III 6L6 Blue Combo", "KDZ Bl"}},
        {{"ACD_CorvintAmp6L6BlueHalf", "ACD_CorvintAmp6L6BlueHalfCabIR"}, {"KDZ 6240 III 6L6 Blue", "KDZ Bl"}},
        {{"ACD_CorvintAmp6L6Green", "ACD_CorvintAmp6L6GreenCabIR"}, {"KDZ 6240 III 6L6 Green Combo", "KDZ Gr"}},
        {{"ACD_CorvintAmp6L6GreenHalf", "ACD_CorvintAmp6L6GreenHalfCabIR"}, {"KDZ 6240 III 6L6 Green", "KDZ Gr"}},
        {{"ACD_CorvintAmp6L6Red", "ACD_CorvintAmp6L6RedCabIR"}, {"KDZ 6240 III 6L6 Red Combo", "KDZ Rd"}},
        {{"ACD_CorvintAmp6L6RedHalf", "ACD_CorvintAmp6L6RedHalfCabIR"}, {"KDZ 6240 III 6L6 Red", "KDZ Rd"}},
        {{"ACD_HiwattDR103CanMod", "ACD_HiwattDR103CanModCabIR"}, {"Hiway 105", "Hiway 105"}},
        {{"ACD_GK800RB", "ACD_GK800RBCabIR"}, {"Rock-Bottom 400", "Rock-Bottom"}},
        {{"ACD_Jubilee", "ACD_JubileeCabIR"}, {"British Jubilee Clean", "Jubilee Clean"}},
        {{"ACD_JubileeClip", "ACD_JubileeClipCabIR"}, {"British Jubilee Rhythm", "Jubilee Clip"}},
        {{"ACD_JubileeLead", "ACD_JubileeLeadCabIR"}, {"British Jubilee Lead", "Jubilee Lead"}},
        {{"ACD_MarkIICClassA", "ACD_MarkIICClassACabIR"}, {"Marksman Ch1", "Marksman Ch1"}},
        {{"ACD_MarkIICClassAB", "ACD_MarkIICClassABCabIR"}, {"Marksman Ch2", "Marksman Ch2"}},
        {{"ACD_JC120", "ACD_JC120CabIR"}, {"JC Clean", "JC Clean"}},
        {{"ACD_BVCust59Dorrick", "ACD_BVCust59DorrickCabIR"}, {"'59 Dorrick Custom", "'59 Dorrick Cust"}},
    };
    for (const auto& [ids, names] : named) {
        for (const std::string& id : ids) {
            SCOPED_TRACE(id);
            const auto found = documents().find(id);
            ASSERT_NE(found, documents().end());
            ASSERT_TRUE(found->second.description.has_value());
            EXPECT_EQ(found->second.description->info.displayNames, names);
        }
    }
    for (const char* id : {"ACD_LirrowKV",
                           "ACD_LirrowRW",
                           "ACD_AcousticSim",
                           "ACD_AcousticSimKV",
                           "ACD_AcousticSimRW",
                           "ACD_Ampeg66B15KVACD",
                           "ACD_Tolliver57RW",
                           "ACD_BE100KV",
                           "ACD_BE100RW",
                           "ACD_Dorrick59",
                           "ACD_Dorrick59KV",
                           "ACD_Dorrick59RW",
                           "ACD_DorrickTVKV",
                           "ACD_Grindel15KV",
                           "ACD_Grindel15MedRW",
                           "ACD_Grindel15HighKV",
                           "ACD_Wrennet57",
                           "ACD_Wrennet57KV",
                           "ACD_Wrennet57RW",
                           "ACD_DR103",
                           "ACD_DR103KV",
                           "ACD_DR103RW",
                           "ACD_Sablin57",
                           "ACD_Sablin65RW",
                           "ACD_SablinReverb65NoFxKV",
                           "ACD_SablinReverb65Normal",
                           "ACD_SablinReverb65NormalCabIR",
                           "ACD_Ga15RvtRW",
                           "ACD_Kdz100SGreenKV",
                           "ACD_Kdz3",
                           "ACD_UmbrinRW",
                           "ACD_DualPeregalBassKV",
                           "ACD_JC120KV",
                           "ACD_Ac30Tb",
                           "ACD_Ac30TbRW"}) {
        SCOPED_TRACE(id);
        const auto found = documents().find(id);
        ASSERT_NE(found, documents().end());
        EXPECT_FALSE(found->second.description.has_value());
    }
}

// The panels: the entries from "bypass" on (the base's entries that follow where the order
// matters), and the names the amps print on their own knobs and switches.
TEST(AmpControlDescriptions, PanelsOfTheAmpFamilies) {
    const auto uiOf = [](const std::string& id) -> const std::vector<UiElement>& {
        return documents().at(id).description.value().ui;
    };
    const std::vector<std::string> beOwn{"bypass",   "gain", "mastervolume", "treb", "mid", "bass",
                                         "presence", "hbe",  "fat",          "c45",  "sat", "voice"};
    const std::vector<std::string> grindelOwn{"bypass", "bright", "gain", "bass", "mid", "treb", "mastervolume"};
    const std::vector<std::string> harwickOwn{"bypass",   "gain",       "treble", "middle",          "bass",
                                              "leadgain", "leadmaster", "master", "presence",        "eq",
                                              "bright",   "midswitch",  "deep",   "tonestackbypass", "leadswitch"};
    const std::vector<std::string> zuvOwn{"bypass", "fat", "gain", "treb", "mid", "bass", "mastervolume"};
    const std::vector<std::string> kdzOwn{"bypass", "gain", "volume", "bass", "mid", "treb", "presence", "resonance"};
    const std::vector<std::string> gkOwn{"bypass", "volume",     "treb",       "midhi",   "midlo", "bass",
                                         "mastervolume", "locut", "midcontour", "hiboost", "boost", "boostenable"};
    const std::vector<std::string> corvintOwn{"bypass", "gain",   "low",       "mid",
                                              "high",   "volume", "resonance", "presence"};
    const auto then = [](std::vector<std::string> ids, const std::vector<std::string>& more) {
        ids.insert(ids.end(), more.begin(), more.end());
        return ids;
    };
    // The custom '59 shows its normal channel's volume first, unlike the order it declares them in.
    const std::vector<std::string> cust59Own{"bypass", "normalvolume", "brightvolume", "treble",
                                             "middle", "bass",         "presence"};
    const std::vector<std::string> hiwattOwn{"bypass",  "normalvolume", "brightvolume", "bass",
                                             "treble",  "middle",       "presence",     "mastervolume"};
    const std::vector<std::string> level{"outputLevel", "gatePreset"};
    // The cabinet entries of a panel that shows the level and the gate between the two cabinets.
    const std::vector<std::string> firstCabinet{"cabsimid", "mic", "micposition", "micdistance",
                                                "micaxis",  "lpf", "hpf"};
    const std::vector<std::string> secondCabinet{"cab2simid",      "miccab2", "micpositioncab2", "micdistancecab2",
                                                 "micaxiscab2",    "lpfcab2", "hpfcab2",         "cabsim2enabled",
                                                 "pancab1",        "pancab2", "dualcabblend"};
    const std::pair<std::string, std::vector<std::string>> panels[] = {
        {"ACD_Lirrow", {"bypass", "gain", "treb", "mid", "bass", "strdyn", "strdynfreq", "outputLevel", "gatePreset"}},
        {"ACD_Ampeg66B15", {"bypass", "volume", "bass", "mid", "treb", "outputLevel", "gatePreset"}},
        {"ACD_Ampeg66B15CabIR",
         then(then({"bypass", "volume", "bass", "mid", "treb"}, firstCabinet), then(level, secondCabinet))},
        {"ACD_BE100", then(beOwn, level)},
        // The BE100 shows its level and gate between the two cabinets.
        {"ACD_BE100CabIR", then(then(beOwn, firstCabinet), then(level, secondCabinet))},
        {"ACD_Grindel15", then(grindelOwn, level)},
        // The Grindel shows its level and gate between the two cabinets.
        {"ACD_Grindel15MedCabIR", then(then(grindelOwn, firstCabinet), then(level, secondCabinet))},
        {"ACD_HarwickDrive", then(harwickOwn, level)},
        // The Harwick shows its level and gate between the two cabinets.
        {"ACD_HarwickDriveCabIR", then(then(harwickOwn, firstCabinet), then(level, secondCabinet))},
        {"ACD_PellumIV", then(zuvOwn, level)},
        {"ACD_GK800RB", then(gkOwn, level)},
        {"ACD_GK800RBCabIR", then(then(then(gkOwn, level), firstCabinet), secondCabinet)},
        {"ACD_Kdz100SBlue", then(kdzOwn, level)},
        {"ACD_Kdz100SGreenCabIR", then(kdzOwn, {"cabsimid"})},
        {"ACD_Kdz100SRed", then(kdzOwn, level)},
        // The Pellum IV shows its level and gate among the cabinet entries, after the low cut.
        {"ACD_PellumIVCabIR",
         then(zuvOwn, {"cabsimid", "mic", "micposition", "micdistance", "micaxis", "lpf", "hpf", "outputLevel",
                       "gatePreset", "cab2simid"})},
        {"ACD_PellumIVZUV", then(zuvOwn, level)},
        {"ACD_PellumIVZUVCabIR", then(then(zuvOwn, level), {"cabsimid"})},
        {"ACD_DiezelVh4Ch3",
         {"bypass", "gain", "volume", "treble", "middle", "bass", "presence", "deep", "outputLevel"}},
        {"ACD_DiezelVh4Ch3CabIR",
         then({"bypass", "gain", "volume", "treble", "middle", "bass", "presence", "deep"}, firstCabinet)},
        {"ACD_DualRectifier",
         {"bypass", "gain", "master", "treb", "mid", "bass", "presence", "outputLevel", "gatePreset"}},
        {"ACD_DualRectifierCabIR",
         then(then({"bypass", "gain", "master", "treb", "mid", "bass", "presence"}, firstCabinet),
              then(level, secondCabinet))},
        // Every Corvint panel opens with the bypass and the seven knobs.
        {"ACD_CorvintAmp6L6Blue", then(corvintOwn, level)},
        {"ACD_CorvintAmp6L6BlueCabIR", corvintOwn},
        {"ACD_CorvintAmp6L6BlueHalf", then(corvintOwn, level)},
        {"ACD_CorvintAmp6L6BlueHalfCabIR", corvintOwn},
        {"ACD_CorvintAmp6L6Green", then(corvintOwn, level)},
        {"ACD_CorvintAmp6L6GreenCabIR", corvintOwn},
        {"ACD_CorvintAmp6L6GreenHalf", then(corvintOwn, level)},
        {"ACD_CorvintAmp6L6GreenHalfCabIR", corvintOwn},
        {"ACD_CorvintAmp6L6Red", then(corvintOwn, level)},
        {"ACD_CorvintAmp6L6RedCabIR", corvintOwn},
        {"ACD_CorvintAmp6L6RedHalf", then(corvintOwn, level)},
        {"ACD_CorvintAmp6L6RedHalfCabIR", corvintOwn},
        {"ACD_HiwattDR103CanMod", then(hiwattOwn, level)},
        {"ACD_HiwattDR103CanModCabIR", then(then(then(hiwattOwn, level), firstCabinet), secondCabinet)},
        {"ACD_JC120", {"bypass", "bright", "gain", "treb", "mid", "bass", "outputLevel", "gatePreset"}},
        {"ACD_JC120CabIR",
         then(then({"bypass", "bright", "gain", "treb", "mid", "bass"}, firstCabinet), then(level, secondCabinet))},
        {"ACD_BVCust59Dorrick", then(cust59Own, level)},
        {"ACD_BVCust59DorrickCabIR", then(cust59Own, {"cabsimid"})},
    };
    for (const auto& [id, expected] : panels) {
        const std::vector<std::string> ids = idsOf(uiOf(id));
        ASSERT_GE(ids.size(), expected.size()) << id;
        EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(expected.size())),
                  expected)
            << id;
    }
    // The Lirrow, Harwick, Grindel, BE100, JC Clean, B-15, Hiway and Double Wreck panels end with the
    // gate or with the cabinets' blend: nothing follows.
    for (const auto& [id, expected] : panels) {
        if (std::string(id) == "ACD_Lirrow" || std::string(id).rfind("ACD_HarwickDrive", 0) == 0 ||
            std::string(id).rfind("ACD_Grindel15", 0) == 0 ||
            std::string(id).rfind("ACD_BE100", 0) == 0 || std::string(id).rfind("ACD_JC120", 0) == 0 ||
            std::string(id).rfind("ACD_Ampeg66B15", 0) == 0 || std::string(id).rfind("ACD_HiwattDR103CanMod", 0) == 0 ||
            std::string(id).rfind("ACD_DualRectifier", 0) == 0) {
            EXPECT_EQ(idsOf(uiOf(id)), expected) << id;
        }
    }
    // The Pellum IV shows neither its bias nor its sag, anywhere on its panels.
    for (const char* id : {"ACD_PellumIV", "ACD_PellumIVCabIR"}) {
        const std::vector<std::string> ids = idsOf(uiOf(id));
        EXPECT_EQ(std::count(ids.begin(), ids.end(), "bias") + std::count(ids.begin(), ids.end(), "sag"), 0) << id;
    }
    for (const char* id : {"ACD_Ampeg66B15", "ACD_Ampeg66B15CabIR"}) {
        const std::vector<std::string> ids = idsOf(uiOf(id));
        EXPECT_EQ(std::count(ids.begin(), ids.end(), "inputjack"), 0) << id;
    }
    for (const char* id : {"ACD_BE100", "ACD_BE100CabIR", "ACD_Grindel15", "ACD_Grindel15HighCabIR",
                           "ACD_MarkIICClassA", "ACD_MarkIICClassABCabIR"}) {
        const std::vector<std::string> ids = idsOf(uiOf(id));
        EXPECT_EQ(std::count(ids.begin(), ids.end(), "sag"), 0) << id;
    }
    // The Jubilee panels show neither the sag nor the rhythm clip nor the lead master.
    for (const char* id : {"ACD_Jubilee", "ACD_JubileeClipCabIR", "ACD_JubileeLead", "ACD_JubileeLeadCabIR"}) {
        const std::vector<std::string> ids = idsOf(uiOf(id));
        for (const char* hidden : {"sag", "rhythmclip", "mastervolumelead"}) {
            EXPECT_EQ(std::count(ids.begin(), ids.end(), hidden), 0) << id << "." << hidden;
        }
    }
    for (const char* id : {"ACD_SablinReverb65VibratoCabIRConvRvb", "ACD_SablinReverb68CustomCabIRConvRvb"}) {
        const std::vector<std::string> ids = idsOf(uiOf(id));
        EXPECT_EQ(std::count(ids.begin(), ids.end(), "reverbmute") + std::count(ids.begin(), ids.end(), "tremolomute"),
                  0)
            << id;
    }

    struct Shown {
        std::vector<std::string> ids;
        const char* control;
        DisplayNames names;
        const char* displayType;
    };
    const std::vector<std::string> grindels{"ACD_Grindel15", "ACD_Grindel15MedCabIR", "ACD_Grindel15High"};
    const std::vector<std::string> harwicks{"ACD_HarwickDrive", "ACD_HarwickDriveCabIR"};
    const std::vector<std::string> zuvs{"ACD_PellumIVZUV", "ACD_PellumIVZUVCabIR", "ACD_PellumIV",
                                        "ACD_PellumIVCabIR"};
    const std::vector<std::string> diezels{"ACD_DiezelVh4Ch3", "ACD_DiezelVh4Ch3CabIR"};
    const std::vector<std::string> gks{"ACD_GK800RB", "ACD_GK800RBCabIR"};
    const std::vector<std::string> jubilees{"ACD_Jubilee", "ACD_JubileeCabIR", "ACD_JubileeClip",
                                            "ACD_JubileeClipCabIR", "ACD_JubileeLead", "ACD_JubileeLeadCabIR"};
    const std::vector<std::string> corvints{"ACD_CorvintAmp6L6Blue", "ACD_CorvintAmp6L6GreenHalfCabIR",
                                            "ACD_CorvintAmp6L6RedHalf"};
    const std::vector<std::string> kdzs{"ACD_Kdz100SBlue", "ACD_Kdz100SGreenCabIR", "ACD_Kdz100SRed"};
    const std::vector<std::string> sablins{"ACD_SablinReverb65VibratoCabIRConvRvb",
                                           "ACD_SablinReverb65IvrelVibratoCabIRConvRvb",
                                           "ACD_SablinReverb68CustomCabIRConvRvb"};
    const std::vector<std::string> hiwatts{"ACD_HiwattDR103CanMod", "ACD_HiwattDR103CanModCabIR"};
    const std::vector<std::string> jcs{"ACD_JC120", "ACD_JC120CabIR"};
    const std::vector<std::string> cust59s{"ACD_BVCust59Dorrick", "ACD_BVCust59DorrickCabIR"};
    const Shown shown[] = {
        {{"ACD_Lirrow"}, "strdyn", {"String Dynamics", "String Dyn"}, "knob"},
        {{"ACD_Lirrow"}, "strdynfreq", {"Dynamics Frequency", "Dyn Freq"}, "knob"},
        {{"ACD_Lirrow"}, "treb", {"Treble", "Treble"}, "knob"},
        {{"ACD_Lirrow"}, "mid", {"Middle", "Middle"}, "knob"},
        {{"ACD_Lirrow"}, "bypass", {"Bypass", "Bypass"}, "2PositionToggle"},
        {{"ACD_Lirrow"}, "outputLevel", {"Amp Level", "Amp Level"}, "knob"},
        {{"ACD_Lirrow"}, "gatePreset", {"Noise Gate", "Noise Gate"}, "multi"},
        {{"ACD_Ampeg66B15", "ACD_Ampeg66B15CabIR"}, "volume", {"Volume", "Volume"}, "knob"},
        {{"ACD_Ampeg66B15", "ACD_Ampeg66B15CabIR"}, "mid", {"Mid", "Mid"}, "knob"},
        {{"ACD_Ampeg66B15", "ACD_Ampeg66B15CabIR"}, "treb", {"Treble", "Treble"}, "knob"},
        {{"ACD_Ampeg66B15", "ACD_Ampeg66B15CabIR"}, "outputLevel", {"Amp Level", "Amp Level"}, "knob"},
        {{"ACD_Ampeg66B15", "ACD_Ampeg66B15CabIR"}, "gatePreset", {"Noise Gate", "Noise Gate"}, "multi"},
        {{"ACD_BE100", "ACD_BE100CabIR"}, "mastervolume", {"Master", "Master"}, "knob"},
        {{"ACD_BE100", "ACD_BE100CabIR"}, "mid", {"Middle", "Middle"}, "knob"},
        {{"ACD_BE100", "ACD_BE100CabIR"}, "hbe", {"HBE", "HBE"}, "2PositionToggle"},
        {{"ACD_BE100", "ACD_BE100CabIR"}, "fat", {"FAT", "FAT"}, "2PositionToggle"},
        {{"ACD_BE100", "ACD_BE100CabIR"}, "c45", {"C45", "C45"}, "2PositionToggle"},
        {{"ACD_BE100", "ACD_BE100CabIR"}, "sat", {"SAT", "SAT"}, "2PositionToggle"},
        {{"ACD_BE100", "ACD_BE100CabIR"}, "voice", {"VCE", "VCE"}, "2PositionToggle"},
        {grindels, "bright", {"Bright", "Bright"}, "2PositionToggle"},
        {grindels, "mid", {"Middle", "Middle"}, "knob"},
        {grindels, "treb", {"Treble", "Treble"}, "knob"},
        {grindels, "mastervolume", {"Master", "Master"}, "knob"},
        {grindels, "bypass", {"Bypass", "Bypass"}, "2PositionToggle"},
        {grindels, "outputLevel", {"Amp Level", "Amp Level"}, "knob"},
        {grindels, "gatePreset", {"Noise Gate", "Noise Gate"}, "multi"},
        {harwicks, "outputLevel", {"Amp Level", "Amp Lvl"}, "knob"},
        {harwicks, "gatePreset", {"Noise Gate", "Noise Gate"}, "multi"},
        {zuvs, "gain", {"Volume", "Volume"}, "knob"},
        {zuvs, "mid", {"Middle", "Middle"}, "knob"},
        {zuvs, "mastervolume", {"Master", "Master"}, "knob"},
        {zuvs, "fat", {"Fat", "Fat"}, "2PositionToggle"},
        {zuvs, "treb", {"Treble", "Treble"}, "knob"},
        {zuvs, "bass", {"Bass", "Bass"}, "knob"},
        {zuvs, "outputLevel", {"Amp Level", "Amp Level"}, "knob"},
        {zuvs, "gatePreset", {"Noise Gate", "Noise Gate"}, "multi"},
        {diezels, "gain", {"Gain", "Gain"}, "knob"},
        {diezels, "bass", {"Bass", "Bass"}, "knob"},
        {diezels, "middle", {"Middle", "Middle"}, "knob"},
        {diezels, "treble", {"Treble", "Treble"}, "knob"},
        {diezels, "volume", {"Volume", "Volume"}, "knob"},
        {diezels, "presence", {"Presence", "Presence"}, "knob"},
        {diezels, "deep", {"Deep", "Deep"}, "knob"},
        {diezels, "outputLevel", {"Amp Level", "Amp Level"}, "knob"},
        {kdzs, "bass", {"Low", "Low"}, "knob"},
        {kdzs, "treb", {"High", "High"}, "knob"},
        {kdzs, "gain", {"Gain", "Gain"}, "knob"},
        {jubilees, "gain", {"Gain", "Gain"}, "knob"},
        {jubilees, "mastervolume", {"Master", "Master"}, "knob"},
        {jubilees, "treb", {"Treble", "Treble"}, "knob"},
        {jubilees, "mid", {"Middle", "Middle"}, "knob"},
        {jubilees, "bass", {"Bass", "Bass"}, "knob"},
        {jubilees, "presence", {"Presence", "Presence"}, "knob"},
        {jubilees, "outputLevel", {"Amp Level", "Amp Level"}, "knob"},
        {jubilees, "gatePreset", {"Noise Gate", "Noise Gate"}, "multi"},
        {jubilees, "bypass", {"Bypass", "Bypass"}, "2PositionToggle"},
        {{"ACD_MarkIICClassA", "ACD_MarkIICClassACabIR"}, "gain", {"Volume", "Volume"}, "knob"},
        {{"ACD_MarkIICClassAB", "ACD_MarkIICClassABCabIR"}, "gain", {"Gain", "Gain"}, "knob"},
        {gks, "volume", {"Volume", "Volume"}, "knob"},
        {gks, "treb", {"Treble", "Treble"}, "knob"},
        {gks, "midhi", {"Hi-Mid", "Hi-Mid"}, "knob"},
        {gks, "midlo", {"Lo-Mid", "Lo-Mid"}, "knob"},
        {gks, "bass", {"Bass", "Bass"}, "knob"},
        {gks, "mastervolume", {"Master", "Master"}, "knob"},
        {gks, "locut", {"Lo Cut", "Lo Cut"}, "2PositionToggle"},
        {gks, "midcontour", {"Mid Contour", "Mid Contour"}, "2PositionToggle"},
        {gks, "hiboost", {"Hi Boost", "Hi Boost"}, "2PositionToggle"},
        {gks, "boost", {"Boost", "Boost"}, "knob"},
        {gks, "boostenable", {"Boost", "Boost"}, "2PositionToggle"},
        {gks, "outputLevel", {"Amp Level", "Amp Level"}, "knob"},
        {gks, "gatePreset", {"Noise Gate", "Noise Gate"}, "multi"},
        {corvints, "gain", {"Gain", "Gain"}, "knob"},
        {corvints, "low", {"Low", "Low"}, "knob"},
        {corvints, "mid", {"Mid", "Mid"}, "knob"},
        {corvints, "high", {"High", "High"}, "knob"},
        {corvints, "volume", {"Volume", "Volume"}, "knob"},
        {corvints, "presence", {"Presence", "Presence"}, "knob"},
        {hiwatts, "bass", {"Bass", "Bass"}, "knob"},
        {hiwatts, "treble", {"Treble", "Treble"}, "knob"},
        {hiwatts, "middle", {"Middle", "Middle"}, "knob"},
        {hiwatts, "presence", {"Presence", "Presence"}, "knob"},
        {{"ACD_DualRectifier", "ACD_DualRectifierCabIR"}, "gain", {"Gain", "Gain"}, "knob"},
        {{"ACD_DualRectifier", "ACD_DualRectifierCabIR"}, "master", {"Master", "Master"}, "knob"},
        {{"ACD_DualRectifier", "ACD_DualRectifierCabIR"}, "bass", {"Bass", "Bass"}, "knob"},
        {{"ACD_DualRectifier", "ACD_DualRectifierCabIR"}, "presence", {"Presence", "Presence"}, "knob"},
        {kdzs, "volume", {"Volume", "Volume"}, "knob"},
        {kdzs, "mid", {"Mid", "Mid"}, "knob"},
        {kdzs, "presence", {"Presence", "Presence"}, "knob"},
        {kdzs, "resonance", {"Resonance", "Resonance"}, "knob"},
        {kdzs, "outputLevel", {"Amp Level", "Amp Level"}, "knob"},
        {kdzs, "gatePreset", {"Noise Gate", "Noise Gate"}, "multi"},
        {sablins, "treb", {"Treble", "Treble"}, "knob"},
        {sablins, "reverb", {"Reverb", "Reverb"}, "knob"},
        {sablins, "speed", {"Speed", "Speed"}, "knob"},
        {sablins, "intensity", {"Intensity", "Intensity"}, "knob"},
        {{"ACD_SablinReverb65NoFx", "ACD_SablinReverb65NoFxCabIR"}, "gain", {"Volume", "Volume"}, "knob"},
        {{"ACD_SablinReverb68CustomNoFx", "ACD_SablinReverb65IvrelVibratoNoFxCabIR"},
         "treb",
         {"Treble", "Treble"},
         "knob"},
        {{"ACD_DualRectifier", "ACD_DualRectifierCabIR"}, "mid", {"Middle", "Middle"}, "knob"},
        {{"ACD_DualRectifier", "ACD_DualRectifierCabIR"}, "treb", {"Treble", "Treble"}, "knob"},
        {{"ACD_CorvintAmp6L6Blue", "ACD_CorvintAmp6L6GreenHalfCabIR"}, "resonance", {"Resonance", "Resonance"}, "knob"},
        {hiwatts, "normalvolume", {"Normal Vol", "Normal Vol"}, "knob"},
        {hiwatts, "brightvolume", {"Bright Vol", "Bright Vol"}, "knob"},
        {hiwatts, "mastervolume", {"Master Vol", "Master Vol"}, "knob"},
        {hiwatts, "outputLevel", {"Amp Level", "Amp Level"}, "knob"},
        {hiwatts, "gatePreset", {"Noise Gate", "Noise Gate"}, "multi"},
        {jcs, "gain", {"Volume", "Volume"}, "knob"},
        {jcs, "treb", {"Treble", "Treble"}, "knob"},
        {jcs, "mid", {"Middle", "Middle"}, "knob"},
        {jcs, "bright", {"Bright", "Bright"}, "2PositionToggle"},
        {jcs, "bypass", {"Bypass", "Bypass"}, "2PositionToggle"},
        {jcs, "outputLevel", {"Amp Level", "Amp Level"}, "knob"},
        {jcs, "gatePreset", {"Noise Gate", "Noise Gate"}, "multi"},
        {cust59s, "normalvolume", {"Vol Normal", "Vol Normal"}, "knob"},
        {cust59s, "brightvolume", {"Vol Bright", "Vol Bright"}, "knob"},
        {cust59s, "treble", {"Treble", "Treble"}, "knob"},
        {cust59s, "middle", {"Middle", "Middle"}, "knob"},
        {cust59s, "bass", {"Bass", "Bass"}, "knob"},
        {cust59s, "presence", {"Presence", "Presence"}, "knob"},
    };
    for (const Shown& row : shown) {
        for (const std::string& id : row.ids) {
            SCOPED_TRACE(id + "." + row.control);
            const std::vector<UiElement>& ui = uiOf(id);
            const auto element =
                std::find_if(ui.begin(), ui.end(), [&](const UiElement& e) { return e.controlId == row.control; });
            ASSERT_NE(element, ui.end());
            EXPECT_EQ(element->displayNames, row.names);
            EXPECT_EQ(element->displayType, row.displayType);
        }
    }
    const std::vector<UiElement>& lirrow = uiOf("ACD_Lirrow");
    const auto frequency =
        std::find_if(lirrow.begin(), lirrow.end(), [](const UiElement& e) { return e.controlId == "strdynfreq"; });
    ASSERT_NE(frequency, lirrow.end());
    EXPECT_EQ(frequency->displayMap, (DisplayMap{5000, 6000, 10, "t50", "Hz", 0}));
    // The toggles' two positions: named twice on the B-15's and the Rock-Bottom's bypass, with no short
    // names on the other bypass toggles and on the amps' own switches.
    const std::vector<DisplayNames> offOnBoth{{"Off", "Off"}, {"On", "On"}}, offOnShort{{"Off", ""}, {"On", ""}};
    const std::pair<std::vector<std::string>, std::vector<const char*>> toggles[] = {
        {{"ACD_BE100", "ACD_BE100CabIR"}, {"bypass", "hbe", "fat", "c45", "sat", "voice"}},
        {grindels, {"bypass", "bright"}},
        {gks, {"locut", "midcontour", "hiboost", "boostenable"}},
        {jcs, {"bypass", "bright"}},
        {hiwatts, {"bypass"}},
        {{"ACD_PellumIV", "ACD_PellumIVCabIR", "ACD_PellumIVZUV", "ACD_PellumIVZUVCabIR"}, {"bypass", "fat"}},
        {{"ACD_Kdz100SBlue", "ACD_Kdz100SBlueCabIR", "ACD_Kdz100SGreen", "ACD_Kdz100SGreenCabIR", "ACD_Kdz100SRed",
          "ACD_Kdz100SRedCabIR"},
         {"bypass"}},
        {{"ACD_DualRectifier"}, {"bypass"}},
        {{"ACD_DualRectifierCabIR"}, {"bypass", "cabsim2enabled"}},
    };
    for (const auto& [ids, controls] : toggles) {
        for (const std::string& id : ids) {
            const std::vector<UiElement>& ui = uiOf(id);
            for (const char* control : controls) {
                const auto element =
                    std::find_if(ui.begin(), ui.end(), [&](const UiElement& e) { return e.controlId == control; });
                ASSERT_NE(element, ui.end()) << id << "." << control;
                EXPECT_EQ(element->displayListItems, offOnShort) << id << "." << control;
            }
        }
    }
    for (const char* id : {"ACD_Ampeg66B15", "ACD_Ampeg66B15CabIR", "ACD_GK800RB", "ACD_GK800RBCabIR"}) {
        const std::vector<UiElement>& ui = uiOf(id);
        const auto bypass = std::find_if(ui.begin(), ui.end(), [](const UiElement& e) { return e.controlId == "bypass"; });
        ASSERT_NE(bypass, ui.end()) << id;
        EXPECT_EQ(bypass->displayListItems, offOnBoth) << id;
    }
    // The gate's five choices: named twice on the Pellum ZUV, upper case with no short names on the
    // Petrol, the Kdz, the Rectifier, the JC, the Hiway, the B-15, the Harwick and the Jubilee.
    const std::vector<DisplayNames> gateBoth{
        {"Off", "Off"}, {"Low", "Low"}, {"Med", "Med"}, {"High", "High"}, {"Max", "Max"}};
    const std::vector<DisplayNames> gateShort{{"OFF", ""}, {"LOW", ""}, {"MED", ""}, {"HIGH", ""}, {"MAX", ""}};
    for (const auto& [id, items] :
         std::vector<std::pair<std::string, std::vector<DisplayNames>>>{{"ACD_PellumIVZUV", gateBoth},
                                                                        {"ACD_PellumIVZUVCabIR", gateBoth},
                                                                        {"ACD_PellumIV", gateShort},
                                                                        {"ACD_GK800RB", gateBoth},
                                                                        {"ACD_GK800RBCabIR", gateBoth},
                                                                        {"ACD_Kdz100SBlue", gateShort},
                                                                        {"ACD_Kdz100SBlueCabIR", gateShort},
                                                                        {"ACD_Kdz100SGreen", gateShort},
                                                                        {"ACD_Kdz100SGreenCabIR", gateShort},
                                                                        {"ACD_Kdz100SRed", gateShort},
                                                                        {"ACD_Kdz100SRedCabIR", gateShort},
                                                                        {"ACD_DualRectifier", gateShort},
                                                                        {"ACD_DualRectifierCabIR", gateShort},
                                                                        {"ACD_PellumIVCabIR", gateShort},
                                                                        {"ACD_DiezelVh4Ch3", gateShort},
                                                                        {"ACD_DiezelVh4Ch3CabIR", gateShort},
                                                                        {"ACD_JC120", gateShort},
                                                                        {"ACD_JC120CabIR", gateShort},
                                                                        {"ACD_HiwattDR103CanMod", gateShort},
                                                                        {"ACD_HiwattDR103CanModCabIR", gateShort},
                                                                        {"ACD_Ampeg66B15", gateShort},
                                                                        {"ACD_Ampeg66B15CabIR", gateShort},
                                                                        {"ACD_HarwickDrive", gateShort},
                                                                        {"ACD_HarwickDriveCabIR", gateShort},
                                                                        {"ACD_Jubilee", gateShort},
                                                                        {"ACD_JubileeCabIR", gateShort},
                                                                        {"ACD_JubileeClip", gateShort},
                                                                        {"ACD_JubileeClipCabIR", gateShort},
                                                                        {"ACD_JubileeLead", gateShort},
                                                                        {"ACD_JubileeLeadCabIR", gateShort}}) {
        const std::vector<UiElement>& ui = uiOf(id);
        const auto gate =
            std::find_if(ui.begin(), ui.end(), [](const UiElement& e) { return e.controlId == "gatePreset"; });
        ASSERT_NE(gate, ui.end()) << id;
        EXPECT_EQ(gate->displayListItems, items) << id;
    }
}
