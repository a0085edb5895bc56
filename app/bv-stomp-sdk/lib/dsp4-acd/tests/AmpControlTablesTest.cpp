// The amp and cabinet families' own controls, written out by hand as the models have them: for each control
// its id, descriptor name (the label of its handlers' records), kind and range, the value a new
// unit reports, the algorithm operation both handlers reach and the init flag each passes, and
// the two records the handlers log under the unit's class name. The registry-wide tests hold the
// units to the catalogue; these hold the catalogue to the models.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "LogCapture.h"
#include "CatalogueFamilies.h"
#include "NotifiedOrder.h"
#include "UnitRig.h"
#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-acd/AcdDatabase/AcdUnitParts.h"
#include "dsp4-acd/AcdDatabase/ModelDefinition.h"
#include "dsp4-acd/Catalogue/twins/TwinUnits.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-core/Parameter/Property.h"

namespace {

using nlohmann::json;
using amp::SetterFlag;

constexpr int kBlockSize = 64;
constexpr float kSampleRate = 44100.0f;

using Value = std::variant<float, int, bool, std::string>;

struct ControlRow {
    const char* id;
    const char* name; // the descriptor's name and the records' label
    const char* kind; // the descriptor's controlType
    std::optional<double> min, max;
    std::vector<std::string> listItems;
    Value start;
    const char* operation;
    SetterFlag onInit, onSet;
    // For a list another table holds whole: its length, listItems then holding its first items.
    std::size_t listLength = 0;
};

// A 0 to 1 knob starting at its middle: init passes true, set false.
ControlRow knob(const char* id, const char* name, const char* operation) {
    return {id, name, "continuous", 0.0, 1.0, {}, 0.5f, operation, SetterFlag::set, SetterFlag::cleared};
}
// A switch starting off; both handlers pass false.
ControlRow toggle(const char* id, const char* name, const char* operation) {
    return {id, name, "bool", std::nullopt, std::nullopt, {}, false, operation, SetterFlag::cleared,
            SetterFlag::cleared};
}
// A knob over its own range; init passes true, set false.
ControlRow ranged(const char* id, const char* name, double min, double max, float start, const char* operation) {
    return {id, name, "continuous", min, max, {}, start, operation, SetterFlag::set, SetterFlag::cleared};
}
// A list of texts starting on `start`; both handlers pass false.
ControlRow listed(const char* id, const char* name, std::vector<std::string> items, const char* start,
                  const char* operation) {
    return {id,    name, "list", std::nullopt, std::nullopt, std::move(items), std::string(start), operation,
            SetterFlag::cleared, SetterFlag::cleared};
}
// An effect's control: its kind and range, its start, and whether its setter takes the init flag
// (true from init, false from set) or the value alone.
ControlRow effect(const char* id, const char* name, const char* kind, std::optional<double> min,
                  std::optional<double> max, Value start, const char* operation, bool flagged) {
    const SetterFlag onInit = flagged ? SetterFlag::set : SetterFlag::none;
    const SetterFlag onSet = flagged ? SetterFlag::cleared : SetterFlag::none;
    return {id, name, kind, min, max, {}, std::move(start), operation, onInit, onSet};
}
ControlRow pedalKnob(const char* id, const char* name, const char* operation, bool flagged = true) {
    return effect(id, name, "continuous", 0.0, 1.0, 0.5f, operation, flagged);
}
// The power supply's three steps, starting on step 0; both handlers pass false.
ControlRow sag() {
    return {"sag", "Sag", "discrete", 0.0, 2.0, {}, 0, "setSag", SetterFlag::cleared, SetterFlag::cleared};
}

struct UnitRow {
    const char* id;
    const char* acdCategory; // null where the model's description leaves it
    // The panel's model names; none for a unit without a control description.
    const char* name32 = nullptr;
    const char* name8 = nullptr;
};

// One own control as the panel shows it. A map or list left unset is held elsewhere; null is none.
struct PanelRow {
    const char* id;
    const char* name32;
    const char* name8;
    const char* displayType;
    std::optional<json> displayMap = json();
    std::optional<json> displayListItems = json();
};

struct Family {
    const char* algoName;
    const char* algoRootFolder; // null where the model's description leaves it
    std::vector<UnitRow> units;
    std::vector<ControlRow> controls;
    // The own controls in panel order, on the units with a control description.
    std::vector<PanelRow> panel = {};
    // False where the model's panel is another table's concern: its units' descriptions go unchecked.
    bool panelsHeld = true;
    const char* algoCategory = "amp";
};

const json kOffOnShort = json::parse(R"([{"name32":"Off","name8":""},{"name32":"On","name8":""}])");

PanelRow shownKnob(const char* id, const char* name) {
    return {id, name, name, "knob"};
}
PanelRow shownSwitch(const char* id, const char* name) {
    return {id, name, name, "2PositionToggle", json(), kOffOnShort};
}

void expectPanel(const acd::ModelDefinition& model, const UnitRow& unitRow, const Family& family) {
    if (!family.panelsHeld) {
        return;
    }
    if (unitRow.name32 == nullptr) {
        EXPECT_FALSE(model.displayNames.has_value()) << "a unit without a control description";
        return;
    }
    ASSERT_TRUE(model.displayNames.has_value());
    const json description = json::parse(acd::controlDescriptionText(model));
    EXPECT_EQ(description.at("info").at("displayNames"),
              (json{{"name32", unitRow.name32}, {"name8", unitRow.name8}}));
    std::vector<const json*> own;
    for (const json& entry : description.at("ui")) {
        for (const ControlRow& control : family.controls) {
            if (entry.at("controlId") == control.id) {
                own.push_back(&entry);
            }
        }
    }
    ASSERT_EQ(own.size(), family.panel.size());
    for (std::size_t i = 0; i < own.size(); ++i) {
        const PanelRow& row = family.panel[i];
        const json& entry = *own[i];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(entry.at("controlId").get<std::string>(), row.id) << "panel order";
        EXPECT_EQ(entry.at("displayNames"), (json{{"name32", row.name32}, {"name8", row.name8}}));
        EXPECT_EQ(entry.at("displayType").get<std::string>(), row.displayType);
        if (row.displayMap) {
            EXPECT_EQ(entry.value("displayMap", json()), *row.displayMap);
        }
        if (row.displayListItems) {
            EXPECT_EQ(entry.value("displayListItems", json()), *row.displayListItems);
        }
    }
}

// Values of the control's kind other than its start, and the texts its records print them as: a
// number beyond each end of its range (a float half a unit past, a whole number past either end as
// well as its top), which the handlers store and pass on unchanged.
std::vector<std::pair<Value, std::string>> probesOf(const ControlRow& row) {
    if (std::holds_alternative<float>(row.start)) {
        std::vector<std::pair<Value, std::string>> probes;
        for (const float value : {static_cast<float>(*row.max) + 0.5f, static_cast<float>(*row.min) - 0.5f}) {
            char printed[64];
            std::snprintf(printed, sizeof printed, "%f", static_cast<double>(value));
            probes.emplace_back(value, printed);
        }
        return probes;
    }
    if (std::holds_alternative<int>(row.start)) {
        std::vector<std::pair<Value, std::string>> probes;
        for (const int value : {static_cast<int>(*row.max), static_cast<int>(*row.min) - 1, static_cast<int>(*row.max) + 3}) {
            probes.emplace_back(value, std::to_string(value));
        }
        return probes;
    }
    // A switch both ways: thrown from its start, then back, so that a handler that passes on a fixed
    // state rather than its value is seen.
    if (std::holds_alternative<bool>(row.start)) {
        const bool start = std::get<bool>(row.start);
        return {{!start, start ? "0" : "1"}, {start, start ? "1" : "0"}};
    }
    // A free text (a file name) takes any text; a list its second item, and also an empty text and
    // one not among its items, which it stores and passes on as they come.
    if (row.listItems.empty()) {
        return {{std::string("Probe IR"), "Probe IR"}};
    }
    return {{row.listItems.at(1), row.listItems.at(1)}, {std::string(), ""}, {std::string("Probe item"), "Probe item"}};
}

vlx::WireValueVariant wireOf(const Value& value) {
    return std::visit([](const auto& v) { return vlx::WireValueVariant(v); }, value);
}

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

AcdDspUnitDatabase& database() {
    static AcdDspUnitDatabase instance;
    return instance;
}

// A preset load of an amp unit: the archive of a unit whose own controls were moved past their ranges,
// short of one key, read into a fresh unit (its twin, which logs its algorithm's calls). The unit's own
// controls run through their init handlers after the base's, once each and in registration order, so
// the algorithm receives every value with the flag its init passes (a float true, a switch or the sag
// false); the controls missing from the archive (the middle one and the last, where the walk ends)
// are initialised again with the values they hold.
// A whole number goes into the preset below its range (a sag of -1), or with wholeNumbersAbove past
// its top (a sag of 5): a writer or reader that limits it at either end is seen.
void expectArchiveReadInitialisesInOrder(const UnitRow& unitRow, const Family& family, bool wholeNumbersAbove = false) {
    std::unique_ptr<IDspUnit> source = acd::twins::create(unitRow.id, kBlockSize, kSampleRate);
    std::unique_ptr<IDspUnit> reader = acd::twins::create(unitRow.id, kBlockSize, kSampleRate);
    ASSERT_NE(reader, nullptr);
    const amp::SetterLog* log = dynamic_cast<const acd::AlgorithmSetterLogSource&>(*reader).algorithmSetterLog();
    ASSERT_NE(log, nullptr);
    const ControlRow* const middle = &family.controls[family.controls.size() / 2];
    const ControlRow* const last = &family.controls.back();
    const auto dropped = [&](const ControlRow& row) { return &row == middle || &row == last; };
    std::vector<Value> expected;
    for (const ControlRow& row : family.controls) {
        const std::vector<std::pair<Value, std::string>> probes = probesOf(row);
        // A whole number goes in past an end of its range (a sag of -1 or 5), as stored: its first
        // probe, the top of its range, would not show a writer or reader that limits it.
        const Value& archived = std::holds_alternative<int>(row.start) ? probes.at(wholeNumbersAbove ? 2 : 1).first
                                                                        : probes.front().first;
        ASSERT_TRUE(unitrig::applyTo(*source->getParameter(row.id), wireOf(archived), false));
        // A dropped control holds a value other than its start in the reader, so that its
        // re-initialisation is told from a reset.
        const auto held = std::find_if(probes.rbegin(), probes.rend(),
                                       [&](const std::pair<Value, std::string>& p) { return p.first != row.start; });
        ASSERT_NE(held, probes.rend());
        if (dropped(row)) {
            ASSERT_TRUE(unitrig::applyTo(*reader->getParameter(row.id), wireOf(held->first), false));
        }
        expected.push_back(dropped(row) ? held->first : archived);
    }
    DspArchive written;
    source->getArchive(written);
    json text = json::parse(written.toString());
    ASSERT_EQ(text.erase(middle->id), 1u);
    if (last != middle) {
        ASSERT_EQ(text.erase(last->id), 1u);
    }

    const long before = log->callCount();
    DspArchive read{text.dump()};
    reader->setArchive(read);
    const std::size_t count = family.controls.size();
    EXPECT_EQ(log->callCount() - before, static_cast<long>(count)) << "each own control once";
    ASSERT_GE(log->recentCalls().size(), count);
    const std::vector<std::string> tail(log->recentCalls().end() - static_cast<std::ptrdiff_t>(count),
                                        log->recentCalls().end());
    std::vector<std::string> order;
    for (const ControlRow& row : family.controls) {
        order.emplace_back(row.operation);
    }
    EXPECT_EQ(tail, order) << "the own controls' inits close the load, in registration order";
    for (std::size_t i = 0; i < count; ++i) {
        const ControlRow& row = family.controls[i];
        SCOPED_TRACE(std::string(row.id) + " read from the archive");
        EXPECT_EQ(valueOf(*reader->getParameter(row.id)), expected[i]);
        if (std::count(order.begin(), order.end(), order[i]) != 1) {
            continue; // two controls of one operation: the order above holds them
        }
        const amp::SetterCall* call = log->lastCallOf(row.operation);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->value, expected[i]);
        EXPECT_EQ(call->flag, row.onInit);
    }
}

void expectFamily(const Family& family) {
    for (const UnitRow& unitRow : family.units) {
        SCOPED_TRACE(unitRow.id);
        const acd::ModelDefinition* model = acd::findModelDefinition(unitRow.id);
        ASSERT_NE(model, nullptr) << "not in the catalogue";
        const json descriptor = json::parse(acd::descriptorText(*model));
        const json& info = descriptor.at("info");
        EXPECT_EQ(info.at("algoName").get<std::string>(), std::string(family.algoName));
        if (family.algoRootFolder != nullptr) {
            EXPECT_EQ(info.at("algoRootFolder").get<std::string>(), std::string(family.algoRootFolder));
        }
        EXPECT_EQ(info.at("algoCategory").get<std::string>(), std::string(family.algoCategory));
        // The descriptors of these families are generated with no tap tempo, two inputs, two
        // outputs and a bypass.
        {
            EXPECT_EQ(info.at("comments"), json::array({"This file is auto generated"}));
            for (const char* key : {"tapTempo", "tapTempoParam", "tapTempoParam2", "tapTempoParam3"}) {
                EXPECT_EQ(info.at(key).get<std::string>(), "none") << key;
            }
            EXPECT_EQ(descriptor.at("io"), json::parse(R"({"hasBypass":true,"inputs":2,"outputs":2})"));
        }
        if (unitRow.acdCategory != nullptr) {
            EXPECT_EQ(info.at("acdCategory").get<std::string>(), std::string(unitRow.acdCategory));
        }
        expectPanel(*model, unitRow, family);
        const json& parameters = descriptor.at("parameters");
        ASSERT_GE(parameters.size(), family.controls.size());

        std::unique_ptr<IDspUnit> unit(database().create(unitRow.id, kBlockSize, kSampleRate));
        ASSERT_EQ(unit->getName(), unitRow.id);
        // The dual cabinet, a class of the unit system, has no twin: its calls into the simulator
        // are held by CabinetUnitsTest.
        std::unique_ptr<IDspUnit> twin = acd::twins::create(unitRow.id, kBlockSize, kSampleRate);
        ASSERT_EQ(twin == nullptr, std::string(unitRow.id) == "ACD_CabSimBVS");
        const auto* source = dynamic_cast<const acd::AlgorithmSetterLogSource*>(twin.get());
        ASSERT_EQ(source == nullptr, twin == nullptr);
        const amp::SetterLog* log = source == nullptr ? nullptr : source->algorithmSetterLog();

        // The starts of a new unit, before any handler has run (a handler may move another control:
        // the dual cabinet's switch copies the first cabinet into the second).
        for (const ControlRow& row : family.controls) {
            EXPECT_EQ(valueOf(*unit->getParameter(row.id)), row.start) << row.id << " start";
        }
        for (std::size_t i = 0; i < family.controls.size(); ++i) {
            const ControlRow& row = family.controls[i];
            SCOPED_TRACE(row.id);
            // The descriptor lists the own controls first, in registration order.
            const json& parameter = parameters[i];
            EXPECT_EQ(parameter.at("controlId").get<std::string>(), std::string(row.id));
            EXPECT_EQ(parameter.at("name").get<std::string>(), std::string(row.name));
            EXPECT_EQ(parameter.at("controlType").get<std::string>(), std::string(row.kind));
            EXPECT_EQ(parameter.contains("min") ? std::optional<double>(parameter.at("min").get<double>())
                                                : std::nullopt,
                      row.min);
            EXPECT_EQ(parameter.contains("max") ? std::optional<double>(parameter.at("max").get<double>())
                                                : std::nullopt,
                      row.max);
            std::vector<std::string> items = parameter.value("listItems", std::vector<std::string>{});
            if (row.listLength != 0) {
                EXPECT_EQ(items.size(), row.listLength);
                items.resize(std::min(items.size(), row.listItems.size()));
            }
            EXPECT_EQ(items, row.listItems);

            IParameter& own = *unit->getParameter(row.id);
            for (const auto& [probe, printed] : probesOf(row)) {
            for (const bool init : {true, false}) {
                const std::string step = init ? "init" : "set";
                std::vector<Value> others;
                for (const ControlRow& other : family.controls) {
                    others.push_back(valueOf(*unit->getParameter(other.id)));
                }
                vlx::testing::LogCapture capture;
                ASSERT_TRUE(unitrig::applyTo(own, wireOf(probe), init));
                // The handler stores into its own control alone: every other control keeps its value
                // (but on the dual cabinet, whose switch copies the first cabinet into the second:
                // CabinetUnitsTest holds that).
                const bool linksControls = std::string(unitRow.id) == "ACD_CabSimBVS";
                for (std::size_t j = 0; j < family.controls.size(); ++j) {
                    if (j != i && !linksControls) {
                        EXPECT_EQ(valueOf(*unit->getParameter(family.controls[j].id)), others[j])
                            << step << " moved " << family.controls[j].id;
                    }
                }
                const std::string trace = std::string(row.name) + " " + step + ", " + printed;
                EXPECT_TRUE(vlx::testing::holdsRecord(capture.records(), "Debug", unitRow.id, trace));
                // The unit checks nothing: a value past either end of the range is traced and
                // nothing more, no warning or error of the unit's own (its tag, or a warning or
                // error from the unit library's sources).
                const std::string suffix = std::string("/") + unitRow.id;
                for (const vlx::testing::LogRecord& record : capture.records()) {
                    const std::string& source = record.source;
                    const bool ofTheUnit =
                        source == unitRow.id ||
                        (source.size() >= suffix.size() &&
                         source.compare(source.size() - suffix.size(), suffix.size(), suffix) == 0) ||
                        (record.level != "Debug" && source.find("dsp4-acd/") != std::string::npos);
                    EXPECT_TRUE(!ofTheUnit || (record.level == "Debug" && record.text == trace))
                        << step << ": " << record.level << " " << source << " " << record.text;
                }
                EXPECT_EQ(valueOf(own), probe) << step;

                if (log == nullptr) {
                    continue;
                }
                // The set repeats the init's value: it is forwarded again all the same.
                const long before = log->callCount();
                ASSERT_TRUE(unitrig::applyTo(*twin->getParameter(row.id), wireOf(probe), init));
                EXPECT_EQ(log->callCount(), before + 1) << step;
                ASSERT_NE(log->lastCall(), nullptr);
                EXPECT_EQ(log->lastCall()->setter, row.operation) << step;
                EXPECT_EQ(log->lastCall()->value, probe) << step;
                EXPECT_EQ(log->lastCall()->flag, init ? row.onInit : row.onSet) << step;
            }
            }
        }
        if (log != nullptr && std::string(family.algoCategory) == "amp" && !family.controls.empty()) {
            expectArchiveReadInitialisesInOrder(unitRow, family);
            const bool wholeNumbers = std::any_of(family.controls.begin(), family.controls.end(),
                                                  [](const ControlRow& row) { return std::holds_alternative<int>(row.start); });
            if (wholeNumbers) {
                SCOPED_TRACE("whole numbers past the top of their range");
                expectArchiveReadInitialisesInOrder(unitRow, family, true);
            }
        }
    }
}

TEST(AmpControlTables, Kdz3Units) {
    expectFamily({"Kdz3",
                  "Kdz3",
                  {{"ACD_Kdz3", "DspUnitACDAmp"}, {"ACD_Kdz3KV", "DspUnitACDAmpKV"}, {"ACD_Kdz3RW", "DspUnitACDAmpRW"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), knob("bias", "Bias", "setBias"), sag(),
                   knob("mastervolume", "MasterVolume", "setMasterVolume"),
                   knob("presence", "Presence", "setPresence")}});
}

// The Umbrin and the bass amp over the Morvel65 algorithm share their seven controls.
TEST(AmpControlTables, UmbrinAndDualPeregalBassUnits) {
    const std::vector<ControlRow> controls{knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"),
                                           knob("mid", "Mid", "setMid"),    knob("treb", "Treb", "setTreb"),
                                           knob("bias", "Bias", "setBias"), sag(),
                                           toggle("brightsw", "BrightSw", "setBrightSw")};
    expectFamily({"Umbrin",
                  "Umbrin",
                  {{"ACD_Umbrin", "DspUnitACDAmp"}, {"ACD_UmbrinKV", "DspUnitACDAmpKV"}, {"ACD_UmbrinRW", "DspUnitACDAmpRW"}},
                  controls});
    expectFamily({"Morvel65", "Morvel65", {{"ACD_DualPeregalBassKV", "DspUnitACDAmpKV"}}, controls});
}

// Registered master first; the panel shows the gain first and the presence last.
TEST(AmpControlTables, DualRectifierUnits) {
    expectFamily({"DualRectifier",
                  "DualRectifier",
                  {{"ACD_DualRectifier", "DspUnitACDAmp", "Double Wreck", "Double Wreck"},
                   {"ACD_DualRectifierCabIR", "DspUnitACDAmpCabsim", "Double Wreck", "Double Wreck"}},
                  {knob("master", "Master", "setMaster"), knob("presence", "Presence", "setPresence"),
                   knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"), knob("treb", "Treb", "setTreb"),
                   knob("gain", "Gain", "setGain")},
                  {shownKnob("gain", "Gain"), shownKnob("master", "Master"), shownKnob("treb", "Treble"),
                   shownKnob("mid", "Middle"), shownKnob("bass", "Bass"), shownKnob("presence", "Presence")}});
}

// Three channels, each as the combo and the head ("Half"), plain and with the cabinet.
TEST(AmpControlTables, Corvint6L6Units) {
    const std::vector<ControlRow> controls{knob("gain", "Gain", "setGain"),
                                           knob("low", "Low", "setLow"),
                                           knob("mid", "Mid", "setMid"),
                                           knob("high", "High", "setHigh"),
                                           knob("volume", "Volume", "setVolume"),
                                           knob("resonance", "Resonance", "setResonance"),
                                           knob("presence", "Presence", "setPresence")};
    const std::vector<PanelRow> panel{shownKnob("gain", "Gain"),     shownKnob("low", "Low"),
                                      shownKnob("mid", "Mid"),       shownKnob("high", "High"),
                                      shownKnob("volume", "Volume"), shownKnob("resonance", "Resonance"),
                                      shownKnob("presence", "Presence")};
    const struct {
        const char* channel;
        const char* name8;
    } channels[] = {{"Blue", "KDZ Bl"}, {"Green", "KDZ Gr"}, {"Red", "KDZ Rd"}};
    for (const auto& [channel, name8] : channels) {
        for (const std::string half : {"", "Half"}) {
            const std::string algorithm = std::string("CorvintAmp6L6") + channel + half;
            const std::string plain = "ACD_" + algorithm, cabIR = plain + "CabIR";
            const std::string name32 = std::string("KDZ 6240 III 6L6 ") + channel + (half.empty() ? " Combo" : "");
            expectFamily({algorithm.c_str(),
                          "Corvint",
                          {{plain.c_str(), "DspUnitACDAmp", name32.c_str(), name8},
                           {cabIR.c_str(), "DspUnitACDAmpCabsim", name32.c_str(), name8}},
                          controls,
                          panel});
        }
    }
}

// The Rock-Bottom head's eleven controls, shown in the order of its front panel; its KV unit runs
// another class over ten controls, its hi boost a knob.
TEST(AmpControlTables, GK800RBUnits) {
    expectFamily({"GK800RB",
                  "GK800RB",
                  {{"ACD_GK800RB", "DspUnitACDAmp", "Rock-Bottom 400", "Rock-Bottom"},
                   {"ACD_GK800RBCabIR", "DspUnitACDAmpCabsim", "Rock-Bottom 400", "Rock-Bottom"}},
                  {knob("volume", "Volume", "setVolume"), knob("bass", "Bass", "setBass"),
                   knob("midlo", "MidLo", "setMidLo"), knob("midhi", "MidHi", "setMidHi"),
                   knob("treb", "Treb", "setTreb"), toggle("boostenable", "BoostEnable", "setBoostEnable"),
                   knob("boost", "Boost", "setBoost"), toggle("locut", "LoCut", "setLoCut"),
                   toggle("midcontour", "MidContour", "setMidContour"), toggle("hiboost", "HiBoost", "setHiBoost"),
                   knob("mastervolume", "MasterVolume", "setMasterVolume")},
                  {shownKnob("volume", "Volume"), shownKnob("treb", "Treble"), shownKnob("midhi", "Hi-Mid"),
                   shownKnob("midlo", "Lo-Mid"), shownKnob("bass", "Bass"), shownKnob("mastervolume", "Master"),
                   shownSwitch("locut", "Lo Cut"), shownSwitch("midcontour", "Mid Contour"),
                   shownSwitch("hiboost", "Hi Boost"), shownKnob("boost", "Boost"),
                   shownSwitch("boostenable", "Boost")}});
    expectFamily({"GK800RBKV",
                  "GK800RBKV",
                  {{"ACD_GK800RBKV", "DspUnitACDAmpKV"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   ranged("midfreq", "Midfreq", 150, 3000, 1575.0f, "setMidfreq"), knob("treb", "Treb", "setTreb"),
                   knob("bias", "Bias", "setBias"), knob("boost", "Boost", "setBoost"),
                   toggle("locut", "LoCut", "setLoCut"), toggle("midcontour", "MidContour", "setMidContour"),
                   knob("hiboost", "HiBoost", "setHiBoost")}});
}

TEST(AmpControlTables, HiwattDR103CanModUnits) {
    expectFamily({"HiwattDR103CanMod",
                  "HiwattDR103CanMod",
                  {{"ACD_HiwattDR103CanMod", "DspUnitACDAmp", "Hiway 105", "Hiway 105"},
                   {"ACD_HiwattDR103CanModCabIR", "DspUnitACDAmpCabsim", "Hiway 105", "Hiway 105"}},
                  {knob("normalvolume", "NormalVolume", "setNormalVolume"),
                   knob("brightvolume", "BrightVolume", "setBrightVolume"), knob("bass", "Bass", "setBass"),
                   knob("treble", "Treble", "setTreble"), knob("middle", "Middle", "setMiddle"),
                   knob("presence", "Presence", "setPresence"),
                   knob("mastervolume", "MasterVolume", "setMasterVolume")},
                  {shownKnob("normalvolume", "Normal Vol"), shownKnob("brightvolume", "Bright Vol"),
                   shownKnob("bass", "Bass"), shownKnob("treble", "Treble"), shownKnob("middle", "Middle"),
                   shownKnob("presence", "Presence"), shownKnob("mastervolume", "Master Vol")}});
}

// The volume knob is the gain control; the bright switch's setter takes the value alone.
TEST(AmpControlTables, JC120Units) {
    ControlRow bright = toggle("bright", "Bright", "setBright");
    bright.onInit = bright.onSet = SetterFlag::none;
    expectFamily({"JC120",
                  "JC120",
                  {{"ACD_JC120", "DspUnitACDAmp", "JC Clean", "JC Clean"},
                   {"ACD_JC120CabIR", "DspUnitACDAmpCabsim", "JC Clean", "JC Clean"},
                   {"ACD_JC120KV", "DspUnitACDAmpKV"}},
                  {knob("gain", "Gain", "setGain"), bright, knob("treb", "Treb", "setTreb"),
                   knob("mid", "Mid", "setMid"), knob("bass", "Bass", "setBass")},
                  {shownSwitch("bright", "Bright"), shownKnob("gain", "Volume"), shownKnob("treb", "Treble"),
                   shownKnob("mid", "Middle"), shownKnob("bass", "Bass")}});
}

// The eight controls of the Jcm800, the Or120 and the Plexi87 begin alike.
std::vector<ControlRow> gainToBias() {
    return {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
            knob("treb", "Treb", "setTreb"), knob("bias", "Bias", "setBias"), sag()};
}
std::vector<ControlRow> withMore(std::vector<ControlRow> rows, const std::vector<ControlRow>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}
// A switch whose setter takes the value alone.
ControlRow bareToggle(const char* id, const char* name, const char* operation) {
    ControlRow row = toggle(id, name, operation);
    row.onInit = row.onSet = SetterFlag::none;
    return row;
}

TEST(AmpControlTables, Jcm800Units) {
    expectFamily({"Jcm800",
                  "Jcm800",
                  {{"ACD_Jcm800", "DspUnitACDAmp"}, {"ACD_Jcm800KV", "DspUnitACDAmpKV"}, {"ACD_Jcm800RW", "DspUnitACDAmpRW"}},
                  withMore(gainToBias(), {knob("mastervolume", "MasterVolume", "setMasterVolume"),
                                          knob("presence", "Presence", "setPresence")})});
}

// The panel of this model is the catalogue's own layout, held by the registry-wide tests.
TEST(AmpControlTables, JCM800BVSUnits) {
    expectFamily({"JCM800BVS",
                  "JCM800BVS",
                  {{"ACD_JCM800BVS", "DspUnitACDAmp"},
                   {"ACD_JCM800BVSCabIR", "DspUnitACDAmpCabsim"},
                   {"ACD_JCM800BVSKV", "DspUnitACDAmpKV"}},
                  {knob("presence", "Presence", "setPresence"), knob("bass", "Bass", "setBass"),
                   knob("mid", "Mid", "setMid"), knob("treb", "Treb", "setTreb"),
                   knob("mastervolume", "MasterVolume", "setMasterVolume"), knob("preamp", "Preamp", "setPreamp")},
                  {},
                  false});
}

TEST(AmpControlTables, JC120RwUnit) {
    expectFamily({"JC120",
                  "JC120",
                  {{"ACD_JC120RW", "DspUnitACDAmpRW"}},
                  {knob("gain", "Gain", "setGain"), bareToggle("bright", "Bright", "setBright"),
                   knob("treb", "Treb", "setTreb"), knob("mid", "Mid", "setMid"), knob("bass", "Bass", "setBass")}});
}

// The head registers the bass before the middle, the tremolo combo after it. The panels these
// models show are the catalogue's own layout.
TEST(AmpControlTables, JTM45Units) {
    const std::vector<ControlRow> volumes{knob("brightvolume", "BrightVolume", "setBrightVolume"),
                                          knob("normalvolume", "NormalVolume", "setNormalVolume"),
                                          knob("treble", "Treble", "setTreble")};
    expectFamily({"JTM45Head",
                  "JTM45Head",
                  {{"ACD_JTM45Head", "DspUnitACDAmp"}, {"ACD_JTM45HeadCabIR", "DspUnitACDAmpCabsim"}},
                  withMore(volumes, {knob("bass", "Bass", "setBass"), knob("middle", "Middle", "setMiddle"),
                                     knob("presence", "Presence", "setPresence")}),
                  {},
                  false});
    expectFamily({"JTM45TremCombo",
                  "JTM45TremCombo",
                  {{"ACD_JTM45TremCombo", "DspUnitACDAmp"}, {"ACD_JTM45TremComboCabIR", "DspUnitACDAmpCabsim"}},
                  withMore(volumes, {knob("middle", "Middle", "setMiddle"), knob("bass", "Bass", "setBass"),
                                     knob("presence", "Presence", "setPresence"),
                                     knob("tremintensity", "TremIntensity", "setTremIntensity"),
                                     knob("tremspeed", "TremSpeed", "setTremSpeed")}),
                  {},
                  false});
}

// Three channels in four variants; the rhythm channel adds its clip switch, the lead channel its
// own master. The panels show neither, nor the sag.
TEST(AmpControlTables, JubileeUnits) {
    const std::vector<ControlRow> tone{knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"),
                                       knob("mid", "Mid", "setMid"), knob("treb", "Treb", "setTreb")};
    const std::vector<ControlRow> power{knob("presence", "Presence", "setPresence"), sag(),
                                        knob("mastervolume", "MasterVolume", "setMasterVolume")};
    const std::vector<PanelRow> panel{shownKnob("gain", "Gain"),  shownKnob("mastervolume", "Master"),
                                      shownKnob("treb", "Treble"), shownKnob("mid", "Middle"),
                                      shownKnob("bass", "Bass"),   shownKnob("presence", "Presence")};
    const struct {
        const char* channel;
        const char* name32;
        const char* name8;
        std::vector<ControlRow> controls;
    } channels[] = {
        {"Jubilee", "British Jubilee Clean", "Jubilee Clean", withMore(tone, power)},
        {"JubileeClip", "British Jubilee Rhythm", "Jubilee Clip",
         withMore(withMore(tone, {bareToggle("rhythmclip", "RhythmClip", "setRhythmClip")}), power)},
        {"JubileeLead", "British Jubilee Lead", "Jubilee Lead",
         withMore(withMore(tone, power), {knob("mastervolumelead", "MasterVolumeLead", "setMasterVolumeLead")})},
    };
    for (const auto& channel : channels) {
        const std::string id = std::string("ACD_") + channel.channel;
        const std::string cabIR = id + "CabIR", kv = id + "KV", rw = id + "RW";
        expectFamily({channel.channel,
                      nullptr,
                      {{id.c_str(), "DspUnitACDAmp", channel.name32, channel.name8},
                       {cabIR.c_str(), "DspUnitACDAmpCabsim", channel.name32, channel.name8},
                       {kv.c_str(), "DspUnitACDAmpKV"},
                       {rw.c_str(), "DspUnitACDAmpRW"}},
                      channel.controls,
                      panel});
    }
}

TEST(AmpControlTables, LinearGainUnits) {
    expectFamily({"LinearGain",
                  "LinearGain",
                  {{"ACD_LinearGain", "DspUnitACDAmp"},
                   {"ACD_LinearGainKV", "DspUnitACDAmpKV"},
                   {"ACD_LinearGainRW", "DspUnitACDAmpRW"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb")}});
}

// The two channels in four variants each; only channel 2 has the lead bright switch. The panels,
// with their graphic-EQ sliders, are held by the control-description tests.
TEST(AmpControlTables, MarkIICUnits) {
    const auto band = [](const char* id, const char* name, const char* operation) {
        return ranged(id, name, -12, 12, 0.0f, operation);
    };
    const std::vector<ControlRow> front{knob("gain", "Gain", "setGain"),
                                        bareToggle("bright", "Bright", "setBright"),
                                        bareToggle("bassshift", "BassShift", "setBassShift"),
                                        knob("bass", "Bass", "setBass"),
                                        knob("mid", "Mid", "setMid"),
                                        knob("treb", "Treb", "setTreb"),
                                        bareToggle("trebshift", "TrebShift", "setTrebShift"),
                                        bareToggle("deep", "Deep", "setDeep")};
    const std::vector<ControlRow> back{knob("mastervolume", "MasterVolume", "setMasterVolume"),
                                       band("lowgeq", "LowGEQ", "setLowGEQ"),
                                       band("lowmidgeq", "LowMidGEQ", "setLowMidGEQ"),
                                       band("midgeq", "MidGEQ", "setMidGEQ"),
                                       band("highmidgeq", "HighMidGEQ", "setHighMidGEQ"),
                                       band("highgeq", "HighGEQ", "setHighGEQ"),
                                       bareToggle("enablegeq", "EnableGEQ", "setEnableGEQ"),
                                       knob("presence", "Presence", "setPresence"),
                                       sag()};
    const struct {
        const char* channel;
        const char* name;
        std::vector<ControlRow> controls;
    } channels[] = {
        {"MarkIICClassA", "Marksman Ch1", withMore(front, back)},
        {"MarkIICClassAB", "Marksman Ch2",
         withMore(withMore(front, {bareToggle("leadbright", "LeadBright", "setLeadBright")}), back)},
    };
    for (const auto& channel : channels) {
        const std::string id = std::string("ACD_") + channel.channel;
        const std::string cabIR = id + "CabIR", kv = id + "KV", rw = id + "RW";
        expectFamily({channel.channel,
                      "MarkIIC",
                      {{id.c_str(), "DspUnitACDAmp", channel.name, channel.name},
                       {cabIR.c_str(), "DspUnitACDAmpCabsim", channel.name, channel.name},
                       {kv.c_str(), "DspUnitACDAmpKV"},
                       {rw.c_str(), "DspUnitACDAmpRW"}},
                      channel.controls,
                      {},
                      false});
    }
}

// The panel of this model is the catalogue's own layout, held by the registry-wide tests.
TEST(AmpControlTables, MarshallPlexiUnits) {
    expectFamily({"MarshallPlexi",
                  "MarshallPlexi",
                  {{"ACD_MarshallPlexi", "DspUnitACDAmp"},
                   {"ACD_MarshallPlexiCabIR", "DspUnitACDAmpCabsim"},
                   {"ACD_MarshallPlexiKV", "DspUnitACDAmpKV"}},
                  {knob("volume1", "Volume1", "setVolume1"), knob("volume2", "Volume2", "setVolume2"),
                   knob("treble", "Treble", "setTreble"), knob("bass", "Bass", "setBass"),
                   knob("middle", "Middle", "setMiddle"), knob("presence", "Presence", "setPresence")},
                  {},
                  false});
}

TEST(AmpControlTables, MonsterLiteUnit) {
    expectFamily({"MonsterLite",
                  "Monster",
                  {{"ACD_MonsterLite", "DspUnitACDAmpKV"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   ranged("midfreq", "Midfreq", 150, 3000, 1575.0f, "setMidfreq"), knob("treb", "Treb", "setTreb"),
                   knob("bias", "Bias", "setBias"), sag(), knob("blend", "Blend", "setBlend")}});
}

TEST(AmpControlTables, Or120Units) {
    expectFamily({"Or120",
                  "Or120",
                  {{"ACD_Or120", "DspUnitACDAmp"}, {"ACD_Or120KV", "DspUnitACDAmpKV"}, {"ACD_Or120RW", "DspUnitACDAmpRW"}},
                  withMore(gainToBias(), {knob("mastervolume", "MasterVolume", "setMasterVolume")})});
}

// The panel of this model is the catalogue's own layout, held by the registry-wide tests.
TEST(AmpControlTables, OrangeRockerverb50MKIIIUnits) {
    expectFamily({"OrangeRockerverb50MKIII",
                  nullptr,
                  {{"ACD_OrangeRockerverb50MKIII", "DspUnitACDAmp"},
                   {"ACD_OrangeRockerverb50MKIIICabIR", "DspUnitACDAmpCabsim"}},
                  {knob("gain", "Gain", "setGain"), knob("treble", "Treble", "setTreble"), knob("mid", "Mid", "setMid"),
                   knob("bass", "Bass", "setBass"), knob("volume", "Volume", "setVolume")},
                  {},
                  false});
}

TEST(AmpControlTables, Plexi87Units) {
    expectFamily({"Plexi87",
                  "Plexi87",
                  {{"ACD_Plexi87", "DspUnitACDAmp"}, {"ACD_Plexi87KV", "DspUnitACDAmpKV"}, {"ACD_Plexi87RW", "DspUnitACDAmpRW"}},
                  withMore(gainToBias(), {knob("presence", "Presence", "setPresence"), knob("blend", "Blend", "setBlend")})});
}

TEST(AmpControlTables, Kelderan65Units) {
    expectFamily({"Kelderan65",
                  "Kelderan65",
                  {{"ACD_Kelderan65", "DspUnitACDAmp"},
                   {"ACD_Kelderan65KV", "DspUnitACDAmpKV"},
                   {"ACD_Kelderan65RW", "DspUnitACDAmpRW"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), knob("bias", "Bias", "setBias"), sag()},
                  {},
                  false});
}

TEST(AmpControlTables, Kelderan7W3Units) {
    expectFamily({"Kelderan7W3",
                  "Kelderan7W3",
                  {{"ACD_Kelderan7W3", "DspUnitACDAmp"}, {"ACD_Kelderan7W3CabIR", "DspUnitACDAmpCabsim"}},
                  {knob("volume", "Volume", "setVolume"), knob("tone", "Tone", "setTone"),
                   knob("speed", "Speed", "setSpeed"), knob("intensity", "Intensity", "setIntensity")},
                  {},
                  false});
}

// The full models carry the spring reverb and the tremolo with their two mutes; the amp-only
// units keep the first three controls.
TEST(AmpControlTables, KelderanReverbUnits) {
    const std::vector<ControlRow> noFx{knob("volume", "Volume", "setVolume"), knob("bass", "Bass", "setBass"),
                                       knob("treb", "Treb", "setTreb")};
    std::vector<ControlRow> full = noFx;
    for (ControlRow row : {knob("bias", "Bias", "setBias"), knob("reverb", "Reverb", "setReverb"),
                           toggle("reverbmute", "ReverbMute", "setReverbMute"), knob("speed", "Speed", "setSpeed"),
                           knob("intensity", "Intensity", "setIntensity"),
                           toggle("tremolomute", "TremoloMute", "setTremoloMute")}) {
        full.push_back(row);
    }
    for (const char* model : {"KelderanReverb65", "KelderanReverb68"}) {
        const std::string bvs = std::string(model) + "BVS", amp = std::string(model) + "NoFx";
        const std::string cabIRConvRvb = "ACD_" + std::string(model) + "CabIRConvRvb";
        const std::string plain = "ACD_" + amp, cabIR = "ACD_" + amp + "CabIR";
        expectFamily({bvs.c_str(), bvs.c_str(), {{cabIRConvRvb.c_str(), "DspUnitACDAmpCabsimReverb"}}, full, {}, false});
        expectFamily({amp.c_str(),
                      amp.c_str(),
                      {{plain.c_str(), "DspUnitACDAmp"}, {cabIR.c_str(), "DspUnitACDAmpCabsim"}},
                      noFx,
                      {},
                      false});
        for (const std::string& id : {plain, cabIR}) {
            std::unique_ptr<IDspUnit> unit(database().create(id, kBlockSize, kSampleRate));
            for (const char* absent : {"bias", "reverb", "reverbmute", "speed", "intensity", "tremolomute"}) {
                EXPECT_THROW(unit->getParameter(absent), std::runtime_error) << id << " " << absent;
            }
        }
    }
}

TEST(AmpControlTables, Rect2Units) {
    expectFamily({"Rect2",
                  "Rect2",
                  {{"ACD_Rect2", "DspUnitACDAmp"}, {"ACD_Rect2KV", "DspUnitACDAmpKV"}, {"ACD_Rect2RW", "DspUnitACDAmpRW"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), knob("bias", "Bias", "setBias"), sag(),
                   knob("mastervolume", "MasterVolume", "setMasterVolume"),
                   knob("presence", "Presence", "setPresence")}});
}

// A control as a preset holds it: the value written and the text its init record prints.
struct ArchivedControl {
    const char* id;
    const char* label;
    Value value;
    const char* shown;
};

// The units of one family share their controls, so a preset written by any of them restores them
// into a new unit of any of them: each init handler runs once, in table order, with the archived
// value. With `missing`, that control's key is taken out of the preset: the reader sends the value
// it holds for it (set before the load) again, in its place in the order.
void expectArchivesRestoreAcross(const std::vector<const char*>& ids, const std::vector<ArchivedControl>& written,
                                 const std::optional<ArchivedControl>& missing = std::nullopt) {
    for (const char* from : ids) {
        std::unique_ptr<IDspUnit> source(database().create(from, kBlockSize, kSampleRate));
        for (const ArchivedControl& control : written) {
            ASSERT_TRUE(unitrig::applyTo(*source->getParameter(control.id), wireOf(control.value), false));
        }
        DspArchive archive;
        source->getArchive(archive);
        json preset = json::parse(archive.toString());
        if (missing) {
            ASSERT_EQ(preset.erase(missing->id), 1u) << from;
        }
        const std::string text = preset.dump();
        for (const char* to : ids) {
            SCOPED_TRACE(std::string(from) + " into " + to);
            std::unique_ptr<IDspUnit> fresh(database().create(to, kBlockSize, kSampleRate));
            if (missing) {
                ASSERT_TRUE(unitrig::applyTo(*fresh->getParameter(missing->id), wireOf(missing->value), false));
            }
            vlx::testing::LogCapture capture;
            DspArchive read{text};
            fresh->setArchive(read);
            std::vector<std::string> inits, expected;
            for (const vlx::testing::LogRecord& record : capture.records()) {
                if (record.level == "Debug" && record.source == to) {
                    inits.push_back(record.text);
                }
            }
            for (const ArchivedControl& archived : written) {
                const ArchivedControl& control =
                    missing && std::string(missing->id) == archived.id ? *missing : archived;
                expected.push_back(std::string(control.label) + " init, " + control.shown);
                EXPECT_EQ(valueOf(*fresh->getParameter(control.id)), control.value) << control.id;
            }
            EXPECT_EQ(inits, expected);
        }
    }
}

// The MonsterLite over its eight controls, the mid frequency in hertz at the top of its range and the
// sag above its three steps as they stand; a preset without "midfreq" sends the reader's own 10 Hz,
// below the range, again in its place between the mid and the treble.
TEST(AmpControlTables, MonsterLiteArchiveRestoresWithAndWithoutTheMidFrequency) {
    const std::vector<const char*> ids{"ACD_MonsterLite"};
    const std::vector<ArchivedControl> written{{"gain", "Gain", 0.25f, "0.250000"},
                                               {"bass", "Bass", 0.75f, "0.750000"},
                                               {"mid", "Mid", 0.125f, "0.125000"},
                                               {"midfreq", "Midfreq", 3000.0f, "3000.000000"},
                                               {"treb", "Treb", 0.875f, "0.875000"},
                                               {"bias", "Bias", 0.375f, "0.375000"},
                                               {"sag", "Sag", 3, "3"},
                                               {"blend", "Blend", 0.0f, "0.000000"}};
    expectArchivesRestoreAcross(ids, written);
    expectArchivesRestoreAcross(ids, written, ArchivedControl{"midfreq", "Midfreq", 10.0f, "10.000000"});
}

// Each family's units read one another's presets back in order, a row a family: values past their
// travel as they stand, and a preset without one key sending the reader's own value of it (not the
// start) again in its place.
TEST(AmpControlTables, PresetsRestoreInOrderAcrossTheUnitsOfEachFamily) {
    const struct {
        std::vector<const char*> ids;
        std::vector<ArchivedControl> written;
        ArchivedControl missing;
    } families[] = {
        {{"ACD_PellumIVZUV", "ACD_PellumIVZUVCabIR"},
         {{"gain", "Gain", 0.25f, "0.250000"},
          {"bass", "Bass", 0.75f, "0.750000"},
          {"mid", "Mid", 0.125f, "0.125000"},
          {"treb", "Treb", 0.875f, "0.875000"},
          {"mastervolume", "MasterVolume", 1.25f, "1.250000"},
          {"fat", "Fat", true, "1"}},
         {"fat", "Fat", true, "1"}},
        {{"ACD_DiezelVh4Ch3", "ACD_DiezelVh4Ch3CabIR"},
         {{"gain", "Gain", 0.25f, "0.250000"},
          {"bass", "Bass", 0.75f, "0.750000"},
          {"middle", "Middle", 0.125f, "0.125000"},
          {"treble", "Treble", 0.875f, "0.875000"},
          {"volume", "Volume", 0.625f, "0.625000"},
          {"presence", "Presence", 0.0625f, "0.062500"},
          {"deep", "Deep", 1.5f, "1.500000"}},
         {"presence", "Presence", 0.375f, "0.375000"}},
        {{"ACD_SablinReverb65VibratoCabIRConvRvb", "ACD_SablinReverb65IvrelVibratoCabIRConvRvb",
          "ACD_SablinReverb68CustomCabIRConvRvb"},
         {{"volume", "Volume", 0.25f, "0.250000"},
          {"bass", "Bass", 0.75f, "0.750000"},
          {"treb", "Treb", 0.125f, "0.125000"},
          {"reverb", "Reverb", 0.875f, "0.875000"},
          {"reverbmute", "ReverbMute", true, "1"},
          {"speed", "Speed", 1.5f, "1.500000"},
          {"intensity", "Intensity", 0.0625f, "0.062500"},
          {"tremolomute", "TremoloMute", true, "1"}},
         {"reverbmute", "ReverbMute", true, "1"}},
        {{"ACD_Umbrin", "ACD_UmbrinKV", "ACD_UmbrinRW"},
         {{"gain", "Gain", 0.25f, "0.250000"},
          {"bass", "Bass", 0.75f, "0.750000"},
          {"mid", "Mid", 0.125f, "0.125000"},
          {"treb", "Treb", 0.875f, "0.875000"},
          {"bias", "Bias", 1.5f, "1.500000"},
          {"sag", "Sag", -4, "-4"},
          {"brightsw", "BrightSw", true, "1"}},
         {"sag", "Sag", 3, "3"}},
        {{"ACD_SLO100", "ACD_SLO100CabIR"},
         {{"gain", "Gain", 0.25f, "0.250000"},
          {"volume", "Volume", 0.75f, "0.750000"},
          {"bass", "Bass", 0.125f, "0.125000"},
          {"mid", "Mid", 0.875f, "0.875000"},
          {"treb", "Treb", 0.625f, "0.625000"},
          {"presence", "Presence", 0.0625f, "0.062500"},
          {"depth", "Depth", 1.5f, "1.500000"}},
         {"volume", "Volume", 0.375f, "0.375000"}},
        // The Rect2 units: a preset without "sag" sends the reader's own sag again in its place, as it
        // stands past the three steps (a 5, which the amp takes as step 2).
        {{"ACD_Rect2", "ACD_Rect2KV", "ACD_Rect2RW"},
         {{"gain", "Gain", 0.25f, "0.250000"},
          {"bass", "Bass", 0.75f, "0.750000"},
          {"mid", "Mid", 0.125f, "0.125000"},
          {"treb", "Treb", 0.875f, "0.875000"},
          {"bias", "Bias", 0.375f, "0.375000"},
          {"sag", "Sag", 2, "2"},
          {"mastervolume", "MasterVolume", 0.625f, "0.625000"},
          {"presence", "Presence", 0.0625f, "0.062500"}},
         {"sag", "Sag", 5, "5"}},
        // The Quenby units alike over their eight controls, the sag written above its three steps: a 5 is
        // written, read back and traced as it stands (the amp takes it as step 2); a preset without "sag"
        // sends the reader's own -1 again in its place.
        {{"ACD_Quenby", "ACD_QuenbyKV", "ACD_QuenbyRW"},
         {{"gain", "Gain", 0.25f, "0.250000"},
          {"bass", "Bass", 0.75f, "0.750000"},
          {"mid", "Mid", 0.125f, "0.125000"},
          {"treb", "Treb", 0.875f, "0.875000"},
          {"bias", "Bias", 0.375f, "0.375000"},
          {"sag", "Sag", 5, "5"},
          {"mastervolume", "MasterVolume", 0.625f, "0.625000"},
          {"gain2", "Gain2", 0.0625f, "0.062500"}},
         {"sag", "Sag", -1, "-1"}},
        // The LinearGain units alike over their four controls; a preset without "mid" leaves the reader's
        // own middle, sent again with the others.
        {{"ACD_LinearGain", "ACD_LinearGainKV", "ACD_LinearGainRW"},
         {{"gain", "Gain", 0.25f, "0.250000"},
          {"bass", "Bass", 0.75f, "0.750000"},
          {"mid", "Mid", 0.125f, "0.125000"},
          {"treb", "Treb", 0.875f, "0.875000"}},
         {"mid", "Mid", 0.375f, "0.375000"}},
        // The Or120 units alike over their seven controls; a preset without "sag" leaves the reader's own
        // sag, sent again in its place.
        {{"ACD_Or120", "ACD_Or120KV", "ACD_Or120RW"},
         {{"gain", "Gain", 0.25f, "0.250000"},
          {"bass", "Bass", 0.75f, "0.750000"},
          {"mid", "Mid", 0.125f, "0.125000"},
          {"treb", "Treb", 0.875f, "0.875000"},
          {"bias", "Bias", 0.375f, "0.375000"},
          {"sag", "Sag", 2, "2"},
          {"mastervolume", "MasterVolume", 0.625f, "0.625000"}},
         {"sag", "Sag", 1, "1"}},
        // The Plexi87 units alike over their eight controls, the blend (read after the sag) past its travel
        // as it stands; a preset without "sag" leaves the reader's own sag, sent again in its place.
        {{"ACD_Plexi87", "ACD_Plexi87KV", "ACD_Plexi87RW"},
         {{"gain", "Gain", 0.25f, "0.250000"},
          {"bass", "Bass", 0.75f, "0.750000"},
          {"mid", "Mid", 0.125f, "0.125000"},
          {"treb", "Treb", 0.875f, "0.875000"},
          {"bias", "Bias", 0.375f, "0.375000"},
          {"sag", "Sag", 2, "2"},
          {"presence", "Presence", 0.0625f, "0.062500"},
          {"blend", "Blend", 1.5f, "1.500000"}},
         {"sag", "Sag", 1, "1"}},
        // The Jcm800 units alike over their eight controls, the sag stored above its three steps: a 5 is
        // written, read back and traced as it stands (the amp takes it as step 2); a preset without "sag"
        // sends the reader's own -1 again in its place.
        {{"ACD_Jcm800", "ACD_Jcm800KV", "ACD_Jcm800RW"},
         {{"gain", "Gain", 0.25f, "0.250000"},
          {"bass", "Bass", 0.75f, "0.750000"},
          {"mid", "Mid", 0.125f, "0.125000"},
          {"treb", "Treb", 0.875f, "0.875000"},
          {"bias", "Bias", 0.375f, "0.375000"},
          {"sag", "Sag", 5, "5"},
          {"mastervolume", "MasterVolume", 0.625f, "0.625000"},
          {"presence", "Presence", 0.0625f, "0.062500"}},
         {"sag", "Sag", -1, "-1"}},
        // The MarshallPlexi units alike over their six controls; a preset without "bass" sends the
        // reader's own bass again, in its place between the treble and the middle.
        {{"ACD_MarshallPlexi", "ACD_MarshallPlexiCabIR", "ACD_MarshallPlexiKV"},
         {{"volume1", "Volume1", 0.25f, "0.250000"},
          {"volume2", "Volume2", 0.9f, "0.900000"},
          {"treble", "Treble", 0.125f, "0.125000"},
          {"bass", "Bass", 0.875f, "0.875000"},
          {"middle", "Middle", 0.375f, "0.375000"},
          {"presence", "Presence", 2.0f, "2.000000"}},
         {"bass", "Bass", 0.625f, "0.625000"}},
        // The JTM45 head units alike over their six controls, bass before middle, a bass past its travel
        // as it stands; a preset without "middle" sends the reader's own middle again in its place.
        {{"ACD_JTM45Head", "ACD_JTM45HeadCabIR"},
         {{"brightvolume", "BrightVolume", 0.25f, "0.250000"},
          {"normalvolume", "NormalVolume", 0.75f, "0.750000"},
          {"treble", "Treble", 0.125f, "0.125000"},
          {"bass", "Bass", 1.5f, "1.500000"},
          {"middle", "Middle", 0.8f, "0.800000"},
          {"presence", "Presence", 0.0625f, "0.062500"}},
         {"middle", "Middle", 0.375f, "0.375000"}},
        // The JTM45 combo units alike over their eight controls, middle before bass and the tremolo last, an
        // intensity below its travel as it stands; a preset without "tremspeed" sends the reader's own speed
        // again in its place.
        {{"ACD_JTM45TremCombo", "ACD_JTM45TremComboCabIR"},
         {{"brightvolume", "BrightVolume", 0.25f, "0.250000"},
          {"normalvolume", "NormalVolume", 0.75f, "0.750000"},
          {"treble", "Treble", 0.125f, "0.125000"},
          {"middle", "Middle", 0.875f, "0.875000"},
          {"bass", "Bass", 0.375f, "0.375000"},
          {"presence", "Presence", 0.0625f, "0.062500"},
          {"tremintensity", "TremIntensity", -0.2f, "-0.200000"},
          {"tremspeed", "TremSpeed", 1.0f, "1.000000"}},
         {"tremspeed", "TremSpeed", 0.0f, "0.000000"}},
        // The Sablin 57 and 65 units alike over their six controls, on all three bases and across the two
        // models: the sag at 5 is written, read back and traced as it stands (the amp takes it as its last
        // row); a preset without "treb" sends the reader's own treble, past its travel, again in its place.
        {{"ACD_Sablin57", "ACD_Sablin57KV", "ACD_Sablin57RW", "ACD_Sablin65", "ACD_Sablin65KV", "ACD_Sablin65RW"},
         {{"gain", "Gain", 1.5f, "1.500000"},
          {"bass", "Bass", 0.75f, "0.750000"},
          {"mid", "Mid", 0.125f, "0.125000"},
          {"treb", "Treb", 0.875f, "0.875000"},
          {"bias", "Bias", 0.375f, "0.375000"},
          {"sag", "Sag", 5, "5"}},
         {"treb", "Treb", 1.25f, "1.250000"}},
        // The DR103 units alike over their eight controls, the sag between the bias and the presence: a sag
        // of 3 and a presence of 1.25 are written, read back and traced as they stand; a preset without
        // "mastervolume" sends the reader's own master again in its place, second in the order.
        {{"ACD_DR103", "ACD_DR103KV", "ACD_DR103RW"},
         {{"gain", "Gain", 0.25f, "0.250000"},
          {"mastervolume", "MasterVolume", 0.625f, "0.625000"},
          {"bass", "Bass", 0.75f, "0.750000"},
          {"mid", "Mid", 0.125f, "0.125000"},
          {"treb", "Treb", 0.875f, "0.875000"},
          {"bias", "Bias", 0.375f, "0.375000"},
          {"sag", "Sag", 3, "3"},
          {"presence", "Presence", 1.25f, "1.250000"}},
         {"mastervolume", "MasterVolume", 0.0625f, "0.062500"}},
        // The top-boost units alike over their nine controls, the bright switch on and the sag below its
        // steps as it stands; a preset without "brightsw" sends the reader's own switch again in its place.
        {{"ACD_Ac30Tb", "ACD_Ac30TbKV", "ACD_Ac30TbRW"},
         {{"gain", "Gain", 0.25f, "0.250000"},
          {"bass", "Bass", 0.75f, "0.750000"},
          {"mid", "Mid", 0.125f, "0.125000"},
          {"treb", "Treb", 0.875f, "0.875000"},
          {"bias", "Bias", 0.375f, "0.375000"},
          {"sag", "Sag", -1, "-1"},
          {"mastervolume", "MasterVolume", 0.625f, "0.625000"},
          {"brightsw", "BrightSw", false, "0"},
          {"cut", "Cut", 0.0625f, "0.062500"}},
         {"brightsw", "BrightSw", true, "1"}},
        // Harwick Drive: a preset of either unit restores all fourteen controls into a new unit of either
        // class, the toggles as well as the knobs and a knob past its travel as it stands; a preset without a
        // toggle sends the reader's own setting of it again in its place.
        {{"ACD_HarwickDrive", "ACD_HarwickDriveCabIR"},
         {{"gain", "Gain", 0.25f, "0.250000"},
          {"treble", "Treble", 0.75f, "0.750000"},
          {"middle", "Middle", 0.125f, "0.125000"},
          {"bass", "Bass", 0.875f, "0.875000"},
          {"leadgain", "LeadGain", 0.375f, "0.375000"},
          {"leadmaster", "LeadMaster", 0.625f, "0.625000"},
          {"master", "Master", 2.0f, "2.000000"},
          {"presence", "Presence", 0.0625f, "0.062500"},
          {"eq", "Eq", true, "1"},
          {"bright", "Bright", true, "1"},
          {"midswitch", "MidSwitch", false, "0"},
          {"deep", "Deep", true, "1"},
          {"tonestackbypass", "TonestackBypass", true, "1"},
          {"leadswitch", "LeadSwitch", true, "1"}},
         {"midswitch", "MidSwitch", true, "1"}},
    };
    for (const auto& family : families) {
        SCOPED_TRACE(family.ids.front());
        expectArchivesRestoreAcross(family.ids, family.written);
        expectArchivesRestoreAcross(family.ids, family.written, family.missing);
    }
}

// An own control of a catalogue unit as its descriptor lists it: the order of the list is the order a
// preset load reads in, and the descriptor's name is the label of the handlers' records.
struct DescribedControl {
    std::string id, label, kind;
    std::optional<double> min, max;
    std::vector<std::string> items;
};

std::vector<DescribedControl> describedOwnControls(const acd::ModelDefinition& model) {
    std::vector<DescribedControl> own;
    const json descriptor = json::parse(acd::descriptorText(model));
    for (const json& parameter : descriptor.at("parameters")) {
        const std::string id = parameter.at("controlId").get<std::string>();
        const auto control = std::find_if(model.controls.begin(), model.controls.end(),
                                          [&](const acd::ControlDefinition& c) { return c.controlId == id; });
        if (control == model.controls.end() || control->ownedByBase) {
            continue;
        }
        own.push_back({id, control->logLabel.empty() ? parameter.at("name").get<std::string>() : control->logLabel,
                       parameter.at("controlType").get<std::string>(),
                       parameter.contains("min") ? std::optional<double>(parameter.at("min").get<double>())
                                                 : std::nullopt,
                       parameter.contains("max") ? std::optional<double>(parameter.at("max").get<double>())
                                                 : std::nullopt,
                       parameter.value("listItems", std::vector<std::string>{})});
    }
    return own;
}

// The text an init record prints a value as.
std::string shownAs(const Value& value) {
    if (const float* number = std::get_if<float>(&value)) {
        char printed[64];
        std::snprintf(printed, sizeof printed, "%f", static_cast<double>(*number));
        return printed;
    }
    if (const int* whole = std::get_if<int>(&value)) {
        return std::to_string(*whole);
    }
    if (const bool* flag = std::get_if<bool>(&value)) {
        return *flag ? "1" : "0";
    }
    return std::get<std::string>(value);
}

// The value the writer stores for its `index`th own control: one per control, none its start, and
// every third number past an end of its range (the handlers pass it on as it stands).
Value writtenValue(const DescribedControl& control, std::size_t index, const Value& start) {
    const auto step = static_cast<double>(index + 1);
    if (control.kind == "continuous") {
        const double span = *control.max - *control.min;
        double value = *control.min + span * 0.03125 * step;
        if (index % 3 == 2) {
            value = index % 2 == 0 ? *control.max + span * 0.25 * step : *control.min - span * 0.25 * step;
        }
        if (Value(static_cast<float>(value)) == start) {
            value += span / 128.0;
        }
        return static_cast<float>(value);
    }
    if (control.kind == "discrete") {
        const int past = static_cast<int>(index) + 1;
        return index % 2 == 0 ? static_cast<int>(*control.max) + past : static_cast<int>(*control.min) - past;
    }
    if (control.kind == "bool") {
        return !std::get<bool>(start);
    }
    // A list stores any text: an item of its own, or one that is not among them.
    if (!control.items.empty() && index % 2 == 0) {
        return control.items.back() == std::get<std::string>(start) ? control.items.front() : control.items.back();
    }
    return "Written " + std::to_string(index);
}

// The value a reader holds, before the load, for the key a preset lacks: neither its start nor
// anything a writer stores.
Value heldValue(const DescribedControl& control, const Value& start) {
    if (control.kind == "continuous") {
        return static_cast<float>(*control.min - (*control.max - *control.min) * 0.625);
    }
    if (control.kind == "discrete") {
        return static_cast<int>(*control.max) + 100;
    }
    if (control.kind == "bool") {
        return !std::get<bool>(start);
    }
    return std::string("Held item");
}

// Every amp unit of the catalogue, read from presets of the units of its own family file: a preset of
// any member, its own controls moved each to a value of its own, read into a fresh unit of any member
// runs each of the reader's own init handlers once, in the reader's descriptor order, with the archived
// value; a control the writer has not (or has as another kind) is sent again with the value the reader
// holds. Then again with one key taken out of the preset: the reader re-sends its own value in its place.
TEST(AmpControlTables, EveryCatalogueAmpPresetRestoresInDescriptorOrderAcrossItsFamily) {
    std::set<std::string> visited;
    for (const json& family : catalogueFamilies()) {
        std::vector<std::string> ids;
        for (const json& unit : family.at("units")) {
            const acd::ModelDefinition* model = acd::findModelDefinition(unit.at("id").get<std::string>());
            ASSERT_NE(model, nullptr) << unit.at("id");
            if (model->algoCategory == "amp" && !describedOwnControls(*model).empty()) {
                ids.push_back(model->modelId);
            }
        }
        visited.insert(ids.begin(), ids.end());
        SCOPED_TRACE(family.at("family").get<std::string>());
        for (const std::string& from : ids) {
            const std::vector<DescribedControl> written = describedOwnControls(*acd::findModelDefinition(from));
            std::unique_ptr<IDspUnit> source(database().create(from, kBlockSize, kSampleRate));
            std::map<std::string, std::pair<std::string, Value>> archived; // id: kind, value
            for (std::size_t i = 0; i < written.size(); ++i) {
                const Value value = writtenValue(written[i], i, valueOf(*source->getParameter(written[i].id)));
                ASSERT_TRUE(unitrig::applyTo(*source->getParameter(written[i].id), wireOf(value), false))
                    << from << " " << written[i].id;
                archived[written[i].id] = {written[i].kind, value};
            }
            // The key taken out: the middle control, or the next that is not a switch (a switch
            // holds no value that is neither its start nor the one written).
            std::size_t dropped = written.size() / 2;
            for (std::size_t k = 0; k < written.size(); ++k) {
                const std::size_t at = (written.size() / 2 + k) % written.size();
                if (written[at].kind != "bool") {
                    dropped = at;
                    break;
                }
            }
            DspArchive archive;
            source->getArchive(archive);
            const json preset = json::parse(archive.toString());
            for (const bool withMissing : {false, true}) {
                for (const std::string& to : ids) {
                    SCOPED_TRACE(from + " into " + to + (withMissing ? " without " + written[dropped].id : ""));
                    const std::vector<DescribedControl> read = describedOwnControls(*acd::findModelDefinition(to));
                    std::unique_ptr<IDspUnit> fresh(database().create(to, kBlockSize, kSampleRate));
                    json text = preset;
                    if (withMissing) {
                        ASSERT_EQ(text.erase(written[dropped].id), 1u);
                    }
                    std::vector<std::string> expectedTexts;
                    std::vector<Value> expectedValues;
                    for (const DescribedControl& control : read) {
                        IParameter& parameter = *fresh->getParameter(control.id);
                        const auto found = archived.find(control.id);
                        const bool shared = found != archived.end() && found->second.first == control.kind;
                        if (!shared) {
                            // Not an own control of the writer's, or of another kind there (a KV
                            // writer's "volume" is its base's level): not read across.
                            text.erase(control.id);
                        }
                        if (withMissing && control.id == written[dropped].id) {
                            ASSERT_TRUE(unitrig::applyTo(parameter, wireOf(heldValue(control, valueOf(parameter))),
                                                         false));
                        }
                        const bool fromPreset = shared && !(withMissing && control.id == written[dropped].id);
                        expectedValues.push_back(fromPreset ? found->second.second : valueOf(parameter));
                        expectedTexts.push_back(control.label + " init, " + shownAs(expectedValues.back()));
                    }
                    vlx::testing::LogCapture capture;
                    DspArchive readBack{text.dump()};
                    fresh->setArchive(readBack);
                    std::vector<std::string> inits;
                    for (const vlx::testing::LogRecord& record : capture.records()) {
                        if (record.level == "Debug" && record.source == to) {
                            inits.push_back(record.text);
                        }
                    }
                    EXPECT_EQ(inits, expectedTexts);
                    for (std::size_t i = 0; i < read.size(); ++i) {
                        EXPECT_EQ(valueOf(*fresh->getParameter(read[i].id)), expectedValues[i]) << read[i].id;
                    }
                }
            }
        }
    }
    // No amp unit is left out: each is a member of a family file read above.
    for (const acd::ModelDefinition* model : acd::builtInModelDefinitions()) {
        if (model->algoCategory == "amp") {
            EXPECT_EQ(visited.count(model->modelId), 1u) << model->modelId;
        }
    }
    EXPECT_FALSE(visited.empty());
}

// The Mark IIC units of each channel alike over their controls: the switches on, a band at 20 dB and
// the sag at 5 and -1 are written, read back and traced as they stand (the amp takes them as 12 dB
// and steps 2 and 0); a preset without "presence" sends the reader's own presence again in its place.
TEST(AmpControlTables, MarkIICArchivesRestoreAcrossEachChannel) {
    for (const bool channel2 : {false, true}) {
        const std::string id = channel2 ? "ACD_MarkIICClassAB" : "ACD_MarkIICClassA";
        const std::string cabIR = id + "CabIR", kv = id + "KV", rw = id + "RW";
        const std::vector<const char*> ids{id.c_str(), cabIR.c_str(), kv.c_str(), rw.c_str()};
        std::vector<ArchivedControl> written{{"gain", "Gain", 0.25f, "0.250000"},
                                             {"bright", "Bright", true, "1"},
                                             {"bassshift", "BassShift", true, "1"},
                                             {"bass", "Bass", 0.75f, "0.750000"},
                                             {"mid", "Mid", 0.125f, "0.125000"},
                                             {"treb", "Treb", 0.875f, "0.875000"},
                                             {"trebshift", "TrebShift", true, "1"},
                                             {"deep", "Deep", true, "1"}};
        if (channel2) {
            written.push_back({"leadbright", "LeadBright", true, "1"});
        }
        const std::vector<ArchivedControl> back{{"mastervolume", "MasterVolume", 0.625f, "0.625000"},
                                                {"lowgeq", "LowGEQ", 20.0f, "20.000000"},
                                                {"lowmidgeq", "LowMidGEQ", -3.5f, "-3.500000"},
                                                {"midgeq", "MidGEQ", 6.0f, "6.000000"},
                                                {"highmidgeq", "HighMidGEQ", -12.0f, "-12.000000"},
                                                {"highgeq", "HighGEQ", 1.5f, "1.500000"},
                                                {"enablegeq", "EnableGEQ", true, "1"},
                                                {"presence", "Presence", 0.0625f, "0.062500"},
                                                {"sag", "Sag", 5, "5"}};
        written.insert(written.end(), back.begin(), back.end());
        expectArchivesRestoreAcross(ids, written);
        written.back() = {"sag", "Sag", -1, "-1"};
        expectArchivesRestoreAcross(ids, written, ArchivedControl{"presence", "Presence", 0.375f, "0.375000"});
    }
}

// On the KV and RW top-boost units "volume" is the base's output level in dB and "mastervolume" the
// amp's own master; on the KV B-15 the amp's volume knob is "gain", which drives its volume stage,
// beside the base's "volume" (the plain B-15's knob of that name is its own). On each the descriptor
// lists each once with its own range, the base's control makes no call into the amp, and the amp's
// knob leaves the base's level where it was.
TEST(AmpControlTables, KvAndRwVolumeIsNotTheAmpsOwnKnob) {
    const struct {
        const char* id;
        const char* own;
        const char* setter;
    } rows[] = {{"ACD_Ac30TbKV", "mastervolume", "setMasterVolume"},
                {"ACD_Ac30TbRW", "mastervolume", "setMasterVolume"},
                {"ACD_Ampeg66B15KVACD", "gain", "setGain"}};
    for (const auto& row : rows) {
        const char* id = row.id;
        SCOPED_TRACE(id);
        const acd::ModelDefinition* model = acd::findModelDefinition(id);
        ASSERT_NE(model, nullptr);
        const json parameters = json::parse(acd::descriptorText(*model)).at("parameters");
        const auto rangeOf = [&](const char* controlId) {
            std::vector<std::pair<double, double>> ranges;
            for (const json& p : parameters) {
                if (p.at("controlId") == controlId) {
                    ranges.emplace_back(p.at("min").get<double>(), p.at("max").get<double>());
                }
            }
            return ranges;
        };
        EXPECT_EQ(rangeOf("volume"), (std::vector<std::pair<double, double>>{{-60.0, 0.0}}));
        EXPECT_EQ(rangeOf(row.own), (std::vector<std::pair<double, double>>{{0.0, 1.0}}));

        std::unique_ptr<IDspUnit> twin = acd::twins::create(id, kBlockSize, kSampleRate);
        ASSERT_NE(twin, nullptr);
        const amp::SetterLog* log = dynamic_cast<const acd::AlgorithmSetterLogSource&>(*twin).algorithmSetterLog();
        ASSERT_NE(log, nullptr);
        const long before = log->callCount();
        ASSERT_TRUE(unitrig::applyTo(*twin->getParameter("volume"), vlx::WireValueVariant(-20.0f), false));
        EXPECT_EQ(log->callCount(), before) << "the base's level is not the amp's own knob";
        EXPECT_EQ(valueOf(*twin->getParameter(row.own)), Value(0.5f));
        ASSERT_TRUE(unitrig::applyTo(*twin->getParameter(row.own), vlx::WireValueVariant(0.25f), false));
        ASSERT_NE(log->lastCall(), nullptr);
        EXPECT_EQ(log->lastCall()->setter, row.setter);
        EXPECT_EQ(log->lastCall()->value, amp::SetterValue(0.25f));
        EXPECT_EQ(valueOf(*twin->getParameter("volume")), Value(-20.0f));
    }
}

// The JC120's two cabinet-list units alike over their five controls, the bright switch on; a preset
// without "bright" (written with the switch off) sends the reader's own switch, on, again in its place.
TEST(AmpControlTables, JC120ArchivesRestoreAcrossTheKvAndRwUnits) {
    const std::vector<const char*> ids{"ACD_JC120KV", "ACD_JC120RW"};
    const std::vector<ArchivedControl> written{{"gain", "Gain", 0.25f, "0.250000"},
                                               {"bright", "Bright", true, "1"},
                                               {"treb", "Treb", 0.875f, "0.875000"},
                                               {"mid", "Mid", 0.125f, "0.125000"},
                                               {"bass", "Bass", 0.75f, "0.750000"}};
    expectArchivesRestoreAcross(ids, written);
    std::vector<ArchivedControl> off = written;
    off[1] = {"bright", "Bright", false, "0"};
    expectArchivesRestoreAcross(ids, off, ArchivedControl{"bright", "Bright", true, "1"});
}

// A preset whose "bright" holds a number rather than a boolean: the number is not taken as a
// switch, so the unit keeps its own bright setting and sends that again, in either direction.
TEST(AmpControlTables, JC120BrightHeldAsANumberKeepsTheStoredSwitch) {
    for (const char* id : {"ACD_JC120KV", "ACD_JC120RW"}) {
        for (const bool stored : {true, false}) {
            SCOPED_TRACE(std::string(id) + (stored ? ", stored on" : ", stored off"));
            std::unique_ptr<IDspUnit> unit(database().create(id, kBlockSize, kSampleRate));
            ASSERT_TRUE(unitrig::applyTo(*unit->getParameter("bright"), wireOf(Value(stored)), false));
            vlx::testing::LogCapture capture;
            DspArchive read{stored ? R"({"bright":0})" : R"({"bright":1})"};
            unit->setArchive(read);
            EXPECT_EQ(valueOf(*unit->getParameter("bright")), Value(stored));
            std::vector<std::string> brightInits;
            for (const vlx::testing::LogRecord& record : capture.records()) {
                if (record.level == "Debug" && record.source == id && record.text.rfind("Bright ", 0) == 0) {
                    brightInits.push_back(record.text);
                }
            }
            EXPECT_EQ(brightInits, std::vector<std::string>{stored ? "Bright init, 1" : "Bright init, 0"});
        }
    }
}

// A unit stored straight after it is built: its own controls close the archive after the base's,
// in registration order, each holding the start the unit reads back (not the algorithm's own
// settings: a new DR103 runs its master at 0 and its supply on the middle row), each as the JSON
// kind of its value type, so a whole-number sag stays a whole number and a switch a boolean.
TEST(AmpControlTables, AFreshUnitStoresItsStartsAfterTheBasesControls) {
    const json dr103 = json::parse(R"([["gain",0.5],["mastervolume",0.5],["bass",0.5],["mid",0.5],["treb",0.5],)"
                                   R"(["bias",0.5],["sag",0],["presence",0.5]])");
    const json jc120 = json::parse(R"([["gain",0.5],["bright",false],["treb",0.5],["mid",0.5],["bass",0.5]])");
    const json gk800rbkv = json::parse(R"([["gain",0.5],["bass",0.5],["mid",0.5],["midfreq",1575.0],["treb",0.5],)"
                                       R"(["bias",0.5],["boost",0.5],["locut",false],["midcontour",false],)"
                                       R"(["hiboost",0.5]])");
    const json dorrickTv = json::parse(R"([["gain",0.5],["bass",0.5],["mid",0.5],["treb",0.5],["deep",false],)"
                                       R"(["bright",false],["bias",0.5],["sag",0]])");
    const std::vector<std::string> plainBase{"bypass", "bypassType", "outputLevel", "gatePreset"};
    const std::vector<std::string> kvBase{"volume", "gatePreset", "cabsimType"};
    const struct {
        const char* id;
        const std::vector<std::string>& base;
        const json& own;
    } cases[] = {{"ACD_DR103", plainBase, dr103},        {"ACD_DR103KV", kvBase, dr103},
                 {"ACD_DR103RW", kvBase, dr103},         {"ACD_JC120KV", kvBase, jc120},
                 {"ACD_JC120RW", kvBase, jc120},         {"ACD_GK800RBKV", kvBase, gk800rbkv},
                 {"ACD_DorrickTVKV", kvBase, dorrickTv}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        std::unique_ptr<IDspUnit> unit(database().create(c.id, kBlockSize, kSampleRate));
        DspArchive written;
        unit->getArchive(written);
        const json archived = json::parse(written.toString());
        const nlohmann::ordered_json inOrder = nlohmann::ordered_json::parse(written.toString());
        std::vector<std::string> keys;
        for (const auto& entry : inOrder.items()) {
            keys.push_back(entry.key());
        }
        ASSERT_EQ(keys.size(), c.base.size() + c.own.size()) << written.toString();
        EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(c.base.size())),
                  c.base);
        for (std::size_t i = 0; i < c.own.size(); ++i) {
            const std::string id = c.own[i][0].get<std::string>();
            const json& start = c.own[i][1];
            ASSERT_EQ(keys[c.base.size() + i], id) << written.toString();
            // json's == takes 0 and 0.0 as one number: the kind is checked on its own.
            EXPECT_EQ(archived.at(id).type(), start.type()) << id << " in " << written.toString();
            EXPECT_EQ(archived.at(id), start) << id;
        }
    }
}

// A save writes the unit's own controls last, after every key of its base, in registration order
// and with the values they were last given: a preset file keeps that order.
TEST(AmpControlTables, ASaveWritesTheOwnControlsLastInRegistrationOrder) {
    const std::vector<std::string> studioTube{"gain", "bass", "mid", "midfreq", "treb"};
    const std::vector<std::string> dorrickTv{"gain", "bass", "mid", "treb", "mastervolume", "deep", "bright"};
    const std::vector<std::string> sablin{"tone", "instvolume", "micvolume"};
    const std::vector<std::string> morvel57{"gain", "bass", "mid", "treb", "bias", "sag", "presence"};
    const std::vector<std::string> morvel65{"gain", "bass", "mid", "treb", "bias", "sag", "brightsw"};
    const std::vector<std::string> userIr{"file", "sicid", "hpf", "lowfreq", "lowfreqresonance", "lowfreqq",
                                          "cabinetresonance", "highfreq", "highfreqresonance", "highfreqq", "lpf",
                                          "outputlevel"};
    const std::vector<std::string> kingOfTone{"gain", "tone", "pres", "volume", "mode"};
    const std::vector<std::string> timmy{"gain", "bass", "treble", "volume", "boost"};
    const std::vector<std::string> plumes{"level", "gain", "tone", "mode"};
    const std::vector<std::string> ac30Brilliant{"volume", "treble", "bass", "cut"};
    const std::vector<std::string> tolliver{"gain", "bass", "mid", "treb", "presence", "bias", "sag"};
    const std::vector<std::string> sepren{"gain", "tone", "bass", "mid", "treb", "brightsw", "bias", "sag"};
    const std::vector<std::string> pellum{"gain", "bass", "mid", "treb", "bias", "sag", "mastervolume", "fat"};
    const std::vector<std::string> sablins{"gain", "bass", "mid", "treb", "bias", "sag"};
    const std::vector<std::string> umbrin{"gain", "bass", "mid", "treb", "bias", "sag", "brightsw"};
    const std::vector<std::string> jc120{"gain", "bright", "treb", "mid", "bass"};
    const std::vector<std::string> jcm800bvs{"presence", "bass", "mid", "treb", "mastervolume", "preamp"};
    const std::vector<std::string> rect2{"gain", "bass", "mid", "treb", "bias", "sag", "mastervolume", "presence"};
    const struct {
        const char* id;
        const char* firstKey; // the base's first key
        const std::vector<std::string>& own;
    } cases[] = {
        {"ACD_StudioTubePreamp", "bypass", studioTube}, {"ACD_StudioTubePreampKV", "volume", studioTube},
        {"ACD_StudioTubePreampRW", "volume", studioTube}, {"ACD_BVDorrickTV", "bypass", dorrickTv},
        {"ACD_BVDorrickTVCabIR", "bypass", dorrickTv},  {"ACD_CorlanSablin", "bypass", sablin},
        {"ACD_CorlanSablinCabIR", "bypass", sablin},    {"ACD_Morvel57", "bypass", morvel57},
        {"ACD_Morvel57KV", "volume", morvel57},         {"ACD_Morvel57RW", "volume", morvel57},
        {"ACD_Morvel65", "bypass", morvel65},           {"ACD_Morvel65KV", "volume", morvel65},
        {"ACD_Morvel65RW", "volume", morvel65},         {"ACD_SICBVS", "bypass", {"sicid"}},
        {"ACD_UserIRBVS", "bypass", userIr},            {"ACD_KingOfTone", "bypass", kingOfTone},
        {"ACD_TimmyV3", "bypass", timmy},               {"ACD_Blumes", "bypass", plumes},
        {"ACD_Plumes", "bypass", plumes},
        // The AC30, Tolliver57, Sepren Sablin 61, Pellum IV, Sablin 57 and 65, Umbrin, JC120,
        // JCM800BVS, Rect2 and Peregal units on their bases.
        {"ACD_AC30Brilliant", "bypass", ac30Brilliant},  {"ACD_AC30NormalCabIR", "bypass", {"volume", "cut"}},
        {"ACD_Tolliver57RW", "volume", tolliver},         {"ACD_SeprenSablin61RW", "volume", sepren},
        {"ACD_PellumIV", "bypass", pellum},               {"ACD_PellumIVCabIR", "bypass", pellum},
        {"ACD_PellumIVKV", "volume", pellum},             {"ACD_PellumIVRW", "volume", pellum},
        {"ACD_Sablin57", "bypass", sablins},              {"ACD_Sablin57KV", "volume", sablins},
        {"ACD_Sablin57RW", "volume", sablins},            {"ACD_Sablin65", "bypass", sablins},
        {"ACD_Sablin65KV", "volume", sablins},            {"ACD_Sablin65RW", "volume", sablins},
        {"ACD_Umbrin", "bypass", umbrin},                 {"ACD_UmbrinKV", "volume", umbrin},
        {"ACD_UmbrinRW", "volume", umbrin},               {"ACD_JC120", "bypass", jc120},
        {"ACD_JC120CabIR", "bypass", jc120},              {"ACD_JC120KV", "volume", jc120},
        {"ACD_JCM800BVS", "bypass", jcm800bvs},           {"ACD_JCM800BVSCabIR", "bypass", jcm800bvs},
        {"ACD_JCM800BVSKV", "volume", jcm800bvs},         {"ACD_Rect2", "bypass", rect2},
        {"ACD_Rect2KV", "volume", rect2},                 {"ACD_Rect2RW", "volume", rect2},
        {"ACD_PeregalRW", "volume", umbrin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        std::unique_ptr<IDspUnit> unit(database().create(c.id, kBlockSize, kSampleRate));
        ASSERT_NE(unit, nullptr);
        ASSERT_EQ(unit->getName(), c.id);
        // Each control given a value of its own, away from its start.
        std::vector<Value> given;
        for (std::size_t i = 0; i < c.own.size(); ++i) {
            IParameter& parameter = *unit->getParameter(c.own[i]);
            Value value = valueOf(parameter);
            if (std::holds_alternative<float>(value)) {
                value = 0.125f + 0.0625f * static_cast<float>(i);
            } else if (std::holds_alternative<int>(value)) {
                value = 2;
            } else if (std::holds_alternative<bool>(value)) {
                value = true;
            } else {
                value = c.own[i] == "sicid" ? std::string("User") : std::string("Room 2");
            }
            ASSERT_TRUE(unitrig::applyTo(parameter, wireOf(value), false)) << c.own[i];
            given.push_back(value);
        }
        DspArchive written;
        unit->getArchive(written);
        const nlohmann::ordered_json inOrder = nlohmann::ordered_json::parse(written.toString());
        std::vector<std::string> keys;
        for (const auto& entry : inOrder.items()) {
            keys.push_back(entry.key());
        }
        ASSERT_GT(keys.size(), c.own.size()) << written.toString();
        EXPECT_EQ(keys.front(), c.firstKey) << written.toString();
        const std::vector<std::string> tail(keys.end() - static_cast<std::ptrdiff_t>(c.own.size()), keys.end());
        EXPECT_EQ(tail, c.own) << written.toString();
        for (std::size_t i = 0; i < c.own.size(); ++i) {
            const json& saved = inOrder.at(c.own[i]);
            std::visit([&](const auto& v) { EXPECT_EQ(saved.get<std::decay_t<decltype(v)>>(), v) << c.own[i]; },
                       given[i]);
        }
    }
}

// The bass amp: the knob-position mid frequency and the compressor on the plain and cabinet
// units, the mid frequency in hertz and the bias on the KV unit, which has no panel.
TEST(AmpControlTables, OchrelUnits) {
    const json toneDb = json::parse(R"({"min":-15,"max":15,"step":0.1,"taper":"t50","units":"dB","precision":1})");
    expectFamily({"Ochrel",
                  "Ochrel",
                  {{"ACD_Ochrel", "DspUnitACDAmp", "PLN Ochrel", "PLN Ochrel"},
                   {"ACD_OchrelCabIR", "DspUnitACDAmpCabsim", "PLN Ochrel", "PLN Ochrel"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("midfreq", "Midfreq", "setMidfreq"), knob("treb", "Treb", "setTreb"),
                   knob("auralenhancer", "AuralEnhancer", "setAuralEnhancer"),
                   toggle("transparency", "Transparency", "setTransparency"), toggle("turbo", "Turbo", "setTurbo"),
                   knob("compression", "Compression", "setCompression"),
                   knob("mastervolume", "MasterVolume", "setMasterVolume")},
                  {shownKnob("gain", "Gain"), shownKnob("auralenhancer", "Enhancer"),
                   {"bass", "Bass", "Bass", "knob", toneDb}, {"mid", "Mid-Lvl", "Mid-Lvl", "knob", toneDb},
                   shownKnob("midfreq", "Mid-Freq"), {"treb", "Treble", "Treble", "knob", toneDb},
                   shownKnob("compression", "Compressor"), shownKnob("mastervolume", "Master"),
                   shownSwitch("turbo", "Turbo"), shownSwitch("transparency", "Transparency")}});
    expectFamily({"OchrelKV",
                  "OchrelKV",
                  {{"ACD_OchrelKV", "DspUnitACDAmpKV"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   ranged("midfreq", "Midfreq", 150, 3000, 1575.0f, "setMidfreq"), knob("treb", "Treb", "setTreb"),
                   knob("bias", "Bias", "setBias"), knob("auralenhancer", "AuralEnhancer", "setAuralEnhancer"),
                   toggle("transparency", "Transparency", "setTransparency"),
                   toggle("turbo", "Turbo", "setTurbo")}});
}

TEST(AmpControlTables, DrovinUnits) {
    expectFamily({"DrovinV2KV",
                  "DrovinV2KV",
                  {{"ACD_DrovinV2KV", "DspUnitACDAmpKV"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   ranged("midfreq", "Midfreq", 150, 3000, 1575.0f, "setMidfreq"), knob("treb", "Treb", "setTreb"),
                   knob("bias", "Bias", "setBias"), toggle("scoop", "Scoop", "setScoop"),
                   toggle("punch", "Punch", "setPunch"), knob("blend", "Blend", "setBlend")}});
    // The V3 Lite registers its master volume first.
    expectFamily({"DrovinV3Lite",
                  "DrovinV3",
                  {{"ACD_DrovinV3Lite", "DspUnitACDAmpKV"}},
                  {knob("mastervolume", "MasterVolume", "setMasterVolume"), knob("gain", "Gain", "setGain"),
                   knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"), knob("midhi", "MidHi", "setMidHi"),
                   knob("treb", "Treb", "setTreb"), toggle("bright", "Bright", "setBright"),
                   toggle("contour", "Contour", "setContour")}});
}

// A restore reads the base's controls first, in the base's order, and the unit's own last, in
// their declaration order: the bass amp with its cabinet (the bypass pair, the level and gate, the
// eighteen cabinet controls, then gain to master) and the V3 Lite (the list base's three, then its
// master before its gain).
TEST(AmpControlTables, ARestoreReadsTheBaseThenTheOwnControlsInOrder) {
    const std::vector<std::string> cabinet{"cabsimid", "mic", "micposition", "micdistance", "micaxis", "hpf",
                                           "lpf", "cab2simid", "miccab2", "micpositioncab2", "micdistancecab2",
                                           "micaxiscab2", "hpfcab2", "lpfcab2", "cabsim2enabled", "pancab1",
                                           "pancab2", "dualcabblend"};
    const struct {
        const char* id;
        std::vector<std::string> base; // the base's first reads, in order
        bool cabinetNext;              // then the cabinet controls
        std::vector<std::string> own;
    } cases[] = {
        {"ACD_OchrelCabIR",
         {"bypass", "bypassType", "outputLevel", "gatePreset"},
         true,
         {"gain", "bass", "mid", "midfreq", "treb", "auralenhancer", "transparency", "turbo", "compression",
          "mastervolume"}},
        {"ACD_DrovinV3Lite",
         {"volume", "gatePreset", "cabsimType"},
         false,
         {"mastervolume", "gain", "bass", "mid", "midhi", "treb", "bright", "contour"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        std::unique_ptr<IDspUnit> unit(database().create(c.id, kBlockSize, kSampleRate));
        ASSERT_NE(unit, nullptr);
        DspArchive written;
        unit->getArchive(written);
        NotifiedOrder order(*unit);
        DspArchive read{written.toString()};
        unit->setArchive(read);
        const std::vector<std::string>& told = order.names;
        ASSERT_GE(told.size(), c.base.size() + c.own.size());
        EXPECT_EQ(std::vector<std::string>(told.begin(), told.begin() + static_cast<std::ptrdiff_t>(c.base.size())),
                  c.base);
        EXPECT_EQ(std::vector<std::string>(told.end() - static_cast<std::ptrdiff_t>(c.own.size()), told.end()), c.own);
        // Between the two: the eighteen cabinet controls and nothing else (the second cabinet, its
        // pans and the blend are told again through their link to the cabinet switch).
        std::vector<std::string> middle(told.begin() + static_cast<std::ptrdiff_t>(c.base.size()),
                                        told.end() - static_cast<std::ptrdiff_t>(c.own.size()));
        std::sort(middle.begin(), middle.end());
        middle.erase(std::unique(middle.begin(), middle.end()), middle.end());
        std::vector<std::string> expected = c.cabinetNext ? cabinet : std::vector<std::string>{};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(middle, expected);
    }
}

TEST(AmpControlTables, Slo100Units) {
    expectFamily({"SLO100",
                  "SLO100",
                  {{"ACD_SLO100", "DspUnitACDAmp", "Solo 100 Overdrive", "Solo 100 OD"},
                   {"ACD_SLO100CabIR", "DspUnitACDAmpCabsim", "Solo 100 Overdrive", "Solo 100 OD"}},
                  {knob("gain", "Gain", "setGain"), knob("volume", "Volume", "setVolume"),
                   knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"), knob("treb", "Treb", "setTreb"),
                   knob("presence", "Presence", "setPresence"), knob("depth", "Depth", "setDepth")},
                  {shownKnob("gain", "Gain"), shownKnob("volume", "Master"), shownKnob("bass", "Bass"),
                   shownKnob("mid", "Middle"), shownKnob("treb", "Treble"), shownKnob("presence", "Presence"),
                   shownKnob("depth", "Depth")}});
}

// The Blueline's two selectors hold their list texts; the KV unit's own volume is "vol", beside
// its base's "volume".
TEST(AmpControlTables, SvtBlueLineUnits) {
    const std::vector<std::string> ultraLo{"bass-cut", "off", "ultra-lo"}, positions{"1", "2", "3"};
    const std::vector<ControlRow> tail{knob("bass", "Bass", "setBass"),
                                       knob("mid", "Mid", "setMid"),
                                       knob("treb", "Treb", "setTreb"),
                                       listed("ultralo", "UltraLo", ultraLo, "bass-cut", "setUltraLo"),
                                       toggle("ultrahi", "UltraHi", "setUltraHi"),
                                       listed("midfreqlowmidhi", "MidFreqLowMidHi", positions, "1",
                                              "setMidFreqLowMidHi")};
    std::vector<ControlRow> plain{knob("volume", "Volume", "setVolume")}, kv{knob("vol", "Vol", "setVol")};
    plain.insert(plain.end(), tail.begin(), tail.end());
    kv.insert(kv.end(), tail.begin(), tail.end());
    const json ultraLoShown =
        json::parse(R"([{"name32":"Bass Cut","name8":"Bass Cut"},{"name32":"Off","name8":"Off"},)"
                    R"({"name32":"Ultra Lo","name8":"Ultra Lo"}])");
    const json positionsShown =
        json::parse(R"([{"name32":"1","name8":"1"},{"name32":"2","name8":"2"},{"name32":"3","name8":"3"}])");
    expectFamily({"SVTBlueLine",
                  "SVTBlueLine",
                  {{"ACD_SVTBlueLine", "DspUnitACDAmp", "Rampage Blueline", "Blueline"},
                   {"ACD_SVTBlueLineCabIR", "DspUnitACDAmpCabsim", "Rampage Blueline", "Blueline"}},
                  plain,
                  {shownKnob("volume", "Volume"), shownKnob("treb", "Treble"), shownKnob("mid", "Midrange"),
                   shownKnob("bass", "Bass"), {"ultralo", "Ultra Lo", "Ultra Lo", "3PositionToggle", json(), ultraLoShown},
                   {"midfreqlowmidhi", "Mid Freq", "Mid Freq", "3PositionToggle", json(), positionsShown},
                   shownSwitch("ultrahi", "Ultra Hi")}});
    expectFamily({"SVTBlueLineKV", "SVTBlueLine", {{"ACD_SVTBlueLineKV", "DspUnitACDAmpKV"}}, kv});
}

// On the KV Blueline "vol" is the amp's own volume and "volume" the base's output level in dB: the
// base's control makes no call into the amp, and the amp's leaves the base's level where it was.
TEST(AmpControlTables, SvtBlueLineKvVolumeIsNotTheAmpsVol) {
    std::unique_ptr<IDspUnit> twin = acd::twins::create("ACD_SVTBlueLineKV", kBlockSize, kSampleRate);
    ASSERT_NE(twin, nullptr);
    const amp::SetterLog* log = dynamic_cast<const acd::AlgorithmSetterLogSource&>(*twin).algorithmSetterLog();
    ASSERT_NE(log, nullptr);
    const long before = log->callCount();
    ASSERT_TRUE(unitrig::applyTo(*twin->getParameter("volume"), vlx::WireValueVariant(-20.0f), false));
    EXPECT_EQ(log->callCount(), before);
    ASSERT_TRUE(unitrig::applyTo(*twin->getParameter("vol"), vlx::WireValueVariant(0.25f), false));
    ASSERT_NE(log->lastCall(), nullptr);
    EXPECT_EQ(log->lastCall()->setter, "setVol");
    EXPECT_EQ(log->lastCall()->value, amp::SetterValue(0.25f));
    EXPECT_EQ(valueOf(*twin->getParameter("volume")), Value(-20.0f));
}

TEST(AmpControlTables, PeregalRwUnit) {
    expectFamily({"Peregal",
                  "Peregal",
                  {{"ACD_PeregalRW", "DspUnitACDAmpRW"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), knob("bias", "Bias", "setBias"), sag(),
                   toggle("brightsw", "BrightSw", "setBrightSw")}});
}

TEST(AmpControlTables, SilvertoneUnits) {
    expectFamily({"Silvertone",
                  "Silvertone",
                  {{"ACD_Silvertone", "DspUnitACDAmp"},
                   {"ACD_SilvertoneKV", "DspUnitACDAmpKV"},
                   {"ACD_SilvertoneRW", "DspUnitACDAmpRW"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), knob("bias", "Bias", "setBias"), sag()}});
}

TEST(AmpControlTables, StudioPreampUnits) {
    expectFamily({"StudioPreamp",
                  "StudioPreamp",
                  {{"ACD_StudioPreamp", "DspUnitACDAmp", "Studio Preamp", "Studio Preamp"},
                   {"ACD_StudioPreampKV", "DspUnitACDAmpKV"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb")},
                  {shownKnob("gain", "Gain"), shownKnob("treb", "Treble"), shownKnob("mid", "Middle"),
                   shownKnob("bass", "Bass")}});
}

TEST(AmpControlTables, StudioTubePreampUnits) {
    expectFamily({"StudioTubePreamp",
                  "StudioTubePreamp",
                  {{"ACD_StudioTubePreamp", "DspUnitACDAmp", "Tube Preamp", "Tube Preamp"},
                   {"ACD_StudioTubePreampKV", "DspUnitACDAmpKV"},
                   {"ACD_StudioTubePreampRW", "DspUnitACDAmpRW"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   ranged("midfreq", "Midfreq", 150, 3000, 1575.0f, "setMidfreq"), knob("treb", "Treb", "setTreb")},
                  {shownKnob("gain", "Gain"),
                   shownKnob("treb", "Treble"),
                   shownKnob("mid", "Middle"),
                   {"midfreq", "Mid Freq", "Mid Freq", "knob",
                    json::parse(R"({"min":150,"max":3000,"step":25,"taper":"t50","units":"Hz","precision":0})")},
                   shownKnob("bass", "Bass")}});
}

// The overdrive channel's mid frequency and deep switch go to the amp's own methods.
TEST(AmpControlTables, SuperDorrickUnits) {
    expectFamily({"SuperDorrick",
                  "SuperDorrick",
                  {{"ACD_SuperDorrick", "DspUnitACDAmp", "Super Dorrick Overdrive", "Super Dorrick OD"},
                   {"ACD_SuperDorrickCabIR", "DspUnitACDAmpCabsim", "Super Dorrick Overdrive", "Super Dorrick OD"}},
                  {knob("gain", "Gain", "setGain"), knob("blend", "Blend", "setBlend"),
                   knob("mastervolume", "MasterVolume", "setMasterVolume"), knob("bass", "Bass", "setBass"),
                   knob("mid", "Mid", "setMid"), ranged("midfreq", "MidFreq", 200, 3300, 1750.0f, "setMidFreq"),
                   knob("treb", "Treb", "setTreb"), toggle("deep", "Deep", "setDeep"),
                   toggle("brightsw", "BrightSw", "setBrightSw")},
                  {shownKnob("gain", "Gain"), shownKnob("blend", "Blend"), shownKnob("bass", "Bass"),
                   shownKnob("midfreq", "Mid Freq"), shownKnob("mid", "Mid Level"), shownKnob("treb", "Treble"),
                   shownKnob("mastervolume", "Master"), shownSwitch("deep", "Deep"),
                   shownSwitch("brightsw", "Bright")}});
}

// The vintage channel: master first, no blend or mid frequency; the KV unit runs its own class.
TEST(AmpControlTables, SuperDorrickVintageUnits) {
    const std::vector<ControlRow> controls{knob("mastervolume", "MasterVolume", "setMasterVolume"),
                                           knob("gain", "Gain", "setGain"),
                                           knob("bass", "Bass", "setBass"),
                                           knob("mid", "Mid", "setMid"),
                                           knob("treb", "Treb", "setTreb"),
                                           toggle("deep", "Deep", "setDeep"),
                                           toggle("brightsw", "BrightSw", "setBrightSw")};
    expectFamily({"SuperDorrickKVVintageACD",
                  "SuperDorrickKV",
                  {{"ACD_SuperDorrickKVVintageACD", "DspUnitACDAmpKV"}},
                  controls});
    expectFamily({"SuperDorrickVintage",
                  "SuperDorrick",
                  {{"ACD_SuperDorrickVintage", "DspUnitACDAmp", "Super Dorrick Vintage", "Super Dorrick Vint"},
                   {"ACD_SuperDorrickVintageCabIR", "DspUnitACDAmpCabsim", "Super Dorrick Vintage",
                    "Super Dorrick Vint"}},
                  controls,
                  {shownKnob("gain", "Volume"), shownKnob("bass", "Bass"), shownKnob("mid", "Mid"),
                   shownKnob("treb", "Treble"), shownKnob("mastervolume", "Master"), shownSwitch("deep", "Deep"),
                   shownSwitch("brightsw", "Bright")}});
}

// The Harwick Drive's eight knobs and six switches; its switches' setters take the value alone.
TEST(AmpControlTables, HarwickDriveUnits) {
    expectFamily({"HarwickDrive",
                  "HarwickDrive",
                  {{"ACD_HarwickDrive", "DspUnitACDAmp", "Harwick Drive", "HWD"},
                   {"ACD_HarwickDriveCabIR", "DspUnitACDAmpCabsim", "Harwick Drive", "HWD"}},
                  {knob("gain", "Gain", "setGain"), knob("treble", "Treble", "setTreble"),
                   knob("middle", "Middle", "setMiddle"), knob("bass", "Bass", "setBass"),
                   knob("leadgain", "LeadGain", "setLeadGain"), knob("leadmaster", "LeadMaster", "setLeadMaster"),
                   knob("master", "Master", "setMaster"), knob("presence", "Presence", "setPresence"),
                   bareToggle("eq", "Eq", "setEq"), bareToggle("bright", "Bright", "setBright"),
                   bareToggle("midswitch", "MidSwitch", "setMidSwitch"), bareToggle("deep", "Deep", "setDeep"),
                   bareToggle("tonestackbypass", "TonestackBypass", "setTonestackBypass"),
                   bareToggle("leadswitch", "LeadSwitch", "setLeadSwitch")},
                  {shownKnob("gain", "Gain"), shownKnob("treble", "Treble"), shownKnob("middle", "Middle"),
                   shownKnob("bass", "Bass"), {"leadgain", "Lead Gain", "Ld Gain", "knob"},
                   {"leadmaster", "Lead Master", "Ld Mstr", "knob"}, shownKnob("master", "Master"),
                   shownKnob("presence", "Presence"), shownSwitch("eq", "EQ"), shownSwitch("bright", "Bright"),
                   {"midswitch", "Mid Switch", "Mid Sw", "2PositionToggle", json(), kOffOnShort},
                   shownSwitch("deep", "Deep"),
                   {"tonestackbypass", "Tonestack Bypass", "TS Byp", "2PositionToggle", json(), kOffOnShort},
                   {"leadswitch", "Lead Switch", "Lead Sw", "2PositionToggle", json(), kOffOnShort}}});
}

// The fixed-bias Pellum IV: no bias or sag, its fat switch's setter takes the value alone. Its
// panel is in AmpControlDescriptions.PanelsOfTheAmpFamilies.
TEST(AmpControlTables, PellumIVZUVUnits) {
    expectFamily({"PellumIVZUV",
                  "PellumIVZUV",
                  {{"ACD_PellumIVZUV", "DspUnitACDAmp"}, {"ACD_PellumIVZUVCabIR", "DspUnitACDAmpCabsim"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), knob("mastervolume", "MasterVolume", "setMasterVolume"),
                   bareToggle("fat", "Fat", "setFat")},
                  {},
                  false});
    // The edition's bias and sag are fixed: neither unit has a control for them, and asking for one
    // fails as for any name the unit never registered.
    for (const char* id : {"ACD_PellumIVZUV", "ACD_PellumIVZUVCabIR"}) {
        std::unique_ptr<IDspUnit> unit(database().create(id, kBlockSize, kSampleRate));
        for (const char* fixed : {"bias", "sag"}) {
            try {
                unit->getParameter(fixed);
                ADD_FAILURE() << id << "." << fixed << " found";
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(std::string(error.what()), std::string("Unknown parameter ") + fixed + ".")
                    << id << "." << fixed;
            }
        }
    }
}

// The Petrol's seven knobs, its deep control a knob too. Its panel is in
// AmpControlDescriptions.PanelsOfTheAmpFamilies.
TEST(AmpControlTables, DiezelVh4Ch3Units) {
    expectFamily({"DiezelVh4Ch3",
                  "DiezelVh4Ch3",
                  {{"ACD_DiezelVh4Ch3", "DspUnitACDAmp"}, {"ACD_DiezelVh4Ch3CabIR", "DspUnitACDAmpCabsim"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"),
                   knob("middle", "Middle", "setMiddle"), knob("treble", "Treble", "setTreble"),
                   knob("volume", "Volume", "setVolume"), knob("presence", "Presence", "setPresence"),
                   knob("deep", "Deep", "setDeep")},
                  {},
                  false});
}

TEST(AmpControlTables, AlcornRwUnit) {
    expectFamily({"Alcorn",
                  "Alcorn",
                  {{"ACD_AlcornRW", "DspUnitACDAmpRW"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), toggle("brightsw", "BrightSw", "setBrightSw"),
                   knob("bias", "Bias", "setBias"), sag()}});
}

TEST(AmpControlTables, QuenbyUnits) {
    expectFamily({"Quenby",
                  "Quenby",
                  {{"ACD_Quenby", "DspUnitACDAmp"}, {"ACD_QuenbyKV", "DspUnitACDAmpKV"}, {"ACD_QuenbyRW", "DspUnitACDAmpRW"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), knob("bias", "Bias", "setBias"), sag(),
                   knob("mastervolume", "MasterVolume", "setMasterVolume"), knob("gain2", "Gain2", "setGain2")}});
}

// The '59 and its custom version: six named methods of plain classes, the normal volume shown first.
TEST(AmpControlTables, Dorrick59Units) {
    const std::vector<ControlRow> controls{knob("brightvolume", "BrightVolume", "setBrightVolume"),
                                           knob("normalvolume", "NormalVolume", "setNormalVolume"),
                                           knob("treble", "Treble", "setTreble"),
                                           knob("bass", "Bass", "setBass"),
                                           knob("middle", "Middle", "setMiddle"),
                                           knob("presence", "Presence", "setPresence")};
    // Both models show the normal volume first, each knob with no display map or list items.
    const std::vector<PanelRow> panel{shownKnob("normalvolume", "Vol Normal"), shownKnob("brightvolume", "Vol Bright"),
                                      shownKnob("treble", "Treble"),           shownKnob("middle", "Middle"),
                                      shownKnob("bass", "Bass"),               shownKnob("presence", "Presence")};
    expectFamily({"BV59Dorrick",
                  "BV59Dorrick",
                  {{"ACD_BV59Dorrick", "DspUnitACDAmp", "'59 Dorrick", "'59 Dorrick"},
                   {"ACD_BV59DorrickCabIR", "DspUnitACDAmpCabsim", "'59 Dorrick", "'59 Dorrick"}},
                  controls,
                  panel});
    expectFamily({"BVCust59Dorrick",
                  "BVCust59Dorrick",
                  {{"ACD_BVCust59Dorrick", "DspUnitACDAmp", "'59 Dorrick Custom", "'59 Dorrick Cust"},
                   {"ACD_BVCust59DorrickCabIR", "DspUnitACDAmpCabsim", "'59 Dorrick Custom", "'59 Dorrick Cust"}},
                  controls,
                  panel});
}

// Bright first and deep last on the panel, the master volume shown as "Volume".
TEST(AmpControlTables, DorrickTvUnits) {
    expectFamily({"BVDorrickTV",
                  "BVDorrickTV",
                  {{"ACD_BVDorrickTV", "DspUnitACDAmp", "Dorrick TV", "Dorrick TV"},
                   {"ACD_BVDorrickTVCabIR", "DspUnitACDAmpCabsim", "Dorrick TV", "Dorrick TV"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), knob("mastervolume", "MasterVolume", "setMasterVolume"),
                   toggle("deep", "Deep", "setDeep"), toggle("bright", "Bright", "setBright")},
                  {shownSwitch("bright", "Bright"), shownKnob("gain", "Gain"), shownKnob("bass", "Bass"),
                   shownKnob("mid", "Middle"), shownKnob("treb", "Treble"), shownKnob("mastervolume", "Volume"),
                   shownSwitch("deep", "Deep")}});
}

TEST(AmpControlTables, Wrennet57Units) {
    expectFamily({"BVWrennet57",
                  "BVWrennet57",
                  {{"ACD_BVWrennet57", "DspUnitACDAmp", "'57 Wrennet", "'57 Wrennet"},
                   {"ACD_BVWrennet57CabIR", "DspUnitACDAmpCabsim", "'57 Wrennet", "'57 Wrennet"}},
                  {knob("volume", "Volume", "setVolume")},
                  {shownKnob("volume", "Volume")}});
}

TEST(AmpControlTables, DrovinV3Units) {
    expectFamily({"BVDrovinV3",
                  "BVDrovinV3",
                  {{"ACD_BVDrovinV3", "DspUnitACDAmp", "Drovin 800", "Drovin 800"},
                   {"ACD_BVDrovinV3CabIR", "DspUnitACDAmpCabsim", "Drovin 800", "Drovin 800"}},
                  {knob("mastervolume", "MasterVolume", "setMasterVolume"), knob("gain", "Gain", "setGain"),
                   knob("bass", "Bass", "setBass"), knob("midlo", "MidLo", "setMidLo"),
                   knob("midhi", "MidHi", "setMidHi"), knob("treb", "Treb", "setTreb"),
                   toggle("bright", "Bright", "setBright"), toggle("contour", "Contour", "setContour"),
                   toggle("vintage", "Vintage", "setVintage"), toggle("overdrive", "Overdrive", "setOverdrive"),
                   knob("drive", "Drive", "setDrive"), knob("level", "Level", "setLevel")},
                  {shownKnob("gain", "Gain"), shownSwitch("bright", "Bright"), shownSwitch("contour", "Contour"),
                   shownSwitch("vintage", "Vintage"), shownKnob("drive", "Drive"),
                   shownSwitch("overdrive", "Overdrive"), shownKnob("level", "Level"), shownKnob("bass", "Bass"),
                   {"midlo", "Low Mid", "Lo Mid", "knob"}, {"midhi", "High Mid", "Hi Mid", "knob"},
                   shownKnob("treb", "Treble"), shownKnob("mastervolume", "Master")}});
}

// The vibrato channel without its effects (panel on the plain and cabinet units) and the normal
// channel, whose first knob is "volume".
TEST(AmpControlTables, AlcornNoFxAndNormalUnits) {
    expectFamily({"BVAlcornNoFx",
                  "BVAlcornNoFx",
                  {{"ACD_BVAlcornNoFx", "DspUnitACDAmp", "'65 Alcorn (Amp Only)", "'65 Alcorn"},
                   {"ACD_BVAlcornNoFxCabIR", "DspUnitACDAmpCabsim", "'65 Alcorn (Amp Only)", "'65 Alcorn"},
                   {"ACD_BVAlcornNoFxKV", "DspUnitACDAmpKV"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), toggle("brightsw", "BrightSw", "setBrightSw")},
                  {shownSwitch("brightsw", "Bright"), shownKnob("gain", "Volume"), shownKnob("treb", "Treble"),
                   shownKnob("mid", "Middle"), shownKnob("bass", "Bass")}});
    expectFamily({"BVAlcornNormal",
                  "BVAlcornNormal",
                  {{"ACD_BVAlcornNormal", "DspUnitACDAmp"}, {"ACD_BVAlcornNormalCabIR", "DspUnitACDAmpCabsim"}},
                  {knob("volume", "Volume", "setVolume"), knob("bass", "Bass", "setBass"),
                   knob("mid", "Mid", "setMid"), knob("treb", "Treb", "setTreb"),
                   toggle("brightsw", "BrightSw", "setBrightSw")}});
}

// The vibrato channel with its spring reverb and tremolo; the two mutes are not on the panel.
TEST(AmpControlTables, AlcornVibratoUnit) {
    expectFamily({"BVAlcornVibratoBVS",
                  "BVAlcornVibratoBVS",
                  {{"ACD_BVAlcornVibratoCabIRConRvb", "DspUnitACDAmpCabsimReverb", "'65 Alcorn", "'65 Alcorn Rev"}},
                  {knob("volume", "Volume", "setVolume"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), toggle("brightsw", "BrightSw", "setBrightSw"),
                   knob("reverb", "Reverb", "setReverb"), toggle("reverbmute", "ReverbMute", "setReverbMute"),
                   knob("speed", "Speed", "setSpeed"), knob("intensity", "Intensity", "setIntensity"),
                   toggle("tremolomute", "TremoloMute", "setTremoloMute")},
                  {shownSwitch("brightsw", "Bright"), shownKnob("volume", "Volume"), shownKnob("treb", "Treble"),
                   shownKnob("mid", "Middle"), shownKnob("bass", "Bass"), shownKnob("reverb", "Reverb"),
                   shownKnob("speed", "Speed"), shownKnob("intensity", "Intensity")}});
}

// The '57 Sablin: an instrument and a mic volume, one tone knob, the mic volume shown first.
TEST(AmpControlTables, CorlanSablinUnits) {
    expectFamily({"CorlanSablin",
                  "CorlanSablin",
                  {{"ACD_CorlanSablin", "DspUnitACDAmp", "'57 Sablin", "'57 Sablin"},
                   {"ACD_CorlanSablinCabIR", "DspUnitACDAmpCabsim", "'57 Sablin", "'57 Sablin"}},
                  {knob("tone", "Tone", "setTone"), knob("instvolume", "InstVolume", "setInstVolume"),
                   knob("micvolume", "MicVolume", "setMicVolume")},
                  {shownKnob("micvolume", "Mic. Vol"), shownKnob("instvolume", "Inst. Vol"), shownKnob("tone", "Tone")}});
}

TEST(AmpControlTables, Morvel57And65Units) {
    const std::vector<ControlRow> common{knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"),
                                         knob("mid", "Mid", "setMid"),    knob("treb", "Treb", "setTreb"),
                                         knob("bias", "Bias", "setBias"), sag()};
    std::vector<ControlRow> morvel57 = common, morvel65 = common;
    morvel57.push_back(knob("presence", "Presence", "setPresence"));
    morvel65.push_back(toggle("brightsw", "BrightSw", "setBrightSw"));
    for (const auto& [model, controls] :
         {std::make_pair(std::string("Morvel57"), morvel57), std::make_pair(std::string("Morvel65"), morvel65)}) {
        const std::string plain = "ACD_" + model, kv = plain + "KV", rw = plain + "RW";
        expectFamily({model.c_str(),
                      model.c_str(),
                      {{plain.c_str(), "DspUnitACDAmp"}, {kv.c_str(), "DspUnitACDAmpKV"}, {rw.c_str(), "DspUnitACDAmpRW"}},
                      controls});
    }
}

// The amp-only '65 Morvel Reverb in three editions, all over one algorithm; the volume knob is
// "gain".
TEST(AmpControlTables, MorvelReverb65NoFxUnits) {
    const char* const plainNames[2] = {"'65 Morvel Reverb (Amp Only)", "'65 Morvel"};
    const char* const ivrelNames[2] = {"'65 Morvel Reverb Ivrel (Amp Only)", "'65 Morvel Ivrel"};
    expectFamily({"MorvelReverb65NoFx",
                  "MorvelReverb65NoFx",
                  {{"ACD_MorvelReverb65NoFx", "DspUnitACDAmp", plainNames[0], plainNames[1]},
                   {"ACD_MorvelReverb65NoFxCabIR", "DspUnitACDAmpCabsim", plainNames[0], plainNames[1]},
                   {"ACD_MorvelReverb65NoFxKV", "DspUnitACDAmpKV"},
                   {"ACD_MorvelReverb65IvrelNoFx", "DspUnitACDAmp", ivrelNames[0], ivrelNames[1]},
                   {"ACD_MorvelReverb65IvrelNoFxCabIR", "DspUnitACDAmpCabsim", ivrelNames[0], ivrelNames[1]},
                   {"ACD_MorvelReverbCustom15NoFxCabIR", "DspUnitACDAmpCabsim", "'65 Morvel Custom 15 (Amp Only)",
                    "'65 Morvel 15"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), toggle("brightsw", "BrightSw", "setBrightSw")},
                  {shownSwitch("brightsw", "Bright"), shownKnob("gain", "Volume"), shownKnob("treb", "Treble"),
                   shownKnob("mid", "Middle"), shownKnob("bass", "Bass")}});
}

TEST(AmpControlTables, MorvelReverb65NormalUnits) {
    expectFamily({"MorvelReverb65Normal",
                  "MorvelReverb65Normal",
                  {{"ACD_MorvelReverb65Normal", "DspUnitACDAmp"}, {"ACD_MorvelReverb65NormalCabIR", "DspUnitACDAmpCabsim"}},
                  {knob("volume", "Volume", "setVolume"), knob("bass", "Bass", "setBass"),
                   knob("mid", "Mid", "setMid"), knob("treb", "Treb", "setTreb"),
                   toggle("brightsw", "BrightSw", "setBrightSw")}});
}

// The '65 Morvel Reverb's vibrato channel with spring reverb and tremolo, in three editions.
TEST(AmpControlTables, MorvelReverb65VibratoUnits) {
    const std::vector<ControlRow> controls{
        knob("volume", "Volume", "setVolume"),    knob("bass", "Bass", "setBass"),
        knob("mid", "Mid", "setMid"),             knob("treb", "Treb", "setTreb"),
        toggle("brightsw", "BrightSw", "setBrightSw"), knob("reverb", "Reverb", "setReverb"),
        toggle("reverbmute", "ReverbMute", "setReverbMute"), knob("speed", "Speed", "setSpeed"),
        knob("intensity", "Intensity", "setIntensity"), toggle("tremolomute", "TremoloMute", "setTremoloMute")};
    expectFamily({"MorvelReverb65VibratoBVS",
                  "MorvelReverb65VibratoBVS",
                  {{"ACD_MorvelReverb65VibratoCabIRConvRvb", "DspUnitACDAmpCabsimReverb", "'65 Morvel Reverb",
                    "'65 Morvel Rev"},
                   {"ACD_MorvelReverb65IvrelVibratoCabIRConvRvb", "DspUnitACDAmpCabsimReverb", "'65 Morvel Reverb Ivrel",
                    "'65 Morvel Ivrel"},
                   {"ACD_MorvelReverbCustom15VibratoCabIRConvRvb", "DspUnitACDAmpCabsimReverb", "'65 Morvel Custom 15",
                    "'65 Morvel Rev 15"}},
                  controls,
                  {shownSwitch("brightsw", "Bright"), shownKnob("volume", "Volume"), shownKnob("treb", "Treble"),
                   shownKnob("mid", "Middle"), shownKnob("bass", "Bass"), shownKnob("reverb", "Reverb"),
                   shownKnob("speed", "Speed"), shownKnob("intensity", "Intensity")}});
}

// The Uberschall: the KV unit over its own class; the sag is not on the panel.
TEST(AmpControlTables, UberschallUnits) {
    const std::vector<ControlRow> controls{knob("gain", "Gain", "setGain"),
                                           knob("bass", "Bass", "setBass"),
                                           knob("mid", "Mid", "setMid"),
                                           knob("treb", "Treb", "setTreb"),
                                           knob("presence", "Presence", "setPresence"),
                                           knob("mastervolume", "MasterVolume", "setMasterVolume"),
                                           sag()};
    expectFamily({"Uberschall",
                  "Ubershall",
                  {{"ACD_Uberschall", "DspUnitACDAmp", "Uber", "Uber"},
                   {"ACD_UberschallCabIR", "DspUnitACDAmpCabsim", "Uber", "Uber"},
                   {"ACD_UberschallRW", "DspUnitACDAmpRW"}},
                  controls,
                  {shownKnob("gain", "Gain"), shownKnob("mastervolume", "Volume"), shownKnob("treb", "Treble"),
                   shownKnob("mid", "Middle"), shownKnob("bass", "Bass"), shownKnob("presence", "Presence")}});
    expectFamily({"UberschallKV", "UberschallKV", {{"ACD_UberschallKV", "DspUnitACDAmpKV"}}, controls});
}

// The Halvard: the fat switch takes its value alone; the sag is not on the panel.
TEST(AmpControlTables, HalvardUnits) {
    ControlRow fat = toggle("fat", "Fat", "setFat");
    fat.onInit = fat.onSet = SetterFlag::none;
    expectFamily({"Halvard",
                  "Halvard",
                  {{"ACD_Halvard", "DspUnitACDAmp", "Halvard", "Halvard"},
                   {"ACD_HalvardCabIR", "DspUnitACDAmpCabsim", "Halvard", "Halvard"},
                   {"ACD_HalvardKV", "DspUnitACDAmpKV"},
                   {"ACD_HalvardRW", "DspUnitACDAmpRW"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), sag(), fat},
                  {shownSwitch("fat", "Fat"), shownKnob("gain", "Volume"), shownKnob("treb", "Treble"),
                   shownKnob("bass", "Bass"), shownKnob("mid", "Mid")}});
}

// A single-cabinet unit: the six controls of one cabinet over the simulator, which takes the
// microphone texts alone and the two cut frequencies with the immediate flag (set from init).
TEST(AmpControlTables, SingleCabinetUnits) {
    const std::vector<std::string> mics{"c414", "m23", "re20", "r121", "md421", "sm7b", "sm57"};
    const std::vector<std::string> positions{"cap", "capEdge", "cone", "coneEdge"};
    const std::vector<std::string> distances{"0inch", "05inch", "1inch", "2inch",
                                             "3inch", "4inch",  "5inch", "6inch"};
    const auto text = [](const char* id, const char* name, std::vector<std::string> items, const char* start,
                         const char* operation) {
        ControlRow row = listed(id, name, std::move(items), start, operation);
        row.onInit = row.onSet = SetterFlag::none;
        return row;
    };
    const std::vector<ControlRow> controls{
        text("mic", "Mic", mics, "c414", "setMic"),
        text("micposition", "MicPosition", positions, "cap", "setMicPosition"),
        text("micdistance", "MicDistance", distances, "0inch", "setMicDistance"),
        text("micaxis", "MicAxis", {"on_axis", "off_axis"}, "on_axis", "setMicAxis"),
        ranged("hpf", "HPF", 20, 500, 260.0f, "setHPF"),
        ranged("lpf", "LPF", 1000, 20000, 10500.0f, "setLPF")};
    const std::vector<PanelRow> panel{
        {"mic", "Mic", "Mic", "multi"},
        {"micposition", "Mic Position", "Mic Position", "multi"},
        {"micdistance", "Mic Distance", "Mic Distance", "multi"},
        {"micaxis", "Mic Axis", "Mic Axis", "multi"},
        {"lpf", "High Cut", "High Cut", "knob",
         json::parse(R"({"min":1000,"max":20000,"step":100,"taper":"t50","units":"Hz","precision":0})")},
        {"hpf", "Low Cut", "Low Cut", "knob",
         json::parse(R"({"min":20,"max":500,"step":1,"taper":"t50","units":"Hz","precision":0})")}};
    // The display names of all 69 models are held with their processor shares in CabinetUnitsTest.
    expectFamily({"CabSimBVS",
                  "CabSimBVS",
                  {{"ACD_Ampeg810E", "", "8x10 Rampage Bass", "8x10 Rampage"},
                   {"ACD_TwoRock2x12Vertical", "", "2x12 TR-1265B", "2x12 TR-1265B"},
                   {"ACD_Kdz6240iii_412st", "", "Cabinet", "Cab"}},
                  controls,
                  panel,
                  true,
                  "cabsim"});
    // The descriptor lists the bypass base's five controls after the six, and the panel shows the
    // bypass switch first and none of the other four.
    const acd::ModelDefinition* model = acd::findModelDefinition("ACD_Ampeg810E");
    ASSERT_NE(model, nullptr);
    const json parameters = json::parse(acd::descriptorText(*model)).at("parameters");
    std::vector<std::string> ids;
    for (const json& parameter : parameters) {
        ids.push_back(parameter.at("controlId").get<std::string>());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"mic", "micposition", "micdistance", "micaxis", "hpf", "lpf", "bypass",
                                             "bypassType", "clipState", "muteInput", "muteOutput"}));
    const json ui = json::parse(acd::controlDescriptionText(*model)).at("ui");
    ASSERT_EQ(ui.size(), 7u);
    EXPECT_EQ(ui[0], json::parse(R"({"controlId":"bypass","displayNames":{"name32":"Bypass","name8":"Bypass"},)"
                                 R"("displayType":"2PositionToggle","displayListItems":[{"name32":"Off","name8":""},)"
                                 R"({"name32":"On","name8":""}]})"));
}

// The dual cabinet: eighteen controls, both cabinets' choices from the 69 cabinet ids, its panel with the first cabinet's position and distance shortened and
// both cabinet choices last.
TEST(AmpControlTables, DualCabinetUnit) {
    // The 69 cabinet ids in the descriptor's order: CabinetTable.DescriptorCabinetChoices holds them
    // whole; here their length and the first two, which the probes choose from.
    const std::vector<std::string> cabinets{"Ampeg810E", "DorrickTV115"};
    const std::vector<std::string> mics{"c414", "m23", "re20", "r121", "md421", "sm7b", "sm57"};
    const std::vector<std::string> positions{"cap", "capEdge", "cone", "coneEdge"};
    const std::vector<std::string> distances{"0inch", "05inch", "1inch", "2inch",
                                             "3inch", "4inch",  "5inch", "6inch"};
    const std::vector<std::string> axes{"on_axis", "off_axis"};
    const auto text = [&](const char* id, const char* name, const std::vector<std::string>& items, const char* start) {
        ControlRow row = listed(id, name, items, start, "");
        if (&items == &cabinets) {
            row.listLength = 69;
        }
        return row;
    };
    const json highCut = json::parse(R"({"min":1000,"max":20000,"step":100,"taper":"t50","units":"Hz","precision":0})");
    const json lowCut = json::parse(R"({"min":20,"max":500,"step":1,"taper":"t50","units":"Hz","precision":0})");
    expectFamily({"CabSimBVS",
                  "CabSimBVS",
                  {{"ACD_CabSimBVS", "", "Cabinet", "Cabinet"}},
                  {text("cabsimid", "CabSimID", cabinets, "Ampeg810E"), toggle("cabsim2enabled", "CabSim2Enabled", ""),
                   text("cab2simid", "Cab2SimID", cabinets, "Ampeg810E"), text("mic", "Mic", mics, "c414"),
                   text("miccab2", "MicCab2", mics, "c414"), text("micposition", "MicPosition", positions, "cap"),
                   text("micpositioncab2", "MicPositionCab2", positions, "cap"),
                   text("micdistance", "MicDistance", distances, "0inch"),
                   text("micdistancecab2", "MicDistanceCab2", distances, "0inch"),
                   text("micaxis", "MicAxis", axes, "on_axis"), text("micaxiscab2", "MicAxisCab2", axes, "on_axis"),
                   ranged("hpf", "HPF", 20, 500, 260.0f, ""), ranged("hpfcab2", "HPFCab2", 20, 500, 260.0f, ""),
                   ranged("lpf", "LPF", 1000, 20000, 10500.0f, ""),
                   ranged("lpfcab2", "LPFCab2", 1000, 20000, 10500.0f, ""), knob("pancab1", "PanCab1", ""),
                   knob("pancab2", "PanCab2", ""), knob("dualcabblend", "DualCabBlend", "")},
                  {{"mic", "Mic", "Mic", "multi"},
                   {"micposition", "Mic Position", "Mic Pos", "multi"},
                   {"micdistance", "Mic Distance", "Mic Dis", "multi"},
                   {"micaxis", "Mic Axis", "Mic Axis", "multi"},
                   {"lpf", "High Cut", "High Cut", "knob", highCut},
                   {"hpf", "Low Cut", "Low Cut", "knob", lowCut},
                   {"miccab2", "Mic 2", "Mic 2", "multi"},
                   {"micpositioncab2", "Mic 2 Position", "Mic 2 Position", "multi"},
                   {"micdistancecab2", "Mic 2 Distance", "Mic 2 Distance", "multi"},
                   {"micaxiscab2", "Mic 2 Axis", "Mic 2 Axis", "multi"},
                   {"lpfcab2", "High Cut 2", "High Cut 2", "knob", highCut},
                   {"hpfcab2", "Low Cut 2", "Low Cut 2", "knob", lowCut},
                   shownSwitch("cabsim2enabled", "Enable Mic 2"),
                   shownKnob("pancab1", "Pan 1"),
                   shownKnob("pancab2", "Pan 2"),
                   shownKnob("dualcabblend", "Blend"),
                   {"cabsimid", "Cabinet", "Cabinet", "cab"},
                   {"cab2simid", "Cabinet", "Cabinet", "cab"}},
                  true,
                  "cabsim"});

    // The descriptor's frame in its key order, and its 23 entries: the eighteen, then the bypass
    // base's five.
    const acd::ModelDefinition* model = acd::findModelDefinition("ACD_CabSimBVS");
    ASSERT_NE(model, nullptr);
    const nlohmann::ordered_json descriptor = nlohmann::ordered_json::parse(acd::descriptorText(*model));
    std::vector<std::string> keys;
    for (const auto& entry : descriptor.items()) {
        keys.push_back(entry.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"VelmarId", "info", "io", "parameters"}));
    EXPECT_EQ(descriptor.at("VelmarId"), "ACD_CabSimBVS");
    EXPECT_EQ(descriptor.at("info"),
              nlohmann::ordered_json::parse(R"({"algoName":"CabSimBVS","algoCategory":"cabsim","acdCategory":"",)"
                                            R"("tapTempo":"none","tapTempoParam":"none","tapTempoParam2":"none",)"
                                            R"("tapTempoParam3":"none","algoRootFolder":"CabSimBVS",)"
                                            R"("comments":["This file is auto generated"]})"));
    const auto& parameters = descriptor.at("parameters");
    ASSERT_EQ(parameters.size(), 23u);
    for (std::size_t i = 18; i < parameters.size(); ++i) {
        EXPECT_EQ(json::parse(parameters[i].dump()),
                  json::parse(std::vector<const char*>{
                      R"({"name":"Bypass","controlId":"bypass","controlType":"bool"})",
                      R"({"name":"BypassType","controlId":"bypassType","controlType":"list","listItems":["Pre","Post","PostNoPreKill"]})",
                      R"({"name":"ClipState","controlId":"clipState","controlType":"bool"})",
                      R"({"name":"MuteInput","controlId":"muteInput","controlType":"bool"})",
                      R"({"name":"MuteOutput","controlId":"muteOutput","controlType":"bool"})"}[i - 18]))
            << i + 1;
    }
    // The panel: 19 entries, the bypass switch first and none of the base's other four; the pans and
    // the blend are knobs without a display map.
    const json ui = json::parse(acd::controlDescriptionText(*model)).at("ui");
    ASSERT_EQ(ui.size(), 19u);
    EXPECT_EQ(ui[0], json::parse(R"({"controlId":"bypass","displayNames":{"name32":"Bypass","name8":"Bypass"},)"
                                 R"("displayType":"2PositionToggle","displayListItems":[{"name32":"Off","name8":""},)"
                                 R"({"name32":"On","name8":""}]})"));
    for (const json& entry : ui) {
        const std::string id = entry.at("controlId").get<std::string>();
        EXPECT_TRUE(id != "bypassType" && id != "clipState" && id != "muteInput" && id != "muteOutput") << id;
        if (id == "pancab1" || id == "pancab2" || id == "dualcabblend") {
            EXPECT_FALSE(entry.contains("displayMap")) << id;
        }
    }
}

// The speaker-impedance unit and the impulse-response block: the impedance curve from the 69
// cabinets, "User" and "None" (CabinetTable.DescriptorCabinetChoices holds the list whole), and
// the block's cuts, level and the seven settings of the user-defined curve.
TEST(AmpControlTables, SpeakerImpedanceAndImpulseResponseUnits) {
    const auto curve = [] {
        ControlRow row = listed("sicid", "SICID", {"Ampeg810E", "DorrickTV115"}, "Ampeg810E", "setSICID");
        row.onInit = row.onSet = SetterFlag::none;
        row.listLength = 71;
        return row;
    }();
    expectFamily({"SICBVS", "SICBVS", {{"ACD_SICBVS", ""}}, {curve}, {}, true, "utility"});

    ControlRow file{"file", "File", "string", std::nullopt, std::nullopt, {}, std::string(), "setFile",
                    SetterFlag::none, SetterFlag::none};
    const auto map = [](double min, double max, double step, const char* units, int precision) {
        return json{{"min", min}, {"max", max}, {"step", step}, {"taper", "t50"}, {"units", units},
                    {"precision", precision}};
    };
    expectFamily({"UserIRBVS",
                  "UserIRBVS",
                  {{"ACD_UserIRBVS", "", "Impulse Response", "Impulse Response"}},
                  {file, curve, ranged("hpf", "HPF", 20, 500, 260.0f, "setHPF"),
                   ranged("lowfreq", "LowFreq", 20, 500, 260.0f, "setLowFreq"),
                   ranged("lowfreqresonance", "LowFreqResonance", 0, 12, 6.0f, "setLowFreqResonance"),
                   ranged("lowfreqq", "LowFreqQ", 0.1, 10, 5.05f, "setLowFreqQ"),
                   ranged("cabinetresonance", "CabinetResonance", 0, 12, 6.0f, "setCabinetResonance"),
                   ranged("highfreq", "HighFreq", 1000, 20000, 10500.0f, "setHighFreq"),
                   ranged("highfreqresonance", "HighFreqResonance", 0, 12, 6.0f, "setHighFreqResonance"),
                   ranged("highfreqq", "HighFreqQ", 0.1, 10, 5.05f, "setHighFreqQ"),
                   ranged("lpf", "LPF", 1000, 20000, 10500.0f, "setLPF"),
                   ranged("outputlevel", "OutputLevel", -36, 0, -18.0f, "setOutputLevel")},
                  {{"file", "File", "File", "multi", json(), json::array()},
                   {"sicid", "Speaker Impedance Curve", "SIC", "multi"},
                   {"hpf", "Low Cut", "Low Cut", "knob", map(20, 500, 1, "Hz", 0)},
                   {"lowfreq", "Low Freq", "Low Freq", "knob", map(20, 500, 1, "Hz", 0)},
                   {"lowfreqresonance", "LF Res", "LF Res", "knob", map(0, 12, 0.1, "dB", 1)},
                   {"lowfreqq", "LF Q", "LF Q", "knob", map(0.1, 10, 0.1, "", 1)},
                   {"cabinetresonance", "Cabinet Resonance", "Cab Res", "knob", map(0, 12, 0.1, "dB", 1)},
                   {"highfreq", "High Freq", "High Freq", "knob", map(1000, 20000, 100, "Hz", 0)},
                   {"highfreqresonance", "HF Res", "HF Res", "knob", map(0, 12, 0.1, "dB", 1)},
                   {"highfreqq", "HF Q", "HF Q", "knob", map(0.1, 10, 0.1, "", 1)},
                   {"lpf", "High Cut", "High Cut", "knob", map(1000, 20000, 100, "Hz", 0)},
                   {"outputlevel", "Level", "Level", "knob", map(-36, 0, 1, "dB", 0)}},
                  true,
                  "utility"});
    // The block's panel shows the bypass switch third, after the file and the curve: its two
    // positions "Off" and "On", with empty short names.
    const acd::ModelDefinition* model = acd::findModelDefinition("ACD_UserIRBVS");
    ASSERT_NE(model, nullptr);
    const json ui = json::parse(acd::controlDescriptionText(*model)).at("ui");
    ASSERT_GE(ui.size(), 3u);
    EXPECT_EQ(ui[2], json::parse(R"({"controlId":"bypass","displayNames":{"name32":"Bypass","name8":"Bypass"},)"
                                 R"("displayType":"2PositionToggle","displayListItems":[{"name32":"Off","name8":""},)"
                                 R"({"name32":"On","name8":""}]})"));
    EXPECT_EQ(ui.size(), 13u);
}

// ---------------------------------------------------------------------------------------------
// The drive pedals: each unit on the bypass stereo base, its descriptor in the "dist" category.

Family pedal(const char* algoName, const char* rootFolder, std::vector<UnitRow> units, std::vector<ControlRow> rows) {
    return {algoName, rootFolder, std::move(units), std::move(rows), {}, false, "dist"};
}

TEST(AmpControlTables, BigFuzzUnits) {
    const auto common = [](bool midsFlag) {
        return std::vector<ControlRow>{pedalKnob("outputlevel", "OutputLevel", "setOutputLevel"),
                                       pedalKnob("gain", "Gain", "setGain"), pedalKnob("tone", "Tone", "setTone"),
                                       pedalKnob("blend", "Blend", "setBlend"),
                                       effect("midsswitchstate", "MidsSwitchState", "discrete", 0.0, 2.0, 0,
                                              "setMidsSwitchState", midsFlag)};
    };
    expectFamily(pedal("BigFuzz", nullptr, {{"ACD_BigFuzz", nullptr}}, common(true)));
    expectFamily(pedal("RamsHeadBmp", nullptr, {{"ACD_RamsHeadBmp", nullptr}}, common(false)));
    std::vector<ControlRow> green = common(true);
    green.back() = pedalKnob("midsknob", "MidsKnob", "setMidsKnob", false);
    expectFamily(pedal("GreenRussianBmp", nullptr, {{"ACD_GreenRussianBmp", nullptr}}, green));
    expectFamily(pedal("BigFuzzKV",
                       nullptr,
                       {{"ACD_BigFuzzKV", nullptr}},
                       {effect("outputlevel", "OutputLevel", "continuous", -80.0, 0.0, -40.0f, "setOutputLevel", true),
                        pedalKnob("gain", "Gain", "setGain"), pedalKnob("tone", "Tone", "setTone")}));
}

TEST(AmpControlTables, FuzzUnits) {
    expectFamily(pedal("Fuzz",
                       nullptr,
                       {{"ACD_Fuzz", nullptr}},
                       {effect("level", "Level", "continuous", -60.0, 0.0, -30.0f, "setLevel", true),
                        effect("gain", "Gain", "continuous", 0.001, 1.0, 0.5005f, "setGain", true),
                        pedalKnob("octavelevel", "OctaveLevel", "setOctaveLevel"),
                        pedalKnob("lowtone", "LowTone", "setLowTone", false),
                        pedalKnob("hightone", "HighTone", "setHighTone", false)}));
    for (const char* model : {"GeFuzzFace", "RoundFuzz"}) {
        const std::string id = std::string("ACD_") + model;
        expectFamily(pedal(model, nullptr, {{id.c_str(), nullptr}},
                           {pedalKnob("gain", "Gain", "setGain"), pedalKnob("level", "Level", "setLevel")}));
    }
    expectFamily(pedal("SwordFuzz",
                       nullptr,
                       {{"ACD_SwordFuzz", nullptr}},
                       {pedalKnob("level", "Level", "setLevel"), pedalKnob("fuzz", "Fuzz", "setFuzz"),
                        pedalKnob("weight", "Weight", "setWeight"), pedalKnob("texture", "Texture", "setTexture"),
                        pedalKnob("squelch", "Squelch", "setSquelch"),
                        pedalKnob("sharpness", "Sharpness", "setSharpness")}));
    expectFamily(pedal("VariFuzz",
                       nullptr,
                       {{"ACD_VariFuzz", nullptr}},
                       {effect("inputfiltermode", "InputFilterMode", "discrete", 0.0, 5.0, 0, "setInputFilterMode", false),
                        pedalKnob("gain", "Gain", "setGain"), pedalKnob("level", "Level", "setLevel")}));
    expectFamily(pedal("Octavia",
                       nullptr,
                       {{"ACD_Octavia", nullptr}},
                       {pedalKnob("fuzz", "Fuzz", "setFuzz"), pedalKnob("level", "Level", "setLevel"),
                        effect("mideqgaindb", "MidEqGaindB", "continuous", -6.0, 6.0, 0.0f, "setMidEqGaindB", true),
                        effect("octaveen", "OctaveEn", "bool", std::nullopt, std::nullopt, false, "setOctaveEn",
                               false)}));
}

TEST(AmpControlTables, BoostAndPreampUnits) {
    expectFamily(pedal("Boost", nullptr, {{"ACD_Boost", nullptr}},
                       {effect("gain", "Gain", "continuous", 0.0, 10.0, 5.0f, "setGain", true)}));
    expectFamily(pedal("EPBooster",
                       nullptr,
                       {{"ACD_EPBooster", nullptr}},
                       {effect("boost", "Boost", "discrete", 0.0, 1.0, 0, "setBoost", true),
                        effect("bright", "Bright", "discrete", 0.0, 1.0, 0, "setBright", true),
                        pedalKnob("gain", "Gain", "setGain")}));
    expectFamily(pedal("Rangemaster", nullptr, {{"ACD_Rangemaster", nullptr}}, {pedalKnob("out", "Out", "setOut")}));
    expectFamily(pedal("Ranger",
                       nullptr,
                       {{"ACD_Ranger", nullptr}},
                       {effect("outputlevel", "OutputLevel", "continuous", -24.0, 0.0, -12.0f, "setOutputLevel", true),
                        pedalKnob("gain", "Gain", "setGain"), pedalKnob("lowtrim", "LowTrim", "setLowTrim", false),
                        pedalKnob("hightrim", "HighTrim", "setHighTrim", false)}));
    expectFamily(pedal("TCIntegratedPre",
                       nullptr,
                       {{"ACD_TCIntegratedPre", nullptr}},
                       {pedalKnob("treble", "Treble", "setTreble"), pedalKnob("bass", "Bass", "setBass"),
                        pedalKnob("level", "Level", "setLevel")}));
    expectFamily(pedal("TCIntegratedPreStatic", "TCIntegratedPre", {{"ACD_TCIntegratedPreStatic", nullptr}},
                       {pedalKnob("level", "Level", "setLevel")}));
}

// The three- and four-knob overdrives: their descriptors' root folder is the algorithm's name and
// their category is empty.
TEST(AmpControlTables, OverdriveUnits) {
    const auto drive = [](const char* model, std::vector<ControlRow> rows) {
        const std::string id = std::string("ACD_") + model;
        expectFamily(pedal(model, model, {{id.c_str(), ""}}, std::move(rows)));
    };
    drive("BluesDriver", {pedalKnob("level", "Level", "setLevel"), pedalKnob("tone", "Tone", "setTone"),
                          pedalKnob("gain", "Gain", "setGain")});
    drive("JRockettDude", {pedalKnob("drive", "Drive", "setDrive"), pedalKnob("treble", "Treble", "setTreble"),
                           pedalKnob("deep", "Deep", "setDeep"), pedalKnob("level", "Level", "setLevel")});
    drive("KlonCentaur", {pedalKnob("gain", "Gain", "setGain"), pedalKnob("treble", "Treble", "setTreble"),
                          pedalKnob("output", "Output", "setOutput")});
    drive("NobelsOdr1",
          {pedalKnob("drive", "Drive", "setDrive"),
           effect("basscutenable", "BassCutEnable", "bool", std::nullopt, std::nullopt, false, "setBassCutEnable", false),
           pedalKnob("spectrum", "Spectrum", "setSpectrum"), pedalKnob("level", "Level", "setLevel")});
    drive("SD1", {pedalKnob("drive", "Drive", "setDrive"), pedalKnob("level", "Level", "setLevel"),
                  pedalKnob("tone", "Tone", "setTone")});
    drive("TubeScreamer", {pedalKnob("level", "Level", "setLevel"), pedalKnob("overdrive", "Overdrive", "setOverdrive"),
                           pedalKnob("tone", "Tone", "setTone"), pedalKnob("blend", "Blend", "setBlend")});
    drive("ZenDrive", {pedalKnob("volume", "Volume", "setVolume"), pedalKnob("gain", "Gain", "setGain"),
                       pedalKnob("tone", "Tone", "setTone"), pedalKnob("voice", "Voice", "setVoice")});
}

// The voicing-switch overdrives: the mode and the boost take their value alone; the Blumes sits in
// the Plumes folder.
TEST(AmpControlTables, SwitchedVoicingOverdriveUnits) {
    const ControlRow mode = effect("mode", "Mode", "discrete", 0.0, 2.0, 0, "setMode", false);
    expectFamily(pedal("KingOfTone",
                       "KingOfTone",
                       {{"ACD_KingOfTone", ""}},
                       {pedalKnob("gain", "Gain", "setGain"), pedalKnob("tone", "Tone", "setTone"),
                        pedalKnob("pres", "Pres", "setPres"), pedalKnob("volume", "Volume", "setVolume"), mode}));
    expectFamily(pedal("TimmyV3",
                       "TimmyV3",
                       {{"ACD_TimmyV3", ""}},
                       {pedalKnob("gain", "Gain", "setGain"), pedalKnob("bass", "Bass", "setBass"),
                        pedalKnob("treble", "Treble", "setTreble"), pedalKnob("volume", "Volume", "setVolume"),
                        effect("boost", "Boost", "bool", std::nullopt, std::nullopt, false, "setBoost", false)}));
    for (const char* model : {"Blumes", "Plumes"}) {
        const std::string id = std::string("ACD_") + model;
        expectFamily(pedal(model, "Plumes", {{id.c_str(), ""}},
                           {pedalKnob("level", "Level", "setLevel"), pedalKnob("gain", "Gain", "setGain"),
                            pedalKnob("tone", "Tone", "setTone"), mode}));
    }
}

// The base controls every amp descriptor lists after the model's own, by base: name, kind and
// range or list (the cabinet lists by their length), in the base's order.
TEST(AmpControlTables, BaseTailsOfTheDescriptors) {
    struct TailRow {
        const char* id;
        const char* name;
        const char* kind;
        std::optional<double> min, max;
        std::vector<std::string> listItems;
        std::size_t listLength = 0; // for the cabinet lists, held by their own tables
    };
    const std::vector<std::string> gates{"off", "low", "mid", "high", "super"};
    const std::vector<std::string> mics{"c414", "m23", "re20", "r121", "md421", "sm7b", "sm57"};
    const std::vector<std::string> positions{"cap", "capEdge", "cone", "coneEdge"};
    const std::vector<std::string> distances{"0inch", "05inch", "1inch", "2inch",
                                             "3inch", "4inch",  "5inch", "6inch"};
    const std::vector<std::string> axes{"on_axis", "off_axis"};
    const auto flag = [](const char* id, const char* name) { return TailRow{id, name, "bool", {}, {}, {}}; };
    const auto level = [](const char* id, const char* name, double min, double max) {
        return TailRow{id, name, "continuous", min, max, {}};
    };
    const std::vector<TailRow> amp{level("outputLevel", "OutputLevel", 0, 1),
                                   {"gatePreset", "GatePreset", "list", {}, {}, gates},
                                   flag("bypass", "Bypass"),
                                   {"bypassType", "BypassType", "list", {}, {}, {"Pre", "Post", "PostNoPreKill"}},
                                   flag("clipState", "ClipState"),
                                   flag("muteInput", "MuteInput"),
                                   flag("muteOutput", "MuteOutput")};
    std::vector<TailRow> cabinet = amp;
    for (const TailRow& row : std::vector<TailRow>{
             {"cabsimid", "CabSimID", "list", {}, {}, {}, 69},
             flag("cabsim2enabled", "CabSim2Enabled"),
             {"cab2simid", "Cab2SimID", "list", {}, {}, {}, 69},
             {"mic", "Mic", "list", {}, {}, mics},
             {"miccab2", "MicCab2", "list", {}, {}, mics},
             {"micposition", "MicPosition", "list", {}, {}, positions},
             {"micpositioncab2", "MicPositionCab2", "list", {}, {}, positions},
             {"micdistance", "MicDistance", "list", {}, {}, distances},
             {"micdistancecab2", "MicDistanceCab2", "list", {}, {}, distances},
             {"micaxis", "MicAxis", "list", {}, {}, axes},
             {"micaxiscab2", "MicAxisCab2", "list", {}, {}, axes},
             level("hpf", "HPF", 20, 500),
             level("hpfcab2", "HPFCab2", 20, 500),
             level("lpf", "LPF", 1000, 20000),
             level("lpfcab2", "LPFCab2", 1000, 20000),
             level("pancab1", "PanCab1", 0, 1),
             level("pancab2", "PanCab2", 0, 1),
             level("dualcabblend", "DualCabBlend", 0, 1)}) {
        cabinet.push_back(row);
    }
    const std::vector<TailRow> variant{level("volume", "Volume", -60, 0),
                                       {"gatePreset", "GatePreset", "list", {}, {}, gates},
                                       {"cabsimType", "CabSimType", "list", {}, {}, {}, 49},
                                       flag("clipState", "ClipState"),
                                       flag("muteInput", "MuteInput"),
                                       flag("muteOutput", "MuteOutput")};
    const std::pair<const char*, const std::vector<TailRow>*> units[] = {
        {"ACD_Ochrel", &amp},
        {"ACD_OchrelCabIR", &cabinet},
        {"ACD_BVAlcornVibratoCabIRConRvb", &cabinet},
        {"ACD_OchrelKV", &variant},
        {"ACD_AlcornRW", &variant},
    };
    for (const auto& [id, tail] : units) {
        SCOPED_TRACE(id);
        const acd::ModelDefinition* model = acd::findModelDefinition(id);
        ASSERT_NE(model, nullptr);
        const json descriptor = json::parse(acd::descriptorText(*model));
        EXPECT_EQ(descriptor.at("info").at("comments"), json::array({"This file is auto generated"}));
        for (const char* key : {"tapTempo", "tapTempoParam", "tapTempoParam2", "tapTempoParam3"}) {
            EXPECT_EQ(descriptor.at("info").at(key).get<std::string>(), "none") << key;
        }
        EXPECT_EQ(descriptor.at("io"), json::parse(R"({"hasBypass":true,"inputs":2,"outputs":2})"));
        const json& parameters = descriptor.at("parameters");
        ASSERT_GE(parameters.size(), tail->size());
        const std::size_t first = parameters.size() - tail->size();
        for (std::size_t i = 0; i < tail->size(); ++i) {
            const TailRow& row = (*tail)[i];
            const json& parameter = parameters[first + i];
            SCOPED_TRACE(row.id);
            EXPECT_EQ(parameter.at("controlId").get<std::string>(), row.id);
            EXPECT_EQ(parameter.at("name").get<std::string>(), row.name);
            EXPECT_EQ(parameter.at("controlType").get<std::string>(), row.kind);
            EXPECT_EQ(parameter.contains("min") ? std::optional<double>(parameter.at("min").get<double>()) : std::nullopt,
                      row.min);
            EXPECT_EQ(parameter.contains("max") ? std::optional<double>(parameter.at("max").get<double>()) : std::nullopt,
                      row.max);
            const std::vector<std::string> items = parameter.value("listItems", std::vector<std::string>{});
            if (row.listLength != 0) {
                EXPECT_EQ(items.size(), row.listLength);
            } else {
                EXPECT_EQ(items, row.listItems);
            }
        }
    }
}

// The 71 amp units of the fourth range, from the Ochrel to the Halvard.
const char* const kFourthRangeUnits[] = {
    "ACD_AlcornRW", "ACD_BV59Dorrick", "ACD_BV59DorrickCabIR", "ACD_BVAlcornNoFx", "ACD_BVAlcornNoFxCabIR",
    "ACD_BVAlcornNoFxKV", "ACD_BVAlcornNormal", "ACD_BVAlcornNormalCabIR", "ACD_BVAlcornVibratoCabIRConRvb",
    "ACD_BVCust59Dorrick", "ACD_BVCust59DorrickCabIR", "ACD_BVDorrickTV", "ACD_BVDorrickTVCabIR",
    "ACD_BVDrovinV3", "ACD_BVDrovinV3CabIR", "ACD_BVWrennet57", "ACD_BVWrennet57CabIR", "ACD_CorlanSablin",
    "ACD_CorlanSablinCabIR", "ACD_DrovinV2KV", "ACD_DrovinV3Lite", "ACD_Halvard", "ACD_HalvardCabIR",
    "ACD_HalvardKV", "ACD_HalvardRW", "ACD_Morvel57", "ACD_Morvel57KV", "ACD_Morvel57RW", "ACD_Morvel65",
    "ACD_Morvel65KV", "ACD_Morvel65RW", "ACD_MorvelReverb65IvrelNoFx", "ACD_MorvelReverb65IvrelNoFxCabIR",
    "ACD_MorvelReverb65IvrelVibratoCabIRConvRvb", "ACD_MorvelReverb65NoFx", "ACD_MorvelReverb65NoFxCabIR",
    "ACD_MorvelReverb65NoFxKV", "ACD_MorvelReverb65Normal", "ACD_MorvelReverb65NormalCabIR",
    "ACD_MorvelReverb65VibratoCabIRConvRvb", "ACD_MorvelReverbCustom15NoFxCabIR",
    "ACD_MorvelReverbCustom15VibratoCabIRConvRvb", "ACD_Ochrel", "ACD_OchrelCabIR", "ACD_OchrelKV",
    "ACD_PeregalRW", "ACD_Quenby", "ACD_QuenbyKV", "ACD_QuenbyRW", "ACD_SLO100", "ACD_SLO100CabIR",
    "ACD_SVTBlueLine", "ACD_SVTBlueLineCabIR", "ACD_SVTBlueLineKV", "ACD_Silvertone", "ACD_SilvertoneKV",
    "ACD_SilvertoneRW", "ACD_StudioPreamp", "ACD_StudioPreampKV", "ACD_StudioTubePreamp",
    "ACD_StudioTubePreampKV", "ACD_StudioTubePreampRW", "ACD_SuperDorrick", "ACD_SuperDorrickCabIR",
    "ACD_SuperDorrickKVVintageACD", "ACD_SuperDorrickVintage", "ACD_SuperDorrickVintageCabIR", "ACD_Uberschall",
    "ACD_UberschallCabIR", "ACD_UberschallKV", "ACD_UberschallRW"};

// The amp units of the fourth range, from the Ochrel to the Halvard: 71 units, each descriptor
// auto-generated with the amp category, its base as its unit category, no tap tempo and two
// inputs, two outputs and a bypass, and its base's controls last in the base's order; their own
// controls, those listed before that tail, come to 468.
TEST(AmpControlTables, TheFourthRangesDescriptorsFollowTheCommonRule) {
    const std::vector<std::string> plain{"outputLevel", "gatePreset", "bypass",    "bypassType",
                                         "clipState",   "muteInput",  "muteOutput"};
    std::vector<std::string> cabinet = plain;
    for (const char* id : {"cabsimid", "cabsim2enabled", "cab2simid", "mic", "miccab2", "micposition",
                           "micpositioncab2", "micdistance", "micdistancecab2", "micaxis", "micaxiscab2", "hpf",
                           "hpfcab2", "lpf", "lpfcab2", "pancab1", "pancab2", "dualcabblend"}) {
        cabinet.emplace_back(id);
    }
    const std::vector<std::string> list{"volume", "gatePreset", "cabsimType", "clipState", "muteInput", "muteOutput"};
    const std::map<std::string, const std::vector<std::string>*> tailOf{{"DspUnitACDAmp", &plain},
                                                                        {"DspUnitACDAmpCabsim", &cabinet},
                                                                        {"DspUnitACDAmpCabsimReverb", &cabinet},
                                                                        {"DspUnitACDAmpKV", &list},
                                                                        {"DspUnitACDAmpRW", &list}};
    EXPECT_EQ(std::size(kFourthRangeUnits), 71u);
    std::size_t ownControls = 0;
    for (const char* id : kFourthRangeUnits) {
        SCOPED_TRACE(id);
        const acd::ModelDefinition* model = acd::findModelDefinition(id);
        ASSERT_NE(model, nullptr);
        const json descriptor = json::parse(acd::descriptorText(*model));
        const json& info = descriptor.at("info");
        EXPECT_EQ(descriptor.at("VelmarId").get<std::string>(), id);
        EXPECT_EQ(info.at("comments"), json::array({"This file is auto generated"}));
        EXPECT_EQ(info.at("algoCategory").get<std::string>(), "amp");
        for (const char* key : {"tapTempo", "tapTempoParam", "tapTempoParam2", "tapTempoParam3"}) {
            EXPECT_EQ(info.at(key).get<std::string>(), "none") << key;
        }
        EXPECT_EQ(descriptor.at("io"), json::parse(R"({"hasBypass":true,"inputs":2,"outputs":2})"));
        const auto tail = tailOf.find(info.at("acdCategory").get<std::string>());
        ASSERT_NE(tail, tailOf.end()) << "an amp base";
        const json& parameters = descriptor.at("parameters");
        const std::vector<std::string>& baseIds = *tail->second;
        ASSERT_GE(parameters.size(), baseIds.size());
        const std::size_t own = parameters.size() - baseIds.size();
        for (std::size_t i = 0; i < baseIds.size(); ++i) {
            EXPECT_EQ(parameters[own + i].at("controlId").get<std::string>(), baseIds[i]) << "the base's tail";
        }
        ownControls += own;
    }
    EXPECT_EQ(ownControls, 468u);
}

// Every own control of those units, of the Rect2's, the Plexi87's and the Or120's three, of the
// Rock-Bottom's three and of the eight Mark IIC units, reaches a setter that the unit's algorithm
// implements: an init and a set of each on a built unit leave no "<setter> not implemented" record
// of the amp interface's default bodies (the Plexi87 has no master volume, the Or120 no presence or
// blend, the Rock-Bottom heads no gain or middle, the Mark IICs no bias, and their units never ask
// for one).
TEST(AmpControlTables, OwnControlsReachImplementedSetters) {
    const std::map<std::string, std::size_t> tailLength{{"DspUnitACDAmp", 7u},
                                                        {"DspUnitACDAmpCabsim", 25u},
                                                        {"DspUnitACDAmpCabsimReverb", 25u},
                                                        {"DspUnitACDAmpKV", 6u},
                                                        {"DspUnitACDAmpRW", 6u}};
    std::vector<const char*> units(std::begin(kFourthRangeUnits), std::end(kFourthRangeUnits));
    std::vector<std::string> channelIds;
    channelIds.reserve(20);
    units.insert(units.end(), {"ACD_Rect2", "ACD_Rect2KV", "ACD_Rect2RW", "ACD_Plexi87", "ACD_Plexi87KV", "ACD_Plexi87RW",
                               "ACD_Or120", "ACD_Or120KV", "ACD_Or120RW", "ACD_GK800RB", "ACD_GK800RBCabIR",
                               "ACD_GK800RBKV"});
    // The MonsterLite's eight controls and the Jubilee and Mark IIC channels' interface setters,
    // which their algorithms override (the rhythm clip, the lead master, the Mark IIC switches and
    // graphic-EQ bands are the classes' own operations).
    units.push_back("ACD_MonsterLite");
    for (const char* channel :
         {"ACD_Jubilee", "ACD_JubileeClip", "ACD_JubileeLead", "ACD_MarkIICClassA", "ACD_MarkIICClassAB"}) {
        for (const char* variant : {"", "CabIR", "KV", "RW"}) {
            channelIds.push_back(std::string(channel) + variant);
        }
    }
    for (const std::string& id : channelIds) {
        units.push_back(id.c_str());
    }
    std::size_t reached = 0;
    for (const char* id : units) {
        SCOPED_TRACE(id);
        const acd::ModelDefinition* model = acd::findModelDefinition(id);
        ASSERT_NE(model, nullptr);
        const json descriptor = json::parse(acd::descriptorText(*model));
        const json& parameters = descriptor.at("parameters");
        const std::size_t tail = tailLength.at(descriptor.at("info").at("acdCategory").get<std::string>());
        std::unique_ptr<IDspUnit> unit;
        {
            // Building the unit stores its own defaults without a handler: no record of the unit's own.
            vlx::testing::LogCapture capture;
            unit.reset(database().create(id, kBlockSize, kSampleRate));
            for (const vlx::testing::LogRecord& record : capture.records()) {
                EXPECT_NE(record.source, id) << "built: " << record.text;
            }
        }
        ASSERT_NE(unit, nullptr);
        for (std::size_t i = 0; i + tail < parameters.size(); ++i) {
            const std::string control = parameters[i].at("controlId").get<std::string>();
            IParameter& parameter = *unit->getParameter(control);
            const Value value = valueOf(parameter);
            for (const bool init : {true, false}) {
                vlx::testing::LogCapture capture;
                ASSERT_TRUE(unitrig::applyTo(parameter, wireOf(value), init)) << control;
                for (const vlx::testing::LogRecord& record : capture.records()) {
                    EXPECT_EQ(record.text.find("not implemented"), std::string::npos)
                        << control << (init ? " init: " : " set: ") << record.text;
                }
            }
            ++reached;
        }
    }
    EXPECT_EQ(reached, 468u + 3u * 8u + 3u * 8u + 3u * 7u + 2u * 11u + 10u + 8u + 4u * (7u + 8u + 8u) + 4u * (17u + 18u));
}

// An init and a set of a number or switch control, at its start, thrown the other way (a switch) or
// past either end of its range, cost exactly what the parameter's own notification of its observers
// costs.
void expectHandlersCostOnlyTheNotification(IParameter& parameter, const acd::ControlDefinition& control) {
    std::size_t notification = 0;
    {
        const AllocationCounter allocations;
        parameter.notify();
        notification = allocations.count();
    }
    std::vector<vlx::WireValueVariant> values{control.defaultValue};
    if (const bool* on = std::get_if<bool>(&control.defaultValue)) {
        values.emplace_back(!*on);
    }
    if (control.min && control.max) {
        const double below = *control.min - 1.0, above = *control.max + 1.0;
        if (control.controlType == "discrete") {
            values.emplace_back(static_cast<int>(below));
            values.emplace_back(static_cast<int>(above));
        } else {
            values.emplace_back(static_cast<float>(below));
            values.emplace_back(static_cast<float>(above));
        }
    }
    for (const vlx::WireValueVariant& value : values) {
        for (const bool init : {true, false}) {
            const AllocationCounter allocations;
            ASSERT_TRUE(unitrig::applyTo(parameter, value, init)) << control.controlId;
            EXPECT_EQ(allocations.count(), notification)
                << control.controlId << (init ? " init " : " set ") << unitrig::text(value);
        }
    }
}

// The amp units of the second and third amp ranges (the Harwick Drive to the JC120, the JC120 KV to
// the Rect2 RW: 134 units, the JC120 KV in both) keep their handlers to a record, a store and one
// call: an init and a set of each own control, past either end of its range as well, cost exactly
// what the parameter's own notification of its observers costs, so the handler and the algorithm
// operation it reaches allocate nothing, the reverb knobs of the five amps with the built-in spring
// tank among them (the tank builds its "t20" taper once).
TEST(AmpControlTables, TheHandlersOfTheSecondAndThirdRangesAllocateNothing) {
    const char* const families[] = {
        "HarwickDrive", "PellumIV",    "SeprenSablin61", "Wrennet57",      "DR103",     "Sablin57",
        "Sablin65",     "SablinReverb", "DiezelVh4Ch3",  "DualRectifier",  "DualPeregalBass", "Kdz100S",
        "Kdz3",         "Umbrin",       "GK800RB",       "Ga15Rvt",        "HiwattDR103CanMod", "CorvintAmp6L6",
        "JC120",        "JCM800BVS",    "JTM45",         "Jcm800",         "Jubilee",   "LinearGain",
        "MarkIIC",      "MarshallPlexi", "MonsterLite",  "Or120",          "OrangeRockerverb50MKIII", "Plexi87",
        "Kelderan65",   "Kelderan7W3",  "KelderanReverb", "Rect2"};
    std::size_t units = 0;
    for (const acd::ModelDefinition* model : acd::builtInModelDefinitions()) {
        const std::string& id = model->modelId;
        const bool inRange = model->acdCategory.rfind("DspUnitACDAmp", 0) == 0 &&
                             std::any_of(std::begin(families), std::end(families), [&](const char* family) {
                                 return id.rfind(std::string("ACD_") + family, 0) == 0;
                             });
        if (!inRange) {
            continue;
        }
        ++units;
        SCOPED_TRACE(id);
        std::unique_ptr<IDspUnit> unit(database().create(id, kBlockSize, kSampleRate));
        ASSERT_NE(unit, nullptr);
        for (const acd::ControlDefinition& control : model->controls) {
            if (control.ownedByBase) {
                continue;
            }
            expectHandlersCostOnlyTheNotification(*unit->getParameter(control.controlId), control);
        }
    }
    EXPECT_EQ(units, 134u);
}

// The family files of the drive, filter, dynamics and utility units and of the chorus, flanger and
// reverb units.
const std::set<std::string> kEffectPatternFamilies{
    "BigFuzz",         "Fuzz",          "Boost",           "Overdrive",        "VoicedOverdrive",
    "MultiOverdrive",  "ColouredBox",   "Distortion",      "PreampDrive",      "FiveBandParamEQ",
    "PalomarEQ",       "GraphicEQ",     "CryBaby",         "EnvelopeFilter",   "StepFilter",
    "LoFi",            "PassFilter",    "Compressor",      "GateVolume",       "ExternalCab",
    "BbdChorus",       "ChorusCE5",     "DimensionChorus", "LfoChorusFlanger", "Flanger2p0",
    "PedalFlanger",    "HallReverb",    "HallRoomReverb",  "CloudReverb",      "HarwickDriveConv",
    "ConvolutionReverb"};

// Builds each unit of the effect-pattern families in the catalogue's order and hands `visit` the
// family's name, the unit's definition and the unit, with the unit's id as the failure trace.
template <typename Visit> void forEachEffectPatternUnit(Visit visit) {
    for (const json& family : catalogueFamilies()) {
        const std::string name = family.at("family").get<std::string>();
        if (kEffectPatternFamilies.count(name) == 0) {
            continue;
        }
        for (const json& entry : family.at("units")) {
            const std::string id = entry.at("id").get<std::string>();
            SCOPED_TRACE(id);
            const acd::ModelDefinition* model = acd::findModelDefinition(id);
            ASSERT_NE(model, nullptr);
            std::unique_ptr<IDspUnit> unit(database().create(id, kBlockSize, kSampleRate));
            ASSERT_NE(unit, nullptr);
            ASSERT_EQ(unit->getName(), id);
            visit(name, *model, *unit);
        }
    }
}

// The effect units of the drive, filter, dynamics and utility families and of the chorus, flanger
// and reverb families keep their number and switch handlers to a record, a store and one call: an
// init and a set of each such own control, at its start, thrown the other way or past either end
// of its range, cost exactly what the parameter's own notification of its observers costs, knobs
// read through a taper included (each algorithm builds its tapers once). Only a text is copied when
// it is stored. The convolution reverbs are held too: the spring one's reverb knob reads the amps'
// spring tank.
TEST(AmpControlTables, TheEffectUnitsNumberAndSwitchHandlersAllocateNothing) {
    std::size_t units = 0, controls = 0;
    std::set<std::string> seen;
    forEachEffectPatternUnit([&](const std::string& family, const acd::ModelDefinition& model, IDspUnit& unit) {
        seen.insert(family);
        ++units;
        for (const acd::ControlDefinition& control : model.controls) {
            if (control.ownedByBase || control.controlType == "list" || control.controlType == "string") {
                continue;
            }
            IParameter* parameter = unit.getParameter(control.controlId);
            ASSERT_NE(parameter, nullptr) << control.controlId;
            expectHandlersCostOnlyTheNotification(*parameter, control);
            ++controls;
        }
    });
    EXPECT_EQ(seen, kEffectPatternFamilies);
    EXPECT_EQ(units, 117u);
    EXPECT_GT(controls, 300u);
}

// An owner whose text handlers do nothing: what a parameter's set and notification cost of their
// own for a text.
struct IdleTextOwner {
    std::string get() { return value; }
    void put(const std::string& /*text*/) {}
    std::string value;
};

// What an init or set of a text costs on `parameter` beyond the parameter's own copies and its
// notification: its handler's stored copy, the copy a setter taking the text by value gets, and
// whatever else the handler and its algorithm operation allocate. The texts are longer than a
// string holds in place, so every copy of them allocates; `first` is set before, unmeasured.
std::size_t textHandlerCost(Parameter<std::string>& parameter, const std::string& first, const std::string& second,
                            bool init) {
    const auto apply = [init](Parameter<std::string>& target, const std::string& text) {
        if (init) {
            target.init(text);
        } else {
            target.set(text);
        }
    };
    IdleTextOwner owner{first};
    Parameter<std::string> idle("idle", acd::temporaryProperty(bindProperty<std::string>(
                                            &owner, &IdleTextOwner::get, &IdleTextOwner::put, &IdleTextOwner::put)));
    apply(parameter, first);
    std::size_t notification = 0, idleNotification = 0, total = 0, idleTotal = 0;
    {
        const AllocationCounter allocations;
        parameter.notify();
        notification = allocations.count();
    }
    {
        const AllocationCounter allocations;
        idle.notify();
        idleNotification = allocations.count();
    }
    {
        const AllocationCounter allocations;
        apply(parameter, second);
        total = allocations.count();
    }
    {
        const AllocationCounter allocations;
        apply(idle, second);
        idleTotal = allocations.count();
    }
    return (total - notification) - (idleTotal - idleNotification);
}

// The text controls of the same effect units: a handler allocates only for its text, the stored
// copy and, where the setter takes the text by value, one temporary; a note division's handlers
// store theirs in the tempo object. A list control takes a text outside its items as it stands.
TEST(AmpControlTables, TheEffectUnitsTextHandlersAllocateOnlyTheirCopies) {
    std::size_t controls = 0;
    forEachEffectPatternUnit([&](const std::string&, const acd::ModelDefinition& model, IDspUnit& unit) {
        for (const acd::ControlDefinition& control : model.controls) {
            if (control.ownedByBase || (control.controlType != "list" && control.controlType != "string")) {
                continue;
            }
            auto* parameter = dynamic_cast<Parameter<std::string>*>(unit.getParameter(control.controlId));
            ASSERT_NE(parameter, nullptr) << control.controlId;
            const bool division = control.controlId.rfind("noteDivision", 0) == 0;
            const std::string first = division ? "sixteenthNoteTriplet" : "a text held by no small buffer";
            const std::string second = division ? "dottedThirtySecondsNote" : "another text held by no small buffer";
            for (const bool init : {true, false}) {
                EXPECT_LE(textHandlerCost(*parameter, first, second, init), 2u)
                    << control.controlId << (init ? " init" : " set");
            }
            ++controls;
        }
    });
    EXPECT_EQ(controls, 20u);
}

// The shown forms of the base entries on a panel: names, display types, the cut knobs' maps and
// the second cabinet's switch; the bypass type, clip and mute controls are never shown.
TEST(AmpControlTables, BaseEntriesOfThePanels) {
    struct Shown {
        const char* id;
        const char* name;
        const char* displayType;
        std::optional<json> map;
    };
    const json highCut = json::parse(R"({"min":1000,"max":20000,"step":100,"taper":"t50","units":"Hz","precision":0})");
    const json lowCut = json::parse(R"({"min":20,"max":500,"step":1,"taper":"t50","units":"Hz","precision":0})");
    const Shown rows[] = {
        {"bypass", "Bypass", "2PositionToggle", {}},
        {"outputLevel", "Amp Level", "knob", {}},
        {"gatePreset", "Noise Gate", "multi", {}},
        {"cabsimid", "Cabinet", "cab", {}},
        {"mic", "Mic", "multi", {}},
        {"micposition", "Mic Position", "multi", {}},
        {"micdistance", "Mic Distance", "multi", {}},
        {"micaxis", "Mic Axis", "multi", {}},
        {"lpf", "High Cut", "knob", highCut},
        {"hpf", "Low Cut", "knob", lowCut},
        {"cab2simid", "Cabinet2", "cab", {}},
        {"miccab2", "Mic 2", "multi", {}},
        {"micpositioncab2", "Mic 2 Position", "multi", {}},
        {"micdistancecab2", "Mic 2 Distance", "multi", {}},
        {"micaxiscab2", "Mic 2 Axis", "multi", {}},
        {"lpfcab2", "High Cut 2", "knob", highCut},
        {"hpfcab2", "Low Cut 2", "knob", lowCut},
        {"cabsim2enabled", "Enable Mic 2", "2PositionToggle", {}},
        {"pancab1", "Pan 1", "knob", {}},
        {"pancab2", "Pan 2", "knob", {}},
        {"dualcabblend", "Blend", "knob", {}},
    };
    for (const char* id : {"ACD_SLO100CabIR", "ACD_OchrelCabIR", "ACD_BVAlcornVibratoCabIRConRvb", "ACD_AC30BrilliantCabIR",
                           "ACD_AC30NormalCabIR", "ACD_BE100CabIR", "ACD_Grindel15CabIR", "ACD_Grindel15MedCabIR",
                           "ACD_Grindel15HighCabIR", "ACD_Ampeg66B15CabIR", "ACD_DualRectifierCabIR"}) {
        SCOPED_TRACE(id);
        const acd::ModelDefinition* model = acd::findModelDefinition(id);
        ASSERT_NE(model, nullptr);
        const json ui = json::parse(acd::controlDescriptionText(*model)).at("ui");
        const auto entryOf = [&](const std::string& control) -> const json* {
            for (const json& entry : ui) {
                if (entry.at("controlId") == control) {
                    return &entry;
                }
            }
            return nullptr;
        };
        for (const Shown& row : rows) {
            SCOPED_TRACE(row.id);
            const json* entry = entryOf(row.id);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->at("displayNames"), (json{{"name32", row.name}, {"name8", row.name}}));
            EXPECT_EQ(entry->at("displayType").get<std::string>(), row.displayType);
            if (row.map) {
                EXPECT_EQ(entry->at("displayMap"), *row.map);
            } else {
                EXPECT_FALSE(entry->contains("displayMap"));
            }
        }
        EXPECT_EQ(entryOf("cabsim2enabled")->at("displayListItems"),
                  json::parse(R"([{"name32":"Off","name8":""},{"name32":"On","name8":""}])"));
        for (const char* hidden : {"bypassType", "clipState", "muteInput", "muteOutput"}) {
            EXPECT_EQ(entryOf(hidden), nullptr) << hidden;
        }
    }
}

// The top-boost amp: nine controls on all three units, its sag and bright switch passing false
// from both handlers.
TEST(AmpControlTables, Ac30TbUnits) {
    expectFamily({"Ac30Tb",
                  "Ac30Tb",
                  {{"ACD_Ac30Tb", "DspUnitACDAmp"}, {"ACD_Ac30TbKV", "DspUnitACDAmpKV"}, {"ACD_Ac30TbRW", "DspUnitACDAmpRW"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), knob("bias", "Bias", "setBias"), sag(),
                   knob("mastervolume", "MasterVolume", "setMasterVolume"),
                   toggle("brightsw", "BrightSw", "setBrightSw"), knob("cut", "Cut", "setCut")}});
}

// The acoustic amp, its string-dynamics frequency in hertz; the simulator with its six pre-filters.
TEST(AmpControlTables, AcousticUnits) {
    expectFamily({"Lirrow",
                  nullptr,
                  {{"ACD_Lirrow", "DspUnitACDAmp", "Lirrow", "Lirrow"}, {"ACD_LirrowKV", "DspUnitACDAmpKV"},
                   {"ACD_LirrowRW", "DspUnitACDAmpRW"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), knob("strdyn", "StrDyn", "setStrDyn"),
                   ranged("strdynfreq", "StrDynFreq", 5000.0, 6000.0, 5500.0f, "setStrDynFreq")},
                  {shownKnob("gain", "Gain"), shownKnob("treb", "Treble"), shownKnob("mid", "Middle"),
                   shownKnob("bass", "Bass"), {"strdyn", "String Dynamics", "String Dyn", "knob"},
                   {"strdynfreq", "Dynamics Frequency", "Dyn Freq", "knob",
                    json{{"min", 5000}, {"max", 6000}, {"step", 10}, {"taper", "t50"}, {"units", "Hz"},
                         {"precision", 0}}}}});
    // A new pre-filter is queued and faded in on both paths.
    const ControlRow filters{"prefilttype", "PreFiltType", "discrete", 0.0, 5.0, {}, 0, "setPreFiltType",
                             SetterFlag::cleared, SetterFlag::cleared};
    const std::vector<ControlRow> simulator{filters, knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"),
                                            knob("mid", "Mid", "setMid"), knob("treb", "Treb", "setTreb")};
    expectFamily({"AcousticSim",
                  nullptr,
                  {{"ACD_AcousticSim", "DspUnitACDAmp"}, {"ACD_AcousticSimRW", "DspUnitACDAmpRW"}},
                  simulator});
    expectFamily({"AcousticSimKV", nullptr, {{"ACD_AcousticSimKV", "DspUnitACDAmpKV"}}, simulator});
}

// The B-15: its volume is "gain" on the KV unit; the input jack's setter takes the text alone on
// both amps.
TEST(AmpControlTables, Ampeg66B15Units) {
    ControlRow jack = listed("inputjack", "InputJack", {"guitar", "bass"}, "guitar", "setInputJack");
    jack.onInit = jack.onSet = SetterFlag::none;
    const std::vector<PanelRow> panel{shownKnob("volume", "Volume"), shownKnob("bass", "Bass"),
                                      shownKnob("mid", "Mid"), shownKnob("treb", "Treble")};
    expectFamily({"Ampeg66B15",
                  nullptr,
                  {{"ACD_Ampeg66B15", "DspUnitACDAmp", "'66 Flip-Top", "'66 Flip-Top"},
                   {"ACD_Ampeg66B15CabIR", "DspUnitACDAmpCabsim", "'66 Flip-Top", "'66 Flip-Top"}},
                  {knob("volume", "Volume", "setVolume"), knob("bass", "Bass", "setBass"),
                   knob("mid", "Mid", "setMid"), knob("treb", "Treb", "setTreb"), jack},
                  panel});
    expectFamily({"Ampeg66B15KVACD",
                  nullptr,
                  {{"ACD_Ampeg66B15KVACD", "DspUnitACDAmpKV"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), jack}});
}

// The BE100: five switches whose setters take the value alone, then the presence and the sag.
TEST(AmpControlTables, BE100Units) {
    expectFamily({"BE100",
                  "BE100",
                  {{"ACD_BE100", "DspUnitACDAmp", "FBE-100", "FBE-100"},
                   {"ACD_BE100CabIR", "DspUnitACDAmpCabsim", "FBE-100", "FBE-100"},
                   {"ACD_BE100KV", "DspUnitACDAmpKV"},
                   {"ACD_BE100RW", "DspUnitACDAmpRW"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), knob("mastervolume", "MasterVolume", "setMasterVolume"),
                   bareToggle("voice", "Voice", "setVoice"), bareToggle("hbe", "HBE", "setHBE"),
                   bareToggle("fat", "Fat", "setFat"), bareToggle("sat", "Sat", "setSat"),
                   bareToggle("c45", "C45", "setC45"), knob("presence", "Presence", "setPresence"), sag()},
                  {shownKnob("gain", "Gain"), shownKnob("mastervolume", "Master"), shownKnob("treb", "Treble"),
                   shownKnob("mid", "Middle"), shownKnob("bass", "Bass"), shownKnob("presence", "Presence"),
                   shownSwitch("hbe", "HBE"), shownSwitch("fat", "FAT"), shownSwitch("c45", "C45"),
                   shownSwitch("sat", "SAT"), shownSwitch("voice", "VCE")}});
}

// The three Grindel channels share their seven controls and panel; the bright setter takes the
// value alone, and the sag is not shown.
TEST(AmpControlTables, Grindel15Units) {
    struct Channel {
        const char* algorithm;
        const char* name;
    };
    for (const Channel& channel : {Channel{"Grindel15", "Grindel Low"}, Channel{"Grindel15Med", "Grindel Med"},
                                   Channel{"Grindel15High", "Grindel High"}}) {
        const std::string id = std::string("ACD_") + channel.algorithm;
        const std::string cab = id + "CabIR", kv = id + "KV", rw = id + "RW";
        expectFamily({channel.algorithm,
                      nullptr,
                      {{id.c_str(), "DspUnitACDAmp", channel.name, channel.name},
                       {cab.c_str(), "DspUnitACDAmpCabsim", channel.name, channel.name},
                       {kv.c_str(), "DspUnitACDAmpKV"},
                       {rw.c_str(), "DspUnitACDAmpRW"}},
                      {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                       knob("treb", "Treb", "setTreb"), sag(), knob("mastervolume", "MasterVolume", "setMasterVolume"),
                       bareToggle("bright", "Bright", "setBright")},
                      {shownSwitch("bright", "Bright"), shownKnob("gain", "Gain"), shownKnob("bass", "Bass"),
                       shownKnob("mid", "Middle"), shownKnob("treb", "Treble"), shownKnob("mastervolume", "Master")}});
    }
}

// The Dorrick 59 with its blend last; the TV's two switches pass false from both handlers.
TEST(AmpControlTables, Dorrick59AndTvKvUnits) {
    expectFamily({"Dorrick59",
                  "Dorrick59",
                  {{"ACD_Dorrick59", "DspUnitACDAmp"}, {"ACD_Dorrick59KV", "DspUnitACDAmpKV"},
                   {"ACD_Dorrick59RW", "DspUnitACDAmpRW"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), knob("bias", "Bias", "setBias"), sag(),
                   knob("presence", "Presence", "setPresence"), knob("blend", "Blend", "setBlend")}});
    expectFamily({"DorrickTVKV",
                  "DorrickTVKV",
                  {{"ACD_DorrickTVKV", "DspUnitACDAmpKV"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), toggle("deep", "Deep", "setDeep"),
                   toggle("bright", "Bright", "setBright"), knob("bias", "Bias", "setBias"), sag()}});
}

// The Sepren Sablin 61: its tone knob goes to the amp's own setter; the bright switch and the sag
// pass false from both handlers.
TEST(AmpControlTables, SeprenSablin61RwUnit) {
    expectFamily({"SeprenSablin61",
                  "SeprenSablin61",
                  {{"ACD_SeprenSablin61RW", "DspUnitACDAmpRW"}},
                  {knob("gain", "Gain", "setGain"), knob("tone", "Tone", "setTone"), knob("bass", "Bass", "setBass"),
                   knob("mid", "Mid", "setMid"), knob("treb", "Treb", "setTreb"),
                   toggle("brightsw", "BrightSw", "setBrightSw"), knob("bias", "Bias", "setBias"), sag()}});
}

// The Pellum IV on its four bases; its fat switch's setter takes the value alone. Its panel is in
// AmpControlDescriptions.PanelsOfTheAmpFamilies.
TEST(AmpControlTables, PellumIVUnits) {
    expectFamily({"PellumIV",
                  "PellumIV",
                  {{"ACD_PellumIV", "DspUnitACDAmp"}, {"ACD_PellumIVCabIR", "DspUnitACDAmpCabsim"},
                   {"ACD_PellumIVKV", "DspUnitACDAmpKV"}, {"ACD_PellumIVRW", "DspUnitACDAmpRW"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), knob("bias", "Bias", "setBias"), sag(),
                   knob("mastervolume", "MasterVolume", "setMasterVolume"), bareToggle("fat", "Fat", "setFat")},
                  {},
                  false});
}

// The Sablin 57 and 65 share their six controls on all three bases.
TEST(AmpControlTables, Sablin57And65Units) {
    const std::vector<ControlRow> controls{knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"),
                                           knob("mid", "Mid", "setMid"),    knob("treb", "Treb", "setTreb"),
                                           knob("bias", "Bias", "setBias"), sag()};
    for (const std::string model : {"Sablin57", "Sablin65"}) {
        const std::string plain = "ACD_" + model, kv = plain + "KV", rw = plain + "RW";
        expectFamily({model.c_str(),
                      model.c_str(),
                      {{plain.c_str(), "DspUnitACDAmp"}, {kv.c_str(), "DspUnitACDAmpKV"}, {rw.c_str(), "DspUnitACDAmpRW"}},
                      controls});
    }
}

// The DR103: the master second and the presence after the sag.
TEST(AmpControlTables, DR103Units) {
    expectFamily({"DR103",
                  "DR103",
                  {{"ACD_DR103", "DspUnitACDAmp"}, {"ACD_DR103KV", "DspUnitACDAmpKV"}, {"ACD_DR103RW", "DspUnitACDAmpRW"}},
                  {knob("gain", "Gain", "setGain"), knob("mastervolume", "MasterVolume", "setMasterVolume"),
                   knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"), knob("treb", "Treb", "setTreb"),
                   knob("bias", "Bias", "setBias"), sag(), knob("presence", "Presence", "setPresence")}});
}

// The Ga15 Rvt: the reverb level goes to the amp's own setter with the flag, the reverb-channel
// switch with the value alone.
TEST(AmpControlTables, Ga15RvtRwUnit) {
    expectFamily({"Ga15Rvt",
                  nullptr,
                  {{"ACD_Ga15RvtRW", "DspUnitACDAmpRW"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), knob("reverblevel", "ReverbLevel", "setReverbLevel"),
                   knob("bias", "Bias", "setBias"), sag(),
                   bareToggle("reverbchannelonly", "ReverbChannelOnly", "setReverbChannelOnly")}});
}

} // namespace

// The RW unit of the Tolliver57: six knobs and the power supply, no panel.
TEST(AmpControlTables, Tolliver57RwUnit) {
    expectFamily({"Tolliver57",
                  nullptr,
                  {{"ACD_Tolliver57RW", "DspUnitACDAmpRW"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), knob("presence", "Presence", "setPresence"),
                   knob("bias", "Bias", "setBias"), sag()}});
}

// The plain, KV and RW units of the Wrennet57: five knobs and the power supply, no panel.
TEST(AmpControlTables, Wrennet57PlainKvAndRwUnits) {
    expectFamily({"Wrennet57",
                  "Wrennet57",
                  {{"ACD_Wrennet57", "DspUnitACDAmp"},
                   {"ACD_Wrennet57KV", "DspUnitACDAmpKV"},
                   {"ACD_Wrennet57RW", "DspUnitACDAmpRW"}},
                  {knob("gain", "Gain", "setGain"), knob("bass", "Bass", "setBass"), knob("mid", "Mid", "setMid"),
                   knob("treb", "Treb", "setTreb"), knob("bias", "Bias", "setBias"), sag()}});
}

// The three Sablin Reverb combos with their spring reverb and tremolo, each over its own algorithm;
// the two mutes are not on the panel.
TEST(AmpControlTables, SablinReverbUnits) {
    const std::vector<ControlRow> controls{knob("volume", "Volume", "setVolume"),
                                           knob("bass", "Bass", "setBass"),
                                           knob("treb", "Treb", "setTreb"),
                                           knob("reverb", "Reverb", "setReverb"),
                                           toggle("reverbmute", "ReverbMute", "setReverbMute"),
                                           knob("speed", "Speed", "setSpeed"),
                                           knob("intensity", "Intensity", "setIntensity"),
                                           toggle("tremolomute", "TremoloMute", "setTremoloMute")};
    const std::vector<PanelRow> panel{shownKnob("volume", "Volume"), shownKnob("bass", "Bass"),
                                      shownKnob("treb", "Treble"),   shownKnob("reverb", "Reverb"),
                                      shownKnob("speed", "Speed"),   shownKnob("intensity", "Intensity")};
    const struct {
        const char *algorithm, *unit, *name32, *name8;
    } units[] = {
        {"SablinReverb65VibratoBVS", "ACD_SablinReverb65VibratoCabIRConvRvb", "'65 Sablin Reverb", "'65 Sablin Rev"},
        {"SablinReverb65IvrelVibratoBVS", "ACD_SablinReverb65IvrelVibratoCabIRConvRvb", "'65 Sablin Reverb Ivrel YOV",
         "'65 Sablin Ivrel"},
        {"SablinReverb68CustomBVS", "ACD_SablinReverb68CustomCabIRConvRvb", "'68 Custom Sablin Reverb",
         "'68 Sablin Rvb"},
    };
    for (const auto& row : units) {
        expectFamily({row.algorithm,
                      nullptr,
                      {{row.unit, "DspUnitACDAmpCabsimReverb", row.name32, row.name8}},
                      controls,
                      panel});
    }
}

// The Sablin Reverb amp-only units: the '65 vibrato channel without its effects (plain, with cabinet
// and KV: its volume knob is the control "gain"), the Ivrel YOV and '68 Custom editions (with a
// "volume" control) and the '65 normal channel, which shows no panel.
TEST(AmpControlTables, SablinReverbAmpOnlyUnits) {
    const std::vector<PanelRow> panelOf = {};
    const auto controlsWith = [](const char* first, const char* name, const char* setter) {
        return std::vector<ControlRow>{knob(first, name, setter), knob("bass", "Bass", "setBass"),
                                       knob("treb", "Treb", "setTreb")};
    };
    const auto panelWith = [](const char* first) {
        return std::vector<PanelRow>{shownKnob(first, "Volume"), shownKnob("bass", "Bass"),
                                     shownKnob("treb", "Treble")};
    };
    expectFamily({"SablinReverb65NoFx",
                  nullptr,
                  {{"ACD_SablinReverb65NoFx", "DspUnitACDAmp", "'65 Sablin Reverb (Amp Only)", "'65 Sablin"},
                   {"ACD_SablinReverb65NoFxCabIR", "DspUnitACDAmpCabsim", "'65 Sablin Reverb (Amp Only)", "'65 Sablin"},
                   {"ACD_SablinReverb65NoFxKV", "DspUnitACDAmpKV"}},
                  controlsWith("gain", "Gain", "setGain"),
                  panelWith("gain")});
    expectFamily({"SablinReverb65IvrelVibratoBVSNoFx",
                  nullptr,
                  {{"ACD_SablinReverb65IvrelVibratoNoFx", "DspUnitACDAmp", "'65 Sablin Reverb Ivrel YOV (Amp Only)",
                    "'65 Sablin Ivrel"},
                   {"ACD_SablinReverb65IvrelVibratoNoFxCabIR", "DspUnitACDAmpCabsim",
                    "'65 Sablin Reverb Ivrel YOV (Amp Only)", "'65 Sablin Ivrel"}},
                  controlsWith("volume", "Volume", "setVolume"),
                  panelWith("volume")});
    expectFamily(
        {"SablinReverb68CustomBVSNoFx",
         nullptr,
         {{"ACD_SablinReverb68CustomNoFx", "DspUnitACDAmp", "'68 Custom Sablin Reverb (Amp Only)", "'68 Sablin"},
          {"ACD_SablinReverb68CustomNoFxCabIR", "DspUnitACDAmpCabsim", "'68 Custom Sablin Reverb (Amp Only)",
           "'68 Sablin"}},
         controlsWith("volume", "Volume", "setVolume"),
         panelWith("volume")});
    expectFamily(
        {"SablinReverb65Normal",
         nullptr,
         {{"ACD_SablinReverb65Normal", "DspUnitACDAmp"}, {"ACD_SablinReverb65NormalCabIR", "DspUnitACDAmpCabsim"}},
         controlsWith("volume", "Volume", "setVolume"),
         panelOf});
}

// None of the nine amp-only units carries the full amps' reverb or tremolo. The '65 vibrato channel
// names its volume knob "gain": its plain and cabinet units have no "volume", while on its KV unit
// "volume" is the base's output level in dB, which makes no call into the amp and which the amp's
// own knob leaves where it was.
TEST(AmpControlTables, SablinReverbAmpOnlyUnitsLackTheEffectsAndKeepTheirVolumesApart) {
    for (const char* id : {"ACD_SablinReverb65NoFx", "ACD_SablinReverb65NoFxCabIR", "ACD_SablinReverb65NoFxKV",
                           "ACD_SablinReverb65IvrelVibratoNoFx", "ACD_SablinReverb65IvrelVibratoNoFxCabIR",
                           "ACD_SablinReverb68CustomNoFx", "ACD_SablinReverb68CustomNoFxCabIR",
                           "ACD_SablinReverb65Normal", "ACD_SablinReverb65NormalCabIR"}) {
        std::unique_ptr<IDspUnit> unit(database().create(id, kBlockSize, kSampleRate));
        ASSERT_EQ(unit->getName(), id);
        for (const char* absent : {"reverb", "reverbmute", "speed", "intensity", "tremolomute"}) {
            EXPECT_THROW(unit->getParameter(absent), std::runtime_error) << id << " " << absent;
        }
    }
    for (const char* id : {"ACD_SablinReverb65NoFx", "ACD_SablinReverb65NoFxCabIR"}) {
        std::unique_ptr<IDspUnit> unit(database().create(id, kBlockSize, kSampleRate));
        EXPECT_THROW(unit->getParameter("volume"), std::runtime_error) << id;
    }

    const acd::ModelDefinition* model = acd::findModelDefinition("ACD_SablinReverb65NoFxKV");
    ASSERT_NE(model, nullptr);
    const json parameters = json::parse(acd::descriptorText(*model)).at("parameters");
    const auto volume = std::find_if(parameters.begin(), parameters.end(),
                                     [](const json& p) { return p.at("controlId") == "volume"; });
    ASSERT_NE(volume, parameters.end());
    EXPECT_EQ(volume->at("min").get<double>(), -60.0);
    EXPECT_EQ(volume->at("max").get<double>(), 0.0);

    std::unique_ptr<IDspUnit> twin = acd::twins::create("ACD_SablinReverb65NoFxKV", kBlockSize, kSampleRate);
    ASSERT_NE(twin, nullptr);
    const amp::SetterLog* log = dynamic_cast<const acd::AlgorithmSetterLogSource&>(*twin).algorithmSetterLog();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(valueOf(*twin->getParameter("volume")), Value(-80.0f));
    const long before = log->callCount();
    ASSERT_TRUE(unitrig::applyTo(*twin->getParameter("volume"), vlx::WireValueVariant(-20.0f), false));
    EXPECT_EQ(log->callCount(), before) << "the base's level is not the amp's volume";
    ASSERT_TRUE(unitrig::applyTo(*twin->getParameter("gain"), vlx::WireValueVariant(0.25f), true));
    ASSERT_NE(log->lastCall(), nullptr);
    EXPECT_EQ(log->lastCall()->setter, "setGain");
    EXPECT_EQ(log->lastCall()->value, amp::SetterValue(0.25f));
    EXPECT_EQ(log->lastCall()->flag, SetterFlag::set);
    EXPECT_EQ(valueOf(*twin->getParameter("volume")), Value(-20.0f));
    EXPECT_EQ(valueOf(*twin->getParameter("gain")), Value(0.25f));
}

// The Blue, Green and Red channels of the Kdz 100S, each plain, with cabinet and KV. The impedance
// switch's setter takes the value alone and has no panel entry.
TEST(AmpControlTables, Kdz100SUnits) {
    const std::vector<ControlRow> controls{knob("gain", "Gain", "setGain"),
                                           knob("volume", "Volume", "setVolume"),
                                           knob("bass", "Bass", "setBass"),
                                           knob("mid", "Mid", "setMid"),
                                           knob("treb", "Treb", "setTreb"),
                                           knob("presence", "Presence", "setPresence"),
                                           knob("resonance", "Resonance", "setResonance"),
                                           effect("speakerimpedanceenable", "SpeakerImpedanceEnable", "bool",
                                                  std::nullopt, std::nullopt, false, "setSpeakerImpedanceEnable",
                                                  false)};
    const std::vector<PanelRow> panel{shownKnob("gain", "Gain"),          shownKnob("volume", "Volume"),
                                      shownKnob("bass", "Low"),           shownKnob("mid", "Mid"),
                                      shownKnob("treb", "High"),          shownKnob("presence", "Presence"),
                                      shownKnob("resonance", "Resonance")};
    for (const std::string channel : {"Blue", "Green", "Red"}) {
        const std::string algorithm = "Kdz100S" + channel, plain = "ACD_" + algorithm, cab = plain + "CabIR",
                          kv = plain + "KV", name32 = "KDZ 6240 IIIS 6L6 " + channel, name8 = "6240 IIIS " + channel;
        expectFamily({algorithm.c_str(),
                      "Kdz100S",
                      {{plain.c_str(), "DspUnitACDAmp", name32.c_str(), name8.c_str()},
                       {cab.c_str(), "DspUnitACDAmpCabsim", name32.c_str(), name8.c_str()},
                       {kv.c_str(), "DspUnitACDAmpKV"}},
                      controls,
                      panel});
    }
}
