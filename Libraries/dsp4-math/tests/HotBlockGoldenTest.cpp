// Output fingerprints of the costliest blocks (pitch filter bank, impulse-response processor,
// synth voices, diode clipper) on fixed inputs. The values were recorded from the plain
// per-band, per-tap and per-sample loops these blocks had before their inner loops were
// restructured for speed; the faster code computes the same operations in the same order, so
// the sampled outputs must match bit for bit (their floats print exactly in 9 digits) and the
// RMS, summed in double, to its printed digits. The filter-bank rows were recorded again when the
// fast arctangent came to scale z² by 0.28 (where it had scaled z by 0.28, then by z): a
// deliberate change of a rounding, in every form of the arctangent at once. The filter-bank and voice
// rows were recorded again when the attack/release followers came to form their coefficients
// 1 - exp(-1/(t fs)) in double, rounded once, another deliberate change of a rounding.
//
// Each fingerprint is the output's RMS and 24 samples spread over the run. Set
// VARNOCK_PRINT_GOLDEN=1 to print the fingerprints of the current code as table rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "dsp4-math/ComplexFilterBank.h"
#include "dsp4-math/DiodeClipper.h"
#include "dsp4-math/IRProcessor.h"
#include "dsp4-math/SynthVoice.h"

#include "GoldenOutput.h"

namespace {

// The blocks under test take their rate from here, but noiseAndPartials and the WAV header in
// runIr spell out 44100 themselves. Changing this value alone would shift the input's partials
// relative to the blocks and invalidate the recorded rows.
constexpr float kFs = 44100.0f;
// Sizes the filter bank and the impulse-response runs. The two block forms in runVoices declare a
// local kBlock that hides this one, so changing it here leaves the voice rows alone.
constexpr int kBlock = 512;
// Also fixes where the samples are taken, since fingerprintOf derives its stride from it. A new
// value means recording each row of kCases again, and a row with too few numbers would still
// compile, its tail filled with zeros.
constexpr int kPoints = 24;

using Fingerprint = std::array<double, kPoints + 1>; // RMS, then the samples

// Needs a non-empty y: the division by y.size() and the indexing below have no case for an empty
// one, so the golden test asserts that first. With fewer than kPoints samples the stride is 0 and
// each point reads y[0].
Fingerprint fingerprintOf(const std::vector<float>& y) {
    Fingerprint f{};
    double energy = 0.0;
    for (float v : y) {
        // Widening one factor makes the product a double, which holds the square of a float
        // exactly, so rounding enters only in the running sum and the steps after it.
        energy += static_cast<double>(v) * v;
    }
    f[0] = std::sqrt(energy / static_cast<double>(y.size()));
    // Each point sits in the middle of its stretch. For 8192 samples the stride is 341 and the
    // offset 170, so the points are 170, 511 and so on up to 8013; the 8 samples left over by the
    // integer division belong to no stretch.
    const std::size_t stride = y.size() / kPoints;
    for (int k = 0; k < kPoints; ++k) {
        f[static_cast<std::size_t>(k + 1)] = y[static_cast<std::size_t>(k) * stride + stride / 2];
    }
    return f;
}

// The bank of the pitch effects as their benchmark configures it. With reductions, the chord,
// dual and gated sums leave their top bands out from sample 3000 to 6000 (those bands keep
// their state meanwhile) and the shift sum runs without its delays over the same stretch.
std::vector<float> runBank(int op, int type, bool reductions = false) {
    // A fresh bank for each call keeps state from passing between table rows, so a row's numbers
    // do not depend on which rows ran before it.
    ComplexFilterBank bank(kBlock, kFs, 8.0f, 4.0f, 5000.0f);
    // Most bank rows use type 2. The reduced dual row uses type 1, so its numbers cannot be set
    // against those of the plain dual row to see what the reduction does.
    bank.setType(type);
    bank.setTranspose(7);
    bank.setChordA(4);
    bank.setChordB(7);
    bank.setChordC(12);
    bank.setHoldEnabled(true);
    bank.setFreezeMode(1);
    bank.setFreezeSwitch(1);
    // All bank rows share this input. The standard fixes the sequence of mt19937 but leaves the
    // mapping of uniform_real_distribution to the library, so another standard library may produce
    // other noise and with it other fingerprints.
    const std::vector<float> x = goldentest::noiseAndPartials(8192, 0.5f, 11);
    std::vector<float> y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The setters run before the sample of the same index is processed, so 3000 is the first
        // reduced sample and 6000 the first restored one. The ninth fingerprint point is sample
        // 2898 and the tenth 3239, which is why the plain and the switched shift rows agree in
        // their first nine samples and part at the tenth.
        if (reductions && (i == 3000 || i == 6000)) {
            const float reduction = i == 3000 ? 0.3f : 0.0f;
            bank.setChordReduction(reduction);
            bank.setDualReduction(reduction);
            bank.setGatedReduction(reduction);
            bank.setNoDelay(i == 3000);
        }
        // Every output of the multi-output sums counts, each with its own weight.
        switch (op) {
        case 0:
            y[i] = bank.processShift(x[i]);
            break;
        case 1: {
            const auto o = bank.processOctaves(x[i]);
            // Different weights make two swapped outputs change the sum, which a plain sum would
            // hide.
            y[i] = o[0] + 2.0f * o[1] + 3.0f * o[2] + 4.0f * o[3] + 5.0f * o[4] + 6.0f * o[5];
            break;
        }
        case 2: {
            const auto o = bank.processChord(x[i]);
            y[i] = o[0] + 2.0f * o[1] + 3.0f * o[2];
            break;
        }
        case 3: {
            const auto o = bank.processDual(x[i]);
            y[i] = o[0] + 2.0f * o[1];
            break;
        }
        case 4:
            y[i] = bank.processTrack(x[i]);
            break;
        case 5:
            // Captures come before samples 1024, 3072, 5120 and 7168. The first three fingerprint
            // points (170, 511 and 852) fall before the first capture and are recorded as 0; the
            // fourth, sample 1193, is the first to hold sound.
            if (i % 2048 == 1024) {
                bank.capture(true);
            }
            y[i] = bank.processDeepFreeze(x[i]);
            break;
        case 6:
            // Updates come before samples 0, 1024 and so on up to 7168, eight in all. The one at 0
            // precedes any input, and the row stays at 0 through point 852; sound first shows at
            // point 1193, after the update at 1024.
            if (i % 1024 == 0) {
                bank.update(true);
            }
            y[i] = bank.processFreeze(x[i]);
            break;
        default:
            // Live first, then frozen by onsets, then released.
            if (i == 0) {
                // Replaces the freeze mode and switch set before the loop, ahead of the first
                // sample, so the gated run really starts live.
                bank.setFreezeMode(0);
                bank.setFreezeSwitch(0);
            } else if (i == 3000) {
                bank.setFreezeMode(1);
                bank.setFreezeSwitch(1);
            } else if (i == 6000) {
                // Only the switch changes here; the mode stays at 1 from sample 3000 on. With
                // reductions on, the gated reduction changes at these same two indices, just
                // before the switch does.
                bank.setFreezeSwitch(2);
            }
            y[i] = bank.processGatedFreeze(x[i]);
            break;
        }
    }
    return y;
}

// Writes the low bytes of v, least significant first, as WAV header fields require, whatever the
// byte order of the host: put(out, 36, 4) gives the bytes 36, 0, 0, 0. At most 4 bytes may be
// asked for, since a larger count would shift a 32-bit value by its full width.
void put(std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

// A decaying noise response of L taps in a mono float WAV, through the processor block by
// block with the worker run at each hand-over, as the host does.
std::vector<float> runIr(int length, int partition, int head) {
    // The name varies only with the length. The table's three lengths differ, and a further row of
    // equal length would simply rewrite the file, as it is truncated on opening.
    const auto path =
        (std::filesystem::temp_directory_path() / ("varnock-golden-ir-" + std::to_string(length) + ".wav")).string();
    {
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> d(-0.5f, 0.5f);
        std::vector<float> h(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i) {
            // The envelope falls from 1 to about exp(-5) = 0.0067 at the last tap. The product is
            // already a float when it is divided by length, so the fraction is not lost to integer
            // division.
            h[static_cast<std::size_t>(i)] = d(rng) * std::exp(-5.0f * static_cast<float>(i) / length);
        }
        // Binary mode keeps the sample bytes from being translated as text. The stream lives only
        // in this scope: its destructor flushes and closes the file before loadFile reads it.
        std::ofstream out(path, std::ios::binary);
        const auto bytes = static_cast<std::uint32_t>(h.size() * 4);
        out.write("RIFF", 4);
        // The RIFF size counts all that follows this field: 4 bytes for WAVE, 24 for the fmt chunk
        // with its header and 8 for the data header make 36, plus the samples. For 2048 taps that
        // is 36 + 8192 = 8228.
        put(out, 36 + bytes, 4);
        out.write("WAVEfmt ", 8);
        // The length of the fmt body: the six fields that follow take 2 + 2 + 4 + 4 + 2 + 2 = 16
        // bytes. Adding or widening a field means changing this number and the 36 above.
        put(out, 16, 4);
        put(out, 3, 2); // IEEE float
        put(out, 1, 2);
        put(out, 44100, 4);
        // Bytes per second, which must agree with the rate, the one channel and the 4 bytes per
        // sample; the next field is the bytes per frame.
        put(out, 44100 * 4, 4);
        put(out, 4, 2);
        put(out, 32, 2);
        out.write("data", 4);
        put(out, bytes, 4);
        // Unlike the header fields, the samples go out in the host's own byte order, so the file
        // is a valid WAV only on a little-endian host.
        out.write(reinterpret_cast<const char*>(h.data()), static_cast<std::streamsize>(bytes));
    }
    IRProcessor ir(kBlock, kFs, length, 0, partition, head, 0, path);
    const bool loaded = ir.loadFile(path);
    // Removed before the result is checked, so that a failed load leaves no file behind either.
    std::filesystem::remove(path);
    if (!loaded) {
        // An empty result stands for a failed load; the test's ASSERT_FALSE on y.empty() turns it
        // into a failure that names the row.
        return {};
    }
    // Four blocks more than the response, so that even its last taps meet input. Only whole blocks
    // are run: for 44100 taps the 46148 samples make 90 blocks, or 46080 samples, and the last 68
    // are dropped.
    const std::vector<float> x = goldentest::noiseAndPartials(static_cast<std::size_t>(length) + 4 * kBlock, 1.0f, 3);
    const int blocks = static_cast<int>(x.size()) / kBlock;
    std::vector<float> y(static_cast<std::size_t>(blocks * kBlock));
    int fill = 0;
    for (int b = 0; b < blocks; ++b) {
        const auto at = static_cast<std::size_t>(b * kBlock);
        // Odd blocks in place, to keep in == out covered.
        if (b % 2 == 1) {
            std::copy(x.begin() + static_cast<long>(at), x.begin() + static_cast<long>(at) + kBlock,
                      y.begin() + static_cast<long>(at));
            ir.process(y.data() + at, y.data() + at, kBlock);
        } else {
            ir.process(x.data() + at, y.data() + at, kBlock);
        }
        // Counts the samples since the last hand-over. With a head of 512 the worker runs after
        // every block, with 2048 after every fourth; the loop would also serve a head shorter than
        // a block, running the worker several times. Calling it here, on the same thread and at
        // fixed points, keeps thread timing out of the output.
        fill += kBlock;
        while (fill >= head) {
            fill -= head;
            ir.runWorker();
        }
    }
    return y;
}

// How the eight voices are run: per sample per voice, processSingle likewise, each voice
// through a 512-sample block into one summing buffer, or all voices at once over the block.
enum class VoiceForm { process, single, block, lanes };

// Eight voices on neighbouring bands, summed as the synthesiser does.
std::vector<float> runVoices(VoiceForm form) {
    std::vector<SynthVoice> voices;
    for (int i = 0; i < 8; ++i) {
        SynthVoice voice(kFs);
        // Each centre is 1.25 times the one before, from 150 up to about 715 for the eighth voice.
        voice.setCentre(150.0f * std::pow(1.25f, static_cast<float>(i)));
        voice.setQ(8.0f);
        // Gives the voices waveforms 1, 2, 3, 1, 2, 3, 1, 2, so voices computed side by side in
        // the lanes form do not all share one waveform.
        voice.setOscWaveform1(1 + i % 3);
        voice.setOscWaveform2(12);
        voice.setOscWaveform3(4);
        voice.setPitchRatio2(2.0f);
        voice.setEnvAmount(0.5f);
        voice.setLfoShape(1);
        voice.setLfoDepth(0.3f);
        voice.setTremoloShape(0);
        voice.setTremoloDepth(0.2f);
        voices.push_back(voice);
    }
    const std::vector<float> x = goldentest::noiseAndPartials(8192, 0.5f, 17);
    // Must start at zero: the block and lanes forms add into y, and only the per-sample forms
    // assign to it.
    std::vector<float> y(x.size());
    if (form == VoiceForm::lanes) {
        // A block length that is not a multiple of the control interval, so that stretches
        // between control ticks cross block boundaries.
        constexpr int kBlock = 200;
        for (std::size_t start = 0; start < x.size(); start += kBlock) {
            // 8192 samples are 40 blocks of 200 and one of 192, so the last count has to be cut
            // short to stay inside both buffers.
            const int count = static_cast<int>(std::min<std::size_t>(kBlock, x.size() - start));
            SynthVoice::processVoicesBlockAdd(voices.data(), static_cast<int>(voices.size()), x.data() + start,
                                              y.data() + start, count, 1.0f);
        }
        return y;
    }
    if (form == VoiceForm::block) {
        constexpr int kBlock = 512;
        // Has no short last block: it relies on the input being a multiple of 512, here exactly 16
        // blocks. Another input length would need the clamp used for the lanes.
        for (std::size_t start = 0; start < x.size(); start += kBlock) {
            // The voices are added in index order onto a zero, the same order as the per-sample
            // sum below. Float addition depends on its order, so swapping voices here could change
            // the last bits.
            for (SynthVoice& voice : voices) {
                voice.processBlockAdd(x.data() + start, y.data() + start, kBlock, 1.0f);
            }
        }
        return y;
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        float sum = 0.0f;
        for (SynthVoice& voice : voices) {
            // Only fills the third argument of processSingle. Nothing reads it after the call, so
            // the row does not pin what it holds.
            float env2 = 0.0f;
            sum += form == VoiceForm::single ? voice.processSingle(x[i], 1.0f, env2) : voice.process(x[i], 1.0f);
        }
        y[i] = sum;
    }
    return y;
}

// The factor raises both the clipper's rate and the sample count, so each run spans the same time.
// The input generator still steps at 44.1 kHz, so at factor 8 its 196 Hz partial is 1568 Hz as the
// clipper sees it. The input can swing to about 5 either way while the recorded points stay within
// 0.62, so the clipping is well exercised.
std::vector<float> runClipper(int factor) {
    DiodeClipper clipper(2200.0f, 10e-9f, 2.52e-9f, 1.752f, kFs * static_cast<float>(factor), 0.02585f);
    const std::vector<float> x = goldentest::noiseAndPartials(static_cast<std::size_t>(2048 * factor), 5.0f, 23);
    std::vector<float> y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        y[i] = clipper.process(x[i]);
    }
    return y;
}

// The run is deferred in a function, so building the table computes no audio. The expected numbers
// follow the layout of fingerprintOf: the RMS first, then the samples in time order.
struct Case {
    const char* name;
    std::function<std::vector<float>()> run;
    Fingerprint expected;
};

// clang-format off
const Case kCases[] = {
    {"bank shift", [] { return runBank(0, 2); },
     {0.228570691, 5.52311758e-05, -0.00780670764, 0.0886057839, -0.159062028, 0.0385954306, 0.148811728, 0.0518061742, -0.0734606832, -0.0126679, -0.0215514414, 0.159501359, -0.00399775011, -0.327478141, 0.00438222941, 0.345696092, -0.251102358, -0.251145512, 0.31698814, 0.138507023, -0.39847675, -0.0299191307, 0.544254422, -0.150749534, -0.393697679}},
    {"bank octaves", [] { return runBank(1, 2); },
     {0.118814559, 4.4465678e-06, 6.22735897e-05, -0.0017122915, 0.0037529259, -0.00952460058, -0.0285366215, -0.0470151715, -0.0850236416, 0.0678999126, 0.0266228821, 0.0875455588, 0.148418695, 0.0196083374, 0.0450121015, 0.0564225204, 0.161632806, -0.000469449908, 0.107599504, 0.221727908, -0.13847366, -0.170450926, -0.119338602, 0.188560501, -0.183596209}},
    {"bank chord", [] { return runBank(2, 2); },
     {0.0464631629, 1.99520787e-06, -5.63539797e-05, -3.2456679e-05, -8.77230705e-05, 0.00186639489, 0.00154757919, 0.0136493444, -0.030314479, 0.0120429732, -0.0194357336, 0.0307468083, 0.0528202541, 0.00131284259, 0.0595542714, 0.0476880632, 0.0463861153, -0.0281398296, 0.085318327, 0.0610899255, -0.0439241678, 0.0256903786, 0.0391481519, -0.0141234696, -0.161549032}},
    {"bank dual", [] { return runBank(3, 2); },
     {0.0283995298, 7.46475393e-07, -1.26879368e-05, 0.00039175991, -7.87883764e-05, 0.00275797141, 0.00689754263, -0.000731954235, -0.0113109471, -0.00521082105, -0.0124393497, 0.00523686549, 0.0138480412, -0.0124113308, 0.00585200824, 0.0460050888, -0.0199616272, -0.036961142, 0.0352976397, 0.0174904894, -0.0619904138, -0.0304886159, 0.0706677362, -0.0461240485, -0.0875336602}},
    {"bank track", [] { return runBank(4, 2); },
     {0.025405565, -5.46905449e-06, -3.10562536e-05, -0.000653421623, -0.00444891863, -0.00294036535, 0.00779169658, 0.0026903206, -0.00361520774, -0.0191269517, -9.58540568e-07, 0.0121604381, 0.0196532346, -0.0409453921, -0.0100607071, 0.0159400813, 0.0124073299, 0.00847603381, -0.053967502, 0.0204686373, 0.0122853136, 0.0575183667, -0.0496806465, -0.0178715996, -0.0483784825}},
    {"bank deep freeze", [] { return runBank(5, 2); },
     {0.0977003991, 0, 0, 0, 0.0525761731, 0.0689753368, 0.0828479826, 0.0933329538, -0.0836685672, -0.0336478539, 0.103306435, 0.137858182, -0.180184811, -0.106570043, 0.255583972, 0.0303245001, -0.118829489, 0.191104293, 0.079902634, -0.184189245, 0.0550302863, 0.1746189, -0.118526593, -0.112799563, 0.251188427}},
    {"bank freeze", [] { return runBank(6, 2); },
     {0.104809161, 0, 0, 0, -0.0230605416, 0.00974491052, 0.037029922, -0.145584449, 0.0237223785, -0.0628440827, -0.0513356887, 0.0284026992, 0.0698696524, -0.148365706, 0.0337061025, 0.155018955, -0.111761704, -0.115538351, 0.173673734, 0.000719611533, -0.16243723, 0.128362447, 0.181632355, -0.15079236, -0.0693250075}},
    {"bank gated freeze", [] { return runBank(7, 2); },
     {0.003848328, -1.24625722e-05, 0.00030026224, -0.000695022463, -0.000453809625, 0.00245620613, -0.000454605673, -0.00186133606, 0.00121203274, -0.00268593291, -0.00165681122, -0.00260823057, 0.00505190575, 0.00545901386, -0.0057329312, -0.00702200178, 0.00968568027, 0.00806398317, -0.00451298803, -0.00670504244, 0.00596692041, -0.00176613615, -0.00854138937, 0.00580078643, 0.00318668992}},
    {"bank shift, bank A", [] { return runBank(0, 0); },
     {0.197545057, -0.000426763116, 0.014630368, 0.13237755, 0.323154539, -0.243963867, 0.126694411, 0.3448928, -0.210264757, -0.198453814, 0.347223103, 0.0878657848, -0.282788277, 0.159203738, 0.379525065, -0.341257989, -0.172728464, 0.414794385, -0.00532751577, -0.303433001, 0.22648108, 0.245004773, -0.249906197, -0.102257535, 0.229056761}},
    {"bank shift, bank B", [] { return runBank(0, 1); },
     {0.156959523, 0.00014619893, 0.00705391727, -0.00937344506, 0.00643889839, -0.383369446, 0.0694897696, 0.0529394187, -0.0816957653, 0.0617657304, 0.137533009, -0.141056299, 0.01157525, 0.185714275, -0.0507244729, -0.134871691, 0.176278427, -0.0579019934, -0.2220781, 0.18855837, 0.102318786, -0.251866102, -0.0612562001, 0.289539397, -0.104594707}},
    {"bank shift, delays off for a while", [] { return runBank(0, 2, true); },
     {0.188824543, 5.52311758e-05, -0.00780670764, 0.0886057839, -0.159062028, 0.0385954306, 0.148811728, 0.0518061742, -0.0734606832, -0.0126679, 0.0156595446, 0.310079545, -0.147579685, 0.109539777, -0.133191496, -0.0875080377, 0.371174067, 0.0421000272, -0.296913564, -0.136290759, 0.239239722, 0.0496843234, -0.101772562, 0.161338449, -0.231963605}},
    {"bank chord, reduced for a while", [] { return runBank(2, 2, true); },
     {0.0464005845, 1.99520787e-06, -5.63539797e-05, -3.2456679e-05, -8.77230705e-05, 0.00186639489, 0.00154757919, 0.0136493444, -0.030314479, 0.0120429732, -0.0233126432, 0.0312116407, 0.051377926, 0.00146629568, 0.0679284409, 0.0411164127, 0.0486058556, -0.0284081511, 0.0832186192, 0.0555571839, -0.0459695719, 0.0378651693, 0.0300831124, -0.00736371428, -0.161413997}},
    {"bank dual, reduced for a while", [] { return runBank(3, 1, true); },
     {0.0200259171, 1.24053838e-06, 1.36250765e-05, 0.000181101728, -0.000162774173, -0.00619215425, 0.000704424689, -0.00301669049, -0.0158743113, 0.0023640478, 0.0153821381, -0.00589315314, 0.0129772602, 0.0156495534, -0.0181169622, -0.0223699212, 0.0175885893, -0.00637106271, -0.0230256245, 0.0405146144, 0.0204097014, -0.0528615862, -0.0224983077, 0.0409877375, -0.00682146475}},
    {"bank gated freeze, reduced for a while", [] { return runBank(7, 2, true); },
     {0.00382179434, -1.24625722e-05, 0.00030026224, -0.000695022463, -0.000453809625, 0.00245620613, -0.000454605673, -0.00186133606, 0.00121203274, -0.00268593291, -0.00119067787, -0.00224619894, 0.00477650901, 0.00500038639, -0.00652502757, -0.00603970094, 0.0084775174, 0.00924356189, -0.00491288071, -0.00617380952, 0.00650966261, -0.00106433919, -0.00994047429, 0.00466854079, 0.00312168477}},
    {"ir 2048/64/512", [] { return runIr(2048, 64, 512); },
     {1.71402528, 0.443221539, -0.757106781, 0.541301787, 1.86945772, 2.60786533, 1.14230037, -2.27008271, -1.70781708, -0.708490133, 0.0971884951, -3.64607835, -0.883486629, 2.02530909, 3.25638103, -1.58769822, 1.6908288, 3.06306028, 2.3740344, -2.9261992, -2.04125547, -0.667045534, 0.458217084, -1.48735929, -1.19383454}},
    {"ir 8192/128/512", [] { return runIr(8192, 128, 512); },
     {4.29957607, -1.17340314, -5.61435127, -0.0931646079, 2.09507322, 0.626792848, 3.65101004, 11.6629648, 4.81985569, -7.35138464, -5.90902519, -3.07670403, -4.89636517, -7.7268219, 0.0788004398, 7.47725964, 3.97622442, -2.20135236, 2.70845699, 0.14861387, -7.02741718, -7.96111059, 0.347705245, 4.51358557, 3.48899531}},
    {"ir 44100/128/2048", [] { return runIr(44100, 128, 2048); },
     {6.37266733, 4.50285101, -9.62929535, 16.509449, -8.93873787, 4.48823833, 3.47096729, 1.94964814, 0.654615402, 4.51989365, -12.4133816, 5.17387486, -14.6168137, 7.54655075, -2.52432013, -2.49058962, 5.33918476, -5.2422123, 3.09548092, -7.56368065, 4.13253069, -2.83024693, 2.57035494, -1.73542261, 7.36654663}},
    {"voices process", [] { return runVoices(VoiceForm::process); },
     {0.0256757809, 1.6384131e-06, -5.75836675e-05, 0.00070547167, 0.00141803757, -0.00154739397, 0.000631400733, -0.00144411845, 0.0132100154, -0.0043807202, 0.00961499289, -0.0177570544, 0.0138326194, -0.0257456321, 0.0186695736, -0.0365470573, 0.0237664394, -0.0587323047, 0.0263674594, -0.0704201907, 0.0306594446, -0.0768915713, 0.0379882306, -0.0707021877, 0.0464379601}},
    {"voices process, block form", [] { return runVoices(VoiceForm::block); },
     {0.0256757809, 1.6384131e-06, -5.75836675e-05, 0.00070547167, 0.00141803757, -0.00154739397, 0.000631400733, -0.00144411845, 0.0132100154, -0.0043807202, 0.00961499289, -0.0177570544, 0.0138326194, -0.0257456321, 0.0186695736, -0.0365470573, 0.0237664394, -0.0587323047, 0.0263674594, -0.0704201907, 0.0306594446, -0.0768915713, 0.0379882306, -0.0707021877, 0.0464379601}},
    {"voices process, voices in lanes", [] { return runVoices(VoiceForm::lanes); },
     {0.0256757809, 1.6384131e-06, -5.75836675e-05, 0.00070547167, 0.00141803757, -0.00154739397, 0.000631400733, -0.00144411845, 0.0132100154, -0.0043807202, 0.00961499289, -0.0177570544, 0.0138326194, -0.0257456321, 0.0186695736, -0.0365470573, 0.0237664394, -0.0587323047, 0.0263674594, -0.0704201907, 0.0306594446, -0.0768915713, 0.0379882306, -0.0707021877, 0.0464379601}},
    {"voices single", [] { return runVoices(VoiceForm::single); },
     {0.0221865107, -6.23725418e-06, 7.16848153e-05, -0.000146023289, 0.000941676029, -0.00402328186, 0.00325847999, -0.0051012761, 0.00985301565, -0.00935856346, 0.0131777329, -0.0172313694, 0.0159183629, -0.0220764037, 0.0261422303, -0.0333083831, 0.0359013975, -0.037334498, 0.0485302024, -0.0481532291, 0.0449605919, -0.0498192869, 0.0428384915, -0.0472745001, 0.0434148721}},
    {"clipper x1", [] { return runClipper(1); },
     {0.490283634, 0.601421952, -0.503840208, 0.149302125, 0.301818162, -0.527509868, 0.321353972, 0.445849508, -0.580355406, 0.523970008, -0.273602515, -0.564330816, 0.566458344, -0.577796817, 0.59307313, -0.529043555, -0.452863783, 0.541868448, -0.49926573, -0.532378614, 0.489999533, -0.577706993, -0.230984375, 0.580078483, -0.59431392}},
    {"clipper x8", [] { return runClipper(8); },
     {0.473128657, 0.0691299066, -0.150882289, -0.4927966, -0.109738231, -0.601467609, -0.509787619, -0.602381825, -0.597660363, -0.472247273, -0.611546695, -0.5278036, -0.540054858, -0.573781371, 0.0925689191, -0.576439381, -0.442800581, 0.557927489, -0.521846652, 0.593953013, 0.40930286, 0.31803602, 0.548619866, 0.307922125, 0.576465607}},
};
// clang-format on

TEST(HotBlockGolden, OutputsMatchTheRecordedFingerprintsBitForBit) {
    // Only the presence of the variable counts, so setting it to 0 prints too. While printing, the
    // comparisons are skipped and the test can fail only on an empty output.
    const bool print = std::getenv("VARNOCK_PRINT_GOLDEN") != nullptr;
    for (const Case& c : kCases) {
        const std::vector<float> y = c.run();
        ASSERT_FALSE(y.empty()) << c.name;
        const Fingerprint got = fingerprintOf(y);
        if (print) {
            // Prints the name and the numbers but not the lambda that stands between them in
            // kCases, so that part of a row has to be kept when new numbers are pasted in.
            std::printf("    {\"%s\", {", c.name);
            for (std::size_t k = 0; k < got.size(); ++k) {
                // Nine significant digits identify any float, so the samples survive the trip
                // through text. The RMS is a double and is merely rounded by it, hence the
                // tolerance in its check.
                std::printf("%s%.9g", k == 0 ? "" : ", ", got[k]);
            }
            std::printf("}},\n");
            continue;
        }
        const double rms = c.expected[0];
        // Rounding to nine digits moves a value by at most 5 parts in 10^9, which the relative
        // tolerance of 1e-8 covers. For an RMS of 0.118814559 the rounding is up to 5e-10 and the
        // tolerance about 1.2e-9.
        EXPECT_NEAR(got[0], rms, 1e-8 * rms) << c.name << ": RMS";
        for (std::size_t k = 1; k < got.size(); ++k) {
            // The casts are needed: the table holds a decimal such as 0.0385954306 read as a
            // double, which generally differs from the widened float until both are rounded to
            // float. The comparison is by value, so 0 and -0 count as equal and a NaN never
            // matches.
            EXPECT_EQ(static_cast<float>(got[k]), static_cast<float>(c.expected[k]))
                << c.name << ": sample point " << k;
        }
    }
}

// The sampled points above miss most samples: the block form must give every one of them.
TEST(HotBlockGolden, VoiceBlockFormsMatchPerSampleCallsAtEverySample) {
    const std::vector<float> perSample = runVoices(VoiceForm::process);
    // processSingle is left out because it yields a different sound with a row of its own; the
    // rows for these two forms hold the same numbers as the per-sample one.
    for (const VoiceForm form : {VoiceForm::block, VoiceForm::lanes}) {
        const std::vector<float> y = runVoices(form);
        // The loop indexes both vectors by the length of the first, so a shorter y must stop the
        // test here.
        ASSERT_EQ(perSample.size(), y.size());
        for (std::size_t i = 0; i < perSample.size(); ++i) {
            // Stops at the first differing sample, the most useful one: voices carry state, so one
            // deviation can spread to the samples after it.
            ASSERT_EQ(perSample[i], y[i]) << (form == VoiceForm::block ? "block form" : "lanes") << ", sample " << i;
        }
    }
}

} // namespace
