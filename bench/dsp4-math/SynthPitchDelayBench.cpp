// Cost of one 512-sample block through the oscillators, the synthesiser voices, the pitch filter
// bank, the tone and colour blocks, the clippers and the tape/bucket-brigade and tracking delays,
// beside the audio block deadline of the unit host (512 samples at 44.1 kHz, 11.61 ms):
// "block_us" is the time per block, "deadline_us" the deadline and "deadline_share" the fraction
// of it one block uses. The synthesiser runs one voice per band, so the voice benchmarks also
// report a block of eight voices.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "dsp4-math/BbdDelay.h"
#include "dsp4-math/BlendTone.h"
#include "dsp4-math/ComplexFilterBank.h"
#include "dsp4-math/DigitalColor.h"
#include "dsp4-math/EnvelopeGate.h"
#include "dsp4-math/ModLfoSet.h"
#include "dsp4-math/OmegaJunction.h"
#include "dsp4-math/RandomRamp.h"
#include "dsp4-math/SimpleDelayLine.h"
#include "dsp4-math/SoftClipper.h"
#include "dsp4-math/SwellDetector.h"
#include "dsp4-math/SynthOsc.h"
#include "dsp4-math/SynthVoice.h"
#include "dsp4-math/SynthWavetables.h"
#include "dsp4-math/TwoBandTone.h"
#include "dsp4-math/WaveMorphOsc.h"
#include "dsp4-math/WaveMorphVoice.h"

#include "AudioBlockBench.h"

namespace {

using namespace audio_block_bench;

// A guitar-like test block: a decaying 196 Hz tone with a few harmonics and a little noise.
std::vector<float> makeBlock() {
    std::vector<float> block(kBlockSize);
    unsigned s = 7;
    for (int i = 0; i < kBlockSize; ++i) {
        // A linear congruential step whose unsigned arithmetic wraps at 32 bits by definition. The
        // fixed seed of 7 gives the same noise in each run, so benchmarks and repeated runs work
        // on identical input.
        s = s * 1664525u + 1013904223u;
        const double t = i / 44100.0;
        // The three levels add up to 0.7, so with the noise the block stays within about 0.705 of
        // zero. At 196 Hz the 512 samples hold about 2.28 periods, so the waveform jumps where one
        // pass over the block ends and the next begins.
        const double tone = 0.4 * std::sin(2.0 * 3.141592653589793 * 196.0 * t) +
                            0.2 * std::sin(2.0 * 3.141592653589793 * 392.0 * t) +
                            0.1 * std::sin(2.0 * 3.141592653589793 * 588.0 * t);
        // Dropping the low 8 bits leaves a 24-bit number, which a float holds exactly; dividing by
        // 2^24 maps it to 0 up to but not including 1, and the rest centres it to within 0.005 of
        // zero. For i = 0, s is 1025555898, s >> 8 is 4006077, the quotient is about 0.2388 and
        // the sample about -0.0026, as the tone is still zero.
        block[static_cast<std::size_t>(i)] =
            static_cast<float>(tone) + (static_cast<float>(s >> 8) / 16777216.0f - 0.5f) * 0.01f;
    }
    return block;
}

// Per-sample processors over the test block: out[i] = process(in[i]).
template <typename Process> void runPerSample(benchmark::State& state, Process process) {
    // The buffers are built before the lambda, which then holds just the work of one block, with
    // no allocation of its own.
    const std::vector<float> in = makeBlock();
    std::vector<float> out(kBlockSize);
    runAgainstDeadline(state, [&] {
        for (int i = 0; i < kBlockSize; ++i) {
            // `process` is a copy of the caller's lambda, but the callers here capture their
            // processor by reference. Its state therefore runs on from sample to sample and from
            // block to block, as in a continuous stream.
            out[static_cast<std::size_t>(i)] = process(in[static_cast<std::size_t>(i)]);
        }
        // Nothing reads the output afterwards, so without this the compiler could drop the stores
        // and with them the work being measured.
        benchmark::DoNotOptimize(out.data());
    });
}

void BM_SynthOscBlock(benchmark::State& state) {
    // The benchmark argument is the waveform number, and it stays fixed for the whole run. The
    // names above the registration follow the order of its arguments: 1 is the square, 3 the
    // wavetable, 20 the variable trapezoid and 0 the sawtooth.
    SynthOsc osc(kSampleRate, static_cast<int>(state.range(0)), 220.0f);
    osc.tables = synthOscWavetables();
    osc.setWidth(0.3f);
    // The oscillator takes no input, so the sample is ignored; going through runPerSample keeps
    // the loop and the output handling the same as for the processors that do take one.
    runPerSample(state, [&](float) { return osc.process(); });
}
// Square, wavetable, triangle, skewed triangle, half-wave sine, variable trapezoid, sawtooth.
BENCHMARK(BM_SynthOscBlock)->Arg(1)->Arg(3)->Arg(12)->Arg(13)->Arg(15)->Arg(20)->Arg(0);

void BM_WaveMorphOscBlock(benchmark::State& state) {
    WaveMorphOsc osc(kSampleRate, 3, 220.0f);
    osc.tables = waveMorphTables();
    float morph = 0.0f;
    runPerSample(state, [&](float) {
        // The position moves with each sample, so the cost covers the whole sweep and not one
        // fixed spot in the tables. From 0 it takes about 3100 samples, or six blocks, to reach 31
        // and start over. `morph` lives outside the lambda so that the sweep carries on across
        // blocks.
        morph = morph < 31.0f ? morph + 0.01f : 0.0f;
        return osc.process(morph);
    });
}
BENCHMARK(BM_WaveMorphOscBlock);

void BM_TwoBandToneBlock(benchmark::State& state) {
    TwoBandTone tone(700.0f, kSampleRate);
    tone.setLowTone(0.8f);
    runPerSample(state, [&](float x) { return tone.process(x); });
}
BENCHMARK(BM_TwoBandToneBlock);

void BM_BlendToneBlock(benchmark::State& state) {
    BlendTone tone(kBlockSize, kSampleRate, 800.0f, 200.0f, 0.2f, 1.0f, 0.1f, 1.5f);
    tone.setKnob(0.7f, false);
    const std::vector<float> in = makeBlock();
    std::vector<float> out(kBlockSize);
    runAgainstDeadline(state, [&] {
        // No length is passed here: the block size went to the constructor, so both buffers must
        // be kBlockSize long. A change to one needs the same change to the other.
        tone.processBlock(in.data(), out.data());
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(BM_BlendToneBlock);

void BM_DigitalColorBlock(benchmark::State& state) {
    DigitalColor color(kBlockSize, kSampleRate);
    color.setBitAmount(0.5f);
    color.setAliasAmount(0.3f);
    runPerSample(state, [&](float x) { return color.process(x); });
}
BENCHMARK(BM_DigitalColorBlock);

void BM_ModLfoSetBlock(benchmark::State& state) {
    ModLfoSet set(2.0f, 0.0f, kSampleRate, 0.5f, 0.5f);
    set.setWaveform(static_cast<int>(state.range(0)));
    runPerSample(state, [&](float) { return set.processSelected(); });
}
// DenseRange includes both ends, so this registers six runs, one for each waveform number from 0
// to 5.
BENCHMARK(BM_ModLfoSetBlock)->DenseRange(0, 5);

void BM_RandomRampBlock(benchmark::State& state) {
    RandomRamp ramp(kSampleRate, 4410, 0.5f, 0.001f, -1.0f, 1.0f);
    runPerSample(state, [&](float) { return ramp.process(); });
}
BENCHMARK(BM_RandomRampBlock);

void BM_SoftClipperBlock(benchmark::State& state) {
    SoftClipper clipper;
    clipper.setClampedCoefficient(0.5f);
    clipper.setDrive(4.0f);
    const std::vector<float> in = makeBlock();
    std::vector<float> out(kBlockSize);
    runAgainstDeadline(state, [&] {
        clipper.processBlock(in.data(), out.data(), kBlockSize);
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(BM_SoftClipperBlock);

void BM_OmegaJunctionBlock(benchmark::State& state) {
    OmegaJunction junction(10000.0f, 1.0f, 1e-7f, 1.0f, kSampleRate, 1.5f, 0.02585f);
    // Doubling lifts the bound on the input from about 0.705 to about 1.41, so the junction is
    // measured at a higher level than the other processors.
    runPerSample(state, [&](float x) { return junction.process(2.0f * x); });
}
BENCHMARK(BM_OmegaJunctionBlock);

// The pitch bank's sums, by operation: 0 shift, 1 octaves, 2 chord, 3 dual, 4 track, 5 deep
// freeze, 6 freeze, 7 gated freeze (banks laid out up to 5 kHz: 40 bands in C, 64 in D).
// The pitch bank as its effects configure it; state.range(0) picks the sum: 0 shift, 1 octaves,
// 2 chord, 3 dual, 4 track, 5 deep freeze, 6 freeze, 7 gated freeze.
void configurePitchBank(ComplexFilterBank& bank) {
    // Everything is set whichever sum is about to run, so the block and per-sample benchmarks
    // start from the same bank and their figures can be compared sum by sum.
    bank.setTranspose(7);
    bank.setChordA(4);
    bank.setChordB(7);
    bank.setChordC(12);
    // Hold and freeze are engaged once, before the first block, and neither benchmark touches them
    // again. The freeze sums are thus measured with the switch left on, not while it is being
    // toggled.
    bank.setHoldEnabled(true);
    bank.setFreezeMode(1);
    bank.setFreezeSwitch(1);
}

// One block call per block, as the effects run the bank (BM_ComplexFilterBankPerSample: one
// call per sample).
void BM_ComplexFilterBankBlock(benchmark::State& state) {
    ComplexFilterBank bank(kBlockSize, kSampleRate, 8.0f, 4.0f, 5000.0f);
    configurePitchBank(bank);
    const int op = static_cast<int>(state.range(0));
    const std::vector<float> in = makeBlock();
    std::vector<float> out(kBlockSize);
    // The sums with several outputs write one array per sample: six floats for the octaves, three
    // for the chord and two for the dual. All the buffers exist for every operation, so the timed
    // lambda only has to pick one.
    std::vector<std::array<float, 6>> octaves(kBlockSize);
    std::vector<std::array<float, 3>> chords(kBlockSize);
    std::vector<std::array<float, 2>> duals(kBlockSize);
    runAgainstDeadline(state, [&] {
        // The choice is made once per 512 samples, so it adds next to nothing to the block's time.
        switch (op) {
        case 0:
            bank.processShiftBlock(in.data(), out.data(), kBlockSize);
            break;
        case 1:
            bank.processOctavesBlock(in.data(), octaves.data(), kBlockSize);
            break;
        case 2:
            bank.processChordBlock(in.data(), chords.data(), kBlockSize);
            break;
        case 3:
            bank.processDualBlock(in.data(), duals.data(), kBlockSize);
            break;
        case 4:
            bank.processTrackBlock(in.data(), out.data(), kBlockSize);
            break;
        case 5:
            bank.processDeepFreezeBlock(in.data(), out.data(), kBlockSize);
            break;
        case 6:
            bank.processFreezeBlock(in.data(), out.data(), kBlockSize);
            break;
        // The registered range ends at 7, so only the gated freeze arrives here.
        default:
            bank.processGatedFreezeBlock(in.data(), out.data(), kBlockSize);
            break;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(octaves.data());
        benchmark::DoNotOptimize(chords.data());
        benchmark::DoNotOptimize(duals.data());
    });
}
BENCHMARK(BM_ComplexFilterBankBlock)->DenseRange(0, 7);

void BM_ComplexFilterBankPerSample(benchmark::State& state) {
    ComplexFilterBank bank(kBlockSize, kSampleRate, 8.0f, 4.0f, 5000.0f);
    configurePitchBank(bank);
    const int op = static_cast<int>(state.range(0));
    // Here the switch runs for each sample, so its cost is part of the difference from the block
    // form. The lambda's return type is deduced, so every branch must return exactly the same
    // type; a new one that yields a double would not compile.
    runPerSample(state, [&](float x) {
        switch (op) {
        case 0:
            return bank.processShift(x);
        case 1:
            // runPerSample stores one float per sample, so a single element stands for the whole
            // result here and in the chord and dual cases.
            return bank.processOctaves(x)[4];
        case 2:
            return bank.processChord(x)[1];
        case 3:
            return bank.processDual(x)[0];
        case 4:
            return bank.processTrack(x);
        case 5:
            return bank.processDeepFreeze(x);
        case 6:
            return bank.processFreeze(x);
        default:
            return bank.processGatedFreeze(x);
        }
    });
}
BENCHMARK(BM_ComplexFilterBankPerSample)->DenseRange(0, 7);

void BM_BbdDelayBlock(benchmark::State& state) {
    BbdDelay bbd(16384, 16640.0f, kBlockSize, kSampleRate, 0.0f, 0.0f, 0.0f, -50.0f);
    runPerSample(state, [&](float x) { return bbd.processFiltered(x); });
}
BENCHMARK(BM_BbdDelayBlock);

// The JC120 effects' line (512 stages, the clock swept over 100..170 kHz), a sample a call and in
// the block form.
std::vector<float> sweptClocks() {
    std::vector<float> clocks(kBlockSize);
    for (int i = 0; i < kBlockSize; ++i) {
        // The clock swings 35 kHz either side of 135 kHz, peaking near sample 128 and bottoming
        // near sample 383. The phase ends at 511 * 0.0123 = 6.285, just past a full turn, so the
        // last value is only about 74 Hz above the first and repeating the block causes no jump in
        // the clock.
        clocks[static_cast<std::size_t>(i)] = 135000.0f + 35000.0f * std::sin(0.0123f * static_cast<float>(i));
    }
    return clocks;
}

void BM_BbdDelaySaturatedPerSample(benchmark::State& state) {
    BbdDelay bbd(512, 200000.0f, kBlockSize, kSampleRate, 0.0f, 0.0f, 0.0f, -70.0f);
    const std::vector<float> clocks = sweptClocks();
    const std::vector<float> in = makeBlock();
    std::vector<float> out(kBlockSize);
    runAgainstDeadline(state, [&] {
        for (int i = 0; i < kBlockSize; ++i) {
            // The clock is set before the sample it applies to. BM_BbdDelaySaturatedBlock uses the
            // same line, clocks and input but hands over the whole clock array in one call, so the
            // two figures show what the calls per sample cost.
            bbd.setClockRate(clocks[static_cast<std::size_t>(i)], 256000.0f);
            out[static_cast<std::size_t>(i)] = bbd.processSaturated(in[static_cast<std::size_t>(i)]);
        }
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(BM_BbdDelaySaturatedPerSample);

void BM_BbdDelaySaturatedBlock(benchmark::State& state) {
    BbdDelay bbd(512, 200000.0f, kBlockSize, kSampleRate, 0.0f, 0.0f, 0.0f, -70.0f);
    const std::vector<float> clocks = sweptClocks();
    const std::vector<float> in = makeBlock();
    std::vector<float> out(kBlockSize);
    runAgainstDeadline(state, [&] {
        bbd.processSaturatedBlock(in.data(), clocks.data(), 256000.0f, out.data(), kBlockSize);
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(BM_BbdDelaySaturatedBlock);

void BM_SwellDetectorBlock(benchmark::State& state) {
    SwellDetector swell(kSampleRate, kBlockSize, 0.01f, -50.0f);
    runPerSample(state, [&](float x) {
        float gain = 0.0f;
        return swell.process(x, gain) * gain;
    });
}
BENCHMARK(BM_SwellDetectorBlock);

void BM_EnvelopeGateBlock(benchmark::State& state) {
    EnvelopeGate gate(kSampleRate, 0.002f, 0.001f, 0.05f);
    gate.setThreshold(-50.0f);
    gate.setHysteresis(3.0f);
    const std::vector<float> in = makeBlock();
    std::vector<float> out(kBlockSize);
    runAgainstDeadline(state, [&] {
        // The same block serves as both inputs. It is const, so each iteration starts from the
        // same samples.
        gate.processBlock(in.data(), in.data(), out.data(), kBlockSize);
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(BM_EnvelopeGateBlock);

void BM_SimpleDelayLineBlock(benchmark::State& state) {
    SimpleDelayLine line(kSampleRate, 1.0f);
    // At 44.1 kHz this is 0.25 s, or about 21.5 blocks. The delayed signal therefore comes from
    // earlier iterations, which is why the line is built once, outside the measured loop.
    line.setDelaySamples(11025.0f);
    line.setFeedback(0.5f);
    line.setFreq(196.0f);
    runPerSample(state, [&](float x) { return line.process(x); });
}
BENCHMARK(BM_SimpleDelayLineBlock);

// Voices tuned to neighbouring bands around the test tone, summed as the synthesiser does.
template <typename Voice, typename Process>
void runVoices(benchmark::State& state, std::vector<Voice>& voices, Process process) {
    runPerSample(state, [&](float x) {
        float sum = 0.0f;
        // The reference matters: iterating by value would copy each voice for each sample, lose
        // its state and add the copying to the measured time. Every voice gets the same input
        // sample.
        for (Voice& voice : voices) {
            sum += process(voice, x);
        }
        return sum;
    });
}

std::vector<SynthVoice> makeSynthVoices(int count) {
    std::vector<SynthVoice> voices;
    for (int i = 0; i < count; ++i) {
        SynthVoice voice(kSampleRate);
        // Each centre is 1.25 times the one before: 150, 187.5, 234.4 Hz and so on up to about 715
        // Hz for the eighth. Eight voices thus span all three partials of the test tone, at 196,
        // 392 and 588 Hz.
        voice.setCentre(150.0f * std::pow(1.25f, static_cast<float>(i)));
        voice.setQ(8.0f);
        voice.setOscWaveform1(1);
        voice.setOscWaveform2(12);
        voice.setOscWaveform3(4);
        voice.setPitchRatio2(2.0f);
        voice.setEnvAmount(0.5f);
        voice.setLfoShape(1);
        voice.setLfoDepth(0.3f);
        voice.setTremoloShape(0);
        voice.setTremoloDepth(0.2f);
        // The vector stores a copy, so all settings must be made before this point; later changes
        // to `voice` would not reach it.
        voices.push_back(voice);
    }
    return voices;
}

void BM_SynthVoiceBlock(benchmark::State& state) {
    std::vector<SynthVoice> voices = makeSynthVoices(static_cast<int>(state.range(0)));
    runVoices(state, voices, [](SynthVoice& v, float x) { return v.process(x, 1.0f); });
}
BENCHMARK(BM_SynthVoiceBlock)->Arg(1)->Arg(8);

// The same voices, each run through the whole block into one summing buffer (processBlockAdd).
void BM_SynthVoiceBlockForm(benchmark::State& state) {
    std::vector<SynthVoice> voices = makeSynthVoices(static_cast<int>(state.range(0)));
    const std::vector<float> in = makeBlock();
    std::vector<float> out(kBlockSize);
    runAgainstDeadline(state, [&] {
        // processBlockAdd adds to what the buffer holds, so without clearing it the sum would keep
        // growing from one iteration to the next. The clearing is part of each block's work and is
        // measured with it.
        std::fill(out.begin(), out.end(), 0.0f);
        // The loops are the other way round from runVoices: one voice finishes the whole block
        // before the next starts, instead of all voices taking turns at each sample.
        for (SynthVoice& voice : voices) {
            voice.processBlockAdd(in.data(), out.data(), kBlockSize, 1.0f);
        }
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(BM_SynthVoiceBlockForm)->Arg(1)->Arg(8);

// The same voices run together, their low-passes side by side in vector lanes
// (processVoicesBlockAdd).
void BM_SynthVoiceLanesBlock(benchmark::State& state) {
    std::vector<SynthVoice> voices = makeSynthVoices(static_cast<int>(state.range(0)));
    const std::vector<float> in = makeBlock();
    std::vector<float> out(kBlockSize);
    runAgainstDeadline(state, [&] {
        std::fill(out.begin(), out.end(), 0.0f);
        // The voices are passed as a pointer and a count, which relies on the vector keeping them
        // contiguous. With an argument of 1 there is no second voice to share the lanes, so that
        // run shows the cost of this form without its gain.
        SynthVoice::processVoicesBlockAdd(voices.data(), static_cast<int>(voices.size()), in.data(), out.data(),
                                          kBlockSize, 1.0f);
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(BM_SynthVoiceLanesBlock)->Arg(1)->Arg(8);

void BM_SynthVoiceSingleBlock(benchmark::State& state) {
    std::vector<SynthVoice> voices = makeSynthVoices(static_cast<int>(state.range(0)));
    runVoices(state, voices, [](SynthVoice& v, float x) {
        // The call needs a variable for this argument; its value is dropped afterwards, and only
        // the returned sample goes into the sum.
        float env2 = 0.0f;
        return v.processSingle(x, 1.0f, env2);
    });
}
BENCHMARK(BM_SynthVoiceSingleBlock)->Arg(1)->Arg(8);

void BM_WaveMorphVoiceBlock(benchmark::State& state) {
    WaveMorphVoice prototype(kSampleRate);
    prototype.setLfoShape(4);
    prototype.setLfoDepth(0.3f);
    prototype.setEnvAmount(0.8f);
    prototype.setWaveform(3);
    // The shared settings go on the prototype first and are copied into every voice; the loop
    // below then sets what differs. A setting made on the prototype after this line would have no
    // effect.
    std::vector<WaveMorphVoice> voices(static_cast<std::size_t>(state.range(0)), prototype);
    for (std::size_t i = 0; i < voices.size(); ++i) {
        // The same spacing as in makeSynthVoices, so both kinds of voice are measured on the same
        // bands.
        voices[i].setBandFreq(150.0f * std::pow(1.25f, static_cast<float>(i)));
        voices[i].setBandQ(8.0f);
    }
    runVoices(state, voices, [](WaveMorphVoice& v, float x) {
        float env2 = 0.0f;
        // The argument order differs from SynthVoice::processSingle: here env2 comes before the
        // constant.
        return v.process(x, env2, 1.0f);
    });
}
BENCHMARK(BM_WaveMorphVoiceBlock)->Arg(1)->Arg(8);

} // namespace
