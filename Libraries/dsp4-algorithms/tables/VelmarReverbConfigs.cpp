/*
 * Builds the four parameter records of the hall and room reverbs from shared delay and tap lists,
 * each record adding its own ranges, gains, damping and shelves. combs spreads one damping and one
 * feedback over a channel's eight delays, and withTank derives a record from a finished one by
 * swapping its tank gains. The tank gains are themselves worked out at start-up, so they must be
 * ready before the records, and the derived record must be defined after the one it copies.
 */
#include "tables/VelmarReverbConfigs.h"

namespace tables {

namespace {

// The comb delays, allpass stages and early-reflection taps are the same in every record; only the
// combs' initial damping and feedback differ.
constexpr std::array<float, 8> kCombsLeftMs{25.306f, 26.939f, 28.957f, 30.748f, 32.245f, 33.81f, 35.306f, 36.667f};
// Each delay is the left one plus 0.522 ms, for example 25.306 + 0.522 = 25.828, so the two
// channels' combs do not repeat in step. A change to a left delay needs the same change here to
// keep that offset.
constexpr std::array<float, 8> kCombsRightMs{25.828f, 27.461f, 29.479f, 31.27f, 32.767f, 34.332f, 35.828f, 37.189f};

// Pairs each delay with one shared damping cutoff (Hz) and feedback: with 5900 and 0.945 the first
// left comb becomes {25.306, 5900, 0.945}. The feedback must stay below 1 in size, or a comb's
// echoes would not die away.
constexpr std::array<ReverbDelayTriple, 8> combs(const std::array<float, 8>& ms, float dampingHz, float feedback) {
    // The empty braces matter: before C++20 a constexpr function may not declare an uninitialised
    // variable.
    std::array<ReverbDelayTriple, 8> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = ReverbDelayTriple{ms[i], dampingHz, feedback};
    }
    return out;
}

// In an allpass stage the triple's second and third values are input and feedback gains, not a
// damping cutoff and a feedback as in a comb, so the two kinds of list are not interchangeable
// although they share a type.
constexpr float kAllpassInputGain = -0.99999f;
constexpr float kAllpassFeedbackGain = 0.5f;
constexpr std::array<ReverbDelayTriple, 4> kAllpassRight{{{13.13f, kAllpassInputGain, kAllpassFeedbackGain},
                                                          {10.522f, kAllpassInputGain, kAllpassFeedbackGain},
                                                          {8.2539f, kAllpassInputGain, kAllpassFeedbackGain},
                                                          {5.6235f, kAllpassInputGain, kAllpassFeedbackGain}}};

constexpr std::array<float, 6> kErTapsMs{1.9501f, 4.7166f, 6.4399f, 6.7574f, 21.361f, 23.197f};
// Gain i belongs to tap i of kErTapsMs, so the two lists must be edited together. The gains fall
// as the taps get later, and each record's erMaxMs (23.3 or 23.197) is no shorter than the last
// tap, 23.197 ms.
constexpr std::array<float, 6> kErTapGains{0.1439657f, 0.1424322f, 0.1263416f, 0.1190154f, 0.107646f, 0.098868f};

// Takes the record by value, so the caller's original keeps its own tank gains; the other fields
// pass through unchanged.
constexpr VelmarReverbConfig withTank(VelmarReverbConfig config, const ReverbTankGains& tank) {
    config.combInGainL = tank.leftFeed;
    config.combInGainR = tank.rightFeed;
    config.outGain = tank.output;
    return config;
}

} // namespace

// The values are matched to VelmarReverbConfig's members by position alone, and most are plain
// floats, so a swapped pair would still compile. The initial comb settings lie inside the knob
// ranges: damping 5900 Hz within 3590 to 19800, feedback 0.945 within 0.92 to 0.96. This
// definition must stay above kVelmarLargeModulatedHallConfig, since objects in one file are
// initialised in the order they are defined and an earlier copy would read unfilled values.
const VelmarReverbConfig kAcdVelmarLargeHallConfig{-60.0f,
                                                       0.0f,
                                                       3590.0f,
                                                       19800.0f,
                                                       0.09f,
                                                       0.998f,
                                                       0.92f,
                                                       0.96f,
                                                       500.0f,
                                                       6000.0f,
                                                       kAcdVelmarLargeHallTankGains.leftFeed,
                                                       kAcdVelmarLargeHallTankGains.rightFeed,
                                                       kAcdVelmarLargeHallTankGains.output,
                                                       0.999f,
                                                       0.999f,
                                                       0.999f,
                                                       0.999f,
                                                       0.9999f,
                                                       0.9999f,
                                                       0.99f,
                                                       0.99f,
                                                       0.02f,
                                                       combs(kCombsLeftMs, 5900.0f, 0.945f),
                                                       combs(kCombsRightMs, 5900.0f, 0.945f),
                                                       kReverbLeftAllpasses,
                                                       kAllpassRight,
                                                       kErTapsMs,
                                                       23.3f,
                                                       kErTapGains,
                                                       0.3f,
                                                       {-0.1f, -12.5f, 0.0f},
                                                       {-0.01f, -15.0f, 0.0f},
                                                       {-0.01f, -15.0f, 0.0f}};

const VelmarReverbConfig kAcdVelmarSmallRoomConfig{-60.0f,
                                                       0.0f,
                                                       1500.0f,
                                                       6500.0f,
                                                       0.09f,
                                                       0.9409f,
                                                       0.7f,
                                                       0.8f,
                                                       500.0f,
                                                       6000.0f,
                                                       kAcdVelmarSmallRoomTankGains.leftFeed,
                                                       kAcdVelmarSmallRoomTankGains.rightFeed,
                                                       kAcdVelmarSmallRoomTankGains.output,
                                                       0.999f,
                                                       0.999f,
                                                       0.7f,
                                                       0.7f,
                                                       0.9999f,
                                                       0.9999f,
                                                       0.99f,
                                                       0.99f,
                                                       0.02f,
                                                       combs(kCombsLeftMs, 6431.0f, 0.72f),
                                                       combs(kCombsRightMs, 6431.0f, 0.72f),
                                                       kReverbLeftAllpasses,
                                                       kAllpassRight,
                                                       kErTapsMs,
                                                       23.197f,
                                                       kErTapGains,
                                                       0.3f,
                                                       {-0.01f, -12.5f, 0.0f},
                                                       {-0.01f, -6.0f, 0.0f},
                                                       {-0.01f, -6.0f, 0.0f}};

// The large modulated hall runs the large hall's numbers with a tank of its own.
const VelmarReverbConfig kVelmarLargeModulatedHallConfig =
    withTank(kAcdVelmarLargeHallConfig, kVelmarLargeModulatedHallTankGains);

// withTank would not be enough here. Beyond the tank gains this record has a lower feedback than
// the large hall (0.9, within 0.88 to 0.92), a brighter initial damping (15492 Hz) and early
// shares of 0.55 against late shares of 0.999, so the tail outweighs the early reflections.
const VelmarReverbConfig kVelmarSmallModulatedHallConfig{-60.0f,
                                                             0.0f,
                                                             3590.0f,
                                                             19800.0f,
                                                             0.09f,
                                                             0.999f,
                                                             0.88f,
                                                             0.92f,
                                                             500.0f,
                                                             6000.0f,
                                                             kVelmarSmallModulatedHallTankGains.leftFeed,
                                                             kVelmarSmallModulatedHallTankGains.rightFeed,
                                                             kVelmarSmallModulatedHallTankGains.output,
                                                             0.55f,
                                                             0.55f,
                                                             0.999f,
                                                             0.999f,
                                                             0.9999f,
                                                             0.9999f,
                                                             0.999f,
                                                             0.999f,
                                                             0.02f,
                                                             combs(kCombsLeftMs, 15492.0f, 0.9f),
                                                             combs(kCombsRightMs, 15492.0f, 0.9f),
                                                             kReverbLeftAllpasses,
                                                             kAllpassRight,
                                                             kErTapsMs,
                                                             23.197f,
                                                             kErTapGains,
                                                             0.3f,
                                                             {-0.1f, -9.0f, 0.0f},
                                                             {-0.1f, -12.0f, 0.0f},
                                                             {-0.1f, -12.0f, 0.0f}};

} // namespace tables
