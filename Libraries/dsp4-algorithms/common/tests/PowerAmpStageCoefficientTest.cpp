#include <cmath>

#include <gtest/gtest.h>

#include "common/PowerAmpStage.h"

namespace {

// The bias shift's envelope steps once a block: 1 - exp(-N / (0.08 fs)) and 1 - exp(-N / (0.2 fs)),
// each rounded once to float at every rate and block size (formed in float, the release of a
// 16-sample block stood 194 float steps off at 96000 Hz).
TEST(PowerAmpStage, TheShiftEnvelopeCoefficientsAreTheirFormulas) {
    for (const double fs : {44100.0, 48000.0, 96000.0}) {
        for (const float n : {16.0f, 128.0f}) {
            const PowerAmpStage stage(0.99f, 40.0f, -10.39f, 0.7f, 3.1652f, 0.48438f, 1.0f, false,
                                      static_cast<float>(fs), n, 4.0f, -5.0f, -15.0f);
            EXPECT_EQ(stage.attackCoef, static_cast<float>(-std::expm1(-n / (0.08 * fs)))) << n << " at " << fs;
            EXPECT_EQ(stage.releaseCoef, static_cast<float>(-std::expm1(-n / (0.2 * fs)))) << n << " at " << fs;
        }
    }
}

} // namespace
