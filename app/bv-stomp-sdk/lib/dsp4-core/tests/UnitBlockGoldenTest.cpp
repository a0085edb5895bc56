// Output fingerprints of the two stereo unit bases (mutes, bypass cross-fade, clip flag) through
// a script of switches, recorded from the plain per-sample loops the bases had before their
// steady-state shortcuts. The faster code must give the same bits: each phase's fingerprint is
// a 64-bit FNV-1a hash over every output sample's bits and the clip flag read after each block,
// so a sign of zero or the last ulp of one sample changes it.
//
// The input has clipping peaks and signed zeros; the effect is stateful, offset and writes a
// negative zero now and then, so the dry and wet signals differ in every way the mixing can
// show. Two block lengths: the device's 512 and an odd 77 (the remainder paths of any unrolled
// or vectorised loop). Set VARNOCK_PRINT_GOLDEN=1 to print the current code's fingerprints.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BitPattern.h"
#include "dsp4-core/DspUnitBypassStereo/DspUnitBypassStereo.h"
#include "dsp4-core/DspUnitBypassStereo/DspUnitStereo.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"

namespace {

constexpr float kRate = 44100.0f;

// y = 0.6 x + 0.3 y[-1] + 0.05 per channel (a tail that rings on), and a negative zero on every
// 64th sample.
void effect(const float* in, float* out, int n, float& state) {
    for (int i = 0; i < n; ++i) {
        state = 0.6f * in[i] + 0.3f * state + 0.05f;
        out[i] = i % 64 == 0 ? -0.0f : state;
    }
}

class GoldenStereo : public DspUnitStereo {
public:
    explicit GoldenStereo(int blockSize) : DspUnitStereo("golden", blockSize, kRate), n(blockSize) {}
    void reset() override {}
    void processStereo(float* inL, float* inR, float* outL, float* outR) override {
        effect(inL, outL, n, stateL);
        effect(inR, outR, n, stateR);
    }
    void setArchiveHook(DspArchive&) override {}
    void getArchiveHook(DspArchive&) override {}
    void setBypass(bool) {}
    void initBypass(bool) {}
    void setBypassType(const std::string&) {}

private:
    int n;
    float stateL = 0.0f;
    float stateR = 0.0f;
};

class GoldenBypass : public DspUnitBypassStereo {
public:
    explicit GoldenBypass(int blockSize) : DspUnitBypassStereo("golden", blockSize, kRate), n(blockSize) {}
    void reset() override {}
    void processStereo(float* inL, float* inR, float* outL, float* outR) override {
        effect(inL, outL, n, stateL);
        effect(inR, outR, n, stateR);
    }
    void setArchiveHook(DspArchive&) override {}
    void getArchiveHook(DspArchive&) override {}

private:
    int n;
    float stateL = 0.0f;
    float stateR = 0.0f;
};

// Runs blocks of the shared input through a unit and hashes what comes out.
template <typename Unit> class Rig {
public:
    explicit Rig(int blockSize) : unit(blockSize), n(blockSize), left(blockSize), right(blockSize) {
        unit.connectInput(0, left.data(), 1);
        unit.connectInput(1, right.data(), 2);
    }

    std::uint64_t run(int blocks) {
        FloatRunHash hash;
        for (int b = 0; b < blocks; ++b) {
            for (int i = 0; i < n; ++i) { // the unit mutes its inputs in place: fresh every block
                left[i] = nextSample();
                right[i] = nextSample();
            }
            unit.process();
            for (int c = 0; c < 2; ++c) {
                hash.add(unit.getOutputBuffer(c), static_cast<std::size_t>(n));
            }
            hash.addWord(unit.getClipState() ? 1u : 0u);
        }
        return hash.value();
    }

    Unit unit;

private:
    float nextSample() {
        ++count;
        if (count % 37 == 0) {
            return -0.0f;
        }
        if (count % 41 == 0) {
            return 0.0f;
        }
        return dist(rng);
    }

    int n;
    std::vector<float> left;
    std::vector<float> right;
    std::mt19937 rng{2024};
    std::uniform_real_distribution<float> dist{-1.3f, 1.3f};
    long count = 0;
};

template <typename Unit> struct Phase {
    const char* name;
    std::function<void(Unit&)> action;
    int blocks;
};

// Every phase runs after the ones before it on the same unit. Set glides, init jumps; the bypass
// fade lasts 882 samples, the mutes settle within a few blocks.
template <typename Unit> std::vector<Phase<Unit>> script() {
    return {
        {"fade in from a new unit", [](Unit&) {}, 3},
        {"steady, effect in", [](Unit&) {}, 4},
        {"bypass glides to dry", [](Unit& u) { u.setBypass(true); }, 3},
        {"steady, bypassed", [](Unit&) {}, 3},
        {"bypass glides back", [](Unit& u) { u.setBypass(false); }, 3},
        {"Pre: bypassed by init",
         [](Unit& u) {
             u.setBypassType("Pre");
             u.initBypass(true);
         },
         3},
        {"Pre: glides in", [](Unit& u) { u.setBypass(false); }, 3},
        {"Pre: glides out", [](Unit& u) { u.setBypass(true); }, 4},
        {"PostNoPreKill: in by init",
         [](Unit& u) {
             u.setBypassType("PostNoPreKill");
             u.initBypass(false);
         },
         3},
        {"PostNoPreKill: glides out", [](Unit& u) { u.setBypass(true); }, 4},
        {"PostNoPreKill: glides in", [](Unit& u) { u.setBypass(false); }, 3},
        {"global bypass over Pre",
         [](Unit& u) {
             u.setBypassType("Pre");
             u.setGlobalFxBypass(true);
         },
         4},
        {"global bypass lifted", [](Unit& u) { u.setGlobalFxBypass(false); }, 3},
        {"input muted", [](Unit& u) { u.setMuteInput(true); }, 3},
        {"input unmuted", [](Unit& u) { u.setMuteInput(false); }, 4},
        {"output muted", [](Unit& u) { u.setMuteOutput(true); }, 3},
        {"output muted by init", [](Unit& u) { u.initMuteOutput(true); }, 2},
        {"output unmuted by init", [](Unit& u) { u.initMuteOutput(false); }, 4},
        {"input unmuted by init", [](Unit& u) { u.initMuteInput(false); }, 4},
        {"mute and bypass at once",
         [](Unit& u) {
             u.setMuteInput(true);
             u.setBypass(true);
         },
         3},
        {"both back at once",
         [](Unit& u) {
             u.setMuteInput(false);
             u.setBypass(false);
         },
         4},
    };
}

template <typename Unit> std::vector<std::uint64_t> fingerprints(int blockSize) {
    Rig<Unit> rig(blockSize);
    std::vector<std::uint64_t> result;
    for (const Phase<Unit>& phase : script<Unit>()) {
        phase.action(rig.unit);
        // A phase's length is given in device blocks of 512 samples.
        result.push_back(rig.run((phase.blocks * 512 + blockSize - 1) / blockSize));
    }
    return result;
}

void compare(const char* label, const std::vector<std::uint64_t>& actual, const std::vector<std::uint64_t>& expected,
             const std::vector<const char*>& names) {
    if (std::getenv("VARNOCK_PRINT_GOLDEN") != nullptr) {
        std::printf("%s:\n", label);
        for (std::uint64_t h : actual) {
            std::printf("    0x%016llxull,\n", static_cast<unsigned long long>(h));
        }
    }
    ASSERT_EQ(actual.size(), expected.size()) << label;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i], expected[i]) << label << ", phase " << i << " \"" << names[i] << "\"";
    }
}

template <typename Unit> std::vector<const char*> phaseNames() {
    std::vector<const char*> names;
    for (const Phase<Unit>& phase : script<Unit>()) {
        names.push_back(phase.name);
    }
    return names;
}

TEST(UnitBlockGolden, StereoBaseMutesAndClipFlag) {
    // The stereo base has no bypass: its phases exercise the mutes alone (the bypass actions are
    // no-ops on it).
    struct Case {
        int blockSize;
        std::vector<std::uint64_t> expected;
    };
    const Case cases[] = {
        {512, {0xa927cee9ea373259ull, 0x6dada70d804c035aull, 0x61aad8405157ba52ull, 0xc4e85d36eae5b1c7ull,
               0x6e3aee2dabadceb7ull, 0x64a44f187c37a7b1ull, 0xcce82453f9c6b154ull, 0xbf2ef348f5d73195ull,
               0xbaaad922944890e9ull, 0xa38a879e0d9cd8baull, 0xe114feaa78b2a2d8ull, 0x8fc7f303443ebc40ull,
               0x1758f946335d0d41ull, 0xfd9dcbe77293ba01ull, 0xf679ac30eedc406cull, 0x061acbacb0c324acull,
               0x384b29a9150c9645ull, 0xdc9adf93ac25a395ull, 0x7781c1314c25d633ull, 0x09806a898b77dad5ull,
               0xac00a30601571092ull}},
        {77, {0x931554f7ca33cebfull, 0xa584d85fc03072b8ull, 0x255603c8af343772ull, 0xefc10671b01d2dfbull,
              0xfdea2b35d4a2b9b0ull, 0x5fa216f53c7e76e1ull, 0x8a730152789ea4d7ull, 0xa63963c703159177ull,
              0x598da4dd5b47731aull, 0xc9531377fa9e7480ull, 0x45187f5ef88d33deull, 0x634e5c036499b880ull,
              0x08e4a7e8de9d677bull, 0x66ca45cafa00dafbull, 0xb5a5a54ec392e1ddull, 0x47c4aca6ebda7679ull,
              0xe3188f6822bd99c5ull, 0xd783c6b03d5750afull, 0x40a76f507efa4900ull, 0x3e23cae2a6d0d78dull,
              0xcf73beeabfd5d6e6ull}},
    };
    for (const Case& c : cases) {
        compare(("stereo base, block " + std::to_string(c.blockSize)).c_str(), fingerprints<GoldenStereo>(c.blockSize),
                c.expected, phaseNames<GoldenStereo>());
    }
}

TEST(UnitBlockGolden, BypassBaseFormsFadesMutesAndClipFlag) {
    struct Case {
        int blockSize;
        std::vector<std::uint64_t> expected;
    };
    const Case cases[] = {
        {512, {0xabb077962888564full, 0xf2e127d8cbd1265aull, 0xed2104f3afef121cull, 0x38e879650058b551ull,
               0xf9a827dd64fbde41ull, 0xb35ee9f369c383fbull, 0x495b75040d3da619ull, 0x2f86035a6f17693cull,
               0x6268feb2ca787e57ull, 0x121210c077eef978ull, 0x1a5c4c570ac3ef02ull, 0xcef6acfc3ef47728ull,
               0x6c37fd806c46a3cfull, 0x6b4418b0f5d18581ull, 0x5926876bbaeff4ecull, 0xe05949d911acdb2cull,
               0x5ccfb8a58bf6fc45ull, 0xe9fff6ff8016b415ull, 0x6b2fc15da5f03e33ull, 0x0a1bf52f5d254ea9ull,
               0x388be8cf83a58127ull}},
        {77, {0x1b83d1558fbf2a9eull, 0x3606940c8db835b8ull, 0x2398963eea252095ull, 0xb0d48a4bea9b5ec6ull,
              0x44086fdb444cf2c2ull, 0xbfd21fd81e4fa228ull, 0x92295ae1d74051e9ull, 0x95ccb391704725c9ull,
              0x034125a3db80d1c6ull, 0x2349d3a88786e0d7ull, 0x45ebebd1269f47bdull, 0xe708cd0adb1ffd93ull,
              0x5c92307c8afa8510ull, 0xa7a246bb799b4efbull, 0xdc4e1bfd2f4691ddull, 0xef081dc890f6d9f9ull,
              0x38f57f92a7263ac5ull, 0xf89f4f3d3a5e622full, 0x99425596254f8f00ull, 0x64939248590b8acbull,
              0x15d21fcf343eee47ull}},
    };
    for (const Case& c : cases) {
        compare(("bypass base, block " + std::to_string(c.blockSize)).c_str(), fingerprints<GoldenBypass>(c.blockSize),
                c.expected, phaseNames<GoldenBypass>());
    }
}

} // namespace
