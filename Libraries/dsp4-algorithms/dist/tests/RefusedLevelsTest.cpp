// An output level that a pedal takes as it comes, but whose gain is no finite number (1e9 dB, an
// infinity, a NaN): the pedal keeps its level and plays sample for sample as its twin that never
// saw the value.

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
#include "dist/Ranger/Ranger.h"
#include "dist/Yellowbox/Yellowbox.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr int kBlocks = 100;
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kRefused[] = {1e9f, kInf, -kInf, std::numeric_limits<float>::quiet_NaN()};

const std::vector<float>& input() {
    static const std::vector<float> in = drivetest::noise(kBlocks * kBlock, 41u);
    return in;
}

// Plays the pedal built and set by make (given the refused levels when asked) through
// run(pedal, in, out), one block a call.
template <typename Pedal, typename Make, typename Refuse, typename Run>
std::function<std::vector<float>(bool)> player(Make make, Refuse refuse, Run run) {
    return [=](bool refused) {
        auto pedal = make();
        if (refused) {
            for (float value : kRefused) {
                refuse(*pedal, value, true);
                refuse(*pedal, value, false);
            }
        }
        std::vector<float> in(input());
        std::vector<float> out(in.size());
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            run(*pedal, &in[at], &out[at]);
        }
        return out;
    };
}

TEST(RefusedLevels, APedalKeepsItsLevelAndPlaysAsItsTwinThatNeverSawTheValue) {
    struct Case {
        const char* name;
        std::function<std::vector<float>(bool)> play;
    };
    const Case cases[] = {
        {"BigFuzzKV", player<BigFuzzKV>(
                          [] {
                              auto p = std::make_unique<BigFuzzKV>(kBlock, kRate);
                              p->setGain(0.5f, true);
                              p->setTone(0.5f, true);
                              p->setOutputLevel(-20.0f, true);
                              return p;
                          },
                          [](BigFuzzKV& p, float v, bool immediate) { p.setOutputLevel(v, immediate); },
                          [](BigFuzzKV& p, float* in, float* out) {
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
                         [](Greenbox& p, float* in, float* out) { p.process(in, in + kBlock, out); })},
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
    for (const Case& c : cases) {
        const std::vector<float> twin = c.play(false);
        const std::vector<float> refused = c.play(true);
        float loudest = 0.0f;
        for (std::size_t i = 0; i < twin.size(); ++i) {
            ASSERT_EQ(refused[i], twin[i]) << c.name << " sample " << i;
            loudest = std::fmax(loudest, std::fabs(twin[i]));
        }
        EXPECT_GT(loudest, 0.001f) << c.name << " plays nothing";
    }
}

} // namespace
