/*
 * Tests the cabinet simulator from its parts upwards: the processor pool, the catalogue and its
 * file names, the cabinet classes, one cabinet's block, and then the whole simulator with one and
 * two slots. A simulator takes its processors from the process-wide pool, so each test that needs
 * a working one fills the pool first and drains it afterwards. Audio results are mostly checked
 * bit for bit against a reference built in the test from the same filters, glides and cabinet
 * classes, which makes the order of arithmetic in those references matter.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "CabTestSignals.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "cabsim/CabSimBVS/CabSimBVS.h"
#include "common/CabinetCatalogue.h"
#include "common/ObjPoolManager.h"
#include "common/SicNames.h"
#include "dsp4-utility/Exception.h"
#include "cabsim/CabSimBVS/CabSimBVSBase.h"
#include "cabsim/CabSimBVS/CabSimClasses.h"
#include "dsp4-math/EqualPowerMixTaper.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"

// The microphone setters take one id each (all four at once for the settings) and return the load's result.
static_assert(std::is_same_v<decltype(&CabSimBVSBase::setMic), bool (CabSimBVSBase::*)(const std::string&)>);
// The comparison is on the whole member-pointer type, so a changed return type, an added const or
// a string taken by value stops the build. An added overload does so too, because the address of
// the name is then ambiguous.
static_assert(std::is_same_v<decltype(&CabSimBVSBase::setMicAxis), bool (CabSimBVSBase::*)(const std::string&)>);
static_assert(std::is_same_v<decltype(&CabSimBVSBase::setMicDistance), bool (CabSimBVSBase::*)(const std::string&)>);
static_assert(std::is_same_v<decltype(&CabSimBVSBase::setMicPosition), bool (CabSimBVSBase::*)(const std::string&)>);
static_assert(std::is_same_v<decltype(&CabSimBVSBase::setMicSettings),
                             bool (CabSimBVSBase::*)(const std::string&, const std::string&, const std::string&,
                                                     const std::string&)>);

// The setters' forms as the unit's handlers call them: the init flag where the setter takes one.
static_assert(std::is_same_v<decltype(&CabSimBVS::setCab2SimID), void (CabSimBVS::*)(const std::string&, bool)>);
static_assert(std::is_same_v<decltype(&CabSimBVS::setCabSim2Enabled), void (CabSimBVS::*)(bool)>);
static_assert(std::is_same_v<decltype(&CabSimBVS::setCabSimID), void (CabSimBVS::*)(const std::string&)>);
static_assert(std::is_same_v<decltype(&CabSimBVS::setLPFCab2), void (CabSimBVS::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&CabSimBVS::setMic), void (CabSimBVS::*)(const std::string&)>);
static_assert(std::is_same_v<decltype(&CabSimBVS::setMicAxis), void (CabSimBVS::*)(const std::string&)>);
static_assert(std::is_same_v<decltype(&CabSimBVS::setMicAxisCab2), void (CabSimBVS::*)(const std::string&)>);
static_assert(std::is_same_v<decltype(&CabSimBVS::setMicCab2), void (CabSimBVS::*)(const std::string&)>);
static_assert(std::is_same_v<decltype(&CabSimBVS::setMicDistance), void (CabSimBVS::*)(const std::string&)>);
static_assert(std::is_same_v<decltype(&CabSimBVS::setMicDistanceCab2), void (CabSimBVS::*)(const std::string&)>);
static_assert(std::is_same_v<decltype(&CabSimBVS::setMicPosition), void (CabSimBVS::*)(const std::string&)>);
static_assert(std::is_same_v<decltype(&CabSimBVS::setMicPositionCab2), void (CabSimBVS::*)(const std::string&)>);
static_assert(std::is_same_v<decltype(&CabSimBVS::setPanCab2), void (CabSimBVS::*)(float, bool)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

// Each call makes a new object, so the pool test can tell by pointer which processor comes back.
// The processor has no impulse response until one is loaded, and then it passes its input through.
std::shared_ptr<IRProcessor> makeProcessor(int id) {
    return std::make_shared<IRProcessor>(kBlock, kRate, 64, 0, 16, 32, id, "");
}

// Puts processors into the process-wide pool for one test and empties it afterwards, so every
// other test sees the pool as this program leaves it: empty.
class FilledPool {
public:
    explicit FilledPool(int count) {
        for (int i = 0; i < count; ++i) {
            ObjPoolManager::instance().release(makeProcessor(i + 1));
        }
    }
    // Drains by size and not by the count given, since a test may have released more processors
    // into the pool and destroyed simulators have given theirs back. A simulator must therefore be
    // gone before this runs, or its processor would return to the pool afterwards and reach the
    // next test.
    ~FilledPool() {
        while (ObjPoolManager::instance().size() > 0) {
            ObjPoolManager::instance().acquire();
        }
    }
};

// A mono 32-bit float WAV file.
void writeWav(const std::string& path, const std::vector<float>& samples) {
    std::ofstream out(path, std::ios::binary);
    // Writes the low byte first whatever the host's byte order: 44100 is 0xAC44 and goes out as 44
    // AC 00 00.
    const auto word = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.put(static_cast<char>((v >> (8 * i)) & 0xFFu));
        }
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(float));
    out.write("RIFF", 4);
    // The size field counts what follows it: 4 bytes for WAVE, 24 for the format chunk, 8 for the
    // data chunk's header and then the samples. One float sample gives 36 + 4 = 40.
    word(36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    word(16, 4);
    word(3, 2); // IEEE float
    word(1, 2);
    word(44100, 4);
    // Bytes a second for one channel of 4-byte samples, 176400; the frame size of 4 below has to
    // agree with it.
    word(44100 * 4, 4);
    word(4, 2);
    word(32, 2);
    out.write("data", 4);
    word(dataBytes, 4);
    // The samples go out as they lie in memory, unlike the header fields, so the file is right
    // only on a little-endian host.
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(dataBytes));
}

// Both sides start as a full block of zeros, because process writes through plain pointers and
// needs the room to be there.
struct Stereo {
    std::vector<float> left = std::vector<float>(kBlock);
    std::vector<float> right = std::vector<float>(kBlock);
};

// Each call moves the simulator's filters and glides on by one block, so two simulators can be
// compared only after the same number of calls. Both inputs must hold kBlock samples.
Stereo run(CabSimBVS& sim, const std::vector<float>& left, const std::vector<float>& right) {
    Stereo out;
    sim.process(left.data(), right.data(), out.left.data(), out.right.data());
    return out;
}

// level x impedance(x), the first block of a fresh cabinet of the named class.
template <typename T> std::vector<float> levelTimesImpedance(const std::vector<float>& x) {
    T cabinetObject(kBlock, kRate, "reference");
    std::vector<float> y(kBlock);
    cabinetObject.processImpedance(x.data(), y.data());
    // processImpedance leaves the level out, so it is multiplied in here, after the impedance.
    // Callers compare with EXPECT_EQ, and scaling the input first could round differently.
    for (float& v : y) {
        v *= cabinetObject.getLevel();
    }
    return y;
}

TEST(ObjPoolManager, HandsOutWhatWasGivenBackLastFirst) {
    // The pool is shared by the whole process, so this test relies on earlier ones having emptied
    // it, and it takes out both processors it puts in.
    ObjPoolManager& pool = ObjPoolManager::instance();
    ASSERT_EQ(pool.size(), 0u);
    // An empty pool answers with a null pointer instead of throwing, and its size stays at 0. The
    // simulator's not-ready state rests on this.
    EXPECT_EQ(pool.acquire(), nullptr);
    EXPECT_EQ(pool.size(), 0u);

    const auto a = makeProcessor(1);
    const auto b = makeProcessor(2);
    pool.release(a);
    pool.release(b);
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_EQ(pool.acquire(), b);
    EXPECT_EQ(pool.acquire(), a);
    EXPECT_EQ(pool.acquire(), nullptr);
}

TEST(CabinetCatalogue, IdsAndFileNames) {
    EXPECT_EQ(cabinet::kDistances[1], "05inch");
    EXPECT_EQ(cabinet::kCabinetIds.front(), "Ampeg810E");
    EXPECT_EQ(cabinet::kCabinetIds.back(), "TwoRock2x12Vertical");
    // A cabinet id that sicNames lacks would make checkCabinetName log an error when a slot is set
    // up, so the two lists have to agree letter for letter.
    for (std::string_view id : cabinet::kCabinetIds) {
        EXPECT_NE(std::find(sicNames.begin(), sicNames.end(), id), sicNames.end()) << id;
    }

    struct Case {
        const char* mic;
        const char* position;
        const char* axis;
        const char* file;
    };
    // The file's axis is not always the one asked for: off_axis stays for sm57 at the cap, but
    // turns into on_axis for m23 and for md421 at the cone or its edge. The microphone id goes
    // into the name as spelt, so SM57 is not folded to lower case.
    const Case cases[] = {
        {"sm57", "cap", "on_axis", "/irs/Ampeg810E_sm57_cap_on_axis_0inch.wav"},
        {"sm57", "cap", "off_axis", "/irs/Ampeg810E_sm57_cap_off_axis_0inch.wav"},
        {"m23", "cap", "off_axis", "/irs/Ampeg810E_m23_cap_on_axis_0inch.wav"},
        {"md421", "cone", "off_axis", "/irs/Ampeg810E_md421_cone_on_axis_0inch.wav"},
        {"md421", "coneEdge", "off_axis", "/irs/Ampeg810E_md421_coneEdge_on_axis_0inch.wav"},
        {"SM57", "cap", "on_axis", "/irs/Ampeg810E_SM57_cap_on_axis_0inch.wav"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cabinet::irFileName("/irs/", "Ampeg810E", c.mic, c.position, c.axis, "0inch"), c.file) << c.file;
    }
}

TEST(CabSimClasses, EveryCabinetTwiceWithItsNameAndLevel) {
    const CabSimStore store(kBlock, kRate);
    for (int slot : {0, 1}) {
        // The position in a slot must equal the position in kCabinetIds, since the level table
        // below and the lookups by index both depend on the two orders matching.
        for (std::size_t i = 0; i < kCabSimClassCount; ++i) {
            EXPECT_EQ(store.slot(slot)[i]->getCabinetName(), cabinet::kCabinetIds[i]) << i;
        }
    }
    // The slots must hold separate objects, or two slots playing the same cabinet would run
    // through one filter state.
    EXPECT_NE(store.slot(0)[0], store.slot(1)[0]);

    struct Case {
        std::size_t index;
        float levelDb;
    };
    const Case cases[] = {{0, -19.0f},  {3, -12.02f}, {7, 0.0f},    {32, 0.0f},   {37, 0.0f},  {41, -10.48f},
                          {56, -13.0f}, {62, -0.8f},  {63, -10.0f}, {67, -12.0f}, {68, -12.0f}};
    // The table gives decibels and getLevel a linear gain, so -12.02 dB is expected as about
    // 0.2506. The tolerance covers rounding in the power, while the two slots' copies must agree
    // exactly.
    for (const Case& c : cases) {
        const std::string name(cabinet::kCabinetIds[c.index]);
        EXPECT_NEAR(store.slot(0)[c.index]->getLevel(), std::pow(10.0f, c.levelDb / 20.0f), 1e-6f) << name;
        EXPECT_EQ(store.slot(1)[c.index]->getLevel(), store.slot(0)[c.index]->getLevel()) << name;
    }
    // Pins one name to its index, so that a reordered catalogue fails here with a clear reason and
    // not only as a wrong level.
    EXPECT_EQ(std::string(cabinet::kCabinetIds[41]), "VelHalvard_p10rf");
    EXPECT_EQ(store.objectsOf<KasinoCTS1377014CabSim>().size(), 2u);
    EXPECT_EQ(store.objectsOf<KasinoCTS1377014CabSim>()[1].getLevel(), 1.0f);
}

TEST(CabSimClasses, TheTwoCopiesOfACabinetKeepTheirOwnImpedanceStates) {
    const auto x = cabTestNoise(kBlock, 5);
    const std::vector<float> fresh = levelTimesImpedance<Mar1960aV30CabSim>(x);
    Mar1960aV30CabSim first(kBlock, kRate, "Mar1960aV30");
    // The copy is made before the first cabinet has processed anything, so it starts with clear
    // state. The first then runs two blocks; if the two shared any state, the copy's block would
    // continue from there and differ from the fresh one.
    Mar1960aV30CabSim second(first);
    std::vector<float> y(kBlock);
    first.processImpedance(x.data(), y.data());
    first.processImpedance(x.data(), y.data());
    second.processImpedance(x.data(), y.data());
    for (float& v : y) {
        v *= second.getLevel();
    }
    EXPECT_EQ(y, fresh);
}

TEST(CabSimClasses, PassThroughCabinetsCopyTheirBlock) {
    const auto x = cabTestNoise(kBlock, 9);
    std::vector<float> y(kBlock);
    GKCX410CabSim gk(kBlock, kRate, "GKCX410");
    // The output equals the input although this cabinet's level is -15 dB, which shows that
    // processImpedance does not apply the level itself.
    gk.processImpedance(x.data(), y.data());
    EXPECT_EQ(y, x);
    RolandJC120CabSim jc(kBlock, kRate, "RolJazzChorus_JC120");
    jc.processImpedance(x.data(), y.data());
    EXPECT_EQ(y, x);
}

TEST(CabSimClasses, ThirteenSampleBlocksEqualPerSampleImpedanceProcessing) {
    const CabSimStore blocks(13, kRate);
    const CabSimStore samples(1, kRate);
    // Eight blocks of 13 samples make 104. Since 13 is not a multiple of 2, 4 or 8, a loop that
    // works in groups has a remainder to handle, and the state has to carry over seven block
    // borders.
    const auto x = cabTestNoise(13 * 8, 12);
    for (std::size_t c = 0; c < kCabSimClassCount; ++c) {
        std::vector<float> a(x.size());
        std::vector<float> b(x.size());
        for (std::size_t i = 0; i < x.size(); i += 13) {
            blocks.slot(0)[c]->processImpedance(x.data() + i, a.data() + i);
        }
        // The second store was built for blocks of one sample, so each call handles a single
        // sample. Equality with no tolerance means that splitting the signal may not change even
        // the rounding.
        for (std::size_t i = 0; i < x.size(); ++i) {
            samples.slot(0)[c]->processImpedance(x.data() + i, b.data() + i);
        }
        EXPECT_EQ(a, b) << cabinet::kCabinetIds[c];
    }
}

TEST(CabSimBVS, OnlyFortyFourOneKilohertzBuildsASimulator) {
    const ObjPoolManager& pool = ObjPoolManager::instance();
    // 44100.5 is exactly representable as a float, so the rate test must compare without rounding.
    // NaN compares false with everything, so a check that only looked for a greater or smaller
    // rate would let it through.
    for (float rate : {48000.0f, 32000.0f, 44100.5f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_THROW((CabSimBVS{kBlock, rate}), vlx::Exception) << rate;
    }
    // With a processor in the pool, a constructor that acquired before checking the rate could
    // lose it when it throws. The size of 1 afterwards shows that the pool is left as it was.
    FilledPool filled(1);
    EXPECT_THROW((CabSimBVS{kBlock, 48000.0f}), vlx::Exception);
    EXPECT_EQ(pool.size(), 1u); // the processor was never taken
    EXPECT_NO_THROW((CabSimBVS{kBlock, kRate}));
}

// A slot's set-up checks each cabinet name against the speaker-impedance names: a name the list
// lacks logs an error of the simulator's source, with the name; the list's own names log nothing.
TEST(CabSimBVS, ACabinetNameMissingFromTheNameListIsLogged) {
    const std::string source = "Libraries/dsp4-algorithms/cabsim/CabSimBVS/CabSimBVS";
    vlx::testing::expectRecords({
        {"a trailing blank", [] { EXPECT_FALSE(CabSimBVS::checkCabinetName("Ampeg810E ")); }, "Error", source,
         "Cabinet initialized with string not found in CabSimBVS::setCabSimIDList: Ampeg810E "},
        {"a model id", [] { EXPECT_FALSE(CabSimBVS::checkCabinetName("ACD_Ampeg810E")); }, "Error", source,
         "Cabinet initialized with string not found in CabSimBVS::setCabSimIDList: ACD_Ampeg810E"},
    });
    // Started after the two failing names have been tried, so it sees only what the loop over the
    // valid names logs.
    vlx::testing::LogCapture capture;
    for (const std::string& name : sicNames) {
        EXPECT_TRUE(CabSimBVS::checkCabinetName(name)) << name;
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(capture.records().empty()) << vlx::testing::describe(capture.records().front());
}

TEST(CabSimBVSBase, MicrophoneRulesAndTheFileTheyName) {
    FlipTopCabSim cab(kBlock, kRate, "FlipTop");
    // The folder needs its closing slash, because the file name is appended to it directly.
    cab.setIRFolder("/irs/");
    EXPECT_EQ(cab.irFileName(), "/irs/FlipTop_sm57_cap_on_axis_0inch.wav");

    // The return value tells only whether a response was loaded. The setting itself is stored even
    // so, as the next line shows.
    EXPECT_FALSE(cab.setMicAxis("off_axis")); // no processor: nothing loads
    EXPECT_EQ(cab.getMicAxis(), "off_axis");
    cab.setMic("m23");
    EXPECT_EQ(cab.getMic(), "m23");
    EXPECT_EQ(cab.irFileName(), "/irs/FlipTop_m23_cap_on_axis_0inch.wav");

    // With m23 set, a later request for off_axis is dropped and the stored axis stays on_axis. The
    // block below shows the same for sm57 at the edge of the cone.
    cab.setMicSettings("m23", "cap", "1inch", "on_axis");
    cab.setMicAxis("off_axis");
    EXPECT_EQ(cab.getMicAxis(), "on_axis");

    cab.setMicSettings("sm57", "coneEdge", "1inch", "on_axis");
    cab.setMicAxis("off_axis");
    EXPECT_EQ(cab.getMicAxis(), "on_axis");

    cab.setMicSettings("sm57", "cap", "1inch", "off_axis");
    // Moving the microphone is handled differently from setting the axis: the stored off_axis
    // survives a position that has no such file, and only the file name falls back to on_axis.
    // That is why off_axis returns by itself at capEdge.
    cab.setMicPosition("cone");
    EXPECT_EQ(cab.getMicPosition(), "cone");
    EXPECT_EQ(cab.getMicAxis(), "off_axis");
    EXPECT_EQ(cab.irFileName(), "/irs/FlipTop_sm57_cone_on_axis_1inch.wav");
    cab.setMicPosition("capEdge");
    EXPECT_EQ(cab.irFileName(), "/irs/FlipTop_sm57_capEdge_off_axis_1inch.wav");
}

TEST(CabSimBVSBase, BlockIsLevelTimesImpedanceOfTheConvolutionMixedWithIt) {
    const auto x = cabTestNoise(kBlock, 3);
    // The value 7 serves as a marker: without a processor the call must return before writing, so
    // neither zeros nor the input may appear in y.
    std::vector<float> y(kBlock, 7.0f);
    VelMorvelEmi15CabSim cab(kBlock, kRate, "VelMorvelEmi15");
    cab.process(x.data(), y.data());
    EXPECT_EQ(y, std::vector<float>(kBlock, 7.0f)); // no processor: dst untouched

    // A processor without a response passes its input: the block is level x impedance(x).
    cab.setIRProcessor(makeProcessor(1));
    EXPECT_FALSE(cab.loadIR()); // the device's folder holds no such file here
    cab.process(x.data(), y.data());
    // The cabinet's earlier call without a processor must not have moved its impedance state, or
    // this block would differ from the first block of a fresh cabinet.
    const std::vector<float> expected = levelTimesImpedance<VelMorvelEmi15CabSim>(x);
    for (int i = 0; i < kBlock; ++i) {
        EXPECT_EQ(y[i], expected[i]) << i;
    }
    EXPECT_NEAR(cab.getLevel(), 0.2511886f, 1e-6f);

    // The output is then the input itself although the level is about 0.25, so the level belongs
    // to the impedance path and not to the plain one. The flag makes the mix jump; a glide would
    // leave some impedance in this block.
    cab.setImpedanceMix(-1.0f, true); // clamped to 0: the plain convolution
    cab.process(x.data(), y.data());
    EXPECT_EQ(y, x);
}

TEST(CabSimBVS, WithAnEmptyPoolItIsNotReadyAndFiltersTheMonoSum) {
    CabSimBVS sim(kBlock, kRate);
    EXPECT_FALSE(sim.isReady());
    EXPECT_EQ(sim.cabinetCount(0), 0u);
    EXPECT_EQ(sim.store(), nullptr); // no cabinet is built for a simulator that can never use one
    // Without a processor a choice of cabinet has no effect, even for a catalogued id, and the
    // stored id stays empty. The second slot cannot be switched on either.
    sim.setCabSimID("Ampeg810E");
    EXPECT_EQ(sim.currentCabinet(0), nullptr);
    EXPECT_EQ(sim.getCabSimID(), "");
    sim.setCabSim2Enabled(true);
    EXPECT_FALSE(sim.isCab2Active());

    const auto left = cabTestNoise(kBlock, 1);
    const auto right = cabTestNoise(kBlock, 2);
    std::vector<float> mono(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        mono[i] = (left[i] + right[i]) * 0.5f;
    }
    // The reference runs the low-pass before the high-pass, as the simulator does. The outputs are
    // compared exactly, so swapping the two could already fail through rounding.
    SVLpf lpf(0.0f, 20000.0f, 0.707f, kRate);
    SVHpf hpf(0.0f, 20.0f, 0.707f, kRate);
    lpf.processInPlace(mono.data(), kBlock);
    hpf.processInPlace(mono.data(), kBlock);
    const Stereo out = run(sim, left, right);
    EXPECT_EQ(out.left, mono);
    EXPECT_EQ(out.right, mono);
}

TEST(CabSimBVS, ClampsItsFiltersBlendAndPans) {
    CabSimBVS sim(kBlock, kRate);
    struct Case {
        void (CabSimBVS::*setter)(float, bool);
        float given;
        float stored;
        float (*read)(const CabSimBVS&);
    };
    // Lambdas without a capture convert to plain function pointers, which lets the table hold a
    // reader beside each setter.
    const auto hpf = [](const CabSimBVS& s) { return s.getHPF(0); };
    const auto lpf = [](const CabSimBVS& s) { return s.getLPF(0); };
    const auto hpf2 = [](const CabSimBVS& s) { return s.getHPF(1); };
    const auto blend = [](const CabSimBVS& s) { return s.getDualCabBlend(); };
    const auto pan1 = [](const CabSimBVS& s) { return s.getPan(0); };
    // The rows run in order on one simulator. The NaN row expects 20 because the row before it
    // left 20 there, so moving it changes its expected value.
    const Case cases[] = {
        {&CabSimBVS::setHPF, 1000.0f, 500.0f, hpf},      {&CabSimBVS::setHPF, 5.0f, 20.0f, hpf},
        {&CabSimBVS::setHPF, std::nanf(""), 20.0f, hpf}, // NaN keeps the value
        {&CabSimBVS::setLPF, 500.0f, 1000.0f, lpf},      {&CabSimBVS::setLPF, 30000.0f, 20000.0f, lpf},
        {&CabSimBVS::setHPFCab2, 1000.0f, 500.0f, hpf2}, {&CabSimBVS::setDualCabBlend, 1.5f, 1.0f, blend},
        {&CabSimBVS::setPanCab1, -0.2f, 0.0f, pan1},
    };
    // The setter is called with a glide and no block is run, so the getters must report the
    // clamped target and not the smoothed value on its way there.
    for (const Case& c : cases) {
        (sim.*c.setter)(c.given, false);
        EXPECT_EQ(c.read(sim), c.stored) << c.given;
    }
}

// Two processors are enough for one simulator with both slots on. `irs` has to be declared before
// `folder`, which is initialised from it. A test's simulators are locals of its body, so they are
// destroyed before `filled` drains the pool.
class ReadySimulator : public ::testing::Test {
protected:
    FilledPool filled{2};
    TempDir irs;
    std::string folder = irs.file("");
};

TEST_F(ReadySimulator, ChoosesOnlyCataloguedCabinets) {
    CabSimBVS sim(kBlock, kRate, folder);
    ASSERT_TRUE(sim.isReady());
    // One of the two processors is taken at construction for slot 1; the other stays in the pool
    // until the second slot is switched on.
    EXPECT_EQ(ObjPoolManager::instance().size(), 1u);
    EXPECT_EQ(sim.cabinetCount(0), 69u);
    ASSERT_NE(sim.store(), nullptr); // both slots' cabinets, so that a later choice allocates nothing
    EXPECT_EQ(sim.store()->slot(1)[0]->getCabinetName(), "Ampeg810E");
    // An id must match the catalogue exactly, capitals included. A refused id leaves the slot as
    // it was: without a cabinet here, and with the earlier Ampeg810E after "nope" below.
    for (const char* id : {"", "ampeg810e", "User"}) {
        sim.setCabSimID(id);
        EXPECT_EQ(sim.currentCabinet(0), nullptr) << id;
        EXPECT_EQ(sim.cabinetCount(0), 69u) << id;
    }
    sim.setCabSimID("Ampeg810E");
    ASSERT_NE(sim.currentCabinet(0), nullptr);
    EXPECT_EQ(sim.currentCabinet(0)->getCabinetName(), "Ampeg810E");
    EXPECT_EQ(sim.getCabSimID(), "Ampeg810E");
    EXPECT_EQ(sim.currentCabinet(0)->getIRFolder(), folder);
    sim.setCabSimID("nope");
    EXPECT_EQ(sim.getCabSimID(), "Ampeg810E");

    sim.setCab2SimID("FlipTop", false); // slot 2 is off
    EXPECT_EQ(sim.currentCabinet(1), nullptr);
}

TEST_F(ReadySimulator, TheDefaultSearchPathIsTheDevicesFolder) {
    CabSimBVS sim(kBlock, kRate);
    EXPECT_EQ(sim.getSearchPath(), "/home/root/brevik-stomp-irs/");
    sim.setCabSimID("FlipTop");
    // The simulator and its cabinet part ways here: the simulator keeps reporting sm57 because
    // nothing was loaded, while the cabinet's own file name already carries md421.
    sim.setMic("md421"); // no such file here: the stored microphone stays
    EXPECT_EQ(sim.getMic(0), "sm57");
    EXPECT_EQ(sim.currentCabinet(0)->irFileName(), "/home/root/brevik-stomp-irs/FlipTop_md421_cap_on_axis_0inch.wav");
}

// A microphone setting comes from a preset: one that would lead the file name out of the folder
// is refused, though the file it reaches exists.
TEST_F(ReadySimulator, RefusesAMicrophoneThatLeadsOutOfTheFolder) {
    writeWav(irs.file("GKCX410_md421_cap_on_axis_0inch.wav"), {0.5f});
    // The directory has to exist for the path to resolve. From sub/, the name
    // FlipTop_x/../../GKCX410_md421... climbs to the parent folder and reaches the file written
    // above, so a missing file cannot be the reason that sm57 stays.
    std::filesystem::create_directories(irs.file("sub/FlipTop_x"));
    CabSimBVS sim(kBlock, kRate, irs.file("sub/"));
    sim.setCabSimID("FlipTop");
    sim.setMic("x/../../GKCX410_md421");
    EXPECT_EQ(sim.getMic(0), "sm57");
    // The length of 3 keeps the zero byte in the string; built from the literal alone it would end
    // after the first letter. Functions that take C strings would cut such a name short, so it is
    // refused.
    EXPECT_FALSE(cabinet::staysInFolder(std::string("a\0b", 3)));
}

TEST_F(ReadySimulator, AnImpulseResponseFromTheFolderIsPlayedThroughTheImpedanceModel) {
    // A response of one sample, 0.5, makes the convolution a plain halving, so the expected output
    // can be written down without a convolver.
    writeWav(irs.file("GKCX410_md421_cap_on_axis_0inch.wav"), {0.5f});
    CabSimBVS sim(kBlock, kRate, folder);
    sim.setCabSimID("GKCX410");
    sim.setMic("sm7b"); // no such file
    EXPECT_EQ(sim.getMic(0), "sm57");
    sim.setMic("md421");
    EXPECT_EQ(sim.getMic(0), "md421");

    // Pass-through impedance at -15 dB, the response 0.5, then the 20 Hz..20 kHz filters.
    const auto x = cabTestNoise(kBlock, 4);
    std::vector<float> expected(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        // Halving the sample does not round, which leaves the level as the only rounding step
        // before the filters. The gain in all is 0.5 x 0.1778, about 0.0889.
        expected[i] = x[i] * 0.5f * std::pow(10.0f, -15.0f / 20.0f);
    }
    SVLpf lpf(0.0f, 20000.0f, 0.707f, kRate);
    SVHpf hpf(0.0f, 20.0f, 0.707f, kRate);
    lpf.processInPlace(expected.data(), kBlock);
    hpf.processInPlace(expected.data(), kBlock);
    // The same signal on both inputs gives back x as the mono sum, because (x + x) * 0.5 is exact
    // in floating point.
    const Stereo out = run(sim, x, x);
    for (int i = 0; i < kBlock; ++i) {
        EXPECT_EQ(out.left[i], expected[i]) << i;
    }
    EXPECT_EQ(out.right, out.left);
}

TEST_F(ReadySimulator, TheSecondSlotStartsAsACopyOfTheFirst) {
    writeWav(irs.file("FlipTop_md421_cap_on_axis_0inch.wav"), {1.0f});
    CabSimBVS sim(kBlock, kRate, folder);
    sim.setCabSimID("FlipTop");
    sim.setMic("md421");
    sim.setHPF(120.0f, true);
    // Set away from the middle on purpose: switching the second slot on has to bring the blend
    // back to 0.5, while the microphone and filter settings are copied from slot 1.
    sim.setDualCabBlend(0.0f, true);
    sim.setCabSim2Enabled(true);
    ASSERT_TRUE(sim.isCab2Active());
    EXPECT_EQ(ObjPoolManager::instance().size(), 0u);
    EXPECT_EQ(sim.cabinetCount(1), 69u);
    ASSERT_NE(sim.currentCabinet(1), nullptr);
    // The copy concerns the settings only. The second slot plays its own object of the same
    // cabinet, so the filter states stay apart.
    EXPECT_NE(sim.currentCabinet(1), sim.currentCabinet(0));
    EXPECT_EQ(sim.currentCabinet(1)->getCabinetName(), "FlipTop");
    EXPECT_EQ(sim.getMic(1), "md421");
    EXPECT_EQ(sim.getMicPosition(1), "cap");
    EXPECT_EQ(sim.getHPF(1), 120.0f);
    EXPECT_EQ(sim.getDualCabBlend(), 0.5f);

    // A repeated switch-on must do nothing. The pool is empty by now, so a second set-up would
    // find no processor for the slot.
    sim.setCabSim2Enabled(true); // already on: nothing
    EXPECT_EQ(ObjPoolManager::instance().size(), 0u);
    // Switching off gives the slot's processor back to the pool and clears its cabinet. A cabinet
    // chosen while the slot is off is ignored and not kept for later.
    sim.setCabSim2Enabled(false);
    EXPECT_FALSE(sim.isCab2Active());
    EXPECT_EQ(sim.currentCabinet(1), nullptr);
    EXPECT_EQ(ObjPoolManager::instance().size(), 1u);
    sim.setCab2SimID("FlipTop", false);
    EXPECT_EQ(sim.currentCabinet(1), nullptr);
}

TEST_F(ReadySimulator, BlendAndPansPlaceTheTwoSlots) {
    CabSimBVS one(kBlock, kRate, folder);
    one.setCabSimID("Mar412G1265");
    // Three processors are needed in all, one for `one` and two for `two`, and the fixture
    // supplies only two.
    ObjPoolManager::instance().release(makeProcessor(3));
    ObjPoolManager::instance().release(makeProcessor(4));
    CabSimBVS two(kBlock, kRate, folder);
    two.setCabSimID("Mar412G1265");
    two.setCabSim2Enabled(true);
    ASSERT_TRUE(two.isCab2Active());
    const auto x = cabTestNoise(kBlock, 6);

    // Same cabinet twice, blend and pans at 0.5: each side is the one-cabinet output.
    two.setDualCabBlend(0.5f, true);
    two.setPanCab1(0.5f, true);
    two.setPanCab2(0.5f, true);
    // Slot 2 gets the 20 Hz and 20 kHz that `one` runs with, so that the two outputs can differ
    // only through blend and pan.
    two.setHPFCab2(20.0f, true);
    two.setLPFCab2(20000.0f, true);
    Stereo single = run(one, x, x);
    Stereo dual = run(two, x, x);
    for (int i = 0; i < kBlock; ++i) {
        // At 0.5 the blend's and the pans' taper gains multiply out to 1 only to rounding.
        EXPECT_NEAR(dual.left[i], single.left[i], 1e-6f) << i;
        EXPECT_NEAR(dual.right[i], single.left[i], 1e-6f) << i;
    }

    // Blend 0 with slot 1 panned left: the right side is silent.
    two.setDualCabBlend(0.0f, true);
    two.setPanCab1(0.0f, true);
    // `one` runs its second block as well, which keeps its filter states in step with those of
    // `two`. At the ends of the taper the gains leave no rounding, so both sides are compared
    // exactly here.
    single = run(one, x, x);
    dual = run(two, x, x);
    for (int i = 0; i < kBlock; ++i) {
        EXPECT_EQ(dual.left[i], single.left[i]) << i;
        EXPECT_EQ(dual.right[i], 0.0f) << i;
    }
}

// The two-slot block rebuilt from its steps on copies of its stages: the mono sum of two different
// inputs, each slot's cabinet, each slot's low-pass then high-pass from its own block-rate glides,
// then the equal-power blend and the two pans. Two different cabinets with their filters apart, and
// every glide moving from the tenth block on, so a swapped slot, filter order, gain or pan shows.
TEST_F(ReadySimulator, TheTwoSlotBlockIsItsStepsBitForBit) {
    CabSimBVS sim(kBlock, kRate, folder);
    sim.setCabSimID("Mar412G1265");
    sim.setCabSim2Enabled(true);
    ASSERT_TRUE(sim.isCab2Active());
    sim.setCab2SimID("GKCX410", true);
    ASSERT_NE(sim.currentCabinet(1), nullptr);
    ASSERT_EQ(sim.currentCabinet(1)->getCabinetName(), "GKCX410");

    // The cabinets as the simulator holds them: a processor without a response in front of each.
    Mar412G1265CabSim cab1(kBlock, kRate, "Mar412G1265");
    GKCX410CabSim cab2(kBlock, kRate, "GKCX410");
    cab1.setIRProcessor(makeProcessor(7));
    cab2.setIRProcessor(makeProcessor(8));
    // The glides step once a block, so they are given the block rate of about 689 Hz and not the
    // sample rate. A time constant of 10 ms then spans about seven blocks.
    const float blockRate = kRate / static_cast<float>(kBlock);
    // One slot's filters with the glides that drive their frequencies. Each slot has its own set,
    // so a filter that took the other slot's setting would show in the output.
    struct Slot {
        SmoothedValue hpfHz, lpfHz;
        SVHpf hpf;
        SVLpf lpf;
    };
    Slot slots[2] = {{SmoothedValue(20.0f, TimeConstantSec{0.01f}, blockRate),
                      SmoothedValue(20000.0f, TimeConstantSec{0.01f}, blockRate), SVHpf(0.0f, 20.0f, 0.707f, kRate),
                      SVLpf(0.0f, 1000.0f, 0.707f, kRate)},
                     {SmoothedValue(20.0f, TimeConstantSec{0.01f}, blockRate),
                      SmoothedValue(20000.0f, TimeConstantSec{0.01f}, blockRate), SVHpf(0.0f, 20.0f, 0.707f, kRate),
                      SVLpf(0.0f, 1000.0f, 0.707f, kRate)}};
    SmoothedValue blend(0.5f, TimeConstantSec{0.01f}, blockRate), pan1(0.5f, TimeConstantSec{0.01f}, blockRate),
        pan2(0.5f, TimeConstantSec{0.01f}, blockRate);
    EqualPowerMixTaper taper;

    // Gives the simulator and the reference the same values in one call. The reference does not
    // clamp, so the values must lie within the simulator's limits, such as 20 to 500 Hz for the
    // high-pass and 1000 to 20000 Hz for the low-pass.
    const auto set = [&](float hpf1, float lpf1, float hpf2, float lpf2, float b, float p1, float p2, bool init) {
        sim.setHPF(hpf1, init);
        sim.setLPF(lpf1, init);
        sim.setHPFCab2(hpf2, init);
        sim.setLPFCab2(lpf2, init);
        sim.setDualCabBlend(b, init);
        sim.setPanCab1(p1, init);
        sim.setPanCab2(p2, init);
        slots[0].hpfHz.setTarget(hpf1, init);
        slots[0].lpfHz.setTarget(lpf1, init);
        slots[1].hpfHz.setTarget(hpf2, init);
        slots[1].lpfHz.setTarget(lpf2, init);
        blend.setTarget(b, init);
        pan1.setTarget(p1, init);
        pan2.setTarget(p2, init);
    };
    set(120.0f, 6000.0f, 300.0f, 3000.0f, 0.3f, 0.2f, 0.9f, true);

    // The targets change at block 10, which leaves 50 blocks or about 73 ms, some seven time
    // constants, for the glides to come close to their new values.
    const int blocks = 60;
    for (int block = 0; block < blocks; ++block) {
        if (block == 10) {
            set(60.0f, 12000.0f, 450.0f, 1500.0f, 0.8f, 0.7f, 0.1f, false);
        }
        // The seeds run from 100 to 159 on the left and from 200 to 259 on the right, so no two
        // blocks are made from the same seed and a simulator that read only one input would fail.
        const auto inL = cabTestNoise(kBlock, 100u + static_cast<std::uint32_t>(block));
        const auto inR = cabTestNoise(kBlock, 200u + static_cast<std::uint32_t>(block));
        const Stereo out = run(sim, inL, inR);

        std::vector<float> m(kBlock), y[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
        for (int i = 0; i < kBlock; ++i) {
            m[i] = (inL[i] + inR[i]) * 0.5f;
        }
        cab1.process(m.data(), y[0].data());
        cab2.process(m.data(), y[1].data());
        for (int s = 0; s < 2; ++s) {
            // Each glide takes its step before the block is filtered, so the new frequency holds
            // for the whole block. Stepping afterwards would leave the reference one block behind.
            slots[s].lpf.setFreq(slots[s].lpfHz.process());
            slots[s].hpf.setFreq(slots[s].hpfHz.process());
            for (float& v : y[s]) {
                // Runs the filters over ranges of one sample, in place. Their state carries on
                // from call to call, so this must give the same bits as filtering whole blocks.
                slots[s].lpf.process(&v, &v + 1, &v);
                slots[s].hpf.process(&v, &v + 1, &v);
            }
        }
        float g1 = 0.0f, g2 = 0.0f, l1 = 0.0f, r1 = 0.0f, l2 = 0.0f, r2 = 0.0f;
        // The taper's first gain belongs to slot 1 for the blend and to the left side for the
        // pans, so 0 means slot 1 only, or left only.
        taper.calc(blend.process(), g1, g2);
        taper.calc(pan1.process(), l1, r1);
        taper.calc(pan2.process(), l2, r2);
        Stereo expected;
        for (int i = 0; i < kBlock; ++i) {
            // The blend gain is applied before the pan gain. Multiplying the two gains together
            // first would round differently and break the exact comparison.
            const float a = g1 * y[0][i];
            const float b = g2 * y[1][i];
            expected.left[i] = l1 * a + l2 * b;
            expected.right[i] = r1 * a + r2 * b;
        }
        // Stops at the first block that differs: the filters and glides carry state, so later
        // blocks would mostly repeat the same failure.
        ASSERT_EQ(out.left, expected.left) << "block " << block;
        ASSERT_EQ(out.right, expected.right) << "block " << block;
    }
}

TEST_F(ReadySimulator, BoundedUnderASetterFuzzAndAllocatesNothingPerBlock) {
    CabSimBVS sim(kBlock, kRate, folder);
    sim.setCabSimID("TwoRock2x12Vertical");
    sim.setCabSim2Enabled(true);
    ASSERT_TRUE(sim.isCab2Active());
    // Beside values outside the ranges there are NaN and infinity. One simulator takes them all in
    // turn, so a bad value that got into a filter's state would still show in later steps.
    const float values[] = {
        -1e9f, -1.0f, 0.0f, 0.5f, 1.0f, 700.0f, 1e9f, std::nanf(""), std::numeric_limits<float>::infinity()};
    const char* cabinets[] = {"Corvint_112", "MarG12H30BB", "Ampeg810E", "bad", "GKCX410"};
    const auto x = cabTestNoise(kBlock, 8);
    int step = 0;
    for (float v : values) {
        sim.setHPF(v, step % 2 == 0);
        sim.setLPF(v, false);
        sim.setHPFCab2(v, true);
        sim.setLPFCab2(v * 30.0f, false);
        sim.setDualCabBlend(v, false);
        sim.setPanCab1(v, true);
        sim.setPanCab2(v, false);
        // The offset of 2 gives the slots different cabinets in each step. The unknown id falls to
        // slot 1 at steps 3 and 8 and to slot 2 at steps 1 and 6, where the cabinet chosen before
        // has to stay in use.
        sim.setCabSimID(cabinets[step % 5]);
        sim.setCab2SimID(cabinets[(step + 2) % 5], step % 3 == 0);
        ++step;
        Stereo out;
        {
            // Counts over the process call alone. The setters above and the output vectors lie
            // outside its scope, so their allocations are not held against the block.
            AllocationCounter allocations;
            sim.process(x.data(), x.data(), out.left.data(), out.right.data());
            EXPECT_EQ(allocations.count(), 0u);
        }
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << v << " at " << i;
            // The bound is loose and does not describe a level; it catches a filter that starts to
            // run away while its output is still finite.
            ASSERT_LT(std::fabs(out.left[i]) + std::fabs(out.right[i]), 8.0f) << v << " at " << i;
        }
    }
}

TEST_F(ReadySimulator, DestructionGivesTheProcessorsBack) {
    {
        CabSimBVS sim(kBlock, kRate, folder);
        sim.setCabSim2Enabled(true); // no slot 1 cabinet: slot 2 is on without one
        EXPECT_TRUE(sim.isCab2Active());
        EXPECT_EQ(sim.currentCabinet(1), nullptr);
        EXPECT_EQ(ObjPoolManager::instance().size(), 0u);
        const auto x = cabTestNoise(kBlock, 2);
        // A slot that is on without a cabinet still has to get through a block, so this run checks
        // that process copes with both cabinets missing.
        const Stereo out = run(sim, x, x);
        EXPECT_TRUE(std::isfinite(out.left[0]));
    }
    // The inner scope has ended, so the destructor has run. Both processors must be back: the one
    // taken at construction and the one taken for the second slot.
    EXPECT_EQ(ObjPoolManager::instance().size(), 2u);
}

} // namespace
