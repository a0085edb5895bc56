/*
 * Produces the twelve-number voicing record that sets a wah's heel and toe. Two models are fixed
 * records; the third is computed by turning names into indices, holding the Q control within range
 * and blending two stored rows per field. The rows are vectors filled during program start, while
 * the sets and groups hold only their addresses and are compile-time constants. A static object in
 * another file must therefore not ask for a blended record in its constructor: the pointers would
 * be valid but the vectors might still be empty.
 */
#include "tables/CryBabyTables.h"

#include <cstddef>

namespace tables {

// Filled by position in heel, toe pairs: the centre sweeps from 520.685 to 2348.44 Hz, a ratio of
// about 4.5. A value slipped by one place would still compile.
constexpr CryBabyVoicing kCryBabyGCB95Voicing{520.685f, 2348.44f, -21.5f, -6.0f, 22.0f,       175.0f,
                                              9.0f,     4.0f,     0.74f,  0.73f, -27.361542f, -5.5f};
// Sweeps a narrower ratio, about 3.9, and its high-pass corner ends at 150 Hz instead of 175.
constexpr CryBabyVoicing kCryBabyV847Voicing{412.12598f, 1595.9894f, -20.0f, -3.7759323f, 22.0f,       150.0f,
                                             11.8f,      3.9882379f, 0.72f,  0.82f,       -29.361542f, -9.123503f};

namespace {

// Centre frequency at the heel, per inductor.
const CryBabyQ535Row kFreqHeelStandardQ0{239.3481f, 324.36203f, 495.4844f, 662.26227f, 984.0791f};
// Each inductor has its own row for each Q end because the Q control shifts the centre as well as
// the sharpness: Halo at Low goes from 243.79791 Hz here to 289.08795 Hz at weight 1.
const CryBabyQ535Row kFreqHeelHaloQ0{243.79791f, 336.53482f, 523.6366f, 706.36633f, 1059.3269f};
const CryBabyQ535Row kFreqHeelJorvoQ0{238.2484f, 324.36203f, 497.77145f, 665.3191f, 993.18463f};
const CryBabyQ535Row kFreqHeelRedQ0{241.56276f, 328.87436f, 502.3773f, 671.4752f, 997.769f};
const CryBabyQ535Row kFreqHeelYellowQ0{231.75548f, 314.07257f, 475.36807f, 632.4555f, 939.7882f};
const CryBabyQ535Row kFreqHeelStandardQ1{201.85057f, 349.16443f, 507.02573f, 665.3191f, 975.057f};
const CryBabyQ535Row kFreqHeelHaloQ1{289.08795f, 375.86337f, 548.3148f, 719.49866f, 1049.6149f};
const CryBabyQ535Row kFreqHeelJorvoQ1{269.79257f, 350.7761f, 511.71716f, 668.3901f, 979.5576f};
const CryBabyQ535Row kFreqHeelRedQ1{272.28894f, 354.0218f, 516.452f, 674.57465f, 988.6214f};
const CryBabyQ535Row kFreqHeelYellowQ1{255.28777f, 331.9174f, 484.2058f, 632.4555f, 926.89386f};

// Centre frequency at the toe; "Standard" holds one row at both Q weights.
const CryBabyQ535Row kFreqToeStandard{712.9023f, 1333.6135f, 1981.664f, 2600.339f, 3810.9214f};
const CryBabyQ535Row kFreqToeHaloQ0{1089.0052f, 1469.0277f, 2182.8806f, 2877.5972f, 4217.2563f};
const CryBabyQ535Row kFreqToeJorvoQ0{1021.01f, 1370.9764f, 2037.1827f, 2685.53f, 3917.6895f};
const CryBabyQ535Row kFreqToeRedQ0{1030.4573f, 1383.662f, 2056.0327f, 2710.379f, 3953.9392f};
const CryBabyQ535Row kFreqToeYellowQ0{966.1176f, 1297.2689f, 1927.6581f, 2541.1482f, 3707.0632f};
// For the four inductors with two toe rows, the weight 1 centre is a little lower at every range,
// e.g. Halo at Low 1079.0212 against 1089.0052 Hz.
const CryBabyQ535Row kFreqToeHaloQ1{1079.0212f, 1442.215f, 2133.1921f, 2812.095f, 4121.26f};
const CryBabyQ535Row kFreqToeJorvoQ1{1007.0012f, 1345.9534f, 1990.8108f, 2624.4f, 3828.512f};
const CryBabyQ535Row kFreqToeRedQ1{1011.64935f, 1358.4072f, 2009.2316f, 2648.683f, 3863.9365f};
const CryBabyQ535Row kFreqToeYellowQ1{948.48395f, 1273.5911f, 1883.7792f, 2483.3047f, 3622.6802f};

// The rows every inductor shares.
const CryBabyQ535Row kGainDcHeelQ0{-22.055285f, -22.274466f, -26.09863f, -22.0356f, -19.98968f};
// Differs from the weight 0 row only at Mid and High, so at the other ranges the Q control leaves
// this gain alone.
const CryBabyQ535Row kGainDcHeelQ1{-22.055285f, -22.274466f, -22.09863f, -22.0356f, -22.98968f};
// Used for both Q ends. The blend then adds a zero difference, so the result is exactly the stored
// value at any finite weight.
const CryBabyQ535Row kGainDcToe{-5.7759323f, -5.588f, -5.5462f, -5.5311f, -5.52f};
const CryBabyQ535Row kPeakAHeelQ0{6.5f, 6.4f, 8.2f, 6.5f, 6.5f};
const CryBabyQ535Row kPeakAHeelQ1{15.5645f, 15.3645f, 12.5f, 13.0f, 14.6171f};
const CryBabyQ535Row kPeakAToeQ0{4.3f, 3.8878f, 3.76f, 4.0614f, 4.5f};
const CryBabyQ535Row kPeakQHeelQ0{0.27f, 0.26f, 0.15f, 0.24f, 0.23f};
// The Q control acts most strongly at Low, 0.27 to 1.29626, and least at High, 0.23 to 0.3164.
const CryBabyQ535Row kPeakQHeelQ1{1.29626f, 0.81f, 0.6589f, 0.4477f, 0.3164f};
const CryBabyQ535Row kPeakQToeQ0{0.7f, 0.7f, 0.55f, 0.5f, 0.42f};
const CryBabyQ535Row kGainPiHeelQ0{-29.5f, -29.5f, -33.5f, -29.5f, -32.66668f};
const CryBabyQ535Row kGainPiHeelQ1{-32.178715f, -31.866606f, -30.395098f, -31.962711f, -34.66668f};
const CryBabyQ535Row kGainPiToeQ0{-10.5344095f, -8.210219f, -6.703572f, -8.237193f, -11.075915f};
// Only Low Mid differs from the weight 0 row, by 2 dB.
const CryBabyQ535Row kGainPiToeQ1{-10.5344095f, -10.210219f, -6.703572f, -8.237193f, -11.075915f};

// Toe peak setting and Q at Q weight 1, shared by the inductors named.
const CryBabyQ535Row kPeakAToeStandardRedQ1{4.8724f, 4.3878f, 4.26f, 4.5614f, 4.85f};
// The Standard and Red row plus 0.5 at every range; the Jorvo and Yellow row below is the same row
// minus 0.5.
const CryBabyQ535Row kPeakAToeHaloQ1{5.3724f, 4.8878f, 4.76f, 5.0614f, 5.35f};
const CryBabyQ535Row kPeakAToeJorvoYellowQ1{4.3724f, 3.8878f, 3.76f, 4.0614f, 4.35f};
const CryBabyQ535Row kPeakQToeStandardJorvoQ1{0.79f, 0.79f, 0.69f, 0.64f, 0.59f};
const CryBabyQ535Row kPeakQToeHaloQ1{0.71f, 0.71f, 0.61f, 0.56f, 0.52f};
const CryBabyQ535Row kPeakQToeRedQ1{0.69f, 0.69f, 0.59f, 0.58f, 0.5f};
// The Standard and Jorvo row plus 0.1 at every range.
const CryBabyQ535Row kPeakQToeYellowQ1{0.89f, 0.89f, 0.79f, 0.74f, 0.69f};

// A set from the rows that differ by inductor; the rest are the shared ones.
constexpr CryBabyQ535TableSet set(const CryBabyQ535Row& freqHeelQ0, const CryBabyQ535Row& freqHeelQ1,
                                  const CryBabyQ535Row& freqToeQ0, const CryBabyQ535Row& freqToeQ1,
                                  const CryBabyQ535Row& peakAToeQ1, const CryBabyQ535Row& peakQToeQ1) {
    // The braces follow the field order of CryBabyQ535TableSet, weight 0 row first in each pair.
    // Taking addresses is what lets this run at compile time although the vectors do not exist
    // yet: the rows have static storage, so their addresses are constants. The arguments must be
    // such namespace-scope rows, since a temporary would leave a dangling pointer in the set.
    return {{&freqHeelQ0, &freqHeelQ1},     {&freqToeQ0, &freqToeQ1},       {&kGainDcHeelQ0, &kGainDcHeelQ1},
            {&kGainDcToe, &kGainDcToe},     {&kPeakAHeelQ0, &kPeakAHeelQ1}, {&kPeakAToeQ0, &peakAToeQ1},
            {&kPeakQHeelQ0, &kPeakQHeelQ1}, {&kPeakQToeQ0, &peakQToeQ1},    {&kGainPiHeelQ0, &kGainPiHeelQ1},
            {&kGainPiToeQ0, &kGainPiToeQ1}};
}

template <std::size_t N> int indexIn(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        // Compares the whole string, so "Mid" gives 2 and is not caught by "Low Mid" at index 1.
        if (names[i] == name) {
            return static_cast<int>(i);
        }
    }
    // A miss looks the same as a match on the first name, so a caller cannot detect an unknown
    // name from the result.
    return 0;
}

// Linear blend of one field at one range. Neither argument is checked: range must be below 5,
// since vector indexing does no bounds check, and a weight outside 0..1 extrapolates. Halo's heel
// centre at Low with weight 0.5 is (289.08795 - 243.79791) * 0.5 + 243.79791 = 266.44 Hz.
float blend(const CryBabyQ535Field& field, std::size_t range, float weight) {
    const float q0 = (*field.q0)[range];
    return ((*field.q1)[range] - q0) * weight + q0;
}

} // namespace

// The position in this list is the inductor index, so it has to keep the order of the name list.
// Standard passes one toe row twice, which holds its toe centre still as Q changes.
constexpr std::array<CryBabyQ535TableSet, 5> kCryBabyQ535Tables{
    set(kFreqHeelStandardQ0, kFreqHeelStandardQ1, kFreqToeStandard, kFreqToeStandard, kPeakAToeStandardRedQ1,
        kPeakQToeStandardJorvoQ1),
    set(kFreqHeelHaloQ0, kFreqHeelHaloQ1, kFreqToeHaloQ0, kFreqToeHaloQ1, kPeakAToeHaloQ1, kPeakQToeHaloQ1),
    set(kFreqHeelJorvoQ0, kFreqHeelJorvoQ1, kFreqToeJorvoQ0, kFreqToeJorvoQ1, kPeakAToeJorvoYellowQ1,
        kPeakQToeStandardJorvoQ1),
    set(kFreqHeelRedQ0, kFreqHeelRedQ1, kFreqToeRedQ0, kFreqToeRedQ1, kPeakAToeStandardRedQ1, kPeakQToeRedQ1),
    set(kFreqHeelYellowQ0, kFreqHeelYellowQ1, kFreqToeYellowQ0, kFreqToeYellowQ1, kPeakAToeJorvoYellowQ1,
        kPeakQToeYellowQ1),
};

namespace {

// Picks one field out of all five sets through a pointer to member, copying just the two row
// addresses. It reads the sets at compile time, so it has to come after their definition, and a
// further inductor would need another term here.
constexpr CryBabyQ535Group group(CryBabyQ535Field CryBabyQ535TableSet::*field) {
    return {kCryBabyQ535Tables[0].*field, kCryBabyQ535Tables[1].*field, kCryBabyQ535Tables[2].*field,
            kCryBabyQ535Tables[3].*field, kCryBabyQ535Tables[4].*field};
}

} // namespace

// Index by inductor, then Q end, then range: entry 1, q1, range 0 leads to Halo's 289.08795 Hz.
constexpr CryBabyQ535Group CryBabyQ535PeakFreqPos0 = group(&CryBabyQ535TableSet::freqHzHeel);
constexpr CryBabyQ535Group CryBabyQ535PeakFreqPos1 = group(&CryBabyQ535TableSet::freqHzToe);
constexpr CryBabyQ535Group CryBabyQ535ShelfGainDcPos0 = group(&CryBabyQ535TableSet::gainDcDbHeel);
constexpr CryBabyQ535Group CryBabyQ535ShelfGainDcPos1 = group(&CryBabyQ535TableSet::gainDcDbToe);
// The peakA fields appear under the name PeakGain here.
constexpr CryBabyQ535Group CryBabyQ535PeakGainPos0 = group(&CryBabyQ535TableSet::peakAHeel);
constexpr CryBabyQ535Group CryBabyQ535PeakGainPos1 = group(&CryBabyQ535TableSet::peakAToe);
constexpr CryBabyQ535Group CryBabyQ535PeakQPos0 = group(&CryBabyQ535TableSet::peakQHeel);
constexpr CryBabyQ535Group CryBabyQ535PeakQPos1 = group(&CryBabyQ535TableSet::peakQToe);
constexpr CryBabyQ535Group CryBabyQ535ShelfGainPiPos0 = group(&CryBabyQ535TableSet::gainPiDbHeel);
constexpr CryBabyQ535Group CryBabyQ535ShelfGainPiPos1 = group(&CryBabyQ535TableSet::gainPiDbToe);

int cryBabyQ535InductorIndex(std::string_view name) {
    return indexIn(kCryBabyQ535InductorNames, name);
}

int cryBabyQ535FreqRangeIndex(std::string_view name) {
    return indexIn(kCryBabyQ535FreqRangeNames, name);
}

float cryBabyQ535QWeight(float q) {
    // Written as a negated comparison because every comparison with NaN is false; a plain q <
    // 0.01f test would let NaN through to the return below.
    if (!(q >= 0.01f)) {
        return 0.01f;
    }
    return q > 1.0f ? 1.0f : q;
}

CryBabyVoicing cryBabyQ535Voicing(int inductor, int freqRange, float q) {
    // The hold keeps this route off the pure weight 0 row: for Standard at Low, a control of 0
    // gives a heel Q of (1.29626 - 0.27) * 0.01 + 0.27 = 0.28026. Calling the blend directly with
    // 0 gives 0.27.
    return cryBabyQ535Blend(inductor, freqRange, cryBabyQ535QWeight(q));
}

CryBabyVoicing cryBabyQ535Blend(int inductor, int freqRange, float w) {
    // The range test is made on the signed value, before the cast, because a negative index would
    // turn into a huge unsigned one.
    const auto& tables = kCryBabyQ535Tables[inductor >= 0 && inductor < 5 ? static_cast<std::size_t>(inductor) : 0];
    // An index past the end falls back to Low and is not held at High: 7 reads entry 0, not 4.
    const std::size_t r = freqRange >= 0 && freqRange < 5 ? static_cast<std::size_t>(freqRange) : 0;
    // Has to match the field order of CryBabyVoicing; the two fixed high-pass corners sit in the
    // middle, between the DC gains and the peak settings.
    return {blend(tables.freqHzHeel, r, w),  blend(tables.freqHzToe, r, w),    blend(tables.gainDcDbHeel, r, w),
            blend(tables.gainDcDbToe, r, w), kCryBabyQ535HpFreqHzHeel,         kCryBabyQ535HpFreqHzToe,
            blend(tables.peakAHeel, r, w),   blend(tables.peakAToe, r, w),     blend(tables.peakQHeel, r, w),
            blend(tables.peakQToe, r, w),    blend(tables.gainPiDbHeel, r, w), blend(tables.gainPiDbToe, r, w)};
}

} // namespace tables
