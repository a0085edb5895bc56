// Four state-variable filters stepped side by side in vector lanes against their plain steps, bit
// for bit, outputs and the states handed back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "BitPattern.h"
#include "FloatModes.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/kernels/SVFour.h"

namespace {

struct Filters {
    SVLpf low{0.0f, 180.0f, 0.7f, 44100.0f};
    SVHpf high{0.0f, 813.0f, 0.9f, 44100.0f};
    SVBell bell{9.0f, 2500.0f, 4.0f, 44100.0f};
    SVBandPass band{0.0f, 6000.0f, 12.0f, 44100.0f};
};

// Steps or PlainSteps over all four filters, or two of them (the other lanes idle).
template <typename S> S stepsOf(Filters& f, std::size_t used) {
    return used == 4 ? S({&f.low, &f.high, &f.bell, &f.band}) : S({&f.bell, &f.high});
}

// Four filters, and two (the other lanes idle), over runs of several lengths on carried state.
TEST(SVFour, TheLanesGiveThePlainStepsBitForBit) {
    inEachFloatMode([&] {
        for (const std::size_t used : {std::size_t{4}, std::size_t{2}}) {
            Filters lanes;
            Filters plain;
            int at = 0;
            for (const int n : {1, 7, 300, 64}) {
                svfour::Steps fast = stepsOf<svfour::Steps>(lanes, used);
                svfour::PlainSteps reference = stepsOf<svfour::PlainSteps>(plain, used);
                for (int i = 0; i < n; ++i, ++at) {
                    const float t = static_cast<float>(at);
                    const svfour::Four x{std::sin(0.03f * t), (at % 29 == 0) ? 1.0f : 0.0f, 0.7f * std::sin(0.9f * t),
                                         std::sin(0.2f * t) * std::sin(0.001f * t)};
                    const svfour::Four y = fast(x);
                    const svfour::Four expected = reference(x);
                    for (std::size_t k = 0; k < used; ++k) {
                        ASSERT_EQ(bitsOf(y[k]), bitsOf(expected[k]))
                            << used << " filters, lane " << k << ", sample " << at;
                    }
                }
                fast.store();
                reference.store();
            }
            const svfour::Four last{0.5f, -0.25f, 0.125f, 1.0f};
            const svfour::Four y = stepsOf<svfour::Steps>(lanes, used)(last);
            const svfour::Four expected = stepsOf<svfour::PlainSteps>(plain, used)(last);
            for (std::size_t k = 0; k < used; ++k) {
                EXPECT_EQ(bitsOf(y[k]), bitsOf(expected[k])) << used << " filters, lane " << k << " after the stores";
            }
        }
    });
}

} // namespace
