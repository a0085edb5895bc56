#include "source/Handlers/FrontPanelHandler.h"

#include <chrono>

#include "FrontPanelMessageBVS.pb.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Core/FrontPanel.h"

namespace vlx {
namespace {

using namespace std::chrono_literals;

// A push counts as a press once it has lasted this long; two encoders changed within it count
// as one dual press.
constexpr auto kPressTime = 30ms;
constexpr auto kHoldTime = 750ms;

} // namespace

FrontPanelHandler::FrontPanelHandler(FrontPanel& frontPanel, EncoderStates& states, Clock& clock)
    : frontPanel_(frontPanel), states_(states), clock_(clock) {}

void FrontPanelHandler::handleMessage(const FrontPanelMessageBVS& message) {
    if (message.type_case() == FrontPanelMessageBVS::kFromFrontBoard) {
        handleFromFrontBoard(message.fromfrontboard());
    }
}

void FrontPanelHandler::handleFromFrontBoard(const FromFrontBoard& report) {
    const Clock::TimePoint now = clock_.now();
    // One push state per encoder address. The encoder states and the light-sensor reading are
    // not used here; a state the report does not carry reads as released.
    Pushes pushes{};
    const int carried = report.buttonstates_size();
    for (int address = 0; address < carried; ++address) {
        if (static_cast<std::size_t>(address) >= kEncoderCount) {
            // States beyond the last encoder are dropped, never stored.
            VLX_LOG_ERROR("Invalid encoder address: %d. Max is %d", address, static_cast<int>(kEncoderCount));
            break;
        }
        pushes[static_cast<std::size_t>(address)] = report.buttonstates(address);
    }

    if (handleDualEncoders(pushes, now)) {
        return;
    }
    for (std::size_t address = 0; address < kEncoderCount; ++address) {
        handleEncoder(static_cast<EncoderAddress>(address), pushes[address], now);
    }
}

bool FrontPanelHandler::handleDualEncoders(const Pushes& pushes, Clock::TimePoint now) {
    // The first two pushed encoders, lowest addresses first.
    std::size_t found[2] = {};
    std::size_t count = 0;
    for (std::size_t address = 0; address < kEncoderCount && count < 2; ++address) {
        if (pushes[address]) {
            found[count++] = address;
        }
    }
    if (count < 2) {
        return false;
    }
    EncoderState& first = states_[found[0]];
    EncoderState& second = states_[found[1]];
    for (EncoderState* state : {&first, &second}) {
        if (!state->pushed) {
            state->pushed = true;
            state->changedAt = now;
        }
    }
    const auto firstAge = now - first.changedAt;
    const auto secondAge = now - second.changedAt;
    const auto address1 = static_cast<EncoderAddress>(found[0]);
    const auto address2 = static_cast<EncoderAddress>(found[1]);

    if (firstAge < kPressTime && secondAge < kPressTime && !first.pressReported && !second.pressReported) {
        first.pressReported = second.pressReported = true;
        first.inDualPress = second.inDualPress = true;
        frontPanel_.dualEncodersPressed(address1, address2);
        return true;
    }
    if (firstAge > kHoldTime && secondAge > kHoldTime && !first.holdReported && !second.holdReported &&
        first.inDualPress && second.inDualPress) {
        first.holdReported = second.holdReported = true;
        frontPanel_.dualEncodersHeld(address1, address2);
        return true;
    }
    return false;
}

void FrontPanelHandler::handleEncoder(EncoderAddress address, bool pushed, Clock::TimePoint now) {
    EncoderState& state = states_[address];
    if (pushed == state.pushed) {
        const auto age = now - state.changedAt;
        if (pushed) {
            if (!state.pressReported && age > kPressTime) {
                state.pressReported = true;
                frontPanel_.encoderPressed(address);
            } else if (!state.holdReported && age > kHoldTime) {
                state.holdReported = true;
                frontPanel_.encoderHeld(address);
            }
        } else if (state.pressReported) {
            state.pressReported = false;
            frontPanel_.encoderReleased(address);
        }
        return;
    }

    state.pushed = pushed;
    state.changedAt = now;
    if (pushed) {
        return; // the press is raised by a later report, once it has lasted kPressTime
    }
    if (state.pressReported) {
        state.pressReported = state.holdReported = state.inDualPress = false;
        frontPanel_.encoderReleased(address);
    } else {
        // A tap shorter than the reports' spacing: the press now, the release with the next report.
        state.pressReported = true;
        frontPanel_.encoderPressed(address);
    }
}

} // namespace vlx
