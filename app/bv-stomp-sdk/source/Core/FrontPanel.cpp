/*
 * Passes each board message to the handler, which raises this object's signals.
 */
#include "source/Core/FrontPanel.h"

namespace vlx {

FrontPanel::FrontPanel(Clock& clock) : handler_(*this, encoderStates_, clock) {}

void FrontPanel::handleMessage(const FrontPanelMessageBVS& message) {
    handler_.handleMessage(message);
}

} // namespace vlx
