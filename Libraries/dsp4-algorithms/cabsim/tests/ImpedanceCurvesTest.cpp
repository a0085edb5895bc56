#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "cabsim/ImpedanceCurves/ImpedanceCurveBuild.h"
#include "cabsim/ImpedanceCurves/ImpedanceCurveFacts.h"
#include "cabsim/ImpedanceCurves/ImpedanceCurveNames.h"
#include "cabsim/ImpedanceCurves/ImpedanceCurves.h"
#include "common/ImpedanceModelFactory.h"
#include "common/ImpedanceVoicings.h"

namespace {

using namespace impedance;

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(ImpedanceCurveIndex, WorkedValuesHoldInSinglePrecision) {
    struct Case {
        float hz;
        std::size_t index;
    };
    const Case cases[] = {
        {20.0f, 0},
        {0.0f, 0},
        {-1.0f, 0},
        {-kInf, 0},
        {20.5f, 0},
        {21.0f, 0},
        {21.0011f, 1},
        {22.0f, 1},
        {100.0f, 79},
        {440.0f, 419},
        {1000.0f, 979},
        {1000.5f, 980},
        {1020.0f, 999},
        {10000.0f, 9979},
        {19999.0f, 19978},
        {19999.5f, 19978},
        {20000.0f, 19979},
        {20000.5f, 19979},
        {1000000.0f, 19979},
        {kInf, 19979},
        {62.0f, 41},
        // The smallest float that reaches index 1, the largest float below 20 kHz, and a frequency
        // whose single-precision steps give one index more than exact arithmetic (8).
        {21.0000514984130859375f, 1},
        {19999.998046875f, 19978},
        {29.00045013427734375f, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frequencyToCurveIndex(c.hz), c.index) << c.hz << " Hz";
        EXPECT_EQ(impedanceCurveIndex(c.hz), c.index) << c.hz << " Hz";
        EXPECT_EQ(sicCurveIndex(c.hz), c.index) << c.hz << " Hz";
        EXPECT_EQ(speakerImpedanceCurveIndex(c.hz), c.index) << c.hz << " Hz";
        EXPECT_EQ(sicIndexForFrequency(c.hz), c.index) << c.hz << " Hz";
        EXPECT_EQ(frequencyToIndex(c.hz), c.index) << c.hz << " Hz";
    }
    EXPECT_EQ(frequencyToCurveIndex(std::nextafter(21.0000514984130859375f, 0.0f)), 0u);
}

TEST(ImpedanceCurveIndex, NotANumberReadsTheFirstElement) {
    EXPECT_EQ(frequencyToCurveIndex(std::numeric_limits<float>::quiet_NaN()), 0u);
    EXPECT_EQ(frequencyToCurveIndex(-std::numeric_limits<float>::quiet_NaN()), 0u);
    EXPECT_EQ(frequencyToCurveIndex(std::numeric_limits<float>::signaling_NaN()), 0u);
}

TEST(ImpedanceCurveIndex, TheRuleNotTheNominalFrequencyDecidesTheElement) {
    // Each element's own frequency, rounded to single precision, reads the element before it at
    // 2,510 of the 19,980 elements; one multiplication by 19979 / 19980, or double precision, would
    // give another count.
    std::size_t before = 0;
    for (std::size_t i = 0; i < kImpedanceCurveLength; ++i) {
        const std::size_t read = frequencyToCurveIndex(static_cast<float>(curveElementFrequencyHz(i)));
        ASSERT_LE(read, i);
        ASSERT_GE(read + 1, i);
        before += read < i ? 1 : 0;
        // Half a step above the element's frequency, the centre of its bin, reads the element itself.
        ASSERT_EQ(frequencyToCurveIndex(static_cast<float>(curveElementFrequencyHz(i) + 0.5 * 19980.0 / 19979.0)), i);
    }
    EXPECT_EQ(before, 2510u);
}

// On the half-hertz steps from 20 Hz to 20 kHz the single-precision rule gives one element more than
// exact arithmetic at exactly these ten frequencies, and the same element everywhere else.
TEST(ImpedanceCurveIndex, HalfHertzStepsDepartFromExactArithmeticOnlyAboveTenKilohertz) {
    const std::set<int> departing = {20021, 20023, 20025, 20027, 20029, 20033, 20035, 20041, 20043, 20049};
    for (int halfHz = 40; halfHz <= 40000; ++halfHz) {
        const std::size_t exact = static_cast<std::size_t>((halfHz - 40) * 19979LL / (2LL * 19980));
        const std::size_t read = frequencyToCurveIndex(static_cast<float>(halfHz) / 2.0f);
        ASSERT_EQ(read, exact + (departing.count(halfHz) ? 1 : 0)) << halfHz / 2.0 << " Hz";
    }
    EXPECT_EQ(frequencyToCurveIndex(10010.5f), 9990u);
}

TEST(ImpedanceCurveIndex, EveryWholeFrequencyReadsTheElementBelowAndEveryElementIsReached) {
    for (int hz = 21; hz <= 20000; ++hz) {
        ASSERT_EQ(frequencyToCurveIndex(static_cast<float>(hz)), static_cast<std::size_t>(hz - 21)) << hz << " Hz";
    }
}

TEST(ImpedanceCurveRegistry, HoldsTheSixtyEightKeysEachWithItsOwnCurve) {
    const auto& registry = impedanceCurves;
    ASSERT_EQ(registry.size(), 68u);
    EXPECT_EQ(&sicCurvesByName, &registry);
    EXPECT_EQ(&sicCurveMap, &registry);
    EXPECT_EQ(&sicCurves, &registry);
    EXPECT_EQ(&impedanceCurveMap, &registry);
    ASSERT_EQ(impedanceCurveNames().size(), 68u);
    std::set<const ImpedanceCurve*> objects;
    for (const std::string& name : impedanceCurveNames()) {
        const ImpedanceCurve& curve = getImpedanceCurve(name);
        EXPECT_EQ(&curve, registry.at(name)) << name;
        EXPECT_EQ(&impedanceCurveByName(name), &curve) << name;
        EXPECT_EQ(&sicCurve(name), &curve) << name;
        EXPECT_EQ(&findSicCurve(name), &curve) << name;
        EXPECT_EQ(&getSicCurve(name), &curve) << name;
        EXPECT_EQ(&getSpeakerImpedanceCurve(name), &curve) << name;
        EXPECT_EQ(&sicCurveFor(name), &curve) << name;
        EXPECT_EQ(&getSicResponseCurve(name), &curve) << name;
        EXPECT_EQ(sicCurvesByName.at(name), &curve) << name;
        EXPECT_EQ(speakerImpedanceCurves.at(name), &curve) << name;
        EXPECT_EQ(curve.size(), kImpedanceCurveLength) << name;
        objects.insert(&curve);
    }
    EXPECT_EQ(objects.size(), 68u);
}

// The lookups that return an address hand out the very curve of the registry, and the "None" curve for a
// name without an entry; the other registry names are the registry itself.
TEST(ImpedanceCurveRegistry, AddressLookupsAndRegistryNamesAreTheSameCurves) {
    EXPECT_EQ(&impedanceCurvesByName, &impedanceCurves);
    EXPECT_EQ(&sicResponseCurves, &impedanceCurves);
    EXPECT_EQ(&speakerImpedanceCurveMap, &impedanceCurves);
    EXPECT_EQ(&impedanceCurveMap, &impedanceCurves);
    EXPECT_EQ(&ImpedanceCurveMap, &impedanceCurves);
    for (const char* name : {"VelDorrick810Neo", "VelMorvelRvb_Jensen_C12K", "Mar412Cent100", "Vel57Wrennet", "None", "User"}) {
        const SicResponseCurve* curve = impedanceCurves.at(name);
        EXPECT_EQ(findImpedanceCurve(name), curve) << name;
        EXPECT_EQ(findSicResponseCurve(name), curve) << name;
        EXPECT_EQ(impedanceCurveForName(name), curve) << name;
        const SpeakerImpedanceCurve& found = findSpeakerImpedanceCurve(name);
        EXPECT_EQ(&found, curve) << name;
    }
    const ImpedanceCurve* none = impedanceCurves.at("None");
    for (const char* name : {"", "velDorrick810Neo", "VelDorrick810Neo ", "VelMorvelRvb_Jensen_C12k", "mar412Cent100",
                             "Mar412Cent100 ", "vel57Wrennet", "Vel57Wrennet "}) {
        EXPECT_EQ(findImpedanceCurve(name), none) << '"' << name << '"';
        EXPECT_EQ(findSicResponseCurve(name), none) << '"' << name << '"';
        EXPECT_EQ(impedanceCurveForName(name), none) << '"' << name << '"';
        EXPECT_EQ(&findSpeakerImpedanceCurve(name), none) << '"' << name << '"';
    }
}

// Every value of every curve lies between -6.96 and 15.01 dB.
TEST(ImpedanceCurveRegistry, EveryCurveLiesWithinTheSharedRange) {
    for (const auto& [name, curve] : impedanceCurves) {
        const auto [lowest, highest] = std::minmax_element(curve->begin(), curve->end());
        EXPECT_GE(*lowest, hundredthsToFloat(-696)) << name;
        EXPECT_LE(*highest, hundredthsToFloat(1501)) << name;
    }
}

TEST(ImpedanceCurveRegistry, NamesWithoutAKeyReadTheNoneCurveItself) {
    const ImpedanceCurve& none = getImpedanceCurve("None");
    EXPECT_EQ(&noneSicResponseCurve, &none);
    const char* const names[] = {"",
                                 "none",
                                 "NONE",
                                 "user",
                                 "USER",
                                 " User",
                                 "User ",
                                 "Ampeg810E ",
                                 "ampeg810e",
                                 "British212AlnicoBlue",
                                 "Kdz412G12H30",
                                 "TwoRock2x12Vertical"};
    for (const char* name : names) {
        EXPECT_EQ(&getImpedanceCurve(name), &none) << '"' << name << '"';
        EXPECT_EQ(&impedanceCurveByName(name), &none) << '"' << name << '"';
        EXPECT_EQ(&findSicCurve(name), &none) << '"' << name << '"';
        EXPECT_EQ(&getSicCurve(name), &none) << '"' << name << '"';
        EXPECT_EQ(&getSpeakerImpedanceCurve(name), &none) << '"' << name << '"';
        EXPECT_EQ(&sicCurveFor(name), &none) << '"' << name << '"';
        EXPECT_EQ(&getSicResponseCurve(name), &none) << '"' << name << '"';
    }
    for (float value : none) {
        ASSERT_EQ(value, 0.0f);
        ASSERT_FALSE(std::signbit(value));
    }
    EXPECT_EQ(impedanceCurves.size(), 68u);
    EXPECT_NE(&getImpedanceCurve("User"), &none);
}

// A lookup hands out the curve the build compiled in, allocating nothing (nothing is built on
// first use), and the compiled curves are the generator's own bit for bit (a sign of zero
// included): a generated file left stale or misread fails here, naming the curve.
TEST(ImpedanceCurveRegistry, HandsOutTheCompiledCurvesWhichAreTheGeneratorsBitForBit) {
    const std::vector<std::vector<float>> built = buildImpedanceCurves();
    ASSERT_EQ(built.size(), kImpedanceCurveNames.size());
    for (std::size_t k = 0; k < built.size(); ++k) {
        const std::string name = kImpedanceCurveNames[k];
        const AllocationCounter allocations;
        const ImpedanceCurve& curve = getImpedanceCurve(name);
        EXPECT_EQ(allocations.count(), 0u) << name;
        EXPECT_EQ(curve.size(), kImpedanceCurveLength) << name;
        EXPECT_EQ(curve.capacity(), kImpedanceCurveLength) << name;
        ASSERT_EQ(built[k].size(), curve.size()) << name;
        for (std::size_t i = 0; i < curve.size(); ++i) {
            if (std::memcmp(&built[k][i], &curve[i], sizeof(float)) != 0) {
                ADD_FAILURE() << name << " element " << i << ": compiled " << curve[i] << ", generated " << built[k][i];
                break;
            }
        }
    }
}

TEST(ImpedanceCurveValues, HundredthsAreStoredAsTheNearestFloat) {
    char text[32];
    for (int h = -10000; h <= 10000; ++h) {
        std::snprintf(text, sizeof text, "%d.%02d", h / 100, std::abs(h % 100));
        if (h < 0 && h > -100) {
            std::snprintf(text, sizeof text, "-0.%02d", -h);
        }
        ASSERT_EQ(hundredthsToFloat(h), std::strtof(text, nullptr)) << text;
    }
}

// The generator's own evaluation of a model's response (squared magnitudes, one sine and cosine per
// element) against the factory's analytic response, for every model, on a scaled axis too.
TEST(ImpedanceCurveGeneration, ModelResponseAgreesWithTheAnalyticResponse) {
    for (const impedance::ImpedanceModelInfo& model : impedance::impedanceModels()) {
        const std::optional<ImpedanceResponse> reference = impedanceResponse(model.cabinetName, 44100.0f);
        ASSERT_TRUE(reference) << model.cabinetName;
        for (const double scale : {1.0, 0.99686}) {
            const std::vector<double> db = impedanceModelCurveResponseDb(model.cabinetName, scale);
            ASSERT_EQ(db.size(), kImpedanceCurveLength) << model.cabinetName;
            for (std::size_t i = 0; i < kImpedanceCurveLength; i += 97) {
                // Two evaluations of one response (squared magnitudes, the analytic form) round apart in double.
                ASSERT_NEAR(db[i], reference->magnitudeDb(scale * curveElementFrequencyHz(i)), 1e-9)
                    << model.cabinetName << " element " << i << " scale " << scale;
            }
        }
    }
    EXPECT_TRUE(impedanceModelCurveResponseDb("NoSuchCabinet").empty());
}

// The sections a curve holds, worked in double: within a few ten-thousandths of a dB of the model
// as built (single-precision section values part most at the low end; an eight-decimal coefficient
// table by up to about 3.4e-4 dB), and on the side of a rounding midpoint the double arithmetic puts
// them, where the built model lies on the other (a count taken against the built model would count
// these elements the other way).
TEST(ImpedanceCurveGeneration, SectionsInDoubleSideAtTheMidpointsAsTheCurvesHoldThem) {
    struct Row {
        const char* model;
        double scale;
        std::size_t element;
        double stated; // dB, worked from the sections in double
        double within = 3e-4; // dB, the largest part from the built model
    };
    const Row rows[] = {
        {"VelHalvard_p10rf", 44100.0 / 44240.0, 10027, 4.1150007312},
        {"VelPellumZUV_JensenSpecial", 1.0, 4495, 1.2549998},
        {"Kasino_CTS_137_7014", 0.9968598913422718, 11, -1.4848401},
        {"Mar1960aV30", 0.99685, 4379, 2.7449993},
        // A one-pole low-pass with a zero among bells and shelves.
        {"VoxAC30_Celestion_Greenback", 0.9969, 2610, 3.30500004},
        // A plain one-pole low-pass among bells and shelves.
        {"Vel57CustomSablin_eminence", 1.0, 6374, 8.8649997},
        // A coefficient table held to eight decimals by the filter, to ten significant digits by
        // its curve: -0.615086 rounds to -0.62 where the eight decimals give -0.614865 (-0.61).
        {"VelDorrickGB", 0.99687, 4, -0.6150860, 3.5e-4},
        {"VelDorrickGB", 0.99687, 578, 0.0050009, 3.5e-4},
        // Held to sixteen digits by its curve: -0.5450122 rounds to -0.55 where the eight decimals
        // give -0.5449368 (-0.54).
        {"VelDorrick810Neo", 1.0, 157, -0.5450122, 3.6e-4},
        // Slope-form high shelves (S = Q/4) among bells, and a one-pole high-pass.
        {"Mar412Cent100", 1.0, 220, 0.2849823350},
        {"Mar412Cent100", 1.0, 3406, 1.0450016287},
        {"Mar412Cent100", 0.9969, 6, -2.0150039821},
        {"British212Greenback", 1.0, 4296, 0.9550016568},
    };
    for (const Row& r : rows) {
        const std::vector<double> stated = statedModelCurveResponseDb(r.model, r.scale);
        const std::vector<double> built = impedanceModelCurveResponseDb(r.model, r.scale);
        ASSERT_EQ(stated.size(), kImpedanceCurveLength) << r.model;
        EXPECT_NEAR(stated[r.element], r.stated, 2e-7) << r.model;
        EXPECT_NE(std::lround(stated[r.element] * 100.0), std::lround(built[r.element] * 100.0)) << r.model;
        EXPECT_EQ(countedModelCurveResponseDb(r.model, r.scale), stated) << r.model;
        EXPECT_EQ(countedModelCurveResponseDb(r.model, r.scale, false, true), built) << r.model;
        for (std::size_t i = 0; i < kImpedanceCurveLength; i += 37) {
            // The stated decimals and the built design are two sections, apart by each row's bound.
            ASSERT_NEAR(stated[i], built[i], r.within) << r.model << " element " << i;
        }
    }
    // The double-precision shelves (BqHighShelfDouble, BqLowShelfDouble) are designed from the same
    // cookbook slope form, so the sections worked from the decimals lie within a hair of them.
    for (const char* model : {"Vel57Wrennet", "Vel68SablinG12V70", "TwoRock2x12Vertical", "Diezel412FV"}) {
        const std::vector<double> stated = statedModelCurveResponseDb(model);
        const std::vector<double> built = impedanceModelCurveResponseDb(model);
        ASSERT_EQ(stated.size(), kImpedanceCurveLength) << model;
        for (std::size_t i = 0; i < kImpedanceCurveLength; i += 37) {
            ASSERT_NEAR(stated[i], built[i], 1e-6) << model << " element " << i;
        }
    }
    EXPECT_TRUE(statedModelCurveResponseDb("NoSuchCabinet").empty());
}

// The model levels that single curve elements are compared with: the gain itself, to the digits it
// is quoted with, and where the stored value departs from the rounded gain, the rounded gain too.
TEST(ImpedanceCurveGeneration, ModelLevelsBesideSingleElementsHoldTheirDigits) {
    struct Row {
        const char* model;
        double scale;
        std::size_t element;
        double levelDb;
        double within; // half a unit of the last digit quoted
    };
    const Row levels[] = {
        {"Vel65SablinGB", 0.99686, 73, 5.966, 5e-4},
        {"Vel65SablinGB", 0.99686, 19979, 14.682, 5e-4},
        {"Vel65SablinJBLD120f", 0.99686, 38, 7.818, 5e-4},
        {"Vel65SablinJBLD120f", 0.99686, 424, -0.216, 5e-4},
        {"Vel65SablinJBLD120f", 0.99686, 19979, 9.187, 5e-4},
        // The 0.01 of the lowest elements is the model's own level, not a floor.
        {"VelPellumZUV_JensenSpecial", 1.0, 0, 0.0067, 5e-5},
    };
    for (const Row& r : levels) {
        const std::vector<double> db = impedanceModelCurveResponseDb(r.model, r.scale);
        ASSERT_EQ(db.size(), kImpedanceCurveLength) << r.model;
        EXPECT_NEAR(db[r.element], r.levelDb, r.within) << r.model << " element " << r.element;
    }

    // Elements whose stored value is not the model's gain rounded to hundredths (the model read at
    // the scaled frequency where the curve follows it there).
    struct Rounded {
        const char* model;
        double scale;
        std::size_t element;
        long roundedHundredths;
        long storedHundredths;
    };
    const Rounded rounded[] = {
        {"VelDorrick115Neo", 1.0, 29, 12, 11},         // 50 Hz
        {"VelSablinRvb_c12k", 1.0, 79, 611, 616},      // 100 Hz
        {"VelKelderanGB", 0.99687, 179, 96, 95},       // 199 Hz
        {"VelKelderanGB", 0.99687, 249, 75, 74},       // 269 Hz, the first of the bottom
        {"VelKelderanGB", 0.99687, 19961, 1389, 1390}, // 19,982 Hz, the first of the top value
    };
    for (const Rounded& r : rounded) {
        const std::vector<double> db = impedanceModelCurveResponseDb(r.model, r.scale);
        ASSERT_EQ(db.size(), kImpedanceCurveLength) << r.model;
        EXPECT_EQ(std::lround(db[r.element] * 100.0), r.roundedHundredths) << r.model << " element " << r.element;
        EXPECT_EQ(std::lround(getImpedanceCurve(r.model)[r.element] * 100.0f), r.storedHundredths)
            << r.model << " element " << r.element;
    }
}

// VelDorrickGB's bass resonance is its second section: poles at 75.57 Hz with radius 0.997886 and
// zeros at 73.79 Hz with radius 0.996467, at 44,100 Hz.
TEST(ImpedanceCurveGeneration, VelDorrickGBResonanceSectionPlacesItsPolesAndZeros) {
    const SosSet<double, 3>* set = doubleTableSet(ImpedanceId::VelDorrickGB);
    ASSERT_NE(set, nullptr);
    const SosRow<double>& row = (*set)[1];
    const auto root = [](double c1, double c2) {
        // The complex root of z^2 + c1 z + c2 in the upper half plane: radius and angle in Hz.
        const double radius = std::sqrt(c2);
        const double angle = std::acos(-c1 / (2.0 * radius));
        return std::pair<double, double>(radius, angle * 44100.0 / (2.0 * 3.14159265358979323846));
    };
    const auto poles = root(row.a1, row.a2);
    const auto zeros = root(row.b1 / row.b0, row.b2 / row.b0);
    EXPECT_NEAR(poles.first, 0.997886, 5e-7);
    EXPECT_NEAR(poles.second, 75.57, 5e-3);
    EXPECT_NEAR(zeros.first, 0.996467, 5e-7);
    EXPECT_NEAR(zeros.second, 73.79, 5e-3);
}

// Mar412G1265's values belong to its model at 44,100 Hz: within 0.043 dB of it there (held by its
// data file), while the same sections designed and evaluated at 48,000 Hz depart from the values by
// up to 0.22 dB, near 17.9 kHz.
TEST(ImpedanceCurveData, Mar412G1265DepartsFromItsModelAt48kHz) {
    const ImpedanceCurve& curve = getImpedanceCurve("Mar412G1265");
    const std::vector<double> at48k = statedModelCurveResponseDb("Mar412G1265", 1.0, false, 48000.0);
    const std::vector<double> at44k = statedModelCurveResponseDb("Mar412G1265");
    ASSERT_EQ(at48k.size(), kImpedanceCurveLength);
    ASSERT_EQ(at44k.size(), kImpedanceCurveLength);
    double largest48k = 0.0;
    double largest44k = 0.0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < kImpedanceCurveLength; ++i) {
        const double off = std::fabs(static_cast<double>(curve[i]) - at48k[i]);
        if (off > largest48k) {
            largest48k = off;
            at = i;
        }
        largest44k = std::max(largest44k, std::fabs(static_cast<double>(curve[i]) - at44k[i]));
    }
    EXPECT_GE(largest48k, 0.215);
    EXPECT_LT(largest48k, 0.225);
    EXPECT_NEAR(curveElementFrequencyHz(at), 17900.0, 50.0) << "element " << at;
    EXPECT_LE(largest44k, 0.043);
    EXPECT_TRUE(statedModelCurveResponseDb("VelDorrickGB", 1.0, false, 48000.0).empty());
}

// A parametric model with some stages moved in frequency: moved by a factor of one it is the model's
// own response; moved, only the moved stages' band changes; a model without stages or a stage it
// lacks gives nothing.
TEST(ImpedanceCurveGeneration, StagesMovedInFrequencyChangeOnlyTheirBand) {
    const std::vector<double> own = impedanceModelCurveResponseDb("VelMorvelRvb_Jensen_C12K");
    const std::vector<double> same =
        impedanceModelCurveResponseDb("VelMorvelRvb_Jensen_C12K", 1.0, false, StageFrequencyScale{1.0, {2, 3, 4, 5}});
    ASSERT_EQ(same.size(), kImpedanceCurveLength);
    for (std::size_t i = 0; i < kImpedanceCurveLength; i += 97) {
        ASSERT_EQ(same[i], own[i]) << "element " << i;
    }
    const std::vector<double> moved =
        impedanceModelCurveResponseDb("VelMorvelRvb_Jensen_C12K", 1.0, false, StageFrequencyScale{1.0035, {2, 3, 4, 5}});
    ASSERT_EQ(moved.size(), kImpedanceCurveLength);
    EXPECT_GT(std::fabs(moved[50] - own[50]), 0.005); // the flank of the 76 Hz bell
    EXPECT_NEAR(moved[15000], own[15000], 1e-4);      // the shelves alone up there
    EXPECT_TRUE(impedanceModelCurveResponseDb("VelMorvelRvb_Jensen_C12K", 1.0, false, StageFrequencyScale{1.0, {6}}).empty());
    EXPECT_TRUE(impedanceModelCurveResponseDb("NoSuchCabinet", 1.0, false, StageFrequencyScale{1.0, {}}).empty());
}

// The flicker counts a file may state (steps back, reversals, off-level runs by length and side,
// fall-back lengths), each stated alone over a plain rising ramp that has none of them: the
// generator meets each exactly and the ramp keeps its course and its steps of a hundredth.
TEST(ImpedanceCurveGeneration, FlickerCountsAreMetOnARamp) {
    const auto ramp = [] {
        CurveFacts f;
        f.name = "ramp";
        f.source = CurveSource::Rows;
        f.pins = {{0, 0}, {19979, 400}};
        f.shape = {{{0, 19979}, CurveCourse::Rise, 1, false, std::nullopt}};
        return f;
    };
    struct Counts {
        std::size_t falls = 0;
        std::size_t reversals = 0;
        std::vector<std::size_t> offRuns = std::vector<std::size_t>(3, 0); // by length 1..3
        std::size_t above = 0;
        std::size_t below = 0;
        std::vector<std::size_t> fallBackLengths = std::vector<std::size_t>(4, 0); // 1..3, then longer
    };
    const auto count = [](const std::vector<int>& v, const ElementRange& r) {
        Counts c;
        int direction = 0;
        for (std::size_t i = r.from; i < r.to; ++i) {
            const int d = v[i + 1] - v[i];
            c.falls += d == -1 ? 1 : 0;
            if (d != 0) {
                c.reversals += direction != 0 && (d > 0) != (direction > 0) ? 1 : 0;
                direction = d;
            }
        }
        std::vector<std::pair<std::size_t, int>> runs; // length, level
        for (std::size_t start = r.from, i = r.from + 1; i <= r.to + 1; ++i) {
            if (i > r.to || v[i] != v[start]) {
                runs.emplace_back(i - start, v[start]);
                start = i;
            }
        }
        for (std::size_t k = 1; k + 1 < runs.size(); ++k) {
            const int off = runs[k].second - runs[k - 1].second;
            if (runs[k + 1].second == runs[k - 1].second && std::abs(off) == 1 && runs[k].first <= 3) {
                ++c.offRuns[runs[k].first - 1];
                ++(off > 0 ? c.above : c.below);
            }
        }
        int best = v[r.from];
        std::size_t below = 0;
        for (std::size_t i = r.from + 1; i <= r.to + 1; ++i) {
            if (i <= r.to && v[i] < best) {
                ++below;
                continue;
            }
            if (below > 0) {
                ++c.fallBackLengths[std::min<std::size_t>(below, 4) - 1];
            }
            below = 0;
            if (i <= r.to) {
                best = std::max(best, v[i]);
            }
        }
        return c;
    };
    const ElementRange r{4000, 12000};
    struct Case {
        const char* what;
        void (*state)(CurveFacts&, const ElementRange&);
        bool (*holds)(const Counts&);
    };
    const Case cases[] = {
        {"30 steps back", [](CurveFacts& f, const ElementRange& range) { f.stepCounts.push_back({range, {}, {}, {}, -1, 30, {}}); },
         [](const Counts& c) { return c.falls == 30; }},
        {"40 reversals", [](CurveFacts& f, const ElementRange& range) { f.reversals.push_back({range, 40, false}); },
         [](const Counts& c) { return c.reversals == 40; }},
        {"42 reversals with the ends", [](CurveFacts& f, const ElementRange& range) { f.reversals.push_back({range, 42, true}); },
         [](const Counts& c) { return c.reversals == 40; }},
        {"at least 41 reversals, two an alternation",
         [](CurveFacts& f, const ElementRange& range) { f.reversals.push_back({range, 41, false, true}); },
         [](const Counts& c) { return c.reversals == 42; }},
        {"off-level runs 20, 6, 2, 14 above and 14 below",
         [](CurveFacts& f, const ElementRange& range) { f.offLevelRuns.push_back({range, {20, 6, 2}, 14, 14, false}); },
         [](const Counts& c) { return c.offRuns == std::vector<std::size_t>{20, 6, 2} && c.above == 14 && c.below == 14; }},
        {"at least 5 off-level runs below",
         [](CurveFacts& f, const ElementRange& range) { f.offLevelRuns.push_back({range, {1}, std::nullopt, 5, true}); },
         [](const Counts& c) { return c.below >= 5; }},
        {"15 fall-backs lasting 10, 4 and 1 times one, two and three elements",
         [](CurveFacts& f, const ElementRange& range) {
             f.stepCounts.push_back({range, {}, {}, {}, -1, 15, {}});
             f.fallBackLengths.push_back({range, 1, 10, std::nullopt, false});
             f.fallBackLengths.push_back({range, 2, 4, std::nullopt, false});
             f.fallBackLengths.push_back({range, 3, 1, std::nullopt, false});
         },
         [](const Counts& c) { return c.falls == 15 && c.fallBackLengths == std::vector<std::size_t>{10, 4, 1, 0}; }},
    };
    const Counts plain = count(generateImpedanceCurveHundredths(ramp(), nullptr), r);
    ASSERT_EQ(plain.falls + plain.reversals + plain.above + plain.below, 0u) << "the plain ramp already flickers";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurveFacts facts = ramp();
        c.state(facts, r);
        const std::vector<int> v = generateImpedanceCurveHundredths(facts, nullptr);
        const Counts got = count(v, r);
        EXPECT_TRUE(c.holds(got)) << got.falls << " falls, " << got.reversals << " reversals, off-level runs "
                                  << got.offRuns[0] << "/" << got.offRuns[1] << "/" << got.offRuns[2] << " ("
                                  << got.above << " above, " << got.below << " below)";
        int best = v[0];
        for (std::size_t i = 1; i < v.size(); ++i) {
            ASSERT_LE(std::abs(v[i] - v[i - 1]), 1) << "element " << i;
            ASSERT_GE(v[i], best - 1) << "element " << i;
            best = std::max(best, v[i]);
        }
        EXPECT_EQ(count(v, {0, r.from}).falls + count(v, {r.to, 19979}).falls, 0u) << "flicker outside the range";
    }
}

// "Most" steps fall back, over a rise and over a fall: the generator makes more than half of the
// steps to a new extreme fall back, at levels spread over the whole range, and keeps the course
// and the steps of a hundredth.
TEST(ImpedanceCurveGeneration, MostStepsFallBackSpreadOverTheRange) {
    const ElementRange r{4000, 12000};
    for (const bool falling : {false, true}) {
        SCOPED_TRACE(falling ? "fall" : "rise");
        const int side = falling ? -1 : 1;
        CurveFacts f;
        f.name = "ramp";
        f.source = CurveSource::Rows;
        f.pins = {{0, 0}, {19979, side * 400}};
        f.shape = {{{0, 19979}, falling ? CurveCourse::Fall : CurveCourse::Rise, 1, false, std::nullopt}};
        f.fallBacks.push_back({r, 0, std::nullopt, std::nullopt, falling, true, false, std::nullopt});
        std::vector<int> v = generateImpedanceCurveHundredths(f, nullptr);
        for (int& h : v) {
            h *= side; // a fall is a rise of the negated values
        }
        const std::vector<CurveRiseLevel> levels = curveRiseLevels(v, r);
        ASSERT_GT(levels.size(), 100u);
        std::size_t fallingBack = 0;
        std::size_t inFirstQuarter = 0;
        std::size_t inLastQuarter = 0;
        for (const CurveRiseLevel& l : levels) {
            if (l.fallBacks > 0) {
                ++fallingBack;
                inFirstQuarter += l.first < r.from + (r.to - r.from) / 4 ? 1 : 0;
                inLastQuarter += l.first > r.to - (r.to - r.from) / 4 ? 1 : 0;
            }
        }
        EXPECT_GT(2 * fallingBack, levels.size());
        EXPECT_LT(fallingBack, levels.size()) << "more than the majority stated";
        EXPECT_GT(inFirstQuarter, 0u);
        EXPECT_GT(inLastQuarter, 0u);
        int best = v[0];
        for (std::size_t i = 1; i < v.size(); ++i) {
            ASSERT_LE(std::abs(v[i] - v[i - 1]), 1) << "element " << i;
            ASSERT_GE(v[i], best - 1) << "element " << i;
            best = std::max(best, v[i]);
        }
        const std::vector<CurveRiseLevel> before = curveRiseLevels(v, {0, r.from});
        EXPECT_TRUE(std::none_of(before.begin(), before.end(), [](const CurveRiseLevel& l) { return l.fallBacks > 0; }))
            << "fall-backs before the range";
    }
}

// Every stated fact of one data file, read through the registry and the index rule.
class CurveChecker {
public:
    explicit CurveChecker(const CurveFacts& facts) : f_(facts), curve_(getImpedanceCurve(facts.name)) {}

    // Every broken fact, each message naming the file.
    std::vector<std::string> problems() {
        if (impedanceCurves.count(f_.name) == 0) {
            fail() << "is not a registered curve name";
            return messages();
        }
        for (std::size_t i = 0; i < curve_.size(); ++i) {
            const float v = curve_[i];
            if (!std::isfinite(v) || v != hundredthsToFloat(static_cast<int>(std::lround(v * 100.0)))) {
                fail() << "element " << i << " = " << v << " is not a whole number of hundredths";
                return messages();
            }
        }
        checkValues();
        checkShape();
        checkStepsAndRuns();
        checkReads();
        checkTolerance();
        checkRoundedResponse();
        return messages();
    }

private:
    std::ostream& fail() {
        messages_.emplace_back();
        return messages_.back() << f_.file << ": ";
    }

    int at(std::size_t i) const { return static_cast<int>(std::lround(curve_[i] * 100.0)); }

    void checkValues() {
        for (const CurvePin& p : f_.pins) {
            if (at(p.element) != p.hundredths) {
                fail() << "pin " << p.element << " is " << at(p.element) << " hundredths, stated " << p.hundredths;
            }
        }
        for (const CurveRun& r : f_.runs) {
            for (std::size_t i = r.range.from; i <= r.range.to; ++i) {
                if (at(i) != r.hundredths) {
                    fail() << "run " << r.range.from << ".." << r.range.to << ": element " << i << " is " << at(i);
                    break;
                }
            }
            // A zero of the other sign is another stored value: a run of +0.0 may end at a -0.0.
            const auto sameStored = [this, &r](std::size_t i) {
                return at(i) == r.hundredths && std::signbit(curve_[i]) == std::signbit(curve_[r.range.from]);
            };
            const bool goesOnBefore = r.range.from > 0 && sameStored(r.range.from - 1);
            const bool goesOnAfter = r.range.to + 1 < curve_.size() && sameStored(r.range.to + 1);
            if (!r.inside && (goesOnBefore || goesOnAfter)) {
                fail() << "run " << r.range.from << ".." << r.range.to << " goes on " << (goesOnBefore ? "before" : "after")
                       << " its stated ends";
            }
        }
        for (const CurveBound& b : f_.bounds) {
            for (std::size_t i = b.range.from; i <= b.range.to; ++i) {
                if ((b.minHundredths && at(i) < *b.minHundredths) || (b.maxHundredths && at(i) > *b.maxHundredths)) {
                    fail() << "bound " << b.range.from << ".." << b.range.to << ": element " << i << " is " << at(i);
                    break;
                }
            }
        }
        std::vector<bool> negativeZero(curve_.size(), false);
        for (const ElementRange& zeros : f_.negativeZeros) {
            for (std::size_t i = zeros.from; i <= zeros.to; ++i) {
                negativeZero[i] = true;
            }
        }
        for (std::size_t i = 0; i < curve_.size(); ++i) {
            if (negativeZero[i] && !(curve_[i] == 0.0f && std::signbit(curve_[i]))) {
                fail() << "element " << i << " is " << curve_[i] << ", stated negative zero";
            } else if (!negativeZero[i] && curve_[i] == 0.0f && std::signbit(curve_[i])) {
                fail() << "element " << i << " is a negative zero the data does not state";
            }
        }
        for (const CurveLines& l : f_.lines) {
            checkLines(l);
        }
        for (const CurveLevelElements& l : f_.levelElements) {
            std::vector<std::size_t> where;
            for (std::size_t i = 0; i < curve_.size(); ++i) {
                if (at(i) == l.hundredths) {
                    where.push_back(i);
                }
            }
            std::vector<std::size_t> stated = l.at;
            std::sort(stated.begin(), stated.end());
            if (where != stated) {
                fail() << "level " << l.hundredths << " occurs at " << where.size() << " elements"
                       << (where.empty() ? std::string() : " from " + std::to_string(where.front()))
                       << ", stated at " << stated.size();
            }
        }
        for (const CurveLevelCount& l : f_.levelCounts) {
            std::size_t held = 0;
            std::size_t runs = 0;
            for (std::size_t i = l.range.from; i <= l.range.to; ++i) {
                held += at(i) == l.hundredths ? 1 : 0;
                runs += at(i) == l.hundredths && (i == l.range.from || at(i - 1) != l.hundredths) ? 1 : 0;
            }
            if (held != l.count || (l.runs && runs != *l.runs)) {
                fail() << "level " << l.hundredths << " over " << l.range.from << ".." << l.range.to << ": " << held
                       << " elements in " << runs << " runs, stated " << l.count
                       << (l.runs ? " in " + std::to_string(*l.runs) : std::string());
            }
        }
        for (const CurveLevelCountsIncrease& l : f_.levelCountsIncrease) {
            std::map<int, std::size_t> held;
            for (std::size_t i = l.range.from; i <= l.range.to; ++i) {
                ++held[at(i)];
            }
            for (int h = l.lowestHundredths; h <= l.highestHundredths; ++h) {
                if (held[h] == 0 || (h > l.lowestHundredths && held[h] <= held[h - 1])) {
                    fail() << "over " << l.range.from << ".." << l.range.to << " level " << h << " is held by "
                           << held[h] << " elements, level " << h - 1 << " by " << held[h - 1]
                           << ": the counts do not increase from " << l.lowestHundredths << " to " << l.highestHundredths;
                    break;
                }
            }
        }
        for (const CurveRunningMedian& m : f_.runningMedians) {
            checkRunningMedian(m);
        }
        if (f_.distinctValues) {
            const std::set<float> distinct(curve_.begin(), curve_.end());
            if (distinct.size() != *f_.distinctValues) {
                fail() << distinct.size() << " distinct values, stated " << *f_.distinctValues;
            }
        }
    }

    // The median of the window centred on each element of the range, counted over the levels so
    // that each step of the window changes two counts; with `exact`, the elements just outside too
    // (only the one after the range when the start is not exact).
    void checkRunningMedian(const CurveRunningMedian& m) {
        const std::size_t half = m.window / 2;
        const std::size_t first = m.exact && m.exactStart && m.range.from > half ? m.range.from - 1 : m.range.from;
        const std::size_t last = m.exact && m.range.to + half < curve_.size() - 1 ? m.range.to + 1 : m.range.to;
        std::map<int, std::size_t> window;
        for (std::size_t i = first - half; i <= first + half; ++i) {
            ++window[at(i)];
        }
        for (std::size_t c = first; c <= last; ++c) {
            if (c > first) {
                --window[at(c - half - 1)];
                ++window[at(c + half)];
            }
            std::size_t below = 0;
            int median = 0;
            for (const auto& [level, count] : window) {
                below += count;
                if (below > half) {
                    median = level;
                    break;
                }
            }
            const bool inside = c >= m.range.from && c <= m.range.to;
            if ((median == m.hundredths) != inside) {
                fail() << "the median of the " << m.window << " values around element " << c << " is " << median
                       << (inside ? ", stated " : ", stated to differ from ") << m.hundredths << " (over "
                       << m.range.from << ".." << m.range.to << ")";
                return;
            }
        }
    }

    // The distance of every element between neighbouring points of `through` to the straight line
    // between them, on the axis the entry names (frequency or log frequency); the points' own
    // values are checked as pins.
    void checkLines(const CurveLines& l) {
        const auto axis = [&l](std::size_t i) {
            return l.axis == LineAxis::Element ? double(i) : std::log(curveElementFrequencyHz(i));
        };
        double largest = 0.0;
        std::size_t largestAt = 0;
        double sumOff = 0.0;
        for (std::size_t k = 0; k + 1 < l.through.size(); ++k) {
            const std::size_t a = l.through[k];
            const std::size_t b = l.through[k + 1];
            for (std::size_t i = std::max(a + 1, l.over.from); i < b && i <= l.over.to; ++i) {
                const double line =
                    (at(a) + (at(b) - at(a)) * (axis(i) - axis(a)) / (axis(b) - axis(a))) / 100.0;
                const double off = std::fabs(at(i) / 100.0 - line);
                sumOff += off;
                if (off > largest) {
                    largest = off;
                    largestAt = i;
                }
            }
        }
        if (largest > l.maxDb + 1e-9) {
            fail() << "element " << largestAt << " lies " << largest << " dB off the lines, stated within " << l.maxDb;
        }
        if (l.largestAtLeastDb && largest < *l.largestAtLeastDb - 1e-9) {
            fail() << "the largest distance to the lines is " << largest << " dB, stated at least "
                   << *l.largestAtLeastDb;
        }
        if (l.largestIn && (largestAt < l.largestIn->from || largestAt > l.largestIn->to)) {
            fail() << "the largest distance to the lines lies at element " << largestAt << ", stated in "
                   << l.largestIn->from << ".." << l.largestIn->to;
        }
        if (l.meanAbs) {
            const std::size_t first = std::max(l.through.front(), l.over.from);
            const std::size_t last = std::min(l.through.back(), l.over.to);
            const double mean = last >= first ? sumOff / double(last - first + 1) : 0.0;
            if (mean < l.meanAbs->first - 1e-12 || mean > l.meanAbs->second + 1e-12) {
                fail() << "the mean distance to the lines is " << mean << " dB, stated " << l.meanAbs->first
                       << " to " << l.meanAbs->second;
            }
        }
    }

    // A step from i to i + 1 as the direction counts it: its size, or 0 for a step the other way.
    int stepSize(std::size_t i, StepDirection direction) const {
        const int d = at(i + 1) - at(i);
        return direction == StepDirection::Either ? std::abs(d)
               : direction == StepDirection::Rise ? std::max(d, 0)
                                                  : std::max(-d, 0);
    }

    void checkShape() {
        for (const CurveSegment& s : f_.shape) {
            int extreme = at(s.range.from);
            for (std::size_t i = s.range.from + 1; i <= s.range.to; ++i) {
                const bool broken = s.course == CurveCourse::Flat ? at(i) != at(s.range.from)
                                    : s.course == CurveCourse::Rise
                                        ? at(i) < extreme - s.slackHundredths || (s.strict && at(i) <= at(i - 1))
                                        : at(i) > extreme + s.slackHundredths || (s.strict && at(i) >= at(i - 1));
                if (broken) {
                    fail() << "course " << static_cast<int>(s.course) << " over " << s.range.from << ".." << s.range.to
                           << " breaks at element " << i << " (" << at(i - 1) << " → " << at(i) << ")";
                    break;
                }
                extreme = s.course == CurveCourse::Rise ? std::max(extreme, at(i)) : std::min(extreme, at(i));
            }
            if (s.maxDipLength) {
                std::size_t dip = 0;
                int best = at(s.range.from);
                for (std::size_t i = s.range.from + 1; i <= s.range.to; ++i) {
                    best = s.course == CurveCourse::Rise ? std::max(best, at(i)) : std::min(best, at(i));
                    dip = at(i) != best ? dip + 1 : 0;
                    if (dip > *s.maxDipLength) {
                        fail() << "a dip of more than " << *s.maxDipLength << " elements over " << s.range.from
                               << ".." << s.range.to << " ends at element " << i;
                        break;
                    }
                }
            }
        }
        for (const CurveStepLimit& s : f_.steps) {
            for (std::size_t i = s.range.from; i < s.range.to; ++i) {
                if (stepSize(i, s.direction) > s.maxHundredths) {
                    fail() << "step limit " << s.maxHundredths << " over " << s.range.from << ".." << s.range.to
                           << " broken from element " << i << " (" << at(i) << " → " << at(i + 1) << ")";
                    break;
                }
            }
        }
    }

    void checkStepsAndRuns() {
        for (const CurveLargestStep& s : f_.largestSteps) {
            int largest = 0;
            std::vector<std::size_t> where;
            for (std::size_t i = s.range.from; i < s.range.to; ++i) {
                const int size = stepSize(i, s.direction);
                if (size > largest) {
                    largest = size;
                    where.clear();
                }
                if (size == largest) {
                    where.push_back(i);
                }
            }
            std::ostringstream places;
            for (const std::size_t i : where) {
                places << ' ' << i;
            }
            if (s.count && where.size() != *s.count) {
                fail() << "largest step over " << s.range.from << ".." << s.range.to << " taken " << where.size()
                       << " times (at" << places.str() << "), stated " << *s.count;
            }
            if (largest != s.hundredths) {
                fail() << "largest step over " << s.range.from << ".." << s.range.to << " is " << largest
                       << " hundredths (at" << places.str() << "), stated " << s.hundredths;
            } else if (s.at) {
                std::vector<std::size_t> stated = *s.at;
                std::sort(stated.begin(), stated.end());
                if (stated != where) {
                    fail() << "largest step of " << largest << " hundredths over " << s.range.from << ".."
                           << s.range.to << " is taken from elements" << places.str();
                }
            }
        }
        for (const CurveStepsGrowThenShrink& s : f_.stepsGrowThenShrink) {
            // The steps (over a fall, the sizes of the falls) hold or grow up to the first largest one
            // and hold or shrink after it.
            const auto step = [&](std::size_t i) { return (s.falling ? -1 : 1) * (at(i + 1) - at(i)); };
            std::size_t top = s.range.from;
            for (std::size_t i = s.range.from; i < s.range.to; ++i) {
                top = step(i) > step(top) ? i : top;
            }
            std::size_t breaks = s.range.to;
            for (std::size_t i = s.range.from + 1; i < s.range.to && breaks == s.range.to; ++i) {
                const int change = step(i) - step(i - 1);
                breaks = (i <= top ? change < 0 : change > 0) ? i : breaks;
            }
            const int first = step(s.range.from);
            const int last = step(s.range.to - 1);
            const int largest = step(top);
            if (breaks != s.range.to) {
                fail() << (s.falling ? "falls" : "steps") << " over " << s.range.from << ".." << s.range.to
                       << " do not grow and then shrink: " << step(breaks - 1) << " then " << step(breaks)
                       << " hundredths from element " << breaks << ", the largest " << largest << " from " << top;
            }
            if (first != s.firstHundredths || largest != s.largestHundredths || last != s.lastHundredths) {
                fail() << (s.falling ? "falls" : "steps") << " over " << s.range.from << ".." << s.range.to << " run "
                       << first << ", up to "
                       << largest << ", to " << last << " hundredths, stated " << s.firstHundredths << ", "
                       << s.largestHundredths << ", " << s.lastHundredths;
            }
        }
        for (const CurveStepCounts& c : f_.stepCounts) {
            std::size_t up = 0;
            std::size_t down = 0;
            std::size_t equal = 0;
            std::size_t ofStep = 0;
            std::size_t larger = 0;
            for (std::size_t i = c.range.from; i < c.range.to; ++i) {
                (at(i + 1) > at(i) ? up : at(i + 1) < at(i) ? down : equal) += 1;
                ofStep += c.stepHundredths && at(i + 1) - at(i) == *c.stepHundredths ? 1 : 0;
                larger += c.largerThanHundredths && std::abs(at(i + 1) - at(i)) > *c.largerThanHundredths ? 1 : 0;
            }
            if (c.largerThanHundredths && larger != c.count) {
                fail() << "steps of more than " << *c.largerThanHundredths << " hundredths over " << c.range.from
                       << ".." << c.range.to << ": " << larger << ", stated " << c.count;
            }
            if (c.stepHundredths && ofStep != c.count) {
                fail() << "steps of " << *c.stepHundredths << " hundredths over " << c.range.from << ".." << c.range.to
                       << ": " << ofStep << ", stated " << c.count;
            }
            if ((c.up && up != *c.up) || (c.down && down != *c.down) || (c.equal && equal != *c.equal)) {
                fail() << "steps over " << c.range.from << ".." << c.range.to << ": " << up << " up, " << down
                       << " down, " << equal << " equal";
            }
        }
        if (f_.singleFlips) {
            std::size_t flips = 0;
            for (std::size_t i = 1; i + 1 < curve_.size(); ++i) {
                flips += at(i - 1) == at(i + 1) && std::abs(at(i) - at(i - 1)) == 1 ? 1 : 0;
            }
            if (flips != *f_.singleFlips) {
                fail() << flips << " elements one hundredth off two equal neighbours, stated " << *f_.singleFlips;
            }
        }
        for (const CurveFlipRuns& r : f_.flipRuns) {
            std::size_t run = 0;
            std::size_t longest = 0;
            for (std::size_t i = std::max<std::size_t>(r.range.from, 1); i <= std::min(r.range.to, curve_.size() - 2); ++i) {
                run = at(i - 1) == at(i + 1) && std::abs(at(i) - at(i - 1)) == 1 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            if (longest > r.maxLength || (r.exact && longest != r.maxLength)) {
                fail() << "over " << r.range.from << ".." << r.range.to << " the value alternates element by element over "
                       << longest << " elements in a row, stated " << (r.exact ? "" : "at most ") << r.maxLength;
            }
        }
        if (f_.runCount || f_.singleRuns || !f_.runsOfAtLeast.empty()) {
            std::size_t runs = 0;
            std::size_t singles = 0;
            std::vector<std::size_t> lengths;
            for (std::size_t start = 0, i = 1; i <= curve_.size(); ++i) {
                if (i == curve_.size() || at(i) != at(start)) {
                    ++runs;
                    singles += i - start == 1 ? 1 : 0;
                    lengths.push_back(i - start);
                    start = i;
                }
            }
            if ((f_.runCount && runs != *f_.runCount) || (f_.singleRuns && singles != *f_.singleRuns)) {
                fail() << runs << " runs of equal values, " << singles << " of them single";
            }
            for (const CurveRunsOfAtLeast& r : f_.runsOfAtLeast) {
                const auto count = static_cast<std::size_t>(std::count_if(
                    lengths.begin(), lengths.end(), [&r](std::size_t length) { return length >= r.minLength; }));
                if (count != r.count) {
                    fail() << count << " runs of " << r.minLength << " or more equal values, stated " << r.count;
                }
            }
        }
        std::vector<int> values(curve_.size());
        for (std::size_t i = 0; i < curve_.size(); ++i) {
            values[i] = at(i);
        }
        for (const CurveAlternationSpan& a : f_.alternationSpans) {
            std::size_t longestSpan = 0;
            std::size_t longestRun = 0;
            std::size_t previousSpan = 0;
            for (const CurveRiseLevel& l : curveRiseLevels(values, a.range)) {
                if (l.fallBacks == 0) {
                    continue;
                }
                if (a.grow && l.lastBelow - l.first + 1 < previousSpan) {
                    fail() << "the step to " << l.hundredths << " at element " << l.first << " alternates over "
                           << l.lastBelow - l.first + 1 << " elements, fewer than the " << previousSpan
                           << " of the alternation before it";
                }
                previousSpan = l.lastBelow - l.first + 1;
                longestSpan = std::max(longestSpan, l.lastBelow - l.first + 1);
                std::size_t run = 0;
                for (std::size_t i = l.first; i <= l.lastBelow; ++i) {
                    run = i > l.first && at(i) == at(i - 1) ? run + 1 : 1;
                    longestRun = std::max(longestRun, run);
                }
                if (l.lastBelow - l.first + 1 > a.maxLength || (a.longestRun && longestRun > *a.longestRun)) {
                    fail() << "the step to " << l.hundredths << " at element " << l.first << " alternates up to element "
                           << l.lastBelow << " in runs of up to " << longestRun << ", stated at most " << a.maxLength
                           << " elements in runs of up to " << a.longestRun.value_or(a.maxLength);
                    break;
                }
            }
            if (a.exact && (longestSpan != a.maxLength || (a.longestRun && longestRun != *a.longestRun))) {
                fail() << "the alternations over " << a.range.from << ".." << a.range.to << " span up to " << longestSpan
                       << " elements in runs of up to " << longestRun << ", stated exactly " << a.maxLength << " and "
                       << a.longestRun.value_or(longestRun);
            }
        }
        std::vector<int> negated(values.size());
        std::transform(values.begin(), values.end(), negated.begin(), [](int h) { return -h; });
        std::vector<std::pair<const CurveReachGaps*, bool>> reachGaps; // (entry, over a fall)
        for (const CurveReachGaps& g : f_.reachGaps) {
            reachGaps.emplace_back(&g, false);
        }
        for (const CurveReachGaps& g : f_.fallReachGaps) {
            reachGaps.emplace_back(&g, true);
        }
        for (const auto& [entry, fall] : reachGaps) {
            const CurveReachGaps& g = *entry;
            std::vector<CurveRiseLevel> levels = curveRiseLevels(fall ? negated : values, g.range);
            for (CurveRiseLevel& l : levels) {
                l.hundredths = fall ? -l.hundredths : l.hundredths;
            }
            std::set<std::size_t> gaps;
            for (std::size_t k = 1; k < levels.size(); ++k) {
                const std::size_t gap = levels[k].first - levels[k - 1].first;
                gaps.insert(gap);
                if (gap < g.minGap || gap > g.maxGap) {
                    fail() << "level " << levels[k].hundredths << " is first reached at element " << levels[k].first << ", "
                           << gap << " elements after the one before, stated " << g.minGap << ".." << g.maxGap;
                    break;
                }
            }
            if (g.exact && (gaps.count(g.minGap) == 0 || gaps.count(g.maxGap) == 0)) {
                fail() << "the levels over " << g.range.from << ".." << g.range.to << " are first reached "
                       << (gaps.empty() ? 0 : *gaps.begin()) << " to " << (gaps.empty() ? 0 : *gaps.rbegin())
                       << " elements apart, stated exactly " << g.minGap << " to " << g.maxGap;
            }
        }
        for (const CurveLevelLongestRun& l : f_.longestLevelRuns) {
            std::set<std::size_t> longestRuns;
            for (int level = l.hundredths; level <= l.upToHundredths.value_or(l.hundredths); ++level) {
                std::size_t longest = 0;
                for (std::size_t i = l.range.from, run = 0; i <= l.range.to; ++i) {
                    run = at(i) == level ? run + 1 : 0;
                    longest = std::max(longest, run);
                }
                longestRuns.insert(longest);
                if (longest < l.minLength || longest > l.maxLength) {
                    fail() << "longest run of " << level << " over " << l.range.from << ".." << l.range.to << " is "
                           << longest << ", stated " << l.minLength << ".." << l.maxLength;
                }
            }
            if (l.exact && (*longestRuns.begin() != l.minLength || *longestRuns.rbegin() != l.maxLength)) {
                fail() << "the longest runs of the levels " << l.hundredths << " to " << l.upToHundredths.value_or(l.hundredths)
                       << " over " << l.range.from << ".." << l.range.to << " are " << *longestRuns.begin() << " to "
                       << *longestRuns.rbegin() << " elements, stated exactly " << l.minLength << " to " << l.maxLength;
            }
        }
        if (f_.turningPoints) {
            for (int threshold = f_.turningPoints->fromHundredths; threshold <= f_.turningPoints->toHundredths; ++threshold) {
                std::vector<int> points;
                int direction = 0; // +1 while rising from the last turning point, -1 while falling
                int high = at(0);
                int low = at(0);
                for (std::size_t i = 1; i < curve_.size(); ++i) {
                    const int v = at(i);
                    if (direction >= 0 && high - v >= threshold) {
                        if (direction > 0 || high > at(0)) {
                            points.push_back(high);
                        }
                        direction = -1;
                        low = v;
                    } else if (direction <= 0 && v - low >= threshold) {
                        if (direction < 0 || low < at(0)) {
                            points.push_back(low);
                        }
                        direction = 1;
                        high = v;
                    }
                    high = std::max(high, v);
                    low = std::min(low, v);
                }
                if (points != f_.turningPoints->hundredths) {
                    std::ostringstream found;
                    for (int p : points) {
                        found << ' ' << p;
                    }
                    fail() << "turning points at a threshold of " << threshold << " hundredths:" << found.str();
                }
            }
        }
        for (const CurveReturnLengths& r : f_.returnLengths) {
            // The maximal runs of the range, cut at its ends: (first element, length).
            std::vector<std::pair<std::size_t, std::size_t>> runs;
            for (std::size_t start = r.range.from, i = r.range.from + 1; i <= r.range.to + 1; ++i) {
                if (i == r.range.to + 1 || at(i) != at(start)) {
                    runs.emplace_back(start, i - start);
                    start = i;
                }
            }
            const int side = r.fall ? 1 : -1;
            std::set<std::size_t> lengths;
            for (std::size_t k = 1; k + 1 < runs.size(); ++k) {
                const int before = at(runs[k - 1].first);
                if (before == at(runs[k + 1].first) && at(runs[k].first) == before + side) {
                    lengths.insert(runs[k].second);
                    if (runs[k].second < r.minLength || runs[k].second > r.maxLength) {
                        fail() << "the previous value comes back for " << runs[k].second << " elements from element "
                               << runs[k].first << ", stated " << r.minLength << ".." << r.maxLength;
                        break;
                    }
                }
            }
            if (r.exact && (lengths.count(r.minLength) == 0 || lengths.count(r.maxLength) == 0)) {
                fail() << "the previous value comes back over " << r.range.from << ".." << r.range.to << " for "
                       << (lengths.empty() ? 0 : *lengths.begin()) << " to " << (lengths.empty() ? 0 : *lengths.rbegin())
                       << " elements, stated exactly " << r.minLength << " to " << r.maxLength;
            }
        }
        for (const CurveWindowRise& w : f_.largestRiseOver) {
            int largest = std::numeric_limits<int>::min();
            std::size_t first = 0;
            std::size_t taken = 0;
            for (std::size_t i = w.range.from; i + w.elements <= w.range.to; ++i) {
                const int rise = at(i + w.elements) - at(i);
                if (rise > largest) {
                    largest = rise;
                    first = i;
                    taken = 0;
                }
                taken += rise == largest ? 1 : 0;
            }
            if (largest != w.hundredths || first != w.first) {
                fail() << "largest rise over " << w.elements << " elements is " << largest << " hundredths, first from "
                       << first << ", stated " << w.hundredths << " from " << w.first;
            }
            if (w.count && taken != *w.count) {
                fail() << "largest rise over " << w.elements << " elements, " << largest << " hundredths, is taken from "
                       << taken << " elements, stated " << *w.count;
            }
        }
        for (const CurveFallBackLengths& b : f_.fallBackLengths) {
            std::size_t count = 0;
            std::set<std::size_t> lengthsHeld;
            for (std::size_t length = b.length; length <= b.maxLength.value_or(b.length); ++length) {
                const std::size_t before = count;
                for (std::size_t e = std::max<std::size_t>(b.range.from, 1); e <= b.range.to && e + length < curve_.size(); ++e) {
                    bool held = true;
                    for (std::size_t k = e; k < e + length && held; ++k) {
                        held = at(k) == at(e - 1) - 1;
                    }
                    count += held && at(e + length) == at(e - 1) ? 1 : 0;
                }
                if (count > before) {
                    lengthsHeld.insert(length);
                }
            }
            if (b.exact && (lengthsHeld.count(b.length) == 0 || lengthsHeld.count(b.maxLength.value_or(b.length)) == 0)) {
                fail() << "fall-backs over " << b.range.from << ".." << b.range.to << " last "
                       << (lengthsHeld.empty() ? 0 : *lengthsHeld.begin()) << " to "
                       << (lengthsHeld.empty() ? 0 : *lengthsHeld.rbegin()) << " elements, stated exactly " << b.length
                       << " to " << b.maxLength.value_or(b.length);
            }
            if (count != b.count) {
                fail() << count << " fall-backs of " << b.length << ".." << b.maxLength.value_or(b.length) << " over "
                       << b.range.from << ".." << b.range.to << ", stated " << b.count;
            }
        }
        for (const CurveFallBacks& b : f_.fallBacks) {
            // A fall's new lowest values are the new highest values of the negated curve.
            const std::vector<CurveRiseLevel> levels = curveRiseLevels(b.falling ? negated : values, b.range);
            const auto count = static_cast<std::size_t>(std::count_if(
                levels.begin(), levels.end(), [](const CurveRiseLevel& l) { return l.fallBacks > 0; }));
            if (b.most ? 2 * count <= levels.size() : count != b.count) {
                fail() << count << " of the " << levels.size() << " steps to a new " << (b.falling ? "lowest" : "highest")
                       << " value over " << b.range.from << ".." << b.range.to << " fall back, stated "
                       << (b.most ? std::string("more than half") : std::to_string(b.count));
            }
            if (b.steps && levels.size() != *b.steps) {
                fail() << levels.size() << " steps to a new " << (b.falling ? "lowest" : "highest") << " value over "
                       << b.range.from << ".." << b.range.to << ", stated " << *b.steps;
            }
            if (b.once) {
                const auto again = std::find_if(levels.begin(), levels.end(),
                                                [](const CurveRiseLevel& l) { return l.fallBacks > 1; });
                if (again != levels.end()) {
                    fail() << "the step to " << again->hundredths << " at element " << again->first << " falls back "
                           << again->fallBacks << " times over " << b.range.from << ".." << b.range.to
                           << ", stated once before it keeps the new value";
                }
            }
            if (b.shortest) {
                std::set<std::size_t> lengths; // of the stretches from each such step to its last fall below
                for (const CurveRiseLevel& l : levels) {
                    if (l.fallBacks > 0) {
                        lengths.insert(l.lastBelow - l.first + 1);
                    }
                }
                if (lengths.empty() || *lengths.begin() != *b.shortest || *lengths.rbegin() != *b.longest) {
                    fail() << "the stretches that fall back over " << b.range.from << ".." << b.range.to << " are "
                           << (lengths.empty() ? 0 : *lengths.begin()) << " to " << (lengths.empty() ? 0 : *lengths.rbegin())
                           << " elements long, stated " << *b.shortest << " to " << *b.longest;
                }
            }
        }
        for (const CurveReversals& r : f_.reversals) {
            std::size_t count = 0;
            int direction = 0; // the last step that was not zero
            std::vector<std::size_t> offDepth; // the highs and lows that stand another distance off
            const auto depthOff = [&](int step) { return r.depthHundredths && std::abs(step) != *r.depthHundredths; };
            for (std::size_t i = r.range.from; i < r.range.to; ++i) {
                const int d = at(i + 1) - at(i);
                if (d != 0) {
                    const bool reverses = direction != 0 && (d > 0) != (direction > 0);
                    const bool first = direction == 0;
                    count += reverses ? 1 : 0;
                    if ((reverses && (depthOff(direction) || depthOff(d))) || (first && r.ends && depthOff(d))) {
                        offDepth.push_back(i);
                    }
                    direction = d;
                }
            }
            if (r.ends && direction != 0 && depthOff(direction)) {
                offDepth.push_back(r.range.to);
            }
            count += r.ends && direction != 0 ? 2 : 0;
            if (!offDepth.empty()) {
                fail() << offDepth.size() << " highs and lows over " << r.range.from << ".." << r.range.to
                       << " stand other than " << *r.depthHundredths << " hundredths from the levels next to them, the first at element "
                       << offDepth.front();
            }
            if (r.atLeast ? count < r.count : count != r.count) {
                fail() << "the direction of change reverses " << count << " times over " << r.range.from << ".."
                       << r.range.to << (r.ends ? " (its ends counted)" : "") << ", stated "
                       << (r.atLeast ? "at least " : "") << r.count;
            }
        }
        for (const CurveOffLevelRuns& o : f_.offLevelRuns) {
            struct Run {
                std::size_t length;
                int level;
            };
            std::vector<Run> runs; // the runs inside the range, cut at its ends
            for (std::size_t start = o.range.from, i = o.range.from + 1; i <= o.range.to + 1; ++i) {
                if (i > o.range.to || at(i) != at(start)) {
                    runs.push_back({i - start, at(start)});
                    start = i;
                }
            }
            std::vector<std::size_t> lengths(o.lengths.size(), 0);
            std::size_t above = 0;
            std::size_t below = 0;
            for (std::size_t k = 1; k + 1 < runs.size(); ++k) {
                const int off = runs[k].level - runs[k - 1].level;
                if (runs[k - 1].level == runs[k + 1].level && std::abs(off) == 1 && runs[k].length <= lengths.size()) {
                    ++lengths[runs[k].length - 1];
                    (off > 0 ? above : below) += 1;
                }
            }
            // Exactly the count the data file holds, or at least that many.
            const auto holds = [&o](std::size_t have, std::size_t stated) {
                return o.atLeast ? have >= stated : have == stated;
            };
            bool lengthsHold = true;
            for (std::size_t k = 0; k < lengths.size(); ++k) {
                lengthsHold = lengthsHold && holds(lengths[k], o.lengths[k]);
            }
            if (!lengthsHold || (o.above && !holds(above, *o.above)) || (o.below && !holds(below, *o.below))) {
                auto& out = fail() << "runs standing 0.01 off both neighbours over " << o.range.from << ".." << o.range.to
                                   << ", by length:";
                for (const std::size_t n : lengths) {
                    out << " " << n;
                }
                out << " (" << above << " above, " << below << " below), stated" << (o.atLeast ? " at least" : "") << ":";
                for (const std::size_t n : o.lengths) {
                    out << " " << n;
                }
            }
        }
        double previousMean = 0.0;
        for (std::size_t k = 0; k < f_.meanRunLengthGrows.size(); ++k) {
            const ElementRange& r = f_.meanRunLengthGrows[k];
            std::size_t runs = 1;
            for (std::size_t i = r.from; i < r.to; ++i) {
                runs += at(i + 1) != at(i) ? 1 : 0;
            }
            const double mean = static_cast<double>(r.to - r.from + 1) / static_cast<double>(runs);
            if (k > 0 && !(mean > previousMean)) {
                fail() << "runs over " << r.from << ".." << r.to << " are " << mean
                       << " elements long on average, not longer than over the stretch before, " << previousMean;
            }
            previousMean = mean;
        }
        for (const CurveMeanRunLength& m : f_.meanRunLengths) {
            std::size_t runs = 1;
            for (std::size_t i = m.range.from; i < m.range.to; ++i) {
                runs += at(i + 1) != at(i) ? 1 : 0;
            }
            const double mean = static_cast<double>(m.range.to - m.range.from + 1) / static_cast<double>(runs);
            if (mean < m.minLength || mean > m.maxLength) {
                fail() << "runs over " << m.range.from << ".." << m.range.to << " are " << mean
                       << " elements long on average, stated " << m.minLength << ".." << m.maxLength;
            }
        }
        if (f_.sumHundredths) {
            long long sum = 0;
            for (std::size_t i = 0; i < curve_.size(); ++i) {
                sum += at(i);
            }
            if (sum != *f_.sumHundredths) {
                fail() << "the values sum to " << sum << " hundredths, stated " << *f_.sumHundredths;
            }
        }
        for (const CurveLongestRun& r : f_.longestRuns) {
            std::size_t start = r.range.from;
            std::size_t longest = 0;
            std::size_t shortest = r.range.to - r.range.from + 1;
            for (std::size_t i = r.range.from + 1; i <= r.range.to + 1; ++i) {
                if (i > r.range.to || at(i) != at(start)) {
                    if (i - start > r.maxLength) {
                        fail() << "run of " << i - start << " equal values from element " << start
                               << ", stated at most " << r.maxLength << " over " << r.range.from << ".."
                               << r.range.to;
                        break;
                    }
                    longest = std::max(longest, i - start);
                    shortest = std::min(shortest, i - start);
                    start = i;
                }
            }
            if ((r.exact && longest != r.maxLength) || (r.shortest && shortest != *r.shortest)) {
                fail() << "the runs of equal values over " << r.range.from << ".." << r.range.to << " are " << shortest
                       << " to " << longest << " elements long, stated "
                       << (r.shortest ? std::to_string(*r.shortest) : "-") << " to " << r.maxLength;
            }
        }
    }

    void checkReads() {
        for (const CurveRead& r : f_.reads) {
            const std::size_t index = frequencyToCurveIndex(r.freqHz);
            if (r.element && index != *r.element) {
                fail() << "read at " << r.freqHz << " Hz takes element " << index << ", stated " << *r.element;
            }
            const float value = getImpedanceCurve(f_.name)[index];
            if (value != hundredthsToFloat(r.hundredths)) {
                fail() << "read at " << r.freqHz << " Hz gives " << value << ", stated " << r.hundredths / 100.0;
            }
        }
        double previous = 0.0;
        for (const CurveSlope& s : f_.slopes) {
            const double slope = s.fitted ? fittedSlope(s) : readSlope(s);
            if (slope < s.minDb - 1e-9 || slope > s.maxDb + 1e-9) {
                fail() << "from " << s.fromHz << " to " << s.toHz << " Hz the curve" << (s.fitted ? "'s fit" : "")
                       << " rises " << slope << " dB per " << slopeUnitName(s.per) << ", stated " << s.minDb
                       << " to " << s.maxDb;
            }
            if (s.belowPrevious && !(slope < previous)) {
                fail() << "from " << s.fromHz << " to " << s.toHz << " Hz the curve" << (s.fitted ? "'s fit" : "")
                       << " rises " << slope << " dB per " << slopeUnitName(s.per)
                       << ", not below the slope before it, " << previous;
            }
            previous = slope;
        }
    }

    static const char* slopeUnitName(SlopePer per) {
        return per == SlopePer::Decade ? "decade" : per == SlopePer::Kilohertz ? "kHz" : "octave";
    }

    // Where a frequency lies on a slope's axis: its octaves or decades, or its kilohertz.
    static double slopeAxis(SlopePer per, double hz) {
        return per == SlopePer::Decade ? std::log10(hz) : per == SlopePer::Kilohertz ? hz / 1000.0 : std::log2(hz);
    }

    // The later read less the earlier, over the octaves, decades or kilohertz between the two frequencies.
    double readSlope(const CurveSlope& s) const {
        const int rise = at(frequencyToCurveIndex(s.toHz)) - at(frequencyToCurveIndex(s.fromHz));
        return rise / 100.0 /
               (slopeAxis(s.per, static_cast<double>(s.toHz)) - slopeAxis(s.per, static_cast<double>(s.fromHz)));
    }

    // The least-squares slope of the values against the axis over the elements from the one read at
    // fromHz to the one read at toHz.
    double fittedSlope(const CurveSlope& s) const {
        const std::size_t a = frequencyToCurveIndex(s.fromHz);
        const std::size_t b = frequencyToCurveIndex(s.toHz);
        const double n = static_cast<double>(b - a + 1);
        double meanX = 0.0;
        double meanY = 0.0;
        for (std::size_t i = a; i <= b; ++i) {
            meanX += slopeAxis(s.per, curveElementFrequencyHz(i)) / n;
            meanY += at(i) / 100.0 / n;
        }
        double sxy = 0.0;
        double sxx = 0.0;
        for (std::size_t i = a; i <= b; ++i) {
            const double x = slopeAxis(s.per, curveElementFrequencyHz(i)) - meanX;
            sxy += x * (at(i) / 100.0 - meanY);
            sxx += x * x;
        }
        return sxx > 0.0 ? sxy / sxx : 0.0;
    }

    void checkTolerance() {
        std::map<std::tuple<std::string, double, bool>, std::vector<double>> responses;
        for (const CurveTolerance& t : f_.tolerance) {
            auto [it, added] = responses.try_emplace({t.modelName, t.frequencyScale, t.wholeHertz});
            if (added) {
                it->second = impedanceModelCurveResponseDb(t.modelName, t.frequencyScale, t.wholeHertz);
            }
            if (it->second.empty()) {
                fail() << "tolerance names the unknown model " << t.modelName;
                continue;
            }
            double largest = 0.0;
            std::size_t largestAt = t.range.from;
            double sum = 0.0;
            double sumAbs = 0.0;
            double sumSquares = 0.0;
            double furthestBelow = -1.0; // response − value at its largest
            double furthestAbove = -1.0; // value − response at its largest
            for (std::size_t i = t.range.from; i <= t.range.to; ++i) {
                sum += at(i) / 100.0 - it->second[i];
                sumSquares += (at(i) / 100.0 - it->second[i]) * (at(i) / 100.0 - it->second[i]);
                // The stored float is off its decimal by at most 5e-8 dB at these magnitudes.
                const double off = std::fabs(at(i) / 100.0 - it->second[i]);
                sumAbs += off;
                if (off > largest) {
                    largest = off;
                    largestAt = i;
                }
                const double signedOff = static_cast<double>(curve_[i]) - it->second[i];
                furthestBelow = std::max(furthestBelow, -signedOff);
                furthestAbove = std::max(furthestAbove, signedOff);
                if (-signedOff > t.maxDb + 1e-6 || signedOff > t.maxAboveDb.value_or(t.maxDb) + 1e-6) {
                    fail() << "tolerance " << t.maxDb << " dB (" << t.maxAboveDb.value_or(t.maxDb) << " above) over " << t.range.from << ".." << t.range.to
                           << " broken at element " << i << ": " << curve_[i] << " against " << it->second[i];
                    break;
                }
            }
            const double count = static_cast<double>(t.range.to - t.range.from + 1);
            for (const auto& [stated, mean, what] :
                 {std::make_tuple(t.mean, sum / count, "mean"), std::make_tuple(t.meanAbs, sumAbs / count, "mean absolute"),
                  std::make_tuple(t.rms, std::sqrt(sumSquares / count), "root-mean-square")}) {
                if (stated && (mean < stated->first || mean > stated->second)) {
                    fail() << "the " << what << " difference to " << t.modelName << " over " << t.range.from << ".."
                           << t.range.to << " is " << mean << " dB, stated within " << stated->first << ".."
                           << stated->second;
                }
            }
            if ((t.leastDb && furthestBelow < *t.leastDb) || (t.leastAboveDb && furthestAbove < *t.leastAboveDb)) {
                fail() << "over " << t.range.from << ".." << t.range.to << " the response exceeds the value by at most "
                       << furthestBelow << " dB and lies below it by at most " << furthestAbove << " dB, stated to reach "
                       << t.leastDb.value_or(0.0) << " and " << t.leastAboveDb.value_or(0.0);
            }
            if (t.largestAt && largestAt != *t.largestAt) {
                fail() << "the largest difference to " << t.modelName << " over " << t.range.from << ".." << t.range.to
                       << " lies at element " << largestAt << " (" << largest << " dB), stated at " << *t.largestAt;
            }
        }
    }

    // The response a count written in a data file is taken against: the model's sections worked in
    // double where statedModelCurveResponseDb gives them, else the model as the library builds it.
    static std::vector<double> countedResponseDb(const CurveRoundedResponse& r) {
        if (r.stageScale) {
            return impedanceModelCurveResponseDb(r.modelName, r.frequencyScale, r.wholeHertz, *r.stageScale);
        }
        return countedModelCurveResponseDb(r.modelName, r.frequencyScale, r.wholeHertz, r.builtDesign);
    }

    void checkRoundedResponse() {
        for (const CurveRoundedResponse& r : f_.roundedResponse) {
            const std::vector<double> db = countedResponseDb(r);
            std::size_t equal = 0;
            std::size_t below = 0;
            std::size_t above = 0;
            std::size_t twoOff = 0;
            std::size_t twoOffOutside = 0;
            std::size_t further = 0;
            std::size_t moreThanOff = 0;
            std::size_t farFromHalf = 0;
            std::size_t firstFarFromHalf = 0;
            for (std::size_t i = 0; i < db.size(); ++i) {
                const long rounded = std::lround(db[i] * 100.0);
                if (r.othersNearHalfDb && rounded != at(i)) {
                    const double scaled = db[i] * 100.0;
                    const double fromHalf = std::fabs(scaled - std::floor(scaled) - 0.5) / 100.0;
                    if (std::labs(at(i) - rounded) != 1 || fromHalf > *r.othersNearHalfDb + 1e-12) {
                        firstFarFromHalf = farFromHalf == 0 ? i : firstFarFromHalf;
                        ++farFromHalf;
                    }
                }
                equal += rounded == at(i) ? 1 : 0;
                below += at(i) < rounded ? 1 : 0;
                above += at(i) > rounded ? 1 : 0;
                const long off = std::labs(at(i) - rounded);
                twoOff += off == 2 ? 1 : 0;
                twoOffOutside += off == 2 && (i < r.twoOffRange.from || i > r.twoOffRange.to) ? 1 : 0;
                further += off > 2 ? 1 : 0;
                moreThanOff += r.moreThanOffHundredths && off > *r.moreThanOffHundredths ? 1 : 0;
            }
            if (r.moreThanOffHundredths && moreThanOff != r.moreThanOffCount) {
                fail() << moreThanOff << " elements lie more than " << *r.moreThanOffHundredths
                       << " hundredths off the rounded response of " << r.modelName << ", stated " << r.moreThanOffCount;
            }
            if (r.twoOff && (twoOff != *r.twoOff || twoOffOutside > 0 || further > 0)) {
                fail() << twoOff << " elements lie two hundredths off the rounded response of " << r.modelName << " ("
                       << twoOffOutside << " outside " << r.twoOffRange.from << ".." << r.twoOffRange.to << ", "
                       << further << " further off), stated " << *r.twoOff << " inside";
            }
            if (r.maxOffHundredths) {
                long largestOff = 0;
                for (std::size_t i = 0; i < db.size(); ++i) {
                    largestOff = std::max(largestOff, std::labs(at(i) - std::lround(db[i] * 100.0)));
                }
                if (largestOff > *r.maxOffHundredths) {
                    fail() << "an element lies " << largestOff << " hundredths off the rounded response of "
                           << r.modelName << ", stated at most " << *r.maxOffHundredths;
                }
            }
            for (const CurveRoundedResponse::OffLimit& limit : r.maxOffIn) {
                long furthest = 0;
                for (std::size_t i = limit.range.from; i <= limit.range.to; ++i) {
                    furthest = std::max(furthest, std::labs(at(i) - std::lround(db[i] * 100.0)));
                }
                if (furthest > limit.maxHundredths || (limit.exact && furthest != limit.maxHundredths)) {
                    fail() << "over " << limit.range.from << ".." << limit.range.to << " an element lies " << furthest
                           << " hundredths off the rounded response of " << r.modelName << ", stated "
                           << (limit.exact ? "exactly " : "at most ") << limit.maxHundredths;
                }
            }
            if (farFromHalf > 0) {
                fail() << farFromHalf << " elements off the rounded response of " << r.modelName
                       << " lie more than one hundredth off or more than " << *r.othersNearHalfDb
                       << " dB from a rounding boundary, the first at element " << firstFarFromHalf;
            }
            if (equal < r.equal || equal > r.equalUpTo) {
                fail() << "the rounded response of " << r.modelName << " at " << r.frequencyScale << " × f equals "
                       << equal << " elements, stated " << r.equal << ".." << r.equalUpTo;
            }
            if ((r.below && below != *r.below) || (r.above && above != *r.above)) {
                fail() << "of the elements off the rounded response of " << r.modelName << ", " << below
                       << " lie below it and " << above << " above, stated " << (r.below ? std::to_string(*r.below) : "-")
                       << " and " << (r.above ? std::to_string(*r.above) : "-");
            }
        }
        for (const CurveRoundedResponse& r : f_.cutDownResponse) {
            const std::vector<double> db = countedResponseDb(r);
            if (db.empty()) {
                fail() << "a cut-down response names the model " << r.modelName << ", which it cannot build";
                continue;
            }
            std::size_t equal = 0;
            int largestOff = 0;
            for (std::size_t i = 0; i < db.size(); ++i) {
                const int cut = static_cast<int>(std::floor(db[i] * 100.0 + 1e-9));
                equal += cut == at(i) ? 1 : 0;
                largestOff = std::max(largestOff, std::abs(at(i) - cut));
            }
            if (r.maxOffHundredths && largestOff > *r.maxOffHundredths) {
                fail() << "an element lies " << largestOff << " hundredths off the cut-down response of " << r.modelName
                       << ", stated at most " << *r.maxOffHundredths;
            }
            for (const CurveRoundedResponse::OffLimit& limit : r.maxOffIn) {
                int furthest = 0;
                for (std::size_t i = limit.range.from; i <= limit.range.to; ++i) {
                    furthest = std::max(furthest, std::abs(at(i) - static_cast<int>(std::floor(db[i] * 100.0 + 1e-9))));
                }
                if (furthest > limit.maxHundredths || (limit.exact && furthest != limit.maxHundredths)) {
                    fail() << "over " << limit.range.from << ".." << limit.range.to << " an element lies " << furthest
                           << " hundredths off the cut-down response of " << r.modelName << ", stated "
                           << (limit.exact ? "exactly " : "at most ") << limit.maxHundredths;
                }
            }
            if (equal < r.equal || equal > r.equalUpTo) {
                fail() << "the cut-down response of " << r.modelName << " at " << r.frequencyScale << " × f equals "
                       << equal << " elements, stated " << r.equal << ".." << r.equalUpTo;
            }
        }
    }

    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const std::ostringstream& m : messages_) {
            out.push_back(m.str());
        }
        return out;
    }

    const CurveFacts& f_;
    const ImpedanceCurve& curve_;
    std::vector<std::ostringstream> messages_;
};

// The one test over every data file: adding a file adds its checks.
TEST(ImpedanceCurveData, EveryStatedFactHoldsThroughTheLookup) {
    ASSERT_FALSE(impedanceCurveFacts().empty());
    std::set<std::string> seen;
    for (const CurveFacts& facts : impedanceCurveFacts()) {
        SCOPED_TRACE(facts.file);
        EXPECT_EQ(facts.file, facts.name + ".json");
        EXPECT_TRUE(seen.insert(facts.name).second) << "two files for " << facts.name;
        for (const std::string& message : CurveChecker(facts).problems()) {
            ADD_FAILURE() << message;
        }
    }
}

// A root-mean-square difference is taken over the tolerance's range against the unrounded response, and a
// far-off count counts the elements further than its level from the rounded response, both ways.
// Sol_4x12_Slant_G12H lies 0.00365 dB (root mean square) from its model over the whole curve and
// 0.00764 over 4471..5919; 155 elements lie more than 0.01 off the rounded response, 2 more than 0.02.
TEST(ImpedanceCurveData, RootMeanSquareAndFarOffCountsAreChecked) {
    struct Case {
        ElementRange range;
        std::optional<std::pair<double, double>> rms;
        int moreThanOffHundredths;
        std::size_t moreThanOffCount;
        bool holds;
    };
    const Case cases[] = {
        {{0, 19979}, std::make_pair(0.0035, 0.0038), 1, 155, true},
        {{0, 19979}, std::make_pair(0.0037, 0.0040), 1, 155, false},
        {{0, 19979}, std::make_pair(0.0030, 0.0036), 1, 155, false},
        {{4471, 5919}, std::make_pair(0.0075, 0.0078), 2, 2, true},
        {{0, 19979}, std::make_pair(0.0075, 0.0078), 1, 155, false}, // the range's, not the curve's
        {{0, 19979}, std::nullopt, 1, 154, false},
        {{0, 19979}, std::nullopt, 1, 156, false},
        {{0, 19979}, std::nullopt, 2, 155, false},
    };
    for (const Case& c : cases) {
        CurveFacts facts;
        facts.name = "Sol_4x12_Slant_G12H";
        facts.file = "fixture";
        CurveTolerance tolerance;
        tolerance.range = c.range;
        tolerance.maxDb = 0.04;
        tolerance.modelName = facts.name;
        tolerance.rms = c.rms;
        facts.tolerance = {tolerance};
        CurveRoundedResponse rounded;
        rounded.modelName = facts.name;
        rounded.equalUpTo = kImpedanceCurveLength;
        rounded.moreThanOffHundredths = c.moreThanOffHundredths;
        rounded.moreThanOffCount = c.moreThanOffCount;
        facts.roundedResponse = {rounded};
        const std::vector<std::string> problems = CurveChecker(facts).problems();
        EXPECT_EQ(problems.empty(), c.holds) << c.range.from << ".." << c.range.to << ", more than "
                                             << c.moreThanOffHundredths << " off at " << c.moreThanOffCount
                                             << (problems.empty() ? "" : ": " + problems[0]);
    }
}

// A running median is the middle value of the window around each element of its range; with
// exact, the level also starts and ends there (with exactStart false, only ends there).
// VelDorrick610Neo's median over 101 values is 1.39 from element 11438 to 12724 (1.40 before, 1.38
// after) and 1.41 from 8592 to 8607.
TEST(ImpedanceCurveData, StatedExtremesOfTheDifferenceToTheResponseMustBeReached) {
    // VelMorvelRvb_Jensen_C12K above 2.5 kHz: the response exceeds the curve by -0.0013 to +0.0122 dB.
    struct Case {
        std::optional<double> leastDb;
        std::optional<double> leastAboveDb;
        bool holds;
    };
    const Case cases[] = {
        {0.01215, 0.00125, true},
        {0.0123, std::nullopt, false},
        {std::nullopt, 0.0014, false},
    };
    for (const Case& c : cases) {
        CurveFacts facts;
        facts.name = "VelMorvelRvb_Jensen_C12K";
        facts.file = "fixture";
        CurveTolerance tolerance;
        tolerance.range = {2480, 19979};
        tolerance.maxDb = 0.01225;
        tolerance.maxAboveDb = 0.00135;
        tolerance.modelName = facts.name;
        tolerance.leastDb = c.leastDb;
        tolerance.leastAboveDb = c.leastAboveDb;
        facts.tolerance = {tolerance};
        const std::vector<std::string> problems = CurveChecker(facts).problems();
        EXPECT_EQ(problems.empty(), c.holds) << c.leastDb.value_or(0.0) << ", " << c.leastAboveDb.value_or(0.0)
                                             << (problems.empty() ? "" : ": " + problems[0]);
    }
}

// A distance to the cut-down response stated over a range holds there alone, and with exact it is reached.
// VelMorvelRvb_Jensen_C12K lies up to six hundredths off its cut-down response below 146 Hz (element 126)
// and at most one hundredth off from there up; the last element two or more off is 102.
TEST(ImpedanceCurveData, DistancesToTheCutDownResponseHoldOverTheirRanges) {
    struct Case {
        ElementRange range;
        int maxHundredths;
        bool exact;
        bool holds;
    };
    const Case cases[] = {
        {{0, 125}, 6, true, true},     {{126, 19979}, 1, true, true}, {{0, 125}, 7, false, true},
        {{0, 125}, 7, true, false},    {{0, 125}, 5, false, false},   {{0, 19979}, 1, false, false},
        {{100, 19979}, 1, false, false},
    };
    for (const Case& c : cases) {
        CurveFacts facts;
        facts.name = "VelMorvelRvb_Jensen_C12K";
        facts.file = "fixture";
        CurveRoundedResponse cut;
        cut.modelName = facts.name;
        cut.equalUpTo = kImpedanceCurveLength;
        cut.maxOffIn = {{c.range, c.maxHundredths, c.exact}};
        facts.cutDownResponse = {cut};
        const std::vector<std::string> problems = CurveChecker(facts).problems();
        EXPECT_EQ(problems.empty(), c.holds) << c.range.from << ".." << c.range.to << " at most " << c.maxHundredths
                                             << (problems.empty() ? "" : ": " + problems[0]);
    }
}

// A run stated with its extent ends where stated: the elements beside it hold another level (a zero
// of the other sign counting as another); `inside` states only that the range holds the level.
// Vel65SablinGB holds 0.84 at 231, 0.83 over 232..239, 0.82 over 240..278 and 14.68 from 19954 on.
TEST(ImpedanceCurveData, RunsEndWhereStatedUnlessOnlyTheirInsideIs) {
    struct Case {
        const char* name;
        ElementRange range;
        double value;
        bool inside;
        bool holds;
    };
    const Case cases[] = {
        {"Vel65SablinGB", {232, 239}, 0.83, false, true},  {"Vel65SablinGB", {233, 239}, 0.83, false, false},
        {"Vel65SablinGB", {233, 239}, 0.83, true, true},   {"Vel65SablinGB", {240, 277}, 0.82, false, false},
        {"Vel65SablinGB", {240, 278}, 0.82, false, true},  {"Vel65SablinGB", {19954, 19979}, 14.68, false, true},
        {"Vel65SablinGB", {231, 239}, 0.83, true, false},
    };
    for (const Case& c : cases) {
        CurveFacts facts;
        facts.name = c.name;
        facts.file = "fixture";
        facts.runs = {{c.range, static_cast<int>(std::lround(c.value * 100.0)), c.inside}};
        const std::vector<std::string> problems = CurveChecker(facts).problems();
        EXPECT_EQ(problems.empty(), c.holds) << c.name << " " << c.range.from << ".." << c.range.to
                                             << (problems.empty() ? "" : ": " + problems[0]);
    }
}

// An agreement count written in a data file is taken against the model's sections worked in double,
// unless the entry asks for the model as built: VelHalvard_p10rf agrees at 18,999 elements (441
// below, 540 above) with the former; against the built model element 10027 (4.11, the sections in
// double 4.1150000731) would count as agreeing: 19,000 (440 below, 540 above).
// Fried_BE4x12_Greenback_V30 agrees with the sections in double rounded at 0.99686 x f at 18,906
// elements and with them cut down at f at 16,981; its earlier values met both counts only against
// the built model, and against the sections in double agreed at 18,904 and 16,982.
TEST(ImpedanceCurveData, AgreementCountsAreTakenAgainstTheSectionsInDouble) {
    struct Case {
        const char* name;
        double frequencyScale;
        bool cutDown;
        bool builtDesign;
        std::size_t equal;
        std::optional<std::size_t> below;
        std::optional<std::size_t> above;
        bool holds;
    };
    const Case cases[] = {
        {"VelHalvard_p10rf", 44100.0 / 44240.0, false, false, 18999, 441, 540, true},
        {"VelHalvard_p10rf", 44100.0 / 44240.0, false, true, 18999, 441, 540, false},
        {"VelHalvard_p10rf", 44100.0 / 44240.0, false, true, 19000, 440, 540, true},
        {"Fried_BE4x12_Greenback_V30", 0.99686, false, false, 18906, std::nullopt, std::nullopt, true},
        {"Fried_BE4x12_Greenback_V30", 0.99686, false, false, 18904, std::nullopt, std::nullopt, false},
        {"Fried_BE4x12_Greenback_V30", 1.0, true, false, 16981, std::nullopt, std::nullopt, true},
        {"Fried_BE4x12_Greenback_V30", 1.0, true, false, 16982, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        CurveFacts facts;
        facts.name = c.name;
        facts.file = "fixture";
        CurveRoundedResponse rounded;
        rounded.modelName = facts.name;
        rounded.frequencyScale = c.frequencyScale;
        rounded.equal = c.equal;
        rounded.equalUpTo = c.equal;
        rounded.below = c.below;
        rounded.above = c.above;
        rounded.builtDesign = c.builtDesign;
        (c.cutDown ? facts.cutDownResponse : facts.roundedResponse) = {rounded};
        const std::vector<std::string> problems = CurveChecker(facts).problems();
        EXPECT_EQ(problems.empty(), c.holds) << c.name << (c.cutDown ? " cut down " : " rounded ")
                                             << (c.builtDesign ? "built " : "stated ") << c.equal
                                             << (problems.empty() ? "" : ": " + problems[0]);
    }
}

// With grow, every alternation stretch of the range is at least as wide as the one before it.
// VelDorrick810Neo's 45 stretches above 363 Hz run 11, 11, 12, ... 18, 83, 142 and 656 elements wide;
// those of VelMorvelRvb_Jensen_C12K above 409 Hz take widths of 2 to 11 in no order.
TEST(ImpedanceCurveData, GrowingAlternationsFailWhereAStretchNarrows) {
    struct Case {
        const char* name;
        ElementRange range;
        std::size_t max;
        bool grow;
        bool holds;
    };
    const Case cases[] = {
        {"VelDorrick810Neo", {343, 19979}, 656, true, true},
        {"VelDorrick810Neo", {343, 1056}, 16, true, true},
        {"VelMorvelRvb_Jensen_C12K", {389, 19979}, 11, false, true},
        {"VelMorvelRvb_Jensen_C12K", {389, 19979}, 11, true, false},
    };
    for (const Case& c : cases) {
        CurveFacts facts;
        facts.name = c.name;
        facts.file = "fixture";
        facts.negativeZeros = findImpedanceCurveFacts(c.name)->negativeZeros;
        CurveAlternationSpan spans;
        spans.range = c.range;
        spans.maxLength = c.max;
        spans.grow = c.grow;
        facts.alternationSpans = {spans};
        const std::vector<std::string> problems = CurveChecker(facts).problems();
        EXPECT_EQ(problems.empty(), c.holds) << c.name << (c.grow ? " growing" : "")
                                             << (problems.empty() ? "" : ": " + problems[0]);
    }
}

// A bound above the response may exceed the one below it: above 15 kHz Ochrel210 lies 0 to 0.15 dB
// above its filter's response (0.145 at 20 kHz) and nowhere below it.
// Vel57Wrennet alternates element by element over 18 elements (2352..2369) and nowhere longer.
TEST(ImpedanceCurveData, ElementByElementAlternationsAreMeasuredInARow) {
    struct Case {
        ElementRange range;
        std::size_t max;
        bool exact;
        bool holds;
    };
    const Case cases[] = {
        {{0, 19979}, 18, true, true},
        {{0, 19979}, 17, false, false},
        {{0, 19979}, 19, true, false},
        {{2360, 19979}, 10, true, true}, // cut at the range's start
        {{3000, 19979}, 18, true, false},
    };
    for (const Case& c : cases) {
        CurveFacts facts;
        facts.name = "Vel57Wrennet";
        facts.file = "fixture";
        facts.flipRuns = {{c.range, c.max, c.exact}};
        const std::vector<std::string> problems = CurveChecker(facts).problems();
        EXPECT_EQ(problems.empty(), c.holds) << c.range.from << ".." << c.range.to << " " << c.max
                                             << (problems.empty() ? "" : ": " + problems[0]);
    }
}

// Sol_4x12_Slant_G12H's 1,002 highs and lows (its ends among them) each stand one hundredth from the
// levels next to them; Mbg412HBBSClosed's main peak is reached by larger steps.
TEST(ImpedanceCurveData, ReversalDepthsFailWhereAHighOrLowStandsFurtherOff) {
    struct Case {
        const char* name;
        ElementRange range;
        std::size_t count;
        bool atLeast;
        int depth;
        bool holds;
    };
    const Case cases[] = {
        {"Sol_4x12_Slant_G12H", {0, 19979}, 1002, false, 1, true},
        {"Sol_4x12_Slant_G12H", {0, 19979}, 1002, false, 2, false},
        {"Mbg412HBBSClosed", {0, 19979}, 0, true, 1, false},
        {"Mbg412HBBSClosed", {2300, 3100}, 0, true, 1, true},
    };
    for (const Case& c : cases) {
        CurveFacts facts;
        facts.name = c.name;
        facts.file = "fixture";
        facts.reversals = {{c.range, c.count, true, c.atLeast, c.depth}};
        const std::vector<std::string> problems = CurveChecker(facts).problems();
        EXPECT_EQ(problems.empty(), c.holds) << c.name << " " << c.range.from << ".." << c.range.to << " depth " << c.depth
                                             << (problems.empty() ? "" : ": " + problems[0]);
    }
}

TEST(ImpedanceCurveData, ABoundAboveTheResponseMayExceedTheOneBelow) {
    struct Case {
        ElementRange range;
        double maxDb;
        double maxAboveDb;
        bool holds;
    };
    const Case cases[] = {
        {{14980, 19979}, 0.0, 0.155, true},
        {{14980, 19979}, 0.0, 0.14, false},   // 0.145 above at element 19979
        {{19979, 19979}, 0.14, 0.155, true},
        {{19979, 19979}, 0.155, 0.14, false}, // the bound above still holds below maxDb
        {{0, 19979}, 0.0, 0.155, false},      // below 15 kHz the curve lies below the response too
    };
    for (const Case& c : cases) {
        CurveFacts facts;
        facts.name = "Ochrel210";
        facts.file = "fixture";
        facts.negativeZeros = {{806, 806},     {808, 808},     {18109, 18109}, {18112, 18112}, {18115, 18116},
                               {18118, 18118}, {18123, 18124}, {18126, 18126}, {18131, 18131}};
        CurveTolerance tolerance;
        tolerance.range = c.range;
        tolerance.maxDb = c.maxDb;
        tolerance.maxAboveDb = c.maxAboveDb;
        tolerance.modelName = facts.name;
        facts.tolerance = {tolerance};
        const std::vector<std::string> problems = CurveChecker(facts).problems();
        EXPECT_EQ(problems.empty(), c.holds) << c.range.from << ".." << c.range.to << ", " << c.maxDb << " below, "
                                             << c.maxAboveDb << " above" << (problems.empty() ? "" : ": " + problems[0]);
    }
}

TEST(ImpedanceCurveData, RunningMediansHoldOverTheirRangeAndEndWhereStated) {
    struct Case {
        CurveRunningMedian median;
        bool holds;
    };
    const Case cases[] = {
        {{{11438, 12724}, 101, 139, true}, true},
        {{{11438, 12725}, 101, 139, false}, false}, // 12725's window holds 51 values of 1.38 or less
        {{{11438, 12723}, 101, 139, true}, false},  // the level goes on at 12724
        {{{11439, 12724}, 101, 139, true}, false},  // and starts at 11438
        {{{11500, 12700}, 101, 139, false}, true},
        {{{11450, 12724}, 101, 139, true, false}, true},  // only the end is exact
        {{{11450, 12724}, 101, 139, true, true}, false},  // 11449's median is 1.39 too
        {{{11450, 12723}, 101, 139, true, false}, false}, // the end still is
        {{{8592, 8607}, 101, 141, true}, true},
        {{{8586, 8607}, 101, 141, false}, false},
        {{{8592, 8607}, 101, 140, false}, false},
    };
    for (const Case& c : cases) {
        CurveFacts facts;
        facts.name = "VelDorrick610Neo";
        facts.file = "fixture";
        facts.runningMedians = {c.median};
        const std::vector<std::string> problems = CurveChecker(facts).problems();
        EXPECT_EQ(problems.empty(), c.holds) << c.median.range.from << ".." << c.median.range.to << " at "
                                             << c.median.hundredths << (c.median.exact ? ", exact" : "")
                                             << (problems.empty() ? "" : ": " + problems[0]);
    }
}

// Level counts that increase: above 17.5 kHz (element 17480) VelSeprenKelderanJenC10R holds 6.58
// at 2 elements, 6.59 at 144, then 172, 178, 188, 200, 210, 226, 280, 299 and 308 at 6.68, and its
// top 6.69, cut off by the table's end, at 293.
TEST(ImpedanceCurveData, LevelCountsIncreaseFailWhereTheOrderBreaks) {
    struct Case {
        CurveLevelCountsIncrease increase;
        bool holds;
    };
    const Case cases[] = {
        {{{17480, 19979}, 658, 668}, true},
        {{{17480, 19979}, 658, 669}, false}, // 293 after 308
        {{{17480, 19979}, 657, 668}, false}, // 6.57 never occurs there
        {{{0, 19979}, 655, 668}, true},      // over the whole curve, 141 at 6.55 up to 308
        {{{17480, 19500}, 658, 668}, false}, // 6.68 is cut at 122 elements by the range's end
    };
    const CurveFacts* file = findImpedanceCurveFacts("VelSeprenKelderanJenC10R");
    ASSERT_NE(file, nullptr);
    for (const Case& c : cases) {
        CurveFacts facts;
        facts.name = file->name;
        facts.file = "fixture";
        facts.negativeZeros = file->negativeZeros;
        facts.levelCountsIncrease = {c.increase};
        const std::vector<std::string> problems = CurveChecker(facts).problems();
        EXPECT_EQ(problems.empty(), c.holds) << c.increase.range.from << ".." << c.increase.range.to << ", "
                                             << c.increase.lowestHundredths << " to " << c.increase.highestHundredths
                                             << (problems.empty() ? "" : ": " + problems[0]);
    }
}

// The largest rise over a stretch of elements, and how many stretches take it: Vel68SablinG12V70
// rises 0.36 dB over 100 elements from element 497 alone; past it, 0.35 dB is taken from 84 elements,
// the first 498.
TEST(ImpedanceCurveData, LargestRiseOverCountsTheStretchesThatTakeIt) {
    struct Case {
        CurveWindowRise rise;
        bool holds;
    };
    const Case cases[] = {
        {{{322, 19979}, 100, 36, 497, 1}, true},
        {{{322, 19979}, 100, 36, 497, std::nullopt}, true},
        {{{322, 19979}, 100, 36, 497, 2}, false},
        {{{498, 19979}, 100, 35, 498, 84}, true},
        {{{498, 19979}, 100, 35, 498, 1}, false}, // a tie across 84 stretches
        {{{322, 19979}, 100, 36, 498, 1}, false}, // first taken from 497
    };
    for (const Case& c : cases) {
        CurveFacts facts;
        facts.name = "Vel68SablinG12V70";
        facts.file = "fixture";
        facts.largestRiseOver = {c.rise};
        const std::vector<std::string> problems = CurveChecker(facts).problems();
        EXPECT_EQ(problems.empty(), c.holds) << c.rise.range.from << ".." << c.rise.range.to << " from " << c.rise.first
                                             << (problems.empty() ? "" : ": " + problems[0]);
    }
}

// Steps that grow and then shrink: VelSeprenKelderanCS12 rises to its peak at element 44 by steps of
// 0.17, 0.19 (five), 0.21 (six), 0.22 (two), 0.23 (eight, from element 14), then 0.22 down to 0.01. Past the peak
// the falls steepen unevenly (-0.09 from 50 to 51, then -0.08), so over 0..100 the steps grow again.
TEST(ImpedanceCurveData, StepsGrowThenShrinkFailWhereAStepTurnsBackOrAnEndDiffers) {
    struct Case {
        const char* curve;
        CurveStepsGrowThenShrink course;
        bool holds;
    };
    const Case cases[] = {
        {"VelSeprenKelderanCS12", {{0, 44}, 17, 23, 1}, true},
        {"VelSeprenKelderanCS12", {{0, 22}, 17, 23, 23}, true},   // growing only
        {"VelSeprenKelderanCS12", {{14, 44}, 23, 23, 1}, true},   // shrinking only
        {"VelSeprenKelderanCS12", {{0, 100}, 17, 23, -8}, false}, // -0.09 then -0.08 from element 51
        {"VelSeprenKelderanCS12", {{0, 44}, 19, 23, 1}, false},
        {"VelSeprenKelderanCS12", {{0, 44}, 17, 22, 1}, false},
        {"VelSeprenKelderanCS12", {{0, 44}, 17, 23, 4}, false},
        // Over a fall the sizes of the falls grow and shrink: 0.03 up to 0.17 and back to 0.03 into
        // the dip at element 125; read as rises, the same stretch fails.
        {"Mbg412HBBSClosed", {{74, 125}, 3, 17, 3, true}, true},
        {"Mbg412HBBSClosed", {{74, 125}, 3, 16, 3, true}, false},
        {"Mbg412HBBSClosed", {{74, 125}, -3, -3, -3, false}, false},
        {"Mbg412HBBSClosed", {{74, 130}, 3, 17, 3, true}, false}, // rises again after the dip
    };
    for (const Case& c : cases) {
        const CurveFacts* file = findImpedanceCurveFacts(c.curve);
        ASSERT_NE(file, nullptr) << c.curve;
        CurveFacts facts;
        facts.name = file->name;
        facts.file = "fixture";
        facts.negativeZeros = file->negativeZeros;
        facts.stepsGrowThenShrink = {c.course};
        const std::vector<std::string> problems = CurveChecker(facts).problems();
        EXPECT_EQ(problems.empty(), c.holds) << c.course.range.from << ".." << c.course.range.to << ": "
                                             << c.course.firstHundredths << ", " << c.course.largestHundredths << ", "
                                             << c.course.lastHundredths << (problems.empty() ? "" : ": " + problems[0]);
    }
}

// A slope is read through the lookup at its two frequencies and divided by the octaves or decades
// between them: the same two reads hold as 0.73 dB per octave and fail as a decade or a tighter range.
// A fitted slope is the least-squares line over every element between the two reads, which here
// climbs 0.72 dB per octave, not the reads' 0.73; per kHz the same reads rise 0.09125.
TEST(ImpedanceCurveData, SlopesAreReadAtTheirFrequenciesPerOctaveDecadeOrKilohertz) {
    struct Case {
        CurveSlope slope;
        bool holds;
    };
    // VelDorrickGB reads 4.13 at 8 kHz (element 7979), 4.86 at 16 kHz and 4.95 at 20 kHz.
    const Case cases[] = {
        {{8000.0f, 16000.0f, SlopePer::Octave, 0.725, 0.735}, true},
        {{8000.0f, 16000.0f, SlopePer::Octave, 0.735, 0.745}, false},
        {{8000.0f, 16000.0f, SlopePer::Decade, 0.725, 0.735}, false},
        {{16000.0f, 20000.0f, SlopePer::Octave, 0.25, 0.35}, true}, // 0.09 dB over 0.32 octave
        {{16000.0f, 20000.0f, SlopePer::Octave, 0.085, 0.095}, false},
        {{2000.0f, 20000.0f, SlopePer::Decade, 2.995, 3.005}, true},
        {{8000.0f, 16000.0f, SlopePer::Octave, 0.715, 0.725, true}, true}, // fitted: 0.7198
        {{8000.0f, 16000.0f, SlopePer::Octave, 0.725, 0.735, true}, false},
        {{2000.0f, 20000.0f, SlopePer::Decade, 3.035, 3.045, true}, true}, // fitted: 3.0431 per decade
        {{2000.0f, 20000.0f, SlopePer::Decade, 2.995, 3.005, true}, false},
        {{8000.0f, 16000.0f, SlopePer::Kilohertz, 0.0905, 0.0915}, true}, // 0.73 dB over 8 kHz
        {{8000.0f, 16000.0f, SlopePer::Kilohertz, 0.725, 0.735}, false},
    };
    for (const Case& c : cases) {
        CurveFacts facts;
        facts.name = "VelDorrickGB";
        facts.file = "fixture";
        facts.negativeZeros = {{574, 575}};
        facts.slopes = {c.slope};
        const std::vector<std::string> problems = CurveChecker(facts).problems();
        EXPECT_EQ(problems.empty(), c.holds) << c.slope.fromHz << " to " << c.slope.toHz << " Hz, " << c.slope.minDb
                                             << " to " << c.slope.maxDb << (problems.empty() ? "" : ": " + problems[0]);
    }
}

// VelMorvelRvb_Jensen_C12K rises about 0.6 dB per kHz at 2.5 kHz, and above 130 Hz it also lies
// within 0.016 dB of its six sections' response, which itself rises 0.69 dB from 2 to 3 kHz (0.68 per
// kHz at 2.5 kHz). Read over that kilohertz, a curve that keeps the response rises at least
// 0.69 - 2 x 0.016 dB, more than 0.6 to one decimal (below 0.65). The response, which the curve
// follows to the thousandth and which its agreement counts hold, is kept; its data file bounds the
// rate near 2.5 kHz to 0.5..0.7 dB per kHz, a loose bound around 0.6 that leaves the response room.
TEST(ImpedanceCurveData, VelMorvelRvb_Jensen_C12KRisesNearTwoAndAHalfKilohertzAsItsResponseDoes) {
    const std::vector<double> response = impedanceModelCurveResponseDb("VelMorvelRvb_Jensen_C12K");
    ASSERT_EQ(response.size(), kImpedanceCurveLength);
    const std::size_t from = frequencyToCurveIndex(2000.0f);
    const std::size_t to = frequencyToCurveIndex(3000.0f);
    const double responseRise = response[to] - response[from];
    EXPECT_GT(responseRise - 2.0 * 0.016, 0.65) << "the response leaves room for 0.6 dB per kHz";
    const ImpedanceCurve& curve = getImpedanceCurve("VelMorvelRvb_Jensen_C12K");
    const double curveRise = static_cast<double>(curve[to]) - static_cast<double>(curve[from]);
    EXPECT_NEAR(curveRise, responseRise, 2.0 * 0.016);
    EXPECT_GE(curveRise, 0.5);
    EXPECT_LE(curveRise, 0.7);
}

// Runs that lengthen hold only where each stretch's runs are longer on average than the last's:
// VelQuenby100_412SLST_v30's runs are about 38 elements long from 8 to 16 kHz and 105 above.
TEST(ImpedanceCurveData, RunsLengthenOnlyWhereEachStretchsMeanRunGrows) {
    struct Case {
        std::vector<ElementRange> stretches;
        bool holds;
    };
    const Case cases[] = {
        {{{7979, 15979}, {15979, 19979}}, true},
        {{{15979, 19979}, {7979, 15979}}, false},
        {{{7979, 15979}, {7979, 15979}}, false}, // the same stretch is not longer
    };
    for (const Case& c : cases) {
        CurveFacts facts;
        facts.name = "VelQuenby100_412SLST_v30";
        facts.file = "fixture";
        facts.negativeZeros = {{26, 26}};
        facts.meanRunLengthGrows = c.stretches;
        const std::vector<std::string> problems = CurveChecker(facts).problems();
        EXPECT_EQ(problems.empty(), c.holds) << c.stretches[0].from << ".." << c.stretches[0].to << " then "
                                             << c.stretches[1].from << ".." << c.stretches[1].to
                                             << (problems.empty() ? "" : ": " + problems[0]);
    }
}

// A slope below the previous one holds only where the curve rises more slowly there: VelDorrickGB
// climbs 0.73 dB per octave from 8 to 16 kHz and 0.28 from 16 to 20 kHz, so the order of the two
// stretches decides.
TEST(ImpedanceCurveData, ASlopeBelowThePreviousHoldsOnlyWhereTheRiseSlows) {
    struct Case {
        float from[2];
        float to[2];
        bool holds;
    };
    const Case cases[] = {
        {{8000.0f, 16000.0f}, {16000.0f, 20000.0f}, true},
        {{16000.0f, 8000.0f}, {20000.0f, 16000.0f}, false},
        {{8000.0f, 8000.0f}, {16000.0f, 16000.0f}, false}, // the same stretch is not slower
    };
    for (const Case& c : cases) {
        CurveFacts facts;
        facts.name = "VelDorrickGB";
        facts.file = "fixture";
        facts.negativeZeros = {{574, 575}};
        facts.slopes = {{c.from[0], c.to[0], SlopePer::Octave, 0.0, 1.0, false, false},
                        {c.from[1], c.to[1], SlopePer::Octave, 0.0, 1.0, false, true}};
        const std::vector<std::string> problems = CurveChecker(facts).problems();
        EXPECT_EQ(problems.empty(), c.holds) << c.from[0] << ".." << c.to[0] << " then " << c.from[1] << ".."
                                             << c.to[1] << (problems.empty() ? "" : ": " + problems[0]);
    }
}

// The Jubilee curve holds both zeros, so its 1,065 distinct values are 1,066 distinct bit patterns:
// negative zero at elements 206 and 893 to 896, positive zero at 897 to 900.
TEST(ImpedanceCurveData, Msh_Jubilee_Slant_Celestion_G12VintageHolds1066BitPatterns) {
    const ImpedanceCurve& curve = getImpedanceCurve("Msh_Jubilee_Slant_Celestion_G12Vintage");
    std::set<std::uint32_t> patterns;
    for (const float level : curve) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &level, sizeof bits);
        patterns.insert(bits);
    }
    EXPECT_EQ(patterns.size(), 1066u);
    EXPECT_EQ(std::set<float>(curve.begin(), curve.end()).size(), 1065u);
}

// Corvint_112's values sit about 0.32 % above its model in frequency: the model's own response,
// built at 44,100 Hz, has its low peak at 117.8 Hz, its minimum near 331 Hz and its narrow peak
// at 742.6 Hz, where the stored curve has them at 118-119, 323-341 and 744-746 Hz.
TEST(ImpedanceCurveData, Corvint_112ModelHasItsFeaturesJustBelowTheCurves) {
    const std::optional<ImpedanceResponse> response = impedanceResponse("Corvint_112", 44100.0f);
    ASSERT_TRUE(response);
    const auto extremeIn = [&](double fromHz, double toHz, bool highest) {
        double best = fromHz;
        double bestDb = response->magnitudeDb(fromHz);
        for (double f = fromHz; f <= toHz; f += 0.005) {
            const double db = response->magnitudeDb(f);
            if (highest ? db > bestDb : db < bestDb) {
                best = f;
                bestDb = db;
            }
        }
        return best;
    };
    EXPECT_NEAR(extremeIn(100.0, 140.0, true), 117.8, 0.05);
    EXPECT_NEAR(extremeIn(250.0, 450.0, false), 331.0, 0.5);
    EXPECT_NEAR(extremeIn(700.0, 780.0, true), 742.6, 0.05);
}

// A curve that holds the response of its model's 44,100 Hz form: the same cascade built for
// 48,000 Hz moves its top octave, so it lies off the stored values by a largest difference (to
// hundredths) that falls in a known band of the top of the axis. Mar412G1265's departure (0.22 dB
// near 17.9 kHz) is held by Mar412G1265DepartsFromItsModelAt48kHz.
TEST(ImpedanceCurveData, TheModelBuiltAt48000LiesOffTheCurveNearTheTop) {
    struct Case {
        const char* curve;
        double largestDb; // to hundredths
        ElementRange near;
    };
    const Case cases[] = {
        {"VoxAC30_Celestion_Greenback", 0.50, {19900, 19979}}, // 0.50 dB, near 20,000 Hz
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curve);
        const std::optional<ImpedanceResponse> at48 = impedanceResponse(c.curve, 48000.0f);
        ASSERT_TRUE(at48);
        const ImpedanceCurve& curve = getImpedanceCurve(c.curve);
        double largest = 0.0;
        std::size_t largestAt = 0;
        for (std::size_t i = 0; i < kImpedanceCurveLength; ++i) {
            const double off = std::fabs(curve[i] - at48->magnitudeDb(curveElementFrequencyHz(i)));
            if (off > largest) {
                largest = off;
                largestAt = i;
            }
        }
        EXPECT_EQ(std::lround(largest * 100.0), std::lround(c.largestDb * 100.0)) << largest << " dB at " << largestAt;
        EXPECT_GE(largestAt, c.near.from);
        EXPECT_LE(largestAt, c.near.to);
    }
}

// The facts that compare a curve with the others: the curves it equals (separate objects with the
// same values) and how far it stays from every curve it does not equal.
// A fact that compares one curve with all the others, which no key of a data file states: the
// 1x15 Dorrick TV curve spans 0.26 dB, and only the three all-zero curves ("None" among them) are
// flatter; its twin under "VelDorrick115Neo" spans the same.
TEST(ImpedanceCurveData, DorrickTV115IsFlatterThanEveryCurveButTheThreeAllZeroOnes) {
    const auto spreadOf = [](const ImpedanceCurve& curve) {
        const auto [lowest, highest] = std::minmax_element(curve.begin(), curve.end());
        return std::lround((*highest - *lowest) * 100.0f);
    };
    const long dorrick = spreadOf(getImpedanceCurve("DorrickTV115"));
    EXPECT_EQ(dorrick, 26);
    std::set<std::string> flatter;
    for (const auto& [name, curve] : impedanceCurves) {
        if (name == "DorrickTV115" || name == "VelDorrick115Neo") {
            continue;
        }
        if (spreadOf(*curve) <= dorrick) {
            flatter.insert(name);
            EXPECT_TRUE(std::all_of(curve->begin(), curve->end(), [](float v) { return v == 0.0f; })) << name;
        }
    }
    EXPECT_EQ(flatter.size(), 3u);
    EXPECT_EQ(flatter.count("None"), 1u);
}

// PellumIV_CelestionTypeA's flat stretches lengthen towards the top: on its final rise (element 394
// up) the runs of equal values grow from octave to octave above 400 Hz, both the longest run of each
// octave and their mean length, up to the 56 elements of 7.38 dB in the top one. No key of the data
// files holds a trend over octaves, so it is checked here.
TEST(ImpedanceCurveData, PellumIV_CelestionTypeAFlatStretchesLengthenTowardsTheTop) {
    const ImpedanceCurve& curve = getImpedanceCurve("PellumIV_CelestionTypeA");
    const auto hertz = [](std::size_t element) { return 20.0 + static_cast<double>(element) * 19980.0 / 19979.0; };
    std::map<int, std::vector<std::size_t>> byOctave; // octave above 400 Hz -> run lengths starting in it
    std::size_t start = 394;
    for (std::size_t i = 395; i <= kImpedanceCurveLength; ++i) {
        if (i == kImpedanceCurveLength || curve[i] != curve[start]) {
            byOctave[static_cast<int>(std::floor(std::log2(hertz(start) / 400.0)))].push_back(i - start);
            start = i;
        }
    }
    ASSERT_EQ(byOctave.size(), 6u);
    std::size_t previousLongest = 0;
    double previousMean = 0.0;
    for (const auto& [octave, lengths] : byOctave) {
        const std::size_t longest = *std::max_element(lengths.begin(), lengths.end());
        const double mean = static_cast<double>(std::accumulate(lengths.begin(), lengths.end(), std::size_t{0})) /
                            static_cast<double>(lengths.size());
        EXPECT_GT(longest, previousLongest) << "octave " << octave;
        EXPECT_GT(mean, previousMean) << "octave " << octave;
        previousLongest = longest;
        previousMean = mean;
    }
    EXPECT_EQ(previousLongest, 56u) << "the 7.38 dB run at the top";
}

// Above its cap the curve falls ever faster: from the 99 elements of 14.73 dB (19,405 to 19,503 Hz,
// the longest run of the curve) each level is held for fewer elements than the one before, down to
// the 14.66 dB that the last 19 elements hold. The runs' lengths are no count the data states, so
// the data file places them and this checks the course.
TEST(ImpedanceCurveData, Mbg_RectifierTrad_CelestionV30FallsEverFasterBelowItsCap) {
    const ImpedanceCurve& curve = getImpedanceCurve("Mbg_RectifierTrad_CelestionV30");
    std::vector<std::size_t> lengths; // of the runs from element 19384 to the end
    std::size_t start = 19384;
    for (std::size_t i = start + 1; i <= kImpedanceCurveLength; ++i) {
        if (i == kImpedanceCurveLength || curve[i] != curve[start]) {
            lengths.push_back(i - start);
            EXPECT_TRUE(i == kImpedanceCurveLength || curve[i] < curve[start]) << "element " << i;
            start = i;
        }
    }
    ASSERT_EQ(lengths.size(), 8u);
    EXPECT_EQ(lengths.front(), 99u);
    EXPECT_EQ(lengths.back(), 19u);
    for (std::size_t k = 1; k + 1 < lengths.size(); ++k) {
        EXPECT_LT(lengths[k], lengths[k - 1]) << "run " << k;
    }
}

// Where a curve's values lie within a band over a stated stretch, the stretch is the whole one: the
// elements just outside it lie outside the band, so the band neither starts early nor runs on. Each
// row names the curve, the stretch and the band in hundredths; the data files bound the two elements
// beside it, and this reads the widest stretch within the band off the compiled curve.
TEST(ImpedanceCurveData, BandsHoldOverExactlyTheirStatedStretch) {
    const struct {
        const char* name;
        std::size_t from;
        std::size_t to;
        long min; // in hundredths
        long max;
    } kRows[] = {
        {"VelDorrick610Neo", 4718, 12724, 138, 142}, // the plateau, 4,738 to 12,745 Hz
    };
    for (const auto& row : kRows) {
        const ImpedanceCurve& curve = getImpedanceCurve(row.name);
        const auto inBand = [&](std::size_t i) {
            const long h = std::lround(curve[i] * 100.0f);
            return h >= row.min && h <= row.max;
        };
        std::size_t first = row.from;
        while (first > 0 && inBand(first - 1)) {
            --first;
        }
        std::size_t last = row.from;
        while (last + 1 < kImpedanceCurveLength && inBand(last + 1)) {
            ++last;
        }
        EXPECT_TRUE(inBand(row.from)) << row.name;
        EXPECT_EQ(first, row.from) << row.name;
        EXPECT_EQ(last, row.to) << row.name;
    }
}

// Where a curve's steps are limited from some element on, the last step beyond the limit is the
// one into that element, so the stretch starts there and not before: each row names the curve,
// the pair (e, e + 1) of its last step larger than a limit (or of exactly that size, or its last
// fall larger than it) and that step in hundredths. The data files hold each limit from its first
// element (some bound both elements of the pair as well); this reads the place off the compiled
// curve, so a stretch that starts early fails.
TEST(ImpedanceCurveData, StepLimitsStartWhereStated) {
    enum class Taken { larger, exactly, fall };
    const struct {
        const char* name;
        Taken taken;
        long limit; // in hundredths
        std::size_t last;
        long step;
    } kRows[] = {
        {"Ampeg810E", Taken::larger, 1, 119, -2},                       // from element 120 on, 0 or 0.01
        {"Bogner_412STU_Celestion_G12_V30", Taken::larger, 1, 654, -2}, // from element 655 up, 0.01 at most
        {"Diezel412FV", Taken::larger, 1, 180, -2},                     // from element 181 to the end
        {"Fried_BE4x12_Greenback_V30", Taken::larger, 1, 706, -2},     // above 727 Hz 0 or 0.01
        {"Fried_BE4x12_V30_Greenback", Taken::larger, 1, 706, -2},     // from element 707 on, 0.01 at most
        {"Kdz6240iii_412st", Taken::larger, 1, 999, 2},                // from element 1000 (1,020 Hz) on, 0.01
        {"Fried_BE4x12_Greenback_V30", Taken::larger, 5, 209, -6},     // above 230 Hz at most 0.05
        {"Kdz6240iii_4x12_Celestion_G12_KDZ", Taken::larger, 1, 577, 2}, // from element 578 (598 Hz) on, 0.01
        {"Mar1960aV30", Taken::larger, 1, 601, 2},                      // more than 0.01 only below 623 Hz
        {"Mar412Cent100", Taken::larger, 5, 16, 6},                     // more than 0.05 only among 0 to 17
        {"Marshall_JCM800_1960A", Taken::larger, 1, 217, -2},           // from element 218 (238 Hz) upward
        {"Mbg_RectifierTrad_CelestionV30", Taken::larger, 2, 658, -3},  // above 679 Hz at most 0.02
        {"Mbg_RectifierTrad_CelestionV30", Taken::exactly, 2, 2496, 2}, // above 2,517 Hz at most 0.01
        {"Msh_Jubilee_Slant_Celestion_G12Vintage", Taken::larger, 1, 220, -2}, // above 241 Hz, 0.01 at most
        {"Ochrel210", Taken::larger, 3, 112, -4},                       // more than 0.03 only below 133 Hz
        {"Sol_4x12_Slant_G12H", Taken::exactly, 7, 92, 7},              // rises of 0.07 from 74 to 93
        {"Sol_4x12_Slant_G12H", Taken::fall, 4, 147, -5},               // falls of 0.05 from 127 to 148
        {"Vel57Wrennet", Taken::larger, 1, 321, 2},                     // from element 322 (342 Hz) on, 0.01
        {"Vel57Wrennet", Taken::larger, 4, 147, -5},                    // 0.05 or more only from 93 to 168 Hz
        {"Vel57CustomSablin_eminence", Taken::larger, 1, 268, -2},      // from element 269 on, 0.01 at most
        {"Vel65SablinGB", Taken::larger, 1, 166, -2},                   // from value 167 on, 0.01 at most
        {"Vel65SablinGB", Taken::fall, 10, 95, -11},                    // falls of 0.11 up to 116 Hz
        {"Vel65MorvelJBLD120f", Taken::larger, 1, 143, -2},             // from element 144 to the end
        {"Vel65MorvelJBLD120f", Taken::fall, 9, 75, -10},               // falls of 0.10 or more up to 76
        {"Vel65MorvelJBLD120f", Taken::fall, 0, 14937, -1},             // from element 14,939 on, no fall
        {"VelDorrick810Neo", Taken::exactly, 3, 51, 3},                 // steps of 0.03 only from 53 to 72 Hz
        {"VelAlcorn_p10r", Taken::larger, 1, 91, -2},                   // from element 92 (112 Hz) upward
        {"VelDorrickGB", Taken::larger, 2, 104, -3},                    // more than 0.02 only up to 125 Hz
        {"VelDorrickGB", Taken::larger, 1, 120, -2},                    // more than 0.01 only up to 141 Hz
        {"VelDorrick_Jensen_Special", Taken::larger, 1, 82, -2},        // from element 83 (103 Hz) on, 0.01
        {"VelHalvard_2x12_v30", Taken::larger, 9, 112, -10},            // 0.1 or more only up to 133 Hz
        {"VelHalvard_2x12_v30", Taken::larger, 1, 180, -2},             // at most 0.01 from 201 Hz on
        {"VelKelderanGB", Taken::larger, 1, 172, -2},                   // from element 173 to the last, 0.01
        {"VelGrindel412V30", Taken::larger, 4, 149, -5},                // from entry 150 on, 0.04 at most
        {"VelMorvelRvb_Jensen_C12K", Taken::larger, 1, 127, -2},        // more than 0.01 only below 148 Hz
        {"VelPellumZUV_JensenSpecial", Taken::larger, 1, 164, -2},      // 0 or 0.01 but from 63 to 165
        {"VelSeprenKelderanJenC10R", Taken::larger, 1, 143, -2},        // from 164 Hz up, 0.01 at most
        {"VelSablinRvbBVCream_g12neo", Taken::fall, 0, 18075, -1},      // from index 18,077 on, no fall
        {"Vel_Grindel_Celestion_G12V_70", Taken::larger, 1, 143, -2},   // from element 144 on, 0.01 at most
    };
    for (const auto& row : kRows) {
        const ImpedanceCurve& curve = getImpedanceCurve(row.name);
        const auto step = [&curve](std::size_t i) { // in hundredths, from element i to i + 1
            return std::lround(curve[i + 1] * 100.0f) - std::lround(curve[i] * 100.0f);
        };
        std::size_t last = 0;
        for (std::size_t i = 0; i + 1 < kImpedanceCurveLength; ++i) {
            const long s = step(i);
            const bool taken = row.taken == Taken::larger    ? std::labs(s) > row.limit
                               : row.taken == Taken::exactly ? std::labs(s) == row.limit
                                                             : s < -row.limit;
            if (taken) {
                last = i;
            }
        }
        EXPECT_EQ(last, row.last) << row.name << ", limit " << row.limit;
        EXPECT_EQ(step(row.last), row.step) << row.name << ", limit " << row.limit;
    }
}

// From 238 Hz up the curve moves back and forth by a hundredth once or twice at a change of level
// before the new level holds, on its rises and on its falls; no key of the data files bounds the
// back-steps per level, and a count written there would steer the generator, so the curve is
// checked here.
TEST(ImpedanceCurveData, Marshall_JCM800_1960AFallsBackOnceOrTwiceBeforeEachLevelHolds) {
    const ImpedanceCurve& curve = getImpedanceCurve("Marshall_JCM800_1960A");
    std::vector<int> values(curve.size());
    std::transform(curve.begin(), curve.end(), values.begin(),
                   [](float v) { return static_cast<int>(std::lround(v * 100.0f)); });
    std::vector<int> negated(values.size());
    std::transform(values.begin(), values.end(), negated.begin(), [](int h) { return -h; });
    const struct {
        ElementRange range;
        bool falling;
    } kCourses[] = {{{218, 340}, true},  {{373, 613}, false},   {{625, 758}, true},
                    {{812, 2507}, false}, {{2541, 2935}, true}, {{3091, 19979}, false}};
    std::set<std::size_t> times;
    for (const auto& course : kCourses) {
        for (const CurveRiseLevel& level : curveRiseLevels(course.falling ? negated : values, course.range)) {
            EXPECT_LE(level.fallBacks, 2u) << "the change at element " << level.first;
            times.insert(level.fallBacks);
        }
    }
    EXPECT_EQ(times, (std::set<std::size_t>{0, 1, 2})) << "changes that fall back once and twice both occur";
}

// On its rises from 395 Hz to 11,744.6 Hz the 2x12 Jubilee curve often alternates at a change of
// level, mostly by a single back-step of one element just after the new hundredth is first reached
// (the 18 strictly alternating elements beside the 2.5 kHz hump are the exception). No key of the
// data files holds where a back-step falls after a new level, so it is checked here.
TEST(ImpedanceCurveData, Msh_Jubilee_Slant_Celestion_G12VintageMostlyStepsBackOnceRightAfterANewLevel) {
    const ImpedanceCurve& curve = getImpedanceCurve("Msh_Jubilee_Slant_Celestion_G12Vintage");
    std::vector<int> values(curve.size());
    std::transform(curve.begin(), curve.end(), values.begin(),
                   [](float v) { return static_cast<int>(std::lround(v * 100.0f)); });
    for (const ElementRange rise : {ElementRange{389, 2525}, ElementRange{3275, 11724}}) {
        std::size_t alternating = 0;
        std::size_t singleBackSteps = 0;
        for (const CurveRiseLevel& level : curveRiseLevels(values, rise)) {
            alternating += level.fallBacks > 0 ? 1 : 0;
            singleBackSteps += level.fallBacks == 1 && level.lastBelow == level.first + 1 ? 1 : 0;
        }
        EXPECT_GT(alternating, 0u) << rise.from << ".." << rise.to;
        EXPECT_GT(2 * singleBackSteps, alternating) << rise.from << ".." << rise.to;
    }
}

// Above 701 Hz VelMorvelRvbBVCream_g12neo climbs a hundredth at a time, and the stretch in which a
// new level holds before the next one is first reached lengthens with frequency, to 659 elements of
// 5.38 dB near 19 kHz. Single stretches vary (near 2.7 kHz they run 13 to 20 elements, as the
// alternations fall where the response crosses its hundredths), so the trend is held on the median
// stretch of each octave, and near 2.7 kHz only the mean stretch, about 16 elements, is held.
TEST(ImpedanceCurveData, VelMorvelRvbBVCream_g12neoSettledStretchesLengthenWithFrequency) {
    const ImpedanceCurve& curve = getImpedanceCurve("VelMorvelRvbBVCream_g12neo");
    std::vector<int> values(curve.size());
    std::transform(curve.begin(), curve.end(), values.begin(),
                   [](float v) { return static_cast<int>(std::lround(v * 100.0f)); });
    const std::vector<CurveRiseLevel> levels = curveRiseLevels(values, {681, 19979});
    ASSERT_EQ(levels.size(), 472u) << "the changes of level from 0.67 to 5.39";
    const auto hertz = [](std::size_t element) { return 20.0 + static_cast<double>(element) * 19980.0 / 19979.0; };
    std::map<int, std::vector<std::size_t>> byOctave; // octave above 700 Hz -> settled stretches
    std::size_t lastStretch = 0;
    // About 16 elements near 2.7 kHz: the mean settled stretch of the levels first reached in the
    // third octave centred on 2.7 kHz, to one element either way.
    const double nearFrom = 2700.0 / std::pow(2.0, 1.0 / 6.0);
    const double nearTo = 2700.0 * std::pow(2.0, 1.0 / 6.0);
    std::size_t nearSum = 0;
    std::size_t nearCount = 0;
    for (std::size_t k = 0; k + 1 < levels.size(); ++k) {
        const std::size_t settledFrom = levels[k].fallBacks > 0 ? levels[k].lastBelow + 1 : levels[k].first;
        lastStretch = levels[k + 1].first - settledFrom;
        byOctave[static_cast<int>(std::floor(std::log2(hertz(levels[k].first) / 700.0)))].push_back(lastStretch);
        if (hertz(levels[k].first) >= nearFrom && hertz(levels[k].first) < nearTo) {
            nearSum += lastStretch;
            ++nearCount;
        }
    }
    EXPECT_EQ(lastStretch, 659u) << "the 5.38 dB stretch near 19 kHz";
    ASSERT_GT(nearCount, 0u);
    const double nearMean = static_cast<double>(nearSum) / static_cast<double>(nearCount);
    EXPECT_GE(nearMean, 15.0) << "settled stretches near 2.7 kHz";
    EXPECT_LE(nearMean, 17.0) << "settled stretches near 2.7 kHz";
    ASSERT_EQ(byOctave.size(), 5u);
    double previous = 0.0;
    for (auto& [octave, stretches] : byOctave) {
        std::sort(stretches.begin(), stretches.end());
        const double median = static_cast<double>(stretches[stretches.size() / 2]);
        EXPECT_GT(median, previous) << "octave " << octave;
        previous = median;
    }
}

TEST(ImpedanceCurveData, EqualCurvesAndDistancesToTheOthersHold) {
    for (const CurveFacts& facts : impedanceCurveFacts()) {
        SCOPED_TRACE(facts.file);
        const ImpedanceCurve& curve = getImpedanceCurve(facts.name);
        const std::set<std::string> equals(facts.equals.begin(), facts.equals.end());
        for (const std::string& other : facts.equals) {
            ASSERT_EQ(impedanceCurves.count(other), 1u) << other;
            EXPECT_NE(&getImpedanceCurve(other), &curve) << other;
            EXPECT_TRUE(std::equal(curve.begin(), curve.end(), getImpedanceCurve(other).begin())) << other;
        }
        for (const CurveNearest& n : facts.nearest) {
            ASSERT_EQ(impedanceCurves.count(n.name), 1u) << n.name;
            const ImpedanceCurve& other = getImpedanceCurve(n.name);
            std::size_t differing = 0;
            int largest = 0;
            std::size_t largestAt = 0;
            for (std::size_t i = 0; i < kImpedanceCurveLength; ++i) {
                differing += other[i] != curve[i] ? 1 : 0;
                const int d = static_cast<int>(std::lround(std::fabs(other[i] - curve[i]) * 100.0));
                if (d > largest) {
                    largest = d;
                    largestAt = i;
                }
            }
            if (n.differing) {
                EXPECT_EQ(differing, *n.differing) << "elements differing from " << n.name;
            }
            if (n.rmsHundredths) {
                double sum = 0.0;
                for (std::size_t i = 0; i < kImpedanceCurveLength; ++i) {
                    sum += std::pow(static_cast<double>(other[i]) - curve[i], 2.0);
                }
                const double rmsDb = std::sqrt(sum / kImpedanceCurveLength);
                EXPECT_NEAR(rmsDb, *n.rmsHundredths / 100.0, 0.005) << "root-mean-square difference to " << n.name;
                // Named as the nearest by that measure: no other curve lies nearer.
                for (const auto& [name, another] : impedanceCurves) {
                    if (name == facts.name || name == n.name || equals.count(name) != 0) {
                        continue;
                    }
                    double anotherSum = 0.0;
                    for (std::size_t i = 0; i < kImpedanceCurveLength; ++i) {
                        anotherSum += std::pow(static_cast<double>((*another)[i]) - curve[i], 2.0);
                    }
                    EXPECT_GT(anotherSum, sum) << name << " lies nearer than " << n.name;
                }
            }
            if (n.meanHundredths) {
                double sum = 0.0;
                for (std::size_t i = 0; i < kImpedanceCurveLength; ++i) {
                    sum += std::fabs(static_cast<double>(other[i]) - curve[i]);
                }
                EXPECT_NEAR(sum / kImpedanceCurveLength, *n.meanHundredths / 100.0, 0.005)
                    << "mean difference to " << n.name;
            }
            if (n.maxHundredths) {
                EXPECT_EQ(largest, *n.maxHundredths) << "largest difference to " << n.name << " (at " << largestAt << ")";
            }
            if (n.at) {
                const int there = static_cast<int>(std::lround(std::fabs(other[*n.at] - curve[*n.at]) * 100.0));
                EXPECT_EQ(there, largest) << "difference to " << n.name << " at element " << *n.at;
            }
            if (n.nearestByLargest) {
                // Named as the nearest by its largest difference: every other curve departs further somewhere.
                for (const auto& [name, another] : impedanceCurves) {
                    if (name == facts.name || name == n.name || equals.count(name) != 0) {
                        continue;
                    }
                    int anotherLargest = 0;
                    for (std::size_t i = 0; i < kImpedanceCurveLength; ++i) {
                        anotherLargest = std::max(anotherLargest,
                                                  static_cast<int>(std::lround(std::fabs((*another)[i] - curve[i]) * 100.0)));
                    }
                    EXPECT_GT(anotherLargest, largest) << name << " lies nearer than " << n.name;
                }
            }
        }
        for (const CurveDifference& d : facts.differences) {
            ASSERT_EQ(impedanceCurves.count(d.name), 1u) << d.name;
            const ImpedanceCurve& other = getImpedanceCurve(d.name);
            for (std::size_t i = d.range.from; i <= d.range.to; ++i) {
                const long difference = std::lround(curve[i] * 100.0) - std::lround(other[i] * 100.0);
                if (difference < d.minHundredths || difference > d.maxHundredths) {
                    ADD_FAILURE() << "element " << i << " lies " << difference << " hundredths from " << d.name
                                  << ", stated " << d.minHundredths << ".." << d.maxHundredths << " over "
                                  << d.range.from << ".." << d.range.to;
                    break;
                }
            }
        }
        if (!facts.differsFromOthersAtLeast && !facts.differsFromOthersByAtLeastHundredths && !facts.noShiftedCopy &&
            !facts.noScaledCopy) {
            continue;
        }
        for (const auto& [name, other] : impedanceCurves) {
            if (name == facts.name || equals.count(name) != 0) {
                continue;
            }
            std::size_t differing = 0;
            int largest = 0;
            bool shifted = true; // this curve less the other is one constant at every element
            const long shift = std::lround(curve[0] * 100.0) - std::lround((*other)[0] * 100.0);
            for (std::size_t i = 0; i < kImpedanceCurveLength; ++i) {
                differing += (*other)[i] != curve[i] ? 1 : 0;
                largest = std::max(largest, static_cast<int>(std::lround(std::fabs((*other)[i] - curve[i]) * 100.0)));
                shifted = shifted && std::lround(curve[i] * 100.0) - std::lround((*other)[i] * 100.0) == shift;
            }
            if (facts.noShiftedCopy) {
                EXPECT_FALSE(shifted) << name << " holds these values shifted by " << shift << " hundredths";
            }
            if (facts.noScaledCopy) {
                // A scaled copy holds ratio × each value to within a rounding, the ratio (not zero: the
                // flat curves keep nothing of these values) taken at this curve's largest magnitude.
                std::size_t at = 0;
                for (std::size_t i = 0; i < kImpedanceCurveLength; ++i) {
                    at = std::fabs(curve[i]) > std::fabs(curve[at]) ? i : at;
                }
                const double ratio = static_cast<double>((*other)[at]) / curve[at];
                bool scaled = ratio != 0.0;
                for (std::size_t i = 0; i < kImpedanceCurveLength && scaled; ++i) {
                    scaled = std::fabs((*other)[i] - ratio * curve[i]) <= 0.005;
                }
                EXPECT_FALSE(scaled) << name << " holds these values times " << ratio;
            }
            if (facts.differsFromOthersAtLeast) {
                EXPECT_GE(differing, *facts.differsFromOthersAtLeast) << "against " << name;
            }
            if (facts.differsFromOthersByAtLeastHundredths) {
                EXPECT_GE(largest, *facts.differsFromOthersByAtLeastHundredths) << "largest difference to " << name;
            }
        }
    }
}

} // namespace
