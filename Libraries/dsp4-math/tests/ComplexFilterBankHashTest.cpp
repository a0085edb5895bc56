// Every output sample of the pitch bank's sums, hashed bit for bit, on scripts that reach the
// paths the sampled fingerprints of the hot-block test pass by: deep freeze live (no hold), the
// freeze sums' decay mode, every D-bank sum on one bank in turn, held values written through
// the band, and the chord and dual sums reduced and restored. The hashes were recorded from the
// bank as it ran before its freeze sums and its chord and dual sums were restructured; they
// must not move. Set VARNOCK_PRINT_GOLDEN=1 to print the current hashes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "dsp4-math/ComplexFilterBank.h"

namespace {

constexpr float kFs = 44100.0f;
constexpr int kSamples = 6000;

// FNV-1a over the bits of each output.
struct Hash {
    std::uint64_t value = 1469598103934665603ull;
    void add(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            value = (value ^ ((bits >> (8 * i)) & 0xFF)) * 1099511628211ull;
        }
    }
    template <std::size_t N> void add(const std::array<float, N>& v) {
        for (float e : v) {
            add(e);
        }
    }
};

std::vector<float> input() {
    std::mt19937 rng(29);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    std::vector<float> x(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        // A pause in the middle lets the decay and the onset paths run.
        const float gate = i >= 2500 && i < 3500 ? 0.0f : 1.0f;
        x[static_cast<std::size_t>(i)] =
            gate * (0.2f * d(rng) + 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 220.0 * i / kFs)) +
                    0.2f * static_cast<float>(std::sin(2.0 * M_PI * 2637.0 * i / kFs)));
    }
    return x;
}

using Step = std::function<void(ComplexFilterBank&, int, float, Hash&)>;

std::uint64_t run(const Step& step) {
    ComplexFilterBank bank(512, kFs, 8.0f, 4.0f, 5000.0f);
    bank.setTranspose(-5);
    bank.setChordA(3);
    bank.setChordB(7);
    bank.setChordC(10);
    Hash hash;
    const std::vector<float> x = input();
    for (int i = 0; i < kSamples; ++i) {
        step(bank, i, x[static_cast<std::size_t>(i)], hash);
    }
    return hash.value;
}

struct Case {
    const char* name;
    Step step;
    std::uint64_t expected;
};

// clang-format off
const Case kCases[] = {
    {"deep freeze live, captures and a fixed hold",
     [](ComplexFilterBank& b, int i, float x, Hash& h) {
         if (i == 1000) { b.setHoldEnabled(true); b.setHoldFixed(false, false); }
         if (i == 2000) { b.setHoldFixed(true, true); }
         if (i == 4000) { b.capture(true); }
         if (i == 5000) { b.setHoldEnabled(false); }
         h.add(b.processDeepFreeze(x));
     }, 0x24a988c1c158998full},
    {"freeze with decay, updates and a clear",
     [](ComplexFilterBank& b, int i, float x, Hash& h) {
         if (i == 0) { b.setDecayMode(true); b.setDecayFactor(0.9f); b.setOutputBank(0.05f); }
         if (i % 300 == 150) { b.update(i % 600 == 150); }
         if (i == 4500) { b.clearHeld(); }
         h.add(b.processFreeze(x));
     }, 0xd8e7ae6ff51210afull},
    {"the D-bank sums in turn on one bank",
     [](ComplexFilterBank& b, int i, float x, Hash& h) {
         if (i == 0) { b.setHoldEnabled(true); b.setHoldFixed(false, false); b.setFreezeMode(0); b.setFreezeSwitch(1); }
         if (i == 3000) { b.setRatioD(1.5f); b.setAll(0.01f); }
         switch ((i / 7) % 4) {
         case 0: h.add(b.processTrack(x)); break;
         case 1: h.add(b.processFreeze(x)); break;
         case 2: h.add(b.processDeepFreeze(x)); break;
         default: h.add(b.processGatedFreeze(x)); break;
         }
     }, 0x1311613f18a683a6ull},
    {"held values written through the band",
     [](ComplexFilterBank& b, int i, float x, Hash& h) {
         if (i == 100) {
             for (int k = 1; k < b.getBandCountD(); ++k) {
                 b.getBandD(k).heldStep = 0.01f * static_cast<float>(k);
                 b.getBandD(k).heldAmp = 0.02f;
             }
             b.setHoldFixed(true, true);
         }
         h.add(b.processFreeze(x));
         h.add(b.processDeepFreeze(x));
     }, 0xc30bec689c1dd0cfull},
    {"chord, bank A, reduced and restored",
     [](ComplexFilterBank& b, int i, float x, Hash& h) {
         if (i == 0) { b.setType(0); }
         if (i == 2000 || i == 4000) { b.setChordReduction(i == 2000 ? 0.4f : 0.0f); }
         if (i == 5000) { b.setChordB(-12); }
         h.add(b.processChord(x));
     }, 0x4b5c1cd8e663ac19ull},
    {"chord and dual in turn, bank B, reduced and restored",
     [](ComplexFilterBank& b, int i, float x, Hash& h) {
         if (i == 0) { b.setType(1); b.setBankParameter(5); }
         if (i == 1500 || i == 3500) { b.setDualReduction(i == 1500 ? 0.6f : 0.0f); }
         if (i % 2 == 0) { h.add(b.processChord(x)); } else { h.add(b.processDual(x)); }
     }, 0x39e82b78b61ebe53ull},
    {"octaves and shift, bank C",
     [](ComplexFilterBank& b, int i, float x, Hash& h) {
         if (i == 3000) { b.setFineTune(30.0f); }
         h.add(b.processOctaves(x));
         h.add(b.processShift(x));
     }, 0xcfb82012007a5629ull},
};
// clang-format on

TEST(ComplexFilterBankHash, EveryOutputSampleMatchesItsRecordedHash) {
    const bool print = std::getenv("VARNOCK_PRINT_GOLDEN") != nullptr;
    for (const Case& c : kCases) {
        const std::uint64_t got = run(c.step);
        if (print) {
            std::printf("    %s: 0x%016llxull\n", c.name, static_cast<unsigned long long>(got));
            continue;
        }
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

} // namespace
