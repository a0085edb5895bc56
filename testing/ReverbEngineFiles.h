#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "FloatWav.h"
#include "TempDir.h"
#include "reverb/BVReverbConvolver/BVReverbConvolver.h"

// A convolution engine (its worker stepped by the caller unless told otherwise) built from a
// folder whose file for the named row holds the given response; the other rows' files are
// missing, so those rows are silent. The response files of the device are not part of this
// program.
inline std::shared_ptr<BVReverbConvolver> engineWithResponse(std::string_view name, const std::vector<float>& response,
                                                             int blockSize,
                                                             BVReverbConvolver::Worker worker = BVReverbConvolver::Worker::CallerDriven) {
    const TempDir folder;
    for (const ReverbIrRow& row : ReverbIrTable) {
        if (row.name == name) {
            writeFloatWav(reverbIrPath(row, folder.file("")), response);
        }
    }
    return std::make_shared<BVReverbConvolver>(blockSize, 44100.0f, 0, "amp", worker, folder.file(""));
}
