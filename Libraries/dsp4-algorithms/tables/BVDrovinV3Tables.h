#pragma once

#include <array>
#include <vector>

// Tone controls of BVDrovinV3. The four five-entry tapers (entry k at knob k/4) turn a knob into the pot
// position p that the setter holds within the taper's first and last entries and hands to both tone stages;
// the eight three-entry lists (entry k at p = k/2) give the gains, in dB, of the second stage's filters,
// all built at 0 dB and all 0 dB at the centre. The eight gain lists are defined here, in the header that
// the sources of BVDrovinV3 and of its voicing stage include: inline immutable vectors, one object each for
// the whole program, built during static initialisation (no static initialiser reads them; the stage's
// section list only refers to them) and copied by the stage when it is built.
//
// The tables carry the k-names of the amp's full table list, in that list's definition order. The
// tone stage that reads them knows them by other names (BVDrovinV3BassTaper.., and for the gain lists
// BVDrovinV3BassLowPeakGainDb.. named by the filter they set: Sub is the 31.5 Hz peak, Low the 150 Hz
// peak); those names are kept as references to these same tables in tables/tests/TableAliases.h.
namespace tables {

// Bass knob -> p (0.02..0.96).
extern const std::array<float, 5> kBVDrovinV3BassTaper;
// MidLo knob -> p (0.03..0.95).
extern const std::array<float, 5> kBVDrovinV3MidLoTaper;
// MidHi knob -> p (0.08..0.9).
extern const std::array<float, 5> kBVDrovinV3MidHiTaper;
// Treb knob -> p (0..1).
extern const std::array<float, 5> kBVDrovinV3TrebTaper;
// Bass p -> BqHighShelfDouble at 900 Hz, Q 1.
inline const std::vector<float> kBVDrovinV3BassShelfTaper{-0.8f, 0.0f, 0.9f};
// Bass p -> BqPeakDouble at 31.5 Hz, Q 0.9.
inline const std::vector<float> kBVDrovinV3BassSubTaper{-2.5f, 0.0f, 2.5f};
// Bass p -> BqPeakDouble at 150 Hz, Q 1.5; boosts at 0 and cuts at 1.
inline const std::vector<float> kBVDrovinV3BassLowTaper{2.1f, 0.0f, -2.3f};
// MidHi p -> BqHighShelfDouble at 6250 Hz, Q 3.25.
inline const std::vector<float> kBVDrovinV3MidHiShelfTaper{-1.0f, 0.0f, 0.7f};
// MidHi p -> BqPeakDouble at 47.5 Hz, Q 0.707.
inline const std::vector<float> kBVDrovinV3MidHiPeakTaper{-0.38f, 0.0f, 0.45f};
// MidLo p -> BqHighShelfDouble at 1050 Hz, Q 1.5.
inline const std::vector<float> kBVDrovinV3MidLoShelfTaper{-0.85f, 0.0f, 0.5f};
// MidLo p -> BqPeakDouble at 37 Hz, Q 1.
inline const std::vector<float> kBVDrovinV3MidLoPeakTaper{-1.4f, 0.0f, 1.3f};
// Treb p -> BqPeakDouble at 10250 Hz, Q 0.5.
inline const std::vector<float> kBVDrovinV3TrebPeakTaper{-0.8f, 0.0f, 0.8f};

} // namespace tables
