// The output level of a pedal that takes it as it comes. A level whose gain is no finite number
// (1e9 dB, +infinity, a NaN) is refused: the pedal keeps its level and plays sample for sample as
// its twin that never saw the value. -infinity dB is a gain of exactly 0, and is taken: the pedal
// falls silent.

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "DriveTestSignals.h"

#include "dist/BigFuzzKV/BigFuzzKV.h"
#include "dist/Blackbox/Blackbox.h"
#include "dist/Greenbox/Greenbox.h"
#include "dist/ModernBassOverdrive/ModernBassOverdrive.h"
#include "dist/Orangebox/Orangebox.h"
#include "dist/Ranger/Ranger.h"
#include "dist/Yellowbox/Yellowbox.h"

namespace {

// At 44100 Hz the 100 blocks of 64 are 6400 samples, about 0.145 s. That is all the time a glide
// to zero has to die away in the second test, so a shorter run could fail a pedal that is merely
// still gliding.
constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr int kBlocks = 100;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// Built once, on the first call, and shared by reference, so two plays of a pedal differ only in
// the settings they were given. Its length must stay a whole number of blocks, because the block
// loops below step by kBlock without checking for a short last one.
const std::vector<float>& input() {
    static const std::vector<float> in = drivetest::noise(kBlocks * kBlock, 41u);
    return in;
}

// A level given to the pedal after it was built and set: the value and the flag.
struct Setting {
    float value;
    bool immediate;
};

// Plays the pedal built and set by make, then given each setting through level, through
// run(pedal, in, out), one block a call.
template <typename Pedal, typename Make, typename Level, typename Run>
std::function<std::vector<float>(const std::vector<Setting>&)> player(Make make, Level level, Run run) {
    // The three callables are captured by value because the returned function outlives this call:
    // it is kept in a Case and run later.
    return [=](const std::vector<Setting>& settings) {
        // A new pedal for each play, so no filter state or level carries over from an earlier one.
        auto pedal = make();
        // The settings go in one after another before the first block, so a glide they start is
        // heard from sample 0.
        for (const Setting& setting : settings) {
            level(*pedal, setting.value, setting.immediate);
        }
        // A copy, since run takes a writable input pointer and the shared noise must not change
        // between plays.
        std::vector<float> in(input());
        std::vector<float> out(in.size());
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            run(*pedal, &in[at], &out[at]);
        }
        return out;
    };
}

struct Case {
    const char* name;
    // Takes the settings to apply and returns the whole output; an empty list plays the pedal at
    // the level its maker set.
    std::function<std::vector<float>(const std::vector<Setting>&)> play;
    // The levels the pedal refuses (the Orangebox takes a NaN as 0 dB).
    std::vector<float> refused = {1e9f, kInf, kNan};
};

// The pedal type is named for player and the three lambda types are deduced. An entry that gives
// no third member keeps the default refused list; the Orangebox replaces it with its own two
// values.
std::vector<Case> cases() {
    return {
        {"BigFuzzKV", player<BigFuzzKV>(
                          [] {
                              auto p = std::make_unique<BigFuzzKV>(kBlock, kRate);
                              p->setGain(0.5f, true);
                              p->setTone(0.5f, true);
                              // Set with the flag, so the level already rests at -20 dB, a gain of
                              // 0.1, when the settings under test arrive.
                              p->setOutputLevel(-20.0f, true);
                              return p;
                          },
                          [](BigFuzzKV& p, float v, bool immediate) { p.setOutputLevel(v, immediate); },
                          [](BigFuzzKV& p, float* in, float* out) {
                              // This process call is stereo: the right side is fed a copy of the
                              // left and its output is dropped, so the tests judge the left output
                              // alone.
                              std::vector<float> right(in, in + kBlock), outRight(kBlock);
                              p.process(in, right.data(), out, outRight.data());
                          })},
        {"Blackbox", player<Blackbox>(
                         [] {
                             auto p = std::make_unique<Blackbox>(kBlock, kRate, 1.0f);
                             p->setGain(0.5f, true);
                             p->setTone(0.5f, true);
                             p->setOutputLevel(-20.0f, true);
                             return p;
                         },
                         [](Blackbox& p, float v, bool immediate) { p.setOutputLevel(v, immediate); },
                         [](Blackbox& p, float* in, float* out) { p.process(in, out); })},
        {"Greenbox", player<Greenbox>(
                         [] {
                             auto p = std::make_unique<Greenbox>(kBlock, kRate, 1.0f);
                             p->setOutputLevel(-13.5f, true);
                             return p;
                         },
                         [](Greenbox& p, float v, bool immediate) { p.setOutputLevel(v, immediate); },
                         [](Greenbox& p, float* in, float* out) { p.process(in, out); })},
        {"ModernBassOverdrive", player<ModernBassOverdrive>(
                                    [] {
                                        auto p = std::make_unique<ModernBassOverdrive>(kBlock, kRate, 1.0f);
                                        p->setLevel(0.4f, true);
                                        return p;
                                    },
                                    [](ModernBassOverdrive& p, float v, bool immediate) { p.setLevel(v, immediate); },
                                    [](ModernBassOverdrive& p, float* in, float* out) {
                                        std::vector<float> right(in, in + kBlock), outRight(kBlock);
                                        p.process(in, right.data(), out, outRight.data());
                                    })},
        {"Orangebox",
         player<Orangebox>(
             [] {
                 auto p = std::make_unique<Orangebox>(kBlock, kRate, 1.0f);
                 p->setGain(0.5f, true);
                 p->setTone(0.5f, true);
                 p->setOutputLevel(-20.0f, true);
                 return p;
             },
             [](Orangebox& p, float v, bool immediate) { p.setOutputLevel(v, immediate); },
             [](Orangebox& p, float* in, float* out) {
                 std::vector<float> right(in, in + kBlock), outRight(kBlock);
                 p.process(in, right.data(), out, outRight.data());
             }),
         {1e9f, kInf}},
        {"Ranger", player<Ranger>(
                       [] {
                           auto p = std::make_unique<Ranger>(kBlock, kRate, 1.0f);
                           p->setGain(0.5f, true);
                           p->setOutputLevel(-12.0f, true);
                           return p;
                       },
                       [](Ranger& p, float v, bool immediate) { p.setOutputLevel(v, immediate); },
                       [](Ranger& p, float* in, float* out) { p.process(in, out); })},
        {"Yellowbox", player<Yellowbox>(
                          [] {
                              auto p = std::make_unique<Yellowbox>(kBlock, kRate, 1.0f);
                              p->setGain(0.5f, true);
                              p->setOutputLevel(-24.25f, true);
                              return p;
                          },
                          [](Yellowbox& p, float v, bool init) { p.setOutputLevel(v, init); },
                          [](Yellowbox& p, float* in, float* out) { p.processBlock(in, out); })},
    };
}

TEST(RefusedLevels, APedalKeepsItsLevelAndPlaysAsItsTwinThatNeverSawTheValue) {
    for (const Case& c : cases()) {
        std::vector<Setting> settings;
        for (float value : c.refused) {
            // Each value goes in both with the flag and without it, as the two could be handled
            // apart. Three refused values make six settings on one pedal, with no valid level
            // among them that could cover up one that was taken.
            settings.push_back({value, true});
            settings.push_back({value, false});
        }
        // The twin gets no setting at all, so its output is the reference.
        const std::vector<float> twin = c.play({});
        const std::vector<float> refused = c.play(settings);
        float loudest = 0.0f;
        for (std::size_t i = 0; i < twin.size(); ++i) {
            // The comparison is exact, with no tolerance. A NaN equals nothing, itself included,
            // so a NaN in both outputs fails here too.
            ASSERT_EQ(refused[i], twin[i]) << c.name << " sample " << i;
            loudest = std::fmax(loudest, std::fabs(twin[i]));
        }
        // Without this floor, two silent pedals would match and the test would pass without
        // proving anything.
        EXPECT_GT(loudest, 0.001f) << c.name << " plays nothing";
    }
}

// -infinity dB: with the flag the level is 0 at once and every sample is 0; without it the level
// glides from the one set down to 0, every sample a number, until the pedal is silent.
TEST(RefusedLevels, MinusInfinityDbIsAGainOfZeroAndSilencesThePedal) {
    for (const Case& c : cases()) {
        std::size_t sounding = 0;
        for (const float sample : c.play({{-kInf, true}})) {
            // Counted rather than asserted, so a pedal gives one failure with its total and the
            // loop goes on to the next. A NaN counts as sounding, while a negative zero counts as
            // silent.
            sounding += sample != 0.0f ? 1 : 0;
        }
        EXPECT_EQ(sounding, 0u) << c.name << " samples not silent";
        const std::vector<float> gliding = c.play({{-kInf, false}});
        // The loudest magnitude in the one block starting at from, which may be at most
        // gliding.size() - kBlock, here 6336.
        const auto peak = [&](std::size_t from) {
            float loudest = 0.0f;
            for (std::size_t i = from; i < from + kBlock; ++i) {
                loudest = std::fmax(loudest, std::fabs(gliding[i]));
            }
            return loudest;
        };
        std::size_t notNumbers = 0;
        for (const float sample : gliding) {
            // Needed beside the peaks, because fmax drops a NaN in favour of the other number and
            // a peak would hide it.
            notNumbers += std::isfinite(sample) ? 0 : 1;
        }
        EXPECT_EQ(notNumbers, 0u) << c.name << " samples not finite";
        const float first = peak(0);
        const float last = peak(gliding.size() - kBlock);
        // A level that jumped to 0 would leave the first block all zeros, as in the flagged run
        // above.
        EXPECT_GT(first, 0.0f) << c.name << " did not glide from its level";
        // The last block begins about 0.144 s in. The bound is 1e-6 and not exactly 0, so a glide
        // that only draws near zero still passes.
        EXPECT_LT(last, 1e-6f) << c.name << " is not silent";
    }
}

} // namespace
