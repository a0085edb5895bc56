/*
 * Drives a set of dynamics effects through one common interface, to check that extreme control
 * values cannot make their output blow up and that processing a block allocates no memory. A table
 * pairs a name with a factory, and a factory call builds a new effect wrapped in two callables,
 * one for the controls and one for a block of audio. Both tests walk that table, build an effect,
 * set its controls to one shared value and then feed it blocks. Adding an effect to the table is
 * enough to bring it under both tests.
 */
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "SaturatedInt.h"

#include "dynamicRange/CS3/CS3.h"
#include "dynamicRange/ChromeGate/ChromeGate.h"
#include "dynamicRange/CompressorSimple/CompressorSimple.h"
#include "dynamicRange/CompressorSimpleSoftKnee/CompressorSimpleSoftKnee.h"
#include "dynamicRange/DynaComp/DynaComp.h"
#include "dynamicRange/SlowAttack/SlowAttack.h"
#include "dynamicRange/Sustain/Sustain.h"
#include "dynamicRange/UA1176/UA1176.h"
#include "dynamicRange/VolumePedal/VolumePedal.h"
#include "dynamicRange/VolumeSwell/VolumeSwell.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 128;
// 40 blocks of 128 samples are 5120 samples, about 116 ms at this rate, so envelopes and smoothers
// have time to carry a bad value into the output.
constexpr int kBlocks = 40;
// The noise peaks at 0.5, so reaching 100 takes a gain of 200, about 46 dB.
constexpr float kBound = 100.0f; // far above any gain these effects give a full-scale input

// Repeatable noise in -0.5 to just under 0.5: the same seed gives the same samples, so a failure
// can be reproduced.
std::vector<float> noise(std::size_t count, unsigned seed) {
    std::vector<float> v(count);
    for (float& x : v) {
        // Unsigned arithmetic wraps on overflow, which this generator relies on; a signed seed
        // would make the overflow undefined.
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits of a 32-bit seed leaves 24, which a float holds exactly, and
        // 16777216 is 2 to the 24th. Seed 1 steps to 1015568748, shifts to 3967065 and gives about
        // -0.2635.
        x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return v;
}

// One algorithm behind a uniform face: set every control to the value, then run one block of
// the unit's form from `left`/`right` into the outputs.
struct Subject {
    std::function<void(float)> setAll;
    // Inputs and outputs hold kBlock samples each. Mono effects ignore the right input and leave
    // the right output untouched.
    std::function<void(const float*, const float*, float*, float*)> block;
};

using Factory = std::function<Subject()>;

struct Named {
    const char* name;
    Factory factory;
};

// The list holds only factories; an effect is built when its factory is called, so the tests can
// have a new one for each case.
std::vector<Named> subjects() {
    return {
        {"CS3",
         [] {
             // Both callables capture this pointer by value, so they work on the same effect and
             // keep it alive after the factory returns. It is shared because std::function needs
             // callables that can be copied.
             auto a = std::make_shared<CS3>(kBlock, kRate);
             a->setLevel(1.0f, true);
             return Subject{
                 [a](float v) {
                     a->setAttack(v);
                     a->setSustain(v);
                     a->setTone(v);
                     a->setLevel(v, true);
                 },
                 [a](const float* l, const float* r, float* outL, float* outR) { a->process(l, r, outL, outR); }};
         }},
        {"CompressorSimple",
         [] {
             auto a = std::make_shared<CompressorSimple>(kBlock, kRate, 1.0f);
             return Subject{
                 [a](float v) { a->setCompPreset(std::isfinite(v) ? saturatedInt(v) : -1); },
                 [a](const float* l, const float*, float* outL, float*) { a->process(l, l + kBlock, outL); }};
         }},
        {"CompressorSimpleSoftKnee",
         [] {
             auto a = std::make_shared<CompressorSimpleSoftKnee>(kBlock, kRate, 0.5f, 0.5f, 0.0f, "2:1", 6.0f);
             return Subject{[a](float v) {
                                a->setAttackTime(v);
                                a->setReleaseTime(v);
                                a->setThresholdDB(v);
                                a->setKneeWidthDB(v);
                                // The ratio is text, so the setter gets strings such as "nan",
                                // "inf" or "2.000000" in place of a form like the "2:1" given at
                                // construction.
                                a->setRatioDB(std::to_string(v));
                                a->setMakeupGainDB(v, true);
                                a->setDryWet(v, false);
                            },
                            [a](const float* l, const float*, float* outL, float*) {
                                // The effect is run from its own input buffer, so the const test
                                // input is copied there first.
                                std::copy(l, l + kBlock, a->getInputBuffer());
                                a->process(a->getInputBuffer(), outL);
                            }};
         }},
        {"ChromeGate",
         [] {
             auto a = std::make_shared<ChromeGate>(kBlock, kRate);
             return Subject{[a](float v) {
                                a->setThreshold(v);
                                a->setFloor(v);
                                // The same signal serves as the key and as the gated input.
                                a->setHysteresisDB(v);
                            },
                            [a](const float* l, const float*, float* outL, float*) { a->process(l, l, outL, kBlock); }};
         }},
        {"SlowAttack",
         [] {
             auto a = std::make_shared<SlowAttack>(kBlock, kRate);
             return Subject{[a](float v) { a->setAttack(v); },
                            [a](const float* l, const float*, float* outL, float*) {
                                for (int i = 0; i < kBlock; ++i) {
                                    outL[i] = a->process(l[i]);
                                }
                            }};
         }},
        {"Sustain",
         [] {
             auto a = std::make_shared<Sustain>(kBlock, kRate, 1.0f);
             return Subject{[a](float v) {
                                a->setSensitivity(v, true);
                                a->setOutput(v, false);
                            },
                            [a](const float* l, const float*, float* outL, float*) {
                                std::copy(l, l + kBlock, a->getInputBuffer());
                                a->process(a->getInputBuffer(), outL);
                            }};
         }},
        {"DynaComp",
         [] {
             auto a = std::make_shared<DynaComp>(kBlock, kRate);
             return Subject{
                 [a](float v) {
                     a->setSensitivity(v, true);
                     a->setOutput(v, true);
                 },
                 [a](const float* l, const float* r, float* outL, float* outR) { a->process(l, r, outL, outR); }};
         }},
        {"UA1176",
         [] {
             auto a = std::make_shared<UA1176>(kBlock, kRate);
             return Subject{
                 [a](float v) {
                     a->setInput(v);
                     a->setOutput(v);
                     a->setAttack(v);
                     a->setRelease(v);
                     a->setBlend(v);
                     a->setRatio(std::to_string(v));
                 },
                 [a](const float* l, const float* r, float* outL, float* outR) { a->process(l, r, outL, outR); }};
         }},
        {"VolumePedal",
         [] {
             auto a = std::make_shared<VolumePedal>(kBlock, kRate);
             return Subject{
                 [a](float v) {
                     // With false the pedal glides to an accepted position, so the blocks that
                     // follow also exercise the smoother on its way.
                     a->setPedal(v, false);
                     // The text of a number matches no taper name such as "t10", so this tries the
                     // handling of unknown names.
                     a->setTaperType(std::to_string(v));
                 },
                 [a](const float* l, const float* r, float* outL, float* outR) { a->process(l, r, outL, outR); }};
         }},
        {"VolumeSwell",
         [] {
             auto a = std::make_shared<VolumeSwell>(kBlock, kRate);
             return Subject{
                 [a](float v) {
                     a->setSensitivity(v);
                     a->setSwellTime(v);
                     // The remainder keeps the sign and stays under 1e6 in size, so the cast to
                     // int is defined even for 1e30: -1 stays -1 and 1000 stays 1000. Non-finite
                     // values become 5, which lies above the curve choices 0 to 2.
                     a->setSwellTaper(static_cast<int>(std::isfinite(v) ? std::fmod(v, 1e6f) : 5.0f));
                 },
                 [a](const float* l, const float* r, float* outL, float* outR) { a->process(l, r, outL, outR); }};
         }},
    };
}

// Every setter of every class gets NaN, infinities and values far outside its range, on noise
// and on silence: the output stays finite and bounded.
TEST(DynamicsSetters, HostileValuesGiveBoundedFiniteOutput) {
    const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            1e30f,
                            -1e30f,
                            -1.0f,
                            2.0f,
                            0.0f,
                            1000.0f};
    const std::vector<float> noiseL = noise(kBlock, 1), noiseR = noise(kBlock, 2), silence(kBlock, 0.0f);
    for (const Named& named : subjects()) {
        for (float value : values) {
            for (const std::vector<float>* input : {&noiseL, &silence}) {
                // A new effect for each value and input keeps a state spoiled by one case from
                // leaking into the next.
                Subject subject = named.factory();
                subject.setAll(value);
                // The outputs start at zero, so the right channel of a mono effect passes the
                // checks as silence.
                std::vector<float> outL(kBlock), outR(kBlock);
                float worst = 0.0f;
                bool finite = true;
                for (int b = 0; b < kBlocks; ++b) {
                    subject.block(input->data(), input == &silence ? silence.data() : noiseR.data(), outL.data(),
                                  outR.data());
                    for (int i = 0; i < kBlock; ++i) {
                        // Finiteness needs its own flag: comparisons with NaN are false, so the
                        // maximum below would skip a NaN and keep the earlier peak.
                        finite = finite && std::isfinite(outL[i]) && std::isfinite(outR[i]);
                        worst = std::max({worst, std::fabs(outL[i]), std::fabs(outR[i])});
                    }
                }
                // Checked once after the last block, so a bad case reports one failure and not one
                // for each sample.
                EXPECT_TRUE(finite) << named.name << " value " << value << (input == &silence ? " silence" : " noise");
                EXPECT_LT(worst, kBound) << named.name << " value " << value;
            }
        }
    }
}

TEST(DynamicsProcess, AllocatesNothing) {
    const std::vector<float> left = noise(kBlock, 3), right = noise(kBlock, 4);
    for (const Named& named : subjects()) {
        Subject subject = named.factory();
        // The setters run before counting starts, since some are given a std::string, which may
        // allocate.
        subject.setAll(0.5f);
        std::vector<float> outL(kBlock), outR(kBlock);
        // The outputs are allocated and one block is run ahead of the counter, so work done only
        // on a first call is not counted.
        subject.block(left.data(), right.data(), outL.data(), outR.data()); // warm
        AllocationCounter allocations;
        // Several blocks are run, so an allocation that does not occur in each block has more
        // chance to show.
        for (int b = 0; b < 4; ++b) {
            subject.block(left.data(), right.data(), outL.data(), outR.data());
        }
        EXPECT_EQ(allocations.count(), 0u) << named.name;
    }
}

} // namespace
