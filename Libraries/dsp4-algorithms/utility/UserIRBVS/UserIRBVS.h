#pragma once

#include <string>

#include "utility/IRBase/IRBase.h"

// A user impulse response: the mono mix of the inputs convolved with the user's file (an
// IRProcessor taken from ObjPoolManager at construction and given back at destruction), then
// IRBase's low-pass, high-pass, level and speaker-impedance model; both outputs carry the
// result. Without a processor, or while no file is loaded, the stereo input passes unchanged
// (the filter frequencies still advance). In this program the pool is empty, so the stage
// always passes its input. The numeric setters are IRBase's.
//
// 44,100 Hz only (IRBase). One thread, the owning unit's; `process` allocates, locks, logs and
// throws nothing, and files are loaded only by `setFile`.
class UserIRBVS : public IRBase {
public:
    UserIRBVS(int blockSize, float sampleRate);
    ~UserIRBVS() override;
    UserIRBVS(const UserIRBVS&) = delete;
    UserIRBVS& operator=(const UserIRBVS&) = delete;

    // Each traces itself under the stage's tag, then runs the base's (which traces under "IRBase").
    bool setFile(const std::string& name);
    void setSICID(const std::string& id);

    // One block of the block size; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    bool hasIRProcessor() const { return irProcessor_ != nullptr; }
};
