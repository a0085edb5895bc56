#pragma once

#include <algorithm>
#include <type_traits>

#include "standins/SetterLog.h"
#include "dsp4-acd/Acds/MonoMix.h"
#include "dsp4-core/DspUnit/DspUnit.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmp.h"
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDMonoAmp.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-core/Parameter/Property.h"
#include "dsp4-math/VectorOps.h"

// What every model unit class shares: the way it registers its own parameters, the block forms
// that run its algorithm, and the reading of a stand-in algorithm's setter log. The unit classes
// themselves (one member per control, their handlers and hooks) are written by modelgen.py.

namespace acd {

// How the unit runs its algorithm once per block. "The mono mix" is (left + right) * 0.5 of
// each input sample; a mono result goes to both outputs.
enum class AlgorithmForm {
    mono,              // the mono mix into getInputBuffer(), process(first, last, outLeft), copied right
    stereo,            // the four buffers passed unchanged to process(inL, inR, outL, outR)
    inPlaceMono,       // the mono mix into getMonoBuffer(), process(mono) in place
    monoInto,          // the mono mix into getInputBuffer(), process(input, outLeft) over one block
    bufferedMono,      // the mono mix into getInputBuffer(), process(input, getOutputBuffer())
    perSampleMono,     // y = process(x) for each sample x of the mono mix
    perSampleHalves,   // y = process(left * 0.5 + right * 0.5) for each sample: the halves summed, so
                       // two inputs near the largest float give a finite mix
    bufferedPerSample, // the mono mix into getInputBuffer(), then y = process(input[i]) for each sample
    keyedGate,         // the mono mix into getKeyBuffer() and getInputBuffer() (one copy when they are one
                       // buffer), process(key, input, outLeft, frames), copied right
    custom,            // the unit class's own hand-written processModel runs the algorithm
};

// The property a unit's constructor builds over a new slot for one of its parameters, passed on
// as the temporary it is: the parameter keeps a clone of the slot, and the temporary frees its
// own once the parameter member is built.
template <typename T> const Property<T>& temporaryProperty(const Property<T>& property) { return property; }

// The samples per block a unit's hooks run: its block size, or none for a negative one, which
// would otherwise hand the mixing and copying loops a negative count and run them off their
// buffers.
inline int blockFrames(int blockSize) { return std::max(blockSize, 0); }

// A rate unit's refusal of a tapped period that is not above 0: an error record under the
// unit's source and the given line (0: this check's own).
void refuseTap(const char* source, int line);

// The mono mix of the inputs, (inL + inR) x 0.5: an amp unit (on `Base`) builds its algorithm's
// input with the amp kernels' averageToMono, every other unit with the block hooks' mixToMono (the
// same sums). A unit whose hook mixes the inputs itself ("mix" in its family file: the
// CorlanSablin amps, the SD1, KlonCentaur, ZenDrive and ten-band mono equaliser units) has a
// static mixToMono of its own in its generated file, which its hook calls: over averageToMono for
// the amps, over sumToMono for the others. The mix of the Uberschall and Halvard units forms the sum in float, halves it in double
// and rounds the half to float; halving it in float gives the same bits (the half of a float is
// exact in double, and both round that one value once, subnormal halves and overflowed sums
// alike), so those units take this one mix too.
template <typename Base> void mixInputs(float* mono, const float* inLeft, const float* inRight, int frames) {
    if constexpr (std::is_base_of_v<DspUnitACDAmp, Base> || std::is_base_of_v<DspUnitACDMonoAmp, Base>) {
        averageToMono(mono, inLeft, inRight, frames);
    } else {
        mixToMono(mono, inLeft, inRight, frames);
    }
}

// The block of a unit without an algorithm: its input passes through unchanged (an output may be
// its input).
inline void passThrough(int frames, const float* inLeft, const float* inRight, float* outLeft, float* outRight) {
    if (inLeft != outLeft) {
        std::copy(inLeft, inLeft + frames, outLeft);
    }
    if (inRight != outRight) {
        std::copy(inRight, inRight + frames, outRight);
    }
}

// Runs `algorithm` over one block of `frames` samples in the form `Form` (any but custom) for a
// unit on `Base`. An output may be its input.
template <AlgorithmForm Form, typename Base, typename Algorithm>
void runBlock(Algorithm& algorithm, int frames, float* inLeft, float* inRight, float* outLeft, float* outRight) {
    static_assert(Form != AlgorithmForm::custom, "the custom form's unit runs its own block hook");
    if constexpr (Form == AlgorithmForm::mono) {
        // The range over one block, for the units whose block call is the algorithm's range
        // process(first, last, out); a unit whose call is the one-block process(input, out) has the
        // monoInto form below.
        float* input = algorithm.getInputBuffer();
        mixInputs<Base>(input, inLeft, inRight, frames);
        algorithm.process(input, input + frames, outLeft);
        std::copy(outLeft, outLeft + frames, outRight);
    } else if constexpr (Form == AlgorithmForm::monoInto) {
        float* input = algorithm.getInputBuffer();
        mixInputs<Base>(input, inLeft, inRight, frames);
        algorithm.process(input, outLeft);
        std::copy(outLeft, outLeft + frames, outRight);
    } else if constexpr (Form == AlgorithmForm::stereo) {
        algorithm.process(inLeft, inRight, outLeft, outRight);
    } else if constexpr (Form == AlgorithmForm::inPlaceMono) {
        float* mono = algorithm.getMonoBuffer();
        mixInputs<Base>(mono, inLeft, inRight, frames);
        algorithm.process(mono);
        copyToBoth(mono, outLeft, outRight, frames);
    } else if constexpr (Form == AlgorithmForm::bufferedMono) {
        float* input = algorithm.getInputBuffer();
        mixInputs<Base>(input, inLeft, inRight, frames);
        float* output = algorithm.getOutputBuffer();
        algorithm.process(input, output);
        copyToBoth(output, outLeft, outRight, frames);
    } else if constexpr (Form == AlgorithmForm::perSampleMono) {
        for (int i = 0; i < frames; ++i) {
            const float y = algorithm.process((inLeft[i] + inRight[i]) * 0.5f);
            outLeft[i] = y;
            outRight[i] = y;
        }
    } else if constexpr (Form == AlgorithmForm::perSampleHalves) {
        for (int i = 0; i < frames; ++i) {
            const float y = algorithm.process(inLeft[i] * 0.5f + inRight[i] * 0.5f);
            outLeft[i] = y;
            outRight[i] = y;
        }
    } else if constexpr (Form == AlgorithmForm::bufferedPerSample) {
        float* input = algorithm.getInputBuffer();
        mixInputs<Base>(input, inLeft, inRight, frames);
        for (int i = 0; i < frames; ++i) {
            const float y = algorithm.process(input[i]);
            outLeft[i] = y;
            outRight[i] = y;
        }
    } else if constexpr (Form == AlgorithmForm::keyedGate) {
        float* key = algorithm.getKeyBuffer();
        float* input = algorithm.getInputBuffer();
        mixInputs<Base>(key, inLeft, inRight, frames);
        if (input != key) {
            std::copy(key, key + frames, input);
        }
        algorithm.process(key, input, outLeft, frames);
        std::copy(outLeft, outLeft + frames, outRight);
    }
}

// A unit whose algorithm keeps a setter log (a stand-in whose DSP body is still to come) shows
// it through this; null for a finished algorithm.
class AlgorithmSetterLogSource {
public:
    virtual const amp::SetterLog* algorithmSetterLog() const = 0;

protected:
    ~AlgorithmSetterLogSource() = default;
};

template <typename Algorithm> const amp::SetterLog* setterLogOf(const Algorithm& algorithm) {
    if constexpr (std::is_base_of_v<amp::SetterLog, Algorithm>) {
        return &algorithm;
    } else {
        (void)algorithm;
        return nullptr;
    }
}

} // namespace acd
