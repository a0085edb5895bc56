// An amp's reset on an amp that is playing: it clears its filters, lags, tone stack and anti-aliasing
// states and its supply's envelope. Where it also lands every knob glide on its target, an amp driven
// hard, then sent gliding knob changes and reset, plays on as one just built and given the new knobs at
// once, bit for bit; where it leaves a glide going, it plays as one that heard silence instead.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TestSignals.h"
#include "amp/AcousticSim/AcousticSim.h"
#include "amp/Alcorn/Alcorn.h"
#include "amp/Ampeg66B15KV/Ampeg66B15KVACD.h"
#include "amp/Dorrick59/Dorrick59.h"
#include "amp/JC120/JC120.h"
#include "amp/Jubilee/Jubilee.h"
#include "amp/Jubilee/JubileeClip.h"
#include "amp/Jubilee/JubileeLead.h"
#include "amp/Lirrow/Lirrow.h"
#include "amp/PellumIV/PellumIV.h"
#include "amp/PellumIVZUV/PellumIVZUV.h"
#include "amp/Sablin57/Sablin57.h"
#include "amp/SeprenSablin61/SeprenSablin61.h"
#include "amp/SuperDorrick/SuperDorrickVintage.h"
#include "amp/Tolliver57/Tolliver57.h"

namespace {

constexpr int kBlock = 64;
constexpr float kRate = 48000.0f;

template <typename Amp, typename = void> struct PlaysStereo : std::false_type {};
template <typename Amp>
struct PlaysStereo<Amp, std::void_t<decltype(std::declval<Amp&>().process(
                            std::declval<float*>(), std::declval<float*>(), std::declval<float*>(),
                            std::declval<float*>()))>> : std::true_type {};
template <typename Amp, typename = void> struct PlaysInPlace : std::false_type {};
template <typename Amp>
struct PlaysInPlace<Amp, std::void_t<decltype(std::declval<Amp&>().process(std::declval<float*>()))>>
    : std::true_type {};

// One block through the amp in whichever form it plays: stereo (both inputs alike, both outputs
// kept), in place, or mono from a first/last pair.
template <typename Amp> void playBlock(Amp& amp, std::vector<float>& in, std::vector<float>& out) {
    if constexpr (PlaysStereo<Amp>::value) {
        std::vector<float> inRight = in, right(out.size());
        amp.process(in.data(), inRight.data(), out.data(), right.data());
        out.insert(out.end(), right.begin(), right.end());
    } else if constexpr (PlaysInPlace<Amp>::value) {
        out = in;
        amp.process(out.data());
    } else {
        amp.process(in.data(), in.data() + in.size(), out.data());
    }
}

// The knobs of the common amp interface, the ones in `gliding` without the flag and the rest with it.
enum Knob : unsigned { kGain = 1, kBass = 2, kMid = 4, kTreb = 8, kMaster = 16, kPresence = 32, kAll = 63 };

void setKnobs(StandardAmpAlgorithmInterface& amp, float value, unsigned gliding) {
    amp.setGain(value, (gliding & kGain) == 0);
    amp.setBass(value, (gliding & kBass) == 0);
    amp.setMid(value, (gliding & kMid) == 0);
    amp.setTreb(value, (gliding & kTreb) == 0);
    amp.setMasterVolume(value, (gliding & kMaster) == 0);
    amp.setPresence(value, (gliding & kPresence) == 0);
}

// Forty blocks of loud noise, the knobs then sent gliding from 0.2 to 0.8 and the amp reset: it plays
// thirty blocks of noise as one built, given 0.8 at once and reset.
template <typename Amp, typename Make, typename Play>
std::function<void()> resetCase(Make make, Play play, unsigned gliding = kAll) {
    return [make, play, gliding] {
        std::unique_ptr<Amp> used = make();
        setKnobs(*used, 0.2f, 0);
        std::vector<float> in, out;
        for (int b = 0; b < 40; ++b) {
            in = noise(kBlock, 700u + static_cast<unsigned>(b));
            for (float& x : in) {
                x *= 3.0f;
            }
            out.assign(kBlock, 0.0f);
            play(*used, in, out);
        }
        setKnobs(*used, 0.8f, gliding);
        used->reset();
        std::unique_ptr<Amp> fresh = make();
        setKnobs(*fresh, 0.8f, 0);
        fresh->reset();
        std::vector<float> freshOut;
        bool heard = false;
        for (int b = 0; b < 30; ++b) {
            const std::vector<float> next = noise(kBlock, 900u + static_cast<unsigned>(b));
            in = next;
            out.assign(kBlock, 0.0f);
            play(*used, in, out);
            in = next;
            freshOut.assign(kBlock, 0.0f);
            play(*fresh, in, freshOut);
            ASSERT_EQ(out, freshOut) << "block " << b;
            heard = heard || std::any_of(out.begin(), out.end(), [](float y) { return y != 0.0f; });
        }
        EXPECT_TRUE(heard) << "the amp played only silence";
    };
}

template <typename Amp> void playAmp(Amp& amp, std::vector<float>& in, std::vector<float>& out) {
    playBlock(amp, in, out);
}

template <typename Amp> std::function<void()> resetCase(unsigned gliding = kAll) {
    return resetCase<Amp>([] { return std::make_unique<Amp>(kBlock, kRate, 1.0f); }, playAmp<Amp>, gliding);
}

struct ResetRow {
    std::string name;
    std::function<void()> check;
};

TEST(AmpReset, AResetAmpPlaysAsAFreshOneGivenItsKnobsAtOnce) {
    const std::vector<ResetRow> rows{
        {"AcousticSim", resetCase<AcousticSim>()},
        {"Alcorn", resetCase<Alcorn>()},
        // The bright cap's shelf runs on every block; with the switch on its state reaches the output.
        {"Alcorn bright on", resetCase<Alcorn>(
                                 [] {
                                     auto amp = std::make_unique<Alcorn>(kBlock, kRate, 1.0f);
                                     amp->setBrightSw(true, true);
                                     return amp;
                                 },
                                 playAmp<Alcorn>)},
        // Its reset clears the tone's state and middle peak but leaves the tone knobs' glides going.
        {"Ampeg66B15KVACD", resetCase<Ampeg66B15KVACD>(kAll & ~(kMid | kTreb))},
        {"Dorrick59", resetCase<Dorrick59>()},
        {"JC120", resetCase<JC120>()},
        // The power amp's grid charges, which the reset keeps, stay at rest at the level the
        // channels' saturated preamps give it.
        {"Jubilee", resetCase<Jubilee>()},
        {"JubileeClip rhythm clip on", resetCase<JubileeClip>(
                                           [] {
                                               auto amp = std::make_unique<JubileeClip>(kBlock, kRate, 1.0f);
                                               amp->setRhythmClip(true);
                                               return amp;
                                           },
                                           playAmp<JubileeClip>)},
        {"JubileeLead", resetCase<JubileeLead>(
                            [] {
                                auto amp = std::make_unique<JubileeLead>(kBlock, kRate, 1.0f);
                                amp->setMasterVolumeLead(0.7f, true);
                                return amp;
                            },
                            playAmp<JubileeLead>)},
        {"Lirrow", resetCase<Lirrow>([] { return std::make_unique<Lirrow>(kBlock, kRate, 1.0f); },
                                     [](Lirrow& amp, std::vector<float>& in, std::vector<float>& out) {
                                         const std::vector<float> detector = in;
                                         amp.process(detector.data(), in.data(), out.data());
                                     })},
        {"PellumIV", resetCase<PellumIV>()},
        {"PellumIVZUV",
         resetCase<PellumIVZUV>([] { return std::make_unique<PellumIVZUV>(kBlock, kRate); }, playAmp<PellumIVZUV>)},
        {"Sablin57", resetCase<Sablin57>()},
        {"SeprenSablin61", resetCase<SeprenSablin61>()},
        {"SuperDorrickVintage", resetCase<SuperDorrickVintage>()},
    };
    for (const ResetRow& row : rows) {
        SCOPED_TRACE(row.name);
        row.check();
    }
}

// Amps whose reset lets a glide go on (a tone stack whose gains always glide, a smoother the reset
// leaves alone): two alike, one driven hard and one given silence for as long, then both reset, play
// on bit for bit alike; nothing of what was played survives the reset.
template <typename Amp> std::function<void()> resetAfterCase() {
    return [] {
        const auto playAfter = [](float level) {
            auto amp = std::make_unique<Amp>(kBlock, kRate, 1.0f);
            setKnobs(*amp, 0.8f, 0);
            std::vector<float> in, out, all;
            for (int b = 0; b < 40; ++b) {
                in = noise(kBlock, 700u + static_cast<unsigned>(b));
                for (float& x : in) {
                    x *= level;
                }
                out.assign(kBlock, 0.0f);
                playBlock(*amp, in, out);
            }
            amp->reset();
            for (int b = 0; b < 30; ++b) {
                in = noise(kBlock, 900u + static_cast<unsigned>(b));
                out.assign(kBlock, 0.0f);
                playBlock(*amp, in, out);
                all.insert(all.end(), out.begin(), out.end());
            }
            return all;
        };
        const std::vector<float> afterSilence = playAfter(0.0f);
        EXPECT_TRUE(std::any_of(afterSilence.begin(), afterSilence.end(), [](float y) { return y != 0.0f; }))
            << "the amp played only silence";
        EXPECT_EQ(playAfter(3.0f), afterSilence);
    };
}

TEST(AmpReset, AfterAResetAnAmpDrivenHardPlaysAsOneThatHeardSilence) {
    const std::vector<ResetRow> rows{
        // Its bass and treble gains always glide, and its reset leaves the tone stack's glide going.
        {"Tolliver57", resetAfterCase<Tolliver57>()},
    };
    for (const ResetRow& row : rows) {
        SCOPED_TRACE(row.name);
        row.check();
    }
}

} // namespace
