/*
 * Both log functions forward tag and message to a text-logging helper, adding the shared length
 * limit so callers needn't.
 */
#include "source/Handlers/HandlerFrame.h"

#include "source/Builders/DebugString.h"

namespace vlx {

void logReceived(const char* tag, const google::protobuf::Message& areaMessage) {
    logReceivedText(tag, areaMessage, kHandlerLogTextLength);
}

void logSending(const char* tag, const google::protobuf::Message& areaMessage) {
    logSendingText(tag, areaMessage, kHandlerLogTextLength);
}

} // namespace vlx
