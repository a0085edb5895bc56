// Every output sample of the diode clipper, the synth oscillator and the synth voices, hashed
// bit for bit, on scripts that reach their paths: the clipper at its base and oversampled rates,
// one-sample and block calls, over silence, exact zeros, small and large inputs (the omega
// function's zero, its cubic and its logarithmic estimate, a drive of exactly zero), infinities
// and NaN; every waveform of the oscillator; the voices in every process form, with freeze
// switches and modes, both signs of the envelope sweep and several waveforms and ratios. The
// hashes were recorded from these blocks before their sample steps were shortened; they must
// not move. (They were recorded again when the voices' attack/release followers came to form their
// coefficients 1 - exp(-1/(t fs)) in double: a deliberate change of a rounding.) Set
// VARNOCK_PRINT_GOLDEN=1 to print the current hashes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

#include "dsp4-math/DiodeClipper.h"
#include "dsp4-math/SynthOsc.h"
#include "dsp4-math/SynthVoice.h"
#include "dsp4-math/SynthWavetables.h"

#include "GoldenOutput.h"

namespace {

constexpr float kFs = 44100.0f;

using goldentest::Hash;

// Noise and two partials at an amplitude that steps through quiet, moderate and hot stretches,
// with a stretch of silence, one of exact zeros alternating with a value, and a few extreme
// samples (huge, infinite, NaN, subnormal) near the end.
std::vector<float> scriptedInput(std::size_t n, float amplitude, unsigned seed) {
    std::vector<float> x = goldentest::noiseAndPartials(n, 1.0f, seed);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] *= amplitude * (i % 3000 < 1000 ? 0.01f : (i % 3000 < 2000 ? 0.3f : 1.0f));
    }
    const std::size_t quiet = n / 2;
    for (std::size_t i = quiet; i < std::min(n, quiet + 200); ++i) {
        x[i] = i % 2 == 0 ? 0.0f : -0.0f;
    }
    const float extremes[] = {1e6f,
                              -1e6f,
                              std::numeric_limits<float>::infinity(),
                              0.5f,
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::denorm_min(),
                              -3.0f};
    // The extremes replace samples one at a time, each followed by ordinary input again.
    for (std::size_t k = 0; k < sizeof extremes / sizeof extremes[0]; ++k) {
        const std::size_t at = n - 1000 + 100 * k;
        if (at < n) {
            x[at] = extremes[k];
        }
    }
    return x;
}

// The extreme samples sit in the last thousand, so a NaN or an infinity they leave in the state
// hides nothing before them.
std::uint64_t runClipper(int factor, float amplitude, bool blocks) {
    const float fs = kFs * static_cast<float>(factor);
    const std::vector<float> x = scriptedInput(static_cast<std::size_t>(6000 * factor), amplitude, 5u + factor);
    const auto make = [fs] { return DiodeClipper(2200.0f, 10e-9f, 2.52e-9f, 1.752f, fs, 0.02585f); };
    DiodeClipper clipper = make();
    Hash hash;
    std::vector<float> y(x.size());
    // Blocks of uneven lengths; a new clipper starts after every 100th block.
    const int lengths[] = {1, 7, 64, 333, 512, 2};
    std::size_t at = 0;
    for (int block = 0; at < x.size(); ++block) {
        if (block % 100 == 99) {
            clipper = make();
        }
        const auto n = std::min<std::size_t>(static_cast<std::size_t>(lengths[block % 6]), x.size() - at);
        if (blocks) {
            clipper.processBlock(x.data() + at, y.data() + at, static_cast<int>(n));
        } else {
            for (std::size_t i = at; i < at + n; ++i) {
                y[i] = clipper.process(x[i]);
            }
        }
        at += n;
    }
    hash.add(y);
    return hash.value;
}

// Every waveform of the voices' oscillator over a frequency sweep from 0 to half the sample rate
// (so the polynomial corrections meet increments small and large), with widths inside and
// outside [0, 1] and phase jumps, including negative ones.
std::uint64_t runOscillators() {
    Hash hash;
    for (int type = 0; type <= 21; ++type) {
        SynthOsc osc(kFs, type, 220.0f);
        osc.tables = synthOscWavetables();
        osc.setAmplitude(0.8f);
        for (int i = 0; i < 6000; ++i) {
            if (i % 500 == 0) {
                const float widths[] = {0.3f, 0.0f, 1.0f, 0.75f, -0.2f, 1.3f};
                osc.setWidth(widths[(i / 500) % 6]);
                osc.setNormFreq(static_cast<float>(i) / 11000.0f);
            }
            if (i % 1700 == 850) {
                osc.setPhase(i % 3400 == 850 ? 0.9f : -1.25f);
            }
            hash.add(osc.process());
        }
    }
    return hash.value;
}

enum class VoiceForm { process, block, lanes, single, simple };

std::vector<SynthVoice> makeVoices(int count, int variant) {
    std::vector<SynthVoice> voices;
    for (int i = 0; i < count; ++i) {
        SynthVoice voice(kFs);
        voice.setCentre(110.0f * std::pow(1.3f, static_cast<float>(i)));
        voice.setQ(6.0f + static_cast<float>(i));
        voice.setOscWaveform1(variant == 0 ? 1 + i % 3 : (i * 5) % 21);
        voice.setOscWaveform2(variant == 0 ? 12 : 20 - i);
        voice.setOscWaveform3(variant == 0 ? 4 : 13 + i % 3);
        voice.setPitchRatio2(variant == 0 ? 2.0f : 0.5f);
        voice.setPitchRatio3(1.5f);
        voice.setFineTune3(1.01f);
        voice.setOscAmplitude2(0.7f);
        voice.setEnvAmount(variant == 0 ? 0.5f : -0.6f);
        voice.setEnvSensitivity(variant == 0 ? 0.4f : 0.9f);
        voice.setFilterQ(variant == 0 ? 0.8f : 3.0f);
        voice.setBaseCutoff(variant == 0 ? 800.0f : 3000.0f);
        voice.setLfoShape(variant == 0 ? 1 : 3 + i % 3);
        voice.setLfoDepth(0.3f);
        voice.setLfoRate(3.0f);
        voice.setTremoloShape(variant == 0 ? 0 : 2);
        voice.setTremoloDepth(0.2f);
        voice.setTremoloRate(5.0f);
        voice.setGlideTime(variant == 0 ? 0.01f : 0.05f);
        voices.push_back(voice);
    }
    return voices;
}

// Eight voices (or one) over a scripted input, their outputs summed per sample. The freeze
// switch and mode change on every voice at fixed samples, between blocks of uneven lengths.
std::uint64_t runVoices(VoiceForm form, int count, int variant) {
    std::vector<SynthVoice> voices = makeVoices(count, variant);
    std::vector<float> x = scriptedInput(12000, 0.6f, 31u + static_cast<unsigned>(variant));
    // The voices are not meant for infinities and NaN; keep their input finite.
    for (float& v : x) {
        v = std::isfinite(v) ? std::max(-4.0f, std::min(4.0f, v)) : 0.0f;
    }
    std::vector<float> y(x.size(), 0.0f);
    const int lengths[] = {200, 1, 31, 512, 33, 96};
    std::size_t at = 0;
    for (int block = 0; at < x.size(); ++block) {
        const auto n = std::min<std::size_t>(static_cast<std::size_t>(lengths[block % 6]), x.size() - at);
        if (block == 20 || block == 45) {
            for (SynthVoice& voice : voices) {
                voice.setFreezeMode(block == 20 ? 1 : 0);
                voice.setFreezeSwitch(block == 20 ? 1 : 2);
            }
        }
        if (block == 60) {
            for (SynthVoice& voice : voices) {
                voice.clearFrozen();
                voice.setFreezeSwitch(0);
            }
        }
        switch (form) {
        case VoiceForm::lanes:
            SynthVoice::processVoicesBlockAdd(voices.data(), count, x.data() + at, y.data() + at, static_cast<int>(n),
                                              1.0f);
            break;
        case VoiceForm::block:
            for (SynthVoice& voice : voices) {
                voice.processBlockAdd(x.data() + at, y.data() + at, static_cast<int>(n), 1.0f);
            }
            break;
        default:
            for (std::size_t i = at; i < at + n; ++i) {
                float sum = 0.0f;
                for (SynthVoice& voice : voices) {
                    float env2 = 0.0f;
                    if (form == VoiceForm::process) {
                        sum += voice.process(x[i], 1.0f);
                    } else if (form == VoiceForm::single) {
                        sum += voice.processSingle(x[i], 1.0f, env2);
                        sum += env2;
                    } else {
                        sum += voice.processSimple(x[i]);
                    }
                }
                y[i] = sum;
            }
            break;
        }
        at += n;
    }
    Hash hash;
    hash.add(y);
    return hash.value;
}

struct Case {
    const char* name;
    std::function<std::uint64_t()> run;
    std::uint64_t expected;
};

// clang-format off
const Case kCases[] = {
    {"clipper x1, one sample per call", [] { return runClipper(1, 5.0f, false); }, 0x4c6bf5d48a46ef0bull},
    {"clipper x1, blocks", [] { return runClipper(1, 5.0f, true); }, 0x4c6bf5d48a46ef0bull},
    {"clipper x4, blocks, hot", [] { return runClipper(4, 40.0f, true); }, 0xd372d67c409caec5ull},
    {"clipper x8, one sample per call", [] { return runClipper(8, 5.0f, false); }, 0x552225f271d6deedull},
    {"clipper x8, blocks", [] { return runClipper(8, 5.0f, true); }, 0x552225f271d6deedull},
    {"clipper x8, blocks, quiet", [] { return runClipper(8, 0.05f, true); }, 0x6e68b84fdc8af958ull},
    {"oscillators, every waveform", [] { return runOscillators(); }, 0xeaf84237ddb54cfbull},
    {"voices process", [] { return runVoices(VoiceForm::process, 8, 0); }, 0x3465102cb4280bfaull},
    {"voices process, other settings", [] { return runVoices(VoiceForm::process, 8, 1); }, 0x8beca746b9dd41cbull},
    {"voices block form", [] { return runVoices(VoiceForm::block, 8, 0); }, 0x3465102cb4280bfaull},
    {"voices block form, other settings", [] { return runVoices(VoiceForm::block, 8, 1); }, 0x8beca746b9dd41cbull},
    {"voices in lanes", [] { return runVoices(VoiceForm::lanes, 8, 0); }, 0x3465102cb4280bfaull},
    {"voices in lanes, other settings", [] { return runVoices(VoiceForm::lanes, 8, 1); }, 0x8beca746b9dd41cbull},
    {"one voice in lanes", [] { return runVoices(VoiceForm::lanes, 1, 1); }, 0x5124f7f2989654d0ull},
    {"five voices in lanes", [] { return runVoices(VoiceForm::lanes, 5, 0); }, 0xfab2b35fe88bbf1dull},
    {"voices single", [] { return runVoices(VoiceForm::single, 8, 1); }, 0x0e40481f00291651ull},
    {"voices simple", [] { return runVoices(VoiceForm::simple, 8, 0); }, 0xa77a3f2e24a0b394ull},
};
// clang-format on

TEST(VoiceClipperHash, EveryOutputSampleMatchesItsRecordedHash) {
    const bool print = std::getenv("VARNOCK_PRINT_GOLDEN") != nullptr;
    for (const Case& c : kCases) {
        const std::uint64_t got = c.run();
        if (print) {
            std::printf("    %s: 0x%016llxull\n", c.name, static_cast<unsigned long long>(got));
            continue;
        }
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

} // namespace
