// Every output sample of the pitch bank's sums, hashed bit for bit, on scripts that reach the
// paths the sampled fingerprints of the hot-block test pass by: deep freeze live (no hold), the
// freeze sums' decay mode, every D-bank sum on one bank in turn, held values written through
// the band, and the chord and dual sums reduced and restored. The hashes were recorded from the
// bank as it ran before its freeze sums and its chord and dual sums were restructured; they
// must not move. (They were recorded again when the fast arctangent came to
// scale z² by 0.28 rather than z by 0.28 and then by z, and again when the band followers came to
// form their coefficients 1 - exp(-1/(t fs)) in double: deliberate changes of a rounding.) Set
// VARNOCK_PRINT_GOLDEN=1 to print the current hashes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <vector>

#include "dsp4-math/ComplexFilterBank.h"

#include "BitPattern.h"
#include "GoldenOutput.h"

namespace {

constexpr float kFs = 44100.0f;
constexpr int kSamples = 6000;

using goldentest::Hash;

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
     }, 0x0dcdfc6046c632eaull},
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
     }, 0x94222a4c21b78e48ull},
    {"chord and dual in turn, bank B, reduced and restored",
     [](ComplexFilterBank& b, int i, float x, Hash& h) {
         if (i == 0) { b.setType(1); b.setBankParameter(5); }
         if (i == 1500 || i == 3500) { b.setDualReduction(i == 1500 ? 0.6f : 0.0f); }
         if (i % 2 == 0) { h.add(b.processChord(x)); } else { h.add(b.processDual(x)); }
     }, 0x8729d3e1f39f3509ull},
    {"octaves and shift, bank C",
     [](ComplexFilterBank& b, int i, float x, Hash& h) {
         if (i == 3000) { b.setFineTune(30.0f); }
         h.add(b.processOctaves(x));
         h.add(b.processShift(x));
     }, 0x3e2ddee914806743ull},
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

// The block forms against one-sample calls on a twin bank: every output of every sum, bit for
// bit, over blocks of uneven lengths (shorter and longer than a group, and not multiples of
// it), with settings changed between blocks (reductions that send the sums to their
// one-sample path and back, the delays off, another bank, a capture) and one-sample calls
// mixed in on the block bank.
TEST(ComplexFilterBankHash, BlockFormsMatchOneSampleCalls) {
    const std::vector<float> x = input();
    const int lengths[] = {1, 7, 8, 9, 64, 3, 512, 13, 16, 100};
    for (int op = 0; op < 8; ++op) {
        for (int type = 0; type < 3; ++type) {
            ComplexFilterBank single(512, kFs, 8.0f, 4.0f, 5000.0f);
            ComplexFilterBank blocks(512, kFs, 8.0f, 4.0f, 5000.0f);
            for (ComplexFilterBank* bank : {&single, &blocks}) {
                bank->setType(type);
                bank->setTranspose(5);
                bank->setChordA(4);
                bank->setChordB(-5);
                bank->setChordC(12);
                bank->setHoldEnabled(true);
                bank->setHoldFixed(op == 6, false);
                bank->setFreezeMode(1);
                bank->setFreezeSwitch(1);
            }
            // Every output of the sum at sample i of a call, so that multi-output sums count fully.
            std::vector<float> expected;
            std::vector<float> got;
            const auto runOne = [op](ComplexFilterBank& bank, float v, std::vector<float>& out) {
                switch (op) {
                case 0:
                    out.push_back(bank.processShift(v));
                    break;
                case 1:
                    for (float o : bank.processOctaves(v)) {
                        out.push_back(o);
                    }
                    break;
                case 2:
                    for (float o : bank.processChord(v)) {
                        out.push_back(o);
                    }
                    break;
                case 3:
                    for (float o : bank.processDual(v)) {
                        out.push_back(o);
                    }
                    break;
                case 4:
                    out.push_back(bank.processTrack(v));
                    break;
                case 5:
                    out.push_back(bank.processDeepFreeze(v));
                    break;
                case 6:
                    out.push_back(bank.processFreeze(v));
                    break;
                default:
                    out.push_back(bank.processGatedFreeze(v));
                    break;
                }
            };
            const auto runBlock = [op](ComplexFilterBank& bank, const float* in, int n, std::vector<float>& out) {
                std::vector<float> y(static_cast<std::size_t>(n));
                std::vector<std::array<float, 6>> y6(static_cast<std::size_t>(n));
                std::vector<std::array<float, 3>> y3(static_cast<std::size_t>(n));
                std::vector<std::array<float, 2>> y2(static_cast<std::size_t>(n));
                switch (op) {
                case 0:
                    bank.processShiftBlock(in, y.data(), n);
                    break;
                case 1:
                    bank.processOctavesBlock(in, y6.data(), n);
                    break;
                case 2:
                    bank.processChordBlock(in, y3.data(), n);
                    break;
                case 3:
                    bank.processDualBlock(in, y2.data(), n);
                    break;
                case 4:
                    bank.processTrackBlock(in, y.data(), n);
                    break;
                case 5:
                    bank.processDeepFreezeBlock(in, y.data(), n);
                    break;
                case 6:
                    bank.processFreezeBlock(in, y.data(), n);
                    break;
                default:
                    bank.processGatedFreezeBlock(in, y.data(), n);
                    break;
                }
                for (int i = 0; i < n; ++i) {
                    const auto k = static_cast<std::size_t>(i);
                    switch (op) {
                    case 1:
                        out.insert(out.end(), y6[k].begin(), y6[k].end());
                        break;
                    case 2:
                        out.insert(out.end(), y3[k].begin(), y3[k].end());
                        break;
                    case 3:
                        out.insert(out.end(), y2[k].begin(), y2[k].end());
                        break;
                    default:
                        out.push_back(y[k]);
                        break;
                    }
                }
            };
            int at = 0;
            for (int block = 0; at < kSamples; ++block) {
                const int n = std::min(lengths[block % 10], kSamples - at);
                // Between blocks: reductions on and off, the delays off for a while, a capture and
                // an update; every fifth block runs as one-sample calls on both banks.
                for (ComplexFilterBank* bank : {&single, &blocks}) {
                    if (block == 12 || block == 20) {
                        const float reduction = block == 12 ? 0.3f : 0.0f;
                        bank->setChordReduction(reduction);
                        bank->setDualReduction(reduction);
                        bank->setGatedReduction(reduction);
                        bank->setNoDelay(block == 12);
                    }
                    if (block == 25) {
                        bank->capture(true);
                        bank->update(true);
                        bank->setFreezeSwitch(2);
                    }
                }
                for (int i = 0; i < n; ++i) {
                    runOne(single, x[static_cast<std::size_t>(at + i)], expected);
                }
                if (block % 5 == 4) {
                    for (int i = 0; i < n; ++i) {
                        runOne(blocks, x[static_cast<std::size_t>(at + i)], got);
                    }
                } else {
                    runBlock(blocks, x.data() + at, n, got);
                }
                at += n;
            }
            ASSERT_EQ(expected.size(), got.size());
            for (std::size_t i = 0; i < expected.size(); ++i) {
                ASSERT_EQ(bitsOf(expected[i]), bitsOf(got[i])) << "sum " << op << ", bank type " << type << ", output "
                                                               << i << ": " << expected[i] << " vs " << got[i];
            }
        }
    }
}
