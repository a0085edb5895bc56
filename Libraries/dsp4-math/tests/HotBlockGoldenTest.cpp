// Output fingerprints of the costliest blocks (pitch filter bank, impulse-response processor,
// synth voices, diode clipper) on fixed inputs. The values were recorded from the plain
// per-band, per-tap and per-sample loops these blocks had before their inner loops were
// restructured for speed; the faster code computes the same operations in the same order, so
// the sampled outputs must match bit for bit (their floats print exactly in 9 digits) and the
// RMS, summed in double, to its printed digits. The filter-bank rows were recorded again when the
// fast arctangent came to scale z² by 0.28 (where it had scaled z by 0.28, then by z): a
// deliberate change of a rounding, in every form of the arctangent at once.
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

constexpr float kFs = 44100.0f;
constexpr int kBlock = 512;
constexpr int kPoints = 24;

using Fingerprint = std::array<double, kPoints + 1>; // RMS, then the samples

Fingerprint fingerprintOf(const std::vector<float>& y) {
    Fingerprint f{};
    double energy = 0.0;
    for (float v : y) {
        energy += static_cast<double>(v) * v;
    }
    f[0] = std::sqrt(energy / static_cast<double>(y.size()));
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
    ComplexFilterBank bank(kBlock, kFs, 8.0f, 4.0f, 5000.0f);
    bank.setType(type);
    bank.setTranspose(7);
    bank.setChordA(4);
    bank.setChordB(7);
    bank.setChordC(12);
    bank.setHoldEnabled(true);
    bank.setFreezeMode(1);
    bank.setFreezeSwitch(1);
    const std::vector<float> x = goldentest::noiseAndPartials(8192, 0.5f, 11);
    std::vector<float> y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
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
            if (i % 2048 == 1024) {
                bank.capture(true);
            }
            y[i] = bank.processDeepFreeze(x[i]);
            break;
        case 6:
            if (i % 1024 == 0) {
                bank.update(true);
            }
            y[i] = bank.processFreeze(x[i]);
            break;
        default:
            // Live first, then frozen by onsets, then released.
            if (i == 0) {
                bank.setFreezeMode(0);
                bank.setFreezeSwitch(0);
            } else if (i == 3000) {
                bank.setFreezeMode(1);
                bank.setFreezeSwitch(1);
            } else if (i == 6000) {
                bank.setFreezeSwitch(2);
            }
            y[i] = bank.processGatedFreeze(x[i]);
            break;
        }
    }
    return y;
}

void put(std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

// A decaying noise response of L taps in a mono float WAV, through the processor block by
// block with the worker run at each hand-over, as the host does.
std::vector<float> runIr(int length, int partition, int head) {
    const auto path =
        (std::filesystem::temp_directory_path() / ("varnock-golden-ir-" + std::to_string(length) + ".wav")).string();
    {
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> d(-0.5f, 0.5f);
        std::vector<float> h(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i) {
            h[static_cast<std::size_t>(i)] = d(rng) * std::exp(-5.0f * static_cast<float>(i) / length);
        }
        std::ofstream out(path, std::ios::binary);
        const auto bytes = static_cast<std::uint32_t>(h.size() * 4);
        out.write("RIFF", 4);
        put(out, 36 + bytes, 4);
        out.write("WAVEfmt ", 8);
        put(out, 16, 4);
        put(out, 3, 2); // IEEE float
        put(out, 1, 2);
        put(out, 44100, 4);
        put(out, 44100 * 4, 4);
        put(out, 4, 2);
        put(out, 32, 2);
        out.write("data", 4);
        put(out, bytes, 4);
        out.write(reinterpret_cast<const char*>(h.data()), static_cast<std::streamsize>(bytes));
    }
    IRProcessor ir(kBlock, kFs, length, 0, partition, head, 0, path);
    const bool loaded = ir.loadFile(path);
    std::filesystem::remove(path);
    if (!loaded) {
        return {};
    }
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
        voice.setCentre(150.0f * std::pow(1.25f, static_cast<float>(i)));
        voice.setQ(8.0f);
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
    std::vector<float> y(x.size());
    if (form == VoiceForm::lanes) {
        // A block length that is not a multiple of the control interval, so that stretches
        // between control ticks cross block boundaries.
        constexpr int kBlock = 200;
        for (std::size_t start = 0; start < x.size(); start += kBlock) {
            const int count = static_cast<int>(std::min<std::size_t>(kBlock, x.size() - start));
            SynthVoice::processVoicesBlockAdd(voices.data(), static_cast<int>(voices.size()), x.data() + start,
                                              y.data() + start, count, 1.0f);
        }
        return y;
    }
    if (form == VoiceForm::block) {
        constexpr int kBlock = 512;
        for (std::size_t start = 0; start < x.size(); start += kBlock) {
            for (SynthVoice& voice : voices) {
                voice.processBlockAdd(x.data() + start, y.data() + start, kBlock, 1.0f);
            }
        }
        return y;
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        float sum = 0.0f;
        for (SynthVoice& voice : voices) {
            float env2 = 0.0f;
            sum += form == VoiceForm::single ? voice.processSingle(x[i], 1.0f, env2) : voice.process(x[i], 1.0f);
        }
        y[i] = sum;
    }
    return y;
}

std::vector<float> runClipper(int factor) {
    DiodeClipper clipper(2200.0f, 10e-9f, 2.52e-9f, 1.752f, kFs * static_cast<float>(factor), 0.02585f);
    const std::vector<float> x = goldentest::noiseAndPartials(static_cast<std::size_t>(2048 * factor), 5.0f, 23);
    std::vector<float> y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        y[i] = clipper.process(x[i]);
    }
    return y;
}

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
     {0.118688252, 4.44242505e-06, 6.22029256e-05, -0.00171035645, 0.00374875357, -0.00951373205, -0.0285045728, -0.0469621792, -0.08492814, 0.0678285584, 0.0265918709, 0.087449111, 0.148247987, 0.0195810385, 0.0449645668, 0.0563663207, 0.161457211, -0.000449672341, 0.107474566, 0.221485853, -0.138311267, -0.170268789, -0.119223207, 0.18836078, -0.18340306}},
    {"bank chord", [] { return runBank(2, 2); },
     {0.0464137475, 1.99328906e-06, -5.62901441e-05, -3.24206776e-05, -8.7615932e-05, 0.00186429895, 0.00154588744, 0.0136347543, -0.0302818827, 0.0120298136, -0.0194145665, 0.0307138022, 0.052765213, 0.00131189823, 0.0594887994, 0.0476353019, 0.0463381037, -0.0281090531, 0.0852299333, 0.0610239208, -0.0438691974, 0.0256600566, 0.0391180702, -0.0141122788, -0.161383688}},
    {"bank dual", [] { return runBank(3, 2); },
     {0.0283692769, 7.45739669e-07, -1.26735222e-05, 0.000391316484, -7.87018798e-05, 0.00275487732, 0.00688981544, -0.000731334265, -0.0112987645, -0.00520570716, -0.012426137, 0.00523086824, 0.0138335489, -0.0123988641, 0.00584601611, 0.0459576026, -0.0199407861, -0.0369216241, 0.0352605097, 0.0174705833, -0.061919935, -0.0304604284, 0.0705967396, -0.0460755751, -0.0874421224}},
    {"bank track", [] { return runBank(4, 2); },
     {0.0253795015, -5.46563842e-06, -3.10248288e-05, -0.00065269717, -0.00444392674, -0.00293708197, 0.00778352423, 0.00268833293, -0.00361082237, -0.019105196, -3.76312556e-07, 0.0121475114, 0.0196337625, -0.0409002528, -0.0100528011, 0.0159212146, 0.0123929428, 0.00846517738, -0.0539126284, 0.0204543099, 0.0122772949, 0.0574577712, -0.0496288724, -0.0178549401, -0.0483254902}},
    {"bank deep freeze", [] { return runBank(5, 2); },
     {0.0977003991, 0, 0, 0, 0.0525761731, 0.0689753368, 0.0828479826, 0.0933329538, -0.0836685672, -0.0336478539, 0.103306435, 0.137858182, -0.180184811, -0.106570043, 0.255583972, 0.0303245001, -0.118829489, 0.191104293, 0.079902634, -0.184189245, 0.0550302863, 0.1746189, -0.118526593, -0.112799563, 0.251188427}},
    {"bank freeze", [] { return runBank(6, 2); },
     {0.104809161, 0, 0, 0, -0.0230605416, 0.00974491052, 0.037029922, -0.145584449, 0.0237223785, -0.0628440827, -0.0513356887, 0.0284026992, 0.0698696524, -0.148365706, 0.0337061025, 0.155018955, -0.111761704, -0.115538351, 0.173673734, 0.000719611533, -0.16243723, 0.128362447, 0.181632355, -0.15079236, -0.0693250075}},
    {"bank gated freeze", [] { return runBank(7, 2); },
     {0.00384408249, -1.24484486e-05, 0.000299922656, -0.000694238581, -0.000453301764, 0.00245345477, -0.000454348017, -0.00185909937, 0.00121074461, -0.00268346397, -0.00165496219, -0.00260551763, 0.00504621537, 0.00545266736, -0.00572637422, -0.00701383455, 0.00967533235, 0.00805493165, -0.00450790348, -0.00669705495, 0.00595998112, -0.00176419073, -0.00853250735, 0.0057948227, 0.00318329502}},
    {"bank shift, bank A", [] { return runBank(0, 0); },
     {0.197545057, -0.000426763116, 0.014630368, 0.13237755, 0.323154539, -0.243963867, 0.126694411, 0.3448928, -0.210264757, -0.198453814, 0.347223103, 0.0878657848, -0.282788277, 0.159203738, 0.379525065, -0.341257989, -0.172728464, 0.414794385, -0.00532751577, -0.303433001, 0.22648108, 0.245004773, -0.249906197, -0.102257535, 0.229056761}},
    {"bank shift, bank B", [] { return runBank(0, 1); },
     {0.156959523, 0.00014619893, 0.00705391727, -0.00937344506, 0.00643889839, -0.383369446, 0.0694897696, 0.0529394187, -0.0816957653, 0.0617657304, 0.137533009, -0.141056299, 0.01157525, 0.185714275, -0.0507244729, -0.134871691, 0.176278427, -0.0579019934, -0.2220781, 0.18855837, 0.102318786, -0.251866102, -0.0612562001, 0.289539397, -0.104594707}},
    {"bank shift, delays off for a while", [] { return runBank(0, 2, true); },
     {0.188824543, 5.52311758e-05, -0.00780670764, 0.0886057839, -0.159062028, 0.0385954306, 0.148811728, 0.0518061742, -0.0734606832, -0.0126679, 0.0156595446, 0.310079545, -0.147579685, 0.109539777, -0.133191496, -0.0875080377, 0.371174067, 0.0421000272, -0.296913564, -0.136290759, 0.239239722, 0.0496843234, -0.101772562, 0.161338449, -0.231963605}},
    {"bank chord, reduced for a while", [] { return runBank(2, 2, true); },
     {0.0463511605, 1.99328906e-06, -5.62901441e-05, -3.24206776e-05, -8.7615932e-05, 0.00186429895, 0.00154588744, 0.0136347543, -0.0302818827, 0.0120298136, -0.0232878681, 0.0311788172, 0.0513235331, 0.0014655022, 0.0678561479, 0.0410696045, 0.0485539362, -0.0283761472, 0.0831303224, 0.055495061, -0.0459155738, 0.0378280617, 0.0300594904, -0.00735868141, -0.161247224}},
    {"bank dual, reduced for a while", [] { return runBank(3, 1, true); },
     {0.0200046658, 1.23931841e-06, 1.36098379e-05, 0.000180896342, -0.000162592216, -0.0061851819, 0.000703629572, -0.00301331375, -0.0158566888, 0.00236164825, 0.0153645389, -0.00588696776, 0.0129635744, 0.0156315546, -0.018095905, -0.0223460551, 0.0175680555, -0.00636772998, -0.023000814, 0.0404726863, 0.0203841515, -0.0528088138, -0.0224756263, 0.0409431383, -0.00681659579}},
    {"bank gated freeze, reduced for a while", [] { return runBank(7, 2, true); },
     {0.00381757797, -1.24484486e-05, 0.000299922656, -0.000694238581, -0.000453301764, 0.00245345477, -0.000454348017, -0.00185909937, 0.00121074461, -0.00268346397, -0.00118934026, -0.00224388461, 0.00477112224, 0.00499455165, -0.00651759934, -0.00603261497, 0.0084685022, 0.00923319347, -0.00490733515, -0.00616637617, 0.00650212308, -0.00106316409, -0.00993003324, 0.00466384133, 0.00311833387}},
    {"ir 2048/64/512", [] { return runIr(2048, 64, 512); },
     {1.71402528, 0.443221539, -0.757106781, 0.541301787, 1.86945772, 2.60786533, 1.14230037, -2.27008271, -1.70781708, -0.708490133, 0.0971884951, -3.64607835, -0.883486629, 2.02530909, 3.25638103, -1.58769822, 1.6908288, 3.06306028, 2.3740344, -2.9261992, -2.04125547, -0.667045534, 0.458217084, -1.48735929, -1.19383454}},
    {"ir 8192/128/512", [] { return runIr(8192, 128, 512); },
     {4.29957607, -1.17340314, -5.61435127, -0.0931646079, 2.09507322, 0.626792848, 3.65101004, 11.6629648, 4.81985569, -7.35138464, -5.90902519, -3.07670403, -4.89636517, -7.7268219, 0.0788004398, 7.47725964, 3.97622442, -2.20135236, 2.70845699, 0.14861387, -7.02741718, -7.96111059, 0.347705245, 4.51358557, 3.48899531}},
    {"ir 44100/128/2048", [] { return runIr(44100, 128, 2048); },
     {6.37266733, 4.50285101, -9.62929535, 16.509449, -8.93873787, 4.48823833, 3.47096729, 1.94964814, 0.654615402, 4.51989365, -12.4133816, 5.17387486, -14.6168137, 7.54655075, -2.52432013, -2.49058962, 5.33918476, -5.2422123, 3.09548092, -7.56368065, 4.13253069, -2.83024693, 2.57035494, -1.73542261, 7.36654663}},
    {"voices process", [] { return runVoices(VoiceForm::process); },
     {0.025648466, 1.63655704e-06, -5.75184895e-05, 0.000704682781, 0.00141641998, -0.00154553109, 0.000630823546, -0.00144201203, 0.013196094, -0.00437473552, 0.00960508175, -0.0177348517, 0.0138179474, -0.0257128924, 0.0186485965, -0.0365007743, 0.0237381998, -0.058663372, 0.0263366587, -0.0703420416, 0.0306259468, -0.0768133923, 0.0379468128, -0.0706427097, 0.0463850312}},
    {"voices process, block form", [] { return runVoices(VoiceForm::block); },
     {0.025648466, 1.63655704e-06, -5.75184895e-05, 0.000704682781, 0.00141641998, -0.00154553109, 0.000630823546, -0.00144201203, 0.013196094, -0.00437473552, 0.00960508175, -0.0177348517, 0.0138179474, -0.0257128924, 0.0186485965, -0.0365007743, 0.0237381998, -0.058663372, 0.0263366587, -0.0703420416, 0.0306259468, -0.0768133923, 0.0379468128, -0.0706427097, 0.0463850312}},
    {"voices process, voices in lanes", [] { return runVoices(VoiceForm::lanes); },
     {0.025648466, 1.63655704e-06, -5.75184895e-05, 0.000704682781, 0.00141641998, -0.00154553109, 0.000630823546, -0.00144201203, 0.013196094, -0.00437473552, 0.00960508175, -0.0177348517, 0.0138179474, -0.0257128924, 0.0186485965, -0.0365007743, 0.0237381998, -0.058663372, 0.0263366587, -0.0703420416, 0.0306259468, -0.0768133923, 0.0379468128, -0.0706427097, 0.0463850312}},
    {"voices single", [] { return runVoices(VoiceForm::single); },
     {0.0221628812, -6.23018968e-06, 7.16038121e-05, -0.000145858299, 0.000940611935, -0.00401876867, 0.0032548313, -0.00509559456, 0.00984208751, -0.0093479231, 0.0131627005, -0.0172119029, 0.0159002636, -0.0220517609, 0.0261138286, -0.0332730636, 0.0358628333, -0.0372938141, 0.0484777689, -0.0481024198, 0.0449121073, -0.0497657508, 0.042792622, -0.0472254977, 0.0433702357}},
    {"clipper x1", [] { return runClipper(1); },
     {0.490283634, 0.601421952, -0.503840208, 0.149302125, 0.301818162, -0.527509868, 0.321353972, 0.445849508, -0.580355406, 0.523970008, -0.273602515, -0.564330816, 0.566458344, -0.577796817, 0.59307313, -0.529043555, -0.452863783, 0.541868448, -0.49926573, -0.532378614, 0.489999533, -0.577706993, -0.230984375, 0.580078483, -0.59431392}},
    {"clipper x8", [] { return runClipper(8); },
     {0.473128657, 0.0691299066, -0.150882289, -0.4927966, -0.109738231, -0.601467609, -0.509787619, -0.602381825, -0.597660363, -0.472247273, -0.611546695, -0.5278036, -0.540054858, -0.573781371, 0.0925689191, -0.576439381, -0.442800581, 0.557927489, -0.521846652, 0.593953013, 0.40930286, 0.31803602, 0.548619866, 0.307922125, 0.576465607}},
};
// clang-format on

TEST(HotBlockGolden, OutputsMatchTheRecordedFingerprintsBitForBit) {
    const bool print = std::getenv("VARNOCK_PRINT_GOLDEN") != nullptr;
    for (const Case& c : kCases) {
        const std::vector<float> y = c.run();
        ASSERT_FALSE(y.empty()) << c.name;
        const Fingerprint got = fingerprintOf(y);
        if (print) {
            std::printf("    {\"%s\", {", c.name);
            for (std::size_t k = 0; k < got.size(); ++k) {
                std::printf("%s%.9g", k == 0 ? "" : ", ", got[k]);
            }
            std::printf("}},\n");
            continue;
        }
        const double rms = c.expected[0];
        EXPECT_NEAR(got[0], rms, 1e-8 * rms) << c.name << ": RMS";
        for (std::size_t k = 1; k < got.size(); ++k) {
            EXPECT_EQ(static_cast<float>(got[k]), static_cast<float>(c.expected[k]))
                << c.name << ": sample point " << k;
        }
    }
}

// The sampled points above miss most samples: the block form must give every one of them.
TEST(HotBlockGolden, VoiceBlockFormsMatchPerSampleCallsAtEverySample) {
    const std::vector<float> perSample = runVoices(VoiceForm::process);
    for (const VoiceForm form : {VoiceForm::block, VoiceForm::lanes}) {
        const std::vector<float> y = runVoices(form);
        ASSERT_EQ(perSample.size(), y.size());
        for (std::size_t i = 0; i < perSample.size(); ++i) {
            ASSERT_EQ(perSample[i], y[i]) << (form == VoiceForm::block ? "block form" : "lanes") << ", sample " << i;
        }
    }
}

} // namespace
