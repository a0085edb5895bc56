// Resets of the shared amp stages run on stages that are playing. A stage whose reset clears every
// state it keeps plays on, after a loud passage and its reset, as a fresh twin given the same settings
// at once, bit for bit; a stage whose reset only lands its glides keeps its filter states, and plays
// as a twin that heard the same passage and had its settings jump instead.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSignals.h"
#include "amp/common/BV59DorrickNetworks.h"
#include "amp/common/BVDorrickTVToneNetwork.h"
#include "amp/common/CorvintPowerAmp.h"
#include "amp/common/CorvintPreampBlocks.h"
#include "amp/common/CorvintPreamps.h"
#include "amp/common/JTM45Stages.h"

namespace {

constexpr int kBlock = 64;
constexpr float kRate = 48000.0f;

// Blocks of noise, three times as loud as the test signal where `loud`.
std::vector<float> noiseBlock(unsigned seed, bool loud) {
    std::vector<float> x = noise(kBlock, seed);
    if (loud) {
        for (float& v : x) {
            v *= 6.0f;
        }
    }
    return x;
}

// One block of a stage: in to out, kBlock samples.
template <typename Stage> using Play = std::function<void(Stage&, const std::vector<float>&, std::vector<float>&)>;

template <typename Stage> std::vector<float> playOn(Stage& stage, const Play<Stage>& play, unsigned seed, int blocks) {
    std::vector<float> all, out(kBlock);
    for (int b = 0; b < blocks; ++b) {
        play(stage, noiseBlock(seed + static_cast<unsigned>(b), false), out);
        all.insert(all.end(), out.begin(), out.end());
    }
    return all;
}

// A stage built and set (`set` with the jump flag), driven loud for forty blocks, reset, plays thirty
// blocks as a fresh one built, set and reset alike (a reset may restart a value from a stated start,
// as the Corvint tone stacks' Volume from 0).
template <typename Stage>
std::function<void()> freshTwinCase(std::function<std::unique_ptr<Stage>()> make, std::function<void(Stage&)> set,
                                    Play<Stage> play) {
    return [make, set, play] {
        std::unique_ptr<Stage> used = make();
        set(*used);
        std::vector<float> out(kBlock);
        for (int b = 0; b < 40; ++b) {
            play(*used, noiseBlock(700u + static_cast<unsigned>(b), true), out);
        }
        used->reset();
        std::unique_ptr<Stage> fresh = make();
        set(*fresh);
        fresh->reset();
        const std::vector<float> afterReset = playOn(*used, play, 900u, 30);
        EXPECT_NE(afterReset, std::vector<float>(afterReset.size(), 0.0f)) << "the stage played only silence";
        EXPECT_EQ(afterReset, playOn(*fresh, play, 900u, 30));
    };
}

template <typename Stage> std::function<void(Stage&, const std::vector<float>&, std::vector<float>&)> perSample() {
    return [](Stage& stage, const std::vector<float>& in, std::vector<float>& out) {
        for (std::size_t i = 0; i < in.size(); ++i) {
            out[i] = stage.process(in[i]);
        }
    };
}

template <typename Preamp> void corvintKnobs(Preamp& preamp) {
    preamp.setGain(0.9f, true);
    preamp.setLow(0.3f, true);
    preamp.setMid(0.6f, true);
    preamp.setHigh(0.8f, true);
    preamp.setVolume(0.7f, true);
}

template <typename Preamp> void playPreamp(Preamp& preamp, const std::vector<float>& in, std::vector<float>& out) {
    preamp.process(in.data(), out.data());
}

struct Row {
    std::string name;
    std::function<void()> check;
};

TEST(AmpStageReset, AResetStagePlaysAsAFreshTwinGivenItsSettingsAtOnce) {
    const std::vector<Row> rows{
        {"BV59DorrickTonestack",
         freshTwinCase<BV59DorrickTonestack>(
             [] { return std::make_unique<BV59DorrickTonestack>(kBlock, kRate); },
             [](BV59DorrickTonestack& stack) {
                 stack.setTreble(0.7f, true);
                 stack.setMiddle(0.3f, true);
                 stack.setBass(0.8f, true);
             },
             [](BV59DorrickTonestack& stack, const std::vector<float>& in, std::vector<float>& out) {
                 stack.process(in.data(), out.data());
             })},
        {"JTM45Tonestack",
         freshTwinCase<JTM45Tonestack>(
             [] { return std::make_unique<JTM45Tonestack>(kBlock, kRate); },
             [](JTM45Tonestack& stack) {
                 stack.setTreble(0.7f, true);
                 stack.setMiddle(0.3f, true);
                 stack.setBass(0.8f, true);
             },
             [](JTM45Tonestack& stack, const std::vector<float>& in, std::vector<float>& out) {
                 stack.process(in.data(), out.data());
             })},
        {"CorvintPresenceEQ",
         freshTwinCase<CorvintPresenceEQ>([] { return std::make_unique<CorvintPresenceEQ>(kRate); },
                                          [](CorvintPresenceEQ& eq) { eq.setPresence(0.85f, true); },
                                          perSample<CorvintPresenceEQ>())},
        {"CorvintResonanceEQ",
         freshTwinCase<CorvintResonanceEQ>([] { return std::make_unique<CorvintResonanceEQ>(kRate); },
                                           [](CorvintResonanceEQ& eq) { eq.setResonance(0.2f, true); },
                                           perSample<CorvintResonanceEQ>())},
        // Its up and down filters around a tube-like curve.
        {"CorvintOversampler",
         freshTwinCase<CorvintOversampler>(
             [] { return std::make_unique<CorvintOversampler>(kBlock); }, [](CorvintOversampler&) {},
             [](CorvintOversampler& frame, const std::vector<float>& in, std::vector<float>& out) {
                 frame.around(in.data(), out.data(), [](float* w, int count) {
                     for (int i = 0; i < count; ++i) {
                         w[i] = std::tanh(2.0f * w[i]);
                     }
                 });
             })},
        {"CorvintBluePreamp", freshTwinCase<CorvintBluePreamp>(
                                  [] { return std::make_unique<CorvintBluePreamp>(kBlock, kRate); },
                                  corvintKnobs<CorvintBluePreamp>, playPreamp<CorvintBluePreamp>)},
        {"CorvintGreenPreamp", freshTwinCase<CorvintGreenPreamp>(
                                   [] { return std::make_unique<CorvintGreenPreamp>(kBlock, kRate); },
                                   corvintKnobs<CorvintGreenPreamp>, playPreamp<CorvintGreenPreamp>)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.check();
    }
}

// The TV tone network's reset lands every control on its target and keeps its coefficients and six
// filter states: a network driven loud and sent gliding control changes, then reset, plays on as its
// twin that heard the same passage and was given the changes at once.
TEST(AmpStageReset, TheTVToneNetworkResetLandsItsGlidesAndKeepsItsStates) {
    BVDorrickTVToneNetwork used(kBlock, kRate), jumped(kBlock, kRate);
    const auto setAll = [](BVDorrickTVToneNetwork& network, float position, bool on, bool immediate) {
        network.setTreble(position, immediate);
        network.setMid(1.0f - position, immediate);
        network.setBass(position, immediate);
        network.setVolume(0.5f * position, immediate);
        network.setBright(on, immediate);
        network.setDeep(!on, immediate);
    };
    setAll(used, 0.2f, false, true);
    setAll(jumped, 0.2f, false, true);
    std::vector<float> out(kBlock);
    for (int b = 0; b < 40; ++b) {
        const std::vector<float> in = noiseBlock(700u + static_cast<unsigned>(b), true);
        used.process(in.data(), out.data());
        jumped.process(in.data(), out.data());
    }
    setAll(used, 0.8f, true, false);
    used.reset();
    setAll(jumped, 0.8f, true, true);
    const Play<BVDorrickTVToneNetwork> play = [](BVDorrickTVToneNetwork& network, const std::vector<float>& in,
                                                 std::vector<float>& o) { network.process(in.data(), o.data()); };
    EXPECT_EQ(playOn(used, play, 900u, 30), playOn(jumped, play, 900u, 30));
}

} // namespace
