/*
 * Holds the work common to the channel amps as templates over the preamp type. start() logs and
 * resets both stages and turns the speaker-impedance curve off; process() folds a stereo block to
 * mono, runs it through the preamp and then the power amp, and copies the scaled result to both
 * outputs.
 */
#include "amp/common/CorvintChannel.h"

#include <algorithm>

#include "amp/common/StageHelpers.h"
#include "dsp4-utility/VelmarLogger.h"

namespace corvintchannel {

template <typename Preamp> void start(const char* tag, Preamp& preamp, CorvintPowerAmp& powerAmp) {
    vlx::VelmarLogger::log(tag, "%s()", tag);
    vlx::VelmarLogger::log(tag, "reset()");
    preamp.reset();
    powerAmp.reset();
    // The power amp's reset() does not touch this flag, so the curve stays off through later
    // resets.
    powerAmp.setSpeakerImpedanceEnable(0);
}

template <typename Preamp>
void process(std::vector<float>& buffer, Preamp& preamp, CorvintPowerAmp& powerAmp, float outputGain,
             const float* inL, const float* inR, float* outL, float* outR) {
    float* b = buffer.data();
    // The block length is the buffer's size, so all four channel arrays must hold at least that
    // many samples.
    const int n = static_cast<int>(buffer.size());
    for (int i = 0; i < n; ++i) {
        // Inputs of 0.6 and 0.2 give 0.4. Both inputs are read in full before an output is
        // written, so the outputs may share their memory.
        b[i] = (inL[i] + inR[i]) * 0.5f;
    }
    preamp.process(b, b);
    powerAmp.process(b, b);
    ampstage::scale(b, n, outputGain);
    std::copy(b, b + n, outL);
    std::copy(b, b + n, outR);
}

template <typename Preamp> void reset(const char* tag, Preamp& preamp, CorvintPowerAmp& powerAmp) {
    vlx::VelmarLogger::log(tag, "reset()");
    preamp.reset();
    powerAmp.reset();
}

void logKnob(const char* tag, const char* format, float value, bool immediate) {
    vlx::VelmarLogger::log(tag, format, static_cast<double>(value), immediate ? 1 : 0);
}

// The template bodies are visible only in this file, so other files link against these
// instantiations. A new preamp type needs its three lines here and the matching extern lines in
// the header.
template void start<CorvintBluePreamp>(const char*, CorvintBluePreamp&, CorvintPowerAmp&);
template void start<CorvintGreenPreamp>(const char*, CorvintGreenPreamp&, CorvintPowerAmp&);
template void start<CorvintRedPreamp>(const char*, CorvintRedPreamp&, CorvintPowerAmp&);
template void process<CorvintBluePreamp>(std::vector<float>&, CorvintBluePreamp&, CorvintPowerAmp&, float, const float*,
                                         const float*, float*, float*);
template void process<CorvintGreenPreamp>(std::vector<float>&, CorvintGreenPreamp&, CorvintPowerAmp&, float,
                                          const float*, const float*, float*, float*);
template void process<CorvintRedPreamp>(std::vector<float>&, CorvintRedPreamp&, CorvintPowerAmp&, float, const float*,
                                        const float*, float*, float*);
template void reset<CorvintBluePreamp>(const char*, CorvintBluePreamp&, CorvintPowerAmp&);
template void reset<CorvintGreenPreamp>(const char*, CorvintGreenPreamp&, CorvintPowerAmp&);
template void reset<CorvintRedPreamp>(const char*, CorvintRedPreamp&, CorvintPowerAmp&);

} // namespace corvintchannel
