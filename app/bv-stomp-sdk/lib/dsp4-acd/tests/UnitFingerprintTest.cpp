// The sound of every registered unit, held by a fingerprint: a 64-bit FNV-1a hash over the bits of
// every output sample of a fixed run, one line per unit and case in UnitFingerprints.golden beside
// this file. A speed rewrite must leave every line as it is; a change meant to alter a unit's sound
// updates that unit's lines in the same commit and says why.
//
// Cases, each on a unit of its own built afresh:
//   defaults     the unit as built, blocks of 512 (about 0.37 s, 1.5 s for a unit with repeats)
//   quarter      every control set to a quarter of its range or item list, switches flipped (not the
//                base's bypass and mutes)
//   threequarter every control at three quarters, switches at their defaults
//   defaults/77  the unit as built with blocks of 77 samples (the remainder paths of any vectorised or
//                chunked loop)
// The input depends on the sample index alone, so every block size hears the same signal: an
// exponential sine sweep on the left and noise over a 233 Hz sine on the right, 10,240 samples of
// signal (its peaks at -6 dBFS, a burst near full scale) and then 6,144 of silence, over and over, so
// tails and repeats are heard too.
//
// To refresh the file after a deliberate change, run the test executable
// (build/default/app/bv-stomp-sdk/lib/dsp4-acd/tests/dsp4-acd-tests) with VARNOCK_WRITE_GOLDEN=1 and
// --gtest_filter='UnitFingerprint.*', and check with `git diff` that only the units you meant to change moved.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BitPattern.h"
#include "UnitRig.h"
#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-acd/AcdDatabase/ModelDefinition.h"

namespace {

constexpr float kSampleRate = 44100.0f;
constexpr long kPeriod = 16384;
constexpr long kSignalSamples = 10240;
constexpr double kTwoPi = 6.283185307179586;

// The input at sample n of channel 0 or 1.
float inputAt(int channel, long n) {
    const long k = n % kPeriod;
    if (k >= kSignalSamples) {
        return 0.0f;
    }
    const double t = static_cast<double>(k) / kSampleRate;
    const double seconds = static_cast<double>(kSignalSamples) / kSampleRate;
    // A burst near full scale in the last 1024 samples of signal drives the clipping stages hard.
    const double level = k >= kSignalSamples - 1024 ? 0.95 : 0.5;
    if (channel == 0) {
        // 40 Hz to 8 kHz, exponentially: phase = 2 pi f0 T / ln(f1 / f0) (e^(t ln(f1 / f0) / T) - 1).
        const double rate = std::log(8000.0 / 40.0) / seconds;
        return static_cast<float>(level * std::sin(kTwoPi * 40.0 / rate * (std::exp(rate * t) - 1.0)));
    }
    // A linear congruential generator of our own, so the noise is the same on every library.
    std::uint32_t state = static_cast<std::uint32_t>(n) * 2654435761u + 12345u;
    state ^= state >> 15;
    state *= 2246822519u;
    state ^= state >> 13;
    const double noise = static_cast<double>(state) / 4294967295.0 * 2.0 - 1.0;
    return static_cast<float>(level * (0.4 * noise + 0.6 * std::sin(kTwoPi * 233.0 * t)));
}

struct Case {
    const char* name;
    int blockSize;
    double fraction; // where the controls are set; negative: left at their defaults
    int blocks;      // of a unit without repeats
    int blocksWithRepeats;
};

constexpr Case kCases[] = {
    {"defaults", 512, -1.0, 32, 128},
    {"quarter", 512, 0.25, 16, 48},
    {"threequarter", 512, 0.75, 16, 48},
    {"defaults/77", 77, -1.0, 96, 96},
};

// Reverb tails and delay repeats need a longer run to be heard.
bool hasRepeats(const acd::ModelDefinition& model) {
    return unitrig::hasFeedback(model) || model.algoCategory == "reverb";
}

class Fingerprint {
public:
    void add(const float* samples, int n) { hash.add(samples, static_cast<std::size_t>(n)); }
    std::string hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash.value()));
        return text;
    }

private:
    FloatRunHash hash;
};

std::string fingerprintOf(AcdDspUnitDatabase& database, const acd::ModelDefinition& model, const Case& c) {
    unitrig::UnitRig unit(database, model.modelId, c.blockSize, kSampleRate);
    if (c.fraction >= 0.0) {
        for (const acd::ControlDefinition& control : model.controls) {
            if (control.ownedByBase && control.controlType == "bool") {
                continue; // the base's bypass and mutes would leave nothing of the unit to hear
            }
            for (const vlx::WireValueVariant& value : unitrig::valueAt(control, c.fraction)) {
                unitrig::setTo(*unit->getParameter(control.controlId), value);
            }
        }
    }
    Fingerprint print;
    long sample = 0;
    const int blocks = hasRepeats(model) ? c.blocksWithRepeats : c.blocks;
    for (int block = 0; block < blocks; ++block, sample += c.blockSize) {
        for (int channel = 0; channel < 2; ++channel) {
            float* in = unit.input(channel);
            for (int i = 0; i < c.blockSize; ++i) {
                in[i] = inputAt(channel, sample + i);
            }
        }
        unit.process();
        for (int channel = 0; channel < unit->getNumOutputs(); ++channel) {
            print.add(unit->getOutputBuffer(channel), c.blockSize);
        }
    }
    return print.hex();
}

std::map<std::string, std::string> readGolden() {
    std::map<std::string, std::string> lines;
    std::ifstream file(VARNOCK_UNIT_FINGERPRINTS);
    std::string key, caseName, hash;
    while (file >> key >> caseName >> hash) {
        lines[key + " " + caseName] = hash;
    }
    return lines;
}

TEST(UnitFingerprint, EveryUnitSoundsAsItsGoldenLinesHold) {
    AcdDspUnitDatabase database;
    std::map<std::string, std::string> current;
    for (const std::string& id : database.getModelIds()) {
        const acd::ModelDefinition* model = acd::findModelDefinition(id);
        ASSERT_NE(model, nullptr) << id;
        for (const Case& c : kCases) {
            current[id + " " + c.name] = fingerprintOf(database, *model, c);
        }
    }

    if (std::getenv("VARNOCK_WRITE_GOLDEN") != nullptr) {
        std::ofstream file(VARNOCK_UNIT_FINGERPRINTS);
        for (const auto& [key, hash] : current) {
            file << key << ' ' << hash << '\n';
        }
        GTEST_SKIP() << "wrote " << current.size() << " lines to " << VARNOCK_UNIT_FINGERPRINTS;
    }

    const std::map<std::string, std::string> golden = readGolden();
    std::ostringstream moved;
    int differences = 0;
    for (const auto& [key, hash] : current) {
        const auto held = golden.find(key);
        if (held == golden.end() || held->second != hash) {
            moved << "\n  " << key << ": " << (held == golden.end() ? "no golden line" : held->second) << " -> "
                  << hash;
            ++differences;
        }
    }
    for (const auto& [key, hash] : golden) {
        if (current.count(key) == 0) {
            moved << "\n  " << key << ": no such unit now";
            ++differences;
        }
    }
    EXPECT_EQ(differences, 0) << "units whose sound moved (see this file's header to refresh):" << moved.str();
}

} // namespace
