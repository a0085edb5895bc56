/*
 * Drives a stereo split node and a stereo mix node with constant signals to check range clamping,
 * gain maths, glides and saved state. A test builds a node, connects one buffer per input channel,
 * changes parameters by name, processes a block and reads the outputs. The node works directly on
 * the buffers held by Inputs, so that object must live as long as blocks are processed. init takes
 * effect at once while set glides, so an exact sample value after one block needs init.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-core/SplitMix/DU_BVS_StereoMix.h"
#include "dsp4-core/SplitMix/DU_BVS_StereoSplit.h"

namespace {

constexpr int kBlock = 8;
constexpr float kRate = 44100.0f;

// The cast is unchecked and the result is dereferenced at once, so name must belong to an existing
// float parameter; the boolean enableXover needs its own cast.
Parameter<float>& floatParameter(IDspUnit& unit, const std::string& name) {
    return *static_cast<Parameter<float>*>(unit.getParameter(name));
}

// Constant input channels for a node; the node may scale its inputs in place, so they are
// refilled before every block.
struct Inputs {
    // The parameter levels shadows the member and has been moved from by the time the body runs,
    // hence this->levels in the loop.
    Inputs(IDspUnit& unit, std::vector<float> levels) : unit(unit), levels(std::move(levels)) {
        for (std::size_t c = 0; c < this->levels.size(); ++c) {
            // Growing the outer vector moves the inner ones, which keep their heap storage, so
            // pointers handed to the node earlier stay valid.
            buffers.emplace_back(kBlock, 0.0f);
            unit.connectInput(static_cast<int>(c), buffers.back().data(), static_cast<int>(c) + 1);
        }
    }
    void run() {
        for (std::size_t c = 0; c < levels.size(); ++c) {
            std::fill(buffers[c].begin(), buffers[c].end(), levels[c]);
        }
        unit.process();
    }
    float out(int channel, int sample = 0) { return unit.getOutputBuffer(channel)[sample]; }
    IDspUnit& unit;
    std::vector<float> levels;
    std::vector<std::vector<float>> buffers;
};

TEST(SplitMixNodes, ValuesAreClampedToTheirRanges) {
    DU_BVS_StereoSplit split("split1", kBlock, kRate);
    DU_BVS_StereoMix mix("mix1", kBlock, kRate);
    struct Case {
        IDspUnit* node;
        const char* name;
        float given;
        float stored;
    };
    const Case cases[] = {
        {&split, "xoverFreq", 5.0f, 20.0f}, {&split, "xoverFreq", 20000.0f, 15000.0f},
        {&split, "levelA", 1.5f, 1.0f},     {&split, "levelA", -0.2f, 0.0f},
        {&mix, "levelA", 1.5f, 1.0f},       {&mix, "levelA", -0.2f, 0.0f},
        {&mix, "toneB", 2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        floatParameter(*c.node, c.name).set(c.given);
        // get returns the clamped value right after set, with no block processed in between: 5
        // reads back as 20 although the glide has not run.
        EXPECT_EQ(floatParameter(*c.node, c.name).get(), c.stored) << c.name << " " << c.given;
        floatParameter(*c.node, c.name).init(c.given);
        EXPECT_EQ(floatParameter(*c.node, c.name).get(), c.stored) << c.name << " " << c.given;
    }
    // This list is sorted by name, unlike the archive text further down, which puts enableXover
    // and xoverFreq first.
    EXPECT_EQ(split.getParameterList(),
              (std::vector<std::string>{"balanceA", "balanceB", "enableXover", "levelA", "levelB", "xoverFreq"}));
}

TEST(SplitMixNodes, SplitBalancesAndLevels) {
    DU_BVS_StereoSplit split("split1", kBlock, kRate);
    Inputs in(split, {0.25f, 0.75f});
    in.run();
    EXPECT_EQ(in.out(0), 0.25f); // the defaults pass the stereo signal to both paths
    EXPECT_EQ(in.out(1), 0.75f);
    EXPECT_EQ(in.out(2), 0.25f);
    EXPECT_EQ(in.out(3), 0.75f);

    // Balance 0 takes the left input alone for path A, and the level then halves it: 0.25 x 0.5 =
    // 0.125.
    floatParameter(split, "balanceA").init(0.0f);
    floatParameter(split, "levelA").init(0.5f);
    in.run();
    EXPECT_EQ(in.out(0), 0.125f); // the left input on both sides of path A
    EXPECT_EQ(in.out(1), 0.125f);
    EXPECT_EQ(in.out(3), 0.75f);

    // Stored only: the crossover changes no sample.
    static_cast<Parameter<bool>*>(split.getParameter("enableXover"))->set(true);
    floatParameter(split, "xoverFreq").init(200.0f);
    in.run();
    EXPECT_EQ(in.out(0), 0.125f);
    EXPECT_EQ(in.out(2), 0.25f);
}

TEST(SplitMixNodes, MixPansLevelsAndSums) {
    DU_BVS_StereoMix mix("mix1", kBlock, kRate);
    Inputs in(mix, {1.0f, 1.0f, 1.0f, 1.0f});
    in.run();
    EXPECT_EQ(in.out(0), 1.0f); // two identical paths at 0.5 each sum to one
    EXPECT_EQ(in.out(1), 1.0f);

    // At pan 0.25 path A has gain 1 on the left and 0.5 on the right; with both levels at 0.5 that
    // gives 0.5 + 0.5 = 1 left and 0.25 + 0.5 = 0.75 right.
    floatParameter(mix, "panA").init(0.25f);
    floatParameter(mix, "toneA").init(0.0f); // stored only
    in.run();
    EXPECT_EQ(in.out(0), 1.0f);  // path A left at 1, plus path B
    EXPECT_EQ(in.out(1), 0.75f); // path A right at 0.5
}

TEST(SplitMixNodes, InitJumpsAndSetGlidesOneStepPerBlock) {
    DU_BVS_StereoMix mix("mix1", kBlock, kRate);
    // Path A is silent, so the output follows levelB alone.
    Inputs in(mix, {0.0f, 0.0f, 1.0f, 1.0f});
    floatParameter(mix, "levelB").init(0.0f);
    in.run();
    EXPECT_EQ(in.out(0, 0), 0.0f);

    floatParameter(mix, "levelB").set(1.0f);
    in.run();
    const float first = in.out(0, 0);
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 1.0f);
    EXPECT_EQ(in.out(0, kBlock - 1), first); // one step per block
    in.run();
    EXPECT_GT(in.out(0, 0), first);
}

TEST(SplitMixNodes, ArchiveOrderAndResetToDefaults) {
    DU_BVS_StereoSplit split("split1", kBlock, kRate);
    DU_BVS_StereoMix mix("mix1", kBlock, kRate);
    // Keys missing from the archive leave their parameters as they were, here at the defaults, and
    // 1e9 is clamped to 15000 just as through set.
    DspArchive splitState(R"({"levelB":0.25,"xoverFreq":1e9})");
    split.setArchive(splitState);
    DspArchive splitOut;
    split.getArchive(splitOut);
    EXPECT_EQ(splitOut.toString(), R"({"enableXover":false,"xoverFreq":15000.0,"balanceA":0.5,"balanceB":0.5,)"
                                   R"("levelA":1.0,"levelB":0.25})");
    DspArchive mixOut;
    mix.getArchive(mixOut);
    EXPECT_EQ(mixOut.toString(), R"({"panA":0.5,"panB":0.5,"levelA":0.5,"levelB":0.5,"mainLevel":1.0,)"
                                 R"("toneA":0.5,"toneB":0.5})");

    split.resetToDefaults();
    EXPECT_EQ(floatParameter(split, "levelB").get(), 1.0f);
    EXPECT_EQ(floatParameter(split, "xoverFreq").get(), 1000.0f);
}

} // namespace
