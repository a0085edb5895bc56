#pragma once

// Checks of a setter's init flag (value, immediate), shared by the algorithm tests. Each check builds
// twins from one factory, runs them through the same blocks, moves one setter on some of them and
// compares the blocks that follow. A block is whatever `run(algo, b)` returns for block b (its
// outputs one after the other); the input of block b must depend on b alone.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace initflag {

inline double largestGap(const std::vector<float>& a, const std::vector<float>& b) {
    double gap = 0.0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        gap = std::max(gap, std::fabs(static_cast<double>(a[i]) - static_cast<double>(b[i])));
    }
    return gap;
}

// With the flag the value is there at once, without it the setting glides and arrives: after
// `warmBlocks` a jumped twin, a gliding twin and an untouched one; the first `lookBlocks` blocks
// after the set (one, or as many as a setting inside a loop needs to come round) tell the jumped
// twin from the untouched one (the value reaches the sound at once) and from the gliding one
// (which is still on its way), and after `settleBlocks` more blocks the gliding twin
// sounds as the jumped one within `arrived` (a negative `arrived` skips that: a rate's glide leaves
// its oscillator's phase behind for good). A fourth twin set with the flag and then at once without
// it plays as the jumped one: the glide finds the value already there. An algorithm that ignored the
// flag, always jumped, always glided or took the flag the wrong way round fails.
template <typename Make, typename Set, typename Run>
void expectJumpsAndGlideArrives(const std::string& name, Make make, Set set, Run run, int warmBlocks,
                                int settleBlocks, double arrived, int lookBlocks = 1) {
    auto jumped = make();
    auto gliding = make();
    auto left = make();
    auto again = make();
    int b = 0;
    for (; b < warmBlocks; ++b) {
        run(*jumped, b);
        run(*gliding, b);
        run(*left, b);
        run(*again, b);
    }
    set(*jumped, true);
    set(*gliding, false);
    set(*again, true);
    set(*again, false);
    std::vector<float> jumpedFirst, glidingFirst, leftFirst, againFirst;
    for (int end = b + lookBlocks; b < end; ++b) {
        const std::vector<float> j = run(*jumped, b), g = run(*gliding, b), l = run(*left, b), a = run(*again, b);
        jumpedFirst.insert(jumpedFirst.end(), j.begin(), j.end());
        glidingFirst.insert(glidingFirst.end(), g.begin(), g.end());
        leftFirst.insert(leftFirst.end(), l.begin(), l.end());
        againFirst.insert(againFirst.end(), a.begin(), a.end());
    }
    EXPECT_GT(largestGap(jumpedFirst, leftFirst), 0.0) << name << ": the jump reaches the first blocks";
    EXPECT_GT(largestGap(jumpedFirst, glidingFirst), 0.0) << name << ": the glide has not arrived in the first blocks";
    EXPECT_EQ(againFirst, jumpedFirst) << name << ": a glide to the value the jump already reached moves nothing";
    if (arrived < 0.0) {
        return;
    }
    std::vector<float> jumpedLast, glidingLast;
    for (int end = b + settleBlocks; b < end; ++b) {
        jumpedLast = run(*jumped, b);
        glidingLast = run(*gliding, b);
    }
    EXPECT_LE(largestGap(jumpedLast, glidingLast), arrived) << name << ": the glide arrives";
}

// The flag has no effect: after `warmBlocks` twins set with and without it give the same blocks, bit
// for bit, for `blocks` blocks, and those differ from an untouched twin's (the value is taken).
template <typename Make, typename Set, typename Run>
void expectFlagIgnored(const std::string& name, Make make, Set set, Run run, int warmBlocks, int blocks) {
    auto withFlag = make();
    auto without = make();
    auto left = make();
    int b = 0;
    for (; b < warmBlocks; ++b) {
        run(*withFlag, b);
        run(*without, b);
        run(*left, b);
    }
    set(*withFlag, true);
    set(*without, false);
    double moved = 0.0;
    for (int end = b + blocks; b < end; ++b) {
        const std::vector<float> a = run(*withFlag, b);
        ASSERT_EQ(a, run(*without, b)) << name << ": block " << b;
        moved = std::max(moved, largestGap(a, run(*left, b)));
    }
    EXPECT_GT(moved, 0.0) << name << ": the value is taken";
}

// The same on a smoother the algorithm shows (`smootherOf(algo)` returns it, with getCurrent and
// getTarget): set with the flag it stands at its new target at once; set without it, it keeps its
// current value until the next block, which moves it part of the way to the same target.
template <typename Make, typename Set, typename SmootherOf, typename Run>
void expectSmootherJumpsOrGlides(const std::string& name, Make make, Set set, SmootherOf smootherOf, Run run) {
    auto jumped = make();
    auto gliding = make();
    const float start = smootherOf(*gliding).getCurrent();
    set(*jumped, true);
    set(*gliding, false);
    const float target = smootherOf(*jumped).getTarget();
    ASSERT_NE(target, start) << name << ": the value moves the smoother";
    EXPECT_EQ(smootherOf(*jumped).getCurrent(), target) << name << ": the jump";
    EXPECT_EQ(smootherOf(*gliding).getTarget(), target) << name;
    EXPECT_EQ(smootherOf(*gliding).getCurrent(), start) << name << ": not moved before the block";
    run(*gliding, 0);
    const float step = smootherOf(*gliding).getCurrent();
    EXPECT_GT(std::fabs(step - start), 0.0f) << name << ": the block moves it";
    EXPECT_LT(std::fabs(step - start), std::fabs(target - start)) << name << ": part of the way";
    EXPECT_EQ(std::signbit(step - start), std::signbit(target - start)) << name << ": towards the target";
}

} // namespace initflag
