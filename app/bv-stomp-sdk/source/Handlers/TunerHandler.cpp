/*
 * Carries tuner traffic both ways between the device connection and TunerInterface. An incoming
 * message is switched on by the member it has set, its fields are unpacked, and the matching
 * signal is raised before handleMessage returns. A request takes the opposite path: a builder
 * makes the envelope, send logs it, and ServerComm takes ownership and gives the bool that the
 * setter returns. A setter raises no signal itself; the signals here come from device reports.
 */
#include "source/Handlers/TunerHandler.h"

#include <utility>

#include "TunerMessage.pb.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Builders/TunerBuilders.h"
#include "source/Core/ServerComm.h"
#include "source/Handlers/HandlerFrame.h"
#include "source/Interfaces/TunerInterface.h"

namespace vlx {
TunerHandler::TunerHandler(ServerComm& serverComm, TunerInterface& tunerInterface, ModelRefs modelRefs)
    : serverComm_(serverComm), tunerInterface_(tunerInterface), modelRefs_(modelRefs) {}

void TunerHandler::handleMessage(const TunerMessage& message) {
    // Taken once as a plain number for both log lines. A message with no member set gives 0 and
    // ends in the default branch.
    const auto kind = static_cast<unsigned>(message.type_case());
    VelmarLogger::log("DetailedMessageProcessor", "Tuner Message Type: %u", kind);
    switch (message.type_case()) {
    case TunerMessage::kTunerActivated:
        tunerInterface_.tunerActiveChanged(message.tuneractivated().isactive());
        break;
    case TunerMessage::kTunerNoteStatus: {
        // The device's "no note" is 4294967295, which reads as -1 here.
        const TunerNoteStatus& note = message.tunernotestatus();
        tunerInterface_.tunerNoteStatusUpdated(static_cast<int>(note.midinotenumber()), note.midicents());
        break;
    }
    case TunerMessage::kTunerIsMutedChanged:
        tunerInterface_.tunerMutedChanged(message.tunerismutedchanged().ismuted());
        break;
    case TunerMessage::kTunerInputsChanged: {
        // One report carries both flags, while the requests switch the line and mic inputs
        // separately.
        const TunerInputsChanged& inputs = message.tunerinputschanged();
        tunerInterface_.tunerInputsChanged(inputs.lineinputenabled(), inputs.micinputenabled());
        break;
    }
    case TunerMessage::kTunerReferenceFrequencySet:
        tunerInterface_.tunerReferenceFrequencySet(
            static_cast<int>(message.tunerreferencefrequencyset().referencefrequency()));
        break;
    case TunerMessage::kUpdateTunerDisplay:
        tunerInterface_.updateTunerDisplay(message.updatetunerdisplay().isactive());
        break;
    default:
        VLX_LOG_ERROR(kUnexpectedMessageType, kind);
        break;
    }
}

bool TunerHandler::send(std::unique_ptr<VelmarMessageBVS> message) {
    // Must come before the move below, which empties the pointer. A null envelope is logged as an
    // empty tuner message and still handed to ServerComm, whose answer is returned.
    logSending("TunerHandler", message ? message->tunermessage() : TunerMessage::default_instance());
    return serverComm_.send(std::move(message));
}

bool TunerHandler::setTunerIsActive(bool active) {
    return send(buildActivateTuner(active));
}

bool TunerHandler::setTunerIsMuted(bool muted) {
    return send(buildSetTunerIsMuted(muted));
}

bool TunerHandler::setTunerLineInputEnabled(bool enabled) {
    return send(buildSetTunerLineInputEnabled(enabled));
}

bool TunerHandler::setTunerMicInputEnabled(bool enabled) {
    return send(buildSetTunerMicInputEnabled(enabled));
}

bool TunerHandler::setTunerReferenceFrequency(int frequency) {
    return send(buildSetTunerReferenceFrequency(frequency));
}

} // namespace vlx
