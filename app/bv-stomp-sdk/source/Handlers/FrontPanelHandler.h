#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "source/Shared/Clock.h"

class FromFrontBoard;
class FrontPanelMessageBVS;

namespace vlx {

class FrontPanel;

// The number of one front-board encoder, 0 to 11 (10 footswitches, then 2 knobs).
using EncoderAddress = std::uint32_t;

// What the front-panel handler keeps of one encoder's push button.
struct EncoderState {
    bool pushed = false;          // the last reported push state
    Clock::TimePoint changedAt{}; // when `pushed` last changed
    bool pressReported = false;
    bool holdReported = false;
    bool inDualPress = false;
};

inline constexpr std::size_t kEncoderCount = 12;
using EncoderStates = std::array<EncoderState, kEncoderCount>;

// Turns the push-button states that the front board reports into press, hold and release events
// of single encoders, and into one dual press (and a dual hold) for two encoders pushed within
// 30 ms of each other. A push shorter than the board's report spacing still yields a press and
// a release; a push longer than 750 ms yields press, hold, release.
//
// Runs on the one thread that delivers the front-panel link's messages; it takes no lock, and
// updates its state before it raises a signal.
class FrontPanelHandler {
public:
    // The handler raises the signals of `frontPanel` and keeps `states`, both owned by the
    // front-panel object; times come from `clock`.
    FrontPanelHandler(FrontPanel& frontPanel, EncoderStates& states, Clock& clock);

    FrontPanelHandler(const FrontPanelHandler&) = delete;
    FrontPanelHandler& operator=(const FrontPanelHandler&) = delete;

    // Takes the board's FromFrontBoard reports; the link's other messages are not for it.
    void handleMessage(const FrontPanelMessageBVS& message);
    void handleFromFrontBoard(const FromFrontBoard& report);

private:
    using Pushes = std::array<bool, kEncoderCount>;

    // True when the report was a dual press or hold, which then raises no single event.
    bool handleDualEncoders(const Pushes& pushes, Clock::TimePoint now);
    void handleEncoder(EncoderAddress address, bool pushed, Clock::TimePoint now);

    FrontPanel& frontPanel_;
    EncoderStates& states_;
    Clock& clock_;
};

} // namespace vlx
