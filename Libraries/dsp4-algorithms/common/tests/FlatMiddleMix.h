#pragma once

// The mix law the step filter and the step filter delay share: both sides whole at 0.5, the far one
// taken down the "t35" taper (of 2·mix for the wet side, of 2·(1 - mix) for the dry side).

#include <gtest/gtest.h>

#include "dsp4-math/StandardTaper.h"

namespace mixtest {

// Each mix of the table, set on an engine built afresh, gives its dry and wet targets.
template <typename Engine>
void expectFlatMiddleT35Mix(int blockSize, float rate) {
    StandardTaper t35("t35");
    struct Case {
        float mix, dry, wet;
    };
    for (const Case& c : {Case{0.5f, 1.0f, 1.0f}, Case{0.25f, 1.0f, t35.calc(0.5f)}, Case{0.0f, 1.0f, t35.calc(0.0f)},
                          Case{0.75f, t35.calc(0.5f), 1.0f}, Case{1.0f, t35.calc(0.0f), 1.0f}}) {
        Engine engine(blockSize, rate);
        engine.setMix(c.mix);
        EXPECT_NEAR(engine.getDryTarget(), c.dry, 1e-6f) << c.mix;
        EXPECT_NEAR(engine.getWetTarget(), c.wet, 1e-6f) << c.mix;
    }
}

} // namespace mixtest
