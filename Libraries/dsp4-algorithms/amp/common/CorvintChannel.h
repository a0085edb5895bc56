#pragma once

#include <vector>

#include "amp/common/CorvintPowerAmp.h"
#include "amp/common/CorvintPreamps.h"

// The work that the six Corvint channel amps (CorvintAmp6L6Blue, ...Half, Green, Red) share, as free
// functions over each class's own members: every channel class is a plain class holding, in order,
// its block size, sample rate, mono buffer, channel preamp and the shared power amp.
//
// A channel in mono: the two inputs' mean through the channel preamp, the power amp (its
// speaker-impedance curve off) and the channel's output gain, written to both outputs. The seven
// knobs (0..1, held by the stages) are forwarded unchanged after a log line under the class's tag;
// immediate makes them jump, otherwise they glide for about 3.2 ms. The knobs keep the stages'
// construction settings until the owning unit first sets them.
//
// Setters and process on the owning unit's thread, serialised; everything is allocated at
// construction, and process allocates, locks and logs nothing.
namespace corvintchannel {

// The end of construction: "<tag>()" and "reset()" logged, both stages reset, the speaker-impedance
// curve switched off.
template <typename Preamp> void start(const char* tag, Preamp& preamp, CorvintPowerAmp& powerAmp);

// One block of blockSize samples per buffer, through `buffer` (blockSize floats).
template <typename Preamp>
void process(std::vector<float>& buffer, Preamp& preamp, CorvintPowerAmp& powerAmp, float outputGain,
             const float* inL, const float* inR, float* outL, float* outR);

// Logs "reset()", then resets the preamp and the power amp.
template <typename Preamp> void reset(const char* tag, Preamp& preamp, CorvintPowerAmp& powerAmp);

// The log line every setter writes first: `format` ("setGain(%2.2f, %d)" and so on) with the value
// as double and the flag as int.
void logKnob(const char* tag, const char* format, float value, bool immediate);

extern template void start<CorvintBluePreamp>(const char*, CorvintBluePreamp&, CorvintPowerAmp&);
extern template void start<CorvintGreenPreamp>(const char*, CorvintGreenPreamp&, CorvintPowerAmp&);
extern template void start<CorvintRedPreamp>(const char*, CorvintRedPreamp&, CorvintPowerAmp&);
extern template void process<CorvintBluePreamp>(std::vector<float>&, CorvintBluePreamp&, CorvintPowerAmp&, float,
                                                const float*, const float*, float*, float*);
extern template void process<CorvintGreenPreamp>(std::vector<float>&, CorvintGreenPreamp&, CorvintPowerAmp&, float,
                                                 const float*, const float*, float*, float*);
extern template void process<CorvintRedPreamp>(std::vector<float>&, CorvintRedPreamp&, CorvintPowerAmp&, float,
                                               const float*, const float*, float*, float*);
extern template void reset<CorvintBluePreamp>(const char*, CorvintBluePreamp&, CorvintPowerAmp&);
extern template void reset<CorvintGreenPreamp>(const char*, CorvintGreenPreamp&, CorvintPowerAmp&);
extern template void reset<CorvintRedPreamp>(const char*, CorvintRedPreamp&, CorvintPowerAmp&);

} // namespace corvintchannel
