#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <thread>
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
    while (Convolver c = reverbConvolverPool().take()) {
        held.push_back(c);
    }
    return held;
}

// The two kinds of unit that borrow a convolver, and the convolver each holds.
struct Borrower {
    const char* kind;
    std::function<std::unique_ptr<IDspUnit>()> make;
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

// Units built and destroyed on several threads at once: no convolver is lent to two live units,
// none is lost and none is duplicated.
TEST(ReverbConvolverPool, ConcurrentUnitsNeverShareOrLoseAConvolver) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 150;
    drainPool();
    std::vector<Convolver> seeded;
    std::map<BVReverbConvolver*, std::atomic<int>> lent;
    for (int i = 0; i < kThreads; ++i) {
        seeded.push_back(makeConvolver(i));
        lent[seeded.back().get()] = 0;
        reverbConvolverPool().giveBack(seeded.back());
    }
    std::atomic<int> shared{0};
    std::atomic<int> missing{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                const Borrower& borrower = kBorrowers[(t + round) % 2];
                auto unit = borrower.make();
                const Convolver held = borrower.held(*unit);
                if (!held) {
                    ++missing;
                    continue;
                }
                if (lent.at(held.get()).fetch_add(1) != 0) {
                    ++shared;
                }
                lent.at(held.get()).fetch_sub(1);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(shared.load(), 0);
    EXPECT_EQ(missing.load(), 0); // as many convolvers as threads: the pool is never empty
    std::vector<Convolver> after = drainPool();
    ASSERT_EQ(after.size(), seeded.size());
    for (const Convolver& c : after) {
        EXPECT_EQ(lent.count(c.get()), 1u);
    }
    std::sort(after.begin(), after.end());
    EXPECT_EQ(std::unique(after.begin(), after.end()), after.end());
}

TEST(DspUnitAudioBufferStorage, HoldsThreeEntriesAndRefusesOtherIndexes) {
    float a = 0.0f, b = 0.0f;
    for (int index : {0, 1, 2}) {
        EXPECT_EQ(DspUnitAudioBufferStorage::getAddr(index), nullptr) << index;
    }
    DspUnitAudioBufferStorage::setAddr(2, &a);
    DspUnitAudioBufferStorage::setAddr(0, &b);
    for (int index : {3, 5, -1}) {
        DspUnitAudioBufferStorage::setAddr(index, &b);
        EXPECT_EQ(DspUnitAudioBufferStorage::getAddr(index), nullptr) << index;
    }
    EXPECT_EQ(DspUnitAudioBufferStorage::getAddr(0), &b);
    EXPECT_EQ(DspUnitAudioBufferStorage::getAddr(1), nullptr);
    EXPECT_EQ(DspUnitAudioBufferStorage::getAddr(2), &a);
    DspUnitAudioBufferStorage::setAddr(2, nullptr);
    DspUnitAudioBufferStorage::setAddr(0, nullptr);
    EXPECT_EQ(DspUnitAudioBufferStorage::getAddr(2), nullptr);
}

} // namespace
