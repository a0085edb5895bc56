#pragma once

// For the tests that hold two forms of a computation to the same bits: the forms must agree in
// the floating-point mode a test starts in (denormals kept) and in the one a unit's block runs in
// (DenormalFlushScope: flush to zero, denormals are zero), where a form that leaves out or
// reorders an operation could round a denormal differently from its twin.

#include <gtest/gtest.h>

#include "dsp4-math/DenormalFlushScope.h"

// Runs body in each mode in turn; a failure names the mode.
template <typename Body> void inEachFloatMode(Body&& body) {
    {
        SCOPED_TRACE("denormals kept");
        body();
    }
    {
        SCOPED_TRACE("denormals flushed");
        const DenormalFlushScope flush;
        body();
    }
}
