#include "source/Handlers/HandlerFrame.h"

#include <google/protobuf/message.h>

#include "dsp4-utility/VelmarLogger.h"
#include "source/Builders/DebugString.h"

namespace vlx {

void logReceived(const char* tag, const google::protobuf::Message& areaMessage) {
    VelmarLogger::log(tag, "Received %s", truncatedDebugString(areaMessage, kHandlerLogTextLength).c_str());
}

void logSending(const char* tag, const google::protobuf::Message& areaMessage) {
    VelmarLogger::log(tag, "Sending %s", truncatedDebugString(areaMessage, kHandlerLogTextLength).c_str());
}

} // namespace vlx
