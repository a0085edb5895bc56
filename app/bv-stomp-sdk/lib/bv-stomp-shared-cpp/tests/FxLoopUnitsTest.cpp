/*
 * Exercises the effects loop units against the process-wide table of loop buffers: ownership of a
 * loop, fade-out after losing it, the send and return signals, clip flags, switches, bypass and
 * archiving. The fixture registers fresh buffers first, and a unit claims its slots while it is
 * constructed, so the order of construction decides which unit owns a loop. A unit learns that it
 * has lost its loop when it runs its next block. Tests push blocks through the units and then
 * inspect the outputs and the send buffers, often marked beforehand to tell a send that was
 * written from one left alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bv-stomp-shared-cpp/source/EffectsLoops/FxLoopAudioBufferStorage.h"
#include "bv-stomp-shared-cpp/source/EffectsLoops/FxLoopUnits.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"

namespace {

namespace storage = FxLoopAudioBufferStorage;

constexpr int kBlock = 64;
constexpr float kRate = 44100.0f;
// The reciprocal of kReturnGain, 1 / 4.2, so the two gains cancel when a send is wired straight to
// its return.
constexpr float kSendGain = 0.23809525f;
constexpr float kReturnGain = 4.2f;
constexpr float kUntouched = -7.0f; // fills a send buffer that must not be written

// The step of the output fade-out smoothers: a 3.2 ms time constant.
const double kFadePole = std::exp(-2.0 * M_PI * 49.73592 / kRate);

// The cast is unchecked: id must name a bool parameter of this unit.
Parameter<bool>& flag(IDspUnit& unit, const char* id) {
    return *static_cast<Parameter<bool>*>(unit.getParameter(id));
}

// Registers four fresh loop buffers (the storage is process-wide and outlives each test) and
// runs units' blocks on separate input and output buffers.
struct FxLoopTest : ::testing::Test {
    // The vectors are members, so they exist before this body runs. Their addresses stay
    // registered from here on, so the loop vectors must not be resized during a test.
    FxLoopTest() {
        for (int index = 0; index < storage::kNumIndexes; ++index) {
            storage::setAddr(index, loop[index].data());
        }
    }

    // Any number other than 3 selects loop 4.
    std::vector<float>& loopReturn(int number) {
        return loop[number == 3 ? storage::kLoop3Return : storage::kLoop4Return];
    }
    std::vector<float>& loopSend(int number) { return loop[number == 3 ? storage::kLoop3Send : storage::kLoop4Send]; }

    void fillReturns(float loop3, float loop4) {
        std::fill(loopReturn(3).begin(), loopReturn(3).end(), loop3);
        std::fill(loopReturn(4).begin(), loopReturn(4).end(), loop4);
    }

    void markSends() {
        std::fill(loopSend(3).begin(), loopSend(3).end(), kUntouched);
        std::fill(loopSend(4).begin(), loopSend(4).end(), kUntouched);
    }

    // One block with constant inputs.
    void run(FxLoopUnit& unit, float left, float right) {
        std::fill(inL.begin(), inL.end(), left);
        std::fill(inR.begin(), inR.end(), right);
        unit.processStereo(inL.data(), inR.data(), outL.data(), outR.data());
    }

    // Exact comparison works because the expected constants come from the same single float
    // multiplication as the samples.
    static bool all(const std::vector<float>& buffer, float value) {
        return std::all_of(buffer.begin(), buffer.end(), [value](float s) { return s == value; });
    }

    std::vector<float> loop[storage::kNumIndexes] = {std::vector<float>(kBlock), std::vector<float>(kBlock),
                                                     std::vector<float>(kBlock), std::vector<float>(kBlock)};
    // Parentheses matter: braces around kBlock would make a vector with the single element 64.
    std::vector<float> inL = std::vector<float>(kBlock);
    std::vector<float> inR = std::vector<float>(kBlock);
    std::vector<float> outL = std::vector<float>(kBlock);
    std::vector<float> outR = std::vector<float>(kBlock);
};

// ---- Storage ---------------------------------------------------------------------------------

TEST_F(FxLoopTest, EachClaimEmptiesThePreviousSlotOfItsIndexOnly) {
    // getAddr is a claim and not a plain lookup, so merely calling it takes the index away from
    // the previous holder.
    storage::Slot* first = storage::getAddr(storage::kLoop3Return);
    storage::Slot* otherIndex = storage::getAddr(storage::kLoop3Send);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->load(), loopReturn(3).data());

    storage::Slot* second = storage::getAddr(storage::kLoop3Return);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->load(), nullptr);
    EXPECT_EQ(second->load(), loopReturn(3).data());
    EXPECT_EQ(otherIndex->load(), loopSend(3).data());

    // The claim after next hands the first slot out again: its old holder must still count as
    // having lost the index.
    const storage::Claim older = storage::claim({storage::kLoop3Return})[0];
    // This claim in between is needed to bring the first slot round again; its result is not used.
    storage::claim({storage::kLoop3Return});
    const storage::Claim latest = storage::claim({storage::kLoop3Return})[0];
    EXPECT_EQ(latest.slot, older.slot);
    // The reused slot is filled again, so testing it for null would tell the old holder that it
    // still owns the index. stillHolds has to distinguish two claims on the same slot.
    EXPECT_EQ(older.slot->load(), loopReturn(3).data());
    EXPECT_FALSE(storage::stillHolds(older));
    EXPECT_TRUE(storage::stillHolds(latest));
    EXPECT_EQ(latest.address, loopReturn(3).data());
}

TEST_F(FxLoopTest, IndexesOutsideTheTableTouchNothing) {
    float stray[kBlock] = {};
    // -1 and 4 lie directly outside the valid range of 0 to 3.
    for (int index : {-1, 4, INT_MIN, INT_MAX}) {
        storage::setAddr(index, stray);
        EXPECT_EQ(storage::getAddr(index), nullptr) << index;
        // A claim on a bad index still yields an entry, with a null slot that counts as not held.
        const storage::Claim claim = storage::claim({index})[0];
        EXPECT_EQ(claim.slot, nullptr) << index;
        EXPECT_FALSE(storage::stillHolds(claim)) << index;
    }
    // Every valid index must still lead to the fixture's buffer, which shows that the stray
    // address was stored nowhere.
    for (int index = 0; index < storage::kNumIndexes; ++index) {
        EXPECT_EQ(storage::getAddr(index)->load(), loop[index].data()) << index;
    }
}

// ---- Ownership and fade-out ------------------------------------------------------------------

TEST_F(FxLoopTest, TheUnitBuiltLastOwnsTheLoopAndOlderOnesFadeOutFromTheirLastSample) {
    fillReturns(0.5f, 0.5f);
    ACD_FxLoop3 first("first", kBlock, kRate);
    run(first, 0.2f, 0.2f);
    const float last = outL[kBlock - 1];
    // The fade needs a level to start from. The return begins near 0.5 * 4.2 = 2.1, and the DC
    // blocker has lowered it only to about 1.9 by the end of the block.
    ASSERT_GT(last, 0.1f);

    ACD_FxLoop3 second("second", kBlock, kRate);
    markSends();
    // The first unit notices the loss in this block. Its output now depends only on its last
    // sample, not on the input or the return.
    run(first, 0.2f, 0.2f);
    EXPECT_TRUE(all(loopSend(3), kUntouched)) << "a unit that lost its loop wrote the send";
    // Exponential decay towards silence with a 3.2 ms time constant.
    for (int i : {0, 1, 31, kBlock - 1}) {
        // The first faded sample is already one step down, hence i + 1. One block of 64 samples
        // leaves about 64 % of the starting level.
        const double expected = last * std::pow(kFadePole, i + 1);
        EXPECT_NEAR(outL[i], expected, 1e-4 * last) << i;
        EXPECT_EQ(outR[i], outL[i]) << i;
    }
    run(second, 0.2f, 0.2f);
    EXPECT_FALSE(all(loopSend(3), kUntouched)) << "the newest unit must own the loop";

    // A stereo unit takes all four indexes and silences both mono units for good, although the
    // first unit's slots are handed out again.
    ACD_FxLoop4 loop4("loop4", kBlock, kRate);
    ACD_FxLoop3_4 stereo("stereo", kBlock, kRate);
    for (FxLoopUnit* unit : std::vector<FxLoopUnit*>{&first, &second, &loop4}) {
        // Marked again for each unit, so that each is judged on its own block.
        markSends();
        run(*unit, 0.2f, 0.2f);
        EXPECT_TRUE(all(loopSend(3), kUntouched) && all(loopSend(4), kUntouched));
    }
    run(stereo, 0.2f, 0.2f);
    EXPECT_TRUE(all(loopSend(3), 0.2f * kSendGain) && all(loopSend(4), 0.2f * kSendGain));
}

TEST_F(FxLoopTest, AUnitThatMissedTwoNewerClaimsStillLosesItsLoop) {
    // No block runs between the three constructions, so the oldest unit's slot is filled again
    // by the last claim when it first looks.
    ACD_FxLoop3 oldest("oldest", kBlock, kRate);
    ACD_FxLoop3 middle("middle", kBlock, kRate);
    // Claims loop 3 a third time, which fills the slot the oldest unit holds, and takes loop 4 as
    // well.
    ACD_FxLoop3_4 newest("newest", kBlock, kRate);
    for (FxLoopUnit* unit : std::vector<FxLoopUnit*>{&oldest, &middle}) {
        markSends();
        run(*unit, 0.5f, 0.5f);
        EXPECT_TRUE(all(loopSend(3), kUntouched));
        // Neither unit has run a block before, so the fade starts from zero and the output is
        // silent at once.
        EXPECT_TRUE(all(outL, 0.0f));
    }
    run(newest, 0.5f, 0.5f);
    EXPECT_TRUE(all(loopSend(3), 0.5f * kSendGain));
}

TEST_F(FxLoopTest, AUnitBuiltWithoutRegisteredBuffersFadesOutOnItsFirstBlock) {
    // Must come before the construction, since the unit picks up its addresses there. The return
    // stays registered: one missing buffer is enough for the unit to count as having no loop.
    storage::setAddr(storage::kLoop4Send, nullptr);
    fillReturns(0.5f, 0.5f);
    ACD_FxLoop4 unit("unit", kBlock, kRate);
    run(unit, 0.5f, 0.5f);
    EXPECT_TRUE(all(outL, 0.0f) && all(outR, 0.0f));
    EXPECT_TRUE(all(loopSend(4), 0.0f)); // the buffer set up by the fixture stays as it was
}

// ---- Processing ------------------------------------------------------------------------------

TEST_F(FxLoopTest, AMonoLoopSendsTheDcBlockedAverageAndReturnsTheDcBlockedReturn) {
    // Reference: s += c·(x − s), y = x − s, one lag per side, state carried across blocks.
    const double c = 1.0 - std::exp(-2.0 * M_PI * 10.0 / kRate);
    // Both lags start at zero, like those of a newly built unit.
    double sendLag = 0.0;
    double returnLag = 0.0;
    ACD_FxLoop3 unit("unit", kBlock, kRate);
    for (int block = 0; block < 3; ++block) {
        for (int i = 0; i < kBlock; ++i) {
            // Counts on across blocks, so the signals have no jump at a block boundary and a state
            // reset there would show as an error.
            const int n = block * kBlock + i;
            // The sides differ in offset and frequency, so taking one side instead of the average
            // cannot pass.
            inL[i] = 0.3f + 0.5f * static_cast<float>(std::sin(0.05 * n));
            inR[i] = -0.1f + 0.2f * static_cast<float>(std::cos(0.03 * n));
            loopReturn(3)[i] = 0.2f + 0.1f * static_cast<float>(std::sin(0.07 * n));
        }
        // Processing in place overwrites the inputs, and the reference below still needs them.
        const std::vector<float> left = inL, right = inR;
        // In place, as the bypass base calls it.
        unit.processStereo(inL.data(), inR.data(), inL.data(), inR.data());
        for (int i = 0; i < kBlock; ++i) {
            const double m = 0.5 * (static_cast<double>(left[i]) + right[i]);
            sendLag += c * (m - sendLag);
            const double r = static_cast<double>(loopReturn(3)[i]) * kReturnGain;
            returnLag += c * (r - returnLag);
            // The reference subtracts the lag after updating it with the current sample; the other
            // order would give slightly different values.
            ASSERT_NEAR(loopSend(3)[i], (m - sendLag) * kSendGain, 1e-5) << block << "/" << i;
            ASSERT_NEAR(inL[i], r - returnLag, 1e-5) << block << "/" << i;
            ASSERT_EQ(inR[i], inL[i]) << block << "/" << i;
        }
    }
}

TEST_F(FxLoopTest, TheStereoUnitCarriesLeftThroughLoop3AndRightThroughLoop4WithoutDcBlocking) {
    // A constant is where the two kinds differ most: the mono loop blocks it, the stereo one
    // passes it scaled and unaveraged.
    fillReturns(0.25f, -0.5f);
    ACD_FxLoop3_4 stereo("stereo", kBlock, kRate);
    // The constants hold from the first sample of the first block, so the stereo path has no
    // smoothing or start-up ramp. For example, the left output is 0.25 * 4.2 = 1.05 throughout.
    for (int block = 0; block < 3; ++block) {
        run(stereo, 0.8f, -0.4f);
        EXPECT_TRUE(all(loopSend(3), 0.8f * kSendGain));
        EXPECT_TRUE(all(loopSend(4), -0.4f * kSendGain));
        EXPECT_TRUE(all(outL, 0.25f * kReturnGain));
        EXPECT_TRUE(all(outR, -0.5f * kReturnGain));
    }

    // The mono units are built after the stereo one and so take both loops from it.
    ACD_FxLoop3 mono3("mono3", kBlock, kRate);
    ACD_FxLoop4 mono4("mono4", kBlock, kRate);
    // After 80 blocks the lags have closed all but about 0.07 % of the gap, which leaves roughly
    // 0.0014 of the 2.1 return level, well within the tolerance of 0.01.
    for (int block = 0; block < 80; ++block) { // 116 ms, seven time constants of the 10 Hz lags
        run(mono3, 0.8f, -0.4f);
        run(mono4, 0.8f, -0.4f);
    }
    EXPECT_NEAR(loopSend(3)[kBlock - 1], 0.0f, 0.01f);
    EXPECT_NEAR(loopSend(4)[kBlock - 1], 0.0f, 0.01f);
    EXPECT_NEAR(outL[kBlock - 1], 0.0f, 0.01f); // loop 4's return, blocked
    EXPECT_EQ(outL, outR);
}

TEST_F(FxLoopTest, AnUnusedLoopPassesTheInputBy) {
    fillReturns(0.25f, 0.25f);
    ACD_FxLoop3 mono("mono", kBlock, kRate);
    // With the switch off the loop counts as unused, and the unit copies its input and leaves the
    // send buffer alone.
    flag(mono, "jackdetect3").set(false);
    markSends();
    for (int i = 0; i < kBlock; ++i) {
        // Different ramps on the two sides reveal swapped or averaged channels.
        inL[i] = 0.01f * static_cast<float>(i);
        inR[i] = -0.02f * static_cast<float>(i);
    }
    mono.processStereo(inL.data(), inR.data(), outL.data(), outR.data());
    EXPECT_EQ(outL, inL);
    EXPECT_EQ(outR, inR);
    EXPECT_TRUE(all(loopSend(3), kUntouched));

    ACD_FxLoop3_4 stereo("stereo", kBlock, kRate);
    flag(stereo, "jackdetect3").set(false);
    markSends();
    run(stereo, 0.5f, 0.5f);
    EXPECT_TRUE(all(outL, 0.5f));
    // Unlike the mono unit, the stereo unit writes silence to the send of its unused loop.
    EXPECT_TRUE(all(loopSend(3), 0.0f));
    EXPECT_TRUE(all(outR, 0.25f * kReturnGain)) << "loop 4 still in use";
    EXPECT_TRUE(all(loopSend(4), 0.5f * kSendGain));

    // The stereo unit took loop 3: the mono unit fades from the last sample it passed by.
    run(mono, 0.5f, 0.5f);
    // The last passed samples were 0.01 * 63 = 0.63 and -0.02 * 63 = -1.26. Each side fades from
    // its own value, so the unit has to remember its output in the pass-by case too.
    EXPECT_NEAR(outL[0], 0.63 * kFadePole, 1e-5);
    EXPECT_NEAR(outR[0], -1.26 * kFadePole, 1e-5);
}

// clipcheckout watches the send side and clipcheckin the return, with a limit of 1 in both
// directions.
TEST_F(FxLoopTest, ClipFlagsFollowTheSendSideAndTheReturnAndStayUntilAcknowledged) {
    enum Kind { Mono, Stereo };
    struct Case {
        const char* what;
        Kind kind;
        float left, right, return3;
        bool jackDetect3;
        bool clipIn, clipOut;
    };
    // The mono unit tests the average of the sides before DC blocking: a constant 1 would already
    // be about 0.9986 after the blocker and raise nothing. The stereo unit tests the scaled send,
    // so 4.25 / 4.2 is over the limit and 4.15 / 4.2 is not. An unused loop silences both flags in
    // the mono unit, while the stereo unit goes on watching its return.
    const Case cases[] = {
        {"mono input at 1", Mono, 1.0f, 1.0f, 0.0f, true, false, true},
        {"mono average at -1", Mono, -2.0f, 0.0f, 0.0f, true, false, true},
        {"mono input just below 1", Mono, 0.999f, 0.999f, 0.0f, true, false, false},
        {"mono return at 1", Mono, 0.0f, 0.0f, 1.0f, true, true, false},
        {"mono loop unused", Mono, 2.0f, 2.0f, 2.0f, false, false, false},
        {"stereo input at 1", Stereo, 1.0f, 0.0f, 0.0f, true, false, false},
        {"stereo input past 4.2", Stereo, 4.25f, 0.0f, 0.0f, true, false, true},
        {"stereo input below 4.2", Stereo, 4.15f, 0.0f, 0.0f, true, false, false},
        {"stereo return at -1", Stereo, 0.0f, 0.0f, -1.0f, true, true, false},
        {"stereo return of an unused loop", Stereo, 0.0f, 0.0f, 1.0f, false, true, false},
    };
    for (const Case& c : cases) {
        // The return must be set before the first block, and a new unit per case starts with both
        // flags down.
        fillReturns(c.return3, 0.0f);
        std::unique_ptr<FxLoopUnit> unit;
        if (c.kind == Mono) {
            unit = std::make_unique<ACD_FxLoop3>("unit", kBlock, kRate);
        } else {
            unit = std::make_unique<ACD_FxLoop3_4>("unit", kBlock, kRate);
        }
        flag(*unit, "jackdetect3").set(c.jackDetect3);
        run(*unit, c.left, c.right);
        run(*unit, 0.0f, 0.0f); // a quiet block does not clear them
        EXPECT_EQ(flag(*unit, "clipcheckin").get(), c.clipIn) << c.what;
        EXPECT_EQ(flag(*unit, "clipcheckout").get(), c.clipOut) << c.what;
    }

    // Any set or init acknowledges, whatever the value.
    fillReturns(1.5f, 0.0f);
    ACD_FxLoop3 unit("unit", kBlock, kRate);
    for (bool value : {true, false}) {
        // Raises both flags again in each pass, after the pass before has acknowledged them.
        run(unit, 1.5f, 1.5f);
        flag(unit, "clipcheckin").set(value);
        EXPECT_FALSE(flag(unit, "clipcheckin").get()) << value;
        // Writing one flag must not acknowledge the other.
        EXPECT_TRUE(flag(unit, "clipcheckout").get()) << value;
        flag(unit, "clipcheckout").init(value);
        EXPECT_FALSE(flag(unit, "clipcheckout").get()) << value;
    }
}

// ---- Parameters and trails -------------------------------------------------------------------

TEST_F(FxLoopTest, EachUnitHasItsSwitchesWithTheirStartingValues) {
    struct Case {
        std::unique_ptr<FxLoopUnit> unit;
        // The parameters the unit has in addition to those in the base list below.
        std::vector<std::string> own;
    };
    Case cases[3];
    cases[0] = {std::make_unique<ACD_FxLoop3>("a", kBlock, kRate),
                {"clipcheckin", "clipcheckout", "jackdetect3", "trails"}};
    cases[1] = {std::make_unique<ACD_FxLoop4>("b", kBlock, kRate),
                {"clipcheckin", "clipcheckout", "jackdetect4", "trails"}};
    cases[2] = {std::make_unique<ACD_FxLoop3_4>("c", kBlock, kRate),
                {"clipcheckin", "clipcheckout", "jackdetect3", "jackdetect4", "trails"}};
    const std::vector<std::string> base{"bypass",     "bypassType", "clipState",  "muteInput",
                                        "muteOutput", "tapTime",    "tapTimeBPM", "tapTimeBPMSeamless"};
    for (Case& c : cases) {
        std::vector<std::string> expected = base;
        expected.insert(expected.end(), c.own.begin(), c.own.end());
        // The unit's list is compared as a whole and in order, so the expected ids have to be
        // sorted the same way. A parameter added to a unit or its base must be added here too.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(c.unit->getParameterList(), expected) << c.unit->getName();
        for (const std::string& id : c.own) {
            // Loops count as in use from the start; clip flags and trails begin as false.
            const bool startsTrue = id.rfind("jackdetect", 0) == 0;
            EXPECT_EQ(flag(*c.unit, id.c_str()).get(), startsTrue) << c.unit->getName() << " " << id;
        }
        EXPECT_EQ(c.unit->getBypassType(), "Post") << c.unit->getName();
    }
}

TEST_F(FxLoopTest, TrailsSelectsTheBypassFormThatLetsTheLoopRingOut) {
    fillReturns(0.1f, 0.1f);
    ACD_FxLoop3_4 unit("unit", kBlock, kRate);
    unit.connectInput(0, inL.data(), 1);
    unit.connectInput(1, inR.data(), 2);
    unit.initBypass(true);
    const auto runBypassed = [&] {
        // Eight blocks are 512 samples, or about 11.6 ms, so the mutes have settled by the last
        // sample that is checked.
        for (int block = 0; block < 8; ++block) { // past the base's 1 ms mutes
            std::fill(inL.begin(), inL.end(), 0.5f);
            std::fill(inR.begin(), inR.end(), 0.5f);
            unit.process();
        }
    };

    flag(unit, "trails").set(true);
    EXPECT_EQ(unit.getBypassType(), "Pre");
    runBypassed();
    // The dry 0.5 plus the return of 0.1 * 4.2 gives 0.92.
    EXPECT_NEAR(unit.getOutputBuffer(0)[kBlock - 1], 0.5f + 0.1f * kReturnGain, 1e-4f) << "dry plus the return";
    EXPECT_NEAR(loopSend(3)[kBlock - 1], 0.0f, 1e-6f) << "nothing new is sent while bypassed";

    // init must switch the bypass form just as set does. With Post the return is cut off as well,
    // and only the dry signal remains.
    flag(unit, "trails").init(false);
    EXPECT_EQ(unit.getBypassType(), "Post");
    runBypassed();
    EXPECT_NEAR(unit.getOutputBuffer(0)[kBlock - 1], 0.5f, 1e-4f);
}

TEST_F(FxLoopTest, TheArchiveCarriesTheUnitsSwitches) {
    ACD_FxLoop3_4 saved("saved", kBlock, kRate);
    // Both switches are moved away from their starting values, so a loaded unit that kept its
    // defaults would fail below.
    flag(saved, "trails").set(true);
    flag(saved, "jackdetect4").set(false);
    DspArchive archive;
    saved.getArchive(archive);
    const nlohmann::json written = nlohmann::json::parse(archive.toString());
    const nlohmann::json expected = {{"clipcheckin", false},
                                     {"clipcheckout", false},
                                     {"trails", true},
                                     {"jackdetect3", true},
                                     {"jackdetect4", false}};
    for (const auto& [id, value] : expected.items()) {
        // A missing key yields null here, which fails the comparison instead of throwing. Other
        // keys in the archive are not checked.
        EXPECT_EQ(written.value(id, nlohmann::json()), value) << id;
    }

    ACD_FxLoop3_4 loaded("loaded", kBlock, kRate);
    loaded.setArchive(archive);
    EXPECT_TRUE(flag(loaded, "trails").get());
    // Loading has to apply the effect of trails as well as its value, so the bypass type must
    // follow.
    EXPECT_EQ(loaded.getBypassType(), "Pre");
    EXPECT_TRUE(flag(loaded, "jackdetect3").get());
    EXPECT_FALSE(flag(loaded, "jackdetect4").get());

    // A node without the keys keeps the unit's values.
    ACD_FxLoop3 plain("plain", kBlock, kRate);
    DspArchive empty(std::string("{}"));
    plain.setArchive(empty);
    EXPECT_TRUE(flag(plain, "jackdetect3").get());
    EXPECT_FALSE(flag(plain, "trails").get());
}

} // namespace
