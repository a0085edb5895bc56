#pragma once

#include "dsp4-math/BqTonestack.h"
#include "dsp4-math/ToneStackTable.h"

// A BqTonestack driven by three 0..1 controls through a 5 × 5 × 5 table whose entries are
// (gl, gm, gh linear; f1, f2 Hz). Amp tone stacks derive from it and pass their own table
// (625 floats, not owned, must outlive this object). At construction the stack glides in
// from -60 dB to the setting of the centred controls.
class ThreeDliBiquad {
public:
    ThreeDliBiquad(const float* table, int blockSize, float sampleRate);
    virtual ~ThreeDliBiquad() = default;

    // Each clamped to [0, 1]; immediate snaps the stack's smoothers, otherwise they glide.
    void setControl1(float value, bool immediate);
    void setControl2(float value, bool immediate);
    void setControl3(float value, bool immediate);
    void setControls(float control1, float control2, float control3, bool immediate);

    // blockSize samples.
    void process(float* inOut);
    void process(const float* src, float* dst);

    virtual void reset();

private:
    void interpolate(bool immediate);

    const float* table_;
    int blockSize_;
    float control1_ = 0.5f;
    float control2_ = 0.5f;
    float control3_ = 0.5f;
    float gl_ = 0.0f;
    float gm_ = 0.0f;
    float gh_ = 0.0f;
    float f1_ = 0.0f;
    float f2_ = 0.0f;
    BqTonestack stack_;
};
