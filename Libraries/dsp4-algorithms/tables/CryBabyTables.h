#pragma once

#include <array>
#include <string_view>
#include <vector>

// The voicing of the CryBaby wah core: twelve numbers that fix its heel (position 0) and toe (position 1)
// settings. CryBabyGCB95 and CryBabyV847 each have one constant record; CryBabyQ535 computes its record from
// kCryBabyQ535Tables whenever its FreqRange, Inductor or Q control is set (never per block). The core also
// works one out when it is built, at Q weight 0 (its start), so that the record is never unset while no
// control has arrived. The core then places every quantity between heel and toe by the tapered pedal
// position in CryBaby::updateSweep(immediate): the core owns the pedal position and the six smoothers that
// step feeds, and these tables only supply the record, so the core's step and its flag are the ones used
// (immediate snaps the smoothers, as on a position initialisation; otherwise they glide). The tables are
// float vectors built once at program start, one row per quantity, Q end and inductor, indexed by range
// (a row that repeats is stored once); the sets that point at them are constant.
namespace tables {

struct CryBabyVoicing {
    float freqHzHeel; // centre of the BqPeak resonance and of the FirstOrderShelf, Hz
    float freqHzToe;
    float gainDcDbHeel; // FirstOrderShelf gain at DC, dB
    float gainDcDbToe;
    float hpFreqHzHeel; // corner of the one-pole high-pass, Hz
    float hpFreqHzToe;
    float peakAHeel; // the BqPeak's peak setting, handed over as stored
    float peakAToe;
    float peakQHeel; // Q of the BqPeak
    float peakQToe;
    float gainPiDbHeel; // FirstOrderShelf gain at Nyquist, dB
    float gainPiDbToe;
};

extern const CryBabyVoicing kCryBabyGCB95Voicing;
extern const CryBabyVoicing kCryBabyV847Voicing;

// Entry r of a row belongs to FreqRange index r, one entry per range name. A name outside the list reads
// index 0, so no index past 4 is ever read and a row holds five entries. Each row is a float vector,
// built once at program start.
using CryBabyQ535Row = std::vector<float>;

// One field's values at Q weight 0 and at Q weight 1. Rows that hold the same values are stored once and
// shared between fields' sets.
struct CryBabyQ535Field {
    const CryBabyQ535Row* q0;
    const CryBabyQ535Row* q1;
};

// One inductor's table set: every field of the record except the high-pass corners, which are fixed.
struct CryBabyQ535TableSet {
    CryBabyQ535Field freqHzHeel;
    CryBabyQ535Field freqHzToe;
    CryBabyQ535Field gainDcDbHeel;
    CryBabyQ535Field gainDcDbToe;
    CryBabyQ535Field peakAHeel;
    CryBabyQ535Field peakAToe;
    CryBabyQ535Field peakQHeel;
    CryBabyQ535Field peakQToe;
    CryBabyQ535Field gainPiDbHeel;
    CryBabyQ535Field gainPiDbToe;
};

// The names of the Inductor and FreqRange lists, in index order.
inline constexpr std::array<std::string_view, 5> kCryBabyQ535InductorNames{"Standard", "Halo", "Jorvo Stack", "Red",
                                                                           "Yellow"};
inline constexpr std::array<std::string_view, 5> kCryBabyQ535FreqRangeNames{"Low", "Low Mid", "Mid", "High Mid",
                                                                            "High"};

// One set per inductor, in the order of kCryBabyQ535InductorNames.
extern const std::array<CryBabyQ535TableSet, 5> kCryBabyQ535Tables;

// The same tables by end value: one group per field of the record (heel = position 0, toe = position 1),
// each with one entry per inductor in the order of kCryBabyQ535InductorNames, its rows at Q end 0 and 1.
// They point at the rows of kCryBabyQ535Tables; nothing is stored twice.
using CryBabyQ535Group = std::array<CryBabyQ535Field, 5>;
extern const CryBabyQ535Group CryBabyQ535PeakFreqPos0;
extern const CryBabyQ535Group CryBabyQ535PeakFreqPos1;
extern const CryBabyQ535Group CryBabyQ535ShelfGainDcPos0;
extern const CryBabyQ535Group CryBabyQ535ShelfGainDcPos1;
extern const CryBabyQ535Group CryBabyQ535PeakGainPos0;
extern const CryBabyQ535Group CryBabyQ535PeakGainPos1;
extern const CryBabyQ535Group CryBabyQ535PeakQPos0;
extern const CryBabyQ535Group CryBabyQ535PeakQPos1;
extern const CryBabyQ535Group CryBabyQ535ShelfGainPiPos0;
extern const CryBabyQ535Group CryBabyQ535ShelfGainPiPos1;

// The CryBabyQ535 high-pass corners at heel and toe, Hz.
inline constexpr float kCryBabyQ535HpFreqHzHeel = 22.0f;
inline constexpr float kCryBabyQ535HpFreqHzToe = 175.0f;

// The index of a name in its list, compared byte for byte (case and spaces count); a name that is not in
// the list gives 0.
int cryBabyQ535InductorIndex(std::string_view name);
int cryBabyQ535FreqRangeIndex(std::string_view name);

// The Q control as the blend weight: held within 0.01..1. NaN also reads as 0.01: a NaN weight would
// turn every blended field, and so the filter coefficients and the output, into NaN for good.
float cryBabyQ535QWeight(float q);

// The CryBabyQ535 record for an inductor and FreqRange index (outside 0..4 read as 0, so that no index
// reads past a five-entry row) and a Q control
// (held as cryBabyQ535QWeight holds it): each field is (q1[r] - q0[r]) * w + q0[r] in float, in that order.
// Allocates nothing.
CryBabyVoicing cryBabyQ535Voicing(int inductor, int freqRange, float q);
// The same record blended by the weight as it comes (the core's Q, already held by its setter).
CryBabyVoicing cryBabyQ535Blend(int inductor, int freqRange, float weight);

} // namespace tables
