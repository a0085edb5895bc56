/*
 * Tests the amp unit bases through small models that copy input to output, so whatever changes the
 * signal comes from the base: its level, gates, cabinet or bypass frame. Controls are reached by
 * name as a host would, blocks of constant samples are driven through the processing, and outputs,
 * values read back and archive contents are compared. The first group covers the plain amp and
 * runs the cabinet variants through the same hook. The second covers the embedded cabinet's
 * controls: their defaults, the cabinet handler each reaches, the copy to the second cabinet and
 * the archive round trip. Each test builds its own units, so no state passes between tests.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AmpUnitModels.h"
#include "LogCapture.h"
#include "cabsim/CabSimBVS/CabSimBVS.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"

namespace {

using namespace amptest;

// Counts notifications of one parameter.
template <typename T> struct CountingObserver : Observer<T> {
    // The value is ignored. Adding an observer already notifies it once, so counts in the tests
    // start from 1, not 0.
    void update(T) override { ++updates; }
    int updates = 0;
};

// ---- DspUnitACDAmp ---------------------------------------------------------------------------

TEST(DspUnitACDAmp, ANewUnitHasItsControlsAndItsOutputLevelFromTheFirstBlock) {
    CopyAmp amp;
    // The whole list is compared, so a control added, dropped or moved in the order fails here.
    EXPECT_EQ(amp.getParameterList(),
              (std::vector<std::string>{"bypass", "bypassType", "clipState", "gatePreset", "muteInput", "muteOutput",
                                        "outputLevel", "tapTime", "tapTimeBPM", "tapTimeBPMSeamless"}));
    EXPECT_EQ(parameter<float>(amp, "outputLevel").get(), 0.25f);
    EXPECT_EQ(parameter<std::string>(amp, "gatePreset").get(), "off");

    HookDriver driver;
    // The default level 0.25 turns 0.8 into 0.2 and -0.4 into -0.1. Scaling by a power of two
    // leaves the mantissa alone, so exact comparison holds.
    driver.run(amp, 0.8f, -0.4f);
    EXPECT_EQ(driver.outL.front(), 0.2f); // no ramp up from 0, and the gate is off
    EXPECT_EQ(driver.outR.back(), -0.1f);
}

TEST(DspUnitACDAmp, GatePresetNamesMatchExactlyAndCustomOrUnknownKeepThePrevious) {
    struct Step {
        const char* value;
        const char* readBack;
    };
    // The steps run in order on one unit, so a rejected name must read back the last accepted one:
    // "High" and the empty name leave "high", and "mid " with its trailing blank leaves "super".
    const Step steps[] = {{"high", "high"}, {"custom", "high"}, {"High", "high"}, {"", "high"},
                          {"super", "super"}, {"mid ", "super"}, {"low", "low"},   {"off", "off"}};
    CopyAmp amp;
    auto& gate = parameter<std::string>(amp, "gatePreset");
    for (const Step& s : steps) {
        gate.set(s.value);
        EXPECT_EQ(gate.get(), s.readBack) << "set " << s.value;
        // Repeats the name through init, which has to reject and accept the same names as set.
        gate.init(s.value);
        EXPECT_EQ(gate.get(), s.readBack) << "init " << s.value;
    }
}

TEST(DspUnitACDAmp, OutputLevelSetGlidesBlockByBlockAndInitJumps) {
    CopyAmp amp;
    HookDriver driver;
    parameter<float>(amp, "outputLevel").set(1.0f);
    std::vector<float> gains;
    for (int b = 0; b < 8; ++b) {
        driver.run(amp, 1.0f, 1.0f);
        EXPECT_EQ(driver.outL.front(), driver.outL.back()) << "one gain per block, block " << b;
        gains.push_back(driver.outL.front());
    }
    // From 0.25 towards 1 with a 0.01 s time constant stepped at the block rate: after b blocks the
    // gap is 0.75 * exp(-b / (0.01 * 44100 / 512)), so the first block's gain is 0.76512.
    EXPECT_NEAR(gains.front(), 0.76512f, 5e-6f);
    // 44100 / 512 is about 86.13 blocks per second, so the 0.01 s time constant spans about 0.861
    // blocks.
    const double blockRate = static_cast<double>(kRate) / kBlock;
    for (std::size_t b = 0; b < gains.size(); ++b) {
        // The first block already carries one step of the glide, hence b + 1. The second block (b
        // = 1) should be near 1 - 0.75 * exp(-2 / 0.861) = 0.9264.
        const double expected = 1.0 - 0.75 * std::exp(-static_cast<double>(b + 1) / (0.01 * blockRate));
        EXPECT_NEAR(gains[b], expected, 2e-6) << "block " << b;
    }

    // Init has to drop the glide as well: the very first sample must be 0.5 * 4 = 2, with no
    // approach from the earlier gain near 1.
    parameter<float>(amp, "outputLevel").init(4.0f); // unchecked: a linear factor
    driver.run(amp, 0.5f, 0.5f);
    EXPECT_EQ(driver.outL.front(), 2.0f);
}

// The whole frame: bypass cross-fades to the dry input, and the mutes fade in from silence.
TEST(DspUnitACDAmp, BypassPassesTheDryInputThroughTheFrame) {
    struct Case {
        bool bypassed;
        float expected;
    };
    // Without bypass the default level gives 0.5 * 0.25 = 0.125; with bypass the level is skipped
    // and 0.5 comes through.
    for (const Case& c : {Case{false, 0.125f}, Case{true, 0.5f}}) {
        CopyAmp amp;
        parameter<bool>(amp, "bypass").init(c.bypassed);
        std::vector<float> left(kBlock), right(kBlock);
        amp.connectInput(0, left.data(), 1);
        amp.connectInput(1, right.data(), 2);
        // Ten blocks are 5120 samples, about 116 ms, which gives the fades time to settle. Only
        // the last sample is checked, so the course of the fades is not tested here.
        for (int b = 0; b < 10; ++b) {
            std::fill(left.begin(), left.end(), 0.5f); // the frame mutes its inputs in place
            std::fill(right.begin(), right.end(), 0.5f);
            amp.process();
        }
        EXPECT_NEAR(amp.getOutputBuffer(0)[kBlock - 1], c.expected, 1e-5f) << c.bypassed;
        EXPECT_NEAR(amp.getOutputBuffer(1)[kBlock - 1], c.expected, 1e-5f) << c.bypassed;
    }
}

// Every level of the hook chain runs: the model's hook, the cabinet (in place), the gates and
// the output level. The cabinet simulator has no convolution processor in this program: it gives
// the mono sum through its filters (the base's low cut 20 Hz and high cut 20 kHz) to both sides.
TEST(DspUnitACDAmp, EachBaseRunsTheModelsHookThroughTheChain) {
    // The plain amp has no cabinet, so the sides stay apart: 0.8 and 0.4 times 0.25 give 0.2 and
    // 0.1.
    CopyAmp plain;
    HookDriver plainDriver;
    plainDriver.run(plain, 0.8f, 0.4f);
    EXPECT_EQ(plainDriver.outL[kBlock / 2], 0.2f);
    EXPECT_EQ(plainDriver.outR[kBlock / 2], 0.1f);

    // The filters are still starting up within this block, so no fixed number would do as the
    // expected value. A fresh simulator with the same settings, run over the same single block,
    // gives the reference instead.
    CabSimBVS cabinet(kBlock, kRate);
    cabinet.setHPF(20.0f, true);
    cabinet.setLPF(20000.0f, true);
    const std::vector<float> left(kBlock, 0.8f), right(kBlock, 0.4f);
    std::vector<float> cabinetL(kBlock), cabinetR(kBlock);
    cabinet.process(left.data(), right.data(), cabinetL.data(), cabinetR.data());
    std::vector<std::unique_ptr<DspUnitACDAmp>> units;
    units.push_back(std::make_unique<CopyAmpCabsim>());
    units.push_back(std::make_unique<CopyAmpCabsimReverb>());
    for (auto& unit : units) {
        HookDriver driver;
        driver.run(*unit, 0.8f, 0.4f);
        // The start, middle and end of the block are compared, with the reference scaled by the
        // default output level of 0.25.
        for (int i : {0, kBlock / 2, kBlock - 1}) {
            EXPECT_NEAR(driver.outL[i], 0.25f * cabinetL[i], 1e-6f) << unit->getName() << " at " << i;
        }
        // The inputs differ between the sides, so equal outputs show that both sides carry the
        // mono sum.
        EXPECT_EQ(driver.outR, driver.outL) << unit->getName();
    }
}

// ---- DspUnitACDAmpCabsim ---------------------------------------------------------------------

TEST(DspUnitACDAmpCabsim, ANewUnitHoldsTheCabinetDefaultsAndHasPassedThemToTheCabinet) {
    CopyAmpCabsim amp;
    const std::vector<std::pair<const char*, std::string>> texts = {
        {"cabsimid", "PellumIV_CelestionTypeA"},  {"mic", "c414"},       {"micposition", "cap"},
        {"micdistance", "0inch"},                 {"micaxis", "on_axis"}, {"cab2simid", "PellumIV_CelestionTypeA"},
        {"miccab2", "c414"},                      {"micpositioncab2", "cap"}, {"micdistancecab2", "0inch"},
        {"micaxiscab2", "on_axis"}};
    for (const auto& [name, value] : texts) {
        EXPECT_EQ(parameter<std::string>(amp, name).get(), value) << name;
    }
    const std::vector<std::pair<const char*, float>> numbers = {
        {"hpf", 20.0f},     {"hpfcab2", 20.0f}, {"lpf", 20000.0f},     {"lpfcab2", 20000.0f},
        {"pancab1", 0.5f}, {"pancab2", 0.5f},  {"dualcabblend", 0.5f}};
    for (const auto& [name, value] : numbers) {
        EXPECT_EQ(parameter<float>(amp, name).get(), value) << name;
    }
    EXPECT_FALSE(parameter<bool>(amp, "cabsim2enabled").get());
    // The amp and its cabinet can hold different values for one control, so reading the parameters
    // alone would not prove that the defaults were passed on. A sample of them is read from the
    // cabinet too.
    EXPECT_EQ(amp.cabinet.getCabSimID(), "PellumIV_CelestionTypeA");
    EXPECT_EQ(amp.cabinet.getCab2SimID(), "PellumIV_CelestionTypeA");
    EXPECT_EQ(amp.cabinet.getHPF(), 20.0f);
    EXPECT_EQ(amp.cabinet.getLPFCab2(), 20000.0f);
    EXPECT_EQ(amp.cabinet.getName(), "ampCab");
    // The plain amp's 10 controls plus 18 for the cabinet: ten texts, seven numbers and the switch
    // of the second cabinet.
    EXPECT_EQ(amp.getParameterList().size(), 10u + 18u);
}

// Each control reaches its own operation of the embedded cabinet, on set and on init.
TEST(DspUnitACDAmpCabsim, EveryCabinetControlForwardsToItsCabinetOperation) {
    using Cab = ACD_CabSimBVS;
    struct TextCase {
        const char* name;
        // A pointer to a member getter fits here, because std::function calls it on the cabinet
        // passed as its argument.
        std::function<std::string(Cab&)> read;
    };
    const TextCase texts[] = {
        {"cabsimid", &Cab::getCabSimID},           {"mic", &Cab::getMic},
        {"micposition", &Cab::getMicPosition},     {"micdistance", &Cab::getMicDistance},
        {"micaxis", &Cab::getMicAxis},             {"cab2simid", &Cab::getCab2SimID},
        {"miccab2", &Cab::getMicCab2},             {"micpositioncab2", &Cab::getMicPositionCab2},
        {"micdistancecab2", &Cab::getMicDistanceCab2}, {"micaxiscab2", &Cab::getMicAxisCab2},
    };
    struct NumberCase {
        const char* name;
        std::function<float(Cab&)> read;
    };
    const NumberCase numbers[] = {
        {"hpf", &Cab::getHPF},         {"hpfcab2", &Cab::getHPFCab2}, {"lpf", &Cab::getLPF},
        {"lpfcab2", &Cab::getLPFCab2}, {"pancab1", &Cab::getPanCab1}, {"pancab2", &Cab::getPanCab2},
        {"dualcabblend", &Cab::getDualCabBlend},
    };
    CopyAmpCabsim amp;
    for (const TextCase& c : texts) {
        // The text contains the control's own name, so a control wired to a neighbour's operation
        // reads back the wrong string. These are made-up names, and the test relies on the cabinet
        // storing them as given.
        parameter<std::string>(amp, c.name).set(std::string("set-") + c.name);
        EXPECT_EQ(c.read(amp.cabinet), std::string("set-") + c.name) << c.name;
        parameter<std::string>(amp, c.name).init(std::string("init-") + c.name);
        EXPECT_EQ(c.read(amp.cabinet), std::string("init-") + c.name) << c.name;
    }
    // Every number control gets its own pair of values, from 1 and 1.5 for "hpf" up to 7 and 7.5
    // for "dualcabblend", so crossed wiring shows. The test therefore also relies on the pans and
    // the blend accepting values above 1.
    float value = 1.0f;
    for (const NumberCase& c : numbers) {
        parameter<float>(amp, c.name).set(value);
        EXPECT_EQ(c.read(amp.cabinet), value) << c.name;
        parameter<float>(amp, c.name).init(value + 0.5f);
        // Read straight after the call with no block processed, so for the pans and the blend the
        // getter must give the target and not a value still gliding.
        EXPECT_EQ(c.read(amp.cabinet), value + 0.5f) << c.name;
        EXPECT_EQ(parameter<float>(amp, c.name).get(), value + 0.5f) << c.name;
        value += 1.0f;
    }
}

// Which of the cabinet's handlers each control of the base reaches, told by the cabinet's own
// record: a set always reaches the cabinet's set; an init reaches its init, except for the second
// cabinet's switch, the two pans and the blend, whose init goes through the cabinet's set (so the
// switch copies the first cabinet and the pans and blend glide rather than jump).
TEST(DspUnitACDAmpCabsim, EachInitReachesTheCabinetsInitOrSetHandlerAsListed) {
    struct Case {
        const char* control;
        const char* name; // the cabinet's descriptor name, as its records give it
        bool initReachesSet;
    };
    const Case cases[] = {
        {"cabsimid", "CabSimID", false},        {"cabsim2enabled", "CabSim2Enabled", true},
        {"cab2simid", "Cab2SimID", false},      {"mic", "Mic", false},
        {"miccab2", "MicCab2", false},          {"micposition", "MicPosition", false},
        {"micpositioncab2", "MicPositionCab2", false}, {"micdistance", "MicDistance", false},
        {"micdistancecab2", "MicDistanceCab2", false}, {"micaxis", "MicAxis", false},
        {"micaxiscab2", "MicAxisCab2", false},  {"hpf", "HPF", false},
        {"hpfcab2", "HPFCab2", false},          {"lpf", "LPF", false},
        {"lpfcab2", "LPFCab2", false},          {"pancab1", "PanCab1", true},
        {"pancab2", "PanCab2", true},           {"dualcabblend", "DualCabBlend", true},
    };
    CopyAmpCabsim amp;
    const auto cabinetRecords = [](const vlx::testing::LogCapture& capture) {
        std::vector<std::string> texts;
        for (const vlx::testing::LogRecord& record : capture.records()) {
            // Records from other sources are dropped, and a text is cut at its first comma to
            // leave the descriptor name and the handler, such as "Mic set". Without a comma, find
            // gives npos and the whole text is kept.
            if (record.source == "ACD_CabSimBVS") {
                texts.push_back(record.text.substr(0, record.text.find(',')));
            }
        }
        return texts;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        IParameter& control = *amp.getParameter(c.control);
        for (const bool init : {false, true}) {
            // A new capture for each call keeps the records of the set out of the list checked for
            // the init.
            vlx::testing::LogCapture capture;
            // The control's own type selects the branch, since parameter() throws when asked for a
            // different one.
            if (control.getType() == typeid(bool)) {
                init ? parameter<bool>(amp, c.control).init(false) : parameter<bool>(amp, c.control).set(false);
            } else if (control.getType() == typeid(float)) {
                init ? parameter<float>(amp, c.control).init(0.25f) : parameter<float>(amp, c.control).set(0.25f);
            } else {
                init ? parameter<std::string>(amp, c.control).init("c414")
                     : parameter<std::string>(amp, c.control).set("c414");
            }
            const bool reachesSet = !init || c.initReachesSet;
            // Comparing the whole list also requires exactly one cabinet record per call. For
            // "hpf" that is "HPF set" and then "HPF init"; for "pancab1" it is "PanCab1 set" both
            // times.
            EXPECT_EQ(cabinetRecords(capture),
                      std::vector<std::string>{std::string(c.name) + (reachesSet ? " set" : " init")})
                << (init ? "init" : "set");
        }
    }
}

TEST(DspUnitACDAmpCabsim, SwitchingTheSecondCabinetOnCopiesTheFirstAndNotifiesItsControls) {
    CopyAmpCabsim amp;
    // The first cabinet's values all differ from the defaults, so a copied value can be told from
    // an untouched one on the second cabinet.
    parameter<std::string>(amp, "cabsimid").set("Mar1960aV30");
    parameter<std::string>(amp, "mic").set("sm57");
    parameter<std::string>(amp, "micaxis").set("off_axis");
    parameter<std::string>(amp, "micdistance").set("2inch");
    parameter<std::string>(amp, "micposition").set("cone");
    parameter<float>(amp, "hpf").set(80.0f);
    parameter<float>(amp, "lpf").set(9000.0f);
    parameter<float>(amp, "pancab1").set(0.1f);
    parameter<float>(amp, "dualcabblend").set(0.9f);
    CountingObserver<std::string> micCab2Observer;
    CountingObserver<std::string> cab2Observer;
    parameter<std::string>(amp, "miccab2").addObserver(&micCab2Observer);
    parameter<std::string>(amp, "cab2simid").addObserver(&cab2Observer);

    parameter<bool>(amp, "cabsim2enabled").set(true);
    EXPECT_EQ(micCab2Observer.updates, 2); // once when added, once through the link
    EXPECT_EQ(cab2Observer.updates, 2);
    const std::vector<std::pair<const char*, const char*>> copiedTexts = {
        {"cab2simid", "Mar1960aV30"}, {"miccab2", "sm57"}, {"micaxiscab2", "off_axis"},
        {"micdistancecab2", "2inch"}, {"micpositioncab2", "cone"}};
    for (const auto& [name, value] : copiedTexts) {
        EXPECT_EQ(parameter<std::string>(amp, name).get(), value) << name;
    }
    EXPECT_EQ(parameter<float>(amp, "hpfcab2").get(), 80.0f);
    EXPECT_EQ(parameter<float>(amp, "lpfcab2").get(), 9000.0f);
    // The pans and the blend are not copied but return to the centre: "pancab1" comes back from
    // 0.1 and "dualcabblend" from 0.9.
    for (const char* name : {"pancab1", "pancab2", "dualcabblend"}) {
        EXPECT_EQ(parameter<float>(amp, name).get(), 0.5f) << name;
    }
    EXPECT_TRUE(amp.cabinet.getCabSim2Enabled());
    EXPECT_EQ(amp.cabinet.getMicCab2(), "sm57"); // the cabinet made the same copy
    EXPECT_EQ(amp.cabinet.getPanCab1(), 0.5f);

    // Off copies nothing; init copies nothing in the amp (the cabinet is told through its set).
    parameter<std::string>(amp, "mic").set("r121");
    // The first microphone is now "r121" and the second still "sm57", so a further copy in the amp
    // would show in "miccab2".
    parameter<bool>(amp, "cabsim2enabled").set(false);
    EXPECT_EQ(parameter<std::string>(amp, "miccab2").get(), "sm57");
    parameter<bool>(amp, "cabsim2enabled").init(true);
    EXPECT_EQ(parameter<std::string>(amp, "miccab2").get(), "sm57");
    // The cabinet did copy, as its set handler ran, so for the second microphone it holds "r121"
    // while the amp's parameter still reads "sm57".
    EXPECT_EQ(amp.cabinet.getMicCab2(), "r121");
    EXPECT_TRUE(parameter<bool>(amp, "cabsim2enabled").get());
}

TEST(DspUnitACDAmpCabsim, ArchivesItsControlsAfterTheAmpsAndBeforeTheModels) {
    CopyAmpCabsim source;
    // Four of the plain amp's ten controls are stored (not the mutes, tap times or clip state),
    // then the cabinet's 18 and the model's one, 23 keys in all. archiveKeys parses into an
    // ordered document, so the order is checked along with the names.
    EXPECT_EQ(archiveKeys(source),
              (std::vector<std::string>{"bypass", "bypassType", "outputLevel", "gatePreset", "cabsimid", "mic",
                                        "micposition", "micdistance", "micaxis", "hpf", "lpf", "cab2simid", "miccab2",
                                        "micaxiscab2", "micpositioncab2", "micdistancecab2", "lpfcab2", "hpfcab2",
                                        "cabsim2enabled", "pancab1", "pancab2", "dualcabblend", "model"}));

    parameter<float>(source, "outputLevel").set(0.7f);
    parameter<std::string>(source, "gatePreset").set("mid");
    parameter<std::string>(source, "mic").set("md421");
    // The switch has to come before the second cabinet's own values and the blend: turning it on
    // copies the first cabinet over them and puts the blend back to 0.5.
    parameter<bool>(source, "cabsim2enabled").set(true);
    parameter<std::string>(source, "miccab2").set("re20");
    parameter<float>(source, "hpfcab2").set(120.0f);
    parameter<float>(source, "dualcabblend").set(0.3f);
    parameter<bool>(source, "bypass").set(true);
    source.model.value = 3.0f;
    DspArchive archive;
    source.getArchive(archive);

    CopyAmpCabsim loaded;
    loaded.setArchive(archive);
    // The list also names the mutes and tap times, which the archive does not carry. They agree
    // because neither unit has had them changed.
    for (const std::string& name : source.getParameterList()) {
        IParameter* p = source.getParameter(name);
        if (name == "clipState") {
            continue; // read-and-reset, not archived
        }
        if (p->getType() == typeid(float)) {
            EXPECT_EQ(parameter<float>(loaded, name).get(), parameter<float>(source, name).get()) << name;
        } else if (p->getType() == typeid(bool)) {
            EXPECT_EQ(parameter<bool>(loaded, name).get(), parameter<bool>(source, name).get()) << name;
        } else {
            EXPECT_EQ(parameter<std::string>(loaded, name).get(), parameter<std::string>(source, name).get()) << name;
        }
    }
    EXPECT_EQ(loaded.model.value, 3.0f);
    // The second cabinet ends with the stored values, not with the copy of the first.
    EXPECT_EQ(loaded.cabinet.getMicCab2(), "re20");
    // The first cabinet's low cut is 20 and switching on sets the blend to 0.5, so 120 and 0.3
    // survive only if the stored values are applied after the switch.
    EXPECT_EQ(loaded.cabinet.getHPFCab2(), 120.0f);
    EXPECT_EQ(loaded.cabinet.getDualCabBlend(), 0.3f);
}

TEST(DspUnitACDAmpCabsim, AMissingKeyReappliesTheCurrentValueThroughInit) {
    CopyAmpCabsim amp;
    // 150 differs both from the default 20 and from the archived "hpf" of 60, so neither a reset
    // nor a copy from the first cabinet could pass for the kept value.
    parameter<float>(amp, "hpfcab2").set(150.0f);
    CountingObserver<float> observer;
    parameter<float>(amp, "hpfcab2").addObserver(&observer);
    DspArchive archive(R"({"hpf":60.0,"mic":"sm7b"})");
    amp.setArchive(archive);
    EXPECT_EQ(parameter<float>(amp, "hpf").get(), 60.0f);
    EXPECT_EQ(parameter<std::string>(amp, "mic").get(), "sm7b");
    EXPECT_EQ(parameter<float>(amp, "hpfcab2").get(), 150.0f);
    EXPECT_EQ(amp.cabinet.getHPFCab2(), 150.0f);
    // Added (1), then notified by its own init and by the link from "cabsim2enabled"'s init.
    EXPECT_EQ(observer.updates, 3);
}

} // namespace
