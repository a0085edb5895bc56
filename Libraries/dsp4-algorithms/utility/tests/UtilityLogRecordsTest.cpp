/*
 * Pins the log records of the impulse-response stages and of the pre-processor, one table row per
 * expected record. Each row gives a name, an action to run, and the level, tag and text to expect,
 * with a line number on some warnings. One call can log several records, so the same action
 * appears in several rows. The rows share the global object pool: those without withProcessor need
 * it empty, and withProcessor fills it for one stage and drains it again.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sndfile.h>

#include "AudioTestFiles.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "common/ObjPoolManager.h"
#include "utility/ExternalCab/ExternalCab.h"
#include "utility/UserIRBVS/UserIRBVS.h"
#include "utility/UserIRPreProcessor/UserIRPreProcessor.h"

namespace {

// The stages and the processor lent to them are built with the same block size and rate.
constexpr int kBlock = 64;
constexpr float kRate = 44100.0f;

// Warnings are expected under these source paths, written without an extension, while debug traces
// carry short tags such as "IRBase".
const std::string kBase = "Libraries/dsp4-algorithms/utility/IRBase";
const std::string kUserIR = "Libraries/dsp4-algorithms/utility/UserIRBVS/UserIRBVS";

// A user impulse response built while the pool lends it a processor; the pool is left empty, as
// this program leaves it, when the row is done.
void withProcessor(void (*use)(UserIRBVS&)) {
    // Must come before the stage is built, because the stage looks for its processor in its
    // constructor; with an empty pool it warns there instead.
    ObjPoolManager::instance().release(std::make_shared<IRProcessor>(kBlock, kRate, 64, 0, 16, 32, 1, ""));
    {
        // The block ends the stage's life before the drain, so that anything its destructor hands
        // back to the pool is drained too.
        UserIRBVS stage(kBlock, kRate);
        use(stage);
    }
    // The acquired pointers are dropped at once. A processor left behind would be found by a later
    // row that expects an empty pool, and its warnings would not appear.
    while (ObjPoolManager::instance().size() > 0) {
        ObjPoolManager::instance().acquire();
    }
}

// The impulse-response stages: each traces a setting under its own tag, then the base traces it
// under "IRBase"; the base's load warnings and the user stage's processor warnings name their lines.
TEST(UtilityLogRecords, TheImpulseResponseStagesTraceTheirSettingsAndReportTheirLoads) {
    TempDir irs;
    writeAudio(irs.file("Room.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, {{0.5, 0.25}});
    // Static because the rows' lambdas capture nothing: withProcessor takes a plain function
    // pointer, and only a lambda without captures converts to one. A static local can be named
    // inside without being captured.
    static std::string folder;
    // Assigned apart from the declaration, since a static initialiser runs only once and a
    // repeated run of the test gets a new temporary directory. It must also precede the table,
    // whose last row builds its expected text from it.
    folder = irs.file("");
    // The actions work on temporaries, so construction, call and destruction all happen inside one
    // row; that is how a row that only builds a stage also sees the destructor's warning. For
    // example, setFile("MyCab") without a processor is covered by four rows: the stage's trace,
    // the base's trace, and the base's two warnings. Floats are expected with six decimals, so
    // 100.0f reads "100.000000". The loading rows show the path as folder, name and ".wav" joined:
    // "/nowhere/" and "Missing" give "/nowhere/Missing.wav".
    vlx::testing::expectRecords({
        {"user IR built with the pool empty", [] { UserIRBVS(kBlock, kRate); }, "Warn", kUserIR, "UserIRBVS: pointer not available", 32},
        {"user IR built without a processor", [] { UserIRBVS(kBlock, kRate); }, "Warn", kUserIR, "UserIRBVS: Failed to create IRProcessor object", 38},
        {"user IR destroyed without a processor", [] { UserIRBVS(kBlock, kRate); }, "Warn", kUserIR, "UserIRBVS: Tried to release null IRProcessor object", 23},
        {"user IR file: the stage", [] { UserIRBVS(kBlock, kRate).setFile("MyCab"); }, "Debug", "UserIRBVS", "setFile(MyCab)"},
        {"user IR file: the base", [] { UserIRBVS(kBlock, kRate).setFile("MyCab"); }, "Debug", "IRBase", "setFile(MyCab)"},
        {"user IR file without a processor", [] { UserIRBVS(kBlock, kRate).setFile("MyCab"); }, "Warn", kBase, "IRBase: irProc not initialized", 104},
        {"user IR file not loaded", [] { UserIRBVS(kBlock, kRate).setFile("MyCab"); }, "Warn", kBase, "IRBase: Failed to load IR", 33},
        {"user IR speaker set: the stage", [] { UserIRBVS(kBlock, kRate).setSICID("Ampeg810E"); }, "Debug", "UserIRBVS", "setSICID(Ampeg810E)"},
        {"user IR speaker set: the base", [] { UserIRBVS(kBlock, kRate).setSICID("Ampeg810E"); }, "Debug", "IRBase", "setSICID(Ampeg810E)"},
        {"user IR high-pass: the stage", [] { UserIRBVS(kBlock, kRate).setHPF(100.0f, true); }, "Debug", "UserIRBVS", "setHPF(100.000000, true)"},
        {"user IR high-pass: the base", [] { UserIRBVS(kBlock, kRate).setHPF(100.0f, true); }, "Debug", "IRBase", "setHPF(100.000000, true)"},
        {"external cabinet low-pass: the stage", [] { ExternalCab(kBlock, kRate).setLPF(5000.0f, false); }, "Debug", "ExternalCab", "setLPF(5000.000000, false)"},
        {"external cabinet low-pass: the base", [] { ExternalCab(kBlock, kRate).setLPF(5000.0f, false); }, "Debug", "IRBase", "setLPF(5000.000000, false)"},
        {"external cabinet level as given: the stage", [] { ExternalCab(kBlock, kRate).setOutputLevel(-48.0f, true); }, "Debug", "ExternalCab", "setOutputLevel(-48.000000, true)"},
        {"external cabinet level as given: the base", [] { ExternalCab(kBlock, kRate).setOutputLevel(-48.0f, true); }, "Debug", "IRBase", "setOutputLevel(-48.000000, true)"},
        {"external cabinet speaker set", [] { ExternalCab(kBlock, kRate).setSICID("Ampeg810E"); }, "Debug", "IRBase", "setSICID(Ampeg810E)"},
        {"external cabinet low frequency", [] { ExternalCab(kBlock, kRate).setLowFreq(80.0f, true); }, "Debug", "ExternalCab", "setLowFreq(80.000000, true)"},
        {"external cabinet low frequency: the user model", [] { ExternalCab(kBlock, kRate).setLowFreq(80.0f, true); }, "Debug", "UserImpedance", "setLowFreq(80.000000, true)"},
        {"user IR empty name", [] { withProcessor([](UserIRBVS& s) { s.setFile(""); }); }, "Debug", "IRBase", "Loading empty Ir file. \n"},
        {"user IR missing file", [] { withProcessor([](UserIRBVS& s) { s.setIRFolder("/nowhere/"); s.setFile("Missing"); }); }, "Warn", kBase,
         "IRBase: No IR found: /nowhere/Missing.wav\n", 114},
        {"user IR loaded", [] { withProcessor([](UserIRBVS& s) { s.setIRFolder(folder); s.setFile("Room"); }); }, "Debug", "IRBase",
         "Successfully Loaded: " + folder + "Room.wav\n"},
    });
}

// The pre-processor of imported responses warns of an input it cannot read, an output it cannot
// write and a response that holds nothing but zeroes.
TEST(UtilityLogRecords, ThePreProcessorWarnsOfItsInputsAndOutputs) {
    TempDir dir;
    // A readable file of 64 zeros, so the run gets past loading and reaches the check for an
    // all-zero response.
    writeAudio(dir.file("silent.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, {std::vector<double>(64, 0.0)});
    // Holds non-zero samples, so the run gets past that check and fails only at writing.
    writeAudio(dir.file("room.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, {{0.5, 0.25, 0.125}});
    // Static for the same reason as folder above: the lambdas read it without a capture.
    static std::string in;
    in = dir.file("");
    const std::string source = "Libraries/dsp4-algorithms/utility/UserIRPreProcessor/UserIRPreProcessor";
    // A missing input is reported by the constructor alone, so the first row never calls
    // process(); the other two warnings arise only in process(). The last row's output lies under
    // directories that do not exist.
    vlx::testing::expectRecords({
        {"input missing", [] { UserIRPreProcessor(in + "none.wav", in + "out.wav", kRate, 4096.0f, 0.9772372f); }, "Warn", source,
         "UserIRPreProcessor Error Loading Input File"},
        {"input silent", [] { UserIRPreProcessor(in + "silent.wav", in + "out.wav", kRate, 4096.0f, 0.9772372f).process(); }, "Warn", source,
         "Processed IR buffer contains only zeroes"},
        {"output not writable", [] { UserIRPreProcessor(in + "room.wav", in + "no/such/dir/out.wav", kRate, 4096.0f, 0.9772372f).process(); }, "Warn", source,
         "UserIRPreProcessor Error Writing File"},
    });
}

} // namespace
