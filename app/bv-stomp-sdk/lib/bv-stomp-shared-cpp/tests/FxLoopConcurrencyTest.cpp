#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "bv-stomp-shared-cpp/source/EffectsLoops/FxLoopAudioBufferStorage.h"
#include "bv-stomp-shared-cpp/source/EffectsLoops/FxLoopUnits.h"

namespace {

namespace storage = FxLoopAudioBufferStorage;

constexpr int kBlock = 16;
constexpr float kRate = 44100.0f;
constexpr float kUntouched = -7.0f;

// Every unit host of the process shares the storage, each building its units on its own worker
// thread. Two threads build loop-3 units while a third keeps running a unit's blocks; in the end
// exactly one unit may feed loop 3.
TEST(FxLoopConcurrencyTest, UnitsBuiltOnSeveralThreadsLeaveExactlyOneOwnerPerLoop) {
    std::vector<std::vector<float>> buffers(storage::kNumIndexes, std::vector<float>(kBlock));
    for (int index = 0; index < storage::kNumIndexes; ++index) {
        storage::setAddr(index, buffers[index].data());
    }
    constexpr int kUnitsPerThread = 200;
    std::vector<std::unique_ptr<FxLoopUnit>> built[2];
    ACD_FxLoop3 running("running", kBlock, kRate);
    std::atomic<bool> building{true};

    std::thread processor([&] {
        std::vector<float> left(kBlock, 0.1f), right(kBlock, 0.1f), outL(kBlock), outR(kBlock);
        while (building.load()) {
            running.processStereo(left.data(), right.data(), outL.data(), outR.data());
        }
    });
    std::thread monoBuilder([&] {
        for (int i = 0; i < kUnitsPerThread; ++i) {
            built[0].push_back(std::make_unique<ACD_FxLoop3>("mono", kBlock, kRate));
        }
    });
    std::thread stereoBuilder([&] {
        for (int i = 0; i < kUnitsPerThread; ++i) {
            built[1].push_back(std::make_unique<ACD_FxLoop3_4>("stereo", kBlock, kRate));
        }
    });
    monoBuilder.join();
    stereoBuilder.join();
    building.store(false);
    processor.join();

    // The running unit's block may have written the send; from here on only owners write it.
    std::vector<FxLoopUnit*> units{&running};
    for (auto& list : built) {
        for (auto& unit : list) {
            units.push_back(unit.get());
        }
    }
    int loop3Owners = 0;
    std::vector<float> left(kBlock, 0.1f), right(kBlock, 0.1f), outL(kBlock), outR(kBlock);
    for (FxLoopUnit* unit : units) {
        std::fill(buffers[storage::kLoop3Send].begin(), buffers[storage::kLoop3Send].end(), kUntouched);
        unit->processStereo(left.data(), right.data(), outL.data(), outR.data());
        loop3Owners += buffers[storage::kLoop3Send][0] != kUntouched ? 1 : 0;
    }
    EXPECT_EQ(loop3Owners, 1);
}

} // namespace
