#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "dsp4-math/AutoCorrelator.h"
#include "dsp4-math/ConstFractDelay.h"

namespace {

constexpr float kRate = 44100.0f;

// The records of the building blocks the effects' records come through: a tap beyond the line, a
// feedback outside -1..1, a pitch detector's stride below 1.
TEST(MathLogRecords, BuildingBlocksLogTheirRecords) {
    vlx::testing::expectRecords({
        {"tap beyond the line", [] { ConstFractDelay({30.0f}, {1.0f}, 10.0f, 0.0f, kRate); }, "Error", "Libraries/dsp4-math/ConstFractDelay", "invalid tap size, greater than requested max delay.", 85},
        {"feedback above 1", [] { ConstFractDelay({5.0f}, {1.0f}, 10.0f, 0.0f, kRate).setFeedback(1.5f); }, "Error", "Libraries/dsp4-math/ConstFractDelay", "Is this right? See ConstFractDelay::setFeedback."},
        {"feedback below -1", [] { ConstFractDelay({5.0f}, {1.0f}, 10.0f, 0.0f, kRate).setFeedback(-2.0f); }, "Error", "Libraries/dsp4-math/ConstFractDelay", "Is this right? See ConstFractDelay::setFeedback."},
        {"stride below 1", [] { AutoCorrelator(kRate, 1024, 10, 0, -60.0f); }, "Error", "Libraries/dsp4-math/AutoCorrelator", "calculationStride < 1"},
    });
}

} // namespace
