/*
 * Checks the unit base, the stereo base and the bypass base through small fake units whose output
 * is known in advance. StereoDriver refills two constant input buffers, calls process() and hands
 * back the left output, so a test compares single samples with hand-worked gains. Most
 * expectations look at the last sample of a block after enough blocks for the mutes and the bypass
 * fade to settle; those on the first sample look at the start of a glide. UnitMutes is also driven
 * directly, where block length and sample bits matter.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FlushModes.h"
#include "UnitTestModels.h"
#include "dsp4-core/DspUnit/DspUnit.h"
#include "dsp4-core/DspUnitBypassStereo/DspUnitBypassStereo.h"
#include "dsp4-core/DspUnitBypassStereo/DspUnitStereo.h"
#include "dsp4-core/DspUnitBypassStereo/UnitMutes.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-utility/SourcePath.h"

namespace {

// Fixed block length of the fakes unless a test passes its own. At kRate it covers about 11.6 ms,
// less than the 882-sample bypass fade, so a fade needs two blocks to finish.
constexpr int kBlock = 512;
constexpr float kRate = 44100.0f;

// Plain storage behind a bool property. The accessor signatures must stay as they are, because
// PropertySlot is given pointers to these members.
struct Flag {
    bool value = false;
    bool get() { return value; }
    void set(const bool& v) { value = v; }
};

struct Level {
    float value = 0.0f;
    float get() { return value; }
    void set(const float& v) { value = v; }
};

// ---- Base unit -------------------------------------------------------------------------------

TEST(DspUnitBase, ANewUnitReadsSilenceAndOwnsZeroedOutputs) {
    DspUnit unit("unit", 2, 2, kBlock);
    EXPECT_EQ(unit.getNodeType(), "dspUnit");
    EXPECT_NE(unit.getOutputBuffer(0), unit.getOutputBuffer(1));
    for (int c = 0; c < 2; ++c) {
        EXPECT_TRUE(
            std::all_of(unit.getInputBuffer(c), unit.getInputBuffer(c) + kBlock, [](float s) { return s == 0; }));
        EXPECT_TRUE(
            std::all_of(unit.getOutputBuffer(c), unit.getOutputBuffer(c) + kBlock, [](float s) { return s == 0; }));
        EXPECT_TRUE(unit.getInputConnections(c).empty());
        EXPECT_TRUE(unit.getOutputConnections(c).empty());
    }
    // Channel 2 is one past the last of two outputs. These calls throw on a bad index, whereas
    // connectInput ignores one.
    EXPECT_THROW(unit.connectOutput(2, 1), std::out_of_range);
    EXPECT_THROW(unit.getInputConnections(-1), std::out_of_range);

    // Each output is a whole block of its own: filling one leaves the others and the silence.
    DspUnit wide("wide", 1, 3, kBlock);
    // Writing the middle channel shows an overrun in either direction: outputs placed less than a
    // block apart would leave ones in channel 0 or 2.
    std::fill(wide.getOutputBuffer(1), wide.getOutputBuffer(1) + kBlock, 1.0f);
    for (int c : {0, 2}) {
        EXPECT_TRUE(
            std::all_of(wide.getOutputBuffer(c), wide.getOutputBuffer(c) + kBlock, [](float s) { return s == 0; }));
    }
    EXPECT_TRUE(std::all_of(wide.getInputBuffer(0), wide.getInputBuffer(0) + kBlock, [](float s) { return s == 0; }));
}

// A rejected registration is silent: the parameter just does not appear. A reserved name is
// refused by addParameter, and addReservedParameter refuses both an ordinary name and a reserved
// name of the wrong value type.
TEST(DspUnitBase, ReservedNamesNeedTheReservedRegistrationAndTheirType) {
    DspUnit unit("unit", 2, 2, kBlock);
    Flag flag;
    Level level;
    // The lambdas capture by reference, so the properties they make point at the locals above, and
    // properties of the same value type share one storage.
    const auto boolProperty = [&flag] {
        return Property<bool>(new PropertySlot<bool, Flag>(&flag, &Flag::get, &Flag::set, &Flag::set));
    };
    const auto floatProperty = [&level] {
        return Property<float>(new PropertySlot<float, Level>(&level, &Level::get, &Level::set, &Level::set));
    };
    Parameter<bool> bypass("bypass", boolProperty());
    Parameter<float> floatMute("muteInput", floatProperty());
    Parameter<bool> boolMute("muteInput", boolProperty());
    Parameter<float> gain("gain", floatProperty());
    Parameter<bool> clip("clipState", boolProperty());
    // As long as a reserved name, or its start: ordinary names.
    Parameter<bool> likeBypass("bypasz", boolProperty());
    Parameter<bool> bypassStart("bypas", boolProperty());

    // Three refusals in turn: a reserved name by the ordinary route, a float where muteInput has
    // to be a bool, and an ordinary name by the reserved route.
    unit.addParameter(&bypass);
    unit.addReservedParameter(&floatMute);
    unit.addReservedParameter(&gain);
    EXPECT_TRUE(unit.getParameterList().empty());
    // Written out instead of EXPECT_THROW because the message, which has to name the parameter, is
    // checked too.
    try {
        unit.getParameter("bypass");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unknown parameter bypass.");
    }

    unit.addReservedParameter(&boolMute);
    unit.addReservedParameter(&bypass);
    unit.addReservedParameter(&clip);
    unit.addParameter(&gain);
    // The unit keeps the pointer it was given, so the parameter object has to live as long as the
    // unit uses it. The list comes back sorted by name: muteInput was added first and is listed
    // last.
    EXPECT_EQ(unit.getParameter("muteInput"), &boolMute);
    EXPECT_EQ(unit.getParameterList(), (std::vector<std::string>{"bypass", "clipState", "gain", "muteInput"}));
    unit.addReservedParameter(&likeBypass);
    unit.addParameter(&likeBypass);
    unit.addParameter(&bypassStart);
    EXPECT_EQ(unit.getParameterList(),
              (std::vector<std::string>{"bypas", "bypass", "bypasz", "clipState", "gain", "muteInput"}));
}

// Two sources on one input are not summed; the buffer pointer of the latest connection is read.
// Removing source 1 leaves source 2 in place, and removing source 2 brings back the very same
// silence pointer as before.
TEST(DspUnitBase, AnInputReadsItsLastSourceUntilItsLastConnectionGoes) {
    DspUnit unit("unit", 2, 2, kBlock);
    std::vector<float> first(kBlock, 1.0f), second(kBlock, 2.0f);
    const float* silence = unit.getInputBuffer(0);
    unit.connectInput(0, first.data(), 1);
    unit.connectInput(0, second.data(), 2);
    unit.disconnectInput(0, 1);
    EXPECT_EQ(unit.getInputConnections(0), std::list<int>{2});
    EXPECT_EQ(unit.getInputBuffer(0), second.data());
    unit.disconnectInput(0, 2);
    EXPECT_EQ(unit.getInputBuffer(0), silence);

    // Indices on both sides of the valid range 0 to 1 are ignored without an exception, and
    // neither channel gains a connection.
    unit.connectInput(-1, first.data(), 3);
    unit.connectInput(2, first.data(), 3);
    EXPECT_EQ(unit.getAllInputConnections(), (std::vector<std::list<int>>{{}, {}}));
}

// ---- Stereo base -----------------------------------------------------------------------------

// Passes its input through; exposes the clip flag path through "clipState".
class PassUnit : public DspUnitStereo {
public:
    PassUnit() : DspUnitStereo("pass", kBlock, kRate) {}
    void reset() override {}
    // Copies exactly kBlock samples, which is right because the constructor fixes that block
    // length.
    void processStereo(float* inL, float* inR, float* outL, float* outR) override {
        std::copy(inL, inL + kBlock, outL);
        std::copy(inR, inR + kBlock, outR);
    }
    void setArchiveHook(DspArchive&) override {}
    void getArchiveHook(DspArchive&) override {}
};

// Feeds a constant to both inputs and runs one block.
struct StereoDriver {
    // The unit receives raw pointers into these vectors, so they must not be resized and the
    // driver has to stay alive while the unit is processed.
    explicit StereoDriver(IDspUnit& unit) : unit(unit), left(kBlock), right(kBlock) {
        unit.connectInput(0, left.data(), 1);
        unit.connectInput(1, right.data(), 2);
    }
    // Returns the left output of the last block. The pointer leads into the unit's own buffer, so
    // a later run overwrites what an earlier result showed.
    const float* run(float value, int blocks = 1) {
        for (int b = 0; b < blocks; ++b) {
            std::fill(left.begin(), left.end(), value); // the unit mutes its inputs in place
            std::fill(right.begin(), right.end(), value);
            unit.process();
        }
        return unit.getOutputBuffer(0);
    }
    IDspUnit& unit;
    std::vector<float> left;
    std::vector<float> right;
};

TEST(DspUnitStereoBase, RegistersTheReservedParametersAndForwardsTempo) {
    PassUnit unit;
    EXPECT_EQ(unit.getParameterList(), (std::vector<std::string>{"clipState", "muteInput", "muteOutput", "tapTime",
                                                                 "tapTimeBPM", "tapTimeBPMSeamless"}));
    EXPECT_EQ(unit.getTapTimeBPM(), 120.0f);
    // getParameter returns the base type and static_cast checks nothing, so the type named here
    // has to match the registered one. A tempo set through the seamless parameter is read back
    // through tapTimeBPM.
    static_cast<Parameter<float>*>(unit.getParameter("tapTimeBPMSeamless"))->set(100.0f);
    EXPECT_EQ(static_cast<Parameter<float>*>(unit.getParameter("tapTimeBPM"))->get(), 100.0f);
    auto* tapTime = static_cast<Parameter<float>*>(unit.getParameter("tapTime"));
    tapTime->set(0.5f);
    // tapTime accepts the write but still reads 0, not 0.5.
    EXPECT_EQ(tapTime->get(), 0.0f);
}

// One millisecond is 44.1 samples. A one-pole glide has moved 1 - exp(-1/44.1), about 0.022, after
// one sample, hence the bounds 0.05 and 0.9 on out[0]. After 512 samples about 0.00001 of the step
// is left, well inside the bounds on the last sample.
TEST(DspUnitStereoBase, MutesGlideWithAOneMillisecondTimeConstant) {
    PassUnit unit;
    StereoDriver driver(unit);
    EXPECT_LT(driver.run(1.0f)[0], 0.05f); // a new unit fades in from silence
    EXPECT_NEAR(driver.run(1.0f, 4)[kBlock - 1], 1.0f, 1e-5f);

    unit.setMuteOutput(true);
    const float* out = driver.run(1.0f);
    EXPECT_GT(out[0], 0.9f);
    EXPECT_LT(out[kBlock - 1], 0.01f);

    unit.setMuteOutput(false);
    // Lets the output mute open fully first, so that the fade seen next comes from the input mute
    // alone.
    driver.run(1.0f, 4);
    unit.initMuteInput(false); // restarts from silence
    out = driver.run(1.0f);
    EXPECT_LT(out[0], 0.05f);
    EXPECT_NEAR(out[kBlock - 1], 1.0f, 1e-4f);
}

TEST(DspUnitStereoBase, ClipStateIsRaisedAboveOneAndClearedByReading) {
    struct Case {
        float level;
        bool clips;
    };
    // Exactly 1 must not count as clipping, while a slight excess of either sign must.
    for (const Case& c : {Case{1.0f, false}, Case{1.0001f, true}, Case{-1.0001f, true}}) {
        PassUnit unit;
        StereoDriver driver(unit);
        // Six blocks bring the mutes to full gain. At level 1.0001 a gain below about 0.9999 would
        // keep the output under 1 and the flag would not rise.
        driver.run(c.level, 6);
        auto* clip = static_cast<Parameter<bool>*>(unit.getParameter("clipState"));
        clip->set(false); // not implemented: the flag is untouched
        // The order matters: the first get() reports the flag and clears it, so the second has to
        // read false even for a clipping level.
        EXPECT_EQ(clip->get(), c.clips) << c.level;
        EXPECT_FALSE(clip->get()) << c.level;
    }
}

// A NaN or an infinity at the input is the same as a 0 there: counted, and every other sample
// muted as before to the bit, whatever block length the vector test runs over.
TEST(DspUnitStereoBase, NonFiniteInputSamplesBecomeZeroAndAreCounted) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (int frames : {1, 7, 64, kBlock}) {
        // Two objects built alike start from the same gain state, so any difference in the results
        // comes from the spoilt samples. New ones for each length keep the counts from adding up.
        UnitMutes spoilt("spoilt", VLX_SOURCE_PATH, kRate);
        UnitMutes clean("clean", VLX_SOURCE_PATH, kRate);
        std::vector<float> left(frames), right(frames), cleanLeft(frames), cleanRight(frames);
        for (int i = 0; i < frames; ++i) {
            left[i] = cleanLeft[i] = 0.25f * static_cast<float>(i % 5) - 0.5f;
            right[i] = cleanRight[i] = -left[i];
        }
        // The bad samples sit at opposite ends, last on the left and first on the right. Even
        // lengths (64 and 512) get +infinity and odd ones (1 and 7) get -infinity.
        left[frames - 1] = nan;
        cleanLeft[frames - 1] = 0.0f;
        right[0] = frames % 2 == 0 ? inf : -inf;
        cleanRight[0] = 0.0f;
        spoilt.applyInputGain(left.data(), right.data(), frames);
        clean.applyInputGain(cleanLeft.data(), cleanRight.data(), frames);
        // Bytes are compared because == would treat 0.0 and -0.0 as equal.
        EXPECT_EQ(std::memcmp(left.data(), cleanLeft.data(), sizeof(float) * frames), 0) << frames;
        EXPECT_EQ(std::memcmp(right.data(), cleanRight.data(), sizeof(float) * frames), 0) << frames;
        // One count covers both channels: the NaN on the left plus the infinity on the right.
        EXPECT_EQ(spoilt.nonFiniteInputSamples(), 2) << frames;
        EXPECT_EQ(clean.nonFiniteInputSamples(), 0) << frames;
    }
}

// At the output a NaN or an infinity becomes 0 too (counted), every finite sample stays as it
// was to the bit, and the clip flag rises for a sample beyond +-1, an infinity included, but not
// for a NaN; a block within +-1 is left alone.
TEST(DspUnitStereoBase, NonFiniteOutputSamplesBecomeZeroAndAreCounted) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        // Goes to the last left sample, and other to the first right one. In {-inf, nan, true, 2}
        // both are zeroed but the infinity alone raises the flag; in {1.5f, nan, true, 1} the 1.5
        // is kept and still counts as a clip.
        float bad;
        float other;
        bool clips;
        long zeroed;
    } cases[] = {{0.75f, -1.0f, false, 0}, {nan, 0.5f, false, 1}, {inf, 0.5f, true, 1},
                 {-inf, nan, true, 2},    {1.5f, nan, true, 1},  {-1.0000001f, 1.0f, true, 0}};
    for (int frames : {1, 7, 64, kBlock}) {
        for (const Case& c : cases) {
            UnitMutes mutes("out", VLX_SOURCE_PATH, kRate);
            std::vector<float> left(frames), right(frames);
            for (int i = 0; i < frames; ++i) {
                // Runs from -0.375 to 0.375, so just the two planted samples can raise the flag.
                left[i] = 0.125f * static_cast<float>(i % 7) - 0.375f;
                right[i] = -left[i];
            }
            std::vector<float> wantLeft = left, wantRight = right;
            left[frames - 1] = c.bad;
            // A finite value beyond 1 is expected back unchanged: checkOutput reports clipping but
            // does not limit.
            wantLeft[frames - 1] = std::isfinite(c.bad) ? c.bad : 0.0f;
            right[0] = c.other;
            wantRight[0] = std::isfinite(c.other) ? c.other : 0.0f;
            mutes.checkOutput(left.data(), right.data(), frames);
            EXPECT_EQ(std::memcmp(left.data(), wantLeft.data(), sizeof(float) * frames), 0) << frames << " " << c.bad;
            EXPECT_EQ(std::memcmp(right.data(), wantRight.data(), sizeof(float) * frames), 0) << frames << " " << c.bad;
            EXPECT_EQ(mutes.nonFiniteOutputSamples(), c.zeroed) << frames << " " << c.bad;
            EXPECT_EQ(mutes.getClipState(), c.clips) << frames << " " << c.bad;
        }
    }
}

// ---- Bypass base -----------------------------------------------------------------------------

// Records what the effect receives and outputs a constant 0.5: a tail that rings on whatever
// the input does.
class TailUnit : public DspUnitBypassStereo {
public:
    // A test may choose a longer block, so processStereo has to use the member and not kBlock.
    explicit TailUnit(int blockSize = kBlock) : DspUnitBypassStereo("tail", blockSize, kRate), blockSize(blockSize) {}
    void reset() override {}
    void processStereo(float* inL, float*, float* outL, float* outR) override {
        receivedFirst = inL[0];
        receivedLast = inL[blockSize - 1];
        std::fill(outL, outL + blockSize, 0.5f);
        std::fill(outR, outR + blockSize, 0.5f);
    }
    void setArchiveHook(DspArchive&) override {}
    void getArchiveHook(DspArchive&) override {}

    using DspUnitBypassStereo::dryGain;
    using DspUnitBypassStereo::wetGain;
    // Starts at -1, which the tests do not feed, so a value of 0 or 1 shows that processStereo
    // really ran.
    float receivedFirst = -1.0f;
    float receivedLast = -1.0f;
    int blockSize;
};

TEST(DspUnitBypass, TheThreeFormsOnAndBypassed) {
    struct Case {
        const char* form;
        bool bypassed;
        // What the effect should receive once settled from an input of 1. Bypassing mutes it in
        // Pre and Post but not in PostNoPreKill. Pre leaves the effect's output audible, so the
        // dry 1 and the ringing 0.5 add up to 1.5.
        float effectInput;
        float output;
    };
    const Case cases[] = {
        {"Pre", false, 1.0f, 0.5f},           {"Post", false, 1.0f, 0.5f},
        {"PostNoPreKill", false, 1.0f, 0.5f}, {"Pre", true, 0.0f, 1.5f}, // dry plus the ringing effect
        {"Post", true, 0.0f, 1.0f},           {"PostNoPreKill", true, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        TailUnit unit;
        StereoDriver driver(unit);
        unit.initBypassType(c.form);
        unit.initBypass(c.bypassed);
        const float* out = driver.run(1.0f, 4);
        EXPECT_NEAR(unit.receivedLast, c.effectInput, 1e-5f) << c.form << " " << c.bypassed;
        EXPECT_NEAR(out[kBlock - 1], c.output, 1e-5f) << c.form << " " << c.bypassed;
    }
}

TEST(DspUnitBypass, TheCrossFadeLasts882SamplesAt44100Hz) {
    // 1024 samples hold the whole fade in one block, so its middle and its end can be read from
    // the gain arrays after a single process().
    TailUnit unit(1024);
    unit.initBypass(false);
    unit.setBypass(true);
    unit.process();
    // Both gains are about 0.703 here, not 0.5, so their squares add up to about 0.99 and the
    // level hardly dips in mid-fade.
    EXPECT_NEAR(unit.wetGain[440], 0.70335f, 1e-4f); // half-way
    EXPECT_NEAR(unit.dryGain[440], 0.70335f, 1e-4f);
    EXPECT_GT(unit.wetGain[880], 0.0f);
    EXPECT_EQ(unit.wetGain[881], 0.0f); // the 882nd sample ends the fade
    EXPECT_EQ(unit.dryGain[881], 1.0f);
    EXPECT_LT(unit.dryGain[0], 1.0f);
}

// Index 0 already holds the final gains, where a glide would still have dryGain below 1.
TEST(DspUnitBypass, InitJumpsWhereSetGlides) {
    TailUnit unit;
    unit.initBypass(true);
    unit.process();
    EXPECT_EQ(unit.dryGain[0], 1.0f);
    EXPECT_EQ(unit.wetGain[0], 0.0f);
}

TEST(DspUnitBypass, GlobalBypassFadesToDryInPostFormWhateverTheType) {
    TailUnit unit;
    StereoDriver driver(unit);
    unit.initBypassType("Pre");
    unit.initBypass(false);
    driver.run(1.0f, 4);
    unit.setGlobalFxBypass(true);
    // Two blocks are 1024 samples, enough for the 882-sample fade. Pre with its own bypass would
    // end at 1.5, so 1.0 shows that the Post form is used.
    const float* out = driver.run(1.0f, 2);
    EXPECT_NEAR(out[kBlock - 1], 1.0f, 1e-5f); // the effect's tail is cut too
    unit.setGlobalFxBypass(false);
    out = driver.run(1.0f, 2);
    EXPECT_NEAR(out[kBlock - 1], 0.5f, 1e-5f);
}

TEST(DspUnitBypass, AnUnknownTypeBehavesAsPostAndReadsBackAsGiven) {
    TailUnit unit;
    StereoDriver driver(unit);
    auto* type = static_cast<Parameter<std::string>*>(unit.getParameter("bypassType"));
    // Differs from "Post" in case alone, and the text is kept as given, not corrected to a known
    // name.
    type->set("post");
    EXPECT_EQ(type->get(), "post");
    unit.initBypass(true);
    EXPECT_NEAR(driver.run(1.0f, 4)[kBlock - 1], 1.0f, 1e-5f); // "Pre" would give 1.5
}

// The bypass frame brings its own mutes and clip flag: the functions and parameters of the
// stereo base must reach those, not the stereo base's unused set.
TEST(DspUnitBypass, MutesAndClipStateAreTheBypassFramesOwn) {
    TailUnit unit;
    StereoDriver driver(unit);
    EXPECT_NEAR(driver.run(1.0f, 4)[kBlock - 1], 0.5f, 1e-5f);

    unit.setMuteOutput(true);
    EXPECT_TRUE(static_cast<Parameter<bool>*>(unit.getParameter("muteOutput"))->get());
    EXPECT_LT(driver.run(1.0f)[kBlock - 1], 0.005f);
    // Going through the parameter checks that init, too, reaches the bypass frame's mute.
    static_cast<Parameter<bool>*>(unit.getParameter("muteOutput"))->init(false); // restarts from silence
    EXPECT_FALSE(unit.getMuteOutput());
    const float* out = driver.run(1.0f);
    EXPECT_LT(out[0], 0.05f);
    EXPECT_NEAR(out[kBlock - 1], 0.5f, 1e-4f);

    unit.initBypassType("Pre");
    unit.initBypass(true);
    driver.run(1.0f); // dry 1 plus the ringing 0.5
    auto* clip = static_cast<Parameter<bool>*>(unit.getParameter("clipState"));
    // The peak is 1.5, so the frame's flag is up. Reading it through the parameter clears it, and
    // getClipState() then reads false because both read the same flag.
    EXPECT_TRUE(clip->get());
    EXPECT_FALSE(unit.getClipState());
}

// Each base flushes denormals for its block and gives the caller's mode back, whatever it was.
TEST(DspUnitBypass, BothBasesLeaveTheCallersDenormalModeAsTheyFoundIt) {
    PassUnit stereo;
    StereoDriver stereoDriver(stereo);
    // An empty list means that no mode was left changed. The mode belongs to the calling thread,
    // so a leak would alter the caller's later float results.
    EXPECT_EQ(unittest::flushModesChangedBy([&] { stereoDriver.run(1.0f); }), std::vector<std::string>{});
    TailUnit bypass;
    StereoDriver bypassDriver(bypass);
    EXPECT_EQ(unittest::flushModesChangedBy([&] { bypassDriver.run(1.0f); }), std::vector<std::string>{});
}

TEST(DspUnitBypass, DefaultLoadAndParameterSet) {
    TailUnit unit;
    EXPECT_EQ(unit.getDspUnitImpedance(), 1000000.0f);
    EXPECT_EQ(unit.getDspUnitCapacitance(), 0.01f);
    // The six parameters of the stereo base plus bypass and bypassType.
    EXPECT_EQ(unit.getParameterList(),
              (std::vector<std::string>{"bypass", "bypassType", "clipState", "muteInput", "muteOutput", "tapTime",
                                        "tapTimeBPM", "tapTimeBPMSeamless"}));
}

TEST(DspUnitBypass, ArchivesBypassTypeThenTheSubclassParameters) {
    unittest::GainUnit unit("ACD_Gain", kBlock, kRate);
    // Has no "mode" and a gain above the unit's limit, so the text written back differs from it in
    // two places: gain is 10.0 and mode is "clean".
    DspArchive loaded(R"({"bypass":true,"bypassType":"Pre","gain":20,"steps":3})");
    unit.setArchive(loaded);
    EXPECT_TRUE(unit.getBypass());
    EXPECT_EQ(unit.getGain(), 10.0f); // the unit's own clamp
    DspArchive written;
    unit.getArchive(written);
    // An exact string match, so key order and number format count as well. Keys stay in the order
    // written: sorting would put mode before steps.
    EXPECT_EQ(written.toString(), R"({"bypass":true,"bypassType":"Pre","gain":10.0,"steps":3,"mode":"clean"})");
}

} // namespace
