// Output fingerprints of the costliest blocks (pitch filter bank, impulse-response processor,
// synth voices, diode clipper) on fixed inputs. The values were recorded from the plain
// per-band, per-tap and per-sample loops these blocks had before their inner loops were
// restructured for speed; the faster code computes the same operations in the same order, so
// the sampled outputs must match bit for bit (their floats print exactly in 9 digits) and the
// RMS, summed in double, to its printed digits.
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
     {0.228570691, 5.52311758e-05, -0.00780670764, 0.0886057764, -0.159062028, 0.0385954008, 0.148811728, 0.0518062413, -0.073460795, -0.0126680415, -0.0215514507, 0.159501389, -0.00399780879, -0.327477992, 0.00438221078, 0.345696092, -0.251102448, -0.251145542, 0.316988319, 0.138506979, -0.398476839, -0.0299193896, 0.544254601, -0.150749743, -0.393697619}},
    {"bank octaves", [] { return runBank(1, 2); },
     {0.118688252, 4.44242505e-06, 6.22029256e-05, -0.00171035656, 0.00374875055, -0.00951373111, -0.0285045877, -0.0469621718, -0.0849281549, 0.0678285509, 0.0265918709, 0.0874491259, 0.148247927, 0.0195811205, 0.0449646004, 0.0563663617, 0.161457181, -0.00044971332, 0.107474431, 0.221485883, -0.138311297, -0.170268774, -0.119223043, 0.188360721, -0.183403015}},
    {"bank chord", [] { return runBank(2, 2); },
     {0.0464137468, 1.99328906e-06, -5.62901441e-05, -3.24207358e-05, -8.76157865e-05, 0.00186430127, 0.00154587999, 0.0136347655, -0.0302818846, 0.0120298164, -0.0194145385, 0.0307137854, 0.0527652428, 0.00131188892, 0.0594887994, 0.0476353094, 0.0463381186, -0.0281090159, 0.0852298737, 0.0610239692, -0.0438692532, 0.0256600622, 0.0391180888, -0.0141123012, -0.161383584}},
    {"bank dual", [] { return runBank(3, 2); },
     {0.0283692769, 7.45739669e-07, -1.26735222e-05, 0.000391316426, -7.87019962e-05, 0.00275487616, 0.00688981498, -0.000731330714, -0.0112987701, -0.00520571601, -0.0124261361, 0.00523087056, 0.0138335489, -0.0123988558, 0.00584600447, 0.0459575988, -0.0199407917, -0.0369216315, 0.0352605358, 0.0174705908, -0.0619199388, -0.0304604601, 0.0705967546, -0.04607559, -0.0874421149}},
    {"bank track", [] { return runBank(4, 2); },
     {0.0253795015, -5.46562524e-06, -3.10247597e-05, -0.000652697054, -0.00444392581, -0.00293707871, 0.0077835233, 0.002688332, -0.00361081609, -0.0191051923, -3.82284639e-07, 0.0121475095, 0.0196337458, -0.0409002602, -0.0100528114, 0.015921209, 0.0123929279, 0.00846519414, -0.0539126173, 0.0204543136, 0.0122773014, 0.0574577749, -0.0496288612, -0.0178549439, -0.0483255051}},
    {"bank deep freeze", [] { return runBank(5, 2); },
     {0.0977001824, 0, 0, 0, 0.0525761731, 0.0689752549, 0.0828429312, 0.0932886079, -0.0836453587, -0.03376095, 0.103449158, 0.137776002, -0.180195779, -0.106612116, 0.255597532, 0.0303428881, -0.118732952, 0.191501677, 0.0797246769, -0.18362619, 0.0544284694, 0.175204813, -0.118343309, -0.112936132, 0.251038313}},
    {"bank freeze", [] { return runBank(6, 2); },
     {0.104809161, 0, 0, 0, -0.0230605416, 0.00974491052, 0.037029922, -0.145584449, 0.0237223785, -0.0628440827, -0.0513356887, 0.0284026992, 0.0698696524, -0.148365706, 0.0337061025, 0.155018955, -0.111761704, -0.115538351, 0.173673734, 0.000719611533, -0.16243723, 0.128362447, 0.181632355, -0.15079236, -0.0693250075}},
    {"bank gated freeze", [] { return runBank(7, 2); },
     {0.00384408248, -1.24484704e-05, 0.000299922744, -0.00069423829, -0.00045330383, 0.00245345291, -0.000454346678, -0.00185910054, 0.00121073914, -0.00268346025, -0.00165496045, -0.002605516, 0.00504621817, 0.00545267109, -0.00572638027, -0.00701383688, 0.00967532396, 0.00805493351, -0.00450790161, -0.00669706194, 0.00595998438, -0.0017641898, -0.00853250641, 0.00579482038, 0.00318329129}},
    {"bank shift, bank A", [] { return runBank(0, 0); },
     {0.197545057, -0.000426763116, 0.014630368, 0.132377535, 0.323154449, -0.243963897, 0.1266945, 0.34489283, -0.210264891, -0.19845365, 0.347223163, 0.087865755, -0.282788247, 0.159203812, 0.379525065, -0.341258138, -0.172728345, 0.414794445, -0.00532761822, -0.303432971, 0.22648111, 0.245004714, -0.249906242, -0.102257475, 0.229056716}},
    {"bank shift, bank B", [] { return runBank(0, 1); },
     {0.156959524, 0.00014619893, 0.00705391727, -0.00937344506, 0.00643903483, -0.383369476, 0.06948971, 0.0529394001, -0.0816957504, 0.0617657304, 0.137532979, -0.141056329, 0.0115752565, 0.18571426, -0.0507243834, -0.134871691, 0.176278502, -0.0579020679, -0.2220781, 0.1885584, 0.102318652, -0.251866192, -0.0612562001, 0.289539516, -0.104594775}},
    {"bank shift, delays off for a while", [] { return runBank(0, 2, true); },
     {0.188824543, 5.52311758e-05, -0.00780670764, 0.0886057764, -0.159062028, 0.0385954008, 0.148811728, 0.0518062413, -0.073460795, -0.0126680415, 0.0156595372, 0.310079485, -0.14757967, 0.109539874, -0.133191556, -0.08750806, 0.371173918, 0.0420999415, -0.296913505, -0.136290804, 0.239239767, 0.0496842004, -0.101772532, 0.161338419, -0.231963307}},
    {"bank chord, reduced for a while", [] { return runBank(2, 2, true); },
     {0.0463511599, 1.99328906e-06, -5.62901441e-05, -3.24207358e-05, -8.76157865e-05, 0.00186430127, 0.00154587999, 0.0136347655, -0.0302818846, 0.0120298164, -0.0232878551, 0.0311788097, 0.0513235591, 0.00146549661, 0.0678561479, 0.0410695858, 0.0485539362, -0.0283761248, 0.0831303, 0.0554950982, -0.0459156111, 0.0378280841, 0.0300594904, -0.00735873356, -0.161247164}},
    {"bank dual, reduced for a while", [] { return runBank(3, 1, true); },
     {0.0200046658, 1.23931841e-06, 1.36098379e-05, 0.000180896342, -0.000162591285, -0.0061851847, 0.000703627476, -0.00301331352, -0.0158566888, 0.00236164872, 0.015364537, -0.00588696776, 0.0129635744, 0.0156315546, -0.0180959031, -0.0223460533, 0.0175680593, -0.00636773696, -0.0230008103, 0.0404726863, 0.0203841496, -0.0528088138, -0.0224756151, 0.0409431458, -0.00681659672}},
    {"bank gated freeze, reduced for a while", [] { return runBank(7, 2, true); },
     {0.00381757796, -1.24484704e-05, 0.000299922744, -0.00069423829, -0.00045330383, 0.00245345291, -0.000454346678, -0.00185910054, 0.00121073914, -0.00268346025, -0.00118934095, -0.00224388391, 0.00477112504, 0.00499455165, -0.00651760306, -0.00603261497, 0.00846849941, 0.00923319254, -0.00490733515, -0.00616637617, 0.00650213053, -0.00106316491, -0.00993003324, 0.00466384646, 0.00311833527}},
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
