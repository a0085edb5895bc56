#pragma once

#include "delay/Mono/Mono.h"
#include "dsp4-math/MNTaper.h"

// What the two mono digital delays share, as functions on the core and mix taper each of them
// holds: a Mono core with its echo at 1 s to start with, read gain 1, 3000 Hz wet low-passes and
// 1/(20π) s smoothing, the dry signal at full level from the start. Mix follows the "t35" taper
// with a flat middle (dry and wet both full at 0.5) and always glides. Feedback is held to -1..1;
// attenuation, mix and the low-pass corner are taken as they come (a NaN or infinite attenuation, a NaN mix and a
// negative corner are ignored).
namespace boilerplatemono {

constexpr float kInitialDelaySec = 1.0f;
constexpr float kReadGain = 1.0f;
constexpr float kCutoffHz = 3000.0f;
constexpr float kSmoothingTimeSec = 1.0f / (20.0f * 3.14159265358979f); // 1/(20π) s

void setMix(Mono& core, MNTaper& mixTaper, float mix);
void setFeedback(Mono& core, float feedback, bool immediate);
void setBright(Mono& core, float hz);
void setAttenuate(Mono& core, float inputGain, bool immediate);

} // namespace boilerplatemono
