#pragma once

#include <array>
#include <cmath>

// The control curves and fixed gains of the delays, reverbs and the pitch tracker. Every std::array is an
// endpoint list (entry k at control position k/(N - 1)) that its reader copies into a TaperPiecewiseLinear
// in its constructor. The scalars are computed when the program starts: a single-precision power of ten
// (and, for the pitch bounds, a power of two and then the product), during static initialisation and so
// before any algorithm is built; their readers take them in their constructors.
namespace tables {

// Mix of the nine convolution reverbs (HarwickDriveConv and the BV...Conv family): the wet share m of
// (1 - m) * dry + m * wet.
extern const std::array<float, 11> kConvReverbMixTaper;

// HaloDelay (and both voices of HaloDelayStereo). Depth and Rate give the exponent m of (10^m - 1) / 9.
extern const std::array<float, 11> kHaloDepthTaper;
extern const std::array<float, 11> kHaloRateTaper;
extern const std::array<float, 11> kHaloSaturationDriveTaper;  // gain into the colour stage
extern const std::array<float, 11> kHaloSaturationBlendTaper;  // share of the coloured signal
extern const std::array<float, 11> kHaloSaturationMakeupTaper; // gain after the colour stage
extern const std::array<float, 11> kHaloToneTaper;             // share of the 1000..8750 Hz cutoff range

// RackDelay and RackDelayStereo: the feedback gain (never above 0.96) and the share of the first delay
// line that diffusion takes off (0 up to position 10/22, 1 from 15/22).
extern const std::array<float, 11> kRackDelayFeedbackTaper;
extern const std::array<float, 23> kRackDelayDiffusionTaper;
// The base times (seconds) of the rack delay's fourteen diffuser all-pass stages, in chain order.
extern const std::array<float, 14> kRackDelayDiffuserTimesSec;

// DM2: the shelf gain (dB) and output low-pass cutoff (Hz) over the delay-time position, and the
// soft clipper's eight cubic rows ((a·x + b)·x + c)·x + d over seven breakpoints.
extern const std::array<float, 3> kDM2ShelfGainTaper;
extern const std::array<float, 3> kDM2OutputCutoffTaper;
extern const std::array<float, 7> kDM2SoftClipBreakpoints;
extern const float kDM2SoftClipRows[8][4];

// EchoMachine: the feedback gain over the Feedback control, and the soft clipper's rows over its
// seven breakpoints.
extern const std::array<float, 3> kEchoMachineFeedbackTaper;
extern const std::array<float, 7> kEchoMachineSoftClipBreakpoints;
extern const float kEchoMachineSoftClipRows[8][4];

// EchoplexPreamp: the inverting saturation curve's eight cubic rows over its seven breakpoints.
extern const std::array<float, 7> kEchoplexPreampBreakpoints;
extern const float kEchoplexPreampRows[8][4];

// CloudReverb: the tanks' input gains (-16 dB; each tank is fed 0.3 times its gain of the mono sum) and
// the gain of both wet channels (0 dB).
extern const float kCloudReverbTankInputGainLeft;
extern const float kCloudReverbTankInputGainRight;
extern const float kCloudReverbWetGain;

// PitchShifter: the fundamentals its tracker accepts, C1 a quarter tone down to B5 a quarter tone up.
extern const float kPitchTrackerMinFreqHz;
extern const float kPitchTrackerMaxFreqHz;

// The computed gains of the reverb parameter records. The feed-delay-network records (Ambient, Arena)
// start their diffusion gain at value 5; the hall and room records (values 11, 12, 13) feed their left
// and right tank and scale both tank outputs. A base starts each tank input at 0.5 times its feed gain.
// Both are single-precision powers of ten, 10^-0.05 = 0.8912509 and 10^-0.0005 = 0.9988494, computed at
// start-up. Inline constants of this header, which the feed-delay-network records' source includes ahead
// of the records, so they are built before the records that copy them.
inline const float kAmbientInitialDiffusionGain = std::pow(10.0f, -0.05f); // -1 dB, the record's lower diffusion limit
inline const float kArenaInitialDiffusionGain = std::pow(10.0f, -0.0005f); // -0.01 dB, the record's upper diffusion limit

struct ReverbTankGains {
    float leftFeed;
    float rightFeed;
    float output;
};
// Each gain is computed at start-up as the single-precision power 10^x (10^-1.04575 is 0.090001546, 10^-1
// is 0.1, 10^0 is exactly 1), as are the two diffusion gains above. The tank gains are inline constants of
// this header, which the hall and room records' source includes ahead of the records, so they are built
// before the records that copy them; nothing else reads them during static initialisation.
inline const ReverbTankGains kAcdVelmarLargeHallTankGains{std::pow(10.0f, -1.04575f), std::pow(10.0f, -1.04575f),
                                                          std::pow(10.0f, 0.0f)};
inline const ReverbTankGains kVelmarLargeModulatedHallTankGains{std::pow(10.0f, -1.04575f),
                                                                std::pow(10.0f, -1.04575f), std::pow(10.0f, 0.0f)};
inline const ReverbTankGains kVelmarSmallModulatedHallTankGains{std::pow(10.0f, -1.04575f),
                                                                std::pow(10.0f, -1.04575f), std::pow(10.0f, 0.0f)};
inline const ReverbTankGains kAcdVelmarSmallRoomTankGains{std::pow(10.0f, -1.0f), std::pow(10.0f, -1.0f),
                                                          std::pow(10.0f, 0.0f)};

} // namespace tables
