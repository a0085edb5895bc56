// Resets of the shared amp stages run on stages that are playing. A stage whose reset clears every
// state it keeps plays on, after a loud passage and its reset, as a fresh twin given the same settings
// at once, bit for bit; a stage whose reset only lands its glides keeps its filter states, and plays
// as a twin that heard the same passage and had its settings jump instead.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSignals.h"
#include "amp/common/BV59DorrickNetworks.h"
#include "amp/common/BVAlcornStages.h"
#include "amp/common/BVDorrickTVToneNetwork.h"
#include "amp/common/CorvintPowerAmp.h"
#include "amp/common/CorvintPreampBlocks.h"
#include "amp/common/CorvintPreamps.h"
#include "amp/common/DiezelVh4Ch3PowerAmp.h"
#include "amp/common/Grindel15Core.h"
#include "amp/common/JTM45Stages.h"
#include "amp/common/JubileeStages.h"
#include "amp/common/KelderanReverbStages.h"
#include "amp/common/SuperDorrickChain.h"
#include "amp/DrovinV2KV/DrovinV2KV.h"
#include "amp/Grindel15/Grindel15.h"
#include "amp/Grindel15High/Grindel15High.h"
#include "amp/Grindel15Med/Grindel15Med.h"
#include "amp/Jcm800/Jcm800.h"
#include "amp/Morvel57/Morvel57.h"
#include "amp/Morvel65/Morvel65.h"
#include "amp/OchrelKV/OchrelKV.h"
#include "amp/Sablin65/Sablin65.h"
#include "amp/SuperDorrick/SuperDorrick.h"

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

// A stage that filters its block in place.
template <typename Stage> void inPlace(Stage& stage, const std::vector<float>& in, std::vector<float>& out) {
    out = in;
    stage.process(out.data());
}

// A power amp's block from in into out, its input `gain` times as loud.
template <typename Amp> Play<Amp> loudInto(float gain) {
    return [gain](Amp& amp, const std::vector<float>& in, std::vector<float>& out) {
        std::vector<float> loud = in;
        for (float& x : loud) {
            x *= gain;
        }
        amp.process(loud.data(), out.data());
    };
}

// The Grindel15 preamp at one gain structure, in place, with the gain and the bright switch set.
std::function<void()> grindelPreampCase(int structure) {
    return freshTwinCase<Grindel15Preamp>(
        [structure] { return std::make_unique<Grindel15Preamp>(kBlock, kRate, structure); },
        [](Grindel15Preamp& preamp) {
            preamp.setGain(0.8f);
            preamp.setBright(true);
        },
        [](Grindel15Preamp& preamp, const std::vector<float>& in, std::vector<float>& out) {
            out = in;
            preamp.process(out.data());
        });
}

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
        // Its resampling filters and DC blocker; the curve holds no running state.
        {"BVAlcornTriodeStage",
         freshTwinCase<BVAlcornTriodeStage>(
             [] { return std::make_unique<BVAlcornTriodeStage>(kBlock, kRate, tables::kBVAlcornTriode2); },
             [](BVAlcornTriodeStage&) {},
             [](BVAlcornTriodeStage& stage, const std::vector<float>& in, std::vector<float>& out) {
                 std::vector<float> work(3 * kBlock);
                 out = in;
                 stage.process(out.data(), work.data());
             })},
        // The Red preamp's chain and tone stack, which its reset clears (its post filters it keeps).
        {"CorvintRedTubeStages", freshTwinCase<CorvintRedTubeStages>(
                                     [] { return std::make_unique<CorvintRedTubeStages>(kBlock, kRate); },
                                     [](CorvintRedTubeStages& chain) { chain.gainNetwork().setGain(0.8f, true); },
                                     playPreamp<CorvintRedTubeStages>)},
        {"CorvintRedTonestack", freshTwinCase<CorvintRedTonestack>(
                                    [] { return std::make_unique<CorvintRedTonestack>(kBlock, kRate); },
                                    [](CorvintRedTonestack& stack) {
                                        stack.setLow(0.3f, true);
                                        stack.setMid(0.6f, true);
                                        stack.setHigh(0.8f, true);
                                        stack.setVolume(0.7f, true);
                                    },
                                    playPreamp<CorvintRedTonestack>)},
        {"Grindel15Preamp low", grindelPreampCase(0)},
        {"Grindel15Preamp medium", grindelPreampCase(1)},
        {"Grindel15Preamp high", grindelPreampCase(2)},
        {"JubileePreamp", freshTwinCase<JubileePreamp>(
                              [] { return std::make_unique<JubileePreamp>(kBlock, kRate); },
                              [](JubileePreamp& preamp) { preamp.setGain(0.8f, true); }, playPreamp<JubileePreamp>)},
        {"JubileeClipPreamp", freshTwinCase<JubileeClipPreamp>(
                                  [] { return std::make_unique<JubileeClipPreamp>(kBlock, kRate); },
                                  [](JubileeClipPreamp& preamp) {
                                      preamp.setGain(0.8f, true);
                                      preamp.setRhythmClip(true);
                                  },
                                  playPreamp<JubileeClipPreamp>)},
        {"JubileeLeadPreamp", freshTwinCase<JubileeLeadPreamp>(
                                  [] { return std::make_unique<JubileeLeadPreamp>(kBlock, kRate); },
                                  [](JubileeLeadPreamp& preamp) {
                                      preamp.setGain(0.8f, true);
                                      preamp.setMasterVolumeLead(0.6f, true);
                                  },
                                  playPreamp<JubileeLeadPreamp>)},
        {"JubileeOutputEq", freshTwinCase<JubileeOutputEq>(
                                [] { return std::make_unique<JubileeOutputEq>(kBlock, kRate); }, [](JubileeOutputEq&) {},
                                [](JubileeOutputEq& eq, const std::vector<float>& in, std::vector<float>& out) {
                                    eq.process(in.data(), in.data() + in.size(), out.data());
                                })},
        // The tone stacks' and the reverb-pot network's histories; their settings are given at once,
        // as their resets leave the smoothers where they stand.
        {"KelderanReverb65TonestackBright",
         freshTwinCase<KelderanReverb65TonestackBright>(
             [] { return std::make_unique<KelderanReverb65TonestackBright>(kBlock, kRate); },
             [](KelderanReverb65TonestackBright& stack) {
                 stack.setBass(0.3f, true);
                 stack.setTreble(0.8f, true);
                 stack.setVolume(0.6f, true);
             },
             inPlace<KelderanReverb65TonestackBright>)},
        {"KelderanReverb68Tonestack", freshTwinCase<KelderanReverb68Tonestack>(
                                          [] { return std::make_unique<KelderanReverb68Tonestack>(kBlock, kRate); },
                                          [](KelderanReverb68Tonestack& stack) {
                                              stack.setBass(0.7f, true);
                                              stack.setTreble(0.2f, true);
                                              stack.setVolume(0.9f, true);
                                          },
                                          inPlace<KelderanReverb68Tonestack>)},
        {"KelderanReverb65Stage23", freshTwinCase<KelderanReverb65Stage23>(
                                        [] { return std::make_unique<KelderanReverb65Stage23>(kBlock, kRate); },
                                        [](KelderanReverb65Stage23& stage) { stage.setReverb(0.8f, true); },
                                        inPlace<KelderanReverb65Stage23>)},
        {"SuperDorrickPowerAmp",
         freshTwinCase<SuperDorrickPowerAmp>(
             [] { return std::make_unique<SuperDorrickPowerAmp>(kBlock, kRate); }, [](SuperDorrickPowerAmp&) {},
             [](SuperDorrickPowerAmp& amp, const std::vector<float>& in, std::vector<float>& out) {
                 amp.process(in.data(), in.data() + in.size(), out.data());
             })},
        {"SuperDorrickOutputChain",
         freshTwinCase<SuperDorrickOutputChain>(
             [] {
                 return std::make_unique<SuperDorrickOutputChain>(kBlock, kRate, 3.5f, SuperDorrickPowerSupply(kRate));
             },
             [](SuperDorrickOutputChain& chain) { chain.setMasterGain(0.6f, true); },
             [](SuperDorrickOutputChain& chain, const std::vector<float>& in, std::vector<float>& out) {
                 std::vector<float> block = in, right(in.size());
                 chain.process(block.data(), out.data(), right.data());
             })},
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

// A stage driven loud for forty blocks (`before` sees it then), reset (`after` sees it then), and a
// fresh twin built and set alike, then reset: the thirty blocks each plays next.
template <typename Stage> struct UsedAndFresh {
    std::vector<float> used;
    std::vector<float> fresh;
};

template <typename Stage>
UsedAndFresh<Stage> playUsedAndFresh(const std::function<std::unique_ptr<Stage>()>& make,
                                     const std::function<void(Stage&)>& set, const Play<Stage>& play,
                                     const std::function<void(Stage&)>& before = [](Stage&) {},
                                     const std::function<void(Stage&)>& after = [](Stage&) {},
                                     const Play<Stage>& playAfter = nullptr) {
    std::unique_ptr<Stage> used = make();
    set(*used);
    std::vector<float> out(kBlock);
    for (int b = 0; b < 40; ++b) {
        play(*used, noiseBlock(700u + static_cast<unsigned>(b), true), out);
    }
    before(*used);
    used->reset();
    after(*used);
    std::unique_ptr<Stage> fresh = make();
    set(*fresh);
    fresh->reset();
    UsedAndFresh<Stage> result;
    const Play<Stage>& next = playAfter ? playAfter : play;
    result.used = playOn(*used, next, 900u, 30);
    result.fresh = playOn(*fresh, next, 900u, 30);
    return result;
}

// A stage whose reset keeps a state plays on from it: after a loud passage and its reset it plays
// otherwise than a fresh twin, and what the row can read of the kept state is as it was.
template <typename Stage>
std::function<void()> keptStateCase(std::function<std::unique_ptr<Stage>()> make, std::function<void(Stage&)> set,
                                    Play<Stage> play, std::function<float(Stage&)> kept = nullptr) {
    return [make, set, play, kept] {
        float atReset = 0.0f;
        float afterReset = 0.0f;
        const auto outputs = playUsedAndFresh<Stage>(
            make, set, play, [&](Stage& s) { atReset = kept ? kept(s) : 0.0f; },
            [&](Stage& s) { afterReset = kept ? kept(s) : 0.0f; });
        EXPECT_NE(outputs.used, outputs.fresh) << "the kept state was cleared";
        if (kept) {
            EXPECT_NE(atReset, 0.0f) << "the passage left the kept state at rest";
            EXPECT_EQ(afterReset, atReset);
        }
    };
}

template <typename Amp> void playAmpBlock(Amp& amp, const std::vector<float>& in, std::vector<float>& out) {
    amp.process(in.data(), in.data() + in.size(), out.data());
}

template <typename Amp> std::function<void()> grindelCase() {
    return keptStateCase<Amp>(
        [] { return std::make_unique<Amp>(kBlock, kRate, 1.0f); },
        [](Amp& amp) {
            amp.setGain(0.8f, true);
            amp.setBass(0.3f, true);
            amp.setMid(0.6f, true);
            amp.setTreb(0.7f, true);
            amp.setMasterVolume(0.9f, true);
        },
        playAmpBlock<Amp>, [](Amp& amp) { return amp.powerAmp().biasShift(1); });
}

template <typename Amp> std::function<void()> bassChainCase() {
    return keptStateCase<Amp>(
        [] { return std::make_unique<Amp>(kBlock, kRate, 1.0f); },
        [](Amp& amp) {
            amp.setGain(0.8f, true);
            amp.setBass(0.3f, true);
            amp.setMid(0.6f, true);
            amp.setTreb(0.7f, true);
            amp.setMasterVolume(0.9f, true);
        },
        [](Amp& amp, const std::vector<float>& in, std::vector<float>& out) {
            std::vector<float> right(in.size());
            amp.process(in.data(), in.data(), out.data(), right.data());
        });
}

TEST(AmpStageReset, AResetThatKeepsAStateLeavesItAsItWas) {
    const std::vector<Row> rows{
        // The filters ahead of the tubes and the buffers are cleared; the smoothed knob values, the
        // resamplers, the DC blocker and the sag envelope stay.
        {"CorvintPowerAmp", keptStateCase<CorvintPowerAmp>(
                                [] { return std::make_unique<CorvintPowerAmp>(kBlock, kRate); },
                                [](CorvintPowerAmp& amp) {
                                    amp.setPresence(0.8f, true);
                                    amp.setResonance(0.3f, true);
                                },
                                playPreamp<CorvintPowerAmp>, [](CorvintPowerAmp& amp) { return amp.sagEnvelope(); })},
        // The knob glides stay: a Presence change sent just before the reset goes on gliding after it
        // (the speaker model's presence-bell gain read where it stands).
        {"CorvintPowerAmp glide",
         keptStateCase<CorvintPowerAmp>(
             [] { return std::make_unique<CorvintPowerAmp>(kBlock, kRate); },
             [](CorvintPowerAmp& amp) {
                 amp.setPresence(0.2f, true);
                 amp.setResonance(0.3f, true);
             },
             playPreamp<CorvintPowerAmp>,
             [](CorvintPowerAmp& amp) {
                 const SmoothedValue& gain = amp.speakerModel().smoothed(Corvint112SpeakerModel::S9Gain);
                 if (gain.getTarget() == gain.getCurrent()) {
                     amp.setPresence(0.9f, false);
                     std::vector<float> out(kBlock);
                     amp.process(noiseBlock(5u, false).data(), out.data());
                 }
                 return gain.getTarget() - gain.getCurrent();
             })},
        // The bank and the DC blocker are cleared; the tubes' bias shifts, the resamplers and the six
        // smoothers stay (the presence glide sent before the reset is still under way after it).
        {"DiezelVh4Ch3PowerAmp",
         keptStateCase<DiezelVh4Ch3PowerAmp>(
             [] { return std::make_unique<DiezelVh4Ch3PowerAmp>(kBlock, kRate); },
             [](DiezelVh4Ch3PowerAmp& amp) {
                 amp.setPresence(0.2f, true);
                 amp.setDeep(0.7f, true);
             },
             playPreamp<DiezelVh4Ch3PowerAmp>,
             [](DiezelVh4Ch3PowerAmp& amp) {
                 // Sent once, just before the reset: the reading after it is where the glide stood.
                 if (amp.getSmoothedPresence() == 0.2f) {
                     amp.setPresence(0.9f, false);
                     std::vector<float> out(kBlock);
                     amp.process(noiseBlock(5u, false).data(), out.data());
                 }
                 return amp.getSmoothedPresence() - 0.2f;
             })},
        // Its resamplers and input shelf are cleared; each half's bias shift carries on.
        {"Grindel15PowerAmp", keptStateCase<Grindel15PowerAmp>(
                                  [] { return std::make_unique<Grindel15PowerAmp>(kBlock, kRate); },
                                  [](Grindel15PowerAmp&) {},
                                  [](Grindel15PowerAmp& amp, const std::vector<float>& in, std::vector<float>& out) {
                                      std::vector<float> loud = in;
                                      for (float& x : loud) {
                                          x *= 8.0f;
                                      }
                                      amp.process(loud.data(), loud.data() + loud.size(), out.data());
                                  },
                                  [](Grindel15PowerAmp& amp) { return amp.biasShift(0); })},
        {"Grindel15", grindelCase<Grindel15>()},
        // The master smoother is left where it stands: a master change sent just before the reset
        // goes on gliding after it.
        {"Grindel15 master glide", keptStateCase<Grindel15>(
                                       [] { return std::make_unique<Grindel15>(kBlock, kRate, 1.0f); },
                                       [](Grindel15& amp) {
                                           amp.setGain(0.8f, true);
                                           amp.setMasterVolume(0.2f, true);
                                       },
                                       playAmpBlock<Grindel15>,
                                       [](Grindel15& amp) {
                                           if (amp.masterGain().getTarget() == amp.masterGain().getCurrent()) {
                                               amp.setMasterVolume(0.9f, false);
                                               std::vector<float> out(kBlock);
                                               const std::vector<float> in = noiseBlock(5u, false);
                                               amp.process(in.data(), in.data() + in.size(), out.data());
                                           }
                                           return amp.masterGain().getTarget() - amp.masterGain().getCurrent();
                                       })},
        {"Grindel15Med", grindelCase<Grindel15Med>()},
        {"Grindel15High", grindelCase<Grindel15High>()},
        // The DC blocker, the resamplers and the presence network are cleared; the four curve stages'
        // grid charges stay.
        {"JubileePowerAmp", keptStateCase<JubileePowerAmp>(
                                [] { return std::make_unique<JubileePowerAmp>(kBlock, kRate); },
                                [](JubileePowerAmp& amp) { amp.setPresence(0.6f); },
                                [](JubileePowerAmp& amp, const std::vector<float>& in, std::vector<float>& out) {
                                    std::vector<float> hard = in;
                                    for (float& x : hard) {
                                        x *= 60.0f;
                                    }
                                    amp.process(hard.data(), hard.data() + hard.size(), out.data());
                                })},
        // The push-pull core's full reset, its high-pass and cascades and the four stages' couplings;
        // the output tubes' grid-bias shifts (an envelope of the drive) carry on.
        {"Sablin65PowerAmp", keptStateCase<Sablin65PowerAmp>(
                                 [] { return std::make_unique<Sablin65PowerAmp>(kBlock, kRate); },
                                 [](Sablin65PowerAmp& amp) { amp.setBias(0.3f); }, loudInto<Sablin65PowerAmp>(8.0f))},
        // The push-pull core's filters only: its four tube stages' couplings carry on.
        {"Morvel57PowerAmp", keptStateCase<Morvel57PowerAmp>(
                                 [] { return std::make_unique<Morvel57PowerAmp>(kBlock, kRate); },
                                 [](Morvel57PowerAmp& amp) { amp.setBias(0.3f); }, loudInto<Morvel57PowerAmp>(8.0f))},
        {"Morvel65PowerAmp", keptStateCase<Morvel65PowerAmp>(
                                 [] { return std::make_unique<Morvel65PowerAmp>(kBlock, kRate); },
                                 [](Morvel65PowerAmp& amp) { amp.setBias(0.3f); }, loudInto<Morvel65PowerAmp>(8.0f))},
        // The output coupling and the two cascades, the master landed; the two halves' couplings and
        // bias shifts carry on.
        {"Jcm800PowerAmp", keptStateCase<Jcm800PowerAmp>(
                               [] { return std::make_unique<Jcm800PowerAmp>(kBlock, kRate); },
                               [](Jcm800PowerAmp& amp) {
                                   amp.setMasterVolume(0.8f, true);
                                   amp.setBias(0.3f);
                               },
                               loudInto<Jcm800PowerAmp>(8.0f))},
        // The bass chains: preamp, tone stack and the power amp's filters and master, the power amp's
        // tube couplings carrying on (OchrelKV's triodes, inter-stage low-pass and switch filters as
        // well).
        {"DrovinV2KV", bassChainCase<DrovinV2KV>()},
        {"OchrelKV", bassChainCase<OchrelKV>()},
        // Its reset clears what its code names; the preamp's driven shelf and low-passes and the
        // bright shelf's state stay.
        {"SuperDorrick", keptStateCase<SuperDorrick>(
                             [] { return std::make_unique<SuperDorrick>(kBlock, kRate, 1.0f); },
                             [](SuperDorrick& amp) {
                                 amp.setGain(0.8f, true);
                                 amp.setMasterVolume(0.6f, true);
                                 amp.setBlend(0.5f, true);
                                 amp.setBrightSw(true, true);
                             },
                             [](SuperDorrick& amp, const std::vector<float>& in, std::vector<float>& out) {
                                 std::vector<float> right(in.size());
                                 amp.process(in.data(), in.data(), out.data(), right.data());
                             })},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.check();
    }
}

// The Red preamp's reset clears its chain and tone stack and keeps its two linear post filters'
// states: what it plays after the reset is what a fresh twin plays plus the post filters ringing
// out from the kept states, the same whatever it is given (here noise and silence), to within the
// rounding of the two sums (a few parts in 1e8 of the peak; a tone stack left uncleared adds its
// own ringing and Volume glide, some parts in 1e7).
TEST(AmpStageReset, TheRedPreampResetKeepsOnlyItsPostFilters) {
    const auto make = [] { return std::make_unique<CorvintRedPreamp>(kBlock, kRate); };
    const Play<CorvintRedPreamp> play = playPreamp<CorvintRedPreamp>;
    const Play<CorvintRedPreamp> silent = [](CorvintRedPreamp& preamp, const std::vector<float>&,
                                             std::vector<float>& out) {
        const std::vector<float> zeros(kBlock, 0.0f);
        preamp.process(zeros.data(), out.data());
    };
    const auto onNoise = playUsedAndFresh<CorvintRedPreamp>(make, corvintKnobs<CorvintRedPreamp>, play);
    const auto onSilence = playUsedAndFresh<CorvintRedPreamp>(
        make, corvintKnobs<CorvintRedPreamp>, play, [](CorvintRedPreamp&) {}, [](CorvintRedPreamp&) {}, silent);
    ASSERT_EQ(onNoise.used.size(), onSilence.used.size());
    double ring = 0.0, mismatch = 0.0;
    for (std::size_t i = 0; i < onNoise.used.size(); ++i) {
        const double a = static_cast<double>(onNoise.used[i]) - onNoise.fresh[i];
        const double b = static_cast<double>(onSilence.used[i]) - onSilence.fresh[i];
        ring = std::max(ring, std::fabs(b));
        mismatch = std::max(mismatch, std::fabs(a - b));
    }
    EXPECT_GT(ring, 1e-4) << "the post filters rang out nothing: their states were cleared";
    EXPECT_LT(mismatch, 1e-7 * static_cast<double>(peakOf(onNoise.used)))
        << "more than the post filters' ringing was kept";
}

} // namespace
