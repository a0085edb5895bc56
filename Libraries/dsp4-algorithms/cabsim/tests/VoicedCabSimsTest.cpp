#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "CabTestSignals.h"
#include "cabsim/CabSimList.h"
#include "cabsim/CabSimNone.h"
#include "common/VoicedCabSims.h"

namespace {

constexpr float kRate = 44100.0f;

struct Voiced {
    const char* id;
    const char* name;
    std::function<std::unique_ptr<VoicedCabSim>(float levelDb)> make;
    const tables::CabinetVoicing* voicing;
    float levelDb;
};

const std::vector<Voiced>& voicedCabinets() {
#define VLX_VOICED_ENTRY(id, Class, voicing, listLevelDb)                                                              \
    {id, #Class, [](float levelDb) { return std::unique_ptr<VoicedCabSim>(new Class(levelDb, kRate)); },               \
     &tables::voicing, listLevelDb},
    static const std::vector<Voiced> cabinets{VLX_VOICED_CABSIMS(VLX_VOICED_ENTRY)};
#undef VLX_VOICED_ENTRY
    return cabinets;
}

// The family's table: output gain (level + trim) in dB and the stage kinds in processing order
// (B biquad, S state-variable high-pass, E state-variable EQ).
struct Stated {
    const char* name;
    float outputGainDb;
    const char* kinds;
};
const Stated kStated[] = {
    {"CabSim57Wrennet", 6.0f, "17B"},         {"CabSim65Kelderan", 1.0f, "16B"},
    {"CabSim57Sablin", 6.0f, "15B"},          {"CabSim65Sablin", 2.0f, "16B"},
    {"CabSim65Morvel", 6.0f, "16B"},          {"CabSim1x12Quenby", 5.0f, "16B"},
    {"CabSimAC30Blue", -9.0f, "2S 14B"},      {"CabSim59Dorrick", -6.0f, "1S 15B"},
    {"CabSimJCM800", -4.0f, "2B 1S 13B"},     {"CabSim4x12Rect", 2.0f, "2S 14B"},
    {"CabSim4x12Rectifier", -9.0f, "19B"},    {"CabSim4x12Rect2", 2.0f, "2S 15B"},
    {"CabSim4x12KDZ", -1.5f, "2S 15B"},       {"CabSim4x12KDZ2", -1.5f, "2S 16B"},
    {"CabSimUmbrin", -12.0f, "15B"},          {"CabSim1x12EV", 0.0f, "4B 1S 10B 1E 1S"},
    {"CabSim1x12Grindel", 0.0f, "13B 1S 1B"}, {"CabSim4x12Friedman", -3.0f, "19B"},
    {"CabSim4x12Uber", -2.0f, "18B"},         {"CabSim4x12Soldano", -9.0f, "19B"},
    {"CabSimAmpegSVT8x10", 4.5f, "6B 1S"},    {"CabSimPLNBrisa4x10", 3.0f, "1B 1S 5B"},
    {"CabSimDrovinV3_2x10", 0.0f, "1S 11B"},  {"CabSimNeo8x10", 2.0f, "1S 11B"},
    {"CabSimAmpeg66B15", -3.0f, "2S 11B"},    {"CabSimDorrickTV1x15", 0.5f, "1S 7B"},
    {"CabSimDrovin1x15", 4.0f, "1S 6B"},      {"CabSimDualPeregal2xD130", 0.0f, "12B"},
    {"CabSimGa15Rvt", -15.0f, "15B"},         {"CabSim61SeprenSablin", -16.0f, "16B"},
    {"CabSim57Tolliver", -0.8f, "10B"},       {"CabSim2x12Quenby", 2.0f, "2S 14B"},
    {"CabSim4x12BFriedman", -2.5f, "20B"},    {"CabSimJCM8002", -4.0f, "2B 1S 14B"},
    {"CabSimPellum", -5.0f, "18B 4E"},        {"CabSimJC120", 0.0f, "18B"},
    {"CabSimPellumZuv", -3.0f, "16B 4E"},     {"CabSimJubilee", -8.0f, "22B"},
    {"CabSim4x10Alcorn", -2.0f, "18B 2E"},    {"CabSim3x10Halvard", -4.0f, "20B 2E"},
    {"CabSimBass1x18", 1.0f, "1B 1S 5B"},     {"CabSimVelmarPro2x15", 1.5f, "1S 7B"},
    {"CabSimVelmarPro4x10", 5.0f, "1S 6B"},   {"CabSimVelmarPro8x10", 2.0f, "2B 1S 5B"},
    {"CabSimDrovin1x10", 6.5f, "1B 2S 5B"},   {"CabSimDrovin1x12", 1.0f, "2B 1S 4B"},
    {"CabSimPLNOchrel2x10", 3.0f, "6B 1S"},   {"CabSimDrovinV3_1x10", 2.0f, "12B"},
};

std::string kindsOf(const tables::CabinetVoicing& voicing) {
    std::string kinds;
    char last = 0;
    int run = 0;
    const auto flush = [&] {
        if (run > 0) {
            kinds += (kinds.empty() ? "" : " ") + std::to_string(run) + last;
        }
    };
    for (std::size_t i = 0; i < voicing.count; ++i) {
        const tables::CabStageKind k = voicing.stages[i].kind;
        const char c = k == tables::CabStageKind::SvHp ? 'S'
                       : (k == tables::CabStageKind::SvBell || k == tables::CabStageKind::SvHighShelf ||
                          k == tables::CabStageKind::SvLowShelf)
                           ? 'E'
                           : 'B';
        if (c != last) {
            flush();
            last = c;
            run = 0;
        }
        ++run;
    }
    flush();
    return kinds;
}

// Steady-state gain in dB of a sine through a cabinet.
float gainDbAt(ICabSim& cabinet, float freqHz) {
    constexpr int kLength = 44100 / 2;
    std::vector<float> x(kLength);
    for (int i = 0; i < kLength; ++i) {
        x[i] = static_cast<float>(std::sin(2.0 * 3.141592653589793 * freqHz * i / kRate));
    }
    std::vector<float> y(kLength);
    cabinet.process(x.data(), y.data(), kLength);
    double in = 0.0;
    double out = 0.0;
    for (int i = kLength / 2; i < kLength; ++i) {
        in += static_cast<double>(x[i]) * x[i];
        out += static_cast<double>(y[i]) * y[i];
    }
    return static_cast<float>(10.0 * std::log10(out / in));
}

TEST(VoicedCabSims, EachCabinetHasItsChainAndOutputGain) {
    const std::vector<Voiced>& cabinets = voicedCabinets();
    ASSERT_EQ(cabinets.size(), std::size(kStated));
    const auto x = cabTestNoise(4096, 11);
    for (std::size_t c = 0; c < cabinets.size(); ++c) {
        const Voiced& v = cabinets[c];
        const Stated& s = kStated[c];
        ASSERT_STREQ(v.name, s.name);
        EXPECT_EQ(kindsOf(*v.voicing), s.kinds) << s.name;
        EXPECT_NEAR(v.levelDb + v.voicing->trimDb, s.outputGainDb, 1e-6f) << s.name;

        // The list's level plus the trim, over the bare chain (the same class at the level that
        // cancels its trim).
        const auto listed = v.make(v.levelDb);
        const auto bare = v.make(-v.voicing->trimDb);
        std::vector<float> y(x.size());
        std::vector<float> reference(x.size());
        listed->process(x.data(), y.data(), static_cast<int>(x.size()));
        bare->process(x.data(), reference.data(), static_cast<int>(x.size()));
        const float gain = std::pow(10.0f, s.outputGainDb / 20.0f);
        double peak = 0.0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            // The level and the trim act as one gain in the list and as two here, cancelling only to rounding.
            ASSERT_NEAR(y[i], reference[i] * gain, 1e-4f * (1.0f + std::fabs(y[i]))) << s.name << " at " << i;
            peak = std::max(peak, static_cast<double>(std::fabs(y[i])));
        }
        EXPECT_LT(peak, 100.0) << s.name;
        EXPECT_GT(peak, 1e-3) << s.name;
    }
}

TEST(VoicedCabSims, ThirteenSampleBlocksEqualPerSampleProcessingAndInPlace) {
    const auto x = cabTestNoise(13 * 20, 3);
    for (const Voiced& v : voicedCabinets()) {
        const auto blocks = v.make(v.levelDb);
        const auto samples = v.make(v.levelDb);
        const auto inPlace = v.make(v.levelDb);
        std::vector<float> a(x.size());
        std::vector<float> b(x.size());
        std::vector<float> c = x;
        for (std::size_t i = 0; i < x.size(); i += 13) {
            blocks->process(x.data() + i, a.data() + i, 13);
            inPlace->process(c.data() + i, c.data() + i, 13);
        }
        for (std::size_t i = 0; i < x.size(); ++i) {
            samples->process(x.data() + i, b.data() + i, 1);
        }
        EXPECT_EQ(a, b) << v.name;
        EXPECT_EQ(c, a) << v.name;
    }
}

// process runs each row of biquads as one series (groups of up to 16 in vector lanes): bit for bit
// the stages' passes in turn, for every cabinet's chain (rows of 1 to 22 biquads between its other
// stages), in blocks of several lengths, from a separate buffer and in place.
TEST(VoicedCabSims, BiquadRowsInSeriesGiveTheStagesPassesBits) {
    const auto x = cabTestNoise(3000, 5);
    for (const Voiced& v : voicedCabinets()) {
        const auto series = v.make(v.levelDb);
        const auto plain = v.make(v.levelDb);
        const auto seriesInPlace = v.make(v.levelDb);
        std::vector<float> a(x.size());
        std::vector<float> b(x.size());
        std::vector<float> c = x;
        std::size_t start = 0;
        for (int length : {1, 2, 31, 512, 1000, 1454}) {
            series->process(x.data() + start, a.data() + start, length);
            plain->processPlain(x.data() + start, b.data() + start, length);
            seriesInPlace->process(c.data() + start, c.data() + start, length);
            start += static_cast<std::size_t>(length);
        }
        ASSERT_EQ(start, x.size());
        EXPECT_EQ(a, b) << v.name;
        EXPECT_EQ(c, b) << v.name;
    }
}

// Cabinets of one voicing and rate share its designs, not their states: one built while another is
// playing starts at rest, and sounds as one built before that one played.
TEST(VoicedCabSims, ACabinetBuiltBesideAPlayingOneStartsAtRest) {
    const auto x = cabTestNoise(512, 9);
    for (const Voiced& v : voicedCabinets()) {
        const auto before = v.make(v.levelDb);
        const auto playing = v.make(v.levelDb);
        std::vector<float> y(x.size());
        playing->process(x.data(), y.data(), 512);
        const auto after = v.make(v.levelDb);
        std::vector<float> a(x.size());
        std::vector<float> b(x.size());
        before->process(x.data(), a.data(), 512);
        after->process(x.data(), b.data(), 512);
        EXPECT_EQ(a, b) << v.name;
        EXPECT_EQ(a, y) << v.name;
    }
}

template <class Cabinet> void expectCopiesPlayApart(const char* name, float levelDb) {
    const auto history = cabTestNoise(256, 10);
    const auto x = cabTestNoise(640, 11);
    const auto u = cabTestNoise(640, 12);
    const auto w = cabTestNoise(640, 13);
    const auto play = [](VoicedCabSim& cabinet, const std::vector<float>& in, std::size_t from, std::size_t count) {
        std::vector<float> y(count);
        cabinet.process(in.data() + from, y.data(), static_cast<int>(count));
        return y;
    };
    // Fresh cabinets given the same history and then the inputs the copies get.
    Cabinet asOriginal(levelDb, kRate);
    Cabinet asCopy(levelDb, kRate);
    Cabinet asAssigned(levelDb, kRate);
    Cabinet original(levelDb, kRate);
    auto source = std::make_unique<Cabinet>(levelDb, kRate);
    for (VoicedCabSim* cabinet :
         std::initializer_list<VoicedCabSim*>{&asOriginal, &asCopy, &asAssigned, &original, source.get()}) {
        play(*cabinet, history, 0, history.size());
    }
    Cabinet copy(original);
    Cabinet assigned(levelDb - 6.0f, kRate); // a level and states of its own, all replaced
    play(assigned, w, 0, 100);
    assigned = original;
    Cabinet survivor(*source);
    source.reset();
    for (std::size_t i = 0; i < 384; i += 128) {
        EXPECT_EQ(play(copy, u, i, 128), play(asCopy, u, i, 128)) << name << " copy at " << i;
        const auto fromOriginal = play(original, x, i, 128);
        EXPECT_EQ(fromOriginal, play(asOriginal, x, i, 128)) << name << " original at " << i;
        EXPECT_EQ(play(survivor, x, i, 128), fromOriginal) << name << " survivor at " << i;
        EXPECT_EQ(play(assigned, w, i, 128), play(asAssigned, w, i, 128)) << name << " assigned at " << i;
    }
    Cabinet moved(std::move(copy));
    Cabinet moveAssigned(levelDb, kRate);
    moveAssigned = std::move(assigned);
    for (std::size_t i = 384; i < 640; i += 128) {
        EXPECT_EQ(play(moved, u, i, 128), play(asCopy, u, i, 128)) << name << " moved at " << i;
        EXPECT_EQ(play(moveAssigned, w, i, 128), play(asAssigned, w, i, 128)) << name << " move-assigned at " << i;
        // The cabinets moved from play on beside them and take nothing of their states.
        play(copy, x, i, 128);
        play(assigned, x, i, 128);
    }
}

// A copy of a cabinet, made or assigned mid-play, plays on apart from its original: each sounds as
// a fresh cabinet given the same input since it was built, and a copy outlives its original. Moved,
// a copy plays on as before, whatever the cabinet it left plays after.
TEST(VoicedCabSims, ACopyPlaysApartFromItsOriginal) {
#define VLX_VOICED_COPY(id, Class, voicing, listLevelDb) expectCopiesPlayApart<Class>(#Class, listLevelDb);
    VLX_VOICED_CABSIMS(VLX_VOICED_COPY)
#undef VLX_VOICED_COPY
}

template <class Cabinet> void expectHeldInTheObject(const char* name, float levelDb) {
    const Cabinet designs(levelDb, kRate); // the voicing's stages at this rate, designed once
    AllocationCounter allocations;
    Cabinet built(levelDb, kRate);
    Cabinet copy(built);
    Cabinet moved(std::move(copy));
    copy = built;
    moved = std::move(copy);
    EXPECT_EQ(allocations.count(), 0u) << name;
}

// A cabinet holds its stages and runs in itself: once its voicing is designed at the rate, building,
// copying and moving one allocate nothing, so that its destruction has nothing to free.
TEST(VoicedCabSims, ACabinetHoldsItsStagesInItself) {
#define VLX_VOICED_HELD(id, Class, voicing, listLevelDb) expectHeldInTheObject<Class>(#Class, listLevelDb);
    VLX_VOICED_CABSIMS(VLX_VOICED_HELD)
#undef VLX_VOICED_HELD
}

TEST(VoicedCabSims, SilenceAfterResetAndAnEmptyBlockChangesNothing) {
    const auto x = cabTestNoise(256, 5);
    std::vector<float> zeros(256, 0.0f);
    for (const Voiced& v : voicedCabinets()) {
        const auto cabinet = v.make(v.levelDb);
        std::vector<float> y(256, 7.0f);
        cabinet->process(zeros.data(), y.data(), 256);
        EXPECT_EQ(y, zeros) << v.name;
        cabinet->process(x.data(), y.data(), 256);
        cabinet->reset();
        std::vector<float> untouched(4, 3.0f);
        cabinet->process(x.data(), untouched.data(), 0);
        EXPECT_EQ(untouched, std::vector<float>(4, 3.0f)) << v.name;
        cabinet->process(zeros.data(), y.data(), 256);
        EXPECT_EQ(y, zeros) << v.name;
        AllocationCounter allocations;
        cabinet->process(x.data(), y.data(), 256);
        EXPECT_EQ(allocations.count(), 0u) << v.name;
    }
    CabSimNone none(0.0f, kRate);
    std::vector<float> y(256);
    none.process(x.data(), y.data(), 256);
    EXPECT_EQ(y, x);
    // Built at -6.0206 dB it passes half the input.
    CabSimNone half(-6.0206f, kRate);
    half.process(x.data(), y.data(), 256);
    for (std::size_t i = 0; i < y.size(); ++i) {
        // -6.0206 dB is one half to the figure's printed digits.
        ASSERT_NEAR(y[i], 0.5f * x[i], 1e-6f) << i;
    }
}

// Where one stage of a fixed voicing dominates: the two 200 Hz high-passes of the 57 Wrennet, the
// 50 Hz state-variable high-pass of the SVT 8x10, the three -15 dB shelves at 9.5 kHz of the
// AC30 Blue and the 71.6 Hz high-pass of the Drovin 1x15, against the chain at 1 kHz.
TEST(VoicedCabSims, EachFixedVoicingCutsWhereItsDominantStageActs) {
    struct Case {
        const char* name;
        float freqHz;
        float atMostDbBelow1k;
    };
    const Case cases[] = {{"CabSim57Wrennet", 40.0f, -40.0f},
                          {"CabSimAmpegSVT8x10", 12.0f, -20.0f},
                          {"CabSimAC30Blue", 15000.0f, -30.0f},
                          {"CabSimDrovin1x15", 20.0f, -20.0f}};
    for (const Case& c : cases) {
        for (const Voiced& v : voicedCabinets()) {
            if (std::string(v.name) != c.name) {
                continue;
            }
            const float at1k = gainDbAt(*v.make(v.levelDb), 1000.0f);
            const float atF = gainDbAt(*v.make(v.levelDb), c.freqHz);
            EXPECT_LT(atF - at1k, c.atMostDbBelow1k) << c.name;
        }
    }
}

} // namespace
