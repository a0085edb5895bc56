/*
 * Checks the log records left by the cabinet simulator, a single cabinet, the cabinet list and the
 * effects loop. Each table row hands expectRecords a label, an action to run, and the level,
 * source and text of one record expected from it. The actions build their own simulators and
 * cabinets, so what the simulator rows could share is the process-wide ObjPoolManager. LentPool
 * fills that pool for one row and drains it at the end of the action, and rows without a LentPool
 * count on finding it empty.
 */
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TempDir.h"
#include "cabsim/CabSimBVS/CabSimBVS.h"
#include "cabsim/CabSimBVS/CabSimBVSBase.h"
#include "cabsim/CabSimBVS/CabSimClasses.h"
#include "cabsim/CabSimList.h"
#include "cabsim/MonoEffectsLoop.h"
#include "common/ObjPoolManager.h"

namespace {

using vlx::testing::ExpectedRecord;

// Also the length of the buffers handed to process() below, which have to hold a whole block.
constexpr int kBlock = 64;
constexpr float kRate = 44100.0f;

// Warnings and errors are expected under these path-like sources, while the debug traces use short
// names such as "CabSimBVS".
const std::string kSimulator = "Libraries/dsp4-algorithms/cabsim/CabSimBVS/CabSimBVS";
const std::string kCabinet = "Libraries/dsp4-algorithms/cabsim/CabSimBVS/CabSimBVSBase";

// Lends the process-wide pool `count` processors for one row and empties it afterwards, so every
// other row and test sees the pool as this program leaves it: empty.
class LentPool {
public:
    explicit LentPool(int count) {
        for (int i = 0; i < count; ++i) {
            // Processors enter through release(), the same call that hands one back, so the pool
            // grows by one on each pass. The i + 1 gives processors lent together different
            // numbers, starting at 1.
            ObjPoolManager::instance().release(std::make_shared<IRProcessor>(kBlock, kRate, 64, 0, 16, 32, i + 1, ""));
        }
    }
    ~LentPool() {
        // Goes by the pool's size and not by `count`, because a simulator may have taken a
        // processor and handed it back in the meantime. The loop ends because each acquire() takes
        // one out, and the returned pointer is dropped at once.
        while (ObjPoolManager::instance().size() > 0) {
            ObjPoolManager::instance().acquire();
        }
    }
};

// A one-sample mono 32-bit float WAV file of the given sample.
void writeImpulse(const std::string& path, float sample) {
    std::ofstream out(path, std::ios::binary);
    // Writes the low byte first, as WAV requires, whatever the byte order of the machine: word(40,
    // 4) gives 28 00 00 00 in hex.
    const auto word = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.put(static_cast<char>((v >> (8 * i)) & 0xFFu));
        }
    };
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 4 for "WAVE", 8 + 16 for the format chunk
    // and 8 + 4 for the data chunk, 40 in all. More samples would change both this and the data
    // size below.
    word(40, 4);
    out.write("WAVEfmt ", 8);
    // In order: chunk size, format 3 (float), one channel, sample rate, bytes per second, bytes
    // per frame, bits per sample.
    for (const std::uint32_t v : {16u, 3u, 1u, 44100u, 44100u * 4u, 4u, 32u}) {
        // The field width is told from the value: the chunk size 16 and the two rates take four
        // bytes, the rest two. A new value must fit this test; a depth of 16 bits, for instance,
        // would be written four bytes wide and shift all that follows.
        word(v, v == 16u || v >= 44100u ? 4 : 2);
    }
    out.write("data", 4);
    word(4, 4);
    out.write(reinterpret_cast<const char*>(&sample), 4);
}

// A simulator whose first slot holds a processor and the Ampeg 8x10 cabinet; the folder names no
// files, so every microphone change fails its load.
void withCabinet(void (*change)(CabSimBVS&)) {
    // Declared before the simulator so that it is destroyed after it: the pool is drained once the
    // simulator is gone, and a processor returned by its destructor does not stay behind for the
    // next row.
    LentPool pool(1);
    CabSimBVS sim(kBlock, kRate, "");
    sim.setCabSimID("Ampeg810E");
    // `change` is a plain function pointer, so the lambdas passed in cannot capture anything.
    change(sim);
}

// The cabinet simulator's traces and its failures: each operation traces its name under
// "CabSimBVS"; an empty pool traces under "CabSimBVSWarn"; the rejected settings are warnings and
// errors of its source.
TEST(CabSimLogRecords, TheSimulatorTracesItsOperationsAndReportsItsFailures) {
    const std::string noProcessor =
        "IRProcessor pointer not available. Make Sure ObjPoolManager has been instantiated with IRProcessor objects";
    const std::string noSecondProcessor = "IRProcessor pointer not available for second cab. Make Sure ObjPoolManager "
                                          "has been instantiated with IRProcessor objects";
    // Most simulators here are temporaries, destroyed at the end of their statement, so the
    // destructor's records still fall inside the action and before a LentPool in the same row is
    // drained. With LentPool pool(1) the constructor takes the one processor, leaving none for the
    // second slot: that is how the rows for a second slot with an empty pool get past the check on
    // the first cabinet. Floats appear in the texts with six decimals, 80.0f as 80.000000.
    vlx::testing::expectRecords({
        {"built with the pool empty: the trace", [] { CabSimBVS(kBlock, kRate); }, "Debug", "CabSimBVS", "initIRProc()"},
        {"built with the pool empty: the warning", [] { CabSimBVS(kBlock, kRate); }, "Debug", "CabSimBVSWarn", noProcessor},
        {"destroyed", [] { CabSimBVS(kBlock, kRate); }, "Debug", "CabSimBVS", "~CabSimBVS()"},
        {"destroyed without a processor", [] { CabSimBVS(kBlock, kRate); }, "Debug", "CabSimBVS", "Tried to release null IRProcessor object"},
        {"built ready: the folder", [] { LentPool pool(1); CabSimBVS(kBlock, kRate, "/irs/"); }, "Debug", "CabSimBVS", "devSetSearchPath(/irs/)"},
        {"built ready: the first load", [] { LentPool pool(1); CabSimBVS(kBlock, kRate, "/irs/"); }, "Debug", "CabSimBVS", "updateAll()"},
        {"cabinet unknown", [] { LentPool pool(1); CabSimBVS(kBlock, kRate, "").setCabSimID("Nope"); }, "Error", kSimulator,
         "Invalid cabinet string. Double check input string against those in CabSimBVS::setCabSimIDList: Nope"},
        {"cabinet traced", [] { CabSimBVS(kBlock, kRate).setCabSimID("Ampeg810E"); }, "Debug", "CabSimBVS", "setCabSimID(Ampeg810E)"},
        {"second cabinet before its slot", [] { CabSimBVS(kBlock, kRate).setCab2SimID("Ampeg810E", false); }, "Warn", kSimulator, "Cab 2 not yet initialized."},
        {"second cabinet traced", [] { CabSimBVS(kBlock, kRate).setCab2SimID("Ampeg810E", true); }, "Debug", "CabSimBVS", "setCab2SimID(Ampeg810E)"},
        {"second slot switched on: the trace", [] { CabSimBVS(kBlock, kRate).setCabSim2Enabled(true); }, "Debug", "CabSimBVS", "setCabSim2Enabled(true)"},
        {"second slot switched on: its own trace", [] { CabSimBVS(kBlock, kRate).setCabSim2Enabled(true); }, "Debug", "CabSimBVS", "enableCabSim2()"},
        {"second slot before the first", [] { CabSimBVS(kBlock, kRate).setCabSim2Enabled(true); }, "Warn", kSimulator,
         "Cannot initialize second cabinet before first cabiniet is initialized."},
        {"second slot with the pool empty: the trace", [] { LentPool pool(1); CabSimBVS(kBlock, kRate, "").setCabSim2Enabled(true); }, "Debug", "CabSimBVS", "initIRProcCab2()"},
        {"second slot with the pool empty: the warning", [] { LentPool pool(1); CabSimBVS(kBlock, kRate, "").setCabSim2Enabled(true); }, "Debug", "CabSimBVSWarn", noSecondProcessor},
        {"second slot switched off while off", [] { CabSimBVS(kBlock, kRate).setCabSim2Enabled(false); }, "Debug", "CabSimBVS", "setCabSim2Enabled(false)"},
        {"high-pass", [] { CabSimBVS(kBlock, kRate).setHPF(80.0f, true); }, "Debug", "CabSimBVS", "setHPF(80.000000, true)"},
        {"second low-pass", [] { CabSimBVS(kBlock, kRate).setLPFCab2(8000.0f, false); }, "Debug", "CabSimBVS", "setLPFCab2(8000.000000, false)"},
        {"blend", [] { CabSimBVS(kBlock, kRate).setDualCabBlend(0.25f, false); }, "Debug", "CabSimBVS", "setDualCabBlend(0.250000)"},
        {"second pan", [] { CabSimBVS(kBlock, kRate).setPanCab2(-0.5f, true); }, "Debug", "CabSimBVS", "setPanCab2(-0.500000)"},
        {"microphone traced", [] { CabSimBVS(kBlock, kRate).setMic("m23"); }, "Debug", "CabSimBVS", "setMic(m23)"},
        {"microphone not loaded", [] { withCabinet([](CabSimBVS& s) { s.setMic("m23"); }); }, "Warn", kSimulator, "CabSimBVS: Failed to set mic: \"m23\""},
        {"position not loaded", [] { withCabinet([](CabSimBVS& s) { s.setMicPosition("cone"); }); }, "Warn", kSimulator, "CabSimBVS: Failed to set mic position: \"cone\""},
        {"distance not loaded", [] { withCabinet([](CabSimBVS& s) { s.setMicDistance("far"); }); }, "Warn", kSimulator, "CabSimBVS: Failed to set mic distance: \"far\""},
        {"axis not loaded", [] { withCabinet([](CabSimBVS& s) { s.setMicAxis("off_axis"); }); }, "Warn", kSimulator,
         "CabSimBVS: Failed to set mic axis (IR load failure): \"off_axis\""},
    });
}

// A cabinet of the simulator: refused microphone combinations are traced and still taken (the axis
// is refused and kept), a load without a processor or a file is a warning of its source.
TEST(CabSimLogRecords, ACabinetTracesItsMicrophonesAndReportsItsLoads) {
    // Has to outlive the expectRecords call, since the row that loads a file reads from this
    // folder.
    TempDir irs;
    // The name joins the cabinet id with the microphone, position, axis and distance a new cabinet
    // starts with. The load rows change none of these, so different starting settings would look
    // for another file.
    writeImpulse(irs.file("Ampeg810E_sm57_cap_on_axis_0inch.wav"), 0.5f);
    // Folder and file name are joined with nothing between them in the expected text, so this has
    // to end in a separator, as "/nowhere/" does.
    const std::string folder = irs.file("");
    // The order of the two calls decides which setting is refused: off_axis followed by m23
    // reports the microphone, m23 followed by off_axis reports the axis.
    vlx::testing::expectRecords({
        {"m23 off axis", [] { Ampeg810ECabSim c(kBlock, kRate, "Ampeg810E"); c.setMicAxis("off_axis"); c.setMic("m23"); }, "Debug", "CabSimBVSBase",
         "CabSimBVSBase: Invalid Mic Setting. Can't set mic to \"m23\" when mic axis is set to \"off_axis\"."},
        {"cone off axis", [] { Ampeg810ECabSim c(kBlock, kRate, "Ampeg810E"); c.setMicAxis("off_axis"); c.setMicPosition("cone"); }, "Debug", "CabSimBVSBase",
         "CabSimBVSBase: Invalid Mic Position Setting. Can't set mic position to \"cone\" when mic axis is set to \"off_axis\"."},
        {"off axis for the m23", [] { Ampeg810ECabSim c(kBlock, kRate, "Ampeg810E"); c.setMic("m23"); c.setMicAxis("off_axis"); }, "Debug", "CabSimBVSBase",
         "CabSimBVSBase: Invalid Mic Axis Setting. Can't set mic axis to \"off_axis\" when mic is set to \"m23\"."},
        {"off axis at the cone", [] { Ampeg810ECabSim c(kBlock, kRate, "Ampeg810E"); c.setMicPosition("cone"); c.setMicAxis("off_axis"); }, "Debug", "CabSimBVSBase",
         "CabSimBVSBase: Invalid Mic Axis Setting. Can't set mic axis to \"off_axis\" when mic position is set to \"cone\"."},
        {"off axis not recorded", [] { Ampeg810ECabSim c(kBlock, kRate, "Ampeg810E"); c.setMicAxis("off_axis"); c.setMic("m23"); }, "Debug", "CabSimBVSBase", "Axis reverted to \"On\""},
        {"load without a processor", [] { Ampeg810ECabSim(kBlock, kRate, "Ampeg810E").loadIR(); }, "Warn", kCabinet, "CabSimBVSBase: Null IRProcessor and attempted to load IR"},
        {"load without a file",
         [] {
             Ampeg810ECabSim c(kBlock, kRate, "Ampeg810E");
             // Without a processor loadIR() would warn of the null processor, as in the row above,
             // and not of the missing file.
             c.setIRProcessor(std::make_shared<IRProcessor>(kBlock, kRate, 64, 0, 16, 32, 1, ""));
             c.setIRFolder("/nowhere/");
             c.loadIR();
         },
         "Warn", kCabinet, "CabSimBVSBase: No IR found: /nowhere/Ampeg810E_sm57_cap_on_axis_0inch.wav\n"},
        {"load of a file",
         [folder] {
             Ampeg810ECabSim c(kBlock, kRate, "Ampeg810E");
             c.setIRProcessor(std::make_shared<IRProcessor>(kBlock, kRate, 64, 0, 16, 32, 1, ""));
             c.setIRFolder(folder);
             // A failed ASSERT returns from this lambda only, which is why the lambda must return
             // void.
             ASSERT_TRUE(c.loadIR());
         },
         "Debug", "CabSimBVSBase", "Successfully Loaded: " + folder + "Ampeg810E_sm57_cap_on_axis_0inch.wav\n"},
        {"process without a processor",
         [] {
             Ampeg810ECabSim c(kBlock, kRate, "Ampeg810E");
             // Both buffers are real blocks, so the missing processor is the one thing out of
             // order in this call.
             std::vector<float> in(kBlock, 0.0f), out(kBlock, 0.0f);
             c.process(in.data(), out.data());
         },
         "Warn", kCabinet, "CabSimBVSBase: null IRProcessor object"},
    });
}

// The cabinet list warns of an id it does not hold; the effects loop traces its return's state.
TEST(CabSimLogRecords, TheListAndTheLoopLogTheirRecords) {
    // The loop writes its flag as 1 or 0, unlike the simulator, whose texts spell out true and
    // false.
    vlx::testing::expectRecords({
        {"list cabinet unknown", [] { CabSimList(kRate).setCab("nope"); }, "Warn", "Libraries/dsp4-algorithms/cabsim/CabSimList", "invalid cab=nope"},
        {"list first cabinet unknown", [] { CabSimList(kRate).initCab("nope"); }, "Warn", "Libraries/dsp4-algorithms/cabsim/CabSimList", "invalid cab=nope"},
        {"loop return at once", [] { MonoEffectsLoop(kBlock, kRate, 0.0f).initReturnConnected(true); }, "Debug", "MonoEffectsLoop", "initReturnConnected = 1"},
        {"loop return glides", [] { MonoEffectsLoop(kBlock, kRate, 0.0f).setReturnConnected(false); }, "Debug", "MonoEffectsLoop", "setReturnConnected = 0"},
    });
}

} // namespace
