#pragma once

#include <string>

#include "dsp4-core/DspUnit/DspUnit.h"
#include "dsp4-core/DspUnitSystem/Runlist.h"

// Stands for a host's own terminals inside its graph: its output k carries host input k, its
// input k collects what the graph delivers to host output k. Processing it runs the host's
// active run order. It is never an element of its own run order.
class DspUnitRunlist : public DspUnit {
public:
    DspUnitRunlist(std::string name, int numInputs, int numOutputs, int blockSize)
        : DspUnit(std::move(name), numInputs, numOutputs, blockSize) {}

    void process() override { runlist.process(); }

    Runlist runlist;
};
