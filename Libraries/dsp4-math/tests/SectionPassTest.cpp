// The section passes in skewed eight-lane vectors against their plain forms, bit for bit: both
// output forms, full passes and passes holding fewer sections, in place and into another buffer,
// blocks shorter than a pass's lag and of no samples, and the pair form; the outputs and the states
// handed back, with denormals kept and flushed, on signals of unit size and on ones near the
// smallest normal float (where the flushed mode changes the results).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "BitPattern.h"
#include "FloatModes.h"
#include "dsp4-math/kernels/SectionPass.h"

namespace {

using namespace sectionpass;

// The signals' sizes: unit, and one whose section values fall below the smallest normal float.
constexpr float kScales[] = {1.0f, 1e-37f};

// Stable sections: poles of radius below 1, numerators apart; states of the signal's size.
struct Sections {
    // Entry k of all seven vectors belongs to section k: a1 and a2 are its feedback coefficients,
    // b0 to b2 its numerator, and w1 and w2 the state that the passes carry from block to block.
    std::vector<float> a1, a2, b0, b1, b2, w1, w2;
    Sections(int count, float seed, float scale) {
        for (int k = 0; k < count; ++k) {
            // r runs from 0.5 to 0.95, so a2 = r * r is at most about 0.9025 and each pole pair
            // stays inside the unit circle. With a radius of 1 or more the recursion would not die
            // away and the outputs could grow from block to block.
            const float r = 0.5f + 0.45f * std::fabs(std::sin(seed + 1.3f * static_cast<float>(k)));
            const float theta = 0.2f + 0.1f * static_cast<float>(k % 9);
            a1.push_back(-2.0f * r * std::cos(theta));
            a2.push_back(r * r);
            b0.push_back(0.3f + 0.01f * static_cast<float>(k));
            b1.push_back(-0.2f * std::cos(seed * static_cast<float>(k)));
            b2.push_back(0.1f);
            // At a scale of 1e-37 the states are at most 5e-39, below the smallest normal float of
            // about 1.18e-38, so the float mode matters from the first sample on.
            w1.push_back(scale * 0.05f * std::sin(static_cast<float>(k)));
            w2.push_back(scale * -0.03f * std::cos(static_cast<float>(k)));
        }
    }
};

std::vector<float> input(int n, float seed, float scale) {
    std::vector<float> x(static_cast<std::size_t>(n));
    for (int t = 0; t < n; ++t) {
        // The seed shifts the sine's phase only; the clicks of 2 stay at samples 0, 13, 26 and so
        // on.
        x[static_cast<std::size_t>(t)] =
            scale * (std::sin(seed + 0.37f * static_cast<float>(t)) + (t % 13 == 0 ? 2.0f : 0.0f));
    }
    return x;
}

// The output forms the passes are checked in.
enum class Form { general, allpass, allpassInSectionOrder };

// Runs passBody and passPlain from equal states over three blocks. lanes counts the sections held
// in kVectors vectors of eight: kFull goes with lanes equal to 8 * kVectors, and false with fewer.
// The return type has to be void, because a failing ASSERT_TRUE leaves the function with a plain
// return.
template <int kVectors, bool kFull>
void expectPassMatchesPlain(int lanes, int n, Form formUsed, bool inPlace, float scale) {
    SCOPED_TRACE(testing::Message() << kVectors << " vectors, " << lanes << " lanes, " << n << " samples, form "
                                    << static_cast<int>(formUsed) << (inPlace ? ", in place" : "") << ", scale "
                                    << scale);
    // Equal arguments build equal sections, so any difference after a pass comes from the pass.
    // Each side needs its own object, since both write their states.
    Sections fast(lanes, 0.7f, scale);
    Sections plain(lanes, 0.7f, scale);
    // The states are not reset between blocks: a wrong state left by block 0 enters the outputs of
    // block 1, and the checks after the loop cover what the last block leaves.
    for (int block = 0; block < 3; ++block) {
        const std::vector<float> x = input(n, static_cast<float>(block), scale);
        // In place, each output buffer starts as a copy of x and is also the input; otherwise it
        // starts as zeros and x is read. x is kept apart, so neither side sees what the other
        // wrote.
        std::vector<float> fastOut = inPlace ? x : std::vector<float>(x.size());
        std::vector<float> plainOut = fastOut;
        const float* fastIn = inPlace ? fastOut.data() : x.data();
        const float* plainIn = inPlace ? plainOut.data() : x.data();
        if (formUsed == Form::allpass) {
            // This form takes no numerator, so b0 to b2 play no part here.
            AllpassOutput<kVectors> form;
            passBody<kVectors, kFull>(fast.a1.data(), fast.a2.data(), form, fast.w1.data(), fast.w2.data(), lanes,
                                      fastIn, fastOut.data(), n);
            passPlain(plain.a1.data(), plain.a2.data(), form, plain.w1.data(), plain.w2.data(), lanes, plainIn,
                      plainOut.data(), n);
        } else if (formUsed == Form::allpassInSectionOrder) {
            // Against the plain general form over the all-pass's own numerator (b0 = a2, b1 = a1, b2 = 1).
            AllpassInSectionOrder<kVectors> form;
            plain.b0 = plain.a2;
            plain.b1 = plain.a1;
            plain.b2.assign(plain.b2.size(), 1.0f);
            // The form is built after the three vectors are overwritten, since it is given their
            // data. Repeating the assignment in later blocks changes nothing, because a1 and a2
            // stay as they are.
            const GeneralOutput<kVectors> plainForm(plain.b0.data(), plain.b1.data(), plain.b2.data());
            passBody<kVectors, kFull>(fast.a1.data(), fast.a2.data(), form, fast.w1.data(), fast.w2.data(), lanes,
                                      fastIn, fastOut.data(), n);
            passPlain(plain.a1.data(), plain.a2.data(), plainForm, plain.w1.data(), plain.w2.data(), lanes, plainIn,
                      plainOut.data(), n);
        } else {
            GeneralOutput<kVectors> fastForm(fast.b0.data(), fast.b1.data(), fast.b2.data());
            const GeneralOutput<kVectors> plainForm(plain.b0.data(), plain.b1.data(), plain.b2.data());
            passBody<kVectors, kFull>(fast.a1.data(), fast.a2.data(), fastForm, fast.w1.data(), fast.w2.data(), lanes,
                                      fastIn, fastOut.data(), n);
            passPlain(plain.a1.data(), plain.a2.data(), plainForm, plain.w1.data(), plain.w2.data(), lanes, plainIn,
                      plainOut.data(), n);
        }
        ASSERT_TRUE(sameBits(fastOut, plainOut)) << "block " << block;
    }
    // With n = 0 the outputs are empty and compare equal, so these two checks alone show what a
    // pass over no samples does to the states.
    EXPECT_TRUE(sameBits(fast.w1, plain.w1));
    EXPECT_TRUE(sameBits(fast.w2, plain.w2));
}

TEST(SectionPass, ThePassesGiveThePlainFormBitForBit) {
    inEachFloatMode([] {
        for (const float scale : kScales) {
            for (const int n : {0, 1, 5, 64, 200}) {
                for (const Form form : {Form::general, Form::allpass, Form::allpassInSectionOrder}) {
                    for (const bool inPlace : {false, true}) {
                        // The partly filled cases leave a last vector with 3 sections (3 and 27 =
                        // 24 + 3) or 5 (13 = 8 + 5).
                        expectPassMatchesPlain<1, true>(8, n, form, inPlace, scale);
                        expectPassMatchesPlain<1, false>(3, n, form, inPlace, scale);
                        expectPassMatchesPlain<2, false>(13, n, form, inPlace, scale);
                        expectPassMatchesPlain<3, true>(24, n, form, inPlace, scale);
                        expectPassMatchesPlain<4, true>(32, n, form, inPlace, scale);
                        expectPassMatchesPlain<4, false>(27, n, form, inPlace, scale);
                    }
                }
            }
        }
    });
}

template <int kVectors, bool kFull> void expectPairMatchesPlain(int lanes, int n, float scale) {
    SCOPED_TRACE(testing::Message() << kVectors << " vectors, " << lanes << " lanes, " << n << " samples, scale "
                                    << scale);
    // The two seeds give the cascades different poles and b1, and the inputs differ as well, so a
    // pass that mixed up the two cascades would show in the outputs.
    Sections fast[2] = {Sections(lanes, 0.2f, scale), Sections(lanes, 1.9f, scale)};
    Sections plain[2] = {Sections(lanes, 0.2f, scale), Sections(lanes, 1.9f, scale)};
    const std::vector<float> x[2] = {input(n, 0.0f, scale), input(n, 4.0f, scale)};
    std::vector<float> fastOut[2] = {x[0], x[1]}; // the first in place
    std::vector<float> plainOut[2] = {x[0], x[1]};
    // Fills PairCascade by position with raw pointers. A swap of two section arrays would still
    // compile, so the order here must follow the struct's fields. The sections and buffers must
    // outlive the pair.
    const auto cascade = [&](Sections& s, const float* in, std::vector<float>& out) {
        return PairCascade<kVectors, kFull>{s.a1.data(), s.a2.data(), s.b0.data(), s.b1.data(), s.b2.data(),
                                            s.w1.data(), s.w2.data(), in,          out.data()};
    };
    // Cascade 0 reads the buffer it writes, while cascade 1 reads x[1], so one call covers both
    // ways of passing buffers.
    const PairCascade<kVectors, kFull> fastPair[2] = {cascade(fast[0], fastOut[0].data(), fastOut[0]),
                                                      cascade(fast[1], x[1].data(), fastOut[1])};
    const PairCascade<kVectors, kFull> plainPair[2] = {cascade(plain[0], plainOut[0].data(), plainOut[0]),
                                                       cascade(plain[1], x[1].data(), plainOut[1])};
    pairPassBody<kVectors, kFull>(fastPair, lanes, n);
    pairPassPlain<kVectors, kFull>(plainPair, lanes, n);
    for (int c = 0; c < 2; ++c) {
        EXPECT_TRUE(sameBits(fastOut[c], plainOut[c])) << "cascade " << c;
        EXPECT_TRUE(sameBits(fast[c].w1, plain[c].w1)) << "cascade " << c;
        EXPECT_TRUE(sameBits(fast[c].w2, plain[c].w2)) << "cascade " << c;
    }
}

TEST(SectionPass, ThePairGivesThePlainFormBitForBit) {
    inEachFloatMode([] {
        for (const float scale : kScales) {
            for (const int n : {0, 2, 70}) {
                // As above, true goes with whole vectors (8 and 24 sections) and false with a
                // partly filled last one (5, 11 = 8 + 3 and 19 = 16 + 3).
                expectPairMatchesPlain<1, true>(8, n, scale);
                expectPairMatchesPlain<1, false>(5, n, scale);
                expectPairMatchesPlain<2, false>(11, n, scale);
                expectPairMatchesPlain<3, true>(24, n, scale);
                expectPairMatchesPlain<3, false>(19, n, scale);
            }
        }
    });
}

} // namespace
