#pragma once

#include <array>

// The MarshallPlexi amp's tables. Its spline tube curves are in fitted/MarshallPlexiCurves.h.
namespace tables {

// The power amp's two phase tubes: PiecewiseCubic rows {c3, c2, c1, c0} of the drive into each tube,
// eight rows over -80 .. 80 cut at the breakpoints (the eighth entry is never compared), then the
// constant rows below -80 and above 80. At rest phase A gives -4.5846128 and phase B 7.6198587.
extern const float kMarshallPlexiPhaseCurveARows[10][4];
extern const float kMarshallPlexiPhaseCurveBRows[10][4];
extern const float kMarshallPlexiPhaseCurveABreakpoints[8];
extern const float kMarshallPlexiPhaseCurveBBreakpoints[8];

// The power amp's presence control at knob 0, 0.25, 0.5, 0.75 and 1: the high shelf's gain (dB),
// corner (Hz) and Q, and the extra level (dB) on the block.
extern const std::array<float, 5> kMarshallPlexiPresenceShelfGainDb;
extern const std::array<float, 5> kMarshallPlexiPresenceShelfFreq;
extern const std::array<float, 5> kMarshallPlexiPresenceShelfQ;
extern const std::array<float, 5> kMarshallPlexiPresenceLevelDb;

// The channel-1 stage above volume 1 = 0.75 (end points at 0.75 and 1): the cathode shelf's gain
// (dB), corner (Hz) and Q and the stage level (linear); and the bass shelf's gain (dB) over the
// volume-2 product, at 0, 1/3, 2/3 and 1.
extern const std::array<float, 2> kMarshallPlexiCathodeGainDb;
extern const std::array<float, 2> kMarshallPlexiCathodeFreq;
extern const std::array<float, 2> kMarshallPlexiCathodeQ;
extern const std::array<float, 2> kMarshallPlexiChannel1Level;
extern const std::array<float, 4> kMarshallPlexiBassShelfGainDb;

// The volume mixer at knob 0, 0.25, 0.5, 0.75 and 1. Channel 1 (volume 1): the low shelf, high
// shelves 1 and 2 (gain halved when applied), high shelf 3 and the channel level (linear);
// channel 2 (volume 2): high shelf 4 and the channel level.
extern const std::array<float, 5> kMarshallPlexiMixLowShelfGainDb;
extern const std::array<float, 5> kMarshallPlexiMixLowShelfFreq;
extern const std::array<float, 5> kMarshallPlexiMixLowShelfQ;
extern const std::array<float, 5> kMarshallPlexiMixBrightGainDb;
extern const std::array<float, 5> kMarshallPlexiMixBrightFreq;
extern const std::array<float, 5> kMarshallPlexiMixBrightQ;
extern const std::array<float, 5> kMarshallPlexiMixAirGainDb;
extern const std::array<float, 5> kMarshallPlexiMixAirFreq;
extern const std::array<float, 5> kMarshallPlexiMixAirQ;
extern const std::array<float, 5> kMarshallPlexiMixChannel1Level;
extern const std::array<float, 5> kMarshallPlexiMixChannel2ShelfGainDb;
extern const std::array<float, 5> kMarshallPlexiMixChannel2ShelfFreq;
extern const std::array<float, 5> kMarshallPlexiMixChannel2ShelfQ;
extern const std::array<float, 5> kMarshallPlexiMixChannel2Level;

// The tone stack's knobs (0, 0.1, ..., 1) as pot rotations 0..1.
extern const std::array<float, 11> kMarshallPlexiTrebleTaper;
extern const std::array<float, 11> kMarshallPlexiMiddleTaper;
extern const std::array<float, 11> kMarshallPlexiBassTaper;

} // namespace tables
