// The cabinet block built by the model database: the second-cabinet switch's copy rules, its
// links to the second cabinet's parameters, the archive order that lets a load end with the
// stored second cabinet rather than a copy of the first, and the handlers' calls into its
// cabinet simulator; the single-cabinet units' own cabinet; and the speaker-impedance unit.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "common/CabinetCatalogue.h"
#include "common/ObjPoolManager.h"
#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-acd/Catalogue/cabinets/singlecabinets.h"
#include "dsp4-acd/Catalogue/cabinets/speakerimpedance.h"
#include "dsp4-core/DspUnitBypassStereo/cabsim/ACD_CabSimBVS.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/Parameter/Parameter.h"

namespace {

using Value = std::variant<std::string, bool, float>;
using Values = std::map<std::string, Value>;

std::unique_ptr<IDspUnit> createCabinet() {
    static AcdDspUnitDatabase database;
    std::unique_ptr<IDspUnit> unit(database.create("ACD_CabSimBVS", 512, 44100.0f));
    EXPECT_EQ(unit->getName(), "ACD_CabSimBVS");
    return unit;
}

template <typename T> Parameter<T>& parameter(IDspUnit& unit, const std::string& id) {
    return dynamic_cast<Parameter<T>&>(*unit.getParameter(id));
}

Value valueOf(IDspUnit& unit, const std::string& id, const Value& like) {
    return std::visit([&](const auto& v) -> Value { return parameter<std::decay_t<decltype(v)>>(unit, id).get(); },
                      like);
}

void setAll(IDspUnit& unit, const Values& values) {
    for (const auto& [id, value] : values) {
        std::visit([&, id = id](const auto& v) { parameter<std::decay_t<decltype(v)>>(unit, id).set(v); }, value);
    }
}

void expectValues(IDspUnit& unit, const Values& expected) {
    for (const auto& [id, value] : expected) {
        EXPECT_EQ(valueOf(unit, id, value), value) << id;
    }
}

const Values kFirstCabinet{{"cabsimid", std::string("Diezel412FV")},
                           {"mic", std::string("sm57")},
                           {"micposition", std::string("cone")},
                           {"micdistance", std::string("2inch")},
                           {"micaxis", std::string("off_axis")},
                           {"hpf", 100.0f},
                           {"lpf", 8000.0f}};
// What a copy makes of the second cabinet from kFirstCabinet.
const Values kCopied{{"cab2simid", std::string("Diezel412FV")},
                     {"miccab2", std::string("sm57")},
                     {"micpositioncab2", std::string("cone")},
                     {"micdistancecab2", std::string("2inch")},
                     {"micaxiscab2", std::string("off_axis")},
                     {"hpfcab2", 100.0f},
                     {"lpfcab2", 8000.0f},
                     {"pancab1", 0.5f},
                     {"pancab2", 0.5f},
                     {"dualcabblend", 0.5f}};
const Values kOwnSecondCabinet{{"cab2simid", std::string("FlipTop")},
                               {"miccab2", std::string("re20")},
                               {"micpositioncab2", std::string("coneEdge")},
                               {"micdistancecab2", std::string("6inch")},
                               {"micaxiscab2", std::string("on_axis")},
                               {"hpfcab2", 40.0f},
                               {"lpfcab2", 15000.0f},
                               {"pancab1", 0.1f},
                               {"pancab2", 0.9f},
                               {"dualcabblend", 0.25f}};

TEST(DualCabinet, StartsAtItsDefaults) {
    const std::unique_ptr<IDspUnit> unit = createCabinet();
    expectValues(*unit, {{"cabsimid", std::string("Ampeg810E")},
                         {"cab2simid", std::string("Ampeg810E")},
                         {"cabsim2enabled", false},
                         {"mic", std::string("c414")},
                         {"miccab2", std::string("c414")},
                         {"micposition", std::string("cap")},
                         {"micpositioncab2", std::string("cap")},
                         {"micdistance", std::string("0inch")},
                         {"micdistancecab2", std::string("0inch")},
                         {"micaxis", std::string("on_axis")},
                         {"micaxiscab2", std::string("on_axis")},
                         {"hpf", 260.0f},
                         {"hpfcab2", 260.0f},
                         {"lpf", 10500.0f},
                         {"lpfcab2", 10500.0f},
                         {"pancab1", 0.5f},
                         {"pancab2", 0.5f},
                         {"dualcabblend", 0.5f}});
}

// Each case starts from kFirstCabinet and kOwnSecondCabinet with the switch at `enabledBefore`,
// then sets or inits the switch to `value`.
TEST(DualCabinet, SecondCabinetSwitchCopyRules) {
    struct Case {
        const char* name;
        bool enabledBefore;
        bool init;
        bool value;
        const Values& expected;
    };
    const Case cases[] = {
        {"set on copies the first cabinet, pans and blend to the centre", false, false, true, kCopied},
        {"set on while on copies again", true, false, true, kCopied},
        {"set off keeps the second cabinet", true, false, false, kOwnSecondCabinet},
        {"set off while off keeps it", false, false, false, kOwnSecondCabinet},
        {"init on copies nothing", false, true, true, kOwnSecondCabinet},
        {"init off copies nothing", true, true, false, kOwnSecondCabinet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<IDspUnit> unit = createCabinet();
        parameter<bool>(*unit, "cabsim2enabled").init(c.enabledBefore);
        setAll(*unit, kFirstCabinet);
        setAll(*unit, kOwnSecondCabinet);
        auto& enabled = parameter<bool>(*unit, "cabsim2enabled");
        c.init ? enabled.init(c.value) : enabled.set(c.value);
        EXPECT_EQ(enabled.get(), c.value);
        expectValues(*unit, c.expected);
        expectValues(*unit, kFirstCabinet);
    }
}

template <typename T> struct CountingObserver : Observer<T> {
    void update(T) override { ++updates; }
    int updates = 0;
};

// Every notification of the switch reaches the ten second-cabinet parameters once, and none of
// the first cabinet's.
TEST(DualCabinet, TheSwitchNotifiesTheSecondCabinetsObservers) {
    const std::unique_ptr<IDspUnit> unit = createCabinet();
    std::map<std::string, std::unique_ptr<IObserver>> observers;
    std::map<std::string, std::function<int()>> counts;
    auto watch = [&](const std::string& id, auto* observer) {
        observers[id].reset(observer);
        counts[id] = [observer] { return observer->updates; };
        unit->getParameter(id)->addObserver(observer);
    };
    for (const auto& [id, value] : kCopied) {
        if (std::holds_alternative<float>(value)) {
            watch(id, new CountingObserver<float>);
        } else {
            watch(id, new CountingObserver<std::string>);
        }
    }
    watch("mic", new CountingObserver<std::string>);
    watch("hpf", new CountingObserver<float>);

    parameter<bool>(*unit, "cabsim2enabled").set(true);
    parameter<bool>(*unit, "cabsim2enabled").init(false);
    for (const auto& [id, count] : counts) {
        const bool secondCabinet = kCopied.count(id) != 0;
        EXPECT_EQ(count(), secondCabinet ? 3 : 1) << id; // 1 when added
    }
    for (auto& [id, observer] : observers) {
        unit->getParameter(id)->removeObserver(observer.get());
    }
}

// The handlers cache what they are given, out of range or not on the list; a load with the
// second cabinet on ends with the stored second cabinet, not a copy of the first.
TEST(DualCabinet, ArchiveKeepsTheGivenValuesAndTheStoredSecondCabinet) {
    const std::unique_ptr<IDspUnit> source = createCabinet();
    setAll(*source, kFirstCabinet);
    parameter<bool>(*source, "cabsim2enabled").set(true);
    setAll(*source, kOwnSecondCabinet);
    setAll(*source, {{"hpf", 1000.0f}, {"cabsimid", std::string("NoSuchCabinet")}});
    DspArchive written;
    source->getArchive(written);

    const std::unique_ptr<IDspUnit> loaded = createCabinet();
    DspArchive read{written.toString()};
    loaded->setArchive(read);
    expectValues(*loaded, kOwnSecondCabinet);
    expectValues(*loaded, {{"cabsim2enabled", true}, {"hpf", 1000.0f}, {"cabsimid", std::string("NoSuchCabinet")}});
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The speaker-impedance unit: its one control picks the model its set runs, heard at the outputs.

class SpeakerImpedanceProbe : public ACD_SICBVS {
public:
    SpeakerImpedanceProbe() : ACD_SICBVS("ACD_SICBVS", 64, 44100.0f) {}
    using ACD_SICBVS::processStereo;

    // One block of a 1 kHz tone on the left and silence on the right.
    std::pair<std::vector<float>, std::vector<float>> run() {
        std::vector<float> inL(64), inR(64, 0.0f), outL(64), outR(64);
        for (int i = 0; i < 64; ++i) {
            inL[i] = 0.5f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * 1000.0 * i / 44100.0));
        }
        processStereo(inL.data(), inR.data(), outL.data(), outR.data());
        return {outL, outR};
    }
};

// Convolution processors in the process-wide pool for one test (the program never fills it); the
// pool is empty again afterwards.
class FilledPool {
public:
    explicit FilledPool(int count) {
        for (int i = 0; i < count; ++i) {
            ObjPoolManager::instance().release(std::make_shared<IRProcessor>(512, 44100.0f, 64, 0, 16, 32, i, ""));
        }
    }
    ~FilledPool() {
        while (ObjPoolManager::instance().size() > 0) {
            ObjPoolManager::instance().acquire();
        }
    }
};

// Each single-cabinet unit is a class of its own over the one simulator: its simulator by model id.
template <typename Unit> const CabSimBVS* simulatorOf(IDspUnit& unit) {
    auto* typed = dynamic_cast<Unit*>(&unit);
    return typed == nullptr ? nullptr : &typed->getAlgorithm();
}

const std::map<std::string, const CabSimBVS* (*)(IDspUnit&)> kSimulators{
    {"ACD_Ampeg810E", &simulatorOf<ACD_Ampeg810E>},
    {"ACD_DorrickTV115", &simulatorOf<ACD_DorrickTV115>},
    {"ACD_PellumIV_CelestionTypeA", &simulatorOf<ACD_PellumIV_CelestionTypeA>},
    {"ACD_PellumIV_Jensen_C12N", &simulatorOf<ACD_PellumIV_Jensen_C12N>},
    {"ACD_Bogner_412STU_Celestion_G12H", &simulatorOf<ACD_Bogner_412STU_Celestion_G12H>},
    {"ACD_Bogner_412STU_Celestion_G12_V30", &simulatorOf<ACD_Bogner_412STU_Celestion_G12_V30>},
    {"ACD_British212AlnicoBlue", &simulatorOf<ACD_British212AlnicoBlue>},
    {"ACD_British212Greenback", &simulatorOf<ACD_British212Greenback>},
    {"ACD_Diezel412FV", &simulatorOf<ACD_Diezel412FV>},
    {"ACD_Kdz412G12H30", &simulatorOf<ACD_Kdz412G12H30>},
    {"ACD_Kdz6240iii_412st", &simulatorOf<ACD_Kdz6240iii_412st>},
    {"ACD_Kdz6240iii_4x12_Celestion_G12_KDZ", &simulatorOf<ACD_Kdz6240iii_4x12_Celestion_G12_KDZ>},
    {"ACD_Vel57Wrennet", &simulatorOf<ACD_Vel57Wrennet>},
    {"ACD_Vel57CustomSablin_eminence", &simulatorOf<ACD_Vel57CustomSablin_eminence>},
    {"ACD_Vel57SablinBlue", &simulatorOf<ACD_Vel57SablinBlue>},
    {"ACD_Vel65SablinGB", &simulatorOf<ACD_Vel65SablinGB>},
    {"ACD_Vel65SablinJBLD120f", &simulatorOf<ACD_Vel65SablinJBLD120f>},
    {"ACD_Vel65MorvelJBLD120f", &simulatorOf<ACD_Vel65MorvelJBLD120f>},
    {"ACD_Vel68SablinG12V70", &simulatorOf<ACD_Vel68SablinG12V70>},
    {"ACD_Vel68KelderanG10R30", &simulatorOf<ACD_Vel68KelderanG10R30>},
    {"ACD_VelGrindel412V30", &simulatorOf<ACD_VelGrindel412V30>},
    {"ACD_VelDorrick115Neo", &simulatorOf<ACD_VelDorrick115Neo>},
    {"ACD_VelDorrick410Neo", &simulatorOf<ACD_VelDorrick410Neo>},
    {"ACD_VelDorrick610Neo", &simulatorOf<ACD_VelDorrick610Neo>},
    {"ACD_VelDorrick810Neo", &simulatorOf<ACD_VelDorrick810Neo>},
    {"ACD_VelDorrickGB", &simulatorOf<ACD_VelDorrickGB>},
    {"ACD_VelDorrick_Jensen_Special", &simulatorOf<ACD_VelDorrick_Jensen_Special>},
    {"ACD_VelPellumZUV_JensenSpecial", &simulatorOf<ACD_VelPellumZUV_JensenSpecial>},
    {"ACD_VelSeprenKelderanCS12", &simulatorOf<ACD_VelSeprenKelderanCS12>},
    {"ACD_VelSeprenKelderanJenC10R", &simulatorOf<ACD_VelSeprenKelderanJenC10R>},
    {"ACD_VelSablinRvbBVCream_g12neo", &simulatorOf<ACD_VelSablinRvbBVCream_g12neo>},
    {"ACD_VelSablinRvb_c12k", &simulatorOf<ACD_VelSablinRvb_c12k>},
    {"ACD_VelKelderanGB", &simulatorOf<ACD_VelKelderanGB>},
    {"ACD_VelKelderanRvb_jensen", &simulatorOf<ACD_VelKelderanRvb_jensen>},
    {"ACD_VelAlcorn_p10r", &simulatorOf<ACD_VelAlcorn_p10r>},
    {"ACD_VelQuenby100_412SLST_v30", &simulatorOf<ACD_VelQuenby100_412SLST_v30>},
    {"ACD_VelMorvelEmi15", &simulatorOf<ACD_VelMorvelEmi15>},
    {"ACD_VelMorvelRvbBVCream_g12neo", &simulatorOf<ACD_VelMorvelRvbBVCream_g12neo>},
    {"ACD_VelMorvelRvb_Jensen_C12K", &simulatorOf<ACD_VelMorvelRvb_Jensen_C12K>},
    {"ACD_VelHalvard_p10rf", &simulatorOf<ACD_VelHalvard_p10rf>},
    {"ACD_VelHalvard_2x12_v30", &simulatorOf<ACD_VelHalvard_2x12_v30>},
    {"ACD_Vel_Grindel_Celestion_G12V_70", &simulatorOf<ACD_Vel_Grindel_Celestion_G12V_70>},
    {"ACD_FlipTop", &simulatorOf<ACD_FlipTop>},
    {"ACD_Fried_BE4x12_Greenback_V30", &simulatorOf<ACD_Fried_BE4x12_Greenback_V30>},
    {"ACD_Fried_BE4x12_V30_Greenback", &simulatorOf<ACD_Fried_BE4x12_V30_Greenback>},
    {"ACD_GKCX410", &simulatorOf<ACD_GKCX410>},
    {"ACD_Hiwatt412Fane", &simulatorOf<ACD_Hiwatt412Fane>},
    {"ACD_Corvint_112", &simulatorOf<ACD_Corvint_112>},
    {"ACD_Kasino_CTS_137_7014", &simulatorOf<ACD_Kasino_CTS_137_7014>},
    {"ACD_Mar1960aV30", &simulatorOf<ACD_Mar1960aV30>},
    {"ACD_Mar1960aV30Alt", &simulatorOf<ACD_Mar1960aV30Alt>},
    {"ACD_Mar1960tvGB", &simulatorOf<ACD_Mar1960tvGB>},
    {"ACD_Mar212Cent100", &simulatorOf<ACD_Mar212Cent100>},
    {"ACD_Mar412Cent100", &simulatorOf<ACD_Mar412Cent100>},
    {"ACD_Mar412G1265", &simulatorOf<ACD_Mar412G1265>},
    {"ACD_MarG12H30BB", &simulatorOf<ACD_MarG12H30BB>},
    {"ACD_Marshall_JCM800_1960A", &simulatorOf<ACD_Marshall_JCM800_1960A>},
    {"ACD_Mbg412HBBSClosed", &simulatorOf<ACD_Mbg412HBBSClosed>},
    {"ACD_Mbg_MkIICPlus_EVM12L", &simulatorOf<ACD_Mbg_MkIICPlus_EVM12L>},
    {"ACD_Mbg_RectifierTrad_CelestionV30", &simulatorOf<ACD_Mbg_RectifierTrad_CelestionV30>},
    {"ACD_Msh_Jubilee_Slant_Celestion_G12Vintage", &simulatorOf<ACD_Msh_Jubilee_Slant_Celestion_G12Vintage>},
    {"ACD_OrangePPC412", &simulatorOf<ACD_OrangePPC412>},
    {"ACD_Peavey6240_4x12_Sheffield_1200", &simulatorOf<ACD_Peavey6240_4x12_Sheffield_1200>},
    {"ACD_Ochrel210", &simulatorOf<ACD_Ochrel210>},
    {"ACD_RolJazzChorus_JC120", &simulatorOf<ACD_RolJazzChorus_JC120>},
    {"ACD_Sol_4x12_Slant_G12H", &simulatorOf<ACD_Sol_4x12_Slant_G12H>},
    {"ACD_TwoRock2x12Vertical", &simulatorOf<ACD_TwoRock2x12Vertical>},
    {"ACD_VoxAC30_Celestion_G12_Alinco_Blue", &simulatorOf<ACD_VoxAC30_Celestion_G12_Alinco_Blue>},
    {"ACD_VoxAC30_Celestion_Greenback", &simulatorOf<ACD_VoxAC30_Celestion_Greenback>},
};

const CabSimBVS* simulatorOf(const std::string& model, IDspUnit& unit) {
    const auto found = kSimulators.find(model);
    return found == kSimulators.end() ? nullptr : found->second(unit);
}

TEST(SingleCabinet, EachUnitSelectsItsOwnCabinetWhenBuilt) {
    AcdDspUnitDatabase database;
    for (std::string_view id : cabinet::kCabinetIds) {
        FilledPool pool(1);
        const std::string model = "ACD_" + std::string(id);
        const std::unique_ptr<IDspUnit> unit(database.create(model, 512, 44100.0f));
        const CabSimBVS* simulator = simulatorOf(model, *unit);
        ASSERT_NE(simulator, nullptr) << model;
        ASSERT_NE(simulator->currentCabinet(0), nullptr) << model;
        EXPECT_EQ(simulator->currentCabinet(0)->getCabinetName(), id);
        EXPECT_EQ(simulator->getCabSimID(), id);
    }
    // Without a processor (as always in this program) the unit is built all the same.
    const std::unique_ptr<IDspUnit> unit(database.create("ACD_FlipTop", 512, 44100.0f));
    EXPECT_EQ(unit->getName(), "ACD_FlipTop");
    const CabSimBVS* simulator = simulatorOf("ACD_FlipTop", *unit);
    ASSERT_NE(simulator, nullptr);
    EXPECT_EQ(simulator->currentCabinet(0), nullptr);
}

// The simulator's cabinets exist at 44,100 Hz only: at another rate the database gives the fallback.
TEST(SingleCabinet, AtAnotherRateTheDatabaseGivesTheFallbackUnit) {
    AcdDspUnitDatabase database;
    for (const char* model : {"ACD_Ampeg810E", "ACD_TwoRock2x12Vertical", "ACD_CabSimBVS"}) {
        const std::unique_ptr<IDspUnit> unit(database.create(model, 512, 48000.0f));
        ASSERT_NE(unit, nullptr) << model;
        EXPECT_EQ(unit->getName(), "RUVO_Unknown") << model;
    }
}

TEST(DualCabinet, TheHandlersDriveTheSimulator) {
    FilledPool pool(2);
    const std::unique_ptr<IDspUnit> unit = createCabinet();
    const CabSimBVS& simulator = dynamic_cast<ACD_CabSimBVS&>(*unit).getCabSim();
    ASSERT_TRUE(simulator.isReady());
    EXPECT_EQ(simulator.currentCabinet(0), nullptr); // the constructor selects nothing

    setAll(*unit, {{"cabsimid", std::string("FlipTop")}, {"hpf", 1000.0f}, {"lpf", 500.0f}});
    ASSERT_NE(simulator.currentCabinet(0), nullptr);
    EXPECT_EQ(simulator.currentCabinet(0)->getCabinetName(), "FlipTop");
    EXPECT_EQ(simulator.getHPF(0), 500.0f); // clamped by the simulator
    EXPECT_EQ(simulator.getLPF(0), 1000.0f);
    expectValues(*unit, {{"hpf", 1000.0f}, {"lpf", 500.0f}}); // the unit keeps what it was given

    parameter<bool>(*unit, "cabsim2enabled").set(true);
    ASSERT_TRUE(simulator.isCab2Active());
    ASSERT_NE(simulator.currentCabinet(1), nullptr);
    EXPECT_EQ(simulator.currentCabinet(1)->getCabinetName(), "FlipTop");
    setAll(*unit, {{"cab2simid", std::string("GKCX410")},
                   {"hpfcab2", 90.0f},
                   {"lpfcab2", 9000.0f},
                   {"dualcabblend", 1.5f},
                   {"pancab1", 0.25f},
                   {"pancab2", -1.0f}});
    EXPECT_EQ(simulator.currentCabinet(1)->getCabinetName(), "GKCX410");
    EXPECT_EQ(simulator.getHPF(1), 90.0f);
    EXPECT_EQ(simulator.getLPF(1), 9000.0f);
    EXPECT_EQ(simulator.getDualCabBlend(), 1.0f);
    EXPECT_EQ(simulator.getPan(0), 0.25f);
    EXPECT_EQ(simulator.getPan(1), 0.0f);

    parameter<bool>(*unit, "cabsim2enabled").set(false);
    EXPECT_FALSE(simulator.isCab2Active());
    EXPECT_EQ(ObjPoolManager::instance().size(), 1u);
}

TEST(SpeakerImpedanceUnit, TheSicidPicksTheModelItsSetRuns) {
    const auto monoMix = [] {
        std::vector<float> mix(64);
        for (int i = 0; i < 64; ++i) {
            mix[i] = (0.5f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * 1000.0 * i / 44100.0)) + 0.0f) *
                     0.5f;
        }
        return mix;
    }();
    SpeakerImpedanceProbe none;
    dynamic_cast<Parameter<std::string>&>(*none.getParameter("sicid")).set("None");
    const auto [noneL, noneR] = none.run();
    EXPECT_EQ(noneL, monoMix); // no model: the mono mix on both outputs
    EXPECT_EQ(noneR, monoMix);

    SpeakerImpedanceProbe modelled;
    dynamic_cast<Parameter<std::string>&>(*modelled.getParameter("sicid")).set("Ampeg810E");
    const auto [modelL, modelR] = modelled.run();
    EXPECT_EQ(modelL, modelR);
    EXPECT_NE(modelL, monoMix);

    // A name the set does not hold keeps the model: the unit still reports what it was given.
    SpeakerImpedanceProbe unknown;
    auto& sicid = dynamic_cast<Parameter<std::string>&>(*unknown.getParameter("sicid"));
    sicid.set("Ampeg810E");
    sicid.set("TwoRock2x12Vertical");
    EXPECT_EQ(sicid.get(), "TwoRock2x12Vertical");
    EXPECT_EQ(unknown.run().first, modelL);
}

// The set's fixed models exist at 44,100 Hz only: at another rate the database gives the fallback.
TEST(SpeakerImpedanceUnit, AtAnotherRateTheDatabaseGivesTheFallbackUnit) {
    AcdDspUnitDatabase database;
    const std::unique_ptr<IDspUnit> unit(database.create("ACD_SICBVS", 512, 48000.0f));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->getName(), "RUVO_Unknown");
    const std::unique_ptr<IDspUnit> native(database.create("ACD_SICBVS", 512, 44100.0f));
    EXPECT_EQ(native->getName(), "ACD_SICBVS");
}
