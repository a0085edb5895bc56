// What the modulation, reverb and delay model units (and the drive, equaliser, filter and dynamics
// units, the external cabinet and the two polyphonic pitch units) read before their first init: every own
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
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "LogCapture.h"
#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-acd/Catalogue/effects/envelopefilters.h"
#include "dsp4-acd/Catalogue/effects/shimmerreverbs.h"
#include "dsp4-acd/Catalogue/effects/wahs.h"
#include "dsp4-acd/Catalogue/effects/whammies.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/DspUnitBypassStereo/DspUnitBypassStereo.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/Parameter/Parameter.h"

namespace {

// The block size and sample rate handed to every database.create call below. No test here runs a
// block of audio through a unit, so the readings show the state left by construction, or by the
// set, init or setArchive call that a test makes itself.
constexpr int kBlockSize = 512;
constexpr float kSampleRate = 44100.0f;

// A parameter's value as a number: a switch reads 0 or 1.
double numberOf(IParameter& parameter) {
    // The pointer form of dynamic_cast gives null when the parameter holds another value type, so
    // the types can be tried one after the other: float, then int, then the switch. The result
    // widens to double, which holds every float and every 32-bit int exactly, so the conversion
    // adds no error to the later comparisons.
    if (auto* number = dynamic_cast<Parameter<float>*>(&parameter)) {
        return number->get();
    }
    if (auto* whole = dynamic_cast<Parameter<int>*>(&parameter)) {
        return whole->get();
    }
    // The reference form throws std::bad_cast when the parameter is not a bool either, as with the
    // text value of a list control. Callers must therefore leave text controls out: kModels lists
    // none, and the mid-range test skips the "list" and "string" types before it calls this.
    return dynamic_cast<Parameter<bool>&>(parameter).get() ? 1.0 : 0.0;
}

// One control of a model: its range ("-" for a switch) and the value a fresh unit reads.
struct Control {
    // Spelled as in ControlDefinition::controlId and as getParameter takes it. The comparison is
    // case-sensitive, which is why tapTime keeps its capital T while the other ids are in lower
    // case.
    std::string id;
    // parse sets both or leaves both empty. Empty bounds mark a switch, and the first test expects
    // the descriptor's own minimum to be absent in that case too.
    std::optional<double> min, max;
    // One number for every kind of control: 0 for a switch that is off, the whole number for a
    // selector, the float for a knob. It need not lie within min and max: the reverse delay's time
    // has the range 0.03 to 0.8 and a fresh value of 1, so a range check on this field would
    // reject rows that are right.
    double fresh;
};

// "id min max fresh" per control, separated by commas; a switch is written "id - - off".
std::vector<Control> parse(const std::string& text) {
    // Filled in the order of the text. That order matters to the first test, which compares the
    // ids as a sequence and not as a set.
    std::vector<Control> controls;
    std::istringstream rows(text);
    std::string row;
    // Splits at the commas. The table's string literals are joined with nothing between them, so a
    // comma must end each piece that another follows. Without it "modshape 0 1 0" and "wetlvl 0 1
    // 0.5" would read as one row whose last field is "0wetlvl"; std::stod takes the leading 0,
    // wetlvl disappears from the list, and the comparison of ids then fails.
    while (std::getline(rows, row, ',')) {
        std::istringstream fields(row);
        std::string id, min, max, fresh;
        // Extraction skips leading blanks, so a space after a comma makes no difference. Text
        // after the fourth field is ignored, while a missing field leaves its string empty, and
        // std::stod then throws std::invalid_argument.
        fields >> id >> min >> max >> fresh;
        Control control{id, std::nullopt, std::nullopt, 0.0};
        // The minimum alone decides between a range and a switch, so the two dashes go together.
        // "depth 0 1 0.5" gives the bounds 0 and 1 and the fresh value 0.5; "colormode - - off"
        // keeps both bounds empty.
        if (min != "-") {
            control.min = std::stod(min);
            control.max = std::stod(max);
        }
        // The word "off" becomes 0.0, the number that numberOf returns for a false switch, so
        // switches and knobs go through the same comparison later. Any other word here makes
        // std::stod throw.
        control.fresh = fresh == "off" ? 0.0 : std::stod(fresh);
        controls.push_back(control);
    }
    return controls;
}

// One row of the table. Models belong in the same row only when ids, order, ranges and fresh
// values all agree, because every id in the row is held to the one parsed list. List controls stay
// out of the rows, as their values are text, and so do the controls a descriptor marks as owned by
// the base.
struct Model {
    const char* ids; // the models that share the controls, separated by spaces
    // The text that parse reads, in the order of the descriptor's controls. Both members point at
    // string literals, which live as long as the program, so the table owns nothing and needs no
    // cleanup.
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
     "ACD_BVNewAgeHallConv ACD_BVRichPlateConv ACD_BVWarmPlateConv ACD_HarwickDriveConv",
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
    {"ACD_RackDelay", "time 0.005 5 1, timescale 0.5 2 1.25, feedback 0 1 0.5, modtype 0 2 0, depth 0 1 0.5,"
                      "rate 0 1 0.5, mix 0 1 0.5, hold 0 1 0, multiply 0 1 0, diffusion 0 0.9 0.45, fbinv 0 1 0,"
                      "dlyinv 0 1 0, hicut 0 1 0, tapTime 0.005 5 1"},
    {"ACD_RackDelayStereo", "delayleft 0.005 5 1, delayright 0.005 5 1, timescale 0.5 2 1.25, feedback 0 1 0.5,"
                            "modtype 0 2 0, depth 0 1 0.5, rate 0 1 0.5, mix 0 1 0.5, hold 0 1 0, multiply 0 1 0,"
                            "diffusion 0 0.9 0.45, fbinv 0 1 0, dlyinv 0 1 0, hicut 0 1 0, stereomode 0 4 0,"
                            "tapTime 0.005 5 1"},
    {"ACD_SpaceEcho", "delaytime 0.03 1.5 1, sustain 0 1 0.5, recordlevel 0 1 0.5, mix 0 1 0.5, bass 0 1 0.5,"
                      "treble 0 1 0.5, mode 0 6 0, noiselevel 0 1 0.5, wowflutter 0 1 0.5, bypassed - - off,"
                      "tapTime 0.03 1.5 1"},
    {"ACD_SpaceEchoStereo", "delaytime 0.03 1.5 1, sustain 0 1 0.5, recordlevel 0 1 0.5, mix 0 1 0.5, bass 0 1 0.5,"
                            "treble 0 1 0.5, mode 0 6 0, noiselevel 0 1 0.5, wowflutter 0 1 0.5, bypassed - - off,"
                            "panhead1 0 1 0.5, panhead2 0 1 0.5, panhead3 0 1 0.5, tapTime 0.03 1.5 1"},
    {"ACD_HaloDelay ACD_HaloDelayStereo", "time 0.001 2 1, feedback 0 1 0.5, depth 0 1 0.5, rate 0 1 0.5,"
                                          "tone 0 1 0.5, highpass 0 1 0.5, saturation 0 1 0.5, mix 0 1 0.5,"
                                          "mode 0 5 0, tapTime 0.001 2 1"},
    {"ACD_ModDelayJUX", "mix 0 1 0.5, feedback 0 1 0.5, fblowcut 0 1 0.5, fbhighcut 0 1 0.5, dlytime 0.03 1.5 1,"
                        "modratehz 0.1 10 5.05, moddepth 0 1 0.5, dlymodtype 0 4 0, panratehz 0.1 10 5.05,"
                        "pandepth 0 1 0.5, panmodtype 0 4 0, tapTime 0.03 1.5 1"},
    {"ACD_MultiplyDelay", "delayleft 0.005 2 1, delayright 0.005 2 1, pana 0 1 0.5, panb 0 1 0.5, feedback 0 1 0.5,"
                          "modtype 0 1 0, depth 0 1 0.5, rate 0 1 0.5, mix 0 1 0.5, hold 0 1 0, multiply 0 3 0,"
                          "stereomode 0 4 0, quality 0 1 0, tapTime 0.005 2 1"},
    {"ACD_MultiplyDelayMono", "delay 0.005 2 1, feedback 0 1 0.5, modtype 0 1 0, depth 0 1 0.5, rate 0 1 0.5,"
                              "mix 0 1 0.5, hold 0 1 0, multiply 0 3 0, quality 0 1 0, tapTime 0.005 2 1"},
    {"ACD_StepFilterDelay", "delaytimeleft 0.001 2 1, delaytimeright 0.02 2 1, feedback 0 1 0.5, mix 0 1 0.5,"
                            "filtertype 0 2 0, depth 0 1 0.5, stepsmoothness 0 1 0.5, numsteps 1 8 1, stereo 0 1 0.5,"
                            "resonance 0.1 20 10.05, pattern 0 9 0, tapTime 0.001 2 1"},
    // The external cabinet (its cabinet list, read apart, starts at "Ampeg810E").
    {"ACD_ExternalCab", "hpf 20 500 260, lowfreq 20 500 260, lowfreqresonance 0 12 6, lowfreqq 0.1 10 5.05,"
                        "cabinetresonance 0 12 6, highfreq 1000 20000 10500, highfreqresonance 0 12 6,"
                        "highfreqq 0.1 10 5.05, lpf 1000 20000 10500, outputlevel -36 0 -18"},
    // The choruses and flangers: the tempo control and the tap time read the tempo object's 1 Hz and
    // 1 s; the tap-time ranges are the tempo objects' bounds as periods.
    {"ACD_ChorusCE2", "ratehz 0.3 4 1, depth 0 1 0.5, tapTime 0.25 3.3333333333333335 1"},
    {"ACD_ChorusCE2B", "ratehz 0.3 4 1, depth 0 1 0.5, effectlevel 0 1 0.5, tapTime 0.25 3.3333333333333335 1"},
    {"ACD_ChorusCE3", "ratehz 0.3 4 1, depth 0 1 0.5, stereomode - - off, tapTime 0.25 3.3333333333333335 1"},
    {"ACD_Chorus_CE5Mono", "mix 0 1 0.5, rate 0.257 8.747 1, depth 0 1 0.5, highpassfilter 0 1 0.5, lowpassfilter 0 1 0.5,"
                           "tapTime 0.11432491139819367 3.8910505836575875 1"},
    {"ACD_Chorus_CE5Stereo", "mix 0 1 0.5, rate 0.257 8.747 1, depth 0 1 0.5, highpassfilter 0 1 0.5,"
                             "lowpassfilter 0 1 0.5, width 0 1 0.5, tapTime 0.11432491139819367 3.8910505836575875 1"},
    {"ACD_DimensionChorus", "mix 0 1 0.5, mode 0 9 0"},
    {"ACD_ChorusSine ACD_ChorusTriangle",
     "ratehz 0.08 10 1, depth 0 1 0.5, lrphase 0 1 0.5, avgdelay 0 1 0.5, wetlvl 0 1 0.5, tapTime 0.1 10 1"},
    {"ACD_FlangerSine ACD_FlangerTriangle",
     "ratehz 0.08 10 1, depth 0 1 0.5, lrphase 0 1 0.5, fdbklvl 0 1 0.5, wetlvl 0 1 0.5, tapTime 0.1 10 1"},
    {"ACD_Flanger2p0Mono", "ratehz 0.1 12 1, depth 0 1 0.5, feedback 0 1 0.5, manual 0 1 0.5,"
                           "tapTime 0.08333333333333333 10 1"},
    {"ACD_Flanger2p0Stereo", "ratehz 0.1 12 1, depth 0 1 0.5, lrphase 0 180 90, feedback 0 1 0.5, manual 0 1 0.5,"
                             "tapTime 0.08333333333333333 10 1"},
    {"ACD_ElectricMistress", "ratehz 0.0455 11.5 1, depth 0 1 0.5, feedback 0 1 0.5, filtermatrixmode - - off,"
                             "tapTime 0.08695652173913043 10 1"},
    {"ACD_KdzFlanger", "manual 0 1 0.5, width 0 1 0.5, speed 0.078 8.26 1, regen 0 1 0.5, tapTime 0.12106537530266344 10 1"},
    // The hall, room and plate reverbs.
    {"ACD_BVLargeHall ACD_BVSmallHall",
     "predelay 0 500 250, damping 0 1 0.5, decay 0 1 0.5, highshelfgaindb -12 12 0, lowshelfgaindb -12 12 0,"
     "hallsize 0 100 50, diffusion 0 1 0.5, earlydispersion - - off, mix 0 1 0.5, modulationdepth 0 100 50"},
    {"ACD_BVLargeRoom", "predelay 0 500 250, damping 0 1 0.5, decay 0 1 0.5, highshelfgaindb -12 12 0,"
                        "lowshelfgaindb -12 12 0, roomsize 0 100 50, diffusion 0 1 0.5, earlydispersion - - off, mix 0 1 0.5"},
    {"ACD_BVSmallRoom", "predelay 0 500 250, damping 0 1 0.5, decay 0 1 0.5, highshelfgaindb -12 12 0,"
                        "lowshelfgaindb -12 12 0, roomsize 0 30 15, diffusion 0 1 0.5, earlydispersion - - off, mix 0 1 0.5"},
    {"ACD_BVLargePlate", "wetdrymix 0 1 0.5, decay 0 1 0.5, diffusion 0 1 0.5, earlylatebalance 0 1 0.5, higheq 0 1 0.5,"
                         "loweq 0 1 0.5, highdampgaindb -20 0 -10, lowdampgaindb -20 0 -10"},
    {"ACD_BVSmallPlate", "wetdrymix 0 1 0.5, decay 0 1 0.5, diffusion 0 1 0.5, earlylatebalance 0 1 0.5, higheq 0 1 0.5,"
                         "loweq 0 1 0.5, highdamping 0 1 0.5, lowdamping 0 1 0.5"},
    // The JC and three-voice choruses, the vibratos, tremolos, panner and ring modulator.
    {"ACD_JC120ChorusEffect", "outputmode - - off"},
    {"ACD_JC120VibratoEffect", "speed 0.958 8.26 1, depth 0 1 0.5, outputmode - - off,"
                               "tapTime 0.12106537530266344 1.0438413361169103 1"},
    {"ACD_TriStereoChorus ACD_TriStereoChorusLite",
     "rate 0 1 0.5, intensityleft 0 1 0.5, intensitycenter 0 1 0.5, intensityright 0 1 0.5, sparkle 0 1 0.5,"
     "feedback 0 1 0.5, stereo - - off, presetmode - - off, manualmode - - off"},
    {"ACD_UniVibe", "intensity 0 1 0.5, speed 0 8.3 1, mode - - off, inputbuffermode - - off, volume 0 1 0.5,"
                    "tapTime 0.12048192771084336 10 1"},
    {"ACD_VibratoVB2", "ratehz 2.4 15 1, depth 0 1 0.5, risetime 0 10 5, tapTime 0.06666666666666667 0.4166666666666667 1"},
    {"ACD_Ossiter", "ratehz 0.67 5.67 1, depth 0 1 0.5, lrphase 0 1 0.5, fdbklvl 0 1 0.5, wetlvl 0 1 0.5,"
                    "tapTime 0.1763668430335097 1.4925373134328357 1"},
    {"ACD_TremoloBias", "ratehz 0.75 12 1, intensity 0 1 0.5, level 0 1 0.5, tapTime 0.08333333333333333 1.3333333333333333 1"},
    {"ACD_TremoloHarmonic", "ratehz 1.75 8.5 1, intensity 0 1 0.5, lfoshape 0 1 0.5, mode 0 1 0.5,"
                            "tapTime 0.11764705882352941 0.5714285714285714 1"},
    {"ACD_TremoloSine", "ratehz 1.3 10 1, dutycycle 0 1 0.5, lfoclip 0 1 0.5, shape 0 1 0.5, wetlvl 0 1 0.5,"
                        "tapTime 0.1 0.7692307692307692 1"},
    {"ACD_TremoloVintage", "ratehz 1.3 10 1, dutycycle 0 1 0.5, attackratio 0 1 0.5, releaseratio 0 1 0.5, wetlvl 0 1 0.5,"
                           "tapTime 0.1 0.7692307692307692 1"},
    {"ACD_TrisoletTremolo", "ratehz 0.975 10.8 1, intensity 0 1 0.5, lfoshape 0 2 0,"
                            "tapTime 0.09259259259259259 1.0256410256410258 1"},
    {"ACD_BVWL65Tremolo", "speed 0 1 0.5, intensity 0 1 0.5"},
    {"ACD_StepTremolo", "delaytime 0.02 2 1, depth 0 1 0.5, stepsmoothness 0 1 0.5, numsteps 1 8 1, stereo 0 1 0.5,"
                        "randomizeorder 0 1 0.5, restartsequence - - off, mix 0 1 0.5, speedglitch 0 1 0.5,"
                        "step1gaindb -100 0 -50, step2gaindb -100 0 -50, step3gaindb -100 0 -50, step4gaindb -100 0 -50, step5gaindb -100 0 -50, step6gaindb -100 0 -50, step7gaindb -100 0 -50, step8gaindb -100 0 -50, tapTime 0.02 2 1"},
    {"ACD_StereoPanner", "rate 0.5 10 1, secondaryrt 0.5 10 5.25, depth 0 1 0.5, sensitivity 0 1 0.5, ramp 0 1 0.5,"
                         "mode 0 2 0, rtoneortwo - - off, enabledynamics - - off, tapTime 0.1 2 1"},
    {"ACD_RingModulator", "ratehz 0.1 1000 1, depth 0 1 0.5, balance 0 1 0.5, dutycycle 0 1 0.5, modshape 0 1 0.5,"
                          "wetlvl 0 1 0.5, tapTime 0.001 10 1"},
    // The algorithmic ambience, arena, hall, room, cloud and synth reverbs.
    {"ACD_Ambient", "level -60 0 -30, decay 100 20000 10050, dwell 0 1 0.5, diffuse 0 1 0.5, tone 100 20000 10050"},
    {"ACD_Arena", "wetlvl -60 0 -30, decay 0 1 0.5, dwell 0 1 0.5, diffuse 0 1 0.5, tone 0 1 0.5"},
    {"ACD_VelmarLargeHall ACD_VelmarSmallRoom",
     "wetlvl 0 1 0.5, decay 0 1 0.5, dwell 0 1 0.5, diffuse 0 1 0.5, tone 0 1 0.5"},
    {"ACD_VelmarLargeModulatedHall ACD_VelmarSmallModulatedHall",
     "wetlvl -60 0 -30, decay 0 1 0.5, dwell 0 1 0.5, diffuse 0 1 0.5, tone 0 1 0.5, depth 0 1 0.5, ratehz 0.1 8 4.05,"
     "lowcut 0 1 0.5"},
    {"ACD_Cirrostratus", "mix 0 1 0.5, decay 0 1 0.5, synthesis 0 1 0.5, synthwave 0 10 0, synthfiltfc 1000 22000 11500,"
                         "synthattack 0 1 0.5, synthpitch -24 12 -6, modulation 0 1 0.5, damping 0 1 0.5, gate 0 1 0.5,"
                         "highcut 0 1 0.5, lowcut 0 1 0.5"},
    {"ACD_CirrostratusLite", "mix 0 1 0.5, decay 0 1 0.5, modulation 0 1 0.5, damping 0 1 0.5, gate 0 1 0.5,"
                             "highcut 0 1 0.5, lowcut 0 1 0.5"},
    {"ACD_CloudReverb", "mix 0 1 0.5, tone 0 1 0.5, decay 0 1 0.5, diffuse 0 1 0.5, hidampfreq 1500 15000 8250,"
                        "lodampfreq 20 800 410, ratehz 0.05 8 4.025, depth 0 1 0.5"},
    // The drive pedals: knobs 0..1 at 0.5, the coloured boxes' output levels in decibels.
    {"ACD_ObsessiveDrive", "drive 0 1 0.5, tone 0 1 0.5, volume 0 1 0.5, filter 0 1 0, blend 0 1 0.5"},
    {"ACD_LargeOverdrive", "level 0 1 0.5, gain 0 1 0.5, lowtone 0 1 0.5, midtone 0 1 0.5, hightone 0 1 0.5"},
    {"ACD_TubeDriver", "outlevel 0 1 0.5, hilevel 0 1 0.5, lolevel 0 1 0.5, tubedrive 0 1 0.5, bias 0 1 0.5,"
                       "tubetype - - off"},
    {"ACD_Blackbox", "outputlevel -40 -7 -23.5, gain 0 1 0.5, tone 0 1 0.5"},
    {"ACD_Orangebox", "outputlevel -40 0 -20, gain 0 1 0.5, tone 0 1 0.5"},
    {"ACD_Yellowbox", "outputlevel -40 -8.5 -24.25, gain 0 1 0.5"},
    {"ACD_Greenbox", "outputlevel -27 0 -13.5, gain 0 1 0.5, tone 0 1 0.5, mix 0 1 0.5"},
    {"ACD_Greenbox10", "drive 0 1 0.5, tone 0 1 0.5, level 0 1 0.5, blend 0 1 0.5, bassmode 0 2 0"},
    {"ACD_DS1", "level 0 1 0.5, distortion 0 1 0.5, tone 0 1 0.5"},
    {"ACD_DistortionPlus", "outputlevel 0 1 0.5, distortion 0 1 0.5"},
    {"ACD_Rat", "distortion 0 1 0.5, filter 0 1 0.5, volume 0 1 0.5"},
    {"ACD_BluesBreaker", "gain 0 1 0.5, tone 0 1 0.5, volume 0 1 0.5, rev - - off"},
    {"ACD_Lightspeed", "loudness 0 1 0.5, drive 0 1 0.5, freq 0 1 0.5"},
    {"ACD_FablorDrive", "gain 0 1 0.5, output 0 1 0.5, treble 0 1 0.5"},
    {"ACD_JRockettDude", "drive 0 1 0.5, treble 0 1 0.5, deep 0 1 0.5, level 0 1 0.5"},
    {"ACD_BluesDriver", "level 0 1 0.5, tone 0 1 0.5, gain 0 1 0.5"},
    {"ACD_KlonCentaur", "gain 0 1 0.5, treble 0 1 0.5, output 0 1 0.5"},
    {"ACD_NobelsOdr1", "drive 0 1 0.5, basscutenable - - off, spectrum 0 1 0.5, level 0 1 0.5"},
    {"ACD_Marrek", "tonea 0 1 0.5, gaina 0 1 0.5, blendamount 0 1 0.5, toneb 0 1 0.5, gainb 0 1 0.5, level 0 1 0.5,"
                   "blendmode - - off, bassboostmode - - off"},
    {"ACD_Palladium", "midfreq 0 1 0.5, midgain 0 1 0.5, bassgain 0 1 0.5, trebgain 0 1 0.5, presence 0 1 0.5,"
                      "level 0 1 0.5, gain 0 1 0.5, resonance 0 1 0.5, boost 0 1 0.5, boostenable - - off"},
    {"ACD_RackPreamp", "pre 0 1 0.5, level 0 1 0.5, post 0 1 0.5"},
    {"ACD_Rockman", "mode 0 3 0, volume 0 1 0.5, inputgain 0 1 0.5, effects 0 3 0"},
    {"ACD_ModernBassOverdrive", "level 0 1 0.5, drive 0 1 0.5, blend 0 1 0.5, bass 0 1 0.5, treb 0 1 0.5, pres 0 1 0.5"},
    // The equalisers. The five-band parametric one reports its algorithm's starts (every band a
    // high cut at 1000 Hz, Q 0.707, 0 dB, 12 dB/octave, not bypassed).
    {"ACD_FiveBandParamEQ", "filter1type 0 4 4, filter1frequency 20 20000 1000, filter1q 0.1 10 0.707, filter1gaindb -12 12 0,"
                            "filter1order 0 4 1, filter1bypass - - off, filter2type 0 4 4, filter2frequency 20 20000 1000, filter2q 0.1 10 0.707, filter2gaindb -12 12 0,"
                            "filter2order 0 4 1, filter2bypass - - off, filter3type 0 4 4, filter3frequency 20 20000 1000, filter3q 0.1 10 0.707, filter3gaindb -12 12 0,"
                            "filter3order 0 4 1, filter3bypass - - off, filter4type 0 4 4, filter4frequency 20 20000 1000, filter4q 0.1 10 0.707, filter4gaindb -12 12 0,"
                            "filter4order 0 4 1, filter4bypass - - off, filter5type 0 4 4, filter5frequency 20 20000 1000, filter5q 0.1 10 0.707, filter5gaindb -12 12 0,"
                            "filter5order 0 4 1, filter5bypass - - off, leveldb -6 6 0"},
    {"ACD_PalomarFiveBandEq1", "low -12 12 0, lowmid -12 12 0, mid -12 12 0, highmid -12 12 0, high -12 12 0, gain -12 12 0"},
    {"ACD_PalomarSevenBandEq", "band1 -12 12 0, band2 -12 12 0, band3 -12 12 0, band4 -12 12 0, band5 -12 12 0,"
                               "band6 -12 12 0, band7 -12 12 0, gain -12 12 0"},
    {"ACD_PalomarPEQ", "bass -12 12 0, mid -12 12 0, midfreq 200 2000 1100, midq 0.2 0.6 0.4, treb -12 12 0, gain -12 12 0"},
    {"ACD_BVBassGraphicEQ7 ACD_BVGraphicEQ7Wide", "band1 -15 15 0, band2 -15 15 0, band3 -15 15 0, band4 -15 15 0,"
                                                 "band5 -15 15 0, band6 -15 15 0, band7 -15 15 0, gain -15 15 0"},
    {"ACD_TenBandEQMono ACD_TenBandEQStereo", "gain31hz -12 12 0, gain62hz -12 12 0, gain125hz -12 12 0, gain250hz -12 12 0, gain500hz -12 12 0,"
                                           "gain1khz -12 12 0, gain2khz -12 12 0, gain4khz -12 12 0, gain8khz -12 12 0, gain16khz -12 12 0,"
                                           "overallgain -12 12 0"},
    // The wahs, envelope filters, step filter, lo-fi and pass filters (the wah's lists are read apart).
    {"ACD_CryBabyGCB95 ACD_CryBabyV847", "position 0 1 0.5"},
    {"ACD_CryBabyQ535", "position 0 1 0.5, q 0 1 0.5"},
    {"ACD_EcFilter", "level 0 1 0.5, mode 0 3 0, type 0 2 0, dampingcoef 0 1 0.5, threshold 0 1 0.5"},
    {"ACD_KorgA2AutoWah", "sensitivity 0 1 0.5, fc 0 1 0.5, resonance 0 1 0.5, attack 0 1 0.5, release 0 1 0.5"},
    {"ACD_MicroTronIV", "peak 0 1 0.5, gain 0 1 0.5, level 0 1 0.5, lphpbp 0 2 0, lohi - - off, updown - - off"},
    {"ACD_StepFilter", "delaytime 0.02 2 1, filtertype 0 2 0, depth 0 1 0.5, stepsmoothness 0 1 0.5, numsteps 1 8 1,"
                       "stereo 0 1 0.5, randomizeorder 0 1 0.5, restartsequence - - off, mix 0 1 0.5,"
                       "speedglitch 0 1 0.5, resonance 0.1 20 10.05, step1fc 20 20000 10010, step2fc 20 20000 10010, step3fc 20 20000 10010, step4fc 20 20000 10010, step5fc 20 20000 10010, step6fc 20 20000 10010, step7fc 20 20000 10010, step8fc 20 20000 10010,"
                       "tapTime 0.02 2 1"},
    {"ACD_LoFi", "mix 0 1 0.5, wobbledepth 0 1 0.5, wobblerate 0 1 0.5, dropoutdepth 0 1 0.5, dropoutrate 0 1 0.5,"
                 "profile 0 1 0.5, noiselevel 0 1 0.5, drive 0 1 0.5, drivetype - - off"},
    {"ACD_LowPass ACD_HighPass", "fc 20 20000 10010, q 0.1 10 5.05, order 0 1 0"},
    {"ACD_HighLowPass", "hpffc 20 1000 510, hpforder 0 4 0, hpfbypass - - off, lpffc 1000 20000 10500, lpforder 0 4 0,"
                        "lpfbypass - - off"},
    {"ACD_NotchFilter", "cutdb -24 0 -12, fc 20 20000 10010, q 0.1 10 5.05"},
    // The dynamics units (the lists are read apart). The display controls report the algorithms'
    // readings, 0 before any block, in place of their -60 and -8.5.
    {"ACD_CS3", "level 0 1 0.5, tone 0 1 0.5, attack 0 1 0.5, sustain 0 1 0.5"},
    {"ACD_CompressorSimple", "comppreset 0 3 0"},
    {"ACD_CompressorSimpleSoftKnee", "attacktime 1e-05 1 0.500005, releasetime 0.001 3 1.5005, thresholddb -80 6 -37,"
                                     "kneewidthdb 0 18 9, makeupgaindb -30 30 0, drywet 0 1 0.5,"
                                     "displaygainreductiondb -120 0 0"},
    {"ACD_DynaComp", "sensitivity 0 1 0.5, output 0 1 0.5"},
    {"ACD_Sustain", "output 0 1 0.5, sensitivity 0 1 0.5"},
    {"ACD_UA1176", "input 0 1 0.5, output 0 1 0.5, blend 0 1 0.5, attack 0 1 0.5, release 0 1 0.5, metermode - - off,"
                   "gainreductionactive - - off, displaymetervalue -20 3 0"},
    {"ACD_ChromeGate", "threshold -70 10 -30, floor -120 -60 -90"},
    {"ACD_NoiseGate", "thresholddb -50 -20 -35, depthknob 0 1 0.5"},
    {"ACD_NoiseGatePalomar", "ngtype 0 5 0, thresholddb -50 -20 -35, depthknob 0 1 0.5"},
    {"ACD_VolumePedal", "pedal 0 1 0.5"},
    {"ACD_VolumeSwell", "swelltime 0.1 4 2.05, sensitivity 0 1 0.5, swelltaper 0 2 0"},
    {"ACD_SlowAttack", "attack 0 1 0.5"},
    // The pitch shifters over one delay: the delay reads the tempo object's 1 s, above its 0.5 s range.
    {"ACD_ChromaticPitchShifter", "pitch -2400 2400 0, hightrim 0 1 0.5, wetdry 0 1 0.5, delay 0 0.5 1,"
                                  "feedback 0 1 0.5, tapTime 0 0.5 1"},
    {"ACD_DiatonicPitchShifter", "diatonicpitchinterval -7 14 -7, hightrim 0 1 0.5, wetdry 0 1 0.5, key 0 11 0,"
                                 "scale 0 8 0, delay 0 0.5 1, feedback 0 1 0.5, tapTime 0 0.5 1"},
    {"ACD_MicroPitch", "mix 0 1 0.5, pitchl 0 50 25, pitchr -50 0 -25, dlyleft 0 0.5 0.25, dlyright 0 0.5 0.25,"
                       "feedback 0 1 0.5, spread 0 1 0.5"},
    {"ACD_Bramlet", "level 0 1 0.5, octdown 0 1 0.5, octup 0 1 0.5"},
    {"ACD_POG", "originallevel 0 1 0.5, down2level 0 1 0.5, down1level 0 1 0.5, fifthlevel 0 1 0.5, up1level 0 1 0.5,"
                "up2level 0 1 0.5, attack 0 1 0.5, hicut 0 1 0.5"},
    {"ACD_WhammyV5Classic", "pitch 0 9 0, pedal 0 1 0.5"},
    {"ACD_WhammyV5Harmony", "mix 0 1 0.5, pitch 0 8 0, pedal 0 1 0.5"},
    {"ACD_WhammyV5Detune", "pedal 0 1 0.5"},
    // The sustainer's trigger starts at "Trigger A" (0) and its pitch at -24, below its list.
    {"ACD_DeepFreeze", "freeze 0 2 0, dry 0 1 0.5, wet 0 1 0.5, attacktime 0 1 0.5, decaytime 0 1 0.5,"
                       "glisstime 0 1 0.5, freezemode 0 2 0, freezepitch -24 24 -24"},
    {"ACD_Freeze", "freeze 0 2 0, dry 0 1 0.5, wet 0 1 0.5"},
    {"ACD_Freqout", "feedbacktype 0 6 0, onset 0 1 0.5, level 0 1 0.5"},
    {"ACD_GranularArp", "time 0 1 1, numlayers 1 4 1, division 1 13 1, steps 1 17 1, mix 0 1 0.5, arpscale 0 35 0,"
                        "arpdirection 0 2 0, arprange 0 7 0, stereowidth 0 1 0.5, pitchshift -24 24 -24,"
                        "speed -2 3 -2, speedrandomization 0 1 0.5, reverse - - off, arm - - off, tapTime 0 1 1"},
    {"ACD_PitchSequencer", "delaytime 0.001 3 1, glide 0 1 0.5, numsteps 1 8 1, speedglitch 0 1 0.5,"
                           "pitchglitch 0 1 0.5, stereo 0 1 0.5, randomizeorder 0 1 0.5, restartsequence - - off,"
                           "mix 0 1 0.5, freeze 0 2 0, freezemode 0 2 0, step1pitch -12 12 0, step2pitch -12 12 0,"
                           "step3pitch -12 12 0, step4pitch -12 12 0, step5pitch -12 12 0, step6pitch -12 12 0,"
                           "step7pitch -12 12 0, step8pitch -12 12 0, tapTime 0.001 3 1"},
    // The synths: spread starts at 0.7, the rates at the tempo objects' 1 Hz, the tap time at its 1 s.
    {"ACD_WaveMorphSynth", "wavemorph 0 255 127.5, spread 0 1 0.5, attack 0 1 0.5, lpffc 100 20000 10050,"
                           "lpfq 0.1 10 5.05, envamount 0 1 0.5, envsensitivity 0 1 0.5, envdestination 0 2 0,"
                           "osc1waveform 0 6 0, osc1pitch -24 -12 -18, pitchwheel 0 1 0.5, lfoshape 0 5 0,"
                           "lfodepth 0 1 0.5, ratehz 0.01 20 1, lfodestination 0 4 0, synthfreeze 0 2 0,"
                           "synthfreezeglissando 0 1 0.5, synthfreezemode 0 2 0, mastervolume 0 1 0.5, mix 0 1 0.5,"
                           "preset 0 5 0, tapTime 0.05 10 1"},
    {"ACD_GuitarSynth", "mastervolume 0 1 0.5, mix 0 1 0.5, spread 0 1 0.7, attack 0 1 0.5, lpffc 100 20000 10050,"
                        "lpfq 0.1 10 5.05, lpfenvamount 0 1 0.5, lpfenvsensitivity 0 1 0.5, osc1waveform 0 11 0,"
                        "osc2waveform 0 11 0, osc3waveform 0 11 0, osc1level 0 1 0.5, osc2level 0 1 0.5,"
                        "osc3level 0 1 0.5, osc1pitch -24 12 -6, osc2pitch -24 12 -6, osc3pitch -24 12 -6,"
                        "detune 0 1 0.5, pitchwheel 0 1 0.5, filterlfoshape 0 5 0, filterlfodepth 0 1 0.5,"
                        "ratehz1 0 20 1, pitchlfoshape 0 5 0, pitchlfodepth 0 1 0.5, ratehz2 0 20 1,"
                        "volumelfoshape 0 5 0, volumelfodepth 0 1 0.5, ratehz3 0 20 1, synthfreeze 0 2 0,"
                        "synthfreezeglissando 0 1 0.5, synthfreezemode 0 2 0, preset 0 15 0, tapTime 0.05 10 1"},
    {"ACD_GuitarSynthLite", "mastervolume 0 1 0.5, mix 0 1 0.5, spread 0 1 0.7, attack 0 1 0.5,"
                            "lpffc 100 20000 10050, lpfq 0.1 10 5.05, lpfenvamount 0 1 0.5, lpfenvsensitivity 0 1 0.5,"
                            "oscwaveform 0 10 0, oscpitch -24 12 -6, pitchwheel 0 1 0.5, lfodestination 0 2 0,"
                            "lfoshape 0 5 0, lfodepth 0 1 0.5, ratehz 0 20 1, synthfreeze 0 2 0,"
                            "synthfreezeglissando 0 1 0.5, synthfreezemode 0 2 0, preset 0 15 0, tapTime 0.05 10 1"},
    // The drives not listed above.
    {"ACD_Octavia", "fuzz 0 1 0.5, level 0 1 0.5, mideqgaindb -6 6 0, octaveen - - off"},
    {"ACD_VariFuzz", "inputfiltermode 0 5 0, gain 0 1 0.5, level 0 1 0.5"},
    {"ACD_SD1", "drive 0 1 0.5, level 0 1 0.5, tone 0 1 0.5"},
    {"ACD_ZenDrive", "volume 0 1 0.5, gain 0 1 0.5, tone 0 1 0.5, voice 0 1 0.5"},
    {"ACD_RamsHeadBmp", "outputlevel 0 1 0.5, gain 0 1 0.5, tone 0 1 0.5, blend 0 1 0.5, midsswitchstate 0 2 0"},
    {"ACD_Rangemaster", "out 0 1 0.5"},
    {"ACD_Ranger", "outputlevel -24 0 -12, gain 0 1 0.5, lowtrim 0 1 0.5, hightrim 0 1 0.5"},
    {"ACD_SwordFuzz", "level 0 1 0.5, fuzz 0 1 0.5, weight 0 1 0.5, texture 0 1 0.5, squelch 0 1 0.5,"
                      "sharpness 0 1 0.5"},
    {"ACD_TCIntegratedPre", "treble 0 1 0.5, bass 0 1 0.5, level 0 1 0.5"},
    {"ACD_TCIntegratedPreStatic", "level 0 1 0.5"},
    {"ACD_RoundFuzz", "gain 0 1 0.5, level 0 1 0.5"},
    {"ACD_TimmyV3", "gain 0 1 0.5, bass 0 1 0.5, treble 0 1 0.5, volume 0 1 0.5, boost - - off"},
    // The other voicing switches: a three-position mode that starts at 0.
    {"ACD_KingOfTone", "gain 0 1 0.5, tone 0 1 0.5, pres 0 1 0.5, volume 0 1 0.5, mode 0 2 0"},
    {"ACD_Blumes ACD_Plumes", "level 0 1 0.5, gain 0 1 0.5, tone 0 1 0.5, mode 0 2 0"},
    {"ACD_TubeScreamer", "level 0 1 0.5, overdrive 0 1 0.5, tone 0 1 0.5, blend 0 1 0.5"},
    // The polyphonic pitch units: the shifts start at the lowest item of their lists.
    {"ACD_PolyPitchShifter", "pitchshiftcoarse -12 12 -12, resolution 0 2 0, tracking 0 1 0, mix 0 1 0.5"},
    {"ACD_PolyChord", "blend 0 1 0.5, voice1 -24 12 -24, voice2 -24 12 -24, voice3 -24 12 -24, attack 0 1 0.5,"
                      "lofi 0 1 0.5"},
};

// Splits on white space, so "ACD_ChorusSine ACD_ChorusTriangle" gives two ids and a single id
// gives one. Where a row's ids run over two literals, the first must end in a space, as the
// convolution reverbs' does; otherwise the ids on both sides of the break would join into one
// unknown name.
std::vector<std::string> idsOf(const char* ids) {
    std::vector<std::string> out;
    std::istringstream words(ids);
    // The extraction is the loop condition, so the loop ends at the first failed read and no empty
    // id is pushed, even when the text ends in a space.
    for (std::string id; words >> id;) {
        out.push_back(id);
    }
    return out;
}

// Each model's own controls are the listed ones in the listed order, with the listed ranges, and a
// unit as the model database builds it reads the listed values; a tempo unit's tempo reads 120 bpm
// and its note divisions "off".
TEST(EffectUnitStartValues, EachModelsControlsStartAtTheirValues) {
    // One database serves the whole test. Every create call makes a new unit from it, so a reading
    // does not depend on a unit checked earlier.
    AcdDspUnitDatabase database;
    for (const Model& model : kModels) {
        // Parsed once per row and then shared by all ids of that row. A malformed row throws here,
        // before any of its models is built.
        const std::vector<Control> controls = parse(model.controls);
        for (const std::string& id : idsOf(model.ids)) {
            SCOPED_TRACE(id);
            // The definition is the static description of the model, and the unit built below is
            // the live object. The test holds the table against both: ids and ranges against the
            // definition, fresh values against the unit.
            const acd::ModelDefinition* definition = acd::findModelDefinition(id);
            ASSERT_NE(definition, nullptr);
            // The ids that the table is expected to list, gathered in descriptor order. Base
            // controls are left out because they are common to the units, and lists because
            // numberOf cannot read text. The note divisions are lists, so they drop out here and
            // are checked at the end of the loop instead.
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
            // Comparing the two sequences catches a control that is missing, added, renamed or
            // moved. A mismatch does not stop the test, so the values are still compared and the
            // report shows more than the first difference.
            EXPECT_EQ(own, listed);

            // Declared inside the loop, so each unit is destroyed before the next one is created.
            // Nothing is set on it before the readings, which is what makes them starting values.
            const std::unique_ptr<IDspUnit> unit(database.create(id, kBlockSize, kSampleRate));
            // Shows that the database built the model asked for. It is an ASSERT because values
            // read from another model's unit would say nothing about this row.
            ASSERT_EQ(unit->getName(), id);
            // Fresh values are compared with a tolerance that grows with the figure: 1e-6 up to a
            // size of 1, and about 0.01 for 10050. The allowance is needed because the units hold
            // floats: 0.7 as a float differs from the double 0.7 by about 1.2e-8, which an exact
            // comparison would reject.
            for (const Control& control : controls) {
                SCOPED_TRACE(control.id);
                const acd::ControlDefinition* entry = nullptr;
                // A scan through all controls that keeps the last match and leaves the pointer
                // null when there is none. The ASSERT after it then ends the test before the
                // pointer is used.
                for (const acd::ControlDefinition& candidate : definition->controls) {
                    entry = candidate.controlId == control.id ? &candidate : entry;
                }
                ASSERT_NE(entry, nullptr);
                EXPECT_EQ(entry->min.has_value(), control.min.has_value());
                // A switch has no bounds, and reading an empty optional is undefined, so the
                // bounds are compared for ranged controls alone. EXPECT_DOUBLE_EQ allows a few
                // units in the last place, which suits bounds that are reciprocals: the CE2 chorus
                // has a rate of 0.3 to 4 Hz, so its tap time runs from 1 / 4 = 0.25 to 1 / 0.3 =
                // 3.3333333333333335 s.
                if (control.min) {
                    EXPECT_DOUBLE_EQ(*entry->min, *control.min);
                    EXPECT_DOUBLE_EQ(*entry->max, *control.max);
                }
                // Read as a float at most: the printed figure to well within half a unit of its
                // last digit.
                EXPECT_NEAR(numberOf(*unit->getParameter(control.id)), control.fresh,
                            1e-6 * std::max(1.0, std::fabs(control.fresh)));
            }
            // The tempo parameters are looked up for tempo units alone, because getParameter
            // throws on an id that a unit does not have.
            if (definition->tempo) {
                // Compared exactly, as 120 has an exact float form. A beat at 120 bpm lasts 0.5 s,
                // yet the same fresh unit reads 1 s from tapTime. Both readings are expected as
                // they stand, so neither figure should be worked out from the other.
                EXPECT_EQ(dynamic_cast<Parameter<float>&>(*unit->getParameter("tapTimeBPM")).get(), 120.0f);
                for (const acd::ControlDefinition& entry : definition->controls) {
                    // rfind with position 0 can match at the start alone, so this is a prefix
                    // test: it accepts "noteDivision" and any longer id that begins with it, which
                    // covers units with more than one division. The type check comes first because
                    // the cast below needs a text parameter.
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
    // The reference cast throws std::bad_cast if the selector does not hold text, which fails the
    // test as well. This is the live unit's value; the descriptor's list and default are compared
    // separately below, and all three must name the same cabinet.
    EXPECT_EQ(dynamic_cast<Parameter<std::string>&>(*unit->getParameter("sicid")).get(), "Ampeg810E");
    const acd::ModelDefinition* definition = acd::findModelDefinition("ACD_ExternalCab");
    ASSERT_NE(definition, nullptr);
    const acd::ControlDefinition* sicid = nullptr;
    for (const acd::ControlDefinition& entry : definition->controls) {
        // Keeps the address of the matching entry. The pointer stays valid because it refers into
        // the definition's own controls and the loop takes them by reference; a loop variable held
        // by value would leave it dangling.
        sicid = entry.controlId == "sicid" ? &entry : sicid;
    }
    ASSERT_NE(sicid, nullptr);
    EXPECT_EQ(sicid->controlType, "list");
    // 69 cabinets, then the user-shaped curve and no curve at all.
    ASSERT_EQ(sicid->listItems.size(), 71u);
    // The size is asserted before the items are read, since operator[] on a vector does not check
    // its index. The order is part of what is tested: the first entry is the one a fresh unit must
    // show.
    EXPECT_EQ(sicid->listItems.front(), "Ampeg810E");
    // With 69 cabinets the indexes run from 0 to 68, so this is the last cabinet, and the two
    // special entries follow at 69 and 70. A cabinet added to the list moves all three indexes and
    // the asserted size together.
    EXPECT_EQ(sicid->listItems[68], "VoxAC30_Celestion_Greenback");
    EXPECT_EQ(sicid->listItems[69], "User");
    EXPECT_EQ(sicid->listItems[70], "None");
    // std::get throws std::bad_variant_access when the default is not stored as text, so this line
    // checks the type of the default along with its value.
    EXPECT_EQ(std::get<std::string>(sicid->defaultValue), "Ampeg810E");
}

// The pedals' input loads, in ohms and picofarads: the two phasers, the drive pedals, fuzzes and
// boosters (those with a load of their own, then those that keep the base's 1e6 and 0.01), the
// photocell vibe and the tape echoes.
TEST(EffectUnitStartValues, ThePedalsGiveTheirInputLoads) {
    AcdDspUnitDatabase database;
    // One row per pedal. The getters' results are compared exactly, so each figure must be written
    // as the very float that the unit answers with, not as a rounded one.
    const struct {
        const char* id;
        float ohms;
        // In picofarads, with 0 as a real answer and not a sign that the value is absent. A row
        // with 1000000 ohms and 0 still counts as a load of the pedal's own, since the base's pair
        // has 0.01 here.
        float capacitance;
    } rows[] = {
        {"ACD_PhaserP90", 480000.0f, 0.0f},  {"ACD_SmallStone", 1000000.0f, 0.0f},
        {"ACD_KingOfTone", 500000.0f, 2.0f}, {"ACD_TimmyV3", 580000.0f, 110.0f},
        {"ACD_Blumes", 1000000.0f, 0.0f},    {"ACD_Plumes", 1000000.0f, 0.0f},
        {"ACD_UniVibe", 44800.0f, 0.0f},
        {"ACD_KdzFlanger", 480000.0f, 0.0f},    {"ACD_ElectricMistress", 1000000.0f, 0.01f},
        {"ACD_TubeDriver", 1000000.0f, 47.0f},  {"ACD_Greenbox10", 420000.0f, 0.0f},
        {"ACD_DS1", 401000.0f, 3.5f},           {"ACD_DistortionPlus", 1000000.0f, 60.0f},
        {"ACD_Rat", 540000.0f, 1000.0f},        {"ACD_BluesBreaker", 687500.0f, 0.0f},
        {"ACD_Lightspeed", 1000000.0f, 0.0f},   {"ACD_FablorDrive", 1000000.0f, 0.0f},
        {"ACD_Marrek", 824500.0f, 0.0f},        {"ACD_Palladium", 993400.0f, 220.0f},
        // The drive pedals that keep the base's answers.
        {"ACD_ObsessiveDrive", 1000000.0f, 0.01f}, {"ACD_LargeOverdrive", 1000000.0f, 0.01f},
        {"ACD_Blackbox", 1000000.0f, 0.01f},       {"ACD_Orangebox", 1000000.0f, 0.01f},
        {"ACD_Yellowbox", 1000000.0f, 0.01f},      {"ACD_Greenbox", 1000000.0f, 0.01f},
        {"ACD_RackPreamp", 1000000.0f, 0.01f},     {"ACD_Rockman", 1000000.0f, 0.01f},
        {"ACD_ModernBassOverdrive", 1000000.0f, 0.01f},
        {"ACD_SpaceEcho", 1000000.0f, 0.0f},    {"ACD_SpaceEchoStereo", 1000000.0f, 0.0f},
        {"ACD_GreenRussianBmp", 45000.0f, 0.0f}, {"ACD_RamsHeadBmp", 36000.0f, 0.0f},
        {"ACD_GeFuzzFace", 12000.0f, 0.0f},      {"ACD_RoundFuzz", 12000.0f, 0.0f},
        {"ACD_Rangemaster", 14000.0f, 60.0f},    {"ACD_KlonCentaur", 1000000.0f, 0.0f},
        {"ACD_SD1", 322000.0f, 47000.0f},        {"ACD_TubeScreamer", 287000.0f, 2.5f},
        {"ACD_ZenDrive", 1000000.0f, 0.0f},      {"ACD_BigFuzz", 1000000.0f, 0.01f},
        {"ACD_BigFuzzKV", 1000000.0f, 0.01f},    {"ACD_BluesDriver", 1000000.0f, 0.01f},
        {"ACD_JRockettDude", 1000000.0f, 0.01f}, {"ACD_NobelsOdr1", 1000000.0f, 0.01f},
        {"ACD_Fuzz", 1000000.0f, 0.01f},         {"ACD_SwordFuzz", 1000000.0f, 0.01f},
        {"ACD_VariFuzz", 1000000.0f, 0.01f},     {"ACD_Octavia", 1000000.0f, 0.01f},
        // The boosts and preamps besides the Rangemaster keep the base's answers too.
        {"ACD_Boost", 1000000.0f, 0.01f},        {"ACD_EPBooster", 1000000.0f, 0.01f},
        {"ACD_Ranger", 1000000.0f, 0.01f},       {"ACD_TCIntegratedPre", 1000000.0f, 0.01f},
        {"ACD_TCIntegratedPreStatic", 1000000.0f, 0.01f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const std::unique_ptr<IDspUnit> unit(database.create(row.id, kBlockSize, kSampleRate));
        // The two load getters are reached through DspUnitBypassStereo, so the unit is cast down
        // first. Null would mean that the unit does not derive from that class, and the ASSERT
        // stops before it is used.
        auto* bypassable = dynamic_cast<DspUnitBypassStereo*>(unit.get());
        ASSERT_NE(bypassable, nullptr);
        // A pedal with a load of its own answers with it and writes no record; one that keeps the
        // base's answers gets the base's two default records with them.
        vlx::testing::LogCapture capture;
        // The capture starts after the unit is built, so records written during construction do
        // not count, and it is made anew for each row. Each getter is called exactly once while it
        // is open, because the count checked below is that of these two calls.
        EXPECT_EQ(bypassable->getDspUnitImpedance(), row.ohms);
        EXPECT_EQ(bypassable->getDspUnitCapacitance(), row.capacitance);
        // Both figures must be the base's. ACD_ElectricMistress has 1000000 and 0.01, so two
        // records are expected; ACD_SmallStone has the same ohms but 0 picofarads, and
        // ACD_TubeDriver has 47, so both must stay silent. The exact comparison works because the
        // rows use the same literals as this line.
        const bool keepsTheBase = row.ohms == 1000000.0f && row.capacitance == 0.01f;
        EXPECT_EQ(capture.records().size(), keepsTheBase ? 2u : 0u);
    }
}

// Two coloured boxes' descriptors list their own controls only; the others of the family end with
// the base's five. The units have the base's controls either way.
TEST(EffectUnitStartValues, TwoColouredBoxDescriptorsLeaveOutTheBaseControls) {
    AcdDspUnitDatabase database;
    const struct {
        const char* id;
        // The counts expected from the descriptor, split by its ownedByBase mark. A base of 0 says
        // that the descriptor leaves the base's controls out, not that the unit lacks them.
        std::size_t own;
        std::size_t base;
    } rows[] = {{"ACD_Orangebox", 3, 0}, {"ACD_Yellowbox", 2, 0}, {"ACD_Blackbox", 3, 5}, {"ACD_Greenbox", 4, 5},
                {"ACD_Greenbox10", 5, 5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const acd::ModelDefinition* definition = acd::findModelDefinition(row.id);
        ASSERT_NE(definition, nullptr);
        std::size_t own = 0;
        std::size_t base = 0;
        for (const acd::ControlDefinition& entry : definition->controls) {
            // The conditional yields one of the two counters itself and not a copy of it, so the
            // increment lands in the chosen variable. Each control is counted once, and own + base
            // is the length of the descriptor's list.
            ++(entry.ownedByBase ? base : own);
        }
        EXPECT_EQ(own, row.own);
        EXPECT_EQ(base, row.base);
        const std::unique_ptr<IDspUnit> unit(database.create(row.id, kBlockSize, kSampleRate));
        // Asks the unit and not the descriptor, so this also holds for the rows with a base count
        // of 0. An unknown id would not return null but throw, as the nebula test further down
        // shows, and that would fail the test too.
        EXPECT_NE(unit->getParameter("bypass"), nullptr);
    }
}

// The list controls of the wah, the compressors and the volume pedal: their items in order, and a
// fresh unit on the first; and the two display controls' descriptor defaults, which their getters
// never report.
TEST(EffectUnitStartValues, TheListControlsStartOnTheirFirstItems) {
    AcdDspUnitDatabase database;
    const struct {
        const char* id;
        const char* control;
        // The complete list in its order. The first item has two uses below: the descriptor's
        // default and the fresh unit's value are both compared with it.
        std::vector<std::string> items;
    } rows[] = {
        {"ACD_CryBabyQ535", "freqrange", {"Low", "Low Mid", "Mid", "High Mid", "High"}},
        {"ACD_CryBabyQ535", "inductor", {"Standard", "Halo", "Jorvo Stack", "Red", "Yellow"}},
        {"ACD_CompressorSimpleSoftKnee", "ratiodb", {"1:1", "2:1", "4:1", "6:1", "10:1", "inf"}},
        {"ACD_UA1176", "ratio", {"none", "4", "8", "12", "20", "4+8", "8+12", "12+20", "4+8+12", "8+12+20", "all"}},
        {"ACD_VolumePedal", "tapertype", {"t10", "t15", "t20", "t25", "t30", "t35", "t40", "t45"}},
        {"ACD_WhammyV5Detune", "pitch", {"Shallow", "Deep"}},
    };
    for (const auto& row : rows) {
        // The trace names the model and the control, because ACD_CryBabyQ535 has two rows and the
        // id alone would not tell them apart.
        SCOPED_TRACE(std::string(row.id) + " " + row.control);
        const acd::ModelDefinition* definition = acd::findModelDefinition(row.id);
        ASSERT_NE(definition, nullptr);
        const acd::ControlDefinition* entry = nullptr;
        for (const acd::ControlDefinition& candidate : definition->controls) {
            entry = candidate.controlId == row.control ? &candidate : entry;
        }
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->controlType, "list");
        // Compares the length, spelling and order of the items at once. Order counts because the
        // first entry is the starting value, so a list with the same items sorted another way must
        // fail.
        EXPECT_EQ(entry->listItems, row.items);
        EXPECT_EQ(std::get<std::string>(entry->defaultValue), row.items.front());
        const std::unique_ptr<IDspUnit> unit(database.create(row.id, kBlockSize, kSampleRate));
        // Checks the live value apart from the descriptor's default on the line before. The two
        // come from different places, and a change to one alone would show here.
        EXPECT_EQ(dynamic_cast<Parameter<std::string>&>(*unit->getParameter(row.control)).get(), row.items.front());
    }
    const std::pair<const char*, const char*> displays[] = {{"ACD_CompressorSimpleSoftKnee", "displaygainreductiondb"},
                                                            {"ACD_UA1176", "displaymetervalue"}};
    // Runs parallel to displays: index 0 belongs to the compressor's gain reduction and index 1 to
    // the 1176's meter. These are the descriptor's figures; for the same two controls kModels
    // expects 0, because its values are read from the unit.
    const float defaults[] = {-60.0f, -8.5f};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(displays[i].second);
        const acd::ModelDefinition* definition = acd::findModelDefinition(displays[i].first);
        ASSERT_NE(definition, nullptr);
        for (const acd::ControlDefinition& entry : definition->controls) {
            if (entry.controlId == displays[i].second) {
                // The default is fetched as a float, so one stored as another type throws
                // std::bad_variant_access. Both figures have exact float forms, which makes the
                // plain comparison sound.
                EXPECT_EQ(std::get<float>(entry.defaultValue), defaults[i]);
            }
        }
    }
}

// The ambience reverb's descriptor lists its own five controls only and says it is not seamless;
// the unit has the base's controls all the same, and its archive holds them both ways: a preset
// written with them is read back into every one, the bypass and its type too.
TEST(EffectUnitStartValues, TheAmbienceDescriptorLeavesOutTheBaseControls) {
    const acd::ModelDefinition* definition = acd::findModelDefinition("ACD_Ambient");
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->controls.size(), 5u);
    // The flag is an optional with three states: true, false and not stated. The presence is
    // asserted first, because the next line dereferences it, and because a descriptor that says
    // nothing must not pass for one that says false.
    ASSERT_TRUE(definition->seamless.has_value());
    EXPECT_FALSE(*definition->seamless);
    AcdDspUnitDatabase database;
    const std::unique_ptr<IDspUnit> unit(database.create("ACD_Ambient", kBlockSize, kSampleRate));
    // getArchive fills the archive passed to it, and the text form is searched for keys. This unit
    // is untouched, so the check is about which controls are written and not about their values.
    DspArchive written;
    unit->getArchive(written);
    const std::string text = written.toString();
    // The keys are searched with their quotation marks. Without the closing one, bypass would also
    // be found inside bypassType, and the test could not tell whether both were written.
    for (const char* key : {"\"level\"", "\"decay\"", "\"dwell\"", "\"diffuse\"", "\"tone\"", "\"bypass\"", "\"bypassType\""}) {
        EXPECT_NE(text.find(key), std::string::npos) << key << " in " << text;
    }

    // The values of the five own controls all differ from the starting ones: level starts at -30,
    // decay and tone at 10050, dwell and diffuse at 0.5. A control that the load skipped would
    // therefore keep its old value and be noticed. The two raw literals join into one JSON text.
    DspArchive preset(R"({"bypass": true, "bypassType": "Pre", "level": -12.5, "decay": 4000.0, "dwell": 0.25,)"
                      R"( "diffuse": 0.75, "tone": 2500.0})");
    // A second, fresh unit takes the preset, so nothing that the first one did can account for the
    // values read back.
    const std::unique_ptr<IDspUnit> loaded(database.create("ACD_Ambient", kBlockSize, kSampleRate));
    loaded->setArchive(preset);
    EXPECT_TRUE(dynamic_cast<Parameter<bool>&>(*loaded->getParameter("bypass")).get());
    EXPECT_EQ(dynamic_cast<Parameter<std::string>&>(*loaded->getParameter("bypassType")).get(), "Pre");
    const std::pair<const char*, float> own[] = {
        {"level", -12.5f}, {"decay", 4000.0f}, {"dwell", 0.25f}, {"diffuse", 0.75f}, {"tone", 2500.0f}};
    // Exact comparison is possible because -12.5, 4000, 0.25, 0.75 and 2500 all have exact float
    // forms. A preset figure such as 0.1 would also pass through a conversion from decimal text,
    // and would need more care.
    for (const auto& [id, value] : own) {
        EXPECT_EQ(dynamic_cast<Parameter<float>&>(*loaded->getParameter(id)).get(), value) << id;
    }
}

// The GA-15 spring's descriptor lists its six controls only and is not seamless; the tamed nebula
// has no response and no modulation speed, so looking them up fails.
TEST(EffectUnitStartValues, TheSpringAndNebulaDescriptorsListTheirOwnControls) {
    const acd::ModelDefinition* spring = acd::findModelDefinition("ACD_Ga15Reverb");
    ASSERT_NE(spring, nullptr);
    // Six is the number of entries in this model's kModels row, so no room is left for a base
    // control. The first test cannot show that, because it filters the base's controls out before
    // it compares.
    EXPECT_EQ(spring->controls.size(), 6u);
    ASSERT_TRUE(spring->seamless.has_value());
    EXPECT_FALSE(*spring->seamless);
    AcdDspUnitDatabase database;
    const std::unique_ptr<IDspUnit> tamed(database.create("ACD_NebulaTamed", kBlockSize, kSampleRate));
    // Both ids exist in ACD_NebulaReverse, as its row in kModels shows, so the names are real ones
    // and the failure belongs to this model.
    for (const char* absent : {"response", "modulationspeed"}) {
        try {
            tamed->getParameter(absent);
            // Reached only when the lookup returned without throwing. ADD_FAILURE records the
            // failure and throws nothing by default, so the loop goes on to the second id.
            ADD_FAILURE() << absent << " found";
        } catch (const std::runtime_error& error) {
            // The whole message is compared, including the id and the final full stop, so
            // "response" must give "Unknown parameter response." An exception that does not derive
            // from std::runtime_error is not caught here and ends the test as a failure.
            EXPECT_EQ(std::string(error.what()), std::string("Unknown parameter ") + absent + ".");
        }
    }
}

// A selector set past its range reads back as set (the algorithm plays its default).
TEST(EffectUnitStartValues, TheDimensionChorusModeReadsBackPastItsRange) {
    AcdDspUnitDatabase database;
    const std::unique_ptr<IDspUnit> unit(database.create("ACD_DimensionChorus", kBlockSize, kSampleRate));
    auto& mode = dynamic_cast<Parameter<int>&>(*unit->getParameter("mode"));
    // The range is 0 to 9, so these are the first values beyond each end. The test fixes that the
    // parameter neither clamps nor refuses them: after set(10) it must read 10, not 9.
    for (const int value : {10, -1}) {
        mode.set(value);
        EXPECT_EQ(mode.get(), value);
    }
}

// The harmony pedal's index past its nine pairs is refused by the algorithm (a warning, and the
// first pair plays) while the unit still reports the index it was given.
TEST(EffectUnitStartValues, TheWhammyHarmonyIndexReadsBackPastItsRange) {
    AcdDspUnitDatabase database;
    const std::unique_ptr<IDspUnit> unit(database.create("ACD_WhammyV5Harmony", kBlockSize, kSampleRate));
    auto& pitch = dynamic_cast<Parameter<int>&>(*unit->getParameter("pitch"));
    // Opened after the unit is built and just before the set, so the record found below comes from
    // the calls made in between. The valid range is 0 to 8, which makes 9 the first index outside
    // it.
    vlx::testing::LogCapture capture;
    pitch.set(9);
    EXPECT_EQ(pitch.get(), 9);
    // holdsRecord is given the level, the source path and the message with the refused index
    // written into it. A change of wording in the algorithm therefore fails here even though the
    // parameter still behaves the same.
    EXPECT_TRUE(vlx::testing::holdsRecord(capture.records(), "Warn",
                                          "Libraries/dsp4-algorithms/pitch/WhammyV5/WhammyV5Harmony",
                                          "Harmony: Ignoring Pitch Index = 9, out of range"));
}

// Each pedal unit reports a value as it was given, set or loaded, where its algorithm played a
// substitute in its place: a pedal past 0..1 or not a number plays the heel (0), a pitch past the
// shifter's ten intervals "+Oct", a detune range it does not know "Shallow", a harmony mix past 0..1
// the half mix and a pair index past its nine the first pair; the Q535 wah's Q below its range plays
// 0.01 and a range or inductor name it does not know the first entry, and the envelope filter's type
// past 0..2 the first type; the celestial reverb's first voice, given a pitch of 0, shifts by
// +0.06 semitone (a ratio of 2^(0.06 / 12)). Each row first sets a value the algorithm takes, so that
// the substitute is seen to replace it.
TEST(EffectUnitStartValues, ThePedalUnitsReadBackWhatTheirAlgorithmsReplaced) {
    using Value = std::variant<int, float, std::string>;
    using Reading = std::string (*)(IDspUnit&); // what the algorithm holds, written out
    // One case: a value that the algorithm accepts, a value that it replaces, and the text its own
    // getter then gives. The unit's parameter and the algorithm are read separately, since the
    // point is that they disagree afterwards.
    struct Row {
        const char* id;
        const char* control;
        // Must hold the same variant alternative as given, because the type is taken from this
        // member and std::get then asks for that type in the other. A row with 3 here and 12.0f
        // there would throw std::bad_variant_access. Its reading must also differ from substitute,
        // or the check before the replacement fails.
        Value taken;
        Value given;
        // A plain function pointer, so the lambdas assigned to it must capture nothing. It turns
        // the algorithm's value into text, which lets floats, indexes and names share a single
        // comparison.
        Reading played;
        const char* substitute;
    };
    // Used for the failure messages. A stream takes all three types of the variant, while
    // std::to_string has no overload for std::string.
    const auto text = [](auto value) {
        std::ostringstream out;
        out << value;
        return out.str();
    };
    // Static, so the lambdas below can use it without capturing it; a capture would stop them from
    // converting to the function pointer type. The auto& return type is needed as well, because
    // plain auto would drop the reference and return a copy of the algorithm. The cast throws
    // std::bad_cast if a row pairs a reading with the wrong model.
    static const auto classic = [](IDspUnit& u) -> auto& {
        return dynamic_cast<ACD_WhammyV5Classic&>(u).getAlgorithm();
    };
    static const auto detune = [](IDspUnit& u) -> auto& {
        return dynamic_cast<ACD_WhammyV5Detune&>(u).getAlgorithm();
    };
    static const auto harmony = [](IDspUnit& u) -> auto& {
        return dynamic_cast<ACD_WhammyV5Harmony&>(u).getAlgorithm();
    };
    // std::to_string prints a float with six decimals, so the table has to spell the results that
    // way: 0 becomes "0.000000" and the half mix "0.500000". The interval getters already return
    // text and are passed on as they are, and the index getters print whole numbers such as "0".
    const Reading classicPedal = [](IDspUnit& u) { return std::to_string(classic(u).getPedal()); };
    const Reading classicInterval = [](IDspUnit& u) { return classic(u).getPitchInterval(); };
    const Reading detunePedal = [](IDspUnit& u) { return std::to_string(detune(u).getPedal()); };
    const Reading detuneRange = [](IDspUnit& u) { return detune(u).getPitchInterval(); };
    const Reading harmonyMix = [](IDspUnit& u) { return std::to_string(harmony(u).getMix()); };
    const Reading harmonyPedal = [](IDspUnit& u) { return std::to_string(harmony(u).getPedal()); };
    const Reading harmonyPair = [](IDspUnit& u) { return std::to_string(harmony(u).getPitchIndex()); };
    static const auto wah = [](IDspUnit& u) -> auto& { return dynamic_cast<ACD_CryBabyQ535&>(u).getAlgorithm(); };
    static const auto envelope = [](IDspUnit& u) -> auto& { return dynamic_cast<ACD_EcFilter&>(u).getAlgorithm(); };
    const Reading wahQ = [](IDspUnit& u) { return std::to_string(wah(u).getQ()); };
    const Reading wahRange = [](IDspUnit& u) { return std::to_string(wah(u).getRangeIndex()); };
    const Reading wahInductor = [](IDspUnit& u) { return std::to_string(wah(u).getInductorIndex()); };
    const Reading envelopeType = [](IDspUnit& u) { return std::to_string(envelope(u).getType()); };
    // The reading is the left voice's target ratio and not a pitch in semitones. For a given pitch
    // of 0 the expected ratio is 2^(0.06 / 12) = 2^0.005, which is about 1.0034717 and prints as
    // "1.003472". An exact unison would print "1.000000".
    const Reading shimmerRatio = [](IDspUnit& u) {
        return std::to_string(dynamic_cast<ACD_BVShimmer&>(u).getAlgorithm().getRatioTargetLeft());
    };
    // Equal to nothing, itself included, so the check of this row's read-back needs a branch of
    // its own below.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Whole-number controls are tried past both ends where two rows exist: the classic pitch runs
    // from 0 to 9 and is given 12 and -1, the filter type from 0 to 2 and is given 5 and -1. The
    // inductor row gives "halo" after "Halo", which shows that the names are matched with regard
    // to case.
    const Row rows[] = {
        {"ACD_WhammyV5Classic", "pedal", 0.7f, 1.5f, classicPedal, "0.000000"},
        {"ACD_WhammyV5Classic", "pedal", 0.7f, nan, classicPedal, "0.000000"},
        {"ACD_WhammyV5Classic", "pitch", 3, 12, classicInterval, "+Oct"},
        {"ACD_WhammyV5Classic", "pitch", 3, -1, classicInterval, "+Oct"},
        {"ACD_WhammyV5Detune", "pedal", 0.3f, 2.0f, detunePedal, "0.000000"},
        {"ACD_WhammyV5Detune", "pitch", std::string("Deep"), std::string("Wide"), detuneRange, "Shallow"},
        {"ACD_WhammyV5Harmony", "mix", 0.2f, 1.5f, harmonyMix, "0.500000"},
        {"ACD_WhammyV5Harmony", "pedal", 0.6f, -0.5f, harmonyPedal, "0.000000"},
        {"ACD_WhammyV5Harmony", "pitch", 5, -1, harmonyPair, "0"},
        {"ACD_CryBabyQ535", "q", 0.5f, 0.0f, wahQ, "0.010000"},
        {"ACD_CryBabyQ535", "freqrange", std::string("High"), std::string("Highest"), wahRange, "0"},
        {"ACD_CryBabyQ535", "inductor", std::string("Halo"), std::string("halo"), wahInductor, "0"},
        {"ACD_EcFilter", "type", 2, 5, envelopeType, "0"},
        {"ACD_EcFilter", "type", 1, -1, envelopeType, "0"},
        {"ACD_BVShimmer", "pitch1", 12.0f, 0.0f, shimmerRatio, "1.003472"},
    };
    AcdDspUnitDatabase database;
    for (const Row& row : rows) {
        // Every row runs twice, once through set and once through init, each time on a new unit.
        // Reusing the unit would let the second pass start from the substitute that the first one
        // left behind.
        for (const bool init : {false, true}) {
            const std::unique_ptr<IDspUnit> unit(database.create(row.id, kBlockSize, kSampleRate));
            ASSERT_NE(unit, nullptr) << row.id;
            // The visit picks the value type at run time and compiles the body once for each
            // alternative. Only taken is visited; given is fetched inside by the type found here.
            std::visit(
                [&](const auto& taken) {
                    using T = std::decay_t<decltype(taken)>;
                    // The parameter must be of exactly the row's type: a float written for a
                    // whole-number control, such as 3.0f for the pitch, would make this cast throw
                    // std::bad_cast.
                    auto& control = dynamic_cast<Parameter<T>&>(*unit->getParameter(row.control));
                    const T& given = std::get<T>(row.given);
                    const std::string where = std::string(row.id) + " " + row.control + " " + text(given) +
                                              (init ? " (init)" : " (set)");
                    // First puts the algorithm on an accepted value. Without this step a
                    // substitute that equals the starting value could pass although nothing had
                    // been replaced: the wah's range index, for example, is 0 on a fresh unit's
                    // first item and 0 again after an unknown name.
                    init ? control.init(taken) : control.set(taken);
                    EXPECT_NE(row.played(*unit), row.substitute) << where << ": the taken value plays";
                    init ? control.init(given) : control.set(given);
                    // The branch must be chosen at compile time, because std::isnan does not
                    // accept a std::string and the body is also compiled for that type. For int
                    // and std::string this part is discarded.
                    if constexpr (std::is_same_v<T, float>) {
                        if (std::isnan(given)) {
                            // EXPECT_EQ would fail for a value that is not a number even when it
                            // was kept, so the test asks for the property instead of equality.
                            EXPECT_TRUE(std::isnan(control.get())) << where;
                        } else {
                            EXPECT_EQ(control.get(), given) << where;
                        }
                    } else {
                        EXPECT_EQ(control.get(), given) << where;
                    }
                    // The other half of the case: the parameter has just reported the given value,
                    // and the algorithm must now hold the substitute. For the classic pedal given
                    // 1.5, control.get() is 1.5 while the algorithm reads "0.000000".
                    EXPECT_EQ(row.played(*unit), row.substitute) << where;
                },
                row.taken);
        }
    }
}

// The feedback generator replaces a type past its seven (1, "1st") and holds a level past 1 at 1
// (an error record), while the unit still reports what it was given.
TEST(EffectUnitStartValues, TheFreqoutTypeAndLevelReadBackPastTheirRanges) {
    AcdDspUnitDatabase database;
    const std::unique_ptr<IDspUnit> unit(database.create("ACD_Freqout", kBlockSize, kSampleRate));
    auto& type = dynamic_cast<Parameter<int>&>(*unit->getParameter("feedbacktype"));
    // The types run from 0 to 6, so 7 and -1 lie just outside at each end. This loop checks the
    // unit's read-back; which type the algorithm then holds is not read here.
    for (const int value : {7, -1}) {
        type.set(value);
        EXPECT_EQ(type.get(), value);
    }
    auto& level = dynamic_cast<Parameter<float>&>(*unit->getParameter("level"));
    // Opened after the type changes, so records that those may have written are not in it. The
    // error looked for must come from setting the level to 1.5, half as much again as the top of
    // its 0 to 1 range.
    vlx::testing::LogCapture capture;
    level.set(1.5f);
    EXPECT_EQ(level.get(), 1.5f);
    EXPECT_TRUE(vlx::testing::holdsRecord(capture.records(), "Error", "Libraries/dsp4-algorithms/pitch/Freqout/Freqout",
                                          "Knob value received for level is above 1"));
}

// Four pitch controls must share one list: 25 names from "-Oct" to "+Oct", and beside them the
// semitones from -12 to 12. Both lists are built here by counting and then compared with what each
// model's user interface entry holds.
TEST(EffectUnitStartValues, ThePitchListsRunAnOctaveEachWay) {
    std::vector<std::string> names{"-Oct"};
    // Counts down, so the names rise in pitch from "-11" to "-1". Together with the two octaves,
    // the zero and the eleven names upward this makes 1 + 11 + 1 + 11 + 1 = 25 entries.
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
        // The value at an index belongs to the name at the same index: 0 gives -12 for "-Oct", 12
        // gives 0 for "0", 13 gives 1 for "+1" and 24 gives 12 for "+Oct". In kModels these four
        // controls start at -12, which is the first entry.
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
        // Searches the interface entries and not the controls, since the names to show are kept
        // there. The link between the two is the control id.
        for (const acd::UiDefinition& entry : model->ui) {
            shown = entry.controlId == control ? &entry : shown;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->displayType, "multi");
        // The names are optional in an interface entry, so their presence is asserted before the
        // loop dereferences them.
        ASSERT_TRUE(shown->displayListItems.has_value());
        std::vector<std::string> shownNames;
        for (const DisplayNames& item : *shown->displayListItems) {
            // Of the forms a display name holds, name32 is the one compared here; the others may
            // differ without failing this test.
            shownNames.push_back(item.name32);
        }
        EXPECT_EQ(shownNames, names);
        // The map is compared as a whole, so its length must agree with the names too. A map
        // shifted by one place would show "0" for a pitch of one semitone, and this line would
        // fail.
        EXPECT_EQ(shown->acdListMap, values);
    }
}

// Every generated modulation, reverb and delay unit starts its own controls by one rule: a
// continuous control at (min + max) / 2, a discrete one at its minimum, a switch off. The controls a
// tempo object drives read its 1 s (1 Hz in a rate unit) instead, and so does the tap time.
TEST(EffectUnitStartValues, ContinuousControlsStartMidRangeDiscreteOnesAtTheirMinimum) {
    // The rule is tested for these categories alone. Others break it: the guitar synth's spread
    // starts at 0.7 where the middle of its range is 0.5, and the five-band equaliser's bands
    // start at 1000 Hz.
    const std::set<std::string> categories{"modulation", "reverb", "delay"};
    AcdDspUnitDatabase database;
    int checked = 0;
    // Walks the built-in registrations and not kModels, so a newly registered unit of these
    // categories is covered without a new row. A registration without a definition is skipped, as
    // there are no ranges to test it against.
    for (const DspUnitRegistration* record : acd::builtInRegistrations()) {
        const acd::ModelDefinition* model = acd::findModelDefinition(record->name);
        if (model == nullptr || categories.count(model->algoCategory) == 0) {
            continue;
        }
        SCOPED_TRACE(record->name);
        const std::unique_ptr<IDspUnit> unit(database.create(record->name, kBlockSize, kSampleRate));
        ASSERT_EQ(unit->getName(), record->name);
        // A model can name up to three controls that its tempo drives. When there is no third, the
        // text "none" takes its place in the set.
        const std::set<std::string> driven{model->tapTempoParam, model->tapTempoParam2,
                                           model->tapTempoParam3.value_or("none")};
        for (const acd::ControlDefinition& entry : model->controls) {
            // Leaves the base's controls out, since the rule is about a model's own. The list and
            // string types must go as well, because numberOf would throw on their text values.
            if (entry.ownedByBase || entry.controlType == "list" || entry.controlType == "string") {
                continue;
            }
            SCOPED_TRACE(entry.controlId);
            const double value = numberOf(*unit->getParameter(entry.controlId));
            // Comes before the range rules because it overrides them. The reverse delay's time,
            // with the range 0.03 to 0.8, would start at 0.415 by the middle rule, but reads 1.
            // The driven names are matched against entry.name while tapTime is matched by its id;
            // the two fields are not interchangeable.
            if (driven.count(entry.name) != 0 || entry.controlId == "tapTime") {
                EXPECT_NEAR(value, 1.0, 1e-6);
            } else if (entry.controlType == "continuous") {
                // A decay from 100 to 20000 must read 10050, and a pitch from -24 to 12 must read
                // -6. The tolerance scales with the maximum, about 0.02 for 20000, to allow for
                // float storage, and does not fall below 1e-6.
                EXPECT_NEAR(value, (*entry.min + *entry.max) / 2.0, 1e-6 * std::max(1.0, std::fabs(*entry.max)));
            } else if (entry.controlType == "discrete") {
                // Exact, because the starting value is a whole number. The minimum need not be 0:
                // the looping delay ACD_Ravell starts its layers at 1 and its speed mode at -1.
                EXPECT_EQ(value, *entry.min);
            } else {
                // What is left is taken as a switch, for which numberOf gives 0 when it is off. A
                // control type that is new to this chain would also end up here and be held to 0.
                EXPECT_EQ(value, 0.0);
            }
            ++checked;
        }
    }
    // Guards against an empty pass. If the registrations came back empty or the category names
    // changed, the loop would skip everything and report no failure, and this count would show it.
    EXPECT_GT(checked, 500);
}

} // namespace
