// What the modulation, reverb and delay model units (and the external cabinet and the two
// polyphonic pitch units) read before their first init: every own
// control's range and starting value, in member order, written out here to the digits these
// models are known by (the family files are checked against the same figures), and the rule the
// generated units start by: a continuous control at the middle of its range, a discrete one at
// its minimum, a switch off, the tempo-driven time or rate at the tempo object's 1 s or 1 Hz.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/DspUnitBypassStereo/DspUnitBypassStereo.h"
#include "dsp4-core/Parameter/Parameter.h"

namespace {

constexpr int kBlockSize = 512;
constexpr float kSampleRate = 44100.0f;

// A parameter's value as a number: a switch reads 0 or 1.
double numberOf(IParameter& parameter) {
    if (auto* number = dynamic_cast<Parameter<float>*>(&parameter)) {
        return number->get();
    }
    if (auto* whole = dynamic_cast<Parameter<int>*>(&parameter)) {
        return whole->get();
    }
    return dynamic_cast<Parameter<bool>&>(parameter).get() ? 1.0 : 0.0;
}

// One control of a model: its range ("-" for a switch) and the value a fresh unit reads.
struct Control {
    std::string id;
    std::optional<double> min, max;
    double fresh;
};

// "id min max fresh" per control, separated by commas; a switch is written "id - - off".
std::vector<Control> parse(const std::string& text) {
    std::vector<Control> controls;
    std::istringstream rows(text);
    std::string row;
    while (std::getline(rows, row, ',')) {
        std::istringstream fields(row);
        std::string id, min, max, fresh;
        fields >> id >> min >> max >> fresh;
        Control control{id, std::nullopt, std::nullopt, 0.0};
        if (min != "-") {
            control.min = std::stod(min);
            control.max = std::stod(max);
        }
        control.fresh = fresh == "off" ? 0.0 : std::stod(fresh);
        controls.push_back(control);
    }
    return controls;
}

struct Model {
    const char* ids; // the models that share the controls, separated by spaces
    const char* controls;
};

// The models' own controls in member order (the base's and the note divisions left out).
const Model kModels[] = {
    // Phasers.
    {"ACD_PhaserVelmar", "ratehz 0.08 10 1, depth 0 1 0.5, feedbacklvl 0 1 0.5, dutycycle 0 1 0.5, modshape 0 1 0,"
                         "wetlvl 0 1 0.5, tapTime 0.1 10 1"},
    {"ACD_PhaserP90", "ratehz 0.1 10 1, tapTime 0.1 10 1"},
    {"ACD_PhaserPH3", "rate 0.1 22 1, depth 0 1 0.5, resonance 0 1 0.5, numstages 0 3 0, mode 0 3 0,"
                      "tapTime 0.045454545454545456 10 1"},
    {"ACD_SmallStone", "ratehz 0.15 16 1, colormode - - off, tapTime 0.0625 6.666666666666667 1"},
    // Rotary speakers.
    {"ACD_TorvaneLeslie122 ACD_TorvaneLeslie147",
     "drive 0 1 0.5, slowtarget 0 1 0.5, fasttarget 0 1 0.5, tone 0 1 0.5, sensitivity 0 1 0.5, ramp 0 1 0.5,"
     "enabledynamics - - off, slowfast - - off, brake - - off, expressionpedalenabled - - off,"
     "expressionpedal 0 1 0.5, level -60 0 -30"},
    {"ACD_TorvaneOssiter",
     "drive 0 1 0.5, slowtarget 0 1 0.5, fasttarget 0 1 0.5, tone 0 1 0.5, sensitivity 0 1 0.5, ramp 0 1 0.5,"
     "slowfast - - off, brake - - off, expressionpedalenabled - - off, expressionpedal 0 1 0.5,"
     "level -60 0 -30, voicing - - off"},
    {"ACD_BVTorvaneOssiter",
     "drive 0 1 0.5, slowtarget 0 1 0.5, fasttarget 0 1 0.5, highcut 0 1 0.5, sensitivity 0 1 0.5, ramp 0 1 0.5,"
     "enabledynamics - - off, slowfast - - off, brake - - off, level -60 0 -30"},
    // Convolution reverbs.
    {"ACD_BVAmbienceConv ACD_BVCathedralConv ACD_BVChamberConv ACD_BVEtherealHallConv ACD_BVHallOfDoomConv "
     "ACD_BVNewAgeHallConv ACD_BVRichPlateConv ACD_BVWarmPlateConv",
     "predelay 0 0.2 0.1, loweqfc 0 1 0.5, higheqgain 0 1 0.5, mix 0 1 0.5, stereo - - off"},
    {"ACD_BVSpring63Conv", "dwell 0 1 0.5, mixer 0 1 0.5, tone 0 1 0.5"},
    {"ACD_BVSpring65Conv", "reverb 0 1 0.5"},
    // Spring reverbs.
    {"ACD_BVSpring63", "mix 0 1 0.5, dwell 0 1 0.5, tone 0 1 0.5"},
    {"ACD_BVSpring65", "mix 0 1 0.5, tone 0 1 0.5"},
    {"ACD_Spring65 ACD_Spring65New", "wetlvl 0 1 0.5, decay 0 1 0.5, dwell 0 1 0.5, diffuse 0 1 0.5, tone 0 1 0.5"},
    {"ACD_Ga15Reverb", "drylevel -60 0 -30, level -60 0 -30, decay 100 20000 10050, dwell 0 1 0.5,"
                       "diffuse 0 1 0.5, tone 100 20000 10050"},
    // Shimmer, nebula and spectral reverbs.
    {"ACD_BVShimmer", "decay 0 1 0.5, highcut 0 1 0.5, pitch1 -12 24 6, pitch2 -12 24 6, mix 0 1 0.5,"
                      "pitchfbk 0 1 0.5, pitchblend 0 1 0.5"},
    {"ACD_SlimmerShimmer", "mix 0 1 0.5, decay 0 1 0.5, dampingfc 3000 15000 9000, diffusion 0 1 0.5,"
                           "feedback 0 1 0.5, hpffc 20 1200 610"},
    {"ACD_NebulaReverse", "diffusion 0 1 0.5, size 0 1 0.5, response 0 1 0.5, mix 0 1 0.5, pitchshift -12 24 6,"
                          "feedback 0 1 0.5, feedbacklowcut 0 1 0.5, feedbackhighcut 0 1 0.5,"
                          "modulationdepth 0 1 0.5, modulationspeed 0 1 0.5"},
    {"ACD_NebulaTamed", "diffusion 0 1 0.5, size 0 1 0.5, mix 0 1 0.5, pitchshift -12 24 6, feedback 0 1 0.5,"
                        "feedbacklowcut 0 1 0.5, feedbackhighcut 0 1 0.5, modulationdepth 0 1 0.5"},
    {"ACD_SpectralReverb", "decay 0 1 0.5, spectralblend 0 1 0.5, pitch -12 12 -12, tone 0 1 0.5, mix 0 1 0.5"},
    // Delays.
    {"ACD_AutoSwellDelay", "delaytime 0.03 1.5 1, feedback 0 1 0.5, swell 0.1 4 2.05, wowflutter 0 1 0.5,"
                           "mix 0 1 0.5, tone 0 1 0.5, sensitivity 0 1 0.5, swelltaper 0 2 0, dryswell - - off,"
                           "tapTime 0.03 1.5 1"},
    {"ACD_BoilerPlateMono", "mix 0 1 0.5, delaytime 0.001 2 1, feedback 0 1 0.5, bright 2000 15000 8500,"
                            "attenuate 0 1 0.5, tapTime 0.001 2 1"},
    {"ACD_BoilerPlateMonoJUX", "mix 0 1 0.5, delaytime 0.03 1.5 1, feedback 0 1 0.5, bright 2000 15000 8500,"
                               "attenuate 0 1 0.5, tapTime 0.03 1.5 1"},
    {"ACD_BoilerPlateStereo", "mix 0 1 0.5, delaytimeleft 0.001 2 1, delaytimeright 0.001 2 1, feedback 0 1 0.5,"
                              "bright 2000 15000 8500, attenuate 0 1 0.5, tapTime 0.001 2 1"},
    {"ACD_BoilerPlateDelayFilter ACD_BoilerPlateStereoFilter",
     "level -60 0 -30, time 0.03 1.11 1, feedback 0 1 0.5, frequency 0 1 0.5, resonance 0 1 0.5,"
     "tapTime 0.03 1.11 1"},
    {"ACD_BoilerPlatePingPong", "dlytime 0.03 1.5 1, wetlvl 0.001 1 0.5005, feedback 0 1 0.5, fdbkfc 0 1 0.5,"
                                "stereodepth 0 1 0.5, tapTime 0.03 1.5 1"},
    // The reverse delay's time reads the tempo object's 1 s, above its 0.8 s range, until first set.
    {"ACD_BoilerPlateReverse", "level 0 1 0.5, time 0.03 0.8 1, feedback 0 1 0.5, attenuate 0 1 0.5,"
                               "chase 0 1 0.5, tapTime 0.03 0.8 1"},
    {"ACD_BoilerPlateTapeLite", "wetlvl -60 0 -30, dlytime 0.03 1.5 1, feedback 0 1 0.5, stereospread 0 1 0.5,"
                                "wowlevel 0 1 0.5, tapTime 0.03 1.5 1"},
    {"ACD_DM2", "delaytime 0.03 1.5 1, feedback 0 1 0.5, mix 0 1 0.5, tapTime 0.03 1.5 1"},
    {"ACD_EchoMachine", "time 0.03 1.5 1, feedback 0 1 0.5, mix 0 1 0.5, tapTime 0.03 1.5 1"},
    {"ACD_Doubler", "layers 0 1 0, variation 0 1 0.5, wet 0 1 0.5, dry 0 1 0.5, spread 0 1 0.5"},
    {"ACD_DuckingDelay", "level -60 0 -30, time 0.03 2 1, feedback 0 1 0.5, release 0.001 1 0.5005,"
                         "sensitivity -60 0 -30, tapTime 0.03 2 1"},
    {"ACD_ModDelay", "mix 0 1 0.5, feedback 0 1 0.5, fblowcut 0 1 0.5, fbhighcut 0 1 0.5, dlytime 0.03 2 1,"
                     "modratehz 0.1 10 5.05, moddepth 0 1 0.5, dlymodtype 0 4 0, panratehz 0.1 10 5.05,"
                     "pandepth 0 1 0.5, panmodtype 0 4 0, tapTime 0.03 2 1"},
    {"ACD_DynamicDelay", "delaytime 0.03 2 1, feedback 0 1 0.5, mix 0 1 0.5, fbklowcut 0 1 0.5,"
                         "fbkhicut 0 1 0.5, modspeedhz 0.1 10 5.05, moddepth 0 1 0.5, modmode 0 4 0,"
                         "threshold 0 1 0.5, attenuationdb -60 0 -30, releaseseconds 0.001 1 0.5005,"
                         "tapTime 0.03 2 1"},
    {"ACD_EchoplexEP3", "delaytime 0.03 1.5 1, sustain 0 1 0.5, recordlevel 0 1 0.5, mix 0 1 0.5, bias 0 1 0.5,"
                        "noiselevel 0 1 0.5, wowflutter 0 1 0.5, bypassed - - off, tapTime 0.03 1.5 1"},
    {"ACD_EchoplexEP3Stereo", "delaytimeleft 0.03 1.5 1, delaytimeright 0.03 1.5 1, sustain 0 1 0.5,"
                              "recordlevel 0 1 0.5, mix 0 1 0.5, bias 0 1 0.5, noiselevel 0 1 0.5,"
                              "wowflutter 0 1 0.5, bypassed - - off, tapTime 0.03 1.5 1"},
    {"ACD_Ravell", "time 0 3 1, numlayers 1 4 1, numloops 1 8 1, mix 0 1 0.5, speedmode -1 11 -1,"
                   "stereowidth 0 1 0.5, pitchshift -12 12 -12, reverse - - off, freeze - - off,"
                   "overdub - - off, undooverdub - - off, tapTime 0 3 1"},
    {"ACD_MemoryMan", "blend 0 1 0.5, level 0 1 0.5, feedback 0 1 0.5, chrvib - - off, depth 0 1 0.5,"
                      "delay 0.03 1 1, noiselvl 0 1 0.5, tapTime 0.03 1 1"},
    {"ACD_MemoryManStereo", "blend 0 1 0.5, level 0 1 0.5, feedback 0 1 0.5, chrvib - - off, depth 0 1 0.5,"
                            "delayleft 0.03 1 1, delayright 0.03 1 1, noiselvl 0 1 0.5, tapTime 0.03 1 1"},
    {"ACD_HoldDelay", "time 0.005 2 1, feedback 0 1 0.5, mix 0 1 0.5, hold 0 1 0, glide 0 1 0, quality 0 1 0,"
                      "tapTime 0.005 2 1"},
    {"ACD_HoldDelayStereo", "delayleft 0.005 2 1, delayright 0.005 2 1, feedback 0 1 0.5, mix 0 1 0.5,"
                            "hold 0 1 0, glide 0 1 0, quality 0 1 0, tapTime 0.005 2 1"},
    {"ACD_BVPingPong", "delaytime 0.001 2 1, mixlevel 0 1 0.5, feedback 0 1 0.5, fdbkfc 0 1 0.5,"
                       "stereospread 0 1 0.5, offset 0 1 0.5, tapTime 0.001 2 1"},
    {"ACD_BVReverse", "dlytime 0.03 1.5 1, wetdrymix 0 1 0.5, fwdlevel 0 1 0.5, inputlevel 1 1 1,"
                      "feedback 0 1 0.5, lowshelfgain -40 0 -20, highshelfgain -40 0 -20, tapTime 0.03 1.5 1"},
    {"ACD_BVDelayFilter", "delaytime 0.001 2 1, mixlevel 0 1 0.5, feedback 0 1 0.5, sweepspeed 0 1 0.5,"
                          "sweepdepth 0 1 0.5, resonance 0 1 0.5, filtermix 0 1 0.5, tapTime 0.001 2 1"},
    {"ACD_BVDelayFilterStereo", "delaytime 0.001 2 1, mixlevel 0 1 0.5, feedback 0 1 0.5, stereospread 0 1 0.5,"
                                "offset 0 1 0.5, filtermix 0 1 0.5, sweepspeed 0 1 0.5, sweepdepth 0 1 0.5,"
                                "resonance 0 1 0.5, tapTime 0.001 2 1"},
    // The multi-tap delay's time reads the tempo object's 1 s, above its 0.5 s range, until first set.
    {"ACD_MultitapDelay", "level -60 0 -30, time 0.03 0.5 1, feedback 0 1 0.5, brite 2000 15000 8500, mode 0 3 0,"
                          "tapTime 0.03 0.5 1"},
    {"ACD_SpectralDelay", "delaytime 0 1.5 1, feedback 0 1 0.5, delaydensity 1 5 1, pattern 0 1 0, attack 0 1 0.5,"
                          "spread 0 1 0.5, pitch -12 12 -12, lofi 0 1 0.5, mix 0 1 0.5, tapTime 0 1.5 1"},
    {"ACD_Polyhedron", "blend 0 1 0.5, voice1 -12 12 -12, voice2 -12 12 -12, delayleft 0.001 2 1,"
                       "delayright 0.001 2 1, feedback 0 1 0.5, attack 0 1 0.5, crystallize - - off,"
                       "stereo 0 1 0.5, lofi 0 1 0.5, tapTime 0.001 2 1"},
    // The external cabinet (its cabinet list, read apart, starts at "Ampeg810E").
    {"ACD_ExternalCab", "hpf 20 500 260, lowfreq 20 500 260, lowfreqresonance 0 12 6, lowfreqq 0.1 10 5.05,"
                        "cabinetresonance 0 12 6, highfreq 1000 20000 10500, highfreqresonance 0 12 6,"
                        "highfreqq 0.1 10 5.05, lpf 1000 20000 10500, outputlevel -36 0 -18"},
    // The polyphonic pitch units: the shifts start at the lowest item of their lists.
    {"ACD_PolyPitchShifter", "pitchshiftcoarse -12 12 -12, resolution 0 2 0, tracking 0 1 0, mix 0 1 0.5"},
    {"ACD_PolyChord", "blend 0 1 0.5, voice1 -24 12 -24, voice2 -24 12 -24, voice3 -24 12 -24, attack 0 1 0.5,"
                      "lofi 0 1 0.5"},
};

std::vector<std::string> idsOf(const char* ids) {
    std::vector<std::string> out;
    std::istringstream words(ids);
    for (std::string id; words >> id;) {
        out.push_back(id);
    }
    return out;
}

// Each model's own controls are the listed ones in the listed order, with the listed ranges, and a
// unit as the model database builds it reads the listed values; a tempo unit's tempo reads 120 bpm
// and its note divisions "off".
TEST(EffectUnitStartValues, EachModelsControlsStartAtTheirValues) {
    AcdDspUnitDatabase database;
    for (const Model& model : kModels) {
        const std::vector<Control> controls = parse(model.controls);
        for (const std::string& id : idsOf(model.ids)) {
            SCOPED_TRACE(id);
            const acd::ModelDefinition* definition = acd::findModelDefinition(id);
            ASSERT_NE(definition, nullptr);
            std::vector<std::string> own;
            for (const acd::ControlDefinition& entry : definition->controls) {
                if (!entry.ownedByBase && entry.controlType != "list") {
                    own.push_back(entry.controlId);
                }
            }
            std::vector<std::string> listed;
            for (const Control& control : controls) {
                listed.push_back(control.id);
            }
            EXPECT_EQ(own, listed);

            const std::unique_ptr<IDspUnit> unit(database.create(id, kBlockSize, kSampleRate));
            ASSERT_EQ(unit->getName(), id);
            for (const Control& control : controls) {
                SCOPED_TRACE(control.id);
                const acd::ControlDefinition* entry = nullptr;
                for (const acd::ControlDefinition& candidate : definition->controls) {
                    entry = candidate.controlId == control.id ? &candidate : entry;
                }
                ASSERT_NE(entry, nullptr);
                EXPECT_EQ(entry->min.has_value(), control.min.has_value());
                if (control.min) {
                    EXPECT_DOUBLE_EQ(*entry->min, *control.min);
                    EXPECT_DOUBLE_EQ(*entry->max, *control.max);
                }
                // Read as a float at most: the printed figure to well within half a unit of its
                // last digit.
                EXPECT_NEAR(numberOf(*unit->getParameter(control.id)), control.fresh,
                            1e-6 * std::max(1.0, std::fabs(control.fresh)));
            }
            if (definition->tempo) {
                EXPECT_EQ(dynamic_cast<Parameter<float>&>(*unit->getParameter("tapTimeBPM")).get(), 120.0f);
                for (const acd::ControlDefinition& entry : definition->controls) {
                    if (entry.controlType == "list" && entry.controlId.rfind("noteDivision", 0) == 0) {
                        EXPECT_EQ(dynamic_cast<Parameter<std::string>&>(*unit->getParameter(entry.controlId)).get(),
                                  "off")
                            << entry.controlId;
                    }
                }
            }
        }
    }
}

// The external cabinet's impedance-curve selector starts at the first cabinet of its list.
TEST(EffectUnitStartValues, TheExternalCabinetStartsOnTheFirstCabinet) {
    AcdDspUnitDatabase database;
    const std::unique_ptr<IDspUnit> unit(database.create("ACD_ExternalCab", kBlockSize, kSampleRate));
    EXPECT_EQ(dynamic_cast<Parameter<std::string>&>(*unit->getParameter("sicid")).get(), "Ampeg810E");
    const acd::ModelDefinition* definition = acd::findModelDefinition("ACD_ExternalCab");
    ASSERT_NE(definition, nullptr);
    const acd::ControlDefinition* sicid = nullptr;
    for (const acd::ControlDefinition& entry : definition->controls) {
        sicid = entry.controlId == "sicid" ? &entry : sicid;
    }
    ASSERT_NE(sicid, nullptr);
    EXPECT_EQ(sicid->controlType, "list");
    // 69 cabinets, then the user-shaped curve and no curve at all.
    ASSERT_EQ(sicid->listItems.size(), 71u);
    EXPECT_EQ(sicid->listItems.front(), "Ampeg810E");
    EXPECT_EQ(sicid->listItems[68], "VoxAC30_Celestion_Greenback");
    EXPECT_EQ(sicid->listItems[69], "User");
    EXPECT_EQ(sicid->listItems[70], "None");
    EXPECT_EQ(std::get<std::string>(sicid->defaultValue), "Ampeg810E");
}

// The pedals' input loads, in ohms and picofarads: the two phasers, the three drive pedals with a
// voicing switch and the one with a boost switch, the photocell vibe, the fuzzes, boosters and
// overdrives with a load of their own, and three that keep the base's 1e6 and 0.01.
TEST(EffectUnitStartValues, ThePedalsGiveTheirInputLoads) {
    AcdDspUnitDatabase database;
    const struct {
        const char* id;
        float ohms;
        float capacitance;
    } rows[] = {
        {"ACD_PhaserP90", 480000.0f, 0.0f},  {"ACD_SmallStone", 1000000.0f, 0.0f},
        {"ACD_KingOfTone", 500000.0f, 2.0f}, {"ACD_TimmyV3", 580000.0f, 110.0f},
        {"ACD_Blumes", 1000000.0f, 0.0f},    {"ACD_Plumes", 1000000.0f, 0.0f},
        {"ACD_UniVibe", 44800.0f, 0.0f},
        {"ACD_GreenRussianBmp", 45000.0f, 0.0f}, {"ACD_RamsHeadBmp", 36000.0f, 0.0f},
        {"ACD_GeFuzzFace", 12000.0f, 0.0f},      {"ACD_RoundFuzz", 12000.0f, 0.0f},
        {"ACD_Rangemaster", 14000.0f, 60.0f},    {"ACD_KlonCentaur", 1000000.0f, 0.0f},
        {"ACD_SD1", 322000.0f, 47000.0f},        {"ACD_TubeScreamer", 287000.0f, 2.5f},
        {"ACD_ZenDrive", 1000000.0f, 0.0f},      {"ACD_BigFuzz", 1000000.0f, 0.01f},
        {"ACD_BigFuzzKV", 1000000.0f, 0.01f},    {"ACD_BluesDriver", 1000000.0f, 0.01f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const std::unique_ptr<IDspUnit> unit(database.create(row.id, kBlockSize, kSampleRate));
        auto* bypassable = dynamic_cast<DspUnitBypassStereo*>(unit.get());
        ASSERT_NE(bypassable, nullptr);
        EXPECT_EQ(bypassable->getDspUnitImpedance(), row.ohms);
        EXPECT_EQ(bypassable->getDspUnitCapacitance(), row.capacitance);
    }
}

TEST(EffectUnitStartValues, ThePitchListsRunAnOctaveEachWay) {
    std::vector<std::string> names{"-Oct"};
    for (int n = 11; n >= 1; --n) {
        names.push_back("-" + std::to_string(n));
    }
    names.push_back("0");
    for (int n = 1; n <= 11; ++n) {
        names.push_back("+" + std::to_string(n));
    }
    names.push_back("+Oct");
    std::vector<int> values;
    for (int i = 0; i < 25; ++i) {
        values.push_back(i - 12);
    }
    const std::pair<const char*, const char*> lists[] = {{"ACD_SpectralReverb", "pitch"},
                                                         {"ACD_SpectralDelay", "pitch"},
                                                         {"ACD_Polyhedron", "voice1"},
                                                         {"ACD_Polyhedron", "voice2"}};
    for (const auto& [id, control] : lists) {
        SCOPED_TRACE(std::string(id) + " " + control);
        const acd::ModelDefinition* model = acd::findModelDefinition(id);
        ASSERT_NE(model, nullptr);
        const acd::UiDefinition* shown = nullptr;
        for (const acd::UiDefinition& entry : model->ui) {
            shown = entry.controlId == control ? &entry : shown;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->displayType, "multi");
        ASSERT_TRUE(shown->displayListItems.has_value());
        std::vector<std::string> shownNames;
        for (const DisplayNames& item : *shown->displayListItems) {
            shownNames.push_back(item.name32);
        }
        EXPECT_EQ(shownNames, names);
        EXPECT_EQ(shown->acdListMap, values);
    }
}

// Every generated modulation, reverb and delay unit starts its own controls by one rule: a
// continuous control at (min + max) / 2, a discrete one at its minimum, a switch off. The controls a
// tempo object drives read its 1 s (1 Hz in a rate unit) instead, and so does the tap time.
TEST(EffectUnitStartValues, ContinuousControlsStartMidRangeDiscreteOnesAtTheirMinimum) {
    const std::set<std::string> categories{"modulation", "reverb", "delay"};
    AcdDspUnitDatabase database;
    int checked = 0;
    for (const DspUnitRegistration* record : acd::builtInRegistrations()) {
        const acd::ModelDefinition* model = acd::findModelDefinition(record->name);
        if (model == nullptr || categories.count(model->algoCategory) == 0) {
            continue;
        }
        SCOPED_TRACE(record->name);
        const std::unique_ptr<IDspUnit> unit(database.create(record->name, kBlockSize, kSampleRate));
        ASSERT_EQ(unit->getName(), record->name);
        const std::set<std::string> driven{model->tapTempoParam, model->tapTempoParam2,
                                           model->tapTempoParam3.value_or("none")};
        for (const acd::ControlDefinition& entry : model->controls) {
            if (entry.ownedByBase || entry.controlType == "list" || entry.controlType == "string") {
                continue;
            }
            SCOPED_TRACE(entry.controlId);
            const double value = numberOf(*unit->getParameter(entry.controlId));
            if (driven.count(entry.name) != 0 || entry.controlId == "tapTime") {
                EXPECT_NEAR(value, 1.0, 1e-6);
            } else if (entry.controlType == "continuous") {
                EXPECT_NEAR(value, (*entry.min + *entry.max) / 2.0, 1e-6 * std::max(1.0, std::fabs(*entry.max)));
            } else if (entry.controlType == "discrete") {
                EXPECT_EQ(value, *entry.min);
            } else {
                EXPECT_EQ(value, 0.0);
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 500);
}

} // namespace
