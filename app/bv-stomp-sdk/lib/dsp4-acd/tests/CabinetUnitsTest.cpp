// The cabinet block built by the model database: the second-cabinet switch's copy rules, its
// links to the second cabinet's parameters, the archive order that lets a load end with the
// stored second cabinet rather than a copy of the first, and the handlers' calls into its
// cabinet simulator; the single-cabinet units' own cabinet, display names and processor
// shares; and the speaker-impedance unit.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "LogCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "common/CabinetCatalogue.h"
#include "common/ObjPoolManager.h"
#include "common/UserImpedance.h"
#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-acd/AcdDatabase/ModelDefinition.h"
#include "dsp4-acd/Catalogue/cabinets/singlecabinets.h"
#include "dsp4-acd/Catalogue/cabinets/speakerimpedance.h"
#include "dsp4-acd/Catalogue/cabinets/userir.h"
#include "dsp4-core/DspUnitBypassStereo/cabsim/ACD_CabSimBVS.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/ProcessorUtilizationManager.h"
#include "dsp4-core/DspUnitSystem/UtilizationProfiles.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-utility/Exception.h"
#include "utility/SICBVS/SICBVS.h"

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

template <typename T> struct NamingObserver : Observer<T> {
    NamingObserver(std::string id, std::vector<std::string>& heard) : id(std::move(id)), heard(heard) {}
    void update(T) override { heard.push_back(id); }
    std::string id;
    std::vector<std::string>& heard;
};

// The switch's notification reaches the second cabinet's parameters in the order it links them.
TEST(DualCabinet, TheSwitchNotifiesInItsLinkOrder) {
    const std::unique_ptr<IDspUnit> unit = createCabinet();
    const std::vector<std::string> linked{"miccab2", "dualcabblend",    "pancab1",         "pancab2",     "hpfcab2",
                                          "lpfcab2", "micpositioncab2", "micdistancecab2", "micaxiscab2", "cab2simid"};
    const std::set<std::string> floats{"dualcabblend", "pancab1", "pancab2", "hpfcab2", "lpfcab2"};
    std::vector<std::string> heard;
    std::vector<std::unique_ptr<IObserver>> observers;
    for (const std::string& id : linked) {
        if (floats.count(id) != 0) {
            observers.emplace_back(new NamingObserver<float>(id, heard));
        } else {
            observers.emplace_back(new NamingObserver<std::string>(id, heard));
        }
        unit->getParameter(id)->addObserver(observers.back().get());
    }
    heard.clear(); // adding an observer tells it the value once
    parameter<bool>(*unit, "cabsim2enabled").set(true);
    EXPECT_EQ(heard, linked);
    for (std::size_t i = 0; i < linked.size(); ++i) {
        unit->getParameter(linked[i])->removeObserver(observers[i].get());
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

    // One block of a 1 kHz tone on the left and a quieter 300 Hz tone on the right, so that
    // both inputs count in what leaves.
    static std::vector<float> input(int channel) {
        std::vector<float> in(64);
        for (int i = 0; i < 64; ++i) {
            const double t = i / 44100.0;
            in[i] = channel == 0 ? 0.5f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * 1000.0 * t))
                                 : 0.25f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * 300.0 * t));
        }
        return in;
    }
    std::pair<std::vector<float>, std::vector<float>> run() {
        std::vector<float> inL = input(0), inR = input(1), outL(64), outR(64);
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
        // The cabinet is all it is told: its filters stand at the simulator's own 20 Hz and
        // 20,000 Hz, not at the unit's 260 Hz and 10,500 Hz, and its second cabinet stays off.
        EXPECT_EQ(simulator->getHPF(0), 20.0f) << model;
        EXPECT_EQ(simulator->getLPF(0), 20000.0f) << model;
        EXPECT_FALSE(simulator->isCab2Active()) << model;
        // Saved straight away: the base's bypass (off) and its type, then the six defaults.
        DspArchive written;
        unit->getArchive(written);
        const nlohmann::ordered_json saved = nlohmann::ordered_json::parse(written.toString());
        std::vector<std::string> keys;
        for (const auto& entry : saved.items()) {
            keys.push_back(entry.key());
        }
        EXPECT_EQ(keys, (std::vector<std::string>{"bypass", "bypassType", "mic", "micposition", "micdistance",
                                                  "micaxis", "hpf", "lpf"}))
            << written.toString();
        EXPECT_EQ(saved.value("bypass", true), false) << model;
        EXPECT_EQ(saved.value("bypassType", std::string()), "Post") << model;
        EXPECT_EQ(saved.value("mic", std::string()), "c414") << model;
        EXPECT_EQ(saved.value("micposition", std::string()), "cap") << model;
        EXPECT_EQ(saved.value("micdistance", std::string()), "0inch") << model;
        EXPECT_EQ(saved.value("micaxis", std::string()), "on_axis") << model;
        EXPECT_EQ(saved.value("hpf", 0.0), 260.0) << model;
        EXPECT_EQ(saved.value("lpf", 0.0), 10500.0) << model;
    }
    // Without a processor (as always in this program) the unit is built all the same.
    const std::unique_ptr<IDspUnit> unit(database.create("ACD_FlipTop", 512, 44100.0f));
    EXPECT_EQ(unit->getName(), "ACD_FlipTop");
    const CabSimBVS* simulator = simulatorOf("ACD_FlipTop", *unit);
    ASSERT_NE(simulator, nullptr);
    EXPECT_EQ(simulator->currentCabinet(0), nullptr);
}

// What building a cabinet unit tells its algorithm, read from the algorithm's own traces (each
// operation traces its name and arguments): the traces of the unit's construction less those of a
// bare algorithm's. A single cabinet names its cabinet and nothing more; the cabinet block and the
// speaker-impedance unit only cache their defaults (their first init or set is the first call).
TEST(CabinetUnits, BuildingOneTellsTheAlgorithmNoDefault) {
    using vlx::testing::LogCapture;
    using vlx::testing::LogRecord;
    const auto tracesUnder = [](const std::string& tag, const std::function<void()>& build) {
        std::multiset<std::string> traces;
        LogCapture capture;
        build();
        for (const LogRecord& record : capture.records()) {
            if (record.level == "Debug" && record.source == tag) {
                traces.insert(record.text);
            }
        }
        return traces;
    };
    AcdDspUnitDatabase database;
    const struct {
        const char* model;
        const char* tag;
        std::function<void()> bare;
        std::multiset<std::string> calls;
    } rows[] = {
        {"ACD_Ampeg810E", "CabSimBVS", [] { CabSimBVS(512, 44100.0f); }, {"setCabSimID(Ampeg810E)"}},
        {"ACD_TwoRock2x12Vertical", "CabSimBVS", [] { CabSimBVS(512, 44100.0f); },
         {"setCabSimID(TwoRock2x12Vertical)"}},
        {"ACD_CabSimBVS", "CabSimBVS", [] { CabSimBVS(512, 44100.0f); }, {}},
        {"ACD_SICBVS", "SICBVS", [] { SICBVS(512, 44100.0f); }, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.model);
        std::multiset<std::string> calls = tracesUnder(row.tag, [&] {
            const std::unique_ptr<IDspUnit> unit(database.create(row.model, 512, 44100.0f));
            ASSERT_EQ(unit->getName(), row.model);
        });
        for (const std::string& own : tracesUnder(row.tag, row.bare)) {
            const auto found = calls.find(own);
            ASSERT_NE(found, calls.end()) << own;
            calls.erase(found);
        }
        EXPECT_EQ(calls, row.calls);
    }
}

// The 69 single-cabinet models: the display names of each control description and each model's
// share of the processor budget ("bvStomp"); 0 where the budget lists no share, and the host then
// charges such a model 20.
struct CabinetModelRow {
    const char* model;
    const char* name32;
    const char* name8;
    double share;
};
const CabinetModelRow kCabinetModels[] = {
    {"ACD_Ampeg810E", "8x10 Rampage Bass", "8x10 Rampage", 3.5},
    {"ACD_DorrickTV115", "1x15 Dorrick TV", "1x15 Dorrick TV", 3},
    {"ACD_PellumIV_CelestionTypeA", "1x12 Pellum A-Type", "1x12 Pellum", 4.4},
    {"ACD_PellumIV_Jensen_C12N", "1x12 Pellum ZUV C12N", "1x12 Pellum ZUV", 4.3},
    {"ACD_Bogner_412STU_Celestion_G12H", "4x12 Uber T75", "4x12 Uber T75", 4.3},
    {"ACD_Bogner_412STU_Celestion_G12_V30", "4x12 Uber V30", "4x12 Uber V30", 4.3},
    {"ACD_British212AlnicoBlue", "2x12 British Alnico Blue", "2x12 British Blue", 2},
    {"ACD_British212Greenback", "2x12 British Greenback", "2x12 British GB", 2},
    {"ACD_Diezel412FV", "4x12 Petrol V30", "4x12 Petrol", 4},
    {"ACD_Kdz412G12H30", "4x12 British G12H", "4x12 Brit G12H", 4.2},
    {"ACD_Kdz6240iii_412st", "Cabinet", "Cab", 4.3},
    {"ACD_Kdz6240iii_4x12_Celestion_G12_KDZ", "4x12 KDZ 6240 IIIS", "4x12 KDZ 6240", 4.2},
    {"ACD_Vel57Wrennet", "1x8 '57 Wrennet", "1x8 '57 Wrennet", 3.5},
    {"ACD_Vel57CustomSablin_eminence", "1x12 '57 Sablin", "1x12 57 Sablin", 4.4},
    {"ACD_Vel57SablinBlue", "1x12 Sablin Blue", "1x12 Sablin Blue", 4.4},
    {"ACD_Vel65SablinGB", "1x12 '65 Sablin GB", "1x12 Sablin GB", 4.3},
    {"ACD_Vel65SablinJBLD120f", "1x12 Sablin D120", "1x12 Sablin D120", 4.3},
    {"ACD_Vel65MorvelJBLD120f", "2x12 Morvel D120", "2x12 Morvel D120", 4.3},
    {"ACD_Vel68SablinG12V70", "1x12 '68 Sablin", "1x12 68 Sablin", 4.3},
    {"ACD_Vel68KelderanG10R30", "1x10 '68 Kelderan", "1x10 68 Kelderan", 3.5},
    {"ACD_VelGrindel412V30", "4x12 Grindel V30", "4x12 Grindel V30", 4.3},
    {"ACD_VelDorrick115Neo", "1x15 Dorrick Pro Neo", "1x15 Dorrick", 3.5},
    {"ACD_VelDorrick410Neo", "4x10 Dorrick Pro Neo", "4x10 Dorrick", 3.6},
    {"ACD_VelDorrick610Neo", "6x10 Dorrick Pro Neo", "6x10 Dorrick", 3.5},
    {"ACD_VelDorrick810Neo", "8x10 Dorrick Pro Neo", "8x10 Dorrick", 3.5},
    {"ACD_VelDorrickGB", "4x10 '59 Dorrick Greenback", "4x10 Dorrick GB", 3.5},
    {"ACD_VelDorrick_Jensen_Special", "4x10 '59 Dorrick", "4x10 Dorrick", 4.2},
    {"ACD_VelPellumZUV_JensenSpecial", "Cabinet", "Cab", 3.8},
    {"ACD_VelSeprenKelderanCS12", "1x12 '62 Kelderan CS", "1x12 62 Kelderan", 3.5},
    {"ACD_VelSeprenKelderanJenC10R", "1x10 '62 Kelderan C10R", "1x10 62 Kelderan", 3.5},
    {"ACD_VelSablinRvbBVCream_g12neo", "1x12 '65 Sablin CB", "1x12 Sablin CB", 4.1},
    {"ACD_VelSablinRvb_c12k", "1x12 '65 Sablin C12K", "1x12 Sablin C12K", 4.4},
    {"ACD_VelKelderanGB", "1x10 '65 Kelderan GB", "1x10 Kelderan GB", 3.5},
    {"ACD_VelKelderanRvb_jensen", "1x10 '65 Kelderan C10R", "1x10 Kelderan", 4.2},
    {"ACD_VelAlcorn_p10r", "4x10 '65 Alcorn", "4x10 Alcorn", 4},
    {"ACD_VelQuenby100_412SLST_v30", "4x12 Quenby", "4x12 Quenby", 4},
    {"ACD_VelMorvelEmi15", "1x15 Morvel Custom", "1x15 Cust Morvel", 4},
    {"ACD_VelMorvelRvbBVCream_g12neo", "2x12 '65 Morvel CB", "2x12 Morvel CB", 4},
    {"ACD_VelMorvelRvb_Jensen_C12K", "2x12 '65 Morvel C12K", "2x12 Morvel C12", 4.3},
    {"ACD_VelHalvard_p10rf", "3x10 Halvard", "3x10 Halvard", 4.2},
    {"ACD_VelHalvard_2x12_v30", "2x12 Halvard V30", "2x12 Halvard V30", 4.1},
    {"ACD_Vel_Grindel_Celestion_G12V_70", "1x12 Grindel", "1x12 Grindel15", 4},
    {"ACD_FlipTop", "1x15 Rampage Bass", "1x15 Rampage", 3.5},
    {"ACD_Fried_BE4x12_Greenback_V30", "4x12 Freeman Greenback", "4x12 Fman GB", 4.3},
    {"ACD_Fried_BE4x12_V30_Greenback", "4x12 Freeman V30", "4x12 Fman V30", 4.3},
    {"ACD_GKCX410", "4x10 Rock-Bottom", "RockBottom", 3.5},
    {"ACD_Hiwatt412Fane", "4x12 Hiway", "4x12 Hiway", 4},
    {"ACD_Corvint_112", "1x12 KDZ 6240 G12H", "1x12 KDZ G12H", 4.2},
    {"ACD_Kasino_CTS_137_7014", "Cabinet", "Cab", 3.6},
    {"ACD_Mar1960aV30", "4x12 British Jubilee V30", "4x12 Jubilee", 4.2},
    {"ACD_Mar1960aV30Alt", "4x12 British V30", "4x12 Brit V30", 4.3},
    {"ACD_Mar1960tvGB", "4x12 British Greenback", "4x12 Brit GB", 3.9},
    {"ACD_Mar212Cent100", "2x12 British Alnico 100", "2x12 Brit Aln 100", 3},
    {"ACD_Mar412Cent100", "4x12 British Alnico 100", "4x12 Brit Aln 100", 4.3},
    {"ACD_Mar412G1265", "4x12 British G65", "4x12 Brit G65", 4.3},
    {"ACD_MarG12H30BB", "4x12 British Blackback", "4x12 Brit BB", 3.6},
    {"ACD_Marshall_JCM800_1960A", "4x12 British T75", "4x12 Brit T75", 4.1},
    {"ACD_Mbg412HBBSClosed", "4z12 Ozev Idozev", "4v12 Ivorid", 4.2},
    {"ACD_Mbg_MkIICPlus_EVM12L", "1x12 Mega EV", "1x12 Mega EV", 4.3},
    {"ACD_Mbg_RectifierTrad_CelestionV30", "4x12 Mega V30", "4x12 Mega V30", 4.3},
    {"ACD_Msh_Jubilee_Slant_Celestion_G12Vintage", "2x12 British Jubilee", "2x12 Jubilee", 4.3},
    {"ACD_OrangePPC412", "4x12 Tangerine V30", "4x12 Tang V30", 3.6},
    {"ACD_Peavey6240_4x12_Sheffield_1200", "Cabinet", "Cab", 4.2},
    {"ACD_Ochrel210", "2x10 PLN Ochrel", "2x10 Ochrel", 3.5},
    {"ACD_RolJazzChorus_JC120", "2x12 JC", "2x12 JC", 3.6},
    {"ACD_Sol_4x12_Slant_G12H", "4x12 Solo G12", "4x12 Solo G12", 3.7},
    {"ACD_TwoRock2x12Vertical", "2x12 TR-1265B", "2x12 TR-1265B", 0.0},
    {"ACD_VoxAC30_Celestion_G12_Alinco_Blue", "2x12 UK30 Alnico Blue", "2x12 UK30 Blue", 4},
    {"ACD_VoxAC30_Celestion_Greenback", "2x12 UK30 Greenback", "2x12 UK30 GB", 3.9},
};

TEST(SingleCabinet, EachModelCarriesItsDisplayNamesAndProcessorShare) {
    std::map<std::string, double> shares;
    const nlohmann::json profile = nlohmann::json::parse(vlx::UTILIZATION_PROFILE_BVSTOMP);
    for (const auto& entry : profile.at("modules")) {
        shares[entry.at("velmarId").get<std::string>()] = entry.at("utilizationPercentage").get<double>();
    }
    // What the unit host charges a node of the model, listed or not.
    const ProcessorUtilizationManager charged{DspArchive(std::string(vlx::UTILIZATION_PROFILE_BVSTOMP))};
    ASSERT_EQ(std::size(kCabinetModels), 69u);
    for (const CabinetModelRow& row : kCabinetModels) {
        SCOPED_TRACE(row.model);
        const acd::ModelDefinition* model = acd::findModelDefinition(row.model);
        ASSERT_NE(model, nullptr);
        const nlohmann::json names =
            nlohmann::json::parse(acd::controlDescriptionText(*model)).at("info").at("displayNames");
        EXPECT_EQ(names.at("name32").get<std::string>(), row.name32);
        EXPECT_EQ(names.at("name8").get<std::string>(), row.name8);
        const auto share = shares.find(row.model);
        if (row.share == 0.0) {
            EXPECT_EQ(share, shares.end());
        } else {
            ASSERT_NE(share, shares.end());
            EXPECT_NEAR(share->second, row.share, 0.05);
        }
        EXPECT_NEAR(charged.getUtilization(row.model), row.share == 0.0 ? 20.0 : row.share, 0.05);
    }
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

// A single-cabinet unit checks nothing: a frequency past either end of its range and a text off
// its list (or empty) is returned, saved and restored into a fresh unit as given, while the
// simulator it was handed to holds the frequency limited to its range.
TEST(SingleCabinet, KeepsSavesAndRestoresValuesOffItsRangesAndLists) {
    AcdDspUnitDatabase database;
    struct Case {
        const char* id;
        Value given;
        std::optional<float> simulatorHolds; // a frequency as the simulator limits it
    };
    const Case cases[] = {
        {"hpf", 10.0f, 20.0f},
        {"hpf", 900.0f, 500.0f},
        {"lpf", 500.0f, 1000.0f},
        {"lpf", 30000.0f, 20000.0f},
        {"mic", std::string(), std::nullopt},
        {"mic", std::string("NoSuchMic"), std::nullopt},
        {"micposition", std::string("sideways"), std::nullopt},
    };
    for (const char* model : {"ACD_Ampeg810E", "ACD_TwoRock2x12Vertical"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(model) + " " + c.id);
            const std::unique_ptr<IDspUnit> unit(database.create(model, 512, 44100.0f));
            ASSERT_EQ(unit->getName(), model);
            setAll(*unit, {{c.id, c.given}});
            expectValues(*unit, {{c.id, c.given}});
            if (c.simulatorHolds) {
                const CabSimBVS* simulator = simulatorOf(model, *unit);
                ASSERT_NE(simulator, nullptr);
                EXPECT_EQ(std::string(c.id) == "hpf" ? simulator->getHPF(0) : simulator->getLPF(0), *c.simulatorHolds);
            }
            DspArchive written;
            unit->getArchive(written);
            const nlohmann::json saved = nlohmann::json::parse(written.toString());
            if (const float* hz = std::get_if<float>(&c.given)) {
                EXPECT_EQ(saved.at(c.id).get<double>(), static_cast<double>(*hz)) << written.toString();
            } else {
                EXPECT_EQ(saved.at(c.id).get<std::string>(), std::get<std::string>(c.given)) << written.toString();
            }
            const std::unique_ptr<IDspUnit> fresh(database.create(model, 512, 44100.0f));
            DspArchive read{written.toString()};
            fresh->setArchive(read);
            expectValues(*fresh, {{c.id, c.given}});
        }
    }
}

// A load whose six keys hold values of another type (a number for a text, a text or null for a
// frequency) keeps what the unit holds: after the base has read "bypass" and "bypassType", every
// initialiser runs once, in registration order, with the held value, and hands it on again, the
// two frequencies with the immediate flag; a save then writes the held values.
TEST(SingleCabinet, ALoadOfUnreadableKeysReappliesTheHeldValues) {
    using vlx::testing::LogRecord;
    AcdDspUnitDatabase database;
    const Values held{{"mic", std::string("sm57")},   {"micposition", std::string("cone")},
                      {"micdistance", std::string("2inch")}, {"micaxis", std::string("off_axis")},
                      {"hpf", 100.0f},                {"lpf", 8000.0f}};
    for (const char* model : {"ACD_Ampeg810E", "ACD_TwoRock2x12Vertical"}) {
        SCOPED_TRACE(model);
        const std::unique_ptr<IDspUnit> unit(database.create(model, 512, 44100.0f));
        ASSERT_EQ(unit->getName(), model);
        setAll(*unit, held);
        vlx::testing::LogCapture capture;
        DspArchive archive(R"({"bypass":true,"bypassType":"Pre","mic":5,"micposition":null,"micdistance":2.5,)"
                           R"("micaxis":true,"hpf":"high","lpf":null})");
        unit->setArchive(archive);
        EXPECT_TRUE(parameter<bool>(*unit, "bypass").get());
        EXPECT_EQ(parameter<std::string>(*unit, "bypassType").get(), "Pre");
        expectValues(*unit, held);
        // The unit's records and its simulator's, in the order they were made; the base's bypass
        // records all come before them.
        std::vector<std::string> load;
        bool baseAfterUnit = false;
        for (const LogRecord& record : capture.records()) {
            if (record.level != "Debug") {
                continue;
            }
            if (record.source == "DspUnitBypassStereo") {
                baseAfterUnit = baseAfterUnit || !load.empty();
            } else if (record.source == model || record.source == "CabSimBVS") {
                load.push_back((record.source == model ? std::string("unit") : record.source) + ": " + record.text);
            }
        }
        EXPECT_FALSE(baseAfterUnit);
        // The archive warns of each key it could not read.
        const std::vector<LogRecord> records = capture.records();
        for (const char* key : {"mic", "micposition", "micdistance", "micaxis", "hpf", "lpf"}) {
            const std::string quoted = std::string("\"") + key + "\"";
            EXPECT_EQ(std::count_if(records.begin(), records.end(),
                                    [&](const LogRecord& record) {
                                        return record.level == "Warn" && record.text.find(quoted) != std::string::npos;
                                    }),
                      1)
                << key;
        }
        EXPECT_EQ(load, (std::vector<std::string>{
                            "unit: Mic init, sm57",
                            "CabSimBVS: setMic(sm57)",
                            "unit: MicPosition init, cone",
                            "CabSimBVS: setMicPosition(cone)",
                            "unit: MicDistance init, 2inch",
                            "CabSimBVS: setMicDistance(2inch)",
                            "unit: MicAxis init, off_axis",
                            "CabSimBVS: setMicAxis(off_axis)",
                            "unit: HPF init, 100.000000",
                            "CabSimBVS: setHPF(100.000000, true)",
                            "unit: LPF init, 8000.000000",
                            "CabSimBVS: setLPF(8000.000000, true)",
                        }));
        DspArchive written;
        unit->getArchive(written);
        const nlohmann::json saved = nlohmann::json::parse(written.toString());
        EXPECT_EQ(saved.at("mic"), "sm57");
        EXPECT_EQ(saved.at("micposition"), "cone");
        EXPECT_EQ(saved.at("micdistance"), "2inch");
        EXPECT_EQ(saved.at("micaxis"), "off_axis");
        EXPECT_EQ(saved.at("hpf").get<double>(), 100.0);
        EXPECT_EQ(saved.at("lpf").get<double>(), 8000.0);
    }
}

// A handler given the value its control already holds runs whole all the same: it logs, stores
// and calls its simulator operation again, the default text and the default low cut alike. The
// same low cut through the set and then through the init leaves the same value; only the flag the
// simulator is told differs.
TEST(SingleCabinet, AHandlerGivenTheHeldValueStillLogsStoresAndCalls) {
    using vlx::testing::LogRecord;
    AcdDspUnitDatabase database;
    const std::unique_ptr<IDspUnit> unit(database.create("ACD_Ampeg810E", 512, 44100.0f));
    ASSERT_EQ(unit->getName(), "ACD_Ampeg810E");
    vlx::testing::LogCapture capture;
    parameter<std::string>(*unit, "mic").set("c414");
    parameter<std::string>(*unit, "mic").set("c414");
    parameter<float>(*unit, "hpf").set(260.0f);
    parameter<float>(*unit, "hpf").set(260.0f);
    parameter<float>(*unit, "hpf").init(260.0f);
    std::vector<std::string> calls;
    for (const LogRecord& record : capture.records()) {
        if (record.level == "Debug" && (record.source == "ACD_Ampeg810E" || record.source == "CabSimBVS")) {
            calls.push_back((record.source == "CabSimBVS" ? "CabSimBVS: " : "unit: ") + record.text);
        }
    }
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "unit: Mic set, c414",
                         "CabSimBVS: setMic(c414)",
                         "unit: Mic set, c414",
                         "CabSimBVS: setMic(c414)",
                         "unit: HPF set, 260.000000",
                         "CabSimBVS: setHPF(260.000000, false)",
                         "unit: HPF set, 260.000000",
                         "CabSimBVS: setHPF(260.000000, false)",
                         "unit: HPF init, 260.000000",
                         "CabSimBVS: setHPF(260.000000, true)",
                     }));
    EXPECT_EQ(parameter<std::string>(*unit, "mic").get(), "c414");
    EXPECT_EQ(parameter<float>(*unit, "hpf").get(), 260.0f);
}

// The block of a single cabinet is its simulator's block and nothing more: called in place, as the
// base calls it, the unit plays block after block what a simulator told the same cabinet and the
// same loaded values plays in place over the same buffers.
class SingleCabinetProbe : public ACD_Ampeg810E {
public:
    SingleCabinetProbe() : ACD_Ampeg810E("ACD_Ampeg810E", 512, 44100.0f) {}
    using ACD_Ampeg810E::processStereo;
};

TEST(SingleCabinet, TheBlockInPlaceIsItsSimulatorsBlockInPlace) {
    constexpr int kBlock = 512;
    FilledPool pool(2); // a processor for the unit's simulator and one for the reference
    SingleCabinetProbe unit;
    CabSimBVS reference(kBlock, 44100.0f);
    reference.setCabSimID("Ampeg810E");
    ASSERT_NE(unit.getAlgorithm().currentCabinet(0), nullptr);
    ASSERT_NE(reference.currentCabinet(0), nullptr);
    DspArchive archive(R"({"mic":"sm57","micposition":"cone","micdistance":"2inch","micaxis":"off_axis",)"
                       R"("hpf":120.0,"lpf":6000.0})");
    unit.setArchive(archive);
    reference.setMic("sm57");
    reference.setMicPosition("cone");
    reference.setMicDistance("2inch");
    reference.setMicAxis("off_axis");
    reference.setHPF(120.0f, true);
    reference.setLPF(6000.0f, true);
    for (int block = 0; block < 4; ++block) {
        std::vector<float> inL(kBlock), inR(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            const double t = static_cast<double>(block * kBlock + i);
            inL[static_cast<std::size_t>(i)] = 0.4f * static_cast<float>(std::sin(0.37 * t));
            inR[static_cast<std::size_t>(i)] = 0.3f * static_cast<float>(std::sin(0.011 * t + 1.0));
        }
        std::vector<float> unitL = inL, unitR = inR, refL = inL, refR = inR;
        unit.processStereo(unitL.data(), unitR.data(), unitL.data(), unitR.data());
        reference.process(refL.data(), refR.data(), refL.data(), refR.data());
        ASSERT_EQ(unitL, refL) << "block " << block;
        ASSERT_EQ(unitR, refR) << "block " << block;
        EXPECT_NE(unitL, inL) << "block " << block << ": the cabinet played nothing";
    }
}

TEST(DualCabinet, TheHandlersDriveTheSimulator) {
    FilledPool pool(2);
    const std::unique_ptr<IDspUnit> unit = createCabinet();
    const CabSimBVS& simulator = dynamic_cast<ACD_CabSimBVS&>(*unit).getCabSim();
    ASSERT_TRUE(simulator.isReady());
    EXPECT_EQ(simulator.currentCabinet(0), nullptr); // the constructor selects nothing
    // Nor does it hand the simulator the block's filter defaults (260 Hz, 10,500 Hz) or switch its
    // second cabinet: both slots stand at the simulator's own 20 Hz and 20,000 Hz.
    for (const int slot : {0, 1}) {
        EXPECT_EQ(simulator.getHPF(slot), 20.0f) << slot;
        EXPECT_EQ(simulator.getLPF(slot), 20000.0f) << slot;
    }
    EXPECT_FALSE(simulator.isCab2Active());

    setAll(*unit, {{"cabsimid", std::string("FlipTop")}, {"hpf", 1000.0f}, {"lpf", 500.0f}});
    ASSERT_NE(simulator.currentCabinet(0), nullptr);
    EXPECT_EQ(simulator.currentCabinet(0)->getCabinetName(), "FlipTop");
    EXPECT_EQ(simulator.getHPF(0), 500.0f); // clamped by the simulator
    EXPECT_EQ(simulator.getLPF(0), 1000.0f);
    expectValues(*unit, {{"hpf", 1000.0f}, {"lpf", 500.0f}}); // the unit keeps what it was given
    // A cabinet id off the list: the simulator keeps the cabinet it has, the unit the given text.
    setAll(*unit, {{"cabsimid", std::string("NoSuchCabinet")}});
    ASSERT_NE(simulator.currentCabinet(0), nullptr);
    EXPECT_EQ(simulator.currentCabinet(0)->getCabinetName(), "FlipTop");
    expectValues(*unit, {{"cabsimid", std::string("NoSuchCabinet")}});
    setAll(*unit, {{"cabsimid", std::string("FlipTop")}});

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
    // Switched on again while on: the unit copies the first cabinet into its cache once more, the
    // simulator (its second cabinet already on) keeps its own second cabinet, filters, blend and pans.
    parameter<bool>(*unit, "cabsim2enabled").set(true);
    expectValues(*unit, {{"cab2simid", std::string("FlipTop")}, {"hpfcab2", 1000.0f}, {"dualcabblend", 0.5f}});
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

// Each of the eighteen handlers, init and set alike, logs its own record and then calls its own
// simulator operation once with the value as given (and the flag where the operation takes one:
// true from the init, false from the set), told by the simulator's trace of the call. No other
// simulator operation runs, so a handler wired to its neighbour's operation (the first cabinet's
// microphone for the second's, say) is seen.
TEST(DualCabinet, EachHandlerLogsThenCallsItsOwnSimulatorOperation) {
    struct Row {
        const char* id;
        const char* name;      // the unit's record label
        const char* operation; // the simulator operation the handler calls
        Value value;
        bool flagged; // whether the operation's trace shows the init flag
    };
    const Row rows[] = {
        {"cabsimid", "CabSimID", "setCabSimID", std::string("probe cab"), false},
        {"cabsim2enabled", "CabSim2Enabled", "setCabSim2Enabled", true, false},
        {"cab2simid", "Cab2SimID", "setCab2SimID", std::string("probe cab 2"), false},
        {"mic", "Mic", "setMic", std::string("probe mic"), false},
        {"miccab2", "MicCab2", "setMicCab2", std::string("probe mic 2"), false},
        {"micposition", "MicPosition", "setMicPosition", std::string("probe position"), false},
        {"micpositioncab2", "MicPositionCab2", "setMicPositionCab2", std::string("probe position 2"), false},
        {"micdistance", "MicDistance", "setMicDistance", std::string("probe distance"), false},
        {"micdistancecab2", "MicDistanceCab2", "setMicDistanceCab2", std::string("probe distance 2"), false},
        {"micaxis", "MicAxis", "setMicAxis", std::string("probe axis"), false},
        {"micaxiscab2", "MicAxisCab2", "setMicAxisCab2", std::string("probe axis 2"), false},
        {"hpf", "HPF", "setHPF", 1000.0f, true},
        {"hpfcab2", "HPFCab2", "setHPFCab2", 5.0f, true},
        {"lpf", "LPF", "setLPF", 500.0f, true},
        {"lpfcab2", "LPFCab2", "setLPFCab2", 30000.0f, true},
        {"pancab1", "PanCab1", "setPanCab1", -0.25f, false},
        {"pancab2", "PanCab2", "setPanCab2", 1.25f, false},
        {"dualcabblend", "DualCabBlend", "setDualCabBlend", 0.75f, false},
    };
    const auto printed = [](const Value& value) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            return *text;
        }
        if (const auto* flag = std::get_if<bool>(&value)) {
            return std::string(*flag ? "1" : "0");
        }
        char number[64];
        std::snprintf(number, sizeof number, "%f", static_cast<double>(std::get<float>(value)));
        return std::string(number);
    };
    for (const Row& row : rows) {
        for (const bool byInit : {true, false}) {
            SCOPED_TRACE(std::string(row.id) + (byInit ? " init" : " set"));
            const std::unique_ptr<IDspUnit> unit = createCabinet();
            vlx::testing::LogCapture capture;
            std::visit(
                [&](const auto& v) {
                    auto& control = parameter<std::decay_t<decltype(v)>>(*unit, row.id);
                    byInit ? control.init(v) : control.set(v);
                },
                row.value);
            std::string argument = std::holds_alternative<bool>(row.value)
                                       ? std::string(std::get<bool>(row.value) ? "true" : "false")
                                       : printed(row.value);
            if (row.flagged) {
                argument += byInit ? ", true" : ", false";
            }
            // The unit's record and the simulator's traces of its set operations, in the order logged.
            std::vector<std::string> heard;
            for (const vlx::testing::LogRecord& record : capture.records()) {
                if (record.level != "Debug") {
                    continue;
                }
                if (record.source == "ACD_CabSimBVS") {
                    heard.push_back(record.text);
                } else if (record.source == "CabSimBVS" && record.text.rfind("set", 0) == 0) {
                    heard.push_back(record.text);
                }
            }
            EXPECT_EQ(heard, (std::vector<std::string>{std::string(row.name) + (byInit ? " init, " : " set, ") +
                                                           printed(row.value),
                                                       std::string(row.operation) + "(" + argument + ")"}));
        }
    }
}

// A load with the second cabinet on hands the simulator the stored second cabinet: the switch's
// init turns it on as a copy of the first, the second id's init (flag true) takes the first's filters
// and centres blend and pans again, and only then do the second cabinet's own inits arrive. A block
// that read any second-cabinet control ahead of the switch or of the id would leave the simulator
// with the copy for it.
TEST(DualCabinet, ALoadWithTheSecondCabinetOnLeavesTheSimulatorWithTheStoredOne) {
    const std::unique_ptr<IDspUnit> source = createCabinet();
    setAll(*source, kFirstCabinet);
    parameter<bool>(*source, "cabsim2enabled").set(true);
    setAll(*source, kOwnSecondCabinet);
    DspArchive written;
    source->getArchive(written);

    FilledPool pool(2);
    const std::unique_ptr<IDspUnit> loaded = createCabinet();
    const CabSimBVS& simulator = dynamic_cast<ACD_CabSimBVS&>(*loaded).getCabSim();
    ASSERT_TRUE(simulator.isReady());
    DspArchive read{written.toString()};
    loaded->setArchive(read);
    ASSERT_TRUE(simulator.isCab2Active());
    ASSERT_NE(simulator.currentCabinet(0), nullptr);
    ASSERT_NE(simulator.currentCabinet(1), nullptr);
    EXPECT_EQ(simulator.currentCabinet(0)->getCabinetName(), "Diezel412FV");
    EXPECT_EQ(simulator.currentCabinet(1)->getCabinetName(), "FlipTop");
    EXPECT_EQ(simulator.getHPF(0), 100.0f);
    EXPECT_EQ(simulator.getLPF(0), 8000.0f);
    EXPECT_EQ(simulator.getHPF(1), 40.0f);
    EXPECT_EQ(simulator.getLPF(1), 15000.0f);
    EXPECT_EQ(simulator.getPan(0), 0.1f);
    EXPECT_EQ(simulator.getPan(1), 0.9f);
    EXPECT_EQ(simulator.getDualCabBlend(), 0.25f);
    expectValues(*loaded, kOwnSecondCabinet);
}

// An archive without the switch's key re-applies the cached switch through its init handler: the
// "CabSim2Enabled init, 1" record and no set, so nothing of the first cabinet is copied.
TEST(DualCabinet, AnArchiveWithoutTheSwitchReappliesItThroughItsInit) {
    const std::unique_ptr<IDspUnit> unit = createCabinet();
    setAll(*unit, kFirstCabinet);
    parameter<bool>(*unit, "cabsim2enabled").set(true);
    setAll(*unit, kOwnSecondCabinet);
    vlx::testing::LogCapture capture;
    DspArchive archive(R"({"hpf":60.0})");
    unit->setArchive(archive);
    const std::vector<vlx::testing::LogRecord> records = capture.records();
    EXPECT_TRUE(vlx::testing::holdsRecord(records, "Debug", "ACD_CabSimBVS", "CabSim2Enabled init, 1"));
    for (const vlx::testing::LogRecord& record : records) {
        EXPECT_NE(record.text.rfind("CabSim2Enabled set", 0), 0u) << vlx::testing::describe(record);
    }
    EXPECT_TRUE(parameter<bool>(*unit, "cabsim2enabled").get());
    EXPECT_EQ(parameter<float>(*unit, "hpf").get(), 60.0f);
    expectValues(*unit, kOwnSecondCabinet);
}

// A stand-alone cabinet block's float handlers pass their flag on: an init applies the value at
// once, a set lets it glide. With the second cabinet on (and no cabinet chosen, so that both slots
// carry the mono sum through their own filters, blend and pans), the block plays what a simulator
// given the value with the same flag plays, and the init's first block differs from the set's.
// Initialising the second cabinet's id gives it the first cabinet's filters and centres the blend;
// setting it keeps its own.
TEST(DualCabinet, InitsApplyAtOnceAndSetsGlideAsTheSimulatorIsTold) {
    constexpr int kBlock = 512;
    FilledPool pool(4); // a processor for each slot of the block and of the reference
    std::vector<float> inL(kBlock), inR(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        inL[static_cast<std::size_t>(i)] = 0.4f * static_cast<float>(std::sin(0.37 * i));
        inR[static_cast<std::size_t>(i)] = 0.3f * static_cast<float>(std::sin(0.011 * i + 1.0));
    }
    struct Row {
        const char* id;
        void (CabSimBVS::*call)(float, bool);
        float value;
    };
    const Row rows[] = {{"hpf", &CabSimBVS::setHPF, 400.0f},      {"hpfcab2", &CabSimBVS::setHPFCab2, 400.0f},
                        {"lpf", &CabSimBVS::setLPF, 1500.0f},     {"lpfcab2", &CabSimBVS::setLPFCab2, 1500.0f},
                        {"pancab1", &CabSimBVS::setPanCab1, 0.0f}, {"pancab2", &CabSimBVS::setPanCab2, 1.0f},
                        {"dualcabblend", &CabSimBVS::setDualCabBlend, 0.0f}};
    for (const Row& row : rows) {
        std::vector<float> firstBlock[2];
        for (const bool byInit : {true, false}) {
            SCOPED_TRACE(std::string(row.id) + (byInit ? " init" : " set"));
            ACD_CabSimBVS unit("ACD_CabSimBVS", kBlock, 44100.0f);
            CabSimBVS reference(kBlock, 44100.0f);
            ASSERT_TRUE(reference.isReady());
            parameter<bool>(unit, "cabsim2enabled").set(true);
            reference.setCabSim2Enabled(true);
            ASSERT_TRUE(unit.getCabSim().isCab2Active());
            ASSERT_TRUE(reference.isCab2Active());
            auto& control = parameter<float>(unit, row.id);
            byInit ? control.init(row.value) : control.set(row.value);
            (reference.*row.call)(row.value, byInit);
            for (int block = 0; block < 3; ++block) {
                std::vector<float> outL(kBlock), outR(kBlock), refL(kBlock), refR(kBlock);
                unit.processStereo(inL.data(), inR.data(), outL.data(), outR.data());
                reference.process(inL.data(), inR.data(), refL.data(), refR.data());
                ASSERT_EQ(outL, refL) << "block " << block;
                ASSERT_EQ(outR, refR) << "block " << block;
                if (block == 0) {
                    firstBlock[byInit ? 0 : 1] = outL;
                }
            }
        }
        EXPECT_NE(firstBlock[0], firstBlock[1]) << row.id << ": the init's first block is the set's";
    }

    for (const bool byInit : {true, false}) {
        SCOPED_TRACE(byInit ? "cab2simid init" : "cab2simid set");
        ACD_CabSimBVS unit("ACD_CabSimBVS", kBlock, 44100.0f);
        parameter<bool>(unit, "cabsim2enabled").set(true);
        setAll(unit, {{"hpf", 120.0f}, {"hpfcab2", 90.0f}, {"dualcabblend", 0.2f}});
        auto& id = parameter<std::string>(unit, "cab2simid");
        byInit ? id.init("GKCX410") : id.set("GKCX410");
        const CabSimBVS& simulator = unit.getCabSim();
        EXPECT_EQ(simulator.getHPF(1), byInit ? 120.0f : 90.0f);
        EXPECT_EQ(simulator.getDualCabBlend(), byInit ? 0.5f : 0.2f);
        EXPECT_EQ(parameter<float>(unit, "hpfcab2").get(), 90.0f) << "the block keeps what it was given";
    }
}

TEST(SpeakerImpedanceUnit, TheSicidPicksTheModelItsSetRuns) {
    const std::vector<float> left = SpeakerImpedanceProbe::input(0), right = SpeakerImpedanceProbe::input(1);
    std::vector<float> monoMix(64), leftHalf(64);
    for (int i = 0; i < 64; ++i) {
        monoMix[i] = (left[i] + right[i]) * 0.5f;
        leftHalf[i] = left[i] * 0.5f;
    }
    SpeakerImpedanceProbe none;
    dynamic_cast<Parameter<std::string>&>(*none.getParameter("sicid")).set("None");
    const auto [noneL, noneR] = none.run();
    EXPECT_EQ(noneL, monoMix); // no model: (left + right) x 0.5 on both outputs
    EXPECT_EQ(noneR, monoMix);
    EXPECT_NE(noneL, leftHalf); // the right input is in it

    SpeakerImpedanceProbe modelled;
    dynamic_cast<Parameter<std::string>&>(*modelled.getParameter("sicid")).set("Ampeg810E");
    const auto [modelL, modelR] = modelled.run();
    EXPECT_EQ(modelL, modelR);
    EXPECT_NE(modelL, monoMix);

    // A new unit reports "Ampeg810E" but has not told its set, which plays its own starting model
    // ("Marshall_JCM800_1960A"); an archive without the key then initialises the set with the
    // reported "Ampeg810E".
    SpeakerImpedanceProbe fresh, marshall;
    dynamic_cast<Parameter<std::string>&>(*marshall.getParameter("sicid")).set("Marshall_JCM800_1960A");
    EXPECT_EQ(dynamic_cast<Parameter<std::string>&>(*fresh.getParameter("sicid")).get(), "Ampeg810E");
    const std::vector<float> freshL = fresh.run().first;
    EXPECT_EQ(freshL, marshall.run().first);
    EXPECT_NE(freshL, modelL);
    SpeakerImpedanceProbe keyless;
    DspArchive empty{"{}"};
    keyless.setArchive(empty);
    EXPECT_EQ(dynamic_cast<Parameter<std::string>&>(*keyless.getParameter("sicid")).get(), "Ampeg810E");
    EXPECT_EQ(keyless.run().first, modelL);

    // A name the set does not hold keeps the model: the unit still reports what it was given.
    SpeakerImpedanceProbe unknown;
    auto& sicid = dynamic_cast<Parameter<std::string>&>(*unknown.getParameter("sicid"));
    sicid.set("Ampeg810E");
    sicid.set("TwoRock2x12Vertical");
    EXPECT_EQ(sicid.get(), "TwoRock2x12Vertical");
    EXPECT_EQ(unknown.run().first, modelL);
    // A text outside the list likewise: stored as given, the model kept.
    SpeakerImpedanceProbe unlisted;
    auto& unlistedId = dynamic_cast<Parameter<std::string>&>(*unlisted.getParameter("sicid"));
    unlistedId.set("Ampeg810E");
    unlistedId.set("No such curve");
    EXPECT_EQ(unlistedId.get(), "No such curve");
    EXPECT_EQ(unlisted.run().first, modelL);
    // and saved as given: the unit's one key, after the base's.
    DspArchive saved;
    unlisted.getArchive(saved);
    const nlohmann::ordered_json archived = nlohmann::ordered_json::parse(saved.toString());
    std::vector<std::string> keys;
    for (const auto& entry : archived.items()) {
        keys.push_back(entry.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"bypass", "bypassType", "sicid"})) << saved.toString();
    EXPECT_EQ(archived.value("sicid", std::string()), "No such curve");

    // "User" runs the user-defined model at the set's own starting settings: the unit has no
    // controls for them.
    SpeakerImpedanceProbe user;
    dynamic_cast<Parameter<std::string>&>(*user.getParameter("sicid")).set("User");
    const auto [userL, userR] = user.run();
    SICBVS reference(64, 44100.0f);
    reference.setSICID("User");
    std::vector<float> inL = left, inR = right, refL(64), refR(64);
    reference.process(inL.data(), inR.data(), refL.data(), refR.data());
    EXPECT_EQ(userL, refL);
    EXPECT_EQ(userR, userL);
    EXPECT_NE(userL, monoMix);
    EXPECT_NE(userL, modelL);
}

// The set's fixed models exist at 44,100 Hz only: at another rate the speaker-impedance unit's
// construction, and the impulse-response block's, whose stage holds the set, throws, and the
// database gives the fallback.
TEST(SpeakerImpedanceUnit, AtAnotherRateTheDatabaseGivesTheFallbackUnit) {
    AcdDspUnitDatabase database;
    for (const char* model : {"ACD_SICBVS", "ACD_UserIRBVS"}) {
        SCOPED_TRACE(model);
        const std::unique_ptr<IDspUnit> unit(database.create(model, 512, 48000.0f));
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->getName(), "RUVO_Unknown");
        const std::unique_ptr<IDspUnit> native(database.create(model, 512, 44100.0f));
        EXPECT_EQ(native->getName(), model);
    }
    EXPECT_THROW(ACD_UserIRBVS("ir", 512, 48000.0f), vlx::Exception);
}

// The impulse-response unit keeps its defaults to itself until a load: a new unit's stage still
// runs at its own start (low cut 20 Hz, high cut 20 kHz, -12 dB), and a load without any of the
// unit's keys hands it the defaults (260 Hz, 10,500 Hz, -18 dB) and an empty file name.
TEST(UserIRUnit, ALoadWithoutKeysGivesTheStageTheDefaults) {
    AcdDspUnitDatabase database;
    const std::unique_ptr<IDspUnit> unit(database.create("ACD_UserIRBVS", 64, 44100.0f));
    ASSERT_EQ(unit->getName(), "ACD_UserIRBVS");
    const UserIRBVS& stage = dynamic_cast<ACD_UserIRBVS&>(*unit).getAlgorithm();
    expectValues(*unit, {{"hpf", 260.0f}, {"lpf", 10500.0f}, {"outputlevel", -18.0f}});
    EXPECT_EQ(stage.getHPF(), 20.0f);
    EXPECT_EQ(stage.getLPF(), 20000.0f);
    EXPECT_EQ(stage.getOutputGain(), std::pow(10.0f, -12.0f / 20.0f));

    DspArchive empty{"{}"};
    unit->setArchive(empty);
    expectValues(*unit, {{"file", std::string()}, {"hpf", 260.0f}, {"lpf", 10500.0f}, {"outputlevel", -18.0f}});
    EXPECT_EQ(stage.getHPF(), 260.0f);
    EXPECT_EQ(stage.getLPF(), 10500.0f);
    EXPECT_EQ(stage.getOutputGain(), std::pow(10.0f, -18.0f / 20.0f));
}


// The impulse-response unit validates nothing: a value past either end of its range is stored and
// read back as given, while its stage clamps what it was handed to the same range.
TEST(UserIRUnit, KeepsValuesPastEitherEndWhileItsStageClampsThem) {
    AcdDspUnitDatabase database;
    const std::unique_ptr<IDspUnit> unit(database.create("ACD_UserIRBVS", 64, 44100.0f));
    ASSERT_EQ(unit->getName(), "ACD_UserIRBVS");
    const UserIRBVS& stage = dynamic_cast<ACD_UserIRBVS&>(*unit).getAlgorithm();
    struct Case {
        float hpf, lpf, level;         // given to the unit
        float stageHpf, stageLpf, db;  // as the stage holds them
    };
    const Case cases[] = {
        {5.0f, 500.0f, -60.0f, 20.0f, 1000.0f, -36.0f},    // below each end
        {900.0f, 30000.0f, 6.0f, 500.0f, 20000.0f, 0.0f},  // above each end
        {20.0f, 1000.0f, -36.0f, 20.0f, 1000.0f, -36.0f},  // at the lower ends
        {500.0f, 20000.0f, 0.0f, 500.0f, 20000.0f, 0.0f},  // at the upper ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hpf);
        setAll(*unit, {{"hpf", c.hpf}, {"lpf", c.lpf}, {"outputlevel", c.level}});
        expectValues(*unit, {{"hpf", c.hpf}, {"lpf", c.lpf}, {"outputlevel", c.level}});
        EXPECT_EQ(stage.getHPF(), c.stageHpf);
        EXPECT_EQ(stage.getLPF(), c.stageLpf);
        EXPECT_EQ(stage.getOutputGain(), std::pow(10.0f, c.db / 20.0f));
    }
    // A text the stage does not know is kept as given too.
    setAll(*unit, {{"sicid", std::string("NoSuchCurve")}, {"file", std::string("missing.wav")}});
    expectValues(*unit, {{"sicid", std::string("NoSuchCurve")}, {"file", std::string("missing.wav")}});
}

// The seven controls of the user-defined impedance are heard only on the "User" curve, but a change
// of any of them with a cabinet's curve or "None" chosen still reaches the stage's user model and
// the archive, so choosing "User" afterwards plays what was set.
TEST(UserIRUnit, ResonanceControlsReachTheStageAndTheArchiveWhateverTheCurve) {
    AcdDspUnitDatabase database;
    const std::unique_ptr<IDspUnit> unit(database.create("ACD_UserIRBVS", 64, 44100.0f));
    ASSERT_EQ(unit->getName(), "ACD_UserIRBVS");
    UserImpedance& user = dynamic_cast<ACD_UserIRBVS&>(*unit).getAlgorithm().getUserImpedance();
    struct Control {
        const char* id;
        float (UserImpedance::*target)() const;
    };
    const Control controls[] = {
        {"lowfreq", &UserImpedance::getLowFreq},
        {"lowfreqresonance", &UserImpedance::getLowFreqResonance},
        {"lowfreqq", &UserImpedance::getLowFreqQ},
        {"cabinetresonance", &UserImpedance::getCabinetResonance},
        {"highfreq", &UserImpedance::getHighFreq},
        {"highfreqresonance", &UserImpedance::getHighFreqResonance},
        {"highfreqq", &UserImpedance::getHighFreqQ},
    };
    // Within every range and away from every default and start.
    const std::map<std::string, float> firstValues{{"lowfreq", 120.0f},      {"lowfreqresonance", 3.5f},
                                                   {"lowfreqq", 2.5f},       {"cabinetresonance", 9.0f},
                                                   {"highfreq", 4200.0f},    {"highfreqresonance", 1.5f},
                                                   {"highfreqq", 7.5f}};
    for (const char* curve : {"Ampeg810E", "None"}) {
        SCOPED_TRACE(curve);
        parameter<std::string>(*unit, "sicid").set(curve);
        for (const Control& c : controls) {
            SCOPED_TRACE(c.id);
            // The second curve moves each value on, so that a stale target cannot pass.
            const float value = firstValues.at(c.id) * (std::string(curve) == "None" ? 0.5f : 1.0f);
            parameter<float>(*unit, c.id).set(value);
            EXPECT_EQ(parameter<float>(*unit, c.id).get(), value);
            EXPECT_EQ((user.*c.target)(), value);
        }
        DspArchive written;
        unit->getArchive(written);
        const nlohmann::json archived = nlohmann::json::parse(written.toString());
        EXPECT_EQ(archived.at("sicid"), curve);
        for (const Control& c : controls) {
            EXPECT_EQ(archived.at(c.id).get<float>(), (user.*c.target)()) << c.id;
        }
    }
}
