// The model database, its registry and the units it makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "LogCapture.h"
#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-acd/Catalogue/amps/ac30.h"
#include "dsp4-acd/Catalogue/amps/orangerockerverb50mkiii.h"
#include "dsp4-core/CddAcdTranslator/CddAcdData.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-utility/Exception.h"

namespace {

using nlohmann::json;

constexpr int kBlockSize = 512;
constexpr float kSampleRate = 44100.0f;

// The names that the unit bases own beside the descriptor's controls.
const std::set<std::string> kBaseOnlyNames{"tapTime",         "tapTimeBPM", "tapTimeBPMSeamless",
                                           "fxLoopConnected", "bypass",     "bypassType",
                                           "clipState",       "muteInput",  "muteOutput"};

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

AcdData descriptorOf(const std::string& modelId) {
    for (const char* text : acd::acdDocuments()) {
        AcdData descriptor = json::parse(text).get<AcdData>();
        if (descriptor.velmarId == modelId) {
            return descriptor;
        }
    }
    throw std::out_of_range("no descriptor for " + modelId);
}

IDspUnit* throwLogic(std::string, int, float) {
    throw std::logic_error("factory failed");
}
IDspUnit* throwInt(std::string, int, float) {
    throw 42;
}
IDspUnit* createAc30(std::string name, int blockSize, float sampleRate) {
    return new ACD_AC30Brilliant(std::move(name), blockSize, sampleRate);
}

// Stand-ins of the effects-loop records that the current-preset model adds.
const DspUnitRegistration kFxLoop3{"ACD_FxLoop3", &createAc30, nullptr};
const DspUnitRegistration kFxLoop4{"ACD_FxLoop4", &createAc30, nullptr};
const DspUnitRegistration kFxLoop34{"ACD_FxLoop3_4", &createAc30, nullptr};

TEST(ModelDatabase, HoldsTheRegistryAndWhatTheOwnerAdds) {
    AcdDspUnitDatabase database;
    std::set<std::string> registry;
    for (const DspUnitRegistration* record : acd::builtInRegistrations()) {
        registry.insert(record->name);
    }
    EXPECT_EQ(database.getModelIds(), registry);
    EXPECT_EQ(registry.count("RUVO_Unknown"), 1u);
    EXPECT_EQ(registry.count("ACD_AC30Brilliant"), 1u);

    database.addFactory(kFxLoop4);
    database.addFactory(kFxLoop3);
    database.addFactory(kFxLoop34);
    const std::set<std::string> ids = database.getModelIds();
    EXPECT_EQ(ids.size(), registry.size() + 3);
    const std::vector<std::string> ordered(ids.begin(), ids.end());
    const auto at = [&](const char* id) { return std::find(ordered.begin(), ordered.end(), id) - ordered.begin(); };
    EXPECT_LT(at("ACD_FxLoop3"), at("ACD_FxLoop3_4"));
    EXPECT_LT(at("ACD_FxLoop3_4"), at("ACD_FxLoop4"));
    EXPECT_EQ(ordered.back(), "RUVO_Unknown");
}

// Every registered id makes a unit named by its id whose parameters are its descriptor's
// controls, with the value type of each control's kind.
TEST(ModelDatabase, EveryRegisteredIdMakesItsUnit) {
    AcdDspUnitDatabase database;
    for (const std::string& id : database.getModelIds()) {
        SCOPED_TRACE(id);
        vlx::testing::LogCapture capture;
        const std::unique_ptr<IDspUnit> unit(database.create(id, kBlockSize, kSampleRate));
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->getName(), id);
        // No control id is a reserved name: a refused registration would leave the base's
        // parameter of that name in the control's place, which the lookups below cannot tell.
        for (const vlx::testing::LogRecord& record : capture.records()) {
            EXPECT_EQ(record.text.find("cannot add parameter"), std::string::npos) << vlx::testing::describe(record);
        }
        const AcdData descriptor = descriptorOf(id);
        std::set<std::string> controls;
        for (const AcdParameter& control : descriptor.parameters) {
            controls.insert(control.controlId);
            IParameter* parameter = nullptr;
            ASSERT_NO_THROW(parameter = unit->getParameter(control.controlId)) << control.controlId;
            EXPECT_EQ(parameter->getType(), typeOfKind(control.controlType)) << control.controlId;
        }
        for (const std::string& name : unit->getParameterList()) {
            EXPECT_TRUE(controls.count(name) != 0 || kBaseOnlyNames.count(name) != 0) << name;
        }
    }
}

TEST(ModelDatabase, UnknownIdsAndFailingFactoriesYieldTheFallbackUnit) {
    AcdDspUnitDatabase database;
    const DspUnitRegistration failing{"ACD_Failing", &throwLogic, nullptr};
    database.addFactory(failing);
    for (const char* id :
         {"acd_ac30brilliant", "ACD_AC30BRILLIANT", "", "ACD_FxLoop3", "ACD_Failing", "RUVO_Unknown"}) {
        const std::unique_ptr<IDspUnit> unit(database.create(id, 64, 48000.0f));
        ASSERT_NE(unit, nullptr) << id;
        EXPECT_EQ(unit->getName(), "RUVO_Unknown") << id;
    }

    // An exception outside the standard family passes through.
    const DspUnitRegistration strange{"ACD_Strange", &throwInt, nullptr};
    database.addFactory(strange);
    EXPECT_THROW(database.create("ACD_Strange", kBlockSize, kSampleRate), int);
}

// BigFuzzKV is built for 44,100 and 32,000 Hz only; at any other rate its unit's construction
// throws, and the database hands out the fallback unit in its place.
TEST(ModelDatabase, BigFuzzKVAtAnUnsupportedRateYieldsTheFallbackUnit) {
    AcdDspUnitDatabase database;
    struct Case {
        float sampleRate;
        const char* name;
    };
    for (const Case& c : {Case{44100.0f, "ACD_BigFuzzKV"}, Case{32000.0f, "ACD_BigFuzzKV"},
                          Case{48000.0f, "RUVO_Unknown"}, Case{96000.0f, "RUVO_Unknown"}}) {
        const std::unique_ptr<IDspUnit> unit(database.create("ACD_BigFuzzKV", 64, c.sampleRate));
        ASSERT_NE(unit, nullptr) << c.sampleRate;
        EXPECT_EQ(unit->getName(), c.name) << c.sampleRate;
    }
}

// OrangeRockerverb50MKIII is built for 44,100 Hz only; both of its units fall back at any other rate.
// The plain unit's constructor lets the amp's exception pass as the amp words it: the database's
// fallback is where it is caught. The cabinet unit builds its base first, and that base's cabinet
// stage (the impedance models of CabSimBVS) is itself made for 44,100 Hz only, so at 48,000 Hz the
// base throws its own exception before the amp is reached; the unit is refused all the same.
TEST(ModelDatabase, OrangeRockerverb50MKIIIAtAnUnsupportedRateYieldsTheFallbackUnit) {
    AcdDspUnitDatabase database;
    for (const char* id : {"ACD_OrangeRockerverb50MKIII", "ACD_OrangeRockerverb50MKIIICabIR"}) {
        struct Case {
            float sampleRate;
            const char* name;
        };
        for (const Case& c : {Case{44100.0f, id}, Case{48000.0f, "RUVO_Unknown"}, Case{96000.0f, "RUVO_Unknown"}}) {
            const std::unique_ptr<IDspUnit> unit(database.create(id, 64, c.sampleRate));
            ASSERT_NE(unit, nullptr) << id << " " << c.sampleRate;
            EXPECT_EQ(unit->getName(), c.name) << id << " " << c.sampleRate;
        }
    }
    const std::string unsupported =
        "Libraries/dsp4-algorithms/amp/OrangeRockerverb50MKIII/OrangeRockerverb50MKIII: 18: "
        "Unsupported sample rate, please implement firstStageSOSFilt for your sample rate ";
    const auto thrown = [](auto build) -> std::string {
        try {
            build();
        } catch (const vlx::Exception& error) {
            return error.what();
        }
        return "nothing thrown";
    };
    EXPECT_EQ(thrown([] { ACD_OrangeRockerverb50MKIII("amp", 64, 48000.0f); }), unsupported);
    const std::string cabinet = thrown([] { ACD_OrangeRockerverb50MKIIICabIR("amp", 64, 48000.0f); });
    EXPECT_NE(cabinet, "nothing thrown");
    EXPECT_NE(cabinet.find("Unsupported sample rate"), std::string::npos) << cabinet;
}

TEST(ModelDatabase, TheFirstRecordOfAnIdKeepsIt) {
    AcdDspUnitDatabase database;
    const std::set<std::string> before = database.getModelIds();
    const DspUnitRegistration second{"ACD_AC30Brilliant", &throwLogic, nullptr};
    database.addFactory(second);
    EXPECT_EQ(database.getModelIds(), before);
    const std::unique_ptr<IDspUnit> unit(database.create("ACD_AC30Brilliant", kBlockSize, kSampleRate));
    EXPECT_EQ(unit->getName(), "ACD_AC30Brilliant");
    EXPECT_STREQ(database.getPresetData("ACD_AC30Brilliant"), "");
    EXPECT_STREQ(database.getPresetData("nothing"), "");
}

template <typename T> T valueOf(IDspUnit& unit, const std::string& name) {
    return dynamic_cast<Parameter<T>&>(*unit.getParameter(name)).get();
}

TEST(ModelUnits, Ac30BrilliantDefaultsHandlersAndArchive) {
    ACD_AC30Brilliant amp("ACD_AC30Brilliant", kBlockSize, kSampleRate);
    for (const char* control : {"volume", "treble", "bass", "cut"}) {
        EXPECT_EQ(valueOf<float>(amp, control), 0.5f) << control;
    }
    EXPECT_EQ(valueOf<float>(amp, "outputLevel"), 0.25f);
    EXPECT_EQ(valueOf<std::string>(amp, "gatePreset"), "off");

    // Values outside the range are stored as received.
    dynamic_cast<Parameter<float>&>(*amp.getParameter("treble")).set(1.5f);
    EXPECT_EQ(valueOf<float>(amp, "treble"), 1.5f);

    DspArchive archive{std::string(R"({"bypass":true,"volume":0.7,"cut":0.1,"gatePreset":"high"})")};
    amp.setArchive(archive);
    EXPECT_EQ(valueOf<float>(amp, "volume"), 0.7f);
    EXPECT_EQ(valueOf<float>(amp, "cut"), 0.1f);
    EXPECT_EQ(valueOf<float>(amp, "treble"), 1.5f); // absent: re-initialised with its value
    EXPECT_EQ(valueOf<std::string>(amp, "gatePreset"), "high");
    EXPECT_TRUE(valueOf<bool>(amp, "bypass"));

    DspArchive written;
    amp.getArchive(written);
    const json document = json::parse(written.toString());
    EXPECT_FLOAT_EQ(document.at("volume").get<float>(), 0.7f);
    EXPECT_FLOAT_EQ(document.at("bass").get<float>(), 0.5f);
    EXPECT_EQ(document.at("gatePreset"), "high");
}

// Every model table of the registry has the record of its own class, and each category's units
// stand on the base it names: a parameter only that base has, and the bypass where it has one.
TEST(ModelUnits, EveryTableHasItsClassOnTheBaseItsCategoryNames) {
    struct Case {
        const char* category;
        const char* baseOnly; // a parameter that only that base has
        bool hasBypass;
    } cases[] = {
        {"", "bypassType", true},
        {"DspUnitACDConvEffect", "bypassType", true},
        {"DspUnitACDAmp", "outputLevel", true},
        {"DspUnitACDAmpCabsim", "cabsimid", true},
        {"DspUnitACDAmpCabsimReverb", "dualcabblend", true},
        {"DspUnitACDAmpKV", "fxLoopConnected", false},
        {"DspUnitACDAmpRW", "cabsimType", false},
    };
    ASSERT_EQ(acd::builtInRegistrations().size(), acd::builtInModelDefinitions().size());
    AcdDspUnitDatabase database;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        int units = 0;
        for (const acd::ModelDefinition* model : acd::builtInModelDefinitions()) {
            if (model->acdCategory != c.category || model->modelId == "RUVO_Unknown") {
                continue;
            }
            SCOPED_TRACE(model->modelId);
            const std::unique_ptr<IDspUnit> unit(database.create(model->modelId, kBlockSize, kSampleRate));
            ASSERT_EQ(unit->getName(), model->modelId);
            EXPECT_NO_THROW(unit->getParameter(c.baseOnly));
            const std::vector<std::string> names = unit->getParameterList();
            EXPECT_EQ(std::count(names.begin(), names.end(), "bypass"), c.hasBypass ? 1 : 0);
            ++units;
        }
        EXPECT_GT(units, 0);
    }
}

} // namespace
