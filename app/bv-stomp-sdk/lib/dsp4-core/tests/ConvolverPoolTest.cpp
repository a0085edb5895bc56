/*
 * Checks the shared stack of reverb convolvers and the units that borrow from it, then a small
 * static table of audio buffer addresses. A unit takes a convolver when it is built and returns it
 * when it is destroyed, so the order of construction and destruction decides which unit holds
 * which one. Pool and table both outlive a single test: the pool tests drain the pool first, and
 * the table test clears the entries it wrote.
 */
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AmpUnitModels.h"
#include "dsp4-core/ConvolutionEffect/ReverbConvolverPool.h"
#include "dsp4-core/DspUnitSystem/DspUnitAudioBufferStorage.h"
#include "reverb/BVReverbConvolver/BVReverbConvolver.h"

namespace {

using namespace amptest;
using Convolver = std::shared_ptr<BVReverbConvolver>;

Convolver makeConvolver(int setting) { return std::make_shared<BVReverbConvolver>(kBlock, kRate, setting, "test"); }

// Empties the process-wide pool, returning what it held, given back last first.
std::vector<Convolver> drainPool() {
    std::vector<Convolver> held;
    // An empty pool answers null, which ends the loop.
    while (Convolver c = reverbConvolverPool().take()) {
        held.push_back(c);
    }
    return held;
}

// The two kinds of unit that borrow a convolver, and the convolver each holds.
struct Borrower {
    const char* kind;
    std::function<std::unique_ptr<IDspUnit>()> make;
    // The cast inside is unchecked, so pass only a unit built by the same row's make.
    std::function<Convolver(IDspUnit&)> held;
};

const Borrower kBorrowers[] = {
    {"convolution effect", [] { return std::make_unique<CopyConvolution>(); },
     [](IDspUnit& u) { return static_cast<CopyConvolution&>(u).reverbProc; }},
    {"amp with reverb", [] { return std::make_unique<CopyAmpCabsimReverb>(); },
     [](IDspUnit& u) { return static_cast<CopyAmpCabsimReverb&>(u).reverbProc; }},
};

TEST(ReverbConvolverPool, TakesTheConvolverGivenBackLast) {
    drainPool();
    const Convolver a = makeConvolver(1), b = makeConvolver(2);
    reverbConvolverPool().giveBack(a);
    // Releasing clears the handle it is given, so a copy goes in and b stays available for the
    // comparison below.
    Convolver handle = b;
    releaseReverbConvolver(handle);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(reverbConvolverPool().size(), 2u);
    EXPECT_EQ(drainPool(), (std::vector<Convolver>{b, a}));
    EXPECT_EQ(reverbConvolverPool().take(), nullptr);
}

TEST(ReverbConvolverPool, UnitsFromAnEmptyPoolRunWithoutAConvolverAndGiveNothingBack) {
    drainPool();
    for (const Borrower& borrower : kBorrowers) {
        {
            auto first = borrower.make();
            auto second = borrower.make();
            EXPECT_EQ(borrower.held(*first), nullptr) << borrower.kind;
            EXPECT_EQ(borrower.held(*second), nullptr) << borrower.kind;
        }
        // Both units held null. Had a destructor pushed that null into the pool, the size would
        // not be 0 here.
        EXPECT_EQ(reverbConvolverPool().size(), 0u) << borrower.kind;
    }
}

TEST(ReverbConvolverPool, UnitsBorrowLastInFirstOutAndGiveBackOnDestruction) {
    for (const Borrower& borrower : kBorrowers) {
        drainPool();
        const Convolver a = makeConvolver(1), b = makeConvolver(2);
        reverbConvolverPool().giveBack(a);
        reverbConvolverPool().giveBack(b);
        auto first = borrower.make();
        auto second = borrower.make();
        EXPECT_EQ(borrower.held(*first), b) << borrower.kind;
        EXPECT_EQ(borrower.held(*second), a) << borrower.kind;
        EXPECT_EQ(reverbConvolverPool().size(), 0u) << borrower.kind;
        first.reset();
        second.reset();
        // The first unit's convolver went back first, so the second's is handed out next.
        EXPECT_EQ(drainPool(), (std::vector<Convolver>{a, b})) << borrower.kind;
    }
}

TEST(DspUnitAudioBufferStorage, HoldsThreeEntriesAndRefusesOtherIndexes) {
    float a = 0.0f, b = 0.0f;
    for (int index : {0, 1, 2}) {
        EXPECT_EQ(DspUnitAudioBufferStorage::getAddr(index), nullptr) << index;
    }
    DspUnitAudioBufferStorage::setAddr(2, &a);
    DspUnitAudioBufferStorage::setAddr(0, &b);
    // Entry 2 holds &a at this point. If 3 or 5 were clamped to the last entry, &b would land
    // there and the check of entry 2 below would fail.
    for (int index : {3, 5, -1}) {
        DspUnitAudioBufferStorage::setAddr(index, &b);
        EXPECT_EQ(DspUnitAudioBufferStorage::getAddr(index), nullptr) << index;
    }
    EXPECT_EQ(DspUnitAudioBufferStorage::getAddr(0), &b);
    EXPECT_EQ(DspUnitAudioBufferStorage::getAddr(1), nullptr);
    EXPECT_EQ(DspUnitAudioBufferStorage::getAddr(2), &a);
    // The table is static while a and b are locals, so their addresses must not stay behind. The
    // null checks at the top also rely on a cleared table if the test runs again in the same
    // process.
    DspUnitAudioBufferStorage::setAddr(2, nullptr);
    DspUnitAudioBufferStorage::setAddr(0, nullptr);
    EXPECT_EQ(DspUnitAudioBufferStorage::getAddr(2), nullptr);
}

} // namespace
